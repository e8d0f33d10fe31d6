// The number-analysis grid's column file of the user's (one value a line).
#include "analysis/groups/importedColumn.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QStringList values = ImportedColumnLines(bytes);
    for (const QString& value : values)
        FUZZ_CHECK("column-lines", !value.contains(u'\n') && !value.contains(u'\r'), value);
    // The last value lands in the last row, whatever the number of rows.
    const int rows = size > 0 ? data[0] % 40 : 0;
    const std::vector<QString> cells = ImportedColumnCells(values, rows);
    FUZZ_CHECK("column-cells", int(cells.size()) == rows, QString::number(cells.size()));
    if (rows > 0 && !values.isEmpty())
        FUZZ_CHECK("column-cells", cells.back() == values.back(), cells.back());
    // A file of blank lines only is refused and leaves the column shown as it was; any other fills it.
    std::vector<QString> shown(std::size_t(rows), QStringLiteral("shown"));
    const bool blank =
        std::all_of(values.begin(), values.end(), [](const QString& value) { return value.trimmed().isEmpty(); });
    FUZZ_CHECK("column-refused", applyImportedColumn(values, shown) == !blank, QString::number(values.size()));
    FUZZ_CHECK("column-refused", blank ? shown == std::vector<QString>(std::size_t(rows), QStringLiteral("shown"))
                                       : shown == cells,
               QString::number(values.size()));
    return 0;
}
