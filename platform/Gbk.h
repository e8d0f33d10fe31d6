#pragma once

#include "platform/TextBounds.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <optional>

// Every text file of the program is GBK (code page 936). Readers accept CRLF, LF and a lone CR; writers
// write CRLF. Bytes that are not valid GBK decode to U+FFFD (also a lone lead byte at the very end);
// characters GBK lacks encode to a substitute. A file a user may edit is read in the encoding its bytes tell
// (TextEncoding): editors save UTF-8, often with a byte order mark, which is never part of the text.
namespace Gbk {

// A file's encoding as it was read. UTF-16 is known only by its byte order mark (FF FE little-endian, FE FF
// big-endian).
enum class Encoding { Gbk, Utf8, Utf16Le, Utf16Be };

// How a file's bytes are read, decided once for the whole file: a UTF-8 byte order mark is skipped, and the rest
// read as UTF-8 when it is valid UTF-8, else as GBK (an editor's GBK with the mark); without the mark, bytes that
// are valid UTF-8 and hold a character of three or four bytes (Chinese is three) are UTF-8, as are valid UTF-8 that
// is no GBK; every other text is GBK, as the program writes it. Valid UTF-8 of two-byte characters only (U+0080 to
// U+07FF) is always valid GBK too, and a GBK text of a few characters such as "值" (D6 B5) between ASCII is such
// UTF-8: GBK. A GBK text that happens to hold valid three-byte UTF-8 reads as UTF-8: that takes a lead E0..EF
// followed by two bytes 80..BF across its characters, which few texts have. readable is false for bytes that are neither valid UTF-8 nor valid GBK, which decode() would read
// with U+FFFD: a reader of a file the user chose refuses them by name (FileReading::NotText).
struct TextEncoding
{
    Encoding encoding = Encoding::Gbk;
    qsizetype bomBytes = 0; // the byte order mark to skip: 0, 3 (UTF-8) or 2 (UTF-16)
    bool readable = true;
    bool operator==(const TextEncoding&) const = default;
};

// Decides the encoding of bytes that come in pieces, so that a streaming reader need not hold the file.
class EncodingScan
{
public:
    void add(QByteArrayView piece);
    // The encoding of the bytes added, which end there.
    TextEncoding result() const;

private:
    qint64 m_seen = 0;
    char m_head[3] = {};
    bool m_nonAscii = false;
    // The mark is a whole UTF-8 character: the bytes after it are valid UTF-8 when all of them are.
    bool m_utf8 = true;
    bool m_utf8Long = false; // a character of three or four bytes, where Chinese lies
    int m_utf8Left = 0;             // continuation bytes the character being read still needs
    unsigned char m_utf8Low = 0x80; // the range of the next one (tighter after E0, ED, F0 and F4)
    unsigned char m_utf8High = 0xBF;
    // GBK is judged on the bytes after a mark, which are held back until the first three are known.
    bool m_gbk = true;
    bool m_gbkLead = false; // a first byte of a two-byte character waits for its second
    void utf8Byte(unsigned char c);
    static void gbkByte(unsigned char c, bool& valid, bool& lead);
};

TextEncoding detectEncoding(QByteArrayView bytes);
// The encoding of the device's bytes from where it stands, within the bounds of a text file (the bytes past them
// are never read as text); the device is put back where it stood. False when it cannot be read or put back; a
// sequential device is not read and taken for GBK.
bool detectEncoding(QIODevice& device, TextEncoding& encoding, const TextBounds& bounds = {});
// The text of the bytes in the encoding (a byte order mark already skipped).
QString decode(QByteArrayView bytes, Encoding encoding);
// A whole file's text, in the encoding detectEncoding finds, without the byte order mark; *found when given.
QString decodeText(const QByteArray& bytes, TextEncoding* found = nullptr);

// The codec exists on this system. Without it every file would read as empty and be written empty: the
// program must not start.
bool isAvailable();

QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);

// The characters of the text GBK cannot hold, which encode() writes as a substitute: each once, in the order
// they first stand (a character outside the basic plane whole). Empty when the text encodes as it is.
QString unencodable(QStringView text);
// Whether GBK holds the character (a code point; a lone surrogate never). Quick: a character is looked up once.
bool encodable(char32_t c);

// Splits on CRLF, LF or a lone CR; a final line end does not make an extra empty line.
QStringList splitLines(const QString& text);

// The same split on bytes: line ends are ASCII and never part of a GBK character.
QList<QByteArray> splitLines(const QByteArray& bytes);

// A device's lines one at a time, split as splitLines splits bytes, read in pieces: besides a piece only the
// line being read is held, so a reader that keeps little of each line needs little memory for any file. The
// reading stops at the first line that passes the bounds (findTextDamage), before a piece of it is handed out
// past them: damage() then says where.
class LineReader
{
public:
    explicit LineReader(QIODevice& device, const TextBounds& bounds = {});
    // Before the first read: the device's first bytes (a byte order mark) are no part of the first line's text, yet
    // count towards the bounds and the offsets as they stand in the file.
    void skipHead(qint64 bytes) { m_skipHead = bytes; }
    // The next line's bytes without its line end; false at the end of the device, when it cannot be read or
    // at the damage.
    bool next(QByteArray& line);
    // The lines in pieces, so that a reader need not hold a line of any length: the next piece of the line
    // (valid until the next call; never more than a piece of the device's bytes) and whether the line ends
    // with it (the last piece of a line may be empty). False at the end of the device and at the damage; a line
    // whose last piece was handed out may still be the damaged one, when the LF of its CR LF passes the file's
    // bound.
    bool nextPiece(QByteArrayView& piece, bool& lineEnds);
    bool failed() const { return m_failed; }
    const std::optional<TextDamage>& damage() const { return m_damage; }

private:
    bool fill();
    void damaged(TextDamage::Kind kind);

    QIODevice& m_device;
    TextBounds m_bounds;
    QByteArray m_piece;
    qint64 m_base = 0; // the device's bytes before the piece
    qsizetype m_at = 0;
    bool m_skipLf = false; // a CR ended the last line: a LF that follows belongs to it
    bool m_inLine = false; // a piece of a line that has not ended yet was handed out
    bool m_atEnd = false;
    bool m_failed = false;
    qint64 m_line = 0;      // the number of the line being read, or of the last one
    qint64 m_lineStart = 0; // where it begins
    qint64 m_lineBytes = 0; // its bytes handed out
    qint64 m_skipHead = 0;
    std::optional<TextDamage> m_damage;
};

// A line's text decoded as it comes in pieces, as decode() decodes the whole line: a character split between two
// pieces is decoded whole, and a first byte of a character left at the line's end is a broken character of its
// own.
class PieceDecoder
{
public:
    explicit PieceDecoder(Encoding encoding = Encoding::Gbk);
    // The characters the piece completes.
    QString decode(QByteArrayView piece);
    // The characters the line's end completes; the decoder is then ready for the next line.
    QString finish();

private:
    QStringDecoder m_decoder;
    bool m_pending = false; // the decoder may hold the first byte of a character
};

// One converter for many short texts (a file's lines): opening the converter costs more than a line.
class Codec
{
public:
    // The encoder always writes GBK: the program writes nothing else.
    explicit Codec(Encoding encoding = Encoding::Gbk);
    QString decode(QByteArrayView bytes);
    QByteArray encode(QStringView text);

private:
    QStringDecoder m_decoder;
    QStringEncoder m_encoder;
    Encoding m_encoding;
    QString m_buffer;
};

// The file's bytes as they stand; false when it cannot be read.
bool readBytes(const QString& path, QByteArray& bytes);
// At most most bytes of the device from where it stands, read in chunks: no more memory than the bytes read takes.
// False when it cannot be read.
bool readAtMost(QIODevice& device, qint64 most, QByteArray& bytes);
// A text file's bytes, read within the bounds: up to the first line that passes them, without that line, which
// damage then names. False when it cannot be read.
bool readTextBytes(const QString& path, QByteArray& bytes, std::optional<TextDamage>* damage = nullptr,
                   const TextBounds& bounds = {});
// The same from an open device, from where it stands.
bool readTextBytes(QIODevice& device, QByteArray& bytes, std::optional<TextDamage>* damage = nullptr,
                   const TextBounds& bounds = {});
// Writes the bytes as they stand, atomically (a failed write leaves the old file). False on failure.
bool writeBytes(const QString& path, const QByteArray& bytes);

// False when the file cannot be read; lines are decoded as decodeText decodes them (*found when given: a reader of
// a file the user chose refuses one that is not readable). Read as readTextBytes reads: a damaged file gives its
// lines up to the damage, which damage names.
bool readLines(const QString& path, QStringList& lines, std::optional<TextDamage>* damage = nullptr,
               TextEncoding* found = nullptr);
// The whole file decoded, every line end turned into "\n"; read as readLines reads.
bool readText(const QString& path, QString& text, std::optional<TextDamage>* damage = nullptr,
              TextEncoding* found = nullptr);

// Writes every line followed by CRLF, atomically (a failed write leaves the old file). False on failure.
bool writeLines(const QString& path, const QStringList& lines);
// Writes the text with each of its line ends (CRLF, LF or CR) written as CRLF, atomically. False on failure.
bool writeText(const QString& path, const QString& text);

} // namespace Gbk
