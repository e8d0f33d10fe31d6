#pragma once

#include "expr/value/Value.h"

#include <string>
#include <string_view>

// Variant conversions, arithmetic and comparison shared by the operation handlers and, later, the
// built-in functions. Every failure raises an engine exception (EVariantError or EMathError).
namespace expr {

enum class VarClass : uint8_t { Empty, Null, Integer, Real, Currency, String, Boolean, Date, Int64, Unsupported };

VarClass classOf(uint16_t type);
// The class an arithmetic operation or comparison of the two operands works in.
VarClass operationClass(VarClass left, VarClass right);

// Reads a decimal number: optional blanks and sign, digits with an optional "." and fraction (one digit at
// least), an optional exponent (E or e, optional sign, digits; none counts as 0), optional blanks.
bool readDecimal(std::string_view text, double& value, bool* hasPoint = nullptr);
// Reads the short date yyyy/M/d (also with "-"); days since 1899-12-30.
bool readDate(std::string_view text, double& days);

double toReal(const Value& v);
int32_t toInt32(const Value& v);
int64_t toInt64(const Value& v);
bool toBoolean(const Value& v);
int64_t toCurrencyScaled(const Value& v);
// Cut toward zero; beyond 64 bits raises "Invalid floating point operation".
int64_t truncToInt64(double value);
// The string form of a value (Null and objects cannot be converted).
std::string toStringBytes(const Value& v);
// The value as text for the user: Empty and Null give "".
std::string displayText(const Value& v);
// Converts to a simple type (no arrays).
Value convertTo(const Value& v, uint16_t type);

// Text of a double with 15 significant digits, "." as the decimal point ("1E15", "0.5", "1.5E-5").
std::string formatDouble(double value, int precision = 15);
std::string formatCurrency(int64_t scaled);
std::string formatDate(double days);

enum class ArithOp : uint8_t { Add, Sub, Mul, Div };
Value arithmetic(ArithOp op, const Value& left, const Value& right);
// Less than 0, 0 or greater than 0. Null equals Null and is less than any other value.
int compareValues(const Value& left, const Value& right);
Value negate(const Value& v);
// Integer quotient and remainder of the truncated operands.
Value integerDivide(const Value& left, const Value& right, bool remainder);

[[noreturn]] void raiseConversion(uint16_t from, uint16_t to);
// A double result: NaN and infinity become the floating-point faults.
double checkedReal(double value);

} // namespace expr
