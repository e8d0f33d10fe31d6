#pragma once

#include "analysis/groups/numberAnalysis.h"

#include <vector>

// The red-ball groups of the number-analysis grid that describe a draw by itself, against the draw before it
// or through the omission tables: tails, tail omissions, omissions, position amplitudes, links, AC value and
// the gaps between neighbouring reds.

// The column titles of the groups (the first one is the key title).
std::vector<AnalysisColumn> TailGroupColumns();
std::vector<AnalysisColumn> TailOmissionGroupColumns();
std::vector<AnalysisColumn> OmissionGroupColumns();
std::vector<AnalysisColumn> PositionAmplitudeGroupColumns();
std::vector<AnalysisColumn> LinkGroupColumns();
std::vector<AnalysisColumn> AcGroupColumns();
std::vector<AnalysisColumn> SpacingGroupColumns();

// The text of a column without a value in a slot of the drawn tails, and of a draw without a repeated tail.
inline const QString TailSlotEmptyText = QStringLiteral("--");
inline const QString NoRepeatedTailText = QStringLiteral("100");

// 尾数分析: tail pattern, tail sum and its amplitude, same-tail pairs, the count of each tail, the distinct
// tails in slots with their high/low, odd/even and prime/composite counts. The summary of a slot averages
// over the rows that have the slot.
AnalysisGroupResult ComputeTailGroup(const AnalysisRange& range);
// 尾数遗漏: each tail's omission after the draw (a drawn tail's "0" marked), the drawn tails by their
// omission before the draw (0, 1, 2, 3–5, over 5) and the sum of those omissions.
AnalysisGroupResult ComputeTailOmissionGroup(const AnalysisRange& range);
// 遗漏分析: each red's omission before the draw, sum, mean, and the reds by omission (0 … 4, 5 and more).
AnalysisGroupResult ComputeOmissionGroup(const AnalysisRange& range);
// 振幅分析: per position the distance to the same position of the draw before; all "0" at the first draw.
AnalysisGroupResult ComputePositionAmplitudeGroup(const AnalysisRange& range);
// 连号分析: natural, odd and even links (difference 1, or 2 from an odd or an even red).
AnalysisGroupResult ComputeLinkGroup(const AnalysisRange& range);
// AC值分析: the AC value and its amplitude.
AnalysisGroupResult ComputeAcGroup(const AnalysisRange& range);
// 分布分析: the five gaps, the smallest and largest gap with their first position, gap sum and its
// amplitude, first plus last red and the two dispersion measures.
AnalysisGroupResult ComputeSpacingGroup(const AnalysisRange& range);
