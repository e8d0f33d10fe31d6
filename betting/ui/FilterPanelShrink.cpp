// FilterPanel's wheel shrink of the list: Btn_Shrin with PM_SS, the sub-menu PopM_SS of the list menu, and the
// lock of the list's commands while a shrink runs.
#include "betting/ui/FilterPanel.h"

#include "betting/betTexts.h"
#include "betting/cast/castTexts.h"
#include "betting/list/BetList.h"
#include "betting/shrink/ShrinkRunner.h"
#include "betting/shrink/wheelShrink.h"
#include "betting/ui/BetFilterPage.h"
#include "core/ui/MainPage.h"
#include "platform/DialogService.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QMenu>
#include <QPushButton>

// PM_SS (the menu of Btn_Shrin) and the sub-menu PopM_SS of the list menu, both with 中6保4 and 中6保5.
void FilterPanel::buildShrinkMenus(QMenu* listMenu)
{
    Runner = new ShrinkRunner(this);
    connect(Runner, &ShrinkRunner::runningChanged, this, &FilterPanel::lockListCommands);
    connect(Runner, &ShrinkRunner::listShrinkFinished, this, &FilterPanel::listShrinkFinished);
    connect(Runner, &ShrinkRunner::progress, &m_page, &BetFilterPage::setStatusLine);
    connect(Runner, &ShrinkRunner::castShrinkFinished, this, [this](const CastOutcome& outcome) {
        lockListCommands(false);
        QApplication::restoreOverrideCursor();
        emit castShrinkFinished(outcome);
    });
    connect(Runner, &ShrinkRunner::failed, this, [this] {
        lockListCommands(false);
        QApplication::restoreOverrideCursor();
        m_page.setStatusLine(CastTexts::ShrinkFailed);
        m_host.dialogs().message(m_host.ownerWindow(), BetTexts::CaptionTavrin, CastTexts::ShrinkFailed,
                                 DialogService::Icon::Warning, DialogService::Ok);
    });

    const auto fill = [this](QMenu* menu, const QString& prefix) {
        auto* four = menu->addAction(CastTexts::ShrinkFourMenu);
        four->setObjectName(prefix + QStringLiteral("4"));
        connect(four, &QAction::triggered, this, &FilterPanel::PM_SS4Click);
        auto* five = menu->addAction(CastTexts::ShrinkFiveMenu);
        five->setObjectName(prefix + QStringLiteral("5"));
        connect(five, &QAction::triggered, this, &FilterPanel::PM_SS5Click);
    };
    PM_SS = new QMenu(&m_page);
    PM_SS->setObjectName(QStringLiteral("PM_SS"));
    fill(PM_SS, QStringLiteral("PM_SS"));
    connect(Btn_Shrin, &QPushButton::clicked, this, &FilterPanel::Btn_ShrinClick);
    Btn_Shrin->setToolTip(CastTexts::ShrinkButtonHint);
    Btn_Shrin->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Btn_Shrin, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PM_SS->popup(Btn_Shrin->mapToGlobal(at)); });
    Btn_Shrin->installEventFilter(this);

    listMenu->addSeparator();
    PopM_SS = listMenu->addMenu(CastTexts::ShrinkSubMenu);
    PopM_SS->setObjectName(QStringLiteral("PopM_SS"));
    PopM_SS->menuAction()->setObjectName(QStringLiteral("PopM_SS"));
    fill(PopM_SS, QStringLiteral("PopM_SS"));
}

// The list's commands refuse while it runs, also when a shortcut or a double click reaches them past their
// locked controls.
bool FilterPanel::shrinkRunning() const
{
    return Runner && Runner->isRunning();
}

void FilterPanel::Btn_ShrinClick()
{
    PM_SS->popup(QCursor::pos());
}

void FilterPanel::Btn_ShrinMouseEnter()
{
    m_page.setStatusLine(CastTexts::ShrinkButtonStatus);
}

void FilterPanel::Btn_ShrinMouseLeave()
{
    m_page.setStatusLine(QString());
}

void FilterPanel::PM_SS4Click()
{
    shrinkList(ShrinkKeepsFour);
}

void FilterPanel::PM_SS5Click()
{
    shrinkList(ShrinkKeepsFive);
}

// The list shrinks on a snapshot off this thread; listShrinkFinished takes the result.
void FilterPanel::shrinkList(int M)
{
    if (shrinkRunning())
        return;
    switch (shrinkCommandCheck(Bets.count())) {
    case ShrinkCommandCheck::Empty:
        m_page.applyListControlStates(emptyShrinkControlStates());
        return;
    case ShrinkCommandCheck::Ask:
        if (m_page.notify(shrinkLargeListQuestion()) != DialogService::Yes)
            return;
        break;
    case ShrinkCommandCheck::Run:
        break;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_page.setStatusLine(shrinkRunningText(M));
    Runner->startListShrink(Bets, M);
}

void FilterPanel::listShrinkFinished(const ListShrink& shrink)
{
    lockListCommands(false);
    m_page.setStatusLine(CastTexts::ShrinkRearranging);
    Bets = shrink.betList;
    ConditionLogic->setBetCount(Bets.count());
    m_page.RefreshBetListView();
    if (shrink.shorter())
        m_page.PushUndoPoint(shrink.RemovedBets);
    m_page.setStatusLine(CastTexts::ShrinkDone);
    QApplication::restoreOverrideCursor();
}

// Off while a shrink runs, with the commands of the other panels the page names; afterwards each command is as
// it was before, and Btn_Cast follows the picks. The result handlers unlock first, so that what they enable
// stays enabled.
void FilterPanel::lockListCommands(bool locked)
{
    if (!locked && LockedStates.isEmpty())
        return;
    const auto each = [this](const std::function<void(QObject*)>& run) {
        for (QObject* control : m_page.listChangingCommands())
            run(control);
        for (QMenu* menu : {PM_SS, PopM_SS})
            for (QAction* item : menu->actions())
                run(item);
        run(PopM_SS->menuAction());
    };
    if (locked) {
        LockedStates.clear();
        each([this](QObject* control) {
            LockedStates.insert(control, control->property("enabled").toBool());
            control->setProperty("enabled", false);
        });
    } else {
        each([this](QObject* control) {
            if (LockedStates.contains(control))
                control->setProperty("enabled", LockedStates.value(control));
        });
        LockedStates.clear();
        emit listCommandsUnlocked();
    }
}

bool FilterPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Btn_Shrin && event->type() == QEvent::Enter)
        Btn_ShrinMouseEnter();
    else if (watched == Btn_Shrin && event->type() == QEvent::Leave)
        Btn_ShrinMouseLeave();
    return QObject::eventFilter(watched, event);
}
