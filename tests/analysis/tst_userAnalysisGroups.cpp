/*
 * Tests the user-defined analysis groups over a range of draws: frequency ranks, a typed number
 * group, an expression, a row/column matrix, area zones and an imported column. Most tests build a
 * small DrawHistoryData, set AnalysisParameters, call a Compute*Group function on a range from
 * MakeAnalysisRange, and compare cell texts, the summary row, marks and column visibility.
 * realHistory shares one larger history among the tests that need real data. The input checks
 * (CheckFrequencyDraws, CheckNumberGroup) are tested alongside the compute functions they guard.
 */
#include "analysis/groups/expressionGroup.h"
#include "analysis/groups/importedColumn.h"
#include "analysis/groups/numberAnalysisGroups.h"
#include "analysis/groups/userAnalysisGroups.h"
#include "core/metrics.h"
#include "platform/Gbk.h"

#include "tests/analysis/groupCells.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/drawFixtures.h"

#include <QTest>

namespace {

const DrawHistoryData& realHistory()
{
    // A function-local static, so the draws are loaded and built once and shared by every test
    // that uses them.
    static const DrawHistoryData history = DrawHistoryData::build(loadRealDraws());
    return history;
}

AnalysisRange rangeOf(const DrawHistoryData& history, int first, int last, const AnalysisParameters& parameters = {})
{
    return MakeAnalysisRange(history, first, last, parameters);
}

// order[rank] holds the red at that rank, with index 0 unused; returns the 33 texts of ranks 1 …
// 33 in the order of cells 0 … 32.
QStringList ranking(const std::array<int, 34>& order)
{
    QStringList texts;
    for (int rank = 1; rank <= 33; ++rank)
        texts << QString::number(order[std::size_t(rank)]);
    return texts;
}

// Columns of the matrix group.
constexpr int RowPattern = 6, RowHit = 7, RowCount1 = 8, RowEmpty = 25, RowSingle = 26;
// Cells 0 … 5 hold each red's place; the 17 count columns run from Count1, so Empty = Count1 + 17
// (25 and 46).
constexpr int ColumnPattern = 27, ColumnHit = 28, ColumnCount1 = 29, ColumnEmpty = 46, ColumnSingle = 47;

// Rows 1 … 4 by (red − 1) mod 4, columns 1 … 5 by ((red − 1) / 4) mod 5.
HLTFilter fourByFive()
{
    // For example, red 7 goes to row 3, column 2, and red 33 to row 1, column 4.
    HLTFilter scheme;
    scheme.Name = QStringLiteral("四行");
    scheme.RowCount = 4;
    scheme.ColCount = 5;
    for (int red = 1; red <= 33; ++red) {
        scheme.Row[std::size_t(red)] = (red - 1) % 4 + 1;
        scheme.Col[std::size_t(red)] = (red - 1) / 4 % 5 + 1;
    }
    return scheme;
}

} // namespace

class tst_userAnalysisGroups : public QObject
{
    Q_OBJECT

private slots:
    void frequencyDrawCount_data();
    void frequencyDrawCount();
    void frequencyRanksFollowTheSortOrder_data();
    void frequencyRanksFollowTheSortOrder();
    void frequencyRanksMarkTheDraw();
    void numberGroup();
    void numberGroupIgnoreList();
    void numberGroupSeparators_data();
    void numberGroupSeparators();
    void sameValuesWhereverTheRangeStarts_data();
    void sameValuesWhereverTheRangeStarts();
    void matrixCounts();
    void matrixRedOutsideTheGridCountsNowhere();
    void matrixPatternsRepeatOverRows();
    void matrixTitles();
    void areaZones();
    void importedCells_data();
    void importedCells();
    void importedLines();
    void importedFileWithoutDataKeepsTheColumn_data();
    void importedFileWithoutDataKeepsTheColumn();
};

// -1 marks a text both readers must reject; "99999999999" exceeds an int.
void tst_userAnalysisGroups::frequencyDrawCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count"); // -1: none
    QTest::newRow("ten") << "10" << 10;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("blanks around") << " 8 " << 8;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("letters") << "1a" << -1;
    QTest::newRow("negative") << "-5" << -1;
    QTest::newRow("too large") << "99999999999" << -1;
}

void tst_userAnalysisGroups::frequencyDrawCount()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    // The parser and CheckFrequencyDraws must agree: a problem is reported exactly when the count
    // is rejected, with the fixed message and the name of the input to focus.
    QCOMPARE(FrequencyDrawCount(text).value_or(-1), count);
    AnalysisParameters parameters;
    parameters.frequencyDraws = text;
    const std::optional<AnalysisInputProblem> problem = CheckFrequencyDraws(parameters);
    QCOMPARE(problem.has_value(), count < 0);
    if (problem) {
        QCOMPARE(problem->message, QStringLiteral("“期数”定义有误，请修改！"));
        QCOMPARE(problem->focus, QStringLiteral("ed_analysis_frq"));
    }
}

// Every row and the summary row rank as SortRedByFrequency does for the row's draw (the summary row: the next
// stored draw, or the draw to come after the latest).
void tst_userAnalysisGroups::frequencyRanksFollowTheSortOrder_data()
{
    // Cases cover the latest and an earlier end, a count of zero, and a count beyond the whole
    // history.
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("draws");
    const int latest = realHistory().count() - 1;
    QTest::newRow("latest end, 10") << latest - 200 << latest << 10;
    QTest::newRow("earlier end, 10") << 1000 << 1300 << 10;
    QTest::newRow("from the first draw, 100") << 0 << 300 << 100;
    QTest::newRow("no draw counted") << latest - 100 << latest << 0;
    QTest::newRow("more draws than the history") << 2000 << 2100 << 100000;
}

void tst_userAnalysisGroups::frequencyRanksFollowTheSortOrder()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, draws);
    const DrawHistoryData& history = realHistory();
    AnalysisParameters parameters;
    parameters.frequencyDraws = QString::number(draws);
    const AnalysisRange range = rangeOf(history, first, last, parameters);
    const AnalysisGroupResult result = ComputeFrequencyRankGroup(range);
    QCOMPARE(result.columnCount, int(FrequencyRankColumns().size()));
    std::array<int, 34> order{};
    // Row r is ranked as SortRedByFrequency ranks the period of the range's r-th draw.
    for (int row = 1; row <= range.rows(); ++row) {
        SortRedByFrequency(history, range.draw(row)[0], draws, order);
        QCOMPARE(rowTexts(result, row, 0, 32), ranking(order));
    }
    // The summary row uses the next stored period, or the latest period + 1 when the range ends at
    // the latest draw.
    const int next = last == history.count() - 1 ? history.DrawHistory.back()[0] + 1
                                                  : history.DrawHistory[std::size_t(last + 1)][0];
    SortRedByFrequency(history, next, draws, order);
    QCOMPARE(rowTexts(result, range.summaryRow(), 0, 32), ranking(order));
}

void tst_userAnalysisGroups::frequencyRanksMarkTheDraw()
{
    // Ten draws of 1 … 6, then 1 … 6 again: all six stand in the first eleven ranks.
    std::vector<DrawRecord> draws;
    // k runs from 0 to 10, so eleven draws of 1 … 6 precede 2020012.
    for (int k = 0; k <= 10; ++k)
        draws.push_back(draw(2020001 + k, {1, 2, 3, 4, 5, 6}));
    draws.push_back(draw(2020012, {1, 12, 13, 23, 24, 33}));
    const DrawHistoryData history = DrawHistoryData::build(draws);
    AnalysisParameters parameters;
    parameters.frequencyDraws = QStringLiteral("5");
    // Indexes 10 … 11 make row 1 the last 1 … 6 draw and row 2 draw 2020012, with frequencies over
    // 5 draws.
    const AnalysisGroupResult result = ComputeFrequencyRankGroup(rangeOf(history, 10, 11, parameters));
    // Columns 33 … 35 count a row's drawn reds in each third of the ranks; all six of row 1 fall
    // in the first.
    QCOMPARE(rowTexts(result, 1, 33, 35), (QStringList{"6", "0", "0"}));
    // Then 1 stands in rank 1, 12 and 13 in the middle third, 23, 24 and 33 in the last.
    QCOMPARE(rowTexts(result, 2, 33, 35), (QStringList{"1", "2", "3"}));
    // The summary averages both rows: (6 + 1) / 2 = 3.5, (0 + 2) / 2 = 1.0, (0 + 3) / 2 = 1.5.
    QCOMPARE(rowTexts(result, 3, 33, 35), (QStringList{"3.5", "1.0", "1.5"}));
    int firstRowMarks = 0;
    // Each drawn red's rank cell is marked in the hit color with a bold font; six per row over two
    // rows make 12, and row 1's marks lie in columns 0 … 10.
    for (const AnalysisCellMark& mark : result.marks) {
        QCOMPARE(mark.color, AnalysisColorHit);
        QCOMPARE(mark.fontColor, 0x00FFFF);
        QVERIFY(mark.bold);
        if (mark.row == 1) {
            QVERIFY(mark.col < 11);
            ++firstRowMarks;
        }
    }
    QCOMPARE(firstRowMarks, 6);
    QCOMPARE(int(result.marks.size()), 12);
}

// Group 1 2 3 over three draws from the first one: 4-9 (no hit), 2 3 10 20 30 33, then 1 and five others.
void tst_userAnalysisGroups::numberGroup()
{
    const DrawHistoryData history = DrawHistoryData::build(
        {draw(2020001, {4, 5, 6, 7, 8, 9}), draw(2020002, {2, 3, 10, 20, 30, 33}), draw(2020003, {1, 11, 12, 13, 14, 15})});
    AnalysisParameters parameters;
    parameters.numberGroup = QStringLiteral("1 2 3");
    const AnalysisGroupResult result = ComputeNumberGroup(rangeOf(history, 0, 2, parameters));
    // The summary row 4 averages three rows, e.g. the count (0 + 2 + 1) / 3 = 1.0 and the sum (0 +
    // 5 + 1) / 3 = 2.0.
    QCOMPARE(result.columnCount, 14);
    // 中出号码, 个数, 振幅, 和, 振幅, W[0] … W[6] after the draw, the count's omission, its amplitude.
    QCOMPARE(rowTexts(result, 1, 0, 13), (QStringList{"", "0", "0", "0", "0", "0", "1", "1", "1", "1", "1", "1", "0", "0"}));
    QCOMPARE(rowTexts(result, 2, 0, 13), (QStringList{"2 3", "2", "2", "5", "5", "1", "2", "0", "2", "2", "2", "2", "1", "1"}));
    QCOMPARE(rowTexts(result, 3, 0, 13), (QStringList{"1", "1", "1", "1", "4", "2", "0", "1", "3", "3", "3", "3", "2", "1"}));
    QCOMPARE(rowTexts(result, 4, 0, 13),
             (QStringList{"", "1.0", "1.0", "2.0", "3.0", "", "", "", "", "", "", "", "1.0", "0.7"}));
    // One mark per row, at column 5 plus the row's hit count: 2 hits in row 2 give column 7, and 1
    // hit in row 3 gives column 6.
    QCOMPARE(int(result.marks.size()), 3);
    QCOMPARE(result.marks[1].col, 5 + 2);
    QCOMPARE(result.marks[1].row, 2);
    QCOMPARE(result.marks[1].color, AnalysisColorHit);
    QCOMPARE(result.marks[2].col, 5 + 1);
}

void tst_userAnalysisGroups::numberGroupIgnoreList()
{
    const DrawHistoryData history = DrawHistoryData::build({draw(2020001, {2, 3, 10, 20, 30, 33})});
    AnalysisParameters parameters;
    parameters.numberGroup = QStringLiteral("1 2 3");
    parameters.ignoredNumbers = QStringLiteral("33");
    // A draw holding the ignored 33 counts no hit, although 2 and 3 were drawn, so its single mark
    // sits at column 5.
    const AnalysisGroupResult result = ComputeNumberGroup(rangeOf(history, 0, 0, parameters));
    QCOMPARE(rowTexts(result, 1, 0, 4), (QStringList{"", "0", "0", "0", "0"}));
    QCOMPARE(int(result.marks.size()), 1);
    QCOMPARE(result.marks[0].col, 5);
}

// Each spelling must act as "1 2 3": other separators, leading zeros, numbers outside 1 … 33 and
// repeats.
void tst_userAnalysisGroups::numberGroupSeparators_data()
{
    QTest::addColumn<QString>("group");
    QTest::newRow("commas") << "1,2,3";
    QTest::newRow("hyphens") << "1-2-3";
    QTest::newRow("two digits") << "01 02 03";
    QTest::newRow("numbers outside 1-33") << "0 1 2 34 3 99";
    QTest::newRow("a repeat") << "1 2 2 3";
}

void tst_userAnalysisGroups::numberGroupSeparators()
{
    QFETCH(QString, group);
    const DrawHistoryData& history = realHistory();
    AnalysisParameters plain;
    plain.numberGroup = QStringLiteral("1 2 3");
    AnalysisParameters typed;
    typed.numberGroup = group;
    const int latest = history.count() - 1;
    // The cells over the latest 51 draws must match the plain group's, and CheckNumberGroup must
    // report no problem.
    QCOMPARE(ComputeNumberGroup(rangeOf(history, latest - 50, latest, typed)).cells,
             ComputeNumberGroup(rangeOf(history, latest - 50, latest, plain)).cells);
    QVERIFY(!CheckNumberGroup(typed));
}

// A draw's values do not depend on where the range starts: the draws before it are taken in either way.
void tst_userAnalysisGroups::sameValuesWhereverTheRangeStarts_data()
{
    // Groups are found by the name of the check box that enables them.
    QTest::addColumn<QString>("box");
    QTest::newRow("frequency ranks") << "ck_Analysis_frq";
    QTest::newRow("number group") << "ck_AnalysisList";
    QTest::newRow("expression") << "ck_Analysis_Expression";
}

void tst_userAnalysisGroups::sameValuesWhereverTheRangeStarts()
{
    QFETCH(QString, box);
    const AnalysisGroup* group = FindAnalysisGroup(box);
    QVERIFY(group);
    const DrawHistoryData& history = realHistory();
    AnalysisParameters parameters;
    parameters.frequencyDraws = QStringLiteral("30");
    parameters.numberGroup = QStringLiteral("1 5 9 13 17 21");
    parameters.expression = QStringLiteral("①*2+⑴-○");
    const int first = 2000, last = 2100;
    const AnalysisGroupResult fromFirst = group->compute(rangeOf(history, first, last, parameters));
    const AnalysisGroupResult earlier = group->compute(rangeOf(history, first - 700, last, parameters));
    const int offset = 700;
    // Row r of the range from 2000 is row r + 700 of the range from 1300, and every column must
    // match.
    for (int row = 1; row <= last - first + 1; ++row) {
        QCOMPARE(rowTexts(fromFirst, row, 0, fromFirst.columnCount - 1),
                 rowTexts(earlier, row + offset, 0, earlier.columnCount - 1));
    }
}

void tst_userAnalysisGroups::matrixCounts()
{
    // Rows 1 1 2 3 3 4 and columns 1 2 2 2 3 3; then two rows, three columns.
    const DrawHistoryData history =
        DrawHistoryData::build({draw(2020001, {1, 5, 6, 7, 11, 12}), draw(2020002, {1, 2, 5, 6, 9, 10})});
    AnalysisParameters parameters;
    parameters.matrix = fourByFive();
    const AnalysisGroupResult result = ComputeMatrixGroup(rangeOf(history, 0, 1, parameters));
    QCOMPARE(result.columnCount, MatrixGroupColumnCount);
    // Each place reads "row，column" with a full-width comma: red 1 is at 1，1 and red 12 at 4，3.
    QCOMPARE(rowTexts(result, 1, 0, 5), (QStringList{"1，1", "1，2", "2，2", "3，2", "3，3", "4，3"}));
    QCOMPARE(result.cell(RowPattern, 1), QStringLiteral("1 1 2 3 3 4"));
    // Four distinct rows are hit, holding 2, 1, 2 and 1 reds; the fifth row's count is 0.
    QCOMPARE(rowTexts(result, 1, RowHit, RowCount1 + 4), (QStringList{"4", "2", "1", "2", "1", "0"}));
    // No row of the four is empty, and rows 2 and 4 hold a single red each.
    QCOMPARE(rowTexts(result, 1, RowEmpty, RowSingle), (QStringList{"0", "2"}));
    QCOMPARE(result.cell(ColumnPattern, 1), QStringLiteral("1 2 2 2 3 3"));
    // Three columns are hit, holding 1, 3 and 2 reds; two of the five are empty, and only column 1
    // holds a single red.
    QCOMPARE(rowTexts(result, 1, ColumnHit, ColumnCount1 + 2), (QStringList{"3", "1", "3", "2"}));
    QCOMPARE(rowTexts(result, 1, ColumnEmpty, ColumnSingle), (QStringList{"2", "1"}));
    // Two rows hit in a four-row matrix: two empty rows, none with a single red.
    QCOMPARE(result.cell(RowHit, 2), QStringLiteral("2"));
    QCOMPARE(rowTexts(result, 2, RowEmpty, RowSingle), (QStringList{"2", "0"}));
    // Rows 5 … 17 and columns 6 … 17 are hidden but filled.
    for (int k = 1; k <= 17; ++k) {
        // A count column is visible only within the scheme's 4 rows or 5 columns; the hidden ones
        // still hold "0".
        QCOMPARE(result.columnVisible(RowCount1 + k - 1), k <= 4);
        QCOMPARE(result.columnVisible(ColumnCount1 + k - 1), k <= 5);
    }
    QCOMPARE(result.cell(RowCount1 + 16, 1), QStringLiteral("0"));
    QVERIFY(result.columnVisible(RowPattern) && result.columnVisible(ColumnSingle));
    // The summary averages the two draws: hits (4 + 2) / 2 = 3.0, row 1 (2 + 3) / 2 = 2.5, row 2
    // (1 + 3) / 2 = 2.0.
    QCOMPARE(rowTexts(result, 3, RowHit, RowCount1 + 1), (QStringList{"3.0", "2.5", "2.0"}));
    QCOMPARE(rowTexts(result, 3, 0, 0), QStringList{""});
    QCOMPARE(rowTexts(result, 3, RowEmpty, RowSingle), (QStringList{"1.0", "1.0"}));
}

// A hand-edited file may place a red in row 0 or beyond the 17 rows of the group.
void tst_userAnalysisGroups::matrixRedOutsideTheGridCountsNowhere()
{
    HLTFilter scheme = fourByFive();
    // Red 1 goes to row 0, red 5 to row 18 and red 6 to column 40.
    scheme.Row[1] = 0;
    scheme.Row[5] = 18;
    scheme.Col[6] = 40;
    const DrawHistoryData history = DrawHistoryData::build({draw(2020001, {1, 5, 6, 7, 11, 12})});
    AnalysisParameters parameters;
    parameters.matrix = scheme;
    const AnalysisGroupResult result = ComputeMatrixGroup(rangeOf(history, 0, 0, parameters));
    // The place text shows the raw places even when they lie outside the grid.
    QCOMPARE(result.cell(0, 1), QStringLiteral("0，1"));
    QCOMPARE(result.cell(RowPattern, 1), QStringLiteral("0 18 2 3 3 4"));
    // 7, 11 and 12 count: rows 3 3 4, columns 2 3 3.
    QCOMPARE(rowTexts(result, 1, RowHit, RowCount1 + 3), (QStringList{"2", "0", "0", "2", "1"}));
    QCOMPARE(rowTexts(result, 1, ColumnHit, ColumnCount1 + 2), (QStringList{"2", "0", "1", "2"}));
}

// Rows with the same reds, or reds in the same places, show the same patterns; places far outside the grid too.
void tst_userAnalysisGroups::matrixPatternsRepeatOverRows()
{
    HLTFilter scheme = fourByFive();
    // Red 7 goes to row -1 and red 11 to column 70.
    scheme.Row[7] = -1;
    scheme.Col[11] = 70;
    const DrawHistoryData history =
        DrawHistoryData::build({draw(2020001, {1, 5, 6, 7, 11, 12}), draw(2020002, {1, 5, 6, 7, 11, 12}),
                                draw(2020003, {2, 5, 6, 7, 11, 12})});
    AnalysisParameters parameters;
    parameters.matrix = scheme;
    const AnalysisGroupResult result = ComputeMatrixGroup(rangeOf(history, 0, 2, parameters));
    for (int row = 1; row <= 3; ++row) {
        // Rows 1 and 2 repeat the same draw and show the same patterns; row 3 differs only in its
        // first red, 2, which lies in row 2.
        QCOMPARE(result.cell(RowPattern, row), row < 3 ? QStringLiteral("1 1 2 -1 3 4") : QStringLiteral("2 1 2 -1 3 4"));
        QCOMPARE(result.cell(ColumnPattern, row), QStringLiteral("1 2 2 2 70 3"));
        QCOMPARE(result.cell(3, row), QStringLiteral("-1，2"));
        QCOMPARE(result.cell(4, row), QStringLiteral("3，70"));
    }
    QCOMPARE(result.cell(0, 2), QStringLiteral("1，1"));
    QCOMPARE(result.cell(0, 3), QStringLiteral("2，1"));
}

void tst_userAnalysisGroups::matrixTitles()
{
    AnalysisParameters parameters;
    // The '|' in the name shows up as a full-width bar, since '|' separates the levels of a title.
    parameters.matrix.Name = QStringLiteral("甲|乙");
    const std::vector<AnalysisColumn> columns = MatrixGroupColumns(parameters);
    QCOMPARE(int(columns.size()), MatrixGroupColumnCount);
    QCOMPARE(columns.front().title, QStringLiteral("统计数据|红球分析|自定义行列图(矩阵)分析|甲｜乙|开出位置(行，列)|红1"));
    QCOMPARE(columns[RowEmpty].title, QStringLiteral("统计数据|红球分析|自定义行列图(矩阵)分析|甲｜乙|行分析|空行数"));
    // ColumnCount1 + 16 is the count column of column 17.
    QCOMPARE(columns[ColumnCount1 + 16].title,
             QStringLiteral("统计数据|红球分析|自定义行列图(矩阵)分析|甲｜乙|列分析|列|17"));
    QCOMPARE(columns[ColumnSingle].title, QStringLiteral("统计数据|红球分析|自定义行列图(矩阵)分析|甲｜乙|列分析|出1数"));
}

void tst_userAnalysisGroups::areaZones()
{
    ComAreaFilter scheme;
    scheme.Name = QStringLiteral("三区");
    // Four named zones, each listed as a text of numbers.
    scheme.aCount = 4;
    scheme.aName = {QStringLiteral("小"), QStringLiteral("中"), QStringLiteral("大"), QStringLiteral("空")};
    // 10 and 11 lie in two zones; 3 is listed twice; the fourth zone has no red.
    scheme.aNo = {QStringLiteral("1 2 3 4 5 6 7 8 9 10 11"), QStringLiteral("10 11 12 13 14 15 16 17 18 19 20 21 22"), QStringLiteral("3,3,23,24,40"),
                  QStringLiteral("0 34 99")};
    const DrawHistoryData history =
        DrawHistoryData::build({draw(2020001, {3, 10, 11, 23, 30, 33}), draw(2020002, {1, 2, 14, 15, 16, 17})});
    AnalysisParameters parameters;
    parameters.area = scheme;
    const AnalysisGroupResult result = ComputeAreaGroup(rangeOf(history, 0, 1, parameters));
    QCOMPARE(result.columnCount, AreaGroupColumnCount);
    // In draw 1, zone 1 takes 03 10 11, zone 2 takes 10 11, and zone 3 takes 03 23, with 3 counted
    // once and 40 ignored; zone 4 gets nothing, and cells 8 … 9 stay blank; numbers show as two
    // digits.
    QCOMPARE(rowTexts(result, 1, 0, 9), (QStringList{"03 10 11", "3", "10 11", "2", "03 23", "2", "", "0", "", ""}));
    // The total adds the zone counts: 3 + 2 + 2 + 0 = 7; draw 2 gives 2 + 4 + 0 + 0 = 6, so the
    // summary is 6.5.
    QCOMPARE(result.cell(20, 1), QStringLiteral("7"));
    // The summary averages each count, e.g. zone 1 (3 + 2) / 2 = 2.5.
    QCOMPARE(rowTexts(result, 3, 0, 9), (QStringList{"", "2.5", "", "3.0", "", "1.0", "", "0.0", "", ""}));
    QCOMPARE(result.cell(20, 3), QStringLiteral("6.5"));
    int shown = 0;
    for (int col = 0; col < result.columnCount; ++col)
        shown += result.columnVisible(col) ? 1 : 0;
    // Each defined zone shows two columns, plus the total: 4 × 2 + 1 = 9; the fifth zone's column
    // 8 is hidden.
    QCOMPARE(shown, 4 * 2 + 1);
    QVERIFY(result.columnVisible(20) && !result.columnVisible(8));

    const std::vector<AnalysisColumn> columns = AreaGroupColumns(parameters);
    QCOMPARE(columns[2].title, QStringLiteral("统计数据|红球分析|自定义分析|三区|中|开出号码"));
    QCOMPARE(columns[20].title, QStringLiteral("统计数据|红球分析|自定义分析|三区|总数"));

    // Six reds in one zone, in the order drawn, in two rows.
    const DrawHistoryData sixInOne =
        DrawHistoryData::build({draw(2020001, {11, 1, 2, 3, 4, 5}), draw(2020002, {11, 1, 2, 3, 4, 5})});
    // All six reds fall in zone 1 and are listed in drawn order, and zone 2 catches only 11.
    const AnalysisGroupResult six = ComputeAreaGroup(rangeOf(sixInOne, 0, 1, parameters));
    for (int row = 1; row <= 2; ++row)
        QCOMPARE(rowTexts(six, row, 0, 3), (QStringList{"11 01 02 03 04 05", "6", "11", "1"}));
}

void tst_userAnalysisGroups::importedCells_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("firstFilledRow");
    QTest::addColumn<int>("firstLineShown");
    QTest::newRow("3 lines, 30 rows") << 3 << 30 << 28 << 1;
    QTest::newRow("100 lines, 30 rows") << 100 << 30 << 1 << 71;
    QTest::newRow("30 lines, 30 rows") << 30 << 30 << 1 << 1;
    QTest::newRow("empty file") << 0 << 30 << 31 << 1;
}

void tst_userAnalysisGroups::importedCells()
{
    QFETCH(int, lines);
    QFETCH(int, rows);
    QFETCH(int, firstFilledRow);
    QFETCH(int, firstLineShown);
    QStringList values;
    for (int k = 1; k <= lines; ++k)
        values << QStringLiteral("第%1行").arg(k);
    const std::vector<QString> cells = ImportedColumnCells(values, rows);
    QCOMPARE(int(cells.size()), rows);
    for (int row = 1; row <= rows; ++row) {
        const QString expected =
            row < firstFilledRow ? QString() : QStringLiteral("第%1行").arg(firstLineShown + row - firstFilledRow);
        QCOMPARE(cells[std::size_t(row - 1)], expected);
    }
}

void tst_userAnalysisGroups::importedLines()
{
    // The lines are decoded from GBK and split on CRLF or LF; the final newline adds no line, an
    // inner empty line is kept, and so are blanks around the text.
    QCOMPARE(ImportedColumnLines(Gbk::encode(QStringLiteral("1.5\r\n甲 乙\r\n\r\n-3\r\n"))),
             (QStringList{"1.5", "甲 乙", "", "-3"}));
    QCOMPARE(ImportedColumnLines(QByteArray("a\nb")), (QStringList{"a", "b"}));
    QCOMPARE(ImportedColumnLines(QByteArray()), QStringList());
    QCOMPARE(ImportedColumnLines(QByteArray(" x \n")), QStringList{" x "});
}

void tst_userAnalysisGroups::importedFileWithoutDataKeepsTheColumn_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("taken");
    QTest::newRow("no line") << QStringList() << false;
    // Blank lines include a tab and the ideographic space U+3000.
    QTest::newRow("blank lines") << QStringList{QString(), QStringLiteral(" \t"), QStringLiteral("\u3000")} << false;
    QTest::newRow("a value among blank lines") << QStringList{QStringLiteral("7"), QString(), QString()} << true;
}

// A file whose every line is empty or blank would only empty the column: the column keeps what it showed.
void tst_userAnalysisGroups::importedFileWithoutDataKeepsTheColumn()
{
    QFETCH(QStringList, values);
    QFETCH(bool, taken);
    const std::vector<QString> shown{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    std::vector<QString> cells = shown;
    // applyImportedColumn reports whether it replaced the cells; when it did, they equal
    // ImportedColumnCells for the same row count.
    QCOMPARE(applyImportedColumn(values, cells), taken);
    QCOMPARE(cells, taken ? ImportedColumnCells(values, int(shown.size())) : shown);
}

TAVRIN_TEST_GUILESS_MAIN(tst_userAnalysisGroups)
#include "tst_userAnalysisGroups.moc"
