#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

// One file of the server's list: where it comes from and where it goes, as the information page gives it.
struct UpdateFile
{
    QString name;      // [更新列表] FileN: the name on the server and in temp
    QString folder;    // [所在目录] FileN: the target folder under the program folder, "\" or "/" separated
    QString localName; // [本地文件] FileN: the target name, empty for the server's name
    QString digest;    // [文件校验] FileN: SHA-256 of the file, 64 hexadecimal digits
    qint64 size = -1;  // [文件大小] FileN: the file's size in bytes; -1 when not given as a decimal number
};

// What the information page says, read from its INI text.
struct UpdateInfo
{
    QString version;         // [程序信息] 版本; "[未知]" when missing
    QList<UpdateFile> files; // File1, File2, … up to the first missing or empty name
};

UpdateInfo readUpdateInfo(const QByteArray& iniBytes);

// base + page, with one "/" between them; invalid unless the result is an http or https address.
QUrl pageAddress(const QString& base, const QString& page);
// The address of a file of the list under the base: the name is one path segment, never a query or another
// host.
QUrl fileAddress(const QString& base, const QString& name);

// A name the file can have in temp: not empty, ".", "..", and without "/", "\", ":" or a control character.
bool isPlainName(const QString& name);
// The entry's target relative to the program folder with "/" separators ("DB/ball.db"); empty when the
// name, folder or local name breaks the rules (not relative, a ".." part, a drive) or the digest is missing.
QString relativeTarget(const UpdateFile& file);

// Where each file of the list goes: the absolute target, links followed, or empty when the entry is refused:
// a rule of relativeTarget is broken, the target leaves the program folder, or it is the target, the staging
// or the keeping name of an earlier entry, a file of temp, update.ini (an install writes it last), the record
// of the downloads or a name the install keeps for itself.
QStringList planTargets(const QList<UpdateFile>& files, const QString& programDir);
