/*
 * Tests the draw editing functions that sit between entry fields, text files and the draw store.
 * They cover field checks that name a message and a field to focus, period parsing, storing,
 * importing and exporting draw lines, and deleting periods. Each test opens a fresh store file in
 * the shared temporary folder through openStore, so stores never share rows. Failures are driven
 * by real conditions: a process file size limit, an SQLite page cap on the store's own connection,
 * and a lock held through DatabaseLock. Each failure must leave the stored draws as they were and
 * report the program's error text.
 */
#include "core/DrawStore.h"
#include "core/drawEditing.h"
#include "core/drawText.h"
#include "platform/Gbk.h"
#include "tests/support/TempAppDir.h"

#include "tests/support/DatabaseLock.h"
#include "tests/support/TestMain.h"
#include "tests/support/drawFixtures.h"
#include "tests/support/fileBytes.h"
#include "platform/SqlErrorText.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include <QtTest>

using namespace DrawEditing;

namespace {

// Files of the process may not grow past bytes while it lives (a signal for a write past it ignored: the write
// fails instead); the limit and the signal's handling are restored after.
class FileSizeCap
{
public:
    // SIGXFSZ is set to be ignored before the limit is lowered, so a write past it fails instead
    // of ending the process. m_set is true only if both reading and setting the limit worked.
    explicit FileSizeCap(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        m_set = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        rlimit capped = m_old;
        // Only the soft limit is lowered; the hard limit stays, so the destructor may raise the
        // soft one back.
        capped.rlim_cur = bytes;
        m_set = m_set && setrlimit(RLIMIT_FSIZE, &capped) == 0;
    }
    ~FileSizeCap()
    {
        // The old limit is restored only if the cap took effect, but the handler is restored in
        // every case, since signal was called unconditionally.
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    // Not copyable, so limit and handler are restored exactly once.
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
    void (*m_handler)(int) = SIG_DFL;
};

// Logs the store's error instead of failing, and returns the vector as all left it, so the
// caller's comparison shows the mismatch.
std::vector<DrawRecord> storedDraws(DrawStore& store)
{
    std::vector<DrawRecord> draws;
    if (!store.all(draws))
        qWarning("all: %s", qPrintable(store.lastError()));
    return draws;
}

} // namespace

class tst_drawEditing : public QObject
{
    Q_OBJECT

private:
    // A fresh store in its own folder, holding the given draws.
    bool openStore(DrawStore& store, const std::vector<DrawRecord>& draws)
    {
        // The counter gives each store its own file, ball1.db, ball2.db and so on;
        // lockedStoreChangesNothing rebuilds the latest name from m_files.
        const QString path = m_dir.filePath(QStringLiteral("ball%1.db").arg(++m_files));
        return store.open(path, true) && store.storeMany(draws);
    }

    // One folder shared by every test of the class; it and all store files go when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    int m_files = 0;

private slots:
    void entryChecks_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("focus");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");

        const QString product = QStringLiteral("Tavrin");
        const QString period = QStringLiteral("期号有误，请输入完整!例如2005001");
        const QString empty = QStringLiteral("开奖号码不能为空!");
        // Splits a comma list into the entry fields: period at 0, reds at 1 to 6, blue at 7. An
        // empty piece between commas becomes an empty field.
        const auto row = [](const char* name, const char* fields) -> QTestData& {
            return QTest::newRow(name) << QString::fromUtf8(fields).split(QLatin1Char(','));
        };
        // Period errors and empty fields come with the product caption; repeat and range errors
        // have an empty caption.
        row("period short", "200508,1,2,3,4,5,6,7") << 0 << period << product;
        row("period empty", ",1,2,3,4,5,6,7") << 0 << period << product;
        row("period pasted text", "2005'01,1,2,3,4,5,6,7") << 0 << period << product;
        row("red 3 empty", "2005088,1,2,,4,5,6,7") << 3 << empty << product;
        row("blue empty", "2005088,1,2,3,4,5,6,") << 7 << empty << product;
        // Each red is compared with the reds after it: red 1 equals red 6 here, so the error names
        // red 1 and focuses field 1.
        row("red 1 repeated", "2005088,9,2,3,4,5,9,7")
            << 1 << QStringLiteral("红球1与后续红球重复，请检查!") << QString();
        row("red 2 repeated", "2005088,1,2,3,2,5,6,7")
            << 2 << QStringLiteral("红球2与后续红球重复，请检查!") << QString();
        row("red 3 repeated", "2005088,1,2,3,4,3,6,7")
            << 3 << QStringLiteral("红球3与后续红球重复，请检查!") << QString();
        row("red 4 repeated", "2005088,1,2,3,4,5,4,7")
            << 4 << QStringLiteral("红球4与后续红球重复，请检查!") << QString();
        // Red 5 equal to red 6 gets its own message and focuses field 6, the later of the pair,
        // unlike the repeats above.
        row("red 5 equals red 6", "2005088,1,2,3,4,5,5,7")
            << 6 << QStringLiteral("红球5与红球6重复，请检查!") << QString();
        row("blue 0", "2005088,1,2,3,4,5,6,0") << 7 << QStringLiteral("蓝色球超出1—16，请检查!") << QString();
        // Blue is checked before the red ranges: red 1 is 40, yet the blue error is reported, on
        // field 7.
        row("blue 17 before red 40", "2005088,40,2,3,4,5,6,17")
            << 7 << QStringLiteral("蓝色球超出1—16，请检查!") << QString();
        row("red 1 is 0", "2005088,0,2,3,4,5,6,7") << 1 << QStringLiteral("红球1超出1—33，请检查!") << QString();
        row("red 6 is 34", "2005088,1,2,3,4,5,34,7") << 6 << QStringLiteral("红球6超出1—33，请检查!") << QString();
        // A red that is no number is reported as out of range, not as empty.
        row("pasted red", "2005088,1,2,x,4,5,6,7") << 3 << QStringLiteral("红球3超出1—33，请检查!") << QString();
        // Fields are compared as text, so 05 and 5 differ and pass here; the draw check below
        // catches them.
        row("05 and 5 pass the text comparison", "2005088,1,2,3,4,05,5,7") << -1 << QString() << QString();
        row("valid", "2005088,33,2,13,4,5,6,16") << -1 << QString() << QString();
    }

    void entryChecks()
    {
        QFETCH(QStringList, fields);
        QFETCH(int, focus);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        QCOMPARE(fields.size(), 8);
        EntryFields entry;
        // EntryFields is filled from its start; the size check above guarantees eight fields to
        // copy.
        std::copy(fields.begin(), fields.end(), entry.begin());
        const EntryFieldCheck check = checkEntryFields(entry);
        QCOMPARE(check.field, focus);
        QCOMPARE(check.message, message);
        QCOMPARE(check.caption, caption);
    }

    void entryWithEqualValuesFailsTheDrawCheck()
    {
        EntryFields entry{QStringLiteral("2005088"), QStringLiteral("1"),  QStringLiteral("2"), QStringLiteral("3"),
                          QStringLiteral("4"),       QStringLiteral("05"), QStringLiteral("5"), QStringLiteral("7")};
        QCOMPARE(checkEntryFields(entry).field, -1);
        DrawRecord draw = entryDraw(entry);
        // entryDraw reads both fields as the number 5, so the draw check reports the repeated red
        // the text check let through.
        QCOMPARE(CheckEnteredDraw(draw), DrawCheck::RedRepeated);
    }

    void numberText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("period");
        QTest::newRow("digits") << QStringLiteral("2005001") << 2005001;
        // Only plain ASCII digits pass: empty text, a quote, a leading blank and a full-width
        // digit give no number. Ten digits is refused though 1234567890 fits in an int.
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("quote") << QStringLiteral("2005'01") << -1;
        QTest::newRow("blank") << QStringLiteral(" 2005001") << -1;
        QTest::newRow("full-width digit") << QStringLiteral("200500１") << -1;
        QTest::newRow("too long") << QStringLiteral("1234567890") << -1;
    }

    void numberText()
    {
        QFETCH(QString, text);
        QFETCH(int, period);
        QCOMPARE(numberFromText(text).value_or(-1), period);
    }

    void storeAddsThenChanges()
    {
        DrawStore store;
        QVERIFY(openStore(store, {DrawA}));
        // DrawB's period is new, so it is inserted; the changed draw reuses DrawA's period 2004088
        // and updates that row.
        QCOMPARE(storeDraw(store, DrawB), StoreOutcome::Inserted);
        const DrawRecord changed{2004088, 1, 2, 3, 4, 5, 6, 7};
        QCOMPARE(storeDraw(store, changed), StoreOutcome::Updated);
        // The update replaces the numbers in place; the store still holds two draws.
        QCOMPARE(storedDraws(store), (std::vector<DrawRecord>{changed, DrawB}));
    }

    void importSortsRedsAndIgnoresSeparators()
    {
        DrawStore store;
        QVERIFY(openStore(store, {}));
        QStringList statuses;
        // Reds given out of order (32 ... 02) are stored sorted, and any of ':', '-', ' ', 'x',
        // '/' and '.' between numbers is taken as a separator.
        const ImportResult result = importDrawLines(
            store, {QStringLiteral("2004088:32-10-19-22-24-02-14"), QStringLiteral("2004089 01x05 07-08/30.33:01")},
            [&statuses](const QString& text) { statuses << text; });
        QVERIFY(result.complete());
        QCOMPARE(result.storedLines, 2);
        QCOMPARE(storedDraws(store), (std::vector<DrawRecord>{DrawA, DrawB}));
        // The status callback is called once per stored line, naming that line's period.
        QCOMPARE(statuses, (QStringList{QStringLiteral("正在导入第2004088期的开奖数据..."),
                                        QStringLiteral("正在导入第2004089期的开奖数据...")}));
    }

    // 选择文件 of a file whose lines are all empty or blank keeps the text area as it was; a file of another kind is
    // taken, to be looked over before the import names its first line that is no draw.
    void chosenFileTakenIntoTheTextArea_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("taken");
        QTest::newRow("no line") << QStringList() << false;
        QTest::newRow("blank lines") << QStringList{QString(), QStringLiteral(" \t"), QStringLiteral("\u3000")}
                                     << false;
        QTest::newRow("a draw among blank lines")
            << QStringList{QString(), QStringLiteral("2004088:02-10-19-22-24-32-14"), QString()} << true;
        // A line that is no draw still gets the file taken; judging its lines is left to the
        // import.
        QTest::newRow("a bet list") << QStringList{QStringLiteral("01-02-03-04-05-06+07")} << true;
    }
    void chosenFileTakenIntoTheTextArea()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, taken);
        QString text = QStringLiteral("2004089:01-05-07-08-30-33-01");
        // True means the text was replaced by the lines joined with newlines; false leaves it
        // untouched.
        QCOMPARE(applyImportFileLines(lines, text), taken);
        QCOMPARE(text, taken ? lines.join(u'\n') : QStringLiteral("2004089:01-05-07-08-30-33-01"));
    }

    void importStopsAtBadLine_data()
    {
        QTest::addColumn<QString>("badLine");
        QTest::addColumn<QString>("checkMessage");
        // An empty checkMessage means the line fails by its shape alone. Rows with a message have
        // the right shape but fail the draw check, whose text is reported.
        QTest::newRow("empty line") << QString() << QString();
        QTest::newRow("short line") << QStringLiteral("2005003:01-02-03-04-05-06") << QString();
        QTest::newRow("letters") << QStringLiteral("2005003:01-0a-03-04-05-06-07") << QString();
        QTest::newRow("red 34") << QStringLiteral("2005003:01-02-03-04-05-34-07")
                                << QStringLiteral("未先给开奖号码赋值!");
        QTest::newRow("blue 17") << QStringLiteral("2005003:01-02-03-04-05-06-17")
                                 << QStringLiteral("蓝色球的号码超出范围!");
        QTest::newRow("repeated red") << QStringLiteral("2005003:01-02-03-04-06-06-07")
                                      << QStringLiteral("红色球的号码中有重复!");
        // The period has a leading zero, so the line has the right shape and the draw check gives
        // BadPeriod.
        QTest::newRow("period of six digits")
            << QStringLiteral("0005003:01-02-03-04-05-06-07") << drawCheckMessage(DrawCheck::BadPeriod);
        // Each of these reads as 01-06 + 07 by its columns alone.
        QTest::newRow("a ninth number") << QStringLiteral("2005003:01-02-03-04-05-06-07-08") << QString();
        QTest::newRow("text glued to the blue") << QStringLiteral("2005003:01-02-03-04-05-06-07xyz 99 garbage")
                                                << QString();
        QTest::newRow("red 6 and the blue run together") << QStringLiteral("2005003:01-02-03-04-05-0607") << QString();
        QTest::newRow("cut inside the blue") << QStringLiteral("2005003:01-02-03-04-05-06-1") << QString();
    }

    void importStopsAtBadLine()
    {
        QFETCH(QString, badLine);
        QFETCH(QString, checkMessage);
        DrawStore store;
        const DrawRecord changedA{2004088, 1, 2, 3, 4, 5, 6, 7};
        // The store starts with other numbers under DrawA's period, so the first line must update
        // that row rather than insert one.
        QVERIFY(openStore(store, {changedA}));
        // The bad line is third: failedLine counts from 1, two lines are stored before it, and the
        // valid fourth line is never reached.
        const QStringList lines{formatDrawLine(DrawA), formatDrawLine(DrawB), badLine,
                                QStringLiteral("2005004:01-02-03-04-05-06-07")};
        const ImportResult result = importDrawLines(store, lines);
        QVERIFY(!result.complete());
        QCOMPARE(result.failedLine, 3);
        QCOMPARE(result.storedLines, 2);
        QCOMPARE(result.checkMessage, checkMessage);
        // A line refused by its shape or by the draw check is no database error.
        QVERIFY(result.databaseError.isEmpty());
        // The lines before the bad one are stored (the first one changing its row), nothing from it on.
        QCOMPARE(storedDraws(store), (std::vector<DrawRecord>{DrawA, DrawB}));
    }

    void importLineMessage()
    {
        const QString message = DrawEditing::importLineMessage(3);
        QVERIFY(message.startsWith(QStringLiteral("第3行记录的格式不正确!\n正确格式为每行一期开奖数据。\n")));
        QVERIFY(message.endsWith(QStringLiteral("2004088:02-10-19-22-24-32-14")));
    }

    void exportThenImportRoundTripsTheHistory()
    {
        // The file is read as GBK, and the export written back as GBK must match it byte for byte.
        // That holds only if exporting keeps the file's formatting and order exactly.
        const QString source = QStringLiteral(TAVRIN_SOURCE_DIR "/data/draws.txt");
        QStringList lines;
        QVERIFY(Gbk::readLines(source, lines));
        DrawStore store;
        QVERIFY(openStore(store, {}));
        const ImportResult first = importDrawLines(store, lines);
        QVERIFY2(first.complete(), qPrintable(first.databaseError));
        QCOMPARE(first.storedLines, int(lines.size()));

        QStringList exported;
        QVERIFY(exportDrawLines(store, exported));
        const QString target = m_dir.filePath(QStringLiteral("export.txt"));
        QVERIFY(Gbk::writeLines(target, exported));
        QCOMPARE(fileBytes(target), fileBytes(source));

        // Importing the export again finds every period and changes nothing.
        const std::vector<DrawRecord> before = storedDraws(store);
        // Every period already exists with the same numbers, so the stored draws come out equal to
        // before.
        QVERIFY(importDrawLines(store, exported).complete());
        QCOMPARE(storedDraws(store), before);
    }

    void txtExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // A .txt ending in any letter case is kept; any other name, with or without an extension,
        // gets .txt appended.
        QTest::newRow("none") << QStringLiteral("/tmp/draws") << QStringLiteral("/tmp/draws.txt");
        QTest::newRow("upper") << QStringLiteral("/tmp/draws.TXT") << QStringLiteral("/tmp/draws.TXT");
        QTest::newRow("mixed") << QStringLiteral("/tmp/draws.Txt") << QStringLiteral("/tmp/draws.Txt");
        QTest::newRow("other") << QStringLiteral("/tmp/draws.csv") << QStringLiteral("/tmp/draws.csv.txt");
    }

    void txtExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(withTxtExtension(name), expected);
    }

    void deleteThreePeriods()
    {
        const DrawRecord drawC{2005001, 1, 2, 3, 4, 5, 6, 7};
        const DrawRecord drawD{2005002, 1, 2, 3, 4, 5, 8, 7};
        DrawStore store;
        QVERIFY(openStore(store, {DrawA, DrawB, drawC, drawD}));
        QStringList statuses;
        // Periods are given as text; each is removed and reported through the callback in the
        // order given, leaving only DrawB.
        QVERIFY(deletePeriods(store, {QStringLiteral("2004088"), QStringLiteral("2005001"), QStringLiteral("2005002")},
                              [&statuses](const QString& text) { statuses << text; }));
        QCOMPARE(storedDraws(store), (std::vector<DrawRecord>{DrawB}));
        QCOMPARE(statuses, (QStringList{QStringLiteral("正在删除第2004088期的开奖数据..."),
                                        QStringLiteral("正在删除第2005001期的开奖数据..."),
                                        QStringLiteral("正在删除第2005002期的开奖数据...")}));
    }

    void deleteIgnoresLinesThatNameNoStoredPeriod()
    {
        DrawStore store;
        QVERIFY(openStore(store, {DrawA, DrawB}));
        // Lines are matched as whole periods: a period followed by more words and a period not in
        // the store remove nothing, and only 2004089 goes.
        QVERIFY(deletePeriods(
            store, {QStringLiteral("2004088 or 1=1"), QStringLiteral("2009001"), QStringLiteral("2004089")}));
        QCOMPARE(storedDraws(store), (std::vector<DrawRecord>{DrawA}));
    }

    void deleteFailureDeletesNothing()
    {
        DrawStore store;
        QVERIFY(openStore(store, {DrawA, DrawB}));
        // The store is closed, so the delete must fail and fill the error text.
        store.close();
        QString error;
        QVERIFY(!deletePeriods(store, {QStringLiteral("2004088")}, {}, &error));
        QVERIFY(!error.isEmpty());
    }

    // The disk has no room: a file that may not grow at all (every write fails, the journal's too), or a database
    // that may not take another page (what a full disk does to SQLite). Every change fails with the program's
    // words and keeps nothing of itself; the store is usable again once there is room.
    void fullDiskIsToldInTheProgramsWords_data()
    {
        QTest::addColumn<bool>("pagesCapped");
        QTest::addColumn<int>("path");
        // Row labels for the four paths, in the order of the cases in change().
        const char* const paths[] = {"添加", "导入", "在线更新", "删除"};
        for (int path = 0; path < 4; ++path)
            QTest::addRow("file size capped, %s", paths[path]) << false << path;
        // Only a change that needs another page meets the cap: many draws at once.
        QTest::addRow("pages capped, %s", paths[1]) << true << 1;
        QTest::addRow("pages capped, %s", paths[2]) << true << 2;
    }

    void fullDiskIsToldInTheProgramsWords()
    {
        QFETCH(bool, pagesCapped);
        QFETCH(int, path);
        DrawStore store;
        QVERIFY(openStore(store, {DrawA}));
        // 300 draws, periods 2005001 to 2005300; the blue 1 + i % 16 stays within 1–16 (i = 15
        // gives 16, i = 16 gives 1).
        std::vector<DrawRecord> many;
        QStringList lines;
        for (int i = 1; i <= 300; ++i) {
            many.push_back({2005000 + i, 1, 2, 3, 4, 5, 6, 1 + i % 16});
            lines << formatDrawLine(many.back());
        }
        // Each path returns the error text it produced, or an empty string when the change
        // succeeded.
        const auto change = [&]() -> QString {
            switch (path) {
            case 0:
                return storeDraw(store, DrawB) == StoreOutcome::Failed ? store.lastError() : QString();
            case 1: {
                const ImportResult result = importDrawLines(store, lines);
                return result.databaseError;
            }
            case 2:
                return store.storeMany(many) ? QString() : store.lastError();
            default: {
                QString error;
                return deletePeriods(store, {QStringLiteral("2004088")}, {}, &error) ? QString() : error;
            }
            }
        };
        QString error;
        if (pagesCapped) {
            // The cap holds for the connection that sets it: the store's own.
            const QStringList names = QSqlDatabase::connectionNames().filter(QRegularExpression(QStringLiteral("^DrawStore-")));
            QCOMPARE(names.size(), 1);
            QSqlQuery cap(QSqlDatabase::database(names.first(), false));
            // SQLite will not set max_page_count below the file's current size, so the cap becomes
            // the present size and any growth fails.
            QVERIFY(cap.exec(QStringLiteral("PRAGMA max_page_count = 2")));
            error = change();
            // The cap is lifted before the QCOMPARE below can return early, so the later storeMany
            // can grow the file again.
            QVERIFY(cap.exec(QStringLiteral("PRAGMA max_page_count = 1073741823")));
            QCOMPARE(error, SqlErrorText::FullText);
        } else {
            // A limit of zero bytes, scoped to this block, so it is lifted before the checks below
            // read and write the store.
            const FileSizeCap cap(0);
            QVERIFY(cap.isSet());
            error = change();
        }
        // SQLite tells a write refused for the file's size as any failed write; the cause is the system's.
        if (!pagesCapped)
            QCOMPARE(error, QStringLiteral("数据库文件写入失败（文件超过系统允许的大小）。"));
        // Whatever the path, only DrawA remains: nothing of the failed change is kept, and the
        // delete of 2004088 removed nothing.
        QCOMPARE(storedDraws(store), std::vector<DrawRecord>{DrawA});
        // With the cap gone, the same open store takes a write again.
        QVERIFY(store.storeMany({DrawB}));
    }

    // Another program holds the database's write lock: reading still works, every change fails.
    void lockedStoreChangesNothing()
    {
        DrawStore store;
        QVERIFY(openStore(store, {DrawA}));
        // m_files is not incremented, so this is the file openStore just made for this test.
        const QString path = m_dir.filePath(QStringLiteral("ball%1.db").arg(m_files));
        const DatabaseLock lock(path);
        QVERIFY(lock.isLocked());

        const ImportResult imported =
            importDrawLines(store, {formatDrawLine(DrawB), QStringLiteral("2004088:01-02-03-04-05-06-07")});
        QVERIFY(!imported.complete());
        QCOMPARE(imported.failedLine, 1);
        QCOMPARE(imported.storedLines, 0);
        QVERIFY(imported.checkMessage.isEmpty());
        QCOMPARE(imported.databaseError, DrawStore::LockedText);

        QString error;
        QVERIFY(!deletePeriods(store, {QStringLiteral("2004088")}, {}, &error));
        QCOMPARE(error, DrawStore::LockedText);
        // Reading still works under the lock and shows DrawA unchanged.
        QCOMPARE(storedDraws(store), std::vector<DrawRecord>{DrawA});
    }
};

TAVRIN_TEST_MAIN(tst_drawEditing)
#include "tst_drawEditing.moc"
