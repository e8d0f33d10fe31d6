/*
 * Reads one column of an analysis grid through the HandOverCells callbacks and turns it into a
 * series of non-negative integers for the detail window. ReadHandOverSeries first collects the
 * rows and their periods. It then tries three passes in order (integers, rounded decimals, coded
 * texts) and keeps the first pass that succeeds on every row, so a single failing cell sends the
 * whole column to the next pass. HandOverTooWide is a separate check that the caller applies to
 * the values.
 */
#include "analysis/seriesHandOver.h"

#include "analysis/groups/numberAnalysis.h"
#include "core/metrics.h"
#include "platform/IntegerText.h"
#include "platform/Rounding.h"

#include <QHash>
#include <QRegularExpression>

#include <climits>
#include <cmath>

namespace {

constexpr int LinkFirstReactingColumn = 9;
constexpr int LinkPeriodColumn = 8;

struct ReadRow
{
    int gridRow = 0;
    QString text;
    bool red = false;
};

// A red cell counts as 0 whatever its text; any other cell must parse as an integer of 0 or more.
std::optional<int> numberPassValue(const ReadRow& row)
{
    if (row.red)
        return 0;
    int value = 0;
    if (!parseInteger(row.text, value) || value < 0)
        return std::nullopt;
    return value;
}

std::optional<int> decimalPassValue(const ReadRow& row)
{
    // A negative number fails as a negative integer does: the detail window works on values from 0 up.
    const std::optional<int> value = RoundedDecimal(row.text);
    // The sign check also refuses texts such as "-0.3", whose rounded value is not below zero.
    if (!value || *value < 0 || row.text.trimmed().startsWith(QLatin1Char('-')))
        return std::nullopt;
    return value;
}

// One pass over every row; false as soon as a cell fails.
bool runPass(const std::vector<ReadRow>& rows, std::optional<int> (*read)(const ReadRow&), std::vector<int>& values)
{
    // Values are cleared first; a pass that fails midway leaves partial values, which the next
    // pass clears again.
    values.clear();
    values.reserve(rows.size());
    for (const ReadRow& row : rows) {
        const std::optional<int> value = read(row);
        if (!value)
            return false;
        values.push_back(*value);
    }
    return true;
}

} // namespace

bool HandOverColumnReacts(HandOverMember member, int col)
{
    // The detail grid reacts from column 1 on, since column 0 holds the periods; the linkage grid
    // reacts only from column 9, after its period column 8.
    return member == HandOverMember::Detail ? col >= 1 : col >= LinkFirstReactingColumn;
}

std::optional<int> RoundedDecimal(const QString& text)
{
    // Accepts forms such as " +12.", ".5" or "3e2"; refuses a bare ".", commas and any other
    // character.
    static const QRegularExpression decimal(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Round must never see a value it cannot hold: such a cell is a text like any other.
    if (!ok || !std::isfinite(value) || value >= double(INT_MAX) + 0.5 || value <= double(INT_MIN) - 0.5)
        return std::nullopt;
    return Round(value);
}

void CodeTexts(const QStringList& texts, std::vector<int>& values, QStringList& distinct, std::vector<int>& counts)
{
    values.clear();
    distinct.clear();
    counts.clear();
    QHash<QString, int> codes;
    for (const QString& raw : texts) {
        const QString text = raw.trimmed();
        auto it = codes.find(text);
        if (it == codes.end()) {
            // The code is the text's index in distinct: "b", "a", "b" gives values 0, 1, 0,
            // distinct b, a and counts 2, 1.
            it = codes.insert(text, int(distinct.size()));
            distinct << text;
            counts.push_back(0);
        }
        ++counts[std::size_t(*it)];
        values.push_back(*it);
    }
}

HandOverSeries ReadHandOverSeries(HandOverMember member, const HandOverCells& grid, int col, int clickedRow,
                                  const QString& title)
{
    HandOverSeries series;
    if (!HandOverColumnReacts(member, col) || !grid.text)
        return series;
    const bool link = member == HandOverMember::Link;
    // The number grid stops one row early because its last row is the summary; the linkage grid is
    // read down to its last row.
    const int lastRow = link ? grid.rowCount - 1 : grid.rowCount - 2;
    const int periodColumn = link ? LinkPeriodColumn : 0;
    // The number grid's last row is its summary: a click there means the draw row above it.
    const int pointRow = !link && clickedRow == grid.rowCount - 1 ? clickedRow - 1 : clickedRow;

    std::vector<ReadRow> rows;
    int clickedPoint = -1;
    for (int r = 1; r <= lastRow; ++r) {
        // The red callback is consulted only for the linkage grid, and only when it is set.
        ReadRow row{r, grid.text(col, r), link && grid.red && grid.red(col, r)};
        // Blank linkage cells are dropped together with their periods, so clickedPoint counts kept
        // rows only, and a click on a blank cell gives no start text.
        if (link && row.text.trimmed().isEmpty())
            continue;
        if (r == pointRow)
            clickedPoint = int(rows.size());
        series.Periods.push_back(toIntegerDef(grid.text(periodColumn, r), 0));
        rows.push_back(std::move(row));
    }
    // Periods are cleared too, so the caller never gets periods without values.
    if (rows.empty()) {
        series.Periods.clear();
        return series;
    }

    if (runPass(rows, numberPassValue, series.Values)) {
        series.pass = SeriesPass::Number;
    } else if (runPass(rows, decimalPassValue, series.Values)) {
        series.pass = SeriesPass::Decimal;
    } else {
        series.pass = SeriesPass::Text;
        QStringList texts;
        texts.reserve(qsizetype(rows.size()));
        for (const ReadRow& row : rows)
            texts << row.text;
        CodeTexts(texts, series.Values, series.ValueTexts, series.TextCounts);
    }

    if (clickedPoint >= 0) {
        // An integer cell starts the search as it reads ("01" stays "01"); a red linkage cell as the 0 it counts.
        const ReadRow& clicked = rows[std::size_t(clickedPoint)];
        // For the decimal and text passes the start is the point's integer value: "2.6" gives "3",
        // and a text cell gives its code.
        series.startText = series.pass != SeriesPass::Number ? QString::number(series.Values[std::size_t(clickedPoint)])
                           : clicked.red                     ? QStringLiteral("0")
                                                             : clicked.text;
    }
    series.status = QStringLiteral("双击列：") + title + QStringLiteral("　　周期：") +
                    QString::number(series.Periods.front()) + QStringLiteral("～") +
                    QString::number(series.Periods.back());
    if (series.pass == SeriesPass::Decimal)
        series.status += HandOverDecimalNote;
    return series;
}

bool HandOverTooWide(const std::vector<int>& values)
{
    if (values.empty())
        return false;
    // The subtraction is done in long long so that it cannot overflow; the values are 0 or more,
    // as every pass produces them.
    return static_cast<long long>(MaxOfInts(values)) - MinOfNonNegInts(values) > HandOverMaxSpan;
}
