/*
 * Tests draw metrics: arithmetic on a set of reds (sums, AC value, dispersion, gaps, zones),
 * distance from the previous draw, the hot and cold classes, and the frequency orders of reds and
 * blues built from a DrawHistoryData. Small hand-made draw lists give worked results.
 * naiveRedOrder recomputes the red order straight from the draws, so SortRedByFrequency, the
 * count-carrying SortRedsByCounts and a recorded file can all be checked against one rule over the
 * real draw history. Order arrays are indexed from 1, with index 0 unused.
 */
#include "core/DrawHistory.h"
#include "core/metrics.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <algorithm>
#include <climits>
#include <limits>
#include <numeric>
#include <string>

using Numbers = QList<int>;
using H = DrawHistoryData;

namespace {

// Views the QList's storage without copying; the span is only valid while the list lives
// unchanged.
std::span<const int> span(const Numbers& numbers)
{
    return {numbers.constData(), static_cast<std::size_t>(numbers.size())};
}

// Both ends are included: range(3, 6) is 3, 4, 5, 6.
Numbers range(int from, int to)
{
    Numbers numbers;
    for (int n = from; n <= to; ++n)
        numbers << n;
    return numbers;
}

// Drops the unused index 0, leaving the 33 ranked reds.
Numbers redOrder(const std::array<int, 34>& order)
{
    return Numbers(order.begin() + 1, order.end());
}

// Index 0: 1 2 3 4 5 6; 1: 1 7-11; 2: 2 12-16; 3: 1 2 17-20; 4: 21-26. Blues 1 2 1 3 2.
const std::vector<DrawRecord> FrequencyDraws{{2005001, 1, 2, 3, 4, 5, 6, 1},
                                             {2005002, 1, 7, 8, 9, 10, 11, 2},
                                             {2005003, 2, 12, 13, 14, 15, 16, 1},
                                             {2005004, 1, 2, 17, 18, 19, 20, 3},
                                             {2005005, 21, 22, 23, 24, 25, 26, 2}};

// Seven draws, every blue 1: red 1 is in draws 0-2, red 2 in 0 and 3, 22 in 4-6, 23 in 4 and 6,
// and 3, 4, 5 in draws 0 and 6.
const std::vector<DrawRecord> HotColdDraws{{2006001, 1, 2, 3, 4, 5, 6, 1},       {2006002, 1, 7, 8, 9, 10, 11, 1},
                                           {2006003, 1, 12, 13, 14, 15, 16, 1},  {2006004, 2, 17, 18, 19, 20, 21, 1},
                                           {2006005, 22, 23, 24, 25, 26, 27, 1}, {2006006, 22, 28, 29, 30, 31, 32, 1},
                                           {2006007, 3, 4, 5, 22, 23, 33, 1}};

// The red frequency order computed from the draws alone, without the omission tables.
Numbers naiveRedOrder(const std::vector<DrawRecord>& draws, int period, int n)
{
    // The last draw with that period wins; an unknown period means the order after every draw.
    int index = -1;
    for (int i = 0; i < static_cast<int>(draws.size()); ++i) {
        if (draws[i][0] == period)
            index = i;
    }
    // last is the newest draw counted; for the first period it is -1, so nothing is counted.
    const int last = index >= 0 ? index - 1 : static_cast<int>(draws.size()) - 1;
    struct Entry
    {
        int number;
        int count;
        int omission;
        std::string key;
    };
    std::vector<Entry> entries;
    for (int x = 1; x <= 33; ++x) {
        // Draws are walked from last down to 0, so appearances holds indices newest first.
        std::vector<int> appearances; // latest first
        int count = 0;
        for (int d = last; d >= 0; --d) {
            const bool has = std::find(draws[d].begin() + 1, draws[d].begin() + 7, x) != draws[d].begin() + 7;
            if (has) {
                appearances.push_back(d);
                // Only the newest n draws add to the count (n < 0 means all), but every appearance
                // still feeds the omission and the tie-break key.
                if (n < 0 || d > last - n)
                    ++count;
            }
        }
        // A red never drawn gets last + 1, one more than any drawn red can have.
        const int omission = appearances.empty() ? last + 1 : last - appearances.front();
        std::string key = std::to_string(omission);
        // The key is the omission followed by each earlier gap as two digits, the last being the
        // draws before the oldest appearance; an appearance at draw 0 ends the key. After 2005005,
        // red 1 (drawn at 3, 1, 0) gives 1, 01, 00 = 10100 and red 2 (at 3, 2, 0) gives 10001.
        for (std::size_t a = 0; a < appearances.size() && appearances[a] > 0; ++a) {
            const int gap = a + 1 < appearances.size() ? appearances[a] - appearances[a + 1] - 1 : appearances[a];
            key += (gap < 10 ? "0" : "") + std::to_string(gap);
        }
        entries.push_back({x, count, omission, key});
    }
    auto padded = [](std::string a, std::size_t length) { return a.resize(length, '0'), a; };
    // Ties on count and omission compare the keys as text, padded with 0 to equal length, so 10001
    // puts red 2 before red 1's 10100; stable_sort leaves complete ties in number order.
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.count != b.count)
            return a.count > b.count;
        if (a.omission != b.omission)
            return a.omission < b.omission;
        const std::size_t length = std::max(a.key.size(), b.key.size());
        return padded(a.key, length) < padded(b.key, length);
    });
    Numbers order;
    for (const Entry& e : entries)
        order << e.number;
    return order;
}

// 130 draws of reds 3 … 33 in turn, except that red 1 is drawn at 0, 101 and 115, red 2 at 1, 101 and 115 and
// red 3 never after draw 2: omissions past 99 where reds are drawn together and where they stay out.
std::vector<DrawRecord> longAbsenceDraws()
{
    std::vector<DrawRecord> draws;
    int next = 0;
    for (int d = 0; d < 130; ++d) {
        std::vector<int> reds;
        if (d == 0 || d == 101 || d == 115)
            reds.push_back(1);
        if (d == 1 || d == 101 || d == 115)
            reds.push_back(2);
        while (reds.size() < 6) {
            // Fillers cycle through 4 … 33, skipping any already chosen for the draw.
            const int red = 4 + next++ % 30;
            if (std::find(reds.begin(), reds.end(), red) == reds.end())
                reds.push_back(red);
        }
        // In draws 0-2 the last filler becomes 3 before sorting, so 3 is never drawn after draw 2.
        if (d <= 2)
            reds.back() = 3;
        std::sort(reds.begin(), reds.end());
        DrawRecord draw{2010001 + d};
        std::copy(reds.begin(), reds.end(), draw.begin() + 1);
        draw[7] = d % 16 + 1;
        draws.push_back(draw);
    }
    return draws;
}

} // namespace

class tst_metrics : public QObject
{
    Q_OBJECT

private slots:
    void isPrime_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("prime");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << false;
        QTest::newRow("2") << 2 << true;
        QTest::newRow("3") << 3 << true;
        QTest::newRow("4") << 4 << false;
        QTest::newRow("9") << 9 << false;
        QTest::newRow("25") << 25 << false;
        QTest::newRow("31") << 31 << true;
        QTest::newRow("33") << 33 << false;
        QTest::newRow("-1") << -1 << false;
        // The sign is ignored: -7 counts as prime, while -1 does not.
        QTest::newRow("-7") << -7 << true;
        QTest::newRow("int max") << INT_MAX << true;
        QTest::newRow("int min") << INT_MIN << false;
    }

    void isPrime()
    {
        QFETCH(int, n);
        QFETCH(bool, prime);
        QCOMPARE(IsPrimeNumber(n), prime);
    }

    void redSums_data()
    {
        QTest::addColumn<QList<int>>("reds");
        QTest::addColumn<QList<int>>("sums"); // all, odd, even, prime, tail
        // For 2, 9, 13, 20, 31, 33: all 108, odd 9+13+31+33 = 86, even 2+20 = 22, prime 2+13+31 =
        // 46, last digits 2+9+3+0+1+3 = 18.
        QTest::newRow("mixed") << QList<int>{2, 9, 13, 20, 31, 33} << QList<int>{108, 86, 22, 46, 18};
        QTest::newRow("low six") << QList<int>{1, 2, 3, 4, 5, 6} << QList<int>{21, 9, 12, 10, 21};
        QTest::newRow("high six") << QList<int>{28, 29, 30, 31, 32, 33} << QList<int>{183, 93, 90, 60, 23};
        QTest::newRow("none") << QList<int>{} << QList<int>{0, 0, 0, 0, 0};
    }

    void redSums()
    {
        QFETCH(QList<int>, reds);
        QFETCH(QList<int>, sums);
        const std::span<const int> set(reds.constData(), std::size_t(reds.size()));
        QCOMPARE((QList<int>{SumOfReds(set), OddSumOfReds(set), EvenSumOfReds(set), PrimeSumOfReds(set),
                             TailSumOfReds(set)}),
                 sums);
    }

    void zoneOfNumber_data()
    {
        QTest::addColumn<int>("rangeSize");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("zoneCount");
        QTest::addColumn<int>("zone");
        // 33 numbers in 8 zones make seven zones of 4 and a last zone of 5 (29-33); numbers
        // outside 1 to rangeSize give zone 0.
        QTest::newRow("33/8: 29") << 33 << 29 << 8 << 8;
        QTest::newRow("33/8: 28") << 33 << 28 << 8 << 7;
        QTest::newRow("33/8: 34") << 33 << 34 << 8 << 0;
        QTest::newRow("33/8: 0") << 33 << 0 << 8 << 0;
        QTest::newRow("33/8: 1") << 33 << 1 << 8 << 1;
        QTest::newRow("33/8: 4") << 33 << 4 << 8 << 1;
        QTest::newRow("33/8: 5") << 33 << 5 << 8 << 2;
        QTest::newRow("33/8: 33") << 33 << 33 << 8 << 8;
        // 16 in 3 zones: 1-5, 6-10, 11-16, the extra number going to the highest zone.
        QTest::newRow("16/3: 5") << 16 << 5 << 3 << 1;
        QTest::newRow("16/3: 6") << 16 << 6 << 3 << 2;
        QTest::newRow("16/3: 10") << 16 << 10 << 3 << 2;
        QTest::newRow("16/3: 11") << 16 << 11 << 3 << 3;
        QTest::newRow("16/3: 16") << 16 << 16 << 3 << 3;
        QTest::newRow("33/3: 11, 12") << 33 << 12 << 3 << 2;
        QTest::newRow("one zone") << 33 << 33 << 1 << 1;
        QTest::newRow("no zone") << 33 << 5 << 0 << 0;
        // 3 numbers in 5 zones leave the low zones empty: 1 lands in zone 3 and 3 in zone 5.
        QTest::newRow("more zones than numbers: 1") << 3 << 1 << 5 << 3;
        QTest::newRow("more zones than numbers: 3") << 3 << 3 << 5 << 5;
    }

    void zoneOfNumber()
    {
        QFETCH(int, rangeSize);
        QFETCH(int, number);
        QFETCH(int, zoneCount);
        QFETCH(int, zone);
        QCOMPARE(ZoneOfNumber(rangeSize, number, zoneCount), zone);
    }

    void zonesAreConsecutiveWithRemainderHigh()
    {
        // For every zone count, walking 1 to 33 must step the zone by at most one, end in the last
        // zone, and give sizes that grow upward and differ by one at most.
        for (int zones = 1; zones <= 33; ++zones) {
            // sizes[0] stays unused because zones count from 1.
            Numbers sizes(zones + 1, 0);
            int previous = 1;
            for (int number = 1; number <= 33; ++number) {
                const int zone = ZoneOfNumber(33, number, zones);
                QVERIFY(zone == previous || zone == previous + 1);
                previous = zone;
                ++sizes[zone];
            }
            QCOMPARE(previous, zones);
            QVERIFY(std::is_sorted(sizes.begin() + 1, sizes.end()));
            QVERIFY(sizes.back() - sizes[1] <= 1);
        }
    }

    void computeAC_data()
    {
        QTest::addColumn<Numbers>("numbers");
        QTest::addColumn<int>("ac");
        // The rows fit the number of distinct differences between pairs, a zero from a repeated
        // number included, minus 5 whatever the size: powers of two give 15 distinct differences
        // and 10, and 1 and 5 give 1 - 5 = -4.
        QTest::newRow("1-6") << Numbers{1, 2, 3, 4, 5, 6} << 0;
        QTest::newRow("powers of two") << Numbers{1, 2, 4, 8, 16, 32} << 10;
        QTest::newRow("unsorted") << Numbers{32, 1, 16, 2, 8, 4} << 10;
        QTest::newRow("1-5 and 33") << Numbers{1, 2, 3, 4, 5, 33} << 4;
        QTest::newRow("number twice") << Numbers{1, 1, 2, 3, 4, 5} << 0;
        QTest::newRow("large differences") << Numbers{0, 100, 200, 300, 400, 500} << 0;
        // 4000 occurs twice (5000 - 1000 and 9000 - 5000), leaving 14 distinct differences and 9.
        QTest::newRow("mixed differences") << Numbers{1, 2, 100, 1000, 5000, 9000} << 9;
        QTest::newRow("two numbers") << Numbers{1, 5} << -4;
    }

    void computeAC()
    {
        QFETCH(Numbers, numbers);
        QFETCH(int, ac);
        QCOMPARE(ComputeAC(span(numbers)), ac);
    }

    void dispersion_data()
    {
        QTest::addColumn<Numbers>("numbers");
        QTest::addColumn<int>("dispersion");
        QTest::addColumn<int>("dispersion2");
        // Dispersion is the largest distance from any of 1 to 33 to its nearest number; with 1-5
        // and 33, red 19 is 14 from both 5 and 33.
        QTest::newRow("1-6") << Numbers{1, 2, 3, 4, 5, 6} << 27 << 1;
        QTest::newRow("1-5 and 33") << Numbers{1, 2, 3, 4, 5, 33} << 14 << 28;
        QTest::newRow("spread") << Numbers{1, 10, 20, 30} << 5 << 10;
        QTest::newRow("number twice") << Numbers{5, 5, 9} << 24 << 4;
        QTest::newRow("single") << Numbers{7} << 26 << 33;
        QTest::newRow("none") << Numbers{} << 33 << 0;
        QTest::newRow("outside the reds") << Numbers{0, 40} << 20 << 33;
        // With 5 and 40, red 22 is 17 from 5 and 18 from 40, and no red is farther from both.
        QTest::newRow("one outside the reds") << Numbers{5, 40} << 17 << 33;
    }

    void dispersion()
    {
        QFETCH(Numbers, numbers);
        QFETCH(int, dispersion);
        QFETCH(int, dispersion2);
        QCOMPARE(Dispersion(span(numbers)), dispersion);
        QCOMPARE(Dispersion2(span(numbers)), dispersion2);
    }

    void dispersionAgainstDefinition()
    {
        // Brute force over every red; nearest starts at 33, which is why an empty set gives 33.
        auto definition = [](const Numbers& numbers) {
            int result = 0;
            for (int v = 1; v <= 33; ++v) {
                int nearest = 33;
                for (int x : numbers)
                    nearest = std::min(nearest, std::abs(v - x));
                result = std::max(result, nearest);
            }
            return result;
        };
        // A fixed seed gives the same 5000 sets on every run; bounded's upper limit is exclusive,
        // so sets have 1 to 7 numbers from 1 to 33, repeats possible.
        QRandomGenerator random(20050101);
        for (int i = 0; i < 5000; ++i) {
            Numbers numbers;
            const int size = random.bounded(1, 8);
            for (int k = 0; k < size; ++k)
                numbers << random.bounded(1, 34);
            QCOMPARE(Dispersion(span(numbers)), definition(numbers));
        }
    }

    void gaps_data()
    {
        QTest::addColumn<Numbers>("numbers");
        QTest::addColumn<int>("sum");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        // Gaps between neighbours are 4, 1, 12, 1, 12: sum 30 (33 - 3), min 1, max 12; with fewer
        // than two numbers min stays 33 and max 0.
        QTest::newRow("example") << Numbers{3, 7, 8, 20, 21, 33} << 30 << 1 << 12;
        QTest::newRow("1-6") << Numbers{1, 2, 3, 4, 5, 6} << 5 << 1 << 1;
        QTest::newRow("two") << Numbers{4, 30} << 26 << 26 << 26;
        QTest::newRow("single") << Numbers{5} << 0 << 33 << 0;
        QTest::newRow("none") << Numbers{} << 0 << 33 << 0;
    }

    void gaps()
    {
        QFETCH(Numbers, numbers);
        QFETCH(int, sum);
        QFETCH(int, min);
        QFETCH(int, max);
        QCOMPARE(GapSum(span(numbers)), sum);
        QCOMPARE(MinGap(span(numbers)), min);
        QCOMPARE(MaxGap(span(numbers)), max);
    }

    void skew_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<Numbers>("numbers");
        QTest::addColumn<int>("skew");
        // Reference of 2005002 is the first draw 1-6; of 2005003 the second draw 1, 7-11.
        QTest::newRow("previous draw") << 2005002 << Numbers{1, 2, 20} << 14;
        // The rows fit the largest distance from a number to the nearest red of the reference
        // draw: 20 is 14 from 6, and 6 and 12 are each 1 from 7 and 11.
        QTest::newRow("previous draw, near") << 2005003 << Numbers{6, 12} << 1;
        QTest::newRow("first period uses itself") << 2005001 << Numbers{6, 33} << 27;
        QTest::newRow("unknown period uses latest") << 2005006 << Numbers{21, 33} << 7;
        QTest::newRow("no numbers") << 2005002 << Numbers{} << 0;
    }

    void skew()
    {
        QFETCH(int, period);
        QFETCH(Numbers, numbers);
        QFETCH(int, skew);
        const H history = H::build(FrequencyDraws);
        QCOMPARE(SkewFromPreviousDraw(history, period, span(numbers)), skew);
        // An empty history gives 0 for any period and numbers.
        QCOMPARE(SkewFromPreviousDraw(H::build({}), period, span(numbers)), 0);
    }

    void redFrequencyOrder_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("n");
        QTest::addColumn<Numbers>("order");
        // 1 and 2 share count and omission; 2's gap before its last appearance was shorter.
        QTest::newRow("next draw, all draws") << 2005006 << -1
                                              << Numbers{2, 1} + range(21, 26) + range(17, 20) + range(12, 16) +
                                                     range(7, 11) + range(3, 6) + range(27, 33);
        QTest::newRow("next draw, many draws") << 2005006 << 100
                                               << Numbers{2, 1} + range(21, 26) + range(17, 20) + range(12, 16) +
                                                      range(7, 11) + range(3, 6) + range(27, 33);
        // Counting the last two draws, 21-26 lead (count 1, omission 0); 1, 2 and 17-20 also count
        // 1 but were last drawn one draw earlier, and 17's key 103 pads to 10300, after both 10001
        // and 10100.
        QTest::newRow("next draw, two draws") << 2005006 << 2
                                              << range(21, 26) + Numbers{2, 1} + range(17, 20) + range(12, 16) +
                                                     range(7, 11) + range(3, 6) + range(27, 33);
        // n = 0 counts nothing, so omission and key alone decide, which here gives the same order
        // as two draws.
        QTest::newRow("next draw, no draw") << 2005006 << 0
                                            << range(21, 26) + Numbers{2, 1} + range(17, 20) + range(12, 16) +
                                                   range(7, 11) + range(3, 6) + range(27, 33);
        // Before 2005004 only draws 0-2 count: 1 and 2 count 2 and 2 was drawn more recently; reds
        // drawn once follow by recency, then 17-33, never drawn.
        QTest::newRow("before 2005004") << 2005004 << -1
                                        << Numbers{2, 1} + range(12, 16) + range(7, 11) + range(3, 6) + range(17, 33);
        // Before the first draw every red ties, so the stable sort keeps 1 to 33.
        QTest::newRow("before the first draw") << 2005001 << 10 << range(1, 33);
    }

    void redFrequencyOrder()
    {
        QFETCH(int, period);
        QFETCH(int, n);
        QFETCH(Numbers, order);
        std::array<int, 34> result{};
        SortRedByFrequency(H::build(FrequencyDraws), period, n, result);
        QCOMPARE(redOrder(result), order);
        QCOMPARE(naiveRedOrder(FrequencyDraws, period, n), order);
    }

    void redFrequencyOrderOnRealHistory_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("n");
        for (int period : {2003001, 2003002, 2010050, 2026096, 2026097}) {
            for (int n : {-1, 0, 1, 6, 30, 100, 10000})
                QTest::addRow("%d, %d", period, n) << period << n;
        }
    }

    void redFrequencyOrderOnRealHistory()
    {
        QFETCH(int, period);
        QFETCH(int, n);
        // Loaded and built once, then shared by every row of this slot.
        static const std::vector<DrawRecord> draws = loadRealDraws();
        static const H history = H::build(draws);
        std::array<int, 34> result{};
        SortRedByFrequency(history, period, n, result);
        QCOMPARE(redOrder(result), naiveRedOrder(draws, period, n));
    }

    // The orders recorded from an earlier, plainer implementation over the real history: sampled orders in
    // full and a hash over every period's order, for 0, 1, 10, 100 and all draws.
    void redFrequencyOrderMatchesTheRecording()
    {
        QFile file(QStringLiteral(TAVRIN_TEST_DATA "/metrics/redFrequencyOrder.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeIf([](const QString& line) { return line.startsWith(QLatin1Char('#')); });
        // The first line left after dropping # comments must be "draws N", giving the number of
        // draws recorded.
        QVERIFY(lines.size() > 5 && lines.front().startsWith(QLatin1String("draws ")));
        // Orders depend only on the draws before a period, so draws added later change none of them.
        std::vector<DrawRecord> draws = loadRealDraws();
        const int recorded = lines.front().section(QLatin1Char(' '), 1, 1).toInt();
        QVERIFY(int(draws.size()) >= recorded);
        draws.resize(std::size_t(recorded));
        const H history = H::build(draws);
        // Index N stands for the period one past the last recorded draw, so each n is checked at N
        // + 1 rows.
        const auto orderAt = [&](int n, int index) {
            const int period = index < recorded ? draws[std::size_t(index)][0] : draws.back()[0] + 1;
            std::array<int, 34> order{};
            SortRedByFrequency(history, period, n, order);
            return order;
        };
        int hashes = 0;
        for (const QString& line : lines.mid(1)) {
            // A line starting with "order" holds n, an index and the 33 reds; any other line holds
            // n and a 16-digit hex hash.
            const QStringList fields = line.split(QLatin1Char(' '));
            const int n = fields.value(1).toInt();
            if (fields.front() == QLatin1String("order")) {
                Numbers expected;
                for (const QString& number : fields.mid(3))
                    expected << number.toInt();
                QCOMPARE(redOrder(orderAt(n, fields.value(2).toInt())), expected);
            } else {
                // 64-bit FNV-1a: each of the 33 reds of every order from index 0 to N is xored in,
                // then multiplied by the FNV prime.
                std::uint64_t hash = 1469598103934665603ULL;
                for (int index = 0; index <= recorded; ++index) {
                    const std::array<int, 34> order = orderAt(n, index);
                    for (int k = 1; k <= 33; ++k) {
                        hash ^= std::uint64_t(order[std::size_t(k)]);
                        hash *= 1099511628211ULL;
                    }
                }
                QCOMPARE(QString::number(hash, 16).rightJustified(16, QLatin1Char('0')), fields.value(2));
                ++hashes;
            }
        }
        // Exactly five hash lines must be present, so a missing line fails the test.
        QCOMPARE(hashes, 5);
    }

    // Counts slid along the draws with the order of the draw before handed in, as the frequency ranks do,
    // give the order worked out afresh at every draw.
    void carriedRedOrderEqualsAFreshOne_data()
    {
        QTest::addColumn<bool>("real");
        QTest::addColumn<int>("n");
        for (const int n : {0, 1, 10, 100, -1})
            QTest::addRow("real history, %d", n) << true << n;
        // Omissions of three digits, which compare as text in the tie-break ("100" before "99").
        for (const int n : {0, 10, -1})
            QTest::addRow("long absences, %d", n) << false << n;
    }

    // Both ways of carrying the order along the draws (the order before, and the tie-break as well, carried
    // row by row or moved in jumps) give a fresh order at every row.
    void carriedRedOrderEqualsAFreshOne()
    {
        QFETCH(bool, real);
        QFETCH(int, n);
        static const std::vector<DrawRecord> realDraws = loadRealDraws();
        static const std::vector<DrawRecord> longDraws = longAbsenceDraws();
        const std::vector<DrawRecord>& draws = real ? realDraws : longDraws;
        const H history = H::build(draws);
        // counts holds how often each red was drawn in the window of up to n draws before row d;
        // the order arrays and the two RedOmissionOrder objects carry state from row to row.
        std::array<int, 34> counts{};
        std::array<int, 34> carried{};
        std::array<int, 34> withTies{};
        std::array<int, 34> jumped{};
        RedOmissionOrder tieOrder;
        RedOmissionOrder jumpingTieOrder;
        const auto take = [&](int d, int delta) {
            for (int p = 1; p <= 6; ++p)
                counts[std::size_t(draws[std::size_t(d)][std::size_t(p)])] += delta;
        };
        for (int d = 0; d <= int(draws.size()); ++d) {
            // The array passed in holds the previous row's order and receives the new one, so rows
            // must be visited in order from 0.
            SortRedsByCounts(history, d, counts, carried);
            SortRedsByCounts(history, d, counts, tieOrder, withTies);
            std::array<int, 34> fresh{};
            const int period = d < int(draws.size()) ? draws[std::size_t(d)][0] : draws.back()[0] + 1;
            SortRedByFrequency(history, period, n, fresh);
            QCOMPARE(redOrder(carried), redOrder(fresh));
            QCOMPARE(redOrder(withTies), redOrder(fresh));
            // jumpingTieOrder sees only every third row, testing that its state catches up across
            // the skipped draws.
            if (d % 3 == 0) {
                SortRedsByCounts(history, d, counts, jumpingTieOrder, jumped);
                QCOMPARE(redOrder(jumped), redOrder(fresh));
            }
            // Only the long-absence draws are also compared with the naive rule; there omissions
            // pass 99.
            if (!real)
                QCOMPARE(redOrder(fresh), naiveRedOrder(draws, period, n));
            // After the last row there is no draw to add, and with n = 0 the counts stay zero.
            if (d == int(draws.size()) || n == 0)
                continue;
            // Adding draw d and dropping draw d - n keeps exactly the newest n draws for row d +
            // 1; with n < 0 nothing is dropped.
            take(d, 1);
            if (n > 0 && d - n >= 0)
                take(d - n, -1);
        }
    }

    void omissionSequenceOrder()
    {
        const H history = H::build(FrequencyDraws);
        std::array<int, 2> keys{1, 2};
        // Row 5 is the state after all five draws; as in the red frequency order, 2 goes before 1.
        SortNumbersByOmissionSequence(history, 5, keys);
        QCOMPARE(keys, (std::array<int, 2>{2, 1}));
        // Equal keys keep their places.
        std::array<int, 3> fillers{26, 21, 23};
        SortNumbersByOmissionSequence(history, 5, fillers);
        QCOMPARE(fillers, (std::array<int, 3>{26, 21, 23}));
        // A row outside the table changes nothing.
        std::array<int, 2> outside{1, 2};
        SortNumbersByOmissionSequence(history, 6, outside);
        QCOMPARE(outside, (std::array<int, 2>{1, 2}));
    }

    void blueFrequencyOrder_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<Numbers>("order");
        // Counts 1: 2, 2: 2, 3: 1; omissions 1: 2, 2: 0, 3: 1.
        QTest::newRow("next draw") << 2005006 << Numbers{2, 1, 3} + range(4, 16);
        // Before 2005003: counts 1: 1, 2: 1; omissions 1: 1, 2: 0.
        QTest::newRow("before 2005003") << 2005003 << Numbers{2, 1} + range(3, 16);
        QTest::newRow("before the first draw") << 2005001 << range(1, 16);
    }

    void blueFrequencyOrder()
    {
        QFETCH(int, period);
        QFETCH(Numbers, order);
        // Index 0 is unused; blues 1 to 16 sit at indices 1 to 16.
        std::array<int, 17> result{};
        SortBlueByFrequency(H::build(FrequencyDraws), period, result);
        QCOMPARE(Numbers(result.begin() + 1, result.end()), order);
    }

    void emptyHistoryGivesNumberOrder()
    {
        // With no draws every red and blue ties, so both orders stay in number order.
        std::array<int, 34> reds{};
        SortRedByFrequency(H::build({}), 2005001, -1, reds);
        QCOMPARE(redOrder(reds), range(1, 33));
        std::array<int, 17> blues{};
        SortBlueByFrequency(H::build({}), 2005001, blues);
        QCOMPARE(Numbers(blues.begin() + 1, blues.end()), range(1, 16));
    }

    void hotWarmCold_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("hotSpan");
        QTest::addColumn<int>("hotMin");
        QTest::addColumn<int>("coldSpan");
        QTest::addColumn<Numbers>("hot");
        QTest::addColumn<Numbers>("cold");
        const Numbers lastThree = Numbers{3, 4, 5} + range(22, 33);
        Numbers notInLastThree;
        for (int n = 1; n <= 33; ++n) {
            if (!lastThree.contains(n))
                notInLastThree << n;
        }
        // With the default spans, 1 and 23 are drawn twice and 22 three times in the last six
        // draws, so they are hot, while 6, drawn only in the first draw, is cold.
        QTest::newRow("defaults") << 2006008 << 6 << 2 << 6 << Numbers{1, 22, 23} << Numbers{6};
        // 1 is drawn twice in the last six draws, but not in the last three.
        QTest::newRow("cold overrides hot") << 2006008 << 6 << 2 << 3 << Numbers{22, 23} << notInLastThree;
        // 2 was drawn four draws ago and not since.
        QTest::newRow("drawn four draws ago") << 2006008 << 6 << 1 << 3 << lastThree << notInLastThree;
        // Before 2006004 there are three draws: a hot span of 6 finds too few and marks nothing,
        // while a cold span of 3 marks 17-33, not drawn yet.
        QTest::newRow("fewer draws than the hot span") << 2006004 << 6 << 1 << 3 << Numbers{} << range(17, 33);
        QTest::newRow("fewer draws than both spans") << 2006004 << 6 << 1 << 4 << Numbers{} << Numbers{};
        QTest::newRow("before the first draw") << 2006001 << 1 << 1 << 1 << Numbers{} << Numbers{};
        // With every span 3, only red 1 is drawn in all three draws, and 17-33 are in none.
        QTest::newRow("exactly enough draws") << 2006004 << 3 << 3 << 3 << Numbers{1} << range(17, 33);
        // A span past the seven stored draws counts all seven; fewer before the period still judge nothing.
        for (const int span : {7, 8, std::numeric_limits<int>::max()}) {
            QTest::addRow("hot span %d of 7 draws", span)
                << 2006008 << span << 2 << 6 << Numbers{1, 2, 3, 4, 5, 22, 23} << Numbers{6};
            QTest::addRow("cold span %d of 7 draws", span)
                << 2006008 << 6 << 2 << span << Numbers{1, 22, 23} << Numbers{};
            QTest::addRow("span %d of 7 draws, 3 before", span)
                << 2006004 << span << 1 << span << Numbers{} << Numbers{};
        }
    }

    void hotWarmCold()
    {
        QFETCH(int, period);
        QFETCH(int, hotSpan);
        QFETCH(int, hotMin);
        QFETCH(int, coldSpan);
        QFETCH(Numbers, hot);
        QFETCH(Numbers, cold);
        std::array<int, 34> classes;
        // Filling with 7 first shows that the call writes every entry, index 0 included.
        classes.fill(7);
        ClassifyHotWarmCold(H::build(HotColdDraws), period, hotSpan, hotMin, coldSpan, classes);
        QCOMPARE(classes[0], 0);
        for (int n = 1; n <= 33; ++n) {
            // Cold is checked first, so a red in both lists counts as cold.
            const int expected = cold.contains(n) ? 1 : (hot.contains(n) ? 2 : 0);
            QVERIFY2(classes[n] == expected, qPrintable(QStringLiteral("red %1: %2").arg(n).arg(classes[n])));
        }
    }

    void numberInList_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("0 in 0") << 0 << QStringLiteral("0") << true;
        QTest::newRow("5 in empty") << 5 << QString() << false;
        QTest::newRow("5 in blanks") << 5 << QStringLiteral("   ") << false;
        // Numbers are split at any non-digit and must match whole: a leading zero is fine, but 7
        // is not found inside 17.
        QTest::newRow("5 in list") << 5 << QStringLiteral("1,3 5") << true;
        QTest::newRow("leading zero") << 7 << QStringLiteral("07") << true;
        QTest::newRow("part of a number") << 7 << QStringLiteral("17 27") << false;
        // 999999 is the largest value found; 1000000 and negative values never match.
        QTest::newRow("largest") << 999999 << QStringLiteral("999999") << true;
        QTest::newRow("above the bound") << 1000000 << QStringLiteral("1000000") << false;
        QTest::newRow("sign ignored") << -5 << QStringLiteral("-5") << false;
    }

    void numberInList()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        QFETCH(bool, found);
        QCOMPARE(NumberInList(value, text), found);
    }

    void maxOfInts_data()
    {
        QTest::addColumn<Numbers>("values");
        QTest::addColumn<int>("max");
        // The maximum starts at 0, so empty or all-negative input gives 0.
        QTest::newRow("empty") << Numbers{} << 0;
        QTest::newRow("negatives only") << Numbers{-3, -1} << 0;
        QTest::newRow("largest") << Numbers{2, 9, 4} << 9;
        QTest::newRow("mixed") << Numbers{-7, 0, 3} << 3;
    }

    void maxOfInts()
    {
        QFETCH(Numbers, values);
        QFETCH(int, max);
        QCOMPARE(MaxOfInts(span(values)), max);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_metrics)
#include "tst_metrics.moc"
