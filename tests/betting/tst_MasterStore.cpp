/*
 * Tests MasterStore, which keeps formula texts in an SQLite table named master, keyed by three
 * integers, and reads and writes them through open, find, commit, keys and remove. Each test gets
 * its own database file in a temporary directory, most often built by databaseWith. Some tests
 * then work on that file through Probe, a second connection, to plant rows, leave out the text
 * column or hold an exclusive lock. The tests pin down error texts that name the file, keys listed
 * in ascending order, a commit collapsing duplicate rows, text stored byte for byte, and how a
 * statement waits on a lock, calling the busy notice and breath callbacks around its short waits.
 */
#include "betting/cast/MasterStore.h"
#include "tests/support/DatabaseLock.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Three CRLF-joined lines, so a committed formula can be told apart from the key text that
// databaseWith stores.
const QString Formula = QStringLiteral("1 2 3 4 5 6\r\n1 2 3 4 5 7\r\n1 2 3 4 6 7");
// A lock another program holds past the wait, as the user is told it: the file, then the draw database's text.
const QString LockedError = QStringLiteral("矩阵公式文件出错：%1\r\n\r\n数据库正被其他程序使用，请关闭该程序后重试。");

// Runs statements on a connection of its own, beside the store under test.
class Probe
{
public:
    // SQLite creates the file when it does not exist, which
    // tableWithoutFormulaColumnFailsEveryStatement relies on to build its own table; the result of
    // open is not checked, so exec and rows simply fail on a bad path.
    explicit Probe(const QString& path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        db.setDatabaseName(path);
        db.open();
    }
    ~Probe()
    {
        // The connection is closed and no handle is held past this statement, so removeDatabase
        // finds the connection unused.
        QSqlDatabase::database(QStringLiteral("probe")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    }
    bool exec(const QString& text)
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("probe")));
        return q.exec(text);
    }
    int rows()
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("probe")));
        // Gives -1 when the count query fails, for example with no master table, so a failure is
        // never mistaken for an empty table.
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM master")) && q.next() ? q.value(0).toInt() : -1;
    }
};

} // namespace

class tst_MasterStore : public QObject
{
    Q_OBJECT

private:
    // Each call yields a new name (master1.db, master2.db, ...), so no two databases in a run
    // share a file; the file itself is not created here.
    QString newPath() { return m_dir.filePath(QStringLiteral("master%1.db").arg(++m_files)); }
    // A fresh database holding the given keys, each with a text naming it.
    QString databaseWith(const std::vector<MasterKey>& keys)
    {
        const QString path = newPath();
        MasterStore store;
        // Passing true is what lets open make a new file; missingFileIsNotCreated shows that open
        // without it refuses a missing file.
        if (!store.open(path, true))
            qFatal("%s", qPrintable(store.lastError()));
        for (const MasterKey& key : keys)
            if (!store.commit(key, masterKeyText(key)))
                qFatal("%s", qPrintable(store.lastError()));
        return path;
    }

    QTemporaryDir m_dir;
    int m_files = 0;

private slots:
    void keyText() { QCOMPARE(masterKeyText({10, 6, 5}), QStringLiteral("(选择=10) (选中=6) (保中=5)")); }

    void missingFileIsNotCreated()
    {
        const QString path = newPath();
        MasterStore store;
        // With the default second argument, open must fail on an absent file, leave the store
        // closed, put the path in the error and create nothing.
        QVERIFY(!store.open(path));
        QVERIFY(!store.isOpen());
        QVERIFY(store.lastError().contains(path));
        QVERIFY(!QFile::exists(path));
    }

    void damagedFileNamesTheFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        // SQLite treats an empty file as a new empty database, so the empty row checks that the
        // store rejects it itself, with the same prefix and path as for a file of plain text.
        QTest::newRow("not a database") << QByteArray("this is no database, only text\n").repeated(200);
        QTest::newRow("empty") << QByteArray();
    }
    void damagedFileNamesTheFile()
    {
        QFETCH(QByteArray, content);
        const QString path = newPath();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        MasterStore store;
        QVERIFY(!store.open(path));
        QVERIFY2(store.lastError().startsWith(QStringLiteral("矩阵公式文件出错：") + path),
                 qPrintable(store.lastError()));
    }

    // The table has the key columns but no text column, so open succeeds and only the statements
    // fail, each naming the path.
    void tableWithoutFormulaColumnFailsEveryStatement()
    {
        const QString path = newPath();
        {
            Probe probe(path);
            QVERIFY(probe.exec(QStringLiteral("CREATE TABLE master (选择 INTEGER, 选中 INTEGER, 保中 INTEGER)")));
            QVERIFY(probe.exec(QStringLiteral("INSERT INTO master VALUES (10, 6, 5)")));
        }
        // The Probe's scope has ended by now, so its connection is gone before the store opens the
        // file.
        MasterStore store;
        QVERIFY(store.open(path));
        QString text;
        QVERIFY(!store.find({10, 6, 5}, text));
        QVERIFY(store.lastError().contains(path));
        QVERIFY(!store.commit({10, 6, 5}, Formula));
        QVERIFY(store.lastError().contains(path));
    }

    void commitFindAndOrderedKeys()
    {
        // The keys go in out of order so that keys() must sort on all three integers; the
        // committed {11, 6, 6} must land between {10, 6, 5} and {12, 5, 4}.
        const QString path = databaseWith({{12, 5, 4}, {10, 6, 5}, {10, 4, 4}, {10, 6, 4}, {9, 6, 5}});
        MasterStore store;
        QVERIFY(store.open(path));
        QVERIFY(store.commit({11, 6, 6}, Formula));
        std::vector<MasterKey> keys;
        QVERIFY(store.keys(keys));
        const std::vector<MasterKey> ordered{{9, 6, 5}, {10, 4, 4}, {10, 6, 4}, {10, 6, 5}, {11, 6, 6}, {12, 5, 4}};
        QVERIFY(keys == ordered);
        QString text;
        QVERIFY(store.find({11, 6, 6}, text));
        QCOMPARE(text, Formula);
        QVERIFY(store.find({10, 6, 4}, text));
        QCOMPARE(text, masterKeyText({10, 6, 4}));
        // A miss must leave text untouched and lastError empty, which is how a caller tells a
        // missing key from an error.
        text = QStringLiteral("unchanged");
        QVERIFY(!store.find({11, 6, 5}, text));
        QVERIFY(store.lastError().isEmpty());
        QCOMPARE(text, QStringLiteral("unchanged"));
    }

    void commitReplacesTheKeysFormula()
    {
        const QString path = databaseWith({{10, 6, 5}, {10, 6, 4}, {11, 6, 5}});
        {
            // A database made elsewhere may hold a key twice; a commit leaves one row of it.
            Probe probe(path);
            // The positional insert assumes four columns, the three key integers and then the
            // text.
            QVERIFY(probe.exec(QStringLiteral("INSERT INTO master VALUES (10, 6, 5, 'again')")));
        }
        MasterStore store;
        QVERIFY(store.open(path));
        QVERIFY(store.commit({10, 6, 5}, Formula));
        std::vector<MasterKey> keys;
        QVERIFY(store.keys(keys));
        // Three keys rather than four, because committing {10, 6, 5} removed both of its earlier
        // rows, the 'again' duplicate included.
        QCOMPARE(keys.size(), size_t(3));
        QString text;
        QVERIFY(store.find({10, 6, 5}, text));
        QCOMPARE(text, Formula);
        QVERIFY(store.find({10, 6, 4}, text));
        QCOMPARE(text, masterKeyText({10, 6, 4}));
    }

    void textStoredVerbatim_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quote") << QStringLiteral("1 2 3 4 5 6'\r\n1 2 3 4 5 7");
        QTest::newRow("two quotes") << QStringLiteral("'' 1 2 3 4 5 6 ''");
        // The text must be bound rather than spliced into the SQL; otherwise this row would end
        // the statement and drop the table.
        QTest::newRow("statement") << QStringLiteral("x'); DROP TABLE master; --");
        QTest::newRow("blanks and breaks") << QStringLiteral("  1 2 3 4 5 6  \r\n\r\n\t7 8 9 10 11 12\n");
        QTest::newRow("chinese") << QStringLiteral("红球 1 2 3 4 5 6，保中");
    }
    void textStoredVerbatim()
    {
        QFETCH(QString, text);
        const QString path = databaseWith({{9, 6, 5}});
        {
            // The first store is destroyed before the reopen, so find reads what actually reached
            // the file.
            MasterStore store;
            QVERIFY(store.open(path));
            QVERIFY2(store.commit({10, 6, 5}, text), qPrintable(store.lastError()));
        }
        MasterStore again;
        QVERIFY(again.open(path));
        QString stored;
        QVERIFY(again.find({10, 6, 5}, stored));
        QCOMPARE(stored, text);
        std::vector<MasterKey> keys;
        QVERIFY(again.keys(keys));
        // Two keys: the seeded {9, 6, 5} and the newly committed {10, 6, 5}.
        QCOMPARE(keys.size(), size_t(2));
    }

    void removeSelectsByAllThreeIntegers()
    {
        const QString path =
            databaseWith({{10, 6, 5}, {10, 6, 4}, {10, 5, 5}, {11, 6, 5}, {12, 4, 4}, {12, 5, 4}, {20, 6, 5}});
        MasterStore store;
        QVERIFY(store.open(path));
        for (const MasterKey& key : {MasterKey{10, 6, 5}, MasterKey{12, 4, 4}, MasterKey{20, 6, 5}})
            QVERIFY(store.remove(key));
        std::vector<MasterKey> keys;
        QVERIFY(store.keys(keys));
        const std::vector<MasterKey> left{{10, 5, 5}, {10, 6, 4}, {11, 6, 5}, {12, 5, 4}};
        QVERIFY(keys == left);
        // Removing an absent key still succeeds, and the count through a separate connection
        // confirms that no other row went with it.
        QVERIFY(store.remove({33, 6, 6}));
        QCOMPARE(Probe(path).rows(), 4);
    }

    void lockedDatabaseNamesTheFileAndKeepsTheFormula()
    {
        const QString path = databaseWith({{10, 6, 5}});
        MasterStore store;
        QVERIFY(store.open(path));
        {
            Probe probe(path);
            // The exclusive transaction holds the lock until ROLLBACK, so both the commit and the
            // find wait and then fail with the locked message.
            QVERIFY(probe.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QVERIFY(!store.commit({10, 6, 5}, Formula));
            QCOMPARE(store.lastError(), LockedError.arg(path));
            QString text;
            QVERIFY(!store.find({10, 6, 5}, text));
            QCOMPARE(store.lastError(), LockedError.arg(path));
            QVERIFY(probe.exec(QStringLiteral("ROLLBACK")));
        }
        QString text;
        // Once the lock is gone, the original key text is still there, showing that the failed
        // commit changed nothing.
        QVERIFY(store.find({10, 6, 5}, text));
        QCOMPARE(text, masterKeyText({10, 6, 5}));
        QVERIFY(store.commit({10, 6, 5}, Formula));
    }

    // Every statement, and the open, waits for a lock another program holds, with the breath run between the
    // short waits: a lock given up during the wait (here in its second breath) lets the statement through, one
    // kept past it fails the statement as locked. A call into the store from the breath fails at once as locked.
    void statementsWaitForALock_data()
    {
        QTest::addColumn<int>("statement");
        QTest::addColumn<bool>("givenUp");
        const char* names[] = {"open", "keys", "find", "commit", "remove"};
        // The index 0 to 4 picks the matching case of the switch in statementsWaitForALock.
        for (int statement = 0; statement < 5; ++statement)
            QTest::addRow("%s, given up", names[statement]) << statement << true;
        QTest::addRow("open, kept") << 0 << false;
        QTest::addRow("commit, kept") << 3 << false;
    }
    void statementsWaitForALock()
    {
        QFETCH(int, statement);
        QFETCH(bool, givenUp);
        const QString path = databaseWith({{10, 6, 5}});
        MasterStore store;
        // For statement 0 the store is not opened beforehand, so it is the open itself that meets
        // the lock.
        if (statement != 0)
            QVERIFY(store.open(path));
        // Held in a unique_ptr so that the breath callback can release the lock in the middle of
        // the wait by calling reset.
        auto lock = std::make_unique<DatabaseLock>(path, DatabaseLock::Mode::Exclusive);
        QVERIFY(lock->isLocked());
        QString events;
        bool nestedRefused = false;
        // The notice appends '[' when waiting starts and ']' when it ends, so events records the
        // order of notices and breaths.
        store.setBusyNotice([&](bool waiting) { events += waiting ? u'[' : u']'; });
        store.setBusyBreath([&] {
            events += u'.';
            QString text;
            // Each breath calls back into the store and overwrites nestedRefused, so the check
            // covers the last breath.
            nestedRefused = !store.find({10, 6, 5}, text) && store.lastError() == LockedError.arg(path);
            // After '[' and two breaths, events reads "[..", so the lock is released in the second
            // breath and the next short wait goes through, giving "[..]".
            if (givenUp && events == QStringLiteral("[.."))
                lock.reset();
        });
        std::vector<MasterKey> keys;
        QString text;
        bool done = false;
        switch (statement) {
        case 0: done = store.open(path); break;
        case 1: done = store.keys(keys) && keys == std::vector<MasterKey>{{10, 6, 5}}; break;
        case 2: done = store.find({10, 6, 5}, text) && text == masterKeyText({10, 6, 5}); break;
        case 3: done = store.commit({10, 6, 5}, Formula); break;
        default: done = store.remove({10, 6, 5}); break;
        }
        QVERIFY(nestedRefused);
        if (givenUp) {
            QVERIFY2(done, qPrintable(store.lastError()));
            QCOMPARE(events, QStringLiteral("[..]"));
            // Only remove deletes the single row; every other statement leaves it in place.
            QCOMPARE(Probe(path).rows(), statement == 4 ? 0 : 1);
            if (statement == 3) {
                QVERIFY(store.find({10, 6, 5}, text));
                QCOMPARE(text, Formula);
            }
        } else {
            QVERIFY(!done);
            // With the lock kept, the number of breaths depends on how long the wait lasts, so any
            // count of one or more dots is accepted.
            QVERIFY2(QRegularExpression(QStringLiteral("^\\[\\.+\\]$")).match(events).hasMatch(),
                     qPrintable(events));
            QCOMPARE(store.lastError(), LockedError.arg(path));
            // A failed open leaves the store closed, while a failed statement on an open store
            // leaves it open.
            QCOMPARE(store.isOpen(), statement != 0);
        }
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_MasterStore)
#include "tst_MasterStore.moc"
