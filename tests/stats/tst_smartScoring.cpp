/*
 * Tests the red and blue scoring that ranks every number before a draw. scoreRed and scoreBlue
 * work from scratch for an index a and return a record whose Numbers, from place 1, hold the
 * ranking and whose Scores hold the matching scores. Only the draws before index a affect the
 * record, and a may equal the draw count to score the next draw. RedRangeScorer and
 * BlueRangeScorer score consecutive indexes from a first index and must reproduce the scratch
 * records exactly, over a real history and over draws with out-of-range values. recommendedReds
 * and recommendedBlues then pick numbers from a ranking.
 */
#include "stats/smart/smartScoring.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"

#include <QTest>

namespace {

using Ranking = QList<int>;
// Expected scores of some numbers: number, score.
using Scores = QList<QPair<int, double>>;

// Four draws worked through by hand; the last one holds 4 and 6, so 5 is a neighbour of two reds of it.
std::vector<DrawRecord> fourDraws()
{
    // Index 4 is scored after all four draws, and the hand-worked rows below rest on these
    // numbers.
    return {{2004001, 1, 4, 6, 12, 20, 33, 5},
            {2004002, 4, 6, 15, 21, 28, 30, 5},
            {2004003, 2, 6, 9, 17, 25, 32, 12},
            {2004004, 4, 6, 13, 22, 29, 31, 6}};
}

// 102 equal draws: every counter of the history and follow-up sets passes the limits many times, so the
// normalisation leaves most counters far below zero.
std::vector<DrawRecord> repeatedDraws()
{
    std::vector<DrawRecord> draws;
    // The period rises by one each time so the draws stay distinct although their numbers are the
    // same.
    for (int i = 0; i < 102; ++i)
        draws.push_back({2004001 + i, 1, 2, 3, 4, 5, 6, 1});
    return draws;
}

// Draws as a table written by other means may hold them: a red twice, reds and blues outside their ranges,
// the same blue in a row.
std::vector<DrawRecord> outOfRangeDraws()
{
    // Among these are reds 0 and 34 outside 1..33, blues 0 and 17 outside 1..16, reds repeated
    // within a draw (4 4, 6 6 6, 33 33), a draw repeated whole, and blue 16 in two draws in a row.
    return {{2004001, 1, 4, 6, 12, 20, 33, 5},   {2004002, 4, 4, 15, 21, 0, 30, 5},  {2004003, 34, 6, 9, 17, 25, 4, 0},
            {2004004, 4, 6, 13, 22, 29, 31, 17}, {2004005, 6, 6, 6, 1, 33, 2, 5},    {2004006, 1, 4, 6, 12, 20, 33, 5},
            {2004007, 2, 3, 5, 7, 11, 13, 16},   {2004008, 4, 6, 12, 20, 33, 33, 16}};
}

// The reds at a = 0: the eleven primes (32 points each) and then the others, in the order the exchanges
// leave equal scores.
const Ranking PrimesFirst = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 12, 6,  14, 15, 16, 4,
                             18, 8,  20, 21, 22, 9,  24, 25, 26, 27, 28, 10, 30, 1,  32, 33};
// With nothing seen, every blue scores the same 480, and equal scores leave the blues in number
// order.
const Ranking BluesInOrder = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

template <typename Rec> Ranking rankingOf(const Rec& rec, int count)
{
    Ranking r;
    // The loop reads places 1..count and skips slot 0.
    for (int i = 1; i <= count; ++i)
        r << rec.Numbers[std::size_t(i)];
    return r;
}

template <typename Rec> double scoreOf(const Rec& rec, int number, int count)
{
    for (int i = 1; i <= count; ++i) {
        if (rec.Numbers[std::size_t(i)] == number)
            return rec.Scores[std::size_t(i)];
    }
    // NaN comes back when the number is not among the first count places, so the score comparison
    // fails.
    return qQNaN();
}

template <typename Rec> bool sameRecord(const Rec& x, const Rec& y)
{
    // Both arrays must match exactly, with no tolerance on the scores.
    return x.Numbers == y.Numbers && x.Scores == y.Scores;
}

} // namespace

class tst_smartScoring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void redRanking_data();
    void redRanking();
    void blueRanking_data();
    void blueRanking();
    void indexOneSeesOnlyTheFirstDraw();
    void rangeScorerEqualsScratch_data();
    void rangeScorerEqualsScratch();
    void rangeScorerEqualsScratchOverOutOfRangeDraws();
    void pickRule_data();
    void pickRule();

private:
    DrawHistoryData m_real;
    std::vector<RedScoreRec> m_realReds;
    std::vector<BlueScoreRec> m_realBlues;
};

void tst_smartScoring::initTestCase()
{
    // The real history is loaded once. Reference records for every index are scored from scratch
    // here and reused by rangeScorerEqualsScratch.
    m_real = DrawHistoryData::build(loadRealDraws());
    QVERIFY(m_real.count() > 1000);
    // Index count scores the draw after the last, so count + 1 records are built.
    for (int a = 0; a <= m_real.count(); ++a) {
        m_realReds.push_back(scoreRed(m_real, a));
        m_realBlues.push_back(scoreBlue(m_real, a));
    }
}

void tst_smartScoring::redRanking_data()
{
    QTest::addColumn<std::vector<DrawRecord>>("draws");
    QTest::addColumn<int>("a");
    QTest::addColumn<Ranking>("ranking");
    QTest::addColumn<Scores>("scores");

    // With no draws the result equals index 0 over four draws, since index 0 sees none of them.
    QTest::newRow("a=0, no draws") << std::vector<DrawRecord>{} << 0 << PrimesFirst
                                   << Scores{{2, 32}, {31, 32}, {1, 0}, {33, 0}};
    QTest::newRow("a=0") << fourDraws() << 0 << PrimesFirst << Scores{{17, 32}, {12, 0}};
    QTest::newRow("a=1") << fourDraws() << 1
                         << Ranking{3,  19, 21, 7,  33, 9,  1,  13, 11, 31, 5,  17, 27, 6,  18, 15, 23,
                                    29, 25, 4,  12, 2,  30, 24, 22, 20, 10, 28, 32, 16, 8,  26, 14}
                         << Scores{{3, 92}, {14, 35}};
    // 5: follow-ups 58, history 45, omission 4 (-28), s = 1 once although 4 and 6 both border it, parity
    // 32, residue 40, zone 80.
    QTest::newRow("a=4, by hand") << fourDraws() << 4
                                  << Ranking{9,  6,  21, 4,  25, 1,  33, 15, 27, 22, 30, 31, 3,  28, 10, 24, 12,
                                             18, 7,  13, 19, 32, 16, 29, 17, 2,  8,  5,  11, 20, 26, 23, 14}
                                  << Scores{{5, 228}, {9, 331}};
    // 33: history -1282 and follow-ups -7746 after the normalisation, omission -714, residue 56, zone -2400.
    QTest::newRow("negative counters") << repeatedDraws() << 102
                                       << Ranking{2,  3,  5,  4,  1,  6,  11, 7,  9,  10, 8,  13, 12, 14, 15, 16, 23,
                                                  31, 21, 24, 25, 26, 22, 32, 33, 17, 19, 29, 18, 30, 20, 27, 28}
                                       << Scores{{33, -12086}, {2, 438}, {7, -1692}};
}

void tst_smartScoring::redRanking()
{
    QFETCH(std::vector<DrawRecord>, draws);
    QFETCH(int, a);
    QFETCH(Ranking, ranking);
    QFETCH(Scores, scores);
    const DrawHistoryData history = DrawHistoryData::build(draws);
    const RedScoreRec rec = scoreRed(history, a);
    QCOMPARE(rankingOf(rec, 33), ranking);
    for (const auto& [number, score] : scores)
        QCOMPARE(scoreOf(rec, number, 33), score);
    // Scores may never rise further down the ranking: places 1..33 are sorted descending.
    for (int i = 1; i < 33; ++i)
        QVERIFY(rec.Scores[std::size_t(i)] >= rec.Scores[std::size_t(i + 1)]);
}

void tst_smartScoring::blueRanking_data()
{
    QTest::addColumn<std::vector<DrawRecord>>("draws");
    QTest::addColumn<int>("a");
    QTest::addColumn<Ranking>("ranking");
    QTest::addColumn<Scores>("scores");

    QTest::newRow("a=0, no draws") << std::vector<DrawRecord>{} << 0 << BluesInOrder
                                   << Scores{{1, 480}, {16, 480}};
    // Four draws, but index 0 sees none of them, so every blue still scores 480.
    QTest::newRow("a=0") << fourDraws() << 0 << BluesInOrder << Scores{{5, 480}};
    QTest::newRow("a=1") << fourDraws() << 1 << Ranking{4, 2, 6, 8, 9, 1, 3, 7, 5, 10, 12, 14, 15, 11, 13, 16}
                         << Scores{{4, 764}, {16, 366}};
    // 6: history 1 after scaling, omission 0 (400), distance 0 (200), recent 83. 5: history 3, omission 2
    // (400), distance 1 (400), recent 78.
    QTest::newRow("a=4, by hand") << fourDraws() << 4
                                  << Ranking{5, 10, 3, 9, 4, 2, 6, 7, 8, 12, 15, 14, 16, 11, 13, 1}
                                  << Scores{{6, 684}, {5, 881}};
    // 16: history and follow-up counts -100 each after the normalisation, omission 102, recent 116.
    QTest::newRow("negative counters") << repeatedDraws() << 102
                                       << Ranking{1, 3, 4, 5, 2, 11, 9, 8, 6, 7, 10, 13, 15, 14, 12, 16}
                                       << Scores{{16, -64}, {1, 912}};
}

void tst_smartScoring::blueRanking()
{
    QFETCH(std::vector<DrawRecord>, draws);
    QFETCH(int, a);
    QFETCH(Ranking, ranking);
    QFETCH(Scores, scores);
    const DrawHistoryData history = DrawHistoryData::build(draws);
    const BlueScoreRec rec = scoreBlue(history, a);
    QCOMPARE(rankingOf(rec, 16), ranking);
    for (const auto& [number, score] : scores)
        QCOMPARE(scoreOf(rec, number, 16), score);
}

void tst_smartScoring::indexOneSeesOnlyTheFirstDraw()
{
    std::vector<DrawRecord> other = fourDraws();
    // The second and fourth draws differ between the two histories; the first and third are the
    // same.
    other[1] = {2004002, 7, 8, 9, 10, 11, 12, 16};
    other[3] = {2004004, 1, 2, 3, 31, 32, 33, 1};
    const DrawHistoryData a = DrawHistoryData::build(fourDraws());
    const DrawHistoryData b = DrawHistoryData::build(other);
    // Index 1 sees only the first draw, which is the same in both, so the records match exactly.
    QVERIFY(sameRecord(scoreRed(a, 1), scoreRed(b, 1)));
    QVERIFY(sameRecord(scoreBlue(a, 1), scoreBlue(b, 1)));
    // Index 2 sees the changed second draw, so the reds must differ; this shows the comparison can
    // fail.
    QVERIFY(!sameRecord(scoreRed(a, 2), scoreRed(b, 2)));
}

void tst_smartScoring::rangeScorerEqualsScratch_data()
{
    QTest::addColumn<int>("first");
    const int D = DrawHistoryData::build(loadRealDraws()).count();
    // Start points spread over the history: the first three indexes, about a third and two thirds
    // in, the last draw, and index D for the next draw.
    for (int first : {0, 1, 2, D / 3 + 1, 2 * (D / 3) + 1, D - 1, D})
        QTest::addRow("from %d", first) << first;
}

void tst_smartScoring::rangeScorerEqualsScratch()
{
    QFETCH(int, first);
    RedRangeScorer reds(m_real, first);
    BlueRangeScorer blues(m_real, first);
    for (int a = first; a <= m_real.count(); ++a) {
        // The scorer is called for each index in turn from first; nextIndex reports the index it
        // will take next.
        QCOMPARE(reds.nextIndex(), a);
        RedScoreRec red;
        BlueScoreRec blue;
        reds.ScoreDraw(a, red);
        blues.ScoreDraw(a, blue);
        // Each incrementally scored record must equal the scratch record from initTestCase
        // exactly.
        QVERIFY2(sameRecord(red, m_realReds[std::size_t(a)]), qPrintable(QStringLiteral("red index %1").arg(a)));
        QVERIFY2(sameRecord(blue, m_realBlues[std::size_t(a)]), qPrintable(QStringLiteral("blue index %1").arg(a)));
    }
}

// A scorer that starts late counts the draws before it as one that scored them in turn.
void tst_smartScoring::rangeScorerEqualsScratchOverOutOfRangeDraws()
{
    const DrawHistoryData history = DrawHistoryData::build(outOfRangeDraws());
    // Every start point from 0 through count over the eight draws, so a late start must account
    // for each odd draw it skipped.
    for (int first = 0; first <= history.count(); ++first) {
        RedRangeScorer reds(history, first);
        BlueRangeScorer blues(history, first);
        for (int a = first; a <= history.count(); ++a) {
            RedScoreRec red;
            BlueScoreRec blue;
            reds.ScoreDraw(a, red);
            blues.ScoreDraw(a, blue);
            const QString at = QStringLiteral("from %1, index %2").arg(first).arg(a);
            // Scratch scoring is repeated for every pair, which stays cheap over eight draws.
            QVERIFY2(sameRecord(red, scoreRed(history, a)), qPrintable(at));
            QVERIFY2(sameRecord(blue, scoreBlue(history, a)), qPrintable(at));
        }
    }
}

void tst_smartScoring::pickRule_data()
{
    QTest::addColumn<int>("NR");
    QTest::addColumn<Ranking>("reds");
    QTest::newRow("6") << 6 << Ranking{2, 3, 5, 7, 11, 33};
    QTest::newRow("12") << 12 << Ranking{2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 32, 33};
    QTest::newRow("13") << 13 << Ranking{1, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 32, 33};
    QTest::newRow("30") << 30 << Ranking{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                         16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 29, 30, 31, 32, 33};
}

void tst_smartScoring::pickRule()
{
    QFETCH(int, NR);
    QFETCH(Ranking, reds);
    RedScoreRec ranking;
    // Only Numbers is set, in PrimesFirst order.
    for (int i = 1; i <= 33; ++i)
        ranking.Numbers[std::size_t(i)] = PrimesFirst[i - 1];
    const std::vector<int> picked = recommendedReds(ranking, NR);
    // Picked reds come out ascending. In these rows most come from the head of the ranking and the
    // rest from its tail: 6 takes five from the head plus 33, and 13 takes ten from the head plus
    // 1 32 33, the last three places.
    QCOMPARE(Ranking(picked.begin(), picked.end()), reds);

    BlueScoreRec blues;
    const Ranking order = {5, 10, 3, 9, 4, 2, 6, 7, 8, 12, 15, 14, 16, 11, 13, 1};
    for (int i = 1; i <= 16; ++i)
        blues.Numbers[std::size_t(i)] = order[i - 1];
    // recommendedBlues takes the first NB places and sorts them: the first ten, 5 10 3 9 4 2 6 7 8
    // 12, come out as 2..10 and 12.
    QCOMPARE(recommendedBlues(blues, 1), std::vector<int>{5});
    QCOMPARE(recommendedBlues(blues, 10), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 12}));
}

TAVRIN_TEST_GUILESS_MAIN(tst_smartScoring)
#include "tst_smartScoring.moc"
