/*
 * Checks nextTermReport, which builds the multi-line next-draw report for the numbers of one
 * chosen draw, and nextTermLastNStart, which picks the first row of a last-N range. The report is
 * read both through its CRLF-separated text and through NextTermRedStats and NextTermBlueStats,
 * whose entries carry Number, Count and Ratio. Most cases use the six shared draws from
 * nextTermDraws; one builds a two-draw list so every count and the sort order can be worked out by
 * hand.
 */
#include "stats/nextTerm/nextTermCounts.h"
#include "stats/nextTerm/nextTermReport.h"
#include "tests/stats/nextTermDraws.h"
#include "tests/support/TestMain.h"

#include <QTest>

class tst_nextTermReport : public QObject
{
    Q_OBJECT

private slots:
    void wholeRange();
    void equalCountsInExchangeOrder();
    void nothingCounted();
    void lastNStart_data();
    void lastNStart();
    void yearBeforeItsFirstDraw();
};

namespace {

QStringList linesOf(const NextTermReport& report)
{
    // Report lines are joined with CRLF, so splitting on it yields the indexed lines the tests
    // compare.
    return report.text.split(QStringLiteral("\r\n"));
}

// Six reds then the blue; red 7 and blue 7 are looked up separately, which is why the header shows
// [7]4 for the red and [7]2 for the blue.
constexpr std::array<int, 7> LatestNumbers{1, 3, 5, 7, 9, 11, 7}; // 2020005

} // namespace

void tst_nextTermReport::wholeRange()
{
    // Index 5 is the shown draw and 0 the start, so every earlier draw is searched.
    const NextTermReport r = nextTermReport(nextTermDraws(), LatestNumbers, 5, 0);
    const QStringList lines = linesOf(r);
    QCOMPARE(lines.size(), 35);
    // The sum after "=" leaves the blue out; Total, the divisor of the shares, holds it: 10 + 2.
    QCOMPARE(lines[0], QStringLiteral("截止到第2020005期  红球：[1]1+[3]2+[5]1+[7]4+[9]1+[11]1=10  蓝球：[7]2"));
    QCOMPARE(lines[1], QString(66, QLatin1Char('=')));
    QCOMPARE(lines[2], QStringLiteral("※下期红球概率："));
    QCOMPARE(lines[34], QStringLiteral("统计起始：2019151\t截止：2020005"));
    int reds = 0;
    double redShares = 0;
    for (std::size_t i = 0; i < r.NextTermRedStats.size(); ++i) {
        reds += r.NextTermRedStats[i].Count;
        redShares += r.NextTermRedStats[i].Ratio;
        if (i > 0)
            QVERIFY(r.NextTermRedStats[i - 1].Count >= r.NextTermRedStats[i].Count);
    }
    int blues = 0;
    double blueShares = 0;
    for (const NextTermStat& s : r.NextTermBlueStats) {
        blues += s.Count;
        blueShares += s.Ratio;
    }
    // Each of the 12 occurrences adds the six reds and the blue of its follower, giving 72 red
    // hits and 12 blue ones.
    QCOMPARE(reds, 12 * 6);
    QCOMPARE(blues, 12);
    QVERIFY(qAbs(redShares - 1.0) < 1e-9);
    QVERIFY(qAbs(blueShares - 1.0) < 1e-9);
}

// Two draws: each number of the first is followed by 10 … 15 and blue 2 once. The exchanges move the
// numbers with a count to the front and leave the others out of number order.
void tst_nextTermReport::equalCountsInExchangeOrder()
{
    // Total is 7, six reds plus blue 1, and each points at the second draw, so reds 10 to 15 each
    // reach 7 of 42 hits (0.167) and blue 2 reaches 7 of 7 (1.000).
    const std::vector<DrawRecord> draws{{2021001, 1, 2, 3, 4, 5, 6, 1}, {2021002, 10, 11, 12, 13, 14, 15, 2}};
    const NextTermReport r = nextTermReport(draws, {1, 2, 3, 4, 5, 6, 1}, 1, 0);
    // Equal counts keep no number order: 7, 8, 9 come before 1 … 6, and 16 comes last; the test
    // pins this exact order.
    const std::array<int, 16> front{10, 11, 12, 13, 14, 15, 7, 8, 9, 1, 2, 3, 4, 5, 6, 16};
    for (std::size_t i = 0; i < front.size(); ++i)
        QCOMPARE(r.NextTermRedStats[i].Number, front[i]);
    QCOMPARE(r.NextTermBlueStats[0].Number, 2);
    QCOMPARE(r.NextTermBlueStats[1].Number, 1);
    const QStringList lines = linesOf(r);
    QCOMPARE(lines[0], QStringLiteral("截止到第2021002期  红球：[1]1+[2]1+[3]1+[4]1+[5]1+[6]1=6  蓝球：[1]1"));
    QCOMPARE(lines[3], QStringLiteral("○[10] 出现：7\t占0.167\t\t○[11] 出现：7\t占0.167\t\t○[12] 出现：7\t占0.167\t\t"));
    QCOMPARE(lines[5], QStringLiteral("○[07] 出现：0\t占0.000\t\t○[08] 出现：0\t占0.000\t\t○[09] 出现：0\t占0.000\t\t"));
    QCOMPARE(lines[15], QStringLiteral("※下期蓝球概率："));
    QCOMPARE(lines[16], QStringLiteral("●[02] 出现：7\t占1.000\t\t●[01] 出现：0\t占0.000\t\t●[03] 出现：0\t占0.000\t\t"));
    QCOMPARE(lines[21], QStringLiteral("●[16] 出现：0\t占0.000\t\t"));
    QCOMPARE(lines[23], QStringLiteral("※尾数情况："));
    QCOMPARE(lines[24], QStringLiteral("◆[0] 出现：7\t占0.167\t\t◆[1] 出现：7\t占0.167\t\t◆[2] 出现：7\t占0.167\t\t"));
    QCOMPARE(lines[27], QStringLiteral("◆[9] 出现：0\t占0.000\t\t"));
    QCOMPARE(lines[29], QStringLiteral("※其它统计情况："));
    // The zones split 42 as 14 + 28, that is two follower numbers × 7 and four × 7; odd and even
    // take three numbers each, 21 apiece.
    QCOMPARE(lines[30], QStringLiteral("☆大号：0\t占0.000\t\t★一区分布：14\t占0.333\t\t◇奇数：21\t占0.500"));
    QCOMPARE(lines[31], QStringLiteral("☆小号：42\t占1.000\t\t★二区分布：28\t占0.667\t\t◇偶数：21\t占0.500"));
    // The third zone row has no size or parity column, so four tabs pad it under the zone column.
    QCOMPARE(lines[32], QStringLiteral("\t\t\t\t★三区分布：0\t占0.000"));
    QCOMPARE(lines[33], QString());
}

void tst_nextTermReport::nothingCounted()
{
    // With start equal to the shown index no draw is searched, so every count and ratio is 0 and
    // the stats stay in number order 1 to 33.
    const NextTermReport r = nextTermReport(nextTermDraws(), LatestNumbers, 5, 5);
    const QStringList lines = linesOf(r);
    QCOMPARE(lines[0], QStringLiteral("截止到第2020005期  红球：[1]0+[3]0+[5]0+[7]0+[9]0+[11]0=0  蓝球：[7]0"));
    QCOMPARE(lines[3], QStringLiteral("○[01] 出现：0\t占0.000\t\t○[02] 出现：0\t占0.000\t\t○[03] 出现：0\t占0.000\t\t"));
    QCOMPARE(lines[24], QStringLiteral("◆[0] 出现：0\t占0.000\t\t◆[1] 出现：0\t占0.000\t\t◆[2] 出现：0\t占0.000\t\t"));
    QCOMPARE(lines[30], QStringLiteral("☆大号：0\t占0.000\t\t★一区分布：0\t占0.000\t\t◇奇数：0\t占0.000"));
    for (std::size_t i = 0; i < r.NextTermRedStats.size(); ++i) {
        QCOMPARE(r.NextTermRedStats[i].Number, int(i) + 1);
        QCOMPARE(r.NextTermRedStats[i].Ratio, 0.0);
    }
}

void tst_nextTermReport::lastNStart_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("start");
    QTest::newRow("line below N") << 4 << 5 << 0;
    QTest::newRow("line N") << 5 << 5 << 0;
    // Rows at or below N start at 0; above it the start is line − N + 1, so 6 with N = 5 gives 2
    // and 3492 with N = 100 gives 3393.
    QTest::newRow("line N + 1") << 6 << 5 << 2;
    QTest::newRow("far down") << 3492 << 100 << 3393;
}

void tst_nextTermReport::lastNStart()
{
    QFETCH(int, line);
    QFETCH(int, n);
    QTEST(nextTermLastNStart(line, n), "start");
}

// 全年 on a clock in 2021, before its first draw is stored: the start is the latest draw, and the range runs
// from the shown draw to it whichever comes first.
void tst_nextTermReport::yearBeforeItsFirstDraw()
{
    const std::vector<DrawRecord> draws = nextTermDraws();
    // yearStartPeriod(2021) lies past every stored period, so firstIndexAtOrAfter falls back to
    // the latest index.
    const int start = firstIndexAtOrAfter(draws, yearStartPeriod(2021));
    QCOMPARE(start, 5);
    // Start and shown index are both 5, so nothing is counted and the footer shows the same period
    // twice.
    const NextTermReport latest = nextTermReport(draws, LatestNumbers, 5, start);
    QVERIFY(latest.text.endsWith(QStringLiteral("统计起始：2020005\t截止：2020005")));
    QVERIFY(latest.text.startsWith(QStringLiteral("截止到第2020005期  红球：[1]0+")));
    // Shown index 2 sits before start 5, yet counts still come out, and the footer prints the
    // start period before the shown one as passed.
    const NextTermReport older = nextTermReport(draws, {3, 7, 9, 17, 22, 30, 7}, 2, start);
    QVERIFY(older.text.startsWith(QStringLiteral("截止到第2020002期  红球：[3]1+[7]2+[9]1+[17]1+[22]1+[30]1=7  蓝球：[7]1")));
    QVERIFY(older.text.endsWith(QStringLiteral("统计起始：2020005\t截止：2020002")));
}

TAVRIN_TEST_APPLESS_MAIN(tst_nextTermReport)
#include "tst_nextTermReport.moc"
