#include "platform/Gbk.h"

#include "platform/AtomicFile.h"
#include "platform/FileReading.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <utility>

namespace {

// Stateless: every call stands alone, so a broken byte at the end of one buffer never leaks into the next.
constexpr auto CodecFlags = QStringConverter::Flag::Stateless;
const char* const CodecName = "GBK";

QString toCrlf(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            out += QLatin1String("\r\n");
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool isAscii(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// A converter that ends on a lead byte drops it, taking it for the first half of a character still to come.
// A line end after it, never the second half of a GBK character, makes it a broken character of its own.
template <typename Decoder> QString decodeWhole(Decoder& decoder, QByteArrayView bytes)
{
    if (bytes.isEmpty() || static_cast<unsigned char>(bytes.back()) < 0x81)
        return decoder(bytes);
    QByteArray closed(bytes.data(), bytes.size());
    closed += '\n';
    QString text = decoder(closed);
    text.chop(1);
    return text;
}

// UTF-8 with a U+FEFF kept wherever it stands: a file's own mark is skipped before its bytes reach here, and a
// line must decode as it does within the whole text.
QString fromUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
}

} // namespace

namespace Gbk {

bool isUtf16(Encoding encoding)
{
    return encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be;
}

bool isForeign(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_NotAssigned || category == QChar::Other_PrivateUse;
}

bool holdsForeign(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (text[i].isSurrogate()) {
            continue;
        }
        if (isForeign(c))
            return true;
    }
    return false;
}

std::optional<Encoding> utf16Mark(QByteArrayView head)
{
    if (head.size() < 2)
        return std::nullopt;
    if (head[0] == '\xFF' && head[1] == '\xFE')
        return Encoding::Utf16Le;
    if (head[0] == '\xFE' && head[1] == '\xFF')
        return Encoding::Utf16Be;
    return std::nullopt;
}

std::optional<Encoding> utf16Mark(QIODevice& device)
{
    return device.isSequential() ? std::nullopt : utf16Mark(device.peek(2));
}

void EncodingScan::utf8Broken(qint64 at)
{
    m_utf8 = false;
    if (m_utf8Broken < 0)
        m_utf8Broken = at;
}

void EncodingScan::utf8Byte(unsigned char c)
{
    const qint64 at = m_seen;
    if (m_utf8Left > 0) {
        if (c < m_utf8Low || c > m_utf8High) {
            utf8Broken(m_utf8At);
            return;
        }
        m_utf8Code = (m_utf8Code << 6) | (c & 0x3F);
        m_utf8Low = 0x80;
        m_utf8High = 0xBF;
        if (--m_utf8Left == 0 && isForeign(m_utf8Code))
            m_utf8Foreign = true;
        return;
    }
    if (c < 0x80)
        return;
    m_utf8At = at;
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if (c >= 0xC2 && c <= 0xDF) {
        m_utf8Left = 1;
        m_utf8Code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        m_utf8Left = 2;
        m_utf8Long = true;
        m_utf8Code = c & 0x0F;
        if (c == 0xE0)
            m_utf8Low = 0xA0;
        else if (c == 0xED)
            m_utf8High = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        m_utf8Left = 3;
        m_utf8Long = true;
        m_utf8Code = c & 0x07;
        if (c == 0xF0)
            m_utf8Low = 0x90;
        else if (c == 0xF4)
            m_utf8High = 0x8F;
    } else {
        utf8Broken(at);
    }
}

void EncodingScan::GbkState::take(unsigned char c, qint64 at)
{
    // As the converter reads: 0x80 and 0xFF stand alone, 0x81..0xFE begin a character whose second byte is
    // 0x40..0xFE but 0x7F; anything else after a first byte is broken.
    if (lead) {
        lead = false;
        if (c < 0x40 || c == 0x7F || c == 0xFF) {
            valid = false;
            if (broken < 0)
                broken = leadAt;
        }
        return;
    }
    lead = c >= 0x81 && c <= 0xFE;
    leadAt = at;
}

EncodingScan::GbkState EncodingScan::GbkState::ended() const
{
    // A first byte at the very end is a broken character, as decode() reads it.
    GbkState state = *this;
    if (state.lead) {
        state.lead = false;
        state.valid = false;
        if (state.broken < 0)
            state.broken = state.leadAt;
    }
    return state;
}

EncodingScan::GbkState EncodingScan::gbkAtEnd() const
{
    GbkState state = m_gbk;
    if (m_seen < 3) {
        for (qint64 i = 0; i < m_seen; ++i)
            state.take(static_cast<unsigned char>(m_head[i]), i);
    }
    return state.ended();
}

void EncodingScan::utf16Broken(qint64 at)
{
    if (m_utf16Broken < 0)
        m_utf16Broken = at;
}

void EncodingScan::utf16Unit(char16_t unit, qint64 at)
{
    // A broken unit is held as U+FFFD, as Utf16Device gives it.
    if (m_highAt >= 0) {
        const qint64 high = std::exchange(m_highAt, -1);
        if (QChar::isLowSurrogate(unit)) {
            m_utf16Held += 4;
            return;
        }
        utf16Broken(high);
        m_utf16Held += 3;
    }
    if (QChar::isHighSurrogate(unit)) {
        m_highAt = at;
    } else if (QChar::isLowSurrogate(unit)) {
        utf16Broken(at);
        m_utf16Held += 3;
    } else {
        m_utf16Held += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
    }
}

void EncodingScan::addUtf16(QByteArrayView bytes)
{
    const bool bigEndian = *m_utf16 == Encoding::Utf16Be;
    for (const char b : bytes) {
        const auto c = static_cast<unsigned char>(b);
        const qint64 at = m_seen++;
        if (m_unitByte < 0) {
            m_unitByte = c;
            continue;
        }
        const auto first = static_cast<unsigned char>(m_unitByte);
        m_unitByte = -1;
        utf16Unit(bigEndian ? char16_t(first << 8 | c) : char16_t(c << 8 | first), at - 1);
    }
}

void EncodingScan::add(QByteArrayView piece)
{
    if (m_utf16) {
        addUtf16(piece);
        return;
    }
    const qsizetype size = piece.size();
    for (qsizetype i = 0; i < size; ++i) {
        // Between characters ASCII changes nothing: a long run of it is passed over in a tight loop.
        if (m_seen >= 3 && (!m_utf8 || m_utf8Left == 0) && (!m_gbk.valid || !m_gbk.lead)) {
            const qsizetype from = i;
            while (i < size && static_cast<unsigned char>(piece[i]) < 0x80)
                ++i;
            m_seen += i - from;
            if (i == size)
                break;
        }
        const char ch = piece[i];
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80)
            m_nonAscii = true;
        if (m_utf8)
            utf8Byte(c);
        if (m_seen < 3) {
            m_head[m_seen] = ch;
            ++m_seen;
            // A UTF-16 mark: what follows are its units.
            if (m_seen == 2 && (m_utf16 = utf16Mark(QByteArrayView(m_head, 2)))) {
                addUtf16(piece.sliced(i + 1));
                return;
            }
            if (m_seen == 3 && QByteArrayView(m_head, 3) != QByteArrayView("\xEF\xBB\xBF")) {
                for (qint64 k = 0; k < 3; ++k)
                    m_gbk.take(static_cast<unsigned char>(m_head[k]), k);
            }
            continue;
        }
        if (m_gbk.valid)
            m_gbk.take(c, m_seen);
        ++m_seen;
    }
}

TextEncoding EncodingScan::result() const
{
    if (m_utf16)
        return TextEncoding{*m_utf16, 2, brokenAt() < 0};
    const GbkState gbk = gbkAtEnd();
    const bool utf8 = m_utf8 && m_utf8Left == 0;
    if (m_seen >= 3 && QByteArrayView(m_head, 3) == QByteArrayView("\xEF\xBB\xBF"))
        return utf8 ? TextEncoding{Encoding::Utf8, 3, true} : TextEncoding{Encoding::Gbk, 3, gbk.valid};
    // A reading that gives characters no editor saves is taken only when GBK does not read the bytes at all.
    if (utf8 && m_nonAscii && (m_utf8Long || !gbk.valid) && (!m_utf8Foreign || !gbk.valid))
        return TextEncoding{Encoding::Utf8, 0, true};
    return TextEncoding{Encoding::Gbk, 0, gbk.valid};
}

qint64 EncodingScan::heldBytes() const
{
    return m_utf16 ? m_utf16Held : m_seen;
}

qint64 EncodingScan::brokenAt() const
{
    if (m_utf16) {
        if (m_utf16Broken >= 0)
            return m_utf16Broken;
        if (m_highAt >= 0)
            return m_highAt;
        return m_unitByte >= 0 ? m_seen - 1 : -1;
    }
    if (result().readable)
        return -1;
    const qint64 utf8 = m_utf8Broken >= 0 ? m_utf8Broken : m_utf8Left > 0 ? m_utf8At : m_seen;
    return std::max(utf8, gbkAtEnd().broken);
}

TextEncoding detectEncoding(QByteArrayView bytes)
{
    EncodingScan scan;
    scan.add(bytes);
    return scan.result();
}

namespace {

constexpr qint64 ScanPieceBytes = 64 * 1024;

// Feeds the device's bytes from where it stands to the scan while they are within the bounds of a text file (as a
// reader holds them), and each piece to the look; false when the device cannot be read.
template <typename Look> bool scanDevice(QIODevice& device, EncodingScan& scan, const TextBounds& bounds, Look look)
{
    QByteArray piece(ScanPieceBytes, Qt::Uninitialized);
    qint64 seen = 0;
    for (;;) {
        // The bytes past the file's bound are never read as text; a UTF-16 text's bound counts its UTF-8.
        const bool utf16 = seen >= 2 && scan.result().bomBytes == 2;
        const qint64 left = utf16 ? (bounds.fileBytes - scan.heldBytes()) * 2 + 4 : bounds.fileBytes - seen;
        if (left <= 0 || (utf16 && scan.heldBytes() > bounds.fileBytes))
            return true;
        const qint64 got = device.read(piece.data(), std::min(left, seen < 2 ? qint64(2) : ScanPieceBytes));
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        const QByteArrayView bytes(piece.constData(), got);
        scan.add(bytes);
        look(bytes, seen);
        seen += got;
    }
}

// The line (from 1) where the bytes before at end, as a line reader counts them: CR, LF or CR LF end a line, in a
// UTF-16 text as units.
class LineCount
{
public:
    explicit LineCount(std::optional<Encoding> utf16) : m_utf16(utf16) {}
    // The bytes from offset on, as far as they stand before at.
    void add(QByteArrayView bytes, qint64 offset, qint64 at)
    {
        for (qsizetype i = 0; i < bytes.size() && offset + i < at; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (!m_utf16) {
                character(c);
                continue;
            }
            // The mark is no unit.
            if (offset + i < 2)
                continue;
            if (m_unitByte < 0) {
                m_unitByte = c;
                continue;
            }
            const auto first = static_cast<unsigned char>(std::exchange(m_unitByte, -1));
            character(*m_utf16 == Encoding::Utf16Be ? char16_t(first << 8 | c) : char16_t(c << 8 | first));
        }
    }
    qint64 line() const { return m_ends + 1; }

private:
    void character(char16_t c)
    {
        if (c == u'\n' && m_afterCr) {
            m_afterCr = false;
            return;
        }
        if (c == u'\r' || c == u'\n')
            ++m_ends;
        m_afterCr = c == u'\r';
    }

    std::optional<Encoding> m_utf16;
    int m_unitByte = -1;
    bool m_afterCr = false;
    qint64 m_ends = 0;
};

} // namespace

bool detectEncoding(QIODevice& device, TextEncoding& encoding, const TextBounds& bounds)
{
    encoding = TextEncoding();
    if (device.isSequential())
        return true;
    const qint64 start = device.pos();
    EncodingScan scan;
    if (!scanDevice(device, scan, bounds, [](QByteArrayView, qint64) {}))
        return false;
    encoding = scan.result();
    return device.seek(start);
}

qint64 brokenLine(QByteArrayView bytes)
{
    EncodingScan scan;
    scan.add(bytes);
    const qint64 at = scan.brokenAt();
    if (at < 0)
        return 0;
    LineCount count(utf16Mark(bytes));
    count.add(bytes, 0, at);
    return count.line();
}

bool brokenLine(QIODevice& device, qint64& line, const TextBounds& bounds)
{
    line = 0;
    if (device.isSequential())
        return true;
    const qint64 start = device.pos();
    EncodingScan scan;
    QByteArray head;
    const auto keepHead = [&head](QByteArrayView bytes, qint64 offset) {
        if (offset < 2)
            head += bytes.first(std::min<qsizetype>(bytes.size(), 2 - offset));
    };
    if (!scanDevice(device, scan, bounds, keepHead) || !device.seek(start))
        return false;
    const qint64 at = scan.brokenAt();
    if (at < 0)
        return true;
    LineCount count(utf16Mark(head));
    EncodingScan again;
    if (!scanDevice(device, again, bounds, [&](QByteArrayView bytes, qint64 offset) { count.add(bytes, offset, at); }))
        return false;
    line = count.line();
    return device.seek(start);
}

QString decode(QByteArrayView bytes, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return fromUtf8(bytes);
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
        // A U+FEFF after the mark, already skipped, is text.
        QStringDecoder decoder(encoding == Encoding::Utf16Le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return decoder(bytes);
    }
    case Encoding::Gbk:
        break;
    }
    return decode(bytes.toByteArray());
}

QString decodeText(const QByteArray& bytes, TextEncoding* found)
{
    const TextEncoding encoding = detectEncoding(bytes);
    if (found)
        *found = encoding;
    if (encoding.bomBytes == 0)
        return decode(QByteArrayView(bytes), encoding.encoding);
    return decode(QByteArrayView(bytes).sliced(encoding.bomBytes), encoding.encoding);
}

bool isAvailable()
{
    return QStringDecoder(CodecName, CodecFlags).isValid() && QStringEncoder(CodecName, CodecFlags).isValid();
}

QString decode(const QByteArray& bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(CodecName, CodecFlags);
    Q_ASSERT(decoder.isValid());
    return decodeWhole(decoder, bytes);
}

QByteArray encode(const QString& text)
{
    // GBK keeps ASCII as it is; the converter takes many times as long for a long text of it.
    if (isAscii(QStringView(text)))
        return text.toLatin1();
    QStringEncoder encoder(CodecName, CodecFlags);
    Q_ASSERT(encoder.isValid());
    return encoder(text);
}

QString unencodable(QStringView text)
{
    if (isAscii(text))
        return QString();
    QStringEncoder encoder(CodecName, CodecFlags);
    QStringDecoder decoder(CodecName, CodecFlags);
    Q_ASSERT(encoder.isValid() && decoder.isValid());
    // A text that comes back from its bytes as it was holds nothing to name (the common case: one pass).
    if (QString(decoder(encoder(text))) == text)
        return QString();
    QString missing;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QStringView c = text.sliced(i, width);
        i += width;
        if (c.front().unicode() < 0x80 || missing.contains(c))
            continue;
        if (QString(decoder(encoder(c))) != c)
            missing += c;
    }
    return missing;
}

bool encodable(char32_t c)
{
    if (c < 0x80)
        return true;
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    const auto roundTrip = [](char32_t code) {
        // Not QString::fromUcs4, which takes a leading U+FEFF for a byte order mark and drops it; the converter
        // drops it too, and it would look held.
        QString text;
        if (code > 0xFFFF) {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        } else {
            text += QChar(char16_t(code));
        }
        QStringEncoder encoder(CodecName, CodecFlags);
        QStringDecoder decoder(CodecName, CodecFlags);
        return QString(decoder(encoder(text))) == text;
    };
    if (c > 0xFFFF)
        return roundTrip(c);
    // 0: not looked up yet, 1: held, 2: lacking. Two threads that look up one character store the same answer.
    static std::array<std::atomic<unsigned char>, 0x10000> known{};
    std::atomic<unsigned char>& k = known[c];
    unsigned char answer = k.load(std::memory_order_relaxed);
    if (answer == 0) {
        answer = roundTrip(c) ? 1 : 2;
        k.store(answer, std::memory_order_relaxed);
    }
    return answer == 1;
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QList<QByteArray> splitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

namespace {

constexpr qint64 Utf16PieceBytes = 64 * 1024;

void appendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

Utf16Device::Utf16Device(QIODevice& device, Encoding encoding)
    : m_device(device), m_bigEndian(encoding == Encoding::Utf16Be)
{
    Q_ASSERT(isUtf16(encoding));
    // Unbuffered: what it converted is handed out as it is asked for, and nothing more is read ahead.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

std::unique_ptr<Utf16Device> Utf16Device::forMarked(QIODevice& device)
{
    const std::optional<Encoding> mark = utf16Mark(device);
    return mark ? std::make_unique<Utf16Device>(device, *mark) : nullptr;
}

void Utf16Device::broken()
{
    if (m_brokenAt < 0)
        m_brokenAt = m_given + m_out.size();
    appendUtf8(m_out, 0xFFFD);
}

void Utf16Device::unit(char16_t u)
{
    if (m_high) {
        const char16_t high = std::exchange(m_high, 0);
        if (QChar::isLowSurrogate(u)) {
            appendUtf8(m_out, QChar::surrogateToUcs4(high, u));
            return;
        }
        broken();
    }
    if (QChar::isHighSurrogate(u))
        m_high = u;
    else if (QChar::isLowSurrogate(u))
        broken();
    else
        appendUtf8(m_out, u);
}

bool Utf16Device::convertMore()
{
    if (m_atEnd)
        return false;
    m_given += m_out.size();
    m_out.resize(0);
    m_outAt = 0;
    m_raw.resize(Utf16PieceBytes);
    const qint64 got = m_device.read(m_raw.data(), Utf16PieceBytes);
    if (got < 0) {
        m_failed = true;
        m_atEnd = true;
        return false;
    }
    if (got == 0) {
        m_atEnd = true;
        // A unit left without its second byte, or a high surrogate without its low one, is broken.
        if (m_high) {
            m_high = 0;
            broken();
        }
        if (m_unitByte >= 0) {
            m_unitByte = -1;
            broken();
        }
        return !m_out.isEmpty();
    }
    for (qint64 i = 0; i < got; ++i) {
        const auto c = static_cast<unsigned char>(m_raw[qsizetype(i)]);
        if (m_markLeft > 0) {
            --m_markLeft;
            continue;
        }
        if (m_unitByte < 0) {
            m_unitByte = c;
            continue;
        }
        const auto first = static_cast<unsigned char>(std::exchange(m_unitByte, -1));
        unit(m_bigEndian ? char16_t(first << 8 | c) : char16_t(c << 8 | first));
    }
    return true;
}

qint64 Utf16Device::readData(char* data, qint64 maxSize)
{
    // What one read of the device gives, as a device gives what it has: a reader that stops early reads no more.
    while (m_outAt == m_out.size()) {
        if (!convertMore())
            return m_failed ? -1 : 0;
    }
    const qint64 n = std::min<qint64>(maxSize, m_out.size() - m_outAt);
    std::memcpy(data, m_out.constData() + m_outAt, size_t(n));
    m_outAt += qsizetype(n);
    return n;
}

LineReader::LineReader(QIODevice& device, const TextBounds& bounds) : m_device(device), m_bounds(bounds) {}

LineReader::~LineReader() = default;

void LineReader::readAs(const TextEncoding& encoding)
{
    if (isUtf16(encoding.encoding))
        m_utf16 = std::make_unique<Utf16Device>(m_device, encoding.encoding);
    else
        skipHead(encoding.bomBytes);
}

void LineReader::consumed(const char* bytes, qint64 count)
{
    // A UTF-8 character is one unit of UTF-16, one of four bytes two; a U+FFFD of a broken unit counts one.
    for (qint64 i = 0; i < count; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        m_units += ((c & 0xC0) != 0x80 ? 1 : 0) + (c >= 0xF0 ? 1 : 0);
    }
}

bool LineReader::fill()
{
    constexpr qint64 PieceBytes = 64 * 1024;
    m_base += m_piece.size();
    m_piece.resize(PieceBytes);
    QIODevice& device = m_utf16 ? static_cast<QIODevice&>(*m_utf16) : m_device;
    const qint64 got = device.read(m_piece.data(), PieceBytes);
    if (got < 0)
        m_failed = true;
    if (got <= 0) {
        m_piece.clear();
        m_atEnd = true;
        return false;
    }
    m_piece.resize(got);
    m_at = 0;
    return true;
}

void LineReader::damaged(TextDamage::Kind kind)
{
    m_damage = TextDamage{kind, m_line, m_lineFileStart};
}

bool LineReader::next(QByteArray& line)
{
    line.resize(0); // keeps the room of the last line for the next
    QByteArrayView piece;
    bool lineEnds = false;
    while (nextPiece(piece, lineEnds)) {
        line.append(piece.data(), piece.size());
        if (lineEnds)
            return true;
    }
    return false;
}

bool LineReader::nextPiece(QByteArrayView& piece, bool& lineEnds)
{
    while (!m_damage) {
        if (m_at >= m_piece.size() && (m_atEnd || !fill())) {
            // A line without a line end ends with the device.
            if (!m_inLine)
                return false;
            m_inLine = false;
            piece = QByteArrayView();
            lineEnds = true;
            return true;
        }
        const qint64 offset = m_base + m_at;
        if (m_skipLf) {
            m_skipLf = false;
            if (m_piece.at(m_at) == '\n') {
                // It ends the line before, which it takes past the file's bound.
                if (offset >= m_bounds.fileBytes) {
                    damaged(TextDamage::Kind::LargeFile);
                    break;
                }
                ++m_at;
                if (m_utf16)
                    ++m_units;
                continue;
            }
        }
        if (!m_inLine) {
            m_inLine = true;
            ++m_line;
            m_lineStart = offset;
            // A UTF-16 text's first line begins with the mark, as a UTF-8 one's does.
            m_lineFileStart = !m_utf16 ? offset : m_line == 1 ? 0 : 2 + 2 * m_units;
            m_lineBytes = 0;
            if (m_line > m_bounds.fileLines) {
                damaged(TextDamage::Kind::ManyLines);
                break;
            }
        }
        if (m_skipHead > 0) {
            const qint64 skipped = std::min<qint64>(m_skipHead, m_piece.size() - m_at);
            m_skipHead -= skipped;
            m_at += skipped;
            m_lineBytes += skipped;
            if (m_lineBytes > m_bounds.lineBytes || m_base + m_at > m_bounds.fileBytes) {
                damaged(m_lineBytes > m_bounds.lineBytes ? TextDamage::Kind::LongLine : TextDamage::Kind::LargeFile);
                break;
            }
            continue;
        }
        const char* begin = m_piece.constData() + m_at;
        const char* end = m_piece.constData() + m_piece.size();
        const char* p = begin;
        while (p != end && *p != '\r' && *p != '\n')
            ++p;
        const qint64 bytes = p - begin;
        lineEnds = p != end;
        // A broken unit of UTF-16 ends the reading at its line, unless the bytes before it pass a bound first.
        if (m_utf16 && m_utf16->brokenAt() >= 0 && m_utf16->brokenAt() < offset + bytes) {
            const qint64 before = m_utf16->brokenAt() - offset;
            if (m_lineBytes + before <= m_bounds.lineBytes && offset + before <= m_bounds.fileBytes) {
                damaged(TextDamage::Kind::NotText);
                break;
            }
        }
        // The bound its bytes pass first, as findTextDamage tells it.
        const bool longLine = m_lineBytes + bytes > m_bounds.lineBytes;
        const bool largeFile = offset + bytes + (lineEnds ? 1 : 0) > m_bounds.fileBytes;
        if (longLine || largeFile) {
            const bool lineFirst = longLine && (!largeFile || m_lineStart + m_bounds.lineBytes <= m_bounds.fileBytes);
            damaged(lineFirst ? TextDamage::Kind::LongLine : TextDamage::Kind::LargeFile);
            break;
        }
        m_lineBytes += bytes;
        piece = QByteArrayView(begin, bytes);
        m_at += bytes;
        if (m_utf16)
            consumed(begin, bytes + (lineEnds ? 1 : 0));
        if (lineEnds) {
            m_inLine = false;
            m_skipLf = *p == '\r';
            ++m_at;
        }
        return true;
    }
    m_inLine = false;
    return false;
}

// A UTF-8 decoder that keeps a U+FEFF inside the text: a file's own mark is skipped before its bytes reach it.
PieceDecoder::PieceDecoder(Encoding encoding)
    : m_decoder(encoding != Encoding::Gbk
                    ? QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)
                    : QStringDecoder(CodecName))
{
    Q_ASSERT(m_decoder.isValid());
}

QString PieceDecoder::decode(QByteArrayView piece)
{
    if (piece.isEmpty())
        return QString();
    if (!m_pending && isAscii(piece))
        return QString::fromLatin1(piece);
    m_pending = static_cast<unsigned char>(piece.back()) >= 0x80;
    return m_decoder(piece);
}

QString PieceDecoder::finish()
{
    if (!m_pending)
        return QString();
    m_pending = false;
    // A line end is never the second byte of a character: what the decoder holds is a broken one.
    QString text = m_decoder(QByteArrayView("\n", 1));
    text.chop(1);
    m_decoder.resetState();
    return text;
}

Codec::Codec(Encoding encoding)
    : m_decoder(CodecName, CodecFlags), m_encoder(CodecName, CodecFlags),
      m_encoding(isUtf16(encoding) ? Encoding::Utf8 : encoding)
{
    Q_ASSERT(m_decoder.isValid() && m_encoder.isValid());
}

QString Codec::decode(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    if (m_encoding == Encoding::Utf8)
        return fromUtf8(bytes);
    if (static_cast<unsigned char>(bytes.back()) >= 0x81)
        return decodeWhole(m_decoder, bytes);
    // Decoded into a buffer kept from call to call and copied out at its length: the decoder's own result keeps
    // room for twice the characters GBK gives, which a file of many values would hold and, worse, first touch
    // page by page at start.
    m_buffer.resize(m_decoder.requiredSpace(bytes.size()));
    const QChar* end = m_decoder.appendToBuffer(m_buffer.data(), bytes);
    return QString(m_buffer.constData(), end - m_buffer.constData());
}

QByteArray Codec::encode(QStringView text)
{
    return m_encoder(text);
}

bool readBytes(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool readAtMost(QIODevice& device, qint64 most, QByteArray& bytes)
{
    bytes.clear();
    bytes.reserve(qsizetype(std::clamp<qint64>(device.size() - device.pos() + 1, 1, most)));
    while (bytes.size() < most) {
        const qsizetype at = bytes.size();
        const qint64 chunk = std::min<qint64>(most - at, qint64(1) << 20);
        bytes.resize(at + qsizetype(chunk));
        const qint64 got = device.read(bytes.data() + at, chunk);
        bytes.resize(at + qsizetype(std::max<qint64>(got, 0)));
        if (got < 0)
            return false;
        if (got == 0)
            break;
    }
    return true;
}

bool readTextBytes(const QString& path, QByteArray& bytes, std::optional<TextDamage>* damage, const TextBounds& bounds)
{
    if (damage)
        damage->reset();
    QFile file(path);
    // The program's own files: a pipe or a device there would hold the reader for ever.
    return FileReading::openRegular(file) && readTextBytes(file, bytes, damage, bounds);
}

namespace {

// The damage a line reader finds in a UTF-16 text from where the device stands, and the device's bytes it read
// (its position once done, or where the damaged line begins).
bool utf16Damage(QIODevice& device, Encoding encoding, const TextBounds& bounds, std::optional<TextDamage>& damage,
                 qint64& bytes)
{
    const qint64 start = device.pos();
    LineReader lines(device, bounds);
    lines.readAs(TextEncoding{encoding, 2, true});
    QByteArrayView piece;
    bool lineEnds = false;
    while (lines.nextPiece(piece, lineEnds)) {
    }
    if (lines.failed())
        return false;
    damage = lines.damage();
    bytes = damage ? damage->offset : device.pos() - start;
    return true;
}

} // namespace

std::optional<TextDamage> findDamage(QByteArrayView bytes, const TextBounds& bounds)
{
    const std::optional<Encoding> utf16 = utf16Mark(bytes);
    if (!utf16)
        return findTextDamage(bytes, bounds);
    QBuffer buffer;
    buffer.setData(bytes.data(), bytes.size());
    buffer.open(QIODevice::ReadOnly);
    std::optional<TextDamage> damage;
    qint64 read = 0;
    utf16Damage(buffer, *utf16, bounds, damage, read);
    return damage;
}

std::optional<TextDamage> cutAtDamage(QByteArray& bytes, const TextBounds& bounds)
{
    const std::optional<TextDamage> damage = findDamage(bytes, bounds);
    if (damage) {
        bytes.truncate(qsizetype(damage->offset));
        bytes.squeeze();
    }
    return damage;
}

bool readTextBytes(QIODevice& device, QByteArray& bytes, std::optional<TextDamage>* damage, const TextBounds& bounds)
{
    if (damage)
        damage->reset();
    // A UTF-16 text's lines are judged as they are read, in the UTF-8 a reader holds, which may take twice the bytes
    // of the file's bound: its bytes are read as they stand up to its damage once that is known.
    if (const std::optional<Encoding> utf16 = utf16Mark(device)) {
        const qint64 start = device.pos();
        std::optional<TextDamage> found;
        qint64 within = 0;
        if (!utf16Damage(device, *utf16, bounds, found, within) || !device.seek(start) ||
            !readAtMost(device, within, bytes))
            return false;
        if (damage)
            *damage = found;
        return true;
    }
    // One byte past the bound tells a file that passes it: the damage then lies within what was read.
    if (!readAtMost(device, bounds.fileBytes + 1, bytes))
        return false;
    const std::optional<TextDamage> found = cutAtTextDamage(bytes, bounds);
    if (damage)
        *damage = found;
    return true;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    return writeFileAtomically(path, bytes);
}

bool readLines(const QString& path, QStringList& lines, std::optional<TextDamage>* damage, TextEncoding* found)
{
    QByteArray bytes;
    if (!readTextBytes(path, bytes, damage))
        return false;
    lines = splitLines(decodeText(bytes, found));
    return true;
}

bool readText(const QString& path, QString& text, std::optional<TextDamage>* damage, TextEncoding* found)
{
    QByteArray bytes;
    if (!readTextBytes(path, bytes, damage))
        return false;
    text = decodeText(bytes, found);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return true;
}

bool writeLines(const QString& path, const QStringList& lines)
{
    QString text;
    if (!lines.isEmpty())
        text = lines.join(u'\n') + u'\n';
    return writeText(path, text);
}

bool writeText(const QString& path, const QString& text)
{
    return writeBytes(path, encode(toCrlf(text)));
}

} // namespace Gbk
