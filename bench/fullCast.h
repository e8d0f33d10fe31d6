/*
 * Builds, once on first call, a static BetList of every ascending six-red combination from 1 to
 * 33, in lexicographic order, each paired with blues 1 to 16; FullCast is C(33,6) × 16 = 1,107,568
 * × 16.
 */
#pragma once

#include "betting/list/BetList.h"

#include <array>
#include <cstdint>
#include <vector>

inline constexpr qint64 FullCast = 17721088;

// Every ascending red combination, each with every blue: neighbours share their reds, as after a cast.
inline const BetList& fullCast()
{
    static const BetList list = [] {
        std::vector<Bet> bets;
        bets.reserve(std::size_t(FullCast));
        std::array<std::uint8_t, 6> r{1, 2, 3, 4, 5, 6};
        for (;;) {
            for (std::uint8_t blue = 1; blue <= 16; ++blue)
                bets.push_back(Bet{r, blue, 0});
            int i = 5;
            // The rightmost red below its highest value (28 + i) is raised and the reds after it
            // made consecutive, e.g. 1,2,3,4,5,33 becomes 1,2,3,4,6,7.
            while (i >= 0 && r[i] == 33 - 5 + i)
                --i;
            if (i < 0)
                break;
            ++r[i];
            for (int j = i + 1; j < 6; ++j)
                r[j] = std::uint8_t(r[j - 1] + 1);
        }
        return BetList(std::move(bets));
    }();
    return list;
}
