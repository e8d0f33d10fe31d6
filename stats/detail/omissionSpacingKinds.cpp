/*
 * Builds the detail results for the kinds that read the reds' omissions, the gaps between
 * consecutive reds, the dispersion and skew values, and how many draws in a row each red repeated.
 * ComputeOmissionKind indexes the history directly by input.first + i and reads the OmissionTable
 * row before each draw. The other functions go through input.draw(r). Each function fills a
 * DetailGrid, series0 and any auxiliary lines, then the hint and memo. Texts that repeat from row
 * to row are coded through DetailSharedTexts. The anonymous helpers format numbers, test the red
 * range 1 … 33 and lay out the dispersion and skew count tables.
 */
#include "stats/detail/omissionSpacingKinds.h"

#include "analysis/groups/numberAnalysis.h"
#include "core/metrics.h"
#include "platform/Rounding.h"
#include "platform/VclColor.h"
#include "platform/lastingTexts.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

QString number(long long value)
{
    // Values within ±999 go through AnalysisNumberText; larger ones fall back to QString::number.
    return value >= -999 && value <= 999 ? AnalysisNumberText(int(value)) : QString::number(value);
}

bool isRed(int x)
{
    // Only numbers 1 … 33 pass, which keeps lookups inside the omission columns and the 34-entry
    // arrays below.
    return x >= 1 && x <= 33;
}

// Values 0 … 27 of the dispersion and the skew; other values are not counted.
constexpr int DistributionSize = 28;
using Distribution = std::array<int, DistributionSize>;

// Entries v, count and share from `from` to 27, four to a line joined by "‖" and a tab; the unfinished last
// line is added as it stands, empty when the entries fill their lines.
void addDistributionTable(QStringList& memo, const Distribution& counts, int from, int n)
{
    QString line;
    int entries = 0;
    for (int v = from; v < DistributionSize; ++v) {
        const int count = counts[std::size_t(v)];
        line += number(v) + QLatin1Char('\t') + number(count) + QLatin1Char('\t') + DetailRatio(count, n, 2);
        // Every entry except the fourth of a line is followed by the separator, and the fourth
        // closes the line. With from = 3, the 25 entries make six full lines plus a last line of
        // one entry ending in the separator. With from = 0, the 28 entries fill seven lines, and
        // an empty line follows them.
        if (++entries < 4) {
            line += QStringLiteral("‖\t");
        } else {
            memo << line;
            line.clear();
            entries = 0;
        }
    }
    memo << line;
}

} // namespace

// Kind 24 plots, per draw, how many reds had an omission of 4 or less, against a reference line at
// 3. Any other kind plots the sum of the reds' omissions against 25.
DetailResult ComputeOmissionKind(const DetailInput& input, int kind)
{
    const int n = input.drawCount();
    const bool hotCount = kind == 24;
    const double reference = hotCount ? 3 : 25;
    DetailResult result;
    Chart::Series referenceLine = DetailAuxiliaryLine();
    DetailGrid grid;
    grid.reset(n + 1, 12, input.windowWidth, 110, 12);
    grid.setStandardTitles();
    grid.setTitle(7, QStringLiteral("0-4间隔"));
    grid.colWidths[7] = 65;
    grid.setTitle(8, QStringLiteral("0-4总数"));
    grid.colWidths[8] = grid.defaultColWidth + 10;
    grid.setTitle(9, QStringLiteral("总间隔"));
    grid.setTitle(10, QStringLiteral("差值"));
    grid.setTitle(11, QStringLiteral("平均值"));

    std::array<int, 5> hot{}; // drawn reds by omission 0 … 4
    DetailReservePoints(result.series0, n);
    DetailReservePoints(referenceLine, n);
    // The cells' texts repeat from row to row (a red with its omission, the run of small omissions, the
    // average): each is made once and its code shared, so a long range makes no text per cell.
    DetailSharedTexts redOmissions(grid), recents(grid), averages(grid);
    // The loop index is 0-based: grid rows are i + 1, and chart points sit at x = i.
    for (int i = 0; i < n; ++i) {
        const int index = input.first + i;
        const DrawRecord& draw = input.history.DrawHistory[std::size_t(index)];
        // OmissionTable row `index` is the state before the draw.
        const auto& before = input.history.OmissionTable[std::size_t(index)];
        int total = 0, recentCount = 0;
        qint64 recentKey = 0; // the small omissions in order, a digit 1 … 5 each
        for (int p = 1; p <= 6; ++p) {
            const int x = draw[std::size_t(p)];
            // A number outside 1 … 33 has no omission column, so it counts as omission 0.
            const int v = isRed(x) ? before[std::size_t(DrawHistoryData::redOmissionColumn(x))] : 0;
            // The key puts the red in the high 32 bits and the omission in the low 32, so each
            // distinct pair is made into text once.
            grid.setCode(p, i + 1, redOmissions.code(qint64(x) << 32 | quint32(v), [x, v] {
                return number(x) + QStringLiteral("·") + number(v);
            }));
            total += v;
            if (v <= 4) {
                // Each small omission becomes the base-6 digit v + 1, which keeps the order and
                // separates omission 0 from no entry. Omissions 0 then 3 give 1 * 6 + 4 = 10.
                recentKey = recentKey * 6 + v + 1;
                ++recentCount;
                ++hot[std::size_t(v)];
            }
        }
        const int value = hotCount ? recentCount : total;
        // The period's text is made once, for the grid and the point's label.
        grid.setCell(0, i + 1, LastingNumberText(draw[0]));
        result.series0.points.push_back(Chart::Point{double(i), double(value), grid.cell(0, i + 1), VclColor::clRed});
        referenceLine.points.push_back(Chart::Point{double(i), reference, QString(), Chart::NoColor});
        grid.setCode(7, i + 1, recents.code(recentKey, [recentKey] {
            QString recent;
            // Decoding peels base-6 digits from the last. For 10, 4 - 1 = 3 comes first, then 1 -
            // 1 = 0 is prepended, so the text reads " 0 3".
            for (qint64 key = recentKey; key > 0; key /= 6)
                recent.prepend(QLatin1Char(' ') + number(key % 6 - 1));
            return recent;
        }));
        grid.setNumber(8, i + 1, recentCount);
        grid.setNumber(9, i + 1, total);
        // 差值 is the total omission less 25, the figure the hint gives.
        grid.setNumber(10, i + 1, total - 25);
        // The average depends only on the total, so the total alone is its key.
        grid.setCode(11, i + 1, averages.code(total, [total] { return formatFixed(total / 6.0, 2); }));
    }

    QStringList memo{QStringLiteral("若某期中出现间隔小于等于4的数远偏离3，下期可能向反方向逆转！"),
                     QStringLiteral("若连续几期的总间隔数都大于或小于25，则下一期出现逆转的可能性非常大！"),
                     QStringLiteral("若某期的总间隔数远大于25或远小于25，则下一期出现逆转的可能性非常大！")};
    if (hotCount) {
        memo << QString() << QStringLiteral("统计期数：") + number(n) + QStringLiteral("\t在统计期内：");
        for (int k = 0; k <= 4; ++k)
            memo << QStringLiteral("间隔为[") + number(k) + QStringLiteral("]的号码共出现了") +
                        number(hot[std::size_t(k)]) + QStringLiteral("个。");
        memo << QStringLiteral("提示：上面统计结果中出现最少的间隔可能下期会出现的比较多！") << QString();
        const DrawRecord& last = input.history.DrawHistory[std::size_t(input.last)];
        memo << QStringLiteral("截止到") + number(last[0]) + QStringLiteral("：");
        // Row last + 1 is the state after the range's last draw, whichever draws follow it.
        const auto& after = input.history.OmissionTable[std::size_t(input.last + 1)];
        for (int k = 0; k <= 4; ++k) {
            QString line = QStringLiteral("间隔为[") + number(k) + QStringLiteral("]的号码有：");
            // Lists, in number order, every red whose omission after the range equals k.
            for (int x = 1; x <= 33; ++x)
                if (after[std::size_t(DrawHistoryData::redOmissionColumn(x))] == k)
                    line += QLatin1Char(' ') + number(x);
            memo << line;
        }
    }

    result.auxiliary.push_back(std::move(referenceLine));
    result.grid = std::move(grid);
    result.hint = QStringLiteral("据统计，平均每期有3个间隔0-4的号码；总间隔数为25。");
    result.memo = std::move(memo);
    return result;
}

// For each draw: the differences of consecutive reds, their smallest, largest and sum. series0
// plots the sum, and two auxiliary lines plot the smallest and largest.
DetailResult ComputeGapKind(const DetailInput& input)
{
    const int n = input.drawCount();
    DetailResult result;
    Chart::Series smallest = DetailAuxiliaryLine();
    Chart::Series largest = DetailAuxiliaryLine();
    DetailGrid grid;
    grid.reset(n + 3, 12, input.windowWidth, 80, 12);
    grid.setStandardTitles();
    grid.setTitle(7, QStringLiteral("间距模式"));
    grid.colWidths[7] = 60;
    grid.setTitle(8, QStringLiteral("最小"));
    grid.setTitle(9, QStringLiteral("最大"));
    grid.setTitle(10, QStringLiteral("间距和"));
    grid.setTitle(11, QStringLiteral("平均值"));

    long long smallestTotal = 0, largestTotal = 0, sumTotal = 0;
    for (Chart::Series* series : {&result.series0, &smallest, &largest})
        DetailReservePoints(*series, n);
    for (int r = 1; r <= n; ++r) {
        const DrawRecord& draw = input.draw(r);
        const std::span<const int> reds = DetailReds(draw);
        QString pattern;
        pattern.reserve(15);
        for (std::size_t p = 1; p < reds.size(); ++p) {
            pattern += QLatin1Char(' ');
            // Differences are taken from the reds as stored. For 02 10 19 22 24 32 the pattern is
            // 8 9 3 2 8.
            pattern += number(reds[p] - reds[p - 1]);
        }
        const int sum = GapSum(reds), least = MinGap(reds), most = MaxGap(reds);
        // The period's text of the grid, shared by the three points' labels.
        grid.setStandardCells(r, draw);
        const QString period = grid.cell(0, r);
        result.series0.points.push_back(DetailDrawPoint(r, sum, period));
        smallest.points.push_back(Chart::Point{double(r), double(least), period, VclColor::clTeal});
        largest.points.push_back(Chart::Point{double(r), double(most), period, VclColor::clGreen});
        smallestTotal += least;
        largestTotal += most;
        sumTotal += sum;
        grid.setCell(7, r, pattern);
        grid.setNumber(8, r, least);
        grid.setNumber(9, r, most);
        grid.setNumber(10, r, sum);
        // 平均值 divides by 5, the number of gaps in a six-red draw.
        grid.setCell(11, r, formatFixed(sum / 5.0, 1));
    }
    grid.setCell(0, n + 1, QStringLiteral("合　计"));
    grid.setNumber(8, n + 1, smallestTotal);
    grid.setNumber(9, n + 1, largestTotal);
    grid.setNumber(10, n + 1, sumTotal);
    // The total row's 平均值 is the summed gap sums over five. The next row also divides by n, giving
    // the mean per gap per draw.
    grid.setCell(11, n + 1, formatFixed(double(sumTotal) / 5, 1));
    grid.setCell(0, n + 2, QStringLiteral("平均值"));
    grid.setCell(8, n + 2, formatFixed(double(smallestTotal) / n, 2));
    grid.setCell(9, n + 2, formatFixed(double(largestTotal) / n, 2));
    grid.setCell(10, n + 2, formatFixed(double(sumTotal) / n, 2));
    grid.setCell(11, n + 2, formatFixed(double(sumTotal) / n / 5, 2));

    result.auxiliary.push_back(std::move(smallest));
    result.auxiliary.push_back(std::move(largest));
    result.grid = std::move(grid);
    result.chartHint = QStringLiteral("红线：总间距趋势\r\n青线：最小间距趋势\r\n绿线：最大间距趋势");
    result.hint = QStringLiteral("开奖号码的平均间距应在5左右!");
    result.memo = QStringList{QStringLiteral("号码间距指两个号码之间的差值!"),
                              QStringLiteral("一组开奖号码中出现间距1，表明该组号码中有自然连号!"),
                              QStringLiteral("一组开奖号码中出现间距2，表明该组号码中有奇数/偶数连号!"),
                              QStringLiteral("在投注时，号码的平均间距应该在5左右，同时要多关注连号!")};
    return result;
}

// Kind 29 uses Dispersion, kind 30 uses SkewFromPreviousDraw with the history and the period, and
// any other kind uses Dispersion2. Only kinds 29 and 30 write the count table.
DetailResult ComputeDispersionKind(const DetailInput& input, int kind)
{
    const int n = input.drawCount();
    DetailResult result;
    DetailGrid grid;
    grid.reset(n + 1, 8, input.windowWidth, 80, 8);
    grid.setStandardTitles();
    grid.setTitle(7, kind == 29   ? QStringLiteral("散度一")
                     : kind == 30 ? QStringLiteral("偏度")
                                  : QStringLiteral("散度二"));

    Distribution counts{};
    DetailReservePoints(result.series0, n);
    for (int r = 1; r <= n; ++r) {
        const DrawRecord& draw = input.draw(r);
        const std::span<const int> reds = DetailReds(draw);
        const int value = kind == 29   ? Dispersion(reds)
                          : kind == 30 ? SkewFromPreviousDraw(input.history, draw[0], reds)
                                       : Dispersion2(reds);
        grid.setStandardCells(r, draw);
        grid.setNumber(7, r, value);
        result.series0.points.push_back(DetailDrawPoint(r, value, grid.cell(0, r)));
        // Values outside 0 … 27 are still plotted and shown, but they are not counted.
        if (value >= 0 && value < DistributionSize)
            ++counts[std::size_t(value)];
    }

    QStringList memo;
    if (kind == 29) {
        result.hint = QStringLiteral("散度(一)为5、6、7、8、9的号码是最常见的!");
        memo << QStringLiteral("散度(一)：33枚红球号码与6枚中奖号码之差(以结果的绝对值为基准)的最小值中的最大一个。")
             << QStringLiteral("散度(一)值越大，说明号码的集中程序越高；散度值(一)越小，说明号码越分散!")
             << QStringLiteral("理论上，双色球的最大散度(一)是27，最小散度(一)是3。") << QString()
             << QStringLiteral("散度\t次数\t比例‖\t散度\t次数\t比例‖\t散度\t次数\t比例‖\t散度\t次数\t比例");
        // The dispersion table starts at 3 and the skew table at 0, the minima the memo states.
        addDistributionTable(memo, counts, 3, n);
    } else if (kind == 30) {
        result.hint = QStringLiteral("偏度为3、4、5、6、7的号码是最常见的!");
        memo << QStringLiteral("偏度：本期6个号码与上期6个号码之差的绝对值(6个)的最小值(6个)中最大的一个。")
             << QStringLiteral("偏度值越大，说明该期号码与上期号码的整体偏离程序越大；")
             << QStringLiteral("偏度值越小，说明该期号码与上期号码的整体偏离程序越小。")
             << QStringLiteral("理论上，双色球的最大偏度是27，最小偏度是0(即两期的开奖号码相同)。") << QString()
             << QStringLiteral("偏度\t次数\t比例‖\t偏度\t次数\t比例‖\t偏度\t次数\t比例‖\t偏度\t次数\t比例");
        addDistributionTable(memo, counts, 0, n);
    } else {
        result.hint = QString();
        memo << QStringLiteral("散度(二)：单注所有号码与当前号码之差(以结果的绝对值为准)的最小值中的最大的一个。")
             << QString() << QString();
    }

    result.grid = std::move(grid);
    result.memo = std::move(memo);
    return result;
}

// For each red, counts the runs of consecutive draws that held it, by length, with lengths of five
// or more counted together. DHR is the number of one-draw runs over the number of longer runs.
DetailResult ComputeDHRKind(const DetailInput& input)
{
    constexpr int LongestRun = 5; // runs of five draws or more count together
    const int n = input.drawCount();
    // runs[x][k]: runs of number x that lasted k draws (k = 1 … 5).
    std::array<std::array<int, LongestRun + 1>, 34> runs{};
    std::array<int, 34> open{};
    const auto close = [&](int x) {
        // A run is counted only when it ends: at the first draw without the red, or after the
        // range.
        if (open[std::size_t(x)] > 0)
            ++runs[std::size_t(x)][std::size_t(std::min(open[std::size_t(x)], LongestRun))];
        open[std::size_t(x)] = 0;
    };
    for (int r = 1; r <= n; ++r) {
        std::array<bool, 34> drawn{};
        for (int x : DetailReds(input.draw(r)))
            if (isRed(x))
                drawn[std::size_t(x)] = true;
        for (int x = 1; x <= 33; ++x) {
            if (drawn[std::size_t(x)])
                ++open[std::size_t(x)];
            else
                close(x);
        }
    }
    // Closes every run still open at the end of the range, so that the last draws count.
    for (int x = 1; x <= 33; ++x)
        close(x);

    DetailResult result;
    DetailGrid grid;
    // 34 rows: the title row, then one row for each red 1 … 33.
    grid.reset(34, 7, input.windowWidth, 80, 7);
    grid.setTitle(0, QStringLiteral("号码"));
    grid.colWidths[0] = 40;
    grid.setTitle(1, QStringLiteral("只出现1期"));
    for (int k = 2; k <= LongestRun; ++k)
        grid.setTitle(k, QStringLiteral("连续出现") + number(k) + QStringLiteral("期"));
    grid.setTitle(6, QStringLiteral("DHR"));

    long long singles = 0, repeated = 0;
    for (int x = 1; x <= 33; ++x) {
        const auto& c = runs[std::size_t(x)];
        grid.setNumber(0, x, x);
        for (int k = 1; k <= LongestRun; ++k)
            grid.setCell(k, x, c[std::size_t(k)] == 0 ? QStringLiteral("-") : number(c[std::size_t(k)]));
        const int b = c[2] + c[3] + c[4] + c[5];
        // With no run longer than one, the denominator becomes 1 and DHR equals the single-run
        // count. c = {_, 4, 2, 1, 0, 0} gives 4 / 3, shown as 1.33.
        const double dhr = double(c[1]) / (b == 0 ? 1 : b);
        grid.setCell(6, x, formatFixed(dhr, 2));
        result.series0.points.push_back(DetailCategoryBar(x, dhr));
        singles += c[1];
        repeated += b;
    }
    // The average line is the pooled ratio over all reds, not the mean of the 33 ratios.
    const double average = double(singles) / double(repeated == 0 ? 1 : repeated);
    Chart::Series averageLine = DetailAuxiliaryLine();
    for (int x = 1; x <= 33; ++x)
        averageLine.points.push_back(Chart::Point{double(x), average, QString(), VclColor::clBlue});

    result.auxiliary.push_back(std::move(averageLine));
    result.grid = std::move(grid);
    result.hint = QStringLiteral("DHR分析必须使用尽可能长的统计周期才有意义!");
    result.memo = QStringList{QStringLiteral("统计期数：") + number(n),
                              QStringLiteral("　平均值：") + formatFixed(average, 2), QStringLiteral("DHR选号技巧："),
                              QStringLiteral("本期6个开奖号码中，DHR值越小，下期出现的可能性就越高!"),
                              QStringLiteral("本期6个开奖号码中，DHR值小于平均值的，都是下期比较可能出现的号码。")};
    return result;
}
