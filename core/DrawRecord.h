#pragma once

#include <array>

// One draw: [0] period number yyyyNNN, [1..6] the reds as stored, [7] the blue.
using DrawRecord = std::array<int, 8>;
