/*
 * Turns a range of draws into the blue-ball tab: the grid rows with a summary block, the points of
 * the seven charts and the two running means. The seven chart layouts live in a static table
 * indexed by chart number, and that table serves the names and empty designs. Callers build
 * BluePrefixSums once per history and pass it to FillBlueZone and BlueAverageUpTo, which read the
 * mean of every blue up to a draw from it. The enlarged-chart functions copy a filled chart's
 * series onto x = 1 …, and RebuildEnlargedBlueChart repeats the whole fill from stored period
 * numbers so the copy can follow another history.
 */
#include "stats/blueZone.h"

#include "core/metrics.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <utility>

namespace {

// One row per chart. When fixedAxis is false the left axis is automatic and the min and max are
// not used. A non-null averageTitle gives the design a second series.
struct ChartLayout
{
    const char* name;
    const char* title;
    bool fixedAxis;
    double axisMin;
    double axisMax;
    double increment;
    const char* axisTitle;
    const char* mainTitle;
    const char* averageTitle; // null: one series
};

// The rows must stay in the order of the BlueChart enum, because every lookup indexes this array
// by the chart number.
const std::array<ChartLayout, BlueChartCount> ChartLayouts{{
    {"CT_BlueKLine", "蓝球K线图", true, 0.5, 16.5, 1, "", "蓝球", "K"},
    {"CT_blueYLLine", "遗漏值K线图", false, 0, 0, 1, "", "遗漏值", "平均"},
    {"CT_BlueR4Line", "蓝球除4余数图", false, 0, 0, 1, "余数", "", nullptr},
    {"CT_BlueA4Line", "蓝球四区间图", true, 0.5, 4.5, 0, "区间", "", nullptr},
    {"CT_BluePrimeLine", "蓝球质数图", true, -0.2, 1.2, 0, "0:非质数   1:质数", "", nullptr},
    {"CT_BlueBSLine", "蓝球大小图", true, -0.2, 1.2, 0, "0:小   1:大", "", nullptr},
    {"CT_BlueOELine", "蓝球奇偶图", true, -0.2, 1.2, 0, "0:偶   1:奇", "", nullptr},
}};

// Every series of these charts is a line two pixels wide with visible pointers; only the title and
// colour differ.
Chart::Series lineSeries(const char* title, int color)
{
    Chart::Series series;
    series.kind = Chart::SeriesKind::Line;
    series.title = QString::fromUtf8(title);
    series.color = color;
    series.lineWidth = 2;
    series.pointersVisible = true;
    return series;
}

const QString Odd = QStringLiteral("奇");
const QString Even = QStringLiteral("偶");
const QString Small = QStringLiteral("小");
const QString Big = QStringLiteral("大");
const QString Yes = QStringLiteral("是");
const QString No = QStringLiteral("否");
const QString Share = QStringLiteral("占：");

// Gives count as a fraction of n with three decimals, e.g. 3 of 12 gives the share 0.250. Its only
// caller passes the draw count of a non-empty range, so n is at least 1.
QString share(int count, int n)
{
    return Share + formatFixed(double(count) / n, 3);
}

} // namespace

// chart must lie in 0 … BlueChartCount − 1, as must the chart given to the two functions below.
const char* BlueChartName(int chart)
{
    return ChartLayouts[std::size_t(chart)].name;
}

bool BlueChartHasAverage(int chart)
{
    return ChartLayouts[std::size_t(chart)].averageTitle != nullptr;
}

// The series come out empty; FillBlueZone supplies the points separately.
Chart::Data BlueChartDesign(int chart)
{
    const ChartLayout& layout = ChartLayouts[std::size_t(chart)];
    Chart::Data data;
    data.title = QString::fromUtf8(layout.title);
    data.legendVisible = false;
    data.leftAxis.automatic = !layout.fixedAxis;
    data.leftAxis.min = layout.axisMin;
    data.leftAxis.max = layout.axisMax;
    data.leftAxis.increment = layout.increment;
    data.leftAxis.title = QString::fromUtf8(layout.axisTitle);
    data.series.push_back(lineSeries(layout.mainTitle, BlueZoneLineColor));
    // Only the K line and the omission chart get this second series. It has circle pointers and
    // the average colour.
    if (layout.averageTitle) {
        data.series.push_back(lineSeries(layout.averageTitle, BlueZoneAverageColor));
        data.series.back().pointerStyle = Chart::PointerStyle::Circle;
    }
    return data;
}

int BlueZoneOf(int blue)
{
    return ZoneOfNumber(16, blue, 4);
}

// Entry i + 1 is entry i plus the blue of draw i (column 7 of a record). The sum over draws a … b
// is then sums[b + 1] − sums[a]; e.g. blues 3, 7, 10 give 0, 3, 10, 20.
std::vector<long long> BluePrefixSums(const DrawHistoryData& history)
{
    std::vector<long long> sums(history.DrawHistory.size() + 1, 0);
    for (std::size_t i = 0; i < history.DrawHistory.size(); ++i)
        sums[i + 1] = sums[i] + history.DrawHistory[i][7];
    return sums;
}

// Index i reads entry i + 1, hence the size test against index + 2: a prefix array shorter than
// the history gives 0 instead of reading past its end. With sums 0, 3, 10, 20, the period at index
// 1 gives 10 / 2 = 5.
double BlueAverageUpTo(const DrawHistoryData& history, std::span<const long long> prefixSums, int period)
{
    const int index = history.indexOfPeriod(period);
    if (index < 0 || prefixSums.size() < std::size_t(index) + 2)
        return 0.0;
    return double(prefixSums[std::size_t(index) + 1]) / (index + 1);
}

int BlueZoneDefaultStart(int drawCount)
{
    return drawCount >= 16 ? drawCount - 16 : 0;
}

// e.g. a grid 640 wide gives (640 − 40) / 10 = 60.
int BlueZoneColumnWidth(int gridWidth)
{
    return Round((gridWidth - 40) / 10.0);
}

int BlueZoneColumnColor(int column)
{
    return column % 2 != 0 ? 14941691 : 13171703;
}

BlueZoneFill FillBlueZone(const DrawHistoryData& history, std::span<const long long> prefixSums, int start, int end,
                          int divisor)
{
    BlueZoneFill fill;
    const int count = history.count();
    // After the swap the bounds checks only need start ≥ 0 and end < count.
    if (end < start)
        std::swap(start, end);
    // The prefix sums must cover the whole history, because the per-row mean reads entry k + 1.
    // Any failed check returns an empty fill whose range is left at its default.
    if (count == 0 || start < 0 || end >= count || prefixSums.size() < std::size_t(count) + 1)
        return fill;
    fill.range = {start, end};
    const int n = end - start + 1;
    // Rows hold the title, the n draws and nine summary rows. The summary starts at row m = n + 1,
    // and its last blue-probability row is m + 8 = n + 9.
    fill.rows.assign(std::size_t(n + 10), {});
    for (int c = 0; c < BlueZoneColumns; ++c)
        fill.rows[0][std::size_t(c)] = BlueZoneTitles[c];
    for (auto& series : fill.points)
        series.reserve(std::size_t(n));
    fill.blueMeans.reserve(std::size_t(n));
    fill.omissionMeans.reserve(std::size_t(n));

    // These totals cover only the range. The mean in column 2 uses the prefix sums, so it covers
    // every draw from the start of the history.
    long long omissionSum = 0;
    long long blueSum = 0;
    int odd = 0, small = 0, prime = 0;
    std::array<int, 4> remainders{};
    std::array<int, 5> zones{};
    std::array<int, 17> blues{};
    for (int k = start; k <= end; ++k) {
        const DrawRecord& draw = history.DrawHistory[std::size_t(k)];
        const int b = draw[7];
        const int period = draw[0];
        // A blue outside 1 … 16 still counts towards the sums and the parity, size and prime
        // tallies. It reads omission 0 and is left out of the per-blue counts.
        const bool validBlue = b >= 1 && b <= 16;
        const int o =
            validBlue ? history.OmissionTable[std::size_t(k)][std::size_t(DrawHistoryData::blueOmissionColumn(b))] : 0;
        const int x = k - start;
        const int r = x + 1;
        omissionSum += o;
        blueSum += b;
        const bool isOdd = b % 2 != 0;
        const bool isSmall = b <= 8;
        const bool isPrime = IsPrimeNumber(b);
        const int zone = BlueZoneOf(b);
        odd += isOdd;
        small += isSmall;
        prime += isPrime;
        // Adding 4 before the second % keeps the index in 0 … 3 even for a negative blue, since %
        // in C++ keeps the sign of the dividend.
        ++remainders[std::size_t(((b % 4) + 4) % 4)];
        if (zone >= 1)
            ++zones[std::size_t(zone)];
        if (validBlue)
            ++blues[std::size_t(b)];

        // Column 2 holds the mean from the history's first draw up to draw k, and column 3 holds
        // the blue minus it. For example, with sums 0, 3, 10, 20 and k = 2, the mean is 20 / 3 ≈
        // 6.67; a blue of 10 then shows a difference of 3.33.
        const double mean = double(prefixSums[std::size_t(k) + 1]) / (k + 1);
        const QString label = QString::number(period);
        auto& row = fill.rows[std::size_t(r)];
        row[0] = label;
        row[1] = QString::number(b);
        row[2] = formatFixed(mean, 2);
        row[3] = formatFixed(b - mean, 2);
        row[4] = isOdd ? Odd : Even;
        row[5] = isSmall ? Small : Big;
        row[6] = QString::number(b % 4);
        row[7] = QString::number(zone);
        row[8] = isPrime ? Yes : No;
        row[9] = QString::number(o);

        // Main-series points start at x = 0 for the range's first draw, use the period as label
        // and share the line colour.
        const auto add = [&](int chart, double y) {
            fill.points[std::size_t(chart)].push_back({double(x), y, label, BlueZoneLineColor});
        };
        add(BlueOmissionLine, o);
        // Each running mean covers only the range so far: after r draws it is the range's total
        // divided by r.
        fill.omissionMeans.push_back({double(x), double(omissionSum) / r, QString(), Chart::NoColor});
        add(BlueKLine, b);
        fill.blueMeans.push_back({double(x), double(blueSum) / r, QString(), Chart::NoColor});
        add(BlueBigSmallLine, isSmall ? 0 : 1);
        add(BlueOddEvenLine, isOdd ? 1 : 0);
        // A divisor below 1 puts 0 on the chart rather than dividing by it.
        add(BlueRemainderLine, divisor >= 1 ? b % divisor : 0);
        add(BluePrimeLine, isPrime ? 1 : 0);
        add(BlueZoneLine, zone);
    }

    const int even = n - odd;
    const int big = n - small;
    // m is the first summary row, straight after the last draw row n.
    const int m = n + 1;
    const auto cell = [&fill](int column, int row) -> QString& {
        return fill.rows[std::size_t(row)][std::size_t(column)];
    };
    cell(0, m) = QStringLiteral(" 统　计");
    cell(1, m) = QStringLiteral("期数：");
    cell(2, m) = QString::number(n);
    cell(1, m + 1) = QStringLiteral("奇：") + QString::number(odd);
    cell(1, m + 2) = QStringLiteral("偶：") + QString::number(even);
    cell(1, m + 3) = QStringLiteral("奇偶差：") + QString::number(odd - even);
    cell(2, m + 1) = QStringLiteral("小：") + QString::number(small);
    cell(2, m + 2) = QStringLiteral("大：") + QString::number(big);
    cell(2, m + 3) = QStringLiteral("大小差：") + QString::number(big - small);
    // Rows m … m + 3 list remainders 0 … 3 of a division by 4, whatever divisor the chart uses, in
    // columns 3–4. Zones 1 … 4 go in columns 5–6, each count followed by its share.
    for (int k = 1; k <= 4; ++k) {
        cell(3, m + k - 1) = QStringLiteral("余数[") + QString::number(k - 1) + QStringLiteral("]：") +
                             QString::number(remainders[std::size_t(k - 1)]);
        cell(4, m + k - 1) = share(remainders[std::size_t(k - 1)], n);
        cell(5, m + k - 1) = QStringLiteral("区间[") + QString::number(k) + QStringLiteral("]：") +
                             QString::number(zones[std::size_t(k)]);
        cell(6, m + k - 1) = share(zones[std::size_t(k)], n);
    }
    cell(7, m) = QStringLiteral("质数：");
    cell(7, m + 1) = QStringLiteral("非质数：");
    cell(7, m + 2) = QStringLiteral("质数差：");
    cell(7, m + 3) = QStringLiteral("平均遗漏：");
    cell(8, m) = QString::number(prime);
    cell(8, m + 1) = QString::number(n - prime);
    // 2·prime − n equals the prime count minus the non-prime count.
    cell(8, m + 2) = QString::number(2 * prime - n);
    cell(8, m + 3) = formatFixed(double(omissionSum) / n, 2);
    cell(1, m + 4) = QStringLiteral("蓝球概率");
    // Blue b goes to row m + 5 + (b − 1) / 4 and to column 2·((b − 1) mod 4) + 1, with its share
    // in the next column. For example, blue 6 lands in row m + 6, columns 3 and 4.
    for (int b = 1; b <= 16; ++b) {
        const int row = m + 5 + (b - 1) / 4;
        const int column = 2 * ((b - 1) % 4) + 1;
        cell(column, row) = QStringLiteral("蓝球[") + QString::number(b) + QStringLiteral("]:") +
                            QString::number(blues[std::size_t(b)]);
        cell(column + 1, row) = share(blues[std::size_t(b)], n);
    }
    return fill;
}

QString BlueRemainderTitle(int divisor)
{
    return QStringLiteral("蓝球除") + QString::number(divisor) + QStringLiteral("余数图");
}

// e.g. divisor 4 gives 3.5, half a unit above the largest remainder, 3.
double BlueRemainderAxisMax(int divisor)
{
    return divisor - 0.5;
}

// The K line's y values are reduced again, so a divisor change needs no new fill. x restarts at 1
// here, while FillBlueZone starts at 0.
std::vector<Chart::Point> BlueRemainderPoints(const std::vector<Chart::Point>& blueLine, int divisor)
{
    std::vector<Chart::Point> points;
    points.reserve(blueLine.size());
    for (std::size_t k = 1; k <= blueLine.size(); ++k) {
        const int value = static_cast<int>(blueLine[k - 1].y);
        points.push_back(
            {double(k), double(divisor >= 1 ? value % divisor : 0), blueLine[k - 1].label, BlueZoneLineColor});
    }
    return points;
}

// section(…, 0, 0) keeps the text before the first newline.
EnlargedBlueChart BuildEnlargedBlueChart(int chart, const QString& sourceTitle,
                                         const std::vector<Chart::Point>& sourceMain,
                                         const std::vector<Chart::Point>& sourceAverage, std::size_t kLineCount)
{
    EnlargedBlueChart result;
    if (chart == BlueKLine)
        result.caption = QStringLiteral("蓝球K线图");
    else if (chart == BlueOmissionLine)
        result.caption = QStringLiteral("蓝球遗漏值K线图");
    else
        result.caption = sourceTitle.section(QLatin1Char('\n'), 0, 0);
    const bool average = BlueChartHasAverage(chart);
    // Points are copied only while the source has them, so a source shorter than kLineCount gives
    // a shorter series. series2 stays empty for one-series charts.
    for (std::size_t k = 1; k <= kLineCount; ++k) {
        if (k <= sourceMain.size())
            result.series1.push_back({double(k), sourceMain[k - 1].y, sourceMain[k - 1].label, BlueZoneLineColor});
        if (average && k <= sourceAverage.size())
            result.series2.push_back(
                {double(k), sourceAverage[k - 1].y, sourceAverage[k - 1].label, BlueZoneAverageColor});
    }
    return result;
}

EnlargedBlueChart RebuildEnlargedBlueChart(const DrawHistoryData& history, const EnlargedBlueSource& source)
{
    // start and end may come out in either order, because FillBlueZone swaps them. The prefix sums
    // are rebuilt for this history, since they must cover all of its draws.
    int start = history.indexOfPeriod(source.startPeriod);
    int end = history.indexOfPeriod(source.endPeriod);
    if (start < 0)
        start = BlueZoneDefaultStart(history.count());
    if (end < 0)
        end = history.count() - 1;
    const std::vector<long long> sums = BluePrefixSums(history);
    const BlueZoneFill fill = FillBlueZone(history, sums, start, end, source.divisor);
    // A static empty vector keeps the reference below valid for the charts without a running mean.
    static const std::vector<Chart::Point> none;
    const std::vector<Chart::Point>& average = source.chart == BlueKLine          ? fill.blueMeans
                                               : source.chart == BlueOmissionLine ? fill.omissionMeans
                                                                                  : none;
    return BuildEnlargedBlueChart(source.chart, source.sourceTitle, fill.points[std::size_t(source.chart)], average,
                                  fill.points[BlueKLine].size());
}
