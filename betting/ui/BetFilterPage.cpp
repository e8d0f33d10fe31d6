/*
 * Builds the 投注过滤 page from four panel objects (picks, cast, bet list and filter) and a draw
 * panel, and routes buttons, menu commands and signals between them. The page owns the bet list
 * Bets. The constructor builds the panels in a fixed order, because later steps use the menus,
 * runners and frames of earlier ones. The cast panel's castFinished signal replaces the list and
 * starts a new undo history. Most public handlers only forward to the panel that owns the control,
 * so callers reach every panel through the page.
 */
#include "betting/ui/BetFilterPage.h"

#include "betting/betTexts.h"
#include "betting/ui/BetListPanel.h"
#include "betting/ui/CastPanel.h"
#include "betting/ui/FilterPanel.h"
#include "betting/ui/PicksPanel.h"
#include "core/ui/BallPanel.h"
#include "core/ui/DrawPanel.h"
#include "core/ui/PanelStatusBar.h"
#include "core/ui/StatsWindowOpener.h"
#include "core/ui/mainTexts.h"
#include "core/ui/schemeSelectors.h"
#include "platform/VclColor.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace SchemeSelectors;

namespace {

// Invalidates the layout and then, depth first, every nested layout, so cached size hints at any
// depth are recomputed.
void invalidateRows(QLayout* layout)
{
    layout->invalidate();
    for (int i = 0; i < layout->count(); ++i) {
        // Only items that are layouts recurse; widget and spacer items return no layout and are
        // skipped.
        if (QLayout* row = layout->itemAt(i)->layout())
            invalidateRows(row);
    }
}

} // namespace

// The initializer list creates Filtering, working on Bets, before Undo, because Undo is built from
// the panel's snapshots; the header declares the members in that order.
BetFilterPage::BetFilterPage(PageHost& host)
    : MainPage(host, QStringLiteral("TabS_Main1"), QStringLiteral("投注过滤")),
      Filtering(new FilterPanel(host, *this, Bets)), Undo(Filtering->snapshots())
{
    Picking = new PicksPanel(host, *this);

    // buildBetPanels creates Casting and Listing, which buildCastPanel and the following steps
    // use, so it must run first.
    buildBetPanels();
    buildCastPanel();
    Listing->buildControls();
    // The shrink menus are added to the list panel's menu, so Listing->buildControls must already
    // have created that menu.
    Filtering->buildShrinkMenus(Listing->listMenu());
    // Shrink casts run through the filter panel's runner. Their end comes back through
    // castShrinkFinished to Casting->finishCast.
    Casting->setShrinkRunner(Filtering->shrinkRunner());
    Picking->buildControls();
    connect(Picking, &PicksPanel::selectionCounted, Casting, &CastPanel::selectionCounted);
    connect(Casting, &CastPanel::castFinished, this, &BetFilterPage::castFinished);
    connect(Filtering, &FilterPanel::castShrinkFinished, Casting, &CastPanel::finishCast);
    // When a shrink ends and the list commands unlock, the picks panel recounts its selection.
    connect(Filtering, &FilterPanel::listCommandsUnlocked, Picking, &PicksPanel::RecountSelection);
    PN_Draw = new DrawPanel(host, this);

    // Top row: picks, then the cast frame. Bottom row: list frame, then filter frame with stretch
    // 1. The left column takes all spare width, and the draw panel sits at the right.
    auto* top = new QHBoxLayout;
    top->addLayout(Picking->makeLayout());
    top->addWidget(Panel24);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Panel16);
    bottom->addWidget(PN_Filter, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addLayout(bottom, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(left, 1);
    layout->addWidget(PN_Draw);

    // Paste menus are created only after every panel and its editors exist.
    Filtering->createPasteMenus();
    // Any change to the shared picks triggers a recount, and a scheme reload refills the filter
    // panel's scheme selectors.
    connect(&state(), &MainState::picksChanged, Picking, &PicksPanel::RecountSelection);
    connect(&state(), &MainState::schemesReloaded, Filtering, &FilterPanel::fillSchemeSelectors);
}

// The cast panel Panel24, the bet list Panel16 and the filter panel PN_Filter with its eight condition pages.
void BetFilterPage::buildBetPanels()
{
    // Panel24 is the cast panel's own frame; the other panels' buttons are inserted into it later.
    Casting = new CastPanel(host(), *this);
    Panel24 = Casting->frame();

    // The list panel is handed the page's Bets and Undo, so its commands act on the same list and
    // history as the filter run.
    Listing = new BetListPanel(host(), *this, Bets, Undo);
    Panel16 = Listing->frame();

    Filtering->buildConditionPanel();
    PN_Filter = Filtering->frame();
}

// Btn_Cast, Btn_Filter, Btn_Shrin and Btn_UndoFilter on the cast panel, then the condition file buttons,
// Btn_filterChk and Btn_autoSelectNo, which opens the smart selection.
void BetFilterPage::buildCastPanel()
{
    Casting->buildCastButton();
    Filtering->buildRunButtons(*Casting);
    Btn_UndoFilter = Casting->addButton("Btn_UndoFilter", BetTexts::UndoButton);
    Btn_UndoFilter->setToolTip(BetTexts::UndoButtonHint);
    connect(Btn_UndoFilter, &QPushButton::clicked, this, &BetFilterPage::Btn_UndoFilterClick);
    Filtering->buildFileButtons(*Casting);
    Btn_autoSelectNo = Casting->addButton("Btn_autoSelectNo", QStringLiteral("智能选号"));
    Btn_autoSelectNo->setEnabled(true);
    connect(Btn_autoSelectNo, &QPushButton::clicked, this, [this] {
        // Without a stats window opener the button stays enabled but a click does nothing.
        if (StatsWindows)
            StatsWindows->Btn_autoSelectNoClick();
    });
    // Panel24's layout is treated as a box layout. Inserting from position 1 keeps item 0 first.
    // Filter, shrink and undo take positions 1 to 3, and with n file buttons Btn_autoSelectNo
    // lands at 4 + n.
    auto* castLayout = static_cast<QBoxLayout*>(Panel24->layout());
    int at = 1;
    for (QPushButton* b : {Filtering->filterButton(), Filtering->shrinkButton(), Btn_UndoFilter})
        castLayout->insertWidget(at++, b);
    for (QPushButton* b : Filtering->fileButtons())
        castLayout->insertWidget(at++, b);
    // The last insert does not advance at, so nothing after it relies on the counter.
    castLayout->insertWidget(at, Btn_autoSelectNo);
    Casting->buildCastTypeGroup();
}

void BetFilterPage::Btn_CastClick()
{
    Casting->Btn_CastClick();
}

void BetFilterPage::setWindowOpener(BetListWindowOpener* opener)
{
    Listing->setWindowOpener(opener);
}

void BetFilterPage::SBT_HomeClick()
{
    Listing->SBT_HomeClick();
}

void BetFilterPage::SBT_PreClick()
{
    Listing->SBT_PreClick();
}

void BetFilterPage::SBT_NextClick()
{
    Listing->SBT_NextClick();
}

void BetFilterPage::SBT_endClick()
{
    Listing->SBT_endClick();
}

void BetFilterPage::detailAnalysisClick()
{
    Listing->detailAnalysisClick();
}

void BetFilterPage::Btn_ListAddClick()
{
    Listing->Btn_ListAddClick();
}

void BetFilterPage::Btn_listClearClick()
{
    Listing->Btn_listClearClick();
}

void BetFilterPage::Btn_listDelClick()
{
    Listing->Btn_listDelClick();
}

void BetFilterPage::Btn_listSaveClick()
{
    Listing->Btn_listSaveClick();
}

void BetFilterPage::Btn_listLoadClick()
{
    Listing->Btn_listLoadClick();
}

void BetFilterPage::PopM_ListAddClick()
{
    Listing->PopM_ListAddClick();
}

void BetFilterPage::PopM_BlueReplaceClick()
{
    Listing->PopM_BlueReplaceClick();
}

// The list of a cast, also of one that produced no bet, with its summary and a new history.
void BetFilterPage::castFinished(const CastOutcome& outcome)
{
    // The outcome's list replaces Bets even when the cast produced no bet. The filter panel is
    // then told the new count.
    Bets = outcome.betList;
    Filtering->setBetCount(Bets.count());
    // An empty status text leaves the previous status line in place.
    if (!outcome.statusText.isEmpty())
        setStatusLine(outcome.statusText);
    RefreshBetListView();
    ResetUndoHistory();
    applyListControlStates(castControlStates());
}

Picks BetFilterPage::picks() const
{
    return Picking->picks();
}

QList<PageMenuCommand> BetFilterPage::menuCommands()
{
    // Draw panel commands come first; the list, cast, picks and filter commands are appended after
    // them in this order.
    QList<PageMenuCommand> commands = PN_Draw->menuCommands();
    // The generic lambda captures the panel pointer and a member function pointer, so each command
    // calls that panel's handler when it runs.
    const auto add = [&]<class Owner>(const char* item, Owner* owner, void (Owner::*run)()) {
        commands.append({QString::fromLatin1(item), [owner, run] { (owner->*run)(); }});
    };
    add("Menu_CastListCopy", Listing, &BetListPanel::Btn_ListAddClick);
    add("Menu_CastListDelete", Listing, &BetListPanel::Btn_listDelClick);
    add("Menu_CastListClear", Listing, &BetListPanel::Btn_listClearClick);
    add("Menu_CastListOpen", Listing, &BetListPanel::Btn_listLoadClick);
    add("Menu_CastListAdd", Listing, &BetListPanel::PopM_ListAddClick);
    add("Menu_CastListSave", Listing, &BetListPanel::Btn_listSaveClick);
    add("Menu_ListExport", Listing, &BetListPanel::PopM_ListExportClick);
    add("Menu_CastListChk", Listing, &BetListPanel::Btn_listChkClick);
    add("Menu_BlueReplace", Listing, &BetListPanel::PopM_BlueReplaceClick);
    add("Menu_MasterManager", Casting, &CastPanel::Btn_MasterClick);
    add("Menu_SelectedBallSave", Picking, &PicksPanel::Menu_SelectedBallSaveClick);
    add("Menu_SelectedBallLoad", Picking, &PicksPanel::Menu_SelectedBallLoadClick);
    add("Menu_SaveFilter", Filtering, &FilterPanel::Btn_SaveFilterClick);
    add("Menu_LoadFilter", Filtering, &FilterPanel::Btn_LoadFilterClick);
    return commands;
}

void BetFilterPage::setStatsWindowOpener(StatsWindowOpener* opener)
{
    // Kept for the Btn_autoSelectNo click and also handed to the draw panel.
    StatsWindows = opener;
    PN_Draw->setStatsWindowOpener(opener);
}

void BetFilterPage::startUp()
{
    // The filter panel starts first, then the picks panel creates its ball panels.
    Filtering->startUp();
    Picking->createBallPanels();
}

void BetFilterPage::moveToSmallScreenPage(QWidget* extraPage)
{
    // Adding the frames to the extra page's layout reparents them, so the list and filter move off
    // this page.
    extraPage->layout()->addWidget(Panel16);
    // The cast to QBoxLayout allows PN_Filter a stretch factor of 1 on the extra page.
    static_cast<QBoxLayout*>(extraPage->layout())->addWidget(PN_Filter, 1);
    Casting->narrow();
    // The list frame gets a fixed 170-pixel width on the small screen, and the cast panel narrows
    // to match.
    Panel16->setFixedWidth(170);
    // The page control has asked the page for its size already: the rows must forget what they measured.
    invalidateRows(layout());
}

void BetFilterPage::historyReloaded()
{
    PN_Draw->historyReloaded();
}

void BetFilterPage::buildAllContent()
{
    Filtering->buildAllContent();
}

namespace {

// The commands that change the list, also through a window they open; they are off while a shrink runs on a
// snapshot of it, whose end replaces the list.
const char* const ListChangingControls[] = {"Btn_Cast",      "Btn_Filter",     "Btn_Shrin",       "Btn_UndoFilter",
                                            "Btn_listClear", "Btn_listDel",    "Btn_listLoad",    "Btn_ListAdd",
                                            "PopM_Delete",   "PopM_ListClear", "PopM_ListOpen",   "PopM_ListAdd",
                                            "PopM_ComArea",  "detailAnalysis", "PopM_BlueReplace"};
// These are main menu items, found through mainMenuItem rather than among the page's children.
const char* const ListChangingMenuItems[] = {"Menu_CastListDelete", "Menu_CastListClear", "Menu_CastListOpen",
                                             "Menu_CastListAdd", "Menu_BlueReplace"};

} // namespace

// Each name is looked up as a widget on the page, then as a widget under Panel16 (which may have
// moved to another page), then as an action. The first match wins and names with no match are
// skipped.
QList<QObject*> BetFilterPage::listChangingCommands() const
{
    QList<QObject*> commands;
    for (const char* name : ListChangingControls) {
        const QString objectName = QString::fromLatin1(name);
        // On a small screen the list panel lives on a page of its own.
        QObject* found = findChild<QWidget*>(objectName);
        if (!found)
            found = Panel16->findChild<QWidget*>(objectName);
        if (!found)
            found = findChild<QAction*>(objectName);
        if (found)
            commands.append(found);
    }
    // Main menu items that do not exist are skipped.
    for (const char* name : ListChangingMenuItems)
        if (QAction* item = mainMenuItem(QString::fromLatin1(name)))
            commands.append(item);
    return commands;
}

bool BetFilterPage::shrinkRunning() const
{
    return Filtering->shrinkRunning();
}

// Ownership of the evaluator moves into the filter panel.
void BetFilterPage::setExpressionEvaluator(std::unique_ptr<ExpressionEvaluator> evaluator)
{
    Filtering->setExpressionEvaluator(std::move(evaluator));
}

void BetFilterPage::setExpressionClock(EvaluationBudget::Now clock)
{
    Filtering->setExpressionClock(std::move(clock));
}

void BetFilterPage::setAnalysisTabLink(AnalysisTabLink* link)
{
    Filtering->setAnalysisTabLink(link);
}

void BetFilterPage::setSchemeWindowOpener(SchemeWindowOpener* opener)
{
    Filtering->setSchemeWindowOpener(opener);
}

void BetFilterPage::watchDigitKeys(QWidget* control)
{
    Filtering->watchDigitKeys(control);
}

void BetFilterPage::attachPasteMenu(QWidget* target, int tag)
{
    Filtering->attachPasteMenu(target, tag);
}

void BetFilterPage::BuildPasteMenus()
{
    Filtering->BuildPasteMenus();
}

void BetFilterPage::Btn_LoadFilterClick()
{
    Filtering->Btn_LoadFilterClick();
}

void BetFilterPage::Btn_FilterClick()
{
    Filtering->Btn_FilterClick();
}

void BetFilterPage::PopM_ComAreaClick()
{
    Filtering->PopM_ComAreaClick();
}

void BetFilterPage::PM_SS4Click()
{
    Filtering->PM_SS4Click();
}
