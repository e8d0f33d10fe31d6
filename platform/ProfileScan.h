#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

#include <optional>

#include "platform/Gbk.h"

// A settings-form file's bytes read once, line by line, by the rules of IniFile's reads (see ProfileLookup), for
// readers that want only sections and keys with ASCII names: the names are found on the bytes, and only the
// values a reader asks for are decoded. Line ends, blanks, "[…]" and "key=value" as the profile reads see them:
// a byte of a GBK character is never a line end, blank, "=" or ";", and a line is decoded first wherever a
// "]" could be the second byte of one.
namespace ProfileScan {

// The lines of bytes from..to, ended by CR, LF or CR LF.
class Lines
{
public:
    Lines(const QByteArray& bytes, qsizetype from, qsizetype to) : m_data(bytes.constData()), m_at(from), m_end(to) {}
    explicit Lines(const QByteArray& bytes) : Lines(bytes, 0, bytes.size()) {}
    // The next line without its line end; at is where it begins.
    bool next(QByteArrayView& line, qsizetype& at);
    // Where the next line begins.
    qsizetype position() const { return m_at; }

private:
    const char* m_data;
    qsizetype m_at;
    qsizetype m_end;
};

enum class Kind {
    Other,   // a comment, a line without "=", or a key whose name is not ASCII (no reader here wants one)
    Section, // name(): the trimmed section name, ASCII
    Foreign, // a section whose name is not ASCII: it ends the section before it and is wanted by no reader
    Key      // name(): the trimmed key name, ASCII; value(): what a read gives for it
};

// Lines parsed as ProfileLookup::parseLine parses the decoded line. A line is decoded only when other than ASCII
// stands before the byte that decides its kind and name (the first "]" of a "[" line, the first "=" of another), in
// the encoding of the bytes (readFile: GBK or UTF-8).
class LineParser
{
public:
    // The encoding of the bytes it parses (readFile gives it).
    explicit LineParser(Gbk::Encoding encoding = Gbk::Encoding::Gbk) : m_encoding(encoding) {}
    Kind parse(QByteArrayView line);
    // Of the line parsed last.
    QByteArrayView name() const { return m_name; }
    // What a read gives for the key's value (ProfileLookup::valueText).
    QString value();
    // The value as the file holds it (ProfileLookup::wholeValueText), also beyond what a read gives; nothing when
    // it is longer than ProfileLookup::MaxWholeValueBytes, which is then not decoded.
    std::optional<QString> wholeValue();
    // The bytes of the value without the blanks around it, as the file holds them.
    qsizetype valueBytes() const;

private:
    Kind parseDecoded(QByteArrayView line);
    QString readValue(bool whole);

    Gbk::Codec& codec();

    // Opening the converter costs more than many lines: only for a text that needs it.
    Gbk::Encoding m_encoding;
    std::optional<Gbk::Codec> m_codec;
    QByteArrayView m_name;
    QByteArrayView m_raw;   // the bytes after "="
    QString m_line;         // the line, when it was decoded
    qsizetype m_rawAt = -1; // where the value begins in m_line; -1: not decoded
    QByteArray m_nameBytes; // the name of a decoded line
};

// ASCII names compared without regard to case, against a lower-case name.
bool sameFolded(QByteArrayView name, QLatin1StringView lower);
// n of a name "<prefix><n>" as a reader spells it with the number (any ASCII case; decimal, no sign, no leading
// zero, 1 to max); 0 for any other name. prefix is lower case.
int numberAfter(QByteArrayView name, QLatin1StringView prefix, int max);

// The file's bytes, read into memory mapped in one call (fresh memory written page by page costs a fault per
// page, which in some virtual machines costs far more than filling it), within the bounds of a text file: up to
// the first line that passes them, without that line, which damage then names (as Gbk::readTextBytes reads).
// A byte order mark is skipped. A file read as GBK is given as it stands; one an editor saved in UTF-8 or UTF-16 is
// given as its text in UTF-8, every character kept: a LineParser of the encoding given reads the bytes (names, "=",
// "[" and line ends are ASCII in either, never part of another character). Nothing when it cannot be opened.
struct FileBytes
{
    QByteArray bytes;
    Gbk::Encoding encoding = Gbk::Encoding::Gbk;
};
std::optional<FileBytes> readFile(const QString& path, std::optional<TextDamage>* damage = nullptr,
                                  const TextBounds& bounds = {});

} // namespace ProfileScan
