/*
 * Works on GBK byte strings without splitting double-byte characters. Each function finds
 * character starts by walking from the front with charLength, so a byte's role depends on the
 * bytes before it. ASCII case changes are done inline, while double-byte case changes use a table
 * built once from the GBK codec and Qt's Unicode case rules. Comparison decodes both strings and
 * passes them to a per-thread Chinese collator.
 */
#include "expr/value/AnsiText.h"

#include "platform/Gbk.h"

#include <QCollator>
#include <QLocale>
#include <array>
#include <cstdint>
#include <memory>

namespace expr::ansi {

namespace {

bool isLead(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

bool isTrail(unsigned char c)
{
    return c >= 0x40 && c <= 0xFE && c != 0x7F;
}

// For every double-byte character the pair of its lower and upper case, 0 where it has none in GBK.
struct CaseTable
{
    // Indexed by lead << 8 | trail, with 65536 two-byte entries per array, so the table is built
    // only once and kept for the program's life.
    std::array<uint16_t, 65536> lower{};
    std::array<uint16_t, 65536> upper{};
};

uint16_t pairOf(const QByteArray& bytes)
{
    return uint16_t((uint8_t(bytes.at(0)) << 8) | uint8_t(bytes.at(1)));
}

std::unique_ptr<CaseTable> makeCaseTable()
{
    auto table = std::make_unique<CaseTable>();
    Gbk::Codec codec;
    char pair[2];
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            pair[0] = char(lead);
            pair[1] = char(trail);
            const QString text = codec.decode(QByteArrayView(pair, 2));
            // Pairs the codec cannot turn into exactly one real character get no entry and keep 0.
            if (text.size() != 1 || text.at(0) == QChar::ReplacementCharacter)
                continue;
            const uint16_t self = uint16_t(lead << 8 | trail);
            // A mapping is kept only when it is again one double-byte character that reads back as itself.
            auto mapped = [&](const QString& other) -> uint16_t {
                if (other == text || other.size() != 1)
                    return 0;
                const QByteArray bytes = codec.encode(other);
                // A mapping is refused if it encodes to one byte, to bytes outside the lead and
                // trail ranges, or to bytes that decode to something else, so a replacement never
                // changes a character's byte length.
                if (bytes.size() != 2 || !isLead(uint8_t(bytes.at(0))) || !isTrail(uint8_t(bytes.at(1))) ||
                    codec.decode(bytes) != other)
                    return 0;
                return pairOf(bytes);
            };
            table->lower[self] = mapped(text.toLower());
            table->upper[self] = mapped(text.toUpper());
        }
    }
    return table;
}

const CaseTable& caseTable()
{
    // Built on the first call; the language initialises a function-local static once, even with
    // several threads.
    static const std::unique_ptr<CaseTable> table = makeCaseTable();
    return *table;
}

std::string mapCase(std::string_view text, bool toLower)
{
    std::string out(text);
    const CaseTable* table = nullptr;
    for (size_t i = 0; i < out.size();) {
        const unsigned char c = (unsigned char)out[i];
        if (charLength(out, i) == 2) {
            // The table is fetched at the first double-byte character, so pure ASCII text never
            // builds it.
            if (!table)
                table = &caseTable();
            const uint16_t self = uint16_t(c << 8 | (unsigned char)out[i + 1]);
            const uint16_t other = toLower ? table->lower[self] : table->upper[self];
            if (other) {
                out[i] = char(other >> 8);
                out[i + 1] = char(other & 0xFF);
            }
            i += 2;
            continue;
        }
        if (toLower && c >= 'A' && c <= 'Z')
            out[i] = char(c + 32);
        else if (!toLower && c >= 'a' && c <= 'z')
            out[i] = char(c - 32);
        ++i;
    }
    return out;
}

QCollator& collator(bool ignoreCase)
{
    // Each thread gets its own pair of collators, both made on that thread's first call.
    thread_local QCollator sensitive = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    thread_local QCollator insensitive = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return ignoreCase ? insensitive : sensitive;
}

} // namespace

size_t charLength(std::string_view text, size_t index)
{
    // The check index + 1 < size makes a lead byte in the last position count as one byte.
    if (index + 1 < text.size() && isLead((unsigned char)text[index]) && isTrail((unsigned char)text[index + 1]))
        return 2;
    return 1;
}

bool isTrailByte(std::string_view text, size_t index)
{
    size_t i = 0;
    // Roles depend on all the preceding bytes, so the walk starts at 0. For bytes 81 41 and index
    // 1, i goes from 0 to 2, passing 1, so byte 1 is a trail byte.
    while (i < index)
        i += charLength(text, i);
    return i > index;
}

std::string asciiLower(std::string_view text)
{
    std::string out(text);
    // Stepping by charLength skips trail bytes, so a trail 0x41 inside a pair is left as it is.
    for (size_t i = 0; i < out.size(); i += charLength(out, i))
        if (out[i] >= 'A' && out[i] <= 'Z')
            out[i] = char(out[i] + 32);
    return out;
}

std::string asciiUpper(std::string_view text)
{
    std::string out(text);
    for (size_t i = 0; i < out.size(); i += charLength(out, i))
        if (out[i] >= 'a' && out[i] <= 'z')
            out[i] = char(out[i] - 32);
    return out;
}

std::string lowerCase(std::string_view text)
{
    return mapCase(text, true);
}

std::string upperCase(std::string_view text)
{
    return mapCase(text, false);
}

size_t pos(std::string_view sub, std::string_view text, size_t from)
{
    if (sub.empty() || sub.size() > text.size())
        return 0;
    // from is a 0-based byte index and is taken as a character start. Stepping by charLength skips
    // matches that would begin on a trail byte. For example, sub "B" in "AB" fails at 0, matches
    // at 1 and returns 2.
    for (size_t i = from; i + sub.size() <= text.size(); i += charLength(text, i))
        if (text.compare(i, sub.size(), sub) == 0)
            return i + 1;
    return 0;
}

int compare(std::string_view a, std::string_view b, bool ignoreCase)
{
    const QString left = Gbk::decode(QByteArray(a.data(), qsizetype(a.size())));
    const QString right = Gbk::decode(QByteArray(b.data(), qsizetype(b.size())));
    return collator(ignoreCase).compare(left, right);
}

} // namespace expr::ansi
