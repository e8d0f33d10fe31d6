/*
 * Checks the red-ball history groups (association, odd-number and weight values, remainder and
 * zone classes, hot and cold) against small hand-built histories and against the full archive of
 * real draws. Each test builds a DrawHistoryData from DrawRecord rows, takes an AnalysisRange of
 * draw indices, runs one Compute function and reads cell texts by (column, row). Row 1 is the
 * first draw of the range, and the row after the last draw holds averages or a forecast for the
 * next draw. Helpers such as RedRunStatistics, ReactionNumber, ReactionWindow, WeightValues,
 * ZoneLayoutText and the hot/cold edit checks are called directly. The last test requires that a
 * range starting later gives the same cells as a longer range, so every group must read the draws
 * before its first row.
 */
#include "analysis/groups/redHistoryGroups.h"
#include "analysis/groups/redPatternGroups.h"

#include "tests/analysis/groupCells.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"

#include <QTest>

#include <algorithm>
#include <bit>

namespace {

// Association: 5 lies between 4 and 6 of the draw before, 10 is repeated, 31 follows 30.
const std::vector<DrawRecord> Association{
    {2003001, 4, 6, 10, 20, 30, 33, 1},
    {2003002, 5, 10, 15, 25, 28, 31, 2},
    {2003003, 4, 6, 10, 20, 30, 33, 3},
    {2003004, 4, 5, 10, 11, 12, 13, 4}, // shares two reds with each of the three draws before
};

// Classes modulo 11: 1-6; 7-10, 1, 2; 3, 3, 3, 4, 5, 6; 3-8.
const std::vector<DrawRecord> Classes{
    {2003001, 1, 2, 3, 4, 5, 6, 1}, {2003002, 7, 8, 9, 10, 12, 13, 2},  {2003003, 3, 14, 25, 26, 27, 28, 3},
    {2003004, 3, 4, 5, 6, 7, 8, 4}, {2003005, 1, 5, 12, 19, 26, 33, 5},
};

// Hot and cold with 6/2/6: the last draw of a year, then a new year.
const std::vector<DrawRecord> HotCold{
    {2003001, 1, 2, 3, 4, 5, 6, 1},     {2003002, 1, 2, 3, 4, 5, 7, 2},       {2003003, 8, 9, 10, 11, 12, 13, 3},
    {2003004, 8, 9, 10, 11, 12, 14, 4}, {2003005, 15, 16, 18, 19, 20, 21, 5}, {2003006, 15, 16, 18, 19, 20, 22, 6},
    {2003007, 1, 6, 8, 15, 23, 24, 7},  {2004001, 25, 26, 27, 28, 29, 30, 8},
};

// Builds a draw with the given reds in slots 1 onward, kept in the order given rather than sorted,
// so weightValues can pass them reversed. Unfilled red slots stay 0. Slot 7 is the blue ball, so a
// list of more than six numbers would write over it.
DrawRecord reds(int period, std::initializer_list<int> numbers)
{
    DrawRecord draw{period, 0, 0, 0, 0, 0, 0, 1};
    int p = 1;
    for (const int n : numbers)
        draw[std::size_t(p++)] = n;
    return draw;
}

} // namespace

// QtTest runs each private slot as one test case, and a slot named X_data supplies the rows that X
// fetches with QFETCH.
class tst_redHistoryGroups : public QObject
{
    Q_OBJECT

private slots:
    void columns();
    void runStatistics();
    void meanDhrClassesTheReds();
    void associationOfTheFirstDraw();
    void associationNeighboursAndRepeats();
    void mostSharedTakesTheMostRecent();
    void mostSharedOfEveryRealDraw();
    void reactionNumber();
    void reactionWindow_data();
    void reactionWindow();
    void weightValues();
    void oddNumberRows();
    void oddNumberFirstRowBase();
    void classPattern_data();
    void classPattern();
    void classOmissions();
    void classVisibility();
    void zoneLayoutTexts_data();
    void zoneLayoutTexts();
    void hotColdRows();
    void hotColdNextDrawAfterAYearsEnd();
    void hotColdEdits();
    void warmedUpValuesDoNotDependOnTheStart_data();
    void warmedUpValuesDoNotDependOnTheStart();
};

// Pins the count, titles, widths and tints of the column sets. Titles are paths joined by '|', so
// renaming any level breaks the comparison.
void tst_redHistoryGroups::columns()
{
    const std::vector<AnalysisColumn> association = AssociationGroupColumns();
    QCOMPARE(association.size(), std::size_t(26));
    QCOMPARE(association[1].title, QStringLiteral("统计数据|红球分析|关联分析|DHR(连续出现比率)|<均值-0.8|号码"));
    QCOMPARE(association[15].title, QStringLiteral("统计数据|红球分析|关联分析|五期重号|5期重号|号码"));
    QCOMPARE(association[15].width, 120);
    QCOMPARE(association[7].width, 48);
    QCOMPARE(association[22].title, QStringLiteral("统计数据|红球分析|关联分析|斜边号|个数|右"));
    QCOMPARE(OddNumberGroupColumns()[9].title, QStringLiteral("统计数据|红球分析|奇异号分析|权应数分析|总出号"));
    // The flag picks zone titles over remainder titles on the same layout: 9 … 19 are the
    // per-class counts (余0 … 余10 or 1区 … 11区), 20 … 30 the per-class omissions, 31 their sum, 32
    // 未出 and 34 单出.
    const std::vector<AnalysisColumn> remainders = RedClassOmissionColumns(false);
    const std::vector<AnalysisColumn> zones = RedClassOmissionColumns(true);
    QCOMPARE(remainders.size(), std::size_t(35));
    QCOMPARE(remainders[9].title, QStringLiteral("统计数据|红球分析|余数分析|号码数|余0"));
    QCOMPARE(zones[19].title, QStringLiteral("统计数据|红球分析|区间分析|号码数|11区"));
    QCOMPARE(remainders[30].title, QStringLiteral("统计数据|红球分析|余数分析|余数遗漏值|余10"));
    QCOMPARE(zones[20].title, QStringLiteral("统计数据|红球分析|区间分析|区间遗漏值|1区"));
    QCOMPARE(zones[31].title, QStringLiteral("统计数据|红球分析|区间分析|区间遗漏值|和"));
    QCOMPARE(remainders[34].title, QStringLiteral("统计数据|红球分析|余数分析|余数个数|单出"));
    QCOMPARE(zones[32].title, QStringLiteral("统计数据|红球分析|区间分析|区间数|未出"));
    // Only the eleven omission columns of the zone set carry the Band tint.
    for (int col = 0; col < 35; ++col)
        QCOMPARE(zones[std::size_t(col)].tint, col >= 20 && col <= 30 ? ColumnTint::Band : ColumnTint::Standard);
    QCOMPARE(zones[8].width, 70);
    QCOMPARE(zones[7].width, 40);
    const std::vector<AnalysisColumn> hot = HotColdGroupColumns();
    QCOMPARE(hot[6].title, QStringLiteral("统计数据|红球分析|冷热分析|号码属性(2=热　0=温　1=冷)|红1"));
    QCOMPARE(hot[4].title, QStringLiteral("统计数据|红球分析|冷热分析|冷号|号码"));
}

// Number 1 is in each of the first seven draws, while the second red walks from 2 up to 8, so 2 …
// 8 each appear once.
void tst_redHistoryGroups::runStatistics()
{
    RedRunStatistics runs;
    for (int k = 0; k < 7; ++k)
        runs.process(reds(2003001 + k, {1, 2 + k, 10, 20, 30, 33}));
    // After seven straight draws with 1 its run is 7, and nothing has closed yet.
    QCOMPARE(runs.CurrentRun[1], 7);
    QCOMPARE(runs.FinishedRuns[1][5], 0);
    // The open run shows once, at length 5, in the snapshot.
    QCOMPARE(runs.RunSnapshot()[1][5], 1);
    // This draw lacks 1, so its run closes. The run of seven lands in bucket 5, the highest of
    // six, the same bucket the snapshot showed while it was open.
    runs.process(reds(2003008, {2, 3, 4, 5, 6, 7}));
    QCOMPARE(runs.CurrentRun[1], 0);
    QCOMPARE(runs.FinishedRuns[1], (std::array<int, 6>{0, 0, 0, 0, 0, 1}));
    QCOMPARE(runs.RunSnapshot()[1], runs.FinishedRuns[1]);
    // 3 ran 2 → 3 (draws 2 and 3) and now runs again.
    QCOMPARE(runs.FinishedRuns[3][1], 1);
    QCOMPARE(runs.CurrentRun[3], 1);
    // A number whose run has just closed has a DHR of 0.
    QCOMPARE(runs.NumberDHR(1), 0.0);
}

// MeanDHR is 0 with no draws processed. After three draws the expected mean is 16.0.
void tst_redHistoryGroups::meanDhrClassesTheReds()
{
    RedRunStatistics runs;
    QCOMPARE(runs.MeanDHR(), 0.0);
    runs.process(reds(2003001, {1, 2, 3, 4, 5, 6}));
    runs.process(reds(2003002, {1, 7, 8, 9, 10, 11}));
    runs.process(reds(2003003, {12, 13, 14, 15, 16, 17}));
    // Runs of one: 2 … 11 finished, 12 … 17 open; one run of two (1).
    QCOMPARE(runs.MeanDHR(), 16.0);
    QCOMPARE(runs.NumberDHR(2), 0.0);
    QCOMPARE(runs.NumberDHR(1), 0.0);
    // DhrClass compares a value with the mean ± 0.8, bounds included. With a mean of 16.0, the
    // values 15.2 and 16.8 are class 1, 16.81 is class 2, and anything below 15.2, such as 0.0, is
    // class 0.
    QCOMPARE(DhrClass(runs.NumberDHR(2), runs.MeanDHR()), 0);
    QCOMPARE(DhrClass(15.2, 16.0), 1);
    QCOMPARE(DhrClass(16.8, 16.0), 1);
    QCOMPARE(DhrClass(16.81, 16.0), 2);
}

// Range 0 … 1. The first draw of the history has nothing before it, so every count is "0" and
// every list is empty.
void tst_redHistoryGroups::associationOfTheFirstDraw()
{
    const DrawHistoryData history = DrawHistoryData::build(Association);
    const AnalysisGroupResult result = ComputeAssociationGroup(MakeAnalysisRange(history, 0, 1));
    QCOMPARE(result.cell(0, 1), QStringLiteral("0"));
    // Columns 7 … 16 alternate a list and a count for 1期 … 5期 repeats; columns 17 … 25 hold the
    // most-shared draw and the neighbour and isolated columns.
    QCOMPARE(rowTexts(result, 1, 7, 16), (QStringList{"", "0", "", "0", "", "0", "", "0", "", "0"}));
    QCOMPARE(rowTexts(result, 1, 17, 25), (QStringList{"", "", "0", "", "0", "0", "0", "", "0"}));
    // The second draw of the history: 2期 to 5期 repeat 1期.
    QCOMPARE(rowTexts(result, 2, 7, 16), (QStringList{"10 ", "1", "10 ", "1", "10 ", "1", "10 ", "1", "10 ", "1"}));
    // Row 3 holds the averages: count column 8 gives (0 + 1) / 2 = 0.5, while list column 7 stays
    // empty.
    QCOMPARE(result.cell(8, 3), QStringLiteral("0.5"));
    QCOMPARE(result.cell(7, 3), QString());
}

void tst_redHistoryGroups::associationNeighboursAndRepeats()
{
    const DrawHistoryData history = DrawHistoryData::build(Association);
    // Row 1 is draw 2003002 (5 10 15 25 28 31), compared with 2003001 (4 6 10 20 30 33).
    const AnalysisGroupResult result = ComputeAssociationGroup(MakeAnalysisRange(history, 1, 1));
    // 5 has both neighbours below and above: once in 总, once each in 左 and 右. 10 is repeated: not isolated.
    QCOMPARE(rowTexts(result, 1, 20, 25), (QStringList{"05 31 ", "1", "2", "2", "15 25 28 ", "3"}));
    // Columns 17 … 19 are the earlier draw sharing the most reds: its period, its reds and the
    // shared count (only 10 here).
    QCOMPARE(result.cell(17, 1), QStringLiteral("2003001"));
    QCOMPARE(result.cell(18, 1), QStringLiteral("04 06 10 20 30 33"));
    QCOMPARE(result.cell(19, 1), QStringLiteral("1"));
    // In the summary row, count column 23 averages its single value 2 to "2.0", and list column 20
    // stays empty.
    QCOMPARE(result.cell(23, 2), QStringLiteral("2.0"));
    QCOMPARE(result.cell(20, 2), QString());
}

void tst_redHistoryGroups::mostSharedTakesTheMostRecent()
{
    const DrawHistoryData history = DrawHistoryData::build(Association);
    // Draw 2003003 repeats 2003001 exactly, so six are shared. Draw 2003004 shares two with each
    // of the three draws before it, and the tie goes to the latest, 2003003.
    const AnalysisGroupResult result = ComputeAssociationGroup(MakeAnalysisRange(history, 2, 3));
    QCOMPARE(rowTexts(result, 1, 17, 19), (QStringList{"2003001", "04 06 10 20 30 33", "6"}));
    QCOMPARE(rowTexts(result, 2, 17, 19), (QStringList{"2003003", "04 06 10 20 30 33", "2"}));
    // Repeats of the last one, two and three draws; the fourth and fifth repeat the third.
    QCOMPARE(rowTexts(result, 2, 7, 16),
             (QStringList{"04 10 ", "2", "04 05 10 ", "3", "04 05 10 ", "3", "04 05 10 ", "3", "04 05 10 ", "3"}));
}

// 最多重号 against a scan of every earlier draw, on every real draw and from a later start.
void tst_redHistoryGroups::mostSharedOfEveryRealDraw()
{
    const DrawHistoryData history = DrawHistoryData::build(loadRealDraws());
    QVERIFY(history.count() > 3000);
    // Start 0 covers the first draw, where nothing is shared. Start 2900 checks that a range
    // beginning late still searches every earlier draw, not only the rows in range.
    for (const int first : {0, 2900}) {
        const AnalysisRange range = MakeAnalysisRange(history, first, history.count() - 1);
        const AnalysisGroupResult result = ComputeAssociationGroup(range);
        for (int row = 1; row <= range.rows(); ++row) {
            const int o = range.drawIndex(row);
            const std::uint64_t mask = RedMask(history.DrawHistory[std::size_t(o)]);
            int best = 0;
            int bestDraw = -1;
            // The reference walks back from the draw before and replaces the best only on a
            // strictly larger count, so among ties the most recent draw wins. With no earlier
            // draw, bestDraw stays -1 and the period cell is expected empty.
            for (int k = o - 1; k >= 0; --k) {
                const int shared = std::popcount(mask & RedMask(history.DrawHistory[std::size_t(k)]));
                if (shared > best) {
                    best = shared;
                    bestDraw = k;
                }
            }
            QCOMPARE(result.cell(19, row), QString::number(best));
            QCOMPARE(result.cell(17, row),
                     bestDraw < 0 ? QString() : QString::number(history.DrawHistory[std::size_t(bestDraw)][0]));
        }
    }
}

// Draws 0 … 3 are 28 … 33 (sum 183), and draws 4 … 6 are 1 … 6 (sum 21).
void tst_redHistoryGroups::reactionNumber()
{
    std::vector<DrawRecord> draws;
    for (int k = 0; k < 4; ++k)
        draws.push_back(reds(2003001 + k, {28, 29, 30, 31, 32, 33}));
    for (int k = 4; k < 7; ++k)
        draws.push_back(reds(2003001 + k, {1, 2, 3, 4, 5, 6}));
    const DrawHistoryData history = DrawHistoryData::build(draws);
    // Up to index 5, the expected values are the mean red sum of draws 0 … i divided by 6, rounded
    // half to even: 30.5 → 30, 21.5 → 22 and 16.5 → 16. Index 6 follows the different formula
    // written beside it.
    QCOMPARE(ReactionNumber(history, 0), 30); // 183 / 6 = 30.5, half to even
    QCOMPARE(ReactionNumber(history, 5), 22); // (4 × 183 + 2 × 21) / 6 / 6 = 21.5
    // 114 / 6 + 183 / 6 − 21 / 6 = 46
    QCOMPARE(ReactionNumber(history, 6), 46);

    const DrawHistoryData halves =
        DrawHistoryData::build({reds(2003001, {1, 5, 12, 19, 29, 33}), reds(2003002, {3, 7, 12, 20, 30, 33})});
    QCOMPARE(ReactionNumber(halves, 0), 16); // 99 / 6 = 16.5
    QCOMPARE(ReactionNumber(halves, 1), 17); // 204 / 2 / 6 = 17
}

// The window holds five values centred on n and is cut at 1 on the low side (n = 1 gives 1 2 3, n
// = 2 gives 1 … 4). The high side is not cut at 33: n = 32 gives 30 … 34.
void tst_redHistoryGroups::reactionWindow_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<std::vector<int>>("window");
    QTest::newRow("1") << 1 << std::vector<int>{1, 2, 3};
    QTest::newRow("2") << 2 << std::vector<int>{1, 2, 3, 4};
    QTest::newRow("3") << 3 << std::vector<int>{1, 2, 3, 4, 5};
    QTest::newRow("32") << 32 << std::vector<int>{30, 31, 32, 33, 34};
}

void tst_redHistoryGroups::reactionWindow()
{
    QFETCH(int, n);
    QFETCH(std::vector<int>, window);
    QCOMPARE(ReactionWindow(n), window);
}

void tst_redHistoryGroups::weightValues()
{
    // The weight values do not depend on the order of the reds in the record.
    QCOMPARE(WeightValues(reds(2003001, {1, 5, 12, 19, 26, 33})), (std::array<int, 6>{0, 1, 4, 6, 10, 20}));
    QCOMPARE(WeightValues(reds(2003001, {33, 26, 19, 12, 5, 1})), (std::array<int, 6>{0, 1, 4, 6, 10, 20}));
}

void tst_redHistoryGroups::oddNumberRows()
{
    const DrawHistoryData history =
        DrawHistoryData::build({reds(2003001, {1, 5, 12, 19, 26, 33}), reds(2003002, {5, 14, 16, 20, 30, 31}),
                                reds(2003003, {2, 4, 6, 8, 10, 12})});
    // Range 1 … 1, so row 1 is draw 2003002 with draw 2003001 as its base.
    const AnalysisGroupResult result = ComputeOddNumberGroup(MakeAnalysisRange(history, 1, 1));
    // Base 01 05 12 19 26 33: sum 96, window around 16; weights 1 4 6 10 20.
    QCOMPARE(rowTexts(result, 1, 0, 9),
             (QStringList{"14 15 16 17 18", " 14 16", "2", "01 04 06 10 20", "5", "20", "1", "05", "1", "2"}));
    // The summary row: window and weights for the draw after the last row (base 05 14 16 20 30 31).
    QCOMPARE(result.cell(0, 2), QStringLiteral("16 17 18 19 20")); // (96 + 116) / 2 / 6 = 17.7
    // The weights for the next draw are built on 2003002. Weight-count column 4 keeps its plain
    // value "5", while column 2 averages its single row to "2.0".
    QCOMPARE(result.cell(3, 2), QStringLiteral("02 04 09 19 22"));
    QCOMPARE(result.cell(4, 2), QStringLiteral("5"));
    QCOMPARE(result.cell(2, 2), QStringLiteral("2.0"));
    QCOMPARE(result.cell(1, 2), QString());
    QCOMPARE(result.cell(5, 2), QString());
}

void tst_redHistoryGroups::oddNumberFirstRowBase()
{
    const DrawHistoryData history =
        DrawHistoryData::build({reds(2003001, {1, 5, 12, 19, 26, 33}), reds(2003002, {5, 14, 16, 20, 30, 31}),
                                reds(2003003, {2, 4, 6, 8, 10, 12})});
    // The first draw of the history is its own base and has no weight values.
    const AnalysisGroupResult first = ComputeOddNumberGroup(MakeAnalysisRange(history, 0, 2));
    // Draw 0 uses its own sum 96 / 6 = 16 for the window 14 … 18. Its weight columns are empty and
    // its counts are "0".
    QCOMPARE(rowTexts(first, 1, 0, 9), (QStringList{"14 15 16 17 18", "", "0", "", "", "", "0", "", "0", "0"}));
    // Any later first row stands on the draw before it, weights included, as it does inside a longer range.
    const AnalysisGroupResult later = ComputeOddNumberGroup(MakeAnalysisRange(history, 2, 2));
    // Row 3 of the longer range is draw 2003003, so both must show the same cells.
    QCOMPARE(rowTexts(later, 1, 0, 9), rowTexts(first, 3, 0, 9));
    QCOMPARE(later.cell(3, 1), QStringLiteral("02 04 09 19 22"));
}

void tst_redHistoryGroups::classPattern_data()
{
    QTest::addColumn<int>("divisor");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("11") << 11 << "1 5 1 8 4 0 ";
    QTest::newRow("8") << 8 << "154321";
    QTest::newRow("10") << 10 << "152963";
}

void tst_redHistoryGroups::classPattern()
{
    QFETCH(int, divisor);
    QFETCH(QString, pattern);
    const DrawHistoryData history = DrawHistoryData::build(Classes);
    AnalysisParameters parameters;
    parameters.redDivisor = divisor;
    // Draw 4 is 1 5 12 19 26 33, and its remainders are written in draw order. Divisors up to 10
    // give one digit each (mod 8: 154321; mod 10: 152963). Divisor 11 can give the class 10, so
    // each value ends with a space: 1 5 1 8 4 0.
    const AnalysisGroupResult result = ComputeRedRemainderGroup(MakeAnalysisRange(history, 4, 4, parameters));
    QCOMPARE(result.cell(8, 1), pattern);
    // Zones run together up to 9 and are spaced from 10 on.
    parameters.redZoneCount = divisor == 8 ? 9 : 10;
    // Using the layouts checked in zoneLayoutTexts, nine zones place the reds in 1 2 4 6 8 9. Ten
    // zones place them in 1 2 4 7 9 10.
    const QString zones = ComputeRedZoneGroup(MakeAnalysisRange(history, 4, 4, parameters)).cell(8, 1);
    QCOMPARE(zones, divisor == 8 ? QStringLiteral("124689") : QStringLiteral("1 2 4 7 9 10 "));
}

void tst_redHistoryGroups::classOmissions()
{
    const DrawHistoryData history = DrawHistoryData::build(Classes);
    AnalysisParameters parameters;
    parameters.redDivisor = 11;
    // Modulo 11, with rows 1 … 3 on draws 1 … 3 and draw 0 read only as history.
    const AnalysisGroupResult result = ComputeRedRemainderGroup(MakeAnalysisRange(history, 1, 3, parameters));
    // Row 1 (warmed up by 1 … 6): class 0 absent from every draw so far shows the draws processed, 2.
    QCOMPARE(rowTexts(result, 1, 20, 30), (QStringList{"2", "0", "0", "1", "1", "1", "1", "0", "0", "0", "0"}));
    // Classes 7 … 10 new (omission 1 each), 1 and 2 repeated; in the first row every class counts as 单出.
    QCOMPARE(rowTexts(result, 1, 31, 34), (QStringList{"4", "5", "0", "6"}));
    // Three reds of class 3 add its omission once: 1 + 1 + 1 + 1.
    QCOMPARE(rowTexts(result, 2, 31, 34), (QStringList{"4", "7", "0", "4"}));
    // Count columns 9 … 12 are classes 0 … 3. Draw 2003003 (3 14 25 26 27 28) gives the classes 3
    // 3 3 4 5 6.
    QCOMPARE(rowTexts(result, 2, 9, 12), (QStringList{"0", "0", "0", "3"}));
    // 3 4 5 6 7 8: 3 … 6 follow the row above.
    QCOMPARE(rowTexts(result, 3, 31, 34), (QStringList{"2", "5", "4", "2"}));
    // Marks sit only on the omission columns and only on "0" cells, one for each class drawn. Row
    // 2 draws classes 3, 4, 5 and 6, hence four marks.
    int hits = 0;
    for (const AnalysisCellMark& mark : result.marks) {
        QVERIFY(mark.col >= 20 && mark.col <= 30);
        QCOMPARE(mark.color, AnalysisColorHit);
        QCOMPARE(result.cell(mark.col, mark.row), QStringLiteral("0"));
        hits += mark.row == 2 ? 1 : 0;
    }
    QCOMPARE(hits, 4);
    // Summary: 红1 averages the class of the first red (7, 3, 3).
    QCOMPARE(result.cell(0, 4), QStringLiteral("4.3"));
    QCOMPARE(result.cell(8, 4), QString());
    QCOMPARE(result.cell(20, 4), QString());
    // The summary leaves the pattern and omission cells empty. 单出 averages (6 + 4 + 2) / 3 = 4.0.
    QCOMPARE(result.cell(34, 4), QStringLiteral("4.0"));
}

void tst_redHistoryGroups::classVisibility()
{
    const DrawHistoryData history = DrawHistoryData::build(Classes);
    AnalysisParameters parameters;
    parameters.redDivisor = 2;
    // With divisor d, only class slots 0 … d−1 of the count and omission blocks are visible. The
    // hidden slots stay empty in the rows and in the summary row 6, while the leading and trailing
    // columns stay visible.
    const AnalysisGroupResult two = ComputeRedRemainderGroup(MakeAnalysisRange(history, 0, 4, parameters));
    parameters.redDivisor = 5;
    const AnalysisGroupResult five = ComputeRedRemainderGroup(MakeAnalysisRange(history, 0, 4, parameters));
    for (int slot = 0; slot < 11; ++slot) {
        QCOMPARE(two.columnVisible(9 + slot), slot < 2);
        QCOMPARE(two.columnVisible(20 + slot), slot < 2);
        QCOMPARE(five.columnVisible(9 + slot), slot < 5);
        QCOMPARE(five.cell(20 + slot, 1).isEmpty(), slot >= 5);
        QCOMPARE(five.cell(9 + slot, 6).isEmpty(), slot >= 5);
    }
    QVERIFY(five.columnVisible(0) && five.columnVisible(31) && five.columnVisible(34));
    QCOMPARE(two.cell(6, 1), QStringLiteral("3"));
    QCOMPARE(five.cell(6, 1), QStringLiteral("11"));
}

// The 33 reds are split into consecutive zones. When they do not divide evenly, the later zones
// take the extra numbers: five zones hold 6, 6, 7, 7, 7.
void tst_redHistoryGroups::zoneLayoutTexts_data()
{
    QTest::addColumn<int>("zones");
    QTest::addColumn<QString>("text");
    QTest::newRow("2") << 2 << "1:1-16,2:17-33";
    QTest::newRow("3") << 3 << "1:1-11,2:12-22,3:23-33";
    QTest::newRow("4") << 4 << "1:1-8,2:9-16,3:17-24,4:25-33";
    QTest::newRow("5") << 5 << "1:1-6,2:7-12,3:13-19,4:20-26,5:27-33";
    QTest::newRow("6") << 6 << "1:1-5,2:6-10,3:11-15,4:16-21,5:22-27,6:28-33";
    QTest::newRow("7") << 7 << "1:1-4,2:5-8,3:9-13,4:14-18,5:19-23,6:24-28,7:29-33";
    QTest::newRow("8") << 8 << "1:1-4,2:5-8,3:9-12,4:13-16,5:17-20,6:21-24,7:25-28,8:29-33";
    QTest::newRow("9") << 9 << "1:1-3,2:4-6,3:7-9,4:10-13,5:14-17,6:18-21,7:22-25,8:26-29,9:30-33";
    QTest::newRow("10") << 10 << "1:1-3,2:4-6,3:7-9,4:10-12,5:13-15,6:16-18,7:19-21,8:22-25,9:26-29,10:30-33";
    QTest::newRow("11") << 11 << "1:1-3,2:4-6,3:7-9,4:10-12,5:13-15,6:16-18,7:19-21,8:22-24,9:25-27,10:28-30,11:31-33";
}

void tst_redHistoryGroups::zoneLayoutTexts()
{
    QFETCH(int, zones);
    QFETCH(QString, text);
    QCOMPARE(ZoneLayoutText(zones), text);
}

void tst_redHistoryGroups::hotColdRows()
{
    const DrawHistoryData history = DrawHistoryData::build(HotCold);
    // Rows 1 … 7 on draws 0 … 6. Columns 0 … 5 hold the hot, warm and cold lists with their
    // counts, and 6 … 11 the class of each red (2 hot, 0 warm, 1 cold).
    const AnalysisGroupResult result = ComputeHotColdGroup(MakeAnalysisRange(history, 0, 6));
    // Nothing before the first draw: six warm reds.
    QCOMPARE(rowTexts(result, 1, 0, 11),
             (QStringList{"", "0", "1 2 3 4 5 6", "6", "", "0", "0", "0", "0", "0", "0", "0"}));
    // 1, 8 and 15 twice in the six draws before, 6 once, 23 and 24 not at all.
    QCOMPARE(rowTexts(result, 7, 0, 11),
             (QStringList{"1 8 15", "3", "6", "1", "23 24", "2", "2", "0", "2", "2", "1", "1"}));
    // Summary row 8 averages the count columns and leaves the lists and per-red class columns
    // empty.
    QCOMPARE(result.cell(5, 8), QStringLiteral("0.3"));
    QCOMPARE(result.cell(0, 8), QString());
    QCOMPARE(result.cell(6, 8), QString());
}

void tst_redHistoryGroups::hotColdNextDrawAfterAYearsEnd()
{
    const DrawHistoryData history = DrawHistoryData::build(HotCold);
    // The period after 2003007 is 2004001: judged on the draws up to 2003007, not on the whole history.
    const QString expected = QStringLiteral("下期热号11个： 1 8 9 10 11 12 15 16 18 19 20 温号12个： 2 3 4 5 6 7 13 14 "
                                            "21 22 23 24 冷号10个： 17 25 26 27 28 29 30 31 32 33");
    // The range 6 … 0 spans draws 0 … 6. The status forecasts the next draw from the range's last
    // draw and ignores 2004001, which is in the history but outside the range.
    QCOMPARE(ComputeHotColdGroup(MakeAnalysisRange(history, 6, 0)).status, expected);
    // The latest draw: the whole history.
    const QString latest = ComputeHotColdGroup(MakeAnalysisRange(history, 7, 7)).status;
    QVERIFY(latest.startsWith(QStringLiteral("下期热号")));
    QVERIFY(latest.endsWith(QStringLiteral(" 冷号9个： 2 3 4 5 7 17 31 32 33")));

    // HotColdNextDrawText reads classes for reds 1 … 33 by their own index, leaving index 0
    // unused: 2 is hot, 1 cold and 0 warm. That makes 5 and 17 hot, 20 … 33 cold, and the other 17
    // warm.
    std::array<int, 34> classes{};
    classes[5] = classes[17] = 2;
    for (int n = 20; n <= 33; ++n)
        classes[std::size_t(n)] = 1;
    QVERIFY(HotColdNextDrawText(classes).startsWith(QStringLiteral("下期热号2个： 5 17 温号17个： 1 2 3")));
    QVERIFY(
        HotColdNextDrawText(classes).endsWith(QStringLiteral(" 冷号14个： 20 21 22 23 24 25 26 27 28 29 30 31 32 33")));
}

void tst_redHistoryGroups::hotColdEdits()
{
    // The three fields are checked in order, and the first empty one is named with its own
    // message.
    QCOMPARE(FirstEmptyHotColdEdit("6", "2", "6"), std::nullopt);
    QCOMPARE(FirstEmptyHotColdEdit("", "", "")->emptyMessage, QStringLiteral("定义热号的期数不能为空！"));
    QCOMPARE(FirstEmptyHotColdEdit("", "", "")->edit, QStringLiteral("ED_analysis_hot1"));
    QCOMPARE(FirstEmptyHotColdEdit("6", "", "")->emptyMessage, QStringLiteral("定义热号的次数不能为空！"));
    QCOMPARE(FirstEmptyHotColdEdit("6", "2", "")->edit, QStringLiteral("ED_analysis_hot3"));
    QCOMPARE(FirstEmptyHotColdEdit("6", "2", "")->emptyMessage, QStringLiteral("定义冷号的期数不能为空！"));
    // The defaults pass their own check.
    QCOMPARE(FirstEmptyHotColdEdit(HotColdEditDefaults[0], HotColdEditDefaults[1], HotColdEditDefaults[2]),
             std::nullopt);
    // What the rule takes: every whole count up to the largest integer, the first refused edit named.
    QCOMPARE(RefusedHotColdEdit("2147483647", "0", "2147483647"), std::nullopt);
    QCOMPARE(RefusedHotColdEdit("6", "", "")->message, HotMinEmptyMessage);
    // RefusedHotColdEdit accepts 0 … 2147483647. With two fields out of range, the message names
    // the first one and quotes its text.
    QCOMPARE(RefusedHotColdEdit("6", "2", "2147483648")->edit, QStringLiteral("ED_analysis_hot3"));
    QCOMPARE(RefusedHotColdEdit("99999999999", "2", "2147483648")->message,
             QStringLiteral("“冷热分析中热号的期数”定义有误（“99999999999”超出0～2147483647的范围），请修改！"));
    // Only ASCII digits or an empty text pass. Spaces, a minus sign, full-width digits and letters
    // are refused.
    QVERIFY(IsHotColdEditText(u"12"));
    QVERIFY(IsHotColdEditText(u""));
    QVERIFY(!IsHotColdEditText(u"1 2"));
    QVERIFY(!IsHotColdEditText(u"-3"));
    QVERIFY(!IsHotColdEditText(u"６"));
    QVERIFY(!IsHotColdEditText(u"abc"));
}

void tst_redHistoryGroups::warmedUpValuesDoNotDependOnTheStart_data()
{
    QTest::addColumn<int>("start");
    QTest::newRow("second draw") << 1;
    QTest::newRow("a later draw") << 1000;
    QTest::newRow("near the end") << 3400;
}

void tst_redHistoryGroups::warmedUpValuesDoNotDependOnTheStart()
{
    QFETCH(int, start);
    // Static, so the real archive is loaded once for all three data rows.
    static const DrawHistoryData history = DrawHistoryData::build(loadRealDraws());
    AnalysisParameters parameters;
    parameters.redDivisor = 7;
    parameters.redZoneCount = 5;
    const int end = start + 20;
    const AnalysisRange shorter = MakeAnalysisRange(history, start, end, parameters);
    // The longer range starts start / 3 + 1 draws earlier (1 → 0, 1000 → 666, 3400 → 2266). Row r
    // of the shorter range is row r + offset of the longer one.
    const AnalysisRange longer = MakeAnalysisRange(history, start - 1 - start / 3, end, parameters);
    const int offset = shorter.first - longer.first;
    // Each group with the columns whose first row may differ (连出/单出 look at the row above).
    const std::pair<AnalysisCompute, std::vector<int>> groups[] = {
        {ComputeTailOmissionGroup, {}}, {ComputeOmissionGroup, {}},           {ComputeAssociationGroup, {}},
        {ComputeOddNumberGroup, {}},    {ComputeRedRemainderGroup, {33, 34}}, {ComputeRedZoneGroup, {33, 34}},
        {ComputeHotColdGroup, {}},
    };
    for (const auto& [compute, rowAboveColumns] : groups) {
        const AnalysisGroupResult a = compute(shorter);
        const AnalysisGroupResult b = compute(longer);
        for (int row = 1; row <= shorter.rows(); ++row) {
            for (int col = 0; col < a.columnCount; ++col) {
                // The first row of the shorter range has no row above it in its own result, so 连出
                // and 单出 (columns 33 and 34) may differ there and are skipped.
                if (row == 1 && std::find(rowAboveColumns.begin(), rowAboveColumns.end(), col) != rowAboveColumns.end())
                    continue;
                QCOMPARE(a.cell(col, row), b.cell(col, row + offset));
            }
        }
    }
}

TAVRIN_TEST_GUILESS_MAIN(tst_redHistoryGroups)
#include "tst_redHistoryGroups.moc"
