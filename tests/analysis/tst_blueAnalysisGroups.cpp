/*
 * Checks the blue-ball analysis groups: odd/even, prime, omission, amplitude, zone, remainder and
 * frequency order. Each test builds a DrawHistoryData, either from a short list of blues or from
 * the real history loaded once in initTestCase. It wraps part of that history in an AnalysisRange
 * and reads the result's cells by column and 1-based row; the row after the last draw row holds
 * the summary. Small hand-traced cases pin exact values. The real-history tests compare each group
 * against a plain recount, against a range that starts earlier, and against the same range given
 * in reverse order.
 */
#include "analysis/groups/blueAnalysisGroups.h"

#include "platform/VclColor.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"

#include <QTest>

namespace {

// Draws with the given blues, numbered from period first on, reds 1 … 6.
DrawHistoryData blues(const std::vector<int>& blueNumbers, int first = 2003001)
{
    // Every draw holds the same reds 1 … 6, so only the blue varies from draw to draw.
    std::vector<DrawRecord> draws;
    for (std::size_t i = 0; i < blueNumbers.size(); ++i)
        draws.push_back({first + int(i), 1, 2, 3, 4, 5, 6, blueNumbers[i]});
    return DrawHistoryData::build(draws);
}

// Texts of count columns starting at from, in one row; unlike rowTexts it takes a count, not a
// last column.
QStringList cellsFrom(const AnalysisGroupResult& result, int row, int from, int count)
{
    QStringList texts;
    for (int col = from; col < from + count; ++col)
        texts << result.cell(col, row);
    return texts;
}

// Turns integers into their decimal texts so they can be compared with cell texts.
QStringList numbers(std::initializer_list<int> values)
{
    QStringList texts;
    for (int value : values)
        texts << QString::number(value);
    return texts;
}

} // namespace

class tst_blueAnalysisGroups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void columns();
    void oddEvenCounts();
    void primeMarks();
    void omission();
    void amplitude();
    void zonesOfThree();
    void zoneOmissionTable();
    void warmUpMakesRowsIndependentOfTheStart();
    void frequencyOrderFromTheFirstDraw();
    void frequencyOrderOfEveryRealDraw();
    void frequencyOrderOfALaterStart();
    void frequencyTies();
    void frequencySummaryAtAYearEnd();
    void singleDrawAverages();
    void reversedRangeOnTheRealHistory();
    void markAndNumberGroupsAgainstAPlainReading_data();
    void markAndNumberGroupsAgainstAPlainReading();

private:
    // The real history, built once in initTestCase and read by the tests that index draws up to
    // 3492.
    DrawHistoryData m_real;
};

void tst_blueAnalysisGroups::initTestCase()
{
    m_real = DrawHistoryData::build(loadRealDraws());
    // Later tests use fixed draw indices up to 3492, so the loaded history must hold exactly 3493
    // draws.
    QCOMPARE(m_real.count(), 3493);
}

void tst_blueAnalysisGroups::columns()
{
    QCOMPARE(BlueOddEvenColumns()[1].title, QStringLiteral("统计数据|蓝球分析|奇偶|偶"));
    QCOMPARE(BluePrimeColumns()[0].title, QStringLiteral("统计数据|蓝球分析|质数|质"));
    QCOMPARE(BlueOmissionColumns()[0].title, QStringLiteral("统计数据|蓝球分析|遗漏"));
    QCOMPARE(BlueAmplitudeColumns()[0].width, 35);

    // Zone columns are the zone number, eight zone-omission columns and one column for the drawn
    // zone's omission; only the omission columns take the Band tint.
    const std::vector<AnalysisColumn> zones = BlueClassColumns(BlueClassKind::Zone);
    QCOMPARE(zones.size(), std::size_t(10));
    QCOMPARE(zones[0].title, QStringLiteral("统计数据|蓝球分析|区间分析|区号"));
    QCOMPARE(zones[1].title, QStringLiteral("统计数据|蓝球分析|区间分析|区间遗漏|1"));
    QCOMPARE(zones[8].title, QStringLiteral("统计数据|蓝球分析|区间分析|区间遗漏|8"));
    QCOMPARE(zones[9].title, QStringLiteral("统计数据|蓝球分析|区间分析|开出遗漏"));
    QCOMPARE(zones[1].tint, ColumnTint::Band);
    QCOMPARE(zones[9].tint, ColumnTint::Standard);
    // Remainder columns are the remainder, ten remainder-omission columns for 0 … 9, and a last,
    // wider column.
    const std::vector<AnalysisColumn> remainders = BlueClassColumns(BlueClassKind::Remainder);
    QCOMPARE(remainders.size(), std::size_t(12));
    QCOMPARE(remainders[1].title, QStringLiteral("统计数据|蓝球分析|余数分析|余数遗漏|0"));
    QCOMPARE(remainders[10].title, QStringLiteral("统计数据|蓝球分析|余数分析|余数遗漏|9"));
    QCOMPARE(remainders[1].width, 20);
    QCOMPARE(remainders[11].width, 32);

    // Frequency columns are sixteen order positions, then the drawn blue's position and its
    // amplitude.
    const std::vector<AnalysisColumn> frequency = BlueFrequencyColumns();
    QCOMPARE(frequency.size(), std::size_t(18));
    QCOMPARE(frequency[0].title, QStringLiteral("统计数据|蓝球分析|频率分布|分布图|1"));
    QCOMPARE(frequency[16].title, QStringLiteral("统计数据|蓝球分析|频率分布|分布图|位置"));
    QCOMPARE(frequency[17].title, QStringLiteral("统计数据|蓝球分析|频率分布|分布图|振幅"));
    // Blocks of four alternate, whatever the grid index.
    const QList<int> expected{16378830, 16047272, 16378830, 16047272};
    // The colour depends only on k / 4, so columns 0-3 and 8-11 share one colour and 4-7 and 12-15
    // the other; all sixteen use grey text.
    for (int k = 0; k < 16; ++k) {
        QCOMPARE(AnalysisColumnColor(frequency[std::size_t(k)], 100 + k), expected[k / 4]);
        QCOMPARE(frequency[std::size_t(k)].fontColor, VclColor::clGray);
    }
    QCOMPARE(frequency[16].tint, ColumnTint::Standard);
}

void tst_blueAnalysisGroups::oddEvenCounts()
{
    std::vector<int> numbers;
    // The first 14 blues are odd (1, 3 … 15, then 1 … 11) and the last 16 are even, so summary row
    // 31 must read 14 and 16.
    for (int i = 0; i < 30; ++i)
        numbers.push_back(i < 14 ? 1 + 2 * (i % 8) : 2 + 2 * (i % 8));
    const DrawHistoryData history = blues(numbers);
    // Draw indices 0 … 29 give rows 1 … 30, with the summary in row 31.
    const AnalysisGroupResult result = ComputeBlueOddEvenGroup(MakeAnalysisRange(history, 0, 29));
    for (int row = 1; row <= 30; ++row) {
        const bool odd = numbers[std::size_t(row - 1)] % 2 == 1;
        QCOMPARE(result.cell(0, row), odd ? QStringLiteral("★") : QString());
        QCOMPARE(result.cell(1, row), odd ? QString() : QStringLiteral("★"));
    }
    QCOMPARE(result.cell(0, 31), QStringLiteral("14"));
    QCOMPARE(result.cell(1, 31), QStringLiteral("16"));
}

void tst_blueAnalysisGroups::primeMarks()
{
    const DrawHistoryData history = blues({1, 2, 13, 15, 9, 11});
    const AnalysisGroupResult result = ComputeBluePrimeGroup(MakeAnalysisRange(history, 0, 5));
    QCOMPARE(cellsFrom(result, 1, 0, 2), QStringList({"", "★"})); // 1 is not prime
    QCOMPARE(cellsFrom(result, 2, 0, 2), QStringList({"★", ""}));
    QCOMPARE(cellsFrom(result, 3, 0, 2), QStringList({"★", ""}));
    QCOMPARE(cellsFrom(result, 4, 0, 2), QStringList({"", "★"}));
    // Summary row 7 counts 2, 13 and 11 as prime and 1, 15 and 9 as not prime.
    QCOMPARE(cellsFrom(result, 7, 0, 2), QStringList({"3", "3"}));
    for (int blue = 1; blue <= 16; ++blue)
        QCOMPARE(IsBluePrime(blue), blue == 2 || blue == 3 || blue == 5 || blue == 7 || blue == 11 || blue == 13);
}

void tst_blueAnalysisGroups::omission()
{
    const DrawHistoryData history = blues({5, 5, 3, 7, 5});
    const AnalysisGroupResult result = ComputeBlueOmissionGroup(MakeAnalysisRange(history, 0, 4));
    // Never drawn before: the number of earlier draws; drawn just before: 0.
    QCOMPARE(cellsFrom(result, 1, 0, 1) + cellsFrom(result, 2, 0, 1) + cellsFrom(result, 3, 0, 1) +
                 cellsFrom(result, 4, 0, 1) + cellsFrom(result, 5, 0, 1),
             numbers({0, 0, 2, 3, 2}));
    // Row 5's blue 5 was last drawn at index 1, so it missed indices 2 and 3 and shows 2. The
    // average of 0, 0, 2, 3, 2 is 7 / 5 = 1.4, in summary row 6.
    QCOMPARE(result.cell(0, 6), QStringLiteral("1.4"));
}

void tst_blueAnalysisGroups::amplitude()
{
    const DrawHistoryData history = blues({5, 5, 3, 7, 5});
    const AnalysisGroupResult full = ComputeBlueAmplitudeGroup(MakeAnalysisRange(history, 0, 4));
    QStringList column;
    for (int row = 1; row <= 5; ++row)
        column << full.cell(0, row);
    // Each row is the jump from the previous blue. The first draw has no previous blue and gives
    // 0; then |5-5| = 0, |3-5| = 2, |7-3| = 4 and |5-7| = 2.
    QCOMPARE(column, numbers({0, 0, 2, 4, 2}));
    // Given as 4 to 2, the range covers draws 2 … 4. Row 1 is draw 2, whose jump of 2 is measured
    // against draw 1, which lies outside the range.
    const AnalysisGroupResult later = ComputeBlueAmplitudeGroup(MakeAnalysisRange(history, 4, 2));
    QCOMPARE(later.cell(0, 1), QStringLiteral("2"));
    // Summary row 4 averages 2, 4 and 2: 8 / 3 ≈ 2.67, shown as 2.7.
    QCOMPARE(later.cell(0, 4), QStringLiteral("2.7"));
}

void tst_blueAnalysisGroups::zonesOfThree()
{
    std::vector<int> numbers(16);
    for (int b = 1; b <= 16; ++b)
        numbers[std::size_t(b - 1)] = b;
    const DrawHistoryData history = blues(numbers);
    AnalysisParameters parameters;
    // Three zones split the 16 blues into 1-5, 6-10 and 11-16, as the loop below checks.
    parameters.blueZoneCount = 3;
    const AnalysisGroupResult result = ComputeBlueZoneGroup(MakeAnalysisRange(history, 0, 15, parameters));
    for (int b = 1; b <= 16; ++b)
        QCOMPARE(result.cell(0, b), QString::number(b <= 5 ? 1 : b <= 10 ? 2 : 3));
    // Only the omission columns of the three zones in use stay visible, along with the zone number
    // and the drawn-zone omission.
    const std::vector<bool> visible{true, true, true, true, false, false, false, false, false, true};
    QCOMPARE(result.visible, visible);

    // With divisor 7, blue 14 leaves 0 and blue 16 leaves 2. Columns 1 … 7 are remainders 0 … 6,
    // so columns 8 … 10 are hidden.
    parameters.blueDivisor = 7;
    const AnalysisGroupResult remainders = ComputeBlueRemainderGroup(MakeAnalysisRange(history, 0, 15, parameters));
    QCOMPARE(remainders.cell(0, 14), QStringLiteral("0"));
    QCOMPARE(remainders.cell(0, 16), QStringLiteral("2"));
    for (int col = 0; col < 12; ++col)
        QCOMPARE(remainders.columnVisible(col), col == 0 || col == 11 || col <= 7);
}

void tst_blueAnalysisGroups::zoneOmissionTable()
{
    const DrawHistoryData history = blues({1, 5, 1, 16});
    const AnalysisGroupResult result = ComputeBlueZoneGroup(MakeAnalysisRange(history, 0, 3)); // 4 zones
    // 区号, 区间遗漏|1 … |4, 开出遗漏
    QCOMPARE(cellsFrom(result, 1, 0, 5) << result.cell(9, 1), numbers({1, 0, 1, 1, 1, 0}));
    QCOMPARE(cellsFrom(result, 2, 0, 5) << result.cell(9, 2), numbers({2, 1, 0, 2, 2, 1}));
    QCOMPARE(cellsFrom(result, 3, 0, 5) << result.cell(9, 3), numbers({1, 0, 1, 3, 3, 1}));
    QCOMPARE(cellsFrom(result, 4, 0, 5) << result.cell(9, 4), numbers({4, 1, 2, 4, 0, 3}));
    // The summary averages the zone numbers, (1 + 2 + 1 + 4) / 4 = 2.0, and the drawn-zone
    // omissions, (0 + 1 + 1 + 3) / 4 = 1.25, shown as 1.3.
    QCOMPARE(result.cell(0, 5), QStringLiteral("2.0"));
    QCOMPARE(result.cell(9, 5), QStringLiteral("1.3"));
    for (int col = 1; col <= 8; ++col)
        QCOMPARE(result.cell(col, 5), QString());
    // One mark a row, on the drawn zone, blue without a font of its own.
    QCOMPARE(result.marks.size(), std::size_t(4));
    // With four zones of four, blues 1, 5, 1, 16 fall in zones 1, 2, 1, 4. The mark sits on that
    // zone's omission column, since zone z is column z.
    const int zones[] = {1, 2, 1, 4};
    for (int row = 1; row <= 4; ++row) {
        const AnalysisCellMark& mark = result.marks[std::size_t(row - 1)];
        QCOMPARE(mark.row, row);
        QCOMPARE(mark.col, zones[row - 1]);
        QCOMPARE(mark.color, VclColor::clBlue);
        QCOMPARE(mark.fontColor, -1);
    }
}

void tst_blueAnalysisGroups::warmUpMakesRowsIndependentOfTheStart()
{
    AnalysisParameters parameters;
    parameters.blueZoneCount = 3;
    parameters.blueDivisor = 7;
    for (AnalysisCompute compute : {ComputeBlueZoneGroup, ComputeBlueRemainderGroup, ComputeBlueFrequencyGroup,
                                    ComputeBlueOmissionGroup, ComputeBlueAmplitudeGroup}) {
        // The range 1500 … 1600 has 101 rows. In the range starting at 1400, draw 1500 is row 101,
        // so row r here matches row r + 100 there. Only draw rows are compared, because the two
        // summaries cover different spans.
        const AnalysisGroupResult atDraw = compute(MakeAnalysisRange(m_real, 1500, 1600, parameters));
        const AnalysisGroupResult earlier = compute(MakeAnalysisRange(m_real, 1400, 1600, parameters));
        for (int row = 1; row <= 101; ++row) {
            for (int col = 0; col < atDraw.columnCount; ++col)
                QCOMPARE(atDraw.cell(col, row), earlier.cell(col, row + 100));
        }
    }
}

void tst_blueAnalysisGroups::frequencyOrderFromTheFirstDraw()
{
    const DrawHistoryData history = blues({3, 3, 5, 1});
    const AnalysisGroupResult result = ComputeBlueFrequencyGroup(MakeAnalysisRange(history, 0, 3));
    // Row 1 has no earlier draws, so all counts tie and the order is natural. Blue 3 stands at
    // position 3, and with no earlier position its amplitude equals that position, 3.
    QCOMPARE(cellsFrom(result, 1, 0, 18), numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 3, 3}));
    // Before draw 1, blue 3 has been drawn once and leads. The drawn 3 is at position 1, so its
    // amplitude is |1 - 3| = 2.
    QCOMPARE(cellsFrom(result, 2, 0, 18), numbers({3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 1, 2}));
    // Before draw 2, blue 3 has a count of 2. The drawn 5 is at position 5, so its amplitude is |5
    // - 1| = 4.
    QCOMPARE(cellsFrom(result, 3, 0, 18), numbers({3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 5, 4}));
    // Before draw 3, blue 3 (count 2) leads blue 5 (count 1) and the other counts tie. The drawn 1
    // is at position 3, so its amplitude is |3 - 5| = 2.
    QCOMPARE(cellsFrom(result, 4, 0, 18), numbers({3, 5, 1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 3, 2}));
    // The drawn blue is marked white and bold on blue, once a row.
    QCOMPARE(result.marks.size(), std::size_t(4));
    // These are the zero-based columns of the drawn blue's positions 3, 1, 5 and 3.
    const int markedColumns[] = {2, 0, 4, 2};
    for (int row = 1; row <= 4; ++row) {
        const AnalysisCellMark& mark = result.marks[std::size_t(row - 1)];
        QCOMPARE(mark.row, row);
        QCOMPARE(mark.col, markedColumns[row - 1]);
        QCOMPARE(mark.color, VclColor::clBlue);
        QCOMPARE(mark.fontColor, VclColor::clWhite);
        QVERIFY(mark.bold);
    }
    // Summary: the order over all four draws, unmarked, and the averages.
    QCOMPARE(cellsFrom(result, 5, 0, 4), numbers({3, 1, 5, 2}));
    // These average the positions, (3 + 1 + 5 + 3) / 4 = 3.0, and the amplitudes, (3 + 2 + 4 + 2)
    // / 4 = 2.75, shown as 2.8.
    QCOMPARE(result.cell(16, 5), QStringLiteral("3.0"));
    QCOMPARE(result.cell(17, 5), QStringLiteral("2.8"));
}

// The order carried from row to row is the order counted anew before each draw, on every real draw.
void tst_blueAnalysisGroups::frequencyOrderOfEveryRealDraw()
{
    const DrawHistoryData history = DrawHistoryData::build(loadRealDraws());
    QVERIFY(history.count() > 3000);
    // A later start also checks that the order taken in before the range matches a fresh count.
    for (const int first : {0, 1700}) {
        const AnalysisRange range = MakeAnalysisRange(history, first, history.count() - 1);
        const AnalysisGroupResult result = ComputeBlueFrequencyGroup(range);
        // The loop includes the summary row. Its draw index is one past the last draw, so the
        // summary must equal the order after every draw.
        for (int row = 1; row <= range.summaryRow(); ++row) {
            const std::array<int, 17> order = BlueOrderBeforeDraw(history, range.first + row - 1);
            for (int k = 1; k <= 16; ++k)
                QCOMPARE(result.cell(k - 1, row), QString::number(order[std::size_t(k)]));
        }
    }
}

void tst_blueAnalysisGroups::frequencyOrderOfALaterStart()
{
    const DrawHistoryData history = blues({3, 3, 5, 1});
    const AnalysisGroupResult result = ComputeBlueFrequencyGroup(MakeAnalysisRange(history, 2, 3));
    // Row 1 measures against the draw before the range (3 at position 1), row 2 against row 1.
    QCOMPARE(result.cell(16, 1), QStringLiteral("5"));
    QCOMPARE(result.cell(17, 1), QStringLiteral("4"));
    QCOMPARE(result.cell(17, 2), QStringLiteral("2"));
}

void tst_blueAnalysisGroups::frequencyTies()
{
    // Equal counts: the smaller omission first, then the smaller number.
    const AnalysisGroupResult secondLater = ComputeBlueFrequencyGroup(MakeAnalysisRange(blues({2, 1, 9}), 2, 2));
    QCOMPARE(cellsFrom(secondLater, 1, 0, 4), numbers({1, 2, 3, 4}));
    // Swapping the first two draws makes 2 the more recent, so 2 leads. Blue 9 has no earlier
    // draws, keeps its natural place 9, and that is its position.
    const AnalysisGroupResult firstLater = ComputeBlueFrequencyGroup(MakeAnalysisRange(blues({1, 2, 9}), 2, 2));
    QCOMPARE(cellsFrom(firstLater, 1, 0, 4), numbers({2, 1, 3, 4}));
    QCOMPARE(firstLater.cell(16, 1), QStringLiteral("9"));
}

void tst_blueAnalysisGroups::frequencySummaryAtAYearEnd()
{
    std::vector<DrawRecord> draws{{2003150, 1, 2, 3, 4, 5, 6, 4},
                                  {2003151, 1, 2, 3, 4, 5, 6, 4},
                                  {2004001, 1, 2, 3, 4, 5, 6, 7},
                                  {2004002, 1, 2, 3, 4, 5, 6, 7},
                                  {2004003, 1, 2, 3, 4, 5, 6, 7}};
    const DrawHistoryData history = DrawHistoryData::build(draws);
    // The range ends at the year's last draw: the order is the one after it, not over the later draws.
    const AnalysisGroupResult yearEnd = ComputeBlueFrequencyGroup(MakeAnalysisRange(history, 0, 1));
    // Rows 1 and 2 are the draws, and summary row 3 counts only the two 4s: blue 4 leads and the
    // rest stay in natural order.
    QCOMPARE(cellsFrom(yearEnd, 3, 0, 4), numbers({4, 1, 2, 3}));
    const AnalysisGroupResult middle = ComputeBlueFrequencyGroup(MakeAnalysisRange(history, 0, 2));
    // Through draw 2, the counts are two for blue 4 and one for blue 7.
    QCOMPARE(cellsFrom(middle, 4, 0, 4), numbers({4, 7, 1, 2}));
    // Ending at the latest draw: all draws.
    const AnalysisGroupResult latest = ComputeBlueFrequencyGroup(MakeAnalysisRange(history, 3, 4));
    // The range 3 … 4 still counts every draw from index 0, so blue 7 (three times) leads blue 4
    // (twice).
    QCOMPARE(cellsFrom(latest, 3, 0, 4), numbers({7, 4, 1, 2}));

    // On the real history the summary of a range ending at draw d is the order of row 1 of a range at d + 1.
    for (int d : {100, 1000, 3000}) {
        // The range d - 5 … d has six rows, so its summary is row 7. Row 1 of the one-draw range
        // at d + 1 holds the order before draw d + 1.
        const AnalysisGroupResult upTo = ComputeBlueFrequencyGroup(MakeAnalysisRange(m_real, d - 5, d));
        const AnalysisGroupResult next = ComputeBlueFrequencyGroup(MakeAnalysisRange(m_real, d + 1, d + 1));
        QCOMPARE(cellsFrom(upTo, 7, 0, 16), cellsFrom(next, 1, 0, 16));
    }
}

void tst_blueAnalysisGroups::singleDrawAverages()
{
    AnalysisParameters parameters;
    // A one-draw range has its draw in row 1 and its summary in row 2. The average of a single
    // value is that value with one decimal.
    const AnalysisRange range = MakeAnalysisRange(m_real, 2500, 2500, parameters);
    const AnalysisGroupResult frequency = ComputeBlueFrequencyGroup(range);
    QCOMPARE(frequency.cell(16, 2), frequency.cell(16, 1) + QStringLiteral(".0"));
    QCOMPARE(frequency.cell(17, 2), frequency.cell(17, 1) + QStringLiteral(".0"));
    const AnalysisGroupResult omission = ComputeBlueOmissionGroup(range);
    QCOMPARE(omission.cell(0, 2), omission.cell(0, 1) + QStringLiteral(".0"));
    const AnalysisGroupResult zones = ComputeBlueZoneGroup(range);
    QCOMPARE(zones.cell(0, 2), zones.cell(0, 1) + QStringLiteral(".0"));
    QCOMPARE(zones.cell(9, 2), zones.cell(9, 1) + QStringLiteral(".0"));
    const AnalysisGroupResult oddEven = ComputeBlueOddEvenGroup(range);
    // The summary row counts odd and even draws, and for one draw these add up to 1.
    QCOMPARE(oddEven.cell(0, 2).toInt() + oddEven.cell(1, 2).toInt(), 1);
}

void tst_blueAnalysisGroups::reversedRangeOnTheRealHistory()
{
    for (AnalysisCompute compute :
         {ComputeBlueOddEvenGroup, ComputeBluePrimeGroup, ComputeBlueOmissionGroup, ComputeBlueAmplitudeGroup,
          ComputeBlueZoneGroup, ComputeBlueRemainderGroup, ComputeBlueFrequencyGroup}) {
        // The range 3000 … 3492 runs to the last draw of the real history, 493 rows. The loop also
        // compares the summary row at drawRows + 1.
        const AnalysisGroupResult forward = compute(MakeAnalysisRange(m_real, 3000, 3492));
        const AnalysisGroupResult reversed = compute(MakeAnalysisRange(m_real, 3492, 3000));
        QCOMPARE(reversed.drawRows, forward.drawRows);
        for (int row = 1; row <= forward.drawRows + 1; ++row)
            QCOMPARE(cellsFrom(reversed, row, 0, reversed.columnCount), cellsFrom(forward, row, 0, forward.columnCount));
        QCOMPARE(reversed.marks.size(), forward.marks.size());
    }
}

void tst_blueAnalysisGroups::markAndNumberGroupsAgainstAPlainReading_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("first draw") << 0 << 0;
    QTest::newRow("whole history") << 0 << 3492;
    QTest::newRow("later start") << 1700 << 3492;
    // The reversed row checks that rows follow drawIndex rather than first and last as given.
    QTest::newRow("reversed") << 3492 << 3000;
    QTest::newRow("single draw") << 2500 << 2500;
}

// Every cell of the odd/even, prime, omission and amplitude groups as counted anew from the draws.
void tst_blueAnalysisGroups::markAndNumberGroupsAgainstAPlainReading()
{
    QFETCH(int, first);
    QFETCH(int, last);
    const AnalysisRange range = MakeAnalysisRange(m_real, first, last);
    const AnalysisGroupResult oddEven = ComputeBlueOddEvenGroup(range);
    const AnalysisGroupResult prime = ComputeBluePrimeGroup(range);
    const AnalysisGroupResult omission = ComputeBlueOmissionGroup(range);
    const AnalysisGroupResult amplitude = ComputeBlueAmplitudeGroup(range);
    // Blues are read directly from the history table, apart from the groups' own bookkeeping.
    const auto blueAt = [this](int d) { return m_real.DrawHistory[std::size_t(d)][AnalysisBlueColumn]; };
    const auto star = [](bool hit) { return hit ? QStringLiteral("★") : QString(); };
    int odd = 0;
    int primes = 0;
    long long omissionTotal = 0;
    long long amplitudeTotal = 0;
    for (int row = 1; row <= range.rows(); ++row) {
        const int d = range.drawIndex(row);
        const int blue = blueAt(d);
        int before = d - 1;
        // Walks back to the blue's previous appearance; before ends at -1 if there is none.
        while (before >= 0 && blueAt(before) != blue)
            --before;
        // Omission counts the draws between the two appearances. If the blue never came before, it
        // is every earlier draw, d. For example, d = 4 after an appearance at index 1 gives 2.
        const int omitted = before >= 0 ? d - 1 - before : d;
        // The jump is 0 only at the very first draw of the history; a range that starts later
        // measures against the draw before it.
        const int jump = d > 0 ? std::abs(blue - blueAt(d - 1)) : 0;
        const bool isPrime = blue == 2 || blue == 3 || blue == 5 || blue == 7 || blue == 11 || blue == 13;
        QCOMPARE(cellsFrom(oddEven, row, 0, 2), QStringList({star(blue % 2 == 1), star(blue % 2 == 0)}));
        QCOMPARE(cellsFrom(prime, row, 0, 2), QStringList({star(isPrime), star(!isPrime)}));
        QCOMPARE(omission.cell(0, row), QString::number(omitted));
        QCOMPARE(amplitude.cell(0, row), QString::number(jump));
        odd += blue % 2;
        primes += isPrime ? 1 : 0;
        omissionTotal += omitted;
        amplitudeTotal += jump;
    }
    const int summary = range.summaryRow();
    // The odd/even and prime summaries are counts, while the omission and amplitude summaries are
    // averages formatted by AnalysisAverageText.
    QCOMPARE(cellsFrom(oddEven, summary, 0, 2), numbers({odd, range.rows() - odd}));
    QCOMPARE(cellsFrom(prime, summary, 0, 2), numbers({primes, range.rows() - primes}));
    QCOMPARE(omission.cell(0, summary), AnalysisAverageText(omissionTotal, range.rows()));
    QCOMPARE(amplitude.cell(0, summary), AnalysisAverageText(amplitudeTotal, range.rows()));
    // None of these four groups colours cells; their hits appear only as stars in the text.
    for (const AnalysisGroupResult* result : {&oddEven, &prime, &omission, &amplitude})
        QVERIFY(result->marks.empty());
}

TAVRIN_TEST_GUILESS_MAIN(tst_blueAnalysisGroups)
#include "tst_blueAnalysisGroups.moc"
