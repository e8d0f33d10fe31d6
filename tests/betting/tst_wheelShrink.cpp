/*
 * Tests the wheel shrink. The shrink walks a bet list in a centre-out order and keeps a bet only
 * when no bet kept so far shares at least M of its reds. shrinkKeepFlags returns one flag per bet,
 * and these flags are checked against plainShrink, a slow reference that follows the same order
 * from shrinkExaminedIndex, on hand-built, combined and random lists. Further cases check kept
 * counts for full red combinations, that every listed bet still meets some kept bet in M reds, and
 * that the worker count does not change the flags. Others check what shrinkBetList reports as
 * removed, and the command limits and texts.
 */
#include "betting/cast/castTexts.h"
#include "betting/cast/casting.h"
#include "betting/shrink/wheelShrink.h"
#include "tests/support/TestMain.h"

#include <QRandomGenerator>
#include <QtTest>

#include <bit>

namespace {

// Fills reds from position 0 in the given order, with no sorting or checking, so tests can build
// unsorted or repeated reds; the blue defaults to 1.
Bet wheelBet(std::initializer_list<int> reds, int blue = 1)
{
    Bet b;
    std::size_t i = 0;
    for (int r : reds)
        b.reds[i++] = std::uint8_t(r);
    b.blue = std::uint8_t(blue);
    return b;
}

// Sets bit r for red r, so a red repeated in one bet sets its bit once; red numbers used here all
// stay below 64.
std::uint64_t redMask(const Bet& b)
{
    std::uint64_t m = 0;
    for (auto r : b.reds)
        m |= std::uint64_t(1) << r;
    return m;
}

// The rule as a person would apply it: compare with every kept bet, in the order kept, red by red.
std::vector<std::uint8_t> plainShrink(const std::vector<Bet>& bets, int M)
{
    // The examined index comes from shrinkExaminedIndex, so the reference walks in the same order
    // as the real shrink and only the comparison rule is spelled out here.
    const qint64 n = qint64(bets.size());
    std::vector<std::uint8_t> keep(bets.size(), 0);
    std::vector<Bet> kept;
    for (qint64 step = 0; step < n; ++step) {
        const qint64 i = shrinkExaminedIndex(n, step);
        const std::uint64_t candidate = redMask(bets[std::size_t(i)]);
        bool dropped = false;
        for (const Bet& k : kept) {
            // The kept bet is counted position by position against the candidate's mask. Kept reds
            // 01 01 02 03 04 09 against candidate 01 02 03 04 07 08 give 1+1+1+1+1+0 = 5, while a
            // red repeated in the candidate sets only one bit.
            int shared = 0;
            for (auto r : k.reds)
                shared += (candidate >> r) & 1u;
            // Stops at the first kept bet that reaches M; which one it is does not matter, only
            // whether any does.
            if (shared >= M) {
                dropped = true;
                break;
            }
        }
        if (!dropped) {
            // keep is indexed by original position, while kept grows in examination order, which
            // is the order later candidates are compared in.
            keep[std::size_t(i)] = 1;
            kept.push_back(bets[std::size_t(i)]);
        }
    }
    return keep;
}

// Returns 1..r in order; for r below 1 the list is empty.
std::vector<int> firstRedNumbers(int r)
{
    std::vector<int> reds;
    for (int n = 1; n <= r; ++n)
        reds.push_back(n);
    return reds;
}

// Joins formatted lines with single spaces, so an empty list gives an empty string; the expected
// texts list kept bets in examination order.
QString listText(const std::vector<Bet>& bets)
{
    QStringList lines;
    for (const Bet& b : bets)
        lines << formatBetLine(b);
    return lines.join(QLatin1Char(' '));
}

} // namespace

class tst_wheelShrink : public QObject
{
    Q_OBJECT
private slots:
    void examinationOrder();
    void smallLists_data();
    void smallLists();
    void castCounts_data();
    void castCounts();
    void promiseHoldsForEveryCast();
    void agreesWithThePlainRuleOnLoadedLists();
    void workersGiveTheSameResult();
    void removedBetsAreTheDroppedInOldOrder();
    void commandChecks();
};

// For five bets the walk starts at index 2, goes down to 0, then up through 3 and 4; for two bets
// it starts at index 1.
void tst_wheelShrink::examinationOrder()
{
    QList<qint64> order;
    for (qint64 step = 0; step < 5; ++step)
        order << shrinkExaminedIndex(5, step);
    QCOMPARE(order, (QList<qint64>{2, 1, 0, 3, 4}));
    QCOMPARE(shrinkExaminedIndex(1, 0), 0);
    QCOMPARE(shrinkExaminedIndex(2, 0), 1);
    QCOMPARE(shrinkExaminedIndex(2, 1), 0);
}

void tst_wheelShrink::smallLists_data()
{
    QTest::addColumn<std::vector<Bet>>("bets");
    QTest::addColumn<int>("M");
    QTest::addColumn<QString>("kept");

    const Bet a = wheelBet({1, 2, 3, 4, 5, 6});
    QTest::newRow("one bet") << std::vector<Bet>{a} << 5 << "01-02-03-04-05-06+01";
    // With two bets, index 1 is examined first, so the second bet is kept and the first, sharing
    // five reds with it, is dropped.
    QTest::newRow("two bets: the second is kept first")
        << std::vector<Bet>{a, wheelBet({1, 2, 3, 4, 5, 7})} << 5 << "01-02-03-04-05-07+01";
    // Only reds are compared: of three bets with equal reds, the one examined first (index 1, blue
    // 02) is kept.
    QTest::newRow("blues only differ") << std::vector<Bet>{wheelBet({1, 2, 3, 4, 5, 6}, 1), wheelBet({1, 2, 3, 4, 5, 6}, 2),
                                                           wheelBet({1, 2, 3, 4, 5, 6}, 3)}
                                       << 5 << "01-02-03-04-05-06+02";
    QTest::newRow("M 4, three shared: both stay")
        << std::vector<Bet>{a, wheelBet({1, 2, 3, 7, 8, 9})} << 4 << "01-02-03-07-08-09+01 01-02-03-04-05-06+01";
    QTest::newRow("M 4, four shared: the second stays")
        << std::vector<Bet>{a, wheelBet({1, 2, 3, 4, 8, 9})} << 4 << "01-02-03-04-08-09+01";
    QTest::newRow("M 5, four shared: both stay")
        << std::vector<Bet>{a, wheelBet({1, 2, 3, 4, 8, 9})} << 5 << "01-02-03-04-08-09+01 01-02-03-04-05-06+01";
    // Reds are compared as sets of numbers, so a reversed order still shares all six.
    QTest::newRow("reds in another order share all six")
        << std::vector<Bet>{wheelBet({6, 5, 4, 3, 2, 1}), a} << 5 << "01-02-03-04-05-06+01";
    // A kept red held twice counts twice: 01 01 02 03 04 09 shares 01,01,02,03,04 = five with the candidate.
    QTest::newRow("repeated kept red counts per position")
        << std::vector<Bet>{wheelBet({1, 2, 3, 4, 7, 8}), wheelBet({1, 1, 2, 3, 4, 9})} << 5 << "01-01-02-03-04-09+01";
    QTest::newRow("repeated candidate red counts once")
        << std::vector<Bet>{wheelBet({1, 1, 2, 3, 4, 9}), wheelBet({1, 2, 3, 4, 7, 8})} << 5
        << "01-02-03-04-07-08+01 01-01-02-03-04-09+01";
    QTest::newRow("empty") << std::vector<Bet>{} << 5 << "";
}

void tst_wheelShrink::smallLists()
{
    QFETCH(std::vector<Bet>, bets);
    QFETCH(int, M);
    QFETCH(QString, kept);
    // Each row is checked twice: the text of the kept bets, and flag-for-flag equality with the
    // reference rule.
    const auto keep = shrinkKeepFlags(bets.data(), qint64(bets.size()), M);
    QCOMPARE(listText(keptBets(bets.data(), qint64(bets.size()), keep)), kept);
    QCOMPARE(keep, plainShrink(bets, M));
}

void tst_wheelShrink::castCounts_data()
{
    QTest::addColumn<int>("reds");
    QTest::addColumn<int>("five");
    QTest::addColumn<int>("four");
    // Index r - 7 in both tables is the expected kept count for r reds: r = 7 expects one kept bet
    // at both M 5 and M 4, and r = 20 expects 1336 and 155.
    const int five[] = {1, 4, 9, 19, 37, 86, 126, 198, 315, 504, 604, 846, 1013, 1336};
    const int four[] = {1, 1, 3, 5, 11, 22, 22, 26, 35, 58, 71, 101, 125, 155};
    for (int r = 7; r <= 20; ++r)
        QTest::addRow("%d reds", r) << r << five[r - 7] << four[r - 7];
}

void tst_wheelShrink::castCounts()
{
    QFETCH(int, reds);
    QFETCH(int, five);
    QFETCH(int, four);
    const RedParts parts = combineReds(firstRedNumbers(reds));
    const qint64 n = qint64(parts.size());
    // Shrinks the same parts once for M 5 and once for M 4, comparing the number of set flags each
    // time.
    for (auto [M, expected] : {std::pair{5, five}, std::pair{4, four}}) {
        const auto keep = shrinkKeepFlags(parts.data(), n, M);
        QCOMPARE(std::count(keep.begin(), keep.end(), std::uint8_t(1)), expected);
    }
}

void tst_wheelShrink::promiseHoldsForEveryCast()
{
    // Any six reds that hit a bet of the list fully are that bet's reds; some kept bet must hold M of them.
    for (int reds = 7; reds <= 20; ++reds) {
        const RedParts parts = combineReds(firstRedNumbers(reds));
        for (int M : {4, 5}) {
            // Kept reds become masks once, so each coverage check is one AND and a popcount per
            // kept bet.
            const auto keep = shrinkKeepFlags(parts.data(), qint64(parts.size()), M);
            std::vector<std::uint64_t> kept;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                if (keep[i])
                    kept.push_back(redMask(parts[i]));
            }
            for (const Bet& draw : parts) {
                const std::uint64_t d = redMask(draw);
                const bool hit =
                    std::any_of(kept.begin(), kept.end(), [&](std::uint64_t k) { return std::popcount(k & d) >= M; });
                if (!hit)
                    QFAIL(qPrintable(
                        QStringLiteral("%1 reds, M %2: %3 is not covered").arg(reds).arg(M).arg(formatBetLine(draw))));
            }
        }
    }
}

void tst_wheelShrink::agreesWithThePlainRuleOnLoadedLists()
{
    // Loaded lists: reds in any order, repeats, equal bets, several blues.
    QRandomGenerator random(13);
    for (int round = 0; round < 40; ++round) {
        std::vector<Bet> bets;
        // Up to 600 bets with reds drawn from 1..span, where span is 7..16, so reds repeat within
        // a bet and whole bets often repeat; blues are 1..3.
        const int n = 1 + int(random.bounded(600));
        const int span = 7 + int(random.bounded(10));
        for (int i = 0; i < n; ++i) {
            Bet b;
            for (auto& r : b.reds)
                r = std::uint8_t(1 + random.bounded(span));
            b.blue = std::uint8_t(1 + random.bounded(3));
            bets.push_back(b);
        }
        for (int M : {4, 5})
            QCOMPARE(shrinkKeepFlags(bets.data(), n, M), plainShrink(bets, M));
    }
}

void tst_wheelShrink::workersGiveTheSameResult()
{
    // 20 reds and 16 blues; the fourth argument of shrinkKeepFlags is the worker count, and 1, 4
    // and 0 must all give the same flags.
    CastPicks picks{firstRedNumbers(20), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}; // several blocks
    const std::vector<Bet> bets = addBluesOuter(combineReds(picks.reds), picks.blues);
    for (int M : {4, 5}) {
        const auto one = shrinkKeepFlags(bets.data(), qint64(bets.size()), M, 1);
        QCOMPARE(shrinkKeepFlags(bets.data(), qint64(bets.size()), M, 4), one);
        QCOMPARE(shrinkKeepFlags(bets.data(), qint64(bets.size()), M, 0), one);
    }
}

void tst_wheelShrink::removedBetsAreTheDroppedInOldOrder()
{
    const Bet a = wheelBet({1, 2, 3, 4, 5, 6});
    const Bet b = wheelBet({10, 11, 12, 13, 14, 15});
    const Bet c = wheelBet({1, 2, 3, 4, 5, 7});

    // Two equal bets: one is kept and the other lands in RemovedBets, so the list becomes shorter.
    ListShrink twice = shrinkBetList(BetList(std::vector<Bet>{a, a}), 5);
    QCOMPARE(twice.betList.toText(), QStringLiteral("01-02-03-04-05-06+01\n"));
    QCOMPARE(twice.RemovedBets.toText(), QStringLiteral("01-02-03-04-05-06+01\n"));
    QVERIFY(twice.shorter());

    // [a, b, a, c]: b is kept first, then a (examined in b's place), the second a and c go.
    ListShrink mixed = shrinkBetList(BetList(std::vector<Bet>{c, a, b, a}), 5);
    // countBefore is the size of the list handed in, before shrinking.
    QCOMPARE(mixed.countBefore, 4);
    QCOMPARE(mixed.betList.toText(), QStringLiteral("10-11-12-13-14-15+01\n01-02-03-04-05-06+01\n"));
    QCOMPARE(mixed.RemovedBets.toText(), QStringLiteral("01-02-03-04-05-07+01\n01-02-03-04-05-06+01\n"));

    // Two bets sharing no reds are both kept, so nothing is removed and shorter() is false.
    ListShrink none = shrinkBetList(BetList(std::vector<Bet>{a, b}), 5);
    QVERIFY(!none.shorter());
    QVERIFY(none.RemovedBets.isEmpty());
}

void tst_wheelShrink::commandChecks()
{
    // A count of 0 is Empty and leaves Btn_Shrin disabled; up to 150000 bets run directly, and one
    // more asks first with the question checked below.
    QCOMPARE(shrinkCommandCheck(0), ShrinkCommandCheck::Empty);
    QCOMPARE(emptyShrinkControlStates().Btn_Shrin, std::optional<bool>(false));
    QVERIFY(!emptyShrinkControlStates().Btn_Filter);
    QCOMPARE(shrinkCommandCheck(150000), ShrinkCommandCheck::Run);
    QCOMPARE(shrinkCommandCheck(150001), ShrinkCommandCheck::Ask);
    const BetNotice question = shrinkLargeListQuestion();
    QCOMPARE(question.caption, QStringLiteral("警告"));
    QCOMPARE(question.text, QStringLiteral("投注列表太大，进行缩水可能时间较长甚至出现假死！\r\n\r\n是否继续"));
    QCOMPARE(question.buttons, DialogService::Yes | DialogService::No);
    // The running text carries M inside the string, so M 4 and M 5 give different texts.
    QCOMPARE(shrinkRunningText(4), QStringLiteral("中6保4缩水中..."));
    QCOMPARE(shrinkRunningText(5), QStringLiteral("中6保5缩水中..."));
}

TAVRIN_TEST_GUILESS_MAIN(tst_wheelShrink)
#include "tst_wheelShrink.moc"
