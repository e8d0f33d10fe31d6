#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <cerrno>
#include <csignal>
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
// Only the second start waits this long, and only when the first one does not answer.
constexpr int ActivationTimeoutMs = 2000;

// A folder of this user's that no one else can write: the runtime folder when there is one, else a folder
// of ours under the temporary folder, made (or made private again) with mode 0700. Empty when no such
// folder can be had: another user could otherwise plant a lock there that keeps the program from starting.
QString instanceFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return runtime;
    const QString folder = QDir::tempPath() + QStringLiteral("/tavrin-") + QString::number(::getuid());
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat info
    {
    };
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return QString();
    if ((info.st_mode & 0077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return QString();
    return folder;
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

bool isProcessAlive(qint64 pid, const QString& appName)
{
    if (pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) == -1 && errno == ESRCH)
        return false;
    // A pid of a dead owner can be reused by another program: compare the executable's name.
    QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (exe.isEmpty() || appName.isEmpty())
        return true;
    const QString deleted = QStringLiteral(" (deleted)");
    if (exe.endsWith(deleted))
        exe.chop(deleted.size());
    return QFileInfo(exe).fileName() == QFileInfo(appName).fileName();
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

QString SingleInstance::lockPath(const QString& key)
{
    const QString folder = instanceFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + baseName(key) + QStringLiteral(".lock");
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
    const QString path = lockPath(m_key);
    if (path.isEmpty()) {
        qWarning("SingleInstance: no private folder for the lock file");
        return true;
    }
    if (isForeignFile(path) && !QFile::remove(path)) {
        qWarning("SingleInstance: cannot remove the foreign lock file %s", qPrintable(path));
        return true;
    }
    auto lock = std::make_unique<QLockFile>(path);
    // A running instance holds its lock for hours: only a dead owner makes a lock stale, never its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError) {
            qWarning("SingleInstance: cannot create the lock file %s", qPrintable(path));
            return true;
        }
        QLocalSocket socket;
        socket.connectToServer(serverName(m_key));
        if (socket.waitForConnected(ActivationTimeoutMs)) {
            socket.write(ActivateMessage + '\n');
            socket.waitForBytesWritten(ActivationTimeoutMs);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(ActivationTimeoutMs);
        }
        return false;
    }
    m_lock = std::move(lock);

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
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

bool SingleInstance::isAcquired() const
{
    return m_lock && m_lock->isLocked();
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto readRequests = [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine().trimmed() == ActivateMessage)
                    emit activationRequested();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequests);
        readRequests();
    }
}

bool SingleInstance::isRunning(const QString& key)
{
    const QString path = lockPath(key);
    if (path.isEmpty() || isForeignFile(path))
        return false;
    QLockFile lock(path);
    qint64 pid = 0;
    QString hostName;
    QString appName;
    if (!lock.getLockInfo(&pid, &hostName, &appName))
        return false;
    return isProcessAlive(pid, appName);
}
