/*
 * Tests the matrix distribution page. forDraws takes a scheme, a name, the draw history, two
 * indices and a count per row; forBets takes bets instead of indices. Each draw or bet becomes an
 * item laid over the scheme's seed table, with a title, a heading and per-cell hit flags.
 * CteateSeedTable decides which number each cell shows.
 */
#include "schemes/matrix/matrixLayout.h"
#include "schemes/matrix/matrixPage.h"
#include "tests/support/TestMain.h"

#include <QtTest>

namespace {

std::vector<DrawRecord> sevenDraws()
{
    std::vector<DrawRecord> draws;
    // Draw k holds reds 1+k..6+k under the label 2020001+k.
    for (int k = 0; k < 7; ++k)
        draws.push_back({2020001 + k, 1 + k, 2 + k, 3 + k, 4 + k, 5 + k, 6 + k, 1});
    return draws;
}

} // namespace

class tst_matrixPage : public QObject
{
    Q_OBJECT
private slots:
    // 6 × 6 row by row, the draw 01 … 06: row 1 red, the other 27 numbers pink, three blank cells.
    void drawMarksItsReds()
    {
        const std::vector<DrawRecord> draws{{2020001, 1, 2, 3, 4, 5, 6, 9}};
        // Indices 0 and 0 select only the first draw, one item per page row.
        const MatrixDistributionPage page =
            MatrixDistributionPage::forDraws(MatrixLayout::defaultScheme(), QStringLiteral("常规矩阵"), draws, 0, 0, 1);
        QCOMPARE(page.title(0), QStringLiteral("2020001"));
        QCOMPARE(page.heading(), QStringLiteral("2020001～2020001期的『常规矩阵』分布图"));
        int hits = 0;
        int pink = 0;
        int blank = 0;
        for (int row = 1; row <= 6; ++row) {
            for (int col = 1; col <= 6; ++col) {
                if (page.seed().cell(col, row) == 0)
                    ++blank;
                else if (page.isHit(0, col, row))
                    hits += row == 1 ? 1 : 100;
                else
                    ++pink;
            }
        }
        QCOMPARE(hits, 6);
        QCOMPARE(pink, 27);
        QCOMPARE(blank, 3);
        // Row 6 holds 31..33 in columns 1..3, leaving columns 4..6 blank.
        QCOMPARE(page.seed().cell(4, 6), 0);
    }

    void rowsOfThePage_data()
    {
        QTest::addColumn<int>("perRow");
        QTest::addColumn<int>("rows");
        // Seven items at K per row take 7 / K rows rounded up: 3, 7 and 1.
        QTest::newRow("K=3") << 3 << 3;
        QTest::newRow("K=1") << 1 << 7;
        QTest::newRow("K=10") << 10 << 1;
    }
    void rowsOfThePage()
    {
        QFETCH(int, perRow);
        QFETCH(int, rows);
        const MatrixDistributionPage page = MatrixDistributionPage::forDraws(
            MatrixLayout::defaultScheme(), QString(), sevenDraws(), 0, 6, perRow);
        QCOMPARE(page.pageRows(), rows);
        QCOMPARE(int(page.items().size()), 7);
    }

    void reversedRangeShowsTheSamePage()
    {
        const HLTFilter scheme = MatrixLayout::defaultScheme();
        // Indices 2..5 and 5..2 select the same four draws, oldest first.
        const auto forward = MatrixDistributionPage::forDraws(scheme, QString(), sevenDraws(), 2, 5, 2);
        const auto backward = MatrixDistributionPage::forDraws(scheme, QString(), sevenDraws(), 5, 2, 2);
        QCOMPARE(forward.heading(), backward.heading());
        QCOMPARE(forward.items().size(), backward.items().size());
        for (size_t i = 0; i < forward.items().size(); ++i)
            QCOMPARE(forward.items()[i].label, backward.items()[i].label);
        QCOMPARE(forward.items().front().label, 2020003);
        // Beyond the history: only the draws there are.
        QCOMPARE(MatrixDistributionPage::forDraws(scheme, QString(), {}, 0, 5, 1).items().size(), size_t(0));
    }

    void betsAreNumbered()
    {
        const auto page = MatrixDistributionPage::forBets(MatrixLayout::defaultScheme(), QStringLiteral("x"),
                                                          {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, 1);
        QCOMPARE(page.title(0), QStringLiteral("第1注"));
        QCOMPARE(page.title(1), QStringLiteral("第2注"));
        QCOMPARE(page.heading(), QStringLiteral("『x』的投注列表分布图"));
        // Bet 2 holds 7..12, the second row of the default layout; bet 1 holds only row 1.
        QVERIFY(page.isHit(1, 1, 2));
        QVERIFY(!page.isHit(0, 1, 2));
    }

    // A number outside the grid is not shown; of two sharing a cell only the lower is, and only it is hit.
    void numbersWithoutACellOfTheirOwn()
    {
        HLTFilter scheme = MatrixLayout::defaultScheme();
        // Column 7 and row 0 lie off the 6 × 6 grid.
        scheme.Col[8] = 7;   // outside six columns
        scheme.Row[9] = 0;   // no row
        scheme.Col[12] = 1;  // shares 07's cell
        scheme.Row[12] = 2;
        const MatrixSeed seed = CteateSeedTable(scheme);
        int shown = 0;
        for (int n : seed.cells)
            shown += n > 0;
        // 33 numbers less 08, 09 and the hidden 12 leave 30 shown; 12's own cell is now empty.
        QCOMPARE(shown, 30);
        QCOMPARE(seed.cell(1, 2), 7);
        const auto page = MatrixDistributionPage::forBets(scheme, QString(), {{8, 9, 12, 20, 21, 22}}, 1);
        // The bet holds 12 but not 07, and the shared cell shows 07, so it is no hit; 20 sits at
        // column 2 of row 4.
        QVERIFY(!page.isHit(0, 1, 2));
        QVERIFY(page.isHit(0, 2, 4));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_matrixPage)
#include "tst_matrixPage.moc"
