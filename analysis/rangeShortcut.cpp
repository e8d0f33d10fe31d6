/*
 * Turns a range-shortcut tag and an end index into a start and end draw index. Both overloads feed
 * one template, which reads each period through a callback, so it works the same on a bare period
 * list and on full draw records.
 */
#include "analysis/rangeShortcut.h"

namespace {

template <typename PeriodAt> DrawRange resolve(int tag, int endIndex, int count, PeriodAt periodAt)
{
    DrawRange range;
    if (count <= 0)
        return range;
    if (endIndex < 0 || endIndex >= count)
        endIndex = count - 1;
    switch (tag) {
    case 10:
    case 20:
    case 30:
    case 50:
    case 100:
        // The start is clamped at the first draw: tag 30 with end 10 gives 0 … 10, and with end 99
        // gives 70 … 99.
        range.start = endIndex - tag + 1 < 0 ? 0 : endIndex - tag + 1;
        range.end = endIndex;
        break;
    case RangeTagYear: {
        // The stored periods ascend, so the draws of one year lie together around the end.
        const int year = periodAt(endIndex) / 1000;
        range.start = endIndex;
        while (range.start > 0 && periodAt(range.start - 1) / 1000 == year)
            --range.start;
        range.end = endIndex;
        while (range.end < count - 1 && periodAt(range.end + 1) / 1000 == year)
            ++range.end;
        break;
    }
    default:
        range.start = 0;
        range.end = count - 1;
        break;
    }
    return range;
}

} // namespace

DrawRange ResolveRangeShortcut(int tag, int endIndex, std::span<const int> periods)
{
    return resolve(tag, endIndex, static_cast<int>(periods.size()),
                   [periods](int i) { return periods[std::size_t(i)]; });
}

DrawRange ResolveRangeShortcut(int tag, int endIndex, const std::vector<DrawRecord>& draws)
{
    return resolve(tag, endIndex, static_cast<int>(draws.size()), [&draws](int i) { return draws[std::size_t(i)][0]; });
}
