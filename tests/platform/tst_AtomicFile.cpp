#include "platform/AtomicFile.h"
#include "platform/Gbk.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Stage = AtomicFile::Stage;
Q_DECLARE_METATYPE(AtomicFile::Stage)

namespace {

const QByteArray OldBytes = "[Set]\r\nkept=1\r\n";

// The names in the folder: a failed write leaves no file of its own behind.
QStringList namesIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A save of path made by a child process, held between its writes and its commit until the test lets it go on or
// kills it, as a save is cut short.
class SaveInAnotherProcess
{
public:
    SaveInAnotherProcess(const QString& path, const QByteArray& bytes)
    {
        int ready[2];
        int go[2];
        if (::pipe(ready) != 0)
            return;
        if (::pipe(go) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            AtomicFile file(path);
            // Past the buffer: bytes stand in the fresh file.
            const char opened = file.open() && file.write(bytes) ? '1' : '0';
            char next = 0;
            if (::write(ready[1], &opened, 1) != 1 || ::read(go[0], &next, 1) != 1)
                ::_exit(2);
            ::_exit(file.commit() ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(go[0]);
        m_go = go[1];
        char opened = 0;
        m_writing = m_pid > 0 && ::read(ready[0], &opened, 1) == 1 && opened == '1';
        ::close(ready[0]);
    }
    ~SaveInAnotherProcess()
    {
        if (m_pid > 0)
            kill();
    }
    SaveInAnotherProcess(const SaveInAnotherProcess&) = delete;
    SaveInAnotherProcess& operator=(const SaveInAnotherProcess&) = delete;

    // Between its writes and its commit.
    bool isWriting() const { return m_writing; }
    void kill()
    {
        ::kill(m_pid, SIGKILL);
        end();
    }
    // Lets the save commit; true when it did.
    bool finish()
    {
        const char go = 'g';
        return ::write(m_go, &go, 1) == 1 && end() == 0;
    }

private:
    int end()
    {
        ::close(m_go);
        int status = 0;
        const pid_t pid = m_pid;
        m_pid = -1;
        return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t m_pid = -1;
    int m_go = -1;
    bool m_writing = false;
};

} // namespace

class tst_AtomicFile : public QObject
{
    Q_OBJECT

private slots:
    // A write that fails at any stage keeps the old file byte for byte, leaves nothing beside it, and tells the
    // stage and the error, also to a caller that only got false.
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<int>("error");
        QTest::addColumn<qsizetype>("bytes");
        QTest::newRow("open, no permission") << Stage::Open << EACCES << qsizetype(35);
        QTest::newRow("write, full disk") << Stage::Write << ENOSPC << qsizetype(35);
        QTest::newRow("write of a large file") << Stage::Write << ENOSPC << qsizetype(300000);
        QTest::newRow("flush, full disk") << Stage::Flush << ENOSPC << qsizetype(35);
        QTest::newRow("flush, too large") << Stage::Flush << EFBIG << qsizetype(35);
        QTest::newRow("commit, read-only") << Stage::Commit << EROFS << qsizetype(35);
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(Stage, stage);
        QFETCH(int, error);
        QFETCH(qsizetype, bytes);
        QTemporaryDir dir;
        const QString path = writeFileBytes(dir.filePath(QStringLiteral("YarvSet.ini")), OldBytes);
        {
            const AtomicFile::InjectedFault fault(stage, error);
            AtomicFile file(path);
            QVERIFY(!(file.open() && file.write(QByteArray(bytes, 'x')) && file.commit()));
            QCOMPARE(file.failure().stage, stage);
            QCOMPARE(file.failure().error, error);
            QVERIFY(!Gbk::writeBytes(path, QByteArray(bytes, 'y')));
        }
        QCOMPARE(AtomicFile::lastFailure().stage, stage);
        QCOMPARE(AtomicFile::lastFailure().path, path);
        QCOMPARE(fileBytes(path), OldBytes);
        QCOMPARE(namesIn(dir), QStringList{QStringLiteral("YarvSet.ini")});
        QCOMPARE(lastWriteFailureCause(path), writeFailureCause(error));
        // Once the fault is gone the same write replaces the file, and no cause stands any more.
        QVERIFY(Gbk::writeBytes(path, QByteArray(bytes, 'z')));
        QCOMPARE(fileBytes(path), QByteArray(bytes, 'z'));
        QCOMPARE(AtomicFile::lastFailure().stage, Stage::None);
        QCOMPARE(lastWriteFailureCause(path), QString());
    }

    // The real path a full file system takes, unprivileged: a file past the process's size limit. A short write
    // fails only as it is flushed, a long one already as it is written; either keeps the old file.
    void fileSizeLimitFailsTheWrite_data()
    {
        QTest::addColumn<qsizetype>("bytes");
        QTest::addColumn<Stage>("stage");
        QTest::newRow("35 bytes") << qsizetype(35) << Stage::Flush;
        QTest::newRow("16 KiB") << qsizetype(16384) << Stage::Flush;
        QTest::newRow("1 MiB") << qsizetype(1 << 20) << Stage::Write;
    }
    void fileSizeLimitFailsTheWrite()
    {
        QFETCH(qsizetype, bytes);
        QFETCH(Stage, stage);
        QTemporaryDir dir;
        const QString path = writeFileBytes(dir.filePath(QStringLiteral("update.ini")), OldBytes);
        AtomicFile file(path);
        {
            const FileSizeLimit limit(10);
            QVERIFY(limit.isSet());
            QVERIFY(!(file.open() && file.write(QByteArray(bytes, 'x')) && file.commit()));
        }
        QCOMPARE(file.failure().stage, stage);
        QCOMPARE(file.failure().error, EFBIG);
        QCOMPARE(fileBytes(path), OldBytes);
        QCOMPARE(namesIn(dir), QStringList{QStringLiteral("update.ini")});
        QCOMPARE(lastWriteFailureCause(path), QStringLiteral("文件超过系统允许的大小"));
    }

    // A save cut short (killed between its writes and its commit) leaves a fresh file beside the target; the next
    // save of that file removes it. A save another process is still making keeps its file and commits in its turn.
    void freshFileOfACutSaveIsCleared_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("killed") << true;
        QTest::newRow("still saving") << false;
    }
    void freshFileOfACutSaveIsCleared()
    {
        QFETCH(bool, killed);
        QTemporaryDir dir;
        const QString path = writeFileBytes(dir.filePath(QStringLiteral("update.ini")), OldBytes);
        writeFileBytes(dir.filePath(QStringLiteral("update.ini.bak")), OldBytes);
        const QStringList names = namesIn(dir);
        const QByteArray theirs(300000, 't');
        SaveInAnotherProcess other(path, theirs);
        QVERIFY(other.isWriting());
        QCOMPARE(namesIn(dir).size(), names.size() + 1);
        if (killed)
            other.kill();
        QVERIFY(writeFileAtomically(path, "ours"));
        QCOMPARE(fileBytes(path), QByteArray("ours"));
        if (!killed) {
            QCOMPARE(namesIn(dir).size(), names.size() + 1);
            QVERIFY(other.finish());
            QCOMPARE(fileBytes(path), theirs);
        }
        QCOMPARE(namesIn(dir), names);
    }

    // A link planted where a cut save left its fresh file is not followed: its target keeps its bytes.
    void linkAtAFreshNameIsNotFollowed()
    {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString path = writeFileBytes(dir.filePath(QStringLiteral("YarvSet.ini")), OldBytes);
        const QString victim = writeFileBytes(elsewhere.filePath(QStringLiteral("victim.txt")), "victim");
        {
            SaveInAnotherProcess cut(path, QByteArray(300000, 'c'));
            QVERIFY(cut.isWriting());
            cut.kill();
        }
        QStringList left = namesIn(dir);
        left.removeAll(QStringLiteral("YarvSet.ini"));
        QCOMPARE(left.size(), 1);
        const QString fresh = dir.filePath(left.first());
        QVERIFY(QFile::remove(fresh));
        QVERIFY(QFile::link(victim, fresh));
        QVERIFY(writeFileAtomically(path, "ours"));
        QCOMPARE(fileBytes(path), QByteArray("ours"));
        QCOMPARE(fileBytes(victim), QByteArray("victim"));
    }

    // A replaced file keeps its permissions; a link keeps pointing at the file it named, which takes the bytes.
    void replacementKeepsModeAndLink()
    {
        QTemporaryDir dir;
        const QString target = writeFileBytes(dir.filePath(QStringLiteral("Areas.txt")), OldBytes);
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(target, link));
        QVERIFY(writeFileAtomically(link, "new"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(fileBytes(target), QByteArray("new"));
        struct stat replaced
        {
        };
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &replaced), 0);
        QCOMPARE(replaced.st_mode & 0777, mode_t(0640));
        QVERIFY(writeFileAtomically(dir.filePath(QStringLiteral("fresh.txt")), ""));
        QCOMPARE(namesIn(dir), (QStringList{QStringLiteral("Areas.txt"), QStringLiteral("fresh.txt"),
                                            QStringLiteral("link.txt")}));
    }

    // What stands in the file's way is named by its cause.
    void obstacleIsNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cause");
        QTest::newRow("a folder at the name") << QStringLiteral("folder") << QStringLiteral("同名的文件夹已存在");
        QTest::newRow("a file where the folder should be")
            << QStringLiteral("plain/x.txt") << QStringLiteral("所在的文件夹不存在");
        QTest::newRow("no folder") << QStringLiteral("missing/x.txt") << QStringLiteral("所在的文件夹不存在");
    }
    void obstacleIsNamed()
    {
        QFETCH(QString, name);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        writeFileBytes(dir.filePath(QStringLiteral("plain")), "x");
        const QString path = dir.filePath(name);
        QVERIFY(!writeFileAtomically(path, "new"));
        QCOMPARE(AtomicFile::lastFailure().stage, Stage::Open);
        QCOMPARE(lastWriteFailureCause(path), cause);
    }

    // The cause goes before the colon of a message that names the file, the file named as the caller shows it; a
    // failure of another file gives it no cause.
    void messageTakesTheCause_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("told");
        const QString failed = QStringLiteral("/nowhere/UserSet/Areas.txt");
        QTest::newRow("the path") << failed << QString() << QStringLiteral("文件无法写入（磁盘空间已满）：") + failed;
        QTest::newRow("shown from the folder on")
            << failed << QStringLiteral("UserSet/Areas.txt") << QStringLiteral("文件无法写入（磁盘空间已满）：UserSet/Areas.txt");
        QTest::newRow("another file") << QStringLiteral("/nowhere/UserSet/Matrix.txt") << QString()
                                      << QStringLiteral("文件无法写入：/nowhere/UserSet/Matrix.txt");
        QTest::newRow("the same name elsewhere")
            << QStringLiteral("/elsewhere/UserSet/Areas.txt") << QStringLiteral("UserSet/Areas.txt")
            << QStringLiteral("文件无法写入：UserSet/Areas.txt");
    }
    void messageTakesTheCause()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QFETCH(QString, told);
        {
            const AtomicFile::InjectedFault fault(Stage::Open, ENOSPC);
            QVERIFY(!writeFileAtomically(QStringLiteral("/nowhere/UserSet/Areas.txt"), "x"));
        }
        QCOMPARE(withWriteFailureCause(QStringLiteral("文件无法写入："), path, shown), told);
    }

    // A writer that is no AtomicFile names its file and the error it met, or the file alone when it met none.
    void messageTakesAnError_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("told");
        QTest::newRow("past the size") << EFBIG << QStringLiteral("文件无法写入（文件超过系统允许的大小）：temp/f1");
        QTest::newRow("full disk") << ENOSPC << QStringLiteral("文件无法写入（磁盘空间已满）：temp/f1");
        QTest::newRow("name taken") << EEXIST << QStringLiteral("文件无法写入（同名的文件或文件夹已存在）：temp/f1");
        QTest::newRow("none known") << 0 << QStringLiteral("文件无法写入：temp/f1");
    }
    void messageTakesAnError()
    {
        QFETCH(int, error);
        QFETCH(QString, told);
        QCOMPARE(withWriteFailureCause(QStringLiteral("文件无法写入："), error, QStringLiteral("temp/f1")), told);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_AtomicFile)
#include "tst_AtomicFile.moc"
