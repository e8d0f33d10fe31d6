/*
 * Builds the column titles and fills the rows of the red-ball sum, odd/even/prime and constant-sum
 * groups of the number-analysis grid. Each Compute function walks rows 1 … rows of the range and
 * reads the six reds at positions 1 … 6 of each draw. It writes one text per cell into an
 * AnalysisGroupResult sized by its column count and ends with averages in the summary row. The
 * trend and partner columns look one draw back in the full history, so even row 1 reads the draw
 * before the range.
 */
#include "analysis/groups/redAnalysisGroups.h"

#include "core/metrics.h"

namespace {

// Common prefix of every column title here; the '|' marks split a title into header levels, and
// the last part names the column.
const QString RedTitle = QStringLiteral("统计数据|红球分析|");

// Position 0 of a draw record holds its period; the reds sit at 1 … 6.
int sumOfReds(const DrawRecord& draw)
{
    return draw[1] + draw[2] + draw[3] + draw[4] + draw[5] + draw[6];
}

// A value outside the three enumerators falls through to false.
bool inClass(int red, RedClass redClass)
{
    switch (redClass) {
    case RedClass::Odd:
        return red % 2 == 1;
    case RedClass::Even:
        return red % 2 == 0;
    case RedClass::Prime:
        return IsPrimeNumber(red);
    }
    return false;
}

// The per-draw value behind a class group's amplitudes: only the reds of that class are added. For
// example, reds 02 07 11 18 23 30 give 41 for odd and 50 for even.
int classSum(const DrawRecord& draw, RedClass redClass)
{
    int sum = 0;
    for (int p = 1; p <= 6; ++p) {
        if (inClass(draw[std::size_t(p)], redClass))
            sum += draw[std::size_t(p)];
    }
    return sum;
}

// Used both in the group title and in its number column's title, so the two name the same class.
QString className(RedClass redClass)
{
    switch (redClass) {
    case RedClass::Odd:
        return QStringLiteral("奇数");
    case RedClass::Even:
        return QStringLiteral("偶数");
    case RedClass::Prime:
        return QStringLiteral("质数");
    }
    return {};
}

// Two reds are a constant-sum pair when they add up to this; red n pairs with 34 − n.
constexpr int ConstantSum = 34;

} // namespace

// Three columns, in the order ComputeSumGroup fills cells 0 … 2.
std::vector<AnalysisColumn> SumGroupColumns()
{
    const QString group = RedTitle + QStringLiteral("和值分析|");
    return {
        {group + QStringLiteral("和"), 40}, {group + QStringLiteral("振幅"), 40}, {group + QStringLiteral("走势"), 40}};
}

// The number column is wide enough for six two-digit reds; the order matches the cells
// ComputeRedClassGroup writes.
std::vector<AnalysisColumn> RedClassGroupColumns(RedClass redClass)
{
    const QString name = className(redClass);
    const QString group = RedTitle + name + QStringLiteral("分析|");
    return {{group + name + QStringLiteral("号码"), 100},
            {group + QStringLiteral("个数"), 40},
            {group + QStringLiteral("和"), 40},
            {group + QStringLiteral("振幅"), 40}};
}

std::vector<AnalysisColumn> ConstantSumGroupColumns()
{
    const QString group = RedTitle + QStringLiteral("恒值号分析|");
    return {{group + QStringLiteral("本期|恒值号"), 70},
            {group + QStringLiteral("本期|组"), 20},
            {group + QStringLiteral("上下期|恒值号"), 120},
            {group + QStringLiteral("上下期|组"), 20}};
}

AnalysisGroupResult ComputeSumGroup(const AnalysisRange& range)
{
    const int rows = range.rows();
    AnalysisGroupResult result(3, rows);
    const std::vector<int> amplitudes = AnalysisAmplitudes(range, sumOfReds);
    const int firstIndex = range.drawIndex(1);
    // Seeds the trend with the sum of the draw just before the range. The 0 is used only when the
    // range starts at the history's first draw, where row 1 skips the comparison.
    int previous = firstIndex > 0 ? sumOfReds(range.history->DrawHistory[std::size_t(firstIndex - 1)]) : 0;
    long long sumTotal = 0;
    long long amplitudeTotal = 0;
    for (int row = 1; row <= rows; ++row) {
        const int sum = sumOfReds(range.draw(row));
        const int amplitude = amplitudes[std::size_t(row - 1)];
        result.cell(0, row) = AnalysisNumberText(sum);
        result.cell(1, row) = AnalysisNumberText(amplitude);
        // Example of the trend: a previous sum of 98 followed by 110, 110 and 95 gives ↑, －, ↓.
        if (row == 1 && firstIndex == 0)
            result.cell(2, row) = QStringLiteral("－");
        else
            result.cell(2, row) = sum > previous   ? QStringLiteral("↑")
                                  : sum < previous ? QStringLiteral("↓")
                                                   : QStringLiteral("－");
        previous = sum;
        sumTotal += sum;
        amplitudeTotal += amplitude;
    }
    // The trend column has no summary.
    result.cell(0, range.summaryRow()) = AnalysisAverageText(sumTotal, rows);
    result.cell(1, range.summaryRow()) = AnalysisAverageText(amplitudeTotal, rows);
    return result;
}

AnalysisGroupResult ComputeRedClassGroup(const AnalysisRange& range, RedClass redClass)
{
    const int rows = range.rows();
    AnalysisGroupResult result(4, rows);
    // Amplitudes follow the class sum alone, not the sum of the whole draw.
    const std::vector<int> amplitudes =
        AnalysisAmplitudes(range, [redClass](const DrawRecord& draw) { return classSum(draw, redClass); });
    long long countTotal = 0;
    long long sumTotal = 0;
    long long amplitudeTotal = 0;
    for (int row = 1; row <= rows; ++row) {
        const DrawRecord& draw = range.draw(row);
        QString numbers;
        int count = 0;
        int sum = 0;
        for (int p = 1; p <= 6; ++p) {
            const int red = draw[std::size_t(p)];
            if (!inClass(red, redClass))
                continue;
            // Each red is padded to two digits and followed by a blank, so 7 and 23 make "07 23 ".
            numbers += QStringLiteral("%1 ").arg(red, 2, 10, QLatin1Char('0'));
            ++count;
            sum += red;
        }
        const int amplitude = amplitudes[std::size_t(row - 1)];
        result.cell(0, row) = numbers;
        result.cell(1, row) = AnalysisNumberText(count);
        result.cell(2, row) = AnalysisNumberText(sum);
        result.cell(3, row) = AnalysisNumberText(amplitude);
        countTotal += count;
        sumTotal += sum;
        amplitudeTotal += amplitude;
    }
    // The number list has no summary; the three numeric columns get averages.
    result.cell(1, range.summaryRow()) = AnalysisAverageText(countTotal, rows);
    result.cell(2, range.summaryRow()) = AnalysisAverageText(sumTotal, rows);
    result.cell(3, range.summaryRow()) = AnalysisAverageText(amplitudeTotal, rows);
    return result;
}

AnalysisGroupResult ComputeOddGroup(const AnalysisRange& range)
{
    return ComputeRedClassGroup(range, RedClass::Odd);
}

AnalysisGroupResult ComputeEvenGroup(const AnalysisRange& range)
{
    return ComputeRedClassGroup(range, RedClass::Even);
}

AnalysisGroupResult ComputePrimeGroup(const AnalysisRange& range)
{
    return ComputeRedClassGroup(range, RedClass::Prime);
}

AnalysisGroupResult ComputeConstantSumGroup(const AnalysisRange& range)
{
    const int rows = range.rows();
    AnalysisGroupResult result(4, rows);
    long long pairTotal = 0;
    long long partnerTotal = 0;
    for (int row = 1; row <= rows; ++row) {
        const DrawRecord& draw = range.draw(row);
        QString pairs;
        int pairCount = 0;
        // used keeps each position in at most one pair, with the first pair found in i < j order
        // winning. For example, 05 12 17 22 29 31 gives the pairs 5 and 29, and 12 and 22, for a
        // count of 2.
        bool used[7] = {};
        for (int i = 1; i <= 5; ++i) {
            for (int j = i + 1; j <= 6; ++j) {
                if (draw[std::size_t(i)] + draw[std::size_t(j)] == ConstantSum && !used[i] && !used[j]) {
                    used[i] = used[j] = true;
                    ++pairCount;
                    pairs += QLatin1Char(' ') + AnalysisNumberText(draw[std::size_t(i)]) + QLatin1Char('+') +
                             AnalysisNumberText(draw[std::size_t(j)]);
                }
            }
        }
        // trimmed drops the blank each pair text starts with.
        result.cell(0, row) = pairs.trimmed();
        result.cell(1, row) = AnalysisNumberText(pairCount);

        QString partners;
        int partnerCount = 0;
        // Partners come from the previous draw in the full history, so row 1 reads the draw before
        // the range; only the history's first draw has none and keeps an empty list with count 0.
        const int index = range.drawIndex(row);
        if (index > 0) {
            const DrawRecord& previous = range.history->DrawHistory[std::size_t(index - 1)];
            for (int p = 1; p <= 6; ++p) {
                const int x = draw[std::size_t(p)];
                for (int q = 1; q <= 6; ++q) {
                    const int y = previous[std::size_t(q)];
                    // 17 is its own partner only by arithmetic: it has none.
                    if (x + y == ConstantSum && y != ConstantSum / 2) {
                        ++partnerCount;
                        partners += QLatin1Char(' ') + AnalysisNumberText(x) + QLatin1Char('+') + AnalysisNumberText(y);
                        // Stops after the first partner, so each current red adds at most one. For
                        // example, current reds 10 and 20 against previous 24 and 14 give 10+24
                        // and 20+14, count 2.
                        break;
                    }
                }
            }
        }
        result.cell(2, row) = partners.trimmed();
        result.cell(3, row) = AnalysisNumberText(partnerCount);
        pairTotal += pairCount;
        partnerTotal += partnerCount;
    }
    // Only the two counts get averages; the pair lists stay empty in the summary row.
    result.cell(1, range.summaryRow()) = AnalysisAverageText(pairTotal, rows);
    result.cell(3, range.summaryRow()) = AnalysisAverageText(partnerTotal, rows);
    return result;
}
