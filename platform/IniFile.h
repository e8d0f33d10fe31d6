#pragma once

#include "platform/Gbk.h"
#include "platform/TextBounds.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// INI text with the rules of the Windows profile functions: GBK (a file an editor saved in UTF-8, in UTF-16 or with
// a byte order mark is read as Gbk::TextEncoding tells, and saved as saveUserText decides: in GBK without the mark
// when GBK holds its text, else in UTF-8 with the mark; a file whose lines did not change is not written), CRLF,
// section and key names matched without regard to ASCII case, first occurrence wins, value = text after the first
// "=" trimmed of blanks (a matching pair of quotes removed, at most 2047 bytes). Writes change one key in place and
// keep every other section, key, comment and blank line; a line of a GBK file that was not changed is saved with
// its bytes as read, also bytes that are not GBK, and a key written again keeps its name's bytes as read. Changes
// stay in memory until save(). Sections and keys are found through an index built once, so reading a whole file
// takes time in proportion to its size.
// The text to write after "=" for a value: one whose text without the blanks around it begins and ends with the
// same quote, blanks of either width outside them aside (ProfileLookup::unquoted), which the read would strip, is
// written in double quotes, so that the read gives it back as it was. Every other value is written as it is (the read
// drops the blanks around it).
QString profileValueText(const QString& value);
// A value on one line of the file: each line break (CRLF, CR or LF) becomes a blank.
QString profileSingleLine(const QString& value);
// The bytes writeString puts after "=" for the value, in GBK. A read gives the value back whole when they are at
// most ProfileLookup::MaxValueBytes.
qsizetype profileValueBytes(const QString& value);

// A file is read within the bounds of a text file (TextBounds): a damaged one up to the first line that passes them,
// which damage() names. Such a file is written only once it was set aside (setDamagedFileAside), as a save writes
// only the lines read; and a save whose bytes would pass the bounds writes nothing, since the read would stop there.
class IniFile
{
public:
    explicit IniFile(const QString& path); // reads the file when it exists and is a regular file
    // The text of a file that is not on disk (a server's answer); path() is empty and save() fails.
    static IniFile fromBytes(const QByteArray& bytes, const TextBounds& bounds = {});
    const QString& path() const { return m_path; }
    bool fileExisted() const { return m_existed; } // the file existed and was read
    // A folder, a pipe or a device stands at the path: it was not read (a pipe would hold the read for ever), and
    // save() does not write over it (FileReading::ownFileNotRegularText).
    bool notRegular() const { return m_notRegular; }
    // The line where the read stopped; nothing when the whole file was read.
    const std::optional<TextDamage>& damage() const { return m_damage; }
    // Sets the damaged file aside whole and puts the lines read in its place (::setDamagedFileAside): a save may
    // then write them. The name the file now has; nothing when it could not be moved.
    std::optional<QString> setDamagedFileAside();

    // True when the section holds at least one key: an empty section counts as missing, as it always did.
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    // Names in file order, each name once (its first spelling).
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    // Every key line's name in file order, a repeated name as often as it stands there.
    QStringList keyLines(const QString& section) const;

    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // The value as the file holds it, also beyond the 2047 bytes readString gives (ProfileLookup::valueFits);
    // nothing when it is longer than ProfileLookup::MaxWholeValueBytes, counted as the other readers count it (a
    // file read as UTF-8 or UTF-16 in UTF-8).
    std::optional<QString> readWholeString(const QString& section, const QString& key,
                                           const QString& def = QString()) const;
    // The default when the key is missing or its value is not an integer (decimal, or $hex / 0x hex) apart from
    // the blanks of either width around it (ProfileLookup::numberText).
    int readInteger(const QString& section, const QString& key, int def) const;
    // readInteger(section, key, def) != 0.
    bool readBool(const QString& section, const QString& key, bool def) const;

    // Line breaks inside a value are written as blanks: a value is one line of the file. The value is written
    // as profileValueText gives it: readString returns it without the blanks around it, its quotes kept.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value); // "1" or "0"
    // Removes the key (every copy of it in the section that reads see).
    void deleteKey(const QString& section, const QString& key);
    // Removes every section of that name with all its lines.
    void eraseSection(const QString& section);
    // Removes every section with all its lines; what stands before the first section stays.
    void eraseAllSections();

    // The lines as they would be saved.
    QStringList lines() const;
    // Atomic save with CRLF through saveUserText (GBK, else UTF-8 with a byte order mark; nothing written when the
    // file holds these lines already); false when the file does not hold them: refusal() says why when the save
    // refused, and is empty when the file could not be written. shorten says what the user can shorten when the
    // bytes would pass the bounds.
    bool save(const QString& shorten = {});
    // Why the last save wrote nothing although it could have: a file read only up to its damage and not set
    // aside (damagedFileWriteRefusal), a folder, a pipe or a device at the path (FileReading::notRegularWriteRefusal),
    // or bytes past the bounds of their reader (textWriteRefusal), the file named.
    const QString& refusal() const { return m_refusal; }

private:
    struct Line
    {
        enum class Kind { Other, Section, Key };
        QString text;      // the line as read or written
        QByteArray raw;    // the bytes as read when they are not plain ASCII; saved again while unchanged
        bool read = false; // raw holds the line's bytes
        Kind kind = Kind::Other;
        qsizetype nameStart = 0; // section or key name, trimmed: its place in text
        qsizetype nameLength = 0;
        QStringView name() const { return QStringView(text).mid(nameStart, nameLength); }
    };
    // Names compared and hashed without regard to ASCII case. The views point into the lines' texts, which
    // keep their buffers while the lines move; an entry is replaced whenever its line is.
    struct NameHash
    {
        size_t operator()(QStringView name) const;
    };
    struct NameEqual
    {
        bool operator()(QStringView a, QStringView b) const;
    };
    using NameIndex = std::unordered_map<QStringView, int, NameHash, NameEqual>;

    struct Section
    {
        Line header;
        std::vector<Line> body;
        // Key name -> index in body of its first line; only for sections too long to search line by line.
        std::unique_ptr<NameIndex> keys;
        void indexKeys();
        int findKey(QStringView key) const; // index into body, -1
    };
    IniFile() = default;
    // How the bytes were read.
    Gbk::TextEncoding load(const QByteArray& bytes);
    static Line parse(const QString& text);
    int findSection(QStringView section) const; // index into m_sections, -1
    const Line* keyLine(const QString& section, const QString& key) const; // the key's line, null when none
    void addSection(Line header);
    void indexSections();

    QString m_path;
    bool m_existed = false;
    bool m_notRegular = false;
    std::optional<TextDamage> m_damage;
    std::optional<Gbk::TextEncoding> m_read; // how the file was read; nothing when it was not
    // The encoding the lines were read in, also of bytes not on disk.
    Gbk::Encoding m_linesEncoding = Gbk::Encoding::Gbk;
    bool m_setAside = false; // the damaged file stands whole under another name
    QString m_refusal;
    std::vector<Line> m_preamble; // lines before the first section
    std::vector<Section> m_sections;
    NameIndex m_sectionIndex; // section name -> index of its first occurrence
};
