/*
 * Tests the bet helpers and the two containers built on them. The helpers cover text formatting
 * with two-digit padding, and equality and keys that ignore flags but respect the order of the
 * reds. BetList copies share one store until either side changes it, and its bulk removal takes
 * indexes in any order. BetKeySet is checked against std::set over a random stream of bets with
 * many repeats.
 */
#include "betting/list/BetKeySet.h"
#include "betting/list/BetList.h"
#include "tests/support/TestMain.h"

#include <QRandomGenerator>
#include <QtTest>

#include <set>

namespace {

Bet betOf(std::uint8_t r1, std::uint8_t r2, std::uint8_t r3, std::uint8_t r4, std::uint8_t r5, std::uint8_t r6,
            std::uint8_t blue)
{
    return Bet{{r1, r2, r3, r4, r5, r6}, blue, 0};
}

// Each red is drawn from 1..reds and blue from 1..2. With reds = 4 there are at most 4^6 * 2 =
// 8192 distinct bets, so 20000 draws repeat many of them.
Bet randomBet(QRandomGenerator& random, int reds)
{
    Bet bet;
    for (auto& red : bet.reds)
        red = std::uint8_t(1 + random.bounded(reds));
    bet.blue = std::uint8_t(1 + random.bounded(2));
    return bet;
}

} // namespace

class tst_BetList : public QObject
{
    Q_OBJECT

private slots:
    void text()
    {
        // Numbers print in stored order, not sorted, each padded to two digits. Reds are joined by
        // '-' and blue follows '+', so repeated reds such as 33-33 pass through unchanged.
        QCOMPARE(formatBetLine(betOf(6, 5, 4, 3, 2, 1, 9)), QStringLiteral("06-05-04-03-02-01+09"));
        QCOMPARE(formatBetLine(betOf(2, 10, 19, 22, 24, 32, 14)), QStringLiteral("02-10-19-22-24-32+14"));
        QCOMPARE(formatBetLine(betOf(33, 33, 1, 1, 30, 31, 16)), QStringLiteral("33-33-01-01-30-31+16"));
    }

    void equalityIgnoresFlags()
    {
        Bet a = betOf(1, 2, 3, 4, 5, 6, 7);
        Bet b = a;
        b.flags = 3;
        QVERIFY(sameBet(a, b));
        QCOMPARE(betKey(a), betKey(b));
        Bet c = betOf(2, 1, 3, 4, 5, 6, 7); // same numbers, other order: another bet
        QVERIFY(!sameBet(a, c));
        QVERIFY(betKey(a) != betKey(c));
        QVERIFY(betKey(Bet{}) != 0);
    }

    void copiesShareUntilChanged()
    {
        BetList list;
        QVERIFY(list.isEmpty());
        list.append(betOf(1, 2, 3, 4, 5, 6, 7));
        list.append(betOf(1, 2, 3, 4, 5, 6, 8));
        BetList copy = list;
        // The copy points at the same store until its first append detaches it, after which the
        // original still holds only its two bets.
        QVERIFY(copy.sharesStorageWith(list));
        copy.append(betOf(1, 2, 3, 4, 5, 6, 9));
        QVERIFY(!copy.sharesStorageWith(list));
        QCOMPARE(list.count(), 2);
        QCOMPARE(copy.count(), 3);
        // Every line ends with a newline, the last one included.
        QCOMPARE(list.toText(), QStringLiteral("01-02-03-04-05-06+07\n01-02-03-04-05-06+08\n"));

        BetList other = list;
        // removeAt on a copy that shares storage detaches it as well, so list keeps both bets.
        other.removeAt(0);
        QCOMPARE(list.count(), 2);
        QCOMPARE(other.text(0), QStringLiteral("01-02-03-04-05-06+08"));

        // Reserving no more than the list holds leaves a shared store shared.
        BetList third = list;
        third.reserve(2);
        QVERIFY(third.sharesStorageWith(list));
    }

    void repeatsKept()
    {
        BetList list;
        const Bet bet = betOf(1, 2, 3, 4, 5, 6, 7);
        list.append(bet);
        list.append(betOf(7, 8, 9, 10, 11, 12, 1));
        list.append(bet);
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.indexOf(bet), 0);
        QCOMPARE(list.indexOf(bet, 1), 2);
        QCOMPARE(list.indexOf(betOf(1, 1, 1, 1, 1, 1, 1)), -1);
    }

    void removeIndexes()
    {
        BetList list;
        for (std::uint8_t blue = 1; blue <= 6; ++blue)
            list.append(betOf(1, 2, 3, 4, 5, 6, blue));
        const BetList kept = list;
        // Unordered, repeated and out-of-range indexes: each bet named goes once, the rest keep their order.
        const std::vector<qint64> gone{4, 0, 4, -1, 6, 2};
        // Trace: the valid indexes are 0, 2 and 4. The repeated 4 counts once, and -1 and 6 fall
        // outside 0..5 and are ignored. So the bets with blues 1, 3 and 5 go, and 2, 4 and 6 stay.
        list.removeIndexes(gone);
        QCOMPARE(list.toText(), QStringLiteral("01-02-03-04-05-06+02\n01-02-03-04-05-06+04\n01-02-03-04-05-06+06\n"));
        // A copy taken before (an undo point) keeps its bets.
        QCOMPARE(kept.count(), 6);
        list.removeIndexes(std::vector<qint64>{0, 1, 2});
        QVERIFY(list.isEmpty());
    }

    void keySetMatchesOrderedSet()
    {
        // Few distinct bets among many, across several growths of the table.
        QRandomGenerator random(12);
        BetKeySet set;
        std::set<quint64> reference;
        std::vector<Bet> bets;
        for (int i = 0; i < 20000; ++i)
            bets.push_back(randomBet(random, 4));
        std::vector<std::uint8_t> fresh(bets.size());
        // The batch insert writes one flag per bet into fresh. A flag is nonzero only when that
        // bet's key was not yet present, an earlier bet in the same batch included.
        set.insert(bets.data(), bets.data() + bets.size(), fresh.data());
        for (std::size_t i = 0; i < bets.size(); ++i)
            QCOMPARE(bool(fresh[i]), reference.insert(betKey(bets[i])).second);
        QCOMPARE(set.count(), qint64(reference.size()));
        for (int i = 0; i < 1000; ++i) {
            // Probes draw reds up to 5, so some of them fall outside every inserted bet and must
            // test absent.
            const Bet probe = randomBet(random, 5);
            QCOMPARE(set.contains(probe), reference.count(betKey(probe)) == 1);
        }
        // A single insert returns false for a key already present.
        QVERIFY(!set.insert(bets.front()));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_BetList)
#include "tst_BetList.moc"
