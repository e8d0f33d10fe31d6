/*
 * Fills the companionship matrix from the draw history over the range the two lists choose. A
 * clicked matrix row becomes one number's companions, sorted by count. Both grids answer Ctrl+C
 * with a copy of the selection and Ctrl+S with an export, and hovering over them puts the hint in
 * the status line. Keys the window gets itself run the matrix's commands.
 */
#include "analysis/companionship.h"
#include "analysis/gridExport.h"
#include "analysis/ui/WaitCursor.h"
#include "analysis/ui/gridCommands.h"
#include "core/ui/main.h"
#include "platform/ui/ExtStringGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>

// The tab 号码伴随: how often every pair of reds was drawn together over a range, and the companions of one
// number sorted by that count.

namespace {

void exportFollowMatrix(TMainFrm& frm)
{
    exportGrid(*frm.ESG_Follow, ExportMembers::follow(), exportHostOf(frm));
}

// The blocker stops the box emitting any signal while its index is set from code.
void selectQuietly(QComboBox* box, int index)
{
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(index);
}

} // namespace

void TMainFrm::connectFollowHandlers()
{
    connect(CB_FollowStart, &QComboBox::activated, this, &TMainFrm::CB_FollowStartChange);
    connect(CB_FollowEnd, &QComboBox::activated, this, &TMainFrm::CB_FollowStartChange);
    connect(ESG_Follow, &ExtStringGrid::cellClicked, this, &TMainFrm::ESG_FollowCellClick);
    connect(ESG_Follow, &ExtStringGrid::keyDown, this, &TMainFrm::ESG_FollowKeyDown);
    connect(ESG_FollowSort, &ExtStringGrid::keyDown, this, &TMainFrm::ESG_FollowSortKeyDown);
    connect(ESG_Follow, &ExtStringGrid::mouseEntered, this, &TMainFrm::ESG_FollowMouseEnter);
    connect(ESG_FollowSort, &ExtStringGrid::mouseEntered, this, &TMainFrm::ESG_FollowMouseEnter);
    connect(ESG_Follow, &ExtStringGrid::mouseLeft, this, &TMainFrm::ESG_FollowMouseLeave);
    connect(ESG_FollowSort, &ExtStringGrid::mouseLeft, this, &TMainFrm::ESG_FollowMouseLeave);
}

void TMainFrm::CB_FollowStartChange()
{
    // Both lists are treated as the shorter length. With no items or no draws, the matrix stays as
    // it is.
    const int items = std::min(CB_FollowStart->count(), CB_FollowEnd->count());
    if (items <= 0 || History.empty())
        return;
    const WaitCursor wait;

    // A missing end lies 19 periods from the other one, within the list.
    const int last = items - 1;
    // For example, with 30 items (last 29), from 5 gives 24. From 15 would give 34, past the end,
    // so it becomes 15 - 19 = -4, clamped to 0.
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
    // ResolveFollowRange turns the two list indexes and the list length into the lo and hi bounds
    // that CountCompanions takes.
    const auto [lo, hi] = ResolveFollowRange(start, end, items);
    const CompanionTable table = CountCompanions(History.DrawHistory, lo, hi);

    ESG_Follow->beginUpdate();
    // The grid only grows here. Rows from 1 and columns from 2 are rewritten, so the titles and
    // the two fixed columns are kept.
    ESG_Follow->setColCount(std::max(ESG_Follow->colCount(), FollowColCount));
    ESG_Follow->setRowCount(std::max(ESG_Follow->rowCount(), FollowRowCount));
    for (int row = 1; row < FollowRowCount; ++row) {
        for (int col = 2; col < FollowColCount; ++col)
            ESG_Follow->setCells(col, row, FollowCellText(table, col, row));
    }
    ESG_Follow->endUpdate();
}

void TMainFrm::ESG_FollowCellClick(int ACol, int ARow)
{
    Q_UNUSED(ACol);
    if (ARow < 1 || ARow >= ESG_Follow->rowCount())
        return;
    // Column 0 of the clicked row holds its number. An empty column 2 means the row has no counts,
    // so the caption is cleared and the sorted grid reset.
    const int n = ESG_Follow->cells(0, ARow).toInt();
    Label13->setText(FollowSortCaption(n));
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
    // Rows come in pairs: the odd row holds the counts, so a click on row 4 reads row 3. Columns 2
    // to 34 hold numbers 1 to 33.
    const int countsRow = ARow % 2 == 1 ? ARow : ARow - 1;
    std::array<int, 34> counts{};
    for (int k = 1; k <= 33; ++k)
        counts[static_cast<std::size_t>(k)] = ESG_Follow->cells(k + 1, countsRow).toInt();
    const SortedCompanions sorted = SortCompanions(n, counts);
    // The titles become the companions in sorted order, with their counts in row 1 and ratios in
    // row 2.
    for (int k = 1; k <= 33; ++k) {
        const auto i = static_cast<std::size_t>(k);
        ESG_FollowSort->setTitle(k + 1, QString::number(sorted.order[i]));
        ESG_FollowSort->setCells(k + 1, 1, QString::number(sorted.counts[i]));
        ESG_FollowSort->setCells(k + 1, 2, sorted.ratios[i]);
    }
}

void TMainFrm::ESG_FollowKeyDown(QKeyEvent* event)
{
    handleGridKey(
        event, [this] { copyGridSelection(*ESG_Follow); }, [this] { exportFollowMatrix(*this); });
}

void TMainFrm::ESG_FollowSortKeyDown(QKeyEvent* event)
{
    // The sorted companions' text export shows no start text.
    handleGridKey(
        event, [this] { copyGridSelection(*ESG_FollowSort); },
        [this] { exportGrid(*ESG_FollowSort, ExportMembers::followSort(), exportHostOf(*this), false); });
}

void TMainFrm::ESG_FollowMouseEnter()
{
    setStatusText(GridHintCopyExport);
}

void TMainFrm::ESG_FollowMouseLeave()
{
    setStatusText(QString());
}

void TMainFrm::FormKeyDown(QKeyEvent* event)
{
    // The window's own copy ends every cell with a TAB and every row with CR LF.
    handleGridKey(
        event, [this] { copyGridSelection(*ESG_Follow, true); }, [this] { exportFollowMatrix(*this); });
}

void TMainFrm::keyPressEvent(QKeyEvent* event)
{
    // Only keys the window gets while it holds the focus itself: keys that a control passed on are not the
    // window's.
    QWidget* focus = QApplication::focusWidget();
    // Keys are handled here only when no widget, or the window itself, has focus. The event is
    // ignored first, so only an accepted Ctrl+C or Ctrl+S counts as handled; anything else goes to
    // QMainWindow.
    if (focus == nullptr || focus == this) {
        event->ignore();
        FormKeyDown(event);
        if (event->isAccepted())
            return;
    }
    QMainWindow::keyPressEvent(event);
}
