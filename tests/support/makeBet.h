#pragma once

#include "betting/list/Bet.h"

#include <array>
#include <cstdint>

// A packed bet from its reds in text order (values taken as given, so out-of-range reds can be made) and blue.
inline Bet makeBet(std::array<int, 6> reds, int blue = 1)
{
    Bet b;
    for (int i = 0; i < 6; ++i)
        b.reds[std::size_t(i)] = std::uint8_t(reds[std::size_t(i)]);
    b.blue = std::uint8_t(blue);
    return b;
}
