#pragma once

#include <QDateTime>
#include <cstdint>
#include <functional>
#include <string_view>

// Dates of the engine: days since 30 December 1899 as a double, the fraction being the time of day (for a
// negative date the fraction's magnitude). Decoding refuses dates outside the years 1 to 9999, NaN and
// infinity with "Range check error" instead of inventing a calendar for them.
namespace expr {

struct DateParts
{
    int year = 0;
    int month = 0;
    int day = 0;
};

struct TimeParts
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day);
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day);
// Days from 0001-01-01 to 1899-12-30.
inline constexpr int64_t SerialEpochOffset = 693594;

bool IsLeapYear(int64_t year);
int DaysInMonth(int64_t year, int month);

// False for an impossible date or one outside the years 1 to 9999.
bool TryEncodeDate(int64_t year, int64_t month, int64_t day, double& serial);
// False for an hour above 23, a minute or second above 59 or a millisecond above 999 (or any below 0).
bool TryEncodeTime(int64_t hour, int64_t minute, int64_t second, int64_t millisecond, double& fraction);
// Raise "Invalid argument to date encode" / "Invalid argument to time encode".
double EncodeDate(int64_t year, int64_t month, int64_t day);
double EncodeTime(int64_t hour, int64_t minute, int64_t second, int64_t millisecond);

// Raises "Range check error" for NaN, infinity and dates outside the years 1 to 9999.
void CheckDate(double serial);
DateParts DecodeDate(double serial);
TimeParts DecodeTime(double serial);
// 1 for Sunday to 7 for Saturday.
int DayOfWeek(double serial);
// The whole days of the first value with the time of day of the second (the sign rule of negative dates).
double WithTimeOf(double datePart, double timePart);

// The local date and time as a serial, and back (to the millisecond).
double SerialOf(const QDateTime& local);
QDateTime LocalDateTimeOf(double serial);

// DOS date-time: date in the high 16 bits (year - 1980, month, day), time in the low 16 (hour, minute,
// second / 2). A date outside 1980 to 2107 gives 0.
int32_t DateTimeToFileDate(double serial);
// Raises the encode messages for fields that make no date or time.
double FileDateToDateTime(int32_t fileDate);

// Text in the short date form (year/month/day, "/" or "-"; two numbers are month and day of this year; a
// one- or two-digit year is taken within 50 years of this year), a time H:mm[:ss[.zzz]] with an optional
// 上午/下午 or AM/PM marker, and both separated by blanks. Leading and trailing blanks are allowed.
bool TryTextToDate(std::string_view text, double& serial);
bool TryTextToTime(std::string_view text, double& serial);
bool TryTextToDateTime(std::string_view text, double& serial);

// The local date and time the date rows read; the system clock unless the host replaces it (an empty function
// restores it).
using HostClock = std::function<QDateTime()>;
QDateTime HostNow();
void SetHostClock(HostClock clock);

} // namespace expr
