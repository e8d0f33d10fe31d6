#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes gather up to this much before they go to the file, as the many small writes of a list would cost a call
// each.
constexpr qsizetype BufferBytes = qsizetype(1) << 16;

thread_local AtomicFile::Failure lastFailureOfThread;

std::atomic<int> injectedStage{int(AtomicFile::Stage::None)};
std::atomic<int> injectedError{0};

int injectedAt(AtomicFile::Stage stage)
{
    return injectedStage.load() == int(stage) ? injectedError.load() : 0;
}

QByteArray resolvedTarget(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return QFile::encodeName(info.absoluteFilePath());
    const QString canonical = info.canonicalFilePath();
    // A dangling link: its target is made, as a save through the link would.
    return QFile::encodeName(canonical.isEmpty() ? info.symLinkTarget() : canonical);
}

// A rename heeds only the folder's mode: a file the user made read-only would be replaced all the same. Whether this
// process may write it is the system's to say, as it would for an open of the file for writing (its mode and owner, a
// read-only mount, an immutable file; root writes what the system lets it).
int refusedWriteOf(const QByteArray& target)
{
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) == 0)
        return 0;
    return errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY ? errno : 0;
}

// A fresh file is named "<target>.<16 hex digits>.part" and holds a lock while its save lives. A save cut short (a
// kill, a crash, a power cut) leaves its fresh file unlocked, and the next save of the same target removes it; a save
// of the same target in another process (the programs share update.ini) holds its lock and is left to finish. Each
// save writes a name of its own, so that the last to rename wins, as with any whole-file save.
constexpr int FreshDigits = 16;
constexpr char FreshSuffix[] = ".part";

QByteArray freshName(const QByteArray& target)
{
    const QByteArray digits = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    return target + '.' + digits.rightJustified(FreshDigits, '0') + FreshSuffix;
}

bool isFreshNameOf(QByteArrayView entry, QByteArrayView base)
{
    const qsizetype suffix = qsizetype(sizeof(FreshSuffix) - 1);
    if (entry.size() != base.size() + 1 + FreshDigits + suffix || !entry.startsWith(base) ||
        entry.at(base.size()) != '.' || !entry.endsWith(FreshSuffix))
        return false;
    const QByteArrayView digits = entry.sliced(base.size() + 1, FreshDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Removes the fresh files of target that no save holds. Only a plain file is removed, and only the one that was found
// unlocked: a link planted at such a name is never followed, and the name is checked to be that file still.
void removeFreshFilesLeftOf(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray(slash == 0 ? "/" : ".") : target.left(slash);
    const QByteArrayView base = QByteArrayView(target).sliced(slash + 1);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isFreshNameOf(entry->d_name, base))
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held
        {
        };
        struct stat named
        {
        };
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

AtomicFile::AtomicFile(const QString& path) : m_path(path) {}

AtomicFile::~AtomicFile()
{
    cancel();
}

bool AtomicFile::fail(Stage stage, int error)
{
    if (m_failure.stage == Stage::None)
        m_failure = Failure{stage, error, m_path};
    lastFailureOfThread = m_failure;
    cancel();
    return false;
}

bool AtomicFile::open()
{
    Q_ASSERT(m_fd < 0 && !m_committed);
    m_failure = Failure();
    lastFailureOfThread = Failure();
    if (m_path.isEmpty())
        return fail(Stage::Open, ENOENT);
    if (const int error = injectedAt(Stage::Open))
        return fail(Stage::Open, error);
    m_target = resolvedTarget(m_path);
    struct stat old
    {
    };
    const bool exists = ::stat(m_target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return fail(Stage::Open, EISDIR);
    // Only a plain file is replaced: a rename over a device or a pipe would take it away from whatever uses it.
    if (exists && !S_ISREG(old.st_mode))
        return fail(Stage::Open, EINVAL);
    if (const int refused = exists ? refusedWriteOf(m_target) : 0)
        return fail(Stage::Open, refused);
    removeFreshFilesLeftOf(m_target);
    for (int tries = 0; m_fd < 0; ++tries) {
        m_fresh = freshName(m_target);
        // 0666 less the umask, as any new file; an old file's own permissions are put on below.
        m_fd = ::open(m_fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (m_fd < 0) {
            if (errno != EEXIST || tries == 100) {
                m_fresh.clear();
                return fail(Stage::Open, errno);
            }
            continue;
        }
        // Another save's clearing may have taken the file between its making and the lock: a name of its own again.
        // A file system without locks keeps none, and no clearing removes a file there.
        struct stat fresh
        {
        };
        if (::flock(m_fd, LOCK_EX) == 0 && ::fstat(m_fd, &fresh) == 0 && fresh.st_nlink == 0 && tries < 100) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    if (exists && ::fchmod(m_fd, old.st_mode & 07777) != 0)
        return fail(Stage::Open, errno);
    return true;
}

bool AtomicFile::writeOut()
{
    qsizetype done = 0;
    while (done < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.constData() + done, size_t(m_buffer.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    m_buffer.clear();
    return true;
}

bool AtomicFile::write(QByteArrayView bytes)
{
    if (m_fd < 0)
        return m_failure.stage == Stage::None ? fail(Stage::Write, EBADF) : false;
    if (const int error = injectedAt(Stage::Write))
        return fail(Stage::Write, error);
    if (m_buffer.size() + bytes.size() <= BufferBytes) {
        m_buffer.append(bytes);
        return true;
    }
    errno = EIO;
    if (!writeOut())
        return fail(Stage::Write, errno);
    if (bytes.size() < BufferBytes) {
        m_buffer.append(bytes);
        return true;
    }
    m_buffer = bytes.toByteArray();
    if (!writeOut())
        return fail(Stage::Write, errno);
    return true;
}

bool AtomicFile::commit()
{
    if (m_fd < 0)
        return m_failure.stage == Stage::None ? fail(Stage::Commit, EBADF) : false;
    if (const int error = injectedAt(Stage::Flush))
        return fail(Stage::Flush, error);
    errno = EIO;
    if (!writeOut())
        return fail(Stage::Flush, errno);
    // A file system that cannot sync says so; one that could not write what it held (a full disk on NFS, an
    // I/O error) fails the file.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return fail(Stage::Flush, errno);
    // The lock stays until the rename, on a second descriptor of the same open file: the close still reports what
    // the file system could not write.
    const int lockHolder = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    const int fd = m_fd;
    m_fd = lockHolder;
    if (::close(fd) != 0)
        return fail(Stage::Flush, errno);
    if (const int error = injectedAt(Stage::Commit))
        return fail(Stage::Commit, error);
    if (::rename(m_fresh.constData(), m_target.constData()) != 0)
        return fail(Stage::Commit, errno);
    m_fresh.clear();
    m_committed = true;
    cancel();
    return true;
}

void AtomicFile::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_fresh.isEmpty()) {
        ::unlink(m_fresh.constData());
        m_fresh.clear();
    }
    m_buffer.clear();
}

const AtomicFile::Failure& AtomicFile::lastFailure()
{
    return lastFailureOfThread;
}

AtomicFile::InjectedFault::InjectedFault(Stage stage, int error)
{
    injectedError.store(error);
    injectedStage.store(int(stage));
}

AtomicFile::InjectedFault::~InjectedFault()
{
    injectedStage.store(int(Stage::None));
    injectedError.store(0);
}

int writeRefusedError(const QString& path)
{
    const QByteArray target = resolvedTarget(path);
    struct stat standing
    {
    };
    if (path.isEmpty() || ::stat(target.constData(), &standing) != 0 || !S_ISREG(standing.st_mode))
        return 0;
    return refusedWriteOf(target);
}

bool writeFileAtomically(const QString& path, QByteArrayView bytes)
{
    AtomicFile file(path);
    return file.open() && file.write(bytes) && file.commit();
}

QString writeFailureCause(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("磁盘空间已满");
    case EDQUOT:
        return QStringLiteral("超出磁盘配额");
    case EFBIG:
        return QStringLiteral("文件超过系统允许的大小");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EROFS:
        return QStringLiteral("磁盘只读");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("所在的文件夹不存在");
    case EISDIR:
        return QStringLiteral("同名的文件夹已存在");
    case EEXIST: // a fresh file's name taken
        return QStringLiteral("同名的文件或文件夹已存在");
    case EINVAL:
        return QStringLiteral("同名的不是普通文件");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    default:
        return qt_error_string(error);
    }
}

QString lastWriteFailureCause(const QString& path)
{
    const AtomicFile::Failure& last = lastFailureOfThread;
    if (last.stage == AtomicFile::Stage::None || path.isEmpty() ||
        QDir::fromNativeSeparators(last.path) != QDir::fromNativeSeparators(path))
        return QString();
    return writeFailureCause(last.error);
}

namespace {

QString withCause(const QString& text, const QString& cause, const QString& name)
{
    if (cause.isEmpty() || !text.endsWith(u'：'))
        return text + name;
    return text.chopped(1) + QStringLiteral("（") + cause + QStringLiteral("）：") + name;
}

} // namespace

QString withWriteFailureCause(const QString& text, const QString& path, const QString& shown)
{
    return withCause(text, lastWriteFailureCause(path), shown.isEmpty() ? path : shown);
}

QString withWriteFailureCause(const QString& text, int error, const QString& name)
{
    return withCause(text, error == 0 ? QString() : writeFailureCause(error), name);
}
