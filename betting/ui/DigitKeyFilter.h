#pragma once

#include <QObject>

#include <functional>

class QWidget;

// CB_glStarTermKeyPress: Backspace, Tab, Enter and the digits pass into the watched controls, every other
// typed character is dropped; Enter then runs enterPressed. Shortcuts with Ctrl or Alt are no typed
// characters and pass.
class DigitKeyFilter : public QObject
{
    Q_OBJECT
public:
    DigitKeyFilter(std::function<void()> enterPressed, QObject* parent);

    void watch(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_enterPressed;
};
