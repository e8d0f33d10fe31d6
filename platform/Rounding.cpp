#include "platform/Rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int SignificantDigits = 15;

} // namespace

int Round(double value)
{
    return int(std::lrint(value));
}

QString formatFixed(double value, int decimals)
{
    Q_ASSERT(decimals >= 0);
    decimals = std::max(decimals, 0);
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    // d.dddddddddddddde±x: the value's 15 significant digits and its decimal exponent.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                      SignificantDigits - 1);
    const std::string text(buffer, result.ptr);
    const std::string::size_type e = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    const int exponent = std::atoi(text.c_str() + e + 1);

    // Digits kept: the integer part plus the decimals; the next digit decides the rounding.
    const int keep = exponent + 1 + decimals;
    std::string scaled; // |value| * 10^decimals as decimal digits
    if (keep <= 0) {
        scaled = (keep == 0 && digits[0] >= '5') ? "1" : "0";
    } else if (keep >= SignificantDigits) {
        scaled = digits + std::string(size_t(keep - SignificantDigits), '0');
    } else {
        scaled = digits.substr(0, size_t(keep));
        if (digits[size_t(keep)] >= '5') {
            int i = keep - 1;
            for (; i >= 0 && scaled[size_t(i)] == '9'; --i)
                scaled[size_t(i)] = '0';
            if (i >= 0)
                ++scaled[size_t(i)];
            else
                scaled.insert(scaled.begin(), '1');
        }
    }

    const std::string::size_type firstNonZero = scaled.find_first_not_of('0');
    const bool zero = firstNonZero == std::string::npos;
    scaled = zero ? std::string() : scaled.substr(firstNonZero);
    if (scaled.size() < size_t(decimals) + 1)
        scaled.insert(0, size_t(decimals) + 1 - scaled.size(), '0');

    std::string out;
    if (value < 0 && !zero)
        out += '-';
    out += scaled.substr(0, scaled.size() - size_t(decimals));
    if (decimals > 0) {
        out += '.';
        out += scaled.substr(scaled.size() - size_t(decimals));
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}
