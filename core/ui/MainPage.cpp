#include "core/ui/MainPage.h"

#include <QHideEvent>
#include <QShowEvent>

MainPage::MainPage(PageHost& host, const QString& name, const QString& caption) : m_host(host), m_caption(caption)
{
    setObjectName(name);
}

void MainPage::setViewStatus(const QString& text)
{
    m_viewStatus = text;
    m_host.setStatusText(text);
}

void MainPage::clearViewStatus()
{
    if (!m_viewStatus.isEmpty() && m_host.statusText() == m_viewStatus)
        m_host.setStatusText(QString());
    m_viewStatus.clear();
}

void MainPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimising hides the window too, but leaves the page on show.
    if (!event->spontaneous())
        clearViewStatus();
}

void MainPage::historyChanged(bool current)
{
    if (!current && refreshWhenShown()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    historyReloaded();
}

void MainPage::ensureFresh()
{
    if (!m_stale)
        return;
    m_stale = false;
    historyReloaded();
}

void MainPage::showEvent(QShowEvent* event)
{
    ensureFresh();
    QWidget::showEvent(event);
}
