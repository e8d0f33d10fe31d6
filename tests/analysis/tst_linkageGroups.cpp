/*
 * Checks the linkage groups: each group's column table, the cells one next draw gives under a
 * group and its parameter, the flag colours and tallies, the omission chart, and the expression
 * group's three cells per row. Rows come from two sources. Some are NextDraw values built by hand
 * with next(). The history-wide cases use every draw the linkage search lists, read back through
 * nextDrawOf. The whole-pass visitors (visitGroupCells, visitExpressionCells, chartCells) are
 * checked against single-row calls and against per-call evaluation, so any work shared between
 * rows must still give the same texts. The budget and refusal cases check how an expression pass
 * stops early and what it has visited by then.
 */
#include "analysis/groups/expressionGroup.h"
#include "analysis/linkage/linkageGroups.h"
#include "analysis/linkage/linkageSearch.h"
#include "core/DrawHistory.h"
#include "core/EvaluationBudget.h"
#include "core/numberList.h"
#include "platform/VclColor.h"
#include "tests/analysis/budgetCases.h"
#include "tests/support/FakeClock.h"

#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/slowExpression.h"

#include <QTest>

// In a namespace of its own: the groups' ids share names with the linkage search's kinds, which the other linkage
// tests built with this one use unqualified.
namespace LinkageGroupsTest {

using namespace LinkageGroups;

namespace {

// Builds a next draw for a hand-made row. Most cases vary only the reds, so the blue defaults to 1
// and the period to "2020002"; the expression cases pass their own period when it has to match a
// draw in their history.
NextDraw next(std::array<int, 6> reds, int blue = 1, const QString& period = QStringLiteral("2020002"))
{
    return NextDraw{period, reds, blue};
}

// Keeps only the text of each cell, in order, so whole rows compare as string lists; an empty
// vector gives an empty list.
QStringList texts(const std::vector<Cell>& cells)
{
    QStringList t;
    for (const Cell& c : cells)
        t << c.text;
    return t;
}

// The rows of the search that lists every draw, as the groups read them.
std::vector<std::optional<NextDraw>> everyDrawListed(const DrawHistoryData& history)
{
    // A default Query with no expressions selects every draw, so the rows cover the whole history.
    // Rows turns the match indices into grid rows, and nextDrawOf gives nullopt for a row whose
    // next numbers are empty, as on the latest draw.
    const Linkage::Result all = Linkage::Search(history, Linkage::Query(), {});
    std::vector<std::optional<NextDraw>> rows;
    for (const QStringList& cells : Linkage::Rows(history, all.matches))
        rows.push_back(nextDrawOf(cells));
    return rows;
}

// Fixed result texts in turn, and the amplitude as the difference of the numbers.
class FakeGroupEvaluator : public ExpressionGroupEvaluator
{
public:
    // Takes the result texts to hand out, one per value() call, in the order the rows are
    // evaluated.
    explicit FakeGroupEvaluator(QStringList results) : m_results(std::move(results)) {}
    void setExpression(const QString&) override {}
    // QStringList::value gives an empty string for an index past the end, so once the results run
    // out every further value is empty.
    QString value(const ExpressionTokens&) override { return m_results.value(m_next++); }
    QString addResults(const QString&, const QString&) override { return {}; }
    // Both texts are parsed as numbers and a text that is not one counts as 0, so
    // absoluteDifference("Error!", "2.5") gives "2.5" here.
    QString absoluteDifference(const QString& a, const QString& b) override
    {
        return QString::number(std::abs(a.toDouble() - b.toDouble()));
    }
    QString evaluate(const QString&) override { return {}; }

private:
    QStringList m_results;
    // Index of the next result to hand out; it grows by one on every value() call and never
    // resets.
    int m_next = 0;
};

} // namespace

class tst_linkageGroups : public QObject
{
    Q_OBJECT

private slots:
    void table();
    void rowCells_data();
    void rowCells();
    void flagColours();
    void numberList();
    void nextDraw();
    void chart();
    void rowsOfAGroup();
    void groupsOnRealHistoryEqualRowByRow_data();
    void groupsOnRealHistoryEqualRowByRow();
    void expression();
    void expressionCut();
    void expressionOnRealHistoryEqualsPerCall();
    void expressionUnderABudget_data() { addBudgetRows(); }
    void expressionUnderABudget();
    void refusedCompileEndsTheRowsAtOnce();
};

// Checks the group table in display order against the check-box names. It also checks that each
// group's first column carries its key title; the expression group's title only contains it, since
// that title also embeds the expression text.
void tst_linkageGroups::table()
{
    QCOMPARE(int(Groups().size()), int(GroupCount));
    const QStringList order{"ck_link_Sum",    "ck_link_OE",      "ck_link_Prime", "ck_link_Area",      "ck_link_div",
                            "ck_link_FB",     "ck_link_div_B",   "ck_link_Area_B", "ck_link_OE_B",     "ck_link_Prime_B",
                            "ck_link_end",    "ck_link_FBT",     "ck_link_Expression", "ck_link_List"};
    for (int i = 0; i < GroupCount; ++i) {
        const Group& g = Groups()[std::size_t(i)];
        QCOMPARE(g.box, order.at(i));
        // "a|b" is the expression text, which only the expression group reads; every group must
        // still give at least one column.
        const std::vector<Column> c = columns(g.id, QStringLiteral("a|b"));
        QVERIFY(!c.empty());
        if (g.id == Expression)
            QVERIFY(c.front().title.contains(g.keyTitle));
        else
            QCOMPARE(c.front().title, g.keyTitle);
    }
    // Widths of four groups taken without a parameter: 20, 30, 14, and 33 for the chart, one
    // column per red number.
    QCOMPARE(int(columns(Zone).size()), 20);
    QCOMPARE(int(columns(Tail).size()), 30);
    QCOMPARE(int(columns(Gaps).size()), 14);
    QCOMPARE(int(columns(Chart).size()), 33);
    // The expression text shows in the value column's title with its bar turned into a full-width
    // one: a|b reads 【a｜b】.
    QCOMPARE(columns(Expression, QStringLiteral("a|b"))[1].title, QStringLiteral("表达式分析【a｜b】|值"));
    // Column 17 of the sum group takes the second colour and column 16 the first, while the blue
    // zone group keeps the first colour at 17, so where the colour changes depends on the group.
    QCOMPARE(columnColour(group(Sum), 17), ColourB);
    QCOMPARE(columnColour(group(Sum), 16), ColourA);
    QCOMPARE(columnColour(group(BlueZone), 17), ColourA);
}

// Each data row gives a group, the six reds, the blue, the group's parameter and every expected
// cell text. The expected list is as long as the group's column table, which rowCells() checks as
// well.
void tst_linkageGroups::rowCells_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QList<int>>("reds");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("parameter");
    QTest::addColumn<QStringList>("expected");
    const QStringList empty6(6, QString());
    // The sum row starts with 2+7+11+20+25+33 = 98.
    QTest::newRow("和值") << int(Sum) << QList<int>{2, 7, 11, 20, 25, 33} << 1 << 0
                        << QStringList{"98", "76", "22", "20"};
    // Each red is marked in order (2 and 20 are 偶), then the counts 4 odd and 2 even follow, then
    // the flags with 1 for an odd red.
    QTest::newRow("奇偶") << int(OddEven) << QList<int>{2, 7, 11, 20, 25, 33} << 1 << 0
                        << QStringList{"偶", "奇", "奇", "偶", "奇", "奇", "4", "2", "0 1 1 0 1 1"};
    // 1 reads as 合, not 质, so the split is three primes (2, 11, 29) to three others.
    QTest::newRow("质合") << int(Prime) << QList<int>{1, 2, 9, 11, 29, 33} << 1 << 0
                        << QStringList{"合", "质", "合", "质", "质", "合", "3", "3", "0 1 0 1 1 0"};
    // With 3 zones each red falls in 1..11, 12..22 or 23..33, giving zones 1 1 1 2 2 3. Their sum
    // is 10 and the mean 10/6 shows as 1.7. The zones then run together as 111223, followed by the
    // counts 3, 2, 1 and eight empty cells to fill the 20 columns.
    QTest::newRow("区间 k = 3") << int(Zone) << QList<int>{1, 7, 9, 12, 20, 30} << 1 << 3
                              << QStringList{"1", "1", "1", "2", "2", "3", "10", "1.7", "111223", "3", "2", "1"} +
                                     QStringList(8, QString());
    // With 11 zones of three numbers each, 7 falls in zone 3 and 30 in zone 10. Two-digit zones
    // make the pattern spaced. The last 11 cells count the reds per zone, with two in zone 3.
    QTest::newRow("区间 k = 11") << int(Zone) << QList<int>{1, 7, 9, 12, 20, 30} << 1 << 11
                               << QStringList{"1", "3", "3", "4", "7", "10", "28", "4.7", "1 3 3 4 7 10", "1", "0",
                                              "2", "1", "0", "0", "1", "0", "0", "1", "0"};
    // Remainders by 3 are 1 1 0 0 2 0, with sum 4 and mean 0.7. The counts go by remainder 0, 1,
    // 2: three, two, one.
    QTest::newRow("余数 d = 3") << int(Remainder) << QList<int>{1, 7, 9, 12, 20, 30} << 1 << 3
                              << QStringList{"1", "1", "0", "0", "2", "0", "4", "0.7", "110020", "3", "2", "1"} +
                                     QStringList(8, QString());
    // Dividing by 2 leaves only two counts (remainder 0 three times, remainder 1 three times), so
    // nine cells stay empty.
    QTest::newRow("余数 d = 2") << int(Remainder) << QList<int>{1, 7, 9, 12, 20, 30} << 1 << 2
                              << QStringList{"1", "1", "1", "0", "0", "0", "3", "0.5", "111000", "3", "3"} +
                                     QStringList(9, QString());
    // Tails 3 4 3 4 3 3 sum to 20. The pair cell lists every two reds with equal tails, seven
    // pairs in all. The ten cells from the seventh on count the reds per tail 0..9: four end in 3
    // and two in 4.
    QTest::newRow("尾数, 7 pairs")
        << int(Tail) << QList<int>{3, 4, 13, 14, 23, 33} << 1 << 0
        << QStringList{"3 4 3 4 3 3 ", "20", "03-13 03-23 03-33 04-14 13-23 13-33 23-33 ", "43", "7", "6",
                       "0", "0", "0", "4", "2", "0", "0", "0", "0", "0", "3 4", "3", "4", "-1", "-1", "-1", "-1",
                       "2", "0", "2", "1", "1", "1", "1"};
    // With no equal tails the pair cell is empty and the pair count 0, while tails 1 to 6 each
    // count once.
    QTest::newRow("尾数, no pair") << int(Tail) << QList<int>{1, 2, 3, 4, 5, 6} << 1 << 0
                                 << QStringList{"1 2 3 4 5 6 ", "21", "", "100", "0", "0", "0", "1", "1", "1",
                                                "1", "1", "1", "0", "0", "0", "1 2 3 4 5 6", "1", "2", "3", "4",
                                                "5", "6", "6", "2", "4", "3", "3", "3", "3"};
    QTest::newRow("分布 01..06") << int(Gaps) << QList<int>{1, 2, 3, 4, 5, 6} << 1 << 0
                               << QStringList{"1", "1", "1", "1", "1", "1", "1", "1", "1", "5", "7", "27", "1", "0"};
    QTest::newRow("分布, ties keep the first") << int(Gaps) << QList<int>{1, 5, 6, 10, 11, 33} << 1 << 0
                                            << QStringList{"4", "1", "4", "1", "22", "1", "2", "22", "5", "32",
                                                           "34", "11", "22", "6"};
    // Blue 09 is odd, so the star goes in the first of the two cells.
    QTest::newRow("蓝球奇偶, 09") << int(BlueOddEven) << QList<int>{1, 2, 3, 4, 5, 6} << 9 << 0
                                << QStringList{"★", ""};
    // 9 is not prime, so the star goes in the second cell.
    QTest::newRow("蓝球质合, 09") << int(BluePrime) << QList<int>{1, 2, 3, 4, 5, 6} << 9 << 0
                                << QStringList{"", "★"};
    // Four zones of four blues put 9 in zone 3 (9..12). The first cell names the zone and the star
    // sits in that zone's cell, at index 3.
    QTest::newRow("蓝球区间, 09 in 4 zones") << int(BlueZone) << QList<int>{1, 2, 3, 4, 5, 6} << 9 << 4
                                          << QStringList{"3", "", "", "★", "", "", "", "", ""};
    // 9 mod 4 is 1. The first cell holds it and the star goes at index 2, the cell after the one
    // for remainder 0.
    QTest::newRow("蓝球余数, 09 by 4") << int(BlueRemainder) << QList<int>{1, 2, 3, 4, 5, 6} << 9 << 4
                                    << QStringList{"1", "", "★", "", "", "", "", "", "", "", ""};
}

void tst_linkageGroups::rowCells()
{
    QFETCH(int, id);
    QFETCH(QList<int>, reds);
    QFETCH(int, blue);
    QFETCH(int, parameter);
    QFETCH(QStringList, expected);
    const NextDraw n = next({reds[0], reds[1], reds[2], reds[3], reds[4], reds[5]}, blue);
    // The cells for the given parameter must match exactly, and the column table taken without a
    // parameter must be as wide as them.
    QCOMPARE(texts(LinkageGroups::rowCells(Id(id), n, parameter)), expected);
    QCOMPARE(int(columns(Id(id)).size()), int(expected.size()));
}

void tst_linkageGroups::flagColours()
{
    // Odd reds get yellow and even ones lime; the count cell at index 6 has no background, shown
    // as -1.
    const std::vector<Cell> cells = LinkageGroups::rowCells(OddEven, next({2, 7, 11, 20, 25, 33}));
    QCOMPARE(cells[0].background, VclColor::clYellow);
    QCOMPARE(cells[1].background, VclColor::clLime);
    QCOMPARE(cells[6].background, -1);
    // tallyOf gives the tally layout only for groups that have one and null for the sum group.
    QCOMPARE(tallyOf(Zone, 3)->visible, 3);
    QCOMPARE(tallyOf(BlueRemainder, 4)->first, 1);
    QVERIFY(!tallyOf(Sum, 0));
}

void tst_linkageGroups::numberList()
{
    // Reads "1,5 7" within 1..33 as 1, 5 and 7, with a comma or a space between numbers.
    const MyStrToInt list = ParseNumberList(QStringLiteral("1,5 7"), 1, 33);
    const std::vector<int> numbers(list.Items.begin(), list.Items.end());
    // The list cell shows the listed reds the draw holds, two-digit, and their count, 2.
    QCOMPARE(texts(listCells(next({1, 7, 9, 12, 20, 30}), numbers)), (QStringList{"01 07", "2"}));
    // A draw with none of the listed numbers gives an empty text and a count of 0.
    QCOMPARE(texts(listCells(next({2, 8, 9, 12, 20, 30}), numbers)), (QStringList{"", "0"}));
}

void tst_linkageGroups::nextDraw()
{
    // A grid row holds the draw in cells 0..7 and the draw after it in cells 8..15; nextDrawOf
    // reads the second half.
    QStringList row{"2020009", "19", "20", "21", "22", "23", "24", "04", "2020010",
                    "13",      "14", "15", "16", "17", "18", "03"};
    const std::optional<NextDraw> n = nextDrawOf(row);
    QVERIFY(n);
    QCOMPARE(n->period, QStringLiteral("2020010"));
    QCOMPARE(n->reds[0], 13);
    QCOMPARE(n->blue, 3);
    // Clearing the next reds and blue while the next period stays is enough to give no next draw,
    // as on the latest draw's row.
    for (int c = 9; c < 16; ++c)
        row[c].clear();
    QVERIFY(!nextDrawOf(row));
}

void tst_linkageGroups::chart()
{
    // Four rows; the third has no next draw and still counts.
    const std::vector<std::optional<NextDraw>> rows{next({1, 2, 3, 4, 5, 6}), next({1, 7, 8, 9, 10, 11}),
                                                     std::nullopt, next({2, 3, 12, 13, 14, 33})};
    // A drawn red shows its own number, marked and red. Any other red shows how many rows since it
    // was last drawn, counting the current row, or since the first row if it was never drawn: red
    // 7 in row 0 reads 1 and red 32 in row 3 reads 4.
    const auto cells = chartCells(rows);
    QCOMPARE(int(cells.size()), 4);
    QCOMPARE(cells[0][0].text, QStringLiteral("1"));
    QVERIFY(cells[0][0].marked);
    QCOMPARE(cells[0][0].background, VclColor::clRed);
    QCOMPARE(cells[0][6].text, QStringLiteral("1"));
    QVERIFY(!cells[0][6].marked);
    QCOMPARE(cells[0][6].background, -1);
    QCOMPARE(cells[2][0].text, QStringLiteral("1")); // red 1 one listed row ago
    QCOMPARE(cells[2][2].text, QStringLiteral("2"));
    QCOMPARE(cells[3][0].text, QStringLiteral("2"));
    QCOMPARE(cells[3][32].text, QStringLiteral("33"));
    QVERIFY(cells[3][32].marked);
    QCOMPARE(cells[3][31].text, QStringLiteral("4"));
}

void tst_linkageGroups::rowsOfAGroup()
{
    // Row by row as rowCells and listCells give them, every row as wide as the group; no next draw, empty cells.
    const std::vector<std::optional<NextDraw>> rows{next({1, 11, 21, 22, 23, 33}, 9), std::nullopt,
                                                    next({2, 5, 12, 15, 26, 30}, 16)};
    const std::vector<int> list{1, 5, 30};
    // Covers groups with and without a parameter, the list group and two blue groups; the
    // parameter 3 goes to every one of them.
    for (Id id : {Sum, OddEven, Zone, Remainder, Tail, Gaps, List, BlueZone, BlueRemainder}) {
        const int width = int(columns(id).size());
        std::vector<QStringList> seen(rows.size());
        // The callback gets the row index and that row's cells, and each call must carry exactly
        // the group's width.
        visitGroupCells(id, rows, 3, list, [&](std::size_t r, const std::vector<Cell>& cells) {
            QCOMPARE(int(cells.size()), width);
            seen[r] = texts(cells);
        });
        for (std::size_t r : {std::size_t(0), std::size_t(2)}) {
            const QStringList expected =
                texts(id == List ? listCells(*rows[r], list) : LinkageGroups::rowCells(id, *rows[r], 3));
            // Only the leading cells are compared, as many as the single-row call gives.
            QCOMPARE(seen[r].mid(0, expected.size()), expected);
        }
        // Row 1 has no next draw, yet the visit must still call back for it with a full row of
        // empty cells; otherwise seen[1] would stay empty.
        QCOMPARE(seen[1], QStringList(width, QString()));
    }
}

void tst_linkageGroups::groupsOnRealHistoryEqualRowByRow_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("parameter");
    QTest::newRow("区间 3") << int(Zone) << 3;
    QTest::newRow("区间 11, spaced") << int(Zone) << 11;
    QTest::newRow("余数 3") << int(Remainder) << 3;
    QTest::newRow("余数 10") << int(Remainder) << 10;
    QTest::newRow("余数 11, spaced") << int(Remainder) << 11;
    QTest::newRow("尾数") << int(Tail) << 0;
    QTest::newRow("号码组合") << int(List) << 0;
}

// A pass over many rows shares the texts of rows alike; every row must still read as computed on its own.
void tst_linkageGroups::groupsOnRealHistoryEqualRowByRow()
{
    QFETCH(int, id);
    QFETCH(int, parameter);
    const DrawHistoryData history = DrawHistoryData::build(loadRealDraws());
    QVERIFY(history.count() > 100);
    const std::vector<std::optional<NextDraw>> rows = everyDrawListed(history);
    const std::vector<int> list{1, 5, 9, 13, 17, 21, 25, 29, 33};
    int compared = 0;
    QString firstDifference;
    // Rows without a next draw are skipped. Every other row compares its leading cells with the
    // same row computed alone, and only the first mismatch is kept so the failure message stays
    // short.
    visitGroupCells(Id(id), rows, parameter, list, [&](std::size_t r, const std::vector<Cell>& cells) {
        if (!rows[r])
            return;
        const QStringList own = texts(Id(id) == List ? listCells(*rows[r], list)
                                                     : LinkageGroups::rowCells(Id(id), *rows[r], parameter));
        if (firstDifference.isEmpty() && texts(cells).mid(0, own.size()) != own)
            firstDifference = QStringLiteral("row %1: %2 against %3").arg(r).arg(texts(cells).join(u','), own.join(u','));
        ++compared;
    });
    QVERIFY2(firstDifference.isEmpty(), qPrintable(firstDifference));
    // Exactly one listed row lacks a next draw, so every other row must have been compared.
    QCOMPARE(compared, int(rows.size()) - 1);
}

void tst_linkageGroups::expression()
{
    const DrawHistoryData history = DrawHistoryData::build(
        {{2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 5, 9, 20, 25, 30, 33, 9}, {2020003, 2, 5, 20, 21, 22, 23, 1}});
    const std::vector<std::optional<NextDraw>> rows{next({5, 9, 20, 25, 30, 33}, 9, QStringLiteral("2020002")),
                                                     std::nullopt,
                                                     next({2, 5, 20, 21, 22, 23}, 1, QStringLiteral("2020003"))};
    PerCallExpressionEvaluator perCall;
    // The first cell shows the expression with the tokens replaced by the two-digit reds, the
    // second its value 5+9 = 14, and the third 14 as well on the first row.
    const auto cells = expressionCells(history, rows, QStringLiteral("①+②"), perCall);
    QCOMPARE(cells[0][0], QStringLiteral("05 + 09"));
    QCOMPARE(cells[0][1], QStringLiteral("14"));
    QCOMPARE(cells[0][2], QStringLiteral("14"));
    // Row 1 has no next draw, so its cells are empty strings.
    QCOMPARE(cells[1][0], QString());
    QCOMPARE(cells[2][1], QStringLiteral("7"));
    QCOMPARE(cells[2][2], QStringLiteral("7"));
    // Period, omission, blue and AC tokens also go into the shown text, and % shows as " mod ".
    const auto omissions = expressionCells(history, rows, QStringLiteral("<T>%10+⑴+★+<AC>"), perCall);
    QCOMPARE(omissions[0][0], QStringLiteral("2020002  mod 10+ 0 + 1 + 9"));
}

void tst_linkageGroups::expressionCut()
{
    const DrawHistoryData history =
        DrawHistoryData::build({{2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 5, 9, 20, 25, 30, 33, 9},
                                {2020003, 2, 5, 20, 21, 22, 23, 1}, {2020004, 2, 5, 20, 21, 22, 23, 1}});
    std::vector<std::optional<NextDraw>> rows;
    for (const char* p : {"2020002", "2020003", "2020004"})
        rows.push_back(next({1, 2, 3, 4, 5, 6}, 1, QString::fromLatin1(p)));
    // The fake hands out one result per row: a long decimal, an error, then a plain decimal.
    FakeGroupEvaluator fake({"3.14159", "Error!", "2.5"});
    const auto cells = expressionCells(history, rows, QStringLiteral("①"), fake);
    // Values are cut to two decimals, so 3.14159 shows as 3.14 in both value cells.
    QCOMPARE(cells[0][1], QStringLiteral("3.14"));
    QCOMPARE(cells[0][2], QStringLiteral("3.14"));
    QCOMPARE(cells[1][1], QStringLiteral("Error!"));
    QCOMPARE(cells[1][2], QStringLiteral("Error!"));
    QCOMPARE(cells[2][1], QStringLiteral("2.5"));
    // After a row whose value is Error!, the next row's third cell reads Error! too, even though
    // its own value, 2.5, is good.
    QCOMPARE(cells[2][2], QStringLiteral("Error!"));
}

void tst_linkageGroups::expressionOnRealHistoryEqualsPerCall()
{
    const DrawHistoryData history = DrawHistoryData::build(loadRealDraws());
    QVERIFY(history.count() > 100);
    const std::vector<std::optional<NextDraw>> rows = everyDrawListed(history);
    // Each text must give the same cells with the compiled evaluator as with per-call evaluation.
    // This includes texts that fail only on some draws, such as 10/(①-3) when ① is 3, and string
    // results.
    for (const QString& expression :
         {QStringLiteral("(①+②+③+④+⑤+⑥)/6+⑴*0.5"), QStringLiteral("<AC> % 4 + ★/7"), QStringLiteral("10/(①-3)"),
          QStringLiteral("\"a\"+\"①\""), QStringLiteral("<T> % 1000 / 3 - ○"), QStringLiteral("①+②+③+④+⑤+⑥"),
          QStringLiteral("2*○-⑴*⑵+<T>-★"),
          // Scripts, compiled once as well: variables, branches, loops and errors in some draws only.
          QStringLiteral("x := x + ①; IF x > 10 THEN RESULT := x / 4 ELSE RESULT := ⑥ DIV (① - 1)"),
          QStringLiteral("FOR i := ① TO ② DO s := s + i * ⑴; RESULT := s - ★")}) {
        // Each expression gets a fresh per-call evaluator and a fresh compiled one, so no state
        // carries from one text to the next.
        PerCallExpressionEvaluator perCall;
        const auto expected = expressionCells(history, rows, expression, perCall);
        const auto compiled = expressionCells(history, rows, expression, *MakeCompiledGroupEvaluator());
        QCOMPARE(compiled, expected);
    }
}

// Evaluations that run out of the budget stop the rows: the visit ends false before the row they stopped in.
void tst_linkageGroups::expressionUnderABudget()
{
    QFETCH(QString, expression);
    QFETCH(int, passMs);
    QFETCH(bool, stops);
    const DrawHistoryData history = DrawHistoryData::build(loadRealDraws());
    const std::vector<std::optional<NextDraw>> rows = everyDrawListed(history);
    FakeClock clock(std::chrono::milliseconds(1));
    EvaluationBudget budget(std::chrono::milliseconds(passMs), clock.now());
    std::size_t visited = 0;
    // Only the first 20 rows are visited, so a run that finishes calls back exactly 20 times.
    const ExpressionRun run = visitExpressionCells(
        history, std::vector(rows.begin(), rows.begin() + 20), expression, *MakeCompiledGroupEvaluator(),
        [&visited](std::size_t, const std::array<QString, 3>&) { ++visited; }, &budget);
    // A timed-out run must leave the budget marked spent and stop short of the 20 rows; a finished
    // one leaves it unspent.
    QCOMPARE(run, stops ? ExpressionRun::TimedOut : ExpressionRun::Finished);
    QCOMPARE(budget.spent(), stops);
    QVERIFY(stops ? visited < 20 : visited == 20);
}

// A text the engine refuses to compile for one row it refuses for all: the visit ends at the first value, refused,
// on either evaluator, after the rows before it that have no next draw.
void tst_linkageGroups::refusedCompileEndsTheRowsAtOnce()
{
    const DrawHistoryData history = DrawHistoryData::build(
        {{2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 5, 9, 20, 25, 30, 33, 9}, {2020003, 2, 5, 20, 21, 22, 23, 1}});
    // Row 0 has no next draw, so it is passed on with empty cells before any evaluation. Row 1 is
    // the first to evaluate, and the refusal ends the run there.
    const std::vector<std::optional<NextDraw>> rows{std::nullopt, next({5, 9, 20, 25, 30, 33}, 9),
                                                    next({2, 5, 20, 21, 22, 23}, 1, QStringLiteral("2020003"))};
    const QString expression = refusedExpression();
    const auto check = [&](ExpressionGroupEvaluator& evaluator) {
        std::vector<std::size_t> visited;
        const ExpressionRun run =
            visitExpressionCells(history, rows, expression, evaluator,
                                 [&visited](std::size_t r, const std::array<QString, 3>&) { visited.push_back(r); });
        QCOMPARE(run, ExpressionRun::Refused);
        // Only row 0 comes back; the refused row and the row after it are never visited.
        QCOMPARE(visited, std::vector<std::size_t>{0});
    };
    // The compiled evaluator and the per-call one must both end refused at the same place.
    check(*MakeCompiledGroupEvaluator());
    PerCallExpressionEvaluator perCall;
    check(perCall);
}

} // namespace LinkageGroupsTest

TAVRIN_TEST_GUILESS_MAIN(LinkageGroupsTest::tst_linkageGroups)
#include "tst_linkageGroups.moc"
