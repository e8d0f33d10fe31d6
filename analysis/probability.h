#pragma once

#include "core/DrawRecord.h"
#include "platform/ChartData.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// How often each red and each blue number was drawn over a range of draws, shown as a bar chart and as the
// three-row table 号码 / 次数 / 概率.

inline const QString ProbabilityCountingStatus = QStringLiteral("正在统计中...");

struct NumberCount
{
    int Number = 0;
    int Count = 0;
};

struct FrequencyCounts
{
    std::array<NumberCount, 33> RedCountRecords;
    std::array<NumberCount, 16> BlueCountRecords;
    int first = 0; // the range, lower draw index first
    int last = -1;
    int drawCount() const { return last - first + 1; }
};

// Counts the draws start … end (either order, clamped to the history). With sortByCount the records are
// exchange-sorted most frequent first; equal counts keep the order that sort leaves.
FrequencyCounts CountFrequencies(const std::vector<DrawRecord>& draws, int start, int end, bool sortByCount);
// "提示:被选中参与统计的开奖记录有" N "条!"
QString FrequencyStatusText(int drawCount);

struct ProbabilityView
{
    Chart::Data chart;
    // rows[r][c]: the table cells; column 0 holds 号码, 次数, 概率.
    std::array<QStringList, 3> rows;
    // Colour (window-library integer) of each column; column 0 keeps the grid's own (-1).
    std::vector<int> columnColors;
    int columnCount() const { return static_cast<int>(columnColors.size()); }
};

inline constexpr int ProbabilityFirstColumnWidth = 30;
inline constexpr int ProbabilityColumnWidth = 25;

// The bars (x = position, height = count, label = number) and the table of a count, for the reds (shares of
// six balls a draw) or for the blues.
ProbabilityView BuildProbabilityView(const FrequencyCounts& counts, bool blue, const std::vector<DrawRecord>& draws);
