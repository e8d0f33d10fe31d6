/*
 * Makes the main window's tab control with its eight pages and builds the first of them; every
 * other page is filled by its own builder. buildPages adds all eight pages before it calls any
 * builder, so each builder gets a page that is already in the tab control, and the tabs keep the
 * order in which they were added. buildBetFilterPage makes the two ball group boxes, calls
 * buildBetPanels, then builds the draw panel and lays the page out. That layout places Panel24,
 * Panel16 and PN_Filter, which this code only places and never creates, so buildBetPanels has to
 * run before it.
 */
#include "core/ui/ClickLabel.h"
#include "core/ui/main.h"
#include "core/ui/mainTexts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The page control of the main window and the frame of its first page; the content of every other page is
// built by the subsystem that owns it.

namespace {

// The page is made without a parent; addTab gives it to the tab widget, which then owns and
// deletes it.
QWidget* addPage(QTabWidget* pages, const QString& name, const QString& caption)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    pages->addTab(page, caption);
    return page;
}

} // namespace

void TMainFrm::buildPages()
{
    // Parented to the window and set as its central widget, which also gives the window ownership
    // of it.
    PageCtr_Main = new QTabWidget(this);
    PageCtr_Main->setObjectName(QStringLiteral("PageCtr_Main"));
    setCentralWidget(PageCtr_Main);

    TabS_Main1 = addPage(PageCtr_Main, QStringLiteral("TabS_Main1"), QStringLiteral("投注过滤"));
    TabS_Main2 = addPage(PageCtr_Main, QStringLiteral("TabS_Main2"), QStringLiteral("红球分布"));
    TabS_Main3 = addPage(PageCtr_Main, QStringLiteral("TabS_Main3"), QStringLiteral("号码概率"));
    TabS_Main4 = addPage(PageCtr_Main, QStringLiteral("TabS_Main4"), QStringLiteral("号码趋势"));
    TabS_Main5 = addPage(PageCtr_Main, QStringLiteral("TabS_Main5"), QStringLiteral("号码分析"));
    TabS_Main6 = addPage(PageCtr_Main, QStringLiteral("TabS_Main6"), QStringLiteral("号码伴随"));
    TabS_Main7 = addPage(PageCtr_Main, QStringLiteral("TabS_Main7"), QStringLiteral("号码关联"));
    TabS_Main8 = addPage(PageCtr_Main, QStringLiteral("TabS_Main8"), QStringLiteral("捕蓝特区"));

    // The pages already exist here, so each builder is handed the page it fills.
    buildBetFilterPage(TabS_Main1);
    buildDistributionTab(TabS_Main2);
    buildProbabilityTab(TabS_Main3);
    buildTrendTab(TabS_Main4);
    buildNumberAnalysisTab(TabS_Main5);
    buildFollowTab(TabS_Main6);
    buildLinkTab(TabS_Main7);
    buildBlueTab(TabS_Main8);
}

void TMainFrm::buildBetFilterPage(QWidget* page)
{
    GB_RedBalls = new QGroupBox(QStringLiteral("选择红球(右键选择红球排列方式)"), page);
    GB_RedBalls->setObjectName(QStringLiteral("GB_RedBalls"));
    GB_RedBalls->setFixedSize(290, 170);
    GB_BlueBalls = new QGroupBox(QStringLiteral("选择蓝球"), page);
    GB_BlueBalls->setObjectName(QStringLiteral("GB_BlueBalls"));
    GB_BlueBalls->setFixedSize(165, 170);

    // Runs before the layouts at the end of this method, which place Panel24, Panel16 and
    // PN_Filter.
    buildBetPanels();

    // The panel 开奖号码: the draw shown, the draw commands and the period list.
    PN_Draw = new QGroupBox(QStringLiteral("开奖号码"), page);
    PN_Draw->setObjectName(QStringLiteral("PN_Draw"));
    PN_Draw->setFixedWidth(210);
    LB_termNo = new QLabel(MainTexts::TermNoDesign, PN_Draw);
    LB_termNo->setObjectName(QStringLiteral("LB_termNo"));
    LB_termNo->setAlignment(Qt::AlignCenter);
    QFont termFont = LB_termNo->font();
    termFont.setBold(true);
    termFont.setPointSize(termFont.pointSize() + 2);
    LB_termNo->setFont(termFont);

    auto* balls = new QGridLayout;
    balls->setSpacing(2);
    // Each picture is made as a child of PN_Draw, so PN_Draw has to exist before the lambda is
    // first called.
    const auto picture = [this](const QString& name) {
        auto* label = new ClickLabel(PN_Draw);
        label->setObjectName(name);
        label->setFixedSize(48, 48);
        label->setCursor(Qt::PointingHandCursor);
        return label;
    };
    // The six red pictures fill a four-column grid: p = 1 to 4 give row 0, columns 0 to 3; p = 5
    // gives row 1, column 0; p = 6 gives row 1, column 1.
    for (int p = 1; p <= 6; ++p) {
        Rball[p] = picture(QStringLiteral("Rball%1").arg(p));
        balls->addWidget(Rball[p], (p - 1) / 4, (p - 1) % 4);
    }
    // The blue picture goes at row 1, column 3, which leaves row 1, column 2 empty between it and
    // the last red picture.
    BBall = picture(QStringLiteral("BBall"));
    balls->addWidget(BBall, 1, 3);

    // Icons come from the current style's standard pixmaps, so they follow the platform look
    // rather than image files.
    const auto button = [this](const QString& name, const QString& hint, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(PN_Draw);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        return b;
    };
    Btn_Insert = button(QStringLiteral("Btn_Insert"), QStringLiteral("添加开奖号码"), QStyle::SP_FileIcon);
    Btn_Re = button(QStringLiteral("Btn_Re"), QStringLiteral("修改选定期开奖号码"), QStyle::SP_FileDialogDetailedView);
    Btn_Del = button(QStringLiteral("Btn_Del"), QStringLiteral("删除选定期"), QStyle::SP_TrashIcon);
    Btn_Update = button(QStringLiteral("Btn_Update"), QStringLiteral("刷新列表"), QStyle::SP_BrowserReload);
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("导入开奖号码"), QStyle::SP_DialogOpenButton);
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("导出开奖号码"), QStyle::SP_DialogSaveButton);
    Btn_OnLine = button(QStringLiteral("Btn_OnLine"), QStringLiteral("在线更新开奖号码"), QStyle::SP_DriveNetIcon);
    auto* commands = new QHBoxLayout;
    commands->setSpacing(0);
    // The buttons sit in the order of this list with no gaps, and the stretch keeps them packed to
    // the left.
    for (QToolButton* b : {Btn_Insert, Btn_Re, Btn_Del, Btn_Update, BitBtn1, BitBtn2, Btn_OnLine})
        commands->addWidget(b);
    commands->addStretch();

    TermList = new QListWidget(PN_Draw);
    TermList->setObjectName(QStringLiteral("TermList"));
    TermList->setToolTip(MainTexts::TermListHint);
    // Extended selection lets the user pick several periods at once with Shift or Ctrl.
    TermList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TermList->setUniformItemSizes(true);

    auto* drawLayout = new QVBoxLayout(PN_Draw);
    drawLayout->setContentsMargins(4, 4, 4, 4);
    drawLayout->addWidget(LB_termNo);
    drawLayout->addLayout(balls);
    drawLayout->addLayout(commands);
    // Stretch 1 lets the period list take all the height left under the title, the balls and the
    // buttons.
    drawLayout->addWidget(TermList, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(GB_RedBalls);
    top->addWidget(GB_BlueBalls);
    top->addWidget(Panel24);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Panel16);
    bottom->addWidget(PN_Filter, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addLayout(bottom, 1);
    // The left column gets stretch 1 and takes any extra width; the draw panel beside it keeps its
    // fixed width of 210.
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(left, 1);
    layout->addWidget(PN_Draw);
}
