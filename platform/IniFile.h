#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// INI text with the rules of the Windows profile functions: GBK, CRLF, section and key names matched
// without regard to ASCII case, first occurrence wins, value = text after the first "=" trimmed of blanks
// (a matching pair of quotes removed, at most 2047 bytes). Writes change one key in place and keep every
// other section, key and comment. Changes stay in memory until save().
class IniFile
{
public:
    explicit IniFile(const QString& path); // reads the file when it exists
    const QString& path() const { return m_path; }
    bool fileExisted() const { return m_existed; }

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // The default when the key is missing or its value is not an integer (decimal, or $hex / 0x hex).
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

    // Atomic save in GBK with CRLF; false when the file cannot be written.
    bool save();

private:
    struct Line
    {
        QString text; // the raw line as read or written
    };
    int findSection(const QString& section) const;                 // index of the header line, -1
    int findKey(int sectionLine, const QString& key) const;        // index of the key line, -1
    int sectionEnd(int sectionLine) const;                         // index after the section's last line

    QString m_path;
    bool m_existed = false;
    QStringList m_lines;
};
