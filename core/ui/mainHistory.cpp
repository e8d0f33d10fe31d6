#include "core/Constants.h"
#include "core/ui/main.h"
#include "core/ui/mainTexts.h"
#include "platform/DialogService.h"

#include <QApplication>

// The draw history in memory: read from the draw table into the shared state, whose signal refreshes every
// page in the order the pages were registered.

void TMainFrm::LoadDrawHistory()
{
    // The first load takes what was read while the window was built, when that could be read.
    if (m_historyPrefetch) {
        std::shared_ptr<const DrawHistoryData> history = m_historyPrefetch->take();
        m_historyPrefetch.reset();
        if (history) {
            m_state.setHistory(std::move(history));
            return;
        }
    }
    std::vector<DrawRecord> draws;
    if (!m_drawStore.all(draws)) {
        // Nothing is replaced: the history and the views keep the last state that was read.
        if (m_creating)
            endProgram(drawStoreFailureText(), Tavrin::ProductName);
        else
            m_dialogs->message(this, Tavrin::ProductName, m_drawStore.lastError(), DialogService::Icon::Warning);
        return;
    }
    m_state.setHistory(std::make_shared<const DrawHistoryData>(DrawHistoryData::build(draws)));
}

QString TMainFrm::drawStoreFailureText() const
{
    if (m_drawStore.lastErrorIsBusy())
        return MainTexts::LockedDatabase;
    if (!m_drawStore.lastBadPeriod().isEmpty())
        return MainTexts::BadDatabase + MainTexts::BadDrawRow.arg(m_drawStore.lastBadPeriod());
    return MainTexts::BadDatabase;
}

void TMainFrm::showDatabaseWait(bool waiting)
{
    if (waiting) {
        m_statusBeforeWait = statusText();
        setStatusText(MainTexts::DatabaseWait);
        // Painted at once, as the texts of the other waits on this thread are.
        repaintStatus();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    QApplication::restoreOverrideCursor();
    // A text put up during the wait is left standing.
    if (statusText() == MainTexts::DatabaseWait)
        setStatusText(m_statusBeforeWait);
}
