#pragma once

#include "expr/value/parstype.h"

#include <cstdint>
#include <string>
#include <string_view>

// The text formatters of the conversion functions, as plain functions of bytes and numbers so that they can
// be tested and fuzzed alone. Texts are GBK bytes; the fixed settings (FormatSettings.h) apply. Every result
// is checked against the run's allocation limit while it grows (nothing larger is ever allocated), and every
// failure is an engine exception.
namespace expr::formats {

// Float formats of FloatToStrF.
enum FloatFormat : int { ffGeneral = 0, ffExponent = 1, ffFixed = 2, ffNumber = 3, ffCurrency = 4 };

// 15 significant digits: fixed notation from 1E-5 up to 15 digits before the point, else mantissa, "E" and
// exponent ("1E15", "1.5E-6"); "NAN", "INF", "-INF".
std::string FloatToStr(double value);
std::string FloatToStrF(double value, int format, int precision, int digits);

// Picture formats: 0 # . , E+ E- e+ e-, quoted text, up to three sections (positive; negative; zero).
std::string FormatFloat(std::string_view picture, double value);
// The same for a currency value (ten-thousandths), exact to its four decimals.
std::string FormatCurr(std::string_view picture, int64_t scaled);

// %[index:][-][width][.precision]type with d u e f g n m p s x (any case), "*" for index, width or
// precision taken from the arguments, and %% for a percent sign. A width or precision past the string limit
// (AllocationLimit(): the run's string limit, else 256 MiB) is refused with "String too long" before its
// directive is formatted.
std::string Format(std::string_view format, const TVarRec* args, int count);

// c d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz t tt am/pm a/p ampm / : and quoted
// text; m after an hour is the minute. An empty format is c.
std::string FormatDateTime(std::string_view format, double serial);

// Edit masks: L l A a C c 0 9 # (input positions), > < <> (case), \ (literal), ! (blanks first), : / _
// and the fields ";literals;blank".
std::string FormatMaskText(std::string_view mask, std::string_view value);

// Str(X, Width, Decimals): decimals < 0 gives the scientific form filling the width (23 when the width
// is given as -1), else the fixed form; right-aligned in the width (at most 255).
std::string Str(double value, int width, int decimals);

} // namespace expr::formats
