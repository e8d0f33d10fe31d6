#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

// Moves a top-level window so that its frame stands in the middle of its screen's free area.
void centreOnScreen(QWidget* window);

// The client rectangle of a window whose frame adds margins around client, placed so that the frame lies inside
// area: the same rectangle where it does already; else moved the least distance, and where the frame is larger
// than area, made smaller (never below minimum, and then at area's top left).
QRect keptInside(const QRect& client, const QMargins& margins, const QRect& area, const QSize& minimum);

// Keeps every top-level window inside its screen's free area when it is first shown, wherever its own placement
// put it: right after it shows, and once more when the window manager has framed it and the frame's size is
// known. Until then the frame is taken to be as large as the last one known. A window the user moves later is
// left where it is. Installed on the application by the program.
class ScreenKeeper : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keep(QWidget* window);

    QMargins m_lastMargins;
};
