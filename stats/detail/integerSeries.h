#pragma once

#include "core/DrawHistory.h"
#include "platform/ChartData.h"

#include <QString>
#include <QStringList>

#include <array>
#include <span>
#include <vector>

// The detail analysis of one series of non-negative integers tied to periods: counts of its values, the
// search for a typed sequence with the values that followed it, nine transforms of the series as a second
// curve, paging of the curves and count bars, and the running average.

inline const QString SequenceMissingMessage = QStringLiteral("请输入要分析的走势!");
inline const QString NoDrawText = QStringLiteral("---");
constexpr int NoNextValue = -1; // the value after a match that ends at the last point

struct IntegerSeries
{
    std::vector<int> Periods;
    std::vector<int> Values; // index-parallel to Periods, every value 0 or more
    // Only for a coded text series: the distinct texts in order of first appearance (a text's code is its
    // index) and how many points carry each.
    QStringList ValueTexts;
    std::vector<int> TextCounts;
    bool isCodedText() const { return !ValueTexts.isEmpty(); }
};

// A text column coded by first appearance of each trimmed text.
IntegerSeries CodeTextSeries(const std::vector<int>& periods, const QStringList& texts);

// Every integer from the smallest to the largest value with its count, and the same pairs ordered by count
// (most frequent first, by an exchange sort that leaves equal counts where it puts them).
struct ValueCountArrays
{
    std::vector<int> CountedValues;
    std::vector<int> ValueCounts;
    std::vector<int> SortedValues;
    std::vector<int> SortedCounts;
};
ValueCountArrays CountValues(std::span<const int> values);
// The same over the next values of a search, without the value of a match at the last point.
ValueCountArrays CountNextValues(std::span<const int> nextValues);

// The nine statistics of the values that followed the matches.
struct NextValueStats
{
    int all = 0; // 符合条件: every match, the one at the last point included
    int odd = 0;
    int even = 0;
    int prime = 0;
    int composite = 0;
    int min = 0; // 0 when no value followed
    int max = 0;
    int small = 0;
    int big = 0;
};

// What the next-value pages do after a search.
enum class NextPagesState {
    Empty,    // no match: charts cleared, pages disabled
    OnlyOpen, // the one match ends at the last point: the table page active, pages disabled
    Draw      // pages enabled, next curves and bars drawn
};

struct SequenceSearchResult
{
    bool sequenceMissing = false; // no value typed: SequenceMissingMessage, nothing else changes but the table
    QString sequenceText;         // the values joined by "→"
    // One row per match: 分析走势; 上一期 period, draw, value; 形成期 period, draw, value; 下一期 period,
    // draw, value. No match leaves the table at one empty row.
    std::vector<std::array<QString, 10>> rows;
    std::vector<int> NextPeriods;
    std::vector<int> NextValues;
    NextValueStats stats;
    ValueCountArrays nextCounts; // rebuilt on every search
    NextPagesState pages = NextPagesState::Empty;
};

// Draw text of a period: "02 10 19 22 24 32+14", or "---" when the history holds no such period.
QString SeriesDrawText(const DrawHistoryData& history, int period);

// The overlapping matches of the typed sequence in the series.
SequenceSearchResult SearchSequence(const IntegerSeries& series, const QString& sequence,
                                    const DrawHistoryData& history);

// Transforms of the derived curve, in the order of the choice.
enum SeriesTransform {
    TransformOddEven = 0,
    TransformPrime,
    TransformAmplitude,
    TransformOmission,
    TransformRun,
    TransformBigSmall,
    TransformRemainder,
    TransformZone,
    TransformListed,
    TransformCount
};

// The parameter of a transform from its control's text: 5 when the text is not an integer, or when it is a
// remainder divisor of 0 or a zone count below 1; replaced tells the control to show "5".
int TransformParameter(int transform, const QString& text, bool* replaced = nullptr);
std::vector<int> TransformValues(std::span<const int> values, int transform, int parameter, const QString& listText);

// The value curve (red) and derived curve (blue) of data at x = i + 1 with the period as label; a value of -1
// (the open match of a search) is skipped.
struct SeriesCurves
{
    std::vector<Chart::Point> values;
    std::vector<Chart::Point> derived;
};
SeriesCurves BuildSeriesCurves(std::span<const int> periods, std::span<const int> values, int transform, int parameter,
                               const QString& listText);

// Page-size texts: the curves' (default 30), the bars' (default 15).
int CurvePageSize(const QString& text, bool* replaced = nullptr);
int BarPageSize(const QString& text, bool* replaced = nullptr);

struct TrackRange
{
    int minimum = 1;
    int maximum = 1;
    int position = 1;
    bool setPosition = false; // false: the position stays where it is (the trackbar clamps it)
};
struct AxisWindow
{
    bool scrollVisible = false;
    double min = 0;
    double max = 0;
};

// After the curves are drawn: the trackbar is set only when pageSize < pointCount - 1 (then the trackbar
// action runs at the last page); otherwise no scroll panel and the axes show every point.
bool CurveTrackAfterDraw(int pointCount, int pageSize, TrackRange& track);
// The trackbar action of the curves.
AxisWindow CurveWindow(int pointCount, int pageSize, int position);
// A new page size (a non-integer text counts as 0), followed by the trackbar action.
TrackRange CurvePageSizeTrack(int pointCount, int pageSize);

// After the bars are drawn: the trackbar is set (first page) when pageSize is not 0 and below barCount.
bool BarTrackAfterDraw(int barCount, int pageSize, TrackRange& track);
AxisWindow BarWindow(int barCount, int pageSize, int position);

// Bar i at x = i + 1 with the count as height and the value as label; by value or by count.
std::vector<Chart::Point> CountBars(const ValueCountArrays& counts, bool byCount, int color);

// The running mean from the axis minimum to each x up to its maximum (both truncated); nothing when both
// are 0 or the maximum lies below the minimum. A missing point adds nothing but is counted.
std::vector<Chart::Point> SeriesAveragePoints(const std::vector<Chart::Point>& values, double axisMin, double axisMax);

// The omission history of one ball: for every draw that held it, the draws it had been absent before; then
// its current absence at the latest period.
struct OmissionSeries
{
    std::vector<int> Periods;
    std::vector<int> Values;
    QString status;    // the detail window's status text
    QString startText; // the sequence to search first: the last completed absence, or "0"
};
OmissionSeries BuildOmissionSeries(const DrawHistoryData& history, bool red, int number);
