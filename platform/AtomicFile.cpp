#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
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
    // A rename heeds only the folder's mode: a file the user made read-only would be replaced all the same. Whether
    // this process may write it is the system's to say, as it would for an open of the file for writing (its mode
    // and owner, a read-only mount, an immutable file; root writes what the system lets it).
    if (exists && ::faccessat(AT_FDCWD, m_target.constData(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY))
        return fail(Stage::Open, errno);
    for (int tries = 0; m_fd < 0; ++tries) {
        m_fresh = m_target + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        // 0666 less the umask, as any new file; an old file's own permissions are put on below.
        m_fd = ::open(m_fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (m_fd < 0 && (errno != EEXIST || tries == 100)) {
            m_fresh.clear();
            return fail(Stage::Open, errno);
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
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(Stage::Flush, errno);
    if (const int error = injectedAt(Stage::Commit))
        return fail(Stage::Commit, error);
    if (::rename(m_fresh.constData(), m_target.constData()) != 0)
        return fail(Stage::Commit, errno);
    m_fresh.clear();
    m_committed = true;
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
