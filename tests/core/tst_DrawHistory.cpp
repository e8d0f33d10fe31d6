/*
 * Checks how DrawHistoryData::build turns a list of draws into omission and count tables. Each
 * table starts with a row 0 that carries only the first draw's period, followed by one row per
 * draw. An omission is the number of draws since the number last came up, or the draw's index plus
 * one if it never has; a count is how often it has come up so far. Column positions come from the
 * static column helpers, and the tail table holds the period and then one omission per last digit
 * of the reds, at offset 1 + digit.
 */
#include "core/DrawHistory.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <numeric>

using H = DrawHistoryData;

class tst_DrawHistory : public QObject
{
    Q_OBJECT

private slots:
    void emptyTable()
    {
        // An empty list gets no row 0 either, so both tables stay empty instead of holding a lone
        // header row.
        const H h = H::build({});
        QVERIFY(h.empty());
        QVERIFY(h.OmissionTable.empty());
        QVERIFY(h.TailOmissionTable.empty());
        // A lookup on an empty history reports -1 rather than failing.
        QCOMPARE(h.indexOfPeriod(2005001), -1);
    }

    void oneDraw()
    {
        const H h = H::build({{2005001, 1, 2, 3, 4, 5, 6, 7}});
        QCOMPARE(h.count(), 1);
        // One draw gives two rows: row 0, which holds only the period, and the row for the draw
        // itself.
        QCOMPARE(h.OmissionTable.size(), std::size_t(2));
        QCOMPARE(h.TailOmissionTable.size(), std::size_t(2));

        // Row 0 is all zeros apart from the period in column 0.
        std::array<int, 99> row0{};
        row0[0] = 2005001;
        QCOMPARE(h.OmissionTable[0], row0);
        std::array<int, 11> tail0{};
        tail0[0] = 2005001;
        QCOMPARE(h.TailOmissionTable[0], tail0);

        const auto& row = h.OmissionTable[1];
        QCOMPARE(row[0], 2005001);
        // A red that was not drawn has omission 1 here: draw index 0 minus the -1 that stands for
        // never seen.
        for (int n = 1; n <= 33; ++n) {
            QCOMPARE(row[H::redOmissionColumn(n)], n <= 6 ? 0 : 1);
            QCOMPARE(row[H::redCountColumn(n)], n <= 6 ? 1 : 0);
        }
        for (int n = 1; n <= 16; ++n) {
            QCOMPARE(row[H::blueOmissionColumn(n)], n == 7 ? 0 : 1);
            QCOMPARE(row[H::blueCountColumn(n)], n == 7 ? 1 : 0);
        }
        // Reds 1 to 6 give digits 1 to 6 omission 0, while digits 0, 7, 8 and 9 get 1; blue 7 does
        // not touch digit 7.
        const std::array<int, 11> tail{2005001, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1};
        QCOMPARE(h.TailOmissionTable[1], tail);
    }

    void redReturnsAfterThreeDraws()
    {
        const H h = H::build({{2005001, 9, 11, 12, 13, 14, 15, 1},
                              {2005002, 1, 2, 3, 4, 5, 6, 1},
                              {2005003, 1, 2, 3, 4, 5, 6, 2},
                              {2005004, 1, 2, 3, 4, 5, 6, 3},
                              {2005005, 1, 2, 3, 4, 5, 9, 1}});
        // Red 9 comes up in draws 1 and 5, so its omission runs 0, 1, 2, 3 across rows 1 to 4 and
        // falls back to 0 in row 5, where its count reaches 2.
        const int red9 = H::redOmissionColumn(9);
        QCOMPARE(h.OmissionTable[1][red9], 0);
        QCOMPARE(h.OmissionTable[2][red9], 1);
        QCOMPARE(h.OmissionTable[3][red9], 2);
        QCOMPARE(h.OmissionTable[4][red9], 3);
        QCOMPARE(h.OmissionTable[5][red9], 0);
        QCOMPARE(h.OmissionTable[5][H::redCountColumn(9)], 2);
        QCOMPARE(h.OmissionTable[4][H::redCountColumn(9)], 1);
        // Blue 1 returns after two draws.
        QCOMPARE(h.OmissionTable[4][H::blueOmissionColumn(1)], 2);
        QCOMPARE(h.OmissionTable[5][H::blueOmissionColumn(1)], 0);
        // Blue 1 comes up in draws 1, 2 and 5, so its count reaches 3.
        QCOMPARE(h.OmissionTable[5][H::blueCountColumn(1)], 3);
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(h.OmissionTable[k][0], 2005000 + k);
    }

    void tailOmission()
    {
        // Last digits: draw 1 has 0, 1, 2, 3; draw 2 has 1, 3; draw 3 has 9, 0 (from 30 and 10).
        const H h = H::build({{2005001, 10, 11, 20, 21, 22, 33, 1},
                              {2005002, 1, 3, 11, 13, 21, 31, 2},
                              {2005003, 9, 10, 19, 29, 30, 33, 3}});
        // Row 3 traced: 9 and 19 give digit 9 the value 0, 10 and 30 give digit 0 the value 0, and
        // 33 gives digit 3 the value 0; digit 1 was last seen one draw back, digit 2 two draws
        // back, and digits 4 to 8 have never been seen, so they have 3.
        QCOMPARE(h.TailOmissionTable[1], (std::array<int, 11>{2005001, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}));
        QCOMPARE(h.TailOmissionTable[2], (std::array<int, 11>{2005002, 1, 0, 1, 0, 2, 2, 2, 2, 2, 2}));
        QCOMPARE(h.TailOmissionTable[3], (std::array<int, 11>{2005003, 0, 1, 2, 0, 3, 3, 3, 3, 3, 0}));
    }

    void numbersOutOfRangeLeaveTablesAlone()
    {
        // Red 0, red 34 and blue 17 are outside 1..33 and 1..16 and are skipped, so they add no
        // counts and every blue keeps omission 1.
        const H h = H::build({{2005001, 0, 2, 3, 4, 5, 34, 17}});
        const auto& row = h.OmissionTable[1];
        QCOMPARE(row[H::redCountColumn(2)], 1);
        QCOMPARE(row[H::redCountColumn(1)], 0);
        QCOMPARE(row[H::redCountColumn(33)], 0);
        for (int n = 1; n <= 16; ++n)
            QCOMPARE(row[H::blueOmissionColumn(n)], 1);
        QCOMPARE(h.TailOmissionTable[1][1 + 4], 0);
        // Digit 0 keeps omission 1 because red 0 is skipped, not read as the last digit 0.
        QCOMPARE(h.TailOmissionTable[1][1 + 0], 1);
    }

    void redTwiceInOneDrawCountsOnce()
    {
        // A table written by other means may hold a red twice in a draw.
        const H h = H::build({{2005001, 5, 5, 7, 8, 9, 10, 1}, {2005002, 5, 6, 7, 8, 9, 5, 1}});
        // Red 5 appears twice in draw 1 but counts once, so its count after draw 2 is 2, not 3.
        QCOMPARE(h.OmissionTable[1][H::redCountColumn(5)], 1);
        QCOMPARE(h.OmissionTable[2][H::redCountColumn(5)], 2);
        QCOMPARE(h.OmissionTable[2][H::redOmissionColumn(5)], 0);
        QCOMPARE(h.OmissionTable[2][H::redCountColumn(6)], 1);
        QCOMPARE(h.TailOmissionTable[2][1 + 5], 0);
    }

    void indexOfPeriod_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("index");
        // Only periods present in the history match. The index is the draw's position in
        // DrawHistory, which is one less than its row in the tables.
        QTest::newRow("first") << 2004150 << 0;
        QTest::newRow("middle") << 2005001 << 1;
        QTest::newRow("last") << 2005003 << 3;
        QTest::newRow("gap") << 2005002 << 2;
        QTest::newRow("before first") << 2004001 << -1;
        QTest::newRow("between") << 2004151 << -1;
        QTest::newRow("next") << 2005004 << -1;
        QTest::newRow("zero") << 0 << -1;
    }

    void indexOfPeriod()
    {
        QFETCH(int, period);
        QFETCH(int, index);
        const H h = H::build({{2004150, 1, 2, 3, 4, 5, 6, 7},
                              {2005001, 1, 2, 3, 4, 5, 6, 7},
                              {2005002, 1, 2, 3, 4, 5, 6, 7},
                              {2005003, 1, 2, 3, 4, 5, 6, 7}});
        QCOMPARE(h.indexOfPeriod(period), index);
    }

    void realHistory()
    {
        const std::vector<DrawRecord> draws = loadRealDraws();
        const H h = H::build(draws);
        const int n = h.count();
        QCOMPARE(n, 3493);
        QCOMPARE(h.DrawHistory.front(), (DrawRecord{2003001, 10, 11, 12, 13, 26, 28, 11}));
        QCOMPARE(h.DrawHistory.back()[0], 2026096);
        QCOMPARE(h.OmissionTable.size(), std::size_t(n + 1));
        QCOMPARE(h.TailOmissionTable.size(), std::size_t(n + 1));
        QCOMPARE(h.OmissionTable[0][0], 2003001);
        QCOMPARE(h.indexOfPeriod(2026096), n - 1);
        QCOMPARE(h.indexOfPeriod(2003001), 0);

        const auto& last = h.OmissionTable[n];
        int redCounts = 0;
        int blueCounts = 0;
        for (int k = 1; k <= 33; ++k)
            redCounts += last[H::redCountColumn(k)];
        for (int k = 1; k <= 16; ++k)
            blueCounts += last[H::blueCountColumn(k)];
        // Each draw adds six red counts and one blue count, so the last row sums to 6n and n,
        // which needs the reds in each draw to be distinct.
        QCOMPARE(redCounts, 6 * n);
        QCOMPARE(blueCounts, n);

        // Every omission against the distance to the number's latest appearance.
        std::array<int, 34> lastRed;
        std::array<int, 17> lastBlue;
        std::array<int, 10> lastTail;
        // -1 marks a number never seen, so i - (-1) yields the i + 1 the table uses; index 0 of
        // lastRed and lastBlue is never read.
        lastRed.fill(-1);
        lastBlue.fill(-1);
        lastTail.fill(-1);
        for (int i = 0; i < n; ++i) {
            const DrawRecord& draw = h.DrawHistory[i];
            // The recount relies on sorted reds and rising periods in the stored data, which are
            // checked draw by draw.
            QVERIFY(std::is_sorted(draw.begin() + 1, draw.begin() + 7));
            QVERIFY(i == 0 || h.DrawHistory[i - 1][0] < draw[0]);
            for (int p = 1; p <= 6; ++p) {
                lastRed[draw[p]] = i;
                lastTail[draw[p] % 10] = i;
            }
            lastBlue[draw[7]] = i;
            // Draw i is compared with table row i + 1 because row 0 holds no draw.
            const auto& row = h.OmissionTable[i + 1];
            for (int k = 1; k <= 33; ++k)
                QCOMPARE(row[H::redOmissionColumn(k)], i - lastRed[k]);
            for (int k = 1; k <= 16; ++k)
                QCOMPARE(row[H::blueOmissionColumn(k)], i - lastBlue[k]);
            for (int d = 0; d <= 9; ++d)
                QCOMPARE(h.TailOmissionTable[i + 1][1 + d], i - lastTail[d]);
        }
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_DrawHistory)
#include "tst_DrawHistory.moc"
