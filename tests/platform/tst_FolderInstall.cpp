#include "platform/FolderInstall.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"
#include "tests/support/folderSnapshot.h"
#include "tests/support/memoryFolder.h"
#include "tests/support/unreadableFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include <cstdio>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

using Snapshot = QMap<QString, QByteArray>;

bool putInstallFile(const QString& path, const QByteArray& bytes, mode_t mode = 0644)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush() &&
           ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

InstallFile installEntry(const QString& target, const QString& source, const QByteArray& content = {}, int mode = 0644)
{
    return InstallFile{target, source, content, mode};
}

// Two replaced files (a program and a database), a new file in two new folders, and a file written from memory.
const QList<InstallFile> InstallFiles{{QStringLiteral("Tavrin"), QStringLiteral("temp/t1"), {}, 0755},
                                      {QStringLiteral("DB/ball.db"), QStringLiteral("temp/t2"), {}, 0644},
                                      {QStringLiteral("add/on/notes.txt"), QStringLiteral("temp/t3"), {}, 0644},
                                      {QStringLiteral("update.ini"), {}, QByteArray("version 2"), 0644}};

// The new bytes of each target, and the old ones ("" for none).
const QMap<QString, QPair<QByteArray, QByteArray>> InstallBytes{
    {QStringLiteral("Tavrin"), {"program 2", "program 1"}},
    {QStringLiteral("DB/ball.db"), {"draws 2", "draws 1"}},
    {QStringLiteral("add/on/notes.txt"), {"notes 2", ""}},
    {QStringLiteral("update.ini"), {"version 2", "version 1"}}};

// Files of the user's at the usual names of a copy and of a kept old file: a program's notes and a backup.
const Snapshot UserFilesAtCopyNames{{"Tavrin.new", "my notes on the program"}, {"DB/ball.db.old", "my backup"}};

void addUserFileRows()
{
    QTest::addColumn<Snapshot>("userFiles");
    QTest::newRow("a plain folder") << Snapshot();
    QTest::newRow("the user's files at copy names") << UserFilesAtCopyNames;
}

QString sha256Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The journal with edit applied to its JSON object.
QByteArray editedJournal(const QByteArray& journal, const std::function<void(QJsonObject&)>& edit)
{
    QJsonObject object = QJsonDocument::fromJson(journal).object();
    edit(object);
    return QJsonDocument(object).toJson();
}

// Each entry of the journal's file list through edit.
void editFiles(QJsonObject& journal, const std::function<void(QJsonObject&)>& edit)
{
    QJsonArray files = journal.value(QStringLiteral("files")).toArray();
    for (qsizetype i = 0; i < files.size(); ++i) {
        QJsonObject file = files[i].toObject();
        edit(file);
        files[i] = file;
    }
    journal.insert(QStringLiteral("files"), files);
}

} // namespace

class tst_FolderInstall : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void installsEverything();
    void stoppedAtEveryChange_data();
    void stoppedAtEveryChange();
    void failureAtEveryChange_data();
    void failureAtEveryChange();
    void strayFilesAreNeverTaken_data();
    void strayFilesAreNeverTaken();
    void changedWhileCopied_data();
    void changedWhileCopied();
    void writeRefusedByTheDisk_data();
    void writeRefusedByTheDisk();
    void refusedBeforeAnyChange_data();
    void refusedBeforeAnyChange();
    void unreadableJournal_data();
    void unreadableJournal();
    void unreadableFreshJournal();
    void journalThatIsNoFile_data();
    void journalThatIsNoFile();
    void journalsSetAsideBeforeStay_data();
    void journalsSetAsideBeforeStay();
    void journalNotBorneOutByTheFolder_data();
    void journalNotBorneOutByTheFolder();
    void journalOfEachStateIsFollowed_data();
    void journalOfEachStateIsFollowed();
    void journalRecordsTheCopyNamesTaken_data();
    void journalRecordsTheCopyNamesTaken();
    void runningInstallIsLeftAlone();
    void lockOfAnEndedProcessIsTakenOver();
    void locksOfEndedProcessesAreRemoved_data();
    void locksOfEndedProcessesAreRemoved();
    void liveLocksStay();
    void liveRemovalLockOutlastsARecovery();

private:
    // A fresh program folder with the old files, the user's files and the downloads.
    void makeFolder();
    // The folder before, after a whole install and after one taken back, with these files of the user's.
    void measure(const Snapshot& userFiles);
    QString path(const QString& relative) const { return m_root + u'/' + relative; }
    // Each target wholly old, wholly new, or absent where it had no old file and is not yet in.
    void verifyTargetsWhole();
    // A fresh folder with an install stopped at the first change after which the folder is as the point names:
    // "copying" (a copy is made, nothing is renamed), "placing" (every copy made, none renamed) or "program in"
    // (the program is new, the database old). False when no change leads there.
    bool stopAt(const QString& point);
    QString journalState();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    Snapshot m_before; // with the downloads
    Snapshot m_old;    // without them: the old version after a recovery
    Snapshot m_new;
    int m_changes = 0; // of a whole install
    Snapshot m_userFiles;
};

void tst_FolderInstall::makeFolder()
{
    m_dir = std::make_unique<QTemporaryDir>(memoryFolderTemplate(QStringLiteral("tavrin-install")));
    QVERIFY(m_dir->isValid());
    m_root = QFileInfo(m_dir->path()).canonicalFilePath();
    QVERIFY(putInstallFile(path(QStringLiteral("Tavrin")), "program 1", 0750));
    QVERIFY(putInstallFile(path(QStringLiteral("DB/ball.db")), "draws 1", 0600));
    QVERIFY(putInstallFile(path(QStringLiteral("update.ini")), "version 1"));
    QVERIFY(putInstallFile(path(QStringLiteral("readme.txt")), "stays"));
    for (auto it = m_userFiles.cbegin(); it != m_userFiles.cend(); ++it)
        QVERIFY(putInstallFile(path(it.key()), it.value()));
    QVERIFY(QDir(m_root).mkpath(QStringLiteral("temp")));
    m_old = folderSnapshot(m_root);
    QVERIFY(putInstallFile(path(QStringLiteral("temp/t1")), "program 2"));
    QVERIFY(putInstallFile(path(QStringLiteral("temp/t2")), "draws 2"));
    QVERIFY(putInstallFile(path(QStringLiteral("temp/t3")), "notes 2"));
    m_before = folderSnapshot(m_root);
}

void tst_FolderInstall::measure(const Snapshot& userFiles)
{
    m_userFiles = userFiles;
    makeFolder();
    FolderInstall install(m_root);
    QCOMPARE(install.install(InstallFiles), FolderInstall::Outcome::Installed);
    m_changes = install.changes();
    m_new = folderSnapshot(m_root);
    makeFolder();
    // The user's files stand through an install as they were.
    for (auto it = userFiles.cbegin(); it != userFiles.cend(); ++it) {
        QCOMPARE(m_new.value(it.key()), "644 " + it.value());
        QCOMPARE(m_old.value(it.key()), "644 " + it.value());
    }
}

void tst_FolderInstall::init()
{
    measure({});
}

void tst_FolderInstall::verifyTargetsWhole()
{
    for (auto it = InstallBytes.cbegin(); it != InstallBytes.cend(); ++it) {
        const QString target = path(it.key());
        const QByteArray bytes = fileBytes(target);
        if (it.value().second.isEmpty() && !QFile::exists(target))
            continue;
        QVERIFY2(bytes == it.value().first || bytes == it.value().second, qPrintable(it.key() + u' ' + bytes));
    }
}

void tst_FolderInstall::installsEverything()
{
    QStringList started;
    FolderInstall install(m_dir->path() + u'/');
    QCOMPARE(install.install(InstallFiles, [&](int i) { started << QString::number(i); }),
             FolderInstall::Outcome::Installed);
    QCOMPARE(started, (QStringList{"0", "1", "2", "3"}));
    const Snapshot expected{{"DB", "folder"},
                            {"DB/ball.db", "600 draws 2"},
                            {"Tavrin", "750 program 2"},
                            {"add", "folder"},
                            {"add/on", "folder"},
                            {"add/on/notes.txt", "644 notes 2"},
                            {"readme.txt", "644 stays"},
                            {"temp", "folder"},
                            {"update.ini", "644 version 2"}};
    QCOMPARE(folderSnapshot(m_root), expected);
    QCOMPARE(m_new, expected);
    QCOMPARE(FolderInstall(m_root).recover(), FolderInstall::Recovery::Nothing);
}

void tst_FolderInstall::stoppedAtEveryChange_data()
{
    addUserFileRows();
}

// An install stopped before any change, while copies are made, between its renames or while it cleans up: the
// next start finds every target whole, and brings the folder back to the old version or on to the new one, also
// when that recovery is stopped in turn. Files of the user's at the names the install would use for its copies
// stay as they were throughout.
void tst_FolderInstall::stoppedAtEveryChange()
{
    QFETCH(Snapshot, userFiles);
    measure(userFiles);
    QVERIFY(m_changes > 10);
    bool sawOld = false;
    bool sawNew = false;
    for (int k = 0; k < m_changes; ++k) {
        makeFolder();
        FolderInstall stopped(m_root);
        stopped.interruptAfter(k, FolderInstall::Interruption::Stop);
        QCOMPARE(stopped.install(InstallFiles), FolderInstall::Outcome::Stopped);
        QCOMPARE(stopped.changes(), k);
        verifyTargetsWhole();
        const Snapshot atStop = folderSnapshot(m_root);

        FolderInstall recovery(m_root);
        const FolderInstall::Recovery outcome = recovery.recover();
        const Snapshot recovered = folderSnapshot(m_root);
        if (k == 0) {
            QCOMPARE(outcome, FolderInstall::Recovery::Nothing);
            QCOMPARE(recovered, m_before);
            continue;
        }
        QVERIFY2(outcome == FolderInstall::Recovery::Completed || outcome == FolderInstall::Recovery::TakenBack,
                 qPrintable(QString::number(k)));
        const bool carried = outcome == FolderInstall::Recovery::Completed;
        QVERIFY2(recovered == (carried ? m_new : m_old), qPrintable(QString::number(k)));
        // Once an install is past the point of being taken back, a later stop never is.
        QVERIFY(!(sawNew && !carried));
        (carried ? sawNew : sawOld) = true;

        for (int j = 0; j < recovery.changes(); ++j) {
            makeFolder();
            FolderInstall again(m_root);
            again.interruptAfter(k, FolderInstall::Interruption::Stop);
            QCOMPARE(again.install(InstallFiles), FolderInstall::Outcome::Stopped);
            QCOMPARE(folderSnapshot(m_root), atStop);
            FolderInstall stoppedRecovery(m_root);
            stoppedRecovery.interruptAfter(j, FolderInstall::Interruption::Stop);
            QCOMPARE(stoppedRecovery.recover(), FolderInstall::Recovery::Stopped);
            verifyTargetsWhole();
            QCOMPARE(FolderInstall(m_root).recover(), outcome);
            QVERIFY2(folderSnapshot(m_root) == recovered, qPrintable(QStringLiteral("%1 %2").arg(k).arg(j)));
        }
    }
    QVERIFY(sawOld && sawNew);
}

void tst_FolderInstall::failureAtEveryChange_data()
{
    addUserFileRows();
}

// A change that fails while the install runs: before every file is in, all is taken back at once and the
// downloads stay; after, the install stands and what is left of its cleaning up waits for the next start.
void tst_FolderInstall::failureAtEveryChange()
{
    QFETCH(Snapshot, userFiles);
    measure(userFiles);
    for (int k = 0; k < m_changes; ++k) {
        makeFolder();
        FolderInstall install(m_root);
        install.interruptAfter(k, FolderInstall::Interruption::Fail);
        const FolderInstall::Outcome outcome = install.install(InstallFiles);
        if (outcome == FolderInstall::Outcome::Failed) {
            QVERIFY2(folderSnapshot(m_root) == m_before, qPrintable(QString::number(k)));
            QVERIFY(install.failedPath().startsWith(m_root + u'/'));
            QCOMPARE(install.failedError(), EIO);
            continue;
        }
        QCOMPARE(outcome, FolderInstall::Outcome::Installed);
        for (auto it = InstallBytes.cbegin(); it != InstallBytes.cend(); ++it)
            QCOMPARE(fileBytes(path(it.key())), it.value().first);
        FolderInstall(m_root).recover();
        QVERIFY2(folderSnapshot(m_root) == m_new, qPrintable(QString::number(k)));
    }
}

void tst_FolderInstall::strayFilesAreNeverTaken_data()
{
    QTest::addColumn<QString>("stray");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("at a keeping name") << "Tavrin.old" << QByteArray("program 0");
    QTest::newRow("at a copy name") << "DB/ball.db.new" << QByteArray("draws 0");
}

// A file lying at a keeping or copy name (left by some earlier failure, or a user's) is not the install's: a stop
// at any point never puts it in the target's place, and neither the install nor a recovery replaces or removes it.
void tst_FolderInstall::strayFilesAreNeverTaken()
{
    QFETCH(QString, stray);
    QFETCH(QByteArray, bytes);
    for (int k = 1; k < m_changes; ++k) {
        makeFolder();
        QVERIFY(putInstallFile(path(stray), bytes));
        FolderInstall stopped(m_root);
        stopped.interruptAfter(k, FolderInstall::Interruption::Stop);
        QCOMPARE(stopped.install(InstallFiles), FolderInstall::Outcome::Stopped);
        QVERIFY2(fileBytes(path(stray)) == bytes, qPrintable(QString::number(k)));
        const FolderInstall::Recovery outcome = FolderInstall(m_root).recover();
        Snapshot expected = outcome == FolderInstall::Recovery::Completed ? m_new : m_old;
        expected.insert(stray, "644 " + bytes);
        QVERIFY2(folderSnapshot(m_root) == expected, qPrintable(QString::number(k)));
    }
}

void tst_FolderInstall::changedWhileCopied_data()
{
    QTest::addColumn<QString>("changed"); // just before the install comes to the database
    QTest::addColumn<bool>("removed");    // removed, not replaced
    QTest::addColumn<QString>("failed");
    QTest::addColumn<QString>("told");    // what the failure says, without the path
    QTest::newRow("the source") << "temp/t2" << false << "DB/ball.db.new" << "文件无法写入：";
    QTest::newRow("the old file") << "DB/ball.db" << false << "DB/ball.db.old" << "文件无法写入：";
    QTest::newRow("the source removed") << "temp/t2" << true << "temp/t2" << "文件无法读取（文件不存在）：";
}

// A source or an old file that is replaced after the journal took its digest would leave a copy no later start
// could prove the install's: the install fails at that copy and takes back everything, the copy included. No error
// of the system's explains it, and none is told; a source that went is told as a file that could not be read.
void tst_FolderInstall::changedWhileCopied()
{
    QFETCH(QString, changed);
    QFETCH(bool, removed);
    QFETCH(QString, failed);
    QFETCH(QString, told);
    FolderInstall install(m_root);
    const auto starting = [&](int i) {
        if (i != 1)
            return;
        if (removed) {
            QVERIFY(QFile::remove(path(changed)));
            return;
        }
        // Replaced as a settings file is saved: a new file renamed over the old one.
        QVERIFY(putInstallFile(path(QStringLiteral("replacement")), "draws 0"));
        QCOMPARE(std::rename(QFile::encodeName(path(QStringLiteral("replacement"))).constData(),
                             QFile::encodeName(path(changed)).constData()),
                 0);
    };
    QCOMPARE(install.install(InstallFiles, starting), FolderInstall::Outcome::Failed);
    QCOMPARE(install.failedPath(), path(failed));
    QCOMPARE(install.failureText(QStringLiteral("文件无法写入：")), told + path(failed));
    Snapshot expected = m_before;
    if (removed)
        expected.remove(changed);
    else
        expected.insert(changed, "644 draws 0");
    QCOMPARE(folderSnapshot(m_root), expected);
}

void tst_FolderInstall::writeRefusedByTheDisk_data()
{
    QTest::addColumn<int>("limit"); // the most bytes a file may reach; -1 for a byte short of the lock
    QTest::addColumn<QString>("failed");
    QTest::newRow("the lock") << -1 << "update.lock";
    QTest::newRow("the journal") << 200 << "update.journal.new";
    QTest::newRow("a copy") << 16 * 1024 << "DB/ball.db.new";
}

// A disk that refuses a write (here: a file past its size, as a full disk refuses it) fails the install at the
// file, with the system's cause, and everything is taken back.
void tst_FolderInstall::writeRefusedByTheDisk()
{
    QFETCH(int, limit);
    QFETCH(QString, failed);
    QVERIFY(putInstallFile(path(QStringLiteral("temp/t2")), QByteArray(64 * 1024, 'd')));
    m_before = folderSnapshot(m_root);
    if (limit < 0) {
        QLockFile probe(m_dir->filePath(QStringLiteral("probe.lock")));
        QVERIFY(probe.lock());
        limit = int(QFileInfo(m_dir->filePath(QStringLiteral("probe.lock"))).size()) - 1;
    }
    FolderInstall install(m_root);
    {
        const FileSizeLimit sizeLimit{rlim_t(limit)};
        QVERIFY(sizeLimit.isSet());
        QCOMPARE(install.install(InstallFiles), FolderInstall::Outcome::Failed);
    }
    QCOMPARE(install.failedPath(), path(failed));
    QCOMPARE(install.failedError(), EFBIG);
    QVERIFY(!install.failedReading());
    QCOMPARE(install.failureText(QStringLiteral("文件无法写入：")),
             QStringLiteral("文件无法写入（文件超过系统允许的大小）：") + path(failed));
    QCOMPARE(folderSnapshot(m_root), m_before);
}

void tst_FolderInstall::refusedBeforeAnyChange_data()
{
    QTest::addColumn<QList<InstallFile>>("files");
    QTest::addColumn<QString>("failed");
    QTest::addColumn<QString>("taken"); // a name the user's files hold with every numbered one after it
    QTest::addColumn<QString>("told");  // what the failure says, without the path
    const QString written = QStringLiteral("文件无法写入：");
    const InstallFile notes = installEntry(QStringLiteral("notes.txt"), QStringLiteral("temp/t3"));
    QTest::newRow("a folder's place") << QList<InstallFile>{notes, installEntry(QStringLiteral("DB"),
                                                                                QStringLiteral("temp/t1"))}
                                      << "DB" << QString() << QStringLiteral("文件无法写入（同名的文件夹已存在）：");
    QTest::newRow("a device's place") << QList<InstallFile>{installEntry(QStringLiteral("null"), {}, "x")} << "null"
                                      << QString() << QStringLiteral("文件无法写入（同名的不是普通文件）：");
    QTest::newRow("twice the same target") << QList<InstallFile>{notes, notes} << "notes.txt" << QString() << written;
    QTest::newRow("another's copy") << QList<InstallFile>{notes, installEntry(QStringLiteral("notes.txt.new"), {}, "x")}
                                    << "notes.txt.new" << QString() << written;
    QTest::newRow("the journal") << QList<InstallFile>{installEntry(QStringLiteral("update.journal"), {}, "x")}
                                 << "update.journal" << QString() << written;
    QTest::newRow("a target as a source")
        << QList<InstallFile>{notes, installEntry(QStringLiteral("x"), QStringLiteral("notes.txt"))} << "notes.txt"
        << QString() << written;
    QTest::newRow("leaves the folder") << QList<InstallFile>{installEntry(QStringLiteral("../x"),
                                                                          QStringLiteral("temp/t1"))}
                                       << "../x" << QString() << written;
    QTest::newRow("a source outside") << QList<InstallFile>{installEntry(QStringLiteral("x"),
                                                                         QStringLiteral("/etc/passwd"))}
                                      << "x" << QString() << written;
    QTest::newRow("a source missing") << QList<InstallFile>{notes, installEntry(QStringLiteral("x"),
                                                                                QStringLiteral("temp/none"))}
                                      << "temp/none" << QString() << QStringLiteral("文件无法读取（文件不存在）：");
    QTest::newRow("every copy name taken")
        << QList<InstallFile>{notes, installEntry(QStringLiteral("DB/ball.db"), QStringLiteral("temp/t2"))}
        << "DB/ball.db.old"
        << "DB/ball.db.old" << written;
}

void tst_FolderInstall::refusedBeforeAnyChange()
{
    QFETCH(QList<InstallFile>, files);
    QFETCH(QString, failed);
    QFETCH(QString, taken);
    QFETCH(QString, told);
    if (files.first().target == QLatin1String("null")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path(QStringLiteral("null"))));
        m_before = folderSnapshot(m_root);
    }
    if (!taken.isEmpty()) {
        QVERIFY(putInstallFile(path(taken), "mine"));
        for (int number = 1; number <= FolderInstall::FreeNameTries; ++number)
            QVERIFY(putInstallFile(path(taken + u'.' + QString::number(number)), "mine"));
        m_before = folderSnapshot(m_root);
    }
    FolderInstall install(m_root);
    QCOMPARE(install.install(files), FolderInstall::Outcome::Failed);
    QCOMPARE(install.failedPath(), path(failed));
    QCOMPARE(install.failureText(QStringLiteral("文件无法写入：")), told + path(failed));
    QCOMPARE(install.copyNamesTaken(), !taken.isEmpty());
    QCOMPARE(install.changes(), 0);
    QCOMPARE(folderSnapshot(m_root), m_before);
}

void tst_FolderInstall::unreadableJournal_data()
{
    QTest::addColumn<QString>("damage"); // done to the journal of an install stopped between its renames
    QTest::addColumn<QByteArray>("journal"); // what it is replaced with
    QTest::newRow("cut short") << "cut" << QByteArray();
    QTest::newRow("emptied") << "replace" << QByteArray();
    QTest::newRow("written over") << "replace" << QByteArray("\0\xff\xfe garbage \x81\x30{[", 16);
    QTest::newRow("not a journal") << "replace" << QByteArray("[程序信息]");
    QTest::newRow("unknown state") << "replace" << QByteArray(R"({"state":"done","files":[],"folders":[]})");
    QTest::newRow("a target outside") << "replace"
                                      << QByteArray(R"({"state":"undoing","files":[{"target":"../x","old":false}],)"
                                                    R"("folders":[]})");
    QTest::newRow("an absolute source") << "replace"
                                        << QByteArray(R"({"state":"staging","files":[{"target":"x",)"
                                                      R"("source":"/etc/passwd","old":false}],"folders":[]})");
    QTest::newRow("a folder with ..") << "replace"
                                      << QByteArray(R"({"state":"staging","files":[],"folders":["a/../.."]})");
}

// A journal that cannot be read is never followed: the start sets it aside under its own name and changes
// nothing else, once; the next start finds nothing to do, and an install goes ahead and brings the folder, which
// holds files of both versions, wholly to the new one. What the lost journal's install left at the names of its
// copies no later install can tell from a user's files: it stays.
void tst_FolderInstall::unreadableJournal()
{
    QFETCH(QString, damage);
    QFETCH(QByteArray, journal);
    // Stopped with the program new and the database old.
    int k = 1;
    for (;; ++k) {
        makeFolder();
        FolderInstall stopped(m_root);
        stopped.interruptAfter(k, FolderInstall::Interruption::Stop);
        QCOMPARE(stopped.install(InstallFiles), FolderInstall::Outcome::Stopped);
        if (fileBytes(path(QStringLiteral("Tavrin"))) == "program 2")
            break;
        QVERIFY(k < m_changes);
    }
    QCOMPARE(fileBytes(path(QStringLiteral("DB/ball.db"))), QByteArray("draws 1"));
    const QByteArray whole = fileBytes(path(QStringLiteral("update.journal")));
    QVERIFY(InstallJournal::fromBytes(whole));
    const QByteArray bytes = damage == QLatin1String("cut") ? whole.left(whole.size() / 2) : journal;
    QVERIFY(!InstallJournal::fromBytes(bytes));
    QVERIFY(putInstallFile(path(QStringLiteral("update.journal")), bytes));
    Snapshot setAside = folderSnapshot(m_root);
    setAside.insert(QStringLiteral("update.journal.damaged"), setAside.take(QStringLiteral("update.journal")));

    FolderInstall recovery(m_root);
    QCOMPARE(recovery.recover(), FolderInstall::Recovery::SetAside);
    QCOMPARE(recovery.setAsidePath(), path(QStringLiteral("update.journal.damaged")));
    QVERIFY(recovery.failedPath().isEmpty());
    QCOMPARE(folderSnapshot(m_root), setAside);
    QCOMPARE(FolderInstall(m_root).recover(), FolderInstall::Recovery::Nothing);
    QCOMPARE(folderSnapshot(m_root), setAside);

    FolderInstall install(m_root);
    QCOMPARE(install.install(InstallFiles), FolderInstall::Outcome::Installed);
    Snapshot expected = m_new;
    for (auto it = setAside.cbegin(); it != setAside.cend(); ++it) {
        if (it.key().endsWith(QLatin1String(".new")) || it.key().endsWith(QLatin1String(".old")) ||
            it.key() == QLatin1String("update.journal.damaged"))
            expected.insert(it.key(), it.value());
    }
    QVERIFY(expected.contains(QStringLiteral("Tavrin.old")));
    QCOMPARE(folderSnapshot(m_root), expected);
}

// A journal that never took its name was cut off while it was written, before the install's first change: it
// is removed, whatever it holds, and nothing is set aside.
void tst_FolderInstall::unreadableFreshJournal()
{
    QVERIFY(putInstallFile(path(QStringLiteral("update.journal.new")), R"({"state":"plac)"));
    QCOMPARE(FolderInstall(m_root).recover(), FolderInstall::Recovery::TakenBack);
    QCOMPARE(folderSnapshot(m_root), m_before);
}

void tst_FolderInstall::journalThatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"fifo", "link to a device", "folder"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// A pipe, a device or a folder at the journal's name is no journal an install wrote: the start sets it aside as one
// that cannot be read, without opening it, where a read would wait on the pipe for ever.
void tst_FolderInstall::journalThatIsNoFile()
{
    QFETCH(QString, kind);
    const QString journal = path(QStringLiteral("update.journal"));
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(journal));
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), journal));
    FolderInstall recovery(m_root);
    {
        const ReadWatchdog watchdog(journal);
        QCOMPARE(recovery.recover(), FolderInstall::Recovery::SetAside);
        QVERIFY2(!watchdog.fired(), "the pipe was opened");
    }
    QCOMPARE(recovery.setAsidePath(), path(QStringLiteral("update.journal.damaged")));
    QVERIFY(!QFileInfo::exists(journal) && !QFileInfo(journal).isSymLink());
    QCOMPARE(FolderInstall(m_root).recover(), FolderInstall::Recovery::Nothing);
}

void tst_FolderInstall::journalsSetAsideBeforeStay_data()
{
    QTest::addColumn<QStringList>("taken"); // the set-aside names something already stands at
    QTest::addColumn<QString>("setAside");  // empty: every name is taken
    const QString usual = QStringLiteral("update.journal.damaged");
    QTest::newRow("one set aside before") << QStringList{usual} << usual + QStringLiteral(".1");
    QTest::newRow("numbers with a gap")
        << QStringList{usual, usual + QStringLiteral(".1"), usual + QStringLiteral(".3")}
        << usual + QStringLiteral(".2");
    QTest::newRow("only a numbered one before") << QStringList{usual + QStringLiteral(".1")} << usual;
    QStringList every{usual};
    for (int number = 1; number <= FolderInstall::FreeNameTries; ++number)
        every << usual + u'.' + QString::number(number);
    QTest::newRow("every name taken") << every << QString();
}

// A journal that cannot be read takes the first of the set-aside names nothing stands at, so that no record set
// aside before is written over; with every name taken it stays where it is and the start says which name failed.
void tst_FolderInstall::journalsSetAsideBeforeStay()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, setAside);
    for (const QString& name : taken)
        QVERIFY(putInstallFile(path(name), "earlier record " + name.toUtf8()));
    QVERIFY(putInstallFile(path(QStringLiteral("update.journal")), "cut"));
    Snapshot expected = folderSnapshot(m_root);
    if (!setAside.isEmpty())
        expected.insert(setAside, expected.take(QStringLiteral("update.journal")));

    FolderInstall recovery(m_root);
    const FolderInstall::Recovery outcome = recovery.recover();
    QCOMPARE(folderSnapshot(m_root), expected);
    if (setAside.isEmpty()) {
        QCOMPARE(outcome, FolderInstall::Recovery::Failed);
        QCOMPARE(recovery.failedPath(), path(QStringLiteral("update.journal.damaged")));
        return;
    }
    QCOMPARE(outcome, FolderInstall::Recovery::SetAside);
    QCOMPARE(recovery.setAsidePath(), path(setAside));
    QStringList present = taken << setAside;
    present.sort();
    QStringList journals = recovery.setAsideJournals();
    journals.sort();
    QCOMPARE(journals, present);
}

bool tst_FolderInstall::stopAt(const QString& point)
{
    for (int k = 1; k < m_changes; ++k) {
        makeFolder();
        FolderInstall stopped(m_root);
        stopped.interruptAfter(k, FolderInstall::Interruption::Stop);
        if (stopped.install(InstallFiles) != FolderInstall::Outcome::Stopped)
            return false;
        const bool copied = QFile::exists(path(QStringLiteral("Tavrin.new")));
        const bool programIn = fileBytes(path(QStringLiteral("Tavrin"))) == "program 2" &&
                               fileBytes(path(QStringLiteral("DB/ball.db"))) == "draws 1";
        if ((point == QLatin1String("copying") && journalState() == QLatin1String("staging") && copied) ||
            (point == QLatin1String("placing") && journalState() == QLatin1String("placing") && copied) ||
            (point == QLatin1String("program in") && programIn))
            return true;
    }
    return false;
}

QString tst_FolderInstall::journalState()
{
    const QJsonDocument journal = QJsonDocument::fromJson(fileBytes(path(QStringLiteral("update.journal"))));
    return journal.object().value(QStringLiteral("state")).toString();
}

void tst_FolderInstall::journalNotBorneOutByTheFolder_data()
{
    QTest::addColumn<QString>("stop");       // where the install was stopped (see stopAt), or "" for none
    QTest::addColumn<QString>("edit");       // done to its journal
    QTest::addColumn<QByteArray>("journal"); // written as it is, without an install
    QTest::addColumn<Snapshot>("files");     // put in the folder afterwards; a name ending in "/" is an empty folder
    const QByteArray otherProgram = R"({"state":"undoing","files":[{"target":"UserSet/Areas.txt","old":false,)"
                                    R"("source":"UserSet/Matrix.txt"}],"folders":["UserSet"]})";
    const Snapshot otherFiles{{"UserSet/Areas.txt", "areas"}, {"UserSet/Matrix.txt", "matrix"}};
    QTest::newRow("another target") << "program in"
                                    << "another target" << QByteArray() << Snapshot{{"UserSet/Areas.txt", "areas"}};
    QTest::newRow("another program's files") << ""
                                             << "" << otherProgram << otherFiles;
    // Only the target, which is there, is not what the install can have left.
    const QByteArray otherWithDigest = R"({"state":"undoing","files":[{"target":"UserSet/Areas.txt","old":false,)"
                                       R"("newSha256":")" +
                                       sha256Hex("matrix").toLatin1() +
                                       R"(","source":"UserSet/Matrix.txt"}],"folders":["UserSet"]})";
    QTest::newRow("another program's files, with a digest") << ""
                                                            << "" << otherWithDigest << otherFiles;
    QTest::newRow("an older install's, copies being made") << "copying"
                                                           << "no digests" << QByteArray() << Snapshot();
    QTest::newRow("an older install's, program in") << "program in"
                                                    << "no digests" << QByteArray() << Snapshot();
    QTest::newRow("a copy changed") << "program in"
                                    << "" << QByteArray() << Snapshot{{"DB/ball.db.new", "draws 3"}};
    QTest::newRow("a kept old file changed") << "program in"
                                             << "" << QByteArray() << Snapshot{{"Tavrin.old", "program 0"}};
    QTest::newRow("a target changed") << "copying"
                                      << "" << QByteArray() << Snapshot{{"DB/ball.db", "draws 0"}};
    QTest::newRow("a new file's place taken") << "program in"
                                              << "" << QByteArray() << Snapshot{{"add/on/notes.txt", "mine"}};
    QTest::newRow("a source changed") << "program in"
                                      << "" << QByteArray() << Snapshot{{"temp/t2", "draws 0"}};
    QTest::newRow("a folder without a target") << "copying"
                                               << "another folder" << QByteArray() << Snapshot{{"UserSet/", ""}};
    // A copy name recorded for the database that is no name an install gives its copy: the notes beside it.
    QTest::newRow("a copy named apart from its target") << "placing"
                                                        << "copy named apart" << QByteArray() << Snapshot();
}

// A journal that the folder does not bear out (edited by hand, restored from a backup, brought from another
// folder, or written by an older install that kept no digests) is never followed: no file is put back, carried
// in or removed, and it is set aside as a damaged one is, once.
void tst_FolderInstall::journalNotBorneOutByTheFolder()
{
    QFETCH(QString, stop);
    QFETCH(QString, edit);
    QFETCH(QByteArray, journal);
    QFETCH(Snapshot, files);
    if (stop.isEmpty())
        QVERIFY(putInstallFile(path(QStringLiteral("update.journal")), journal));
    else
        QVERIFY(stopAt(stop));
    const QByteArray written = fileBytes(path(QStringLiteral("update.journal")));
    QVERIFY(InstallJournal::fromBytes(written));
    if (edit == QLatin1String("another target")) {
        journal = editedJournal(written, [](QJsonObject& object) {
            editFiles(object, [](QJsonObject& file) {
                if (file.value(QStringLiteral("target")) == QLatin1String("DB/ball.db"))
                    file.insert(QStringLiteral("target"), QStringLiteral("UserSet/Areas.txt"));
            });
        });
    } else if (edit == QLatin1String("no digests")) {
        journal = editedJournal(written, [](QJsonObject& object) {
            editFiles(object, [](QJsonObject& file) {
                file.remove(QStringLiteral("newSha256"));
                file.remove(QStringLiteral("oldSha256"));
            });
        });
    } else if (edit == QLatin1String("copy named apart")) {
        QVERIFY(
            putInstallFile(path(QStringLiteral("DB/notes.txt")), fileBytes(path(QStringLiteral("DB/ball.db.new")))));
        QVERIFY(QFile::remove(path(QStringLiteral("DB/ball.db.new"))));
        journal = editedJournal(written, [](QJsonObject& object) {
            editFiles(object, [](QJsonObject& file) {
                if (file.value(QStringLiteral("target")) == QLatin1String("DB/ball.db"))
                    file.insert(QStringLiteral("newPath"), QStringLiteral("DB/notes.txt"));
            });
        });
    } else if (edit == QLatin1String("another folder")) {
        journal = editedJournal(written, [](QJsonObject& object) {
            QJsonArray folders = object.value(QStringLiteral("folders")).toArray();
            folders.append(QStringLiteral("UserSet"));
            object.insert(QStringLiteral("folders"), folders);
        });
    } else {
        journal = written;
    }
    QVERIFY(InstallJournal::fromBytes(journal));
    QVERIFY(putInstallFile(path(QStringLiteral("update.journal")), journal));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.key().endsWith(u'/'))
            QVERIFY(QDir(m_root).mkpath(it.key()));
        else
            QVERIFY(putInstallFile(path(it.key()), it.value()));
    }
    Snapshot setAside = folderSnapshot(m_root);
    setAside.insert(QStringLiteral("update.journal.damaged"), setAside.take(QStringLiteral("update.journal")));

    FolderInstall recovery(m_root);
    QCOMPARE(recovery.recover(), FolderInstall::Recovery::SetAside);
    QCOMPARE(folderSnapshot(m_root), setAside);
    QCOMPARE(FolderInstall(m_root).recover(), FolderInstall::Recovery::Nothing);
    QCOMPARE(folderSnapshot(m_root), setAside);
}

void tst_FolderInstall::journalOfEachStateIsFollowed_data()
{
    QTest::addColumn<QString>("stop"); // see stopAt
    // Its journal then says the old files are being put back, as after a rename that failed.
    QTest::addColumn<bool>("undoing");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("carried"); // through to the new version, else taken back
    QTest::newRow("copies being made") << "copying" << false << "staging" << false;
    QTest::newRow("every copy made") << "placing" << false << "placing" << false;
    QTest::newRow("program in") << "program in" << false << "placing" << true;
    QTest::newRow("program in, being taken back") << "program in" << true << "undoing" << false;
}

// A journal of each state that the folder bears out is followed, also after a recovery stopped at any change.
void tst_FolderInstall::journalOfEachStateIsFollowed()
{
    QFETCH(QString, stop);
    QFETCH(bool, undoing);
    QFETCH(QString, state);
    QFETCH(bool, carried);
    const auto prepare = [&] {
        QVERIFY(stopAt(stop));
        if (undoing) {
            const QByteArray journal =
                editedJournal(fileBytes(path(QStringLiteral("update.journal"))), [](QJsonObject& object) {
                    object.insert(QStringLiteral("state"), QStringLiteral("undoing"));
                });
            QVERIFY(putInstallFile(path(QStringLiteral("update.journal")), journal));
        }
        QCOMPARE(journalState(), state);
    };
    prepare();
    const Snapshot atStop = folderSnapshot(m_root);
    const FolderInstall::Recovery outcome =
        carried ? FolderInstall::Recovery::Completed : FolderInstall::Recovery::TakenBack;
    FolderInstall recovery(m_root);
    QCOMPARE(recovery.recover(), outcome);
    QCOMPARE(folderSnapshot(m_root), carried ? m_new : m_old);
    QVERIFY(recovery.changes() > 0);
    for (int j = 0; j < recovery.changes(); ++j) {
        prepare();
        QCOMPARE(folderSnapshot(m_root), atStop);
        FolderInstall stopped(m_root);
        stopped.interruptAfter(j, FolderInstall::Interruption::Stop);
        QCOMPARE(stopped.recover(), FolderInstall::Recovery::Stopped);
        verifyTargetsWhole();
        QCOMPARE(FolderInstall(m_root).recover(), outcome);
        QVERIFY2(folderSnapshot(m_root) == (carried ? m_new : m_old), qPrintable(QString::number(j)));
    }
}

void tst_FolderInstall::journalRecordsTheCopyNamesTaken_data()
{
    QTest::addColumn<Snapshot>("userFiles"); // a name ending in "/" is a folder
    QTest::addColumn<QStringList>("names");  // recorded in the journal, "target key name"
    QTest::newRow("a plain folder") << Snapshot() << QStringList();
    QTest::newRow("the user's files at copy names")
        << UserFilesAtCopyNames << QStringList{"Tavrin newPath Tavrin.new.1", "DB/ball.db oldPath DB/ball.db.old.1"};
    QTest::newRow("numbered names taken too")
        << Snapshot{{"Tavrin.new", "mine"}, {"Tavrin.new.1", "mine too"}, {"Tavrin.new.2/", ""}}
        << QStringList{"Tavrin newPath Tavrin.new.3"};
}

// The journal names a copy only where the usual name was taken, with the first numbered name no file or folder
// holds; in a folder without such files it is written as it always was.
void tst_FolderInstall::journalRecordsTheCopyNamesTaken()
{
    QFETCH(Snapshot, userFiles);
    QFETCH(QStringList, names);
    for (auto it = userFiles.cbegin(); it != userFiles.cend(); ++it) {
        if (it.key().endsWith(u'/'))
            QVERIFY(QDir(m_root).mkpath(it.key()));
        else
            QVERIFY(putInstallFile(path(it.key()), it.value()));
    }
    FolderInstall stopped(m_root);
    stopped.interruptAfter(3, FolderInstall::Interruption::Stop);
    QCOMPARE(stopped.install(InstallFiles), FolderInstall::Outcome::Stopped);
    const QByteArray journal = fileBytes(path(QStringLiteral("update.journal")));
    QStringList recorded;
    for (const QJsonValue& value : QJsonDocument::fromJson(journal).object().value(QStringLiteral("files")).toArray()) {
        const QJsonObject file = value.toObject();
        for (const QString& key : {QStringLiteral("newPath"), QStringLiteral("oldPath")}) {
            if (file.contains(key))
                recorded << file.value(QStringLiteral("target")).toString() + u' ' + key + u' ' +
                                file.value(key).toString();
        }
    }
    QCOMPARE(recorded, names);
    const std::optional<InstallJournal> read = InstallJournal::fromBytes(journal);
    QVERIFY(read);
    QCOMPARE(read->toBytes(), journal);
}

void tst_FolderInstall::runningInstallIsLeftAlone()
{
    FolderInstall stopped(m_root);
    stopped.interruptAfter(m_changes / 2, FolderInstall::Interruption::Stop);
    QCOMPARE(stopped.install(InstallFiles), FolderInstall::Outcome::Stopped);
    const Snapshot atStop = folderSnapshot(m_root);
    QLockFile running(path(QStringLiteral("update.lock")));
    QVERIFY(running.tryLock(0));
    FolderInstall recovery(m_root);
    recovery.setLockWait(0);
    QCOMPARE(recovery.recover(), FolderInstall::Recovery::Busy);
    running.unlock();
    QCOMPARE(folderSnapshot(m_root), atStop);
}

// An updater killed in the middle leaves its lock behind: the next start takes it over.
void tst_FolderInstall::lockOfAnEndedProcessIsTakenOver()
{
    FolderInstall stopped(m_root);
    stopped.interruptAfter(m_changes / 2, FolderInstall::Interruption::Stop);
    QCOMPARE(stopped.install(InstallFiles), FolderInstall::Outcome::Stopped);
    QProcess child;
    child.start(QStringLiteral(SINGLEINSTANCE_CHILD), {path(QStringLiteral("update.lock")), QStringLiteral("lockdie")});
    QVERIFY(child.waitForFinished(ArrivalWaitMs));
    QCOMPARE(child.exitCode(), 3);
    QVERIFY(QFile::exists(path(QStringLiteral("update.lock"))));
    FolderInstall recovery(m_root);
    recovery.setLockWait(0);
    const FolderInstall::Recovery outcome = recovery.recover();
    QVERIFY(outcome == FolderInstall::Recovery::Completed || outcome == FolderInstall::Recovery::TakenBack);
    QCOMPARE(folderSnapshot(m_root), outcome == FolderInstall::Recovery::Completed ? m_new : m_old);
}

void tst_FolderInstall::locksOfEndedProcessesAreRemoved_data()
{
    QTest::addColumn<QStringList>("locks"); // each left by a process that ended while it held it
    QTest::addColumn<bool>("installLeft");  // an install stopped halfway waits for the start
    QTest::newRow("the lock") << QStringList{"update.lock"} << false;
    QTest::newRow("the lock's removal lock") << QStringList{"update.lock.rmlock"} << false;
    QTest::newRow("both") << QStringList{"update.lock", "update.lock.rmlock"} << false;
    // A recovery killed while it took over a dead install's lock, after removing that lock.
    QTest::newRow("the lock's removal lock, an install left") << QStringList{"update.lock.rmlock"} << true;
    QTest::newRow("both, an install left") << QStringList{"update.lock", "update.lock.rmlock"} << true;
}

// Killed while it held the folder, an install or a recovery leaves its lock, or Qt's lock for removing a stale
// one: the next start removes them, and nothing else, whether or not it has an install to recover first.
void tst_FolderInstall::locksOfEndedProcessesAreRemoved()
{
    QFETCH(QStringList, locks);
    QFETCH(bool, installLeft);
    if (installLeft) {
        FolderInstall stopped(m_root);
        stopped.interruptAfter(m_changes / 2, FolderInstall::Interruption::Stop);
        QCOMPARE(stopped.install(InstallFiles), FolderInstall::Outcome::Stopped);
    }
    for (const QString& lock : locks) {
        QProcess child;
        child.start(QStringLiteral(SINGLEINSTANCE_CHILD), {path(lock), QStringLiteral("lockdie")});
        QVERIFY(child.waitForFinished(ArrivalWaitMs));
        QCOMPARE(child.exitCode(), 3);
        QVERIFY(QFile::exists(path(lock)));
    }
    FolderInstall recovery(m_root);
    recovery.setLockWait(0);
    const FolderInstall::Recovery outcome = recovery.recover();
    if (!installLeft) {
        QCOMPARE(outcome, FolderInstall::Recovery::Nothing);
        QCOMPARE(folderSnapshot(m_root), m_before);
        return;
    }
    QVERIFY(outcome == FolderInstall::Recovery::Completed || outcome == FolderInstall::Recovery::TakenBack);
    QCOMPARE(folderSnapshot(m_root), outcome == FolderInstall::Recovery::Completed ? m_new : m_old);
}

// A lock that a live process holds stays, and the folder with it.
void tst_FolderInstall::liveLocksStay()
{
    for (const QString& name : {QStringLiteral("update.lock"), QStringLiteral("update.lock.rmlock")}) {
        QLockFile running(path(name));
        QVERIFY(running.tryLock(0));
        const Snapshot held = folderSnapshot(m_root);
        FolderInstall recovery(m_root);
        recovery.setLockWait(0);
        QCOMPARE(recovery.recover(), FolderInstall::Recovery::Nothing);
        QCOMPARE(folderSnapshot(m_root), held);
        QVERIFY(held.contains(name));
    }
}

// Qt's lock for removing a stale lock, held by a live process, stays through a start that recovers an install.
void tst_FolderInstall::liveRemovalLockOutlastsARecovery()
{
    FolderInstall stopped(m_root);
    stopped.interruptAfter(m_changes / 2, FolderInstall::Interruption::Stop);
    QCOMPARE(stopped.install(InstallFiles), FolderInstall::Outcome::Stopped);
    QLockFile running(path(QStringLiteral("update.lock.rmlock")));
    QVERIFY(running.tryLock(0));
    const QByteArray held = folderSnapshot(m_root).value(QStringLiteral("update.lock.rmlock"));
    FolderInstall recovery(m_root);
    recovery.setLockWait(0);
    const FolderInstall::Recovery outcome = recovery.recover();
    QVERIFY(outcome == FolderInstall::Recovery::Completed || outcome == FolderInstall::Recovery::TakenBack);
    Snapshot expected = outcome == FolderInstall::Recovery::Completed ? m_new : m_old;
    expected.insert(QStringLiteral("update.lock.rmlock"), held);
    QCOMPARE(folderSnapshot(m_root), expected);
}

TAVRIN_TEST_GUILESS_MAIN(tst_FolderInstall)
#include "tst_FolderInstall.moc"
