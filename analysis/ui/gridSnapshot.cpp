/*
 * Copies a grid's cell texts, row by row, and its column visibility into a GridSnapshot: the plain
 * data that copy and export read.
 */
#include "analysis/ui/gridSnapshot.h"

#include "platform/ui/ExtStringGrid.h"

GridSnapshot snapshotOf(const ExtStringGrid& grid)
{
    GridSnapshot snapshot;
    const int cols = grid.colCount();
    snapshot.hidden.resize(cols);
    for (int c = 0; c < cols; ++c)
        snapshot.hidden[c] = !grid.columnVisible(c);
    snapshot.rows.resize(grid.rowCount());
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList& row = snapshot.rows[r];
        // Each row gets exactly cols texts, and index c holds column c.
        row.reserve(cols);
        for (int c = 0; c < cols; ++c)
            row.append(grid.cells(c, r));
    }
    return snapshot;
}
