#pragma once

#include "stats/detail/detailResult.h"

// Detail kinds that measure how the reds of a draw lie against the history or against each other: the
// omissions of the drawn reds (23: their total, 24: how many were drawn again within four draws), the gaps
// between neighbouring reds (28), the dispersions and the skew against the previous draw (29: 散度一,
// 30: 偏度, 43: 散度二) and the DHR of each number, single appearances against runs (31).

DetailResult ComputeOmissionKind(const DetailInput& input, int kind);
DetailResult ComputeGapKind(const DetailInput& input);
DetailResult ComputeDispersionKind(const DetailInput& input, int kind);
DetailResult ComputeDHRKind(const DetailInput& input);
