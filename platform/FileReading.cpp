#include "platform/FileReading.h"

#include "platform/Gbk.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace FileReading {

QString whyUnreadable(const QString& path, const QString& systemText)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat target;
    if (name.isEmpty() || ::stat(name.constData(), &target) != 0) {
        const int error = name.isEmpty() ? ENOENT : errno;
        struct stat link;
        if (error == ENOENT && !name.isEmpty() && ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode))
            return DanglingLink;
        if (error == ENOENT || error == ENOTDIR)
            return Missing;
        // A folder on the way that the user may not enter.
        if (error == EACCES)
            return NoPermission;
        return systemText.isEmpty() ? qt_error_string(error) : systemText;
    }
    if (S_ISDIR(target.st_mode))
        return Folder;
    if (!S_ISREG(target.st_mode))
        return NotRegular;
    if (::access(name.constData(), R_OK) != 0 && errno == EACCES)
        return NoPermission;
    return systemText.isEmpty() ? ReadError : systemText;
}

QString refusalText(const QString& path, const QString& why)
{
    return QStringLiteral("文件无法读取（%1），未作任何改动：").arg(why) + QDir::toNativeSeparators(path);
}

QString notTextWhy(Gbk::Encoding encoding, qint64 line)
{
    return QStringLiteral("第%1行").arg(line) + (Gbk::isUtf16(encoding) ? NotUtf16 : NotText);
}

QString notTextRefusal(const QString& path, Gbk::Encoding encoding, qint64 line)
{
    return refusalText(path, notTextWhy(encoding, line));
}

QString refusal(const QFileDevice& file)
{
    const QString systemText = file.error() == QFileDevice::NoError ? QString() : file.errorString();
    return refusalText(file.fileName(), whyUnreadable(file.fileName(), systemText));
}

QString refusal(const QString& path)
{
    return refusalText(path, whyUnreadable(path));
}

bool standsNotRegular(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat looked;
    return !name.isEmpty() && ::stat(name.constData(), &looked) == 0 && !S_ISREG(looked.st_mode);
}

namespace {

// Looked at before it is opened: a name typed into the dialog reaches what the dialog does not list, and opening a
// pipe waits for a writer, for ever when none comes, while a device such as /dev/zero reads without end. A file
// without a name would have Qt warn on the console; it is refused as a missing one. False with *looked telling
// what was found when the file is not opened, or what was opened when that was no regular file.
bool openRegularFile(QFile& file, struct stat& looked)
{
    looked = {};
    const QByteArray name = QFile::encodeName(file.fileName());
    if (name.isEmpty() || ::stat(name.constData(), &looked) != 0 || !S_ISREG(looked.st_mode) ||
        !file.open(QIODevice::ReadOnly))
        return false;
    // What was opened is looked at again, in case the name was given to a device in between. (A pipe put there
    // in that moment would still be waited on: only someone racing the program could do that.)
    if (::fstat(file.handle(), &looked) == 0 && S_ISREG(looked.st_mode))
        return true;
    file.close();
    return false;
}

} // namespace

bool openRegular(QFile& file)
{
    struct stat looked;
    return openRegularFile(file, looked);
}

QString ownFileNotRegularText(const QString& path)
{
    return QStringLiteral("程序的文件") + NotRegularFile +
           QStringLiteral("，程序没有读取它，按没有这个文件运行，也不会写入它：") + QDir::toNativeSeparators(path);
}

QString notRegularWriteRefusal(const QString& path)
{
    return QStringLiteral("文件") + NotRegularFile + QStringLiteral("，没有写入：") + QDir::toNativeSeparators(path);
}

bool openForReading(QFile& file, QString* refusalText)
{
    struct stat looked;
    if (openRegularFile(file, looked))
        return true;
    if (refusalText) {
        // Opened and found to be no regular file after all.
        if (looked.st_mode != 0 && !S_ISREG(looked.st_mode))
            *refusalText = FileReading::refusalText(file.fileName(), S_ISDIR(looked.st_mode) ? Folder : NotRegular);
        else
            *refusalText = refusal(file);
    }
    return false;
}

namespace {

// Whether the bytes read up to their damage are text; false, with the refusal in *refusalText when given, for bytes
// that are neither UTF-8 nor GBK, and for a UTF-16 text whose damage is a broken unit.
bool readAsText(const QString& path, QByteArray& bytes, const std::optional<TextDamage>& damage, QString* refusalText)
{
    qint64 line = 0;
    Gbk::Encoding encoding = Gbk::Encoding::Utf16Le;
    if (damage && damage->kind == TextDamage::Kind::NotText) {
        line = damage->line;
    } else {
        const Gbk::TextEncoding found = Gbk::detectEncoding(bytes);
        if (found.readable)
            return true;
        encoding = found.encoding;
        line = Gbk::brokenLine(bytes);
    }
    bytes.clear();
    if (refusalText)
        *refusalText = notTextRefusal(path, encoding, line);
    return false;
}

} // namespace

bool readAll(const QString& path, QByteArray& bytes, QString* refusalText, std::optional<TextDamage>* damage)
{
    QFile file(path);
    if (damage)
        damage->reset();
    if (!openForReading(file, refusalText))
        return false;
    std::optional<TextDamage> found;
    if (Gbk::readTextBytes(file, bytes, &found)) {
        if (!readAsText(path, bytes, found, refusalText))
            return false;
        if (damage)
            *damage = found;
        return true;
    }
    bytes.clear();
    if (refusalText)
        *refusalText = refusal(file);
    return false;
}

QString tooLargeText(const QString& path, qint64 maxBytes)
{
    return QStringLiteral("文件大于%1字节，超出可载入的上限，未作任何改动：").arg(maxBytes) +
           QDir::toNativeSeparators(path);
}

bool readAllWithin(const QString& path, qint64 maxBytes, QByteArray& bytes, QString* refusalText,
                   std::optional<TextDamage>* damage)
{
    QFile file(path);
    bytes.clear();
    if (damage)
        damage->reset();
    if (!openForReading(file, refusalText))
        return false;
    const auto tooLarge = [&] {
        bytes.clear();
        if (refusalText)
            *refusalText = tooLargeText(path, maxBytes);
        return false;
    };
    if (file.size() > maxBytes)
        return tooLarge();
    TextBounds bounds;
    if (!Gbk::readAtMost(file, std::min(maxBytes, bounds.fileBytes) + 1, bytes)) {
        bytes.clear();
        if (refusalText)
            *refusalText = refusal(file);
        return false;
    }
    if (bytes.size() > maxBytes)
        return tooLarge();
    const std::optional<TextDamage> found = Gbk::cutAtDamage(bytes, bounds);
    if (!readAsText(path, bytes, found, refusalText))
        return false;
    if (damage)
        *damage = found;
    return true;
}

} // namespace FileReading
