/*
 * Checks that a history prefetch, given the path of a draw database, hands over a built draw
 * history on its first take, and only when the file holds a readable draw table. A missing file, a
 * file that is no database, or a value that is no integer yields nothing. Each row prepares its
 * file with makeFile in a temporary folder, then compares the result against
 * DrawHistoryData::build over the same draws.
 */
#include "core/DrawStore.h"
#include "core/HistoryPrefetch.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Three draws, each a period followed by seven numbers. The Draws case stores all three, and the
// expected history is built from this same list.
const std::vector<DrawRecord> Draws{
    {2004088, 2, 10, 19, 22, 24, 32, 14}, {2004089, 1, 5, 7, 8, 30, 33, 1}, {2005001, 1, 2, 3, 4, 5, 6, 7}};

// One value per data row; each names how makeFile prepares the path before the prefetch reads it.
enum class Content { Draws, EmptyTable, Missing, NotADatabase, TextValue };

// Makes the file at path; false when it could not be made.
bool makeFile(const QString& path, Content content)
{
    switch (content) {
    case Content::Draws:
    case Content::EmptyTable: {
        DrawStore store;
        // Both cases open the store with true as second argument. EmptyTable stops there, leaving
        // a readable store with no draws, while Draws also stores the three draws.
        return store.open(path, true) && (content == Content::EmptyTable || store.storeMany(Draws));
    }
    case Content::Missing:
        return true;
    case Content::NotADatabase: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("no database here") > 0;
    }
    case Content::TextValue: {
        // A table of another program, without the store's checks.
        bool ok = false;
        {
            // A named connection, so it can be removed by that name after the inner block has
            // destroyed db and query. Qt warns when a connection still in use is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
            db.setDatabaseName(path);
            QSqlQuery query(db);
            ok = db.open() &&
                 query.exec(QStringLiteral("CREATE TABLE balls (\"期号\" INTEGER, \"红球1\", \"红球2\", \"红球3\", "
                                           "\"红球4\", \"红球5\", \"红球6\", \"蓝球\")")) &&
                 query.exec(QStringLiteral("INSERT INTO balls VALUES (2004088, 2, 10, 19, 22, 24, 'x', 14)"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("maker"));
        return ok;
    }
    }
    return false;
}

} // namespace

// Lets Content travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(Content)

class tst_HistoryPrefetch : public QObject
{
    Q_OBJECT

private slots:
    void readsTheHistoryOrNothing_data()
    {
        QTest::addColumn<Content>("content");
        QTest::addColumn<int>("draws"); // -1: nothing read
        QTest::newRow("draws") << Content::Draws << 3;
        QTest::newRow("empty table") << Content::EmptyTable << 0;
        QTest::newRow("missing file") << Content::Missing << -1;
        QTest::newRow("not a database") << Content::NotADatabase << -1;
        QTest::newRow("value that is no integer") << Content::TextValue << -1;
    }

    void readsTheHistoryOrNothing()
    {
        QFETCH(Content, content);
        QFETCH(int, draws);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ball.db"));
        QVERIFY(makeFile(path, content));

        HistoryPrefetch prefetch(path);
        const std::shared_ptr<const DrawHistoryData> history = prefetch.take();
        if (draws < 0) {
            QVERIFY(!history);
        } else {
            QVERIFY(history);
            const DrawHistoryData expected = DrawHistoryData::build(draws ? Draws : std::vector<DrawRecord>());
            QCOMPARE(history->DrawHistory, expected.DrawHistory);
            QCOMPARE(history->OmissionTable, expected.OmissionTable);
            QCOMPARE(history->TailOmissionTable, expected.TailOmissionTable);
        }
        // Only the first call gives the history; the reader left no connection behind.
        QVERIFY(!prefetch.take());
        // Checked after the second take: any connection the prefetch opened must already be gone.
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
        // The reader never makes the file.
        QCOMPARE(QFile::exists(path), content != Content::Missing);
    }

    // A window that is never made waits for its reader before the file goes.
    void droppedUntaken()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ball.db"));
        QVERIFY(makeFile(path, Content::Draws));
        {
            // Destroyed without take; no connection may remain once the destructor returns.
            HistoryPrefetch prefetch(path);
        }
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_HistoryPrefetch)
#include "tst_HistoryPrefetch.moc"
