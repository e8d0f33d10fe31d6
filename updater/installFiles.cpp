#include "updater/installFiles.h"

#include "updater/updateInfo.h"
#include "updater/updateTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t NewFileMode = 0644;
constexpr mode_t ProgramMode = 0755;
// Kept from an old file: the access bits, not set-id or sticky bits an update has no reason to carry.
constexpr mode_t AccessBits = 0777;

bool isProgramName(const QString& target)
{
    const QString name = QFileInfo(target).fileName();
    return name == UpdateTexts::MainProgram || name == UpdateTexts::OtherMainProgram ||
           name == UpdateTexts::UpdaterProgram;
}

mode_t modeFor(const QString& target)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(target).constData(), &info) == 0)
        return info.st_mode & AccessBits;
    return isProgramName(target) ? ProgramMode : NewFileMode;
}

// Copies source to a fresh file at path with the mode, on disk before it returns true.
bool copyFresh(const QString& source, const QString& path, mode_t mode)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray name = QFile::encodeName(path);
    if (QFileInfo(path).isDir() || (QFileInfo::exists(path) && ::unlink(name.constData()) != 0))
        return false;
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0)
        return false;
    QFile out;
    bool ok = out.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    ok = ok && out.flush() && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    out.close();
    ok = ::close(fd) == 0 && ok;
    return ok;
}

bool renamePath(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// What the installation has done so far, to be undone in reverse on failure.
struct Done
{
    QStringList madeFolders; // in the order made
    QStringList staged;
    struct Placed
    {
        QString target;
        bool kept = false; // the old file is at keepingPath(target)
    };
    QList<Placed> placed;
};

// Makes the missing folders of path's parent, recording each made.
bool makeFolders(const QString& path, Done& done)
{
    QStringList missing;
    for (QString folder = QFileInfo(path).path(); !QFileInfo::exists(folder); folder = QFileInfo(folder).path())
        missing.prepend(folder);
    for (const QString& folder : missing) {
        if (!QDir().mkdir(folder))
            return false;
        done.madeFolders.append(folder);
    }
    return true;
}

void undo(const Done& done)
{
    for (qsizetype i = done.placed.size() - 1; i >= 0; --i) {
        const Done::Placed& placed = done.placed[i];
        if (placed.kept)
            renamePath(keepingPath(placed.target), placed.target);
        else
            QFile::remove(placed.target);
    }
    for (const QString& staged : done.staged)
        QFile::remove(staged);
    for (qsizetype i = done.madeFolders.size() - 1; i >= 0; --i)
        QDir().rmdir(done.madeFolders[i]);
}

bool fail(const Done& done, QString* failedPath, const QString& path)
{
    undo(done);
    if (failedPath)
        *failedPath = path;
    return false;
}

} // namespace

bool installFiles(const QList<InstallItem>& items, QString* failedPath, const std::function<void(int)>& starting)
{
    Done done;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const InstallItem& item = items[i];
        if (starting)
            starting(int(i));
        const QFileInfo target(item.target);
        // Only a file is replaced: renaming a folder away would take everything in it along.
        if ((target.exists() || target.isSymLink()) && !target.isFile())
            return fail(done, failedPath, item.target);
        if (!makeFolders(item.target, done))
            return fail(done, failedPath, target.path());
        const QString staging = stagingPath(item.target);
        done.staged.append(staging);
        if (!copyFresh(item.source, staging, modeFor(item.target)))
            return fail(done, failedPath, staging);
    }
    for (const InstallItem& item : items) {
        Done::Placed placed{item.target, QFileInfo::exists(item.target)};
        if (placed.kept && !renamePath(item.target, keepingPath(item.target)))
            return fail(done, failedPath, item.target);
        if (!renamePath(stagingPath(item.target), item.target)) {
            if (placed.kept)
                renamePath(keepingPath(item.target), item.target);
            return fail(done, failedPath, item.target);
        }
        done.placed.append(placed);
    }
    for (const InstallItem& item : items) {
        QFile::remove(keepingPath(item.target));
        QFile::remove(item.source);
    }
    return true;
}
