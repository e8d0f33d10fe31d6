/*
 * Checks the number-distribution helpers. BuildRedColumnOrder arranges the 33 red columns by a
 * fixed rule, a typed list, a loaded zone scheme or the history's omissions and counts, and
 * reports failures as message texts plus a status. RedColumnBands and BlueColumnBands give each
 * column one of two alternating zone colours, and the cell and summary functions fill the grid
 * from a DrawHistoryData. Most tests run on a ten-draw history built so that a few numbers have
 * records easy to count by hand. One test repeats the sums on the real history.
 */
#include "analysis/distribution.h"

#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"

#include <QTest>

#include <algorithm>
#include <numeric>

using Order = QList<int>;

class tst_distribution : public QObject
{
    Q_OBJECT

private slots:
    void fixedOrders_data();
    void fixedOrders();
    void customOrder_data();
    void customOrder();
    void schemeOrder_data();
    void schemeOrder();
    void historyOrders();
    void redBands_data();
    void redBands();
    void schemeBandsFollowNumbers();
    void blueBands();
    void drawCells();
    void summaries_data();
    void summaries();
    void realHistory();
};

namespace {

// Column orders are 1-based with an unused slot 0, which is dropped here.
Order columnsOf(const RedColumnOrder& order)
{
    return Order(order.begin() + 1, order.end());
}

// Produces first, first + step, and so on up to last inclusive; it is empty when first > last.
Order range(int first, int last, int step = 1)
{
    Order list;
    for (int n = first; n <= last; n += step)
        list.append(n);
    return list;
}

DrawRecord sortedDraw(int period, std::array<int, 6> reds, int blue)
{
    // The reds are sorted before the record is built, since the replacements in tenDraws can put a
    // small number after larger ones.
    std::sort(reds.begin(), reds.end());
    return {period, reds[0], reds[1], reds[2], reds[3], reds[4], reds[5], blue};
}

// Ten draws: red 1 only in draw 0, red 2 in draws 3 and 8, red 33 never; blue k + 1 in draw k.
DrawHistoryData tenDraws()
{
    std::vector<DrawRecord> draws;
    for (int k = 0; k < 10; ++k) {
        // Red 10 + k appears only in draw k, red 20 + k % 5 cycles through 20 … 24, and reds 26 …
        // 29 are in every draw unless replaced.
        std::array<int, 6> reds{10 + k, 20 + k % 5, 26, 27, 28, 29};
        if (k == 0)
            reds[1] = 1;
        if (k == 3 || k == 8)
            reds[3] = 2;
        draws.push_back(sortedDraw(2003001 + k, reds, k + 1));
    }
    return DrawHistoryData::build(draws);
}

ComAreaFilter scheme(const QStringList& zones)
{
    ComAreaFilter s;
    s.Name = QStringLiteral("方案");
    // One zone per text, with aNo indexing zones from 0.
    s.aCount = static_cast<int>(zones.size());
    for (int z = 0; z < zones.size(); ++z)
        s.aNo[z] = zones[z];
    return s;
}

} // namespace

void tst_distribution::fixedOrders_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<Order>("columns");
    QTest::newRow("自然") << 0 << range(1, 33);
    QTest::newRow("偶奇") << 1 << range(2, 32, 2) + range(1, 33, 2);
    QTest::newRow("质合") << 2 << Order{2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 1,  4,  6,  8,  9, 10,
                                        12, 14, 15, 16, 18, 20, 21, 22, 24, 25, 26, 27, 28, 30, 32, 33};
    QTest::newRow("012路") << 3 << range(3, 33, 3) + range(1, 31, 3) + range(2, 32, 3);
}

void tst_distribution::fixedOrders()
{
    QFETCH(int, order);
    QFETCH(Order, columns);
    // The fixed orders need no history, text or scheme.
    const RedOrderResult result = BuildRedColumnOrder(order, DrawHistoryData(), QString(), nullptr);
    QVERIFY(result.ok);
    QVERIFY(result.messages.isEmpty());
    QCOMPARE(columnsOf(result.order), columns);
    Order sorted = columns;
    std::sort(sorted.begin(), sorted.end());
    // Each fixed order must be a permutation of 1 … 33.
    QCOMPARE(sorted, range(1, 33));
}

void tst_distribution::customOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("status");
    QString reversed;
    // Numbers run from 33 down to 1, separated in turn by commas and ' - ', with blanks around
    // them; the order is taken as written.
    for (int n = 33; n >= 1; --n)
        reversed += QString::number(n) + (n % 3 ? QStringLiteral(",") : QStringLiteral(" - "));
    QTest::newRow("all 33 in any order") << QStringLiteral("  ") + reversed + QStringLiteral(" ") << true
                                         << QStringList() << QString();
    QTest::newRow("empty") << QString() << false << QStringList{CustomOrderCountMessage} << CustomOrderCountStatus;
    // The list ends in 34 instead of 33 and yields the count message, not a missing-number
    // message.
    QTest::newRow("32 numbers") << QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 "
                                                  "26 27 28 29 30 31 32 34")
                                << false << QStringList{CustomOrderCountMessage} << CustomOrderCountStatus;
    QString twice;
    for (int n = 1; n <= 33; ++n)
        twice += QString::number(n == 8 ? 7 : n) + QLatin1Char(' ');
    // The repeated 7 is not reported itself; only the missing 8 is.
    QTest::newRow("7 twice, 8 missing") << twice << false << QStringList{QStringLiteral("自定义列表中未找到号码：8")}
                                        << QStringLiteral("自定义列表中未找到号码：8");
    QString twoMissing = twice;
    // Replacing 20 with 21 leaves 20 missing as well. Each missing number gets its own message in
    // ascending order, and the status shows the last one.
    twoMissing.replace(QStringLiteral("20 "), QStringLiteral("21 "));
    QTest::newRow("one box per missing number")
        << twoMissing << false
        << QStringList{QStringLiteral("自定义列表中未找到号码：8"), QStringLiteral("自定义列表中未找到号码：20")}
        << QStringLiteral("自定义列表中未找到号码：20");
}

void tst_distribution::customOrder()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QStringList, messages);
    QFETCH(QString, status);
    const RedOrderResult result = BuildRedColumnOrder(int(RedOrder::Custom), DrawHistoryData(), text, nullptr);
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.messages, messages);
    QCOMPARE(result.status, status);
    if (ok) {
        // The reversed list puts 33 in column 1 and 1 in column 33.
        QCOMPARE(result.order[1], 33);
        QCOMPARE(result.order[33], 1);
    }
}

void tst_distribution::schemeOrder_data()
{
    QTest::addColumn<QStringList>("zones");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<Order>("columns");
    QStringList halves{QStringLiteral("18 17 16 15 14 13 12 11 10 9 8 7 6 5 4 3 2 1"),
                       QStringLiteral("19,20,21,22,23,24,25,26,27,28,29,30,31,32,33")};
    // Expected order: 18 down to 1 from the first zone, then 19 … 33.
    Order expected = range(1, 18);
    std::reverse(expected.begin(), expected.end());
    expected += range(19, 33);
    QTest::newRow("complete") << halves << true << true << expected;
    QStringList overlapping = halves;
    overlapping.prepend(QStringLiteral("33 1"));
    // The zone '33 1' is put in front, so 33 and 1 take columns 1 and 2 and their later copies are
    // dropped.
    Order first = Order{33, 1} + expected;
    first.removeAt(first.lastIndexOf(1));
    first.removeAt(first.lastIndexOf(33));
    QTest::newRow("numbers placed once, first zone wins") << overlapping << true << true << first;
    // A scheme whose zones do not cover all 33 numbers fails with the same message as a missing
    // scheme.
    QTest::newRow("incomplete") << QStringList{QStringLiteral("1-10")} << true << false << Order();
    QTest::newRow("no scheme loaded") << QStringList() << false << false << Order();
}

void tst_distribution::schemeOrder()
{
    QFETCH(QStringList, zones);
    QFETCH(bool, present);
    QFETCH(bool, ok);
    QFETCH(Order, columns);
    const ComAreaFilter areas = scheme(zones);
    const RedOrderResult result =
        BuildRedColumnOrder(int(RedOrder::Scheme), DrawHistoryData(), QString(), present ? &areas : nullptr);
    QCOMPARE(result.ok, ok);
    if (ok) {
        QVERIFY(result.messages.isEmpty());
        QCOMPARE(columnsOf(result.order), columns);
    } else {
        QCOMPARE(result.messages, QStringList{SchemeOrderMessage});
    }
}

void tst_distribution::historyOrders()
{
    const DrawHistoryData history = tenDraws();
    // The last omission row holds red n's current omission at index n and its draw count at index
    // 33 + n.
    const auto& last = history.OmissionTable.back();
    const RedOrderResult omission = BuildRedColumnOrder(int(RedOrder::Omission), history, QString(), nullptr);
    QVERIFY(omission.ok);
    const RedOrderResult count = BuildRedColumnOrder(int(RedOrder::Count), history, QString(), nullptr);
    QVERIFY(count.ok);
    for (int j = 1; j < 33; ++j) {
        // The omission order never decreases along the columns, and the count order never
        // increases.
        QVERIFY(last[omission.order[j]] <= last[omission.order[j + 1]]);
        QVERIFY(last[33 + count.order[j]] >= last[33 + count.order[j + 1]]);
    }
    // 26, 28 and 29 are in all ten draws, 27 in eight.
    Order top(count.order.begin() + 1, count.order.begin() + 4);
    std::sort(top.begin(), top.end());
    QCOMPARE(top, (Order{26, 28, 29}));
    QCOMPARE(count.order[4], 27);
    // Never drawn: 3 … 9, 30 … 33 share the largest omission and stand last, in the order the swaps leave.
    QCOMPARE(last[omission.order[33]], 10);
    Order sorted = columnsOf(omission.order);
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(sorted, range(1, 33));
}

void tst_distribution::redBands_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("zones");
    QTest::addColumn<Order>("secondColour"); // the columns of colour 2
    // Zones are consecutive blocks of columns, coloured 1, 2, 1 and so on; three zones give 1-11,
    // 12-22 and 23-33.
    QTest::newRow("3 zones") << 0 << 3 << range(12, 22);
    QTest::newRow("2 zones") << 0 << 2 << range(17, 33);
    // With four zones, colour 2 falls on the second and fourth blocks, 9-16 and 25-33.
    QTest::newRow("4 zones") << 0 << 4 << range(9, 16) + range(25, 33);
    // Under order 1 the bands follow column positions, not the numbers in them, so they match the
    // natural order's bands.
    QTest::newRow("偶奇 bands by position") << 1 << 3 << range(12, 22);
    // Order 6 with 11 zones gives blocks of three columns, with every second block in colour 2.
    QTest::newRow("11 zones") << 6 << 11 << range(4, 6) + range(10, 12) + range(16, 18) + range(22, 24) + range(28, 30);
}

void tst_distribution::redBands()
{
    QFETCH(int, order);
    QFETCH(int, zones);
    QFETCH(Order, secondColour);
    const RedColumnOrder columns = BuildRedColumnOrder(order, tenDraws(), QString(), nullptr).order;
    const std::array<int, 34> bands = RedColumnBands(order, zones, columns, nullptr);
    for (int j = 1; j <= 33; ++j)
        QCOMPARE(bands[j], secondColour.contains(j) ? 2 : 1);
}

void tst_distribution::schemeBandsFollowNumbers()
{
    // The zones are the evens, the odds, then 1 and 2 again; numbers already placed stay in their
    // first zone.
    const ComAreaFilter areas =
        scheme({QStringLiteral("2 4 6 8 10 12 14 16 18 20 22 24 26 28 30 32"),
                QStringLiteral("1 3 5 7 9 11 13 15 17 19 21 23 25 27 29 31 33"), QStringLiteral("1 2")});
    const RedOrderResult result = BuildRedColumnOrder(int(RedOrder::Scheme), DrawHistoryData(), QString(), &areas);
    QVERIFY(result.ok);
    // The sixteen evens fill columns 1 … 16, so the first odd number, 1, lands in column 17.
    QCOMPARE(result.order[1], 2);
    QCOMPARE(result.order[17], 1);
    const std::array<int, 34> bands = RedColumnBands(int(RedOrder::Scheme), 3, result.order, &areas);
    // For a scheme, the colour follows the zone of the number shown: evens get colour 1 and odds
    // colour 2. The third zone adds no new number and changes no colour.
    for (int j = 1; j <= 33; ++j)
        QCOMPARE(bands[j], result.order[j] % 2 == 0 ? 1 : 2);
}

void tst_distribution::blueBands()
{
    const std::array<int, 17> two = BlueColumnBands(2);
    for (int j = 1; j <= 16; ++j)
        QCOMPARE(two[j], j <= 8 ? 1 : 2);
    // 16 in 3 zones: 1-5, 6-10, 11-16.
    QCOMPARE(BlueColumnBand(5, 3), 1);
    QCOMPARE(BlueColumnBand(6, 3), 2);
    QCOMPARE(BlueColumnBand(16, 3), 1);
}

void tst_distribution::drawCells()
{
    const DrawHistoryData history = tenDraws();
    QCOMPARE(DistributionRowCount(history), 16);
    // Row 1 shows draw 0, which holds red 1.
    DistributionCell cell = RedDistributionCell(history, 1, 1, true);
    QVERIFY(cell.drawn);
    QCOMPARE(cell.text, QStringLiteral("1"));
    // Red 1 was last drawn in draw 0, so at row 3 (draw 2) it has been missed twice and shows 2.
    cell = RedDistributionCell(history, 3, 1, true);
    QVERIFY(!cell.drawn);
    QCOMPARE(cell.text, QStringLiteral("2"));
    cell = RedDistributionCell(history, 3, 1, false);
    QVERIFY(!cell.drawn);
    QCOMPARE(cell.text, QString());
    // A drawn cell shows the number itself, here red 2 in draw 3.
    cell = RedDistributionCell(history, 4, 2, false);
    QVERIFY(cell.drawn);
    QCOMPARE(cell.text, QStringLiteral("2"));
    cell = BlueDistributionCell(history, 10, 10, true);
    QVERIFY(cell.drawn);
    QCOMPARE(cell.text, QStringLiteral("10"));
    // Blue 9 was drawn in draw 8, one draw before row 10's draw 9.
    QCOMPARE(BlueDistributionCell(history, 10, 9, true).text, QStringLiteral("1"));
    // Rows outside the draws and numbers outside the range give empty cells.
    QCOMPARE(RedDistributionCell(history, 11, 1, true).text, QString());
    QCOMPARE(RedDistributionCell(history, 1, 34, true).text, QString());
    // Without omission values a draw row shows only its six reds.
    for (int row = 1; row <= history.count(); ++row) {
        int shown = 0;
        for (int n = 1; n <= 33; ++n)
            shown += RedDistributionCell(history, row, n, false).text.isEmpty() ? 0 : 1;
        QCOMPARE(shown, 6);
    }
}

void tst_distribution::summaries_data()
{
    QTest::addColumn<bool>("blue");
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("texts");
    // The four texts are times drawn, largest gap, average gap and current omission. Red 1 was
    // drawn at draw 0 with no draws before it, then missed by the nine draws after.
    QTest::newRow("drawn only in the first draw")
        << false << 1
        << QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("9")};
    // Red 2 came at draws 3 and 8, so its gaps are 3 and 4: largest 4, average 3.5, with one draw
    // since.
    QTest::newRow("drawn in draws 3 and 8")
        << false << 2
        << QStringList{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("3.5"), QStringLiteral("1")};
    // A number never drawn shows its whole span, 10, as gap, average and current omission, with
    // the average written without decimals.
    QTest::newRow("never drawn") << false << 33
                                 << QStringList{QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("10"),
                                                QStringLiteral("10")};
    QTest::newRow("in every draw") << false << 26
                                   << QStringList{QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0.0"),
                                                  QStringLiteral("0")};
    QTest::newRow("blue of the first draw")
        << true << 1
        << QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("9")};
    // Blue 10 first comes in draw 9, after a gap of nine.
    QTest::newRow("blue of the last draw")
        << true << 10
        << QStringList{QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("9.0"), QStringLiteral("0")};
    QTest::newRow("blue never drawn") << true << 16
                                      << QStringList{QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("10"),
                                                     QStringLiteral("10")};
}

void tst_distribution::summaries()
{
    QFETCH(bool, blue);
    QFETCH(int, number);
    QFETCH(QStringList, texts);
    const DrawHistoryData history = tenDraws();
    const NumberSummary summary = blue ? BlueNumberSummary(history, number) : RedNumberSummary(history, number);
    const std::array<QString, 4> result = NumberSummaryTexts(summary);
    QCOMPARE(QStringList(result.begin(), result.end()), texts);
}

void tst_distribution::realHistory()
{
    const DrawHistoryData history = DrawHistoryData::build(loadRealDraws());
    QCOMPARE(history.count(), 3493);
    int reds = 0;
    for (int n = 1; n <= 33; ++n) {
        const NumberSummary summary = RedNumberSummary(history, n);
        // The first text is the count itself.
        QCOMPARE(NumberSummaryTexts(summary)[0].toInt(), summary.count);
        reds += summary.count;
        QCOMPARE(summary.current, history.OmissionTable.back()[n]);
        QVERIFY(summary.maxGap >= 1);
    }
    // Every draw holds six reds and one blue, so the red counts sum to six times the draw count
    // and the blue counts to the draw count once.
    QCOMPARE(reds, 6 * history.count());
    int blues = 0;
    for (int n = 1; n <= 16; ++n)
        blues += BlueNumberSummary(history, n).count;
    QCOMPARE(blues, history.count());

    // Every draw row marks its six reds and its blue.
    for (int row = 1; row <= history.count(); row += 97) {
        int drawn = 0;
        for (int n = 1; n <= 33; ++n)
            drawn += RedDistributionCell(history, row, n, true).drawn ? 1 : 0;
        QCOMPARE(drawn, 6);
        QVERIFY(BlueDistributionCell(history, row, history.DrawHistory[row - 1][7], true).drawn);
    }
    const RedOrderResult count = BuildRedColumnOrder(int(RedOrder::Count), history, QString(), nullptr);
    // The first column of the Count order is drawn at least as often as its last.
    QCOMPARE(RedNumberSummary(history, count.order[1]).count >= RedNumberSummary(history, count.order[33]).count, true);
}

TAVRIN_TEST_MAIN(tst_distribution)
#include "tst_distribution.moc"
