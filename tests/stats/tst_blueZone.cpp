/*
 * Checks the blue-ball zone computations against a fixed ten-draw history. FillBlueZone takes a
 * history, its blue prefix sums, a draw range and a remainder divisor, and returns table rows,
 * chart point series and running-mean series. The table has one title row, one row per draw in the
 * range and nine summary rows, so the first summary row's index is the draw count plus one. The
 * chart helpers, the enlarged-chart builders, and the design and layout lookups are checked
 * against the same data. An enlarged chart rebuilt from periods is compared with a direct fill.
 */
#include "stats/blueZone.h"
#include "tests/support/TestMain.h"

#include <QTest>

class tst_blueZone : public QObject
{
    Q_OBJECT

private slots:
    void wholeShortHistory();
    void summary();
    void rows_data();
    void rows();
    void charts();
    void reversedRangeIsTheSame();
    void oneDraw();
    void remainderDivisor();
    void averageUpTo();
    void emptyHistory();
    void design();
    void enlarged();
    void enlargedAgainOverAnotherHistory();
    void layout();
};

namespace {

// Blues 2 3 3 1 8 9 13 16 4 12 over ten draws.
DrawHistoryData tenDraws()
{
    // Odd blues here are 3, 3, 1, 9 and 13 (five). Blues of 8 or less are 2, 3, 3, 1, 8 and 4
    // (six). The blues sum to 71. Every summary, mean and omission value expected below follows
    // from this list.
    const int blues[10] = {2, 3, 3, 1, 8, 9, 13, 16, 4, 12};
    std::vector<DrawRecord> draws;
    for (int i = 0; i < 10; ++i)
        draws.push_back({2021001 + i, 1, 2, 3, 4, 5, 6, blues[i]});
    return DrawHistoryData::build(draws);
}

// Prefix sums are rebuilt from the same history on each call. The divisor defaults to 4, and the
// table and summary remainders in these cases are mod 4 whatever divisor is passed (see
// remainderDivisor).
BlueZoneFill fill(const DrawHistoryData& history, int start, int end, int divisor = 4)
{
    return FillBlueZone(history, BluePrefixSums(history), start, end, divisor);
}

QString cell(const BlueZoneFill& f, int column, int row)
{
    // Rows are indexed before columns, so cell(f, c, r) reads column c of row r.
    return f.rows[std::size_t(row)][std::size_t(column)];
}

} // namespace

void tst_blueZone::wholeShortHistory()
{
    const DrawHistoryData history = tenDraws();
    // With ten draws the default start is 0. With 3493 draws it is 3477, sixteen back from the
    // count, so a short history is shown whole.
    const int start = BlueZoneDefaultStart(history.count());
    QCOMPARE(start, 0);
    QCOMPARE(BlueZoneDefaultStart(3493), 3477);
    const BlueZoneFill f = fill(history, start, history.count() - 1);
    QCOMPARE(f.range.start, 0);
    QCOMPARE(f.range.end, 9);
    // 1 title row + 10 draw rows + 9 summary rows = 20.
    QCOMPARE(f.rows.size(), std::size_t(20));
    for (int c = 0; c < BlueZoneColumns; ++c)
        QCOMPARE(cell(f, c, 0), BlueZoneTitles[c]);
    // Column 0 of each draw row is the period, from 2021001 in row 1 to 2021010 in row 10.
    QCOMPARE(cell(f, 0, 1), QStringLiteral("2021001"));
    QCOMPARE(cell(f, 0, 10), QStringLiteral("2021010"));
}

void tst_blueZone::summary()
{
    const BlueZoneFill f = fill(tenDraws(), 0, 9);
    // The first summary row follows the title row and the ten draw rows.
    const int m = 11;
    QCOMPARE(cell(f, 0, m), QStringLiteral(" 统　计"));
    QCOMPARE(cell(f, 1, m), QStringLiteral("期数："));
    QCOMPARE(cell(f, 2, m), QStringLiteral("10"));
    // Odd 5 and even 5 give an odd-even difference of 0.
    QCOMPARE(cell(f, 1, m + 1), QStringLiteral("奇：5"));
    QCOMPARE(cell(f, 1, m + 2), QStringLiteral("偶：5"));
    QCOMPARE(cell(f, 1, m + 3), QStringLiteral("奇偶差：0"));
    // Small counts blues 1–8 (six) and big counts 9–16 (four). The difference is big minus small:
    // 4 − 6 = −2.
    QCOMPARE(cell(f, 2, m + 1), QStringLiteral("小：6"));
    QCOMPARE(cell(f, 2, m + 2), QStringLiteral("大：4"));
    QCOMPARE(cell(f, 2, m + 3), QStringLiteral("大小差：-2"));
    // Remainder r of the divisor 4 sits in row m + r. Blues 8, 16, 4 and 12 leave 0, which is 4 of
    // 10 = 0.400. The two 3s leave 3, which is 0.200.
    QCOMPARE(cell(f, 3, m), QStringLiteral("余数[0]：4"));
    QCOMPARE(cell(f, 4, m), QStringLiteral("占：0.400"));
    QCOMPARE(cell(f, 3, m + 3), QStringLiteral("余数[3]：2"));
    QCOMPARE(cell(f, 4, m + 3), QStringLiteral("占：0.200"));
    // BlueZoneOf puts blues 1–4 in zone 1 and 13–16 in zone 4, and zone k sits in row m + k − 1.
    // Blues 2, 3, 3, 1 and 4 give zone 1 five draws (0.500). Blues 13 and 16 give zone 4 two.
    QCOMPARE(cell(f, 5, m), QStringLiteral("区间[1]：5"));
    QCOMPARE(cell(f, 6, m), QStringLiteral("占：0.500"));
    QCOMPARE(cell(f, 5, m + 3), QStringLiteral("区间[4]：2"));
    QCOMPARE(cell(f, 7, m), QStringLiteral("质数："));
    QCOMPARE(cell(f, 7, m + 3), QStringLiteral("平均遗漏："));
    // Primes 2, 3, 3 and 13 give 4 and the other six blues give 6. The row below holds 4 − 6.
    QCOMPARE(cell(f, 8, m), QStringLiteral("4"));
    QCOMPARE(cell(f, 8, m + 1), QStringLiteral("6"));
    QCOMPARE(cell(f, 8, m + 2), QStringLiteral("-2"));
    // The mean of the listed omissions is 43 / 10.
    QCOMPARE(cell(f, 8, m + 3), QStringLiteral("4.30")); // omissions 0 1 0 3 4 5 6 7 8 9
    QCOMPARE(cell(f, 1, m + 4), QStringLiteral("蓝球概率"));
    // The blue table runs four blues per row from row m + 5. Blue n goes to row m + 5 + (n − 1) /
    // 4, with its label in column 1 + 2·((n − 1) mod 4) and its share one column to the right.
    // Blue 3, drawn twice, is 0.200. Blue 6, never drawn, still gets a cell showing 0.
    QCOMPARE(cell(f, 1, m + 5), QStringLiteral("蓝球[1]:1"));
    QCOMPARE(cell(f, 5, m + 5), QStringLiteral("蓝球[3]:2"));
    QCOMPARE(cell(f, 6, m + 5), QStringLiteral("占：0.200"));
    QCOMPARE(cell(f, 7, m + 8), QStringLiteral("蓝球[16]:1"));
    QCOMPARE(cell(f, 8, m + 8), QStringLiteral("占：0.100"));
    QCOMPARE(cell(f, 3, m + 6), QStringLiteral("蓝球[6]:0"));
    QCOMPARE(cell(f, 4, m + 6), QStringLiteral("占：0.000"));
}

void tst_blueZone::rows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("cells");
    const auto r = [](std::initializer_list<const char*> texts) {
        QStringList list;
        for (const char* t : texts)
            list << QString::fromUtf8(t);
        return list;
    };
    // The columns are: period, blue, running mean from the first draw of the history, blue minus
    // that mean, odd/even, small/big, blue mod 4, zone, prime, omission. Blue 2 is the mean of
    // itself and is prime.
    QTest::newRow("first draw") << 1 << r({"2021001", "2", "2.00", "0.00", "偶", "小", "2", "1", "是", "0"});
    // The mean is (2 + 3 + 3 + 1) / 4 = 2.25, and 1 − 2.25 = −1.25. Blue 1 is not prime. It has
    // not been seen before, so its omission equals its index 3, just as blue 3 had omission 1 in
    // the second draw.
    QTest::newRow("below the mean") << 4 << r({"2021004", "1", "2.25", "-1.25", "奇", "小", "1", "1", "否", "3"});
    // The mean is 17 / 5 = 3.40, and 8 − 3.40 = 4.60. 8 mod 4 = 0, and 8 is the largest small
    // blue, in zone 2.
    QTest::newRow("blue 8") << 5 << r({"2021005", "8", "3.40", "4.60", "偶", "小", "0", "2", "否", "4"});
    // The mean is 26 / 6 = 4.33, and 9 − 4.33 = 4.67. 9 is the first blue counted big, and 9 mod 4
    // = 1.
    QTest::newRow("blue 9") << 6 << r({"2021006", "9", "4.33", "4.67", "奇", "大", "1", "3", "否", "5"});
    // The mean is 39 / 7 = 5.571, shown as 5.57. 13 is prime, lies in zone 4 and has not been seen
    // before, so its omission is its index 6.
    QTest::newRow("blue 13") << 7 << r({"2021007", "13", "5.57", "7.43", "奇", "大", "1", "4", "是", "6"});
}

void tst_blueZone::rows()
{
    QFETCH(int, row);
    QFETCH(QStringList, cells);
    const BlueZoneFill f = fill(tenDraws(), 0, 9);
    for (int c = 0; c < BlueZoneColumns; ++c)
        QCOMPARE(cell(f, c, row), cells[c]);
}

void tst_blueZone::charts()
{
    // Range 2..5 covers blues 3, 1, 8 and 9 (periods 2021003 to 2021006). In every series x runs
    // 0..3 within the range, each point carries its period label, and the data points carry the
    // line color.
    const BlueZoneFill f = fill(tenDraws(), 2, 5);
    for (const auto& series : f.points) {
        QCOMPARE(series.size(), std::size_t(4));
        QCOMPARE(series[0].x, 0.0);
        QCOMPARE(series[3].x, 3.0);
        QCOMPARE(series[1].label, QStringLiteral("2021004"));
        QCOMPARE(series[1].color, BlueZoneLineColor);
    }
    // Blues 3 1 8 9, omissions 0 3 4 5.
    QCOMPARE(f.points[BlueKLine][2].y, 8.0);
    QCOMPARE(f.points[BlueOmissionLine][1].y, 3.0);
    // 9 mod 4 = 1, and 9 is in zone 3.
    QCOMPARE(f.points[BlueRemainderLine][3].y, 1.0);
    QCOMPARE(f.points[BlueZoneLine][3].y, 3.0);
    // The flag series hold 1 or 0: 3 is prime and 1 is not, 8 is small and 9 is big, 3 is odd and
    // 8 is even.
    QCOMPARE(f.points[BluePrimeLine][0].y, 1.0);
    QCOMPARE(f.points[BluePrimeLine][1].y, 0.0);
    QCOMPARE(f.points[BlueBigSmallLine][2].y, 0.0);
    QCOMPARE(f.points[BlueBigSmallLine][3].y, 1.0);
    QCOMPARE(f.points[BlueOddEvenLine][0].y, 1.0);
    QCOMPARE(f.points[BlueOddEvenLine][2].y, 0.0);
    // Running means restart at the range.
    QCOMPARE(f.blueMeans.size(), std::size_t(4));
    // (3 + 1 + 8 + 9) / 4 = 21/4, and the omission mean after two points is (0 + 3) / 2 = 1.5.
    // Mean points carry no label and no color, unlike the data points.
    QCOMPARE(f.blueMeans[0].y, 3.0);
    QCOMPARE(f.blueMeans[3].y, 21.0 / 4);
    QCOMPARE(f.omissionMeans[1].y, 1.5);
    QVERIFY(f.blueMeans[1].label.isEmpty());
    QCOMPARE(f.blueMeans[1].color, Chart::NoColor);
}

void tst_blueZone::reversedRangeIsTheSame()
{
    const DrawHistoryData history = tenDraws();
    // FillBlueZone orders the two ends, so swapping them gives the same range, equal table rows
    // and the same chart values point by point.
    const BlueZoneFill forward = fill(history, 3, 8);
    const BlueZoneFill backward = fill(history, 8, 3);
    QCOMPARE(backward.range.start, 3);
    QCOMPARE(backward.range.end, 8);
    QVERIFY(forward.rows == backward.rows);
    for (int c = 0; c < BlueChartCount; ++c) {
        QCOMPARE(backward.points[std::size_t(c)].size(), forward.points[std::size_t(c)].size());
        for (std::size_t i = 0; i < forward.points[std::size_t(c)].size(); ++i)
            QCOMPARE(backward.points[std::size_t(c)][i].y, forward.points[std::size_t(c)][i].y);
    }
}

void tst_blueZone::oneDraw()
{
    const BlueZoneFill f = fill(tenDraws(), 5, 5);
    // One title row, one draw row and nine summary rows, so the summary starts at row 2.
    QCOMPARE(f.rows.size(), std::size_t(11));
    QCOMPARE(cell(f, 2, 1), QStringLiteral("4.33")); // the mean from the first draw of the history
    // The chart means start over at the range, so only blue 9 and its omission 5 count.
    QCOMPARE(f.blueMeans[0].y, 9.0);
    QCOMPARE(f.omissionMeans[0].y, 5.0);
    // Zone k's share is in row 2 + k − 1, column 6. Blue 9 is alone in zone 3, so that zone gets
    // 1.000 and the others 0.000.
    QCOMPARE(cell(f, 6, 2 + 2), QStringLiteral("占：1.000")); // zone 3
    QCOMPARE(cell(f, 6, 2), QStringLiteral("占：0.000"));     // zone 1
    // The mean omission over one draw is that draw's own omission, 5.
    QCOMPARE(cell(f, 8, 2 + 3), QStringLiteral("5.00"));
}

void tst_blueZone::remainderDivisor()
{
    const DrawHistoryData history = tenDraws();
    // Divisor 7 changes only the remainder chart. The table column and the summary's remainder
    // rows still use 4, where remainder 1 holds blues 1, 9 and 13.
    const BlueZoneFill f = fill(history, 0, 9, 7);
    QCOMPARE(f.points[BlueRemainderLine][5].y, 2.0); // 9 mod 7
    QCOMPARE(cell(f, 6, 6), QStringLiteral("1"));    // 9 mod 4 in the table
    QCOMPARE(cell(f, 3, 12), QStringLiteral("余数[1]：3"));

    // BlueRemainderPoints redraws the K-line points with x moved from 0-based to 1-based (index 5
    // becomes 6). Each y is replaced by blue mod divisor and the period label is kept.
    const std::vector<Chart::Point> replot = BlueRemainderPoints(f.points[BlueKLine], 7);
    QCOMPARE(replot.size(), std::size_t(10));
    QCOMPARE(replot[0].x, 1.0);
    QCOMPARE(replot[5].x, 6.0);
    QCOMPARE(replot[5].y, 2.0);
    QCOMPARE(replot[7].y, 2.0); // 16 mod 7
    QCOMPARE(replot[5].label, QStringLiteral("2021006"));
    QCOMPARE(BlueRemainderTitle(7), QStringLiteral("蓝球除7余数图"));
    // The axis ends half a step above the largest remainder: 7 − 1 + 0.5.
    QCOMPARE(BlueRemainderAxisMax(7), 6.5);
}

void tst_blueZone::averageUpTo()
{
    const DrawHistoryData history = tenDraws();
    const std::vector<long long> sums = BluePrefixSums(history);
    // BlueAverageUpTo looks a period up and averages the blues up to and including it: 2 / 1, then
    // 9 / 4, then 71 / 10.
    QCOMPARE(BlueAverageUpTo(history, sums, 2021001), 2.0);
    QCOMPARE(BlueAverageUpTo(history, sums, 2021004), 2.25);
    QCOMPARE(BlueAverageUpTo(history, sums, 2021010), 7.1);
    // A period the history lacks gives 0.
    QCOMPARE(BlueAverageUpTo(history, sums, 2021011), 0.0);
}

void tst_blueZone::emptyHistory()
{
    const DrawHistoryData empty;
    // The default start for a count of 0 combined with end −1 yields a range that is not valid.
    // The result has no rows and no points, and the average for any period is 0.
    const BlueZoneFill f = fill(empty, BlueZoneDefaultStart(0), -1);
    QVERIFY(!f.range.valid());
    QVERIFY(f.rows.empty());
    QVERIFY(f.points[BlueKLine].empty());
    QCOMPARE(BlueAverageUpTo(empty, BluePrefixSums(empty), 2021001), 0.0);
}

void tst_blueZone::design()
{
    // The K-line design has a fixed axis from 0.5 to 16.5 around blues 1–16. It has two series:
    // the blues, and a second "K" series drawn in the average color.
    const Chart::Data k = BlueChartDesign(BlueKLine);
    QCOMPARE(k.title, QStringLiteral("蓝球K线图"));
    QVERIFY(!k.leftAxis.automatic);
    QCOMPARE(k.leftAxis.min, 0.5);
    QCOMPARE(k.leftAxis.max, 16.5);
    QCOMPARE(k.series.size(), std::size_t(2));
    QCOMPARE(k.series[0].title, QStringLiteral("蓝球"));
    QCOMPARE(k.series[1].title, QStringLiteral("K"));
    QCOMPARE(k.series[1].color, BlueZoneAverageColor);
    // The omission chart's second series is its mean, titled 平均.
    QCOMPARE(BlueChartDesign(BlueOmissionLine).series[1].title, QStringLiteral("平均"));
    // The prime chart is a single 0/1 series whose axis starts just below 0, with an axis title
    // that names both values.
    const Chart::Data prime = BlueChartDesign(BluePrimeLine);
    QCOMPARE(prime.leftAxis.title, QStringLiteral("0:非质数   1:质数"));
    QCOMPARE(prime.leftAxis.min, -0.2);
    QCOMPARE(prime.series.size(), std::size_t(1));
    // The remainder design's title carries the default divisor 4, and its axis is automatic rather
    // than fixed.
    QCOMPARE(BlueChartDesign(BlueRemainderLine).title, QStringLiteral("蓝球除4余数图"));
    QVERIFY(BlueChartDesign(BlueRemainderLine).leftAxis.automatic);
    // BlueChartName returns a Latin-1 C string per chart.
    QCOMPARE(QString::fromLatin1(BlueChartName(BlueOddEvenLine)), QStringLiteral("CT_BlueOELine"));
    QCOMPARE(QString::fromLatin1(BlueChartName(BlueOmissionLine)), QStringLiteral("CT_blueYLLine"));
}

void tst_blueZone::enlarged()
{
    // Range 0..3 with divisor 7 covers blues 2, 3, 3 and 1.
    const BlueZoneFill f = fill(tenDraws(), 0, 3, 7);
    const std::size_t count = f.points[BlueKLine].size();
    // The enlarged chart copies the points with x made 1-based and the period labels kept. series2
    // is the given mean series; its last value is (2 + 3 + 3 + 1) / 4 = 9/4, drawn in the average
    // color.
    const EnlargedBlueChart k =
        BuildEnlargedBlueChart(BlueKLine, QStringLiteral("蓝球K线图"), f.points[BlueKLine], f.blueMeans, count);
    QCOMPARE(k.caption, QStringLiteral("蓝球K线图"));
    QCOMPARE(k.series1.size(), std::size_t(4));
    QCOMPARE(k.series2.size(), std::size_t(4));
    QCOMPARE(k.series1[0].x, 1.0);
    QCOMPARE(k.series1[0].label, QStringLiteral("2021001"));
    QCOMPARE(k.series2[3].y, 9.0 / 4);
    QCOMPARE(k.series2[3].color, BlueZoneAverageColor);

    // The K-line title becomes the caption unchanged, while the omission title gains a 蓝球 prefix.
    const EnlargedBlueChart omission = BuildEnlargedBlueChart(BlueOmissionLine, QStringLiteral("遗漏值K线图"),
                                                              f.points[BlueOmissionLine], f.omissionMeans, count);
    QCOMPARE(omission.caption, QStringLiteral("蓝球遗漏值K线图"));

    // Only the first line of a multi-line title becomes the caption. Passing no mean series leaves
    // series2 empty, and the recomputed remainder of blue 1 is 1 mod 7 = 1.
    const EnlargedBlueChart remainder =
        BuildEnlargedBlueChart(BlueRemainderLine, BlueRemainderTitle(7) + QStringLiteral("\n第二行"),
                               BlueRemainderPoints(f.points[BlueKLine], 7), {}, count);
    QCOMPARE(remainder.caption, QStringLiteral("蓝球除7余数图"));
    QCOMPARE(remainder.series1[3].y, 1.0); // 1 mod 7
    QVERIFY(remainder.series2.empty());
}

// The range is found again by its periods; a period the history lacks gives way to the tab's own choice.
void tst_blueZone::enlargedAgainOverAnotherHistory()
{
    const DrawHistoryData history = tenDraws();
    // Column 0 of a DrawHistory row holds the period.
    const int first = history.DrawHistory.front()[0];
    const int fourth = history.DrawHistory[3][0];
    // The record gives the chart, a title, the first and last periods and the divisor. Both
    // periods are present, so the chart and its mean series match a direct fill of indices 0..3.
    const EnlargedBlueChart same = RebuildEnlargedBlueChart(history, {BlueKLine, QString(), first, fourth, 4});
    const BlueZoneFill f = fill(history, 0, 3);
    QCOMPARE(same.series1.size(), std::size_t(4));
    QCOMPARE(same.series1[3].y, f.points[BlueKLine][3].y);
    QCOMPARE(same.series2.size(), std::size_t(4));

    const EnlargedBlueChart gone =
        RebuildEnlargedBlueChart(history, {BlueRemainderLine, BlueRemainderTitle(7), 1, 1, 7});
    const BlueZoneFill defaults = fill(history, BlueZoneDefaultStart(history.count()), history.count() - 1, 7);
    QCOMPARE(gone.caption, QStringLiteral("蓝球除7余数图"));
    QCOMPARE(gone.series1.size(), defaults.points[BlueRemainderLine].size());
    QCOMPARE(gone.series1.back().y, defaults.points[BlueRemainderLine].back().y);
    QVERIFY(gone.series2.empty());
}

void tst_blueZone::layout()
{
    // Column 0 has a color of its own, and columns 1 and 9 share another.
    QCOMPARE(BlueZoneColumnWidth(640), 60);
    QCOMPARE(BlueZoneColumnColor(0), 13171703);
    QCOMPARE(BlueZoneColumnColor(1), 14941691);
    QCOMPARE(BlueZoneColumnColor(9), 14941691);
    // BlueZoneOf splits blues 1–16 into four zones of four: 4 is in zone 1, 8 in zone 2, 9 in zone
    // 3 and 13 in zone 4.
    QCOMPARE(BlueZoneOf(8), 2);
    QCOMPARE(BlueZoneOf(9), 3);
    QCOMPARE(BlueZoneOf(4), 1);
    QCOMPARE(BlueZoneOf(13), 4);
}

TAVRIN_TEST_GUILESS_MAIN(tst_blueZone)
#include "tst_blueZone.moc"
