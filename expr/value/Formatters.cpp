/*
 * Implements the engine's number, date and mask formatting: FloatToStr and FloatToStrF, picture
 * formats for floats and currency, the Format directive function, FormatDateTime, FormatMaskText
 * and Str. Each number is first turned into DecimalDigits (significant digits plus a decimal
 * exponent) by decimalDigits or currencyDigits, rounded in place, then written into an Out, which
 * raises the string-size error before its text could pass the allocation limit. Separators and
 * names come from the fixed Settings(). Two-byte characters are stepped over whole with
 * ansi::charLength, so their bytes are never read as format codes.
 */
#include "expr/value/Formatters.h"

#include "expr/value/RunMemory.h"
#include "expr/value/AnsiText.h"
#include "expr/value/DateTime.h"
#include "expr/value/FormatSettings.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace expr::formats {

namespace {

// Digits taken from a double, and the most that general format shows.
constexpr int SignificantDigits = 15;
// Largest precision or number of decimals any format accepts; larger requests are clamped to it.
constexpr int MaxPrecision = 18;

// A result that refuses to grow past the allocation limit.
class Out
{
public:
    // The limit is read once, so one result is measured against a single value throughout.
    Out() : m_limit(AllocationLimit()) {}
    void add(char c)
    {
        reserveMore(1);
        m_text += c;
    }
    void add(std::string_view text)
    {
        reserveMore(text.size());
        m_text.append(text);
    }
    void fill(uint64_t count, char c)
    {
        reserveMore(count);
        m_text.append(size_t(count), c);
    }
    size_t size() const { return m_text.size(); }
    std::string take() { return std::move(m_text); }

private:
    // Grows the text's capacity itself, so that it never holds more than the limit.
    void reserveMore(uint64_t count)
    {
        // Testing count on its own first keeps the sum from wrapping; one past the limit is passed
        // so that the string-size check raises the too-long error.
        if (count > m_limit || m_text.size() + count > m_limit)
            CheckStringSize(uint64_t(m_limit) + 1);
        const size_t needed = m_text.size() + size_t(count);
        if (needed > m_text.capacity()) {
            // A fresh string: growing one in place may double its capacity past what was asked.
            std::string grown;
            // The new capacity is at least what is needed, twice the old capacity when that is
            // more, and never past the limit: at size and capacity 100, adding one byte reserves
            // 200.
            grown.reserve(std::min(std::max(needed, 2 * m_text.capacity()), m_limit));
            grown.append(m_text);
            m_text.swap(grown);
        }
    }
    std::string m_text;
    size_t m_limit;
};

// Non-finite values give fixed words instead of digits, in every format that calls this.
std::string nonFinite(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// The scaled value is the amount times 10000, so the exponent is the digit count minus 4: 12345
// gives digits "12345" with exponent 1, which is 1.2345; -50000 gives "5", exponent 1 and
// negative. The negation runs in unsigned arithmetic so the most negative int64 also converts.
// Zero returns the default DecimalDigits.
DecimalDigits currencyDigits(int64_t scaled)
{
    DecimalDigits d;
    d.negative = scaled < 0;
    const uint64_t magnitude = scaled < 0 ? uint64_t(0) - uint64_t(scaled) : uint64_t(scaled);
    if (magnitude == 0)
        return d;
    d.digits = std::to_string(magnitude);
    d.exponent = int(d.digits.size()) - 4;
    while (d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Positions before or past the stored digits read as '0', so callers can index by decimal place
// without checking the range.
char digitAt(const DecimalDigits& d, long long index)
{
    return index >= 0 && index < (long long)d.digits.size() ? d.digits[size_t(index)] : '0';
}

// The digits before the decimal point, none for a value below 1.
std::string integerDigits(const DecimalDigits& d)
{
    // The value is 0.digits times ten to the exponent, so the first exponent digits are whole:
    // digits "12" with exponent 4 give "1200". The size check comes first so a huge exponent is
    // refused before any loop.
    if (d.isZero() || d.exponent <= 0)
        return {};
    CheckStringSize(uint64_t(d.exponent));
    std::string out;
    for (long long i = 0; i < d.exponent; ++i)
        out += digitAt(d, i);
    return out;
}

// A separator follows a digit when the digits still to come are a nonzero multiple of three:
// "1234567" becomes "1,234,567".
void appendGrouped(Out& out, std::string_view digits, bool thousands)
{
    for (size_t i = 0; i < digits.size(); ++i) {
        out.add(digits[i]);
        const size_t left = digits.size() - 1 - i;
        if (thousands && left > 0 && left % 3 == 0)
            out.add(Settings().thousandSeparator);
    }
}

// Negative exponents always take '-', others '+' only when asked, then zeros pad the digits to
// minDigits: exponent 5 with 4 digits and a plus sign gives "+0005".
void appendExponent(Out& out, int exponent, int minDigits, bool plusSign)
{
    if (exponent < 0)
        out.add('-');
    else if (plusSign)
        out.add('+');
    const std::string digits = std::to_string(exponent < 0 ? -(long long)exponent : exponent);
    if ((int)digits.size() < minDigits)
        out.fill(uint64_t(minDigits) - digits.size(), '0');
    out.add(digits);
}

// Fixed notation with the given number of decimals.
void appendFixed(Out& out, DecimalDigits d, int decimals, bool thousands)
{
    // Rounding comes first because a carry can add a whole digit, and the sign is written only for
    // a nonzero rounded value, so -0.001 at two decimals prints "0.00". Decimals are read from
    // index exponent on: 0.05 is digits "5" with exponent -1, and three decimals read indices -1,
    // 0 and 1, giving "0.050".
    roundToDecimals(d, decimals);
    if (d.negative && !d.isZero())
        out.add('-');
    const std::string whole = integerDigits(d);
    if (whole.empty())
        out.add('0');
    else
        appendGrouped(out, whole, thousands);
    if (decimals > 0) {
        out.add(Settings().decimalSeparator);
        // Refuses a decimal count past the limit before the loop adds digits one by one.
        CheckStringSize(out.size() + uint64_t(decimals));
        for (long long i = d.exponent; i < (long long)d.exponent + decimals; ++i)
            out.add(d.isZero() ? '0' : digitAt(d, i));
    }
}

// d.ddddE+x with `precision` significant digits.
void appendExponentForm(Out& out, DecimalDigits d, int precision, int expDigits)
{
    // One digit before the point, then precision-1 more (zeros past the stored digits), and an
    // exponent one below d.exponent with its sign always shown: 1234.5 at precision 3 gives
    // "1.23E+3".
    roundToSignificant(d, precision);
    if (d.negative && !d.isZero())
        out.add('-');
    out.add(d.isZero() ? '0' : d.digits[0]);
    if (precision > 1) {
        out.add(Settings().decimalSeparator);
        for (int i = 1; i < precision; ++i)
            out.add(digitAt(d, i));
    }
    out.add('E');
    appendExponent(out, d.isZero() ? 0 : d.exponent - 1, expDigits, true);
}

// The shortest form with `precision` significant digits.
void appendGeneral(Out& out, DecimalDigits d, int precision, int expDigits)
{
    // The exponent form is chosen when the exponent reaches the precision or falls below -5. At
    // precision 15, 0.0000012 has exponent -6 and gives "1.2E-6"; 0.00012 (digits "12", exponent
    // -3) gives "0." plus three zeros plus "12"; 123.45 gives whole "123" and ".45". Only the
    // stored digits are written, so no zeros are padded up to the precision.
    roundToSignificant(d, precision);
    if (d.isZero()) {
        out.add('0');
        return;
    }
    if (d.negative)
        out.add('-');
    const int exponent = d.exponent - 1;
    if (exponent >= precision || exponent < -5) {
        out.add(d.digits[0]);
        if (d.digits.size() > 1) {
            out.add(Settings().decimalSeparator);
            out.add(std::string_view(d.digits).substr(1));
        }
        out.add('E');
        appendExponent(out, exponent, expDigits, false);
        return;
    }
    if (d.exponent <= 0) {
        out.add('0');
        out.add(Settings().decimalSeparator);
        out.fill(uint64_t(-d.exponent), '0');
        out.add(d.digits);
        return;
    }
    for (int i = 0; i < d.exponent; ++i)
        out.add(digitAt(d, i));
    if ((int)d.digits.size() > d.exponent) {
        out.add(Settings().decimalSeparator);
        out.add(std::string_view(d.digits).substr(size_t(d.exponent)));
    }
}

// The sign goes after the currency text, and is decided from the magnitude rounded to the
// decimals, so an amount that rounds to zero shows no minus. appendFixed gets the magnitude only,
// so it writes no sign of its own.
void appendCurrency(Out& out, const DecimalDigits& d, int decimals)
{
    DecimalDigits magnitude = d;
    magnitude.negative = false;
    DecimalDigits rounded = magnitude;
    roundToDecimals(rounded, decimals);
    out.add(Settings().currencyString);
    if (d.negative && !rounded.isZero())
        out.add('-');
    appendFixed(out, magnitude, decimals, true);
}

// Precision is clamped to 1 through 18 and exponent digits to 0 through 4. The fixed-style formats
// fall back to the exponent form when the value has more whole digits than the precision: 1e20 at
// precision 15 has exponent 21. General format never shows more than 15 significant digits.
void appendFloat(Out& out, const DecimalDigits& d, int format, int precision, int digits)
{
    precision = std::clamp(precision, 1, MaxPrecision);
    switch (format) {
    case ffExponent:
        appendExponentForm(out, d, precision, std::clamp(digits, 0, 4));
        return;
    case ffFixed:
    case ffNumber:
    case ffCurrency:
        // More whole digits than the precision: the exponent form.
        if (!d.isZero() && d.exponent > precision) {
            appendExponentForm(out, d, precision, 0);
            return;
        }
        digits = std::clamp(digits, 0, MaxPrecision);
        if (format == ffCurrency)
            appendCurrency(out, d, digits);
        else
            appendFixed(out, d, digits, format == ffNumber);
        return;
    default:
        appendGeneral(out, d, std::min(precision, SignificantDigits), std::clamp(digits, 0, 4));
        return;
    }
}

// Picture formats.

bool isQuote(char c)
{
    return c == '"' || c == '\'';
}

// Index just past the quoted text starting at i (the rest of the text when it is never closed).
size_t skipQuoted(std::string_view s, size_t i)
{
    // The same quote character that opened the text closes it; the other kind inside is plain
    // text.
    const size_t close = s.find(s[i], i + 1);
    return close == std::string_view::npos ? s.size() : close + 1;
}

// The text between the quote at i and its closing quote (or the end); i moves past it.
std::string_view quoted(std::string_view s, size_t& i)
{
    const size_t start = i + 1;
    const size_t close = s.find(s[i], start);
    if (close == std::string_view::npos) {
        i = s.size();
        return s.substr(start);
    }
    i = close + 1;
    return s.substr(start, close - start);
}

// 'E' or 'e' counts as an exponent only before '+' or '-'; a bare E stays a literal.
bool isExponentAt(std::string_view s, size_t i)
{
    return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

// Gives one to three sections split at semicolons outside quotes: "0.00;(0.00);zero;x" gives
// "0.00", "(0.00)" and "zero", and the text after the third semicolon is dropped. Without a
// semicolon the whole picture is the one section. A semicolon at the very end leaves an empty last
// section.
std::vector<std::string_view> splitSections(std::string_view picture)
{
    std::vector<std::string_view> sections;
    size_t start = 0;
    for (size_t i = 0; i < picture.size() && sections.size() < 2;) {
        if (isQuote(picture[i])) {
            i = skipQuoted(picture, i);
        } else if (picture[i] == ';') {
            sections.push_back(picture.substr(start, i - start));
            start = ++i;
        } else {
            i += ansi::charLength(picture, i);
        }
    }
    std::string_view last = picture.substr(std::min(start, picture.size()));
    if (sections.size() == 2) {
        // The third section ends at the next semicolon.
        for (size_t i = 0; i < last.size();) {
            if (isQuote(last[i])) {
                i = skipQuoted(last, i);
            } else if (last[i] == ';') {
                last = last.substr(0, i);
                break;
            } else {
                i += ansi::charLength(last, i);
            }
        }
    }
    sections.push_back(last);
    return sections;
}

// Placeholder counts of one section; minInt is how many whole digits must show and minFrac how
// many decimals must show.
struct Picture
{
    int intPlaceholders = 0;
    int minInt = 0;
    int fracPlaceholders = 0;
    int minFrac = 0;
    bool thousands = false;
    bool scientific = false;
    int expDigits = 0;
};

// Two-byte characters and quoted text are skipped. A comma anywhere turns grouping on, only the
// first E+ or E- counts, and the zeros after it give the exponent width, capped at 4. minInt
// counts the placeholders from the first whole '0' on, so "#0##" needs 3 digits; minFrac is the
// position of the last decimal '0', so "0.0#0#" keeps 3 decimals.
Picture analyse(std::string_view s)
{
    Picture p;
    bool beforePoint = true;
    int firstZero = -1;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (ansi::charLength(s, i) == 2) {
            i += 2;
        } else if (isQuote(c)) {
            i = skipQuoted(s, i);
        } else if (c == '0' || c == '#') {
            if (beforePoint) {
                if (c == '0' && firstZero < 0)
                    firstZero = p.intPlaceholders;
                ++p.intPlaceholders;
            } else {
                ++p.fracPlaceholders;
                if (c == '0')
                    p.minFrac = p.fracPlaceholders;
            }
            ++i;
        } else if (c == '.') {
            beforePoint = false;
            ++i;
        } else if (c == ',') {
            p.thousands = true;
            ++i;
        } else if (!p.scientific && isExponentAt(s, i)) {
            p.scientific = true;
            i += 2;
            while (i < s.size() && s[i] == '0') {
                ++p.expDigits;
                ++i;
            }
            p.expDigits = std::min(p.expDigits, 4);
        } else {
            ++i;
        }
    }
    p.minInt = firstZero < 0 ? 0 : p.intPlaceholders - firstZero;
    return p;
}

struct Rendered
{
    std::string whole;    // integer digits to place
    std::string fraction; // fraction digits to place
    int exponent = 0;
    bool zero = true;
};

// Scientific pictures round to all their placeholders (1 to 18) and pick the exponent that leaves
// intPlaceholders digits before the point: 12345 in "00.0E+0" rounds to "123" with d.exponent 5,
// so whole "12", fraction "3", exponent 3. Other pictures round to the decimal placeholders.
// Leading zeros are padded to minInt, and trailing decimal zeros past minFrac are dropped.
Rendered render(DecimalDigits d, const Picture& p)
{
    Rendered r;
    int fractionCount = p.fracPlaceholders;
    if (p.scientific) {
        const int significant = std::max(1, std::min(p.intPlaceholders + p.fracPlaceholders, MaxPrecision));
        roundToSignificant(d, significant);
        r.zero = d.isZero();
        if (!r.zero)
            r.exponent = d.exponent - p.intPlaceholders;
        for (int i = 0; i < p.intPlaceholders; ++i)
            r.whole += r.zero ? '0' : digitAt(d, i);
        const size_t lead = r.whole.find_first_not_of('0');
        r.whole = lead == std::string::npos ? std::string() : r.whole.substr(lead);
        for (int i = 0; i < fractionCount; ++i)
            r.fraction += r.zero ? '0' : digitAt(d, p.intPlaceholders + i);
    } else {
        roundToDecimals(d, fractionCount);
        r.zero = d.isZero();
        r.whole = integerDigits(d);
        CheckStringSize(uint64_t(fractionCount));
        for (long long i = 0; i < fractionCount; ++i)
            r.fraction += r.zero ? '0' : digitAt(d, d.exponent + i);
    }
    if ((int)r.whole.size() < p.minInt)
        r.whole.insert(0, size_t(p.minInt) - r.whole.size(), '0');
    while ((int)r.fraction.size() > p.minFrac && r.fraction.back() == '0')
        r.fraction.pop_back();
    return r;
}

// Whole digits are right-aligned on the placeholders: lead counts the digits without a
// placeholder, all written at the first one, while a negative lead leaves the first placeholders
// empty. Whole "12345" on "#,##0" has lead 1 and prints "12,345"; "5" has lead -3 and the last
// placeholder prints "5". Grouping follows the digit count, not where the picture puts commas.
void emitSection(Out& out, std::string_view s, const Picture& p, const Rendered& r, bool minus)
{
    if (minus)
        out.add('-');
    const long long lead = (long long)r.whole.size() - p.intPlaceholders;
    int intIndex = 0;
    size_t fracIndex = 0;
    bool beforePoint = true;
    bool exponentDone = false;
    auto emitWholeDigit = [&](long long k) {
        out.add(r.whole[size_t(k)]);
        const size_t left = r.whole.size() - 1 - size_t(k);
        if (p.thousands && left > 0 && left % 3 == 0)
            out.add(Settings().thousandSeparator);
    };
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (ansi::charLength(s, i) == 2) {
            out.add(s.substr(i, 2));
            i += 2;
        } else if (isQuote(c)) {
            out.add(quoted(s, i));
        } else if ((c == '0' || c == '#') && beforePoint) {
            const int j = intIndex++;
            if (j == 0)
                for (long long k = 0; k < lead; ++k)
                    emitWholeDigit(k);
            const long long k = j + lead;
            if (k >= 0)
                emitWholeDigit(k);
            ++i;
        } else if (c == '0' || c == '#') {
            // Decimal placeholders past the kept fraction print nothing, as render dropped those
            // zeros.
            if (fracIndex < r.fraction.size())
                out.add(r.fraction[fracIndex]);
            ++fracIndex;
            ++i;
        } else if (c == '.' && beforePoint) {
            beforePoint = false;
            // Whole digits with no placeholder of their own stand before the point.
            if (p.intPlaceholders == 0)
                for (size_t k = 0; k < r.whole.size(); ++k)
                    emitWholeDigit((long long)k);
            // With no decimals kept the point is left out as well.
            if (!r.fraction.empty())
                out.add(Settings().decimalSeparator);
            ++i;
        } else if (c == '.' || c == ',') {
            ++i;
        } else if (p.scientific && !exponentDone && isExponentAt(s, i)) {
            exponentDone = true;
            out.add(c);
            const int exponent = r.zero ? 0 : r.exponent;
            // Only the first exponent code prints; its zeros are skipped because appendExponent
            // already padded the digits, and '+' in the picture shows the sign of positive
            // exponents.
            appendExponent(out, exponent, p.expDigits, s[i + 1] == '+');
            i += 2;
            while (i < s.size() && s[i] == '0')
                ++i;
        } else {
            out.add(c);
            ++i;
        }
    }
}

// An empty first section gives general format: FloatToStr for a double, 19 significant digits for
// currency. The second section formats negative values only when it exists and is nonempty;
// otherwise the first section gets a leading minus. A value that rounds to zero loses its minus
// and uses the third section when there is one: "0.00;(0.00)" formats -1.5 as "(1.50)".
std::string formatPicture(std::string_view picture, const DecimalDigits& number, double plain, bool plainIsFloat)
{
    const std::vector<std::string_view> sections = splitSections(picture);
    if (sections[0].empty()) {
        if (plainIsFloat)
            return FloatToStr(plain);
        Out out;
        appendGeneral(out, number, MaxPrecision + 1, 0);
        return out.take();
    }
    const bool negative = number.negative && !number.isZero();
    const bool ownNegative = negative && sections.size() > 1 && !sections[1].empty();
    std::string_view section = ownNegative ? sections[1] : sections[0];
    Picture p = analyse(section);
    DecimalDigits magnitude = number;
    magnitude.negative = false;
    Rendered r = render(magnitude, p);
    bool minus = negative && !ownNegative;
    if (r.zero) {
        minus = false;
        if (sections.size() > 2 && !sections[2].empty()) {
            section = sections[2];
            p = analyse(section);
            r = render(DecimalDigits(), p);
        }
    }
    Out out;
    emitSection(out, section, p, r, minus);
    return out.take();
}

// The Format function.

struct FormatError
{
    std::string_view format;
    // The message pattern's first "%s" is replaced by the whole format text before the conversion
    // error is thrown.
    [[noreturn]] void raise(const char* pattern) const
    {
        std::string text(pattern);
        const size_t at = text.find("%s");
        text.replace(at, 2, format);
        throw EConvertError(text);
    }
};

// A number or "*" at i (value -1 when absent).
bool readCount(std::string_view f, size_t& i, int64_t& value, bool& star)
{
    star = false;
    if (i < f.size() && f[i] == '*') {
        star = true;
        ++i;
        return true;
    }
    if (i >= f.size() || f[i] < '0' || f[i] > '9')
        return false;
    value = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
        value = std::min<int64_t>(value * 10 + (f[i] - '0'), int64_t(1) << 40);
        ++i;
    }
    return true;
}

// Upper-case hex without leading zeros; the do-while makes 0 give "0".
std::string hexText(uint32_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), digits[value & 15]);
        value >>= 4;
    } while (value);
    return out;
}

// Date and time.

struct DateContext
{
    double serial;
    DateParts date;
    TimeParts time;
};

// One AM/PM, A/P or AMPM code outside quotes, in any case, makes every hour in the format a
// 12-hour one.
bool hasAmPm(std::string_view f)
{
    for (size_t i = 0; i < f.size();) {
        if (ansi::charLength(f, i) == 2) {
            i += 2;
        } else if (isQuote(f[i])) {
            i = skipQuoted(f, i);
        } else {
            const std::string_view rest = f.substr(i);
            auto starts = [&](std::string_view w) {
                return rest.size() >= w.size() && ansi::asciiUpper(rest.substr(0, w.size())) == w;
            };
            if (starts("AM/PM") || starts("A/P") || starts("AMPM"))
                return true;
            ++i;
        }
    }
    return false;
}

// Zero-pads to width; a longer number is never cut.
void appendNumber(Out& out, int value, int width)
{
    const std::string digits = std::to_string(value);
    if ((int)digits.size() < width)
        out.fill(uint64_t(width) - digits.size(), '0');
    out.add(digits);
}

// depth limits nesting: c, ddddd, dddddd, t and tt expand into the settings' formats only below
// depth 2, so expansions inside expansions stop. afterHour makes m or mm just after an hour code
// print minutes; separators, literals, quoted text and AM/PM codes keep it set, so "h:mm" prints
// minutes while "mm/dd" prints the month.
void formatDate(Out& out, std::string_view f, const DateContext& ctx, int depth)
{
    const FormatSettings& s = Settings();
    const bool twelveHour = hasAmPm(f);
    bool afterHour = false;
    auto count = [&](size_t& i, char upper) {
        size_t n = 0;
        // upper + 32 is the same code letter in lower case, so "dD" counts as two.
        while (i < f.size() && (f[i] == upper || f[i] == char(upper + 32))) {
            ++n;
            ++i;
        }
        return n;
    };
    for (size_t i = 0; i < f.size();) {
        if (ansi::charLength(f, i) == 2) {
            out.add(f.substr(i, 2));
            i += 2;
            continue;
        }
        const char c = f[i];
        const char u = c >= 'a' && c <= 'z' ? char(c - 32) : c;
        if (isQuote(c)) {
            out.add(quoted(f, i));
            continue;
        }
        switch (u) {
        case 'C':
            ++i;
            if (depth < 2) {
                formatDate(out, s.shortDateFormat, ctx, depth + 1);
                // The long time is added only when the time of day is not midnight.
                if (ctx.time.hour || ctx.time.minute || ctx.time.second) {
                    out.add(' ');
                    formatDate(out, s.longTimeFormat, ctx, depth + 1);
                }
            }
            afterHour = false;
            break;
        case 'D': {
            const size_t n = count(i, 'D');
            // DayOfWeek counts from 1 and the name tables from 0.
            const int weekDay = DayOfWeek(ctx.serial) - 1;
            // One or two d print the day, three or four the short or long day name, five the short
            // date format and six or more the long one.
            if (n == 1)
                appendNumber(out, ctx.date.day, 1);
            else if (n == 2)
                appendNumber(out, ctx.date.day, 2);
            else if (n == 3)
                out.add(s.shortDayNames[weekDay]);
            else if (n == 4)
                out.add(s.longDayNames[weekDay]);
            else if (depth < 2)
                formatDate(out, n == 5 ? s.shortDateFormat : s.longDateFormat, ctx, depth + 1);
            afterHour = false;
            break;
        }
        case 'M': {
            const size_t n = count(i, 'M');
            // Three or more m always print a month name, even after an hour.
            if (afterHour && n <= 2)
                appendNumber(out, ctx.time.minute, int(n));
            else if (n <= 2)
                appendNumber(out, ctx.date.month, int(n));
            else if (n == 3)
                out.add(s.shortMonthNames[ctx.date.month - 1]);
            else
                out.add(s.longMonthNames[ctx.date.month - 1]);
            afterHour = false;
            break;
        }
        case 'Y': {
            const size_t n = count(i, 'Y');
            // One or two y give the last two digits of the year, more give four.
            if (n <= 2)
                appendNumber(out, ctx.date.year % 100, 2);
            else
                appendNumber(out, ctx.date.year, 4);
            afterHour = false;
            break;
        }
        case 'H': {
            const size_t n = count(i, 'H');
            int hour = ctx.time.hour;
            // In 12-hour form hour 0 and hour 12 both print as 12, and 13 prints as 1.
            if (twelveHour) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            appendNumber(out, hour, n >= 2 ? 2 : 1);
            afterHour = true;
            break;
        }
        case 'N':
            appendNumber(out, ctx.time.minute, count(i, 'N') >= 2 ? 2 : 1);
            afterHour = false;
            break;
        case 'S':
            appendNumber(out, ctx.time.second, count(i, 'S') >= 2 ? 2 : 1);
            afterHour = false;
            break;
        case 'Z':
            appendNumber(out, ctx.time.millisecond, count(i, 'Z') >= 3 ? 3 : 1);
            afterHour = false;
            break;
        case 'T': {
            const size_t n = count(i, 'T');
            if (depth < 2)
                formatDate(out, n >= 2 ? s.longTimeFormat : s.shortTimeFormat, ctx, depth + 1);
            afterHour = false;
            break;
        }
        case 'A': {
            const std::string rest = ansi::asciiUpper(f.substr(i, 5));
            const bool pm = ctx.time.hour >= 12;
            if (rest.compare(0, 5, "AM/PM") == 0) {
                // The picture's own "AM" or "PM" letters are copied, so their case is kept; A/P
                // copies its first or third character in the same way.
                out.add(f.substr(i + (pm ? 3 : 0), 2));
                i += 5;
            } else if (rest.compare(0, 3, "A/P") == 0) {
                out.add(f[i + (pm ? 2 : 0)]);
                i += 3;
            } else if (rest.compare(0, 4, "AMPM") == 0) {
                // AMPM writes the settings' texts instead of any letters from the picture.
                out.add(pm ? s.timePM : s.timeAM);
                i += 4;
            } else {
                out.add(c);
                ++i;
            }
            break;
        }
        case '/':
            out.add(s.dateSeparator);
            ++i;
            break;
        case ':':
            out.add(s.timeSeparator);
            ++i;
            break;
        default:
            out.add(c);
            ++i;
            break;
        }
    }
}

// Edit masks.

enum class MaskCase { None, Upper, Lower };

// An input position with its character class, or a literal to print; caseMode is the case rule in
// force where it stands.
struct MaskPosition
{
    bool input = false;
    char kind = 0;       // L l A a C c 0 9 #
    std::string literal; // a literal character (one or two bytes)
    MaskCase caseMode = MaskCase::None;
};

bool isAsciiLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// C and c take any character, a two-byte one too; every other class takes single-byte ASCII only:
// letters, letters or digits, digits, or digits with '+' and '-'.
bool fits(char kind, std::string_view ch)
{
    if (kind == 'C' || kind == 'c')
        return true;
    if (ch.size() != 1)
        return false;
    const unsigned char c = (unsigned char)ch[0];
    const bool digit = c >= '0' && c <= '9';
    switch (kind) {
    case 'L':
    case 'l':
        return isAsciiLetter(c);
    case 'A':
    case 'a':
        return isAsciiLetter(c) || digit;
    case '0':
    case '9':
        return digit;
    case '#':
        return digit || c == '+' || c == '-';
    default:
        return false;
    }
}

} // namespace

// General format at 15 significant digits.
std::string FloatToStr(double value)
{
    return FloatToStrF(value, ffGeneral, SignificantDigits, 0);
}

std::string FloatToStrF(double value, int format, int precision, int digits)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    Out out;
    appendFloat(out, decimalDigits(value, SignificantDigits), format, precision, digits);
    return out.take();
}

// The double is passed again so an empty picture can fall back to FloatToStr.
std::string FormatFloat(std::string_view picture, double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    return formatPicture(picture, decimalDigits(value, SignificantDigits), value, true);
}

std::string FormatCurr(std::string_view picture, int64_t scaled)
{
    return formatPicture(picture, currencyDigits(scaled), 0, false);
}

// Directives are %[index:][-][width][.precision]type, where a number may be '*' to take an integer
// argument. "n:" moves the next argument to n, a width from '*' below -1 means left-aligned, and
// the result is padded with spaces to the width: "%*d" with 5 and 42 gives "   42", "%-4s" pads on
// the right. The letters D, U, X, P, S, E, F, G, N and M are accepted in any case, and the wrong
// argument kind raises the format error.
std::string Format(std::string_view f, const TVarRec* args, int count)
{
    const FormatError error{f};
    Out out;
    int next = 0;
    auto takeArgument = [&]() -> const TVarRec& {
        if (next < 0 || next >= count)
            error.raise(msg::NoArgumentForFormat);
        return args[next++];
    };
    auto takeCount = [&]() -> int64_t {
        const TVarRec& a = takeArgument();
        if (a.kind != TVarRec::vtInteger)
            error.raise(msg::InvalidFormat);
        return a.integer;
    };
    for (size_t i = 0; i < f.size();) {
        if (f[i] != '%') {
            const size_t n = ansi::charLength(f, i);
            out.add(f.substr(i, n));
            i += n;
            continue;
        }
        ++i;
        if (i >= f.size())
            error.raise(msg::InvalidFormat);
        if (f[i] == '%') {
            out.add('%');
            ++i;
            continue;
        }
        bool left = false;
        int64_t width = -1;
        int64_t precision = -1;
        int64_t number = 0;
        bool star = false;
        bool haveWidth = false;
        if (readCount(f, i, number, star)) {
            const int64_t value = star ? takeCount() : number;
            if (i < f.size() && f[i] == ':') {
                ++i;
                // The index is capped at the int range; a negative one from '*' makes the next
                // argument lookup raise.
                next = int(std::min<int64_t>(value, INT32_MAX));
            } else {
                width = value;
                haveWidth = true;
            }
        }
        // After "n" without a colon the number was already the width, so '-' is not looked for
        // again.
        if (!haveWidth) {
            if (i < f.size() && f[i] == '-') {
                left = true;
                ++i;
            }
            if (readCount(f, i, number, star))
                width = star ? takeCount() : number;
        }
        if (i < f.size() && f[i] == '.') {
            ++i;
            precision = 0;
            if (readCount(f, i, number, star))
                precision = star ? takeCount() : number;
        }
        if (width < -1) {
            left = true;
            width = -width;
        }
        // A width or precision past the string limit is refused before the directive is formatted, with the
        // error of a result past it: a width pads the text to its length whatever the argument, a precision pads
        // digits to its length.
        CheckStringSize(uint64_t(width < 0 ? 0 : width));
        CheckStringSize(uint64_t(precision < 0 ? 0 : precision));
        if (i >= f.size())
            error.raise(msg::InvalidFormat);
        const char type = f[i] >= 'a' && f[i] <= 'z' ? char(f[i] - 32) : f[i];
        ++i;
        if (std::string_view("DUEFGNMPSX").find(type) == std::string_view::npos)
            error.raise(msg::InvalidFormat);
        const TVarRec& a = takeArgument();
        Out item;
        const bool integer = a.kind == TVarRec::vtInteger;
        const bool real = a.kind == TVarRec::vtExtended || a.kind == TVarRec::vtCurrency;
        auto realDigits = [&]() {
            return a.kind == TVarRec::vtCurrency ? currencyDigits(*a.currency)
                                                 : decimalDigits(double(*a.extended), SignificantDigits);
        };
        auto finite = [&]() { return a.kind == TVarRec::vtCurrency || std::isfinite(double(*a.extended)); };
        switch (type) {
        case 'D':
        case 'U':
        case 'X': {
            if (!integer)
                error.raise(msg::InvalidFormat);
            std::string digits;
            bool minus = false;
            if (type == 'D') {
                minus = a.integer < 0;
                // Precision pads the digits, not the sign: "%.5d" of -42 gives "-00042".
                digits = std::to_string(minus ? -(int64_t)a.integer : (int64_t)a.integer);
            } else if (type == 'U') {
                // U reads the low 32 bits as unsigned, so -1 prints 4294967295.
                digits = std::to_string(uint32_t(a.integer));
            } else {
                digits = hexText(uint32_t(a.integer));
            }
            if (minus)
                item.add('-');
            if (precision > (int64_t)digits.size())
                item.fill(uint64_t(precision) - digits.size(), '0');
            item.add(digits);
            break;
        }
        case 'P': {
            if (!integer)
                error.raise(msg::InvalidFormat);
            const std::string digits = hexText(uint32_t(a.integer));
            // P is always eight hex digits, zero-padded.
            item.fill(8 - digits.size(), '0');
            item.add(digits);
            break;
        }
        case 'S': {
            if (a.kind != TVarRec::vtString)
                error.raise(msg::InvalidFormat);
            std::string_view text = *a.string;
            // The cut never splits a two-byte character: with precision 3 and two such characters
            // only the first is kept.
            if (precision >= 0 && precision < (int64_t)text.size()) {
                size_t cut = 0;
                while (cut < text.size() && cut + ansi::charLength(text, cut) <= size_t(precision))
                    cut += ansi::charLength(text, cut);
                text = text.substr(0, cut);
            }
            item.add(text);
            break;
        }
        default: {
            if (!real)
                error.raise(msg::InvalidFormat);
            // Currency arguments are always finite; a non-finite double prints NAN, INF or -INF
            // whatever the type letter.
            if (!finite()) {
                item.add(nonFinite(double(*a.extended)));
                break;
            }
            const int p = int(std::min<int64_t>(precision, MaxPrecision));
            switch (type) {
            case 'E':
                // E uses 15 significant digits unless a precision is given, and at least three
                // exponent digits: "%.3e" of 1234.5 gives "1.23E+003".
                appendFloat(item, realDigits(), ffExponent, precision < 0 ? SignificantDigits : p, 3);
                break;
            case 'F':
                // F and N use precision 18, so they turn to exponent form only past 18 whole
                // digits; decimals default to 2: 1234.567 gives "1234.57" with F and "1,234.57"
                // with N.
                appendFloat(item, realDigits(), ffFixed, MaxPrecision, precision < 0 ? 2 : p);
                break;
            case 'G':
                appendFloat(item, realDigits(), ffGeneral, precision < 0 ? SignificantDigits : p, 0);
                break;
            case 'N':
                appendFloat(item, realDigits(), ffNumber, MaxPrecision, precision < 0 ? 2 : p);
                break;
            default:
                // M formats as currency with the settings' decimals by default.
                appendFloat(item, realDigits(), ffCurrency, MaxPrecision,
                            precision < 0 ? Settings().currencyDecimals : p);
                break;
            }
            break;
        }
        }
        std::string text = item.take();
        const uint64_t pad = width > (int64_t)text.size() ? uint64_t(width) - text.size() : 0;
        if (!left)
            out.fill(pad, ' ');
        out.add(text);
        if (left)
            out.fill(pad, ' ');
    }
    return out.take();
}

std::string FormatDateTime(std::string_view format, double serial)
{
    // The date and time parts are decoded once and shared by every nested expansion.
    const DateContext ctx{serial, DecodeDate(serial), DecodeTime(serial)};
    Out out;
    // An empty format prints as "c", the short date followed by any time of day.
    formatDate(out, format.empty() ? std::string_view("c") : format, ctx, 0);
    return out.take();
}

// The mask may end with fields for saving literals and the blank character: "(000) 000-0000;0;_"
// has picture "(000) 000-0000", literals not saved and blank "_". In the picture, '!' fills short
// values from the end, '>' and '<' switch to upper or lower case for the positions after them,
// "<>" ends that, '\' makes the next character literal, '_' stands for a space, and ':' and '/'
// become the settings' separators.
std::string FormatMaskText(std::string_view mask, std::string_view value)
{
    // Fields: the mask, whether literals are saved (any character but 0), the blank character.
    std::string_view picture = mask;
    bool saveLiterals = true;
    std::string blank = " ";
    std::vector<size_t> semicolons;
    // Escaped characters are passed over so an escaped semicolon does not split fields; the last
    // two semicolons found mark the fields.
    for (size_t i = 0; i < mask.size(); i += ansi::charLength(mask, i)) {
        if (mask[i] == '\\') {
            i += 1;
            if (i >= mask.size())
                break;
        } else if (mask[i] == ';') {
            semicolons.push_back(i);
        }
    }
    if (semicolons.size() >= 2) {
        const size_t a = semicolons[semicolons.size() - 2];
        const size_t b = semicolons.back();
        picture = mask.substr(0, a);
        // Literals go unsaved only when the field begins with '0'.
        saveLiterals = !(b > a + 1 && mask[a + 1] == '0');
        if (b + 1 < mask.size())
            blank = std::string(mask.substr(b + 1, ansi::charLength(mask, b + 1)));
    } else if (semicolons.size() == 1) {
        const size_t a = semicolons.back();
        picture = mask.substr(0, a);
        saveLiterals = !(a + 1 < mask.size() && mask[a + 1] == '0');
    }

    std::vector<MaskPosition> positions;
    MaskCase caseMode = MaskCase::None;
    bool blanksFirst = false;
    for (size_t i = 0; i < picture.size();) {
        const size_t n = ansi::charLength(picture, i);
        if (n == 2) {
            positions.push_back({false, 0, std::string(picture.substr(i, 2)), caseMode});
            i += 2;
            continue;
        }
        const char c = picture[i];
        switch (c) {
        case '!':
            blanksFirst = true;
            ++i;
            break;
        case '>':
            caseMode = MaskCase::Upper;
            ++i;
            break;
        case '<':
            if (i + 1 < picture.size() && picture[i + 1] == '>') {
                caseMode = MaskCase::None;
                i += 2;
            } else {
                caseMode = MaskCase::Lower;
                ++i;
            }
            break;
        case '\\':
            if (i + 1 < picture.size()) {
                const size_t m = ansi::charLength(picture, i + 1);
                positions.push_back({false, 0, std::string(picture.substr(i + 1, m)), caseMode});
                i += 1 + m;
            } else {
                ++i;
            }
            break;
        case 'L':
        case 'l':
        case 'A':
        case 'a':
        case 'C':
        case 'c':
        case '0':
        case '9':
        case '#':
            positions.push_back({true, c, {}, caseMode});
            ++i;
            break;
        case ':':
            positions.push_back({false, 0, std::string(1, Settings().timeSeparator), caseMode});
            ++i;
            break;
        case '/':
            positions.push_back({false, 0, std::string(1, Settings().dateSeparator), caseMode});
            ++i;
            break;
        case '_':
            positions.push_back({false, 0, " ", caseMode});
            ++i;
            break;
        default:
            positions.push_back({false, 0, std::string(1, c), caseMode});
            ++i;
            break;
        }
    }

    // The characters of the value, each one or two bytes; saved literals are matched in place.
    std::vector<std::string_view> chars;
    for (size_t i = 0; i < value.size(); i += ansi::charLength(value, i))
        chars.push_back(value.substr(i, ansi::charLength(value, i)));
    size_t inputCount = 0;
    for (const MaskPosition& position : positions)
        inputCount += position.input ? 1 : 0;
    // With "!" a short value fills the last input positions.
    size_t skip = 0;
    // Only without saved literals: four input positions with value "12" print two blanks, then
    // "12".
    if (blanksFirst && !saveLiterals && chars.size() < inputCount)
        skip = inputCount - chars.size();

    Out out;
    size_t next = 0;
    for (const MaskPosition& position : positions) {
        if (!position.input) {
            out.add(position.literal);
            // A saved literal also consumes a matching character of the value, so "12/34" fits
            // "00/00" without the slash filling a digit position.
            if (saveLiterals && next < chars.size() && chars[next] == position.literal)
                ++next;
            continue;
        }
        if (skip > 0) {
            --skip;
            out.add(blank);
            continue;
        }
        if (next >= chars.size()) {
            out.add(blank);
            continue;
        }
        const std::string_view ch = chars[next++];
        // A character of the wrong class still consumes its position and prints the blank:
        // "000;0;_" with "1a2" gives "1_2".
        if (!fits(position.kind, ch)) {
            out.add(blank);
            continue;
        }
        if (position.caseMode == MaskCase::Upper)
            out.add(ansi::upperCase(ch));
        else if (position.caseMode == MaskCase::Lower)
            out.add(ansi::lowerCase(ch));
        else
            out.add(ch);
    }
    return out.take();
}

// A negative decimals count asks for scientific form, whose width defaults to 23; fixed form
// defaults to 0, and any width is capped at 255. The number is right-aligned with spaces to the
// width.
std::string Str(double value, int width, int decimals)
{
    const bool scientific = decimals < 0;
    if (width < 0)
        width = scientific ? 23 : 0;
    width = std::min(width, 255);
    Out out;
    if (!std::isfinite(value)) {
        const std::string text = nonFinite(value);
        if ((int)text.size() < width)
            out.fill(uint64_t(width) - text.size(), ' ');
        out.add(text);
        return out.take();
    }
    Out number;
    DecimalDigits d = decimalDigits(value, SignificantDigits);
    if (scientific) {
        // A sign place, one digit, the point, the digits the width leaves, E, the exponent's sign and four digits.
        const int fraction = std::clamp(width - 9, 1, MaxPrecision - 1);
        roundToSignificant(d, fraction + 1);
        // Positive values take a space where the minus would go, in scientific form only.
        number.add(d.negative && !d.isZero() ? '-' : ' ');
        number.add(d.isZero() ? '0' : d.digits[0]);
        number.add(Settings().decimalSeparator);
        for (int i = 1; i <= fraction; ++i)
            number.add(d.isZero() ? '0' : digitAt(d, i));
        number.add('E');
        appendExponent(number, d.isZero() ? 0 : d.exponent - 1, 4, true);
    } else {
        CheckStringSize(uint64_t(decimals) + 330);
        appendFixed(number, d, decimals, false);
    }
    const std::string text = number.take();
    if ((int)text.size() < width)
        out.fill(uint64_t(width) - text.size(), ' ');
    out.add(text);
    return out.take();
}

} // namespace expr::formats
