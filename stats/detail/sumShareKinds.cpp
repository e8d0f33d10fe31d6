/*
 * Computes the detail kinds built on red sums and on how the reds split by class: odd/even,
 * small/big and three zones. Each function reads reds draw[1] … draw[6] of the range's draws from
 * DrawHistory and fills a grid. It adds chart points to series0 and a memo of counts, ratios and
 * fixed theoretical figures. The kind number chooses between a per-draw series, a histogram of
 * ten-wide bins and a share chart of two or three slices.
 */
#include "stats/detail/sumShareKinds.h"

#include "analysis/groups/numberAnalysis.h"
#include "core/metrics.h"
#include "platform/Rounding.h"
#include "platform/VclColor.h"

#include <algorithm>
#include <array>

namespace {

constexpr int SumBinCount = 19;
using SumBins = std::array<int, SumBinCount>;

// Bin t holds the values 10t < v <= 10t + 10; 0 (an odd sum without odd reds) falls into none.
void countIntoBin(SumBins& bins, int value)
{
    // Values above 190 lie past bin 18 and are dropped. Example: a sum of 102 gives (102 − 1) / 10
    // = 10, the bin 100 < v ≤ 110.
    if (value < 1)
        return;
    const int t = (value - 1) / 10;
    if (t < SumBinCount)
        ++bins[std::size_t(t)];
}

QString number(long long value)
{
    // AnalysisNumberText takes an int, so only values in −999 … 999 go through it. Wider totals
    // fall back to plain decimal text.
    return value >= -999 && value <= 999 ? AnalysisNumberText(int(value)) : QString::number(value);
}

// Pattern lines of the odd/even and small/big memos: counts[p] is the number of draws of the p-th pattern
// "6:0", "5:1" … "0:6" of the prefix.
void addPatternLines(QStringList& memo, const QString& prefix, const std::array<int, 7>& counts, int n)
{
    // Entries go two to a line, separated by tabs, with the seventh alone. Each share is over the
    // n draws, not over reds.
    const auto entry = [&](int p) {
        return prefix + number(6 - p) + QStringLiteral(":") + number(p) + QStringLiteral("  出现：") +
               number(counts[std::size_t(p)]) + QStringLiteral("  概率：") + DetailRatio(counts[std::size_t(p)], n, 2);
    };
    memo << entry(0) + QStringLiteral("\t\t") + entry(1);
    memo << entry(2) + QStringLiteral("\t\t") + entry(3);
    memo << entry(4) + QStringLiteral("\t\t") + entry(5);
    memo << entry(6);
}

// Fixed lines of the hypergeometric shares of 6:0 … 0:6 (17 odd against 16 even, or 16 small against 17
// big, give the same figures).
void addTheoreticalShareLines(QStringList& memo, const QString& heading, const QString& prefix)
{
    // The empty line separates the fixed block from the counted lines above it.
    memo << QString() << heading;
    memo << prefix + QStringLiteral("6:0  概率：0.0112\t\t") + prefix + QStringLiteral("5:1  概率：0.0894");
    memo << prefix + QStringLiteral("4:2  概率：0.2579\t\t") + prefix + QStringLiteral("3:3  概率：0.3438");
    memo << prefix + QStringLiteral("2:4  概率：0.2235\t\t") + prefix + QStringLiteral("1:5  概率：0.0670");
    memo << prefix + QStringLiteral("0:6  概率：0.0072");
}

// The grid of the odd/even, small/big and zone kinds: the standard columns and three of the kind.
DetailGrid classShareGrid(const DetailInput& input, const QString& title7, const QString& title8, const QString& title9)
{
    DetailGrid grid;
    // One row per draw below the title row, and ten columns, the last three of them set by the
    // kind.
    grid.reset(input.drawCount() + 1, 10, input.windowWidth, 60, 10);
    grid.setStandardTitles();
    grid.setTitle(7, title7);
    grid.setTitle(8, title8);
    grid.setTitle(9, title9);
    return grid;
}

Chart::Point slice(int index, int value, const QString& label, int color)
{
    return Chart::Point{double(index), double(value), label, color};
}

} // namespace

DetailResult ComputeSumKind(const DetailInput& input, int kind)
{
    const int n = input.drawCount();
    // Kinds 1, 12 and 14 plot the sum, odd part or even part of each draw with a running average.
    // Other kinds draw a histogram: 11 of sums, 13 of odd parts and the rest of even parts.
    const bool line = kind == 1 || kind == 12 || kind == 14;
    DetailResult result;
    Chart::Series average = DetailAuxiliaryLine();

    DetailGrid grid;
    grid.reset(n + 1, 11, input.windowWidth, 60, 12);
    grid.setStandardTitles();
    grid.setTitle(7, QStringLiteral("和值"));
    grid.setTitle(8, QStringLiteral("偏离平均值"));
    grid.colWidths[8] = 80;
    grid.setTitle(9, QStringLiteral("奇和"));
    grid.setTitle(10, QStringLiteral("偶和"));

    // odd and even are sums of reds, not counts. Example: reds 1 2 3 4 5 6 give sum 21, odd 9 and
    // even 12.
    SumBins sumBins{}, oddBins{}, evenBins{};
    long long totalSum = 0, totalOdd = 0, totalPlotted = 0;
    if (line) {
        DetailReservePoints(result.series0, n);
        DetailReservePoints(average, n);
    }
    for (int r = 1; r <= n; ++r) {
        const DrawRecord& draw = input.history.DrawHistory[std::size_t(input.first + r - 1)];
        int sum = 0, odd = 0;
        for (int p = 1; p <= 6; ++p) {
            sum += draw[std::size_t(p)];
            if (draw[std::size_t(p)] % 2 != 0)
                odd += draw[std::size_t(p)];
        }
        const int even = sum - odd;
        countIntoBin(sumBins, sum);
        countIntoBin(oddBins, odd);
        countIntoBin(evenBins, even);
        totalSum += sum;
        totalOdd += odd;
        grid.setStandardCells(r, draw);
        if (line) {
            const int value = kind == 1 ? sum : kind == 12 ? odd : even;
            totalPlotted += value;
            // The label is the period's text of the grid's first column, shared.
            result.series0.points.push_back(DetailDrawPoint(r, value, grid.cell(0, r)));
            // Running mean of the plotted values up to draw r. Example: sums 100 then 110 give 100
            // then 105.
            average.points.push_back(Chart::Point{double(r), double(totalPlotted) / r, QString(), Chart::NoColor});
        }
        grid.setNumber(7, r, sum);
        // 102 is the mean red sum: six reds averaging (1 + 33) / 2 = 17, and 6 × 17 = 102.
        grid.setNumber(8, r, sum - 102);
        grid.setNumber(9, r, odd);
        grid.setNumber(10, r, even);
    }

    QStringList memo;
    memo << QStringLiteral("期数：") + number(n);
    memo << QStringLiteral("红球平均值：") + formatFixed(double(totalSum) / n, 2);
    memo << QStringLiteral("奇数平均值：") + formatFixed(double(totalOdd) / n, 2);
    memo << QStringLiteral("偶数平均值：") + formatFixed(double(totalSum - totalOdd) / n, 2);
    if (!line) {
        const SumBins& bins = kind == 11 ? sumBins : kind == 13 ? oddBins : evenBins;
        memo << QString() << QStringLiteral("\t\t　　　☆图表说明☆")
             << QStringLiteral("横坐标\t\t和值范围\t　出现次数\t所占比例");
        for (int t = 0; t < SumBinCount; ++t) {
            const int count = bins[std::size_t(t)];
            result.series0.points.push_back(DetailCategoryBar(t, count));
            // Labels match countIntoBin's bins, which include their upper end.
            memo << QStringLiteral("　") + number(t) + QStringLiteral("\t\t") + number(10 * t) + QStringLiteral("..") +
                        number(10 * t + 10) + QStringLiteral("\t\t\t") + number(count) + QStringLiteral("\t") +
                        DetailRatio(count, n, 2);
        }
    }

    // The average series is added for every kind, and it is empty for the histogram kinds.
    result.auxiliary.push_back(std::move(average));
    result.grid = std::move(grid);
    result.hint = QStringLiteral("若红球和偏离平均值102太多，会迅速向另一方向调整!");
    result.memo = std::move(memo);
    return result;
}

DetailResult ComputeOddEvenKind(const DetailInput& input, int kind)
{
    const int n = input.drawCount();
    DetailResult result;
    DetailGrid grid = classShareGrid(input, QStringLiteral("奇数"), QStringLiteral("偶数"), QStringLiteral("奇偶差"));
    std::array<int, 7> draws{}; // by odd count
    int oddTotal = 0;
    // Only kinds 3 and 4 get one point per draw (the odd or even count), and kind 5 gets two
    // slices after the loop. Any other kind leaves series0 empty.
    if (kind == 3 || kind == 4)
        DetailReservePoints(result.series0, n);
    for (int r = 1; r <= n; ++r) {
        const DrawRecord& draw = input.history.DrawHistory[std::size_t(input.first + r - 1)];
        int odd = 0;
        for (int p = 1; p <= 6; ++p)
            odd += draw[std::size_t(p)] % 2 != 0 ? 1 : 0;
        const int even = 6 - odd;
        if (kind == 3)
            result.series0.points.push_back(DetailDrawPoint(r, odd, draw[0]));
        else if (kind == 4)
            result.series0.points.push_back(DetailDrawPoint(r, even, draw[0]));
        grid.setStandardCells(r, draw);
        grid.setNumber(7, r, odd);
        grid.setNumber(8, r, even);
        grid.setNumber(9, r, odd - even);
        oddTotal += odd;
        ++draws[std::size_t(odd)];
    }

    // Six reds per draw, the base of the slice and total shares.
    const int balls = 6 * n;
    const int evenTotal = balls - oddTotal;
    if (kind == 5) {
        // Each slice label carries its share of all reds to three decimals.
        result.series0.points.push_back(
            slice(0, oddTotal, QStringLiteral("奇数:") + DetailRatio(oddTotal, balls, 3), VclColor::clRed));
        result.series0.points.push_back(
            slice(1, evenTotal, QStringLiteral("偶数:") + DetailRatio(evenTotal, balls, 3), VclColor::clBlue));
    }

    QStringList memo;
    // 2 × oddTotal − balls equals oddTotal − evenTotal.
    memo << QStringLiteral("期数：") + number(n) + QStringLiteral("\t奇数：") + number(oddTotal) +
                QStringLiteral("\t偶数：") + number(evenTotal) + QStringLiteral("\t总奇偶差：") +
                number(2 * oddTotal - balls);
    memo << QStringLiteral("当前选中期数中：");
    // Pattern "a:b" counts a odd reds.
    const std::array<int, 7> byPattern{draws[6], draws[5], draws[4], draws[3], draws[2], draws[1], draws[0]};
    addPatternLines(memo, QStringLiteral("奇:偶="), byPattern, n);
    addTheoreticalShareLines(memo, QStringLiteral("附《双色球奇偶比概率(理论概率)》："), QStringLiteral("奇:偶="));

    result.grid = std::move(grid);
    result.hint = QStringLiteral("[期数]<=10，[奇偶差]>=8时,奇偶数可能发生偏转!");
    result.memo = std::move(memo);
    return result;
}

DetailResult ComputeSmallBigKind(const DetailInput& input)
{
    const int n = input.drawCount();
    DetailResult result;
    DetailGrid grid =
        classShareGrid(input, QStringLiteral("[1-16]"), QStringLiteral("[17-33]"), QStringLiteral("大小差"));
    std::array<int, 7> draws{}; // by small count
    int smallTotal = 0;
    for (int r = 1; r <= n; ++r) {
        const DrawRecord& draw = input.history.DrawHistory[std::size_t(input.first + r - 1)];
        int small = 0;
        // A red counts as small when ZoneOfNumber puts it in zone 1 of two over 33.
        for (int p = 1; p <= 6; ++p)
            small += ZoneOfNumber(33, draw[std::size_t(p)], 2) == 1 ? 1 : 0;
        const int big = 6 - small;
        grid.setStandardCells(r, draw);
        grid.setNumber(7, r, small);
        grid.setNumber(8, r, big);
        // Column 9 is big − small, the reverse sign of the odd kind's odd − even.
        grid.setNumber(9, r, big - small);
        smallTotal += small;
        ++draws[std::size_t(small)];
    }

    const int balls = 6 * n;
    const int bigTotal = balls - smallTotal;
    result.series0.points.push_back(
        slice(0, smallTotal, QStringLiteral("小区(1-16):") + DetailRatio(smallTotal, balls, 3), VclColor::clRed));
    result.series0.points.push_back(
        slice(1, bigTotal, QStringLiteral("大区(>16):") + DetailRatio(bigTotal, balls, 3), VclColor::clBlue));

    QStringList memo;
    memo << QStringLiteral("期数：") + number(n) + QStringLiteral("\t小号：") + number(smallTotal) +
                QStringLiteral("\t大号：") + number(bigTotal) + QStringLiteral("\t总大小差：") +
                number(balls - 2 * smallTotal);
    memo << QStringLiteral("当前选中期数中：");
    // Pattern "a:b" counts b small reds.
    addPatternLines(memo, QStringLiteral("大:小="), draws, n);
    addTheoreticalShareLines(memo, QStringLiteral("附《双色球大小比概率(理论概率)》："), QStringLiteral("大:小="));

    result.grid = std::move(grid);
    result.hint = QStringLiteral("[期数]<=10，[大小差]>=8时,大小号可能发生偏转!");
    result.memo = std::move(memo);
    return result;
}

DetailResult ComputeThreeZoneKind(const DetailInput& input)
{
    const int n = input.drawCount();
    DetailResult result;
    DetailGrid grid =
        classShareGrid(input, QStringLiteral("[1-11]"), QStringLiteral("[12-22]"), QStringLiteral("[23-33]"));
    int firstTotal = 0, middleTotal = 0;
    for (int r = 1; r <= n; ++r) {
        const DrawRecord& draw = input.history.DrawHistory[std::size_t(input.first + r - 1)];
        std::array<int, 4> zones{}; // index 0: a red outside 1 … 33
        for (int p = 1; p <= 6; ++p)
            ++zones[std::size_t(ZoneOfNumber(33, draw[std::size_t(p)], 3))];
        grid.setStandardCells(r, draw);
        for (int z = 1; z <= 3; ++z)
            grid.setNumber(6 + z, r, zones[std::size_t(z)]);
        firstTotal += zones[1];
        middleTotal += zones[2];
    }

    const int balls = 6 * n;
    // Derived by subtraction, so any red counted in zones[0] lands in this total too.
    const int lastTotal = balls - firstTotal - middleTotal;
    result.series0.points.push_back(
        slice(0, firstTotal, QStringLiteral("小区(1-11):") + DetailRatio(firstTotal, balls, 3), VclColor::clRed));
    result.series0.points.push_back(
        slice(1, middleTotal, QStringLiteral("中区(12-22):") + DetailRatio(middleTotal, balls, 3), VclColor::clGreen));
    result.series0.points.push_back(
        slice(2, lastTotal, QStringLiteral("大区(23-33):") + DetailRatio(lastTotal, balls, 3), VclColor::clBlue));

    QStringList memo;
    memo << QStringLiteral("期数：") + number(n);
    memo << QStringLiteral("[01-11]：") + number(firstTotal) + QStringLiteral("\t概率：") +
                DetailRatio(firstTotal, balls, 2);
    memo << QStringLiteral("[12-22]：") + number(middleTotal) + QStringLiteral("\t概率：") +
                DetailRatio(middleTotal, balls, 2);
    memo << QStringLiteral("[23-33]：") + number(lastTotal) + QStringLiteral("\t概率：") +
                DetailRatio(lastTotal, balls, 2);
    // The fixed chances of one zone getting 0 … 6 reds do not depend on the range.
    memo << QString() << QStringLiteral("附《双色球每区间出号概率(理论概率)》：")
         << QStringLiteral("某个区间出现0个号码的概率：6.74%") << QStringLiteral("某个区间出现1个号码的概率：26.15%")
         << QStringLiteral("某个区间出现2个号码的概率：36.33%") << QStringLiteral("某个区间出现3个号码的概率：22.94%")
         << QStringLiteral("某个区间出现4个号码的概率：6.88%") << QStringLiteral("某个区间出现5个号码的概率：0.92%")
         << QStringLiteral("某个区间出现6个号码的概率：0.04%");

    result.grid = std::move(grid);
    result.hint = QStringLiteral("某时期内出现较少的区间在接下来的几期应该重点关注！");
    result.memo = std::move(memo);
    return result;
}
