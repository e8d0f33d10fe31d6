#pragma once

#include "stats/detail/detailResult.h"

// Detail kinds that split the six reds of each draw by value: the sums (1: red sum line, 11: red sum bars,
// 12/13: odd sum line/bars, 14/15: even sum line/bars), odd/even (3: odd count line, 4: even count line,
// 5: pie), small/big (6) and three zones (7).

DetailResult ComputeSumKind(const DetailInput& input, int kind);
DetailResult ComputeOddEvenKind(const DetailInput& input, int kind);
DetailResult ComputeSmallBigKind(const DetailInput& input);
DetailResult ComputeThreeZoneKind(const DetailInput& input);
