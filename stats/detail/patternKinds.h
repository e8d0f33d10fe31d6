#pragma once

#include "stats/detail/detailResult.h"

// Detail kinds that count patterns inside a draw or against the draw before: reds in pairs of the same last
// digit (2), consecutive (8), odd (9) or even (10) neighbours two apart; the spread between the largest and
// the smallest red (16 as points, 17 as a line); repeats of the previous draw (18); reds next to a red of
// the previous draw, 斜边号 (32); pairs adding up to 34, 恒值号 (42).

DetailResult ComputePairPatternKind(const DetailInput& input, int kind);
DetailResult ComputeSpreadKind(const DetailInput& input);
DetailResult ComputeRepeatKind(const DetailInput& input);
DetailResult ComputeAdjacentKind(const DetailInput& input);
DetailResult ComputeComplementaryPairKind(const DetailInput& input);
