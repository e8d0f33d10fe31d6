#include "betting/ui/BetFilterPage.h"

#include "betting/betTexts.h"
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

const QString FilterExpression = QStringLiteral("CB_Filter_Expression");
const QString NoComAreaNotice = QStringLiteral("LB_Filter_NoComArea");
const QString NoHLTNotice = QStringLiteral("LB_Filter_NoHLT");
const QString EmptyRowScheme = QStringLiteral("CB_Filter_HLT_emptyH");
const QString EmptyColumnScheme = QStringLiteral("CB_Filter_HLT_emptyL");

QString comAreaName(int k)
{
    return QStringLiteral("CB_Filter_ComArea%1_Name").arg(k);
}

QString comAreaZone(int k)
{
    return QStringLiteral("CB_Filter_ComArea%1_Area").arg(k);
}

QString hltName(int k)
{
    return QStringLiteral("CB_Filter_HLT%1_Name").arg(k);
}

QString hltRow(int k)
{
    return QStringLiteral("CB_Filter_HLT%1_H").arg(k);
}

QString hltColumn(int k)
{
    return QStringLiteral("CB_Filter_HLT%1_L").arg(k);
}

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

    createSchemeSelectors();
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
    auto* listLayout = new QVBoxLayout(Panel16);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addStretch();
    listLayout->addWidget(StatusBar2);

    PN_Filter = new QFrame(this);
    PN_Filter->setObjectName(QStringLiteral("PN_Filter"));
    PageCtrl_Filter = new QTabWidget(PN_Filter);
    PageCtrl_Filter->setObjectName(QStringLiteral("PageCtrl_Filter"));
    struct Page
    {
        const char* sheet;
        const char* caption;
        const char* container; // empty: the controls sit on the sheet itself
    };
    static constexpr Page pages[] = {{"TabS_Filter1", "基本过滤", "PN_1"}, {"TabS_Filter2", "高级过滤", "PN_2"},
                                     {"TabS_Filter3", "红球1-3", "PN_8"},  {"TabS_Filter4", "红球4-6", "PN_9"},
                                     {"TabS_Filter5", "自定义一", "PN_7"}, {"TabS_Filter6", "自定义二", "PN_15"},
                                     {"TabS_Filter8", "自定义三", ""},     {"TabS_Filter7", "增强过滤", "PN_Add"}};
    for (const Page& page : pages) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(page.sheet));
        PageCtrl_Filter->addTab(sheet, QString::fromUtf8(page.caption));
        if (*page.container) {
            auto* container = new QFrame(sheet);
            container->setObjectName(QString::fromLatin1(page.container));
            auto* sheetLayout = new QVBoxLayout(sheet);
            sheetLayout->setContentsMargins(0, 0, 0, 0);
            sheetLayout->addWidget(container);
        }
    }
    auto* filterLayout = new QVBoxLayout(PN_Filter);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->addWidget(PageCtrl_Filter);
}

// The scheme, zone, row and column lists of the filter tabs and their notices "(请先设置)".
void BetFilterPage::createSchemeSelectors()
{
    // Filter tab 增强过滤: the lists are enabled by their condition switches.
    SelectorMaker enhanced(PageCtrl_Filter->findChild<QWidget*>(QStringLiteral("PN_Add")));
    enhanced.notice(NoComAreaNotice);
    enhanced.endRow();
    for (int k = 1; k <= 3; ++k) {
        enhanced.list(comAreaName(k), false);
        enhanced.list(comAreaZone(k), false);
        enhanced.endRow();
    }
    enhanced.notice(NoHLTNotice);
    enhanced.endRow();
    for (int k = 1; k <= 3; ++k) {
        enhanced.list(hltName(k), false);
        enhanced.list(hltRow(k), false);
        enhanced.list(hltColumn(k), false);
        enhanced.endRow();
    }
    enhanced.list(EmptyRowScheme, false);
    enhanced.list(EmptyColumnScheme, false);
    enhanced.endRow();

    // Filter tab 自定义一: the expression condition's list.
    SelectorMaker expression(PageCtrl_Filter->findChild<QWidget*>(QStringLiteral("PN_7")));
    expression.list(FilterExpression, false);
    expression.endRow();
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
    add("Menu_MasterManager", &BetFilterPage::Btn_MasterClick);
    add("Menu_SelectedBallSave", &BetFilterPage::Menu_SelectedBallSaveClick);
    add("Menu_SelectedBallLoad", &BetFilterPage::Menu_SelectedBallLoadClick);
    return commands;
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

void BetFilterPage::BuildPasteMenus() {}

QComboBox* BetFilterPage::combo(const QString& name) const
{
    return findChild<QComboBox*>(name);
}

void BetFilterPage::fillSchemeSelectors(MainState::SchemeKind kind, int used, bool found)
{
    switch (kind) {
    case MainState::SchemeKind::Expressions:
        fillExpressionLists(used);
        break;
    case MainState::SchemeKind::Matrices:
        fillMatrixLists(found);
        break;
    case MainState::SchemeKind::Areas:
        fillAreaLists(found);
        break;
    }
}

void BetFilterPage::fillExpressionLists(int used)
{
    QComboBox* box = combo(FilterExpression);
    Quiet quiet;
    quiet.add(box);
    // Without any expression the list is emptied too, so that no deleted expression stays offered.
    refill(box, state().schemes().ExpressionNames);
    choose(box, used - 1);
}

void BetFilterPage::fillMatrixConditionLists(int k)
{
    QComboBox* rows = combo(hltRow(k));
    QComboBox* columns = combo(hltColumn(k));
    QStringList rowItems{QStringLiteral("--")};
    QStringList columnItems{QStringLiteral("--")};
    Quiet quiet;
    quiet.add(rows);
    quiet.add(columns);
    const QString name = currentText(combo(hltName(k)));
    const auto& schemes = state().schemes().MatrixSchemes;
    for (size_t i = 1; i < schemes.size(); ++i) {
        if (schemes[i].Name != name)
            continue;
        for (int c = 1; c <= schemes[i].ColCount; ++c)
            columnItems << QString::number(c);
        for (int r = 1; r <= schemes[i].RowCount; ++r)
            rowItems << QString::number(r);
    }
    refill(rows, rowItems);
    refill(columns, columnItems);
    choose(rows, 1);
    choose(columns, 0);
}

void BetFilterPage::fillMatrixLists(bool found)
{
    const auto& schemes = state().schemes().MatrixSchemes;
    if (auto* notice = findChild<QLabel*>(NoHLTNotice))
        notice->setVisible(!found);

    const QStringList names = schemeNames(schemes);
    QComboBox* emptyRows = combo(EmptyRowScheme);
    QComboBox* emptyColumns = combo(EmptyColumnScheme);
    Quiet quiet;
    quiet.add(emptyRows);
    quiet.add(emptyColumns);
    for (int k = 1; k <= 3; ++k) {
        quiet.add(combo(hltName(k)));
        quiet.add(combo(hltRow(k)));
        quiet.add(combo(hltColumn(k)));
    }

    QString nameText[4];
    int rowChoice[4] = {-1, -1, -1, -1};
    int columnChoice[4] = {-1, -1, -1, -1};
    for (int k = 1; k <= 3; ++k) {
        nameText[k] = currentText(combo(hltName(k)));
        rowChoice[k] = currentIndex(combo(hltRow(k)));
        columnChoice[k] = currentIndex(combo(hltColumn(k)));
        refill(combo(hltName(k)), names);
    }
    // Every scheme of that name is taken in turn, so with a name given twice the last one stays chosen.
    for (size_t i = 1; i < schemes.size(); ++i) {
        for (int k = 1; k <= 3; ++k) {
            if (schemes[i].Name != nameText[k])
                continue;
            choose(combo(hltName(k)), int(i) - 1);
            fillMatrixConditionLists(k);
            choose(combo(hltRow(k)), rowChoice[k]);
            choose(combo(hltColumn(k)), columnChoice[k]);
        }
    }

    // The empty-row and empty-column lists are filled when their switches are ticked; once filled they
    // follow the reload, so that their position always points at the scheme they show.
    for (QComboBox* box : {emptyRows, emptyColumns}) {
        if (!box || box->count() == 0)
            continue;
        const QString text = box->currentText();
        refill(box, names);
        choose(box, schemeNamed(schemes, text) - 1);
    }
}

void BetFilterPage::fillAreaLists(bool found)
{
    const auto& schemes = state().schemes().AreaSchemes;
    if (auto* notice = findChild<QLabel*>(NoComAreaNotice))
        notice->setVisible(!found);

    const QStringList names = schemeNames(schemes);
    Quiet quiet;
    for (int k = 1; k <= 3; ++k) {
        quiet.add(combo(comAreaName(k)));
        quiet.add(combo(comAreaZone(k)));
    }

    QString nameText[4];
    QString zoneText[4];
    for (int k = 1; k <= 3; ++k) {
        nameText[k] = currentText(combo(comAreaName(k)));
        zoneText[k] = currentText(combo(comAreaZone(k)));
        refill(combo(comAreaName(k)), names);
        refill(combo(comAreaZone(k)), {});
    }

    // As for the filter tab's own choice of a scheme: every scheme of that name adds its zones, and with a
    // name given twice the last one stays chosen.
    for (size_t i = 1; i < schemes.size(); ++i) {
        const ComAreaFilter& scheme = schemes[i];
        for (int k = 1; k <= 3; ++k) {
            QComboBox* zoneBox = combo(comAreaZone(k));
            if (scheme.Name != nameText[k] || !zoneBox)
                continue;
            choose(combo(comAreaName(k)), int(i) - 1);
            for (int z = 0; z < scheme.aCount; ++z)
                zoneBox->addItem(scheme.aName[size_t(z)]);
            zoneBox->setCurrentIndex(-1);
            if (!zoneText[k].trimmed().isEmpty())
                choose(zoneBox, zoneBox->findText(zoneText[k], Qt::MatchFixedString));
        }
    }
}
