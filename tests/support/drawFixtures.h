#pragma once

#include "core/DrawHistory.h"
#include "core/DrawRecord.h"

#include <array>

// A draw from its period, its reds as stored and its blue.
inline DrawRecord draw(int period, std::array<int, 6> reds, int blue = 1)
{
    return {period, reds[0], reds[1], reds[2], reds[3], reds[4], reds[5], blue};
}

// Two draws in a row that the tests enter, import and edit.
inline const DrawRecord DrawA{2004088, 2, 10, 19, 22, 24, 32, 14};
inline const DrawRecord DrawB{2004089, 1, 5, 7, 8, 30, 33, 1};

// Five draws; the latest holds 5, 12, 16, 24, 27, 33.
inline const DrawHistoryData& fiveDraws()
{
    static const DrawHistoryData h = DrawHistoryData::build({
        draw(2024001, {1, 5, 12, 20, 28, 33}, 3),
        draw(2024002, {2, 6, 13, 21, 29, 30}, 4),
        draw(2024003, {3, 7, 14, 22, 25, 31}, 5),
        draw(2024004, {4, 8, 15, 23, 26, 32}, 6),
        draw(2024005, {5, 12, 16, 24, 27, 33}, 7),
    });
    return h;
}
