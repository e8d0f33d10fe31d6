#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The folder exists, is this user's and no one else may write into it.
bool isPrivateFolder(const QString& folder)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 0022) == 0;
}

const QByteArray ActivateMessage = QByteArrayLiteral("activate");
// A request is one short line; a peer that sends more without ending it is cut off, so that nothing it sends is
// held beyond this.
constexpr qint64 MaxRequestBytes = 64;
// Only the second start waits this long, and only when the first one does not answer.
constexpr int ActivationTimeoutMs = 2000;

// The folder, made (or made private again) with mode 0700 when it is missing or a folder of this user's;
// false when something else stands at that name (a folder of another user, a link, a file).
bool makePrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info
    {
    };
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    return (info.st_mode & 0077) == 0 || ::chmod(path.constData(), 0700) == 0;
}

// A folder of this user's that no one else can write: the runtime folder when there is one, else a folder
// of ours under the temporary folder. Anyone can plant something at that name there first, so when it is
// not ours the folder of ours under the user's cache folder (in the home folder) is taken instead, where no
// one else can. Empty only when neither can be had.
QString instanceFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return runtime;
    const QString name = QStringLiteral("/tavrin-") + QString::number(::getuid());
    const QString temporary = QDir::tempPath() + name;
    if (makePrivateFolder(temporary))
        return temporary;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return QString();
    const QString fallback = cache + name;
    return makePrivateFolder(fallback) ? fallback : QString();
}

// A lock file that this user does not own, or that is no plain file, was not made by this program.
bool isForeignFile(const QString& path)
{
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return !S_ISREG(info.st_mode) || info.st_uid != ::getuid();
}

// Removes what stands at a lock file's name that this program did not make; false when it is still there (a
// folder with something in it).
bool removeForeign(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    return ::unlink(name.constData()) == 0 || ::rmdir(name.constData()) == 0 || !isForeignFile(path);
}

// How many names a lock file may take: the next is taken only while something that cannot be removed stands
// at each name before it, so every start settles on the same one.
constexpr int LockNames = 3;

// The lock is an open file description's lock of the whole file: it conflicts with every other open of the
// file, in this process too, and the kernel drops it when the process ends, however it ends. Taking it
// writes nothing, so nothing waits for the disk.
struct flock wholeFile(short type)
{
    struct flock region
    {
    };
    region.l_type = type;
    region.l_whence = SEEK_SET;
    return region;
}

bool lockWholeFile(int fd)
{
    struct flock region = wholeFile(F_WRLCK);
    return ::fcntl(fd, F_OFD_SETLK, &region) == 0;
}

// Whether another open of the file holds the lock; false when that cannot be told.
bool lockedElsewhere(int fd)
{
    struct flock region = wholeFile(F_WRLCK);
    return ::fcntl(fd, F_OFD_GETLK, &region) == 0 && region.l_type != F_UNLCK;
}

// The descriptor is of the file the path names now, a plain file of this user's.
bool isNamedFile(int fd, const QByteArray& path)
{
    struct stat held
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino && S_ISREG(held.st_mode) && held.st_uid == ::getuid();
}

} // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent), m_key(key) {}

SingleInstance::~SingleInstance()
{
    release();
}

QString SingleInstance::baseName(const QString& key)
{
    const QByteArray seed = key.toUtf8() + '\0' + QByteArray::number(qulonglong(::getuid()));
    return QStringLiteral("tavrin-") +
           QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toHex().left(24));
}

QString SingleInstance::lockPath(const QString& key, int index)
{
    const QString folder = instanceFolder();
    if (folder.isEmpty())
        return QString();
    const QString suffix = index == 0 ? QStringLiteral(".lock") : QStringLiteral("-%1.lock").arg(index);
    return folder + u'/' + baseName(key) + suffix;
}

QString SingleInstance::serverName(const QString& key)
{
    const QString folder = instanceFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + baseName(key);
}

bool SingleInstance::acquire()
{
    if (isAcquired())
        return true;
    QString path = lockPath(m_key, 0);
    if (path.isEmpty()) {
        qWarning("SingleInstance: no private folder for the lock file");
        return true;
    }
    for (int index = 1; isForeignFile(path) && !removeForeign(path); ++index) {
        // An instance that locked the file before something was put in its place still answers.
        if (askToActivate())
            return false;
        if (index == LockNames) {
            qWarning("SingleInstance: something that cannot be removed stands at every name of the lock file %s",
                     qPrintable(lockPath(m_key, 0)));
            return true;
        }
        qWarning("SingleInstance: cannot remove what stands at %s; the lock file takes another name",
                 qPrintable(path));
        path = lockPath(m_key, index);
    }
    const QByteArray file = QFile::encodeName(path);
    // An instance that ends removes its lock file while it still holds the lock: a lock taken on a file
    // that is no longer the one at the path is given up, and the file there now is locked instead.
    for (int attempt = 0; attempt < 3 && m_lockFd < 0; ++attempt) {
        const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            qWarning("SingleInstance: cannot create the lock file %s", qPrintable(path));
            return true;
        }
        if (!lockWholeFile(fd)) {
            const int error = errno;
            ::close(fd);
            if (error != EAGAIN && error != EACCES) {
                qWarning("SingleInstance: cannot lock the lock file %s", qPrintable(path));
                return true;
            }
            askToActivate();
            return false;
        }
        if (isNamedFile(fd, file))
            m_lockFd = fd;
        else
            ::close(fd);
    }
    if (m_lockFd < 0) {
        qWarning("SingleInstance: the lock file %s keeps being replaced", qPrintable(path));
        return true;
    }
    m_lockPath = path;
    // Who holds the lock, for a person looking at the file; the lock itself is the kernel's.
    const QByteArray owner = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                             QFile::encodeName(QCoreApplication::applicationName()) + '\n';
    if (::ftruncate(m_lockFd, 0) != 0 || ::write(m_lockFd, owner.constData(), size_t(owner.size())) < 0)
        qWarning("SingleInstance: cannot write the lock file %s", qPrintable(path));

    // We hold the lock, so a socket file left at this name belongs to a dead instance.
    QLocalServer::removeServer(serverName(m_key));
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    if (!m_server->listen(serverName(m_key)))
        qWarning("SingleInstance: cannot listen on %s: %s", qPrintable(serverName(m_key)),
                 qPrintable(m_server->errorString()));
    return true;
}

void SingleInstance::release()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lockFd >= 0) {
        // Removed while still held: a start that opened this file meanwhile sees it is gone and locks anew.
        ::unlink(QFile::encodeName(m_lockPath).constData());
        ::close(m_lockFd);
        m_lockFd = -1;
        m_lockPath.clear();
    }
}

bool SingleInstance::isAcquired() const
{
    return m_lockFd >= 0;
}

bool SingleInstance::askToActivate() const
{
    QLocalSocket socket;
    socket.connectToServer(serverName(m_key));
    if (!socket.waitForConnected(ActivationTimeoutMs))
        return false;
    socket.write(ActivateMessage + '\n');
    socket.waitForBytesWritten(ActivationTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(ActivationTimeoutMs);
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        socket->setReadBufferSize(MaxRequestBytes);
        auto readRequests = [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine(MaxRequestBytes + 1).trimmed() == ActivateMessage)
                    emit activationRequested();
            }
            if (socket->bytesAvailable() >= MaxRequestBytes)
                socket->abort();
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequests);
        readRequests();
    }
}

bool SingleInstance::isRunning(const QString& key)
{
    QString path = lockPath(key, 0);
    for (int index = 1; !path.isEmpty() && isForeignFile(path); ++index)
        path = index < LockNames ? lockPath(key, index) : QString();
    if (path.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool running = lockedElsewhere(fd);
    ::close(fd);
    return running;
}
