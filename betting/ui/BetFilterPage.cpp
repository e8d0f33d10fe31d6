#include "betting/ui/BetFilterPage.h"

#include "betting/betTexts.h"
#include "betting/filter/conditionTable.h"
#include "core/ui/BallPanel.h"
#include "core/ui/DrawPanel.h"
#include "core/ui/PanelStatusBar.h"
#include "core/ui/mainTexts.h"
#include "core/ui/schemeSelectors.h"
#include "platform/VclColor.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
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
    GB_RedBalls = new QGroupBox(QStringLiteral("选择红球(右键选择红球排列方式)"), this);
    GB_RedBalls->setObjectName(QStringLiteral("GB_RedBalls"));
    GB_RedBalls->setFixedSize(290, 170);
    GB_BlueBalls = new QGroupBox(QStringLiteral("选择蓝球"), this);
    GB_BlueBalls->setObjectName(QStringLiteral("GB_BlueBalls"));
    GB_BlueBalls->setFixedSize(165, 170);

    buildBetPanels();
    buildCastPanel();
    buildListPanel();
    buildShrinkMenus();
    buildPickControls();
    PN_Draw = new DrawPanel(host, this);

    auto* memos = new QGridLayout;
    memos->addWidget(Memo_SelectRed, 0, 0);
    memos->addWidget(Memo_SelectBlue, 0, 1);
    memos->addWidget(Btn_SaveSelectedBall, 0, 2);
    memos->addWidget(Btn_LoadSelectedBall, 0, 3);
    memos->addWidget(PN_info, 1, 0, 1, 4);
    memos->setColumnStretch(0, 2);
    memos->setColumnStretch(1, 1);
    auto* picking = new QGridLayout;
    picking->addWidget(GB_RedBalls, 0, 0);
    picking->addWidget(GB_BlueBalls, 0, 1);
    picking->addLayout(memos, 1, 0, 1, 2);
    auto* top = new QHBoxLayout;
    top->addLayout(picking);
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
    connect(&state(), &MainState::picksChanged, this, &BetFilterPage::RecountSelection);
    connect(&state(), &MainState::schemesReloaded, this, &BetFilterPage::fillSchemeSelectors);
}

// The cast panel Panel24, the bet list Panel16 and the filter panel PN_Filter with its eight condition pages.
void BetFilterPage::buildBetPanels()
{
    Panel24 = new QFrame(this);
    Panel24->setObjectName(QStringLiteral("Panel24"));
    Panel24->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    Panel24->setFixedWidth(140);
    Btn_Master = new QPushButton(QStringLiteral("矩阵公式"), Panel24);
    Btn_Master->setObjectName(QStringLiteral("Btn_Master"));
    connect(Btn_Master, &QPushButton::clicked, this, &BetFilterPage::Btn_MasterClick);
    auto* castLayout = new QVBoxLayout(Panel24);
    castLayout->addStretch();
    castLayout->addWidget(Btn_Master);

    Panel16 = new QFrame(this);
    Panel16->setObjectName(QStringLiteral("Panel16"));
    Panel16->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Panel16->setFixedWidth(230);
    StatusBar2 = new PanelStatusBar(Panel16);
    StatusBar2->setObjectName(QStringLiteral("StatusBar2"));
    // Its text changes with every page of the list; the page around it stays put.
    StatusBar2->holdPanelSizes();
    auto* listLayout = new QVBoxLayout(Panel16);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addStretch();
    listLayout->addWidget(StatusBar2);

    PN_Filter = new QFrame(this);
    PN_Filter->setObjectName(QStringLiteral("PN_Filter"));
    PageCtrl_Filter = new QTabWidget(PN_Filter);
    PageCtrl_Filter->setObjectName(QStringLiteral("PageCtrl_Filter"));
    buildConditionPages();
    auto* filterLayout = new QVBoxLayout(PN_Filter);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->addWidget(PageCtrl_Filter);
}

QList<PageMenuCommand> BetFilterPage::menuCommands()
{
    QList<PageMenuCommand> commands = PN_Draw->menuCommands();
    const auto add = [&](const char* item, void (BetFilterPage::*run)()) {
        commands.append({QString::fromLatin1(item), [this, run] { (this->*run)(); }});
    };
    add("Menu_CastListCopy", &BetFilterPage::Btn_ListAddClick);
    add("Menu_CastListDelete", &BetFilterPage::Btn_listDelClick);
    add("Menu_CastListClear", &BetFilterPage::Btn_listClearClick);
    add("Menu_CastListOpen", &BetFilterPage::Btn_listLoadClick);
    add("Menu_CastListAdd", &BetFilterPage::PopM_ListAddClick);
    add("Menu_CastListSave", &BetFilterPage::Btn_listSaveClick);
    add("Menu_ListExport", &BetFilterPage::PopM_ListExportClick);
    add("Menu_CastListChk", &BetFilterPage::Btn_listChkClick);
    add("Menu_BlueReplace", &BetFilterPage::PopM_BlueReplaceClick);
    add("Menu_MasterManager", &BetFilterPage::Btn_MasterClick);
    add("Menu_SelectedBallSave", &BetFilterPage::Menu_SelectedBallSaveClick);
    add("Menu_SelectedBallLoad", &BetFilterPage::Menu_SelectedBallLoadClick);
    add("Menu_SaveFilter", &BetFilterPage::Btn_SaveFilterClick);
    add("Menu_LoadFilter", &BetFilterPage::Btn_LoadFilterClick);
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
    createBallPanels();
}

void BetFilterPage::moveToSmallScreenPage(QWidget* extraPage)
{
    extraPage->layout()->addWidget(Panel16);
    static_cast<QBoxLayout*>(extraPage->layout())->addWidget(PN_Filter, 1);
    Panel24->setFixedWidth(100);
    Panel16->setFixedWidth(170);
    Btn_Master->setFixedWidth(100);
    // The page control has asked the page for its size already: the rows must forget what they measured.
    invalidateRows(layout());
}

void BetFilterPage::historyReloaded()
{
    PN_Draw->historyReloaded();
}

void BetFilterPage::createBallPanels()
{
    for (int n = 1; n <= 33; ++n) {
        auto* panel = new BallPanel(n, ballPanelTag(BallColour::Red), GB_RedBalls);
        panel->setObjectName(QStringLiteral("RedBall%1").arg(n));
        panel->setText(ballPanelCaption(n));
        panel->setToolTip(ballPanelHint(BallColour::Red, n));
        panel->setToolTipDuration(5000);
        panel->resize(BallPanelWidth, BallPanelHeight);
        connect(panel, &BallPanel::clicked, this, [this, panel] { BallPanelClick(panel); });
        RedBallPanels[size_t(n)] = panel;
    }
    ArrangeRedBallPanels(state().RedPanelArrangement);

    for (int n = 1; n <= 16; ++n) {
        auto* panel = new BallPanel(n, ballPanelTag(BallColour::Blue), GB_BlueBalls);
        panel->setObjectName(QStringLiteral("BlueBall%1").arg(n));
        panel->setText(ballPanelCaption(n));
        panel->setToolTip(ballPanelHint(BallColour::Blue, n));
        panel->setToolTipDuration(5000);
        panel->setGeometry(QRect(bluePanelPosition(n), QSize(BallPanelWidth, BallPanelHeight)));
        connect(panel, &BallPanel::clicked, this, [this, panel] { BallPanelClick(panel); });
        panel->show();
        BlueBallPanels[size_t(n)] = panel;
    }
    createQuickPickPanels();
    RecountSelection();
    // Before any pick the count line gives its start-up hint.
    if (picks() == Picks())
        PN_info->setText(BetTexts::InfoAtStartUp);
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
