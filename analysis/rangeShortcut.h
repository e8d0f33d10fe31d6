#pragma once

#include "core/DrawRecord.h"

#include <span>
#include <vector>

// The range shortcuts of the analysis tabs and the statistics window: the last 10, 20, 30, 50 or 100 draws
// up to the chosen end, the whole year of the end, or every draw. Ranges are draw indexes, which are the
// item indexes of the tabs' period lists.

constexpr int RangeTagYear = 1000;
constexpr int RangeTagAll = 0;

struct DrawRange
{
    int start = -1;
    int end = -1;
    bool valid() const { return start >= 0 && end >= start; }
};

// Tags 10, 20, 30, 50, 100: the tag's draws ending at endIndex (from the first draw when fewer exist), the end
// kept. RangeTagYear: the first and the last stored draw of the end's year (period div 1000). Every other
// tag: all draws. An end outside the list counts as the last draw; no draws give an invalid range.
DrawRange ResolveRangeShortcut(int tag, int endIndex, std::span<const int> periods);
DrawRange ResolveRangeShortcut(int tag, int endIndex, const std::vector<DrawRecord>& draws);
