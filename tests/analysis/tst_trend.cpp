/*
 * Tests the trend analysis: per-draw attribute values, chart point series, titles, remainder-class
 * texts, and the scrolling window with its running average. A four-draw history built by
 * trendHistory feeds the attribute and point tests. A ball is a red position 0 … 5 or
 * TrendBlueBall, and an attribute is one of the Trend* kinds. TrendWindowSize, TrendWindowFor,
 * MoveTrendWindow and TrendAveragePoints are tested as a chain: a list item picks a size, the size
 * and draw count give the axis and scroll range, and the axis bounds select the averaged points.
 */
#include "analysis/trend.h"
#include "tests/support/TestMain.h"

#include <QTest>

class tst_trend : public QObject
{
    Q_OBJECT

private slots:
    void attributes_data();
    void attributes();
    void titles_data();
    void titles();
    void points();
    void emptyHistory();
    void remainderClasses();
    void windowSize_data();
    void windowSize();
    void window_data();
    void window();
    void moveWindow();
    void average();
    void chartDesigns();
};

namespace {

// Reds 16/17 and 1/2, blues 8/9, red 1 absent in draws 1 and 2, blue 16 new in draw 3.
DrawHistoryData trendHistory()
{
    // Each record is a period, six reds in position order, then the blue; ball 0 … 5 picks a red
    // position.
    return DrawHistoryData::build({
        {2020001, 1, 5, 9, 16, 20, 33, 8},
        {2020002, 2, 5, 17, 18, 30, 31, 9},
        {2020003, 3, 6, 9, 12, 15, 18, 1},
        {2020004, 1, 7, 13, 19, 25, 31, 16},
    });
}

} // namespace

// Each row names a ball, an attribute, a draw index, the remainder divisor, the zone count and the
// expected attribute value.
void tst_trend::attributes_data()
{
    QTest::addColumn<int>("ball");
    QTest::addColumn<int>("attribute");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<int>("zones");
    QTest::addColumn<int>("expected");

    // Draw 1's position 3 holds 16 (small, 0), and draw 2's position 2 holds 17 (big, 1).
    QTest::newRow("red 16 small") << 3 << int(TrendBigSmall) << 0 << 6 << 3 << 0;
    QTest::newRow("red 17 big") << 2 << int(TrendBigSmall) << 1 << 6 << 3 << 1;
    QTest::newRow("blue 8 small") << TrendBlueBall << int(TrendBigSmall) << 0 << 6 << 3 << 0;
    QTest::newRow("blue 9 big") << TrendBlueBall << int(TrendBigSmall) << 1 << 6 << 3 << 1;
    QTest::newRow("3 odd") << 0 << int(TrendOddEven) << 2 << 6 << 3 << 1;
    QTest::newRow("2 even") << 0 << int(TrendOddEven) << 1 << 6 << 3 << 0;
    QTest::newRow("1 not prime") << 0 << int(TrendPrime) << 0 << 6 << 3 << 0;
    QTest::newRow("2 prime") << 0 << int(TrendPrime) << 1 << 6 << 3 << 1;
    QTest::newRow("blue 1 not prime") << TrendBlueBall << int(TrendPrime) << 2 << 6 << 3 << 0;
    QTest::newRow("first draw omission") << 0 << int(TrendOmission) << 0 << 6 << 3 << 0;
    // Position 0 of draw 4 holds 1, last seen in draw 1, with two draws between, so the omission
    // is 2.
    QTest::newRow("red 1 absent twice") << 0 << int(TrendOmission) << 3 << 6 << 3 << 2;
    // Blue 16 appears in none of the three earlier draws, so its omission equals its index, 3.
    QTest::newRow("blue 16 never before") << TrendBlueBall << int(TrendOmission) << 3 << 6 << 3 << 3;
    // The first draw has no predecessor, so its amplitude is 0.
    QTest::newRow("first draw amplitude") << 5 << int(TrendAmplitude) << 0 << 6 << 3 << 0;
    // Position 4 goes from 30 in draw 2 to 15 in draw 3, so the amplitude is 15; the blue goes
    // from 1 to 16, also 15.
    QTest::newRow("red amplitude") << 4 << int(TrendAmplitude) << 2 << 6 << 3 << 15;
    QTest::newRow("blue amplitude") << TrendBlueBall << int(TrendAmplitude) << 3 << 6 << 3 << 15;
    // 33 mod 6 = 3, and blue 16 mod 11 = 5.
    QTest::newRow("33 mod 6") << 5 << int(TrendRemainder) << 0 << 6 << 3 << 3;
    QTest::newRow("blue 16 mod 11") << TrendBlueBall << int(TrendRemainder) << 3 << 11 << 3 << 5;
    // With 3 zones, 33 falls in zone 3; with 2 zones, red 16 and blue 8 fall in zone 1, and red 17
    // and blue 9 in zone 2.
    QTest::newRow("33 in 3 zones") << 5 << int(TrendZone) << 0 << 6 << 3 << 3;
    QTest::newRow("16 in 2 zones") << 3 << int(TrendZone) << 0 << 6 << 2 << 1;
    QTest::newRow("17 in 2 zones") << 2 << int(TrendZone) << 1 << 6 << 2 << 2;
    QTest::newRow("blue 8 in 2 zones") << TrendBlueBall << int(TrendZone) << 0 << 6 << 2 << 1;
    QTest::newRow("blue 9 in 2 zones") << TrendBlueBall << int(TrendZone) << 1 << 6 << 2 << 2;
}

// The same value must come from TrendAttributeValue and from the attribute series of
// BuildTrendPoints at that index, so the two stay consistent.
void tst_trend::attributes()
{
    QFETCH(int, ball);
    QFETCH(int, attribute);
    QFETCH(int, index);
    QFETCH(int, divisor);
    QFETCH(int, zones);
    QFETCH(int, expected);
    const DrawHistoryData history = trendHistory();
    QCOMPARE(TrendAttributeValue(history, ball, attribute, index, divisor, zones), expected);
    const TrendPoints points = BuildTrendPoints(history, ball, attribute, divisor, zones);
    QCOMPARE(points.attributes[std::size_t(index)].y, double(expected));
}

void tst_trend::titles_data()
{
    QTest::addColumn<int>("ball");
    QTest::addColumn<int>("attribute");
    QTest::addColumn<QString>("title");
    QTest::newRow("red 1 size") << 0 << 0 << QStringLiteral("红球一－大小趋势分析");
    QTest::newRow("blue keeps its blank") << 6 << 3 << QStringLiteral(" 蓝球－遗漏趋势分析");
    QTest::newRow("red 6 zone") << 5 << 6 << QStringLiteral("红球六－区间趋势分析");
}

// TrendTitle and the title carried by BuildTrendPoints must agree; the blue ball's title starts
// with a blank.
void tst_trend::titles()
{
    QFETCH(int, ball);
    QFETCH(int, attribute);
    QFETCH(QString, title);
    QCOMPARE(TrendTitle(ball, attribute), title);
    QCOMPARE(BuildTrendPoints(trendHistory(), ball, attribute, 6, 3).title, title);
}

// Both series hold one point per draw, with x = index + 1 and the draw's period as label.
void tst_trend::points()
{
    const TrendPoints red = BuildTrendPoints(trendHistory(), 1, TrendZone, 6, 3);
    QCOMPARE(red.values.size(), std::size_t(4));
    QCOMPARE(red.attributes.size(), std::size_t(4));
    for (std::size_t i = 0; i < 4; ++i) {
        QCOMPARE(red.values[i].x, double(i + 1));
        QCOMPARE(red.attributes[i].x, double(i + 1));
        QCOMPARE(red.values[i].label, QString::number(2020001 + int(i)));
        QCOMPARE(red.attributes[i].label, red.values[i].label);
        QCOMPARE(red.values[i].color, TrendValueColor);
        QCOMPARE(red.attributes[i].color, TrendAttributeColor);
    }
    // Draw 4's position 1 holds 7; the value series carries the ball number and the attribute
    // series the attribute.
    QCOMPARE(red.values[3].y, 7.0);
    // The zone hint is set only for a red ball under the zone attribute.
    QVERIFY(red.setsZoneHint);
    QVERIFY(!BuildTrendPoints(trendHistory(), TrendBlueBall, TrendZone, 6, 3).setsZoneHint);
    QVERIFY(!BuildTrendPoints(trendHistory(), 1, TrendRemainder, 6, 3).setsZoneHint);
    // Under big/small the value series still shows the raw blue number 16 of draw 4.
    QCOMPARE(BuildTrendPoints(trendHistory(), TrendBlueBall, TrendBigSmall, 6, 3).values[3].y, 16.0);
}

void tst_trend::emptyHistory()
{
    const DrawHistoryData empty;
    const TrendPoints points = BuildTrendPoints(empty, 0, TrendAmplitude, 6, 3);
    QVERIFY(points.values.empty());
    QVERIFY(points.attributes.empty());
    QVERIFY(!points.setsZoneHint);
    // Item 0 gives size 30; over zero draws the window cannot scroll, and no average points come
    // out.
    const TrendWindow window = TrendWindowFor(0, TrendWindowSize(0, 0));
    QVERIFY(!window.scrollEnabled);
    QVERIFY(TrendAveragePoints(points.values, window.axisMin, window.axisMax).empty());
}

void tst_trend::remainderClasses()
{
    // Divisor 3 over reds 1 … 33: the status joins the classes "r:numbers" with two spaces, and
    // the hint has one line per class.
    const RemainderClassTexts red = TrendRemainderClasses(3, false);
    QCOMPARE(red.status, QStringLiteral("0:3 6 9 12 15 18 21 24 27 30 33  1:1 4 7 10 13 16 19 22 25 28 31  "
                                        "2:2 5 8 11 14 17 20 23 26 29 32"));
    QCOMPARE(red.hint.split(QLatin1Char('\n')).size(), 3);
    QVERIFY(red.hint.startsWith(QStringLiteral("0:3 6 9 12 15")));

    // With the blue flag the numbers stop at 16, so class 5 holds 5 and 16 and class 10 only 10.
    const RemainderClassTexts blue = TrendRemainderClasses(11, true);
    const QStringList lines = blue.hint.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines[0], QStringLiteral("0:11"));
    QCOMPARE(lines[5], QStringLiteral("5:5 16"));
    QCOMPARE(lines[10], QStringLiteral("10:10"));
    QVERIFY(blue.status.contains(QStringLiteral("0:11  1:1 12  2:2 13")));
}

// Item 8 gives the total passed in (3493); items -1 and 9 fall back to 30, like item 0.
void tst_trend::windowSize_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("size");
    QTest::newRow("30") << 0 << 30;
    QTest::newRow("100") << 7 << 100;
    QTest::newRow("All") << 8 << 3493;
    QTest::newRow("no item") << -1 << 30;
    QTest::newRow("beyond the list") << 9 << 30;
}

void tst_trend::windowSize()
{
    QFETCH(int, item);
    QFETCH(int, size);
    QCOMPARE(TrendWindowSize(item, 3493), size);
}

// axisMin is draws − size + 1 when the draws exceed the window (100 − 30 + 1 = 71), otherwise 1;
// scrollMax equals axisMin, and scrolling is enabled only when draws > size (31 draws give 2).
void tst_trend::window_data()
{
    QTest::addColumn<int>("draws");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("axisMin");
    QTest::addColumn<int>("axisMax");
    QTest::addColumn<int>("scrollMax");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("30 of 100") << 100 << 30 << 71 << 100 << 71 << true;
    QTest::newRow("All") << 100 << 100 << 1 << 100 << 1 << false;
    QTest::newRow("fewer draws than the window") << 20 << 30 << 1 << 20 << 1 << false;
    QTest::newRow("as many draws as the window") << 30 << 30 << 1 << 30 << 1 << false;
    QTest::newRow("one more") << 31 << 30 << 2 << 31 << 2 << true;
}

void tst_trend::window()
{
    QFETCH(int, draws);
    QFETCH(int, size);
    QFETCH(int, axisMin);
    QFETCH(int, axisMax);
    QFETCH(int, scrollMax);
    QFETCH(bool, enabled);
    const TrendWindow window = TrendWindowFor(draws, size);
    QCOMPARE(window.pointsPerPage, size);
    QCOMPARE(window.axisMin, axisMin);
    QCOMPARE(window.axisMax, axisMax);
    QCOMPARE(window.scrollMin, 1);
    QCOMPARE(window.scrollMax, scrollMax);
    QCOMPARE(window.scrollPosition, scrollMax);
    QCOMPARE(window.scrollEnabled, enabled);
}

// The scroll position becomes lo, and hi = lo + size − 1: position 42 gives 42 … 71.
void tst_trend::moveWindow()
{
    int lo = 71, hi = 100;
    QVERIFY(MoveTrendWindow(100, 30, 1, lo, hi));
    QCOMPARE(lo, 1);
    QCOMPARE(hi, 30);
    QVERIFY(MoveTrendWindow(100, 30, 42, lo, hi));
    QCOMPARE(lo, 42);
    QCOMPARE(hi, 71);
    // When the window covers every draw, the move is refused and lo and hi keep their values.
    QVERIFY(!MoveTrendWindow(100, 100, 1, lo, hi));
    QCOMPARE(lo, 42);
}

void tst_trend::average()
{
    std::vector<Chart::Point> values;
    // y stays within 1 … 33, e.g. x = 71 gives 497 % 33 + 1 = 3.
    for (int x = 1; x <= 100; ++x)
        values.push_back({double(x), double((x * 7) % 33 + 1), QString::number(x), TrendValueColor});
    const TrendWindow window = TrendWindowFor(100, 30);
    const std::vector<Chart::Point> line = TrendAveragePoints(values, window.axisMin, window.axisMax);
    // One point per x from axisMin 71 to axisMax 100.
    QCOMPARE(line.size(), std::size_t(30));
    QCOMPARE(line.front().x, 71.0);
    // The line is a running average from axisMin: the first point is the single value at x = 71,
    // and the last is the mean of all 30.
    QCOMPARE(line.front().y, values[70].y);
    double sum = 0;
    for (int x = 71; x <= 100; ++x)
        sum += values[std::size_t(x - 1)].y;
    QCOMPARE(line.back().x, 100.0);
    QCOMPARE(line.back().y, sum / 30);
    QVERIFY(line.front().label.isEmpty());
    QCOMPARE(line.front().color, Chart::NoColor);

    QCOMPARE(TrendAveragePoints(values, 1.9, 3.2).size(), std::size_t(3)); // truncated to 1 … 3
    // An axisMin above axisMax selects no points.
    QVERIFY(TrendAveragePoints(values, 5, 4).empty());
}

void tst_trend::chartDesigns()
{
    // The value chart uses a fixed axis from 0.5 to 33.5, so numbers 1 … 33 lie inside it; its
    // second series is inactive.
    const Chart::Data values = TrendValueChart();
    QVERIFY(!values.leftAxis.automatic);
    QCOMPARE(values.leftAxis.min, 0.5);
    QCOMPARE(values.leftAxis.max, 33.5);
    QCOMPARE(values.series.size(), std::size_t(2));
    QCOMPARE(values.series[0].title, QStringLiteral("Red1"));
    QCOMPARE(values.series[1].title, QStringLiteral("Red2"));
    QCOMPARE(values.series[1].color, 35840);
    QVERIFY(!values.series[1].active);
    const Chart::Data attributes = TrendAttributeChart();
    QVERIFY(attributes.leftAxis.automatic);
    QVERIFY(attributes.title.isEmpty());
    QCOMPARE(attributes.series.size(), std::size_t(1));
    QCOMPARE(attributes.series[0].color, TrendAttributeColor);
}

TAVRIN_TEST_GUILESS_MAIN(tst_trend)
#include "tst_trend.moc"
