#pragma once

#include "core/DrawHistory.h"
#include "platform/ChartData.h"

#include <QString>
#include <QStringList>

#include <vector>

// The tab 号码趋势: one ball's value and one attribute of it over the whole history, shown through a window
// of the latest draws that a scroll bar moves, with a running average of the visible values.

// Items of the ball choice (item 6 keeps its leading blank) and of the attribute choice, in their order.
inline const QStringList TrendBallItems{QStringLiteral("红球一"), QStringLiteral("红球二"), QStringLiteral("红球三"),
                                        QStringLiteral("红球四"), QStringLiteral("红球五"), QStringLiteral("红球六"),
                                        QStringLiteral(" 蓝球")};
inline const QStringList TrendAttributeItems{QStringLiteral("大小"), QStringLiteral("奇偶"), QStringLiteral("质数"),
                                             QStringLiteral("遗漏"), QStringLiteral("振幅"), QStringLiteral("余数"),
                                             QStringLiteral("区间")};
// Items of the window-size choice: 30 … 100 draws, then all.
inline const QStringList TrendWindowItems{QStringLiteral("30"), QStringLiteral("40"),  QStringLiteral("50"),
                                          QStringLiteral("60"), QStringLiteral("70"),  QStringLiteral("80"),
                                          QStringLiteral("90"), QStringLiteral("100"), QStringLiteral("All")};
inline const QString TrendZoneHint = QStringLiteral("分区规则：号码平均分取整数，余数从大区间往小区间各加1。");

constexpr int TrendBlueBall = 6;
enum TrendAttribute {
    TrendBigSmall = 0,
    TrendOddEven,
    TrendPrime,
    TrendOmission,
    TrendAmplitude,
    TrendRemainder,
    TrendZone
};
// Series colours: the values in red, the attributes in blue, the average line dark green.
constexpr int TrendValueColor = 0x0000FF;
constexpr int TrendAttributeColor = 0xFF0000;
constexpr int TrendAverageColor = 35840;

// The value chart CT_Lines (left axis fixed 0.5 … 33.5 for every ball; series "Red1" the values with marks,
// "Red2" the average line, inactive until drawn) and the attribute chart CT_LinesA (automatic axes, step 1,
// series "Red1"), without points.
Chart::Data TrendValueChart();
Chart::Data TrendAttributeChart();

// The value of ball (0 … 5: the red at that stored position, 6: the blue) in draw index.
int TrendBallValue(const DrawHistoryData& history, int ball, int index);
// The attribute of that value; divisor is the 余数 choice, zoneCount the 区间 choice. The first draw has
// amplitude 0; a divisor below 1 gives 0.
int TrendAttributeValue(const DrawHistoryData& history, int ball, int attribute, int index, int divisor, int zoneCount);

// "红球一－大小趋势分析": the ball item, "－", the attribute item, "趋势分析".
QString TrendTitle(int ball, int attribute);

struct TrendPoints
{
    QString title;
    std::vector<Chart::Point> values;     // x = draw index + 1, y = the ball, label = period, red
    std::vector<Chart::Point> attributes; // same x and labels, y = the attribute, blue
    bool setsZoneHint = false;            // the 区间 chart of a red: the 区间 choice gets TrendZoneHint
};

// Both charts' points over the whole history (empty for an empty history).
TrendPoints BuildTrendPoints(const DrawHistoryData& history, int ball, int attribute, int divisor, int zoneCount);

// Numbers 1 … 33 (16 for the blue) by remainder: "0:3 6 9 …  1:1 4 …" for the status line, the same with a
// line per class for the hint. A divisor below 1 gives empty texts.
struct RemainderClassTexts
{
    QString status;
    QString hint;
};
RemainderClassTexts TrendRemainderClasses(int divisor, bool blue);

// The window size of an item of the size choice: 30 … 100, or drawCount for "All". An index outside the
// list counts as the first item.
int TrendWindowSize(int itemIndex, int drawCount);

// Both bottom axes and the scroll bar after a build or a size change: the latest windowSize draws.
struct TrendWindow
{
    int pointsPerPage = 0;
    int axisMin = 1;
    int axisMax = 0;
    int scrollMin = 1;
    int scrollMax = 1;
    int scrollPosition = 1;
    bool scrollEnabled = false;
};
TrendWindow TrendWindowFor(int drawCount, int windowSize);

// The axes after the scroll bar moved to position; false when the window covers every draw and the axes
// stay as they are.
bool MoveTrendWindow(int drawCount, int windowSize, int position, int& axisMin, int& axisMax);

// The average line: for x from the axis minimum to its maximum (both truncated), the mean of the values at
// x' = minimum … x. Empty when the maximum lies below the minimum; points outside the values are skipped.
std::vector<Chart::Point> TrendAveragePoints(const std::vector<Chart::Point>& values, double axisMin, double axisMax);
