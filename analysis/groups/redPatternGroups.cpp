/*
 * Builds the column layout and the per-draw cells of the red-ball pattern groups of the analysis
 * grid: tails, tail omissions, omissions, position amplitude, links, AC value and spacing. Each
 * Compute function fills one AnalysisGroupResult row per draw of the range, rows 1 … rows, and its
 * hard-coded column indices must follow the order of the matching Columns function. Numeric
 * columns are summed in a ColumnTotals while the rows are filled, and their averages go into the
 * row after the last draw row once all rows are done. Amplitude columns come from
 * AnalysisAmplitudes fed with one metric per draw (tailSum, acValue or gapSum). The omission
 * groups read the tables kept in range.history instead of walking the draws again.
 */
#include "analysis/groups/redPatternGroups.h"

#include "core/metrics.h"
#include "core/numberText.h"
#include "platform/Rounding.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

const QString RedTitle = QStringLiteral("统计数据|红球分析|");

using Reds = std::array<int, 6>;

// Positions 1 … 6 of the record are taken as the six reds, in their stored order; every group here
// works on this copy.
Reds redsOf(const DrawRecord& draw)
{
    return {draw[1], draw[2], draw[3], draw[4], draw[5], draw[6]};
}

AnalysisColumn column(const QString& title, int width)
{
    return {title, width};
}

// Sum of the last digits of the six reds, the metric behind the tail amplitude: reds 3 12 19 25 30
// 33 give 3 + 2 + 9 + 5 + 0 + 3 = 22.
int tailSum(const DrawRecord& draw)
{
    int sum = 0;
    for (int p = 1; p <= 6; ++p)
        sum += draw[std::size_t(p)] % 10;
    return sum;
}

// Sum of the distances between neighbouring positions: reds 3 12 19 25 30 33 give 9 + 7 + 6 + 5 +
// 3 = 30.
int gapSum(const DrawRecord& draw)
{
    int sum = 0;
    for (int p = 1; p <= 5; ++p)
        sum += std::abs(draw[std::size_t(p + 1)] - draw[std::size_t(p)]);
    return sum;
}

// Wraps ComputeAC in the draw-to-int shape that AnalysisAmplitudes takes as its metric.
int acValue(const DrawRecord& draw)
{
    const Reds reds = redsOf(draw);
    return ComputeAC(reds);
}

// Sums of the columns of a group over the draw rows, written as averages into the summary row.
class ColumnTotals
{
public:
    // One total per grid column, all starting at 0; a column that is never written keeps no
    // summary cell.
    explicit ColumnTotals(int columns) : m_totals(std::size_t(columns), 0) {}
    void add(int col, long long value) { m_totals[std::size_t(col)] += value; }
    // Each listed column's summary cell, row rows + 1, gets its total averaged over all rows by
    // AnalysisAverageText.
    void write(AnalysisGroupResult& result, std::initializer_list<int> columns, int rows) const
    {
        for (const int col : columns)
            result.cell(col, rows + 1) = AnalysisAverageText(m_totals[std::size_t(col)], rows);
    }

private:
    std::vector<long long> m_totals;
};

} // namespace

// 31 columns: pattern, sum, amplitude and the four pair columns at 0 … 6, tail counts at 7 … 16,
// the distinct tails at 17, six slots at 18 … 23 and seven counts at 24 … 30, matching
// ComputeTailGroup.
std::vector<AnalysisColumn> TailGroupColumns()
{
    const QString group = RedTitle + QStringLiteral("尾数分析|");
    std::vector<AnalysisColumn> columns{
        column(group + QStringLiteral("尾数模式"), 70),
        column(group + QStringLiteral("和"), 35),
        column(group + QStringLiteral("振幅"), 35),
        column(group + QStringLiteral("同尾号分析|同尾号"), 130),
        column(group + QStringLiteral("同尾号分析|尾数"), 40),
        column(group + QStringLiteral("同尾号分析|组数"), 35),
        column(group + QStringLiteral("同尾号分析|个数"), 35),
    };
    for (int d = 0; d <= 9; ++d)
        columns.push_back(column(group + QStringLiteral("尾数|") + AnalysisNumberText(d), 20));
    columns.push_back(column(group + QStringLiteral("开出尾数|出号尾数"), 60));
    for (const char* slot : {"一", "二", "三", "四", "五", "六"})
        columns.push_back(column(group + QStringLiteral("开出尾数|") + QString::fromUtf8(slot), 20));
    columns.push_back(column(group + QStringLiteral("开出尾数|个数"), 35));
    for (const char* count : {"高", "低", "奇", "偶", "质", "合"})
        columns.push_back(column(group + QStringLiteral("开出尾数|") + QString::fromUtf8(count), 20));
    return columns;
}

// 21 columns: tails 0 … 9 at 0 … 9, then a text and a count for each of the five omission classes
// at 10 … 19, and the omission sum at 20.
std::vector<AnalysisColumn> TailOmissionGroupColumns()
{
    const QString group = RedTitle + QStringLiteral("尾数遗漏值分析|");
    std::vector<AnalysisColumn> columns;
    for (int d = 0; d <= 9; ++d)
        columns.push_back(column(group + QStringLiteral("尾数分布图|") + AnalysisNumberText(d), 20));
    for (const QString& omission : {QStringLiteral("遗漏0"), QStringLiteral("遗漏1"), QStringLiteral("遗漏2"),
                                    QStringLiteral("遗漏3～5"), QStringLiteral("遗漏>5")}) {
        columns.push_back(column(group + omission + QStringLiteral("的尾数|尾"), 50));
        columns.push_back(column(group + omission + QStringLiteral("的尾数|数"), 25));
    }
    columns.push_back(column(group + QStringLiteral("遗漏和"), 35));
    return columns;
}

// 20 columns: six omissions, sum, mean, then a reds text and a count for omissions 0 … 4 and for 5
// and more.
std::vector<AnalysisColumn> OmissionGroupColumns()
{
    const QString group = RedTitle + QStringLiteral("遗漏分析|");
    std::vector<AnalysisColumn> columns;
    for (int p = 1; p <= 6; ++p)
        columns.push_back(column(group + QStringLiteral("红") + AnalysisNumberText(p), 35));
    columns.push_back(column(group + QStringLiteral("和"), 35));
    columns.push_back(column(group + QStringLiteral("平均"), 35));
    for (int k = 0; k <= 5; ++k) {
        const QString omission =
            group + QStringLiteral("单遗漏值|遗漏") + (k < 5 ? AnalysisNumberText(k) : QStringLiteral(">=5"));
        columns.push_back(column(omission + QStringLiteral("|号码"), 50));
        columns.push_back(column(omission + QStringLiteral("|个数"), 35));
    }
    return columns;
}

std::vector<AnalysisColumn> PositionAmplitudeGroupColumns()
{
    const QString group = RedTitle + QStringLiteral("振幅分析|");
    std::vector<AnalysisColumn> columns;
    for (int p = 1; p <= 6; ++p)
        columns.push_back(column(group + QStringLiteral("红") + AnalysisNumberText(p), 35));
    columns.push_back(column(group + QStringLiteral("和"), 35));
    columns.push_back(column(group + QStringLiteral("平均"), 35));
    return columns;
}

// Three kinds of link, three columns each, so kind k starts at column 3k in ComputeLinkGroup.
std::vector<AnalysisColumn> LinkGroupColumns()
{
    const QString group = RedTitle + QStringLiteral("连号分析|");
    std::vector<AnalysisColumn> columns;
    for (const char* kind : {"自然连号|", "奇连号|", "偶连号|"}) {
        const QString prefix = group + QString::fromUtf8(kind);
        columns.push_back(column(prefix + QStringLiteral("连号"), 130));
        columns.push_back(column(prefix + QStringLiteral("组数"), 35));
        columns.push_back(column(prefix + QStringLiteral("个数"), 35));
    }
    return columns;
}

std::vector<AnalysisColumn> AcGroupColumns()
{
    const QString group = RedTitle + QStringLiteral("AC值分析|");
    return {column(group + QStringLiteral("AC值"), 35), column(group + QStringLiteral("振幅"), 35)};
}

// 14 columns: five gaps at 0 … 4, then min value and position, max value and position, sum,
// amplitude, first plus last red and two dispersions at 5 … 13.
std::vector<AnalysisColumn> SpacingGroupColumns()
{
    const QString group = RedTitle + QStringLiteral("分布分析|");
    std::vector<AnalysisColumn> columns;
    for (int gap = 1; gap <= 5; ++gap)
        columns.push_back(column(group + QStringLiteral("间距|") + AnalysisNumberText(gap), 30));
    columns.push_back(column(group + QStringLiteral("间距|最小|值"), 30));
    columns.push_back(column(group + QStringLiteral("间距|最小|位"), 30));
    columns.push_back(column(group + QStringLiteral("间距|最大|值"), 30));
    columns.push_back(column(group + QStringLiteral("间距|最大|位"), 30));
    columns.push_back(column(group + QStringLiteral("间距|和"), 35));
    columns.push_back(column(group + QStringLiteral("间距|振幅"), 35));
    columns.push_back(column(group + QStringLiteral("首尾和"), 45));
    columns.push_back(column(group + QStringLiteral("散度|一"), 30));
    columns.push_back(column(group + QStringLiteral("散度|二"), 30));
    return columns;
}

AnalysisGroupResult ComputeTailGroup(const AnalysisRange& range)
{
    constexpr int PatternCol = 0, SumCol = 1, AmplitudeCol = 2, PairsCol = 3, RepeatedCol = 4, PairCountCol = 5,
                  PairRedsCol = 6, DigitCol = 7, DistinctCol = 17, SlotCol = 18, DistinctCountCol = 24;
    const int rows = range.rows();
    AnalysisGroupResult result(31, rows);
    ColumnTotals totals(31);
    // Slot s holds the (s + 1)-th distinct tail in ascending order, so its average is taken only
    // over the rows that have that many distinct tails.
    std::array<long long, 6> slotTotals{};
    std::array<int, 6> slotRows{};
    // One amplitude per draw row, indexed by row − 1.
    const std::vector<int> amplitudes = AnalysisAmplitudes(range, tailSum);
    for (int row = 1; row <= rows; ++row) {
        const Reds reds = redsOf(range.draw(row));
        Reds tails{};
        std::array<int, 10> count{};
        // Six tails, each followed by a space: the text is sized once.
        QString pattern;
        pattern.reserve(12);
        int sum = 0;
        for (std::size_t i = 0; i < 6; ++i) {
            tails[i] = reds[i] % 10;
            ++count[std::size_t(tails[i])];
            pattern += QLatin1Char(char('0' + tails[i]));
            pattern += QLatin1Char(' ');
            sum += tails[i];
        }
        result.cell(PatternCol, row) = pattern;
        result.cell(SumCol, row) = AnalysisNumberText(sum);
        totals.add(SumCol, sum);
        const int amplitude = amplitudes[std::size_t(row - 1)];
        result.cell(AmplitudeCol, row) = AnalysisNumberText(amplitude);
        totals.add(AmplitudeCol, amplitude);

        QString pairs;
        int pairCount = 0;
        std::array<bool, 6> paired{};
        // Every pair of positions with the same tail is listed, not only neighbours: 03 13 23 give
        // "03-13 03-23 13-23 ", three pairs and three paired reds.
        for (std::size_t i = 0; i < 5; ++i) {
            for (std::size_t j = i + 1; j < 6; ++j) {
                if (tails[i] != tails[j])
                    continue;
                pairs += TwoDigitText(reds[i]);
                pairs += QLatin1Char('-');
                pairs += TwoDigitText(reds[j]);
                pairs += QLatin1Char(' ');
                ++pairCount;
                paired[i] = paired[j] = true;
            }
        }
        const int pairReds = int(std::count(paired.begin(), paired.end(), true));
        result.cell(PairsCol, row) = pairs;
        result.cell(PairCountCol, row) = AnalysisNumberText(pairCount);
        result.cell(PairRedsCol, row) = AnalysisNumberText(pairReds);
        totals.add(PairCountCol, pairCount);
        totals.add(PairRedsCol, pairReds);

        QString repeated;
        // Repeated tails are joined without separators, highest first, so 3 and 9 each drawn twice
        // give "93".
        for (int d = 9; d >= 0; --d) {
            if (count[std::size_t(d)] >= 2)
                repeated += AnalysisNumberText(d);
        }
        result.cell(RepeatedCol, row) = repeated.isEmpty() ? NoRepeatedTailText : repeated;

        QStringList distinct;
        int slot = 0;
        int high = 0, odd = 0, prime = 0;
        // Walking the tails in ascending order fills the slots; high means a tail of 5 or more and
        // the primes are 2, 3, 5, 7. Distinct tails 0 3 5 9 give k = 4, high 2, low 2, odd 3, even
        // 1, prime 2, composite 2.
        for (int d = 0; d <= 9; ++d) {
            result.cell(DigitCol + d, row) = AnalysisNumberText(count[std::size_t(d)]);
            totals.add(DigitCol + d, count[std::size_t(d)]);
            if (count[std::size_t(d)] == 0)
                continue;
            distinct << AnalysisNumberText(d);
            result.cell(SlotCol + slot, row) = AnalysisNumberText(d);
            slotTotals[std::size_t(slot)] += d;
            ++slotRows[std::size_t(slot)];
            ++slot;
            high += d >= 5 ? 1 : 0;
            odd += d % 2 != 0 ? 1 : 0;
            prime += d == 2 || d == 3 || d == 5 || d == 7 ? 1 : 0;
        }
        // Slots beyond the number of distinct tails get TailSlotEmptyText, so no cell of the row
        // stays unwritten.
        for (int s = slot; s < 6; ++s)
            result.cell(SlotCol + s, row) = TailSlotEmptyText;
        result.cell(DistinctCol, row) = distinct.join(QLatin1Char(' '));
        const int k = slot;
        const int counts[] = {k, high, k - high, odd, k - odd, prime, k - prime};
        for (int c = 0; c < 7; ++c) {
            result.cell(DistinctCountCol + c, row) = AnalysisNumberText(counts[c]);
            totals.add(DistinctCountCol + c, counts[c]);
        }
    }
    totals.write(result, {SumCol, AmplitudeCol, PairCountCol, PairRedsCol}, rows);
    for (int d = 0; d <= 9; ++d)
        totals.write(result, {DigitCol + d}, rows);
    for (int c = 0; c < 7; ++c)
        totals.write(result, {DistinctCountCol + c}, rows);
    // A slot that no row reached leaves its summary cell unwritten instead of averaging over zero
    // rows.
    for (int s = 0; s < 6; ++s) {
        if (slotRows[std::size_t(s)] > 0)
            result.cell(SlotCol + s, range.summaryRow()) =
                AnalysisAverageText(slotTotals[std::size_t(s)], slotRows[std::size_t(s)]);
    }
    return result;
}

// Row h of TailOmissionTable is the state before draw h and row h + 1 the state after it, so the
// table needs a row past each draw index in the range; tail d is read from column 1 + d.
AnalysisGroupResult ComputeTailOmissionGroup(const AnalysisRange& range)
{
    constexpr int ClassCol = 10, SumCol = 20;
    const int rows = range.rows();
    AnalysisGroupResult result(21, rows);
    ColumnTotals totals(21);
    const auto& table = range.history->TailOmissionTable;
    for (int row = 1; row <= rows; ++row) {
        const std::size_t h = std::size_t(range.drawIndex(row));
        // Each class's tails as a text of digits separated by spaces, kept in the grid: sized as it grows, since
        // room reserved for ten tails would stay with every row.
        std::array<QString, 5> classes;
        std::array<int, 5> classCounts{};
        int sum = 0;
        for (int d = 0; d <= 9; ++d) {
            const int after = table[h + 1][std::size_t(1 + d)];
            result.cell(d, row) = AnalysisNumberText(after);
            // A tail with omission 0 after the draw was drawn in it; only these are marked,
            // classed and summed.
            if (after != 0)
                continue;
            result.marks.push_back({d, row, AnalysisColorHit});
            const int before = table[h][std::size_t(1 + d)];
            // The omission before the draw picks the class: 0, 1 and 2 keep their own, 3 … 5 share
            // class 3 and anything longer is class 4, so 4 lands in 遗漏3～5.
            const int k = before <= 2 ? before : before <= 5 ? 3 : 4;
            QString& text = classes[std::size_t(k)];
            if (!text.isEmpty())
                text += QLatin1Char(' ');
            text += QLatin1Char(char('0' + d));
            ++classCounts[std::size_t(k)];
            // The sum counts only the drawn tails' omissions from before the draw.
            sum += before;
        }
        for (int k = 0; k < 5; ++k) {
            // The class text is moved into the cell, since classes is rebuilt for each row.
            result.cell(ClassCol + 2 * k, row) = std::move(classes[std::size_t(k)]);
            result.cell(ClassCol + 2 * k + 1, row) = AnalysisNumberText(classCounts[std::size_t(k)]);
            totals.add(ClassCol + 2 * k + 1, classCounts[std::size_t(k)]);
        }
        result.cell(SumCol, row) = AnalysisNumberText(sum);
        totals.add(SumCol, sum);
    }
    // Only the class counts and the sum get averages; the class texts have none.
    totals.write(result, {ClassCol + 1, ClassCol + 3, ClassCol + 5, ClassCol + 7, ClassCol + 9, SumCol}, rows);
    return result;
}

AnalysisGroupResult ComputeOmissionGroup(const AnalysisRange& range)
{
    constexpr int SumCol = 6, MeanCol = 7, ClassCol = 8;
    const int rows = range.rows();
    AnalysisGroupResult result(20, rows);
    ColumnTotals totals(20);
    double meanTotal = 0;
    AnalysisMeanOfSixTexts means;
    for (int row = 1; row <= rows; ++row) {
        const Reds reds = redsOf(range.draw(row));
        // The omission table row at the draw's index gives each red's omission through
        // redOmissionColumn.
        const auto& omissions = range.history->OmissionTable[std::size_t(range.drawIndex(row))];
        std::array<QStringList, 6> classes;
        int sum = 0;
        for (int p = 0; p < 6; ++p) {
            const int red = reds[std::size_t(p)];
            // A red outside 1 … 33 has no omission column and counts as 0.
            const int omission =
                red >= 1 && red <= 33 ? omissions[std::size_t(DrawHistoryData::redOmissionColumn(red))] : 0;
            result.cell(p, row) = AnalysisNumberText(omission);
            totals.add(p, omission);
            sum += omission;
            // Omissions of 5 and more share the last class, so a red missing for 7 draws is listed
            // under ">=5"; reds are listed in position order.
            classes[std::size_t(std::min(omission, 5))] << AnalysisNumberText(red);
        }
        result.cell(SumCol, row) = AnalysisNumberText(sum);
        totals.add(SumCol, sum);
        result.cell(MeanCol, row) = means.text(sum);
        // The summary mean averages the exact per-row means sum / 6, written with one decimal
        // below.
        meanTotal += sum / 6.0;
        for (int k = 0; k < 6; ++k) {
            result.cell(ClassCol + 2 * k, row) = classes[std::size_t(k)].join(QLatin1Char(' '));
            result.cell(ClassCol + 2 * k + 1, row) = AnalysisNumberText(int(classes[std::size_t(k)].size()));
            totals.add(ClassCol + 2 * k + 1, classes[std::size_t(k)].size());
        }
    }
    totals.write(result, {0, 1, 2, 3, 4, 5, SumCol}, rows);
    for (int k = 0; k < 6; ++k)
        totals.write(result, {ClassCol + 2 * k + 1}, rows);
    result.cell(MeanCol, range.summaryRow()) = formatFixed(meanTotal / rows, 1);
    return result;
}

AnalysisGroupResult ComputePositionAmplitudeGroup(const AnalysisRange& range)
{
    constexpr int SumCol = 6, MeanCol = 7;
    const int rows = range.rows();
    AnalysisGroupResult result(8, rows);
    ColumnTotals totals(8);
    double meanTotal = 0;
    AnalysisMeanOfSixTexts means;
    const int firstIndex = range.drawIndex(1);
    // The first draw of the history has nothing to move from: it counts as no movement.
    Reds previous = redsOf(firstIndex > 0 ? range.history->DrawHistory[std::size_t(firstIndex - 1)] : range.draw(1));
    for (int row = 1; row <= rows; ++row) {
        const Reds reds = redsOf(range.draw(row));
        int sum = 0;
        for (int p = 0; p < 6; ++p) {
            // Amplitude is the distance between the same position in this draw and the one before
            // it.
            const int amplitude = std::abs(reds[std::size_t(p)] - previous[std::size_t(p)]);
            result.cell(p, row) = AnalysisNumberText(amplitude);
            totals.add(p, amplitude);
            sum += amplitude;
        }
        result.cell(SumCol, row) = AnalysisNumberText(sum);
        totals.add(SumCol, sum);
        result.cell(MeanCol, row) = means.text(sum);
        meanTotal += sum / 6.0;
        previous = reds;
    }
    // At the history's first draw every amplitude is 0, and the mean cell is written as a plain
    // "0" over what means.text gave; these zeros still count in the totals and in meanTotal.
    if (firstIndex == 0)
        result.cell(MeanCol, 1) = QStringLiteral("0");
    totals.write(result, {0, 1, 2, 3, 4, 5, SumCol}, rows);
    result.cell(MeanCol, range.summaryRow()) = formatFixed(meanTotal / rows, 1);
    return result;
}

AnalysisGroupResult ComputeLinkGroup(const AnalysisRange& range)
{
    const int rows = range.rows();
    AnalysisGroupResult result(9, rows);
    ColumnTotals totals(9);
    for (int row = 1; row <= rows; ++row) {
        const Reds reds = redsOf(range.draw(row));
        for (int kind = 0; kind < 3; ++kind) {
            QString links;
            int pairs = 0;
            std::array<bool, 6> linked{};
            for (std::size_t i = 0; i < 5; ++i) {
                for (std::size_t j = i + 1; j < 6; ++j) {
                    const int difference = std::abs(reds[i] - reds[j]);
                    // Kind 0 takes a difference of 1, kind 1 a difference of 2 from an odd red and
                    // kind 2 from an even red; with a difference of 2 both reds share parity. Reds
                    // 05 06 07 give natural "05-06 06-07", two pairs and three members, and odd
                    // "05-07", one pair and two members.
                    const bool match = kind == 0   ? difference == 1
                                       : kind == 1 ? difference == 2 && reds[i] % 2 != 0
                                                   : difference == 2 && reds[i] % 2 == 0;
                    if (!match)
                        continue;
                    links += TwoDigitText(reds[i]) + QLatin1Char('-') + TwoDigitText(reds[j]) + QLatin1Char(' ');
                    ++pairs;
                    linked[i] = linked[j] = true;
                }
            }
            const int members = int(std::count(linked.begin(), linked.end(), true));
            result.cell(3 * kind, row) = links;
            result.cell(3 * kind + 1, row) = AnalysisNumberText(pairs);
            result.cell(3 * kind + 2, row) = AnalysisNumberText(members);
            totals.add(3 * kind + 1, pairs);
            totals.add(3 * kind + 2, members);
        }
    }
    totals.write(result, {1, 2, 4, 5, 7, 8}, rows);
    return result;
}

AnalysisGroupResult ComputeAcGroup(const AnalysisRange& range)
{
    const int rows = range.rows();
    AnalysisGroupResult result(2, rows);
    ColumnTotals totals(2);
    const std::vector<int> amplitudes = AnalysisAmplitudes(range, acValue);
    for (int row = 1; row <= rows; ++row) {
        // The AC value is computed again for the row itself, next to the amplitude of the same
        // metric.
        const int ac = acValue(range.draw(row));
        const int amplitude = amplitudes[std::size_t(row - 1)];
        result.cell(0, row) = AnalysisNumberText(ac);
        result.cell(1, row) = AnalysisNumberText(amplitude);
        totals.add(0, ac);
        totals.add(1, amplitude);
    }
    totals.write(result, {0, 1}, rows);
    return result;
}

AnalysisGroupResult ComputeSpacingGroup(const AnalysisRange& range)
{
    constexpr int MinCol = 5, MaxCol = 7, SumCol = 9, AmplitudeCol = 10, EndsCol = 11, DispersionCol = 12,
                  Dispersion2Col = 13;
    const int rows = range.rows();
    AnalysisGroupResult result(14, rows);
    ColumnTotals totals(14);
    const std::vector<int> amplitudes = AnalysisAmplitudes(range, gapSum);
    for (int row = 1; row <= rows; ++row) {
        const Reds reds = redsOf(range.draw(row));
        // The start values bound any gap between reds 1 … 33 and sit at position 1, so a draw
        // whose extreme gap is the first one still reports position 1.
        int smallest = 32, smallestAt = 1, largest = 1, largestAt = 1;
        int sum = 0;
        for (int i = 1; i <= 5; ++i) {
            // Gap i lies between positions i − 1 and i and is reported as 1 … 5: reds 3 12 19 25
            // 30 33 give gaps 9 7 6 5 3, minimum 3 at 5, maximum 9 at 1, sum 30 and first plus
            // last 36.
            const int gap = std::abs(reds[std::size_t(i)] - reds[std::size_t(i - 1)]);
            result.cell(i - 1, row) = AnalysisNumberText(gap);
            totals.add(i - 1, gap);
            sum += gap;
            // Strict comparisons: on a tie the first position keeps the extreme.
            if (gap < smallest) {
                smallest = gap;
                smallestAt = i;
            }
            if (gap > largest) {
                largest = gap;
                largestAt = i;
            }
        }
        // The values must follow columns 5 … 13 in order, since the loop below writes values[c −
        // MinCol] into column c.
        const int values[] = {
            smallest,          smallestAt,       largest,          largestAt, sum, amplitudes[std::size_t(row - 1)],
            reds[0] + reds[5], Dispersion(reds), Dispersion2(reds)};
        for (int c = MinCol; c <= Dispersion2Col; ++c) {
            result.cell(c, row) = AnalysisNumberText(values[c - MinCol]);
            totals.add(c, values[c - MinCol]);
        }
    }
    // Every numeric column gets an average, the positions of the minimum and maximum gap included.
    totals.write(result, {0, 1, 2, 3, 4, MinCol, MaxCol, SumCol, AmplitudeCol, EndsCol, DispersionCol, Dispersion2Col},
                 rows);
    return result;
}
