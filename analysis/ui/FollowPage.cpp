/*
 * The companionship page counts, for a period range chosen in two lists or by the shortcut links,
 * how often each red number came with each other one, and shows it in a matrix grid. In that grid
 * each number takes two rows, an odd row of counts and the even row below it of shares, and
 * columns 2 … 34 stand for the companions 1 … 33. Clicking a row fills the lower grid with that
 * number's companions in their sorted order. The controls are made only when the tab is first
 * shown, so windowShown remembers its call until buildContent replays it. A reload of the history
 * refills the period lists, selects the whole history and counts again.
 */
#include "analysis/ui/FollowPage.h"

#include "analysis/companionship.h"
#include "analysis/gridExport.h"
#include "analysis/ui/WaitCursor.h"
#include "analysis/ui/gridCommands.h"
#include "analysis/ui/rangeLinks.h"
#include "core/MainState.h"
#include "core/ui/PeriodComboBox.h"
#include "core/ui/mainTexts.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/MultiLevelHeader.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Colours of the companionship grids, as the window library's colour integers.
constexpr int FollowOddColumnColor = 14941691;
constexpr int FollowEvenColumnColor = 13171703;
constexpr int FollowSortMiddleColor = 11598323;

// Signals are blocked so that choosing a period from code does not start a second count while one
// is being prepared.
void selectQuietly(QComboBox* box, int index)
{
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(index);
}

// Each link gives its caption, the object name of its label and a tag that connectRangeLinks hands
// to Label42Click.
constexpr RangeLink FollowRangeLinks[] = {
    {"10", "Label47", 10},   {"20", "Label46", 20},     {"30", "Label45", 30},  {"50", "Label44", 50},
    {"100", "Label43", 100}, {"全年", "Label41", 1000}, {"全部", "Label42", 0},
};

constexpr int NumberColumnWidth = 27;

// Thirty-five columns fit the tab with a font a little smaller than the window's.
void prepareGrid(ExtStringGrid* grid, int rows)
{
    QFont small = grid->font();
    small.setPointSizeF(small.pointSizeF() - 1);
    grid->setFont(small);
    grid->setColCount(FollowColCount);
    grid->setRowCount(rows);
    grid->setFixedCols(2);
    grid->setDefaultColWidth(NumberColumnWidth);
    grid->setColumnWidth(0, 26);
    grid->setColumnWidth(1, 40);
    grid->setRangeSelect(true);
}

} // namespace

FollowPage::FollowPage(PageHost& host) : MainPage(host, QStringLiteral("TabS_Main6"), QStringLiteral("号码伴随"))
{
    buildContentWhenShown();
}

void FollowPage::buildContent()
{
    auto* rangeBox = new QGroupBox(QStringLiteral("统计范围"), this);
    rangeBox->setObjectName(QStringLiteral("GB_FollowRange"));
    CB_FollowStart = new PeriodComboBox(rangeBox);
    CB_FollowStart->setObjectName(QStringLiteral("CB_FollowStart"));
    CB_FollowEnd = new PeriodComboBox(rangeBox);
    CB_FollowEnd->setObjectName(QStringLiteral("CB_FollowEnd"));
    auto* rangeLayout = new QHBoxLayout(rangeBox);
    rangeLayout->setContentsMargins(6, 4, 6, 4);
    rangeLayout->addWidget(new QLabel(QStringLiteral("起始"), rangeBox));
    rangeLayout->addWidget(CB_FollowStart);
    rangeLayout->addWidget(new QLabel(QStringLiteral("结束"), rangeBox));
    rangeLayout->addWidget(CB_FollowEnd);
    rangeLayout->addSpacing(12);
    addRangeLinks(rangeLayout, rangeBox, FollowRangeLinks);

    // Sized here already: the draw history is counted into the matrix before the window is first shown.
    ESG_Follow = new ExtStringGrid(this);
    ESG_Follow->setObjectName(QStringLiteral("ESG_Follow"));
    prepareGrid(ESG_Follow, FollowRowCount);
    ESG_Follow->setRowSelect(true);

    Label13 = new QLabel(this);
    Label13->setObjectName(QStringLiteral("Label13"));
    QFont captionFont = Label13->font();
    captionFont.setBold(true);
    Label13->setFont(captionFont);

    ESG_FollowSort = new ExtStringGrid(this);
    ESG_FollowSort->setObjectName(QStringLiteral("ESG_FollowSort"));
    prepareGrid(ESG_FollowSort, FollowSortRowCount);
    // Until a row is clicked, the sorted grid's titles are the plain numbers 1 … 33.
    for (int k = 1; k <= 33; ++k)
        ESG_FollowSort->setTitle(k + 1, QString::number(k));
    ESG_FollowSort->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height fits the heading and the two data rows plus the frame, so the three-row grid
    // shows whole without a vertical scroll bar.
    ESG_FollowSort->setFixedContentHeight(ESG_FollowSort->titleHeader()->sizeHint().height() +
                                          2 * ESG_FollowSort->defaultRowHeight() + 2 * ESG_FollowSort->frameWidth() +
                                          2);

    auto* range = new QHBoxLayout;
    range->addWidget(rangeBox);
    range->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(range);
    layout->addWidget(ESG_Follow, 1);
    layout->addWidget(Label13);
    layout->addWidget(ESG_FollowSort);

    connect(CB_FollowStart, &QComboBox::activated, this, &FollowPage::CB_FollowStartChange);
    connect(CB_FollowEnd, &QComboBox::activated, this, &FollowPage::CB_FollowStartChange);
    connectRangeLinks(this, FollowRangeLinks, [this](int tag) { Label42Click(tag); });
    connect(ESG_Follow, &ExtStringGrid::cellClicked, this, &FollowPage::ESG_FollowCellClick);
    connect(ESG_Follow, &ExtStringGrid::keyDown, this, &FollowPage::ESG_FollowKeyDown);
    connect(ESG_FollowSort, &ExtStringGrid::keyDown, this, &FollowPage::ESG_FollowSortKeyDown);
    connect(ESG_Follow, &ExtStringGrid::mouseEntered, this, &FollowPage::ESG_FollowMouseEnter);
    connect(ESG_FollowSort, &ExtStringGrid::mouseEntered, this, &FollowPage::ESG_FollowMouseEnter);
    connect(ESG_Follow, &ExtStringGrid::mouseLeft, this, &FollowPage::ESG_FollowMouseLeave);
    connect(ESG_FollowSort, &ExtStringGrid::mouseLeft, this, &FollowPage::ESG_FollowMouseLeave);
    // A windowShown call that came before the grids existed is carried out here, once they do.
    if (m_windowShown)
        windowShown();
}

void FollowPage::windowShown()
{
    // The grids' titles wait for the grids.
    if (!contentBuilt()) {
        m_windowShown = true;
        return;
    }
    // 67 rows are the heading row plus two rows for each of the 33 numbers; 35 columns are the two
    // title columns plus 33 companion columns.
    ESG_Follow->setRowCount(67);
    ESG_Follow->setColCount(35);
    ESG_FollowSort->setRowCount(3);
    ESG_FollowSort->setColCount(35);
    ESG_Follow->clearMerges();
    ESG_FollowSort->clearMerges();
    for (int k = 1; k <= 33; ++k) {
        const int col = k + 1;
        ESG_Follow->setTitle(col, QString::number(k));
        // Companion columns alternate between two colours by their parity; number 1 sits in column
        // 2, so it takes the even colour.
        ESG_Follow->setColumnColor(col,
                                   VclColor::toQColor(col % 2 == 1 ? FollowOddColumnColor : FollowEvenColumnColor));
        // In the sorted grid, columns 12 … 22 by position get their own colour.
        ESG_FollowSort->setColumnColor(
            col, VclColor::toQColor(k >= 12 && k <= 22 ? FollowSortMiddleColor : FollowOddColumnColor));
        // Column 0 of a number's two rows is merged into one cell, but both rows are given the
        // number, so either row reads it back.
        ESG_Follow->mergeCells(0, 2 * k - 1, 1, 2);
        ESG_Follow->setCells(0, 2 * k - 1, QString::number(k));
        ESG_Follow->setCells(0, 2 * k, QString::number(k));
        ESG_Follow->setCells(1, 2 * k - 1, MainTexts::CountRowTitle);
        ESG_Follow->setCells(1, 2 * k, MainTexts::ShareRowTitle);
    }
    ESG_FollowSort->mergeCells(0, 1, 1, 2);
    ESG_FollowSort->setCells(1, 1, MainTexts::CountRowTitle);
    ESG_FollowSort->setCells(1, 2, MainTexts::ShareRowTitle);
}

void FollowPage::windowKeyDown(QKeyEvent* event)
{
    FormKeyDown(event);
}

void FollowPage::historyReloaded()
{
    const DrawHistoryData& history = state().history();
    const QStringList& periods = state().periodTexts();
    // The lists are refilled even for an empty history, so no periods of an earlier history remain
    // to be chosen.
    for (QComboBox* list : {CB_FollowStart, CB_FollowEnd}) {
        const QSignalBlocker blocker(list);
        list->clear();
        list->addItems(periods);
    }
    if (history.empty())
        return;
    {
        const QSignalBlocker startBlocker(CB_FollowStart);
        const QSignalBlocker endBlocker(CB_FollowEnd);
        // The whole history is selected without signals, and the matrix is then counted once,
        // directly.
        CB_FollowStart->setCurrentIndex(0);
        CB_FollowEnd->setCurrentIndex(CB_FollowEnd->count() - 1);
    }
    CB_FollowStartChange();
}

void FollowPage::exportFollowMatrix()
{
    exportGrid(*ESG_Follow, ExportMembers::follow(), exportHostOf(host()));
}

void FollowPage::CB_FollowStartChange()
{
    // Only indices present in both lists are used, so a range never points past the shorter list.
    const int items = std::min(CB_FollowStart->count(), CB_FollowEnd->count());
    const DrawHistoryData& history = state().history();
    if (items <= 0 || history.empty())
        return;
    const WaitCursor wait;

    // A missing end lies 19 periods from the other one, within the list.
    const int last = items - 1;
    // Example with last = 99: from 5 gives 24, from 90 gives 71; with last = 10, from 3 gives -16,
    // which the clamp raises to 0.
    const auto away = [last](int from) { return std::clamp(from + 19 <= last ? from + 19 : from - 19, 0, last); };
    int start = CB_FollowStart->currentIndex();
    int end = CB_FollowEnd->currentIndex();
    if (end < 0) {
        end = away(start);
        selectQuietly(CB_FollowEnd, end);
    }
    if (start < 0) {
        start = away(end);
        selectQuietly(CB_FollowStart, start);
    }
    const auto [lo, hi] = ResolveFollowRange(start, end, items);
    const CompanionTable table = CountCompanions(history.DrawHistory, lo, hi);

    ESG_Follow->beginUpdate();
    // The grid only grows to the matrix size, never shrinks; row 0 and columns 0 and 1 keep their
    // titles, and only the counts and shares are written.
    ESG_Follow->setColCount(std::max(ESG_Follow->colCount(), FollowColCount));
    ESG_Follow->setRowCount(std::max(ESG_Follow->rowCount(), FollowRowCount));
    for (int row = 1; row < FollowRowCount; ++row) {
        for (int col = 2; col < FollowColCount; ++col)
            ESG_Follow->setCells(col, row, FollowCellText(table, col, row));
    }
    ESG_Follow->endUpdate();
}

void FollowPage::ESG_FollowCellClick(int ACol, int ARow)
{
    Q_UNUSED(ACol);
    if (ARow < 1 || ARow >= ESG_Follow->rowCount())
        return;
    const int n = ESG_Follow->cells(0, ARow).toInt();
    Label13->setText(FollowSortCaption(n));
    // An empty companion-1 cell means the matrix has not been counted, so the caption and the
    // sorted grid go back to their blank state.
    if (ESG_Follow->cells(2, ARow).isEmpty()) {
        Label13->clear();
        for (int k = 1; k <= 33; ++k) {
            ESG_FollowSort->setTitle(k + 1, QString::number(k));
            ESG_FollowSort->setCells(k + 1, 1, QString());
            ESG_FollowSort->setCells(k + 1, 2, QString());
        }
        return;
    }
    ESG_FollowSort->setCells(0, 1, QString::number(n));
    ESG_FollowSort->setCells(0, 2, QString::number(n));
    // Counts are always read from the odd row of the pair: a click on row 4, the shares of number
    // 2, reads row 3.
    const int countsRow = ARow % 2 == 1 ? ARow : ARow - 1;
    std::array<int, 34> counts{};
    // The counts are taken back from the grid's text, so the sort follows what the matrix shows at
    // that moment.
    for (int k = 1; k <= 33; ++k)
        counts[static_cast<std::size_t>(k)] = ESG_Follow->cells(k + 1, countsRow).toInt();
    const SortedCompanions sorted = SortCompanions(n, counts);
    for (int k = 1; k <= 33; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Each column's title becomes the companion that SortCompanions placed there, with its
        // count below and its share under that.
        ESG_FollowSort->setTitle(k + 1, QString::number(sorted.order[i]));
        ESG_FollowSort->setCells(k + 1, 1, QString::number(sorted.counts[i]));
        ESG_FollowSort->setCells(k + 1, 2, sorted.ratios[i]);
    }
}

void FollowPage::ESG_FollowKeyDown(QKeyEvent* event)
{
    handleGridKey(
        event, [this] { copyGridSelection(*ESG_Follow); }, [this] { exportFollowMatrix(); });
}

void FollowPage::ESG_FollowSortKeyDown(QKeyEvent* event)
{
    // The sorted companions' text export shows no start text.
    handleGridKey(
        event, [this] { copyGridSelection(*ESG_FollowSort); },
        [this] { exportGrid(*ESG_FollowSort, ExportMembers::followSort(), exportHostOf(host()), false); });
}

void FollowPage::ESG_FollowMouseEnter()
{
    showHint(GridHintCopyExport);
}

void FollowPage::ESG_FollowMouseLeave()
{
    endHint();
}

void FollowPage::FormKeyDown(QKeyEvent* event)
{
    // The window's own copy ends every cell with a TAB and every row with CR LF.
    // The matrix may wait for the tab to be shown: bring it up to the history before it is read.
    handleGridKey(
        event,
        [this] {
            ensureFresh();
            copyGridSelection(*ESG_Follow, true);
        },
        [this] {
            ensureFresh();
            exportFollowMatrix();
        });
}

void FollowPage::Label42Click(int Tag)
{
    // The shortcut sets both lists, and the matrix is counted again for the new range.
    selectRangeShortcut(Tag, CB_FollowStart, CB_FollowEnd, state().history().DrawHistory);
    CB_FollowStartChange();
}
