#pragma once

#include "core/DrawRecord.h"

#include <QString>

#include <array>
#include <vector>

// The next-term probability report: what followed the seven numbers of one draw over a range, summed, ranked
// and written as a plain text.

struct NextTermStat
{
    int Number = 0;
    int Count = 0;
    double Ratio = 0;
};

struct NextTermReport
{
    QString text;
    std::array<NextTermStat, 33> NextTermRedStats{}; // sorted by count, most first
    std::array<NextTermStat, 16> NextTermBlueStats{};
};

// numbers: the six reds in stored order, then the blue. The range runs between the two draw indexes, whichever
// comes first, as countFollowers counts it; the text names the periods of the two indexes.
NextTermReport nextTermReport(const std::vector<DrawRecord>& history, const std::array<int, 7>& numbers, int endIdx,
                              int startIdx);

// The start of 近N期: the first line when the current line lies less than N + 1 lines down, else the line
// N − 1 above it.
int nextTermLastNStart(int currentLine, int n);
// The period "001" of a year.
inline int yearStartPeriod(int year)
{
    return year * 1000 + 1;
}
// The first period of the whole report (全部).
constexpr int NextTermAllStartPeriod = 2003001;

namespace NextTermTexts {
QString reportCaptionAll();
QString reportCaptionYear();
QString reportCaptionLastN(int n);
} // namespace NextTermTexts
