#include "betting/ui/BetFilterPage.h"

#include "betting/betTexts.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/filterVerification.h"
#include "betting/ui/BetListPanel.h"
#include "betting/ui/CastPanel.h"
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

void invalidateRows(QLayout* layout)
{
    layout->invalidate();
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout* row = layout->itemAt(i)->layout())
            invalidateRows(row);
    }
}

} // namespace

BetFilterPage::BetFilterPage(PageHost& host)
    : MainPage(host, QStringLiteral("TabS_Main1"), QStringLiteral("投注过滤")),
      ConditionLogic(std::make_unique<ConditionPanel>(Conditions, host.state().schemes(), &host.dialogs())),
      Snapshots(std::make_unique<FilterConditionSnapshots>(*ConditionLogic)), Undo(*Snapshots)
{
    Conditions = startUpConditionState();
    Picking = new PicksPanel(host, *this);

    buildBetPanels();
    buildCastPanel();
    Listing->buildControls();
    buildShrinkMenus();
    Picking->buildControls();
    connect(Picking, &PicksPanel::selectionCounted, Casting, &CastPanel::selectionCounted);
    connect(Casting, &CastPanel::castFinished, this, &BetFilterPage::castFinished);
    PN_Draw = new DrawPanel(host, this);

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

    createPasteMenus();
    connect(&state(), &MainState::picksChanged, Picking, &PicksPanel::RecountSelection);
    connect(&state(), &MainState::schemesReloaded, this, &BetFilterPage::fillSchemeSelectors);
}

// The cast panel Panel24, the bet list Panel16 and the filter panel PN_Filter with its eight condition pages.
void BetFilterPage::buildBetPanels()
{
    Casting = new CastPanel(host(), *this);
    Panel24 = Casting->frame();

    Listing = new BetListPanel(host(), *this, Bets, Undo);
    Panel16 = Listing->frame();

    PN_Filter = new QFrame(this);
    PN_Filter->setObjectName(QStringLiteral("PN_Filter"));
    PageCtrl_Filter = new QTabWidget(PN_Filter);
    PageCtrl_Filter->setObjectName(QStringLiteral("PageCtrl_Filter"));
    buildConditionPages();
    auto* filterLayout = new QVBoxLayout(PN_Filter);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->addWidget(PageCtrl_Filter);
}

// Btn_Cast, Btn_Filter, Btn_Shrin and Btn_UndoFilter on the cast panel; their commands come with casting,
// the filter run, the shrink and the undo chooser. Btn_autoSelectNo opens the smart selection.
void BetFilterPage::buildCastPanel()
{
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, Panel24);
        b->setObjectName(QString::fromLatin1(name));
        b->setEnabled(false);
        return b;
    };
    Casting->buildCastButton();
    Btn_Filter = button("Btn_Filter", QStringLiteral("过滤"));
    Btn_Shrin = button("Btn_Shrin", QStringLiteral("投注列表缩水"));
    Btn_Shrin->setToolTip(QStringLiteral("对投注列表进行保五缩水"));
    Btn_UndoFilter = button("Btn_UndoFilter", BetTexts::UndoButton);
    Btn_UndoFilter->setToolTip(BetTexts::UndoButtonHint);
    connect(Btn_UndoFilter, &QPushButton::clicked, this, &BetFilterPage::Btn_UndoFilterClick);
    connect(Btn_Filter, &QPushButton::clicked, this, &BetFilterPage::Btn_FilterClick);
    Btn_SaveFilter = button("Btn_SaveFilter", QStringLiteral("保存过滤条件"));
    Btn_SaveFilter->setToolTip(QStringLiteral("将当前的过滤条件保存为一个文件"));
    Btn_SaveFilter->setEnabled(true);
    connect(Btn_SaveFilter, &QPushButton::clicked, this, &BetFilterPage::Btn_SaveFilterClick);
    Btn_LoadFilter = button("Btn_LoadFilter", QStringLiteral("载入过滤条件"));
    Btn_LoadFilter->setToolTip(QStringLiteral("载入之前保存的过滤条件"));
    Btn_LoadFilter->setEnabled(true);
    connect(Btn_LoadFilter, &QPushButton::clicked, this, &BetFilterPage::Btn_LoadFilterClick);
    Btn_filterChk = button("Btn_filterChk", VerificationTexts::OpenerCaption);
    Btn_filterChk->setToolTip(VerificationTexts::OpenerHint);
    Btn_filterChk->setEnabled(true);
    connect(Btn_filterChk, &QPushButton::clicked, this, &BetFilterPage::Btn_filterChkClick);
    Btn_autoSelectNo = button("Btn_autoSelectNo", QStringLiteral("智能选号"));
    Btn_autoSelectNo->setEnabled(true);
    connect(Btn_autoSelectNo, &QPushButton::clicked, this, [this] {
        if (StatsWindows)
            StatsWindows->Btn_autoSelectNoClick();
    });
    auto* castLayout = static_cast<QBoxLayout*>(Panel24->layout());
    castLayout->insertWidget(1, Btn_Filter);
    castLayout->insertWidget(2, Btn_Shrin);
    castLayout->insertWidget(3, Btn_UndoFilter);
    castLayout->insertWidget(4, Btn_SaveFilter);
    castLayout->insertWidget(5, Btn_LoadFilter);
    castLayout->insertWidget(6, Btn_filterChk);
    castLayout->insertWidget(7, Btn_autoSelectNo);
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
    Bets = outcome.betList;
    ConditionLogic->setBetCount(Bets.count());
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
    QList<PageMenuCommand> commands = PN_Draw->menuCommands();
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
    add("Menu_SaveFilter", this, &BetFilterPage::Btn_SaveFilterClick);
    add("Menu_LoadFilter", this, &BetFilterPage::Btn_LoadFilterClick);
    return commands;
}

void BetFilterPage::setStatsWindowOpener(StatsWindowOpener* opener)
{
    StatsWindows = opener;
    PN_Draw->setStatsWindowOpener(opener);
}

void BetFilterPage::startUp()
{
    BuildPasteMenus();
    PageCtrl_Filter->setCurrentIndex(0);
    Picking->createBallPanels();
}

void BetFilterPage::moveToSmallScreenPage(QWidget* extraPage)
{
    extraPage->layout()->addWidget(Panel16);
    static_cast<QBoxLayout*>(extraPage->layout())->addWidget(PN_Filter, 1);
    Casting->narrow();
    Panel16->setFixedWidth(170);
    // The page control has asked the page for its size already: the rows must forget what they measured.
    invalidateRows(layout());
}

void BetFilterPage::historyReloaded()
{
    PN_Draw->historyReloaded();
}

bool BetFilterPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Btn_Shrin && event->type() == QEvent::Enter)
        Btn_ShrinMouseEnter();
    else if (watched == Btn_Shrin && event->type() == QEvent::Leave)
        Btn_ShrinMouseLeave();
    return MainPage::eventFilter(watched, event);
}

void BetFilterPage::fillSchemeSelectors(MainState::SchemeKind kind, int used, bool found)
{
    switch (kind) {
    case MainState::SchemeKind::Expressions:
        ConditionLogic->expressionsLoaded(used);
        // Without any expression the list is emptied too, so that no deleted expression stays offered.
        if (state().schemes().ExpressionNames.isEmpty())
            Conditions.setItems(QStringLiteral("CB_Filter_Expression"), {}, -1);
        break;
    case MainState::SchemeKind::Matrices:
        ConditionLogic->matrixSchemesLoaded();
        NoticesShown.insert(QStringLiteral("LB_Filter_NoHLT"), !found);
        if (QWidget* notice = ConditionWidgets.value(QStringLiteral("LB_Filter_NoHLT")))
            notice->setVisible(!found);
        break;
    case MainState::SchemeKind::Areas:
        ConditionLogic->areaSchemesLoaded();
        NoticesShown.insert(QStringLiteral("LB_Filter_NoComArea"), !found);
        if (QWidget* notice = ConditionWidgets.value(QStringLiteral("LB_Filter_NoComArea")))
            notice->setVisible(!found);
        break;
    }
    showConditions();
}
