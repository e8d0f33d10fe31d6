#include "updater/downloadRecord.h"

#include "platform/FileReading.h"
#include "updater/updateInfo.h"
#include "updater/updateTexts.h"

#include <QDir>
#include <QFile>

#include <algorithm>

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

bool add(const QString& programDir, const QString& relative)
{
    QFile record(programDir + FileName);
    const QByteArray line = relative.toUtf8() + '\n';
    // Opening a pipe to append waits for a reader.
    if (FileReading::standsNotRegular(record.fileName()))
        return false;
    return record.open(QIODevice::WriteOnly | QIODevice::Append) && record.write(line) == line.size() &&
           record.flush();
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
