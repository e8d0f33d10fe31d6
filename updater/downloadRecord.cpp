#include "updater/downloadRecord.h"

#include "platform/FileReading.h"
#include "updater/updateInfo.h"
#include "updater/updateTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A record names the folder and a few downloads; anything longer is not one.
constexpr qint64 RecordLimit = 1024 * 1024;

QString folderEntry()
{
    return UpdateTexts::TempFolder + u'/';
}

} // namespace

namespace DownloadRecord {

QStringList pathsIn(const QByteArray& bytes)
{
    QStringList paths;
    const QString folder = folderEntry();
    for (const QByteArray& line : bytes.split('\n')) {
        const QString path = QString::fromUtf8(line);
        if (path == folder || (path.startsWith(folder) && isPlainName(path.mid(folder.size()))))
            paths.append(path);
    }
    return paths;
}

bool add(const QString& programDir, const QString& relative, int* error)
{
    // Straight to the system, so that the error of the call that failed is the one told.
    const QByteArray line = relative.toUtf8() + '\n';
    // Opening a pipe to append waits for a reader. What stands at the name is the cause.
    if (FileReading::standsNotRegular(programDir + FileName)) {
        if (error)
            *error = QFileInfo(programDir + FileName).isDir() ? EISDIR : EINVAL;
        return false;
    }
    const int fd = ::open(QFile::encodeName(programDir + FileName).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    int failed = fd < 0 ? errno : 0;
    struct stat before
    {
    };
    if (failed == 0 && ::fstat(fd, &before) != 0)
        failed = errno;
    const off_t start = failed == 0 ? before.st_size : -1;
    for (qsizetype done = 0; failed == 0 && done < line.size();) {
        const ssize_t written = ::write(fd, line.constData() + done, size_t(line.size() - done));
        if (written > 0)
            done += written;
        else if (written < 0 && errno != EINTR)
            failed = errno;
        else if (written == 0)
            failed = EIO;
    }
    // A line cut short could name another file in temp ("temp/f" of "temp/f1"), which a later discard would take.
    if (start >= 0 && failed != 0) {
        const int cut = ::ftruncate(fd, start);
        Q_UNUSED(cut) // nothing is left to do when this fails too
    }
    if (fd >= 0 && ::close(fd) != 0 && failed == 0 && errno != EINTR)
        failed = errno;
    if (error)
        *error = failed;
    return failed == 0;
}

void discard(const QString& programDir)
{
    QFile record(programDir + FileName);
    if (!FileReading::openRegular(record))
        return;
    QStringList paths = pathsIn(record.read(RecordLimit));
    record.close();
    std::reverse(paths.begin(), paths.end());
    for (const QString& path : std::as_const(paths)) {
        if (path.endsWith(u'/'))
            QDir().rmdir(programDir + path); // only when nothing else came into it
        else
            QFile::remove(programDir + path);
    }
    record.remove();
}

void forget(const QString& programDir)
{
    QFile::remove(programDir + FileName);
}

} // namespace DownloadRecord
