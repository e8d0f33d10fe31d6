/*
 * Checks installFiles against a fresh temporary program folder. init runs before each test and
 * gives the folder an old program (mode 0750), an old database (0600) and four downloads in temp.
 * One test installs all four items and checks their contents, their modes, the order of the start
 * callback and that nothing else is left behind. The other makes an item fail and checks that
 * every step taken before it is undone, including when the database is replaced during the
 * install.
 */
#include "tests/support/TestMain.h"
#include "updater/installFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <sys/stat.h>

namespace {

// An item from source to target, with its third member left empty.
InstallItem fileItem(const QString& source, const QString& target)
{
    return InstallItem{source, target, {}};
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as "<missing>", so a missing file fails its comparison
// instead of matching empty content.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Keeps the permission bits together with setuid, setgid and sticky, and masks off the file type:
// a regular file of st_mode 0100750 gives 0750. Returns -1 when stat fails, which no expected mode
// equals.
int modeOf(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Every file and folder under root, relative, sorted.
QStringList contents(const QString& root)
{
    QStringList found;
    // Hidden entries are listed too, so a leftover whose name starts with a dot still changes the
    // list.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next());
    // Sorting makes the comparisons independent of the order the iterator walks in.
    found.sort();
    return found;
}

} // namespace

class tst_installFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void allFilesGoInPlace();
    void aFailureUndoesEverything();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
};

void tst_installFiles::init()
{
    // Assigning a new dir deletes the previous one, so each test starts from the same files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The trailing slash lets every path below be built by plain concatenation.
    m_root = m_dir->path() + u'/';
    QVERIFY(QDir(m_root).mkpath(QStringLiteral("temp")));
    QVERIFY(QDir(m_root).mkpath(QStringLiteral("DB")));
    QVERIFY(writeFile(m_root + QStringLiteral("Tavrin"), "old program"));
    QVERIFY(::chmod(QFile::encodeName(m_root + QStringLiteral("Tavrin")).constData(), 0750) == 0);
    QVERIFY(writeFile(m_root + QStringLiteral("DB/ball.db"), "old draws"));
    QVERIFY(::chmod(QFile::encodeName(m_root + QStringLiteral("DB/ball.db")).constData(), 0600) == 0);
    for (const char* name : {"t1", "t2", "t3", "t4"})
        QVERIFY(writeFile(m_root + QStringLiteral("temp/") + QLatin1String(name), QByteArray("new ") + name));
}

void tst_installFiles::allFilesGoInPlace()
{
    QStringList started;
    const QList<InstallItem> items{
        fileItem(m_root + QStringLiteral("temp/t1"), m_root + QStringLiteral("Tavrin")),
        fileItem(m_root + QStringLiteral("temp/t2"), m_root + QStringLiteral("DB/ball.db")),
        fileItem(m_root + QStringLiteral("temp/t3"), m_root + QStringLiteral("add/on/notes.txt")),
        fileItem(m_root + QStringLiteral("temp/t4"), m_root + QStringLiteral("Morvane"))};
    QString failed;
    FolderInstall folder(m_root);
    // The callback gets each item's index as that item starts; all four are expected, in order.
    QCOMPARE(installFiles(folder, items, &failed, [&](int i) { started << QString::number(i); }),
             FolderInstall::Outcome::Installed);
    QCOMPARE(failed, QString());
    QCOMPARE(started, (QStringList{"0", "1", "2", "3"}));
    QCOMPARE(readFile(m_root + QStringLiteral("Tavrin")), QByteArray("new t1"));
    QCOMPARE(readFile(m_root + QStringLiteral("DB/ball.db")), QByteArray("new t2"));
    QCOMPARE(readFile(m_root + QStringLiteral("add/on/notes.txt")), QByteArray("new t3"));
    QCOMPARE(readFile(m_root + QStringLiteral("Morvane")), QByteArray("new t4"));
    // Old files keep their permissions; a new file is readable by all, a new program runnable.
    QCOMPARE(modeOf(m_root + QStringLiteral("Tavrin")), 0750);
    QCOMPARE(modeOf(m_root + QStringLiteral("DB/ball.db")), 0600);
    QCOMPARE(modeOf(m_root + QStringLiteral("add/on/notes.txt")), 0644);
    QCOMPARE(modeOf(m_root + QStringLiteral("Morvane")), 0755);
    // No copy, kept file or download is left.
    QCOMPARE(contents(m_root),
             (QStringList{"DB", "DB/ball.db", "Morvane", "Tavrin", "add", "add/on", "add/on/notes.txt", "temp"}));
}

void tst_installFiles::aFailureUndoesEverything()
{
    // The third item targets an existing folder, so the install fails there, after the program and
    // the new file have already gone in.
    QVERIFY(QDir(m_root).mkpath(QStringLiteral("folder")));
    // Taken after the folder is made and with the downloads present, so the comparison below also
    // shows that the downloads stay.
    const QStringList before = contents(m_root);
    const QList<InstallItem> items{
        fileItem(m_root + QStringLiteral("temp/t1"), m_root + QStringLiteral("Tavrin")),
        fileItem(m_root + QStringLiteral("temp/t3"), m_root + QStringLiteral("add/on/notes.txt")),
        fileItem(m_root + QStringLiteral("temp/t2"), m_root + QStringLiteral("folder")),
        fileItem(m_root + QStringLiteral("temp/t4"), m_root + QStringLiteral("DB/ball.db"))};
    QString failed;
    FolderInstall folder(m_root);
    QCOMPARE(installFiles(folder, items, &failed), FolderInstall::Outcome::Failed);
    QCOMPARE(failed, m_root + QStringLiteral("folder"));
    QCOMPARE(readFile(m_root + QStringLiteral("Tavrin")), QByteArray("old program"));
    QCOMPARE(modeOf(m_root + QStringLiteral("Tavrin")), 0750);
    QCOMPARE(readFile(m_root + QStringLiteral("DB/ball.db")), QByteArray("old draws"));
    // The made folders and every copy are gone; the downloads stay for a later try.
    QCOMPARE(contents(m_root), before);

    // A failure while an old file is kept aside takes back the copies made so far. The user's folder at the usual
    // keeping name stays: the old file is kept beside it under a numbered name.
    QVERIFY(QDir().rmdir(m_root + QStringLiteral("folder")));
    // A non-empty folder takes up the usual keeping name and must survive the failed install.
    QVERIFY(QDir(m_root).mkpath(QStringLiteral("DB/ball.db.old/mine")));
    const QStringList blocked = contents(m_root);
    // The database is saved anew just before the install comes to it, so that what it would keep is not the old
    // file it took the digest of.
    const auto savedAnew = [&](int i) {
        // Index 3 is the last item, the database. rename swaps in the new content as a single
        // step, so the install never sees a half-written file.
        if (i == 3) {
            QVERIFY(writeFile(m_root + QStringLiteral("saved"), "saved draws"));
            QCOMPARE(std::rename(QFile::encodeName(m_root + QStringLiteral("saved")).constData(),
                                 QFile::encodeName(m_root + QStringLiteral("DB/ball.db")).constData()),
                     0);
        }
    };
    QCOMPARE(installFiles(folder, items, &failed, savedAnew), FolderInstall::Outcome::Failed);
    // The failure is reported at the numbered keeping name, not at the folder that blocks the
    // usual one.
    QCOMPARE(failed, m_root + QStringLiteral("DB/ball.db.old.1"));
    QCOMPARE(readFile(m_root + QStringLiteral("Tavrin")), QByteArray("old program"));
    // The database saved during the install is left as it was saved, not rolled back to the old
    // draws.
    QCOMPARE(readFile(m_root + QStringLiteral("DB/ball.db")), QByteArray("saved draws"));
    // Besides the saved database, only the blocking folder added earlier differs from the starting
    // layout.
    QCOMPARE(contents(m_root), blocked);
}

TAVRIN_TEST_GUILESS_MAIN(tst_installFiles)
#include "tst_installFiles.moc"
