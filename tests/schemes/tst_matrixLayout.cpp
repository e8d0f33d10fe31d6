/*
 * Tests the matrix layout helpers: which row and column counts are accepted, the choice list of
 * number texts offered for grid cells, the building of an HLTFilter scheme from cell texts, and
 * the count check on an existing scheme.
 */
#include "schemes/matrix/matrixLayout.h"
#include "schemes/schemeTexts.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace MatrixLayout;

class tst_matrixLayout : public QObject
{
    Q_OBJECT
private slots:
    void countsOffered_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<bool>("accepted");
        // The products bracket 33 cells: 30 and 32 are refused, 33 and 34 accepted.
        QTest::newRow("5x6") << 5 << 6 << false;
        QTest::newRow("3x11") << 3 << 11 << true;
        QTest::newRow("2x16") << 2 << 16 << false;
        QTest::newRow("2x17") << 2 << 17 << true;
    }
    void countsOffered()
    {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(bool, accepted);
        QCOMPARE(countsAccepted(rows, cols), accepted);
    }

    // A cell's old number goes back to its ascending place; the list always holds the unplaced numbers.
    void choicesStaySorted()
    {
        QStringList choices = allChoices();
        // The list holds a two-space blank first, then 01..33 as two-digit texts.
        QCOMPARE(choices.size(), 34);
        QCOMPARE(choices.first(), QStringLiteral("  "));
        choices.removeAll(QStringLiteral("05"));
        choices.removeAll(QStringLiteral("07"));
        choices.removeAll(QStringLiteral("33"));
        returnChoice(choices, 7);
        // Index 0 is the blank, so indices 4..6 are 04, 06 and the returned 07.
        QCOMPARE(choices.mid(4, 3), (QStringList{QStringLiteral("04"), QStringLiteral("06"), QStringLiteral("07")}));
        returnChoice(choices, 33);
        QCOMPARE(choices.last(), QStringLiteral("33"));
        returnChoice(choices, 5);
        // Returning every removed number restores the full list exactly, with nothing out of
        // place.
        QCOMPARE(choices, allChoices());
    }

    void buildFromCells_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("missing"); // a number left out of the grid; 0 none
        QTest::addColumn<QString>("problem");
        QTest::newRow("default") << 6 << 6 << 0 << QString();
        QTest::newRow("17 unplaced") << 6 << 6 << 17 << SchemeTexts::unplacedNumberMessage(17);
        // 4 × 8 = 32 cells cannot hold 33 numbers.
        QTest::newRow("too few cells") << 4 << 8 << 0 << SchemeTexts::MatrixTooFewCellsMessage;
    }
    void buildFromCells()
    {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, missing);
        QFETCH(QString, problem);
        const HLTFilter layout = MatrixLayout::defaultScheme();
        // The callback is given a column and a row and returns the two-digit text the default
        // scheme puts there, or a single space; the number in missing is never placed.
        const Built built = fromCells(rows, cols, [&](int c, int r) {
            for (int n = 1; n <= 33; ++n)
                if (n != missing && layout.Col[size_t(n)] == c && layout.Row[size_t(n)] == r)
                    return numberText(n);
            return QStringLiteral(" ");
        });
        QCOMPARE(built.problem, problem);
        if (problem.isEmpty()) {
            // A clean build reproduces the default scheme's positions and its six columns.
            QCOMPARE(built.scheme.Col, layout.Col);
            QCOMPARE(built.scheme.Row, layout.Row);
            QCOMPARE(built.scheme.ColCount, 6);
        }
    }

    void usableCounts()
    {
        HLTFilter scheme = MatrixLayout::defaultScheme();
        QVERIFY(countsUsable(scheme));
        // Both 18 and 1 rows are refused for the default scheme.
        scheme.RowCount = 18;
        QVERIFY(!countsUsable(scheme));
        scheme.RowCount = 1;
        QVERIFY(!countsUsable(scheme));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_matrixLayout)
#include "tst_matrixLayout.moc"
