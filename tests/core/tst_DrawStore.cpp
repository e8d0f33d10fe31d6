/*
 * Exercises DrawStore, which keeps draws in an SQLite table named balls, using a new file in a
 * temporary directory for each test. It covers opening with and without creation, refusing files
 * that lack the table or are not databases, single and batch writes, transactions, and reading
 * rows written by other means. Probe opens a second named connection on the same file to inspect
 * or change it outside the store. DatabaseLock holds the file from elsewhere, so the store's wait
 * shows through the busy-notice and busy-breath callbacks, which the tests record as text.
 */
#include "core/DrawStore.h"
#include "platform/SqlErrorText.h"
#include "tests/support/TestMain.h"
#include "tests/support/DatabaseLock.h"
#include "tests/support/drawFixtures.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A valid draw whose period is later than DrawA and DrawB. It is the base that the out-of-range
// cases change one field of, and the last row in the period-order check.
const DrawRecord DrawC{2005001, 1, 2, 3, 4, 5, 6, 7};

// Runs statements on a connection of its own, beside the store under test.
class Probe
{
public:
    // The connection is registered under the fixed name probe, and the destructor removes it, so
    // the scoped blocks release the file before the store opens it.
    explicit Probe(const QString& path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        db.setDatabaseName(path);
        db.open();
    }
    ~Probe() { QSqlDatabase::removeDatabase(QStringLiteral("probe")); }
    // A failed statement is only logged, and the query is returned either way.
    QSqlQuery query(const QString& text)
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("probe")));
        if (!q.exec(text))
            qWarning("probe: %s", qPrintable(text));
        return q;
    }
};

} // namespace

class tst_DrawStore : public QObject
{
    Q_OBJECT

private:
    // Each call names a new file (ball1.db, ball2.db and so on), so no test sees another test's
    // data.
    QString newPath() { return m_dir.filePath(QStringLiteral("ball%1.db").arg(++m_files)); }

    // Removed together with its files when the test object is destroyed.
    QTemporaryDir m_dir;
    int m_files = 0;

private slots:
    void openMissingFileWithoutCreate()
    {
        const QString path = newPath();
        DrawStore store;
        // Without the create flag a missing file is an error, and no file is made.
        QVERIFY(!store.open(path));
        QVERIFY(!store.isOpen());
        QVERIFY(!store.lastError().isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    void openCreatesFileAndTable()
    {
        const QString path = newPath();
        {
            DrawStore store;
            QVERIFY2(store.open(path, true), qPrintable(store.lastError()));
            QVERIFY(store.isOpen());
            QCOMPARE(store.count(), 0);
            // Starting from a vector that is not empty shows that all() replaces its contents
            // rather than appending to them.
            std::vector<DrawRecord> draws{DrawA};
            QVERIFY(store.all(draws));
            QVERIFY(draws.empty());
        }
        // Reopening without the create flag shows that the table was written to disk.
        DrawStore again;
        QVERIFY2(again.open(path), qPrintable(again.lastError()));
        QCOMPARE(again.count(), 0);
    }

    void tableColumnsInOrder()
    {
        const QString path = newPath();
        DrawStore store;
        QVERIFY(store.open(path, true));
        Probe probe(path);
        // table_info gives one row per column, with the name at index 1, the declared type at 2
        // and the primary-key position at 5.
        QSqlQuery q = probe.query(QStringLiteral("PRAGMA table_info(balls)"));
        QStringList names;
        while (q.next()) {
            names << q.value(1).toString();
            QCOMPARE(q.value(2).toString(), QStringLiteral("INTEGER"));
            QCOMPARE(q.value(5).toInt() == 1, names.size() == 1); // primary key: 期号 only
        }
        QCOMPARE(names, QStringList({QStringLiteral("期号"), QStringLiteral("红球1"), QStringLiteral("红球2"),
                                     QStringLiteral("红球3"), QStringLiteral("红球4"), QStringLiteral("红球5"),
                                     QStringLiteral("红球6"), QStringLiteral("蓝球")}));
    }

    void openRejectsFileWithoutTable()
    {
        const QString path = newPath();
        {
            Probe probe(path);
            probe.query(QStringLiteral("CREATE TABLE other (x INTEGER)"));
        }
        DrawStore store;
        QVERIFY(!store.open(path));
        QVERIFY(!store.isOpen());
        // The error names the table that is missing.
        QVERIFY(store.lastError().contains(QStringLiteral("balls")));
    }

    void openRejectsTextFile()
    {
        const QString path = newPath();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 4096 bytes of text make a file that SQLite can open by name but cannot read as a
        // database.
        file.write(QByteArray(4096, 'x'));
        file.close();
        DrawStore store;
        QVERIFY(!store.open(path));
        // In the program's words, not SQLite's "file is not a database".
        QCOMPARE(store.lastError(), SqlErrorText::DamagedText);
    }

    // An empty table starts the program with an empty history; a table that cannot be read does not.
    void openForStart()
    {
        const QString path = newPath();
        {
            DrawStore store;
            QVERIFY(store.open(path, true));
        }
        DrawStore store;
        // A table that exists but holds no rows is a valid start.
        QVERIFY2(store.openForStart(path), qPrintable(store.lastError()));
        QCOMPARE(store.count(), 0);
        store.close();
        {
            Probe probe(path);
            // Renaming the table leaves a readable database with no balls table, which
            // openForStart refuses.
            probe.query(QStringLiteral("ALTER TABLE balls RENAME TO other"));
        }
        QVERIFY(!store.openForStart(path));
        QVERIFY(!store.isOpen());
        // A missing file fails as well, since openForStart does not create one.
        QVERIFY(!store.openForStart(newPath()));
        QVERIFY(!store.lastError().isEmpty());
    }

    void twoStoresOnOneFile()
    {
        const QString path = newPath();
        DrawStore first;
        DrawStore second;
        QVERIFY(first.open(path, true));
        // Each store has its own connection, so the second sees the first's insert and stays open
        // after the first closes.
        QVERIFY(second.open(path));
        QVERIFY(first.insert(DrawA));
        QCOMPARE(second.count(), 1);
        first.close();
        QVERIFY(!first.isOpen());
        QVERIFY(second.isOpen());
        QCOMPARE(second.count(), 1);
    }

    void insertFindUpdateRemove()
    {
        DrawStore store;
        QVERIFY(store.open(newPath(), true));
        QVERIFY2(store.insert(DrawA), qPrintable(store.lastError()));
        DrawRecord found{};
        QVERIFY(store.find(DrawA[0], found));
        QCOMPARE(found, DrawA);
        // A missing period gives false with an empty error, which tells "not found" apart from a
        // failed query.
        QVERIFY(!store.find(DrawB[0], found));
        QVERIFY(store.lastError().isEmpty());

        const DrawRecord changed{DrawA[0], 3, 4, 5, 6, 7, 8, 9};
        QVERIFY2(store.update(changed), qPrintable(store.lastError()));
        QVERIFY(store.find(DrawA[0], found));
        QCOMPARE(found, changed);
        QCOMPARE(store.count(), 1);

        QVERIFY(store.remove(DrawA[0]));
        QVERIFY(!store.find(DrawA[0], found));
        QCOMPARE(store.count(), 0);
    }

    void insertOfStoredPeriodFails()
    {
        DrawStore store;
        QVERIFY(store.open(newPath(), true));
        QVERIFY(store.insert(DrawA));
        const DrawRecord other{DrawA[0], 1, 2, 3, 4, 5, 6, 7};
        QVERIFY(!store.insert(other));
        // The stored row keeps its original values.
        QCOMPARE(store.lastError(), DrawStore::StoredAlreadyText);
        DrawRecord found{};
        QVERIFY(store.find(DrawA[0], found));
        QCOMPARE(found, DrawA);
    }

    void updateAndRemoveOfMissingPeriodFail()
    {
        DrawStore store;
        QVERIFY(store.open(newPath(), true));
        QVERIFY(store.insert(DrawA));
        QVERIFY(!store.update(DrawB));
        QCOMPARE(store.lastError(), QStringLiteral("期号 2004089 的开奖数据不在数据库中。"));
        QVERIFY(!store.remove(DrawB[0]));
        QCOMPARE(store.lastError(), QStringLiteral("期号 2004089 的开奖数据不在数据库中。"));
        QCOMPARE(store.count(), 1);
        // The successful count() clears the error that remove() left behind.
        QVERIFY(store.lastError().isEmpty());
    }

    void outOfRangeValuesAreRefused_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("value");
        // Column follows DrawRecord: 0 is the period, 1 to 6 are the reds and 7 is the blue. Each
        // row sets one value just outside what the store accepts.
        QTest::newRow("period of four digits") << 0 << 2005;
        QTest::newRow("period of eight digits") << 0 << 20050001;
        QTest::newRow("red 0") << 1 << 0;
        QTest::newRow("red 34") << 6 << 34;
        QTest::newRow("blue 0") << 7 << 0;
        QTest::newRow("blue 17") << 7 << 17;
    }

    void outOfRangeValuesAreRefused()
    {
        QFETCH(int, column);
        QFETCH(int, value);
        DrawStore store;
        QVERIFY(store.open(newPath(), true));
        DrawRecord draw = DrawC;
        draw[column] = value;
        QVERIFY(!store.insert(draw));
        QCOMPARE(store.lastError(), DrawStore::RefusedDrawText);
        // Nothing is written when a draw is refused.
        QCOMPARE(store.count(), 0);
    }

    void allIsInPeriodOrder()
    {
        DrawStore store;
        QVERIFY(store.open(newPath(), true));
        QVERIFY(store.insert(DrawC));
        QVERIFY(store.insert(DrawA));
        QVERIFY(store.insert(DrawB));
        std::vector<DrawRecord> draws;
        QVERIFY(store.all(draws));
        // Rows come back sorted by period, not in the order they were inserted.
        QCOMPARE(draws, (std::vector<DrawRecord>{DrawA, DrawB, DrawC}));
    }

    // A table written by other means, without the range checks or a type of its columns: a value that is no whole
    // number is refused, never rounded; a whole number stored as a real or as text is that number.
    void valueThatIsNoWholeNumber_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("read"); // 0: the row is refused
        // The value is pasted into red 6 as SQL text, so quoted values arrive as text and bare
        // ones as integer, real or NULL.
        QTest::newRow("text") << "'x'" << 0;
        QTest::newRow("NULL") << "NULL" << 0;
        QTest::newRow("6.5") << "6.5" << 0;
        QTest::newRow("-6.5") << "-6.5" << 0;
        QTest::newRow("6.000001") << "6.000001" << 0;
        QTest::newRow("huge real") << "1e300" << 0;
        QTest::newRow("text 6.5") << "'6.5'" << 0;
        QTest::newRow("7.0") << "7.0" << 7;
        QTest::newRow("text 7") << "'7'" << 7;
    }
    void valueThatIsNoWholeNumber()
    {
        QFETCH(QString, value);
        QFETCH(int, read);
        const QString path = newPath();
        {
            Probe probe(path);
            // The columns after the period have no declared type, so SQLite keeps each value in
            // the storage class it was written with.
            probe.query(QStringLiteral("CREATE TABLE balls (期号 INTEGER PRIMARY KEY, 红球1, 红球2, 红球3, 红球4, 红球5, "
                                       "红球6, 蓝球)"));
            probe.query(QStringLiteral("INSERT INTO balls VALUES (2005001, 1, 2, 3, 4, 5, %1, 7)").arg(value));
        }
        DrawStore store;
        QVERIFY(store.open(path));
        std::vector<DrawRecord> draws;
        DrawRecord found{};
        if (read == 0) {
            // One bad row fails the whole of all() and leaves the vector empty; lastBadPeriod
            // names that row's period.
            QVERIFY(!store.all(draws));
            QVERIFY(draws.empty());
            QVERIFY(!store.lastError().isEmpty());
            QCOMPARE(store.lastBadPeriod(), QStringLiteral("2005001"));
            QVERIFY(!store.find(2005001, found));
            QVERIFY(!store.lastError().isEmpty());
            return;
        }
        QVERIFY2(store.all(draws), qPrintable(store.lastError()));
        QCOMPARE(draws, (std::vector<DrawRecord>{{2005001, 1, 2, 3, 4, 5, read, 7}}));
        QVERIFY(store.find(2005001, found));
        QCOMPARE(found, draws.front());
    }

    // Another program holds the write lock: every write fails as locked, with the text the user is shown, after
    // the breath has run between the short waits; a call into the store from the breath fails at once.
    void lockedWrites_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("insert") << 0;
        QTest::newRow("update") << 1;
        QTest::newRow("remove") << 2;
        QTest::newRow("store many") << 3;
        QTest::newRow("commit") << 4;
    }
    void lockedWrites()
    {
        QFETCH(int, operation);
        const QString path = newPath();
        DrawStore store;
        QVERIFY(store.open(path, true));
        QVERIFY(store.insert(DrawA));
        int breaths = 0;
        bool nestedRefused = false;
        store.setBusyBreath([&] {
            ++breaths;
            std::vector<DrawRecord> draws;
            // A call made from inside the breath must fail at once as busy instead of running a
            // nested statement.
            nestedRefused = !store.all(draws) && store.lastErrorIsBusy();
        });
        // Commit is tested against a read lock: the transaction can begin and insert, and only the
        // commit has to wait for the reader. The other operations wait on a write lock.
        const DatabaseLock lock(path, operation == 4 ? DatabaseLock::Mode::Read : DatabaseLock::Mode::Write);
        QVERIFY(lock.isLocked());
        if (operation == 4) {
            QVERIFY(store.transaction());
            QVERIFY(store.insert(DrawB));
        }
        DrawRecord changed = DrawA;
        changed[7] = 16;
        bool done = true;
        switch (operation) {
        case 0: done = store.insert(DrawB); break;
        case 1: done = store.update(changed); break;
        case 2: done = store.remove(DrawA[0]); break;
        case 3: done = store.storeMany({DrawB, changed}); break;
        default: done = store.commit(); break;
        }
        QVERIFY(!done);
        QVERIFY(store.lastErrorIsBusy());
        QCOMPARE(store.lastError(), QStringLiteral("数据库正被其他程序使用，请关闭该程序后重试。"));
        // More than one breath shows that the store retried across several short waits before
        // giving up.
        QVERIFY(breaths > 1);
        QVERIFY(nestedRefused);
    }

    // Another program holds the database locked, reading included, when the store opens (the program's start
    // opens it so): the open waits for the lock as every statement does. A lock given up during the wait (here in
    // its second breath) lets the open through; one kept past the wait fails it as locked, the store closed.
    void openWaitsForALock_data()
    {
        QTest::addColumn<bool>("forStart");
        QTest::addColumn<bool>("givenUp");
        QTest::newRow("open, given up") << false << true;
        QTest::newRow("start, given up") << true << true;
        QTest::newRow("start, kept") << true << false;
    }
    void openWaitsForALock()
    {
        QFETCH(bool, forStart);
        QFETCH(bool, givenUp);
        const QString path = newPath();
        {
            DrawStore store;
            QVERIFY(store.open(path, true));
            QVERIFY(store.insert(DrawA));
        }
        // An exclusive lock blocks reading too, so the open itself has to wait.
        auto lock = std::make_unique<DatabaseLock>(path, DatabaseLock::Mode::Exclusive);
        QVERIFY(lock->isLocked());
        DrawStore store;
        QString events;
        // [ marks the start of a wait and ] its end, and each breath adds a dot.
        store.setBusyNotice([&](bool waiting) { events += waiting ? u'[' : u']'; });
        store.setBusyBreath([&] {
            events += u'.';
            // The events read [.. at the second breath, so the lock is dropped there and the
            // record should end up as [..].
            if (givenUp && events == QStringLiteral("[.."))
                lock.reset();
        });
        const bool opened = forStart ? store.openForStart(path) : store.open(path);
        QCOMPARE(opened, givenUp);
        QCOMPARE(store.isOpen(), givenUp);
        if (givenUp) {
            QCOMPARE(events, QStringLiteral("[..]"));
            std::vector<DrawRecord> draws;
            QVERIFY2(store.all(draws), qPrintable(store.lastError()));
            QCOMPARE(draws, std::vector<DrawRecord>{DrawA});
        } else {
            // When the lock is kept, the number of breaths is not fixed, so only the framing is
            // checked.
            QVERIFY2(QRegularExpression(QStringLiteral("^\\[\\.+\\]$")).match(events).hasMatch(),
                     qPrintable(events));
            QVERIFY(store.lastErrorIsBusy());
            QCOMPARE(store.lastError(), QStringLiteral("数据库正被其他程序使用，请关闭该程序后重试。"));
        }
    }

    // A lock given up during the wait: the write goes through.
    void lockGivenUpDuringTheWait()
    {
        const QString path = newPath();
        DrawStore store;
        QVERIFY(store.open(path, true));
        auto lock = std::make_unique<DatabaseLock>(path);
        QVERIFY(lock->isLocked());
        int breaths = 0;
        store.setBusyBreath([&] {
            // The lock is dropped on the third breath, and exactly three breaths show that the
            // store stops waiting as soon as the write can go ahead.
            if (++breaths == 3)
                lock.reset();
        });
        QVERIFY2(store.storeMany({DrawA, DrawB}), qPrintable(store.lastError()));
        QCOMPARE(breaths, 3);
        std::vector<DrawRecord> draws;
        QVERIFY(store.all(draws));
        QCOMPARE(draws, (std::vector<DrawRecord>{DrawA, DrawB}));
    }

    // The wait for a lock is told before its first breath and after its last, once per statement that waits,
    // whether the lock stays or is given up; a statement that finds no lock tells nothing.
    void busyNoticeFramesTheWait_data()
    {
        QTest::addColumn<bool>("givenUp");
        QTest::newRow("lock kept") << false;
        QTest::newRow("lock given up") << true;
    }

    void busyNoticeFramesTheWait()
    {
        QFETCH(bool, givenUp);
        const QString path = newPath();
        DrawStore store;
        QVERIFY(store.open(path, true));
        QString events;
        store.setBusyNotice([&](bool waiting) { events += waiting ? u'[' : u']'; });
        auto lock = std::make_unique<DatabaseLock>(path);
        QVERIFY(lock->isLocked());
        store.setBusyBreath([&] {
            events += u'.';
            // A size of 3 means [.., so the lock is dropped on the second breath, as in the open
            // test.
            if (givenUp && events.size() == 3)
                lock.reset();
        });
        QCOMPARE(store.insert(DrawA), givenUp);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\[\\.+\\]$")).match(events).hasMatch(), qPrintable(events));
        if (givenUp)
            QCOMPARE(events, QStringLiteral("[..]"));
        lock.reset();
        events.clear();
        // With no lock held, neither a write nor a read may call the notice.
        QVERIFY(store.insert(DrawB));
        DrawRecord found{};
        QVERIFY(store.find(DrawB[0], found));
        QCOMPARE(events, QString());
    }

    void storeManyInsertsAndReplaces()
    {
        DrawStore store;
        QVERIFY(store.open(newPath(), true));
        QVERIFY(store.insert(DrawA));
        const DrawRecord changedA{DrawA[0], 1, 2, 3, 4, 5, 6, 16};
        // changedA replaces the stored row with the same period, and the other two are inserted.
        QVERIFY2(store.storeMany({DrawC, changedA, DrawB}), qPrintable(store.lastError()));
        std::vector<DrawRecord> draws;
        QVERIFY(store.all(draws));
        QCOMPARE(draws, (std::vector<DrawRecord>{changedA, DrawB, DrawC}));
        // An empty batch succeeds and changes nothing.
        QVERIFY(store.storeMany({}));
        QCOMPARE(store.count(), 3);
    }

    void storeManyStoresNothingOnFailure()
    {
        DrawStore store;
        QVERIFY(store.open(newPath(), true));
        QVERIFY(store.insert(DrawA));
        const DrawRecord changedA{DrawA[0], 1, 2, 3, 4, 5, 6, 16};
        const DrawRecord broken{2005002, 1, 2, 3, 4, 5, 40, 7};
        // The third record has red 40. DrawB and changedA before it are rolled back as well, and
        // DrawC after it is never stored.
        QVERIFY(!store.storeMany({DrawB, changedA, broken, DrawC}));
        QCOMPARE(store.lastError(), QStringLiteral("期号 2005002：开奖数据超出数据库允许的范围，无法保存。"));
        std::vector<DrawRecord> draws;
        QVERIFY(store.all(draws));
        QCOMPARE(draws, std::vector<DrawRecord>{DrawA});
        // The store stays usable after the rollback.
        QVERIFY(store.storeMany({DrawB}));
        QCOMPARE(store.count(), 2);
    }

    void transactionRollsBack()
    {
        DrawStore store;
        QVERIFY(store.open(newPath(), true));
        QVERIFY(store.transaction());
        QVERIFY(store.insert(DrawA));
        // Inserts and removals inside an open transaction succeed, and all of them vanish on
        // rollback.
        QVERIFY(store.remove(DrawA[0]));
        QVERIFY(store.insert(DrawB));
        QVERIFY(store.rollback());
        QCOMPARE(store.count(), 0);
        // A second transaction after the rollback commits normally.
        QVERIFY(store.transaction());
        QVERIFY(store.insert(DrawB));
        QVERIFY(store.commit());
        QCOMPARE(store.count(), 1);
    }

    void valuesAreStoredAsBoundIntegers()
    {
        // Every value reaches the table as a bound integer, never as statement text.
        const QString path = newPath();
        DrawStore store;
        QVERIFY(store.open(path, true));
        // storeMany, insert and update are all used, so each write path is checked.
        QVERIFY(store.storeMany({DrawA}));
        QVERIFY(store.insert(DrawB));
        QVERIFY(store.update({DrawB[0], 4, 5, 6, 7, 8, 9, 10}));
        Probe probe(path);
        // typeof reports the storage class of each stored value, which would be text if a value
        // had been written into the statement text.
        QSqlQuery q =
            probe.query(QStringLiteral("SELECT typeof(期号), typeof(红球1), typeof(红球2), typeof(红球3), "
                                       "typeof(红球4), typeof(红球5), typeof(红球6), typeof(蓝球) FROM balls"));
        int rows = 0;
        while (q.next()) {
            ++rows;
            for (int i = 0; i < 8; ++i)
                QCOMPARE(q.value(i).toString(), QStringLiteral("integer"));
        }
        // Two rows: DrawA from the batch and DrawB from insert and update.
        QCOMPARE(rows, 2);
    }

    void callsOnClosedStoreFail()
    {
        DrawStore store;
        DrawRecord draw{};
        std::vector<DrawRecord> draws;
        // A store that was never opened fails every call; count() signals this with -1, because 0
        // is a valid count.
        QVERIFY(!store.all(draws));
        QCOMPARE(store.count(), -1);
        QVERIFY(!store.find(DrawA[0], draw));
        QVERIFY(!store.lastError().isEmpty());
        QVERIFY(!store.insert(DrawA));
        QVERIFY(!store.storeMany({DrawA}));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_DrawStore)
#include "tst_DrawStore.moc"
