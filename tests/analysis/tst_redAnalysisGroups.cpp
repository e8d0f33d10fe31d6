/*
 * Checks the red-ball analysis groups: each group declares its columns and has a Compute function.
 * That function takes an AnalysisRange, built by MakeAnalysisRange(history, first, last) over a
 * DrawHistoryData, and fills a grid read as cell(column, row). Rows 1 to n hold the range's draws
 * in order, and row n+1 holds their averages to one decimal, with text columns left blank.
 * Amplitude and comparison columns use the draw before each row from the whole history, so a later
 * range's first row compares with a draw outside it; the history's first draw compares with
 * nothing. The odd, even and prime groups list the matching numbers, their count, their sum and
 * the change in that sum.
 */
#include "analysis/groups/redAnalysisGroups.h"

#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"

#include <QTest>

namespace {

// Sums 21, 41, 41, 42, 118, 115, 116; odd sums 9, 39, 39, 0, 84, ...
const std::vector<DrawRecord> RedFixture{
    {2003001, 1, 2, 3, 4, 5, 6, 1},      {2003002, 2, 3, 5, 7, 11, 13, 2},    {2003003, 2, 3, 5, 7, 11, 13, 3},
    {2003004, 2, 4, 6, 8, 10, 12, 4},    {2003005, 5, 12, 17, 22, 29, 33, 5}, {2003006, 1, 17, 20, 23, 24, 30, 6},
    {2003007, 3, 14, 17, 25, 26, 31, 7},
};

} // namespace

class tst_redAnalysisGroups : public QObject
{
    Q_OBJECT

private slots:
    void columns();
    void sumFromTheFirstDraw();
    void sumOfALaterStart();
    void classNumbers();
    void classAmplitudeComparesWithTheDrawBefore();
    void oneIsNotPrime();
    void singleDrawAverages();
    void constantSumPairs();
    void reversedRangeOnTheRealHistory();
};

void tst_redAnalysisGroups::columns()
{
    const std::vector<AnalysisColumn> sum = SumGroupColumns();
    QCOMPARE(sum.size(), std::size_t(3));
    // Titles are header paths split by '|', from the top heading down to the column.
    QCOMPARE(sum[0].title, QStringLiteral("统计数据|红球分析|和值分析|和"));
    QCOMPARE(sum[2].title, QStringLiteral("统计数据|红球分析|和值分析|走势"));
    const std::vector<AnalysisColumn> even = RedClassGroupColumns(RedClass::Even);
    QCOMPARE(even[0].title, QStringLiteral("统计数据|红球分析|偶数分析|偶数号码"));
    QCOMPARE(even[0].width, 100);
    QCOMPARE(even[3].title, QStringLiteral("统计数据|红球分析|偶数分析|振幅"));
    QCOMPARE(RedClassGroupColumns(RedClass::Prime)[1].title, QStringLiteral("统计数据|红球分析|质数分析|个数"));
    const std::vector<AnalysisColumn> constant = ConstantSumGroupColumns();
    QCOMPARE(constant[0].title, QStringLiteral("统计数据|红球分析|恒值号分析|本期|恒值号"));
    QCOMPARE(constant[2].title, QStringLiteral("统计数据|红球分析|恒值号分析|上下期|恒值号"));
    QCOMPARE(constant[0].width, 70);
    QCOMPARE(constant[2].width, 120);
    QCOMPARE(constant[3].width, 20);
}

void tst_redAnalysisGroups::sumFromTheFirstDraw()
{
    const DrawHistoryData history = DrawHistoryData::build(RedFixture);
    // Range 0..3 covers the first four fixture draws, with sums 21, 41, 41 and 42.
    const AnalysisGroupResult sum = ComputeSumGroup(MakeAnalysisRange(history, 0, 3));
    const QStringList sums{"21", "41", "41", "42"};
    // Amplitude is the absolute change from the previous draw's sum; the history's first draw has
    // no previous draw and gets 0.
    const QStringList amplitudes{"0", "20", "0", "1"};
    // A rise shows as ↑, a fall as ↓, and no change or no previous draw as －.
    const QStringList trends{"－", "↑", "－", "↑"};
    for (int row = 1; row <= 4; ++row) {
        QCOMPARE(sum.cell(0, row), sums[row - 1]);
        QCOMPARE(sum.cell(1, row), amplitudes[row - 1]);
        QCOMPARE(sum.cell(2, row), trends[row - 1]);
    }
    // The sum average is 145 / 4 = 36.25, shown as 36.3.
    QCOMPARE(sum.cell(0, 5), QStringLiteral("36.3"));
    QCOMPARE(sum.cell(1, 5), QStringLiteral("5.3")); // 21 / 4: row 1 adds 0
    QCOMPARE(sum.cell(2, 5), QString());
}

void tst_redAnalysisGroups::sumOfALaterStart()
{
    const DrawHistoryData history = DrawHistoryData::build(RedFixture);
    // The reversed range 4,3 is read as 3..4. Row 1 is therefore the draw with sum 42, compared
    // with the 41 before it.
    const AnalysisGroupResult sum = ComputeSumGroup(MakeAnalysisRange(history, 4, 3));
    // Row 1 (sum 118) against the draw before the range (sum 42), which is not shown.
    QCOMPARE(sum.cell(0, 1), QStringLiteral("42"));
    QCOMPARE(sum.cell(1, 1), QStringLiteral("1"));
    QCOMPARE(sum.cell(2, 1), QStringLiteral("↑"));
    QCOMPARE(sum.cell(0, 2), QStringLiteral("118"));
    // 118 - 42 = 76.
    QCOMPARE(sum.cell(1, 2), QStringLiteral("76"));
    const AnalysisGroupResult down = ComputeSumGroup(MakeAnalysisRange(history, 5, 6));
    QCOMPARE(down.cell(0, 1), QStringLiteral("115"));
    // 115 is below the 118 of the draw before.
    QCOMPARE(down.cell(2, 1), QStringLiteral("↓"));
}

void tst_redAnalysisGroups::classNumbers()
{
    const DrawHistoryData history = DrawHistoryData::build(RedFixture);
    const AnalysisGroupResult odd = ComputeOddGroup(MakeAnalysisRange(history, 0, 6));
    // Row 1 is 1 2 3 4 5 6; its odd numbers are zero-padded and each is followed by a space.
    QCOMPARE(odd.cell(0, 1), QStringLiteral("01 03 05 "));
    // Draw 2003004 is all even, so it gives an empty list, count 0 and sum 0.
    QCOMPARE(odd.cell(0, 4), QString());
    QCOMPARE(odd.cell(1, 4), QStringLiteral("0"));
    QCOMPARE(odd.cell(2, 4), QStringLiteral("0"));
    QCOMPARE(odd.cell(0, 7), QStringLiteral("03 17 25 31 "));
    QCOMPARE(odd.cell(1, 7), QStringLiteral("4"));
    // 3 + 17 + 25 + 31 = 76.
    QCOMPARE(odd.cell(2, 7), QStringLiteral("76"));
    // The averages row leaves the number list blank.
    QCOMPARE(odd.cell(0, 8), QString());
    const AnalysisGroupResult even = ComputeEvenGroup(MakeAnalysisRange(history, 6, 6));
    QCOMPARE(even.cell(0, 1), QStringLiteral("14 26 "));
    QCOMPARE(even.cell(2, 1), QStringLiteral("40"));
    const AnalysisGroupResult prime = ComputePrimeGroup(MakeAnalysisRange(history, 6, 6));
    QCOMPARE(prime.cell(0, 1), QStringLiteral("03 17 31 "));

    const DrawHistoryData three = DrawHistoryData::build({{2003001, 3, 8, 17, 20, 25, 32, 1}});
    const AnalysisGroupResult odd3 = ComputeOddGroup(MakeAnalysisRange(three, 0, 0));
    QCOMPARE(odd3.cell(0, 1), QStringLiteral("03 17 25 "));
    QCOMPARE(odd3.cell(1, 1), QStringLiteral("3"));
    QCOMPARE(odd3.cell(2, 1), QStringLiteral("45"));
}

void tst_redAnalysisGroups::classAmplitudeComparesWithTheDrawBefore()
{
    const DrawHistoryData history = DrawHistoryData::build(RedFixture);
    const AnalysisGroupResult fromStart = ComputeOddGroup(MakeAnalysisRange(history, 0, 4));
    // Odd sums run 9, 39, 39, 0, 84; the first draw has no previous draw and gets amplitude 0.
    QCOMPARE(fromStart.cell(3, 1), QStringLiteral("0"));
    QCOMPARE(fromStart.cell(3, 2), QStringLiteral("30")); // 39 - 9
    QCOMPARE(fromStart.cell(3, 4), QStringLiteral("39"));
    const AnalysisGroupResult later = ComputeOddGroup(MakeAnalysisRange(history, 3, 4));
    QCOMPARE(later.cell(3, 1), QStringLiteral("39")); // 0 against 39 of the draw before
    QCOMPARE(later.cell(3, 2), QStringLiteral("84")); // 5 + 17 + 29 + 33
    // (39 + 84) / 2 = 61.5.
    QCOMPARE(later.cell(3, 3), QStringLiteral("61.5"));
}

void tst_redAnalysisGroups::oneIsNotPrime()
{
    const DrawHistoryData history = DrawHistoryData::build(RedFixture);
    const AnalysisGroupResult prime = ComputePrimeGroup(MakeAnalysisRange(history, 0, 1));
    // 1 is not counted as prime, so 1 2 3 4 5 6 yields only 2, 3 and 5.
    QCOMPARE(prime.cell(0, 1), QStringLiteral("02 03 05 "));
    QCOMPARE(prime.cell(1, 1), QStringLiteral("3"));
    QCOMPARE(prime.cell(0, 2), QStringLiteral("02 03 05 07 11 13 "));
    QCOMPARE(prime.cell(1, 2), QStringLiteral("6"));
    QCOMPARE(prime.cell(2, 2), QStringLiteral("41"));
    // The average count is (3 + 6) / 2 = 4.5.
    QCOMPARE(prime.cell(1, 3), QStringLiteral("4.5"));
}

void tst_redAnalysisGroups::singleDrawAverages()
{
    const DrawHistoryData history = DrawHistoryData::build(RedFixture);
    const AnalysisRange range = MakeAnalysisRange(history, 4, 4);
    const AnalysisGroupResult sum = ComputeSumGroup(range);
    // With one row, the average is that row's value printed with one decimal.
    QCOMPARE(sum.cell(0, 2), sum.cell(0, 1) + QStringLiteral(".0"));
    QCOMPARE(sum.cell(1, 2), sum.cell(1, 1) + QStringLiteral(".0"));
    const AnalysisGroupResult odd = ComputeOddGroup(range);
    for (int col = 1; col <= 3; ++col)
        QCOMPARE(odd.cell(col, 2), odd.cell(col, 1) + QStringLiteral(".0"));
    QCOMPARE(odd.cell(0, 2), QString());
    const AnalysisGroupResult constant = ComputeConstantSumGroup(range);
    // Column 1 counts pairs within the draw and column 3 counts pairs with the draw before; 5 12
    // 17 22 29 33 has 2 and 1.
    QCOMPARE(constant.cell(1, 2), QStringLiteral("2.0"));
    QCOMPARE(constant.cell(3, 2), QStringLiteral("1.0"));
    QCOMPARE(constant.cell(0, 2), QString());
    QCOMPARE(constant.cell(2, 2), QString());
}

void tst_redAnalysisGroups::constantSumPairs()
{
    const DrawHistoryData history = DrawHistoryData::build(RedFixture);
    // Every pair in the expected cells sums to 34. Column 0 lists pairs within a draw, and column
    // 2 pairs a current number with a number from the previous draw, current number first.
    const AnalysisGroupResult constant = ComputeConstantSumGroup(MakeAnalysisRange(history, 0, 6));
    // The first draw of the history has no previous draw.
    QCOMPARE(constant.cell(2, 1), QString());
    QCOMPARE(constant.cell(3, 1), QStringLiteral("0"));
    // 5 12 17 22 29 33: two pairs; 17 and 33 have no partner in the draw.
    QCOMPARE(constant.cell(0, 5), QStringLiteral("5+29 12+22"));
    QCOMPARE(constant.cell(1, 5), QStringLiteral("2"));
    // 5 12 17 22 29 33 after 2 4 6 8 10 12: only 22 finds its partner.
    QCOMPARE(constant.cell(2, 5), QStringLiteral("22+12"));
    QCOMPARE(constant.cell(3, 5), QStringLiteral("1"));
    // 1 17 20 23 24 30 after 5 12 17 22 29 33: 1+33; 17 after 17 does not count.
    QCOMPARE(constant.cell(0, 6), QString());
    QCOMPARE(constant.cell(1, 6), QStringLiteral("0"));
    QCOMPARE(constant.cell(2, 6), QStringLiteral("1+33"));
    QCOMPARE(constant.cell(3, 6), QStringLiteral("1"));
    // 3 14 17 25 26 31 after 1 17 20 23 24 30: 14+20 only, again not 17+17; 3+31 inside the draw.
    QCOMPARE(constant.cell(0, 7), QStringLiteral("3+31"));
    QCOMPARE(constant.cell(2, 7), QStringLiteral("14+20"));
    QCOMPARE(constant.cell(3, 7), QStringLiteral("1"));
    // 2 3 5 7 11 13 twice: no partners of each other.
    QCOMPARE(constant.cell(3, 3), QStringLiteral("0"));
    QCOMPARE(constant.cell(3, 8), QStringLiteral("0.4")); // 3 / 7
    // The within-draw counts 0, 0, 0, 0, 2, 0, 1 also average 3 / 7.
    QCOMPARE(constant.cell(1, 8), QStringLiteral("0.4"));
}

void tst_redAnalysisGroups::reversedRangeOnTheRealHistory()
{
    const DrawHistoryData history = DrawHistoryData::build(loadRealDraws());
    // AnalysisCompute holds each group's compute function in turn, so every group faces the same
    // checks.
    for (AnalysisCompute compute :
         {ComputeSumGroup, ComputeOddGroup, ComputeEvenGroup, ComputePrimeGroup, ComputeConstantSumGroup}) {
        // Range 2000..2100 yields 101 draw rows.
        const AnalysisGroupResult forward = compute(MakeAnalysisRange(history, 2000, 2100));
        // A reversed range must give identical cells, averages row included.
        const AnalysisGroupResult reversed = compute(MakeAnalysisRange(history, 2100, 2000));
        QCOMPARE(reversed.cells, forward.cells);
        // Rows do not depend on where the range starts.
        const AnalysisGroupResult longer = compute(MakeAnalysisRange(history, 1950, 2100));
        for (int row = 1; row <= 101; ++row) {
            for (int col = 0; col < forward.columnCount; ++col)
                QCOMPARE(longer.cell(col, row + 50), forward.cell(col, row));
        }
    }
}

TAVRIN_TEST_GUILESS_MAIN(tst_redAnalysisGroups)
#include "tst_redAnalysisGroups.moc"
