#include "core/ui/MainPage.h"

#include "core/MainState.h"

#include <QHideEvent>
#include <QLayout>
#include <QShowEvent>

#include <utility>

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
    const bool startUpLoad = state().StartingUp != 0;
    if (!current && (refreshWhenShown() || !m_built || (startUpLoad && startUpRefreshWhenShown()))) {
        m_stale = true;
        m_keepStatus = !refreshWhenShown();
        return;
    }
    ensureBuilt();
    m_stale = false;
    m_keepStatus = false;
    historyReloaded();
}

void MainPage::ensureFresh()
{
    ensureBuilt();
    if (!m_stale)
        return;
    m_stale = false;
    if (!std::exchange(m_keepStatus, false)) {
        historyReloaded();
        return;
    }
    // Done at start-up, this refresh's status texts would have been replaced by the window's own at once.
    const QString shown = m_host.statusText();
    historyReloaded();
    m_host.setStatusText(shown);
}

void MainPage::ensureBuilt()
{
    if (m_built)
        return;
    m_built = true;
    buildContent();
    // The window gave its hint duration to the controls that existed when it started.
    for (QWidget* w : findChildren<QWidget*>())
        w->setToolTipDuration(MainWindowHintMs);
    if (isVisible()) {
        // Made while on show: what is new is shown with the page.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        }
    }
    emit contentMade();
}

void MainPage::showEvent(QShowEvent* event)
{
    const bool making = !m_built;
    if (making && refreshNeedsSizes()) {
        ensureBuilt();
        if (layout())
            layout()->activate();
    }
    ensureFresh();
    // Controls made now are laid out with what the refresh put in them, before the page is painted and before
    // the mouse is found over one of them.
    if (making && layout())
        layout()->activate();
    QWidget::showEvent(event);
}
