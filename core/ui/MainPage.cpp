#include "core/ui/MainPage.h"

#include <QShowEvent>

MainPage::MainPage(PageHost& host, const QString& name, const QString& caption) : m_host(host), m_caption(caption)
{
    setObjectName(name);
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
