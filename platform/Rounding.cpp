#include "platform/Rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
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

// decimalDigits without the general formatter, for values from 1E-7 to below 1E15 and up to 15 digits: the
// value times a power of ten that is an exact double, rounded to an integer of `significant` digits. The
// product is known exactly as its double and the error fma gives. An exact half (where the formatter's
// ties-to-even would have to be matched) or a misjudged decimal exponent takes the general path. Number texts
// run once per cell of long columns.
bool fastDecimalDigits(double magnitude, int significant, DecimalDigits& number)
{
    static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    static constexpr std::uint64_t Integers[] = {1,           10,           100,           1000,
                                                 10000,       100000,       1000000,       10000000,
                                                 100000000,   1000000000,   10000000000,   100000000000,
                                                 1000000000000, 10000000000000, 100000000000000, 1000000000000000};
    if (!(magnitude >= 1e-7 && magnitude < 1e15) || significant > 15)
        return false;
    // The decimal exponent from the binary one, then checked against the power it implies.
    int exponent = (std::ilogb(magnitude) * 78913) >> 18;
    if (exponent + 1 >= 0 && exponent + 1 <= 22 && magnitude >= Powers[exponent + 1])
        ++exponent;
    const int scale = significant - 1 - exponent;
    if (scale < 0 || scale > 22)
        return false;
    const double product = magnitude * Powers[scale];
    const double error = std::fma(magnitude, Powers[scale], -product);
    const double whole = std::nearbyint(product);
    // The product's fraction is a multiple of its last place (at most 1/8 here) and the error at most half of
    // it: only a product that is a half as a double can lie on the other side of the half.
    const double fraction = product - whole;
    std::uint64_t n = std::uint64_t(whole);
    if (std::fabs(fraction) == 0.5) {
        if (error == 0)
            return false;
        if (fraction > 0 && error > 0)
            ++n;
        else if (fraction < 0 && error < 0)
            --n;
    }
    const std::uint64_t low = Integers[significant - 1];
    const std::uint64_t high = Integers[significant];
    if (n < low || n > high)
        return false;
    number.exponent = exponent + 1;
    if (n == high) {
        n = low;
        ++number.exponent;
    }
    // Two halves of up to eight digits each, two digits a step.
    static constexpr char Pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    char buffer[16];
    const auto put = [&buffer](int end, std::uint32_t part, int count) {
        for (int i = end; count > 0; i -= 2, count -= 2) {
            const std::uint32_t pair = part % 100;
            part /= 100;
            buffer[i] = Pairs[2 * pair + 1];
            if (count > 1)
                buffer[i - 1] = Pairs[2 * pair];
        }
    };
    const int lowCount = std::min(significant, 8);
    put(significant - 1, std::uint32_t(n % 100000000), lowCount);
    if (significant > 8)
        put(significant - 1 - 8, std::uint32_t(n / 100000000), significant - 8);
    int length = significant;
    while (length > 1 && buffer[length - 1] == '0')
        --length;
    number.digits.assign(buffer, std::size_t(length));
    return true;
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
    if (value != 0 && std::isfinite(value) &&
        fastDecimalDigits(std::fabs(value), std::clamp(significant, 1, 17), number))
        return number;
    return formattedDecimalDigits(value, significant);
}

DecimalDigits formattedDecimalDigits(double value, int significant)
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
