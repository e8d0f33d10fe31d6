/*
 * Checks how draw history becomes probability tables. CountFrequencies tallies red and blue
 * numbers over an index range of draws: it swaps a reversed range, clamps the ends to the history
 * and can sort by count. BuildProbabilityView turns those counts into three text rows (number,
 * count, share in percent), per-column colors and a bar chart. The view also takes the same draws,
 * because its chart title names the periods at the range ends. Most cases use a four-draw fixture
 * whose tallies are easy to trace, and one runs over the full real history for both colors.
 */
#include "analysis/probability.h"

#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"

#include <QTest>

class tst_probability : public QObject
{
    Q_OBJECT

private slots:
    void oneDraw();
    void reversedRangeCountsTheSame();
    void sortByCount();
    void equalCountsKeepNaturalOrder();
    void blueView();
    void statusText();
    void realHistorySharesAddUp_data();
    void realHistorySharesAddUp();
};

namespace {

// Four draws with easy tallies: red 1 appears in all four, red 2 in three, red 3 in the first two,
// and every other red at most once. Blue 7 appears twice, and blues 16 and 3 once each.
std::vector<DrawRecord> probabilityDraws()
{
    return {
        {2003001, 1, 2, 3, 4, 5, 6, 7},
        {2003002, 1, 2, 3, 10, 11, 12, 7},
        {2003003, 1, 20, 21, 22, 23, 24, 16},
        {2003004, 1, 2, 30, 31, 32, 33, 3},
    };
}

} // namespace

void tst_probability::oneDraw()
{
    const std::vector<DrawRecord> draws = probabilityDraws();
    // Indices 1..1 select only period 2003002, so its reds 1 2 3 10 11 12 each count 1. Each share
    // is 1 of 6 reds, 16.67 percent, shown as 16.7.
    const FrequencyCounts counts = CountFrequencies(draws, 1, 1, false);
    QCOMPARE(counts.drawCount(), 1);
    const ProbabilityView view = BuildProbabilityView(counts, false, draws);
    // One label column plus one column for each red number 1..33.
    QCOMPARE(view.columnCount(), 34);
    QCOMPARE(view.rows[0].size(), 34);
    QCOMPARE(view.rows[0][0], QStringLiteral("号码"));
    QCOMPARE(view.rows[1][0], QStringLiteral("次数"));
    QCOMPARE(view.rows[2][0], QStringLiteral("概率"));
    for (int p = 1; p <= 33; ++p) {
        const bool drawn = QList<int>{1, 2, 3, 10, 11, 12}.contains(p);
        QCOMPARE(view.rows[0][p], QString::number(p));
        QCOMPARE(view.rows[1][p], drawn ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(view.rows[2][p], drawn ? QStringLiteral("16.7") : QStringLiteral("0.0"));
        // Reds 12 through 22 get one fill color and all other reds get the other.
        QCOMPARE(view.columnColors[p], p >= 12 && p <= 22 ? 0xB0F4C8 : 0xD3FAE7);
    }
    QCOMPARE(view.chart.title, QStringLiteral("第2003002—2003002期红球概率柱形图"));
    QCOMPARE(view.chart.series.size(), std::size_t(1));
    const Chart::Series& bars = view.chart.series[0];
    QCOMPARE(bars.kind, Chart::SeriesKind::Bar);
    QCOMPARE(bars.points.size(), std::size_t(33));
    // Unsorted points follow number order, so index 9 is number 10, drawn once.
    QCOMPARE(bars.points[9].x, 10.0);
    QCOMPARE(bars.points[9].y, 1.0);
    QCOMPARE(bars.points[9].label, QStringLiteral("10"));
    QCOMPARE(view.chart.bottomAxis.title, QStringLiteral("号码"));
    QCOMPARE(view.chart.leftAxis.title, QStringLiteral("出现次数"));

    const ProbabilityView blue = BuildProbabilityView(counts, true, draws);
    // A blue share is out of one blue per draw, so the only drawn blue, 7, takes 100.0.
    QCOMPARE(blue.rows[2][7], QStringLiteral("100.0"));
    QCOMPARE(blue.rows[2][8], QStringLiteral("0.0"));
}

void tst_probability::reversedRangeCountsTheSame()
{
    const std::vector<DrawRecord> draws = probabilityDraws();
    const FrequencyCounts forward = CountFrequencies(draws, 0, 2, false);
    // The reversed ends come back as first 0, last 2 and cover the same draws as the forward
    // range.
    const FrequencyCounts backward = CountFrequencies(draws, 2, 0, false);
    QCOMPARE(backward.first, 0);
    QCOMPARE(backward.last, 2);
    for (int i = 0; i < 33; ++i)
        QCOMPARE(backward.RedCountRecords[i].Count, forward.RedCountRecords[i].Count);
    QCOMPARE(BuildProbabilityView(backward, false, draws).chart.title,
             QStringLiteral("第2003001—2003003期红球概率柱形图"));
    // Ends beyond the history are clamped.
    QCOMPARE(CountFrequencies(draws, -5, 99, false).drawCount(), 4);
}

void tst_probability::sortByCount()
{
    const std::vector<DrawRecord> draws = probabilityDraws();
    // With sorting on, records run from the highest count down: 1 has 4, 2 has 3 and 3 has 2.
    const FrequencyCounts counts = CountFrequencies(draws, 0, 3, true);
    QCOMPARE(counts.RedCountRecords[0].Number, 1);
    QCOMPARE(counts.RedCountRecords[0].Count, 4);
    QCOMPARE(counts.RedCountRecords[1].Number, 2);
    QCOMPARE(counts.RedCountRecords[1].Count, 3);
    QCOMPARE(counts.RedCountRecords[2].Number, 3);
    QCOMPARE(counts.RedCountRecords[2].Count, 2);
    for (int i = 0; i < 32; ++i)
        QVERIFY(counts.RedCountRecords[i].Count >= counts.RedCountRecords[i + 1].Count);
    QCOMPARE(counts.BlueCountRecords[0].Number, 7);
    QCOMPARE(counts.BlueCountRecords[0].Count, 2);
    const ProbabilityView view = BuildProbabilityView(counts, false, draws);
    // The view and chart follow the sorted order, so the first number column is 1 and its bar has
    // height 4.
    QCOMPARE(view.rows[0][1], QStringLiteral("1"));
    QCOMPARE(view.chart.series[0].points[0].label, QStringLiteral("1"));
    QCOMPARE(view.chart.series[0].points[0].y, 4.0);
}

void tst_probability::equalCountsKeepNaturalOrder()
{
    std::vector<DrawRecord> draws;
    for (int k = 0; k < 11; ++k) {
        // Draw k holds reds 3k+1 to 3k+6 wrapped past 33, so draw 10 is 31 32 33 1 2 3. The
        // windows overlap by three, which puts each red in exactly two draws.
        const int a = 3 * k + 1;
        draws.push_back({2003001 + k, a, a + 1, a + 2, (a + 3 - 1) % 33 + 1, (a + 4 - 1) % 33 + 1, (a + 5 - 1) % 33 + 1,
                         k % 16 + 1});
    }
    // Every red twice over the 11 draws.
    const FrequencyCounts counts = CountFrequencies(draws, 0, 10, true);
    // With every count tied, the test requires sorted records to stay in ascending number order.
    for (int i = 0; i < 33; ++i) {
        QCOMPARE(counts.RedCountRecords[i].Count, 2);
        QCOMPARE(counts.RedCountRecords[i].Number, i + 1);
    }
}

void tst_probability::blueView()
{
    const std::vector<DrawRecord> draws = probabilityDraws();
    const FrequencyCounts counts = CountFrequencies(draws, 0, 3, false);
    const ProbabilityView view = BuildProbabilityView(counts, true, draws);
    QCOMPARE(view.columnCount(), 17);
    QCOMPARE(view.chart.title, QStringLiteral("第2003001—2003004期蓝球概率柱形图"));
    QCOMPARE(view.rows[1][7], QStringLiteral("2"));
    // Over all four draws, blue 7 counts 2 of 4 (50.0) and blue 3 counts 1 of 4 (25.0).
    QCOMPARE(view.rows[2][7], QStringLiteral("50.0"));
    QCOMPARE(view.rows[2][3], QStringLiteral("25.0"));
    for (int p = 1; p <= 16; ++p)
        QCOMPARE(view.columnColors[p], p <= 8 ? 0xD3FAE7 : 0xB0F4C8);
}

void tst_probability::statusText()
{
    QCOMPARE(FrequencyStatusText(30), QStringLiteral("提示:被选中参与统计的开奖记录有30条!"));
}

void tst_probability::realHistorySharesAddUp_data()
{
    QTest::addColumn<bool>("blue");
    // Runs the same check once for reds and once for blues.
    QTest::newRow("reds") << false;
    QTest::newRow("blues") << true;
}

void tst_probability::realHistorySharesAddUp()
{
    QFETCH(bool, blue);
    const std::vector<DrawRecord> draws = loadRealDraws();
    QCOMPARE(draws.size(), std::size_t(3493));
    // Takes the whole history with sorting on; the sums below do not depend on column order.
    const FrequencyCounts counts = CountFrequencies(draws, 0, int(draws.size()) - 1, true);
    const ProbabilityView view = BuildProbabilityView(counts, blue, draws);
    int total = 0;
    double shares = 0;
    // Column 0 holds the labels, so the numbers start at column 1.
    for (int p = 1; p < view.columnCount(); ++p) {
        total += view.rows[1][p].toInt();
        shares += view.rows[2][p].toDouble();
    }
    // Each draw contributes six reds and one blue.
    QCOMPARE(total, blue ? 3493 : 6 * 3493);
    // Each share is rounded to 0.1, so the sum lies within half a tenth per number of 100.
    QVERIFY(qAbs(shares - 100.0) <= 0.05 * (view.columnCount() - 1));
}

TAVRIN_TEST_MAIN(tst_probability)
#include "tst_probability.moc"
