/*
 * Implements the group 6 conversion and formatting functions and builds their registration rows.
 * Most rows wrap a native function whose parameters and result come from the engine's Value,
 * integer, extended or string types; convertRows pairs each one with its name, category and help
 * text. Values convert through toReal, toInt32 and toCurrencyScaled. Text becomes numbers through
 * readDecimal and readCurrency, and failures raise EConvertError with the offending text.
 * TextToFloat works directly on its operation's arguments so it can write its result into one of
 * them.
 */
#include "expr/run/EvalObj.h"
#include "expr/run/FunctionRows.h"
#include "expr/value/DateTime.h"
#include "expr/value/Formatters.h"
#include "expr/value/VariantOps.h"
#include "platform/IntegerText.h"

#include <cmath>
#include <cstdlib>

// Group 6, conversions and formatting, under the fixed settings.
namespace expr::rows {

namespace {

int32_t nativeDateTimeToFileDate(Value& v)
{
    // The value is read as a real date serial before it is packed.
    return DateTimeToFileDate(toReal(v));
}

Value nativeFileDateToDateTime(int32_t fileDate)
{
    return Value::fromDate(FileDateToDateTime(fileDate));
}

std::string nativeCurrToStr(Value& v)
{
    return formatCurrency(toCurrencyScaled(v));
}

std::string nativeDateToStr(Value& v)
{
    return formats::FormatDateTime("ddddd", toReal(v));
}

std::string nativeDateTimeToStr(Value& v)
{
    return formats::FormatDateTime("c", toReal(v));
}

std::string nativeFloatToStr(long double x)
{
    return formats::FloatToStr(double(x));
}

std::string nativeFloatToStrF(long double x, int32_t format, int32_t precision, int32_t digits)
{
    return formats::FloatToStrF(double(x), format, precision, digits);
}

// The program has no numbered string resources.
std::string nativeFmtLoadStr(const Value*, int)
{
    // Returns an empty string whatever the arguments.
    return {};
}

std::string nativeFormat(const Value* arguments, int highest)
{
    // highest is the index of the last argument, so a negative one means no arguments at all.
    if (highest < 0)
        return {};
    // Copies the arguments 0 through highest; for example, highest 2 gives a format and two
    // arguments.
    const std::vector<Value> values(arguments, arguments + highest + 1);
    // A null format counts as empty text and is not converted.
    const std::string format = values[0].isNull() ? std::string() : toStringBytes(values[0]);
    // Only the arguments after the format, indices 1 through highest, become the records the
    // formatter consumes.
    const TVarRecArray records = ArgsFromValues(values, 1, highest);
    return formats::Format(format, records.records.data(), int(records.records.size()));
}

std::string nativeFormatCurr(const std::string& picture, Value& v)
{
    return formats::FormatCurr(picture, toCurrencyScaled(v));
}

std::string nativeFormatDateTime(const std::string& format, Value& v)
{
    return formats::FormatDateTime(format, toReal(v));
}

std::string nativeFormatFloat(const std::string& picture, long double x)
{
    return formats::FormatFloat(picture, double(x));
}

std::string nativeFormatMaskText(const std::string& mask, const std::string& value)
{
    return formats::FormatMaskText(mask, value);
}

std::string nativeIntToHex(int32_t value, int32_t digits)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    uint32_t bits = uint32_t(value);
    // A do-loop, so 0 still yields "0". The bits are unsigned, so -1 gives "FFFFFFFF" with no
    // sign.
    do {
        out.insert(out.begin(), hex[bits & 15]);
        bits >>= 4;
    } while (bits);
    // Padding only ever lengthens the text: 255 with 4 digits gives "00FF", while 4096 with 2
    // digits stays "1000".
    if (digits > int32_t(out.size())) {
        CheckStringSize(uint64_t(digits));
        out.insert(0, size_t(digits) - out.size(), '0');
    }
    return out;
}

std::string nativeIntToStr(int32_t value)
{
    return std::to_string(value);
}

// A decimal number as currency, exact to four decimals; false beyond the currency range.
bool readCurrency(std::string_view text, int64_t& scaled)
{
    // readDecimal only checks that the text is a valid decimal; its double result is thrown away.
    double check = 0;
    if (!readDecimal(text, check))
        return false;
    // The text is read again as long double, so four decimals scale with more precision than a
    // double keeps.
    const long double value = std::strtold(std::string(text).c_str(), nullptr) * 10000.0L;
    // Rounds to the nearest whole unit of 1/10000. For example, "1.23456" scales to 12345.6 and
    // becomes 12346.
    const long double rounded = std::nearbyintl(value);
    // The bounds are the int64 range. Written as a positive test, it also rejects NaN.
    if (!(rounded >= -9223372036854775808.0L && rounded < 9223372036854775808.0L))
        return false;
    scaled = int64_t(rounded);
    return true;
}

Value nativeStrToCurr(const std::string& s)
{
    int64_t scaled = 0;
    if (!readCurrency(s, scaled))
        throw EConvertError(withText(msg::InvalidFloat, s));
    return Value::fromCurrencyScaled(scaled);
}

Value nativeStrToDate(const std::string& s)
{
    double serial = 0;
    if (!TryTextToDate(s, serial))
        throw EConvertError(withText(msg::InvalidDate, s));
    return Value::fromDate(serial);
}

Value nativeStrToDateTime(const std::string& s)
{
    double serial = 0;
    if (!TryTextToDateTime(s, serial))
        throw EConvertError(withText(msg::InvalidDateTime, s));
    return Value::fromDate(serial);
}

long double nativeStrToFloat(const std::string& s)
{
    double value = 0;
    if (!readDecimal(s, value))
        throw EConvertError(withText(msg::InvalidFloat, s));
    return value;
}

bool readInteger(const std::string& s, int& value)
{
    // The bytes are read as Latin-1, one character per byte, before parsing.
    return parseInteger(QString::fromLatin1(s.data(), qsizetype(s.size())), value);
}

int32_t nativeStrToInt(const std::string& s)
{
    int value = 0;
    if (!readInteger(s, value))
        throw EConvertError(withText(msg::InvalidInteger, s));
    return value;
}

int32_t nativeStrToIntDef(const std::string& s, int32_t fallback)
{
    int value = 0;
    // Any text that fails to parse gives the fallback; it never throws.
    return readInteger(s, value) ? value : fallback;
}

Value nativeStrToTime(const std::string& s)
{
    double serial = 0;
    if (!TryTextToTime(s, serial))
        throw EConvertError(withText(msg::InvalidTime, s));
    return Value::fromDate(serial);
}

void fnTextToFloat(TParserOperation& op)
{
    const Value& source = argument(op, 0);
    // A null source reads as empty text, which then fails to parse.
    const std::string s = source.isNull() ? std::string() : toStringBytes(source);
    // Argument 2 picks the kind of number: 1 reads currency, and any other value a double.
    const int32_t kind = toInt32(argument(op, 2));
    bool ok = false;
    // On failure, argument 1 is left as it was and only the false result reports it.
    if (kind == 1) {
        int64_t scaled = 0;
        ok = readCurrency(s, scaled);
        if (ok)
            writeArgument(op, 1, Value::fromCurrencyScaled(scaled));
    } else {
        double value = 0;
        ok = readDecimal(s, value);
        if (ok)
            writeArgument(op, 1, Value::fromDouble(value));
    }
    *op.result = Value::fromBool(ok);
}

std::string nativeTimeToStr(Value& v)
{
    return formats::FormatDateTime("tt", toReal(v));
}

long double nativeExtended(Value& v)
{
    // Any engine exception from the conversion becomes 0, so the cast never fails.
    try {
        return toReal(v);
    } catch (const Exception&) {
        return 0;
    }
}

int32_t nativeInteger(Value& v)
{
    try {
        return toInt32(v);
    } catch (const Exception&) {
        return 0;
    }
}

// One-letter codes keep the rows short: string, integer, variant reference and extended.
constexpr uint8_t S = ntAnsiString;
constexpr uint8_t I = ntInteger;
constexpr uint8_t V = ntVariantRef2;
constexpr uint8_t X = ntExtended;

} // namespace

// In each native row, the first code is the result type and the rest are the parameters, in the
// order of the wrapped function's signature. TextToFloat is an op row instead, taking the three
// arguments it reads.
std::vector<TFuncRegRow> convertRows()
{
    const TFuncCategory c = fct_Convert;
    return {
        native<I, V>("DateTimeToFileDate", c, "Converts a TDateTime object to a DOS date-and-time value",
                     &nativeDateTimeToFileDate),
        native<V, I>("FileDateToDateTime", c, "Converts a DOS date-time value to TDateTime value",
                     &nativeFileDateToDateTime),
        native<S, V>("CurrToStr", c, "Formats a Currency value as a string", &nativeCurrToStr),
        native<S, V>("DateToStr", c, "Converts a TDateTime value to a string", &nativeDateToStr),
        native<S, V>("DateTimeToStr", c, "Converts a TDateTime value to a string", &nativeDateTimeToStr),
        native<S, X>("FloatToStr", c, "Converts a floating point value to a string", &nativeFloatToStr),
        native<S, X, I, I, I>("FloatToStrF", c,
                              "Converts a floating point value to a string, using a specified Format, Precision, and "
                              "Digits",
                              &nativeFloatToStrF),
        variadic<S>("FmtLoadStr", c, "Returns formatted output using a resourced format string", &nativeFmtLoadStr),
        variadic<S>("Format", c, "Returns a formatted string assembled from a format string and an array of arguments",
                    &nativeFormat),
        native<S, S, V>("FormatCurr", c, "Formats a Currency object", &nativeFormatCurr),
        native<S, S, V>("FormatDateTime", c, "Formats a TDateTime value", &nativeFormatDateTime),
        native<S, S, X>("FormatFloat", c, "Formats a floating point value", &nativeFormatFloat),
        native<S, S, S>("FormatMaskText", c, "Returns a string formatted using an edit mask", &nativeFormatMaskText),
        native<S, I, I>("IntToHex", c, "Returns the hex representation of an integer", &nativeIntToHex),
        native<S, I>("IntToStr", c, "Converts an integer to a string", &nativeIntToStr),
        native<V, S>("StrToCurr", c, "Converts a string to a Currency value", &nativeStrToCurr),
        native<V, S>("StrToDate", c, "Converts a string to a TDateTime value", &nativeStrToDate),
        native<V, S>("StrToDateTime", c, "Converts a string to a TDateTime value", &nativeStrToDateTime),
        native<X, S>("StrToFloat", c, "Converts a given string to a floating-point value", &nativeStrToFloat),
        native<I, S>("StrToInt", c,
                     "Converts a string that represents an integer (decimal or hex notation) to a number",
                     &nativeStrToInt),
        native<I, S, I>("StrToIntDef", c,
                        "Converts a string that represents an integer (decimal or hex notation) to a number",
                        &nativeStrToIntDef),
        native<V, S>("StrToTime", c, "Converts a string to a TDateTime value", &nativeStrToTime),
        op("TextToFloat", c, "Returns a floating-point value from a string", &fnTextToFloat, 3),
        native<S, V>("TimeToStr", c, "Returns a string that represents a TDateTime value", &nativeTimeToStr),
        native<X, V>("Extended", c, "Type casts a value to Extended type", &nativeExtended),
        native<I, V>("Integer", c, "Type casts a value to Integer type", &nativeInteger),
    };
}

} // namespace expr::rows
