/*
 * Checks the HTML linkage report built from a query and the grid rows the search listed.
 * conditionsText renders the query's conditions and selectors, build() gives either a page or a
 * refusal text, and html() gives the page on its own. The tests feed hand-made rows whose first
 * half holds placeholder numbers and whose second half is the draw that followed. Each table in
 * the page is found by its heading line once the page is split on CRLF.
 */
#include "analysis/linkage/linkageReport.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace Linkage;

// Lets a Query travel through a QTest data column.
Q_DECLARE_METATYPE(Linkage::Query)

class tst_linkageReport : public QObject
{
    Q_OBJECT

private slots:
    void conditions_data();
    void conditions();
    void refusals_data();
    void refusals();
    void onlyTheLatestDraw();
    void tallies();
};

namespace {

QString twoDigits(int n)
{
    // Zero-pads to two digits: 7 gives "07" and 12 stays "12".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A listed row as the grid shows it: the draw (placeholder numbers) and the draw after it.
QStringList linkageRow(int period, const std::array<int, 6>& nextReds, int nextBlue)
{
    // The period comes first, then seven "01" cells for the six reds and the blue of the draw
    // itself.
    QStringList cells{QString::number(period)};
    for (int k = 0; k < 7; ++k)
        cells << QStringLiteral("01");
    // The next draw's period is the listed period plus one, written as a number.
    cells << QString::number(period + 1);
    for (int n : nextReds)
        cells << twoDigits(n);
    cells << twoDigits(nextBlue);
    return cells;
}

// The latest draw: its period + 1 and no next draw.
QStringList latestRow(int period)
{
    QStringList cells = linkageRow(period, {1, 2, 3, 4, 5, 6}, 1);
    // Clears everything from cell 9 on. This leaves the next period in cell 8 but no next numbers.
    for (int c = 9; c < BaseColumns; ++c)
        cells[c].clear();
    return cells;
}

// Fills only the first condition slot and the text shown for its kind; the second slot stays as
// Query() leaves it.
Query withCondition(int kind, int op, const QString& value, const QString& kindText)
{
    Query q;
    q.conditions[0] = Condition{kind, op, value};
    q.kindTexts[0] = kindText;
    return q;
}

// Fixes the reds at the third and fifth places (5 and 12) plus blue 7. byPosition decides whether
// the report names places or lists a free set.
Query redAndBlue(bool byPosition)
{
    Query q;
    q.reds = {0, 0, 5, 0, 12, 0};
    q.blue = 7;
    q.byPosition = byPosition;
    return q;
}

const QString And = QStringLiteral(" <font color=\"Blue\"><B>AND</B></Font> ");

// The row of a table after its heading line: header (1) or counts (2).
QString tableRow(const QString& html, const QString& heading, int which)
{
    const QStringList lines = html.split(QStringLiteral("\r\n"));
    const int at = int(lines.indexOf(heading));
    // which = 1 gives the line right after the heading and 2 the one after that. A heading that is
    // not found makes indexOf give -1, and the result is then an empty string.
    return at < 0 ? QString() : lines.value(at + 1 + which);
}

} // namespace

void tst_linkageReport::conditions_data()
{
    QTest::addColumn<Query>("query");
    QTest::addColumn<QString>("text");

    QTest::newRow("和值 ＞ 100 alone") << withCondition(Sum, Greater, QStringLiteral("100"), QStringLiteral("和值"))
                                     << QStringLiteral("『和值』＞100");
    // The value " 7 " shows trimmed as 7.
    QTest::newRow("≦ and ≧ by index") << withCondition(AC, LessOrEqual, QStringLiteral(" 7 "), QStringLiteral("AC值"))
                                      << QStringLiteral("『AC值』≦7");
    // An expression's name is HTML-escaped, so <b>& shows as &lt;b&gt;&amp;.
    QTest::newRow("an expression's name escaped")
        << withCondition(FirstExpression, GreaterOrEqual, QStringLiteral("5"), QStringLiteral("<b>&"))
        << QStringLiteral("『&lt;b&gt;&amp;』≧5");
    QTest::newRow("positional") << redAndBlue(true)
                                << QStringLiteral("『红球三』<font color=\"Red\"><B>5</B></Font>") + And +
                                       QStringLiteral("『红球五』＝<font color=\"Red\"><B>12</B></Font>") + And +
                                       QStringLiteral("『篮球』＝<font color=\"Blue\"><B>7</B></Font>");
    QTest::newRow("free") << redAndBlue(false)
                          << QStringLiteral("『红球包含』<font color=\"Red\"><B>5 12</B></Font>") + And +
                                 QStringLiteral("『篮球』＝<font color=\"Blue\"><B>7</B></Font>");
    // With no red selected, the two conditions come first and the blue last, all joined by the
    // blue AND.
    Query both = redAndBlue(false);
    both.reds = {0, 0, 0, 0, 0, 0};
    both.conditions = {Condition{Sum, Less, QStringLiteral("90")}, Condition{OddSum, Equal, QStringLiteral("40")}};
    both.kindTexts = {QStringLiteral("和值"), QStringLiteral("奇和")};
    QTest::newRow("two conditions before the blue")
        << both << QStringLiteral("『和值』＜90") + And + QStringLiteral("『奇和』＝40") + And +
                       QStringLiteral("『篮球』＝<font color=\"Blue\"><B>7</B></Font>");
}

void tst_linkageReport::conditions()
{
    QFETCH(Query, query);
    QFETCH(QString, text);
    QCOMPARE(LinkageReport::conditionsText(query), text);
    // The text must appear unchanged inside the conditions line of a page built from one matching
    // row.
    const LinkageReport::Page page = LinkageReport::build(query, {linkageRow(2020001, {1, 2, 3, 4, 5, 6}, 1)});
    QVERIFY(!page.refused());
    QVERIFY(page.html.contains(QStringLiteral("<LI><B>本次使用以下分析条件：</B><font size=\"+1\"><U>") + text +
                               QStringLiteral("</U></Font>\r\n")));
}

void tst_linkageReport::refusals_data()
{
    QTest::addColumn<Query>("query");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("refusal");
    const Query sum = withCondition(Sum, Greater, QStringLiteral("100"), QStringLiteral("和值"));
    // A search that found nothing refuses with NoMatchText even though its condition is complete.
    QTest::newRow("nothing found") << sum << false << LinkageReport::NoMatchText;
    QTest::newRow("every selector ALL, no condition") << Query() << true << LinkageReport::NoConditionText;
    // A value with no kind, or a kind with only a blank value, counts as no condition, the same as
    // a query with every selector ALL.
    QTest::newRow("a value without a kind")
        << withCondition(NoCondition, Greater, QStringLiteral("100"), QStringLiteral("条件关联一")) << true
        << LinkageReport::NoConditionText;
    QTest::newRow("a kind without a value") << withCondition(Sum, Greater, QStringLiteral("  "), QStringLiteral("和值"))
                                            << true << LinkageReport::NoConditionText;
}

void tst_linkageReport::refusals()
{
    QFETCH(Query, query);
    QFETCH(bool, found);
    // An empty search leaves one empty row in the grid.
    const std::vector<QStringList> rows{found ? linkageRow(2020001, {1, 2, 3, 4, 5, 6}, 1) : QStringList(BaseColumns, QString())};
    const LinkageReport::Page page = LinkageReport::build(query, rows);
    // Every refusal leaves the page's HTML empty.
    QTEST(page.refusal, "refusal");
    QVERIFY(page.html.isEmpty());
}

void tst_linkageReport::onlyTheLatestDraw()
{
    // The latest draw alone still counts as one match. With no next numbers, each of the 33 reds
    // tallies 0 and the odd:even table has only its header cell.
    const LinkageReport::Page page =
        LinkageReport::build(withCondition(Sum, Greater, QStringLiteral("100"), QStringLiteral("和值")), {latestRow(2020010)});
    QVERIFY(!page.refused());
    const QString& html = page.html;
    QVERIFY(html.contains(QStringLiteral("<li><B>符合此条件期数：</B><font color=\"Red\" size=\"+1\"><B>1</B></Font><BR>")));
    QString numbers = QStringLiteral("<tr bgcolor=\"#E3EFFB\" align=\"center\"><th>号码</th>");
    QString zeros = QStringLiteral("<tr bgcolor=\"#E3EFFB\" align=\"center\"><td><B>次数</B></td>");
    for (int n = 1; n <= 33; ++n) {
        numbers += QStringLiteral("<th width=\"20\">%1</th>").arg(n);
        zeros += QStringLiteral("<td>0</td>");
    }
    QCOMPARE(tableRow(html, QStringLiteral("<li><B>下期各号码开出次数</B>"), 1), numbers + QStringLiteral("</tr>"));
    QCOMPARE(tableRow(html, QStringLiteral("<li><B>下期各号码开出次数</B>"), 2), zeros + QStringLiteral("</tr>"));
    QCOMPARE(tableRow(html, QStringLiteral("<li><B>下期各个<U>奇偶比</U>的出现情况</B>"), 1),
             QStringLiteral("<tr bgcolor=\"#E3EFFB\" align=\"center\"><th>奇偶比</th></tr>"));
    // The page opens with the title line and ends with the body and html closing tags, lines
    // joined by CRLF.
    QVERIFY(html.startsWith(QStringLiteral("<HTML><HEAD><Title>双色球条件关联报告--《Tavrin》自动生成</Title>\r\n")));
    QVERIFY(html.endsWith(QStringLiteral("\r\n</body></html>")));
    QVERIFY(html.contains(QStringLiteral("<table border=\"0\" bgcolor=\"Blue\">")));
    QVERIFY(!html.contains(QStringLiteral("size+")));
    QVERIFY(!html.contains(QStringLiteral("mailto:")));
}

// Three next draws with the odd:even ratios 3:3, 4:2 and 3:3, and the latest draw.
void tst_linkageReport::tallies()
{
    const std::vector<QStringList> rows{linkageRow(2020001, {1, 2, 3, 4, 5, 6}, 7), linkageRow(2020003, {1, 3, 5, 7, 2, 4}, 8),
                                        linkageRow(2020005, {7, 8, 9, 10, 11, 12}, 7), latestRow(2020009)};
    // The latest draw counts in the total of 4 but adds nothing to the odd:even table, whose
    // counts sum to 3.
    const QString html =
        LinkageReport::html(withCondition(Sum, Greater, QStringLiteral("0"), QStringLiteral("和值")), rows);
    const QString head = QStringLiteral("<tr bgcolor=\"#E3EFFB\" align=\"center\">");
    const QString counts = head + QStringLiteral("<td><B>次数</B></td>");
    QVERIFY(html.contains(QStringLiteral("<font color=\"Red\" size=\"+1\"><B>4</B></Font>")));
    // Only ratios that occur get a column, and 3:3, seen twice, comes before 4:2, seen once.
    QCOMPARE(tableRow(html, QStringLiteral("<li><B>下期各个<U>奇偶比</U>的出现情况</B>"), 1),
             head + QStringLiteral("<th>奇偶比</th><th width=\"30\">3:3</th><th width=\"30\">4:2</th></tr>"));
    QCOMPARE(tableRow(html, QStringLiteral("<li><B>下期各个<U>奇偶比</U>的出现情况</B>"), 2),
             counts + QStringLiteral("<td>2</td><td>1</td></tr>"));
    // Counts 2 for 1 … 5 and 7, 1 for 6 and 8 … 12: the exchange puts 7 before 6.
    QVERIFY(tableRow(html, QStringLiteral("<li><B>下期各号码开出次数</B>"), 1)
                .contains(QStringLiteral("<th width=\"20\">5</th><th width=\"20\">7</th><th width=\"20\">6</th>"
                                         "<th width=\"20\">8</th>")));
    QCOMPARE(tableRow(html, QStringLiteral("<li><B>下期各尾数开出次数</B>"), 2),
             counts + QStringLiteral("<td>1</td><td>3</td><td>3</td><td>2</td><td>2</td><td>2</td><td>1</td><td>2</td>"
                                     "<td>1</td><td>1</td><td>7</td><td>11</td><td>10</td><td>8</td><td>9</td><td>9</td>"
                                     "</tr>"));
    // Blue 7 came twice and 8 once, so they lead the blue header.
    QVERIFY(tableRow(html, QStringLiteral("<li><B>下期各蓝球开出次数</B>"), 1)
                .startsWith(head + QStringLiteral("<th>号码</th><th width=\"20\">7</th><th width=\"20\">8</th>"
                                                  "<th width=\"20\">3</th>")));
    QCOMPARE(tableRow(html, QStringLiteral("<li><B>下期开出蓝球的总体特征</B>"), 2),
             counts + QStringLiteral("<td>2</td><td>1</td><td>2</td><td>1</td><td>0</td><td>3</td><td>0</td><td>3</td>"
                                     "<td>0</td><td>0</td><td>1</td><td>0</td><td>0</td><td>2</td></tr>"));
}

TAVRIN_TEST_APPLESS_MAIN(tst_linkageReport)
#include "tst_linkageReport.moc"
