/*
 * Keeps the innermost asking window through nested scopes, each restoring the outer one as it
 * ends, and chooses the answer of a box closed without a press.
 */
#include "platform/DialogService.h"

DialogService::AskingWindow::AskingWindow(DialogService& dialogs, QWidget* window)
    : m_dialogs(dialogs), m_outer(dialogs.m_asking)
{
    if (window)
        dialogs.m_asking = window;
}

DialogService::AskingWindow::~AskingWindow()
{
    m_dialogs.m_asking = m_outer;
}

DialogService::Button DialogService::closedAnswer(Buttons buttons, Button closeAnswer)
{
    // An empty set stands for a box with Ok alone.
    if (buttons == NoButton)
        buttons = Ok;
    if (closeAnswer != NoButton && (buttons & closeAnswer))
        return closeAnswer;
    if (buttons & Cancel)
        return Cancel;
    if (buttons & No)
        return No;
    // A single button: the set is one bit.
    if ((buttons & (buttons - 1)) == 0)
        return Button(buttons);
    return NoButton;
}
