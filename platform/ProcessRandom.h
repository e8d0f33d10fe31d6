#pragma once

#include <cstdint>

// The program's one random-number generator: a 32-bit seed advanced by seed × 134775813 + 1, shared by
// everything in the process that draws random numbers.
namespace ProcessRandom {

uint32_t seed();
void setSeed(uint32_t seed);
// Advances the seed; the high 32 bits of seed × range (range taken as unsigned), so 0 <= result < range for a
// positive range, and 0 for a range of 0 or 1.
int32_t next(int32_t range);
// A seed from the monotonic clock.
void randomize();

} // namespace ProcessRandom
