/*
 * Builds the shared pieces of the number-analysis grid. MakeAnalysisRange fixes which stored draws
 * a group covers. Each group then fills an AnalysisGroupResult of draw rows plus one summary row,
 * either as text cells or, through AnalysisNumberCodes, as codes into its own text table.
 * CodeAnalysisColumns turns either form into column-major codes for the grid: grid row r takes
 * stored row r − 1, and a callback gives grid row 0 and the rows past the stored ones. The other
 * functions give the base columns, colours, averages, amplitudes, zone and remainder hints and the
 * saved scheme choice.
 */
#include "analysis/groups/numberAnalysis.h"

#include "core/metrics.h"
#include "core/numberText.h"
#include "core/schemeLoading.h"
#include "core/writeProblem.h"
#include "platform/IniFile.h"
#include "platform/Rounding.h"
#include "platform/VclColor.h"
#include "platform/largeBlocks.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cstdlib>

AnalysisRange MakeAnalysisRange(const DrawHistoryData& history, int startItem, int endItem,
                                const AnalysisParameters& parameters)
{
    Q_ASSERT(!history.empty());
    AnalysisRange range;
    range.history = &history;
    // The endpoints may come in either order: a start of 40 and an end of 10 give first 10 and
    // last 40.
    range.first = std::min(startItem, endItem);
    range.last = std::max(startItem, endItem);
    range.parameters = parameters;
    Q_ASSERT(range.first >= 0 && range.last < history.count());
    return range;
}

std::pair<int, int> AnalysisDefaultRange(int drawCount)
{
    // The range is inclusive, so it spans 31 draws: 100 stored draws give 70 … 99, fewer than 31
    // give all of them, and none gives (0, −1).
    return {std::max(drawCount - 30, 0), drawCount - 1};
}

int AnalysisColumnColor(const AnalysisColumn& column, int gridIndex)
{
    // Grid rows alternate between the two colours of a tint; Fixed, and any tint not listed, use
    // column.color.
    const bool odd = gridIndex % 2 != 0;
    switch (column.tint) {
    case ColumnTint::Standard:
        return odd ? AnalysisColorOdd : AnalysisColorEven;
    case ColumnTint::Band:
        return odd ? AnalysisColorBand : AnalysisColorBand2;
    case ColumnTint::Parity:
        return odd ? column.color : column.evenColor;
    case ColumnTint::Fixed:
        break;
    }
    return column.color;
}

AnalysisGroupResult::AnalysisGroupResult(int columns, int rows)
    : columnCount(columns), drawRows(rows)
{
    // Long ranges give groups results of many megabytes, filled at once.
    reserveLarge(cells, std::size_t(columns) * std::size_t(rows + 1));
    // The whole reserved capacity, not just the size, goes through populatePages before resize
    // constructs the cells, with one row beyond the draw rows for the summary.
    populatePages(cells.data(), cells.capacity() * sizeof(QString));
    cells.resize(std::size_t(columns) * std::size_t(rows + 1));
}

AnalysisGroupResult AnalysisGroupResult::Coded(int columns, int rows)
{
    AnalysisGroupResult result;
    result.columnCount = columns;
    result.drawRows = rows;
    reserveLarge(result.codes, std::size_t(columns) * std::size_t(rows + 1));
    populatePages(result.codes.data(), result.codes.capacity() * sizeof(quint32));
    result.codes.resize(std::size_t(columns) * std::size_t(rows + 1));
    // Resize leaves every code at 0, and texts[0] is an empty string, so an unwritten coded cell
    // shows empty.
    result.texts.emplace_back();
    return result;
}

// The table covers the values 0 … largest; a negative largest gives an empty table, which leaves
// every number to m_others.
AnalysisNumberCodes::AnalysisNumberCodes(AnalysisGroupResult& result, int largest)
    : m_texts(result.texts), m_byValue(std::size_t(std::max(largest, -1) + 1), NoCode)
{
}

quint32 AnalysisNumberCodes::add(int n)
{
    // Only numbers outside the table are looked up before a text is made; a number inside it gets
    // a fresh text on each call, and its entry is overwritten.
    const bool placed = n >= 0 && std::size_t(n) < m_byValue.size();
    if (!placed) {
        const auto found = m_others.constFind(n);
        if (found != m_others.cend())
            return *found;
    }
    const quint32 code = textCode(AnalysisNumberText(n));
    if (placed)
        m_byValue[std::size_t(n)] = code;
    else
        m_others.insert(n, code);
    return code;
}

quint32 AnalysisNumberCodes::textCode(const QString& text)
{
    m_texts.push_back(text);
    return quint32(m_texts.size() - 1);
}

const std::vector<AnalysisColumn>& AnalysisBaseColumns()
{
    // Built once, on the first call: the period column, six red columns that alternate two
    // colours, and the blue column, each with a fixed tint.
    static const std::vector<AnalysisColumn> columns = [] {
        std::vector<AnalysisColumn> result;
        result.push_back({QStringLiteral("开奖号码|期 号"), 55, ColumnTint::Fixed, VclColor::clBtnFace});
        for (int i = 1; i <= 6; ++i) {
            const int color = i % 2 != 0 ? 0xF2D9FF : 0xF4EEFF;
            result.push_back({QStringLiteral("开奖号码|红|") + AnalysisNumberText(i), 25, ColumnTint::Fixed, color});
        }
        result.push_back({QStringLiteral("开奖号码|蓝球"), 25, ColumnTint::Fixed, 0xFFE8D0});
        return result;
    }();
    return columns;
}

AnalysisGroupResult BuildAnalysisBaseRows(const AnalysisRange& range)
{
    const int rows = range.rows();
    AnalysisGroupResult result(AnalysisBaseColumnCount, rows);
    long long totals[AnalysisBaseColumnCount] = {};
    for (int row = 1; row <= rows; ++row) {
        const DrawRecord& draw = range.draw(row);
        for (int col = 0; col < AnalysisBaseColumnCount; ++col) {
            result.cell(col, row) = AnalysisNumberText(draw[std::size_t(col)]);
            totals[col] += draw[std::size_t(col)];
        }
    }
    // The period column gets the summary label, and every other base column gets its mean: reds of
    // 3, 5 and 10 give 18 / 3 = 6, shown to one decimal.
    result.cell(0, range.summaryRow()) = AnalysisSummaryLabel;
    for (int col = 1; col < AnalysisBaseColumnCount; ++col)
        result.cell(col, range.summaryRow()) = AnalysisAverageText(totals[col], rows);
    return result;
}

namespace {

// Hands out the codes: shared number texts by where they stand, one code each; other texts by the text they
// share, as the groups write one text for many cells. Equal texts made apart may get codes of their own: telling
// them apart by their characters cost more than the room they take.
class CellCoder
{
public:
    explicit CellCoder(AnalysisCodedColumns& out) : m_out(out)
    {
        m_numberCodes.fill(NoCode);
        m_seen.fill(Seen{});
    }

    quint32 code(const QString& text)
    {
        // The table keeps every text it was given, so the characters of one seen here stay where they are.
        const QChar* chars = text.constData();
        // The slot is the address times a constant, keeping the top SeenBits bits; each slot
        // remembers only the last text that landed in it, so a collision just costs a fresh code.
        Seen& seen = m_seen[(quintptr(chars) * 0x9E3779B97F4A7C15ull) >> (64 - SeenBits)];
        if (seen.chars == chars && seen.size == text.size())
            return seen.code;
        quint32 code = 0;
        // Texts with a shared number index get one code per index, made on first sight; any other
        // text gets a new entry each time it misses the seen cache.
        const int shared = SharedNumberTextIndex(text);
        if (shared >= 0) {
            quint32& slot = m_numberCodes[std::size_t(shared)];
            if (slot == NoCode)
                slot = add(text);
            code = slot;
        } else {
            code = add(text);
        }
        seen = Seen{chars, text.size(), code};
        return code;
    }

private:
    static constexpr quint32 NoCode = 0xFFFFFFFF;
    struct Seen
    {
        const QChar* chars = nullptr;
        qsizetype size = -1;
        quint32 code = 0;
    };
    quint32 add(const QString& text)
    {
        m_out.texts.push_back(text);
        return quint32(m_out.texts.size() - 1);
    }

    AnalysisCodedColumns& m_out;
    std::array<quint32, 1999> m_numberCodes;
    static constexpr int SeenBits = 10;
    std::array<Seen, std::size_t(1) << SeenBits> m_seen;
};

// A coded result's codes stand as they are; only the rows outside it add texts.
AnalysisCodedColumns codeCodedColumns(const AnalysisGroupResult& result, std::size_t rows,
                                      const std::function<QString(int col, int row)>& outside,
                                      AnalysisCodedColumns coded)
{
    const std::size_t columns = std::size_t(result.columnCount);
    const std::size_t storedRows = result.codes.size() / columns;
    // The result's text table is copied whole, so its codes stay valid unchanged, and texts from
    // outside are appended after it.
    coded.texts = result.texts;
    for (std::size_t r = 0; r < rows; ++r) {
        const bool fromResult = r >= 1 && r <= std::size_t(result.drawRows) + 1 && r <= storedRows;
        const quint32* source = fromResult ? result.codes.data() + (r - 1) * columns : nullptr;
        for (std::size_t c = 0; c < columns; ++c) {
            if (source) {
                coded.codes[c * rows + r] = source[c];
            } else {
                coded.texts.push_back(outside(int(c), int(r)));
                coded.codes[c * rows + r] = quint32(coded.texts.size() - 1);
            }
        }
    }
    return coded;
}

} // namespace

// The codes are laid out column by column: with 33 grid rows, column 2, row 5 sits at 2 * 33 + 5 =
// 71.
AnalysisCodedColumns CodeAnalysisColumns(const AnalysisGroupResult& result, int gridRows,
                                         const std::function<QString(int col, int row)>& outside)
{
    AnalysisCodedColumns coded;
    const std::size_t rows = std::size_t(std::max(0, gridRows));
    const std::size_t columns = std::size_t(std::max(0, result.columnCount));
    reserveLarge(coded.codes, columns * rows);
    coded.codes.resize(columns * rows);
    if (result.coded())
        return codeCodedColumns(result, rows, outside, std::move(coded));
    CellCoder coder(coded);
    const std::size_t storedRows = columns == 0 ? 0 : result.cells.size() / columns;
    // Read in the result's own order, row by row, which keeps a long result in the caches; each column's codes
    // are written in order as well.
    for (std::size_t r = 0; r < rows; ++r) {
        // Grid row r shows stored row r − 1, so grid row 0, and rows past the summary row or past
        // the stored cells, take their text from outside.
        const bool fromResult = r >= 1 && r <= std::size_t(result.drawRows) + 1 && r <= storedRows;
        const QString* source = fromResult ? result.cells.data() + (r - 1) * columns : nullptr;
        // A cell of the result is read where it stands: a copy would count a shared text's users up and down for
        // every cell.
        for (std::size_t c = 0; c < columns; ++c)
            coded.codes[c * rows + r] = source ? coder.code(source[c]) : coder.code(outside(int(c), int(r)));
    }
    return coded;
}

QString AnalysisNumberText(int n)
{
    return NumberText(n);
}

QString AnalysisAverageText(long long total, int rows)
{
    // The mean of total over rows is shown to one decimal: 95 over 30 rows is about 3.17.
    return formatFixed(double(total) / double(rows), 1);
}

std::vector<int> AnalysisAmplitudes(const AnalysisRange& range, const std::function<int(const DrawRecord&)>& value)
{
    std::vector<int> result(std::size_t(range.rows()));
    const int firstIndex = range.drawIndex(1);
    // The first row is compared with the draw before the range; at the very first stored draw it
    // is compared with itself, which gives 0. For example, a value of 5 before the range and
    // values 7, 4 and 9 give amplitudes 2, 3 and 5.
    int previous =
        firstIndex > 0 ? value(range.history->DrawHistory[std::size_t(firstIndex - 1)]) : value(range.draw(1));
    for (int row = 1; row <= range.rows(); ++row) {
        const int current = value(range.draw(row));
        result[std::size_t(row - 1)] = std::abs(current - previous);
        previous = current;
    }
    return result;
}

int MinOfNonNegInts(std::span<const int> values)
{
    int result = INT_MAX;
    for (const int value : values) {
        if (value >= 0 && value < result)
            result = value;
    }
    return result;
}

RemainderHint RemainderClassHint(int divisor, int maxNumber)
{
    std::vector<QString> classes(std::size_t(std::max(divisor, 0)));
    // Each number 1 … maxNumber goes to class n % divisor; a divisor of 0 or less lists nothing
    // and gives empty texts.
    for (int n = 1; n <= maxNumber && divisor > 0; ++n)
        classes[std::size_t(n % divisor)] += QLatin1Char(' ') + AnalysisNumberText(n);
    QString text;
    // Classes are joined by two spaces and their members by one, so the tooltip turns each double
    // space into a line break: divisor 3 over six numbers gives the classes 0 (3, 6), 1 (1, 4) and
    // 2 (2, 5).
    for (int r = 0; r < divisor; ++r)
        text += AnalysisNumberText(r) + QLatin1Char(':') + classes[std::size_t(r)].trimmed() + QStringLiteral("  ");
    text = text.trimmed();
    RemainderHint hint;
    hint.status = text;
    hint.tooltip = QString(text).replace(QStringLiteral("  "), QStringLiteral("\n"));
    return hint;
}

QString ZoneListHint(int zoneCount, int maxNumber)
{
    QStringList zones;
    int from = 1;
    // Each zone runs on from where the last one ended for as long as ZoneOfNumber keeps placing
    // the next number in it, so a zone is read as a contiguous run; the zones are joined by an
    // ideographic space.
    for (int zone = 1; zone <= zoneCount; ++zone) {
        int to = from;
        while (to < maxNumber && ZoneOfNumber(maxNumber, to + 1, zoneCount) == zone)
            ++to;
        zones << AnalysisNumberText(zone) + QLatin1Char('[') + AnalysisNumberText(from) + QStringLiteral("～") +
                     AnalysisNumberText(to) + QLatin1Char(']');
        from = to + 1;
    }
    return zones.join(QChar(0x3000));
}

const std::vector<SchemeChoiceEntry>& AnalysisSchemeChoices()
{
    // Each entry names a combo, its settings file under the application directory, the ini section
    // and key, and a fifth name, which is empty for the expression entry.
    static const std::vector<SchemeChoiceEntry> choices{
        {QStringLiteral("CB_Analysis_ComArea"), QStringLiteral("UserSet/Areas.txt"), QStringLiteral("Used"),
         QStringLiteral("idx"), QStringLiteral("ck_Analysis_ComArea")},
        {QStringLiteral("CB_Analysis_SelfHLT"), QStringLiteral("UserSet/Matrix.txt"), QStringLiteral("Used"),
         QStringLiteral("idx"), QStringLiteral("ck_Analysis_HLT")},
        {QStringLiteral("CB_Analysis_Expression"), QStringLiteral("UserSet/Expression.txt"),
         QStringLiteral("Expression"), QStringLiteral("Used"), QString()},
    };
    return choices;
}

const SchemeChoiceEntry* FindSchemeChoice(const QString& combo)
{
    for (const SchemeChoiceEntry& entry : AnalysisSchemeChoices()) {
        if (entry.combo == combo)
            return &entry;
    }
    return nullptr;
}

QString WriteSchemeChoice(const QString& appDir, const SchemeChoiceEntry& entry, int itemIndex)
{
    const QString path = appDir + entry.file;
    // The file's folder is created if it is missing; if that fails, the problem text names the
    // path with no reason.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return Tavrin::writeProblemText(path, QString());
    IniFile ini(path);
    ini.writeInteger(entry.section, entry.key, itemIndex + 1);
    // The item is stored 1-based, so index 0 is written as 1. An empty return means the file was
    // saved; otherwise the return is the problem text for the path with the ini file's refusal.
    return ini.save(SchemeLoading::ShortenSchemesText) ? QString() : Tavrin::writeProblemText(path, ini.refusal());
}
