#pragma once

#include "analysis/groups/numberAnalysis.h"

#include <vector>

// The red-ball groups of the number-analysis grid computed from the draws alone: the sum, the odd, even and
// prime numbers of a draw, and the constant-sum pairs (two reds adding up to 34).

enum class RedClass { Odd, Even, Prime };

std::vector<AnalysisColumn> SumGroupColumns();
std::vector<AnalysisColumn> RedClassGroupColumns(RedClass redClass);
std::vector<AnalysisColumn> ConstantSumGroupColumns();

// 和, 振幅, 走势 ("↑", "↓", "－"); averages under 和 and 振幅.
AnalysisGroupResult ComputeSumGroup(const AnalysisRange& range);
// 号码 (two digits each followed by a blank), 个数, 和, 振幅; averages under the last three.
AnalysisGroupResult ComputeRedClassGroup(const AnalysisRange& range, RedClass redClass);
AnalysisGroupResult ComputeOddGroup(const AnalysisRange& range);
AnalysisGroupResult ComputeEvenGroup(const AnalysisRange& range);
AnalysisGroupResult ComputePrimeGroup(const AnalysisRange& range);
// 本期 pairs and count, 上下期 partners of the previous draw and count; averages under the counts.
AnalysisGroupResult ComputeConstantSumGroup(const AnalysisRange& range);
