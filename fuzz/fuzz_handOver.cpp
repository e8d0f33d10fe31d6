// A column of the analysis grids handed over to the detail window: the imported column file of the user's
// reaches the grid as it stands, and its cells are read as integers, decimals or texts.
#include "analysis/groups/importedColumn.h"
#include "analysis/seriesHandOver.h"
#include "fuzz/FuzzSupport.h"
#include "platform/IntegerText.h"

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QStringList values = ImportedColumnLines(bytes);
    const int rows = size > 0 ? data[0] % 40 + 2 : 2;
    const std::vector<QString> cells = ImportedColumnCells(values, rows);
    HandOverCells grid;
    grid.rowCount = rows + 1;
    grid.text = [&cells](int col, int row) {
        if (row < 1 || row > int(cells.size()))
            return QString();
        return col == 9 ? cells[std::size_t(row - 1)] : QString::number(row);
    };
    grid.red = [](int col, int row) { return col == 9 && row % 7 == 3; };
    for (const HandOverMember member : {HandOverMember::Detail, HandOverMember::Link}) {
        const HandOverSeries series = ReadHandOverSeries(member, grid, 9, rows, QStringLiteral("t"));
        FUZZ_CHECK("handover-parallel", series.Periods.size() == series.Values.size(),
                   QString::number(series.Values.size()));
        for (const int value : series.Values)
            FUZZ_CHECK("handover-non-negative", value >= 0, QString::number(value));
        if (series.pass == SeriesPass::Text) {
            long long total = 0;
            for (const int count : series.TextCounts)
                total += count;
            FUZZ_CHECK("handover-counts", total == static_cast<long long>(series.Values.size()), QString::number(total));
        }
        // An integer cell's own text, or a value: either reads as an integer.
        int start = 0;
        FUZZ_CHECK("handover-start", series.startText.isEmpty() || parseInteger(series.startText, start),
                   series.startText);
        HandOverTooWide(series.Values);
    }
    for (const QString& value : values)
        RoundedDecimal(value);
    return 0;
}
