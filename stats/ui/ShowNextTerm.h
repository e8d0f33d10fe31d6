#pragma once

#include <QWidget>

class QPlainTextEdit;

// A next-term probability report as read-only text: a sizeable tool window owned by the main window and centred
// on it. Closing only hides it; it is freed with the main window.
class TshowNextTermFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TshowNextTermFrm(QWidget* owner);

    void setReport(const QString& caption, const QString& text);
    QString reportText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* Me_1 = nullptr;
    bool m_placed = false;
};
