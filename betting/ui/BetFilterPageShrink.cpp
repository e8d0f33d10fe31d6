#include "betting/ui/BetFilterPage.h"

#include "betting/betTexts.h"
#include "betting/cast/castTexts.h"
#include "betting/shrink/ShrinkRunner.h"
#include "betting/shrink/wheelShrink.h"
#include "betting/ui/BetListPanel.h"
#include "betting/ui/CastPanel.h"
#include "betting/ui/PicksPanel.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QMenu>
#include <QPushButton>

namespace {

// The commands that change the list, also through a window they open; they are off while a shrink runs on a
// snapshot of it, whose end replaces the list.
const char* const ListChangingControls[] = {"Btn_Cast",      "Btn_Filter",     "Btn_Shrin",       "Btn_UndoFilter",
                                            "Btn_listClear", "Btn_listDel",    "Btn_listLoad",    "Btn_ListAdd",
                                            "PopM_Delete",   "PopM_ListClear", "PopM_ListOpen",   "PopM_ListAdd",
                                            "PopM_ComArea",  "detailAnalysis", "PopM_BlueReplace"};
const char* const ListChangingMenuItems[] = {"Menu_CastListDelete", "Menu_CastListClear", "Menu_CastListOpen",
                                             "Menu_CastListAdd", "Menu_BlueReplace"};

} // namespace

// PM_SS (the menu of Btn_Shrin) and the sub-menu PopM_SS of the list menu, both with 中6保4 and 中6保5.
void BetFilterPage::buildShrinkMenus()
{
    Runner = new ShrinkRunner(this);
    Casting->setShrinkRunner(Runner);
    connect(Runner, &ShrinkRunner::runningChanged, this, &BetFilterPage::lockListCommands);
    connect(Runner, &ShrinkRunner::listShrinkFinished, this, &BetFilterPage::listShrinkFinished);
    connect(Runner, &ShrinkRunner::progress, this, &BetFilterPage::setStatusLine);
    connect(Runner, &ShrinkRunner::castShrinkFinished, this, [this](const CastOutcome& outcome) {
        lockListCommands(false);
        QApplication::restoreOverrideCursor();
        Casting->finishCast(outcome);
    });
    connect(Runner, &ShrinkRunner::failed, this, [this] {
        lockListCommands(false);
        QApplication::restoreOverrideCursor();
        setStatusLine(CastTexts::ShrinkFailed);
        host().dialogs().message(host().ownerWindow(), BetTexts::CaptionTavrin, CastTexts::ShrinkFailed,
                                 DialogService::Icon::Warning, DialogService::Ok);
    });

    const auto fill = [this](QMenu* menu, const QString& prefix) {
        auto* four = menu->addAction(CastTexts::ShrinkFourMenu);
        four->setObjectName(prefix + QStringLiteral("4"));
        connect(four, &QAction::triggered, this, &BetFilterPage::PM_SS4Click);
        auto* five = menu->addAction(CastTexts::ShrinkFiveMenu);
        five->setObjectName(prefix + QStringLiteral("5"));
        connect(five, &QAction::triggered, this, &BetFilterPage::PM_SS5Click);
    };
    PM_SS = new QMenu(this);
    PM_SS->setObjectName(QStringLiteral("PM_SS"));
    fill(PM_SS, QStringLiteral("PM_SS"));
    connect(Btn_Shrin, &QPushButton::clicked, this, &BetFilterPage::Btn_ShrinClick);
    Btn_Shrin->setToolTip(CastTexts::ShrinkButtonHint);
    Btn_Shrin->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Btn_Shrin, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PM_SS->popup(Btn_Shrin->mapToGlobal(at)); });
    Btn_Shrin->installEventFilter(this);

    Listing->listMenu()->addSeparator();
    PopM_SS = Listing->listMenu()->addMenu(CastTexts::ShrinkSubMenu);
    PopM_SS->setObjectName(QStringLiteral("PopM_SS"));
    PopM_SS->menuAction()->setObjectName(QStringLiteral("PopM_SS"));
    fill(PopM_SS, QStringLiteral("PopM_SS"));
}

// The list's commands refuse while it runs, also when a shortcut or a double click reaches them past their
// locked controls.
bool BetFilterPage::shrinkRunning() const
{
    return Runner && Runner->isRunning();
}

void BetFilterPage::Btn_ShrinClick()
{
    PM_SS->popup(QCursor::pos());
}

void BetFilterPage::Btn_ShrinMouseEnter()
{
    setStatusLine(CastTexts::ShrinkButtonStatus);
}

void BetFilterPage::Btn_ShrinMouseLeave()
{
    setStatusLine(QString());
}

void BetFilterPage::PM_SS4Click()
{
    shrinkList(ShrinkKeepsFour);
}

void BetFilterPage::PM_SS5Click()
{
    shrinkList(ShrinkKeepsFive);
}

// The list shrinks on a snapshot off this thread; listShrinkFinished takes the result.
void BetFilterPage::shrinkList(int M)
{
    if (shrinkRunning())
        return;
    switch (shrinkCommandCheck(Bets.count())) {
    case ShrinkCommandCheck::Empty:
        applyListControlStates(emptyShrinkControlStates());
        return;
    case ShrinkCommandCheck::Ask:
        if (notify(shrinkLargeListQuestion()) != DialogService::Yes)
            return;
        break;
    case ShrinkCommandCheck::Run:
        break;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setStatusLine(shrinkRunningText(M));
    Runner->startListShrink(Bets, M);
}

void BetFilterPage::listShrinkFinished(const ListShrink& shrink)
{
    lockListCommands(false);
    setStatusLine(CastTexts::ShrinkRearranging);
    Bets = shrink.betList;
    ConditionLogic->setBetCount(Bets.count());
    RefreshBetListView();
    if (shrink.shorter())
        PushUndoPoint(shrink.RemovedBets);
    setStatusLine(CastTexts::ShrinkDone);
    QApplication::restoreOverrideCursor();
}

// Off while a shrink runs; afterwards each command is as it was before, and Btn_Cast follows the picks. The
// result handlers unlock first, so that what they enable stays enabled.
void BetFilterPage::lockListCommands(bool locked)
{
    if (!locked && LockedStates.isEmpty())
        return;
    const auto each = [this](const std::function<void(QObject*)>& run) {
        for (const char* name : ListChangingControls) {
            const QString objectName = QString::fromLatin1(name);
            // On a small screen the list panel lives on a page of its own.
            QObject* found = findChild<QWidget*>(objectName);
            if (!found)
                found = Panel16->findChild<QWidget*>(objectName);
            if (!found)
                found = findChild<QAction*>(objectName);
            if (found)
                run(found);
        }
        for (const char* name : ListChangingMenuItems)
            if (QAction* item = mainMenuItem(QString::fromLatin1(name)))
                run(item);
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
        Picking->RecountSelection();
    }
}
