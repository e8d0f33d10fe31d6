#pragma once

#include "analysis/groups/numberAnalysis.h"

#include <array>
#include <vector>

// The blue-ball groups of the number-analysis grid: odd/even and prime marks, omission, amplitude, the zone
// and remainder classes with their omission tables, and the frequency order before each draw.

inline const QString BlueMarkText = QStringLiteral("★");

enum class BlueClassKind { Zone, Remainder };

std::vector<AnalysisColumn> BlueOddEvenColumns();
std::vector<AnalysisColumn> BluePrimeColumns();
std::vector<AnalysisColumn> BlueOmissionColumns();
std::vector<AnalysisColumn> BlueAmplitudeColumns();
std::vector<AnalysisColumn> BlueClassColumns(BlueClassKind kind);
std::vector<AnalysisColumn> BlueFrequencyColumns();

bool IsBluePrime(int blue); // 2, 3, 5, 7, 11, 13

// "★" under the first column on a hit (odd, prime), else under the second; the summary counts both.
AnalysisGroupResult ComputeBlueOddEvenGroup(const AnalysisRange& range);
AnalysisGroupResult ComputeBluePrimeGroup(const AnalysisRange& range);
// The blue's omission before the draw; average.
AnalysisGroupResult ComputeBlueOmissionGroup(const AnalysisRange& range);
// |blue − blue of the draw before|, 0 at the first draw of the history; average.
AnalysisGroupResult ComputeBlueAmplitudeGroup(const AnalysisRange& range);
// Class, the omission of every class (the drawn one marked), the drawn class's omission before the draw.
// Zones by range.parameters.blueZoneCount, remainders by range.parameters.blueDivisor; the class columns
// beyond them are hidden. The draws before the range warm the counters up.
AnalysisGroupResult ComputeBlueClassGroup(const AnalysisRange& range, BlueClassKind kind);
AnalysisGroupResult ComputeBlueZoneGroup(const AnalysisRange& range);
AnalysisGroupResult ComputeBlueRemainderGroup(const AnalysisRange& range);
// Positions 1 … 16 of the frequency order before each draw (the drawn blue marked white on blue), 位置 and
// 振幅 of the drawn blue's position; the summary row shows the order after the last row's draw.
AnalysisGroupResult ComputeBlueFrequencyGroup(const AnalysisRange& range);

// The blues 1 … 16 (entries 1 … 16) by frequency over the draws with an index below drawIndex.
std::array<int, 17> BlueOrderBeforeDraw(const DrawHistoryData& history, int drawIndex);
