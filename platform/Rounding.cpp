#include "platform/Rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int SignificantDigits = 15;

void trimTrailingZeros(DecimalDigits& number)
{
    while (!number.digits.empty() && number.digits.back() == '0')
        number.digits.pop_back();
    if (number.digits.empty())
        number.exponent = 0;
}

// Keeps the first `keep` digits, rounding half away from zero on the digit after them.
void roundKeeping(DecimalDigits& number, long long keep)
{
    std::string& digits = number.digits;
    if (keep >= (long long)digits.size())
        return;
    if (keep < 0) {
        digits.clear();
        number.exponent = 0;
        return;
    }
    const bool up = digits[size_t(keep)] >= '5';
    digits.resize(size_t(keep));
    if (up) {
        long long i = keep - 1;
        for (; i >= 0 && digits[size_t(i)] == '9'; --i)
            digits[size_t(i)] = '0';
        if (i >= 0) {
            ++digits[size_t(i)];
        } else {
            digits.insert(digits.begin(), '1');
            ++number.exponent;
        }
    }
    trimTrailingZeros(number);
}

} // namespace

int Round(double value)
{
    return int(std::lrint(value));
}

DecimalDigits decimalDigits(double value, int significant)
{
    DecimalDigits number;
    number.negative = std::signbit(value);
    if (value == 0 || !std::isfinite(value))
        return number;
    significant = std::clamp(significant, 1, 17);
    // d.dddde±x: the value's significant digits and its decimal exponent.
    // Read in place: number formats run once per cell of long columns.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value),
                                      std::chars_format::scientific, significant - 1);
    *result.ptr = '\0';
    const char* e = std::find(buffer, result.ptr, 'e');
    number.digits.assign(1, buffer[0]);
    if (e - buffer > 2)
        number.digits.append(buffer + 2, std::size_t(e - buffer - 2));
    number.exponent = std::atoi(e + 1) + 1;
    trimTrailingZeros(number);
    return number;
}

void roundToDecimals(DecimalDigits& number, int decimals)
{
    if (number.isZero())
        return;
    roundKeeping(number, (long long)number.exponent + decimals);
}

void roundToSignificant(DecimalDigits& number, int count)
{
    roundKeeping(number, std::max(count, 1));
}

QString formatFixed(double value, int decimals)
{
    Q_ASSERT(decimals >= 0);
    decimals = std::max(decimals, 0);
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    DecimalDigits number = decimalDigits(value, SignificantDigits);
    roundToDecimals(number, decimals);
    std::string out;
    if (number.negative && !number.isZero())
        out += '-';
    const int exponent = number.exponent;
    const std::string& digits = number.digits;
    auto digitAt = [&](long long i) { return i >= 0 && i < (long long)digits.size() ? digits[size_t(i)] : '0'; };
    if (exponent <= 0)
        out += '0';
    for (long long i = 0; i < exponent; ++i)
        out += digitAt(i);
    if (decimals > 0) {
        out += '.';
        for (long long i = exponent; i < (long long)exponent + decimals; ++i)
            out += digitAt(i);
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}
