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
    // A file without a name would have Qt warn on the console; it is refused as a missing one.
    if (!file.fileName().isEmpty() && file.open(QIODevice::ReadOnly))
        return true;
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
    if (Gbk::readTextBytes(file, bytes, damage))
        return true;
    bytes.clear();
    if (refusalText)
        *refusalText = refusal(file);
    return false;
}

} // namespace FileReading
