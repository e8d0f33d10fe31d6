/*
 * Checks ResolveRangeShortcut, which turns a shortcut tag and a chosen end index into start and
 * end indices over a list of period numbers. A count tag takes that many draws ending at the
 * chosen index, cut at index 0. RangeTagYear widens the range to every draw in the chosen draw's
 * year, and RangeTagAll or an unknown tag takes the whole list. An end of -1 stands for the last
 * draw, and an empty list yields an invalid range.
 */
#include "analysis/rangeShortcut.h"
#include "tests/support/TestMain.h"

#include <QTest>

class tst_rangeShortcut : public QObject
{
    Q_OBJECT

private slots:
    void resolve_data();
    void resolve();
    void noDraws();
    void drawRecords();
};

namespace {

// 2019 without its 001, a whole 2020, 2021 missing its 001, and the latest year 2022.
const QList<int> Years{2019150, 2019151, 2019152, 2020001, 2020002, 2020003,
                       2020004, 2020005, 2021002, 2021003, 2022001, 2022002};

// Sixty consecutive periods within one year, so only the count tags change the result.
QList<int> sixty()
{
    QList<int> periods;
    for (int i = 1; i <= 60; ++i)
        periods << 2010000 + i;
    return periods;
}

} // namespace

void tst_rangeShortcut::resolve_data()
{
    QTest::addColumn<QList<int>>("periods");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("expectedStart");
    QTest::addColumn<int>("expectedEnd");

    QTest::newRow("10 at index 4") << Years << 10 << 4 << 0 << 4;
    QTest::newRow("100 at draw 40") << sixty() << 100 << 40 << 0 << 40;
    // Thirty draws ending at index 40 start at 40 - 29 = 11.
    QTest::newRow("30 at draw 40") << sixty() << 30 << 40 << 11 << 40;
    QTest::newRow("20 ending at the first") << sixty() << 20 << 0 << 0 << 0;
    QTest::newRow("50 up to the last") << sixty() << 50 << 59 << 10 << 59;
    // Index 5 is 2020003, and 2020 spans indices 3 to 7, so the end also moves forward to 7.
    QTest::newRow("year in the past") << Years << RangeTagYear << 5 << 3 << 7;
    QTest::newRow("year from its first draw") << Years << RangeTagYear << 3 << 3 << 7;
    QTest::newRow("latest year") << Years << RangeTagYear << 10 << 10 << 11;
    QTest::newRow("first year without 001") << Years << RangeTagYear << 1 << 0 << 2;
    // Index 9 is 2021003; the year starts at 2021002 (index 8) because no 2021001 exists.
    QTest::newRow("year missing 001") << Years << RangeTagYear << 9 << 8 << 9;
    QTest::newRow("all") << Years << RangeTagAll << 4 << 0 << 11;
    QTest::newRow("all when already all") << Years << RangeTagAll << 11 << 0 << 11;
    QTest::newRow("5 at index 6") << Years << 5 << 6 << 2 << 6;
    QTest::newRow("an unknown tag means all") << Years << 7 << 4 << 0 << 11;
    // End -1 counts back from the last index, 11, so 10 draws start at 11 - 9 = 2.
    QTest::newRow("no end chosen counts the last") << Years << 10 << -1 << 2 << 11;
}

void tst_rangeShortcut::resolve()
{
    QFETCH(QList<int>, periods);
    QFETCH(int, tag);
    QFETCH(int, end);
    QFETCH(int, expectedStart);
    QFETCH(int, expectedEnd);
    const std::vector<int> list(periods.begin(), periods.end());
    const DrawRange range = ResolveRangeShortcut(tag, end, list);
    QCOMPARE(range.start, expectedStart);
    QCOMPARE(range.end, expectedEnd);
    QVERIFY(range.valid());
}

void tst_rangeShortcut::noDraws()
{
    for (int tag : {10, 100, RangeTagYear, RangeTagAll}) {
        const DrawRange range = ResolveRangeShortcut(tag, 0, std::span<const int>());
        QVERIFY(!range.valid());
    }
}

void tst_rangeShortcut::drawRecords()
{
    std::vector<DrawRecord> draws;
    for (int period : Years)
        draws.push_back({period, 1, 2, 3, 4, 5, 6, 7});
    // The DrawRecord overload takes the periods from the records and resolves the range the same
    // way as the integer list.
    const DrawRange range = ResolveRangeShortcut(RangeTagYear, 9, draws);
    QCOMPARE(range.start, 8);
    QCOMPARE(range.end, 9);
}

TAVRIN_TEST_GUILESS_MAIN(tst_rangeShortcut)
#include "tst_rangeShortcut.moc"
