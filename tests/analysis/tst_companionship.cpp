/*
 * Checks the red companion counts. CountCompanions fills a 33 × 33 table of how often two reds
 * share a draw, and its diagonal counts the draws that hold each number. FollowCellText lays the
 * table out with numbers as columns j + 1 and two grid rows per number: counts in row 2i - 1 and
 * ratios to the diagonal in row 2i. The file also checks how ResolveFollowRange picks a draw
 * window and how SortCompanions orders one number's companions.
 */
#include "analysis/companionship.h"

#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"

#include <QTest>

class tst_companionship : public QObject
{
    Q_OBJECT

private slots:
    void oneDraw();
    void reversedRange();
    void ratiosAreOneSided();
    void realHistoryTable();
    void range_data();
    void range();
    void sortedCompanions();
    void sortedOfAnUndrawnNumber();
};

void tst_companionship::oneDraw()
{
    const std::vector<DrawRecord> draws{{2003001, 1, 2, 3, 4, 5, 6, 1}, {2003002, 7, 8, 9, 10, 11, 12, 2}};
    const CompanionTable table = CountCompanions(draws, 0, 0);
    for (int i = 1; i <= 33; ++i) {
        for (int j = 1; j <= 33; ++j) {
            const bool pair = i <= 6 && j <= 6;
            // Only draw 0 is in range, so pairs among 1 … 6 count 1, the diagonal included; draw 1
            // adds nothing.
            QCOMPARE(FollowCellText(table, j + 1, 2 * i - 1), pair ? QStringLiteral("1") : QStringLiteral("0"));
            // The ratio is count / diagonal; a number never drawn shows a bare 0 instead of a
            // decimal.
            const QString ratio =
                i > 6 ? QStringLiteral("0") : (j <= 6 ? QStringLiteral("1.00") : QStringLiteral("0.00"));
            QCOMPARE(FollowCellText(table, j + 1, 2 * i), ratio);
        }
    }
    // Column 1, column 35 and row 67 lie outside the table and stay empty.
    QCOMPARE(FollowCellText(table, 1, 1), QString());
    QCOMPARE(FollowCellText(table, 35, 1), QString());
    QCOMPARE(FollowCellText(table, 2, 67), QString());
}

void tst_companionship::reversedRange()
{
    const std::vector<DrawRecord> draws = loadRealDraws();
    // Giving the ends in either order selects the same draws.
    QCOMPARE(CountCompanions(draws, 100, 40), CountCompanions(draws, 40, 100));
}

void tst_companionship::ratiosAreOneSided()
{
    const std::vector<DrawRecord> draws{
        {2003001, 1, 2, 3, 4, 5, 6, 1}, {2003002, 1, 8, 9, 10, 11, 12, 2}, {2003003, 1, 2, 13, 14, 15, 16, 3}};
    const CompanionTable table = CountCompanions(draws, 0, 2);
    QCOMPARE(table[1][2], 2);
    QCOMPARE(FollowCellText(table, 3, 2), QStringLiteral("0.67")); // 2 of the 3 draws with 1 hold 2
    QCOMPARE(FollowCellText(table, 2, 4), QStringLiteral("1.00")); // both draws with 2 hold 1
}

void tst_companionship::realHistoryTable()
{
    const std::vector<DrawRecord> draws = loadRealDraws();
    QCOMPARE(draws.size(), std::size_t(3493));
    const CompanionTable table = CountCompanions(draws, 0, int(draws.size()) - 1);
    int diagonal = 0;
    for (int i = 1; i <= 33; ++i) {
        int row = 0;
        for (int j = 1; j <= 33; ++j) {
            QCOMPARE(table[i][j], table[j][i]);
            row += FollowCellText(table, j + 1, 2 * i - 1).toInt();
        }
        // Each draw holding i holds six reds, i among them, so a row of counts sums to six times
        // the diagonal.
        QCOMPARE(row, 6 * table[i][i]);
        QCOMPARE(FollowCellText(table, i + 1, 2 * i), QStringLiteral("1.00"));
        diagonal += table[i][i];
    }
    // The diagonal counts each of a draw's six reds once.
    QCOMPARE(diagonal, 6 * 3493);
}

void tst_companionship::range_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    // When both ends are given they are only put in order. With one end missing, the window is 20
    // draws starting at the given index, or ending at it when fewer than 20 draws follow; a short
    // list is cut at 0, and an empty list gives 0 … -1.
    QTest::newRow("both chosen") << 50 << 10 << 100 << 10 << 50;
    QTest::newRow("end missing, room after") << 10 << -1 << 100 << 10 << 29;
    QTest::newRow("end missing, no room after") << 90 << -1 << 100 << 71 << 90;
    QTest::newRow("start missing") << -1 << 40 << 100 << 40 << 59;
    QTest::newRow("start missing near the end") << -1 << 95 << 100 << 76 << 95;
    QTest::newRow("short list clamps") << 5 << -1 << 10 << 0 << 5;
    QTest::newRow("both missing") << -1 << -1 << 100 << 18 << 37;
    QTest::newRow("empty list") << -1 << -1 << 0 << 0 << -1;
}

void tst_companionship::range()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, count);
    QFETCH(int, lo);
    QFETCH(int, hi);
    const auto result = ResolveFollowRange(start, end, count);
    QCOMPARE(result.first, lo);
    QCOMPARE(result.second, hi);
}

void tst_companionship::sortedCompanions()
{
    std::array<int, 34> counts{};
    counts[1] = 5;
    counts[2] = 9;
    counts[3] = 5;
    counts[4] = 9;
    // Numbers 2 and 4 both count 9 and 2 comes first, while 3 comes before 1 though both count 5.
    const SortedCompanions sorted = SortCompanions(2, counts);
    QCOMPARE(sorted.number, 2);
    QCOMPARE(sorted.order[1], 2);
    QCOMPARE(sorted.order[2], 4);
    QCOMPARE(sorted.order[3], 3);
    QCOMPARE(sorted.order[4], 1);
    QCOMPARE(sorted.counts[3], 5);
    // Ratios are counts over the number's own count of 9: 9/9 = 1.00, 5/9 ≈ 0.56 and 0/9 = 0.00.
    QCOMPARE(sorted.ratios[1], QStringLiteral("1.00"));
    QCOMPARE(sorted.ratios[3], QStringLiteral("0.56"));
    QCOMPARE(sorted.ratios[33], QStringLiteral("0.00"));
    QCOMPARE(FollowSortCaption(2), QStringLiteral("〖2〗的伴随号码"));
}

void tst_companionship::sortedOfAnUndrawnNumber()
{
    std::array<int, 34> counts{};
    // With all counts zero the order stays natural and the ratios read 0.00, unlike the bare 0
    // that FollowCellText shows.
    const SortedCompanions sorted = SortCompanions(7, counts);
    for (int k = 1; k <= 33; ++k) {
        QCOMPARE(sorted.order[k], k);
        QCOMPARE(sorted.ratios[k], QStringLiteral("0.00"));
    }
}

TAVRIN_TEST_MAIN(tst_companionship)
#include "tst_companionship.moc"
