/*
 * Turns the column of a grid's current cell into a series and hands it to the opener. Cell texts
 * and red marks are read through callbacks over the grid. For the Detail member, a wait cursor and
 * a start status cover the work, with events pumped so the status paints, and the status is
 * cleared at the end.
 */
#include "analysis/ui/columnHandOver.h"

#include "analysis/ui/SeriesDetailOpener.h"
#include "analysis/ui/WaitCursor.h"
#include "core/ui/MainPage.h"
#include "platform/DialogService.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"

#include <QCoreApplication>

#include <optional>

void handOverGridColumn(const ExtStringGrid& grid, HandOverMember member, PageHost& host, SeriesDetailOpener* opener)
{
    const int col = grid.currentCol();
    const int row = grid.currentRow();
    // Nothing happens without an opener, without a current column, or when the member does not
    // react to that column.
    if (!opener || col < 0 || !HandOverColumnReacts(member, col))
        return;
    const bool detail = member == HandOverMember::Detail;
    std::optional<WaitCursor> wait;
    if (detail) {
        wait.emplace();
        host.setStatusText(HandOverStartStatus);
        QCoreApplication::processEvents();
    }
    const QColor red = VclColor::toQColor(VclColor::clRed);
    HandOverCells cells;
    cells.rowCount = grid.rowCount();
    cells.text = [&grid](int c, int r) { return grid.cells(c, r); };
    // A cell counts as red only when its colour equals clRed exactly.
    cells.red = [&grid, red](int c, int r) { return grid.cellColor(c, r) == red; };
    const HandOverSeries series = ReadHandOverSeries(member, cells, col, row, grid.title(col));
    if (HandOverTooWide(series.Values)) {
        // The wait cursor is dropped first, so the message box shows the normal cursor.
        wait.reset();
        host.dialogs().message(host.ownerWindow(), QStringLiteral("提示"), HandOverTooWideMessage,
                               DialogService::Icon::Information);
    } else {
        opener->ShowSeriesDetail(series);
    }
    if (detail) {
        host.setStatusText(QString());
        QCoreApplication::processEvents();
    }
}
