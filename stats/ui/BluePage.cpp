/*
 * Builds the 捕蓝特区 page only when it is first shown, and keeps what the shell asked of it before
 * that (settings, start-up, the last window show or resize) to replay once the controls exist. A
 * history reload refills the period lists, the blue prefix sums and the distribution grid.
 * CB_BlueStartChange then turns the chosen period range into the zone table and the seven charts
 * through FillBlueZone. The distribution grid's selection row mirrors the blue picks kept in
 * MainState, and double-clicking a chart opens an enlarged copy in a window of its own.
 */
#include "stats/ui/BluePage.h"

#include "analysis/distribution.h"
#include "analysis/gridExport.h"
#include "analysis/ui/OmissionDetailOpener.h"
#include "analysis/ui/WaitCursor.h"
#include "analysis/ui/distributionGrid.h"
#include "analysis/ui/gridCommands.h"
#include "analysis/ui/rangeLinks.h"
#include "core/MainState.h"
#include "core/mainSettings.h"
#include "core/ui/AlignedPanel.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/PeriodComboBox.h"
#include "platform/DialogService.h"
#include "platform/Rounding.h"
#include "platform/VclColor.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/ExtStringGrid.h"
#include "stats/ui/bigBlue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

using namespace DistributionGrid;

namespace {

// Blues run from 1 to 16; the arrays of 17 below are indexed by ball number and leave index 0
// unused.
constexpr int BlueNumbers = 16;
// The blue averages run to four characters.
constexpr int BlueColumnWidth = 32;

// Each link gives its caption, the object name of its label and a tag; a click passes the tag
// through Label54Click to selectRangeShortcut, which sets both period lists.
constexpr RangeLink BlueRangeLinks[] = {
    {"全年", "Label48", 1000}, {"全部", "Label49", 0}, {"100", "Label50", 100}, {"50", "Label51", 50},
    {"30", "Label52", 30},     {"20", "Label53", 20},  {"10", "Label54", 10},
};

// Read-only advice shown beside the zone table on the 分析数据 sheet.
const QString BlueAdvice = QStringLiteral("★.捕杀蓝球的方法\n"
                                          "☆.大小分类法\n"
                                          "1.大号或小号连出3期以上，下期留意另一边。\n"
                                          "2.大小交替出现时，可按交替的节奏选号。\n"
                                          "☆.奇偶分类法\n"
                                          "1.奇号或偶号连出3期以上，下期留意另一类。\n"
                                          "2.奇偶交替出现时，可顺着交替选号。\n"
                                          "☆.4区间分类法\n"
                                          "1.某一区间连续5期以上未出，可重点关注。\n"
                                          "2.刚出过的区间，下期可少选。\n"
                                          "☆.除4余数分类法\n"
                                          "1.某一余数连续4期以上未出，可留意它的回补。\n"
                                          "2.同一余数连出2期后，下期多换到其他余数。\n"
                                          "☆.质数法\n"
                                          "1.质数连出3期以上，下期可看非质数。\n"
                                          "2.非质数连出5期以上，下期可看质数。\n"
                                          "☆.遗漏法\n"
                                          "1.遗漏值远超平均遗漏的号码，可少量跟进。\n"
                                          "2.刚开出的号码，短期内重复的机会较小。\n"
                                          "☆.趋势图分析\n"
                                          "1.K线偏离平均线较远时，多有回归平均线的走势。\n"
                                          "2.双击任一图表可放大查看。");

// Takes all spare room; it carries the right-hand column of charts beside PN_BlueClientLeft.
QWidget* filler(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return w;
}

} // namespace

// buildContent waits until the page is first shown. The picks connection marks the grid only once
// it exists, because FillBlueDistributionGrid marks the picks itself when it first fills.
BluePage::BluePage(PageHost& host) : MainPage(host, QStringLiteral("TabS_Main8"), QStringLiteral("捕蓝特区"))
{
    buildContentWhenShown();
    connect(&state(), &MainState::picksChanged, this, [this] {
        // A grid made later marks the picks of its time when it is filled.
        if (contentBuilt())
            markSelectionRow();
    });
}

// What the hooks did before the controls were made is done to them in the same order: the settings and the
// start-up as they are made, the window's last word on the panel sizes after their first fill.
void BluePage::buildContent()
{
    CB_BlueStart = new PeriodComboBox(this);
    CB_BlueStart->setObjectName(QStringLiteral("CB_BlueStart"));
    CB_BlueEnd = new PeriodComboBox(this);
    CB_BlueEnd->setObjectName(QStringLiteral("CB_BlueEnd"));

    PageCtrl_blue = new QTabWidget(this);
    PageCtrl_blue->setObjectName(QStringLiteral("PageCtrl_blue"));
    const auto addSheet = [this](const QString& name, const QString& caption) {
        auto* sheet = new QWidget;
        sheet->setObjectName(name);
        PageCtrl_blue->addTab(sheet, caption);
        return sheet;
    };
    // Sheet indexes follow the order added: 0 is the data sheet that startUp selects, 1 the
    // charts, 2 the distribution.
    QWidget* data = addSheet(QStringLiteral("TabS_Blue1"), QStringLiteral("分析数据"));
    QWidget* charts = addSheet(QStringLiteral("TabS_Blue2"), QStringLiteral("蓝球图表"));
    QWidget* distribution = addSheet(QStringLiteral("TabS_Blue3"), QStringLiteral("蓝球分布"));

    ESG_Blue = new ExtStringGrid(data);
    ESG_Blue->setObjectName(QStringLiteral("ESG_Blue"));
    MEMO_BlueHint = new QPlainTextEdit(BlueAdvice, data);
    MEMO_BlueHint->setObjectName(QStringLiteral("MEMO_BlueHint"));
    MEMO_BlueHint->setReadOnly(true);
    MEMO_BlueHint->setFixedWidth(260);
    // The advice box takes the tooltip background and text colours of the current palette.
    QPalette tip = MEMO_BlueHint->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    MEMO_BlueHint->setPalette(tip);
    auto* dataLayout = new QHBoxLayout(data);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->addWidget(ESG_Blue, 1);
    dataLayout->addWidget(MEMO_BlueHint);

    const auto panel = [](const QString& name, QWidget* parent) {
        auto* p = new AlignedPanel(parent);
        p->setObjectName(name);
        return p;
    };
    PN_BlueClient = panel(QStringLiteral("PN_BlueClient"), charts);
    // The filter lets eventFilter notice when the charts sheet is shown or resized while
    // windowShown is still waiting for it.
    PN_BlueClient->installEventFilter(this);
    PN_BlueClientLeft = panel(QStringLiteral("PN_BlueClientLeft"), PN_BlueClient);
    PN_BlueK = panel(QStringLiteral("PN_BlueK"), PN_BlueClientLeft);
    PN_BluePrime = panel(QStringLiteral("PN_BluePrime"), PN_BlueClientLeft);
    auto* right = filler(PN_BlueClient);
    PN_BlueRightTop = panel(QStringLiteral("PN_BlueRightTop"), right);
    PN_BlueRightTopTop = panel(QStringLiteral("PN_BlueRightTopTop"), PN_BlueRightTop);
    PN_BlueRightBottom = panel(QStringLiteral("PN_BlueRightBottom"), right);
    // Each call stores its view in m_charts at its kind's index; the double-click wiring,
    // CB_BlueStartChange, CB_BlueRChange and openEnlargedChart all read it by that same index.
    const auto chart = [this](int kind, QWidget* parent) {
        auto* view = new ChartView(parent);
        view->setObjectName(QString::fromLatin1(BlueChartName(kind)));
        view->setData(BlueChartDesign(kind));
        view->setMinimumHeight(80);
        m_charts[std::size_t(kind)] = view;
        return view;
    };
    const auto fill = [](QWidget* panel, QWidget* content) {
        auto* panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(0, 0, 0, 0);
        panelLayout->setSpacing(0);
        panelLayout->addWidget(content, 1);
    };
    fill(PN_BlueK, chart(BlueKLine, PN_BlueK));
    fill(PN_BluePrime, chart(BluePrimeLine, PN_BluePrime));
    fill(PN_BlueRightTopTop, chart(BlueRemainderLine, PN_BlueRightTopTop));
    fill(PN_BlueRightBottom, chart(BlueOddEvenLine, PN_BlueRightBottom));

    // Left column: the K panel, the omission chart taking the spare height, then the prime panel;
    // the panels' preferred heights come from windowShown or windowResized.
    auto* leftLayout = new QVBoxLayout(PN_BlueClientLeft);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(PN_BlueK);
    leftLayout->addWidget(chart(BlueOmissionLine, PN_BlueClientLeft), 1);
    leftLayout->addWidget(PN_BluePrime);
    auto* topLayout = new QVBoxLayout(PN_BlueRightTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(PN_BlueRightTopTop);
    topLayout->addWidget(chart(BlueZoneLine, PN_BlueRightTop), 1);
    // Right column: the top panel (remainder panel over the zone chart), the big/small chart
    // taking the spare height, then the odd/even panel.
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(PN_BlueRightTop);
    rightLayout->addWidget(chart(BlueBigSmallLine, right), 1);
    rightLayout->addWidget(PN_BlueRightBottom);
    auto* clientLayout = new QHBoxLayout(PN_BlueClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->addWidget(PN_BlueClientLeft);
    clientLayout->addWidget(right, 1);
    auto* chartsLayout = new QVBoxLayout(charts);
    chartsLayout->setContentsMargins(0, 0, 0, 0);
    chartsLayout->addWidget(PN_BlueClient);

    CB_FB_Blue = new QComboBox(distribution);
    CB_FB_Blue->setObjectName(QStringLiteral("CB_FB_Blue"));
    // Items run from 2 to 8, so FillBlueDistributionGrid and MarkBlueGridCell take the zone count
    // as the index plus 2: index 0 gives 2 zones, index 6 gives 8.
    for (int zones = 2; zones <= 8; ++zones)
        CB_FB_Blue->addItem(QString::number(zones));
    CB_FB_Blue->setCurrentIndex(0);
    ck_fb_blueYLZ = new QCheckBox(QStringLiteral("遗漏值"), distribution);
    ck_fb_blueYLZ->setObjectName(QStringLiteral("ck_fb_blueYLZ"));
    ck_fb_blueYLZ->setChecked(true);
    // Colour swatches clicked to choose the two band colours; applySettings and the click handlers
    // paint them from MainState.
    const auto colorPanel = [distribution](const QString& name, const QString& caption) {
        auto* p = new ClickLabel(caption, distribution);
        p->setObjectName(name);
        p->setAlignment(Qt::AlignCenter);
        p->setFixedSize(48, 20);
        p->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
        p->setAutoFillBackground(true);
        p->setCursor(Qt::PointingHandCursor);
        return p;
    };
    PN_BlueFB_Color1 = colorPanel(QStringLiteral("PN_BlueFB_Color1"), QStringLiteral("颜色一"));
    PN_BlueFB_Color2 = colorPanel(QStringLiteral("PN_BlueFB_Color2"), QStringLiteral("颜色二"));
    BlueGrid = new ExtStringGrid(distribution);
    BlueGrid->setObjectName(QStringLiteral("BlueGrid"));
    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("分区"), distribution));
    options->addWidget(CB_FB_Blue);
    options->addWidget(PN_BlueFB_Color1);
    options->addWidget(PN_BlueFB_Color2);
    options->addWidget(ck_fb_blueYLZ);
    options->addStretch();
    auto* distributionLayout = new QVBoxLayout(distribution);
    distributionLayout->setContentsMargins(0, 0, 0, 0);
    distributionLayout->addLayout(options);
    distributionLayout->addWidget(BlueGrid, 1);

    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("起始"), this));
    range->addWidget(CB_BlueStart);
    range->addWidget(new QLabel(QStringLiteral("结束"), this));
    range->addWidget(CB_BlueEnd);
    range->addSpacing(8);
    addRangeLinks(range, this, BlueRangeLinks);
    range->addSpacing(8);
    CK_BlueValue = new QCheckBox(QStringLiteral("曲线值"), this);
    CK_BlueValue->setObjectName(QStringLiteral("CK_BlueValue"));
    range->addWidget(CK_BlueValue);
    range->addWidget(new QLabel(QStringLiteral("余数"), this));
    CB_BlueR = new QComboBox(this);
    CB_BlueR->setObjectName(QStringLiteral("CB_BlueR"));
    // Divisors run from 2 to 15, and index 2 selects 4 as the default. CB_BlueStartChange and
    // CB_BlueRChange read the divisor from the item text, not from the index.
    for (int d = 2; d <= 15; ++d)
        CB_BlueR->addItem(QString::number(d));
    CB_BlueR->setCurrentIndex(2);
    range->addWidget(CB_BlueR);
    range->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(range);
    layout->addWidget(PageCtrl_blue, 1);

    // activated fires only on a user choice, so the index changes made in refill do not rerun the
    // fill; start and end share one handler because either end changes the range.
    connect(CB_BlueStart, &QComboBox::activated, this, &BluePage::CB_BlueStartChange);
    connect(CB_BlueEnd, &QComboBox::activated, this, &BluePage::CB_BlueStartChange);
    connect(CB_BlueR, &QComboBox::activated, this, &BluePage::CB_BlueRChange);
    connect(CK_BlueValue, &QCheckBox::toggled, this, &BluePage::CK_BlueValueClick);
    connectRangeLinks(this, BlueRangeLinks, [this](int tag) { Label54Click(tag); });
    using Handler = void (BluePage::*)();
    // Ordered by BlueChart value, because index k picks the handler for m_charts[k]; a different
    // order would enlarge the wrong chart on a double click.
    constexpr std::array<Handler, BlueChartCount> doubleClicks{
        &BluePage::CT_BlueKLineDblClick,  &BluePage::CT_blueYLLineDblClick,    &BluePage::CT_BlueR4LineDblClick,
        &BluePage::CT_BlueA4LineDblClick, &BluePage::CT_BluePrimeLineDblClick, &BluePage::CT_BlueBSLineDblClick,
        &BluePage::CT_BlueOELineDblClick};
    for (int k = 0; k < BlueChartCount; ++k)
        connect(m_charts[std::size_t(k)], &ChartView::doubleClicked, this, doubleClicks[std::size_t(k)]);
    connect(CB_FB_Blue, &QComboBox::activated, this, &BluePage::CB_FB_BlueChange);
    connect(PN_BlueFB_Color1, &ClickLabel::clicked, this, &BluePage::PN_BlueFB_Color1Click);
    connect(PN_BlueFB_Color2, &ClickLabel::clicked, this, &BluePage::PN_BlueFB_Color2Click);
    connect(ck_fb_blueYLZ, &QCheckBox::toggled, this, &BluePage::ck_fb_blueYLZClick);
    connect(BlueGrid, &ExtStringGrid::cellClicked, this, &BluePage::BlueGridCellClick);
    connect(BlueGrid, &ExtStringGrid::cellDoubleClicked, this, &BluePage::BlueGridDblClick);
    connect(ESG_Blue, &ExtStringGrid::keyDown, this, &BluePage::ESG_BlueKeyDown);
    connect(ESG_Blue, &ExtStringGrid::mouseEntered, this, &BluePage::ESG_BlueMouseEnter);
    connect(ESG_Blue, &ExtStringGrid::mouseLeft, this, &BluePage::ESG_BlueMouseLeave);
    // Replays the hooks recorded while the page had no controls: settings first, then start-up,
    // which shows the data sheet.
    if (m_settings)
        applySettings(*m_settings);
    if (m_startedUp)
        startUp();
    // A recorded show or resize waits for historyReloaded, so the panel sizes are set after the
    // first fill rather than here.
    m_windowHooksWaiting = m_windowHook != WindowHook::None;
}

void BluePage::applySettings(const MainSettings& s)
{
    // Kept so that a later buildContent can apply it; before the build, nothing else happens.
    m_settings = s;
    if (!contentBuilt())
        return;
    // FBBlue is the list index, and collectSettings writes it back unchanged.
    CB_FB_Blue->setCurrentIndex(s.FBBlue);
    paintPanel(PN_BlueFB_Color1, state().BlueColor1);
    paintPanel(PN_BlueFB_Color2, state().BlueColor2);
}

void BluePage::collectSettings(MainSettings& s) const
{
    // The list gives back what it made of the settings.
    const_cast<BluePage*>(this)->ensureBuilt();
    // Read after ensureBuilt, so even a page that was never shown gives back the index that
    // applySettings set.
    s.FBBlue = CB_FB_Blue->currentIndex();
}

void BluePage::startUp()
{
    // Recorded for buildContent while the controls are not yet made.
    m_startedUp = true;
    if (!contentBuilt())
        return;
    PageCtrl_blue->setCurrentIndex(0);
}

void BluePage::windowShown()
{
    // Each of the two sets every panel size: only the last one counts.
    if (!contentBuilt()) {
        m_windowHook = WindowHook::Shown;
        return;
    }
    // A hidden sheet's panels have no size of their own yet; the proportions would squeeze the charts.
    m_shownLayoutWaiting = !PN_BlueClient->isVisible();
    // eventFilter retries once the sheet has been shown or resized.
    if (m_shownLayoutWaiting)
        return;
    // Sizes come from the panels' current sizes. With PN_BlueClient 900 wide and PN_BlueClientLeft
    // 600 high, the left column takes 450, the K and prime panels 200 each, the top right panel
    // 300 with 150 for its remainder panel, and the bottom right panel 150.
    const int h = PN_BlueClientLeft->height();
    PN_BlueClientLeft->setPreferredWidth(Round(PN_BlueClient->width() / 2.0));
    PN_BlueK->setPreferredHeight(Round(h / 3.0));
    PN_BluePrime->setPreferredHeight(Round(h / 3.0));
    PN_BlueRightBottom->setPreferredHeight(Round(h / 4.0));
    PN_BlueRightTop->setPreferredHeight(Round(h / 2.0));
    PN_BlueRightTopTop->setPreferredHeight(Round(h / 4.0));
}

// Sizes come from the window frame less fixed allowances of 30 across and 200 down. A 1000 by 800
// frame gives the left column 485, the K and prime panels 200 each, the top right panel 300, and
// the remainder and odd/even panels 150 each.
void BluePage::windowResized(const QSize& frame)
{
    if (!contentBuilt()) {
        m_windowHook = WindowHook::Resized;
        m_frame = frame;
        return;
    }
    // Clears a pending windowShown so that a deferred retry does not overwrite the sizes set here.
    m_shownLayoutWaiting = false;
    const int w = frame.width();
    const int h = frame.height();
    PN_BlueClientLeft->setPreferredWidth(Round((w - 30) / 2.0));
    PN_BlueK->setPreferredHeight(Round((h - 200) / 3.0));
    PN_BluePrime->setPreferredHeight(Round((h - 200) / 3.0));
    PN_BlueRightBottom->setPreferredHeight(Round((h - 200) / 4.0));
    PN_BlueRightTop->setPreferredHeight(Round((h - 200) / 2.0));
    PN_BlueRightTopTop->setPreferredHeight(Round((h - 200) / 4.0));
}

bool BluePage::eventFilter(QObject* watched, QEvent* event)
{
    // Only events of the charts panel matter, and only while windowShown is waiting for the hidden
    // sheet.
    if (watched == PN_BlueClient && m_shownLayoutWaiting &&
        (event->type() == QEvent::Show || event->type() == QEvent::Resize)) {
        // After the layout has given the sheet's panels their sizes.
        QTimer::singleShot(0, this, [this] {
            // Checked again when the queued call runs, since a resize or an earlier retry may have
            // settled the sizes; every retry after the first successful layout does nothing.
            if (m_shownLayoutWaiting)
                windowShown();
        });
    }
    return MainPage::eventFilter(watched, event);
}

void BluePage::historyReloaded()
{
    // Refill comes first, so a replayed window hook sizes panels that already hold data.
    refill();
    // The exchange clears the flag, so the recorded hook replays only on the first reload;
    // m_windowHook holds whichever of windowShown or windowResized was recorded last before the
    // build.
    if (std::exchange(m_windowHooksWaiting, false)) {
        if (m_windowHook == WindowHook::Shown)
            windowShown();
        else
            windowResized(m_frame);
    }
}

void BluePage::refill()
{
    const DrawHistoryData& history = state().history();
    const QStringList& periods = state().periodTexts();
    // Signals are blocked while the lists are cleared and refilled, so no handler runs on a
    // half-filled list.
    for (QComboBox* list : {CB_BlueStart, CB_BlueEnd}) {
        const QSignalBlocker blocker(list);
        list->clear();
        list->addItems(periods);
    }
    // Rebuilt on every reload; CB_BlueStartChange also rebuilds them if their size no longer
    // matches the history.
    m_prefixSums = BluePrefixSums(history);
    if (history.empty()) {
        BlueGrid->setRowCount(1); // no draw rows left, only the heading
        // Still run, so the table and charts are filled from the empty lists, whose current
        // indexes stay -1 because the guards in CB_BlueStartChange need a non-empty list.
        CB_BlueStartChange();
        return;
    }

    FillBlueDistributionGrid();
    {
        const QSignalBlocker startBlocker(CB_BlueStart);
        const QSignalBlocker endBlocker(CB_BlueEnd);
        // The range starts at BlueZoneDefaultStart of the period count and ends at the last
        // period.
        CB_BlueStart->setCurrentIndex(BlueZoneDefaultStart(CB_BlueStart->count()));
        CB_BlueEnd->setCurrentIndex(CB_BlueEnd->count() - 1);
    }
    CB_BlueStartChange();
}

void BluePage::CB_BlueStartChange()
{
    const WaitCursor wait;
    const DrawHistoryData& history = state().history();
    {
        const QSignalBlocker startBlocker(CB_BlueStart);
        const QSignalBlocker endBlocker(CB_BlueEnd);
        // Repairs an unset list (index -1) with the same defaults as refill, but only when the
        // list has periods.
        if (CB_BlueStart->currentIndex() < 0 && CB_BlueStart->count() > 0)
            CB_BlueStart->setCurrentIndex(BlueZoneDefaultStart(CB_BlueStart->count()));
        if (CB_BlueEnd->currentIndex() < 0 && CB_BlueEnd->count() > 0)
            CB_BlueEnd->setCurrentIndex(CB_BlueEnd->count() - 1);
    }
    // The sums hold one entry more than there are draws: 100 draws need 101 entries, and any other
    // size means the history changed without a refill.
    if (m_prefixSums.size() != std::size_t(history.count()) + 1)
        m_prefixSums = BluePrefixSums(history);
    // FillBlueZone gets the range as list indexes and the divisor from the remainder list's text.
    const BlueZoneFill fill = FillBlueZone(history, m_prefixSums, CB_BlueStart->currentIndex(),
                                           CB_BlueEnd->currentIndex(), CB_BlueR->currentText().toInt());

    ESG_Blue->beginUpdate();
    ESG_Blue->clear();
    ESG_Blue->setFixedCols(0);
    ESG_Blue->setFixedRows(1);
    ESG_Blue->setColCount(BlueZoneColumns);
    // At least one row, the heading, even when FillBlueZone returns no rows.
    ESG_Blue->setRowCount(std::max<int>(1, int(fill.rows.size())));
    // Every column but the first shares a width derived from the grid's current width; the first
    // keeps its fixed width.
    const int width = BlueZoneColumnWidth(ESG_Blue->width());
    for (int c = 0; c < BlueZoneColumns; ++c) {
        ESG_Blue->setColumnWidth(c, c == 0 ? BlueZoneFirstColumnWidth : width);
        ESG_Blue->setColumnColor(c, colorOf(BlueZoneColumnColor(c)));
        ESG_Blue->setTitle(c, BlueZoneTitles[c]);
    }
    // Row 0 is the heading written by setTitle, so fill.rows[0] is never copied.
    for (int r = 1; r < int(fill.rows.size()); ++r) {
        for (int c = 0; c < BlueZoneColumns; ++c)
            ESG_Blue->setCells(c, r, fill.rows[std::size_t(r)][std::size_t(c)]);
    }
    ESG_Blue->endUpdate();

    const bool marks = CK_BlueValue->isChecked();
    for (int k = 0; k < BlueChartCount; ++k) {
        ChartView* view = m_charts[std::size_t(k)];
        Chart::Data data = view->data();
        data.series[0].points = fill.points[std::size_t(k)];
        // Values can show only on the kinds up to BlueZoneLine, the same four that
        // CK_BlueValueClick toggles; only the K line and omission charts carry a second series of
        // means.
        data.series[0].marksVisible = marks && k <= BlueZoneLine;
        if (k == BlueKLine)
            data.series[1].points = fill.blueMeans;
        else if (k == BlueOmissionLine)
            data.series[1].points = fill.omissionMeans;
        view->setData(data);
    }

    setViewStatus(BlueZoneDoneStatus);
}

void BluePage::CB_BlueRChange()
{
    // The remainder points come from the K line's first series, so they reflect the range last
    // filled by CB_BlueStartChange; the table is not refilled here.
    const int divisor = CB_BlueR->currentText().toInt();
    ChartView* remainder = m_charts[BlueRemainderLine];
    Chart::Data data = remainder->data();
    // The axis keeps class 0 clear of the frame as well.
    data.leftAxis.automatic = false;
    data.leftAxis.min = -0.5;
    data.leftAxis.max = BlueRemainderAxisMax(divisor);
    data.title = BlueRemainderTitle(divisor);
    data.series[0].points = BlueRemainderPoints(m_charts[BlueKLine]->data().series[0].points, divisor);
    remainder->setData(data);
}

// Toggles the series 0 marks on the same four charts that CB_BlueStartChange may mark, without
// refilling anything.
void BluePage::CK_BlueValueClick()
{
    // The three charts of 0 and 1 never show their values.
    for (int k : {BlueKLine, BlueOmissionLine, BlueRemainderLine, BlueZoneLine})
        m_charts[std::size_t(k)]->setMarksVisible(0, CK_BlueValue->isChecked());
}

// The tag comes from BlueRangeLinks. After selectRangeShortcut sets both lists from the draw
// history, the table and charts are refilled for the new range.
void BluePage::Label54Click(int Tag)
{
    selectRangeShortcut(Tag, CB_BlueStart, CB_BlueEnd, state().history().DrawHistory);
    CB_BlueStartChange();
}

TbigBlueFrm* BluePage::bigBlueFrm() const
{
    return m_bigBlueFrm;
}

// Every call makes a new window parented to the owner window; m_bigBlueFrm points only at the
// latest one, and earlier windows stay open on their own.
void BluePage::openEnlargedChart(int chart)
{
    const ChartView* source = m_charts[std::size_t(chart)];
    const Chart::Data& data = source->data();
    // A chart with a single series passes this empty list as its means.
    static const std::vector<Chart::Point> none;
    // The enlarged data is built from the chart's title and series and the K line's point count.
    const EnlargedBlueChart enlarged = BuildEnlargedBlueChart(chart, data.title, data.series[0].points,
                                                              data.series.size() > 1 ? data.series[1].points : none,
                                                              m_charts[BlueKLine]->data().series[0].points.size());
    m_bigBlueFrm = new TbigBlueFrm(host().ownerWindow());
    m_bigBlueFrm->showChart(enlarged, CK_BlueValue->isChecked());
    // The window records what it shows: the chart kind, its title, the start and end periods as
    // numbers from the lists' text, and the divisor.
    m_bigBlueFrm->setSource({chart, data.title, CB_BlueStart->currentText().toInt(), CB_BlueEnd->currentText().toInt(),
                             CB_BlueR->currentText().toInt()});
    TbigBlueFrm* frm = m_bigBlueFrm;
    MainState& shared = state();
    // With frm as the connection's context, the connection goes away when that window is
    // destroyed, so each open window gets the new history snapshot after a reload and a destroyed
    // one is never called.
    connect(&shared, &MainState::historyReloaded, frm, [frm, &shared] { frm->setHistory(shared.historySnapshot()); });
    m_bigBlueFrm->show();
    m_bigBlueFrm->raise();
}

void BluePage::CT_BlueKLineDblClick()
{
    openEnlargedChart(BlueKLine);
}

void BluePage::CT_blueYLLineDblClick()
{
    openEnlargedChart(BlueOmissionLine);
}

void BluePage::CT_BlueR4LineDblClick()
{
    openEnlargedChart(BlueRemainderLine);
}

void BluePage::CT_BlueA4LineDblClick()
{
    openEnlargedChart(BlueZoneLine);
}

void BluePage::CT_BluePrimeLineDblClick()
{
    openEnlargedChart(BluePrimeLine);
}

void BluePage::CT_BlueBSLineDblClick()
{
    openEnlargedChart(BlueBigSmallLine);
}

void BluePage::CT_BlueOELineDblClick()
{
    openEnlargedChart(BlueOddEvenLine);
}

// The selection row is the fifth from the bottom, so a grid of 120 rows marks row 115. When an
// empty history leaves only the heading row, the row is -4 and MarkBlueGridCell skips every
// number.
void BluePage::markSelectionRow()
{
    for (int n = 1; n <= BlueNumbers; ++n)
        MarkBlueGridCell(state().isBluePicked(n) ? 1 : 0, n, BlueGrid->rowCount() - 5);
}

void BluePage::FillBlueDistributionGrid()
{
    const WaitCursor wait;
    const int zones = CB_FB_Blue->currentIndex() + 2;
    // Indexed by ball number from 1 to 16; entry 0 stays unused.
    std::array<int, 17> numbers{};
    std::array<QColor, 17> bandColors;
    for (int j = 1; j <= BlueNumbers; ++j) {
        numbers[j] = j;
        // A ball takes the first colour when BlueColumnBand puts it in band 1 for this zone count;
        // otherwise it takes the second.
        bandColors[j] = colorOf(BlueColumnBand(j, zones) == 1 ? state().BlueColor1 : state().BlueColor2);
    }
    const bool showOmission = ck_fb_blueYLZ->isChecked();
    const DrawHistoryData& history = state().history();

    BlueGrid->beginUpdate();
    prepareGrid(BlueGrid, history, numbers, bandColors, BlueColumnWidth);
    fillNumberColumns(BlueGrid, history, numbers, VclColor::clBlue, VclColor::clWhite, showOmission,
                      BlueDistributionCell, BlueNumberSummary);
    BlueGrid->endUpdate();
    // The last row is made current after the fill.
    BlueGrid->setCurrentRow(BlueGrid->rowCount() - 1);

    // The fill repaints the selection row, so the picks are marked again afterwards.
    markSelectionRow();
}

void BluePage::MarkBlueGridCell(int Flag, int Number, int Row)
{
    // Only the selection row (fifth from the bottom) and balls 1 to 16 are marked; any other cell
    // is left alone.
    if (Number < 1 || Number > BlueNumbers || Row < 1 || Row != BlueGrid->rowCount() - 5)
        return;
    if (Flag == 1) {
        // A picked ball shows its number in white through showPicked; an unpicked one gets back
        // its band colour for the current zone count.
        showPicked(BlueGrid, Number, Row, Number, VclColor::clWhite);
    } else {
        const int band = BlueColumnBand(Number, CB_FB_Blue->currentIndex() + 2);
        showUnpicked(BlueGrid, Number, Row, colorOf(band == 1 ? state().BlueColor1 : state().BlueColor2));
    }
}

void BluePage::CB_FB_BlueChange()
{
    FillBlueDistributionGrid();
}

void BluePage::PN_BlueFB_Color1Click()
{
    // When chooseColor returns false, nothing is repainted or refilled; otherwise the swatch and
    // the whole grid take the new colour.
    if (!host().dialogs().chooseColor(host().ownerWindow(), state().BlueColor1))
        return;
    paintPanel(PN_BlueFB_Color1, state().BlueColor1);
    FillBlueDistributionGrid();
}

void BluePage::PN_BlueFB_Color2Click()
{
    if (!host().dialogs().chooseColor(host().ownerWindow(), state().BlueColor2))
        return;
    paintPanel(PN_BlueFB_Color2, state().BlueColor2);
    FillBlueDistributionGrid();
}

void BluePage::ck_fb_blueYLZClick()
{
    FillBlueDistributionGrid();
}

void BluePage::BlueGridCellClick(int ACol, int ARow)
{
    // Clicks count only on ball columns in the selection row.
    if (ACol < 1 || ACol > BlueNumbers || ARow < 1 || ARow != BlueGrid->rowCount() - 5)
        return;
    // The cell decides, as the panels and both selection rows follow the pick.
    state().setBluePicked(ACol, !hasColor(BlueGrid, ACol, ARow, VclColor::clGreen));
    // The row is marked again at once from the new pick.
    markSelectionRow();
}

void BluePage::ESG_BlueKeyDown(QKeyEvent* event)
{
    // The grid's key handler gets two actions: copy the selection, or export the whole table with
    // the blue export members.
    handleGridKey(
        event, [this] { copyGridSelection(*ESG_Blue); },
        [this] { exportGrid(*ESG_Blue, ExportMembers::blue(), exportHostOf(host())); });
}

void BluePage::ESG_BlueMouseEnter()
{
    showHint(GridHintCopyExport);
}

void BluePage::ESG_BlueMouseLeave()
{
    endHint();
}

void BluePage::BlueGridDblClick()
{
    // The omission history opens only for ball columns 1 to 16, and only once an opener has been
    // given.
    const int col = BlueGrid->currentCol();
    if (m_omissionDetail && col >= 1 && col <= BlueNumbers)
        m_omissionDetail->ShowOmissionDetail(0, col);
}
