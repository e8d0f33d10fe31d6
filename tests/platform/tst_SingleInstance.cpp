#include "platform/SingleInstance.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// Waits are for a child process or a signal, never a fixed time.
constexpr int ChildTimeoutMs = 30000;

class tst_SingleInstance : public QObject
{
    Q_OBJECT

private:
    QString m_key;

    // The name of the key's lock file, as the instance that holds it shows it.
    static QString lockName(const QString& key)
    {
        const QString folder = QDir::tempPath() + QStringLiteral("/tavrin-") + QString::number(::getuid());
        const QStringList before = QDir(folder).entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::System);
        SingleInstance probe(key);
        if (!probe.acquire())
            return QString();
        const QStringList during = QDir(folder).entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::System);
        for (const QString& name : during) {
            if (!before.contains(name))
                return name;
        }
        return QString();
    }

    // No runtime folder, and a temporary folder and a cache folder of the test's own, while it lives.
    struct PrivateTemp
    {
        QTemporaryDir dir;
        QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        QByteArray oldTemp = qgetenv("TMPDIR");
        QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
        bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        bool hadTemp = qEnvironmentVariableIsSet("TMPDIR");
        bool hadCache = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
        PrivateTemp()
        {
            qunsetenv("XDG_RUNTIME_DIR");
            qputenv("TMPDIR", QFile::encodeName(dir.path()));
            qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.path() + QStringLiteral("/home/.cache")));
        }
        ~PrivateTemp()
        {
            hadRuntime ? qputenv("XDG_RUNTIME_DIR", oldRuntime) : qunsetenv("XDG_RUNTIME_DIR");
            hadTemp ? qputenv("TMPDIR", oldTemp) : qunsetenv("TMPDIR");
            hadCache ? qputenv("XDG_CACHE_HOME", oldCache) : qunsetenv("XDG_CACHE_HOME");
        }
        QString instanceFolder() const { return dir.path() + QStringLiteral("/tavrin-") + QString::number(::getuid()); }
        QString fallbackFolder() const
        {
            return dir.path() + QStringLiteral("/home/.cache/tavrin-") + QString::number(::getuid());
        }
    };

    struct ChildResult
    {
        int exitCode = -1;
        QByteArray output;
    };
    ChildResult runChild(const QString& mode) const
    {
        QProcess child;
        child.start(QStringLiteral(SINGLEINSTANCE_CHILD), {m_key, mode});
        ChildResult result;
        if (!child.waitForFinished(ChildTimeoutMs) || child.exitStatus() != QProcess::NormalExit)
            return result;
        result.exitCode = child.exitCode();
        result.output = child.readAllStandardOutput().trimmed();
        return result;
    }

private slots:
    void init()
    {
        // A fresh key per test: no test meets a lock of another, nor a running Tavrin.
        m_key = QStringLiteral("Tavrin test ") + QUuid::createUuid().toString();
    }

    void secondProcessIsRefusedAndActivatesTheFirst()
    {
        SingleInstance first(m_key);
        QSignalSpy activations(&first, &SingleInstance::activationRequested);
        QVERIFY(!SingleInstance::isRunning(m_key));
        QVERIFY(first.acquire());
        QVERIFY(first.isAcquired());
        QVERIFY(SingleInstance::isRunning(m_key));
        QCOMPARE(runChild(QStringLiteral("isrunning")).exitCode, 0);

        const ChildResult second = runChild(QStringLiteral("acquire"));
        QCOMPARE(second.exitCode, 1);
        QCOMPARE(second.output, QByteArray("refused"));
        QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, ChildTimeoutMs);

        first.release();
        QVERIFY(!first.isAcquired());
        QVERIFY(!SingleInstance::isRunning(m_key));
        QCOMPARE(runChild(QStringLiteral("isrunning")).exitCode, 1);
        const ChildResult afterRelease = runChild(QStringLiteral("acquire"));
        QCOMPARE(afterRelease.exitCode, 0);
        QCOMPARE(afterRelease.output, QByteArray("acquired"));
        QCOMPARE(activations.count(), 1);
    }

    // A peer that sends without end and never ends its line is cut off, with little of it held; the next start's
    // request still comes through.
    void endlessRequestIsCutOff()
    {
        SingleInstance first(m_key);
        QSignalSpy activations(&first, &SingleInstance::activationRequested);
        QVERIFY(first.acquire());

        QLocalSocket peer;
        peer.connectToServer(SingleInstance::serverName(m_key));
        QVERIFY(peer.waitForConnected(ArrivalWaitMs));
        const QByteArray piece(64 * 1024, 'x');
        for (int sent = 0; sent < 256 && peer.state() == QLocalSocket::ConnectedState; ++sent) {
            peer.write(piece);
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QLocalSocket::UnconnectedState, ArrivalWaitMs);
        QCOMPARE(activations.count(), 0);

        QCOMPARE(runChild(QStringLiteral("acquire")).output, QByteArray("refused"));
        QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, ArrivalWaitMs);
    }

    void activationReachesAnotherProcess()
    {
        QProcess holder;
        holder.start(QStringLiteral(SINGLEINSTANCE_CHILD), {m_key, QStringLiteral("hold")});
        QVERIFY(holder.waitForReadyRead(ChildTimeoutMs));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("acquired"));
        QVERIFY(SingleInstance::isRunning(m_key));

        SingleInstance second(m_key);
        QVERIFY(!second.acquire());
        QVERIFY(!second.isAcquired());
        QVERIFY(holder.waitForFinished(ChildTimeoutMs));
        QCOMPARE(holder.exitCode(), 0);
        QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("activated"));

        QVERIFY(second.acquire());
    }

    void lockOfDeadProcessIsTakenOver()
    {
        const ChildResult dead = runChild(QStringLiteral("die"));
        QCOMPARE(dead.exitCode, 3);
        QCOMPARE(dead.output, QByteArray("acquired"));
        QVERIFY(!SingleInstance::isRunning(m_key));

        SingleInstance next(m_key);
        QSignalSpy activations(&next, &SingleInstance::activationRequested);
        QVERIFY(next.acquire());
        // The socket the dead process left behind was replaced: activation still works.
        QCOMPARE(runChild(QStringLiteral("acquire")).exitCode, 1);
        QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, ChildTimeoutMs);
    }

    void secondObjectInTheSameProcessIsRefused()
    {
        SingleInstance first(m_key);
        QSignalSpy activations(&first, &SingleInstance::activationRequested);
        QVERIFY(first.acquire());
        QVERIFY(first.acquire()); // asking again keeps it
        SingleInstance second(m_key);
        QVERIFY(!second.acquire());
        QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, ChildTimeoutMs);
    }

    void keysAreIndependent()
    {
        SingleInstance a(m_key);
        SingleInstance b(m_key + QStringLiteral(" - 在线更新"));
        QVERIFY(a.acquire());
        QVERIFY(b.acquire());
    }

    // Without a runtime folder: the lock lives in a folder of the user's own under the temporary folder.
    void privateFolderWithoutRuntimeFolder()
    {
        PrivateTemp temp;
        QVERIFY(temp.dir.isValid());
        const QString folder = temp.instanceFolder();
        // A folder that others may write is made private before it is used.
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        SingleInstance first(m_key);
        QVERIFY(first.acquire());
        QVERIFY(first.isAcquired());
        struct stat info
        {
        };
        QVERIFY(::stat(QFile::encodeName(folder).constData(), &info) == 0);
        QCOMPARE(int(info.st_mode & 0777), 0700);
        QVERIFY(!QDir(folder).entryList({QStringLiteral("*.lock")}, QDir::Files).isEmpty());
        QVERIFY(SingleInstance::isRunning(m_key));
        SingleInstance second(m_key);
        QVERIFY(!second.acquire());
    }

    // A lock at our name that is no file of ours (here a link to a live process's lock) is not ours.
    void plantedLockIsNotOurs()
    {
        PrivateTemp temp;
        const QString folder = temp.instanceFolder();
        const QString ours = folder + QLatin1Char('/') + lockName(m_key);
        const QString theirs = folder + QLatin1Char('/') + lockName(m_key + QStringLiteral(" other"));
        QVERIFY(!theirs.endsWith(QLatin1Char('/')));
        SingleInstance holder(m_key + QStringLiteral(" other"));
        QVERIFY(holder.acquire());
        QVERIFY(QFileInfo(theirs).isFile());
        QVERIFY(QFile::link(theirs, ours));
        QVERIFY(!SingleInstance::isRunning(m_key));
        SingleInstance mine(m_key);
        QVERIFY(mine.acquire());
        QVERIFY(mine.isAcquired());
    }

    // Only root can give a file to another user: a lock or folder owned by someone else.
    void lockOrFolderOfAnotherUser()
    {
        if (::getuid() != 0)
            QSKIP("needs root to make files of another user");
        PrivateTemp temp;
        const QString folder = temp.instanceFolder();
        QVERIFY(QDir().mkpath(folder));
        const QString lockPath = folder + QLatin1Char('/') + lockName(m_key);
        QVERIFY(!lockPath.endsWith(QLatin1Char('/')));
        // A lock naming a live process (this one), owned by another user.
        QFile file(lockPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(QCoreApplication::applicationPid()) + "\n" +
                   QCoreApplication::applicationName().toUtf8() + "\n\n");
        file.close();
        QVERIFY(::chown(QFile::encodeName(lockPath).constData(), 65534, 65534) == 0);
        QVERIFY(!SingleInstance::isRunning(m_key));
        {
            SingleInstance mine(m_key);
            QVERIFY(mine.acquire());
            QVERIFY(mine.isAcquired());
        }
        // The folder itself given to another user: the lock goes to the folder under the cache folder.
        QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
        SingleInstance elsewhere(m_key);
        QVERIFY(elsewhere.acquire());
        QVERIFY(elsewhere.isAcquired());
        QVERIFY(SingleInstance::isRunning(m_key));
        QVERIFY(!QDir(temp.fallbackFolder()).entryList({QStringLiteral("*.lock")}, QDir::Files).isEmpty());
    }

    // Something another user planted at the name of the folder under the temporary folder (anyone may write
    // there) does not switch the single instance off: the lock lives under the user's cache folder then.
    void plantedFolderLinkOrFile_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("file") << "file";
        QTest::newRow("link to a folder") << "link";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("folder of another user") << "folder";
    }

    void plantedFolderLinkOrFile()
    {
        QFETCH(QString, planted);
        PrivateTemp temp;
        QVERIFY(temp.dir.isValid());
        const QString folder = temp.instanceFolder();
        const QByteArray name = QFile::encodeName(folder);
        if (planted == u"file") {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (planted == u"link") {
            const QString target = temp.dir.path() + QStringLiteral("/theirs");
            QVERIFY(QDir().mkpath(target));
            QVERIFY(::symlink(QFile::encodeName(target).constData(), name.constData()) == 0);
        } else if (planted == u"dangling") {
            QVERIFY(::symlink("/nonexistent/theirs", name.constData()) == 0);
        } else {
            if (::getuid() != 0)
                QSKIP("needs root to make a folder of another user");
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(::chown(name.constData(), 65534, 65534) == 0);
        }
        SingleInstance first(m_key);
        QVERIFY(first.acquire());
        QVERIFY(first.isAcquired());
        QVERIFY(SingleInstance::isRunning(m_key));
        SingleInstance second(m_key);
        QVERIFY(!second.acquire());
        struct stat info
        {
        };
        QVERIFY(::stat(QFile::encodeName(temp.fallbackFolder()).constData(), &info) == 0);
        QCOMPARE(int(info.st_mode & 0777), 0700);
        QVERIFY(!QDir(temp.fallbackFolder()).entryList({QStringLiteral("*.lock")}, QDir::Files).isEmpty());
    }

    // A folder the user put at the lock file's own name keeps the guard on: an empty one is removed, one with
    // something in it is left as it is and the lock takes another name; one put there while the first instance
    // runs leaves that instance's lock unreachable, and the second start hands over through the socket.
    void plantedFolderAtTheLockFile_data()
    {
        QTest::addColumn<bool>("withContent");
        QTest::addColumn<bool>("whileRunning");
        QTest::newRow("empty folder") << false << false;
        QTest::newRow("folder with a file") << true << false;
        QTest::newRow("folder with a file, while running") << true << true;
    }

    void plantedFolderAtTheLockFile()
    {
        QFETCH(bool, withContent);
        QFETCH(bool, whileRunning);
        PrivateTemp temp;
        const QString lockPath = temp.instanceFolder() + QLatin1Char('/') + lockName(m_key);
        QVERIFY(!lockPath.endsWith(QLatin1Char('/')));
        const QString content = lockPath + QStringLiteral("/kept");
        auto plant = [&] {
            if (!QDir().mkdir(lockPath))
                return false;
            QFile file(content);
            return !withContent || file.open(QIODevice::WriteOnly);
        };
        if (!whileRunning)
            QVERIFY(plant());

        SingleInstance first(m_key);
        QSignalSpy activations(&first, &SingleInstance::activationRequested);
        QVERIFY(first.acquire());
        QVERIFY(first.isAcquired());
        if (whileRunning) {
            QVERIFY(QFile::remove(lockPath));
            QVERIFY(plant());
        }
        const ChildResult second = runChild(QStringLiteral("acquire"));
        QCOMPARE(second.exitCode, 1);
        QCOMPARE(second.output, QByteArray("refused"));
        QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, ChildTimeoutMs);
        if (!whileRunning)
            QVERIFY(SingleInstance::isRunning(m_key));
        QCOMPARE(QFileInfo::exists(content), withContent);

        first.release();
        QCOMPARE(runChild(QStringLiteral("acquire")).exitCode, 0);
    }

    void destructionReleases()
    {
        {
            SingleInstance first(m_key);
            QVERIFY(first.acquire());
        }
        QVERIFY(!SingleInstance::isRunning(m_key));
        SingleInstance again(m_key);
        QVERIFY(again.acquire());
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
