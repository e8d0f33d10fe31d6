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
