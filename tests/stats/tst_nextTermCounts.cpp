/*
 * Checks the follower statistics for one drawn number: countFollowers tallies which red and blue
 * numbers appear in the draw after each draw that holds the number, firstIndexAtOrAfter maps a
 * period to a draw index, and followerStatsText and NextTermTexts turn the counts into displayed
 * text. Every case runs against the six shared draws from nextTermDraws or an empty list, so each
 * expected number follows from that fixed history. Each data-driven slot pairs with its _data
 * method through column names that QTEST reads back.
 */
#include "platform/Rounding.h"
#include "stats/nextTerm/nextTermCounts.h"
#include "tests/stats/nextTermDraws.h"
#include "tests/support/TestMain.h"

#include <QRegularExpression>
#include <QTest>

class tst_nextTermCounts : public QObject
{
    Q_OBJECT

private slots:
    void counts_data();
    void counts();
    void sums();
    void startPeriods_data();
    void startPeriods();
    void statisticsText();
    void texts();
};

void tst_nextTermCounts::counts_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("red7");  // RedFollow[7]
    QTest::addColumn<int>("blue7"); // BlueFollow[7]

    // Over indices 0 to 5, red 7 sits in four draws that have a next draw, so Count is 4; the next
    // two rows show the range is ordered and clamped before counting.
    QTest::newRow("red 7, whole range") << 7 << RedKind << 0 << 5 << 4 << 3 << 2;
    QTest::newRow("start after end counts the same range") << 7 << RedKind << 5 << 0 << 4 << 3 << 2;
    QTest::newRow("end beyond the list is the last draw") << 7 << RedKind << 0 << 99 << 4 << 3 << 2;
    // With end 4 the draw at index 4 only serves as a follower, so its red 7, whose follower is
    // 2020005, is no longer counted and Count falls from 4 to 3.
    QTest::newRow("the end draw is only a follower") << 7 << RedKind << 0 << 4 << 3 << 2 << 1;
    QTest::newRow("only in the end draw") << 31 << RedKind << 0 << 4 << 0 << 0 << 0;
    QTest::newRow("start = end") << 7 << RedKind << 2 << 2 << 0 << 0 << 0;
    QTest::newRow("blue 7") << 7 << BlueKind << 0 << 5 << 2 << 1 << 0;
    // 34 and 17 lie just past the 33 red and 16 blue slots the text shows, so they match nothing.
    QTest::newRow("red 34 fits no kind") << 34 << RedKind << 0 << 5 << 0 << 0 << 0;
    QTest::newRow("blue 17 fits no kind") << 17 << BlueKind << 0 << 5 << 0 << 0 << 0;
    // A kind that is neither RedKind nor BlueKind yields all zeros.
    QTest::newRow("another kind") << 7 << 5 << 0 << 5 << 0 << 0 << 0;
}

void tst_nextTermCounts::counts()
{
    QFETCH(int, number);
    QFETCH(int, kind);
    QFETCH(int, start);
    QFETCH(int, end);
    const FollowerCounts c = countFollowers(nextTermDraws(), number, kind, start, end);
    QTEST(c.Count, "count");
    QTEST(c.RedFollow[7], "red7");
    QTEST(c.BlueFollow[7], "blue7");
    // Each counted follower draw adds its six reds and its one blue, so the follow arrays must sum
    // to Count × 6 and Count in every row.
    int reds = 0;
    for (int f : c.RedFollow)
        reds += f;
    int blues = 0;
    for (int f : c.BlueFollow)
        blues += f;
    QCOMPARE(reds, c.Count * 6);
    QCOMPARE(blues, c.Count);
}

// Red 7 over the six draws: the followers are 2019152, 2020002, 2020003 and 2020005.
void tst_nextTermCounts::sums()
{
    // The four followers hold 24 reds, and each split below divides those 24: 13 + 11, 18 + 6, 16
    // + 5 + 3 and the ten tail counts.
    const FollowerCounts c = countFollowers(nextTermDraws(), 7, RedKind, 0, 5);
    QCOMPARE(c.OddCount, 13);
    QCOMPARE(c.EvenCount, 11);
    QCOMPARE(c.SmallCount, 18);
    QCOMPARE(c.BigCount, 6);
    QCOMPARE(c.Zone1Count, 16);
    QCOMPARE(c.Zone2Count, 5);
    QCOMPARE(c.Zone3Count, 3);
    const std::array<int, 10> tails{4, 2, 4, 3, 1, 2, 1, 4, 1, 2};
    QCOMPARE(c.TailFollow, tails);
    // An empty list with start and end 0 counts nothing.
    QCOMPARE(countFollowers({}, 7, RedKind, 0, 0).Count, 0);
}

void tst_nextTermCounts::startPeriods_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("index");
    QTest::newRow("stored") << 2020003 << 3;
    // A period before the first stored draw gives index 0.
    QTest::newRow("all: the history begins later") << 2003001 << 0;
    // 2020001 is not stored, so the next stored period, 2020002 at index 2, is taken.
    QTest::newRow("a year without its 001") << 2020001 << 2;
    // Past the last stored period the last index, 5, comes back; only an empty list gives -1.
    QTest::newRow("a year not begun yet: the latest") << 2021001 << 5;
}

void tst_nextTermCounts::startPeriods()
{
    QFETCH(int, period);
    QTEST(firstIndexAtOrAfter(nextTermDraws(), period), "index");
    QCOMPARE(firstIndexAtOrAfter({}, period), -1);
}

void tst_nextTermCounts::statisticsText()
{
    const FollowerCounts c = countFollowers(nextTermDraws(), 7, RedKind, 0, 5);
    const QStringList lines = followerStatsText(c).split(QStringLiteral("\r\n"));
    // Sections: red header plus 11 rows of three for 33 reds, blank plus blue header, 6 rows for
    // 16 blues, blank plus header, 3 parameter rows, blank plus header, 4 tail rows.
    QCOMPARE(lines.size(), 1 + 11 + 2 + 6 + 2 + 3 + 2 + 4);
    QCOMPARE(lines[0], QStringLiteral("★.红球："));
    // Reds share Count × 6 = 24.
    QCOMPARE(lines[1], QStringLiteral("[01],出现：1\t占0.042\t[02],出现：1\t占0.042\t[03],出现：2\t占0.083\t"));
    // Red 7 followed 3 of 24 times: 3 / 24 = 0.125.
    QCOMPARE(lines[3], QStringLiteral("[07],出现：3\t占0.125\t[08],出现：1\t占0.042\t[09],出现：2\t占0.083\t"));
    QCOMPARE(lines[12], QString());
    QCOMPARE(lines[13], QStringLiteral("★.蓝球："));
    // Blues share Count = 4; the last line holds only the 16th.
    QCOMPARE(lines[14], QStringLiteral("[01],出现：1\t占0.250\t[02],出现：1\t占0.250\t[03],出现：0\t占0.000\t"));
    QCOMPARE(lines[19], QStringLiteral("[16],出现：0\t占0.000\t"));
    QCOMPARE(lines[21], QStringLiteral("★.参数："));
    // The parameter shares use the same divisor of 24: 6 / 24 = 0.250 and 18 / 24 = 0.750.
    QCOMPARE(lines[22], QStringLiteral("大号出现：6\t占0.250\t小号出现：18\t占0.750\t"));
    QCOMPARE(lines[23], QStringLiteral("奇数出现：13\t占0.542\t偶数出现：11\t占0.458\t"));
    QCOMPARE(lines[24], QStringLiteral("一区出现：16\t占0.667\t二区出现：5\t占0.208\t三区出现：3\t占0.125\t"));
    QCOMPARE(lines[26], QStringLiteral("★.尾数："));
    QCOMPARE(lines[27], QStringLiteral("尾数[0]：4\t占0.167\t尾数[1]：2\t占0.083\t尾数[2]：4\t占0.167\t"));
    QCOMPARE(lines[30], QStringLiteral("尾数[9]：2\t占0.083\t"));

    // The red shares add up to 1.000 up to rounding.
    double sum = 0;
    const QRegularExpression share(QStringLiteral("占([0-9.]+)"));
    for (int i = 1; i <= 11; ++i) {
        for (const QRegularExpressionMatch& m : share.globalMatch(lines[i]))
            sum += m.captured(1).toDouble();
    }
    // Each of the 33 printed red shares is off by at most 0.0005 after rounding to three places,
    // which bounds the total drift from 1.
    QVERIFY(qAbs(sum - 1.0) <= 0.0005 * 33);
}

void tst_nextTermCounts::texts()
{
    QCOMPARE(NextTermTexts::title(7, RedKind), QStringLiteral("在红球出现7时,下期各号码出现的频率"));
    QCOMPARE(NextTermTexts::title(7, BlueKind), QStringLiteral("在蓝球出现7时,下期各号码出现的频率"));
    QCOMPARE(NextTermTexts::caption(7, 4), QStringLiteral("智能统计 - [7]共出现4次"));
    QCOMPARE(NextTermTexts::noOccurrenceWarning(2020005, 2020005, 7),
             QStringLiteral("从第2020005期到第2020005期，7才出现一次!"));
    QCOMPARE(followerRatio(1, 8), QStringLiteral("0.125"));
    // 1 / 16 = 0.0625 exactly, and the half at the fourth place goes up to 0.063.
    QCOMPARE(followerRatio(1, 16), QStringLiteral("0.063")); // halves away from zero
    // A zero divisor prints 0.000 instead of dividing.
    QCOMPARE(followerRatio(3, 0), QStringLiteral("0.000"));
    QCOMPARE(followerRatio(7, 7), QStringLiteral("1.000"));
    // The same text as the "0.000" format of the quotient, for every count up to its divisor.
    for (int divisor = 1; divisor <= 600; ++divisor) {
        for (int count = 0; count <= divisor; ++count) {
            // formatFixed serves as the reference, so the ratio text must agree with it for all
            // 180,900 pairs.
            if (followerRatio(count, divisor) != formatFixed(double(count) / divisor, 3))
                QFAIL(qPrintable(QStringLiteral("%1 / %2").arg(count).arg(divisor)));
        }
    }
}

TAVRIN_TEST_APPLESS_MAIN(tst_nextTermCounts)
#include "tst_nextTermCounts.moc"
