/*
 * Builds and runs the probability page: a period range with shortcut links, a red/blue choice, a
 * sort choice, display switches, a three-row data grid and a chart. Range changes, shortcuts and
 * both radio groups all end in RG_zxTypeClick, which counts frequencies over the chosen periods
 * into CountRecords, builds a view from them and fills the grid and the chart together. The
 * controls are made by buildContent when the page is first shown. historyReloaded refills the
 * range lists and recounts over the whole history. The display switches change the chart at once
 * and are applied again on every recount.
 */
#include "analysis/ui/ProbabilityPage.h"

#include "analysis/gridExport.h"
#include "analysis/probability.h"
#include "analysis/ui/WaitCursor.h"
#include "analysis/ui/gridCommands.h"
#include "analysis/ui/rangeLinks.h"
#include "core/MainState.h"
#include "core/ui/PeriodComboBox.h"
#include "core/ui/RadioGroup.h"
#include "platform/VclColor.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/ExtStringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

// Each entry's last number is the tag that LB_HMGL_10Click passes to selectRangeShortcut for that
// caption's link.
constexpr RangeLink RateRangeLinks[] = {
    {"10", "LB_HMGL_10", 10}, {"20", "Label3", 20},      {"30", "Label29", 30},  {"50", "Label30", 50},
    {"100", "Label31", 100},  {"全年", "Label32", 1000}, {"全部", "Label33", 0},
};

} // namespace

namespace {

// An empty end of the range takes the first (start) or the last (end) period.
void defaultRangeEnds(QComboBox* start, QComboBox* end)
{
    // With an empty list the index stays -1; the blockers keep the default choice from emitting
    // index-change signals to any listener.
    if (start->currentIndex() < 0 && start->count() > 0) {
        const QSignalBlocker blocker(start);
        start->setCurrentIndex(0);
    }
    if (end->currentIndex() < 0 && end->count() > 0) {
        const QSignalBlocker blocker(end);
        end->setCurrentIndex(end->count() - 1);
    }
}

} // namespace

ProbabilityPage::ProbabilityPage(PageHost& host)
    : MainPage(host, QStringLiteral("TabS_Main3"), QStringLiteral("号码概率"))
{
    // The controls below are made only on first show, so every widget member stays null until
    // buildContent has run.
    buildContentWhenShown();
}

void ProbabilityPage::buildContent()
{
    auto* rangeBox = new QGroupBox(QStringLiteral("统计范围"), this);
    rangeBox->setObjectName(QStringLiteral("GB_RateRange"));
    CB_glStarTerm = new PeriodComboBox(rangeBox);
    CB_glStarTerm->setObjectName(QStringLiteral("CB_glStarTerm"));
    CB_glEndTerm = new PeriodComboBox(rangeBox);
    CB_glEndTerm->setObjectName(QStringLiteral("CB_glEndTerm"));
    auto* links = new QHBoxLayout;
    links->setSpacing(8);
    addRangeLinks(links, rangeBox, RateRangeLinks);
    links->addStretch();
    auto* rangeLayout = new QGridLayout(rangeBox);
    rangeLayout->setContentsMargins(6, 4, 6, 4);
    rangeLayout->addWidget(new QLabel(QStringLiteral("起始"), rangeBox), 0, 0);
    rangeLayout->addWidget(CB_glStarTerm, 0, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("结束"), rangeBox), 0, 2);
    rangeLayout->addWidget(CB_glEndTerm, 0, 3);
    rangeLayout->addLayout(links, 1, 0, 1, 4);

    // Item 0 counts the red balls and item 1 the blue, as RG_zxTypeClick reads it.
    RG_zxType = new RadioGroup(QStringLiteral("统计内容"), {QStringLiteral("红球"), QStringLiteral("蓝球")}, 1, this);
    RG_zxType->setObjectName(QStringLiteral("RG_zxType"));
    RG_zxType->setItemIndex(0);
    // Item 1 asks CountFrequencies to sort by count; item 0 keeps the natural order.
    Radio_G_RateSortType =
        new RadioGroup(QStringLiteral("排列方式"), {QStringLiteral("自然序"), QStringLiteral("概率序")}, 1, this);
    Radio_G_RateSortType->setObjectName(QStringLiteral("Radio_G_RateSortType"));
    Radio_G_RateSortType->setItemIndex(0);

    auto* switches = new QGroupBox(QStringLiteral("显示"), this);
    const auto box = [switches](const QString& name, const QString& caption, bool ticked) {
        auto* b = new QCheckBox(caption, switches);
        b->setObjectName(name);
        b->setChecked(ticked);
        return b;
    };
    ck_Rate3D = box(QStringLiteral("ck_Rate3D"), QStringLiteral("3D效果"), true);
    ck_RateTitle = box(QStringLiteral("ck_RateTitle"), QStringLiteral("显示标题"), false);
    ck_RateValue = box(QStringLiteral("ck_RateValue"), QStringLiteral("显示Y值"), true);
    ck_RateLeng = box(QStringLiteral("ck_RateLeng"), QStringLiteral("显示图例"), false);
    ck_RateData = box(QStringLiteral("ck_RateData"), QStringLiteral("数据表格"), false);
    auto* switchLayout = new QGridLayout(switches);
    switchLayout->setContentsMargins(6, 4, 6, 4);
    switchLayout->addWidget(ck_Rate3D, 0, 0);
    switchLayout->addWidget(ck_RateTitle, 0, 1);
    switchLayout->addWidget(ck_RateValue, 0, 2);
    switchLayout->addWidget(ck_RateLeng, 1, 0);
    switchLayout->addWidget(ck_RateData, 1, 1);

    PN_RateData = new QFrame(this);
    PN_RateData->setObjectName(QStringLiteral("PN_RateData"));
    // Hidden to match ck_RateData, which starts unticked; ck_RateDataClick shows or hides it.
    PN_RateData->setVisible(false);
    ESG_Rate = new ExtStringGrid(PN_RateData);
    ESG_Rate->setObjectName(QStringLiteral("ESG_Rate"));
    ESG_Rate->setFixedRows(0);
    ESG_Rate->setRowCount(3);
    ESG_Rate->setColCount(34);
    ESG_Rate->setDefaultColWidth(25);
    ESG_Rate->setRangeSelect(true);
    ESG_Rate->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height fits exactly three rows plus the frame, with the vertical scroll bar off; e.g.
    // rows of 24 and a frame of 1 give 72 + 2 + 2 = 76.
    ESG_Rate->setFixedContentHeight(3 * ESG_Rate->defaultRowHeight() + 2 * ESG_Rate->frameWidth() + 2);
    auto* dataLayout = new QVBoxLayout(PN_RateData);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->addWidget(ESG_Rate);

    CT_zxRate = new ChartView(this);
    CT_zxRate->setObjectName(QStringLiteral("CT_zxRate"));

    auto* options = new QHBoxLayout;
    options->addWidget(rangeBox);
    options->addWidget(RG_zxType);
    options->addWidget(Radio_G_RateSortType);
    options->addWidget(switches);
    options->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(options);
    layout->addWidget(PN_RateData);
    layout->addWidget(CT_zxRate, 1);

    // activated fires only on a user choice, so the index changes made with blockers elsewhere
    // never recount on their own; both lists share one handler.
    connect(CB_glStarTerm, &QComboBox::activated, this, &ProbabilityPage::CB_glStarTermChange);
    connect(CB_glEndTerm, &QComboBox::activated, this, &ProbabilityPage::CB_glStarTermChange);
    connectRangeLinks(this, RateRangeLinks, [this](int tag) { LB_HMGL_10Click(tag); });
    connect(RG_zxType, &RadioGroup::itemIndexChanged, this, &ProbabilityPage::RG_zxTypeClick);
    // A change of either radio group reruns the whole count, not only the view.
    connect(Radio_G_RateSortType, &RadioGroup::itemIndexChanged, this, &ProbabilityPage::RG_zxTypeClick);
    connect(ck_Rate3D, &QCheckBox::toggled, this, &ProbabilityPage::ck_Rate3DClick);
    connect(ck_RateTitle, &QCheckBox::toggled, this, &ProbabilityPage::ck_RateTitleClick);
    connect(ck_RateValue, &QCheckBox::toggled, this, &ProbabilityPage::ck_RateValueClick);
    connect(ck_RateLeng, &QCheckBox::toggled, this, &ProbabilityPage::ck_RateLengClick);
    connect(ck_RateData, &QCheckBox::toggled, this, &ProbabilityPage::ck_RateDataClick);
    connect(ESG_Rate, &ExtStringGrid::keyDown, this, &ProbabilityPage::ESG_RateKeyDown);
    connect(ESG_Rate, &ExtStringGrid::mouseEntered, this, &ProbabilityPage::ESG_RateMouseEnter);
    connect(ESG_Rate, &ExtStringGrid::mouseLeft, this, &ProbabilityPage::ESG_RateMouseLeave);
}

void ProbabilityPage::historyReloaded()
{
    const DrawHistoryData& history = state().history();
    const QStringList& periods = state().periodTexts();
    // The lists are refilled silently; with an empty history they stay empty and the grid and
    // chart keep what they showed.
    for (QComboBox* list : {CB_glStarTerm, CB_glEndTerm}) {
        const QSignalBlocker blocker(list);
        list->clear();
        list->addItems(periods);
    }
    if (history.empty())
        return;
    {
        const QSignalBlocker endBlocker(CB_glEndTerm);
        const QSignalBlocker startBlocker(CB_glStarTerm);
        // The default range spans the whole history, first period to last.
        CB_glEndTerm->setCurrentIndex(CB_glEndTerm->count() - 1);
        CB_glStarTerm->setCurrentIndex(0);
    }
    // Called directly because the blockers swallowed any signal the index changes would have sent.
    CB_glStarTermChange();
}

bool ProbabilityPage::CountFrequencies(int Start, int End)
{
    // Period indexes are passed as given; the status shows the number of periods counted, e.g. 5
    // and 14 give 10.
    const bool sortByCount = Radio_G_RateSortType->itemIndex() == 1;
    auto counts =
        std::make_shared<FrequencyCounts>(::CountFrequencies(state().history().DrawHistory, Start, End, sortByCount));
    setViewStatus(FrequencyStatusText(std::abs(End - Start) + 1));
    // The new counts replace CountRecords, which RG_zxTypeClick dereferences right after; the
    // method always returns true.
    CountRecords = std::move(counts);
    return true;
}

void ProbabilityPage::RG_zxTypeClick()
{
    const DrawHistoryData& history = state().history();
    if (history.empty())
        return;
    defaultRangeEnds(CB_glStarTerm, CB_glEndTerm);
    int a = CB_glStarTerm->currentIndex();
    int b = CB_glEndTerm->currentIndex();
    // An end chosen before the start is swapped, so 14..5 counts the same periods as 5..14.
    if (b < a)
        std::swap(a, b);
    CountFrequencies(a, b);

    const bool blue = RG_zxType->itemIndex() == 1;
    ProbabilityView view = BuildProbabilityView(*CountRecords, blue, history.DrawHistory);

    ESG_Rate->beginUpdate();
    ESG_Rate->clear();
    // The column count comes from the view, replacing the 34 set at build time; each column fills
    // its three rows from the view's three rows.
    ESG_Rate->setColCount(view.columnCount());
    ESG_Rate->setRowCount(3);
    ESG_Rate->setDefaultColWidth(ProbabilityColumnWidth);
    for (int c = 0; c < view.columnCount(); ++c) {
        ESG_Rate->setColumnWidth(c, c == 0 ? ProbabilityFirstColumnWidth : ProbabilityColumnWidth);
        // A column keeps the grid's own colour when the view gives Chart::NoColor.
        if (view.columnColors[static_cast<std::size_t>(c)] != Chart::NoColor)
            ESG_Rate->setColumnColor(c, VclColor::toQColor(view.columnColors[static_cast<std::size_t>(c)]));
        for (int r = 0; r < 3; ++r)
            ESG_Rate->setCells(c, r, view.rows[static_cast<std::size_t>(r)].value(c));
    }
    ESG_Rate->endUpdate();

    // The display switches keep their state across counts.
    view.chart.titleVisible = ck_RateTitle->isChecked();
    view.chart.legendVisible = ck_RateLeng->isChecked();
    view.chart.view3D = ck_Rate3D->isChecked();
    // Marks follow the switch on every series here, while ck_RateValueClick later changes series 0
    // only.
    for (Chart::Series& series : view.chart.series)
        series.marksVisible = ck_RateValue->isChecked();
    CT_zxRate->setData(view.chart);
}

void ProbabilityPage::CB_glStarTermChange()
{
    // The wait cursor and the counting status last for the whole recount; the status is cleared
    // afterwards.
    const WaitCursor wait;
    defaultRangeEnds(CB_glStarTerm, CB_glEndTerm);
    host().setStatusText(ProbabilityCountingStatus);
    RG_zxTypeClick();
    host().setStatusText(QString());
}

void ProbabilityPage::ck_Rate3DClick()
{
    CT_zxRate->setView3D(ck_Rate3D->isChecked());
}

void ProbabilityPage::ck_RateTitleClick()
{
    CT_zxRate->setTitleVisible(ck_RateTitle->isChecked());
}

void ProbabilityPage::ck_RateValueClick()
{
    // Skipped while the chart has no series, as before the first count.
    if (CT_zxRate->seriesCount() > 0)
        CT_zxRate->setMarksVisible(0, ck_RateValue->isChecked());
}

void ProbabilityPage::ck_RateLengClick()
{
    CT_zxRate->setLegendVisible(ck_RateLeng->isChecked());
}

void ProbabilityPage::ck_RateDataClick()
{
    PN_RateData->setVisible(ck_RateData->isChecked());
}

void ProbabilityPage::ESG_RateKeyDown(QKeyEvent* event)
{
    // The first action copies the selected cells and the second exports the grid with the rate
    // members.
    handleGridKey(
        event, [this] { copyGridSelection(*ESG_Rate); },
        [this] { exportGrid(*ESG_Rate, ExportMembers::rate(), exportHostOf(host())); });
}

void ProbabilityPage::ESG_RateMouseEnter()
{
    showHint(GridHintCopyExport);
}

void ProbabilityPage::ESG_RateMouseLeave()
{
    endHint();
}

void ProbabilityPage::LB_HMGL_10Click(int Tag)
{
    // The shortcut sets both range lists, then the recount runs as for a manual range change.
    selectRangeShortcut(Tag, CB_glStarTerm, CB_glEndTerm, state().history().DrawHistory);
    CB_glStarTermChange();
}
