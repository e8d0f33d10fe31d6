#pragma once

#include "analysis/rangeShortcut.h"
#include "core/DrawHistory.h"
#include "platform/ChartData.h"

#include <QString>
#include <QStringList>

#include <array>
#include <span>
#include <vector>

// The tab 捕蓝特区: the blue's attributes per draw of a range with summary rows, and seven charts of the
// blue's value, omission, remainder, zone, primality, size and parity.

inline const QString BlueZoneDoneStatus = QStringLiteral("蓝球图表更新完成!");
inline const QStringList BlueZoneTitles{QStringLiteral("期号"),  QStringLiteral("蓝球"), QStringLiteral("平均值"),
                                        QStringLiteral("差值"),  QStringLiteral("奇偶"), QStringLiteral("大小"),
                                        QStringLiteral("余数"),  QStringLiteral("区间"), QStringLiteral("是否质数"),
                                        QStringLiteral("遗漏值")};
constexpr int BlueZoneColumns = 10;
constexpr int BlueZoneFirstColumnWidth = 55;
constexpr int BlueZoneLineColor = 0xFF0000;    // the main series and every point of it
constexpr int BlueZoneAverageColor = 0x008000; // the running means

// The seven charts in the order of their handlers.
enum BlueChart {
    BlueKLine = 0,
    BlueOmissionLine,
    BlueRemainderLine,
    BlueZoneLine,
    BluePrimeLine,
    BlueBigSmallLine,
    BlueOddEvenLine,
    BlueChartCount
};

// objectName, design title and axes of each chart, with its one or two series (no points).
const char* BlueChartName(int chart);
Chart::Data BlueChartDesign(int chart);
bool BlueChartHasAverage(int chart);

// Blue attributes: 1 … 4 small, 5 … 8 zone 2, 9 … 12 zone 3, 13 … 16 zone 4; big from 9.
int BlueZoneOf(int blue);

// Sums of the blues of draws 0 … i − 1 at index i (count + 1 entries), built once per history.
std::vector<long long> BluePrefixSums(const DrawHistoryData& history);
// Mean of the blues of every draw up to and including the draw of period; 0 when no draw has that period.
double BlueAverageUpTo(const DrawHistoryData& history, std::span<const long long> prefixSums, int period);

// The item 16 from the end of a period list of drawCount items (the first when there are fewer).
int BlueZoneDefaultStart(int drawCount);
// Width of the columns after the first for a grid of that width.
int BlueZoneColumnWidth(int gridWidth);
// Colour of a column: odd indexes $00E3FDFB, even ones $00C8FBF7.
int BlueZoneColumnColor(int column);

struct BlueZoneFill
{
    DrawRange range; // lower index first; invalid when there is nothing to show
    // rows[r][c]: row 0 the titles, rows 1 … N the draws, rows N + 1 … N + 9 the summary.
    std::vector<std::array<QString, BlueZoneColumns>> rows;
    // Series 0 of each chart (x from 0 at the range's first draw, label the period, blue) and series 1 of
    // the K line and of the omission chart (the running means, unlabelled, in the series' colour).
    std::array<std::vector<Chart::Point>, BlueChartCount> points;
    std::vector<Chart::Point> blueMeans;
    std::vector<Chart::Point> omissionMeans;
};

// The draws start … end in either order; divisor (2 … 15) is the remainder chart's. An empty history, or
// an index outside it, gives an empty fill.
BlueZoneFill FillBlueZone(const DrawHistoryData& history, std::span<const long long> prefixSums, int start, int end,
                          int divisor);

// The remainder chart after a divisor change: title, left-axis maximum and the K line's blues mod divisor at
// x = 1 … with their labels.
QString BlueRemainderTitle(int divisor);
double BlueRemainderAxisMax(int divisor);
std::vector<Chart::Point> BlueRemainderPoints(const std::vector<Chart::Point>& blueLine, int divisor);

// The enlarged copy of a chart: caption (the K line and the omission chart have their own, the others the
// first line of the chart's title), its main series and, for the two-series charts, the running mean, at
// x = 1 … over the K line's point count.
struct EnlargedBlueChart
{
    QString caption;
    std::vector<Chart::Point> series1; // blue
    std::vector<Chart::Point> series2; // green, empty for one-series charts
};
EnlargedBlueChart BuildEnlargedBlueChart(int chart, const QString& sourceTitle,
                                         const std::vector<Chart::Point>& sourceMain,
                                         const std::vector<Chart::Point>& sourceAverage, std::size_t kLineCount);

// What an enlarged chart was copied from, so that it can be made again over another history: the chart, the
// source chart's title, the tab's range as period numbers and the remainder chart's divisor.
struct EnlargedBlueSource
{
    int chart = BlueKLine;
    QString sourceTitle;
    int startPeriod = 0;
    int endPeriod = 0;
    int divisor = 4;
};
// The enlarged chart over history, its range found by the periods; a period the history lacks gives way to
// the tab's own choice (the 16th draw from the end, the last draw).
EnlargedBlueChart RebuildEnlargedBlueChart(const DrawHistoryData& history, const EnlargedBlueSource& source);
