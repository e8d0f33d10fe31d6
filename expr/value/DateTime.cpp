/*
 * Converts between the engine's serial dates and calendar fields, local Qt date-times, DOS file
 * dates and text. Calendar arithmetic goes through DaysFromCivil and CivilFromDays, which count
 * days from 1970-01-01, and Epoch shifts those counts to serials. Every decode runs CheckDate
 * first. Text is read with a small Reader cursor, the settings' separators and AM/PM words, and
 * the current year from HostNow.
 */
#include "expr/value/DateTime.h"

#include "expr/value/EngineErrors.h"
#include "expr/value/FormatSettings.h"

#include <cmath>
#include <string>
#include <utility>

namespace expr {

namespace {

// Empty until SetHostClock installs a function; when it is set, HostNow calls it instead of the
// system clock.
HostClock g_clock;

constexpr double MillisecondsPerDay = 86400000.0;
// The serials of 0001-01-01 and 9999-12-31.
constexpr int64_t FirstSerial = -693593;
constexpr int64_t LastSerial = 2958465;

// The day count of the serial origin; subtracting it turns a day count into a serial, so this day
// is serial 0.
const int64_t Epoch = DaysFromCivil(1899, 12, 30);

[[noreturn]] void rangeError()
{
    throw EMathError(msg::RangeCheck);
}

// A text being read: position, blanks, numbers and words.
struct Reader
{
    std::string_view text;
    size_t pos = 0;

    bool atEnd() const { return pos >= text.size(); }
    void skipBlanks()
    {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    }
    bool number(int64_t& value, int& digits)
    {
        value = 0;
        digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Past nine digits the value is pinned to 1000000000, which every field check rejects.
            // The loop still consumes the remaining digits, so the position ends after the whole
            // number.
            if (digits < 9)
                value = value * 10 + (text[pos] - '0');
            else
                value = 1000000000; // beyond any field; keeps reading the digits
            ++digits;
            ++pos;
        }
        return digits > 0;
    }
    bool character(char c)
    {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // A word compared without regard to ASCII case.
    bool word(std::string_view w)
    {
        if (w.empty() || text.size() - pos < w.size())
            return false;
        for (size_t i = 0; i < w.size(); ++i) {
            char a = text[pos + i];
            char b = w[i];
            if (a >= 'a' && a <= 'z')
                a = char(a - 32);
            if (b >= 'a' && b <= 'z')
                b = char(b - 32);
            if (a != b)
                return false;
        }
        pos += w.size();
        return true;
    }
};

int64_t fullYear(int64_t year, int digits)
{
    // Years written with three or more digits are used as written. For example, if the current
    // year ends in 30 and the year read is 95, then full = now - 30 + 95 = now + 65. That is
    // beyond now + 50, so 100 is taken off, giving now - 35.
    if (digits > 2)
        return year;
    const int64_t now = HostNow().date().year();
    int64_t full = now - now % 100 + year;
    if (full > now + 50)
        full -= 100;
    else if (full < now - 50)
        full += 100;
    return full;
}

bool isDateSeparator(char c)
{
    return c == Settings().dateSeparator || c == '-';
}

bool readDate(Reader& r, double& serial)
{
    r.skipBlanks();
    int64_t parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int count = 0;
    if (!r.number(parts[0], digits[0]))
        return false;
    count = 1;
    // A separator counts only when a digit follows it, so a trailing separator is left unread and
    // the later blank check fails.
    while (count < 3 && r.pos + 1 < r.text.size() && isDateSeparator(r.text[r.pos]) && r.text[r.pos + 1] >= '0' &&
           r.text[r.pos + 1] <= '9') {
        ++r.pos;
        r.number(parts[count], digits[count]);
        ++count;
    }
    if (count < 2)
        return false;
    int64_t year = 0, month = 0, day = 0;
    // Two numbers are the month and day of the current year; three numbers are year, month and
    // day.
    if (count == 2) {
        year = HostNow().date().year();
        month = parts[0];
        day = parts[1];
    } else {
        year = fullYear(parts[0], digits[0]);
        month = parts[1];
        day = parts[2];
    }
    return TryEncodeDate(year, month, day, serial);
}

// 0 none, 1 morning, 2 afternoon.
int readMarker(Reader& r)
{
    const FormatSettings& s = Settings();
    const size_t start = r.pos;
    r.skipBlanks();
    if (r.word(s.timeAM) || r.word("AM"))
        return 1;
    if (r.word(s.timePM) || r.word("PM"))
        return 2;
    // Without a marker, the blanks skipped above are given back, so the caller's position is
    // unchanged.
    r.pos = start;
    return 0;
}

bool readTime(Reader& r, double& fraction)
{
    const int before = readMarker(r);
    r.skipBlanks();
    int64_t hour = 0, minute = 0, second = 0, millisecond = 0;
    int digits = 0;
    if (!r.number(hour, digits) || !r.character(Settings().timeSeparator) || !r.number(minute, digits))
        return false;
    if (r.character(Settings().timeSeparator)) {
        if (!r.number(second, digits))
            return false;
        if (r.character('.')) {
            // Here digits refers to the millisecond number, so more than three digits fail. The
            // digits are read as a count of milliseconds, so ".5" is 5.
            if (!r.number(millisecond, digits) || digits > 3)
                return false;
        }
    }
    // A marker after the time is looked for only when none came before it.
    const int after = before ? 0 : readMarker(r);
    const int marker = before ? before : after;
    if (marker) {
        if (hour < 1 || hour > 12)
            return false;
        // With a marker, 12 becomes 0 in the morning and stays 12 in the afternoon; 1 in the
        // afternoon becomes 13.
        hour = hour % 12 + (marker == 2 ? 12 : 0);
    }
    return TryEncodeTime(hour, minute, second, millisecond, fraction);
}

bool onlyBlanksLeft(Reader& r)
{
    r.skipBlanks();
    return r.atEnd();
}

} // namespace

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // The year is shifted to start in March, so the leap day falls at its end. era is a floor
    // division into 400-year cycles of 146097 days, and the result counts days from 1970-01-01.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    // Inverse of DaysFromCivil: it splits the count into 400-year eras, finds the year of the era
    // and the day within a March-based year, then turns the March-based month back into a
    // January-based one.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

bool IsLeapYear(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int64_t year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12; TryEncodeDate checks this before calling.
    return days[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool TryEncodeDate(int64_t year, int64_t month, int64_t day, double& serial)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, int(month)))
        return false;
    serial = double(DaysFromCivil(year, unsigned(month), unsigned(day)) - Epoch);
    return true;
}

bool TryEncodeTime(int64_t hour, int64_t minute, int64_t second, int64_t millisecond, double& fraction)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return false;
    fraction = double(((hour * 60 + minute) * 60 + second) * 1000 + millisecond) / MillisecondsPerDay;
    return true;
}

double EncodeDate(int64_t year, int64_t month, int64_t day)
{
    double serial = 0;
    if (!TryEncodeDate(year, month, day, serial))
        throw EConvertError(msg::InvalidDateEncode);
    return serial;
}

double EncodeTime(int64_t hour, int64_t minute, int64_t second, int64_t millisecond)
{
    double fraction = 0;
    if (!TryEncodeTime(hour, minute, second, millisecond, fraction))
        throw EConvertError(msg::InvalidTimeEncode);
    return fraction;
}

void CheckDate(double serial)
{
    if (!std::isfinite(serial))
        rangeError();
    const double whole = std::trunc(serial);
    if (whole < double(FirstSerial) || whole > double(LastSerial))
        rangeError();
}

DateParts DecodeDate(double serial)
{
    CheckDate(serial);
    int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(int64_t(std::trunc(serial)) + Epoch, y, m, d);
    return DateParts{int(y), int(m), int(d)};
}

TimeParts DecodeTime(double serial)
{
    CheckDate(serial);
    // Only the fraction's magnitude counts, so a negative serial keeps its time of day. Rounding
    // can reach a full day (for example, fraction 0.9999999), so ms is held one millisecond below
    // it rather than giving hour 24. Fraction 0.5 gives 43200000 ms, which is hour 12.
    int64_t ms = std::llround(std::fabs(serial - std::trunc(serial)) * MillisecondsPerDay);
    if (ms >= int64_t(MillisecondsPerDay))
        ms = int64_t(MillisecondsPerDay) - 1;
    TimeParts t;
    t.millisecond = int(ms % 1000);
    t.second = int(ms / 1000 % 60);
    t.minute = int(ms / 60000 % 60);
    t.hour = int(ms / 3600000);
    return t;
}

int DayOfWeek(double serial)
{
    CheckDate(serial);
    // 1899-12-30 was a Saturday.
    const int64_t days = int64_t(std::trunc(serial)) + 6;
    return int(((days % 7) + 7) % 7) + 1;
}

double WithTimeOf(double datePart, double timePart)
{
    const double whole = std::trunc(datePart);
    const double time = std::fabs(timePart - std::trunc(timePart));
    // For a negative date the time is subtracted; date -1 with time 0.25 gives -1.25.
    return whole >= 0 ? whole + time : whole - time;
}

double SerialOf(const QDateTime& local)
{
    const QDate date = local.date();
    const double days = double(DaysFromCivil(date.year(), unsigned(date.month()), unsigned(date.day())) - Epoch);
    return WithTimeOf(days, double(local.time().msecsSinceStartOfDay()) / MillisecondsPerDay);
}

QDateTime LocalDateTimeOf(double serial)
{
    const DateParts d = DecodeDate(serial);
    const TimeParts t = DecodeTime(serial);
    return QDateTime(QDate(d.year, d.month, d.day), QTime(t.hour, t.minute, t.second, t.millisecond));
}

int32_t DateTimeToFileDate(double serial)
{
    const DateParts d = DecodeDate(serial);
    // The year field has seven bits counted from 1980, so only 1980 to 2107 fit.
    if (d.year < 1980 || d.year > 2107)
        return 0;
    const TimeParts t = DecodeTime(serial);
    // For example, 1980-01-01 gives date 0 << 9 | 1 << 5 | 1 = 33, and midnight makes the result
    // 33 << 16.
    const uint32_t date = uint32_t((d.year - 1980) << 9 | d.month << 5 | d.day);
    const uint32_t time = uint32_t(t.hour << 11 | t.minute << 5 | t.second / 2);
    return int32_t(date << 16 | time);
}

double FileDateToDateTime(int32_t fileDate)
{
    const uint32_t v = uint32_t(fileDate);
    const uint32_t date = v >> 16;
    const uint32_t time = v & 0xFFFF;
    const double day = EncodeDate(int64_t(date >> 9) + 1980, (date >> 5) & 15, date & 31);
    // The halved seconds are doubled back. A month of 0 or above 12, a day of 0, or an hour above
    // 23 makes EncodeDate or EncodeTime raise.
    const double fraction = EncodeTime(time >> 11, (time >> 5) & 63, (time & 31) * 2, 0);
    return day + fraction;
}

bool TryTextToDate(std::string_view text, double& serial)
{
    Reader r{text};
    double value = 0;
    if (!readDate(r, value) || !onlyBlanksLeft(r))
        return false;
    serial = value;
    return true;
}

bool TryTextToTime(std::string_view text, double& serial)
{
    Reader r{text};
    double value = 0;
    if (!readTime(r, value) || !onlyBlanksLeft(r))
        return false;
    serial = value;
    return true;
}

bool TryTextToDateTime(std::string_view text, double& serial)
{
    Reader r{text};
    double date = 0;
    // Tries a date alone, then a date followed by a time. If neither reads to the end, the whole
    // text is tried again as a time alone.
    if (readDate(r, date)) {
        if (onlyBlanksLeft(r)) {
            serial = date;
            return true;
        }
        double time = 0;
        if (readTime(r, time) && onlyBlanksLeft(r)) {
            serial = WithTimeOf(date, time);
            return true;
        }
    }
    return TryTextToTime(text, serial);
}

QDateTime HostNow()
{
    return g_clock ? g_clock() : QDateTime::currentDateTime();
}

void SetHostClock(HostClock clock)
{
    g_clock = std::move(clock);
}

} // namespace expr
