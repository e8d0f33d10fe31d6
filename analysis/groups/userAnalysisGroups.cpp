/*
 * Builds the user-parameter groups of the number-analysis grid: red frequency ranks over a sliding
 * window of draws, a user-chosen number group with its omissions, a row/column matrix scheme and
 * an interval scheme of up to ten zones. Each group has a column-title builder and a Compute
 * function that fills an AnalysisGroupResult cell by cell for rows 1 … range.rows(), adds per-row
 * marks or hides columns, and fills the summary row mostly with averages over those rows.
 * Frequency ranks and the number group carry running state from the draws before range.first, so
 * their first row already reflects earlier history. User-given names go through AnalysisTitleName
 * before joining titles, and sets of reds travel as 64-bit masks with bit n for red n.
 */
#include "analysis/groups/userAnalysisGroups.h"

#include "analysis/groups/redPatternGroups.h"
#include "core/metrics.h"
#include "core/numberList.h"
#include "core/numberText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

// Title prefix of the frequency group; '|' separates the levels of a column title, as in the
// titles built below.
const QString RedTitle = QStringLiteral("统计数据|红球分析|");
constexpr int RedCount = 33;
constexpr int Yellow = 0x00FFFF;
constexpr int Gray = 0x808080;

// Gate before any red is used as an index into the 34-slot arrays or as a shift count, so
// out-of-range values from draws or schemes are skipped rather than read.
bool isRed(int n)
{
    return n >= 1 && n <= RedCount;
}

// "01" … "33", made once.
const QString& twoDigitRed(int red)
{
    // Index equals the red, so slot 0 stays empty; the static is built on first use only, and
    // later calls return a reference to the same text.
    static const std::array<QString, 34> texts = [] {
        std::array<QString, 34> made;
        for (int n = 1; n <= RedCount; ++n)
            made[std::size_t(n)] = TwoDigitText(n);
        return made;
    }();
    return texts[std::size_t(red)];
}

// Bit n is set for each red n that ParseNumberList yields with bounds 1 and RedCount, and a
// repeated number sets the same bit. Example: a list of 1 and 5 gives (1 << 1) | (1 << 5) = 34.
std::uint64_t numberMask(const QString& text)
{
    std::uint64_t mask = 0;
    for (const int n : ParseNumberList(text, 1, RedCount).Items)
        mask |= std::uint64_t(1) << n;
    return mask;
}

// isRed is tested first so the shift stays below 64; a value outside 1 … 33 counts as not in the
// mask.
bool inMask(std::uint64_t mask, int n)
{
    return isRed(n) && ((mask >> n) & 1U) != 0;
}

} // namespace

QString AnalysisTitleName(const QString& name)
{
    // Replaces each '|' with the full-width '｜' (U+FF5C), so a user-given name stays one level of
    // a title joined with '|'.
    return QString(name).replace(QLatin1Char('|'), QChar(0xFF5C));
}

std::vector<AnalysisColumn> FrequencyRankColumns()
{
    const QString group = RedTitle + QStringLiteral("频次分析|");
    std::vector<AnalysisColumn> columns;
    for (int rank = 1; rank <= RedCount; ++rank) {
        // Ranks 12 … 22, the middle third counted by 中频, get the band colour; the outer thirds
        // share the even colour.
        const int color = rank >= 12 && rank <= 22 ? AnalysisColorBand : AnalysisColorEven;
        columns.push_back(
            {group + QStringLiteral("频次分布图|") + QString::number(rank), 20, ColumnTint::Fixed, color, Gray});
    }
    columns.push_back({group + QStringLiteral("高频"), 20, ColumnTint::Parity, AnalysisColorOdd, -1, AnalysisColorBand2});
    columns.push_back({group + QStringLiteral("中频"), 20});
    columns.push_back({group + QStringLiteral("低频"), 20, ColumnTint::Parity, AnalysisColorEven, -1, AnalysisColorOdd});
    return columns;
}

// Accepts only ASCII digits after trimming: an empty text, a sign, an inner space or any other
// character gives nullopt, as does a value above INT32_MAX. The limit is checked after each digit,
// so value is at most INT32_MAX before the next multiply and the long long cannot overflow.
// Example: " 007 " gives 7, "0" gives 0, "2147483648" gives nullopt.
std::optional<int> FrequencyDrawCount(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    long long value = 0;
    for (const QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        if (value > INT32_MAX)
            return std::nullopt;
    }
    return int(value);
}

std::optional<AnalysisInputProblem> CheckFrequencyDraws(const AnalysisParameters& parameters)
{
    // Any parseable count, zero included, passes; otherwise the problem carries the message and
    // names the control to focus.
    if (FrequencyDrawCount(parameters.frequencyDraws))
        return std::nullopt;
    AnalysisInputProblem problem;
    problem.message = FrequencyDrawsMessage;
    problem.focus = QStringLiteral("ed_analysis_frq");
    return problem;
}

AnalysisGroupResult ComputeFrequencyRankGroup(const AnalysisRange& range)
{
    constexpr int HighCol = 33; // then 中频 and 低频
    const DrawHistoryData& history = *range.history;
    // An unparseable count falls back to 0, which leaves the window empty and every count at zero
    // for all rows.
    const int n = FrequencyDrawCount(range.parameters.frequencyDraws).value_or(0);
    const int rows = range.rows();
    // 33 rank columns followed by the three third counts; each row marks at most six drawn reds,
    // hence the reserve.
    AnalysisGroupResult result(36, rows);
    result.marks.reserve(std::size_t(rows) * 6);

    // The counts of the window of n draws before the draw at hand, slid one draw at a time.
    std::array<int, 34> counts{};
    // Adds delta to the count of each valid red of draw d; +1 brings a draw into the window, -1
    // drops it.
    const auto take = [&](int d, int delta) {
        for (int p = 1; p <= 6; ++p) {
            const int red = history.DrawHistory[std::size_t(d)][std::size_t(p)];
            if (isRed(red))
                counts[std::size_t(red)] += delta;
        }
    };
    // Loads the up to n draws just before range.first; near the start of history fewer exist, so
    // the window starts shorter.
    for (int d = std::max(0, range.first - n); d < range.first; ++d)
        take(d, 1);

    std::array<long long, 3> totals{};
    std::array<int, 34> order{};
    RedOmissionOrder tieOrder;
    for (int row = 1; row <= rows; ++row) {
        const int d = range.drawIndex(row);
        SortRedsByCounts(history, d, counts, tieOrder, order);
        // Mask of this row's reds, tested per rank below.
        std::uint64_t drawn = 0;
        for (int p = 1; p <= 6; ++p) {
            const int red = range.draw(row)[std::size_t(p)];
            if (isRed(red))
                drawn |= std::uint64_t(1) << red;
        }
        std::array<int, 3> thirds{};
        for (int rank = 1; rank <= RedCount; ++rank) {
            const int number = order[std::size_t(rank)];
            result.cell(rank - 1, row) = AnalysisNumberText(number);
            if (inMask(drawn, number)) {
                result.marks.push_back({rank - 1, row, AnalysisColorHit, Yellow, true});
                // (rank - 1) / 11 maps ranks 1 … 11 to 0, 12 … 22 to 1 and 23 … 33 to 2, the
                // columns 高频, 中频 and 低频.
                ++thirds[std::size_t((rank - 1) / 11)];
            }
        }
        for (int k = 0; k < 3; ++k) {
            result.cell(HighCol + k, row) = AnalysisNumberText(thirds[std::size_t(k)]);
            totals[std::size_t(k)] += thirds[std::size_t(k)];
        }
        // After the row, draw d enters and draw d - n leaves, so the window holds the n draws
        // ending at d. Example: n = 3, first = 10: window 7, 8, 9; after row d = 10 it is 8, 9,
        // 10. While d - n is negative nothing leaves and the window grows toward n; with n = 0
        // nothing is taken so the window stays empty.
        if (n > 0) {
            take(d, 1);
            if (d - n >= 0)
                take(d - n, -1);
        }
    }
    // The draw after the last row: the next stored one, or the next to come after the latest draw.
    SortRedsByCounts(history, range.last + 1, counts, tieOrder, order);
    const int summary = range.summaryRow();
    for (int rank = 1; rank <= RedCount; ++rank)
        result.cell(rank - 1, summary) = AnalysisNumberText(order[std::size_t(rank)]);
    // Average hits per third over all rows.
    for (int k = 0; k < 3; ++k)
        result.cell(HighCol + k, summary) = AnalysisAverageText(totals[std::size_t(k)], rows);
    return result;
}

std::vector<AnalysisColumn> NumberGroupColumns()
{
    const QString group = QStringLiteral("统计数据|自定号码组分析|");
    std::vector<AnalysisColumn> columns{
        {group + QStringLiteral("中出号码"), 100},     {group + QStringLiteral("出号数|个数"), 30},
        {group + QStringLiteral("出号数|振幅"), 30},   {group + QStringLiteral("出号和|值"), 35},
        {group + QStringLiteral("出号和|振幅"), 35},
    };
    // One spread column per possible hit count 0 … 6, tinted as a band.
    for (int k = 0; k <= 6; ++k)
        columns.push_back({group + QStringLiteral("个数分布|") + QString::number(k), 30, ColumnTint::Band});
    columns.push_back({group + QStringLiteral("个数分布|遗漏|值"), 30});
    columns.push_back({group + QStringLiteral("个数分布|遗漏|振幅"), 30});
    return columns;
}

std::optional<AnalysisInputProblem> CheckNumberGroup(const AnalysisParameters& parameters)
{
    // Passes when at least one red parses; otherwise the problem carries a status text and sets
    // toSummaryRow instead of a message.
    if (ParseNumberList(parameters.numberGroup, 1, RedCount).Count > 0)
        return std::nullopt;
    AnalysisInputProblem problem;
    problem.status = NumberGroupEmptyStatus;
    problem.toSummaryRow = true;
    return problem;
}

namespace {

// The hits of one draw in the group: none when the draw holds an ignored number.
struct GroupHits
{
    // Hits in draw order; at most six since a draw has six positions.
    std::array<int, 6> numbers{};
    int count = 0;
    int sum = 0;
};

// Any ignored red in the draw voids it: the empty result counts as a draw with zero hits in the
// omission tallies of ComputeNumberGroup.
GroupHits groupHits(const DrawRecord& draw, std::uint64_t group, std::uint64_t ignored)
{
    GroupHits hits;
    for (int p = 1; p <= 6; ++p) {
        if (inMask(ignored, draw[std::size_t(p)]))
            return {};
    }
    for (int p = 1; p <= 6; ++p) {
        const int red = draw[std::size_t(p)];
        if (inMask(group, red)) {
            hits.numbers[std::size_t(hits.count++)] = red;
            hits.sum += red;
        }
    }
    return hits;
}

} // namespace

AnalysisGroupResult ComputeNumberGroup(const AnalysisRange& range)
{
    // Column layout: hits text, count and its swing, sum and its swing, the seven spread columns 5
    // … 11 for hit counts 0 … 6, then the omission and its swing.
    constexpr int HitsCol = 0, CountCol = 1, CountSwingCol = 2, SumCol = 3, SumSwingCol = 4, SpreadCol = 5,
                  OmissionCol = 12, OmissionSwingCol = 13;
    const DrawHistoryData& history = *range.history;
    const std::uint64_t group = numberMask(range.parameters.numberGroup);
    const std::uint64_t ignored = numberMask(range.parameters.ignoredNumbers);
    const int rows = range.rows();
    AnalysisGroupResult result(14, rows);
    result.marks.reserve(std::size_t(rows));

    // W[k]: draws since the last draw with k hits.
    std::array<int, 7> absent{};
    // Values of the draw last passed to take; all zero before the first draw of history, so that
    // row's swings compare with zero.
    int previousCount = 0, previousSum = 0, previousAbsent = 0;
    // take stores this draw's count, sum and omission as the previous values, then ages every
    // count by one draw and restarts the one just hit. Example: hit counts 1, 2, 1 from a fresh
    // start: the third draw reads absent[1] = 1, one draw since the last single hit.
    const auto take = [&](const GroupHits& hits) {
        previousCount = hits.count;
        previousSum = hits.sum;
        previousAbsent = absent[std::size_t(hits.count)];
        for (int& w : absent)
            ++w;
        absent[std::size_t(hits.count)] = 0;
    };
    // Replays all history before the range so the first row's omissions and swings continue from
    // it.
    for (int d = 0; d < range.first; ++d)
        take(groupHits(history.DrawHistory[std::size_t(d)], group, ignored));

    std::array<long long, 14> totals{};
    const auto writeCount = [&](int col, int row, int value) {
        result.cell(col, row) = AnalysisNumberText(value);
        totals[std::size_t(col)] += value;
    };
    for (int row = 1; row <= rows; ++row) {
        const GroupHits hits = groupHits(range.draw(row), group, ignored);
        QString shown;
        for (int k = 0; k < hits.count; ++k) {
            if (k > 0)
                shown += QLatin1Char(' ');
            shown += AnalysisNumberText(hits.numbers[std::size_t(k)]);
        }
        result.cell(HitsCol, row) = shown;
        // Read before take resets it: the draws since the last draw with the same hit count.
        const int omission = absent[std::size_t(hits.count)];
        writeCount(CountCol, row, hits.count);
        writeCount(CountSwingCol, row, std::abs(hits.count - previousCount));
        writeCount(SumCol, row, hits.sum);
        writeCount(SumSwingCol, row, std::abs(hits.sum - previousSum));
        writeCount(OmissionCol, row, omission);
        writeCount(OmissionSwingCol, row, std::abs(omission - previousAbsent));
        // Spread columns show the state after this draw, so the column of its own hit count reads
        // 0 and gets the mark.
        take(hits);
        for (int k = 0; k <= 6; ++k)
            result.cell(SpreadCol + k, row) = AnalysisNumberText(absent[std::size_t(k)]);
        result.marks.push_back({SpreadCol + hits.count, row, AnalysisColorHit});
    }
    // Only the six numeric columns are averaged; the hits text and the spread columns stay empty
    // in the summary.
    for (const int col : {CountCol, CountSwingCol, SumCol, SumSwingCol, OmissionCol, OmissionSwingCol})
        result.cell(col, range.summaryRow()) = AnalysisAverageText(totals[std::size_t(col)], rows);
    return result;
}

// Matrix scheme.

namespace {

// Largest row or column number a matrix scheme uses; counts, columns and the place table are sized
// by it.
constexpr int MatrixSize = 17;

// "row，column" of a place of the matrix, standing on static characters like the shared number texts: the six
// position cells of every row copy them without touching a counter. Places outside 0 … 17 are made each time.
QString placeText(int row, int col)
{
    constexpr int Places = MatrixSize + 1;
    constexpr int Width = 5; // "17，17"
    struct Table
    {
        std::array<char16_t, std::size_t(Places * Places * Width)> chars{};
        std::array<int, Places * Places> lengths{};
    };
    static const Table table = [] {
        Table made;
        for (int r = 0; r < Places; ++r) {
            for (int c = 0; c < Places; ++c) {
                const QString text = NumberText(r) + QStringLiteral("，") + NumberText(c);
                const int slot = r * Places + c;
                std::copy(text.utf16(), text.utf16() + text.size(), made.chars.begin() + slot * Width);
                made.lengths[std::size_t(slot)] = int(text.size());
            }
        }
        return made;
    }();
    if (row < 0 || row >= Places || col < 0 || col >= Places)
        return NumberText(row) + QStringLiteral("，") + NumberText(col);
    const int slot = row * Places + col;
    // fromRawData wraps the static characters without copying them, which is why the table is a
    // static built once.
    return QString::fromRawData(reinterpret_cast<const QChar*>(table.chars.data() + slot * Width),
                                table.lengths[std::size_t(slot)]);
}

// Offsets of the parts of the matrix group: the six positions, then the row part, then the column part.
constexpr int PositionCol = 0;
// Six position columns come first, so the row part starts at 6 and the column part 21 columns
// later, at 27, for 48 columns in all.
constexpr int RowPart = 6;
constexpr int ColumnPart = RowPart + 21;
// Within a part: pattern, number hit, counts 1 … 17, empty, exactly one.
constexpr int PatternOffset = 0, HitOffset = 1, CountOffset = 2, EmptyOffset = 19, SingleOffset = 20;

} // namespace

std::vector<AnalysisColumn> MatrixGroupColumns(const AnalysisParameters& parameters)
{
    // The scheme's name is escaped so it stays one title level.
    const QString prefix = MatrixTitlePrefix + AnalysisTitleName(parameters.matrix.Name);
    std::vector<AnalysisColumn> columns;
    for (int i = 1; i <= 6; ++i)
        columns.push_back({prefix + QStringLiteral("|开出位置(行，列)|红") + QString::number(i), 30});
    // Both parts get the same 21 columns in the offset order below: pattern, hit, 17 counts,
    // empty, single.
    for (const auto& [part, what] : {std::pair{QStringLiteral("|行分析|"), QStringLiteral("行")},
                                     std::pair{QStringLiteral("|列分析|"), QStringLiteral("列")}}) {
        const QString partPrefix = prefix + part;
        columns.push_back({partPrefix + QStringLiteral("命中") + what + QStringLiteral("|模式"), 60});
        columns.push_back({partPrefix + QStringLiteral("命中") + what + QStringLiteral("|数"), 20});
        for (int k = 1; k <= MatrixSize; ++k)
            columns.push_back({partPrefix + what + QLatin1Char('|') + QString::number(k), 20});
        columns.push_back({partPrefix + QStringLiteral("空") + what + QStringLiteral("数"), 20});
        columns.push_back({partPrefix + QStringLiteral("出1数"), 20});
    }
    return columns;
}

AnalysisGroupResult ComputeMatrixGroup(const AnalysisRange& range)
{
    const HLTFilter& scheme = range.parameters.matrix;
    const int rows = range.rows();
    AnalysisGroupResult result(MatrixGroupColumnCount, rows);
    std::array<long long, MatrixGroupColumnCount> totals{};
    const auto writeCount = [&](int col, int row, int value) {
        result.cell(col, row) = AnalysisNumberText(value);
        totals[std::size_t(col)] += value;
    };
    // Clamped to 0 … 17: these decide which count columns stay visible and which rows or columns
    // count toward empty and single.
    const int rowCount = std::clamp(scheme.RowCount, 0, MatrixSize);
    const int colCount = std::clamp(scheme.ColCount, 0, MatrixSize);
    // Where each red lies, "row，column", and its row and column as texts.
    std::array<QString, 34> positions;
    std::array<std::array<QString, 34>, 2> places;
    for (int red = 1; red <= RedCount; ++red) {
        // Built once per call so each row copies ready texts instead of formatting them.
        places[0][std::size_t(red)] = AnalysisNumberText(scheme.Row[std::size_t(red)]);
        places[1][std::size_t(red)] = AnalysisNumberText(scheme.Col[std::size_t(red)]);
        positions[std::size_t(red)] = placeText(scheme.Row[std::size_t(red)], scheme.Col[std::size_t(red)]);
    }

    // A part's pattern is the row (column) of each drawn red in turn: those, 6 bits each + 1, stand for it. A
    // row or column that does not fit (a scheme written by other means) has its text made for its row alone.
    std::array<AnalysisSharedTexts, 2> patternTexts;
    const auto pattern = [&places](const DrawRecord& draw, int part) {
        QString text;
        for (int p = 1; p <= 6; ++p) {
            const int red = draw[std::size_t(p)];
            if (!isRed(red))
                continue;
            if (!text.isEmpty())
                text += QLatin1Char(' ');
            text += places[std::size_t(part)][std::size_t(red)];
        }
        return text;
    };
    for (int row = 1; row <= rows; ++row) {
        const DrawRecord& draw = range.draw(row);
        // Per-draw tallies indexed by row or column number 1 … 17; slot 0 is unused.
        std::array<std::array<int, MatrixSize + 1>, 2> counts{}; // [0] rows, [1] columns
        std::array<quint64, 2> patternKeys{};
        bool packed = true;
        for (int p = 1; p <= 6; ++p) {
            const int red = draw[std::size_t(p)];
            if (!isRed(red))
                continue;
            const int r = scheme.Row[std::size_t(red)];
            const int c = scheme.Col[std::size_t(red)];
            result.cell(PositionCol + p - 1, row) = positions[std::size_t(red)];
            // Each red pushes its row + 1 into 6 more bits; the + 1 keeps a row 0 from vanishing,
            // so draws with different numbers of reds get different keys. Example: rows 3 then 5
            // give (4 << 6) | 6 = 262.
            patternKeys[0] = patternKeys[0] << 6 | quint64(r + 1);
            patternKeys[1] = patternKeys[1] << 6 | quint64(c + 1);
            // Keys are used only when every row and column lies in 0 … 62, so r + 1 fits its 6
            // bits; otherwise the pattern is built directly.
            packed = packed && r >= 0 && r < 63 && c >= 0 && c < 63;
            // Places outside 1 … 17 still get a position text but are left out of the counts.
            if (r >= 1 && r <= MatrixSize && c >= 1 && c <= MatrixSize) {
                ++counts[0][std::size_t(r)];
                ++counts[1][std::size_t(c)];
            }
        }
        for (int part = 0; part < 2; ++part) {
            const int base = part == 0 ? RowPart : ColumnPart;
            const int size = part == 0 ? rowCount : colCount;
            int hit = 0, empty = 0, single = 0;
            // Hit counts distinct rows (columns) over all 17; empty and single only look at the
            // first size ones, the scheme's own rows or columns.
            for (int k = 1; k <= MatrixSize; ++k) {
                const int count = counts[std::size_t(part)][std::size_t(k)];
                hit += count > 0 ? 1 : 0;
                writeCount(base + CountOffset + k - 1, row, count);
                if (k <= size) {
                    empty += count == 0 ? 1 : 0;
                    single += count == 1 ? 1 : 0;
                }
            }
            result.cell(base + PatternOffset, row) =
                packed ? patternTexts[std::size_t(part)].text(patternKeys[std::size_t(part)],
                                                              [&] { return pattern(draw, part); })
                       : pattern(draw, part);
            writeCount(base + HitOffset, row, hit);
            writeCount(base + EmptyOffset, row, empty);
            writeCount(base + SingleOffset, row, single);
        }
    }
    // Every column starts visible; only count columns beyond the scheme's row or column count are
    // hidden below.
    result.visible.assign(std::size_t(MatrixGroupColumnCount), true);
    for (int part = 0; part < 2; ++part) {
        const int base = part == 0 ? RowPart : ColumnPart;
        const int size = part == 0 ? rowCount : colCount;
        // The pattern column has no summary; hit, empty and single are averaged over all rows.
        for (const int offset : {HitOffset, EmptyOffset, SingleOffset})
            result.cell(base + offset, range.summaryRow()) = AnalysisAverageText(totals[std::size_t(base + offset)], rows);
        for (int k = 1; k <= MatrixSize; ++k) {
            const int col = base + CountOffset + k - 1;
            result.cell(col, range.summaryRow()) = AnalysisAverageText(totals[std::size_t(col)], rows);
            result.visible[std::size_t(col)] = k <= size;
        }
    }
    return result;
}

// Interval scheme.

std::vector<AnalysisColumn> AreaGroupColumns(const AnalysisParameters& parameters)
{
    // Names of the scheme and its zones are escaped so each stays one title level.
    const QString prefix = AreaTitlePrefix + AnalysisTitleName(parameters.area.Name) + QLatin1Char('|');
    std::vector<AnalysisColumn> columns;
    // Always ten zone pairs, whatever the scheme's count; ComputeAreaGroup hides the unused ones.
    for (int z = 0; z < 10; ++z) {
        const QString zone = prefix + AnalysisTitleName(parameters.area.aName[std::size_t(z)]);
        columns.push_back({zone + QStringLiteral("|开出号码"), 80});
        columns.push_back({zone + QStringLiteral("|数"), 20});
    }
    columns.push_back({prefix + QStringLiteral("总数"), 25});
    return columns;
}

AnalysisGroupResult ComputeAreaGroup(const AnalysisRange& range)
{
    constexpr int TotalCol = 20;
    const ComAreaFilter& scheme = range.parameters.area;
    // Zones beyond aCount, clamped to 0 … 10, keep an empty mask and are neither counted nor
    // shown.
    const int zones = std::clamp(scheme.aCount, 0, 10);
    std::array<std::uint64_t, 10> members{};
    for (int z = 0; z < zones; ++z)
        members[std::size_t(z)] = numberMask(scheme.aNo[std::size_t(z)]);
    const int rows = range.rows();
    AnalysisGroupResult result(AreaGroupColumnCount, rows);
    std::array<long long, 10> sums{};
    long long total = 0;
    // A zone's drawn reds in turn, 6 bits each, stand for their text.
    AnalysisSharedTexts drawnTexts;
    // Decodes a key built below: six 6-bit fields read from the highest down, skipping zero
    // fields, since a red 1 … 33 is never 0 and the leading unused fields are. Example: reds 5
    // then 12 give (5 << 6) | 12 = 332, read back as the texts of 5 and 12 in that order.
    const auto drawnText = [](quint64 key) {
        QString drawn;
        for (int shift = 30; shift >= 0; shift -= 6) {
            const int red = int(key >> shift & 0x3F);
            if (red == 0)
                continue;
            if (!drawn.isEmpty())
                drawn += QLatin1Char(' ');
            drawn += twoDigitRed(red);
        }
        return drawn;
    };
    for (int row = 1; row <= rows; ++row) {
        const DrawRecord& draw = range.draw(row);
        int rowTotal = 0;
        for (int z = 0; z < zones; ++z) {
            quint64 drawn = 0;
            int count = 0;
            for (int p = 1; p <= 6; ++p) {
                const int red = draw[std::size_t(p)];
                if (!inMask(members[std::size_t(z)], red))
                    continue;
                ++count;
                drawn = drawn << 6 | quint64(red);
            }
            // A zone without hits keeps an empty text cell while its count reads 0.
            if (count > 0)
                result.cell(2 * z, row) = drawnTexts.text(drawn, [&] { return drawnText(drawn); });
            result.cell(2 * z + 1, row) = AnalysisNumberText(count);
            sums[std::size_t(z)] += count;
            // The total adds zone counts, so a red that belongs to several zones is counted once
            // per zone.
            rowTotal += count;
        }
        result.cell(TotalCol, row) = AnalysisNumberText(rowTotal);
        total += rowTotal;
    }
    result.visible.assign(std::size_t(AreaGroupColumnCount), true);
    // Used zones get their average count; the rest have both columns hidden and no summary.
    for (int z = 0; z < 10; ++z) {
        if (z < zones) {
            result.cell(2 * z + 1, range.summaryRow()) = AnalysisAverageText(sums[std::size_t(z)], rows);
        } else {
            result.visible[std::size_t(2 * z)] = false;
            result.visible[std::size_t(2 * z + 1)] = false;
        }
    }
    result.cell(TotalCol, range.summaryRow()) = AnalysisAverageText(total, rows);
    return result;
}
