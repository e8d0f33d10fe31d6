#include "platform/ProfileScan.h"

#include "platform/FileReading.h"
#include "platform/ProfileLookup.h"
#include "platform/largeBlocks.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <sys/mman.h>
#include <unistd.h>

namespace ProfileScan {

namespace {

bool isAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

bool isAsciiText(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

void populate(void* data, size_t size)
{
    adviseLargeBlock(data, size);
#ifdef MADV_POPULATE_WRITE
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(page - 1);
    if (end > begin + 16 * page)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)size;
#endif
}

} // namespace

bool Lines::next(QByteArrayView& line, qsizetype& at)
{
    if (m_at >= m_end)
        return false;
    at = m_at;
    const char* begin = m_data + m_at;
    const char* end = m_data + m_end;
    const char* p = begin;
    while (p != end && *p != '\r' && *p != '\n')
        ++p;
    line = QByteArrayView(begin, p - begin);
    m_at += p - begin;
    if (p != end) {
        ++m_at;
        if (*p == '\r' && p + 1 != end && p[1] == '\n')
            ++m_at;
    }
    return true;
}

Gbk::Codec& LineParser::codec()
{
    if (!m_codec)
        m_codec.emplace(m_encoding);
    return *m_codec;
}

Kind LineParser::parse(QByteArrayView line)
{
    m_rawAt = -1;
    const QByteArrayView body = ProfileLookup::trimmedBlanks(line);
    if (body.isEmpty())
        return Kind::Other;
    const char first = body.front();
    if (!isAscii(first))
        return parseDecoded(line);
    if (first == '[') {
        for (qsizetype i = 1; i < body.size(); ++i) {
            const char c = body[i];
            if (c == ']') {
                m_name = ProfileLookup::trimmedBlanks(body.sliced(1, i - 1));
                return Kind::Section;
            }
            // Possibly the first byte of a character whose second is "]".
            if (!isAscii(c))
                return parseDecoded(line);
        }
        return Kind::Other;
    }
    if (first == ';')
        return Kind::Other;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '=') {
            m_name = ProfileLookup::trimmedBlanks(body.first(i));
            m_raw = body.sliced(i + 1);
            return Kind::Key;
        }
        if (!isAscii(c))
            return parseDecoded(line);
    }
    return Kind::Other;
}

Kind LineParser::parseDecoded(QByteArrayView line)
{
    m_line = codec().decode(line);
    QStringView name;
    QStringView raw;
    const ProfileLookup::LineKind kind = ProfileLookup::parseLine(m_line, name, raw);
    if (kind == ProfileLookup::LineKind::Other)
        return Kind::Other;
    if (!isAsciiText(name))
        return kind == ProfileLookup::LineKind::Section ? Kind::Foreign : Kind::Other;
    m_nameBytes = name.toLatin1();
    m_name = m_nameBytes;
    if (kind == ProfileLookup::LineKind::Section)
        return Kind::Section;
    m_rawAt = raw.data() - m_line.constData();
    // A "=" byte is never part of a GBK character: the first one in the bytes is the first in the text.
    m_raw = line.sliced(line.indexOf('=') + 1);
    return Kind::Key;
}

QString LineParser::value()
{
    return readValue(false);
}

std::optional<QString> LineParser::wholeValue()
{
    if (valueBytes() > ProfileLookup::MaxWholeValueBytes)
        return std::nullopt;
    return readValue(true);
}

qsizetype LineParser::valueBytes() const
{
    return ProfileLookup::trimmedBlanks(m_raw).size();
}

QString LineParser::readValue(bool whole)
{
    if (m_rawAt >= 0) {
        const QStringView raw = QStringView(m_line).sliced(m_rawAt);
        return whole ? ProfileLookup::wholeValueText(raw) : ProfileLookup::valueText(raw);
    }
    const QByteArrayView raw = ProfileLookup::trimmedBlanks(m_raw);
    // The bytes before the value are ASCII: it decodes as it would within the whole line.
    QString text = std::all_of(raw.begin(), raw.end(), isAscii) ? QString::fromLatin1(raw) : codec().decode(raw);
    // Most values are given back as they stand: kept without a copy.
    const QStringView read = ProfileLookup::trimmedBlanks(text);
    const bool quoted = ProfileLookup::unquoted(read).size() != read.size();
    if (!quoted && read.size() == text.size() && (whole || text.size() * 2 <= ProfileLookup::MaxValueBytes))
        return text;
    return whole ? ProfileLookup::wholeValueText(text) : ProfileLookup::valueText(text);
}

bool sameFolded(QByteArrayView name, QLatin1StringView lower)
{
    if (name.size() != lower.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
        if (c != lower[i].toLatin1())
            return false;
    }
    return true;
}

int numberAfter(QByteArrayView name, QLatin1StringView prefix, int max)
{
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 ||
        !sameFolded(name.first(prefix.size()), prefix) || name[prefix.size()] == '0')
        return 0;
    int n = 0;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    return n <= max ? n : 0;
}

std::optional<FileBytes> readFile(const QString& path, std::optional<TextDamage>* damage, const TextBounds& bounds)
{
    if (damage)
        damage->reset();
    QFile file(path);
    // A pipe or a device would hold the reader for ever: it is read as a missing file.
    if (!FileReading::openRegular(file))
        return std::nullopt;
    // A UTF-16 file's bound counts its text's bytes as a reader holds them, which its bytes as they stand do not
    // tell: it is read as every text file is.
    if (Gbk::utf16Mark(file)) {
        QByteArray bytes;
        if (!Gbk::readTextBytes(file, bytes, damage, bounds))
            bytes.clear();
        return FileBytes{Gbk::decodeText(bytes).toUtf8(), Gbk::Encoding::Utf8};
    }
    // One byte past the bound tells a file that passes it: the damage then lies within what was read.
    const qint64 most = bounds.fileBytes + 1;
    const qint64 size = std::min(file.size(), most);
    QByteArray bytes;
    if (size <= 0 || size > qint64(std::numeric_limits<qsizetype>::max() / 2)) {
        if (!Gbk::readAtMost(file, most, bytes))
            bytes.clear();
    } else {
        bytes = QByteArray(qsizetype(size), Qt::Uninitialized);
        populate(bytes.data(), size_t(size));
        const qint64 got = file.read(bytes.data(), size);
        bytes.truncate(qsizetype(std::max<qint64>(got, 0)));
        // A file that grew meanwhile: the rest as well, up to the bound.
        QByteArray more;
        if (got == size && size < most && Gbk::readAtMost(file, most - size, more))
            bytes += more;
    }
    const std::optional<TextDamage> found = cutAtTextDamage(bytes, bounds);
    if (damage)
        *damage = found;
    // The readers find names on the bytes, ASCII in GBK and UTF-8 alike, and decode values in the bytes' encoding:
    // a file an editor saved in UTF-8 keeps every character, also one GBK lacks, and a value reads as a look-up by
    // the settings rules reads it (a U+FEFF after a number leaves it no number). Bytes neither UTF-8 nor GBK stay as
    // they are, read as GBK as they always were.
    const Gbk::TextEncoding encoding = Gbk::detectEncoding(bytes);
    if (encoding.bomBytes > 0)
        bytes.remove(0, encoding.bomBytes);
    return FileBytes{std::move(bytes), encoding.encoding};
}

} // namespace ProfileScan
