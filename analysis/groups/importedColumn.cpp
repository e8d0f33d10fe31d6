/*
 * Reads a user's column file as lines and lays them into draw rows from the bottom up; a file of
 * only blank lines leaves the cells as they were.
 */
#include "analysis/groups/importedColumn.h"

#include "platform/Gbk.h"

#include <algorithm>

QStringList ImportedColumnLines(const QByteArray& bytes)
{
    return Gbk::splitLines(Gbk::decodeText(bytes));
}

std::vector<QString> ImportedColumnCells(const QStringList& values, int rows)
{
    std::vector<QString> cells(std::size_t(std::max(rows, 0)));
    // Rows and values step back together: 5 values in 3 rows fill rows 1 … 3 with values 3 … 5.
    qsizetype value = values.size() - 1;
    for (int row = rows; row >= 1 && value >= 0; --row, --value)
        cells[std::size_t(row - 1)] = values.at(value);
    return cells;
}

bool applyImportedColumn(const QStringList& values, std::vector<QString>& cells)
{
    if (std::all_of(values.begin(), values.end(), [](const QString& value) { return value.trimmed().isEmpty(); }))
        return false;
    cells = ImportedColumnCells(values, int(cells.size()));
    return true;
}
