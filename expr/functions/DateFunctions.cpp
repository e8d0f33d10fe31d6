/*
 * Supplies the date and time functions as registration rows. Some are op handlers that read and
 * write operand slots; others are native functions with typed parameters. Dates travel as serial
 * doubles, with the day in the whole part and the time of day in the fraction, as the truncation
 * in DATE and the fractional part in Time show. now() reads the host clock as a serial.
 * DecodeDate, DecodeTime, ReplaceDate and ReplaceTime write their answers back into argument slots
 * rather than into the result.
 */
#include "expr/run/EngineHost.h"
#include "expr/run/FunctionRows.h"
#include "expr/value/DateTime.h"
#include "expr/value/VariantOps.h"

#include <cmath>

// Group 1: date and time.
namespace expr::rows {

namespace {

double dateArgument(const TParserOperation& op, int index)
{
    // Any argument that converts to a real serves as a date serial.
    return toReal(argument(op, index));
}

double now()
{
    return SerialOf(HostNow());
}

void fnDate(TParserOperation& op)
{
    *op.result = Value::fromDate(std::trunc(now()));
}

void fnEncodeDate(TParserOperation& op)
{
    const int32_t year = toInt32(argument(op, 0));
    const int32_t month = toInt32(argument(op, 1));
    const int32_t day = toInt32(argument(op, 2));
    *op.result = Value::fromDate(EncodeDate(year, month, day));
}

void fnDayOfWeek(TParserOperation& op)
{
    *op.result = Value::fromWord(uint16_t(DayOfWeek(dateArgument(op, 0))));
}

void fnExtractDay(TParserOperation& op)
{
    *op.result = Value::fromWord(uint16_t(DecodeDate(dateArgument(op, 0)).day));
}

void fnExtractMonth(TParserOperation& op)
{
    *op.result = Value::fromWord(uint16_t(DecodeDate(dateArgument(op, 0)).month));
}

void fnExtractYear(TParserOperation& op)
{
    *op.result = Value::fromWord(uint16_t(DecodeDate(dateArgument(op, 0)).year));
}

void fnDecodeDate(TParserOperation& op)
{
    // Arguments 1 to 3 are out parameters that receive year, month and day; op.result is left as
    // it was.
    const DateParts d = DecodeDate(dateArgument(op, 0));
    writeArgument(op, 1, Value::fromWord(uint16_t(d.year)));
    writeArgument(op, 2, Value::fromWord(uint16_t(d.month)));
    writeArgument(op, 3, Value::fromWord(uint16_t(d.day)));
}

void fnDecodeTime(TParserOperation& op)
{
    // Arguments 1 to 4 receive hour, minute, second and millisecond, each narrowed to 16 bits.
    const TimeParts t = DecodeTime(dateArgument(op, 0));
    writeArgument(op, 1, Value::fromWord(uint16_t(t.hour)));
    writeArgument(op, 2, Value::fromWord(uint16_t(t.minute)));
    writeArgument(op, 3, Value::fromWord(uint16_t(t.second)));
    writeArgument(op, 4, Value::fromWord(uint16_t(t.millisecond)));
}

Value nativeEncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t millisecond)
{
    return Value::fromDate(EncodeTime(hour, minute, second, millisecond));
}

Value nativeIncMonth(Value& date, int32_t months)
{
    const double serial = toReal(date);
    const DateParts d = DecodeDate(serial);
    // Months are counted from year 0 so the shift is a single addition, and floor division keeps
    // negative totals right. Example: 15 March 2020 minus 3 gives total 24240+2-3 = 24239, so year
    // 2019 and month 24239-24228+1 = 12. A total of -1 gives year (-12)/12 = -1 and month 12.
    const int64_t total = int64_t(d.year) * 12 + (d.month - 1) + months;
    const int64_t year = total >= 0 ? total / 12 : (total - 11) / 12;
    const int month = int(total - year * 12) + 1;
    // The day is clamped to the target month's length only for years 1 to 9999, so 31 January plus
    // one month takes February's last day. Outside that range the day goes to EncodeDate
    // unchanged.
    const int day = year >= 1 && year <= 9999 ? std::min(d.day, DaysInMonth(year, month)) : d.day;
    // WithTimeOf carries the input's time of day over to the shifted date.
    return Value::fromDate(WithTimeOf(EncodeDate(year, month, day), serial));
}

bool nativeIsLeapYear(int32_t year)
{
    // The year is narrowed to 16 bits before the test.
    return IsLeapYear(uint16_t(year));
}

Value nativeNow()
{
    return Value::fromDate(now());
}

Value nativeTime()
{
    const double serial = now();
    // fabs keeps the fraction positive for serials below zero, where trunc rounds toward zero and
    // the difference would be negative.
    return Value::fromDate(std::fabs(serial - std::trunc(serial)));
}

void fnReplaceDate(TParserOperation& op)
{
    // Argument 0 supplies the time and argument 1 the new date. The combination replaces argument
    // 0, and op.result is not written.
    const double time = dateArgument(op, 0);
    const double date = dateArgument(op, 1);
    writeArgument(op, 0, Value::fromDate(WithTimeOf(date, time)));
}

void fnReplaceTime(TParserOperation& op)
{
    // The roles are swapped from ReplaceDate: argument 0 keeps its date and takes argument 1's
    // time of day.
    const double date = dateArgument(op, 0);
    const double time = dateArgument(op, 1);
    writeArgument(op, 0, Value::fromDate(WithTimeOf(date, time)));
}

} // namespace

std::vector<TFuncRegRow> dateRows()
{
    // In each native row the first type code is the return type and the rest are the parameters,
    // so IsLeapYear is ntBoolean over ntWord.
    return {
        op("DATE", fct_Date, "Returns current date", &fnDate, 0, true),
        op("ENCODEDATE", fct_Date, "Returns Date for the YY, MM, DD", &fnEncodeDate, 3, true),
        op("DAYOFWEEK", fct_Date, "Returns day of the week for the date in D", &fnDayOfWeek, 1, true),
        op("EXTRACTDAY", fct_Date, "Returns day value of the date in D", &fnExtractDay, 1, true),
        op("EXTRACTMONTH", fct_Date, "Returns month value of the date in D", &fnExtractMonth, 1, true),
        op("EXTRACTYEAR", fct_Date, "Returns year value of the date in D", &fnExtractYear, 1, true),
        op("DecodeDate", fct_Date, "Returns Year, Month, and Day values for a TDateTime value", &fnDecodeDate, 4),
        op("DecodeTime", fct_Date, "Breaks a TDateTime value into hours, minutes, seconds, and milliseconds",
           &fnDecodeTime, 5),
        native<ntVariantRef2, ntWord, ntWord, ntWord, ntWord>(
            "EncodeTime", fct_Date, "Returns a TDateTime value for a specified Hour, Min, Sec, and MSec",
            &nativeEncodeTime),
        native<ntVariantRef2, ntVariantRef2, ntInteger>(
            "IncMonth", fct_Date, "Returns a date shifted by a specified number of months", &nativeIncMonth),
        native<ntBoolean, ntWord>("IsLeapYear", fct_Date, "Indicates whether a specified year is a leap year",
                                  &nativeIsLeapYear),
        native<ntVariantRef2>("Now", fct_Date, "Returns the current date and time", &nativeNow),
        native<ntVariantRef2>("Time", fct_Date, "Returns the current time", &nativeTime),
        op("ReplaceDate", fct_Date, "Replaces the date portion of a TDateTime value with a specified date",
           &fnReplaceDate, 2),
        op("ReplaceTime", fct_Date, "Replaces the time portion of a TDateTime value with a specified time",
           &fnReplaceTime, 2),
    };
}

} // namespace expr::rows
