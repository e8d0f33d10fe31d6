#pragma once

#include "platform/TextBounds.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <memory>
#include <optional>

// Every text file of the program is GBK (code page 936). Readers accept CRLF, LF and a lone CR; writers
// write CRLF. Bytes that are not valid GBK decode to U+FFFD (also a lone lead byte at the very end);
// characters GBK lacks encode to a substitute. A file a user may edit is read in the encoding its bytes tell
// (TextEncoding): editors save UTF-8, often with a byte order mark, which is never part of the text, or UTF-16 with
// one (their "Unicode"), which the readers take as UTF-8 (Utf16Device).
namespace Gbk {

// A file's encoding as it was read. UTF-16 is known only by its byte order mark (FF FE little-endian, FE FF
// big-endian).
enum class Encoding { Gbk, Utf8, Utf16Le, Utf16Be };

// How a file's bytes are read, decided once for the whole file. A UTF-16 byte order mark (FF FE, FE FF) makes the
// file UTF-16 of that order: readable unless a unit is broken (a lone surrogate, or a byte left over at the end). A
// UTF-8 byte order mark is skipped, and the rest read as UTF-8 when it is valid UTF-8, else as GBK (an editor's GBK
// with the mark); without a mark, bytes that are valid UTF-8 and hold a character of three or four bytes (Chinese is
// three) are UTF-8, as are valid UTF-8 that is no GBK; every other text is GBK, as the program writes it. Valid UTF-8
// of two-byte characters only (U+0080 to U+07FF) is always valid GBK too, and a GBK text of a few characters such as
// "值" (D6 B5) between ASCII is such UTF-8: GBK. A GBK text that happens to hold valid three-byte UTF-8 reads as UTF-8:
// that takes a lead E0..EF followed by two bytes 80..BF across its characters, which few texts have; and such a
// reading that gives a code point no one assigned or one of private use (as the GBK name 瘢逗, F1 A3 B6 BA, is
// U+63DBA in UTF-8) is not the file's: it is GBK when GBK reads it whole. (GBK's own user-defined areas read as
// private use in GBK, where that is their meaning.) readable is false for bytes that are neither valid UTF-8 nor
// valid GBK, which decode() would read with U+FFFD, and for broken UTF-16: a reader of a file the user chose refuses
// them by name (FileReading::NotText, brokenLine).
struct TextEncoding
{
    Encoding encoding = Encoding::Gbk;
    qsizetype bomBytes = 0; // the byte order mark to skip: 0, 3 (UTF-8) or 2 (UTF-16)
    bool readable = true;
    bool operator==(const TextEncoding&) const = default;
};

bool isUtf16(Encoding encoding);
// A code point no one assigned (for the Unicode version Qt has) or one of private use: what a UTF-8 reading of GBK
// bytes gives, not what an editor saves (TextEncoding).
bool isForeign(char32_t c);
// Whether the text holds such a code point (a pair of surrogates taken whole).
bool holdsForeign(QStringView text);
// The UTF-16 order the bytes' byte order mark gives; nothing without one.
std::optional<Encoding> utf16Mark(QByteArrayView head);
// The same of the device's bytes from where it stands, looked at without reading them; nothing for a sequential one.
std::optional<Encoding> utf16Mark(QIODevice& device);

// Decides the encoding of bytes that come in pieces, so that a streaming reader need not hold the file.
class EncodingScan
{
public:
    void add(QByteArrayView piece);
    // The encoding of the bytes added, which end there.
    TextEncoding result() const;
    // The bytes a reader holds of the text added, as the bounds of a text file count them: a UTF-16 text's as UTF-8,
    // which the readers hold it in (Utf16Device), every other text's as they stand.
    qint64 heldBytes() const;
    // Of bytes that are not readable, where they break: the first byte of the first character that the reading
    // which goes furthest does not take (for bytes neither UTF-8 nor GBK, the later of the two places where each
    // reading stops; a stray byte of another encoding in a UTF-8 or GBK text is the one), for UTF-16 the first broken
    // unit. -1 when they are readable.
    qint64 brokenAt() const;

private:
    qint64 m_seen = 0;
    char m_head[3] = {};
    bool m_nonAscii = false;
    // The mark is a whole UTF-8 character: the bytes after it are valid UTF-8 when all of them are.
    bool m_utf8 = true;
    bool m_utf8Long = false; // a character of three or four bytes, where Chinese lies
    bool m_utf8Foreign = false;     // a code point no one assigned, or one of private use: not what an editor saved
    int m_utf8Left = 0;             // continuation bytes the character being read still needs
    unsigned char m_utf8Low = 0x80; // the range of the next one (tighter after E0, ED, F0 and F4)
    unsigned char m_utf8High = 0xBF;
    char32_t m_utf8Code = 0;  // the code point of the character being read, so far
    qint64 m_utf8At = 0;      // where it begins
    qint64 m_utf8Broken = -1; // the first character UTF-8 does not take
    // GBK is judged on the bytes after a mark, which are held back until the first three are known.
    struct GbkState
    {
        bool valid = true;
        bool lead = false; // a first byte of a two-byte character waits for its second
        qint64 leadAt = 0;
        qint64 broken = -1; // the first character GBK does not take
        void take(unsigned char c, qint64 at);
        // The state once the bytes end there, a first byte at the very end being a broken character.
        GbkState ended() const;
    };
    GbkState m_gbk;
    // The state with the first bytes held back, once the bytes end.
    GbkState gbkAtEnd() const;
    // UTF-16, known by its mark: the units after it, two bytes each.
    std::optional<Encoding> m_utf16;
    int m_unitByte = -1;  // the first byte of a unit whose second has not come
    qint64 m_highAt = -1; // a high surrogate that waits for its low one
    qint64 m_utf16Broken = -1;
    qint64 m_utf16Held = 0; // the text's bytes in UTF-8 so far
    void utf8Byte(unsigned char c);
    void utf8Broken(qint64 at);
    void addUtf16(QByteArrayView bytes);
    void utf16Unit(char16_t unit, qint64 at);
    void utf16Broken(qint64 at);
};

TextEncoding detectEncoding(QByteArrayView bytes);
// The encoding of the device's bytes from where it stands, within the bounds of a text file (the bytes past them
// are never read as text); the device is put back where it stood. False when it cannot be read or put back; a
// sequential device is not read and taken for GBK.
bool detectEncoding(QIODevice& device, TextEncoding& encoding, const TextBounds& bounds = {});
// The line (from 1) where bytes that are not readable break (EncodingScan::brokenAt), as a line reader counts
// lines; 0 for readable bytes. A reader that refuses them names it.
qint64 brokenLine(QByteArrayView bytes);
// The same for the device's bytes from where it stands, within the bounds as detectEncoding reads them; the device
// is put back. False when it cannot be read or put back.
bool brokenLine(QIODevice& device, qint64& line, const TextBounds& bounds = {});
// The text of the bytes in the encoding (a byte order mark already skipped; a U+FEFF after it is text).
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

// A UTF-16 text's bytes as UTF-8, read in pieces from a device that stands at its byte order mark: the readers that
// find line ends, digits, blanks and names on bytes read a UTF-16 file through it, as a UTF-16 line end may be
// anywhere in a unit's two bytes (上 is U+4E0A). Each unit is converted as it comes, a surrogate pair whole; a lone
// surrogate and a byte left over at the end stand as U+FFFD, and brokenAt() says where the first such one begins in
// the bytes it gives. A read of the device that fails fails its read.
class Utf16Device : public QIODevice
{
public:
    Utf16Device(QIODevice& device, Encoding encoding);
    // One over the device when its bytes from where it stands begin with a UTF-16 mark; null otherwise, and the
    // device is read as it is.
    static std::unique_ptr<Utf16Device> forMarked(QIODevice& device);
    qint64 brokenAt() const { return m_brokenAt; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    bool convertMore();
    void unit(char16_t u);
    void broken();

    QIODevice& m_device;
    bool m_bigEndian;
    qint64 m_markLeft = 2;
    QByteArray m_raw;
    QByteArray m_out; // converted bytes not handed out yet, from m_outAt
    qsizetype m_outAt = 0;
    qint64 m_given = 0;  // the bytes converted before m_out
    int m_unitByte = -1; // the first byte of a unit whose second has not come
    char16_t m_high = 0; // a high surrogate that waits for its low one
    qint64 m_brokenAt = -1;
    bool m_atEnd = false;
    bool m_failed = false;
};

// A device's lines one at a time, split as splitLines splits bytes, read in pieces: besides a piece only the
// line being read is held, so a reader that keeps little of each line needs little memory for any file. The
// reading stops at the first line that passes the bounds (findTextDamage), before a piece of it is handed out
// past them: damage() then says where. A UTF-16 text (readAs) is read as UTF-8 through a Utf16Device: its lines and
// their bytes are those of the UTF-8, which the bounds count, as that is what a reader holds; the damage's offset is
// where its line begins in the device's bytes all the same, and its first broken unit ends the reading as a damage
// of its own (TextDamage::Kind::NotText).
class LineReader
{
public:
    explicit LineReader(QIODevice& device, const TextBounds& bounds = {});
    ~LineReader();
    // Before the first read: the device's first bytes (a byte order mark) are no part of the first line's text, yet
    // count towards the bounds and the offsets as they stand in the file.
    void skipHead(qint64 bytes) { m_skipHead = bytes; }
    // Before the first read, of a device that stands at the text's first byte: reads it as the encoding tells, its
    // mark skipped (skipHead), a UTF-16 text as UTF-8 (the pieces' bytes are then UTF-8; PieceDecoder and Codec take
    // them so).
    void readAs(const TextEncoding& encoding);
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
    void consumed(const char* bytes, qint64 count);

    QIODevice& m_device;
    std::unique_ptr<Utf16Device> m_utf16;
    qint64 m_units = 0;         // of a UTF-16 text: the units handed out or passed over
    qint64 m_lineFileStart = 0; // where the line being read begins in the device's bytes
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
// own. A UTF-16 file's lines come as the UTF-8 a LineReader gives of them, and are decoded as UTF-8.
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

// One converter for many short texts (a file's lines): opening the converter costs more than a line. A UTF-16 file's
// lines come as UTF-8 (LineReader, Utf16Device), and are decoded as UTF-8.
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
// The first line of a text's bytes that passes the bounds, as a LineReader reading them as their encoding finds it:
// findTextDamage for every text but UTF-16, whose lines are judged in the UTF-8 a reader holds and which also ends
// at its first broken unit (TextDamage::Kind::NotText); the damage's offset is in the bytes as they stand.
std::optional<TextDamage> findDamage(QByteArrayView bytes, const TextBounds& bounds = {});
// The same, and the bytes cut to the whole lines before the damage.
std::optional<TextDamage> cutAtDamage(QByteArray& bytes, const TextBounds& bounds = {});
// A text file's bytes, read within the bounds: up to the first line that passes them, without that line, which
// damage then names (findDamage: a UTF-16 file's bytes as they stand, up to the line). False when it cannot be
// read.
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

// Writes every line followed by CRLF in GBK as it stands, a character GBK lacks as its substitute, atomically (a
// failed write leaves the old file): a file of GBK alone. A save of a user's text goes through saveUserText
// (platform/TextWriting.h), which keeps every character. False on failure.
bool writeLines(const QString& path, const QStringList& lines);
// Writes the text with each of its line ends (CRLF, LF or CR) written as CRLF, atomically. False on failure.
bool writeText(const QString& path, const QString& text);

} // namespace Gbk
