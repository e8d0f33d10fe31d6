/*
 * Tests two sorting helpers. ReadSortKey is checked against a table of cell texts that are
 * accepted or rejected as a single finite number. SortGridRows returns a row order for a vector of
 * keys, and that order is compared, element for element, with a plain recursive quicksort run on
 * the same random keys. Ties are included in that comparison.
 */
#include "platform/NumericSort.h"
#include "tests/support/TestMain.h"

#include <QRandomGenerator>
#include <QtTest>

#include <utility>

namespace {

// The quicksort written out plainly, both parts by a call, to hold the sort's order of equal keys to.
void plainQuicksort(std::vector<int>& order, const std::vector<double>& keys, int first, int last, bool ascending)
{
    // The pivot is the key of the middle row of the range, read once before any swaps.
    const double pivot = keys[std::size_t(order[std::size_t((first + last) / 2)])];
    int i = first;
    int j = last;
    const auto key = [&](int at) { return keys[std::size_t(order[std::size_t(at)])]; };
    do {
        // Both scans stop on keys equal to the pivot, so equal keys get swapped as well, and this
        // decides where rows with tied keys end up.
        while (ascending ? key(i) < pivot : key(i) > pivot)
            ++i;
        while (ascending ? key(j) > pivot : key(j) < pivot)
            --j;
        // After a swap both indices step past the swapped pair, so each pass moves forward even
        // when the two keys are equal.
        if (i <= j) {
            std::swap(order[std::size_t(i)], order[std::size_t(j)]);
            ++i;
            --j;
        }
    } while (i <= j);
    // Recurses on the part that is still unsorted on each side, first to j and then i to last.
    if (first < j)
        plainQuicksort(order, keys, first, j, ascending);
    if (i < last)
        plainQuicksort(order, keys, i, last, ascending);
}

} // namespace

class tst_NumericSort : public QObject
{
    Q_OBJECT

private slots:
    void keys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("key");
        QTest::newRow("empty is 0") << QString() << true << 0.0;
        QTest::newRow("two digits") << QStringLiteral("05") << true << 5.0;
        QTest::newRow("negative") << QStringLiteral("-1") << true << -1.0;
        QTest::newRow("one decimal") << QStringLiteral("2.3") << true << 2.3;
        QTest::newRow("leading blank") << QStringLiteral(" 05") << true << 5.0;
        QTest::newRow("exponent") << QStringLiteral("1e3") << true << 1000.0;
        QTest::newRow("period number") << QStringLiteral("2024001") << true << 2024001.0;
        QTest::newRow("list of numbers") << QStringLiteral("05 12") << false << 0.0;
        QTest::newRow("pair text") << QStringLiteral("05-06 ") << false << 0.0;
        QTest::newRow("letters") << QStringLiteral("abc") << false << 0.0;
        QTest::newRow("not a number") << QStringLiteral("nan") << false << 0.0;
        QTest::newRow("infinite") << QStringLiteral("inf") << false << 0.0;
    }

    void keys()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, key);
        // The value starts at -7, so a row such as "empty is 0" passes only if ReadSortKey really
        // writes 0.
        double read = -7;
        QCOMPARE(ReadSortKey(text, read), ok);
        if (ok)
            QCOMPARE(read, key);
    }

    // Many equal keys: the rows end exactly where the plain quicksort leaves them, and in order.
    void sameOrderAsThePlainQuicksort()
    {
        // A fixed seed makes all 300 rounds repeat the same keys on every run.
        QRandomGenerator random(35);
        for (int round = 0; round < 300; ++round) {
            // Each round sorts between 1 and 120 rows.
            const int n = 1 + int(random.bounded(120));
            // When round % 3 is 0, keys come only from 0, 1 and 2, so most keys repeat; when it is
            // 1, keys are halves from 0 to 19.5.
            std::vector<double> keys;
            // Whole keys, and in every third round halves, which the sort keeps as decimals.
            for (int i = 0; i < n; ++i)
                keys.push_back(double(random.bounded(round % 3 == 0 ? 3 : 40)) / (round % 3 == 1 ? 2 : 1));
            for (bool ascending : {true, false}) {
                std::vector<int> expected(static_cast<std::size_t>(n));
                for (int i = 0; i < n; ++i)
                    expected[std::size_t(i)] = i;
                if (n > 1)
                    plainQuicksort(expected, keys, 0, n - 1, ascending);
                // The comparison is index by index, so SortGridRows must place tied rows exactly
                // as the reference does, not just in key order.
                const std::vector<int> order = SortGridRows(keys, ascending);
                QCOMPARE(order, expected);
                for (int i = 1; i < n; ++i) {
                    const double a = keys[std::size_t(order[std::size_t(i - 1)])];
                    const double b = keys[std::size_t(order[std::size_t(i)])];
                    QVERIFY(ascending ? a <= b : a >= b);
                }
            }
        }
        // An empty key vector gives an empty order.
        QVERIFY(SortGridRows({}, true).empty());
    }
};

TAVRIN_TEST_APPLESS_MAIN(tst_NumericSort)
#include "tst_NumericSort.moc"
