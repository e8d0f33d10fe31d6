#pragma once

#include "core/DrawRecord.h"

#include <vector>

// Six draws over a turn of the year; 2020 has no draw 001. Red 7 is in every draw but 2020003, blue 7 in the
// first, third and last; red 31 only in 2020004.
inline std::vector<DrawRecord> nextTermDraws()
{
    return {
        {2019151, 1, 2, 3, 4, 5, 7, 7},      {2019152, 7, 10, 12, 20, 25, 33, 2}, {2020002, 3, 7, 9, 17, 22, 30, 7},
        {2020003, 2, 4, 6, 8, 10, 12, 1},    {2020004, 7, 11, 13, 15, 27, 31, 16}, {2020005, 1, 3, 5, 7, 9, 11, 7},
    };
}
