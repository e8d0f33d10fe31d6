/*
 * Implements the string functions on byte strings. Native rows take and return std::string. The op
 * handlers read operands through textOf, and Delete, Insert, SetLength and AnsiExtractQuotedStr
 * write a new value back into an argument slot, keeping its string kind through sameKind. The Ansi
 * functions defer to the ansi helpers, which step over multi-byte characters as units. CompareStr,
 * CompareText, LowerCase, UpperCase, Pos and the Trim functions work on single bytes.
 */
#include "expr/run/EvalObj.h"
#include "expr/run/FunctionRows.h"
#include "expr/value/AnsiText.h"
#include "expr/value/Formatters.h"
#include "expr/value/VariantOps.h"

#include <algorithm>

// Group 5, strings. Positions and counts are bytes from 1; an index below 1 counts as 1 and a negative count
// as 0. Every text that can grow is sized against the allocation limit before it is made.
namespace expr::rows {

namespace {

std::string textOf(const TParserOperation& op, int index)
{
    // Any argument is converted to its bytes by toStringBytes.
    return toStringBytes(argument(op, index));
}

// The text written back with the string kind the argument had.
Value sameKind(const Value& original, std::string_view text)
{
    // Only varOleStr keeps its kind. Every other kind, non-strings included, comes back as a byte
    // string.
    return original.type() == varOleStr ? Value::fromOleBytes(text) : Value::fromBytes(text);
}

// A 1-based index and a count made into a 0-based start and a length within the text.
void clampRange(size_t length, int32_t index, int32_t count, size_t& start, size_t& size)
{
    // Example: length 5, index 4, count 10 gives start 3 and size min(10, 2) = 2. An index past
    // the end gives start = length and size 0.
    start = size_t(std::max(index, 1) - 1);
    size = size_t(std::max(count, 0));
    if (start > length)
        start = length;
    size = std::min(size, length - start);
}

std::string nativeAdjustLineBreaks(const std::string& s)
{
    uint64_t size = s.size();
    // The first pass adds one byte for each lone CR or lone LF, while a CR LF pair stays two
    // bytes. "a\nb\r" grows from 4 to 6.
    for (size_t i = 0; i < s.size(); ++i)
        if ((s[i] == '\r' && (i + 1 >= s.size() || s[i + 1] != '\n')) || (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')))
            ++size;
    CheckStringSize(size);
    std::string out;
    out.reserve(size_t(size));
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            out += "\r\n";
            // A CR followed by LF is taken as one break. An LF followed by CR gives two breaks.
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

int32_t nativeAnsiCompareStr(const std::string& a, const std::string& b)
{
    // The third argument is the only difference between the Str and Text forms of the Ansi compare
    // and Same functions.
    return ansi::compare(a, b, false);
}

int32_t nativeAnsiCompareText(const std::string& a, const std::string& b)
{
    return ansi::compare(a, b, true);
}

std::string nativeAnsiLowerCase(const std::string& s)
{
    return ansi::lowerCase(s);
}

std::string nativeAnsiUpperCase(const std::string& s)
{
    return ansi::upperCase(s);
}

int32_t nativeAnsiPos(const std::string& sub, const std::string& s)
{
    // The result is 1-based, with 0 for no match, as the StringReplace loop also relies on.
    return int32_t(ansi::pos(sub, s));
}

bool nativeAnsiSameStr(const std::string& a, const std::string& b)
{
    return ansi::compare(a, b, false) == 0;
}

bool nativeAnsiSameText(const std::string& a, const std::string& b)
{
    return ansi::compare(a, b, true) == 0;
}

int32_t compareBytes(std::string_view a, std::string_view b, bool foldAscii)
{
    // Bytes are compared unsigned. With foldAscii only a to z are raised, so other letters keep
    // their case. The result is the byte difference at the first mismatch, or else the length
    // difference: "ab" against "abc" gives -1.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int x = (unsigned char)a[i];
        int y = (unsigned char)b[i];
        if (foldAscii) {
            if (x >= 'a' && x <= 'z')
                x -= 32;
            if (y >= 'a' && y <= 'z')
                y -= 32;
        }
        if (x != y)
            return x - y;
    }
    return int32_t(int64_t(a.size()) - int64_t(b.size()));
}

int32_t nativeCompareStr(const std::string& a, const std::string& b)
{
    return compareBytes(a, b, false);
}

int32_t nativeCompareText(const std::string& a, const std::string& b)
{
    return compareBytes(a, b, true);
}

void fnAnsiExtractQuotedStr(TParserOperation& op)
{
    const std::string text = textOf(op, 0);
    const std::string quote = textOf(op, 1);
    // When the text does not begin with the quote's first byte, the result is empty and argument 0
    // is left alone.
    if (quote.empty() || text.empty() || text[0] != quote[0]) {
        *op.result = Value::fromBytes({});
        return;
    }
    const char q = quote[0];
    std::string inside;
    size_t i = 1;
    // A doubled quote stands for one quote, and a single quote ends the scan. With quote "'",
    // 'it''s'x gives it's and leaves x in argument 0. Multi-byte characters are copied whole, so a
    // trail byte equal to q is not read as a quote. Without a closing quote, everything goes to
    // the result and argument 0 becomes empty.
    while (i < text.size()) {
        const size_t n = ansi::charLength(text, i);
        if (n == 1 && text[i] == q) {
            if (i + 1 < text.size() && text[i + 1] == q) {
                inside += q;
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        inside.append(text, i, n);
        i += n;
    }
    const Value rest = sameKind(argument(op, 0), std::string_view(text).substr(i));
    *op.result = Value::fromBytes(inside);
    writeArgument(op, 0, rest);
}

void fnAnsiQuotedStr(TParserOperation& op)
{
    const std::string text = textOf(op, 0);
    const std::string quote = textOf(op, 1);
    // An empty quote returns the text unchanged, with no quotes added.
    if (quote.empty()) {
        *op.result = Value::fromBytes(text);
        return;
    }
    const char q = quote[0];
    // Two bytes for the outer quotes, plus one for each single-byte q inside, which gets doubled.
    uint64_t size = text.size() + 2;
    for (size_t i = 0; i < text.size(); i += ansi::charLength(text, i))
        if (text[i] == q && ansi::charLength(text, i) == 1)
            ++size;
    CheckStringSize(size);
    std::string out(1, q);
    for (size_t i = 0; i < text.size();) {
        const size_t n = ansi::charLength(text, i);
        out.append(text, i, n);
        if (n == 1 && text[i] == q)
            out += q;
        i += n;
    }
    out += q;
    *op.result = Value::fromBytes(out);
}

void fnConcat(TParserOperation& op)
{
    std::vector<std::string> parts;
    uint64_t size = 0;
    // The running total is checked after each part, so an oversize stops the conversion of the
    // parts that follow.
    for (int i = 0; i < op.operandCount; ++i) {
        parts.push_back(textOf(op, i));
        size += parts.back().size();
        CheckStringSize(size);
    }
    std::string out;
    out.reserve(size_t(size));
    for (const std::string& part : parts)
        out += part;
    *op.result = Value::fromBytes(out);
}

void fnCopy(TParserOperation& op)
{
    const std::string text = textOf(op, 0);
    size_t start = 0, size = 0;
    // Example: Copy("hello", 0, 2) gives "he" because index 0 counts as 1.
    clampRange(text.size(), toInt32(argument(op, 1)), toInt32(argument(op, 2)), start, size);
    *op.result = Value::fromBytes(std::string_view(text).substr(start, size));
}

void fnDelete(TParserOperation& op)
{
    std::string text = textOf(op, 0);
    size_t start = 0, size = 0;
    clampRange(text.size(), toInt32(argument(op, 1)), toInt32(argument(op, 2)), start, size);
    text.erase(start, size);
    // The shortened text replaces argument 0; op.result is not written.
    writeArgument(op, 0, sameKind(argument(op, 0), text));
}

void fnInsert(TParserOperation& op)
{
    const std::string source = textOf(op, 0);
    std::string text = textOf(op, 1);
    // The source comes first and the target second. A position past the end appends, so
    // Insert("x", "ab", 9) gives "abx".
    const size_t at = std::min(size_t(std::max(toInt32(argument(op, 2)), 1) - 1), text.size());
    CheckStringSize(uint64_t(text.size()) + source.size());
    text.reserve(text.size() + source.size());
    text.insert(at, source);
    writeArgument(op, 1, sameKind(argument(op, 1), text));
}

void fnSetLength(TParserOperation& op)
{
    const Value& target = argument(op, 0);
    const int32_t wanted = std::max(toInt32(argument(op, 1)), 0);
    if (target.isArray()) {
        const ArrayData* data = target.arrayData();
        // A locked array is refused. The new one-dimensional variant array keeps the first lower
        // bound of the old one and copies its leading items, up to the shorter of the two lengths.
        if (data->locks > 0)
            throw EVariantError(msg::ArrayLocked);
        CheckBlockSize(uint64_t(wanted) * sizeof(Value));
        const int32_t low = data->bounds.empty() ? 0 : data->bounds.front().low;
        Value array = Value::makeArray(varVariant, {ArrayBound{low, wanted}});
        ArrayData* out = array.arrayData();
        std::copy_n(data->items.begin(), std::min(data->items.size(), out->items.size()), out->items.begin());
        writeArgument(op, 0, array);
        return;
    }
    std::string text = toStringBytes(target);
    CheckStringSize(uint64_t(wanted));
    // A string is padded with spaces or cut to the wanted number of bytes, where a negative length
    // counts as 0.
    text.resize(size_t(wanted), ' ');
    writeArgument(op, 0, sameKind(target, text));
}

void fnStr(TParserOperation& op)
{
    // Only 1 to 3 operands are accepted. An omitted width or decimals goes to formats::Str as -1.
    if (op.operandCount < 1 || op.operandCount > 3)
        throw EVariantError(msg::InvalidArgument);
    const double x = toReal(argument(op, 0));
    const int width = op.operandCount > 1 ? std::max(toInt32(argument(op, 1)), 0) : -1;
    const int decimals = op.operandCount > 2 ? toInt32(argument(op, 2)) : -1;
    *op.result = Value::fromBytes(formats::Str(x, width, decimals));
}

bool nativeIsDelimiter(const std::string& delimiters, const std::string& s, int32_t index)
{
    // index is 1-based. Out of range gives false rather than an error.
    if (index < 1 || size_t(index) > s.size())
        return false;
    return delimiters.find(s[size_t(index - 1)]) != std::string::npos;
}

int32_t nativeLastDelimiter(const std::string& delimiters, const std::string& s)
{
    // The result is the 1-based position of the last byte found in delimiters, or 0 when there is
    // none or delimiters is empty.
    const size_t at = s.find_last_of(delimiters);
    return at == std::string::npos ? 0 : int32_t(at + 1);
}

int32_t nativeLength(const std::string& s)
{
    // The count is in bytes, not characters.
    return int32_t(s.size());
}

std::string nativeLowerCase(const std::string& s)
{
    return ansi::asciiLower(s);
}

int32_t nativePos(const std::string& sub, const std::string& s)
{
    // An empty sub gives 0 rather than 1.
    if (sub.empty())
        return 0;
    const size_t at = s.find(sub);
    return at == std::string::npos ? 0 : int32_t(at + 1);
}

std::string nativeQuotedStr(const std::string& s)
{
    // Example: it's becomes 'it''s', 5 + 1 + 2 = 8 bytes.
    CheckStringSize(uint64_t(s.size()) + size_t(std::count(s.begin(), s.end(), '\'')) + 2);
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'')
            out += c;
    }
    out += '\'';
    return out;
}

std::string nativeStringReplace(const std::string& s, const std::string& oldText, const std::string& newText,
                                int32_t flags)
{
    if (oldText.empty())
        return s;
    // Flag bit 1 replaces every match. Bit 2 ignores case by upper-casing both the text and the
    // pattern.
    const bool all = flags & 1;
    const bool ignoreCase = flags & 2;
    const std::string searched = ignoreCase ? ansi::upperCase(s) : s;
    const std::string pattern = ignoreCase ? ansi::upperCase(oldText) : oldText;
    std::vector<size_t> matches;
    // The third argument is the 0-based offset just past the previous match, so matches never
    // overlap: "aaa" with "aa" replaces once.
    for (size_t at = ansi::pos(pattern, searched); at; at = ansi::pos(pattern, searched, at - 1 + pattern.size())) {
        matches.push_back(at - 1);
        if (!all)
            break;
    }
    // The old text's bytes are not subtracted, so this is an upper bound on the result size.
    const uint64_t size = uint64_t(s.size()) + matches.size() * uint64_t(newText.size());
    CheckStringSize(size);
    std::string out;
    out.reserve(size_t(size));
    size_t from = 0;
    for (size_t at : matches) {
        out.append(s, from, at - from);
        out += newText;
        from = at + oldText.size();
    }
    out.append(s, from, std::string::npos);
    return out;
}

bool isSpaceOrControl(char c)
{
    // Every byte up to space counts, NUL and tab included. Bytes above 127 compare as unsigned and
    // are never trimmed.
    return (unsigned char)c <= 32;
}

std::string nativeTrim(const std::string& s)
{
    size_t first = 0, last = s.size();
    while (first < last && isSpaceOrControl(s[first]))
        ++first;
    // An all-blank string stops at first == last and yields an empty string.
    while (last > first && isSpaceOrControl(s[last - 1]))
        --last;
    return s.substr(first, last - first);
}

std::string nativeTrimLeft(const std::string& s)
{
    size_t first = 0;
    while (first < s.size() && isSpaceOrControl(s[first]))
        ++first;
    return s.substr(first);
}

std::string nativeTrimRight(const std::string& s)
{
    size_t last = s.size();
    while (last > 0 && isSpaceOrControl(s[last - 1]))
        --last;
    return s.substr(0, last);
}

std::string nativeUpperCase(const std::string& s)
{
    return ansi::asciiUpper(s);
}

constexpr uint8_t S = ntAnsiString;
constexpr uint8_t I = ntInteger;
constexpr uint8_t B = ntBoolean;

} // namespace

std::vector<TFuncRegRow> stringRows()
{
    const TFuncCategory c = fct_String;
    // Concat and Str use a count of -1, which lets any operand count through to the handler. Str
    // checks its own range of 1 to 3.
    return {
        native<S, S>("AdjustLineBreaks", c, "Standardizes line break characters to CR/LF", &nativeAdjustLineBreaks),
        native<I, S, S>("AnsiCompareStr", c,
                        "Compares strings based on the current Windows locale with case sensitivity",
                        &nativeAnsiCompareStr),
        native<I, S, S>("AnsiCompareText", c,
                        "Compares strings based on the current Windows locale without case sensitivity",
                        &nativeAnsiCompareText),
        native<S, S>("AnsiLowerCase", c, "Returns a string that is a copy of the given string converted to lower case",
                     &nativeAnsiLowerCase),
        native<I, S, S>("AnsiPos", c, "Locates the position of a sub-string within a string", &nativeAnsiPos),
        native<B, S, S>("AnsiSameStr", c, "Compares strings based on the current Windows locale with case sensitivity",
                        &nativeAnsiSameStr),
        native<B, S, S>("AnsiSameText", c,
                        "Compares strings based on the current Windows locale without case sensitivity",
                        &nativeAnsiSameText),
        native<S, S>("AnsiUpperCase", c, "Converts a string to upper case", &nativeAnsiUpperCase),
        native<I, S, S>("CompareStr", c, "Compares two strings case sensitively", &nativeCompareStr),
        native<I, S, S>("CompareText", c, "Compares two strings by ordinal value without case sensitivity",
                        &nativeCompareText),
        op("AnsiExtractQuotedStr", c, "Converts a quoted string into an unquoted string", &fnAnsiExtractQuotedStr, 2),
        op("AnsiQuotedStr", c, "Returns the quoted version of a string", &fnAnsiQuotedStr, 2),
        op("Concat", c, "Concatenates two or more strings into one", &fnConcat, -1),
        op("Copy", c, "Returns a substring of a string", &fnCopy, 3),
        op("Delete", c, "Removes a substring from a s string", &fnDelete, 3),
        op("Insert", c, "Inserts a substring into a string beginning at a specified point", &fnInsert, 3),
        op("SetLength", c, "Sets the length of a string", &fnSetLength, 2),
        op("Str", c, "Formats a string and returns it to a variable", &fnStr, -1),
        native<B, S, S, I>("IsDelimiter", c,
                           "Indicates whether a specified character in a string matches one of a set of delimiters",
                           &nativeIsDelimiter),
        native<I, S, S>("LastDelimiter", c,
                        "Returns the byte index of the last character that matches any character in the Delimiters "
                        "AnsiString",
                        &nativeLastDelimiter),
        native<I, S>("Length", c, "Returns the number of characters in a string or elements in an array",
                     &nativeLength),
        native<S, S>("LowerCase", c, "Converts an ASCII string to lowercase", &nativeLowerCase),
        native<I, S, S>("Pos", c,
                        "Returns the index value of the first character in a specified substring that occurs in a "
                        "given string",
                        &nativePos),
        native<S, S>("QuotedStr", c, "Returns the quoted version of a string", &nativeQuotedStr),
        native<S, S, S, S, I>("StringReplace", c,
                              "Returns a string with occurrences of one substring replaced by another substring",
                              &nativeStringReplace),
        native<S, S>("Trim", c, "Trims leading and trailing spaces and control characters from a string", &nativeTrim),
        native<S, S>("TrimLeft", c, "Trims leading spaces and control characters from a string", &nativeTrimLeft),
        native<S, S>("TrimRight", c, "Trims trailing spaces and control characters from a string", &nativeTrimRight),
        native<S, S>("UpperCase", c, "Returns a copy of a string in uppercase", &nativeUpperCase),
    };
}

} // namespace expr::rows
