/*
 * Implements the semantics of variant values: sorting type codes into arithmetic classes,
 * converting between types, parsing and formatting text, the four arithmetic operators,
 * comparison, negation and integer division. A binary operation maps each operand's type to a
 * VarClass with classOf and combines the two through ClassTable in operationClass. It then
 * converts both operands into that class with toReal, toInt32, toInt64 or toCurrencyScaled.
 * Currency is held as a 64-bit integer scaled by 10000, and integer or currency results that
 * overflow become Doubles rather than wrapping. No state is kept between calls.
 */
#include "expr/value/VariantOps.h"

#include "expr/value/DateTime.h"
#include "expr/value/EngineErrors.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace expr {

namespace {

// Currency values are integers in units of 1/10000, so 1.5 is held as 15000 and formatCurrency
// prints at most four decimals.
constexpr int64_t CurrencyScale = 10000;

// True when x lies in [-2^63, 2^63). The upper bound is exclusive because 2^63 itself has no
// int64_t form. Callers round or truncate before asking, so the value tested is the one that gets
// cast. NaN compares false both ways and fails.
bool fitsInt64(long double x)
{
    return x >= -9223372036854775808.0L && x < 9223372036854775808.0L;
}

[[noreturn]] void raiseMath(const char* text)
{
    throw EMathError(text);
}

[[noreturn]] void raiseInvalidOperation()
{
    throw EVariantError(msg::InvalidVariantOperation);
}

// Folds only a's ASCII lower case to upper and compares it with b as given, so b must already be
// upper case: "True" matches "TRUE". Bytes outside a–z compare unchanged.
bool equalsNoCase(std::string_view a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
        if (c != b[i])
            return false;
    }
    return true;
}

// Strips only the space character from both ends; tabs and other blanks stay, so the date and
// boolean readers reject them.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// A string is tried first as a decimal number and then as a date, whose serial day count becomes
// the real. Text that is neither raises a conversion error to Double. readDecimal skips its own
// blanks, but readDate needs the trimmed text.
double stringToReal(const Value& v)
{
    double value = 0;
    if (readDecimal(v.bytes(), value))
        return value;
    double days = 0;
    if (readDate(trimmed(v.bytes()), days))
        return days;
    raiseConversion(v.type(), varDouble);
}

// Classes of arithmetic, rows left and columns right, in the order of VarClass without Unsupported.
constexpr VarClass E = VarClass::Empty, N = VarClass::Null, I = VarClass::Integer, R = VarClass::Real,
                   C = VarClass::Currency, S = VarClass::String, B = VarClass::Boolean, D = VarClass::Date,
                   L = VarClass::Int64;
// Indexed as ClassTable[left][right] with the VarClass enumerators as indices, so the enum order
// must match the rows. Integer with String gives Real, so the string is parsed as a number. String
// with Boolean gives Boolean. Null with anything gives Null, and Date wins over every class except
// Null.
constexpr VarClass ClassTable[9][9] = {
    {E, N, I, R, C, S, B, D, L}, {N, N, N, N, N, N, N, N, N}, {I, N, I, R, C, R, I, D, L},
    {R, N, R, R, C, R, R, D, R}, {C, N, C, C, C, C, C, D, C}, {S, N, R, R, C, S, B, D, R},
    {B, N, I, R, C, B, B, D, L}, {D, N, D, D, D, D, D, D, D}, {L, N, L, R, C, R, L, D, L},
};

// Wraps a double result, turning NaN or infinity into the matching math error through checkedReal.
Value realResult(double value)
{
    return Value::fromDouble(checkedReal(value));
}

// Every result passes through checkedReal, so overflow to infinity raises FloatOverflow. Division
// by zero is sorted out first: 0/0 or NaN/0 raises InvalidFloatOperation, and any other x/0, such
// as 1/0, raises FloatDivisionByZero. The final return is reached only for a value outside the
// four enumerators.
double realOp(ArithOp op, double a, double b)
{
    switch (op) {
    case ArithOp::Add:
        return checkedReal(a + b);
    case ArithOp::Sub:
        return checkedReal(a - b);
    case ArithOp::Mul:
        return checkedReal(a * b);
    case ArithOp::Div:
        if (b == 0) {
            if (a == 0 || std::isnan(a))
                raiseMath(msg::InvalidFloatOperation);
            raiseMath(msg::FloatDivisionByZero);
        }
        return checkedReal(a / b);
    }
    return 0;
}

// scaled is the result already in 1/10000 units; nearbyintl rounds it with the current rounding
// mode, which is ties to even by default. For example 30000.4 becomes Currency 3.
Value currencyOrReal(long double scaled)
{
    // A currency result beyond the currency range keeps its value as a Double instead of wrapping.
    const long double r = std::nearbyintl(scaled);
    if (fitsInt64(r))
        return Value::fromCurrencyScaled(int64_t(r));
    return realResult(double(scaled / CurrencyScale));
}

// Add and Sub convert both sides to scaled integers, so a Real operand is first rounded to four
// decimals. A product of two currencies is divided by 10000 once: 15000 * 20000 / 10000 = 30000,
// that is 1.5 * 2 = 3. With one currency operand, the other side is used as a plain real. Only a
// currency dividend keeps a currency result.
Value currencyArithmetic(ArithOp op, const Value& a, const Value& b)
{
    const bool leftCy = a.type() == varCurrency;
    const bool rightCy = b.type() == varCurrency;
    switch (op) {
    case ArithOp::Add:
    case ArithOp::Sub: {
        const int64_t x = toCurrencyScaled(a);
        const int64_t y = toCurrencyScaled(b);
        int64_t r = 0;
        const bool overflow = op == ArithOp::Add ? __builtin_add_overflow(x, y, &r) : __builtin_sub_overflow(x, y, &r);
        if (!overflow)
            return Value::fromCurrencyScaled(r);
        // The sum or difference is rebuilt in long double so the Double result carries the true
        // magnitude rather than the wrapped bits.
        const long double exact = op == ArithOp::Add ? (long double)x + y : (long double)x - y;
        return realResult(double(exact / CurrencyScale));
    }
    case ArithOp::Mul:
        if (leftCy && rightCy) {
            // A 128-bit product of two 64-bit factors cannot overflow, so rescaling happens before
            // any rounding.
            const __int128 p = (__int128)a.currencyScaled() * b.currencyScaled();
            return currencyOrReal((long double)p / CurrencyScale);
        }
        if (leftCy)
            return currencyOrReal((long double)toReal(b) * a.currencyScaled());
        return currencyOrReal((long double)toReal(a) * b.currencyScaled());
    case ArithOp::Div:
        if (leftCy) {
            const long double x = a.currencyScaled();
            // Dividing the scaled x by a plain y keeps the 1/10000 units: 15000 / 2 = 7500, so 1.5
            // / 2 gives Currency 0.75. A currency divisor is first turned back into its plain
            // value for the same reason.
            const long double y = rightCy ? (long double)b.currencyScaled() / CurrencyScale : toReal(b);
            if (y == 0) {
                if (x == 0)
                    raiseMath(msg::InvalidFloatOperation);
                raiseMath(msg::FloatDivisionByZero);
            }
            return currencyOrReal(x / y);
        }
        // Only the right side is currency here, so the quotient is a Double; for example 3 /
        // Currency 1.5 gives Double 2.
        return realResult(realOp(ArithOp::Div, toReal(a), double(b.currencyScaled()) / CurrencyScale));
    }
    return {};
}

} // namespace

// Returns a finite value unchanged; NaN raises InvalidFloatOperation and either infinity raises
// FloatOverflow.
double checkedReal(double value)
{
    if (std::isnan(value))
        raiseMath(msg::InvalidFloatOperation);
    if (std::isinf(value))
        raiseMath(msg::FloatOverflow);
    return value;
}

// Builds the message from the two type names; snprintf cuts any longer text to the 160-byte
// buffer.
void raiseConversion(uint16_t from, uint16_t to)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "Could not convert variant of type (%s) into type (%s)", typeName(from),
                  typeName(to));
    throw EVariantError(buffer);
}

// A type with the varArray bit set is Unsupported whatever its element type. Otherwise the masked
// base type picks the class: Byte and the small signed types map to Integer, and Word and LongWord
// map to Int64. Types not listed, varVariant among them, are Unsupported.
VarClass classOf(uint16_t type)
{
    if (type & varArray)
        return VarClass::Unsupported;
    switch (type & varTypeMask) {
    case varEmpty:
        return VarClass::Empty;
    case varNull:
        return VarClass::Null;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
        return VarClass::Integer;
    case varSingle:
    case varDouble:
        return VarClass::Real;
    case varCurrency:
        return VarClass::Currency;
    case varOleStr:
    case varString:
        return VarClass::String;
    case varBoolean:
        return VarClass::Boolean;
    case varDate:
        return VarClass::Date;
    case varWord:
    case varLongWord:
    case varInt64:
        return VarClass::Int64;
    default:
        return VarClass::Unsupported;
    }
}

// Unsupported has no row in ClassTable, so it returns before the lookup and keeps the index within
// 0..8.
VarClass operationClass(VarClass left, VarClass right)
{
    if (left == VarClass::Unsupported || right == VarClass::Unsupported)
        return VarClass::Unsupported;
    return ClassTable[int(left)][int(right)];
}

// Copies only the accepted characters into number before calling strtod, so strtod never sees the
// hex, "inf" or "nan" forms it would otherwise take. "  -1.5e3 " gives -1500 with a point. "12e"
// drops the empty exponent and gives 12. "." and "" have no digits and fail, and "1e999" becomes
// infinity and fails. value and hasPoint are written only on success.
bool readDecimal(std::string_view text, double& value, bool* hasPoint)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    std::string number;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        number += text[i++];
    int digits = 0;
    bool point = false;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        number += text[i++];
        ++digits;
    }
    if (i < n && text[i] == '.') {
        point = true;
        number += text[i++];
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            number += text[i++];
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        std::string exponent;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            exponent += text[i++];
        bool expDigits = false;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            exponent += text[i++];
            expDigits = true;
        }
        if (expDigits) {
            number += 'e';
            number += exponent;
        }
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return false;
    errno = 0;
    const double v = std::strtod(number.c_str(), nullptr);
    if (std::isinf(v))
        return false;
    value = v;
    if (hasPoint)
        *hasPoint = point;
    return true;
}

// Accepts exactly three groups of one to four digits, separated by "/" or "-" in any mix. The end
// of the text counts as one more separator, so the last group closes like the others. "1/2/3"
// gives 1, 2 and 3. "1/2", "1//2/3", "12345/1/1" and "1/2/3/4" all fail. TryEncodeDate decides
// whether the numbers form a valid day.
bool readDate(std::string_view text, double& days)
{
    int parts[3] = {0, 0, 0};
    int count = 0;
    int digits = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '/';
        if (c >= '0' && c <= '9') {
            if (++digits > 4 || count >= 3)
                return false;
            parts[count] = parts[count] * 10 + (c - '0');
        } else if (c == '/' || c == '-') {
            if (digits == 0)
                return false;
            ++count;
            digits = 0;
        } else {
            return false;
        }
    }
    if (count != 3)
        return false;
    return TryEncodeDate(parts[0], parts[1], parts[2], days);
}

// Each numeric type widens to double. Boolean True counts as -1 and Empty as 0. Currency is
// divided by 10000, so 15000 gives 1.5, and strings go through stringToReal. Null and any other
// type raise a conversion error to Double.
double toReal(const Value& v)
{
    switch (v.type()) {
    case varEmpty:
        return 0;
    case varSmallint:
        return v.smallIntValue();
    case varInteger:
        return v.intValue();
    case varShortInt:
        return v.shortIntValue();
    case varByte:
        return v.byteValue();
    case varWord:
        return v.wordValue();
    case varLongWord:
        return v.longWordValue();
    case varInt64:
        return double(v.int64Value());
    case varSingle:
        return v.singleValue();
    case varDouble:
    case varDate:
        return v.doubleValue();
    case varCurrency:
        return double((long double)v.currencyScaled() / CurrencyScale);
    case varBoolean:
        return v.boolValue() ? -1 : 0;
    case varString:
    case varOleStr:
        return stringToReal(v);
    default:
        raiseConversion(v.type(), varDouble);
    }
}

// Integer types return exactly. Reals, dates and strings are rounded through toReal and nearbyintl
// and raise RangeCheck outside int64_t. Null and other types raise a conversion error to Int64.
int64_t toInt64(const Value& v)
{
    switch (v.type()) {
    case varEmpty:
        return 0;
    case varSmallint:
        return v.smallIntValue();
    case varInteger:
        return v.intValue();
    case varShortInt:
        return v.shortIntValue();
    case varByte:
        return v.byteValue();
    case varWord:
        return v.wordValue();
    case varLongWord:
        return v.longWordValue();
    case varInt64:
        return v.int64Value();
    case varBoolean:
        return v.boolValue() ? -1 : 0;
    // Currency rounds half to even without passing through double. 2.5 (25000) gives q 2, r 5000
    // and twice 10000 with q even, so 2; 3.5 gives 4. -2.6 (-26000) gives q -2, r -6000 and twice
    // 12000, so -3. Integer division truncates toward zero, hence the sign test on r.
    case varCurrency: {
        const int64_t q = v.currencyScaled() / CurrencyScale;
        const int64_t r = v.currencyScaled() % CurrencyScale;
        const int64_t twice = 2 * (r < 0 ? -r : r);
        if (twice > CurrencyScale || (twice == CurrencyScale && (q & 1)))
            return r < 0 ? q - 1 : q + 1;
        return q;
    }
    case varSingle:
    case varDouble:
    case varDate:
    case varString:
    case varOleStr: {
        const long double r = std::nearbyintl((long double)toReal(v));
        if (!fitsInt64(r))
            raiseMath(msg::RangeCheck);
        return int64_t(r);
    }
    default:
        raiseConversion(v.type(), varInt64);
    }
}

// Rejects Null and Unsupported here with Integer as the target, before toInt64 could report Int64.
// The 64-bit result must then fit int32_t; 2147483648, for example, raises RangeCheck.
int32_t toInt32(const Value& v)
{
    const uint16_t t = v.type();
    if (classOf(t) == VarClass::Null || classOf(t) == VarClass::Unsupported)
        raiseConversion(t, varInteger);
    const int64_t x = toInt64(v);
    if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max())
        raiseMath(msg::RangeCheck);
    return int32_t(x);
}

// Empty is False. A string may be TRUE or FALSE in any case after trimming spaces, or else any
// decimal number, where nonzero means True and " 0.0 " is False; anything else raises a conversion
// error. Other numeric types are True when their real value is nonzero.
bool toBoolean(const Value& v)
{
    switch (v.type()) {
    case varEmpty:
        return false;
    case varBoolean:
        return v.boolValue();
    case varString:
    case varOleStr: {
        const std::string_view s = trimmed(v.bytes());
        if (equalsNoCase(s, "TRUE"))
            return true;
        if (equalsNoCase(s, "FALSE"))
            return false;
        double value = 0;
        if (readDecimal(s, value))
            return value != 0;
        raiseConversion(v.type(), varBoolean);
    }
    case varCurrency:
    case varInt64:
        return v.int64Value() != 0;
    default:
        if (classOf(v.type()) == VarClass::Null || classOf(v.type()) == VarClass::Unsupported)
            raiseConversion(v.type(), varBoolean);
        return toReal(v) != 0;
    }
}

// Gives the value in 1/10000 units. An Int64 is multiplied exactly under an overflow check, and
// everything else goes through toReal: Double 1.23456 gives 12345.6, rounded to 12346. Both paths
// raise FloatOverflow beyond int64_t.
int64_t toCurrencyScaled(const Value& v)
{
    switch (v.type()) {
    case varCurrency:
        return v.currencyScaled();
    case varInt64: {
        int64_t r = 0;
        if (__builtin_mul_overflow(v.int64Value(), CurrencyScale, &r))
            raiseMath(msg::FloatOverflow);
        return r;
    }
    default: {
        // Checked once rounded, before it becomes an integer: a value past the range has no integer to become.
        const long double r = std::nearbyintl((long double)toReal(v) * CurrencyScale);
        if (!fitsInt64(r))
            raiseMath(msg::FloatOverflow);
        return int64_t(r);
    }
    }
}

// Cuts toward zero, so 7.9 gives 7 and -7.9 gives -7; the truncated long double, not the input, is
// checked against the int64_t range.
int64_t truncToInt64(double value)
{
    const long double t = std::trunc((long double)value);
    if (std::isnan(value) || !fitsInt64(t))
        raiseMath(msg::InvalidFloatOperation);
    return int64_t(t);
}

std::string formatDouble(double value, int precision)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (value == 0)
        return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
    // buffer: [-]d.ddddde[+-]xx
    std::string s(buffer);
    const size_t ePos = s.find('e');
    const int exponent = std::atoi(s.c_str() + ePos + 1);
    const bool negative = s[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < ePos; ++i)
        if (s[i] != '.')
            digits += s[i];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = negative ? "-" : "";
    if (exponent < -4 || exponent >= precision) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
        return out;
    }
    if (exponent < 0) {
        out += "0.";
        out.append(size_t(-exponent - 1), '0');
        out += digits;
        return out;
    }
    if (digits.size() <= size_t(exponent) + 1) {
        out += digits;
        out.append(size_t(exponent) + 1 - digits.size(), '0');
        return out;
    }
    out += digits.substr(0, size_t(exponent) + 1);
    out += '.';
    out += digits.substr(size_t(exponent) + 1);
    return out;
}

// Takes the magnitude in 128 bits so INT64_MIN negates without overflow. The four-digit fraction
// is zero-padded and then loses its trailing zeros: -12345 gives "-1.2345", 15000 gives "1.5" and
// 20000 gives "2".
std::string formatCurrency(int64_t scaled)
{
    const bool negative = scaled < 0;
    const unsigned __int128 magnitude = negative ? (unsigned __int128)(-(__int128)scaled) : scaled;
    const uint64_t whole = uint64_t(magnitude / CurrencyScale);
    unsigned fraction = unsigned(magnitude % CurrencyScale);
    std::string out = negative ? "-" : "";
    out += std::to_string(whole);
    if (fraction) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%04u", fraction);
        std::string f(buffer);
        while (f.back() == '0')
            f.pop_back();
        out += '.';
        out += f;
    }
    return out;
}

std::string formatDate(double days)
{
    // The short date and the long time of the fixed settings, the time left out at midnight and the date
    // on day 0.
    const DateParts date = DecodeDate(days);
    const TimeParts time = DecodeTime(days);
    // Milliseconds alone make hasTime true, although only hours, minutes and seconds are printed.
    const bool hasTime = time.hour || time.minute || time.second || time.millisecond;
    std::string out;
    // A negative fraction of a day also truncates to 0, so it too prints only the time. Date parts
    // are printed without zero padding.
    if (std::trunc(days) != 0 || !hasTime)
        out = std::to_string(date.year) + "/" + std::to_string(date.month) + "/" + std::to_string(date.day);
    if (hasTime) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", time.hour, time.minute, time.second);
        if (!out.empty())
            out += ' ';
        out += buffer;
    }
    return out;
}

// Integer types print their decimal value through toInt64. Single uses 7 significant digits and
// Double 15. Boolean gives "True" or "False", and Empty gives an empty string. Null and any other
// type raise a conversion error to String.
std::string toStringBytes(const Value& v)
{
    switch (v.type()) {
    case varEmpty:
        return {};
    case varString:
    case varOleStr:
        return v.bytes();
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
        return std::to_string(toInt64(v));
    case varSingle:
        return formatDouble(v.singleValue(), 7);
    case varDouble:
        return formatDouble(v.doubleValue());
    case varCurrency:
        return formatCurrency(v.currencyScaled());
    case varDate:
        return formatDate(v.doubleValue());
    case varBoolean:
        return v.boolValue() ? "True" : "False";
    default:
        raiseConversion(v.type(), varString);
    }
}

// Unlike toStringBytes, never raises for Null or an Unsupported type; both give an empty string.
std::string displayText(const Value& v)
{
    if (v.isNull())
        return {};
    if (classOf(v.type()) == VarClass::Unsupported)
        return {};
    return toStringBytes(v);
}

// ranged narrows through toInt64, so a real is rounded first: Double 255.4 becomes Byte 255, while
// 300 raises RangeCheck. Null and Unsupported values pass unchanged only to varVariant. A varEmpty
// target also returns the value itself rather than an Empty. Single raises FloatOverflow beyond
// the float range.
Value convertTo(const Value& v, uint16_t type)
{
    auto ranged = [&](int64_t low, int64_t high) {
        const int64_t x = toInt64(v);
        if (x < low || x > high)
            raiseMath(msg::RangeCheck);
        return x;
    };
    if (classOf(v.type()) == VarClass::Null || classOf(v.type()) == VarClass::Unsupported) {
        if (type == varVariant)
            return v.deref();
        raiseConversion(v.type(), type);
    }
    switch (type) {
    case varEmpty:
    case varVariant:
        return v.deref();
    case varSmallint:
        return Value::fromSmallInt(int16_t(ranged(INT16_MIN, INT16_MAX)));
    case varInteger:
        return Value::fromInt(toInt32(v));
    case varShortInt:
        return Value::fromShortInt(int8_t(ranged(INT8_MIN, INT8_MAX)));
    case varByte:
        return Value::fromByte(uint8_t(ranged(0, UINT8_MAX)));
    case varWord:
        return Value::fromWord(uint16_t(ranged(0, UINT16_MAX)));
    case varLongWord:
        return Value::fromLongWord(uint32_t(ranged(0, UINT32_MAX)));
    case varInt64:
        return Value::fromInt64(toInt64(v));
    case varSingle: {
        const double d = toReal(v);
        if (std::fabs(d) > std::numeric_limits<float>::max())
            raiseMath(msg::FloatOverflow);
        return Value::fromSingle(float(d));
    }
    case varDouble:
        return Value::fromDouble(toReal(v));
    case varDate:
        return Value::fromDate(toReal(v));
    case varCurrency:
        return Value::fromCurrencyScaled(toCurrencyScaled(v));
    case varBoolean:
        return Value::fromBool(toBoolean(v));
    case varString:
        return Value::fromBytes(toStringBytes(v));
    case varOleStr:
        return Value::fromOleBytes(toStringBytes(v));
    default:
        raiseConversion(v.type(), type);
    }
}

// An Integer pair that overflows on the fast path falls through to the table and takes the Integer
// class. It overflows again there and is redone in real arithmetic, so 2147483647 + 1 gives Double
// 2147483648. Integer and Int64 division always give a Double; 7 / 2 is 3.5.
Value arithmetic(ArithOp op, const Value& a, const Value& b)
{
    // The common case of two Integers, without the class table.
    if (a.rawType() == varInteger && b.rawType() == varInteger && op != ArithOp::Div) {
        const int32_t x = a.intValue();
        const int32_t y = b.intValue();
        int32_t r = 0;
        const bool overflow = op == ArithOp::Add   ? __builtin_add_overflow(x, y, &r)
                              : op == ArithOp::Sub ? __builtin_sub_overflow(x, y, &r)
                                                   : __builtin_mul_overflow(x, y, &r);
        if (!overflow)
            return Value::fromInt(r);
    }
    const VarClass c = operationClass(classOf(a.type()), classOf(b.type()));
    switch (c) {
    case VarClass::Unsupported:
        raiseInvalidOperation();
    // Only two Empty operands reach this class. Add, Sub and Mul give Empty, and division raises
    // FloatDivisionByZero.
    case VarClass::Empty:
        if (op == ArithOp::Div)
            raiseMath(msg::FloatDivisionByZero);
        return {};
    case VarClass::Null:
        return Value::makeNull();
    case VarClass::Integer: {
        if (op == ArithOp::Div)
            return Value::fromDouble(realOp(op, toReal(a), toReal(b)));
        const int32_t x = toInt32(a);
        const int32_t y = toInt32(b);
        int32_t r = 0;
        bool overflow = false;
        switch (op) {
        case ArithOp::Add:
            overflow = __builtin_add_overflow(x, y, &r);
            break;
        case ArithOp::Sub:
            overflow = __builtin_sub_overflow(x, y, &r);
            break;
        default:
            overflow = __builtin_mul_overflow(x, y, &r);
            break;
        }
        if (!overflow)
            return Value::fromInt(r);
        return Value::fromDouble(realOp(op, toReal(a), toReal(b)));
    }
    case VarClass::Real:
    // Boolean operands convert with True as -1, so True + True gives Double -2.
    case VarClass::Boolean:
        return Value::fromDouble(realOp(op, toReal(a), toReal(b)));
    case VarClass::Currency:
        return currencyArithmetic(op, a, b);
    // Reached for two strings or a string with Empty. Add concatenates, and the result is
    // varString when either operand is varString, otherwise varOleStr. Other operators parse both
    // operands as numbers, so "3" * "4" gives Double 12.
    case VarClass::String:
        if (op == ArithOp::Add) {
            if (a.isString() && b.isString()) {
                Value joined;
                joined.assignJoined(a, b);
                return joined;
            }
            std::string joined = toStringBytes(a);
            joined += toStringBytes(b);
            if (a.type() == varString || b.type() == varString)
                return Value::fromBytes(joined);
            return Value::fromOleBytes(joined);
        }
        return Value::fromDouble(realOp(op, toReal(a), toReal(b)));
    case VarClass::Date: {
        const double r = realOp(op, toReal(a), toReal(b));
        // Addition, and any subtraction except Date minus Date, keeps a Date. A difference of two
        // dates and any product or quotient is a Double.
        if (op == ArithOp::Add || (op == ArithOp::Sub && !(a.type() == varDate && b.type() == varDate)))
            return Value::fromDate(r);
        return Value::fromDouble(r);
    }
    case VarClass::Int64: {
        if (op == ArithOp::Div)
            return Value::fromDouble(realOp(op, toReal(a), toReal(b)));
        const int64_t x = toInt64(a);
        const int64_t y = toInt64(b);
        int64_t r = 0;
        bool overflow = false;
        long double exact = 0;
        switch (op) {
        case ArithOp::Add:
            overflow = __builtin_add_overflow(x, y, &r);
            exact = (long double)x + y;
            break;
        case ArithOp::Sub:
            overflow = __builtin_sub_overflow(x, y, &r);
            exact = (long double)x - y;
            break;
        default:
            overflow = __builtin_mul_overflow(x, y, &r);
            exact = (long double)x * y;
            break;
        }
        if (!overflow)
            return Value::fromInt64(r);
        // 64-bit overflow keeps the value as a Double instead of wrapping.
        return realResult(double(exact));
    }
    }
    return {};
}

// Null sorts before every other value and equals only Null; Unsupported is rejected even against
// Null. Otherwise both sides convert into the table class. Booleans compare True above False (1
// against 0). Strings compare as unsigned bytes, case-sensitively, and then by length, so "ab" <
// "abc". Two Empties are equal.
int compareValues(const Value& a, const Value& b)
{
    const VarClass ca = classOf(a.type());
    const VarClass cb = classOf(b.type());
    if (ca == VarClass::Unsupported || cb == VarClass::Unsupported)
        raiseInvalidOperation();
    if (ca == VarClass::Null || cb == VarClass::Null)
        return ca == cb ? 0 : ca == VarClass::Null ? -1 : 1;
    auto order = [](auto x, auto y) { return x < y ? -1 : x > y ? 1 : 0; };
    switch (operationClass(ca, cb)) {
    case VarClass::Empty:
        return 0;
    case VarClass::Integer:
        return order(toInt32(a), toInt32(b));
    case VarClass::Int64:
        return order(toInt64(a), toInt64(b));
    case VarClass::Real:
    case VarClass::Date:
        return order(toReal(a), toReal(b));
    case VarClass::Currency:
        return order(toCurrencyScaled(a), toCurrencyScaled(b));
    case VarClass::Boolean:
        return order(int(toBoolean(a)), int(toBoolean(b)));
    case VarClass::String: {
        const std::string& x = a.bytes();
        const std::string& y = b.bytes();
        const int r = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));
        if (r != 0)
            return r < 0 ? -1 : 1;
        return order(x.size(), y.size());
    }
    default:
        raiseInvalidOperation();
    }
}

// Each case yields a type that can hold the negation. Byte, Word and LongWord above 2147483647
// move to a wider signed type: Byte 200 gives SmallInt -200 and LongWord 3000000000 gives Int64
// -3000000000. Strings negate their real value as a Double, and Empty gives SmallInt 0.
Value negate(const Value& v)
{
    switch (v.type()) {
    case varEmpty:
        return Value::fromSmallInt(0);
    case varNull:
        return Value::makeNull();
    case varShortInt:
        // The smallest value of a type has no negative in it: the next wider type holds the result.
        if (v.shortIntValue() == INT8_MIN)
            return Value::fromSmallInt(128);
        return Value::fromShortInt(int8_t(-v.shortIntValue()));
    case varSmallint:
        if (v.smallIntValue() == INT16_MIN)
            return Value::fromInt(32768);
        return Value::fromSmallInt(int16_t(-v.smallIntValue()));
    case varInteger:
        if (v.intValue() == INT32_MIN)
            return Value::fromInt64(2147483648LL);
        return Value::fromInt(-v.intValue());
    case varInt64:
        if (v.int64Value() == INT64_MIN)
            return Value::fromDouble(9223372036854775808.0);
        return Value::fromInt64(-v.int64Value());
    case varByte:
        return Value::fromSmallInt(int16_t(-int(v.byteValue())));
    case varWord:
        return Value::fromInt(-int32_t(v.wordValue()));
    case varLongWord:
        if (v.longWordValue() > 2147483647u)
            return Value::fromInt64(-int64_t(v.longWordValue()));
        return Value::fromInt(-int32_t(v.longWordValue()));
    case varSingle:
        return Value::fromSingle(-v.singleValue());
    case varDouble:
        return Value::fromDouble(-v.doubleValue());
    case varDate:
        return Value::fromDate(-v.doubleValue());
    case varCurrency:
        // INT64_MIN in 1/10000 units is -922337203685477.5808, so its negation returns as that
        // positive Double.
        if (v.currencyScaled() == INT64_MIN)
            return Value::fromDouble(922337203685477.5808);
        return Value::fromCurrencyScaled(-v.currencyScaled());
    case varBoolean:
        return Value::fromSmallInt(v.boolValue() ? -1 : 0);
    case varString:
    case varOleStr:
        return Value::fromDouble(-toReal(v));
    default:
        raiseInvalidOperation();
    }
}

// Both operands are truncated toward zero before dividing, so 7.9 div 2 gives 3. -7 mod 2 gives
// -1, since the C++ remainder takes the dividend's sign. A zero divisor raises DivisionByZero.
Value integerDivide(const Value& left, const Value& right, bool remainder)
{
    // Integers convert to reals and truncate back to themselves: skip the round trip.
    const bool integers = left.rawType() == varInteger && right.rawType() == varInteger;
    const int64_t x = integers ? left.intValue() : truncToInt64(toReal(left));
    const int64_t y = integers ? right.intValue() : truncToInt64(toReal(right));
    if (y == 0)
        raiseMath(msg::DivisionByZero);
    int64_t r = 0;
    // INT64_MIN / -1 overflows int64_t, so the quotient returns as Double 2^63. For the remainder,
    // r stays 0 and the result is Integer 0.
    if (x == INT64_MIN && y == -1) {
        if (!remainder)
            return Value::fromDouble(9223372036854775808.0);
    } else {
        r = remainder ? x % y : x / y;
    }
    // A quotient or remainder beyond 32 bits keeps its exact value as an Int64.
    if (r >= INT32_MIN && r <= INT32_MAX)
        return Value::fromInt(int32_t(r));
    return Value::fromInt64(r);
}

} // namespace expr
