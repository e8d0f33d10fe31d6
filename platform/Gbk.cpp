#include "platform/Gbk.h"

#include "platform/AtomicFile.h"
#include "platform/FileReading.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <atomic>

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

void EncodingScan::utf8Byte(unsigned char c)
{
    if (m_utf8Left > 0) {
        if (c < m_utf8Low || c > m_utf8High) {
            m_utf8 = false;
            return;
        }
        --m_utf8Left;
        m_utf8Low = 0x80;
        m_utf8High = 0xBF;
        return;
    }
    if (c < 0x80)
        return;
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if (c >= 0xC2 && c <= 0xDF) {
        m_utf8Left = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        m_utf8Left = 2;
        m_utf8Long = true;
        if (c == 0xE0)
            m_utf8Low = 0xA0;
        else if (c == 0xED)
            m_utf8High = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        m_utf8Left = 3;
        m_utf8Long = true;
        if (c == 0xF0)
            m_utf8Low = 0x90;
        else if (c == 0xF4)
            m_utf8High = 0x8F;
    } else {
        m_utf8 = false;
    }
}

void EncodingScan::gbkByte(unsigned char c, bool& valid, bool& lead)
{
    // As the converter reads: 0x80 and 0xFF stand alone, 0x81..0xFE begin a character whose second byte is
    // 0x40..0xFE but 0x7F; anything else after a first byte is broken.
    if (lead) {
        lead = false;
        if (c < 0x40 || c == 0x7F || c == 0xFF)
            valid = false;
        return;
    }
    lead = c >= 0x81 && c <= 0xFE;
}

void EncodingScan::add(QByteArrayView piece)
{
    const qsizetype size = piece.size();
    for (qsizetype i = 0; i < size; ++i) {
        // Between characters ASCII changes nothing: a long run of it is passed over in a tight loop.
        if (m_seen >= 3 && (!m_utf8 || m_utf8Left == 0) && (!m_gbk || !m_gbkLead)) {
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
            if (++m_seen == 3 && QByteArrayView(m_head, 3) != QByteArrayView("\xEF\xBB\xBF")) {
                for (char h : m_head)
                    gbkByte(static_cast<unsigned char>(h), m_gbk, m_gbkLead);
            }
            continue;
        }
        ++m_seen;
        if (m_gbk)
            gbkByte(c, m_gbk, m_gbkLead);
    }
}

TextEncoding EncodingScan::result() const
{
    bool gbk = m_gbk;
    bool lead = m_gbkLead;
    if (m_seen < 3) {
        for (qint64 i = 0; i < m_seen; ++i)
            gbkByte(static_cast<unsigned char>(m_head[i]), gbk, lead);
    }
    // A first byte at the very end is a broken character, as decode() reads it.
    gbk = gbk && !lead;
    const bool utf8 = m_utf8 && m_utf8Left == 0;
    if (m_seen >= 3 && QByteArrayView(m_head, 3) == QByteArrayView("\xEF\xBB\xBF"))
        return utf8 ? TextEncoding{Encoding::Utf8, 3, true} : TextEncoding{Encoding::Gbk, 3, gbk};
    if (utf8 && m_nonAscii && (m_utf8Long || !gbk))
        return TextEncoding{Encoding::Utf8, 0, true};
    return TextEncoding{Encoding::Gbk, 0, gbk};
}

TextEncoding detectEncoding(QByteArrayView bytes)
{
    EncodingScan scan;
    scan.add(bytes);
    return scan.result();
}

bool detectEncoding(QIODevice& device, TextEncoding& encoding, const TextBounds& bounds)
{
    encoding = TextEncoding();
    if (device.isSequential())
        return true;
    const qint64 start = device.pos();
    constexpr qint64 PieceBytes = 64 * 1024;
    QByteArray piece(PieceBytes, Qt::Uninitialized);
    EncodingScan scan;
    // The bytes past the file's bound are never read as text.
    for (qint64 left = bounds.fileBytes; left > 0;) {
        const qint64 got = device.read(piece.data(), std::min(left, PieceBytes));
        if (got < 0)
            return false;
        if (got == 0)
            break;
        scan.add(QByteArrayView(piece.constData(), got));
        left -= got;
    }
    encoding = scan.result();
    return device.seek(start);
}

QString decode(QByteArrayView bytes, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return fromUtf8(bytes);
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

LineReader::LineReader(QIODevice& device, const TextBounds& bounds) : m_device(device), m_bounds(bounds) {}

bool LineReader::fill()
{
    constexpr qint64 PieceBytes = 64 * 1024;
    m_base += m_piece.size();
    m_piece.resize(PieceBytes);
    const qint64 got = m_device.read(m_piece.data(), PieceBytes);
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
    m_damage = TextDamage{kind, m_line, m_lineStart};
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
                continue;
            }
        }
        if (!m_inLine) {
            m_inLine = true;
            ++m_line;
            m_lineStart = offset;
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
    : m_decoder(encoding == Encoding::Utf8 ? QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)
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
    : m_decoder(CodecName, CodecFlags), m_encoder(CodecName, CodecFlags), m_encoding(encoding)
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

bool readTextBytes(QIODevice& device, QByteArray& bytes, std::optional<TextDamage>* damage, const TextBounds& bounds)
{
    if (damage)
        damage->reset();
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
