#pragma once

#include "betting/list/BetList.h"
#include "core/DrawRecord.h"

#include <cstdint>
#include <vector>

// n different bets: bet k holds reds k/16 … spread over 1..33 and blue k % 16 + 1.
inline BetList makeBets(int n)
{
    std::vector<Bet> bets;
    for (int k = 0; k < n; ++k) {
        Bet b;
        int rest = k / 16;
        for (int i = 0; i < 6; ++i) {
            b.reds[size_t(i)] = std::uint8_t(i * 5 + rest % 5 + 1);
            rest /= 5;
        }
        b.blue = std::uint8_t(k % 16 + 1);
        bets.push_back(b);
    }
    return BetList(std::move(bets));
}

// Two draws without a red in common.
inline std::vector<DrawRecord> fewDraws()
{
    return {{2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 7, 8, 9, 10, 11, 12, 2}};
}
