/*
 * Tests backtesting of the smart recommendations. backtestShares splits the draw indexes 0..D into
 * shares. evaluateBacktest compares the recommendation held at each index with the draw at that
 * index, then renders one row per draw plus a final row for the next draw, and tallies the hit
 * patterns in hits[red hits][blue hit]. The fixture builds rankings by hand so that every draw
 * hits a known pattern. The last test instead scores a real history with range scorers and checks
 * that each draw is counted exactly once.
 */
#include "stats/smart/smartBacktest.h"
#include "stats/smart/smartTexts.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"

#include <QTest>

#include <algorithm>

namespace {

using Shares = QList<QPair<int, int>>;

// A ranking with top first, then every other number ascending: with NR = 6 the recommendation is top[0..4]
// and the largest number not in top.
RedScoreRec redRanking(const std::vector<int>& top)
{
    RedScoreRec rec;
    // Numbers is filled from position 1; position 0 is left untouched.
    int i = 1;
    for (int n : top)
        rec.Numbers[std::size_t(i++)] = n;
    // When top has fewer than five numbers, the ascending fill supplies the rest of the leading
    // places: {7} yields 7 1 2 3 4 as the first five.
    for (int n = 1; n <= 33; ++n) {
        if (std::find(top.begin(), top.end(), n) == top.end())
            rec.Numbers[std::size_t(i++)] = n;
    }
    return rec;
}

BlueScoreRec blueRanking(int best)
{
    BlueScoreRec rec;
    // The best blue takes place 1 and the others follow in number order.
    rec.Numbers[1] = best;
    int i = 2;
    for (int b = 1; b <= 16; ++b) {
        if (b != best)
            rec.Numbers[std::size_t(i++)] = b;
    }
    return rec;
}

// Four draws and rankings made to hit: 4+0, 3+0, 0+1 and 6+1.
struct PatternFixture
{
    DrawHistoryData history = DrawHistoryData::build({{2020001, 1, 2, 3, 4, 5, 6, 1},
                                                      {2020002, 1, 2, 3, 10, 11, 12, 3},
                                                      {2020003, 7, 8, 9, 10, 11, 12, 5},
                                                      {2020004, 1, 2, 3, 4, 5, 33, 16}});
    // Five result slots: one for each of the four draws and one for the draw after the last.
    SmartResults results{5};

    PatternFixture()
    {
        // Slot 0 against draw 2020001: the picks 1 2 3 4 20 33 meet 1..6 in four reds, and blue 2
        // misses blue 1, giving 4+0.
        const std::vector<int> tops[5] = {{1, 2, 3, 4, 20}, {1, 2, 3, 20, 21}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {7}};
        const int blues[5] = {2, 2, 5, 16, 9};
        for (int e = 0; e < 5; ++e) {
            results.RedResults[std::size_t(e)] = redRanking(tops[e]);
            results.BlueResults[std::size_t(e)] = blueRanking(blues[e]);
            // Every slot is flagged as scored; unscoredElementsShowEmptyCells clears some of these
            // flags to blank the affected cells.
            results.RedScored[std::size_t(e)] = 1;
            results.BlueScored[std::size_t(e)] = 1;
        }
    }
};

} // namespace

class tst_smartBacktest : public QObject
{
    Q_OBJECT

private slots:
    void shares_data();
    void shares();
    void hitPatterns();
    void unscoredElementsShowEmptyCells();
    void listLengthsFollowTheCounts_data();
    void listLengthsFollowTheCounts();
    void wholeHistoryCountsEveryDrawOnce();
};

void tst_smartBacktest::shares_data()
{
    QTest::addColumn<int>("D");
    QTest::addColumn<Shares>("expected");
    QTest::newRow("0") << 0 << Shares{{0, 0}};
    QTest::newRow("1") << 1 << Shares{{0, 0}, {1, 1}};
    QTest::newRow("2") << 2 << Shares{{0, 0}, {1, 1}, {2, 2}};
    // D, the draw still to come, is always a share of its own and comes last. Draws 0..D-1 fill
    // the shares before it without gaps: two shares at D = 3, and three from D = 4 on.
    QTest::newRow("3") << 3 << Shares{{0, 1}, {2, 2}, {3, 3}};
    QTest::newRow("4") << 4 << Shares{{0, 1}, {2, 2}, {3, 3}, {4, 4}};
    QTest::newRow("5") << 5 << Shares{{0, 1}, {2, 2}, {3, 4}, {5, 5}};
    QTest::newRow("10") << 10 << Shares{{0, 3}, {4, 6}, {7, 9}, {10, 10}};
    // 3493 earlier draws split as 1165 + 1164 + 1164, each share one unbroken range.
    QTest::newRow("3493") << 3493 << Shares{{0, 1164}, {1165, 2328}, {2329, 3492}, {3493, 3493}};
}

void tst_smartBacktest::shares()
{
    QFETCH(int, D);
    QFETCH(Shares, expected);
    Shares got;
    for (const DrawShare& share : backtestShares(D))
        got << qMakePair(share.first, share.last);
    QCOMPARE(got, expected);
}

void tst_smartBacktest::hitPatterns()
{
    PatternFixture f;
    // Six reds and one blue per recommendation.
    const BacktestOutcome outcome = evaluateBacktest(f.history, f.results, 6, 1);
    QCOMPARE(outcome.rows.size(), std::size_t(5));

    const BacktestRow& four = outcome.rows[0];
    QCOMPARE(four.period, QStringLiteral("2020001"));
    // Reds print as two-digit numbers, ascending and separated by spaces.
    QCOMPARE(four.reds, QStringLiteral("01 02 03 04 20 33"));
    QCOMPARE(four.blues, QStringLiteral("02"));
    QCOMPARE(four.hit, QStringLiteral("4+0"));
    QVERIFY(four.hitMarked);
    QCOMPARE(outcome.rows[1].hit, QStringLiteral("3+0"));
    // 3+0 is left unmarked, while 4+0 and 0+1 are marked.
    QVERIFY(!outcome.rows[1].hitMarked);
    QCOMPARE(outcome.rows[2].hit, QStringLiteral("0+1"));
    QVERIFY(outcome.rows[2].hitMarked);
    QCOMPARE(outcome.rows[3].hit, QStringLiteral("6+1"));

    const BacktestRow& next = outcome.rows[4];
    QCOMPARE(next.period, SmartTexts::NextDraw);
    QCOMPARE(next.reds, QStringLiteral("01 02 03 04 07 33"));
    QCOMPARE(next.blues, QStringLiteral("09"));
    QCOMPARE(next.hit, SmartTexts::UnknownHit);
    QVERIFY(!next.hitMarked);

    // hits is indexed by red hits, then blue hits: [4][0] counts 4+0 and [6][1] counts 6+1.
    QCOMPARE(outcome.hits[4][0], 1);
    QCOMPARE(outcome.hits[3][0], 1);
    QCOMPARE(outcome.hits[0][1], 1);
    QCOMPARE(outcome.hits[6][1], 1);
    int total = 0;
    for (const auto& byBlue : outcome.hits)
        total += byBlue[0] + byBlue[1];
    // The next-draw row has no draw to compare against, so four draws give four counts.
    QCOMPARE(total, 4);
    // hitCountText joins red hits, blue hits and the count as "r+b:count".
    QCOMPARE(hitCountText(4, 1, 12), QStringLiteral("4+1:12"));
}

void tst_smartBacktest::unscoredElementsShowEmptyCells()
{
    PatternFixture f;
    // Clearing the red flag of slot 0 blanks its reds and its hit but keeps its blues; clearing
    // the blue flag of slot 2 blanks its blues and its hit but keeps its reds.
    f.results.RedScored[0] = 0;
    f.results.BlueScored[2] = 0;
    const BacktestOutcome outcome = evaluateBacktest(f.history, f.results, 6, 1);
    QCOMPARE(outcome.rows[0].period, QStringLiteral("2020001"));
    QVERIFY(outcome.rows[0].reds.isEmpty());
    QCOMPARE(outcome.rows[0].blues, QStringLiteral("02"));
    QVERIFY(outcome.rows[0].hit.isEmpty());
    QVERIFY(!outcome.rows[0].hitMarked);
    QCOMPARE(outcome.rows[2].reds, QStringLiteral("01 02 03 04 05 33"));
    QVERIFY(outcome.rows[2].blues.isEmpty());
    QVERIFY(outcome.rows[2].hit.isEmpty());
    QCOMPARE(outcome.hits[4][0], 0);
    QCOMPARE(outcome.hits[0][1], 0);
    // Only the two rows that are still fully scored are tallied.
    QCOMPARE(outcome.hits[3][0] + outcome.hits[6][1], 2);
}

void tst_smartBacktest::listLengthsFollowTheCounts_data()
{
    QTest::addColumn<int>("NR");
    QTest::addColumn<int>("NB");
    QTest::newRow("6+1") << 6 << 1;
    QTest::newRow("30+10") << 30 << 10;
}

void tst_smartBacktest::listLengthsFollowTheCounts()
{
    QFETCH(int, NR);
    QFETCH(int, NB);
    PatternFixture f;
    for (const BacktestRow& row : evaluateBacktest(f.history, f.results, NR, NB).rows) {
        // Splitting on spaces counts the printed numbers, so every row, the next-draw row
        // included, must list exactly NR reds and NB blues.
        QCOMPARE(row.reds.split(u' ').size(), NR);
        QCOMPARE(row.blues.split(u' ').size(), NB);
    }
}

void tst_smartBacktest::wholeHistoryCountsEveryDrawOnce()
{
    const DrawHistoryData history = DrawHistoryData::build(loadRealDraws());
    const int D = history.count();
    // D + 1 slots: one per draw and one for the next draw.
    SmartResults results(D + 1);
    RedRangeScorer reds(history, 0);
    BlueRangeScorer blues(history, 0);
    // The scorers are given indexes in order from their first index, 0, which is the order they
    // take.
    for (int a = 0; a <= D; ++a) {
        reds.ScoreDraw(a, results.RedResults[std::size_t(a)]);
        blues.ScoreDraw(a, results.BlueResults[std::size_t(a)]);
        results.RedScored[std::size_t(a)] = results.BlueScored[std::size_t(a)] = 1;
    }
    const BacktestOutcome outcome = evaluateBacktest(history, results, 25, 5);
    int total = 0;
    for (const auto& byBlue : outcome.hits)
        total += byBlue[0] + byBlue[1];
    // Every draw adds exactly one count somewhere in hits.
    QCOMPARE(total, D);
    QCOMPARE(outcome.rows.back().hit, SmartTexts::UnknownHit);
    // Every row before the next-draw row carries a hit text.
    for (int e = 0; e < D; ++e)
        QVERIFY(!outcome.rows[std::size_t(e)].hit.isEmpty());
}

TAVRIN_TEST_GUILESS_MAIN(tst_smartBacktest)
#include "tst_smartBacktest.moc"
