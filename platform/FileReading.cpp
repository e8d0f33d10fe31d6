#include "platform/FileReading.h"

#include "platform/Gbk.h"

#include <QDir>
#include <QFile>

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

QString refusal(const QFileDevice& file)
{
    const QString systemText = file.error() == QFileDevice::NoError ? QString() : file.errorString();
    return refusalText(file.fileName(), whyUnreadable(file.fileName(), systemText));
}

QString refusal(const QString& path)
{
    return refusalText(path, whyUnreadable(path));
}

bool openForReading(QFile& file, QString* refusalText)
{
    // Looked at before it is opened: a name typed into the dialog reaches what the dialog does not list, and
    // opening a pipe waits for a writer, for ever when none comes, while a device such as /dev/zero reads without
    // end. A file without a name would have Qt warn on the console; it is refused as a missing one.
    const QByteArray name = QFile::encodeName(file.fileName());
    struct stat looked;
    if (!name.isEmpty() && ::stat(name.constData(), &looked) == 0 && S_ISREG(looked.st_mode) &&
        file.open(QIODevice::ReadOnly)) {
        // What was opened is looked at again, in case the name was given to a device in between. (A pipe put there
        // in that moment would still be waited on: only someone racing the user's own command could do that.)
        struct stat opened = {};
        if (::fstat(file.handle(), &opened) == 0 && S_ISREG(opened.st_mode))
            return true;
        file.close();
        if (refusalText)
            *refusalText = FileReading::refusalText(file.fileName(), S_ISDIR(opened.st_mode) ? Folder : NotRegular);
        return false;
    }
    if (refusalText)
        *refusalText = refusal(file);
    return false;
}

bool readAll(const QString& path, QByteArray& bytes, QString* refusalText, std::optional<TextDamage>* damage)
{
    QFile file(path);
    if (damage)
        damage->reset();
    if (!openForReading(file, refusalText))
        return false;
    if (Gbk::readTextBytes(file, bytes, damage)) {
        if (Gbk::detectEncoding(bytes).readable)
            return true;
        bytes.clear();
        if (refusalText)
            *refusalText = FileReading::refusalText(path, NotText);
        return false;
    }
    bytes.clear();
    if (refusalText)
        *refusalText = refusal(file);
    return false;
}

} // namespace FileReading
