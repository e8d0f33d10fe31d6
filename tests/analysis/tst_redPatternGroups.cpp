/*
 * Checks the red-ball pattern groups (tails, tail omission, omission, position amplitude, links,
 * AC value and spacing) on one seven-draw fixture. Each test runs a Compute function on an
 * AnalysisRange and reads cell texts by (column, row). Row 1 is the first draw of the range, and
 * the row after the last draw holds averages. Highlighted cells are checked through the result's
 * marks.
 */
#include "analysis/groups/redPatternGroups.h"
#include "tests/analysis/groupCells.h"
#include "tests/support/TestMain.h"

#include <QTest>

namespace {

const std::vector<DrawRecord> PatternFixture{
    {2003001, 1, 2, 3, 4, 5, 6, 1},      {2003002, 2, 3, 4, 5, 6, 7, 2},    {2003003, 3, 7, 13, 17, 23, 30, 3},
    {2003004, 3, 13, 23, 31, 32, 33, 4}, {2003005, 5, 6, 7, 20, 22, 30, 5}, {2003006, 1, 3, 5, 7, 9, 11, 6},
    {2003007, 1, 2, 3, 8, 13, 14, 7},
};

// Returns whether the first mark found on the cell has the hit colour. Later marks on the same
// cell are ignored, and an unmarked cell gives false.
bool marked(const AnalysisGroupResult& result, int col, int row)
{
    for (const AnalysisCellMark& mark : result.marks) {
        if (mark.col == col && mark.row == row)
            return mark.color == AnalysisColorHit;
    }
    return false;
}

} // namespace

class tst_redPatternGroups : public QObject
{
    Q_OBJECT

private slots:
    void columns();
    void tails_data();
    void tails();
    void tailSlotAverages();
    void tailOmissionOfTheFirstDraw();
    void tailOmissionClassesEachTailOnce();
    void omissionClasses();
    void positionAmplitudes();
    void links_data();
    void links();
    void gapExtremesTakeTheFirstPosition();
    void firstDrawAmplitudesAreZero();
};

void tst_redPatternGroups::columns()
{
    const std::vector<AnalysisColumn> tails = TailGroupColumns();
    QCOMPARE(tails.size(), std::size_t(31));
    QCOMPARE(tails[0].title, QStringLiteral("统计数据|红球分析|尾数分析|尾数模式"));
    QCOMPARE(tails[3].width, 130);
    QCOMPARE(tails[16].title, QStringLiteral("统计数据|红球分析|尾数分析|尾数|9"));
    QCOMPARE(tails[23].title, QStringLiteral("统计数据|红球分析|尾数分析|开出尾数|六"));
    QCOMPARE(tails[30].title, QStringLiteral("统计数据|红球分析|尾数分析|开出尾数|合"));
    const std::vector<AnalysisColumn> tailOmission = TailOmissionGroupColumns();
    QCOMPARE(tailOmission.size(), std::size_t(21));
    QCOMPARE(tailOmission[16].title, QStringLiteral("统计数据|红球分析|尾数遗漏值分析|遗漏3～5的尾数|尾"));
    QCOMPARE(tailOmission[19].title, QStringLiteral("统计数据|红球分析|尾数遗漏值分析|遗漏>5的尾数|数"));
    QCOMPARE(tailOmission[19].width, 25);
    const std::vector<AnalysisColumn> omission = OmissionGroupColumns();
    QCOMPARE(omission.size(), std::size_t(20));
    QCOMPARE(omission[8].title, QStringLiteral("统计数据|红球分析|遗漏分析|单遗漏值|遗漏0|号码"));
    QCOMPARE(omission[19].title, QStringLiteral("统计数据|红球分析|遗漏分析|单遗漏值|遗漏>=5|个数"));
    QCOMPARE(PositionAmplitudeGroupColumns()[7].title, QStringLiteral("统计数据|红球分析|振幅分析|平均"));
    QCOMPARE(LinkGroupColumns()[6].title, QStringLiteral("统计数据|红球分析|连号分析|偶连号|连号"));
    QCOMPARE(AcGroupColumns()[0].title, QStringLiteral("统计数据|红球分析|AC值分析|AC值"));
    const std::vector<AnalysisColumn> spacing = SpacingGroupColumns();
    QCOMPARE(spacing.size(), std::size_t(14));
    QCOMPARE(spacing[6].title, QStringLiteral("统计数据|红球分析|分布分析|间距|最小|位"));
    QCOMPARE(spacing[11].width, 45);
    // These four sets use only the Standard tint.
    for (const auto& group : {tails, tailOmission, omission, spacing}) {
        for (const AnalysisColumn& column : group)
            QCOMPARE(column.tint, ColumnTint::Standard);
    }
}

void tst_redPatternGroups::tails_data()
{
    QTest::addColumn<int>("draw");
    QTest::addColumn<QStringList>("expected"); // columns 1 … 7, then 18 … 31
    // Draw 2 is 3 7 13 17 23 30: the tails in draw order are 3 7 3 7 3 0 (sum 23). Every pair of
    // reds with the same tail is listed, including 03-23.
    QTest::newRow("3 7 13 17 23 30") << 2
                                     << QStringList{"3 7 3 7 3 0 ",
                                                    "23",
                                                    "",
                                                    "03-13 03-23 07-17 13-23 ",
                                                    "73",
                                                    "4",
                                                    "5",
                                                    "0 3 7",
                                                    "0",
                                                    "3",
                                                    "7",
                                                    "--",
                                                    "--",
                                                    "--",
                                                    "3",
                                                    "1",
                                                    "2",
                                                    "2",
                                                    "1",
                                                    "2",
                                                    "1"};
    // Draw 0 has tails 1 … 6 (sum 21) and no two reds share a tail, so the pair list is empty.
    QTest::newRow("1 to 6") << 0
                            << QStringList{"1 2 3 4 5 6 ",
                                           "21",
                                           "",
                                           "",
                                           "100",
                                           "0",
                                           "0",
                                           "1 2 3 4 5 6",
                                           "1",
                                           "2",
                                           "3",
                                           "4",
                                           "5",
                                           "6",
                                           "6",
                                           "2",
                                           "4",
                                           "3",
                                           "3",
                                           "3",
                                           "3"};
}

void tst_redPatternGroups::tails()
{
    QFETCH(int, draw);
    QFETCH(QStringList, expected);
    const DrawHistoryData history = DrawHistoryData::build(PatternFixture);
    const AnalysisGroupResult result = ComputeTailGroup(MakeAnalysisRange(history, draw, draw));
    // The expected list covers columns 0 … 6, then 17 … 30. Column 2 is cleared before comparing.
    QStringList texts = rowTexts(result, 1, 0, 6) + rowTexts(result, 1, 17, 30);
    texts[2].clear(); // the amplitude has its own test
    QCOMPARE(texts, expected);
    if (draw == 2)
        QCOMPARE(rowTexts(result, 1, 7, 16), (QStringList{"1", "0", "0", "3", "0", "0", "0", "2", "0", "0"}));
}

void tst_redPatternGroups::tailSlotAverages()
{
    const DrawHistoryData history = DrawHistoryData::build(PatternFixture);
    // Six distinct tails in the first two draws, three in the third: 四 to 六 average over two rows.
    const AnalysisGroupResult three = ComputeTailGroup(MakeAnalysisRange(history, 0, 2));
    // Each tail slot averages only the rows that fill it. For 四, that is (4 + 5) / 2 = 4.5. The
    // distinct-tail count in column 24 averages (6 + 6 + 3) / 3 = 5.0.
    QCOMPARE(rowTexts(three, 4, 18, 23), (QStringList{"1.0", "2.7", "4.7", "4.5", "5.5", "6.5"}));
    QCOMPARE(three.cell(24, 4), QStringLiteral("5.0"));
    QCOMPARE(three.cell(0, 4), QString());
    QCOMPARE(three.cell(4, 4), QString());
    // No row with six (or four) distinct tails: those average cells stay empty.
    const AnalysisGroupResult few = ComputeTailGroup(MakeAnalysisRange(history, 2, 3));
    // Draws 2 and 3 have the distinct tails 0 3 7 and 1 2 3, which gives (0 + 1) / 2 = 0.5, (3 +
    // 2) / 2 = 2.5 and (7 + 3) / 2 = 5.0.
    QCOMPARE(rowTexts(few, 3, 18, 23), (QStringList{"0.5", "2.5", "5.0", "", "", ""}));
}

void tst_redPatternGroups::tailOmissionOfTheFirstDraw()
{
    const DrawHistoryData history = DrawHistoryData::build(PatternFixture);
    const AnalysisGroupResult result = ComputeTailOmissionGroup(MakeAnalysisRange(history, 0, 0));
    // Tails 1 … 6 are drawn, so they have omission 0 and carry marks. Tails 0, 7, 8 and 9 show 1
    // after the single draw processed.
    QCOMPARE(rowTexts(result, 1, 0, 9), (QStringList{"1", "0", "0", "0", "0", "0", "0", "1", "1", "1"}));
    for (int d = 0; d <= 9; ++d)
        QCOMPARE(marked(result, d, 1), d >= 1 && d <= 6);
    QCOMPARE(result.cell(10, 1), QStringLiteral("1 2 3 4 5 6"));
    QCOMPARE(result.cell(11, 1), QStringLiteral("6"));
    QCOMPARE(result.cell(13, 1), QStringLiteral("0"));
    QCOMPARE(result.cell(20, 1), QStringLiteral("0"));
    // In the summary, the count averages to "6.0" and the list stays empty.
    QCOMPARE(result.cell(11, 2), QStringLiteral("6.0"));
    QCOMPARE(result.cell(10, 2), QString());
}

void tst_redPatternGroups::tailOmissionClassesEachTailOnce()
{
    const DrawHistoryData history = DrawHistoryData::build(PatternFixture);
    // 3 13 23 31 32 33: tails 1, 2 and 3, absent for 2, 1 and 0 draws before.
    const AnalysisGroupResult result = ComputeTailOmissionGroup(MakeAnalysisRange(history, 3, 3));
    // Tail 3 comes four times but is classed and marked once, so there are three marks.
    QCOMPARE(result.marks.size(), std::size_t(3));
    for (int d = 1; d <= 3; ++d)
        QVERIFY(marked(result, d, 1));
    QCOMPARE(rowTexts(result, 1, 10, 20), (QStringList{"3", "1", "2", "1", "1", "1", "", "0", "", "0", "3"}));
    QCOMPARE(result.cell(20, 2), QStringLiteral("3.0"));
}

void tst_redPatternGroups::omissionClasses()
{
    const DrawHistoryData history = DrawHistoryData::build(PatternFixture);
    // Rows 1 … 6 on draws 1 … 6. Columns 0 … 5 hold each red's omission, 6 their sum and 7 their
    // mean. Columns 8 … 19 pair a list with a count for omissions 0, 1, 2, 3, 4 and ≥5.
    const AnalysisGroupResult result = ComputeOmissionGroup(MakeAnalysisRange(history, 1, 6));
    // 2 … 6 repeated from the draw before, 7 new.
    QCOMPARE(rowTexts(result, 1, 0, 11),
             (QStringList{"0", "0", "0", "0", "0", "1", "1", "0.2", "2 3 4 5 6", "5", "7", "1"}));
    // 1 2 3 8 13 14: 8 and 14 never drawn before (six draws), 2 absent for four.
    QCOMPARE(rowTexts(result, 6, 0, 7), (QStringList{"0", "4", "0", "6", "2", "6", "18", "3.0"}));
    // In the mean column, row 1 gives 1 / 6 ≈ 0.2 and row 6 gives 18 / 6 = 3.0. Numbers never
    // drawn before get the count of earlier draws, so 8 and 14 show 6 and fall under ≥5.
    QCOMPARE(rowTexts(result, 6, 8, 19), (QStringList{"1 3", "2", "", "0", "13", "1", "", "0", "2", "1", "8 14", "2"}));
    QCOMPARE(result.cell(8, 7), QString());
}

void tst_redPatternGroups::positionAmplitudes()
{
    const DrawHistoryData history = DrawHistoryData::build(PatternFixture);
    const AnalysisGroupResult result = ComputePositionAmplitudeGroup(MakeAnalysisRange(history, 0, 1));
    // Each position's amplitude is compared with the draw before. The first draw of the history is
    // all 0. Draw 1 (2 … 7) moves each position by 1, for a sum of 6 and a mean of 1.0.
    QCOMPARE(rowTexts(result, 1, 0, 7), QStringList(8, QStringLiteral("0")));
    QCOMPARE(rowTexts(result, 2, 0, 7), (QStringList{"1", "1", "1", "1", "1", "1", "6", "1.0"}));
    // The summary averages each column over both rows: (0 + 1) / 2 = 0.5, and the sum gives (0 +
    // 6) / 2 = 3.0.
    QCOMPARE(rowTexts(result, 3, 0, 7), (QStringList{"0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "3.0", "0.5"}));
    // A later start compares with the draw before it.
    const AnalysisGroupResult later = ComputePositionAmplitudeGroup(MakeAnalysisRange(history, 1, 1));
    QCOMPARE(later.cell(6, 1), QStringLiteral("6"));
}

void tst_redPatternGroups::links_data()
{
    QTest::addColumn<int>("draw");
    QTest::addColumn<QStringList>("expected");
    // Columns 0 … 2 are consecutive pairs, 3 … 5 odd pairs two apart and 6 … 8 even pairs two
    // apart. Each group has its list, its pair count and the number of distinct reds involved: 5 6
    // 7 gives 2 pairs and 3 reds.
    QTest::newRow("5 6 7 20 22 30") << 4
                                    << QStringList{"05-06 06-07 ", "2", "3", "05-07 ", "1", "2", "20-22 ", "1", "2"};
    QTest::newRow("1 3 5 7 9 11") << 5 << QStringList{"", "0", "0", "01-03 03-05 05-07 07-09 09-11 ", "5", "6",
                                                      "", "0", "0"};
}

void tst_redPatternGroups::links()
{
    QFETCH(int, draw);
    QFETCH(QStringList, expected);
    const DrawHistoryData history = DrawHistoryData::build(PatternFixture);
    const AnalysisGroupResult result = ComputeLinkGroup(MakeAnalysisRange(history, draw, draw));
    QCOMPARE(rowTexts(result, 1, 0, 8), expected);
    QCOMPARE(result.cell(0, 2), QString());
    // With one row, the summary count is that row's value with ".0" appended, and the list is
    // empty.
    QCOMPARE(result.cell(1, 2), expected[1] + QStringLiteral(".0"));
}

void tst_redPatternGroups::gapExtremesTakeTheFirstPosition()
{
    const DrawHistoryData history = DrawHistoryData::build(PatternFixture);
    // 1 2 3 8 13 14: gaps 1 1 5 5 1; the draw before (1 3 5 7 9 11) has the gap sum 10.
    const AnalysisGroupResult result = ComputeSpacingGroup(MakeAnalysisRange(history, 6, 6));
    // The smallest and largest gaps (columns 5 and 7) take the first position where they occur: 1
    // at gap 1, and 5 at gap 3 rather than 4. Column 9 is the gap sum 13, and column 10 its change
    // from the previous 10, which is 3.
    QCOMPARE(rowTexts(result, 1, 0, 11), (QStringList{"1", "1", "5", "5", "1", "1", "1", "5", "3", "13", "3", "15"}));
    // Position columns have no summary average, while the minimum gap averages to "1.0".
    QCOMPARE(result.cell(6, 2), QString());
    QCOMPARE(result.cell(8, 2), QString());
    QCOMPARE(result.cell(5, 2), QStringLiteral("1.0"));
    QCOMPARE(result.cell(13, 2), result.cell(13, 1) + QStringLiteral(".0"));
}

void tst_redPatternGroups::firstDrawAmplitudesAreZero()
{
    const DrawHistoryData history = DrawHistoryData::build(PatternFixture);
    // Given high to low, the bounds still span draws 0 … 2, with row 1 on draw 0.
    const AnalysisRange range = MakeAnalysisRange(history, 2, 0);
    QCOMPARE(ComputeTailGroup(range).cell(2, 1), QStringLiteral("0"));
    QCOMPARE(ComputeAcGroup(range).cell(1, 1), QStringLiteral("0"));
    QCOMPARE(ComputeSpacingGroup(range).cell(10, 1), QStringLiteral("0"));
    // Tail sums 21, 27, 23; gap sums 5, 5, 27.
    QCOMPARE(ComputeTailGroup(range).cell(2, 4), QStringLiteral("3.3"));
    QCOMPARE(ComputeSpacingGroup(range).cell(10, 4), QStringLiteral("7.3"));
}

TAVRIN_TEST_GUILESS_MAIN(tst_redPatternGroups)
#include "tst_redPatternGroups.moc"
