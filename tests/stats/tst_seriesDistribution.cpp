/*
 * Tests SeriesDistribution, which lays out a value series as a grid of lead columns followed by
 * one column per value from min to max, along with the text-table and text-lookup helpers that sit
 * beside it. DistributionColumnValues gives the value order of the columns for each ordering. A
 * SeriesDistribution built from the values and an ordering then maps values to columns. For each
 * point it answers the omission before that point and a counter for every value column. The text
 * helpers place a text index into a row and a column group, and find the code of a typed text.
 */
#include "stats/detail/seriesDistribution.h"
#include "tests/support/TestMain.h"

#include <QTest>

using Ints = QList<int>;

class tst_seriesDistribution : public QObject
{
    Q_OBJECT

private slots:
    void columnOrder_data();
    void columnOrder();
    void omissions();
    void counterMatchesARunningPass();
    void wideSeriesHidesOmissions_data();
    void wideSeriesHidesOmissions();
    void textTable_data();
    void textTable();
    void findText_data();
    void findText();
};

void tst_seriesDistribution::columnOrder_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("order");
    QTest::addColumn<Ints>("values");
    QTest::newRow("升序") << 2 << 5 << int(DistributionAscending) << Ints{2, 3, 4, 5};
    QTest::newRow("降序") << 2 << 5 << int(DistributionDescending) << Ints{5, 4, 3, 2};
    // Odd values come first and then even ones, each group ascending: 0..5 gives 1 3 5, then 0 2
    // 4.
    QTest::newRow("奇偶") << 0 << 5 << int(DistributionOddEven) << Ints{1, 3, 5, 0, 2, 4};
    // 0 and 1 are not prime, so they are placed with the composites after 2 3 5 7.
    QTest::newRow("质合") << 0 << 7 << int(DistributionPrimeComposite) << Ints{2, 3, 5, 7, 0, 1, 4, 6};
    // Values are grouped by remainder mod 3, each group ascending: 0 3, then 1 4, then 2 5.
    QTest::newRow("012路") << 0 << 5 << int(DistributionRemainder3) << Ints{0, 3, 1, 4, 2, 5};
    // A span of one value yields a single column, whatever the ordering.
    QTest::newRow("one value") << 9 << 9 << int(DistributionOddEven) << Ints{9};
}

void tst_seriesDistribution::columnOrder()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, order);
    QFETCH(Ints, values);
    const std::vector<int> got = DistributionColumnValues(min, max, order);
    QCOMPARE(Ints(got.begin(), got.end()), values);
}

void tst_seriesDistribution::omissions()
{
    const std::vector<int> values = {2, 5, 2};
    const SeriesDistribution grid(values, DistributionAscending);
    // Values 2..5 give four value columns after the three lead columns, 3 + 4 = 7, so 2 lands in
    // column 3 and 5 in column 6.
    QCOMPARE(grid.columnCount(), 7);
    QCOMPARE(grid.columnOf(2), 3);
    QCOMPARE(grid.columnOf(5), 6);
    // A value outside min..max has no column and gets -1.
    QCOMPARE(grid.columnOf(6), -1);
    // 遗: never before gives the point's index; the third point saw 2 one point ago.
    QCOMPARE(grid.omissionBefore(0), 0);
    QCOMPARE(grid.omissionBefore(1), 1);
    QCOMPARE(grid.omissionBefore(2), 1);
    // Row 3: the hit on 2, then 3 3 1 for the values 3, 4, 5.
    QCOMPARE(grid.counter(2, 3), 0);
    QCOMPARE(grid.counter(2, 4), 3);
    QCOMPARE(grid.counter(2, 5), 3);
    QCOMPARE(grid.counter(2, 6), 1);
    // Row 0 already counts 1 for value 5, because every counter rises by one per point and only
    // the point's own value goes back to 0.
    QCOMPARE(grid.counter(0, 6), 1);

    // The same counters whatever the order of the columns.
    const SeriesDistribution down(values, DistributionDescending);
    QCOMPARE(down.columnOf(5), 3);
    // The counter follows the value, not the column: in descending order 4 sits in column 4 and
    // still reads 3 at row 2.
    QCOMPARE(down.counter(2, down.columnOf(4)), 3);
}

void tst_seriesDistribution::counterMatchesARunningPass()
{
    // The counters as a plain pass keeps them: all up by one per point, the point's own back to 0.
    std::vector<int> values;
    for (int i = 0; i < 200; ++i)
        values.push_back((i * 7 + i / 3) % 13 + 4);
    const SeriesDistribution grid(values, DistributionRemainder3);
    std::vector<int> counters(std::size_t(grid.max() - grid.min() + 1), 0);
    for (int j = 0; j < int(values.size()); ++j) {
        for (int& c : counters)
            ++c;
        // Counters start at 0 and are raised before they are read. A value never seen therefore
        // reads j + 1 and gives omission j, the point's index, while a value seen at the previous
        // point reads 1 and gives 0.
        const int before = counters[std::size_t(values[std::size_t(j)] - grid.min())] - 1;
        QCOMPARE(grid.omissionBefore(j), before);
        counters[std::size_t(values[std::size_t(j)] - grid.min())] = 0;
        // Only value columns carry counters, so the lead columns below DistributionLeadColumns are
        // skipped.
        for (int col = DistributionLeadColumns; col < grid.columnCount(); ++col)
            QCOMPARE(grid.counter(j, col), counters[std::size_t(grid.columnValue(col) - grid.min())]);
    }
}

void tst_seriesDistribution::wideSeriesHidesOmissions_data()
{
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("shown");
    // The span 0..106 is 107 value columns plus three lead columns, 110 in all, and is still
    // shown. One more value makes 111 columns and hides the omissions.
    QTest::newRow("0..106: 110 columns") << 106 << 110 << true;
    QTest::newRow("0..107: 111 columns") << 107 << 111 << false;
    QTest::newRow("0..120: 124 columns") << 120 << 124 << false;
}

void tst_seriesDistribution::wideSeriesHidesOmissions()
{
    QFETCH(int, max);
    QFETCH(int, columns);
    QFETCH(bool, shown);
    const std::vector<int> values = {0, max};
    const SeriesDistribution grid(values, DistributionAscending);
    QCOMPARE(grid.columnCount(), columns);
    QCOMPARE(grid.omissionShown(), shown);
}

void tst_seriesDistribution::textTable_data()
{
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("rows");
    // Each data row holds three texts: 3 texts take one data row and 7 take three, on top of the
    // one row that 0 texts still give.
    QTest::newRow("none") << 0 << 1;
    QTest::newRow("three") << 3 << 2;
    QTest::newRow("seven") << 7 << 4;
}

void tst_seriesDistribution::textTable()
{
    QFETCH(int, texts);
    QFETCH(int, rows);
    QCOMPARE(TextTableRowCount(texts), rows);
    // The seventh text alone in the third data row, in the first group.
    QCOMPARE(TextTableRow(6), 3);
    QCOMPARE(TextTableColumn(6), 0);
    // Text i goes to row i / 3 + 1, and its group starts 4 × (i % 3) columns in: index 4 starts at
    // column 4 and index 5 at column 8.
    QCOMPARE(TextTableColumn(4), 4);
    QCOMPARE(TextTableColumn(5), 8);
}

void tst_seriesDistribution::findText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("code");
    // Spaces around the typed text are dropped and case is ignored, so " AbC " finds "abc" at
    // index 1.
    QTest::newRow("trimmed, any case") << " AbC " << 1;
    QTest::newRow("Chinese") << "大" << 0;
    QTest::newRow("miss") << "abd" << -1;
    // An empty text matches no entry at all.
    QTest::newRow("empty") << "" << -1;
}

void tst_seriesDistribution::findText()
{
    QFETCH(QString, typed);
    QFETCH(int, code);
    QCOMPARE(FindValueText({QStringLiteral("大"), QStringLiteral("abc"), QStringLiteral("x")}, typed), code);
}

TAVRIN_TEST_GUILESS_MAIN(tst_seriesDistribution)
#include "tst_seriesDistribution.moc"
