/*
 * Checks the batch filter. compileBatchCondition turns a condition's number and count texts into a
 * group bit mask and an allowed-count mask. BatchChecks gives each bet a 16-bit mark, strict (met
 * or not) or tolerant (failures counted up to a cap). splitByMarks then divides the bets into kept
 * and removed by mark in list order. PlainWorker is a flag-table reference that the marks are
 * compared against over random conditions and bets. Hit-rate text, save-file naming and hit counts
 * are checked too.
 */
#include "betting/list/BetList.h"
#include "core/numberList.h"
#include "schemes/batch/batchFilter.h"
#include "tests/support/TestMain.h"
#include "tests/support/makeBet.h"

#include <QRandomGenerator>
#include <QtTest>

#include <array>

// Lets Bet be a column in the data-driven tests.
Q_DECLARE_METATYPE(Bet)

namespace {

// The worker as the old program wrote it: flag tables from the texts, one count per condition by positions.
struct PlainWorker
{
    // One row per condition: a 0/1 flag for each red 1..33 (index 0 unused), and one for each
    // allowed count 0..6.
    std::vector<std::array<int, 34>> NumberFlags;
    std::vector<std::array<int, 7>> CountFlags;

    explicit PlainWorker(const std::vector<BatchCondition>& conditions)
    {
        for (const BatchCondition& c : conditions) {
            std::array<int, 34> n{};
            // ParseNumberList keeps only values inside the given range, so 40 in a group text sets
            // no flag.
            for (int v : ParseNumberList(c.numbers, 1, 33).Items)
                n[std::size_t(v)] = 1;
            std::array<int, 7> k{};
            for (int v : ParseNumberList(c.counts, 0, 6).Items)
                k[std::size_t(v)] = 1;
            NumberFlags.push_back(n);
            CountFlags.push_back(k);
        }
    }
    // Any red outside 1..33 or blue outside 1..16 gives 1 in both modes. Strict gives 2 when every
    // condition holds and 1 otherwise; tolerant counts the failed conditions. With five conditions
    // of which the 1st and 4th fail, strict gives 1 and tolerant gives 2.
    int mark(const Bet& b, bool tolerant) const
    {
        for (int r : b.reds) {
            if (r < 1 || r > 33)
                return 1;
        }
        if (b.blue < 1 || b.blue > 16)
            return 1;
        int mark = tolerant ? 0 : 2;
        for (std::size_t g = 0; g < NumberFlags.size(); ++g) {
            int count = 0;
            for (int r : b.reds)
                count += NumberFlags[g][std::size_t(r)];
            // Six reds keep count within 0..6, inside CountFlags.
            if (CountFlags[g][std::size_t(count)] == 0) {
                if (!tolerant)
                    return 1;
                ++mark;
            }
        }
        return mark;
    }
};

std::uint16_t markOf(const BatchChecks& checks, const Bet& b, const BatchMarking& marking)
{
    // Marks a single bet by running markRange over index 0 with count 1 from the marking's start
    // mark.
    std::uint16_t mark = marking.startMark();
    checks.markRange(&b, &mark, 0, 1, marking);
    return mark;
}

} // namespace

class tst_batchFilter : public QObject
{
    Q_OBJECT

private slots:
    void groupText();
    void checks_data();
    void checks();
    void marksSaturate();
    void matchesThePlainWorker();
    void stopsBetweenBets();
    void splitKeepsListOrder_data();
    void splitKeepsListOrder();
    void hitRate_data();
    void hitRate();
    void saveName_data();
    void saveName();
    void checkCount();
};

void tst_batchFilter::groupText()
{
    // Red 1 comes from "01", 2 from "2", and 3 from "3-40"; 40 is out of range, giving bits 1..3 =
    // 0b1110. Counts 0 and 6 are kept, while 9 is beyond 6.
    const BatchCheck c = compileBatchCondition({QStringLiteral("01,2 3-40"), QStringLiteral("9 0 6")});
    QCOMPARE(c.group, std::uint64_t(0b1110));
    QCOMPARE(int(c.counts), (1 << 0) | (1 << 6));
}

void tst_batchFilter::checks_data()
{
    QTest::addColumn<QStringList>("conditions"); // group, counts, group, counts, …
    QTest::addColumn<Bet>("bet");
    QTest::addColumn<int>("strict");
    QTest::addColumn<int>("tolerant");

    const Bet b = makeBet({1, 2, 3, 4, 5, 6});
    // met has reds 1 and 2 both in the bet with count 2 allowed; failed allows only 0 of them.
    const QStringList met{"1 2", "2"};
    const QStringList failed{"1 2", "0"};
    QTest::newRow("1st and 4th of 5 fail") << (failed + met + met + failed + met) << b << 1 << 2;
    QTest::newRow("none fails") << (met + met) << b << 2 << 0;
    QTest::newRow("six reds in the group, {6}") << QStringList{"1 2 3 4 5 6", "6"} << b << 2 << 0;
    QTest::newRow("six reds in the group, {0..5}") << QStringList{"1 2 3 4 5 6", "0 1 2 3 4 5"} << b << 1 << 1;
    // "7 x" yields no allowed count, so the condition can never hold.
    QTest::newRow("empty count text fails all") << QStringList{"1", "7 x"} << b << 1 << 1;
    // "34 40" gives an empty group, whose count is always 0.
    QTest::newRow("empty group counts 0") << QStringList{"34 40", "0"} << b << 2 << 0;
    QTest::newRow("a repeated red counts twice") << QStringList{"7", "2"} << makeBet({7, 7, 1, 2, 3, 4}) << 2 << 0;
    // Invalid reds or blue give mark 1 in both modes, whatever the conditions say.
    QTest::newRow("a red outside 1..33") << QStringList{"1", "0 1"} << makeBet({1, 2, 3, 4, 5, 34}) << 1 << 1;
    QTest::newRow("a blue outside 1..16") << QStringList{"1", "0 1"} << makeBet({1, 2, 3, 4, 5, 6}, 17) << 1 << 1;
    QTest::newRow("red 0") << QStringList{"1", "0 1"} << makeBet({0, 2, 3, 4, 5, 6}) << 1 << 1;
}

void tst_batchFilter::checks()
{
    QFETCH(QStringList, conditions);
    QFETCH(Bet, bet);
    QFETCH(int, strict);
    QFETCH(int, tolerant);
    std::vector<BatchCondition> list;
    // The texts come in pairs: group, then counts.
    for (qsizetype i = 0; i + 1 < conditions.size(); i += 2)
        list.push_back({conditions[i], conditions[i + 1]});
    const BatchChecks checks(list);
    // Strict marking uses cap 1; tolerant uses batchMarkCap(100).
    QCOMPARE(int(markOf(checks, bet, {false, 1})), strict);
    QCOMPARE(int(markOf(checks, bet, {true, batchMarkCap(100)})), tolerant);
}

void tst_batchFilter::marksSaturate()
{
    // 70,000 failed conditions: the mark holds at the cap instead of wrapping back into the kept range.
    const std::vector<BatchCondition> many(70000, BatchCondition{QStringLiteral("1"), QStringLiteral("0")});
    const BatchChecks checks(many);
    const Bet b = makeBet({1, 2, 3, 4, 5, 6});
    // With batchMarkCap(3) the mark stops at 4, just past 3; with a large cap it stops at 65535,
    // the uint16 maximum.
    QCOMPARE(int(markOf(checks, b, {true, batchMarkCap(3)})), 4);
    QCOMPARE(int(markOf(checks, b, {true, batchMarkCap(1000000)})), 65535);
    // A mark of 4 falls outside a kept range of 0..3.
    QVERIFY(!(BatchMarking{true, 4}.stays(4, 0, 3)));
}

void tst_batchFilter::matchesThePlainWorker()
{
    // Seed 37; the generated texts mix ',' and ' ' and include out-of-range values (up to 36 for
    // reds and 7 for counts).
    QRandomGenerator rng(37);
    const auto text = [&](int maxValue, int items) {
        QString t;
        for (int i = 0; i < items; ++i)
            t += QString::number(rng.bounded(maxValue + 1)) + (rng.bounded(4) == 0 ? QStringLiteral(",") : QStringLiteral(" "));
        return t;
    };
    for (int round = 0; round < 10; ++round) {
        std::vector<BatchCondition> conditions;
        const int n = 1 + rng.bounded(20);
        for (int i = 0; i < n; ++i)
            conditions.push_back({text(36, rng.bounded(12)), text(7, rng.bounded(5))});
        const BatchChecks checks(conditions);
        const PlainWorker plain(conditions);
        for (int i = 0; i < 10000; ++i) {
            Bet b;
            for (auto& r : b.reds)
                r = std::uint8_t(rng.bounded(i % 97 == 0 ? 40 : 34) + (i % 89 == 0 ? 0 : 1));
            b.blue = std::uint8_t(1 + rng.bounded(i % 101 == 0 ? 20 : 16));
            const int expectedTolerant = plain.mark(b, true);
            QCOMPARE(int(markOf(checks, b, {false, 1})), plain.mark(b, false));
            QCOMPARE(int(markOf(checks, b, {true, batchMarkCap(100)})), expectedTolerant);
        }
    }
}

void tst_batchFilter::stopsBetweenBets()
{
    // One condition that the bet always fails.
    const BatchChecks checks({{QStringLiteral("1"), QStringLiteral("0")}});
    const std::vector<Bet> bets(5, makeBet({1, 2, 3, 4, 5, 6}));
    std::vector<std::uint16_t> marks(5, 2);
    std::atomic<bool> stop{true};
    // With stop already set, markRange returns 0 and leaves every mark at 2.
    QCOMPARE(checks.markRange(bets.data(), marks.data(), 0, 5, {false, 1}, &stop), std::int64_t(0));
    QCOMPARE(marks, std::vector<std::uint16_t>(5, 2));
    stop = false;
    // Starting at 1 with count 3 marks bets 1..3, which become 1 (a strict failure), and returns
    // 3; bets 0 and 4 are untouched.
    QCOMPARE(checks.markRange(bets.data(), marks.data(), 1, 3, {false, 1}, &stop), std::int64_t(3));
    QCOMPARE(marks, (std::vector<std::uint16_t>{2, 1, 1, 2, 2}));
}

void tst_batchFilter::splitKeepsListOrder_data()
{
    QTest::addColumn<bool>("tolerant");
    // keepOneIn 0 keeps no bet.
    QTest::addColumn<int>("keepOneIn"); // a bet's mark lets it stay about once in this many
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("workers");
    QTest::newRow("strict, half, over the blocks and the marks given back") << false << 2 << 2'500'001 << 1;
    QTest::newRow("tolerant, few kept") << true << 1000 << 1'200'000 << 1;
    QTest::newRow("tolerant, all kept") << true << 1 << 5000 << 1;
    QTest::newRow("strict, none kept") << false << 0 << 4097 << 1;
    QTest::newRow("empty") << true << 2 << 0 << 1;
    // Large enough to be shared out: stages that do not divide the list evenly, few kept, none kept.
    QTest::newRow("strict, half, 10 workers") << false << 2 << 2'500'003 << 10;
    QTest::newRow("tolerant, few kept, 3 workers") << true << 1000 << 1'200'000 << 3;
    QTest::newRow("strict, none kept, 2 workers") << false << 0 << 1'100'001 << 2;
    QTest::newRow("small, 10 workers") << true << 3 << 5000 << 10;
}

// The split against the plain loop: every bet once, in list order, by its mark; the marks are gone afterwards.
void tst_batchFilter::splitKeepsListOrder()
{
    QFETCH(bool, tolerant);
    QFETCH(int, keepOneIn);
    QFETCH(int, count);
    QFETCH(int, workers);
    // Marks 1..3 are kept, the same range passed to splitByMarks below.
    const BatchMarking marking{tolerant, batchMarkCap(3)};
    QRandomGenerator rng{std::uint32_t(count)};
    std::vector<Bet> bets(static_cast<std::size_t>(count));
    // One start mark per bet; the loop below overwrites each one.
    std::vector<std::uint16_t> marks = batchStartMarks(count, marking);
    QCOMPARE(marks.size(), std::size_t(count));
    std::vector<Bet> kept;
    std::vector<Bet> removed;
    for (std::size_t i = 0; i < bets.size(); ++i) {
        // Every bet its own: its index in the reds' bytes.
        for (std::size_t r = 0; r < 6; ++r)
            bets[i].reds[r] = std::uint8_t(i >> (4 * r));
        bets[i].blue = std::uint8_t(i % 251);
        const bool stays = keepOneIn > 0 && rng.bounded(keepOneIn) == 0;
        // Tolerant 1..3 stays, 0 and 4 do not; strict 2 stays, 1 does not.
        marks[i] = tolerant ? std::uint16_t(stays ? 1 + rng.bounded(3) : 4 * rng.bounded(2)) : std::uint16_t(stays ? 2 : 1);
        (stays ? kept : removed).push_back(bets[i]);
    }
    // 1 and 3 are the kept range and workers the number of threads; the marks vector is consumed.
    const BatchSplit split = splitByMarks(bets.data(), marks, marking, 1, 3, workers);
    QVERIFY(marks.empty());
    QCOMPARE(split.kept.size(), kept.size());
    QCOMPARE(split.removed.size(), removed.size());
    // Order as well as membership must match the plain loop, compared with sameBet.
    QVERIFY(std::equal(kept.begin(), kept.end(), split.kept.begin(), sameBet));
    QVERIFY(std::equal(removed.begin(), removed.end(), split.removed.begin(), sameBet));
}

void tst_batchFilter::hitRate_data()
{
    QTest::addColumn<qint64>("hits");
    QTest::addColumn<qint64>("misses");
    QTest::addColumn<QString>("text");
    QTest::newRow("all") << qint64(7) << qint64(0) << "100.00%";
    QTest::newRow("none") << qint64(0) << qint64(3) << "0.00%";
    // hits / (hits + misses) as a percentage with two decimals: 1/3 gives 33.33% and 2/3 rounds to
    // 66.67%; with no draws the text is "?".
    QTest::newRow("a third") << qint64(1) << qint64(2) << "33.33%";
    QTest::newRow("two thirds") << qint64(2) << qint64(1) << "66.67%";
    QTest::newRow("no draw") << qint64(0) << qint64(0) << "?";
}

void tst_batchFilter::hitRate()
{
    QFETCH(qint64, hits);
    QFETCH(qint64, misses);
    QFETCH(QString, text);
    QCOMPARE(batchHitRateText(hits, misses), text);
}

void tst_batchFilter::saveName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "/a/x" << "/a/x.txt";
    // .txt is added unless the extension is already txt in any case, so ".dat" becomes ".dat.txt".
    QTest::newRow("any case of TXT") << "/a/a.TxT" << "/a/a.TxT";
    QTest::newRow(".dat") << "/a/x.dat" << "/a/x.dat.txt";
}

void tst_batchFilter::saveName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(batchFilterSaveName(chosen), written);
}

void tst_batchFilter::checkCount()
{
    const std::vector<std::uint16_t> marks{0, 1, 2, 3, 4};
    QCOMPARE(batchCheckCount(marks, false, 0, 0).hits, qint64(1));
    // With kept range 1..3, marks 1, 2 and 3 are hits and 0 and 4 are misses.
    const BatchHits tolerant = batchCheckCount(marks, true, 1, 3);
    QCOMPARE(tolerant.hits, qint64(3));
    QCOMPARE(tolerant.misses, qint64(2));

    const std::vector<Bet> draws{makeBet({1, 2, 3, 4, 5, 6}), makeBet({10, 11, 12, 13, 14, 15})};
    // The first condition allows every count from 0 to 6, so both draws hit; the second needs both
    // 1 and 2, which only the first draw has.
    const auto hits = batchConditionHits({{QStringLiteral("1 2"), QStringLiteral("0 1 2 3 4 5 6")}, {QStringLiteral("1 2"), QStringLiteral("2")}}, draws);
    QCOMPARE(hits.size(), std::size_t(2));
    QCOMPARE(hits[0].hits, qint64(2));
    QCOMPARE(hits[1].hits, qint64(1));
    QCOMPARE(hits[1].misses, qint64(1));
}

TAVRIN_TEST_GUILESS_MAIN(tst_batchFilter)
#include "tst_batchFilter.moc"
