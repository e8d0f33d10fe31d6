#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// INI text with the rules of the Windows profile functions: GBK, CRLF, section and key names matched
// without regard to ASCII case, first occurrence wins, value = text after the first "=" trimmed of blanks
// (a matching pair of quotes removed, at most 2047 bytes). Writes change one key in place and keep every
// other section, key, comment and blank line. Changes stay in memory until save().
class IniFile
{
public:
    explicit IniFile(const QString& path); // reads the file when it exists
    const QString& path() const { return m_path; }
    bool fileExisted() const { return m_existed; } // the file existed and was read

    // True when the section holds at least one key: an empty section counts as missing, as it always did.
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    // Names in file order, each name once (its first spelling).
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // The default when the key is missing or its value is not an integer (decimal, or $hex / 0x hex).
    int readInteger(const QString& section, const QString& key, int def) const;
    // readInteger(section, key, def) != 0.
    bool readBool(const QString& section, const QString& key, bool def) const;

    // Line breaks inside a value are written as blanks: a value is one line of the file.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value); // "1" or "0"
    // Removes the key (every copy of it in the section that reads see).
    void deleteKey(const QString& section, const QString& key);
    // Removes every section of that name with all its lines.
    void eraseSection(const QString& section);

    // The lines as they would be saved.
    QStringList lines() const;
    // Atomic save in GBK with CRLF; false when the file cannot be written.
    bool save();

private:
    struct Line
    {
        enum class Kind { Other, Section, Key };
        QString text; // the raw line as read or written
        Kind kind = Kind::Other;
        QString name; // section or key name, trimmed
    };
    static Line parse(const QString& text);
    int findSection(const QString& section) const;          // index of the header line, -1
    int findKey(int sectionLine, const QString& key) const; // index of the key line, -1
    int sectionEnd(int sectionLine) const;                  // index after the section's last line

    QString m_path;
    bool m_existed = false;
    std::vector<Line> m_lines;
};
