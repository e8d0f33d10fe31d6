// The number-analysis grid's column file of the user's (one value a line).
#include "analysis/groups/importedColumn.h"
#include "fuzz/FuzzSupport.h"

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
    return 0;
}
