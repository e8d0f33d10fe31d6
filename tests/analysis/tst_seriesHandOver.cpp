/*
 * Tests ReadHandOverSeries and its helpers against a fake two-column grid of periods and cell
 * texts. FakeGrid supplies the text and red-background callbacks, and each test reads one column
 * from a clicked row. The tests check which pass the reader settles on (number, decimal or text)
 * and the values, codes and start text it yields. They also cover the span limit, RoundedDecimal's
 * parsing, which columns react, the status line, and blank link cells being skipped. Detail grids
 * treat their last row as a summary, while link grids read every row.
 */
#include "analysis/seriesHandOver.h"
#include "tests/support/TestMain.h"

#include <QTest>

#include <map>
#include <utility>

using Ints = QList<int>;

namespace {

// A grid of two columns: 0 the period (8 for the linkage grid) and the read column, row 0 the titles.
struct FakeGrid
{
    FakeGrid(HandOverMember m, QStringList c, std::vector<int> r = {}) : member(m), column(c), red(r) {}
    HandOverMember member;
    QStringList column;   // rows 1 … of the read column
    std::vector<int> red; // rows with the red background
    // Detail grids read column 3 and link grids column 9; cells() places the period column at 0 or
    // 8 to match.
    int col() const { return member == HandOverMember::Detail ? 3 : 9; }

    // Builds the callbacks the reader consumes; rowCount counts the title row, so three values
    // give rowCount 4.
    HandOverCells cells() const
    {
        HandOverCells grid;
        grid.rowCount = int(column.size()) + 1;
        const int periodCol = member == HandOverMember::Detail ? 0 : 8;
        const int read = col();
        // The lambdas capture copies by value, so the returned HandOverCells stays valid after
        // this FakeGrid is gone.
        const QStringList values = column;
        grid.text = [values, periodCol, read](int c, int r) {
            // Rows outside 1 … size, including the title row 0, give empty text in every column.
            if (r < 1 || r > values.size())
                return QString();
            // The period of row r is 2020000 + r, e.g. row 3 reads 2020003, which statusAndPeriods
            // and blankLinkCellsAreSkipped expect.
            if (c == periodCol)
                return QString::number(2020000 + r);
            return c == read ? values[r - 1] : QString();
        };
        const std::vector<int> redRows = red;
        // A cell is red only in the read column and only for a listed row.
        grid.red = [redRows, read](int c, int r) {
            return c == read && std::find(redRows.begin(), redRows.end(), r) != redRows.end();
        };
        return grid;
    }
};

// Turns a std::vector<int> into the QList<int> type of the data-table columns, so QCOMPARE can
// match them.
Ints ints(const std::vector<int>& v)
{
    return Ints(v.begin(), v.end());
}

} // namespace

class tst_seriesHandOver : public QObject
{
    Q_OBJECT

private slots:
    void passes_data();
    void passes();
    void span_data();
    void span();
    void roundedDecimal_data();
    void roundedDecimal();
    void reactingColumns();
    void statusAndPeriods();
    void blankLinkCellsAreSkipped();
};

// Each row gives the grid member, the read column's texts, the red rows, the clicked row, and the
// expected pass, values, distinct texts and start text.
void tst_seriesHandOver::passes_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QStringList>("column");
    QTest::addColumn<Ints>("redRows");
    QTest::addColumn<int>("clickedRow");
    QTest::addColumn<int>("pass");
    QTest::addColumn<Ints>("values");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("start");

    const int detail = int(HandOverMember::Detail);
    const int link = int(HandOverMember::Link);
    const int number = int(SeriesPass::Number);
    const int decimal = int(SeriesPass::Decimal);
    const int text = int(SeriesPass::Text);
    // The number grid's last row is its summary, never read.
    QTest::newRow("integers") << detail << QStringList{"3", "5", "3", "sum"} << Ints{} << 2 << number
                              << Ints{3, 5, 3} << QStringList{} << "5";
    // Clicking row 4, the detail summary row, starts with row 3's text "7".
    QTest::newRow("last row takes the row above") << detail << QStringList{"3", "5", "7", "x"} << Ints{} << 4
                                                  << number << Ints{3, 5, 7} << QStringList{} << "7";
    // Both halves round to even (3.5 to 4, 4.5 to 4), and the start is the rounded "4", not the
    // cell's "3.5".
    QTest::newRow("halves to even, the rounded value starts") << detail << QStringList{"3.5", "4.5", ""} << Ints{}
                                                             << 1 << decimal << Ints{4, 4} << QStringList{} << "4";
    // One negative cell sends the whole column to the text pass; values become codes in order of
    // first appearance ("-1" gets 0, "2" gets 1), and the start is the clicked row's code "1".
    QTest::newRow("negative integer: text") << detail << QStringList{"-1", "2", ""} << Ints{} << 2 << text
                                            << Ints{0, 1} << QStringList{"-1", "2"} << "1";
    QTest::newRow("negative decimal: text") << detail << QStringList{"-0.4", "2", ""} << Ints{} << 1 << text
                                            << Ints{0, 1} << QStringList{"-0.4", "2"} << "0";
    // 1E20 does not fit in an int, so neither numeric pass takes it.
    QTest::newRow("beyond 32 bits: text") << detail << QStringList{"1E20", "2", ""} << Ints{} << 1 << text
                                          << Ints{0, 1} << QStringList{"1E20", "2"} << "0";
    // " 大 " trims to the same text as the third cell, so both get code 0, and the distinct texts
    // list each once.
    QTest::newRow("texts coded by first appearance, trimmed")
        << detail << QStringList{" 大 ", "小", "大", ""} << Ints{} << 3 << text << Ints{0, 1, 0}
        << QStringList{"大", "小"} << "0";
    // In the number pass the red row 2 reads 0 instead of 7, and the start, taken from that row,
    // is "0".
    QTest::newRow("link: red cell counts as 0") << link << QStringList{"3", "7", "5"} << Ints{2} << 2 << number
                                                << Ints{3, 0, 5} << QStringList{} << "0";
    // Here "3.5" forces the decimal pass, and the red cell keeps its 7 as value and start.
    QTest::newRow("link: red cell read as text in the decimal pass")
        << link << QStringList{"3.5", "7", "5"} << Ints{2} << 2 << decimal << Ints{4, 7, 5} << QStringList{} << "7";
    QTest::newRow("link: negative fails both passes") << link << QStringList{"-2", "1"} << Ints{} << 1 << text
                                                      << Ints{0, 1} << QStringList{"-2", "1"} << "0";
    // Link grids have no summary row, so the last row is read and can be clicked like the rest.
    QTest::newRow("link: last row is a draw row") << link << QStringList{"1", "2", "9"} << Ints{} << 3 << number
                                                  << Ints{1, 2, 9} << QStringList{} << "9";
    // An integer cell starts as its text reads.
    QTest::newRow("link: two-digit cell") << link << QStringList{"01", "12", "05"} << Ints{} << 1 << number
                                          << Ints{1, 12, 5} << QStringList{} << "01";
    // A red cell starts as "0", not as its "07" text.
    QTest::newRow("link: red two-digit cell") << link << QStringList{"01", "07"} << Ints{2} << 2 << number
                                              << Ints{1, 0} << QStringList{} << "0";
    QTest::newRow("two-digit cell") << detail << QStringList{"03", "09", "sum"} << Ints{} << 2 << number
                                    << Ints{3, 9} << QStringList{} << "09";
    // The start keeps the leading blank of " 08", while the value is 8.
    QTest::newRow("last row takes the text above") << detail << QStringList{"03", " 08", "x"} << Ints{} << 3
                                                   << number << Ints{3, 8} << QStringList{} << " 08";
    // In the number pass "$10" is expected to read 16, while the start keeps the cell text.
    QTest::newRow("hex cell") << detail << QStringList{"$10", "2", ""} << Ints{} << 1 << number << Ints{16, 2}
                              << QStringList{} << "$10";
}

void tst_seriesHandOver::passes()
{
    QFETCH(int, member);
    QFETCH(QStringList, column);
    QFETCH(Ints, redRows);
    QFETCH(int, clickedRow);
    QFETCH(int, pass);
    QFETCH(Ints, values);
    QFETCH(QStringList, texts);
    QFETCH(QString, start);

    FakeGrid grid{HandOverMember(member), column, std::vector<int>(redRows.begin(), redRows.end())};
    // The title argument only feeds the status line, which this test does not check.
    const HandOverSeries series =
        ReadHandOverSeries(grid.member, grid.cells(), grid.col(), clickedRow, QStringLiteral("t"));
    QCOMPARE(int(series.pass), pass);
    QCOMPARE(ints(series.Values), values);
    QCOMPARE(series.ValueTexts, texts);
    QCOMPARE(series.startText, start);
    // Each value carries its period, so both lists must have the same length.
    QCOMPARE(series.Periods.size(), series.Values.size());
    // In the text pass, TextCounts must account for every value exactly once; for the trimmed-text
    // row the counts add up to 3.
    if (!texts.isEmpty()) {
        int total = 0;
        for (int c : series.TextCounts)
            total += c;
        QCOMPARE(total, int(values.size()));
    }
}

// The width is last − first: a width of 1000 is accepted and 1001 is not, whatever the starting
// number (5000 … 5500 passes).
void tst_seriesHandOver::span_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("tooWide");
    QTest::newRow("0..1000") << 0 << 1000 << false;
    QTest::newRow("0..1001") << 0 << 1001 << true;
    QTest::newRow("5000..5500") << 5000 << 5500 << false;
}

void tst_seriesHandOver::span()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, tooWide);
    // Only the two ends matter; the column holds both with a value between.
    FakeGrid grid{HandOverMember::Detail, {QString::number(first), QString::number((first + last) / 2),
                                           QString::number(last), QString()}};
    // Clicks row 1; the trailing empty cell is the detail summary row and is not read, so only the
    // three numbers count.
    const HandOverSeries series = ReadHandOverSeries(grid.member, grid.cells(), grid.col(), 1, QString());
    QCOMPARE(series.pass, SeriesPass::Number);
    QCOMPARE(HandOverTooWide(series.Values), tooWide);
}

// Rows give a text, whether it should parse, and the rounded int expected when it does.
void tst_seriesHandOver::roundedDecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("half down to even") << "2.5" << true << 2;
    QTest::newRow("half up to even") << "3.5" << true << 4;
    QTest::newRow("blanks around") << " 7.25 " << true << 7;
    QTest::newRow("exponent") << "1.5e2" << true << 150;
    QTest::newRow("leading point") << ".6" << true << 1;
    // 2147483647.4 rounds down to the largest int, while 2147483648 lies past it and fails.
    QTest::newRow("largest int") << "2147483647.4" << true << 2147483647;
    QTest::newRow("past 32 bits") << "2147483648" << false << 0;
    QTest::newRow("1E20") << "1E20" << false << 0;
    QTest::newRow("infinity") << "inf" << false << 0;
    QTest::newRow("nan") << "nan" << false << 0;
    // "0x10" is rejected here, even though the series reader takes "$10" in its number pass.
    QTest::newRow("hex") << "0x10" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("comma") << "1,5" << false << 0;
}

// The value is compared only when a result is expected; failing texts must give an empty optional.
void tst_seriesHandOver::roundedDecimal()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    const std::optional<int> read = RoundedDecimal(text);
    QCOMPARE(read.has_value(), ok);
    if (ok)
        QCOMPARE(*read, value);
}

// Detail column 0 and link column 8 are the period columns and do not react, while data columns
// do.
void tst_seriesHandOver::reactingColumns()
{
    QVERIFY(!HandOverColumnReacts(HandOverMember::Detail, 0));
    QVERIFY(HandOverColumnReacts(HandOverMember::Detail, 2));
    QVERIFY(HandOverColumnReacts(HandOverMember::Detail, 299));
    QVERIFY(!HandOverColumnReacts(HandOverMember::Link, 8));
    QVERIFY(HandOverColumnReacts(HandOverMember::Link, 9));
    FakeGrid grid{HandOverMember::Detail, {"1", "2", ""}};
    // Reading the detail period column 0 yields an empty series.
    QVERIFY(ReadHandOverSeries(grid.member, grid.cells(), 0, 1, QString()).empty());
}

// The status line repeats the given title and spans the periods of the first and last rows read;
// the "x" summary row is left out.
void tst_seriesHandOver::statusAndPeriods()
{
    FakeGrid grid{HandOverMember::Detail, {"1.5", "2", "3", "x"}};
    const HandOverSeries series =
        ReadHandOverSeries(grid.member, grid.cells(), grid.col(), 1, QStringLiteral("基本|和值"));
    QCOMPARE(ints(series.Periods), (Ints{2020001, 2020002, 2020003}));
    QCOMPARE(series.status, QStringLiteral("双击列：基本|和值　　周期：2020001～2020003　(注:小数均四舍五入处理)"));
}

// A whitespace-only cell in a link column is skipped entirely: no value, no period, no start.
void tst_seriesHandOver::blankLinkCellsAreSkipped()
{
    FakeGrid grid{HandOverMember::Link, {"4", "  ", "6"}};
    HandOverSeries series = ReadHandOverSeries(grid.member, grid.cells(), grid.col(), 3, QString());
    QCOMPARE(ints(series.Values), (Ints{4, 6}));
    // Period 2020002 leaves along with its blank cell, so Periods and Values stay paired.
    QCOMPARE(ints(series.Periods), (Ints{2020001, 2020003}));
    QCOMPARE(series.startText, QStringLiteral("6"));
    // A click on a skipped cell starts with nothing.
    series = ReadHandOverSeries(grid.member, grid.cells(), grid.col(), 2, QString());
    QCOMPARE(series.startText, QString());

    // A column of only blank cells gives an empty series, and HandOverTooWide reports false for no
    // values.
    FakeGrid blank{HandOverMember::Link, {"", " "}};
    series = ReadHandOverSeries(blank.member, blank.cells(), blank.col(), 1, QString());
    QVERIFY(series.empty());
    QVERIFY(series.Periods.empty());
    QVERIFY(!HandOverTooWide(series.Values));
}

TAVRIN_TEST_GUILESS_MAIN(tst_seriesHandOver)
#include "tst_seriesHandOver.moc"
