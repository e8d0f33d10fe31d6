/*
 * Covers the writers and lookups for interval and matrix scheme files. The default schemes are
 * saved and compared byte for byte with golden files, and the index each writer records as the
 * choice is read back. A failed write must return text naming the file. Finding and removing work
 * on in-memory lists. The helpers build lists whose index 0 holds a default-constructed entry, so
 * the named schemes sit at 1 to n and every index in these checks counts from 1.
 */
#include "core/Constants.h"
#include "core/schemeLoading.h"
#include "platform/IniFile.h"
#include "schemes/areaZones.h"
#include "schemes/matrix/matrixLayout.h"
#include "schemes/schemeFiles.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace SchemeFiles;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares equal only to
// another empty or missing one.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Index 0 holds a default-constructed entry; then comes one default scheme per name. For example,
// {"a", "b", "a"} gives four entries, with the second "a" at 3.
std::vector<ComAreaFilter> areas(const QStringList& names)
{
    std::vector<ComAreaFilter> list(1);
    for (const QString& name : names) {
        ComAreaFilter scheme = AreaZones::defaultScheme();
        scheme.Name = name;
        list.push_back(scheme);
    }
    return list;
}

// Built the same way as the interval list: an entry at 0, then one default matrix scheme per name.
std::vector<HLTFilter> matrices(const QStringList& names)
{
    std::vector<HLTFilter> list(1);
    for (const QString& name : names) {
        HLTFilter scheme = MatrixLayout::defaultScheme();
        scheme.Name = name;
        list.push_back(scheme);
    }
    return list;
}

} // namespace

class tst_schemeFiles : public QObject
{
    Q_OBJECT
private slots:
    // The default schemes saved as the only scheme and chosen in the analysis box: byte for byte in GBK.
    void defaultSavesMatchTheirGoldenFiles()
    {
        QTemporaryDir dir;
        // The writers and the golden-file paths join names by plain concatenation, so the
        // directory must end in a slash.
        const QString app = dir.path() + QLatin1Char('/');
        // The blanks around the box text are passed as typed; the " a " row below shows that the
        // match does not depend on them.
        QVERIFY(saveAreaFile(app, {ComAreaFilter(), AreaZones::defaultScheme()}, QStringLiteral(" 五行分析 "))
                    .isEmpty());
        QVERIFY(saveMatrixFile(app, {HLTFilter(), MatrixLayout::defaultScheme()}, QStringLiteral("常规矩阵"))
                    .isEmpty());
        QCOMPARE(readBytes(app + SchemeLoading::AreasFile),
                 readBytes(QStringLiteral(TAVRIN_TEST_DATA "/schemes/defaultAreas.txt")));
        QCOMPARE(readBytes(app + SchemeLoading::MatrixFile),
                 readBytes(QStringLiteral(TAVRIN_TEST_DATA "/schemes/defaultMatrix.txt")));
        // Reads four cells of the first matrix section back through the INI reader, so the file
        // also parses as expected and is not only equal in bytes.
        const IniFile matrix(app + SchemeLoading::MatrixFile);
        QCOMPARE(matrix.readInteger(QStringLiteral("matrix1"), QStringLiteral("Col7"), 0), 1);
        QCOMPARE(matrix.readInteger(QStringLiteral("matrix1"), QStringLiteral("Row7"), 0), 2);
        QCOMPARE(matrix.readInteger(QStringLiteral("matrix1"), QStringLiteral("Col33"), 0), 3);
        QCOMPARE(matrix.readInteger(QStringLiteral("matrix1"), QStringLiteral("Row33"), 0), 6);
    }

    // What each writer records as the choice: the last scheme named like the analysis box, else -1 for
    // intervals and 0 for matrices; 使用 records its own position.
    void usedPerWriter_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<int>("areaUsed");
        QTest::addColumn<int>("matrixUsed");
        const QStringList abc{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")};
        // " a " matches both entries named "a", and the last one, at index 3, is recorded by both
        // writers.
        QTest::newRow("last match") << abc << QStringLiteral(" a ") << 3 << 3;
        QTest::newRow("second") << abc << QStringLiteral("b") << 2 << 2;
        // Without a match the two writers differ: -1 for intervals, 0 for matrices.
        QTest::newRow("no match") << abc << QStringLiteral("c") << -1 << 0;
        // Names match case by case, so "B" does not find "b".
        QTest::newRow("case differs") << abc << QStringLiteral("B") << -1 << 0;
        QTest::newRow("empty box") << abc << QString() << -1 << 0;
        QTest::newRow("no scheme") << QStringList() << QStringLiteral("a") << -1 << 0;
    }
    void usedPerWriter()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, boxText);
        QFETCH(int, areaUsed);
        QFETCH(int, matrixUsed);
        QTemporaryDir dir;
        const QString app = dir.path() + QLatin1Char('/');
        QVERIFY(saveAreaFile(app, areas(names), boxText).isEmpty());
        QVERIFY(saveMatrixFile(app, matrices(names), boxText).isEmpty());
        // The default 99 is never an expected value, so a key the writer left out fails the
        // comparison.
        QCOMPARE(readAreaUsed(app, 99), areaUsed);
        QCOMPARE(readMatrixUsed(app, 99), matrixUsed);
        // The use calls record the position they are given, 2, even in the "no scheme" row, where
        // the list holds only the entry at index 0.
        QVERIFY(useAreaScheme(app, areas(names), 2).isEmpty());
        QVERIFY(useMatrixScheme(app, matrices(names), 2).isEmpty());
        QCOMPARE(readAreaUsed(app, 99), 2);
        QCOMPARE(readMatrixUsed(app, 99), 2);
    }

    void failedWriteNamesThePath()
    {
        QTemporaryDir dir;
        const QString app = dir.path() + QLatin1Char('/');
        // UserSet cannot be made where a file bears its name.
        QFile blocker(app + QStringLiteral("UserSet"));
        // An empty file under the name the writers need for a directory, so creating that
        // directory fails.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // On failure the writer returns the write-failed text followed by the full path; on
        // success it returns an empty string, as the checks above expect.
        QCOMPARE(saveAreaFile(app, areas({QStringLiteral("a")}), QString()),
                 Tavrin::WriteFailedText + app + SchemeLoading::AreasFile);
        QCOMPARE(useMatrixScheme(app, matrices({QStringLiteral("a")}), 1),
                 Tavrin::WriteFailedText + app + SchemeLoading::MatrixFile);
    }

    void findAndRemove()
    {
        std::vector<HLTFilter> list = matrices({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x")});
        // The find gives the first match (1), the last-match lookup gives 3, and no match gives 0.
        QCOMPARE(findMatrixScheme(list, QStringLiteral("x")), 1);
        QCOMPARE(lastMatrixScheme(list, QStringLiteral("x")), 3);
        QCOMPARE(findMatrixScheme(list, QStringLiteral("X")), 0);
        // Removing "y" at index 2 leaves the entry at 0 and the two "x" entries at 1 and 2.
        QVERIFY(removeMatrixScheme(list, 2));
        QCOMPARE(list.size(), size_t(3));
        QCOMPARE(list[2].Name, QStringLiteral("x"));
        // Index 0 cannot be removed, and 3 now lies past the end; both give false and leave the
        // list as it is.
        QVERIFY(!removeMatrixScheme(list, 0));
        QVERIFY(!removeMatrixScheme(list, 3));
        std::vector<ComAreaFilter> zones = areas({QStringLiteral("p")});
        QCOMPARE(findAreaScheme(zones, QStringLiteral("p")), 1);
        // Removing the only named scheme leaves just the entry at index 0.
        QVERIFY(removeAreaScheme(zones, 1));
        QCOMPARE(zones.size(), size_t(1));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_schemeFiles)
#include "tst_schemeFiles.moc"
