#pragma once

#include "core/DrawRecord.h"

#include <QString>

#include <array>
#include <vector>

// What followed a number: over a range of draws, every draw that holds the number is an occurrence, and the
// draw right after it is counted number by number, by last digit, size, parity and zone.

constexpr int RedKind = 33;
constexpr int BlueKind = 16;

struct FollowerCounts
{
    int Count = 0;                    // occurrences of the number (each brings one following draw)
    std::array<int, 34> RedFollow{};  // [1..33]
    std::array<int, 17> BlueFollow{}; // [1..16]
    std::array<int, 10> TailFollow{}; // the red followers by last digit
    int BigCount = 0;                 // reds 17..33
    int SmallCount = 0;               // reds 1..16
    int Zone1Count = 0;               // reds 1..11
    int Zone2Count = 0;               // reds 12..22
    int Zone3Count = 0;               // reds 23..33
    int OddCount = 0;
    int EvenCount = 0;
};

// Occurrences are the draws from the smaller to the larger of the two indexes, that one excluded (it counts
// only as a follower), so a start after the end works like the reverse range. Indexes outside the list are
// taken to its ends; a number that does not fit its kind (RedKind or BlueKind) counts nothing.
FollowerCounts countFollowers(const std::vector<DrawRecord>& history, int number, int kind, int startIdx, int endIdx);

// The index of the first draw at or after the period; the latest draw when every draw is older, -1 when there
// are none. A start period that is not stored (a history that begins later, a year without its first draw)
// starts there.
int firstIndexAtOrAfter(const std::vector<DrawRecord>& history, int period);
// The index of the period; the latest draw when it is not stored.
int indexOrLatest(const std::vector<DrawRecord>& history, int period);

// "0.000": count / divisor (both 0 or more), halves away from zero; 0.000 for a divisor of 0.
QString followerRatio(int count, int divisor);
// The same appended to text.
void appendFollowerRatio(QString& text, int count, int divisor);
// A number with two digits ("07").
QString twoDigitNumber(int n);

namespace NextTermTexts {
inline const QString Caption = QStringLiteral("智能统计");
inline const QString WarningCaption = QStringLiteral("Tavrin");
inline const QString NoDrawWarning = QStringLiteral("请先双击某一个开奖期号,查看开奖号码!\r\n"
                                                    "点击开奖号码可以查看出现该号码情况下,下一期各号码的出现概率!");
// LB_Title.
QString title(int number, int kind);
// The caption of a window that found occurrences.
QString caption(int number, int count);
QString noOccurrenceWarning(int startPeriod, int endPeriod, int number);
} // namespace NextTermTexts

// The statistics text of the window (LB_Detail); meant for counts with occurrences.
QString followerStatsText(const FollowerCounts& counts);
