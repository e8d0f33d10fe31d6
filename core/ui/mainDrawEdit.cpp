#include "core/ui/main.h"

#include "core/onlineUpdate.h"
#include "core/ui/mainTexts.h"

#include <QApplication>
#include <QTimer>

// The online draw update, started by the panel 开奖号码 and once after the window is first shown.

// Made on first use: the program folder is known only once the window's creation has run.
OnlineDrawUpdate& TMainFrm::onlineDrawUpdate()
{
    if (auto* update = findChild<OnlineDrawUpdate*>(QString(), Qt::FindDirectChildrenOnly))
        return *update;
    auto* update = new OnlineDrawUpdate(m_drawStore, *m_dialogs, m_state.AppDir + MainTexts::SettingsFile, this);
    update->setDialogParent(this);
    update->setClock(m_limitClock);
    connect(update, &OnlineDrawUpdate::statusText, this, [this](const QString& text) {
        setStatusText(text);
        // Progress texts come while the table is being changed: paint them without processing events.
        repaintStatus();
    });
    connect(update, &OnlineDrawUpdate::drawsStored, this, &TMainFrm::LoadDrawHistory);
    connect(update, &OnlineDrawUpdate::busy, this, [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    return *update;
}

void TMainFrm::startOnlineUpdate()
{
    OnlineDrawUpdate& update = onlineDrawUpdate();
    // The run under way answers this request as well.
    if (update.isRunning())
        return;
    update.clearDate();
    Timer2->start(100);
}

void TMainFrm::Timer2Timer()
{
    Timer2->stop();
    onlineDrawUpdate().run(m_state.UrlList[0]);
}
