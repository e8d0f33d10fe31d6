#pragma once

#include <QFrame>

// A panel whose width or height the window sets from its own size, as the old library's aligned panels
// had. The size is a preference the layout follows while there is room, so the window can still shrink.
class AlignedPanel : public QFrame
{
    Q_OBJECT
public:
    explicit AlignedPanel(QWidget* parent = nullptr);

    // 0 = no preference for that direction.
    void setPreferredWidth(int width);
    void setPreferredHeight(int height);
    int preferredWidth() const { return m_width; }
    int preferredHeight() const { return m_height; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int m_width = 0;
    int m_height = 0;
};
