/*
 * Shows how often each red or blue number was drawn between two periods, as a chart and a
 * three-row table. A change to either period list, the ball choice or the sort order runs a full
 * recount through RG_zxTypeClick. RG_zxTypeClick counts into CountRecords, builds a
 * ProbabilityView from it, fills ESG_Rate and passes the chart data to CT_zxRate. The display
 * switches change only the existing chart, with no recount. They are reapplied to each new chart.
 */
#include "analysis/gridExport.h"
#include "analysis/probability.h"
#include "analysis/ui/WaitCursor.h"
#include "analysis/ui/gridCommands.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/main.h"
#include "platform/VclColor.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/ExtStringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdlib>

// The tab 号码概率: how often each red or blue number was drawn over a range, as bars and as a table.

namespace {

// An empty end of the range takes the first (start) or the last (end) period.
void defaultRangeEnds(QComboBox* start, QComboBox* end)
{
    // The blocker keeps the automatic choice from firing the list's signals, so filling in a
    // default does not trigger a second recount.
    if (start->currentIndex() < 0 && start->count() > 0) {
        const QSignalBlocker blocker(start);
        start->setCurrentIndex(0);
    }
    if (end->currentIndex() < 0 && end->count() > 0) {
        const QSignalBlocker blocker(end);
        // An unset end takes the last item. With 120 periods, that is index 119.
        end->setCurrentIndex(end->count() - 1);
    }
}

} // namespace

void TMainFrm::connectProbabilityHandlers()
{
    // Both period lists share one handler, so changing either end recounts the whole range.
    connect(CB_glStarTerm, &QComboBox::activated, this, &TMainFrm::CB_glStarTermChange);
    connect(CB_glEndTerm, &QComboBox::activated, this, &TMainFrm::CB_glStarTermChange);
    connect(RG_zxType, &RadioGroup::itemIndexChanged, this, &TMainFrm::RG_zxTypeClick);
    // The sort order also recounts, because CountFrequencies reads it when ordering the counts.
    connect(Radio_G_RateSortType, &RadioGroup::itemIndexChanged, this, &TMainFrm::RG_zxTypeClick);
    connect(ck_Rate3D, &QCheckBox::toggled, this, &TMainFrm::ck_Rate3DClick);
    connect(ck_RateTitle, &QCheckBox::toggled, this, &TMainFrm::ck_RateTitleClick);
    connect(ck_RateValue, &QCheckBox::toggled, this, &TMainFrm::ck_RateValueClick);
    connect(ck_RateLeng, &QCheckBox::toggled, this, &TMainFrm::ck_RateLengClick);
    connect(ck_RateData, &QCheckBox::toggled, this, &TMainFrm::ck_RateDataClick);
    connect(ESG_Rate, &ExtStringGrid::keyDown, this, &TMainFrm::ESG_RateKeyDown);
    connect(ESG_Rate, &ExtStringGrid::mouseEntered, this, &TMainFrm::ESG_RateMouseEnter);
    connect(ESG_Rate, &ExtStringGrid::mouseLeft, this, &TMainFrm::ESG_RateMouseLeave);
}

// The count covers Start to End inclusive; start 5 and end 14 report 10 draws. The status is set
// before CountRecords is replaced, and the method always returns true.
bool TMainFrm::CountFrequencies(int Start, int End)
{
    const bool sortByCount = Radio_G_RateSortType->itemIndex() == 1;
    auto counts = std::make_shared<FrequencyCounts>(::CountFrequencies(History.DrawHistory, Start, End, sortByCount));
    setStatusText(FrequencyStatusText(std::abs(End - Start) + 1));
    CountRecords = std::move(counts);
    return true;
}

void TMainFrm::RG_zxTypeClick()
{
    // With no history the method returns early, and the table and chart keep their last contents.
    if (History.empty())
        return;
    defaultRangeEnds(CB_glStarTerm, CB_glEndTerm);
    int a = CB_glStarTerm->currentIndex();
    int b = CB_glEndTerm->currentIndex();
    // A reversed choice is swapped into order, so start 20 and end 5 count draws 5 to 20.
    if (b < a)
        std::swap(a, b);
    CountFrequencies(a, b);

    const bool blue = RG_zxType->itemIndex() == 1;
    // CountRecords has just been set by CountFrequencies, so the dereference has a value to read.
    ProbabilityView view = BuildProbabilityView(*CountRecords, blue, History.DrawHistory);

    // beginUpdate and endUpdate bracket the refill so that clearing, resizing and writing all
    // cells form a single update.
    ESG_Rate->beginUpdate();
    ESG_Rate->clear();
    ESG_Rate->setColCount(view.columnCount());
    ESG_Rate->setRowCount(3);
    ESG_Rate->setDefaultColWidth(ProbabilityColumnWidth);
    for (int c = 0; c < view.columnCount(); ++c) {
        // Only column 0 gets the wider first-column width.
        ESG_Rate->setColumnWidth(c, c == 0 ? ProbabilityFirstColumnWidth : ProbabilityColumnWidth);
        // Columns whose colour is Chart::NoColor keep the grid's own colour.
        if (view.columnColors[static_cast<std::size_t>(c)] != Chart::NoColor)
            ESG_Rate->setColumnColor(c, VclColor::toQColor(view.columnColors[static_cast<std::size_t>(c)]));
        // The grid always has three rows, so each column reads rows 0 to 2 of the view.
        for (int r = 0; r < 3; ++r)
            ESG_Rate->setCells(c, r, view.rows[static_cast<std::size_t>(r)].value(c));
    }
    ESG_Rate->endUpdate();

    // The display switches keep their state across counts.
    view.chart.titleVisible = ck_RateTitle->isChecked();
    view.chart.legendVisible = ck_RateLeng->isChecked();
    view.chart.view3D = ck_Rate3D->isChecked();
    for (Chart::Series& series : view.chart.series)
        series.marksVisible = ck_RateValue->isChecked();
    CT_zxRate->setData(view.chart);
}

void TMainFrm::CB_glStarTermChange()
{
    // The wait cursor lasts until this method returns. The status line is empty when it finishes.
    const WaitCursor wait;
    defaultRangeEnds(CB_glStarTerm, CB_glEndTerm);
    setStatusText(ProbabilityCountingStatus);
    RG_zxTypeClick();
    setStatusText(QString());
}

void TMainFrm::ck_Rate3DClick()
{
    CT_zxRate->setView3D(ck_Rate3D->isChecked());
}

void TMainFrm::ck_RateTitleClick()
{
    CT_zxRate->setTitleVisible(ck_RateTitle->isChecked());
}

void TMainFrm::ck_RateValueClick()
{
    // Before the first count the chart has no series, so there is nothing to show marks on.
    if (CT_zxRate->seriesCount() > 0)
        CT_zxRate->setMarksVisible(0, ck_RateValue->isChecked());
}

void TMainFrm::ck_RateLengClick()
{
    CT_zxRate->setLegendVisible(ck_RateLeng->isChecked());
}

void TMainFrm::ck_RateDataClick()
{
    PN_RateData->setVisible(ck_RateData->isChecked());
}

void TMainFrm::ESG_RateKeyDown(QKeyEvent* event)
{
    // The same copy/export pairing as the other grids, using the rate export member.
    handleGridKey(
        event, [this] { copyGridSelection(*ESG_Rate); },
        [this] { exportGrid(*ESG_Rate, ExportMembers::rate(), exportHostOf(*this)); });
}

void TMainFrm::ESG_RateMouseEnter()
{
    setStatusText(GridHintCopyExport);
}

void TMainFrm::ESG_RateMouseLeave()
{
    setStatusText(QString());
}
