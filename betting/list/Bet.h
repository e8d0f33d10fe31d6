#pragma once

#include <array>
#include <cstdint>

// One bet packed in 8 bytes: the six reds in text order (loaded files and matrix formulas keep their own
// order, so they need not be ascending, and repeats are possible), the blue, and spare flag bits.
struct Bet
{
    std::array<std::uint8_t, 6> reds{};
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};
static_assert(sizeof(Bet) == 8, "a bet is packed in 8 bytes");
