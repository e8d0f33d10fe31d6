#pragma once

#include "stats/detail/detailResult.h"

#include <QStringView>

#include <optional>
#include <span>

// The 43 kinds of the statistics detail window: one table that the menu wiring, the opener and the
// recomputation all read.

using DetailCompute = DetailResult (*)(const DetailInput& input);

enum DetailHidden : unsigned {
    DetailHidesNothing = 0,
    DetailHidesHint = 1,    // LB_Hint
    DetailHidesDataTab = 2, // TabSheet2 with the grid and the memo
};

struct DetailKind
{
    int kind = 0;             // 1 … 43
    QStringView menuItem;     // objectName of the item under 分析菜单(&A)
    QStringView caption;      // window caption
    QStringView chartTitle;   // ChartTitle
    Chart::SeriesKind series; // class of series 0
    int defaultRange = 15;    // D: the opener shows the last D draws
    unsigned hidden = DetailHidesNothing;
    DetailCompute compute = nullptr; // null: the window opens with its frame only
    int modulus = 0;                 // q of a remainder kind, handed to its computation
};

inline constexpr int DetailKindCount = 43;

// Every kind, in kind order (entry k − 1 is kind k).
std::span<const DetailKind> DetailKinds();
// The kind of a number 1 … 43; null for any other number.
const DetailKind* FindDetailKind(int kind);
// The kind opened by a menu item; null when the item opens none.
const DetailKind* FindDetailKindByMenuItem(QStringView objectName);

// Item the opener selects in the start combo: the last D draws; the first draw when the history is shorter;
// -1 without draws.
int DetailDefaultStartIndex(int drawCount, int defaultRange);

// Start selection the recomputation takes when the start combo has none.
inline constexpr int DetailFallbackRange = 50;

struct DetailRange
{
    int first = 0;
    int last = -1;
    int drawCount() const { return last - first + 1; }
};

// The range a recomputation works on from the combos' selections (-1: none, given the defaults: the start
// the 50th draw from the end, the end the last draw). A start after the end is swapped for the computation
// only. None without draws.
std::optional<DetailRange> ResolveDetailRange(const DrawHistoryData& history, int startIndex, int endIndex);

// First line of the chart title: "第" + first period + "—" + last period + "期的" + ChartTitle.
QString DetailChartTitle(const DrawHistoryData& history, const DetailRange& range, QStringView chartTitle);

// Runs the kind's computation over the range; an empty result (series 0 only) for a kind without one.
DetailResult ComputeDetail(const DetailKind& kind, const DrawHistoryData& history, const DetailRange& range,
                           int windowWidth, int gridWidth);

inline const QString DetailUpdatingStatus = QStringLiteral("图表及数据更新中……");
inline const QString DetailUpdatedStatus = QStringLiteral("图表及数据更新完毕！");
