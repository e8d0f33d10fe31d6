/*
 * Reads integer text by hand. parseInteger is the one reader, and toIntegerDef, integerWithin and
 * integerWithinRefusal build on it. integerOutOfRange tells a decimal number too large for an int
 * from text that is no number, so that the refusal can say which of the two it is.
 */
#include "platform/IntegerText.h"
#include "platform/QuotedValue.h"

#include <cstdint>

namespace {

// Gives -1 for any character that is no hex digit. The caller also rejects a digit of base or
// above, so "A" fails in decimal.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

bool parseInteger(QStringView text, int& value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only ASCII spaces are skipped here, not tabs. A blank after the digits fails the whole read.
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && text[i] == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // A text that holds only blanks, a sign or a prefix ("-", "$", "0x") is no integer.
    if (i == n)
        return false;

    // A negative decimal may reach 2147483648, so "-2147483648" reads as the lowest int. The check
    // after each digit keeps the magnitude far below the range of 64 bits.
    const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 2147483648u : 2147483647u);
    const int base = hex ? 16 : 10;
    std::uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0 || digit >= base)
            return false;
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return false;
    }
    // This is two's complement on 32 bits. "$FFFFFFFF" gives bits 0xFFFFFFFF, which is -1, and
    // "-$1" gives 0 - 1, which is also -1.
    auto bits = static_cast<std::uint32_t>(magnitude);
    if (negative)
        bits = 0u - bits;
    value = static_cast<int>(bits);
    return true;
}

int toIntegerDef(QStringView text, int def)
{
    int value = def;
    return parseInteger(text, value) ? value : def;
}

std::optional<int> integerWithin(QStringView text, int lo, int hi)
{
    int value = 0;
    if (!parseInteger(text, value) || value < lo || value > hi)
        return std::nullopt;
    return value;
}

bool integerOutOfRange(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (i == n)
        return false;
    for (; i < n; ++i) {
        // Hex text or a blank after the digits is not counted as a number out of range.
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    int value = 0;
    return !parseInteger(text, value);
}

QString integerWithinRefusal(const QString& field, const QString& text, int lo, int hi)
{
    const QString range = QStringLiteral("%1～%2之间的整数").arg(lo).arg(hi);
    if (text.trimmed().isEmpty())
        return QStringLiteral("“%1”定义有误（应为%2），请修改！").arg(field, range);
    int value = 0;
    // A successful parse here means that the value fits an int but lies outside lo … hi.
    if (parseInteger(text, value) || integerOutOfRange(text)) {
        return QStringLiteral("“%1”定义有误（“%2”超出%3～%4的范围），请修改！")
            .arg(field, quotedValue(text), QString::number(lo), QString::number(hi));
    }
    return QStringLiteral("“%1”定义有误（“%2”不是%3），请修改！").arg(field, quotedValue(text), range);
}
