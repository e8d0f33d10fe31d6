/*
 * Tests the loaders that read the user's interval (area), matrix and expression schemes from
 * GBK-encoded settings-style files under the application folder. When a file is absent, the
 * loaders move the schemes over from an older SQLite store or from the main settings file. The
 * writers that save the schemes back are tested too. init gives every test a fresh temporary
 * folder; the helpers write fixture bytes there; then a test calls LoadAreaSchemes,
 * LoadMatrixSchemes or LoadExpressions and checks the UserSchemes lists and the LoadOutcome
 * fields. Area and matrix lists keep an unused first element, so scheme n sits at index n. Several
 * data-driven tests rebuild the expected result by looking each key up through IniFile, so the
 * loaders' own reading is checked against key-by-key reads.
 */
#include "core/schemeLoading.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/ProfileLookup.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/Sanitized.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <sys/resource.h>
#include <thread>

using namespace SchemeLoading;

namespace {

// The last line gets its CR LF too, so an empty list gives just "\r\n", and written files compare
// byte for byte with what the writers produce.
QString crlf(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The parent folder is made first so fixtures can sit in subfolders. The result is true only when
// the file opened and every byte was written; a short write counts as failure.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable or missing file gives an empty array, so a check against expected bytes fails
// instead of throwing.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lines are joined with CR LF and encoded to GBK. A failed QVERIFY here marks the test failed but
// returns only from this helper, not from the calling test.
void writeGbk(const QString& path, const QStringList& lines)
{
    QVERIFY(writeBytes(path, Gbk::encode(crlf(lines))));
}

// One row of the older interval store. zoneNames and zoneNumbers fill AreaName1..10 and
// AreaNos1..10 in order, and entries past a list's end are stored as NULL.
struct AreaRow
{
    QString name;
    int count = 0;
    int used = 0;
    QStringList zoneNames;
    QStringList zoneNumbers;
};

// One row of the older matrix store. col and row hold each number's column and row, indexed 1 to
// 33; element 0 is never written to the store or a file.
struct MatrixRow
{
    QString name;
    int cols = 0;
    int rows = 0;
    int used = 0;
    std::array<int, 34> col{};
    std::array<int, 34> row{};
};

// Runs one fixture statement; the values are bound.
void exec(QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    // Values are bound by position in the order given, so a caller's list must follow the column
    // order of the statement. Prepare and exec errors carry the driver's message into the failure.
    QSqlQuery query(db);
    QVERIFY2(query.prepare(sql), qPrintable(query.lastError().text()));
    for (const QVariant& value : values)
        query.addBindValue(value);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

// Creates an older interval store; without a table the file is a valid database lacking `Areas`.
void createAreaStore(const QString& path, const QList<AreaRow>& rows, bool withTable = true)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A fixed connection name is enough because the connection is removed before the function
    // returns. The inner block ends the QSqlDatabase handle first, as removeDatabase expects no
    // live handles.
    const QString connection = QStringLiteral("fixture-areas");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        if (withTable) {
            // The table has Name, AreaCount and Used, then AreaName1, AreaNos1 up to AreaName10,
            // AreaNos10: 23 columns, matched by 23 placeholders.
            QString columns = QStringLiteral("Name TEXT, AreaCount INTEGER, Used INTEGER");
            QString marks = QStringLiteral("?, ?, ?");
            for (int z = 1; z <= 10; ++z) {
                columns += QStringLiteral(", AreaName%1 TEXT, AreaNos%1 TEXT").arg(z);
                marks += QStringLiteral(", ?, ?");
            }
            exec(db, QStringLiteral("CREATE TABLE Areas (%1)").arg(columns));
            for (const AreaRow& row : rows) {
                // Values follow the column order: the three head fields, then a name and a number
                // list for each of the ten zones.
                QVariantList values{row.name, row.count, row.used};
                for (int z = 0; z < 10; ++z) {
                    values << (z < row.zoneNames.size() ? QVariant(row.zoneNames[z]) : QVariant());
                    values << (z < row.zoneNumbers.size() ? QVariant(row.zoneNumbers[z]) : QVariant());
                }
                exec(db, QStringLiteral("INSERT INTO Areas VALUES (%1)").arg(marks), values);
            }
        } else {
            // Without the Areas table, a table of another name still makes the file a valid SQLite
            // database. The damaged-store test also uses this for the matrix store, which then
            // lacks its table too.
            exec(db, QStringLiteral("CREATE TABLE Other (x INTEGER)"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

void createMatrixStore(const QString& path, const QList<MatrixRow>& rows)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString connection = QStringLiteral("fixture-matrices");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        // Four head columns, then C1, R1 up to C33, R33: 70 columns and 70 placeholders.
        QString columns = QStringLiteral("Name TEXT, ColCount INTEGER, RowCount INTEGER, Used INTEGER");
        QString marks = QStringLiteral("?, ?, ?, ?");
        for (int i = 1; i <= 33; ++i) {
            columns += QStringLiteral(", C%1 INTEGER, R%1 INTEGER").arg(i);
            marks += QStringLiteral(", ?, ?");
        }
        exec(db, QStringLiteral("CREATE TABLE HLTs (%1)").arg(columns));
        for (const MatrixRow& row : rows) {
            QVariantList values{row.name, row.cols, row.rows, row.used};
            // Only places 1 to 33 are bound; element 0 of the arrays stays out of the store.
            for (int i = 1; i <= 33; ++i)
                values << row.col[i] << row.row[i];
            exec(db, QStringLiteral("INSERT INTO HLTs VALUES (%1)").arg(marks), values);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Numbers placed row by row in a grid of the given width.
MatrixRow rowByRow(const QString& name, int cols, int used)
{
    // RowCount is the ceiling of 33 / cols. For example, 6 columns give (33 + 5) / 6 = 6 rows and
    // 11 columns give 43 / 11 = 3.
    MatrixRow row{name, cols, (33 + cols - 1) / cols, used, {}, {}};
    for (int i = 1; i <= 33; ++i) {
        // Number i goes to column (i - 1) % cols + 1 and row (i - 1) / cols + 1. With 6 columns, 7
        // lands at column 1, row 2, and 33 at column 3, row 6.
        row.col[i] = (i - 1) % cols + 1;
        row.row[i] = (i - 1) / cols + 1;
    }
    return row;
}

// Builds a [matrixN] section with Name, ColCount and RowCount, then Col1, Row1 to Col33, Row33
// pairs in the order the writers use. The row's used flag is not written; the choice goes in a
// [Used] section added by the caller.
QStringList matrixSectionLines(int n, const MatrixRow& row)
{
    QStringList lines{QStringLiteral("[matrix%1]").arg(n), QStringLiteral("Name=") + row.name,
                      QStringLiteral("ColCount=%1").arg(row.cols), QStringLiteral("RowCount=%1").arg(row.rows)};
    for (int i = 1; i <= 33; ++i)
        lines << QStringLiteral("Col%1=%2").arg(i).arg(row.col[i]) << QStringLiteral("Row%1=%2").arg(i).arg(row.row[i]);
    return lines;
}

} // namespace

// QtTest runs each private slot as a test and calls init before each one, so every test starts in
// an empty folder.
class tst_schemeLoading : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void areaSectionsStopAtTheFirstGap();
    void areaFileReadLikeTheSettingsFile_data();
    void areaFileReadLikeTheSettingsFile();
    void prefetchedAreaFileIsTakenOnce();
    void prefetchTellsWhenRead();
    void areaChoice_data();
    void areaChoice();
    void zoneWithoutNameIsNumbered();
    void zoneCount_data();
    void zoneCount();
    void noFileNoStoreLoadsNothing();
    void areasMigrateFromOlderStore();
    void olderStoreWithoutRowsWritesEmptyFile();
    void damagedStoreCountsAsMissing_data();
    void damagedStoreCountsAsMissing();
    void failedWriteIsReported();

    void matrixFromFile();
    void matrixFileReadLikeTheSettingsFile_data();
    void matrixFileReadLikeTheSettingsFile();
    void matrixChoice_data();
    void matrixChoice();
    void matrixPlacesOutsideTheGridReadAsZero();
    void matricesMigrateFromOlderStore();
    void matrixTooLargeIsSkipped_data();
    void matrixTooLargeIsSkipped();
    void olderMatrixTooLargeIsSkipped();
    void areaValueTooLongToReadIsSkipped_data();
    void areaValueTooLongToReadIsSkipped();
    void matrixNameTooLongToReadIsSkipped();
    void quotedValuesRoundTrip();
    void longTextsSurviveSaveAndReload_data();
    void longTextsSurviveSaveAndReload();

    void expressionsFromFileWinOverSettings();
    void expressionFileReadLikeTheSettingsFile_data();
    void expressionFileReadLikeTheSettingsFile();
    void cutExpressionIsLeftOutAndNamed();
    void cutExpressionMigratesWhole();
    void expressionTooLongToReadIsLeftOut_data();
    void expressionTooLongToReadIsLeftOut();
    void expressionsMigrateFromSettings();
    void expressionsStopAtFirstEmptyMember();
    void noExpressionIsNoMigration();
    void expressionFileWithoutUsed();
    void expressionChoiceOutsideTheList_data();
    void expressionChoiceOutsideTheList();
    void areaChoiceExtremes_data();
    void areaChoiceExtremes();

    void gbkFilesRoundTrip();

private:
    // m_appDir ends with a slash, so the relative names AreasFile, MatrixFile, ExpressionFile and
    // the old store names append to it directly.
    QString path(const QString& relative) const { return m_appDir + relative; }

    // A fresh QTemporaryDir replaces the previous one in each init; the old one is deleted with
    // its folder, so no file outlives its test.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_appDir;
};

void tst_schemeLoading::init()
{
    // The folder is made anew for every test, so nothing is shared between tests.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The trailing slash is what path() and the loaders rely on when appending relative names.
    m_appDir = m_dir->path() + QLatin1Char('/');
}

// Area1 is read, but Area3 is not, because Area2 is missing and the list stops at the first gap.
// Outer blanks are trimmed from names and zone lists, while the separators inside a zone list stay
// as written.
void tst_schemeLoading::areaSectionsStopAtTheFirstGap()
{
    writeGbk(path(AreasFile), {QStringLiteral("[Area1]"), QStringLiteral("Name= 奇偶 "), QStringLiteral("aCount=2"),
                               QStringLiteral("aName1=奇"), QStringLiteral("aNo1= 1 3 5 "), QStringLiteral("aName2=偶"),
                               QStringLiteral("aNo2=2,4;6"), QStringLiteral("[Area3]"), QStringLiteral("Name=三"),
                               QStringLiteral("aCount=1"), QStringLiteral("aNo1=7")});
    UserSchemes schemes;
    const LoadOutcome outcome = LoadAreaSchemes(m_appDir, schemes);
    QVERIFY(outcome.found);
    QVERIFY(!outcome.migrated);
    // Two elements: the unused first slot and Area1.
    QCOMPARE(schemes.AreaSchemes.size(), size_t(2));
    const ComAreaFilter& scheme = schemes.AreaSchemes[1];
    QCOMPARE(scheme.Name, QStringLiteral("奇偶"));
    QCOMPARE(scheme.aCount, 2);
    QCOMPARE(scheme.aName[0], QStringLiteral("奇"));
    QCOMPARE(scheme.aNo[0], QStringLiteral("1 3 5"));
    QCOMPARE(scheme.aName[1], QStringLiteral("偶"));
    QCOMPARE(scheme.aNo[1], QStringLiteral("2,4;6"));
    // The unused first slot stays empty.
    QVERIFY(schemes.AreaSchemes[0].Name.isEmpty());
}

// The interval file is read as the settings-file reads read it, whatever order, case or repetition its
// sections and keys come in: the same schemes as looking each key up in the file, its texts whole.
void tst_schemeLoading::areaFileReadLikeTheSettingsFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Encodes the lines with the given line end, placed after the last line as well, so each row
    // can choose CR LF, LF or CR.
    const auto file = [](const QStringList& lines, const char* lineEnd = "\r\n") {
        return Gbk::encode(lines.join(QString::fromLatin1(lineEnd)) + QString::fromLatin1(lineEnd));
    };
    QTest::newRow("out of order") << file({"[Area2]", "Name=b", "aCount=1", "aNo1=2",
                                           "[Area1]", "Name=a", "aCount=1", "aNo1=1",
                                           "[Used]",  "idx=2"});
    // Which occurrence of a repeated section or key wins is not fixed here; the key-by-key reads
    // in the test body decide the expected value.
    QTest::newRow("repeated sections and keys") << file({"[Area1]", "Name=a", "NAME=x", "aCount=2",
                                                         "aname2=z", "[AREA1]", "Name=y", "aNo1=9",
                                                         "[area2]", " name = \" b \" ", "acount=$2",
                                                         "ANO2='7 8'", "[Used]", "idx=1",
                                                         "[used]", "idx=2"});
    // Keys and sections with leading zeros or blanks in their numbers are not the names the loader
    // asks for, so they must not be taken for Area1, aName1 or Area2.
    QTest::newRow("names that are not the loader's") << file({"[Area01]", "Name=zero", "aCount=1",
                                                              "[Area1]",  "Name=a",    "aCount=1",
                                                              "aName01=n", "aName11=m", "aNo1 = 1",
                                                              "[Area 2]", "Name=b",    "aCount=1"});
    // Keys before any section belong to no section, and a commented or valueless line must not
    // supply aName1.
    QTest::newRow("keys before any section") << file({"Name=none", "aCount=1", "[Area1]", "aCount=3",
                                                      "Name=a", ";aName1=c", "aName1", "aName3=",
                                                      "[Area2]", "Name=", "aCount=1"});
    QTest::newRow("gap") << file({"[Area1]", "Name=a", "aCount=1", "[Area3]", "Name=c", "aCount=1"});
    // The zones are read when a scheme is first used, from where its section lies in the file: every kind of
    // line end, a section header last in the file or without its line end, a zone after a later section.
    QTest::newRow("LF line ends") << file({"[Area1]", "Name=a", "aCount=2", "aNo1=1", "", "aName2=b", "aNo2=2",
                                           "[Area2]", "Name=c", "aCount=1", "aNo1=3"}, "\n");
    QTest::newRow("CR line ends") << file({"[Area1]", "Name=a", "aCount=1", "aNo1=1", "[Area2]", "Name=c",
                                           "aCount=1", "aNo1=3"}, "\r");
    // Raw ASCII bytes, so no GBK encoding is needed. The last line has no line end at all.
    QTest::newRow("mixed line ends, no last end")
        << QByteArray("[Area1]\r\rName=a\n\raCount=2\r\naNo1=1\n\naNo2=2\r[Area2]\nName=b\raCount=1\r\naNo1=5");
    QTest::newRow("header last") << QByteArray("[Area1]\r\nName=a\r\naCount=1\r\naNo1=1\r\n[Area2]");
    QTest::newRow("zone after a later section") << file({"[Area1]", "Name=a", "aCount=2", "aNo1=1", "[Area2]",
                                                         "Name=b", "aCount=1", "[Area1]", "aNo2=2", "[Used]",
                                                         "idx=2"});
    // Damaged text: bytes that are no GBK, a name of blanks only (a full-width space), a value longer than a
    // value may be.
    QTest::newRow("damaged bytes") << QByteArray("[Area1]\r\nName=\x81\r\naCount=2\r\naName1=\xff\xfe\r\n"
                                                 "aNo1=1 \x80 2\r\naNo2=\xa1\r\n[Area2]\r\nName=b\r\naCount=1\r\n");
    QTest::newRow("name of a full-width space") << file({"[Area1]", "Name=a", "aCount=1", "[Area2]",
                                                         "Name=\u3000", "aCount=1", "[Area3]", "Name=c",
                                                         "aCount=1"});
    // The zone list is 5000 digits and the zone name 3000 characters; both must come back whole,
    // as readWholeString gives them.
    QTest::newRow("long value") << file({"[Area1]", "Name=a", "aCount=1",
                                         "aNo1=" + QString(5000, QLatin1Char('7')), "aName1=" + QString(3000, QChar(0x533a))});
    QTest::newRow("long name, quoted and padded")
        << file({"[Area1]", "Name= \"" + QString(1100, QChar(0x540d)) + "\" ", "aCount=1", "[Area2]",
                 "Name=" + QString(1023, QChar(0x540d)) + "ab", "aCount=1"});
    // Names are found on the bytes where that reads as the decoded line: "[" and "]" can be the second byte of a
    // character, "=" and blanks cannot.
    QTest::newRow("bracket as a second byte")
        << QByteArray("[Area1]\r\nName=a\r\naCount=1\r\n\x81[Area2]\r\nName=b\r\naCount=1\r\n[Area2\x81]]\r\n"
                      "Name=c\r\naCount=1\r\n[\x81]Area3]\r\nName=d\r\naCount=1\r\n[Area2]\r\nName=e\r\naCount=1\r\n"
                      "aNo1=\x81]\r\n[Used]\r\nidx=2");
    QTest::newRow("key names that are not ASCII")
        << QByteArray("[Area1]\r\nName\xa1\xa1=x\r\n\xa1\xa1Name=y\r\nName = a\x81 \r\naCount=\xa3\xb1\r\naCount=1\r\n"
                      "[Area2]\r\n \t[ area3 ]\x81=\r\nName=b\r\naCount= 0x2 \r\naNo1=\x81\r\n");
    QTest::newRow("quoted and padded numbers") << file({"[Area1]", "Name=a", "aCount=\"2\"", "[Area2]", "Name=b",
                                                        "aCount=0002", "[Area3]", "Name=c", "aCount=-1",
                                                        "[Used]", "idx= 003 "});
}

void tst_schemeLoading::areaFileReadLikeTheSettingsFile()
{
    // The fixture bytes go to disk unchanged, so damaged bytes and odd line ends reach the loader
    // as written.
    QFETCH(QByteArray, bytes);
    QVERIFY(writeBytes(path(AreasFile), bytes));
    UserSchemes schemes;
    const LoadOutcome outcome = LoadAreaSchemes(m_appDir, schemes);
    // Each key looked up in the whole file.
    const IniFile ini(path(AreasFile));
    // The expected list starts with one default scheme, mirroring the loader's unused first slot.
    std::vector<ComAreaFilter> expected(1);
    int n = 1;
    // n counts sections until the first that ends the list; after the loop it holds the number of
    // the first section not loaded.
    for (;; ++n) {
        const QString section = QStringLiteral("Area%1").arg(n);
        ComAreaFilter scheme;
        // A nullopt from readWholeString counts as empty, which ends the list like a missing name.
        // The name is trimmed before the emptiness check, so a name of blanks also ends it.
        scheme.Name = ini.readWholeString(section, QStringLiteral("Name")).value_or(QString()).trimmed();
        const int count = ini.readInteger(section, QStringLiteral("aCount"), 0);
        // The list ends at the first section with an empty name or a count that is zero, negative
        // or not a number.
        if (scheme.Name.isEmpty() || count <= 0)
            break;
        // Counts above MaxZones are cut to MaxZones; for example, 12 reads as 10 in zoneCount.
        scheme.aCount = std::min(count, MaxZones);
        for (int z = 1; z <= scheme.aCount; ++z) {
            // A missing zone name defaults to "A" plus its number, so zone 2 reads "A2". A nullopt
            // still gives an empty name.
            scheme.aName[z - 1] =
                ini.readWholeString(section, QStringLiteral("aName%1").arg(z), QStringLiteral("A%1").arg(z))
                    .value_or(QString())
                    .trimmed();
            scheme.aNo[z - 1] =
                ini.readWholeString(section, QStringLiteral("aNo%1").arg(z)).value_or(QString()).trimmed();
        }
        expected.push_back(scheme);
    }
    QCOMPARE(schemes.AreaSchemes.size(), expected.size());
    for (size_t k = 1; k < expected.size(); ++k) {
        const ComAreaFilter& got = schemes.AreaSchemes[k];
        QCOMPARE(got.Name, expected[k].Name);
        QCOMPARE(got.aCount, expected[k].aCount);
        for (size_t z = 0; z < size_t(MaxZones); ++z) {
            QCOMPARE(got.aName[z], expected[k].aName[z]);
            QCOMPARE(got.aNo[z], expected[k].aNo[z]);
        }
    }
    // The choice defaults to -1 when missing.
    const int idx = ini.readInteger(QStringLiteral("Used"), QStringLiteral("idx"), -1);
    // idx is kept only when it names a loaded scheme or is 0 or -1. With two schemes, n is 3: idx
    // 2 stays 2, idx 3 becomes -1, and idx -7 is raised to -1.
    QCOMPARE(outcome.used, idx < n ? std::max(idx, -1) : -1);
}

// The start reads the file ahead once; a later load (after a manager's save) reads the file as it is then.
void tst_schemeLoading::prefetchedAreaFileIsTakenOnce()
{
    writeGbk(path(AreasFile), {QStringLiteral("[Area1]"), QStringLiteral("Name=a"), QStringLiteral("aCount=1"),
                               QStringLiteral("aNo1=1 2"), QStringLiteral("[Used]"), QStringLiteral("idx=1")});
    // The prefetch starts reading the file ahead. The first load must take that result, and the
    // later load with the same prefetch must read the file as rewritten.
    AreaFilePrefetch prefetch(m_appDir);
    UserSchemes first;
    const LoadOutcome outcome = LoadAreaSchemes(m_appDir, first, &prefetch);
    QVERIFY(outcome.found);
    QCOMPARE(outcome.used, 1);
    QCOMPARE(first.AreaSchemes.size(), size_t(2));
    QCOMPARE(first.AreaSchemes[1].aNo[0], QStringLiteral("1 2"));
    writeGbk(path(AreasFile), {QStringLiteral("[Area1]"), QStringLiteral("Name=b"), QStringLiteral("aCount=1"),
                               QStringLiteral("[Area2]"), QStringLiteral("Name=c"), QStringLiteral("aCount=2")});
    UserSchemes again;
    // The rewritten file has no [Used] section, so the choice is -1.
    QCOMPARE(LoadAreaSchemes(m_appDir, again, &prefetch).used, -1);
    QCOMPARE(again.AreaSchemes.names(), (QStringList{"b", "c"}));
    // Area2 asks for two zones but names none, so its second zone gets the default "A2".
    QCOMPARE(again.AreaSchemes[2].aName[1], QStringLiteral("A2"));
    // The first list keeps what it read, whatever became of the file.
    QCOMPARE(first.AreaSchemes.names(), QStringList{"a"});
}

// The start is told when the reader ends, so that it need not wait for it; a late question is answered at once.
void tst_schemeLoading::prefetchTellsWhenRead()
{
    writeGbk(path(AreasFile), {QStringLiteral("[Area1]"), QStringLiteral("Name=a"), QStringLiteral("aCount=1")});
    AreaFilePrefetch prefetch(m_appDir);
    // Atomic because the test does not assume which thread runs the first callback, while the QTRY
    // loop reads it on the test thread.
    std::atomic<int> told{0};
    prefetch.whenRead([&told] { ++told; });
    // QTRY_COMPARE_WITH_TIMEOUT spins the event loop until the callback has run once or
    // ArrivalWaitMs passes.
    QTRY_COMPARE_WITH_TIMEOUT(told.load(), 1, ArrivalWaitMs);
    UserSchemes schemes;
    QVERIFY(LoadAreaSchemes(m_appDir, schemes, &prefetch).found);
    QCOMPARE(schemes.AreaSchemes.names(), QStringList{"a"});
    // Once the read has finished, a new whenRead must run its callback before returning, on the
    // caller's thread; the QVERIFY right after the call checks this.
    const std::thread::id asker = std::this_thread::get_id();
    bool onTheAskersThread = false;
    prefetch.whenRead([&] { onTheAskersThread = std::this_thread::get_id() == asker; });
    QVERIFY(onTheAskersThread);
    // The first callback ran exactly once; the later whenRead must not call it again.
    QCOMPARE(told.load(), 1);
}

void tst_schemeLoading::areaChoice_data()
{
    QTest::addColumn<QString>("idxLine");
    QTest::addColumn<int>("used");
    // Two schemes: idx up to 2 is taken as written; beyond that, or missing, nothing is recorded (-1).
    QTest::newRow("none chosen") << QStringLiteral("idx=0") << 0;
    QTest::newRow("minus one") << QStringLiteral("idx=-1") << -1;
    QTest::newRow("second") << QStringLiteral("idx=2") << 2;
    QTest::newRow("beyond the count") << QStringLiteral("idx=3") << -1;
    QTest::newRow("not a number") << QStringLiteral("idx=x") << -1;
    QTest::newRow("missing") << QStringLiteral("other=1") << -1;
}

void tst_schemeLoading::areaChoice()
{
    QFETCH(QString, idxLine);
    QFETCH(int, used);
    // Two schemes, then the [Used] line under test.
    writeGbk(path(AreasFile), {QStringLiteral("[Area1]"), QStringLiteral("Name=a"), QStringLiteral("aCount=1"),
                               QStringLiteral("[Area2]"), QStringLiteral("Name=b"), QStringLiteral("aCount=1"),
                               QStringLiteral("[Used]"), idxLine});
    UserSchemes schemes;
    QCOMPARE(LoadAreaSchemes(m_appDir, schemes).used, used);
    // The choice never changes which schemes load: always the unused slot plus two.
    QCOMPARE(schemes.AreaSchemes.size(), size_t(3));
}

void tst_schemeLoading::zoneWithoutNameIsNumbered()
{
    // Three zones are asked for, but only zone 1 has a name and only zones 1 and 2 have number
    // lists.
    writeGbk(path(AreasFile), {QStringLiteral("[Area1]"), QStringLiteral("Name=a"), QStringLiteral("aCount=3"),
                               QStringLiteral("aName1=x"), QStringLiteral("aNo1=1"), QStringLiteral("aNo2=2")});
    UserSchemes schemes;
    LoadAreaSchemes(m_appDir, schemes);
    const ComAreaFilter& scheme = schemes.AreaSchemes.at(1);
    QCOMPARE(scheme.aName[1], QStringLiteral("A2"));
    QCOMPARE(scheme.aName[2], QStringLiteral("A3"));
    QCOMPARE(scheme.aNo[1], QStringLiteral("2"));
    // A zone without a number list reads as an empty string rather than failing the scheme.
    QCOMPARE(scheme.aNo[2], QString());
}

void tst_schemeLoading::zoneCount_data()
{
    // The columns are the count line, the number of schemes expected, and the zone count expected
    // for the one scheme when it loads.
    QTest::addColumn<QString>("countLine");
    QTest::addColumn<int>("schemes");
    QTest::addColumn<int>("zones");
    QTest::newRow("ten") << QStringLiteral("aCount=10") << 1 << 10;
    QTest::newRow("above ten reads ten") << QStringLiteral("aCount=12") << 1 << 10;
    QTest::newRow("zero ends the list") << QStringLiteral("aCount=0") << 0 << 0;
    QTest::newRow("negative ends the list") << QStringLiteral("aCount=-2") << 0 << 0;
    // A count that is not a number reads as 0, which ends the list before Area1 is taken.
    QTest::newRow("not a number ends the list") << QStringLiteral("aCount=two") << 0 << 0;
}

void tst_schemeLoading::zoneCount()
{
    QFETCH(QString, countLine);
    QFETCH(int, schemes);
    QFETCH(int, zones);
    QStringList lines{QStringLiteral("[Area1]"), QStringLiteral("Name=a"), countLine};
    // Twelve zone pairs are always written, so a count cut to ten still finds z10 and 10 in the
    // tenth zone.
    for (int z = 1; z <= 12; ++z)
        lines << QStringLiteral("aName%1=z%1").arg(z) << QStringLiteral("aNo%1=%1").arg(z);
    writeGbk(path(AreasFile), lines);
    UserSchemes loaded;
    const LoadOutcome outcome = LoadAreaSchemes(m_appDir, loaded);
    // The loaded size includes the unused slot, so one is subtracted.
    QCOMPARE(int(loaded.AreaSchemes.size()) - 1, schemes);
    QCOMPARE(outcome.found, schemes > 0);
    if (schemes > 0) {
        QCOMPARE(loaded.AreaSchemes[1].aCount, zones);
        QCOMPARE(loaded.AreaSchemes[1].aName[9], QStringLiteral("z10"));
        QCOMPARE(loaded.AreaSchemes[1].aNo[9], QStringLiteral("10"));
    }
}

void tst_schemeLoading::noFileNoStoreLoadsNothing()
{
    UserSchemes schemes;
    // The lists are presized so the test can see the loaders reset them to the single unused slot
    // even when nothing is found.
    schemes.AreaSchemes.resize(4);
    schemes.MatrixSchemes.resize(3);
    const LoadOutcome areas = LoadAreaSchemes(m_appDir, schemes);
    const LoadOutcome matrices = LoadMatrixSchemes(m_appDir, schemes);
    for (const LoadOutcome& outcome : {areas, matrices}) {
        QVERIFY(!outcome.found);
        QCOMPARE(outcome.used, -1);
        QVERIFY(!outcome.migrated);
        QVERIFY(outcome.storeProblem.isEmpty());
        QVERIFY(outcome.writeProblem.isEmpty());
    }
    QCOMPARE(schemes.AreaSchemes.size(), size_t(1));
    QCOMPARE(schemes.MatrixSchemes.size(), size_t(1));
    // With neither file nor store, nothing is written.
    QVERIFY(!QFileInfo::exists(path(AreasFile)));
    QVERIFY(!QFileInfo::exists(path(MatrixFile)));
}

void tst_schemeLoading::areasMigrateFromOlderStore()
{
    // Stored out of name order; the second row in name order carries the mark, a nameless row and one
    // without zones cannot be kept in the file.
    createAreaStore(path(OldAreasStore),
                    {{QStringLiteral("b五行"),
                      2,
                      1,
                      {QStringLiteral(" 金 "), QStringLiteral("木")},
                      {QStringLiteral(" 4 9 14 "), QStringLiteral("3 8")}},
                     {QStringLiteral(" a首尾 "), 1, 0, {QStringLiteral("首")}, {QStringLiteral("1 33")}},
                     {QString(), 1, 0, {QStringLiteral("x")}, {QStringLiteral("1")}},
                     {QStringLiteral("c空"), 0, 0, {}, {}},
                     {QStringLiteral("d大"),
                      12,
                      0,
                      {QStringLiteral("z1"), QStringLiteral("z2"), QStringLiteral("z3"), QStringLiteral("z4"),
                       QStringLiteral("z5"), QStringLiteral("z6"), QStringLiteral("z7"), QStringLiteral("z8"),
                       QStringLiteral("z9"), QStringLiteral("z10")},
                      {}}});
    // The file is absent and only the older store exists, so this load must migrate.
    UserSchemes schemes;
    const LoadOutcome outcome = LoadAreaSchemes(m_appDir, schemes);
    QVERIFY(outcome.found);
    QVERIFY(outcome.migrated);
    QVERIFY2(outcome.writeProblem.isEmpty(), qPrintable(outcome.writeProblem));
    QVERIFY(outcome.storeProblem.isEmpty());
    // b五行 carries the used mark and becomes Area2 in name order, so the choice is 2.
    QCOMPARE(outcome.used, 2);
    QCOMPARE(schemes.AreaSchemes.size(), size_t(4));
    QCOMPARE(schemes.AreaSchemes[1].Name, QStringLiteral("a首尾"));
    QCOMPARE(schemes.AreaSchemes[2].aName[0], QStringLiteral("金"));
    // d大 had a count of 12, cut to 10.
    QCOMPARE(schemes.AreaSchemes[3].aCount, 10);
    // The named scheme without zones is reported; the nameless one cannot be named.
    QCOMPARE(outcome.schemeProblem, DamagedSchemeText + OldAreasStore + QStringLiteral(" [c空]"));

    // The written file holds the trimmed names and lists, the schemes in name order, and no
    // sections for the dropped rows.
    QStringList expected{QStringLiteral("[Area1]"),     QStringLiteral("Name=a首尾"), QStringLiteral("aCount=1"),
                         QStringLiteral("aName1=首"),   QStringLiteral("aNo1=1 33"),  QStringLiteral("[Area2]"),
                         QStringLiteral("Name=b五行"),  QStringLiteral("aCount=2"),   QStringLiteral("aName1=金"),
                         QStringLiteral("aNo1=4 9 14"), QStringLiteral("aName2=木"),  QStringLiteral("aNo2=3 8"),
                         QStringLiteral("[Area3]"),     QStringLiteral("Name=d大"),   QStringLiteral("aCount=10")};
    for (int z = 1; z <= 10; ++z)
        expected << QStringLiteral("aName%1=z%1").arg(z) << QStringLiteral("aNo%1=").arg(z);
    expected << QStringLiteral("[Used]") << QStringLiteral("idx=2");
    // A byte-for-byte check: GBK encoding, CR LF line ends and key order are all fixed.
    QCOMPARE(readBytes(path(AreasFile)), Gbk::encode(crlf(expected)));

    // Once the file exists it is what is read, even with the older store gone.
    QVERIFY(QFile::remove(path(OldAreasStore)));
    UserSchemes again;
    const LoadOutcome second = LoadAreaSchemes(m_appDir, again);
    QVERIFY(!second.migrated);
    QCOMPARE(second.used, 2);
    QCOMPARE(again.AreaSchemes.size(), size_t(4));
    QCOMPARE(again.AreaSchemes[2].aNo[0], QStringLiteral("4 9 14"));
}

void tst_schemeLoading::olderStoreWithoutRowsWritesEmptyFile()
{
    // The store has the table but no rows.
    createAreaStore(path(OldAreasStore), {});
    UserSchemes schemes;
    const LoadOutcome outcome = LoadAreaSchemes(m_appDir, schemes);
    // Nothing is found, yet the migration counts as done: a file holding only [Used] with idx=-1
    // is written, so the store is not read again.
    QVERIFY(!outcome.found);
    QVERIFY(outcome.migrated);
    QCOMPARE(readBytes(path(AreasFile)), QByteArray("[Used]\r\nidx=-1\r\n"));
}

void tst_schemeLoading::damagedStoreCountsAsMissing_data()
{
    // 0 means bytes that are not SQLite, 1 a database without the table, and 2 a zero-length file.
    QTest::addColumn<int>("damage");
    QTest::newRow("not a database") << 0;
    QTest::newRow("table missing") << 1;
    QTest::newRow("empty file") << 2;
}

void tst_schemeLoading::damagedStoreCountsAsMissing()
{
    QFETCH(int, damage);
    for (const QString& store : {OldAreasStore, OldMatrixStore}) {
        if (damage == 0)
            QVERIFY(writeBytes(path(store), QByteArray("Standard Jet DB\0\0\0 not sqlite at all", 37).repeated(40)));
        else if (damage == 1)
            createAreaStore(path(store), {}, false);
        else
            QVERIFY(writeBytes(path(store), QByteArray()));
    }
    UserSchemes schemes;
    const LoadOutcome areas = LoadAreaSchemes(m_appDir, schemes);
    const LoadOutcome matrices = LoadMatrixSchemes(m_appDir, schemes);
    QVERIFY(!areas.found);
    QVERIFY(!matrices.found);
    // Only the prefix of the problem text is fixed by the test.
    QVERIFY(areas.storeProblem.startsWith(StoreUnreadableText + OldAreasStore));
    QVERIFY(matrices.storeProblem.startsWith(StoreUnreadableText + OldMatrixStore));
    // Nothing is written, so a repaired store is still moved over later.
    QVERIFY(!areas.migrated);
    QVERIFY(!QFileInfo::exists(path(AreasFile)));
    QVERIFY(!QFileInfo::exists(path(MatrixFile)));
    QCOMPARE(schemes.AreaSchemes.size(), size_t(1));
}

void tst_schemeLoading::failedWriteIsReported()
{
    // Each loader has something to migrate: a one-row area store, a one-row matrix store, and an
    // expression in the settings file.
    createAreaStore(path(OldAreasStore), {{QStringLiteral("a"), 1, 1, {QStringLiteral("x")}, {QStringLiteral("1")}}});
    createMatrixStore(path(OldMatrixStore), {rowByRow(QStringLiteral("m"), 6, 1)});
    writeGbk(path(QStringLiteral("YarvSet.ini")),
             {QStringLiteral("[Expression]"), QStringLiteral("Exp1=①+②"), QStringLiteral("Name1=和")});
    // A plain file where the folder UserSet belongs: nothing can be written there.
    QVERIFY(writeBytes(path(QStringLiteral("UserSet")), QByteArray("x")));

    UserSchemes schemes;
    const LoadOutcome areas = LoadAreaSchemes(m_appDir, schemes);
    const LoadOutcome matrices = LoadMatrixSchemes(m_appDir, schemes);
    const LoadOutcome expressions = LoadExpressions(m_appDir, path(QStringLiteral("YarvSet.ini")), schemes);
    // The write problem names the file that could not be written.
    QCOMPARE(areas.writeProblem, WriteFailedText + AreasFile);
    QCOMPARE(matrices.writeProblem, WriteFailedText + MatrixFile);
    QCOMPARE(expressions.writeProblem, WriteFailedText + ExpressionFile);
    // What was read still counts as found, but nothing counts as migrated because no file was
    // written.
    for (const LoadOutcome& outcome : {areas, matrices, expressions}) {
        QVERIFY(!outcome.migrated);
        QVERIFY(outcome.found);
    }
    // What was read stays loaded for this run.
    QCOMPARE(schemes.AreaSchemes.size(), size_t(2));
    QCOMPARE(schemes.MatrixSchemes.size(), size_t(2));
    QCOMPARE(schemes.ExpressionNames, QStringList{QStringLiteral("和")});
}

void tst_schemeLoading::matrixFromFile()
{
    const MatrixRow first = rowByRow(QStringLiteral("六列"), 6, 0);
    // Only matrix1 is complete. matrix2 has ColCount 0, which ends the list, so matrix3 is never
    // read.
    QStringList lines = matrixSectionLines(1, first);
    lines << QStringLiteral("[matrix2]") << QStringLiteral("Name=缺") << QStringLiteral("ColCount=0")
          << QStringLiteral("RowCount=3") << QStringLiteral("[matrix3]") << QStringLiteral("Name=x")
          << QStringLiteral("ColCount=3") << QStringLiteral("RowCount=11");
    writeGbk(path(MatrixFile), lines);
    UserSchemes schemes;
    const LoadOutcome outcome = LoadMatrixSchemes(m_appDir, schemes);
    QVERIFY(outcome.found);
    QCOMPARE(schemes.MatrixSchemes.size(), size_t(2));
    const HLTFilter& scheme = schemes.MatrixSchemes[1];
    QCOMPARE(scheme.Name, QStringLiteral("六列"));
    QCOMPARE(scheme.ColCount, 6);
    QCOMPARE(scheme.RowCount, 6);
    // With six columns, 7 sits at column 1, row 2, and 33 at column 3, row 6, as rowByRow places
    // them.
    QCOMPARE(scheme.Col[7], 1);
    QCOMPARE(scheme.Row[7], 2);
    QCOMPARE(scheme.Col[33], 3);
    QCOMPARE(scheme.Row[33], 6);
}

namespace {

// The matrices as looking each key up in the whole file gives them, and the choice.
std::vector<HLTFilter> matricesLookedUp(const IniFile& ini, int& used)
{
    std::vector<HLTFilter> expected(1);
    std::vector<int> listed{0}; // position in the file -> in the list
    int n = 1;
    for (;; ++n) {
        const QString section = QStringLiteral("matrix%1").arg(n);
        HLTFilter scheme;
        // Unlike area names, matrix names are not trimmed in this reference.
        scheme.Name = ini.readWholeString(section, QStringLiteral("Name")).value_or(QString());
        scheme.ColCount = ini.readInteger(section, QStringLiteral("ColCount"), 0);
        scheme.RowCount = ini.readInteger(section, QStringLiteral("RowCount"), 0);
        // The list ends at the first section with an empty name or a column or row count below 1.
        if (scheme.Name.isEmpty() || scheme.ColCount < 1 || scheme.RowCount < 1)
            break;
        // Sections with a count above MaxMatrixLines are skipped but do not end the list. They are
        // marked -1 in listed, so a choice naming them falls back.
        if (scheme.ColCount > MaxMatrixLines || scheme.RowCount > MaxMatrixLines) {
            listed.push_back(-1);
            continue;
        }
        for (int i = 1; i <= 33; ++i) {
            const int col = ini.readInteger(section, QStringLiteral("Col%1").arg(i), 0);
            const int row = ini.readInteger(section, QStringLiteral("Row%1").arg(i), 0);
            // A place outside the grid, or missing, reads as 0.
            scheme.Col[i] = col >= 1 && col <= scheme.ColCount ? col : 0;
            scheme.Row[i] = row >= 1 && row <= scheme.RowCount ? row : 0;
        }
        expected.push_back(scheme);
        listed.push_back(int(expected.size()) - 1);
    }
    const int idx = ini.readInteger(QStringLiteral("Used"), QStringLiteral("idx"), -1);
    // A choice at or past the first missing section gives -1, and values below 1 are kept but
    // raised to at least -1. Otherwise listed maps the file position to the list position. In
    // "skipped, then a gap", matrix1 is skipped, so listed is {0, -1, 1} and n is 3; idx=1 then
    // gives -1.
    used = idx >= n ? -1 : idx < 1 ? std::max(idx, -1) : listed[size_t(idx)];
    return expected;
}

} // namespace

// The matrix file is read in one pass as the settings-file reads read it: the same matrices as looking each key
// up, whatever order, case or repetition its sections and keys come in.
void tst_schemeLoading::matrixFileReadLikeTheSettingsFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("out of order, repeated") << QByteArray(
        "[matrix2]\r\nName=b\r\nColCount=2\r\nRowCount=2\r\nCol1=2\r\nROW1=2\r\nrow1=1\r\n"
        "[MATRIX1]\r\n name = \"a\" \r\ncolcount=$3\r\nRowCount=1\r\nCol33=3\r\nCol34=1\r\nCol01=2\r\n"
        "[matrix1]\r\nCol2=1\r\n[Used]\r\nidx=2\r\n[used]\r\nidx=1\r\n");
    QTest::newRow("skipped, then a gap") << QByteArray(
        "[matrix1]\r\nName=a\r\nColCount=34\r\nRowCount=1\r\n[matrix2]\r\nName=b\r\nColCount=1\r\n"
        "RowCount=1\r\nCol5=1\r\nRow5= 1 \r\n[matrix4]\r\nName=d\r\nColCount=1\r\nRowCount=1\r\n[Used]\r\nidx=1");
    // Keys before any section, damaged bytes, an 11-digit row place that does not fit an int, a
    // quoted place, and a choice of -7.
    QTest::newRow("damaged text") << QByteArray(
        "Name=x\r\n[matrix1]\r\nName=\x81\r\nColCount=2\r\nRowCount=2\r\nCol1=\xa3\xb1\r\nCol1=1\r\n"
        "Row1=99999999999\r\nCol2='2'\r\n\x81[matrix2]\r\n[matrix2\x81]]\r\nName=c\r\nColCount=1\r\nRowCount=1\r\n"
        "[Used]\r\nidx=-7");
    QTest::newRow("line ends of every kind") << QByteArray(
        "[matrix1]\rName=a\nColCount=1\r\n\r\nRowCount=1\rCol1=1\n[Used]\ridx=1");
    // One name of 1100 Chinese characters and one of 3000 letters in single quotes, both longer
    // than a plain settings read gives.
    QTest::newRow("long names") << Gbk::encode(QStringLiteral("[matrix1]\r\nName=") + QString(1100, QChar(0x540d)) +
                                               QStringLiteral("\r\nColCount=6\r\nRowCount=6\r\n[matrix2]\r\nName='") +
                                               QString(3000, QLatin1Char('m')) +
                                               QStringLiteral("'\r\nColCount=6\r\nRowCount=6\r\n"));
}

void tst_schemeLoading::matrixFileReadLikeTheSettingsFile()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(writeBytes(path(MatrixFile), bytes));
    UserSchemes schemes;
    const LoadOutcome outcome = LoadMatrixSchemes(m_appDir, schemes);
    const IniFile ini(path(MatrixFile));
    // Set by matricesLookedUp along with the expected list.
    int used = 0;
    const std::vector<HLTFilter> expected = matricesLookedUp(ini, used);
    QCOMPARE(schemes.MatrixSchemes.size(), expected.size());
    for (size_t k = 1; k < expected.size(); ++k) {
        const HLTFilter& got = schemes.MatrixSchemes[k];
        QCOMPARE(got.Name, expected[k].Name);
        QCOMPARE(got.ColCount, expected[k].ColCount);
        QCOMPARE(got.RowCount, expected[k].RowCount);
        QCOMPARE(got.Col, expected[k].Col);
        QCOMPARE(got.Row, expected[k].Row);
    }
    QCOMPARE(outcome.used, used);
}

void tst_schemeLoading::matrixChoice_data()
{
    QTest::addColumn<QString>("idxLine");
    QTest::addColumn<int>("used");
    // Two matrices, of 6 and 11 columns, each with a valid grid.
    QTest::newRow("zero") << QStringLiteral("idx=0") << 0;
    QTest::newRow("last") << QStringLiteral("idx=2") << 2;
    QTest::newRow("beyond") << QStringLiteral("idx=5") << -1;
    QTest::newRow("missing") << QString() << -1;
}

void tst_schemeLoading::matrixChoice()
{
    QFETCH(QString, idxLine);
    QFETCH(int, used);
    QStringList lines = matrixSectionLines(1, rowByRow(QStringLiteral("a"), 6, 0));
    lines << matrixSectionLines(2, rowByRow(QStringLiteral("b"), 11, 0));
    // An empty idxLine leaves out the [Used] section altogether.
    if (!idxLine.isEmpty())
        lines << QStringLiteral("[Used]") << idxLine;
    writeGbk(path(MatrixFile), lines);
    UserSchemes schemes;
    QCOMPARE(LoadMatrixSchemes(m_appDir, schemes).used, used);
    // The choice never changes which matrices load.
    QCOMPARE(schemes.MatrixSchemes.size(), size_t(3));
}

void tst_schemeLoading::matrixPlacesOutsideTheGridReadAsZero()
{
    MatrixRow row = rowByRow(QStringLiteral("a"), 6, 0);
    row.col[1] = 7;  // beyond six columns
    row.row[2] = -1; // before the first row
    row.row[3] = 0;
    row.col[4] = 6; // the edge is inside
    row.row[4] = 6;
    writeGbk(path(MatrixFile), matrixSectionLines(1, row));
    UserSchemes schemes;
    LoadMatrixSchemes(m_appDir, schemes);
    const HLTFilter& scheme = schemes.MatrixSchemes.at(1);
    QCOMPARE(scheme.Col[1], 0);
    // Number 1's row place was left alone, so it stays as rowByRow set it.
    QCOMPARE(scheme.Row[1], 1);
    QCOMPARE(scheme.Row[2], 0);
    QCOMPARE(scheme.Row[3], 0);
    QCOMPARE(scheme.Col[4], 6);
    QCOMPARE(scheme.Row[4], 6);
}

void tst_schemeLoading::matricesMigrateFromOlderStore()
{
    MatrixRow stray = rowByRow(QStringLiteral("乙"), 11, 1);
    stray.col[5] = 12; // outside the grid: migrates as not placed
    const MatrixRow first = rowByRow(QStringLiteral("甲"), 6, 0);
    // The third row has no name but valid counts; it is dropped rather than migrated.
    createMatrixStore(path(OldMatrixStore), {stray, first, {QString(), 6, 6, 1, {}, {}}});
    UserSchemes schemes;
    const LoadOutcome outcome = LoadMatrixSchemes(m_appDir, schemes);
    QVERIFY(outcome.found);
    QVERIFY(outcome.migrated);
    QVERIFY2(outcome.writeProblem.isEmpty(), qPrintable(outcome.writeProblem));
    // SQLite orders the names by code point: 乙 (U+4E59) before 甲 (U+7532).
    QCOMPARE(schemes.MatrixSchemes.size(), size_t(3));
    QCOMPARE(schemes.MatrixSchemes[1].Name, QStringLiteral("乙"));
    // 乙 carries the used mark and comes first, so the choice is 1.
    QCOMPARE(outcome.used, 1);
    // The expected file writes the out-of-grid place as 0, matching how the loader read it.
    stray.col[5] = 0;
    const QStringList expected = matrixSectionLines(1, stray) + matrixSectionLines(2, first) +
                                 QStringList{QStringLiteral("[Used]"), QStringLiteral("idx=1")};
    QCOMPARE(readBytes(path(MatrixFile)), Gbk::encode(crlf(expected)));

    QVERIFY(QFile::remove(path(OldMatrixStore)));
    UserSchemes again;
    const LoadOutcome second = LoadMatrixSchemes(m_appDir, again);
    QVERIFY(!second.migrated);
    QCOMPARE(second.used, 1);
    QCOMPARE(again.MatrixSchemes.size(), size_t(3));
    QCOMPARE(again.MatrixSchemes[2].Name, QStringLiteral("甲"));
    QCOMPARE(again.MatrixSchemes[2].Row[33], 6);
}

void tst_schemeLoading::expressionsFromFileWinOverSettings()
{
    // The expression file exists, so the settings file's expression must be ignored.
    writeGbk(path(ExpressionFile),
             {QStringLiteral("[Expression]"), QStringLiteral("Exp1=①+②"), QStringLiteral("Name1=前两"),
              QStringLiteral("Exp2=<AC>*2"), QStringLiteral("Name2=AC倍"), QStringLiteral("Used=2")});
    writeGbk(path(QStringLiteral("YarvSet.ini")),
             {QStringLiteral("[Expression]"), QStringLiteral("Exp1=○"), QStringLiteral("Name1=蓝")});
    const QByteArray fileBefore = readBytes(path(ExpressionFile));
    UserSchemes schemes;
    const LoadOutcome outcome = LoadExpressions(m_appDir, path(QStringLiteral("YarvSet.ini")), schemes);
    QVERIFY(outcome.found);
    QVERIFY(!outcome.migrated);
    QCOMPARE(outcome.used, 2);
    QCOMPARE(schemes.ExpressionNames, (QStringList{QStringLiteral("前两"), QStringLiteral("AC倍")}));
    QCOMPARE(schemes.Expressions, (QStringList{QStringLiteral("①+②"), QStringLiteral("<AC>*2")}));
    // A load from the file must not rewrite it.
    QCOMPARE(readBytes(path(ExpressionFile)), fileBefore);
}

// The expression file is read in one pass as the settings-file reads read it: only the first section
// "Expression" counts, and in it the first key of each name.
void tst_schemeLoading::expressionFileReadLikeTheSettingsFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("repeated section and keys") << Gbk::encode(crlf(
        {"Exp1=x", "[expression]", "Name2=二", "EXP1=①", "exp2=②", "Exp1=x", "name1=一", "used=2", "Used=1",
         "[Expression]", "Exp3=③", "Name3=三"}));
    // Keys with leading zeros or far-off numbers are not Exp2 or Name2, so only the consecutive
    // entries 1 and 2 are listed.
    QTest::newRow("numbers far apart") << Gbk::encode(crlf(
        {"[Expression]", "Exp1=a", "Name1=1", "Exp01=b", "Name2=2", "Exp999999999=z", "Name999999999=z",
         "Exp2=c", "Used= $2 "}));
    QTest::newRow("quotes, blanks and damaged bytes") << QByteArray(
        "[Expression]\r\nExp1 = \"①+②\" \r\nName1=\t'q'\r\nExp2=\x81\r\nName2=a\x81 \r\n\x81[x]\r\n"
        "Exp3=\xa1\xa1\r\nName3\xa1\xa1=n\r\nName3=\"\"\r\n[\x81]x]\r\nExp4=d\r\nName4=d\r\nUsed=\"3\"");
    QTest::newRow("long value") << Gbk::encode(crlf(
        {"[Expression]", "Exp1=" + QString(2100, QChar(0x2460)), "Name1=" + QString(3000, QLatin1Char('n'))}));
    QTest::newRow("long value among others")
        << Gbk::encode(crlf({"[Expression]", "Exp1=a", "Name1=1", "Exp2=" + QString(1024, QChar(0x2460)), "Name2=2",
                             "Exp3=c", "Name3=" + QString(1023, QChar(0x2460)) + u'n', "Used=3"}));
    QTest::newRow("long name chosen") << Gbk::encode(
        crlf({"[Expression]", "Exp1=a", "Name1=" + QString(2048, QLatin1Char('n')), "Exp2=b", "Name2=2", "Used=1"}));
    // The expression section comes after another section, and its header has blanks around the
    // name.
    QTest::newRow("another section first") << QByteArray("[Area1]\nExp1=x\nName1=x\n[ Expression ]\nExp1=y\rName1=y");
}

void tst_schemeLoading::expressionFileReadLikeTheSettingsFile()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(writeBytes(path(ExpressionFile), bytes));
    UserSchemes schemes;
    const LoadOutcome outcome = LoadExpressions(m_appDir, path(QStringLiteral("YarvSet.ini")), schemes);
    const IniFile ini(path(ExpressionFile));
    const QString section = QStringLiteral("Expression");
    // An entry a read cannot give whole is left out; the choice counts the entries of the file.
    QStringList names;
    QStringList expressions;
    std::vector<int> places;
    int entries = 0;
    for (int k = 1;; ++k) {
        const QString text = ini.readWholeString(section, QStringLiteral("Exp%1").arg(k)).value_or(QString());
        const QString name = ini.readWholeString(section, QStringLiteral("Name%1").arg(k)).value_or(QString());
        // The list ends at the first entry with an empty text or name, including one
        // readWholeString cannot give.
        if (text.isEmpty() || name.isEmpty())
            break;
        // Entries left out still count, so Used keeps naming file positions.
        ++entries;
        // When the whole value differs from the plain readString result, as a cut value would, the
        // entry is left out of the list.
        if (text != ini.readString(section, QStringLiteral("Exp%1").arg(k)) ||
            name != ini.readString(section, QStringLiteral("Name%1").arg(k)))
            continue;
        names << name;
        expressions << text;
        // places holds each listed entry's 0-based position in the file; the loader must expose
        // the same positions as ExpressionEntries.
        places.push_back(k - 1);
    }
    QCOMPARE(schemes.ExpressionNames, names);
    QCOMPARE(schemes.Expressions, expressions);
    QCOMPARE(schemes.ExpressionEntries, places);
    // The scheme problem is set exactly when some entry was left out.
    QCOMPARE(outcome.schemeProblem.isEmpty(), entries == int(places.size()));
    int used = ini.readInteger(section, QStringLiteral("Used"), 1);
    // Used defaults to 1; a negative value or one beyond the file's entries becomes 1.
    used = used < 0 || used > entries ? 1 : used;
    const auto listed = std::find(places.begin(), places.end(), used - 1);
    // 0 stays 0. Otherwise Used names a file entry, mapped to its 1-based place in the list, or to
    // 1 when that entry was left out. With entries {0, 2} kept, Used=3 finds 2 at index 1 and
    // gives 2.
    QCOMPARE(outcome.used, used == 0 ? 0 : listed == places.end() ? 1 : int(listed - places.begin()) + 1);
}

// A hand-edited entry longer than the file keeps is not used as the cut text a read gives: it is left out, named
// with the limit, and the choice still means the entry it named. The file is left as it is.
void tst_schemeLoading::cutExpressionIsLeftOutAndNamed()
{
    // Its value is 1, and its first 2047 characters give 0.
    const QString cut = QStringLiteral("X := 1; ").repeated(260) + QStringLiteral("RESULT := 1");
    // "X := 1; " is 8 characters, so 260 copies give 2080, plus 11 for the ending: 2091.
    QCOMPARE(cut.size(), 2091);
    writeGbk(path(ExpressionFile),
             {QStringLiteral("[Expression]"), QStringLiteral("Exp1=①+②"), QStringLiteral("Name1=前两"),
              QStringLiteral("Exp2=") + cut, QStringLiteral("Name2=长式"), QStringLiteral("Exp3=○"),
              QStringLiteral("Name3=蓝"), QStringLiteral("Used=3")});
    const QByteArray before = readBytes(path(ExpressionFile));
    UserSchemes schemes;
    const LoadOutcome outcome = LoadExpressions(m_appDir, path(QStringLiteral("YarvSet.ini")), schemes);
    QVERIFY(outcome.found);
    QCOMPARE(schemes.ExpressionNames, (QStringList{QStringLiteral("前两"), QStringLiteral("蓝")}));
    QCOMPARE(schemes.Expressions, (QStringList{QStringLiteral("①+②"), QStringLiteral("○")}));
    // Used=3 names the third entry, which is second in the list once entry 2 is left out.
    QCOMPARE(outcome.used, 2);
    QCOMPARE(outcome.schemeProblem, CutExpressionText.arg(2047) + ExpressionFile + QStringLiteral(" [长式]"));
    QCOMPARE(readBytes(path(ExpressionFile)), before);
    // Both mappings are 0-based: list item 1 is file entry 2, file entry 2 is list item 1, and the
    // left-out file entry 1 has no list item, so it maps to -1.
    QCOMPARE(ExpressionFileItem(schemes, 1), 2);
    QCOMPARE(ExpressionListItem(schemes, 2), 1);
    QCOMPARE(ExpressionListItem(schemes, 1), -1);

    // The choice of the entry left out chooses the first expression.
    writeGbk(path(ExpressionFile),
             {QStringLiteral("[Expression]"), QStringLiteral("Exp1=①+②"), QStringLiteral("Name1=前两"),
              QStringLiteral("Exp2=") + cut, QStringLiteral("Name2=长式"), QStringLiteral("Used=2")});
    // The same UserSchemes is loaded again, so the loader must replace what it held. Used=2 names
    // the left-out entry and falls back to 1.
    QCOMPARE(LoadExpressions(m_appDir, path(QStringLiteral("YarvSet.ini")), schemes).used, 1);
}

// The settings file follows the same rule; the file moved from it keeps every entry whole, so that the user's text
// is neither lost nor cut there.
void tst_schemeLoading::cutExpressionMigratesWhole()
{
    const QString cut = QString(1024, QChar(0x2460)); // 2048 bytes
    writeGbk(path(QStringLiteral("YarvSet.ini")),
             {QStringLiteral("[Expression]"), QStringLiteral("Exp1=") + cut, QStringLiteral("Name1=长"),
              QStringLiteral("Exp2=②"), QStringLiteral("Name2=二"), QStringLiteral("Used=2")});
    UserSchemes schemes;
    const LoadOutcome outcome = LoadExpressions(m_appDir, path(QStringLiteral("YarvSet.ini")), schemes);
    QVERIFY(outcome.migrated);
    // The cut entry is left out of the list even though the migrated file keeps it.
    QCOMPARE(schemes.ExpressionNames, QStringList{QStringLiteral("二")});
    QCOMPARE(outcome.used, 1);
    // On migration the problem names the settings file.
    QCOMPARE(outcome.schemeProblem, CutExpressionText.arg(2047) + QStringLiteral("YarvSet.ini [长]"));
    QCOMPARE(
        readBytes(path(ExpressionFile)),
        Gbk::encode(crlf({QStringLiteral("[Expression]"), QStringLiteral("Exp1=") + cut, QStringLiteral("Name1=长"),
                          QStringLiteral("Exp2=②"), QStringLiteral("Name2=二"), QStringLiteral("Used=2")})));
    // Read from the file now, the same.
    UserSchemes again;
    const LoadOutcome second = LoadExpressions(m_appDir, path(QStringLiteral("YarvSet.ini")), again);
    QCOMPARE(again.ExpressionNames, schemes.ExpressionNames);
    QCOMPARE(second.used, 1);
    // Read from the migrated file, the same entry is left out, now named with the expression file.
    QCOMPARE(second.schemeProblem, CutExpressionText.arg(2047) + ExpressionFile + QStringLiteral(" [长]"));
}

// An entry with a text or name too long to read whole is left out, named by its name or its key, without reading it;
// such an entry in the settings file cannot be written out whole, so nothing is moved.
void tst_schemeLoading::expressionTooLongToReadIsLeftOut_data()
{
    QTest::addColumn<bool>("fromSettings");
    QTest::addColumn<bool>("longName");
    QTest::newRow("text") << false << false;
    QTest::newRow("name") << false << true;
    QTest::newRow("text in the settings") << true << false;
}

void tst_schemeLoading::expressionTooLongToReadIsLeftOut()
{
    QFETCH(bool, fromSettings);
    QFETCH(bool, longName);
    // MaxWholeValueBytes + 1 ASCII digits, one byte each in GBK, so exactly one byte over the
    // limit.
    const QString tooLong(ProfileLookup::MaxWholeValueBytes + 1, u'1');
    const QString file = fromSettings ? QStringLiteral("YarvSet.ini") : ExpressionFile;
    writeGbk(path(file), {QStringLiteral("[Expression]"), QStringLiteral("Exp1=①"), QStringLiteral("Name1=一"),
                          QStringLiteral("Exp2=") + (longName ? QStringLiteral("②") : tooLong),
                          QStringLiteral("Name2=") + (longName ? tooLong : QStringLiteral("长")),
                          QStringLiteral("Exp3=③"), QStringLiteral("Name3=三"), QStringLiteral("Used=3")});
    UserSchemes schemes;
    const LoadOutcome outcome = LoadExpressions(m_appDir, path(QStringLiteral("YarvSet.ini")), schemes);
    QCOMPARE(schemes.ExpressionNames, (QStringList{QStringLiteral("一"), QStringLiteral("三")}));
    QCOMPARE(outcome.used, 2);
    QCOMPARE(outcome.schemeProblem,
             CutExpressionText.arg(2047) + file + (longName ? QStringLiteral(" [Name2]") : QStringLiteral(" [长]")));
    QVERIFY(!outcome.migrated);
    // The expression file exists only when it was the fixture itself; from the settings, nothing
    // is moved.
    QCOMPARE(QFile::exists(path(ExpressionFile)), !fromSettings);
}

void tst_schemeLoading::expressionsMigrateFromSettings()
{
    // The settings file has sections before and after Expression, a key order of Name before Exp,
    // and a padded text.
    const QStringList settings{QStringLiteral("[Main]"),       QStringLiteral("a=1"),
                               QStringLiteral("[Expression]"), QStringLiteral("Name1=和值"),
                               QStringLiteral("Exp1= ①+②+③ "), QStringLiteral("Used=1"),
                               QStringLiteral("Exp2=⑴*2"),     QStringLiteral("Name2=遗漏"),
                               QStringLiteral("[Other]"),      QStringLiteral("b=2")};
    writeGbk(path(QStringLiteral("YarvSet.ini")), settings);
    const QByteArray settingsBefore = readBytes(path(QStringLiteral("YarvSet.ini")));
    UserSchemes schemes;
    const LoadOutcome outcome = LoadExpressions(m_appDir, path(QStringLiteral("YarvSet.ini")), schemes);
    QVERIFY(outcome.found);
    QVERIFY(outcome.migrated);
    QCOMPARE(outcome.used, 1);
    QCOMPARE(schemes.ExpressionNames, (QStringList{QStringLiteral("和值"), QStringLiteral("遗漏")}));
    QCOMPARE(schemes.Expressions, (QStringList{QStringLiteral("①+②+③"), QStringLiteral("⑴*2")}));
    // The migrated file holds only the expression section, with Exp before Name for each entry,
    // the padding trimmed, and Used kept.
    QCOMPARE(
        readBytes(path(ExpressionFile)),
        Gbk::encode(crlf({QStringLiteral("[Expression]"), QStringLiteral("Exp1=①+②+③"), QStringLiteral("Name1=和值"),
                          QStringLiteral("Exp2=⑴*2"), QStringLiteral("Name2=遗漏"), QStringLiteral("Used=1")})));
    // Migration reads the settings file but never rewrites it.
    QCOMPARE(readBytes(path(QStringLiteral("YarvSet.ini"))), settingsBefore);

    // Used defaults to 1 and is written so.
    QVERIFY(QFile::remove(path(ExpressionFile)));
    writeGbk(path(QStringLiteral("YarvSet.ini")),
             {QStringLiteral("[Expression]"), QStringLiteral("Exp1=○"), QStringLiteral("Name1=蓝")});
    QCOMPARE(LoadExpressions(m_appDir, path(QStringLiteral("YarvSet.ini")), schemes).used, 1);
    QVERIFY(readBytes(path(ExpressionFile)).endsWith("Used=1\r\n"));
}

void tst_schemeLoading::expressionsStopAtFirstEmptyMember()
{
    writeGbk(path(ExpressionFile), {QStringLiteral("[Expression]"), QStringLiteral("Exp1=①"),
                                    QStringLiteral("Name1=一"), QStringLiteral("Exp2=②"), QStringLiteral("Name2="),
                                    QStringLiteral("Exp3=③"), QStringLiteral("Name3=三")});
    UserSchemes schemes;
    // Old list content must be replaced, not added to.
    schemes.ExpressionNames = {QStringLiteral("old")};
    schemes.Expressions = {QStringLiteral("old")};
    LoadExpressions(m_appDir, path(QStringLiteral("YarvSet.ini")), schemes);
    // Name2 is empty, so the list ends there and entry 3 is never read.
    QCOMPARE(schemes.ExpressionNames, QStringList{QStringLiteral("一")});
    QCOMPARE(schemes.Expressions, QStringList{QStringLiteral("①")});
}

void tst_schemeLoading::noExpressionIsNoMigration()
{
    // The section has a Used key but no entries.
    writeGbk(path(QStringLiteral("YarvSet.ini")), {QStringLiteral("[Expression]"), QStringLiteral("Used=3")});
    UserSchemes schemes;
    schemes.ExpressionNames = {QStringLiteral("old")};
    schemes.Expressions = {QStringLiteral("old")};
    const LoadOutcome outcome = LoadExpressions(m_appDir, path(QStringLiteral("YarvSet.ini")), schemes);
    QVERIFY(!outcome.found);
    QVERIFY(!outcome.migrated);
    // Nothing found still clears the old lists.
    QVERIFY(schemes.ExpressionNames.isEmpty());
    QVERIFY(schemes.Expressions.isEmpty());
    QVERIFY(!QFileInfo::exists(path(ExpressionFile)));
    // Not even the folder for the scheme files is created.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("UserSet"))));
}

void tst_schemeLoading::expressionFileWithoutUsed()
{
    const QString file = path(ExpressionFile);
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    // Stale content with a Used key, so the check shows the writer replaces the whole file.
    writeGbk(file, {QStringLiteral("[Expression]"), QStringLiteral("Exp1=stale"), QStringLiteral("Used=4")});
    // With nullopt as the choice, no Used line is written.
    QVERIFY(WriteExpressionFile(file, {QStringLiteral("一")}, {QStringLiteral("①")}, std::nullopt));
    QCOMPARE(readBytes(file),
             Gbk::encode(crlf({QStringLiteral("[Expression]"), QStringLiteral("Exp1=①"), QStringLiteral("Name1=一")})));
    UserSchemes schemes;
    // With no Used key, the loader falls back to 1.
    QCOMPARE(LoadExpressions(m_appDir, path(QStringLiteral("YarvSet.ini")), schemes).used, 1);
}

void tst_schemeLoading::gbkFilesRoundTrip()
{
    const QStringList areas{QStringLiteral("[Area1]"),
                            QStringLiteral("Name=五行分析"),
                            QStringLiteral("aCount=2"),
                            QStringLiteral("aName1=金"),
                            QStringLiteral("aNo1=4 9 14 19 24 29"),
                            QStringLiteral("aName2=木"),
                            QStringLiteral("aNo2=3 8 13 18 23 28 33"),
                            QStringLiteral("[Area2]"),
                            QStringLiteral("Name=大小"),
                            QStringLiteral("aCount=1"),
                            QStringLiteral("aName1=大"),
                            QStringLiteral("aNo1=17-33"),
                            QStringLiteral("[Used]"),
                            QStringLiteral("idx=2")};
    // A 6-column matrix with its choice of 1.
    QStringList matrix = matrixSectionLines(1, rowByRow(QStringLiteral("常规矩阵"), 6, 0));
    matrix << QStringLiteral("[Used]") << QStringLiteral("idx=1");
    const QStringList expressions{QStringLiteral("[Expression]"), QStringLiteral("Exp1=①+②"),
                                  QStringLiteral("Name1=前两和"), QStringLiteral("Used=1")};
    writeGbk(path(AreasFile), areas);
    writeGbk(path(MatrixFile), matrix);
    writeGbk(path(ExpressionFile), expressions);
    // The fixture really is GBK: 金 is BD F0.
    QVERIFY(readBytes(path(AreasFile)).contains(QByteArray("aName1=\xBD\xF0\r\n")));

    UserSchemes schemes;
    const LoadOutcome a = LoadAreaSchemes(m_appDir, schemes);
    const LoadOutcome m = LoadMatrixSchemes(m_appDir, schemes);
    const LoadOutcome e = LoadExpressions(m_appDir, path(QStringLiteral("YarvSet.ini")), schemes);
    QCOMPARE(schemes.AreaSchemes.at(1).Name, QStringLiteral("五行分析"));
    QCOMPARE(schemes.MatrixSchemes.at(1).Name, QStringLiteral("常规矩阵"));
    QCOMPARE(schemes.ExpressionNames, QStringList{QStringLiteral("前两和")});

    // The output goes outside the scheme folder, so each write can be compared against the fixture
    // file it came from.
    const QString out = m_dir->path() + QStringLiteral("/out.txt");
    // Writing the loaded lists with the loaded choices must reproduce each fixture byte for byte.
    QVERIFY(WriteAreaFile(out, schemes.AreaSchemes, a.used));
    QCOMPARE(readBytes(out), readBytes(path(AreasFile)));
    QVERIFY(WriteMatrixFile(out, schemes.MatrixSchemes, m.used));
    QCOMPARE(readBytes(out), readBytes(path(MatrixFile)));
    QVERIFY(WriteExpressionFile(out, schemes.ExpressionNames, schemes.Expressions, e.used));
    QCOMPARE(readBytes(out), readBytes(path(ExpressionFile)));
}

// Keeps the process's address space within reach while it lives: a list sized by a count from a file
// fails at once instead of taking the machine's memory. Not under AddressSanitizer, whose shadow memory
// needs far more address space than any limit that would catch the fault.
class MemoryLimit
{
public:
    explicit MemoryLimit(rlim_t extraBytes)
    {
#if !TAVRIN_SANITIZED
        // The old limit is kept so the destructor can restore it. When it cannot be read, no limit
        // is set and isSet stays false.
        if (getrlimit(RLIMIT_AS, &m_old) != 0)
            return;
        // On Linux the first field of /proc/self/statm is the process's total size in pages.
        QFile status(QStringLiteral("/proc/self/statm"));
        if (!status.open(QIODevice::ReadOnly))
            return;
        const rlim_t pages = status.readAll().split(' ').value(0).toULongLong();
        rlimit limit = m_old;
        // The new soft limit is the current size plus extraBytes.
        limit.rlim_cur = pages * rlim_t(sysconf(_SC_PAGESIZE)) + extraBytes;
        // An existing finite soft limit is never raised; when it is already tighter, it is left
        // alone and isSet stays false.
        if (m_old.rlim_cur != RLIM_INFINITY && limit.rlim_cur > m_old.rlim_cur)
            return;
        // Only a successful setrlimit is recorded, so the destructor restores only what was
        // changed.
        m_set = setrlimit(RLIMIT_AS, &limit) == 0;
#else
        Q_UNUSED(extraBytes);
#endif
    }
    bool isSet() const
    {
        return m_set;
    }
    // Restores the old limit when the object goes out of scope, so later tests run unlimited.
    ~MemoryLimit()
    {
        if (m_set)
            setrlimit(RLIMIT_AS, &m_old);
    }

private:
    rlimit m_old{};
    bool m_set = false;
};

// A scheme with a name, zone name or zone list too long to read whole is skipped and named with its section and
// key; values the loader does not read (a zone past the count, a key met before) skip nothing.
void tst_schemeLoading::areaValueTooLongToReadIsSkipped_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("key"); // of the value that skips Area2; empty when nothing is skipped
    const QString tooLong(ProfileLookup::MaxWholeValueBytes + 1, u'1');
    // Area2 starts with two zones, the first named and listed; each row then adds its own name and
    // the value under test.
    const QStringList head{QStringLiteral("[Area2]"), QStringLiteral("aCount=2"), QStringLiteral("aName1=甲"),
                           QStringLiteral("aNo1=1 2")};
    // The skip is reported under the key as spelled in the file, here the lower-case "name".
    QTest::newRow("name") << head + QStringList{QStringLiteral("name=") + tooLong} << "name";
    // The long zone name comes before aCount in the section, yet it still skips the scheme.
    QTest::newRow("zone name") << QStringList{QStringLiteral("[Area2]"), QStringLiteral("Name=二"),
                                              QStringLiteral("aName2=") + tooLong, QStringLiteral("aCount=2")}
                               << "aName2";
    QTest::newRow("zone list") << head + QStringList{QStringLiteral("Name=二"), QStringLiteral("ANO2=") + tooLong}
                               << "ANO2";
    QTest::newRow("zone past the count") << head + QStringList{QStringLiteral("Name=二"),
                                                               QStringLiteral("aNo3=") + tooLong}
                                         << QString();
    QTest::newRow("key met before") << head + QStringList{QStringLiteral("Name=二"), QStringLiteral("aNo1=") + tooLong}
                                    << QString();
}

void tst_schemeLoading::areaValueTooLongToReadIsSkipped()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, key);
    const QStringList area1{QStringLiteral("[Area1]"), QStringLiteral("Name=一"), QStringLiteral("aCount=1"),
                            QStringLiteral("aNo1=1")};
    const QStringList area3{QStringLiteral("[Area3]"), QStringLiteral("Name=三"), QStringLiteral("aCount=1"),
                            QStringLiteral("aNo1=3")};
    // Each case runs twice, with a choice of Area3 and with a choice of Area2.
    for (const int idx : {3, 2}) {
        writeGbk(path(AreasFile),
                 area1 + lines + area3 + QStringList{QStringLiteral("[Used]"), QStringLiteral("idx=%1").arg(idx)});
        UserSchemes schemes;
        const LoadOutcome outcome = LoadAreaSchemes(m_appDir, schemes);
        if (key.isEmpty()) {
            QCOMPARE(schemes.AreaSchemes.names(),
                     (QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}));
            QCOMPARE(outcome.used, idx);
            QVERIFY(outcome.schemeProblem.isEmpty());
            continue;
        }
        QCOMPARE(schemes.AreaSchemes.names(), (QStringList{QStringLiteral("一"), QStringLiteral("三")}));
        QCOMPARE(schemes.AreaSchemes[2].aNo[0], QStringLiteral("3"));
        // The choice stays with the scheme it named; a choice of the one skipped chooses the first.
        QCOMPARE(outcome.used, idx == 3 ? 2 : -1);
        QCOMPARE(outcome.schemeProblem, LongSchemeValueText.arg(ProfileLookup::MaxWholeValueBytes) + AreasFile +
                                            QStringLiteral(" [Area2] ") + key);
    }
}

void tst_schemeLoading::matrixNameTooLongToReadIsSkipped()
{
    QStringList lines = matrixSectionLines(1, rowByRow(QStringLiteral("甲"), 6, 0));
    // matrix2's name is one byte over MaxWholeValueBytes, so that whole section is skipped.
    lines << matrixSectionLines(2, rowByRow(QString(ProfileLookup::MaxWholeValueBytes + 1, u'1'), 6, 0))
          << matrixSectionLines(3, rowByRow(QStringLiteral("乙"), 11, 0)) << QStringLiteral("[Used]")
          << QStringLiteral("idx=3");
    writeGbk(path(MatrixFile), lines);
    UserSchemes schemes;
    const LoadOutcome outcome = LoadMatrixSchemes(m_appDir, schemes);
    QCOMPARE(schemes.MatrixSchemes.size(), size_t(3));
    QCOMPARE(schemes.MatrixSchemes[1].Name, QStringLiteral("甲"));
    QCOMPARE(schemes.MatrixSchemes[2].Name, QStringLiteral("乙"));
    // idx=3 named 乙, which is now second in the list.
    QCOMPARE(outcome.used, 2);
    QCOMPARE(outcome.schemeProblem, LongSchemeValueText.arg(ProfileLookup::MaxWholeValueBytes) + MatrixFile +
                                        QStringLiteral(" [matrix2] Name"));
}

void tst_schemeLoading::matrixTooLargeIsSkipped_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    // Each row gives counts beyond MaxMatrixLines: the data expect 34 columns to be too many,
    // while 丙 below shows 33 is kept.
    QTest::newRow("ColCount 2147483647") << INT_MAX << 3;
    QTest::newRow("RowCount 100000") << 11 << 100000;
    QTest::newRow("ColCount 34") << 34 << 1;
    QTest::newRow("both 2147483647") << INT_MAX << INT_MAX;
}

void tst_schemeLoading::matrixTooLargeIsSkipped()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    // The address space is capped at 256 MiB above the current size, so a list sized from one of
    // these counts would fail at once.
    const MemoryLimit limit(256 * 1024 * 1024);
#if !TAVRIN_SANITIZED
    // Under AddressSanitizer the limit is never set, so the check is made only without it.
    QVERIFY(limit.isSet());
#endif
    MatrixRow damaged = rowByRow(QStringLiteral("坏"), 11, 0);
    damaged.cols = cols;
    damaged.rows = rows;
    QStringList lines = matrixSectionLines(1, rowByRow(QStringLiteral("甲"), 6, 0));
    lines << matrixSectionLines(2, damaged) << matrixSectionLines(3, rowByRow(QStringLiteral("乙"), 11, 0))
          << matrixSectionLines(4, rowByRow(QStringLiteral("丙"), 33, 0));
    lines << QStringLiteral("[Used]") << QStringLiteral("idx=3");
    writeGbk(path(MatrixFile), lines);
    UserSchemes schemes;
    const LoadOutcome outcome = LoadMatrixSchemes(m_appDir, schemes);
    QCOMPARE(schemes.MatrixSchemes.size(), size_t(4));
    QCOMPARE(schemes.MatrixSchemes[1].Name, QStringLiteral("甲"));
    QCOMPARE(schemes.MatrixSchemes[2].Name, QStringLiteral("乙"));
    QCOMPARE(schemes.MatrixSchemes[3].ColCount, 33);
    // The choice stays with the scheme it named.
    QCOMPARE(outcome.used, 2);
    QCOMPARE(outcome.schemeProblem, DamagedSchemeText + MatrixFile + QStringLiteral(" [matrix2]"));
    // Lists as large as the counts could not even be made.
    for (size_t i = 1; i < schemes.MatrixSchemes.size(); ++i) {
        QStringList items;
        // The loop is bounded by the loaded counts, so it finishes quickly only because no huge
        // count got through.
        for (int c = 1; c <= schemes.MatrixSchemes[i].ColCount; ++c)
            items << QString::number(c);
        QVERIFY(items.size() <= MaxMatrixLines);
    }

    // A choice of the skipped scheme falls back to the first; negative counts still end the list.
    lines.removeLast();
    lines << QStringLiteral("idx=2");
    // matrix5 has a negative ColCount, which ends the list, so 戊 in matrix6 is never loaded and
    // the size stays 4.
    lines << QStringLiteral("[matrix5]") << QStringLiteral("Name=丁") << QStringLiteral("ColCount=-5")
          << QStringLiteral("RowCount=3") << matrixSectionLines(6, rowByRow(QStringLiteral("戊"), 6, 0));
    writeGbk(path(MatrixFile), lines);
    // The same UserSchemes is reloaded; the loader replaces its lists.
    const LoadOutcome again = LoadMatrixSchemes(m_appDir, schemes);
    // idx=2 names the skipped damaged matrix, so the choice is -1.
    QCOMPARE(again.used, -1);
    QCOMPARE(schemes.MatrixSchemes.size(), size_t(4));
}

void tst_schemeLoading::olderMatrixTooLargeIsSkipped()
{
    // The first stored row has counts far too large; the second is a normal 6-column matrix.
    createMatrixStore(path(OldMatrixStore),
                      {{QStringLiteral("大"), INT_MAX, 100000, 1, {}, {}}, rowByRow(QStringLiteral("甲"), 6, 0)});
    UserSchemes schemes;
    const LoadOutcome outcome = LoadMatrixSchemes(m_appDir, schemes);
    QCOMPARE(schemes.MatrixSchemes.size(), size_t(2));
    QCOMPARE(schemes.MatrixSchemes[1].Name, QStringLiteral("甲"));
    // Skipping a row does not stop the migration; the file is still written without it.
    QVERIFY(outcome.migrated);
    // The huge count must not appear anywhere in the migrated file.
    QVERIFY(!readBytes(path(MatrixFile)).contains("2147483647"));
    QCOMPARE(outcome.schemeProblem, DamagedSchemeText + OldMatrixStore + QStringLiteral(" [大]"));
}

// A name or text that begins and ends with a quote is written in quotes, so that the read, which strips one
// pair, gives it back: from the manager's write and from the older store alike.
void tst_schemeLoading::quotedValuesRoundTrip()
{
    // The values are a name wrapped in doubled quotes, one in single quotes, and an expression
    // that begins and ends with a quote but has others inside.
    const QString doubled = QStringLiteral("\"\"x\"\"");
    const QString single = QStringLiteral("'单'");
    const QString expression = QStringLiteral("\"a\" + \"b\"");
    createAreaStore(path(OldAreasStore), {{doubled, 2, 1, {single, doubled}, {QStringLiteral("\"1 2\""), QString()}}});
    UserSchemes migrated;
    // The first load migrates from the store and writes the file.
    QVERIFY(LoadAreaSchemes(m_appDir, migrated).migrated);
    QCOMPARE(migrated.AreaSchemes.size(), size_t(2));
    UserSchemes areas;
    // The file now exists, so the second load reads it; both lists must give the same values.
    LoadAreaSchemes(m_appDir, areas); // from the file now
    for (const UserSchemes* s : {&migrated, &areas}) {
        const ComAreaFilter& scheme = s->AreaSchemes[1];
        QCOMPARE(scheme.Name, doubled);
        QCOMPARE(scheme.aName[0], single);
        QCOMPARE(scheme.aName[1], doubled);
        QCOMPARE(scheme.aNo[0], QStringLiteral("\"1 2\""));
    }

    // The list starts with the unused slot the writers expect, then one 6 by 6 matrix without
    // places.
    std::vector<HLTFilter> matrices(1);
    matrices.push_back(HLTFilter{});
    matrices[1].Name = single;
    matrices[1].ColCount = 6;
    matrices[1].RowCount = 6;
    QVERIFY(WriteMatrixFile(path(MatrixFile), matrices, 1));
    QVERIFY(WriteExpressionFile(path(ExpressionFile), {doubled}, {expression}, 1));
    UserSchemes read;
    LoadMatrixSchemes(m_appDir, read);
    LoadExpressions(m_appDir, path(QStringLiteral("YarvSet.ini")), read);
    QCOMPARE(read.MatrixSchemes.at(1).Name, single);
    QCOMPARE(read.ExpressionNames, QStringList{doubled});
    QCOMPARE(read.Expressions, QStringList{expression});
}

namespace {

// Tells longTextsSurviveSaveAndReload which field gets the long text; the data rows pass it as an
// int.
enum class LongText { SchemeName, ZoneName, ZoneNumbers, MatrixName };

// Builds the same 6 by 6 grid as rowByRow does, as an HLTFilter the writers take directly.
HLTFilter sixBySix(const QString& name)
{
    HLTFilter scheme;
    scheme.Name = name;
    scheme.ColCount = 6;
    scheme.RowCount = 6;
    for (int i = 1; i <= 33; ++i) {
        scheme.Col[i] = (i - 1) % 6 + 1;
        scheme.Row[i] = (i - 1) / 6 + 1;
    }
    return scheme;
}

void compareLoaded(const UserSchemes& loaded, const ComAreaFilter& area, const HLTFilter& matrix)
{
    // Guards the indexing below; a failed QVERIFY returns from this helper before index 1 is read.
    QVERIFY(loaded.AreaSchemes.size() >= 2 && loaded.MatrixSchemes.size() >= 2);
    QCOMPARE(loaded.AreaSchemes.name(1), area.Name);
    QCOMPARE(loaded.AreaSchemes[1].aCount, area.aCount);
    QCOMPARE(loaded.AreaSchemes[1].aName, area.aName);
    QCOMPARE(loaded.AreaSchemes[1].aNo, area.aNo);
    QCOMPARE(loaded.MatrixSchemes[1].Name, matrix.Name);
}

} // namespace

// A text the managers write whole is read whole, however long (1,100 Chinese characters are 2,200 bytes, more than
// a settings read gives): it survives a load, the save of another scheme, which writes every scheme back as it
// was loaded, and the next load. Written back unchanged, the file keeps its bytes.
void tst_schemeLoading::longTextsSurviveSaveAndReload_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    // Four characters repeated 275 times: 1100 characters, 2200 bytes in GBK.
    const QString longName = QStringLiteral("长方案名").repeated(275);
    QTest::newRow("scheme name") << int(LongText::SchemeName) << longName;
    QTest::newRow("scheme name, quoted") << int(LongText::SchemeName) << QLatin1Char('"') + longName + QLatin1Char('"');
    QTest::newRow("zone name") << int(LongText::ZoneName) << QStringLiteral("区").repeated(1100);
    // "1 2 3 " is six characters, so 400 copies give 2400, and the trim drops the final blank to
    // leave 2399.
    QTest::newRow("zone numbers") << int(LongText::ZoneNumbers) << QStringLiteral("1 2 3 ").repeated(400).trimmed();
    QTest::newRow("matrix name") << int(LongText::MatrixName) << longName;
}

void tst_schemeLoading::longTextsSurviveSaveAndReload()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    ComAreaFilter area;
    area.Name = QStringLiteral("短");
    area.aCount = 2;
    area.aName[0] = QStringLiteral("一");
    area.aNo[0] = QStringLiteral("1 2");
    area.aName[1] = QStringLiteral("二");
    area.aNo[1] = QStringLiteral("3");
    HLTFilter matrix = sixBySix(QStringLiteral("矩"));
    switch (LongText(field)) {
    case LongText::SchemeName:
        area.Name = text;
        break;
    case LongText::ZoneName:
        area.aName[1] = text;
        break;
    case LongText::ZoneNumbers:
        area.aNo[1] = text;
        break;
    case LongText::MatrixName:
        matrix.Name = text;
        break;
    }
    // The folder for the scheme files is made first so the writes below have somewhere to go.
    QVERIFY(QDir().mkpath(path(QStringLiteral("UserSet"))));
    // The written files, not the loaders, are the starting point here; areaBytes and matrixBytes
    // keep their exact bytes.
    QVERIFY(WriteAreaFile(path(AreasFile), {ComAreaFilter(), area}, 1));
    QVERIFY(WriteMatrixFile(path(MatrixFile), {HLTFilter(), matrix}, 1));
    const QByteArray areaBytes = readBytes(path(AreasFile));
    const QByteArray matrixBytes = readBytes(path(MatrixFile));

    UserSchemes first;
    LoadAreaSchemes(m_appDir, first);
    LoadMatrixSchemes(m_appDir, first);
    compareLoaded(first, area, matrix);
    // compareLoaded can only return from itself on failure, so the test stops here rather than
    // saving lists that did not load.
    if (QTest::currentTestFailed())
        return;
    // Saving what was loaded, unchanged, must give back the same bytes, so nothing was cut or
    // re-quoted on the way.
    QVERIFY(WriteAreaFile(path(AreasFile), first.AreaSchemes, 1));
    QVERIFY(WriteMatrixFile(path(MatrixFile), first.MatrixSchemes, 1));
    QVERIFY(readBytes(path(AreasFile)) == areaBytes);
    QVERIFY(readBytes(path(MatrixFile)) == matrixBytes);

    // Another scheme is added and saved with a choice of 2, as a manager's save would do, writing
    // the first scheme back as it was loaded.
    AreaSchemeList areas = first.AreaSchemes;
    ComAreaFilter other = area;
    other.Name = QStringLiteral("另一");
    areas.push_back(other);
    std::vector<HLTFilter> matrices = first.MatrixSchemes;
    matrices.push_back(sixBySix(QStringLiteral("另一")));
    QVERIFY(WriteAreaFile(path(AreasFile), areas, 2));
    QVERIFY(WriteMatrixFile(path(MatrixFile), matrices, 2));
    UserSchemes again;
    LoadAreaSchemes(m_appDir, again);
    LoadMatrixSchemes(m_appDir, again);
    QCOMPARE(again.AreaSchemes.size(), size_t(3));
    QCOMPARE(again.MatrixSchemes.size(), size_t(3));
    // After the save and reload, the first scheme's long text must still be whole.
    compareLoaded(again, area, matrix);
}

void tst_schemeLoading::expressionChoiceOutsideTheList_data()
{
    QTest::addColumn<QString>("usedLine");
    QTest::addColumn<int>("used");
    // Two entries: any Used below 0 or above 2 falls back to 1, while 0 chooses nothing.
    QTest::newRow("smallest integer") << QStringLiteral("Used=-2147483648") << 1;
    QTest::newRow("largest integer") << QStringLiteral("Used=2147483647") << 1;
    QTest::newRow("negative") << QStringLiteral("Used=-1") << 1;
    QTest::newRow("one beyond") << QStringLiteral("Used=3") << 1;
    QTest::newRow("zero chooses nothing") << QStringLiteral("Used=0") << 0;
    QTest::newRow("last") << QStringLiteral("Used=2") << 2;
}

void tst_schemeLoading::expressionChoiceOutsideTheList()
{
    QFETCH(QString, usedLine);
    QFETCH(int, used);
    writeGbk(path(ExpressionFile), {QStringLiteral("[Expression]"), QStringLiteral("Exp1=a"), QStringLiteral("Name1=A"),
                                    QStringLiteral("Exp2=b"), QStringLiteral("Name2=B"), usedLine});
    UserSchemes schemes;
    QCOMPARE(LoadExpressions(m_appDir, path(QStringLiteral("YarvSet.ini")), schemes).used, used);
}

void tst_schemeLoading::areaChoiceExtremes_data()
{
    QTest::addColumn<QString>("idxLine");
    QTest::addColumn<int>("areaUsed");
    QTest::addColumn<int>("matrixUsed");
    QTest::newRow("smallest integer") << QStringLiteral("idx=-2147483648") << -1 << -1;
    QTest::newRow("largest integer") << QStringLiteral("idx=2147483647") << -1 << -1;
}

void tst_schemeLoading::areaChoiceExtremes()
{
    QFETCH(QString, idxLine);
    QFETCH(int, areaUsed);
    QFETCH(int, matrixUsed);
    // A zone count of INT_MAX must be cut to MaxZones without trying to make that many zones.
    writeGbk(path(AreasFile), {QStringLiteral("[Area1]"), QStringLiteral("Name=a"), QStringLiteral("aCount=2147483647"),
                               QStringLiteral("[Used]"), idxLine});
    // The matrix file gets the same extreme idx line as the area file.
    writeGbk(path(MatrixFile), matrixSectionLines(1, rowByRow(QStringLiteral("a"), 6, 0)) +
                                   QStringList{QStringLiteral("[Used]"), idxLine});
    UserSchemes schemes;
    QCOMPARE(LoadAreaSchemes(m_appDir, schemes).used, areaUsed);
    QCOMPARE(schemes.AreaSchemes.at(1).aCount, MaxZones);
    // For both kinds of file, an idx at either end of the int range gives -1.
    QCOMPARE(LoadMatrixSchemes(m_appDir, schemes).used, matrixUsed);
}

// The test macro supplies main and runs the class without a GUI.
TAVRIN_TEST_GUILESS_MAIN(tst_schemeLoading)
#include "tst_schemeLoading.moc"
