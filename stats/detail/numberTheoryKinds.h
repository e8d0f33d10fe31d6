#pragma once

#include "stats/detail/detailResult.h"

// Detail kinds that classify each red by a property of the number: its last digit (19) and the sum of the
// last digits (33), its remainder modulo q (20, 27, 34 … 41, q from the input), primality (21: primes per
// draw, 22: each prime) and the draw's AC value (25: bars, 26: line).

DetailResult ComputeLastDigitKind(const DetailInput& input);
DetailResult ComputeLastDigitSumKind(const DetailInput& input);
DetailResult ComputeRemainderKind(const DetailInput& input);
DetailResult ComputePrimeKind(const DetailInput& input, int kind);
DetailResult ComputeACKind(const DetailInput& input, int kind);
