/*
 * Tests the draw-number analysis helpers against a real draw history and small hand-built
 * histories. initTestCase builds the real history once into m_real, and
 * reversedRangeGivesTheSameRows reads it; every other test builds what it needs. The tests cover
 * how ranges are normalised and defaulted, the base row grid with its summary row, average and
 * number texts, column colours, text sharing, coded result grids, remainder and zone hints, and
 * writing scheme choices to ini files under a temporary directory. Each _data function feeds the
 * test slot of the same name through QFETCH.
 */
#include "analysis/groups/numberAnalysis.h"

#include "core/Constants.h"
#include "platform/IniFile.h"
#include "platform/VclColor.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

// QtTest runs initTestCase before the other private slots, so m_real is ready for every test that
// follows.
class tst_numberAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reversedRangeGivesTheSameRows();
    void singleDrawAveragesRepeatTheDraw();
    void baseColumns();
    void amplitudeOfTheFirstRow();
    void defaultRange_data();
    void defaultRange();
    void numberTexts_data();
    void numberTexts();
    void minOfNonNegInts_data();
    void minOfNonNegInts();
    void columnColours();
    void meanTextsAreSharedPerSum();
    void codedColumnsReadAsTheResult_data();
    void codedColumnsReadAsTheResult();
    void remainderHints();
    void zoneList();
    void schemeChoiceIsWritten();
    void schemeChoiceFailureNamesThePath();

private:
    // The real draw history, built once in initTestCase; reversedRangeGivesTheSameRows is the only
    // test here that reads it.
    DrawHistoryData m_real;
};

void tst_numberAnalysis::initTestCase()
{
    // The count check pins the data set, so the row indices used below (1200 to 1260) are known to
    // exist.
    m_real = DrawHistoryData::build(loadRealDraws());
    QCOMPARE(m_real.count(), 3493);
}

void tst_numberAnalysis::reversedRangeGivesTheSameRows()
{
    // A range given with first above last is normalised: the reversed call still reports first
    // 1200, last 1260 and 1260 - 1200 + 1 = 61 rows.
    const AnalysisRange forward = MakeAnalysisRange(m_real, 1200, 1260);
    const AnalysisRange reversed = MakeAnalysisRange(m_real, 1260, 1200);
    QCOMPARE(reversed.first, 1200);
    QCOMPARE(reversed.last, 1260);
    QCOMPARE(reversed.rows(), 61);
    // Row 0 is the title row, so grid row r shows draw first + r - 1: row 1 is draw 1200, row 61
    // is draw 1260, and row 62 carries the summary label.
    QCOMPARE(BuildAnalysisBaseRows(reversed).cells, BuildAnalysisBaseRows(forward).cells);
    const AnalysisGroupResult rows = BuildAnalysisBaseRows(reversed);
    QCOMPARE(rows.cell(0, 1), QString::number(m_real.DrawHistory[1200][0]));
    QCOMPARE(rows.cell(0, 61), QString::number(m_real.DrawHistory[1260][0]));
    QCOMPARE(rows.cell(0, 62), QStringLiteral("平 均"));
}

void tst_numberAnalysis::singleDrawAveragesRepeatTheDraw()
{
    // Two draws, but range 0..0 covers only the first, so each summary value averages a single
    // number and prints it with one decimal.
    const DrawHistoryData history =
        DrawHistoryData::build({{2003001, 5, 9, 14, 20, 27, 33, 11}, {2003002, 1, 2, 3, 4, 5, 6, 7}});
    const AnalysisRange range = MakeAnalysisRange(history, 0, 0);
    const AnalysisGroupResult rows = BuildAnalysisBaseRows(range);
    QCOMPARE(rows.drawRows, 1);
    const QStringList expected{"2003001", "5", "9", "14", "20", "27", "33", "11"};
    const QStringList averages{"平 均", "5.0", "9.0", "14.0", "20.0", "27.0", "33.0", "11.0"};
    for (int col = 0; col < 8; ++col) {
        QCOMPARE(rows.cell(col, 1), expected[col]);
        QCOMPARE(rows.cell(col, 2), averages[col]);
    }
    // AnalysisAverageText(sum, count) gives one decimal: 7 / 2 is 3.5, 1 / 3 shows as 0.3, and a
    // zero sum gives 0.0.
    QCOMPARE(AnalysisAverageText(7, 2), QStringLiteral("3.5"));
    QCOMPARE(AnalysisAverageText(1, 3), QStringLiteral("0.3"));
    QCOMPARE(AnalysisAverageText(0, 30), QStringLiteral("0.0"));
}

void tst_numberAnalysis::baseColumns()
{
    // The fixed base columns: column 0 is 55 wide and uses the button-face colour, columns 1 to 7
    // are 25 wide, and the colour is looked up from the column together with its index.
    const std::vector<AnalysisColumn>& columns = AnalysisBaseColumns();
    QCOMPARE(int(columns.size()), AnalysisBaseColumnCount);
    QCOMPARE(columns[0].title, QStringLiteral("开奖号码|期 号"));
    QCOMPARE(columns[0].width, 55);
    QCOMPARE(AnalysisColumnColor(columns[0], 0), VclColor::clBtnFace);
    QCOMPARE(columns[3].title, QStringLiteral("开奖号码|红|3"));
    QCOMPARE(AnalysisColumnColor(columns[3], 3), 15915519);
    QCOMPARE(AnalysisColumnColor(columns[4], 4), 16051967);
    QCOMPARE(columns[7].title, QStringLiteral("开奖号码|蓝球"));
    QCOMPARE(AnalysisColumnColor(columns[7], 7), 16771280);
    for (int col = 1; col < 8; ++col)
        QCOMPARE(columns[std::size_t(col)].width, 25);
    QCOMPARE(AnalysisTitleRowHeight, 55);
    QCOMPARE(AnalysisRowHeight, 18);
}

void tst_numberAnalysis::amplitudeOfTheFirstRow()
{
    // The values read by blue (draw[7]) are 3, 10 and 8, so the amplitudes are |10 - 3| = 7 and |8
    // - 10| = 2; the first draw of the whole history has no predecessor and gives 0.
    const DrawHistoryData history = DrawHistoryData::build(
        {{2003001, 1, 2, 3, 4, 5, 6, 3}, {2003002, 1, 2, 3, 4, 5, 9, 10}, {2003003, 1, 2, 3, 4, 5, 7, 8}});
    const auto blue = [](const DrawRecord& draw) { return draw[7]; };
    QCOMPARE(AnalysisAmplitudes(MakeAnalysisRange(history, 0, 2), blue), (std::vector<int>{0, 7, 2}));
    // Starting later, the first row compares with the draw before the range.
    QCOMPARE(AnalysisAmplitudes(MakeAnalysisRange(history, 1, 2), blue), (std::vector<int>{7, 2}));
    // A one-row range at index 2 still compares with draw 1, giving 2.
    QCOMPARE(AnalysisAmplitudes(MakeAnalysisRange(history, 2, 2), blue), (std::vector<int>{2}));
}

void tst_numberAnalysis::defaultRange_data()
{
    // Expected default range: the last 30 draws, or every draw when there are fewer. For 3493
    // draws that is 3493 - 30 = 3463 to 3492, and for 31 draws it is 1 to 30.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::newRow("real history") << 3493 << 3463 << 3492;
    QTest::newRow("exactly 30") << 30 << 0 << 29;
    QTest::newRow("31") << 31 << 1 << 30;
    QTest::newRow("fewer than 30") << 7 << 0 << 6;
    QTest::newRow("one draw") << 1 << 0 << 0;
}

void tst_numberAnalysis::defaultRange()
{
    QFETCH(int, count);
    QFETCH(int, start);
    QFETCH(int, end);
    QCOMPARE(AnalysisDefaultRange(count), std::make_pair(start, end));
}

void tst_numberAnalysis::numberTexts_data()
{
    QTest::addColumn<int>("n");
    // The values cover both int extremes, the signs and the one- to four-digit boundaries; addRow
    // names each row after its value.
    for (int n : {INT_MIN, -1000, -999, -100, -81, -10, -9, -1, 0, 7, 10, 99, 100, 999, 1000, INT_MAX})
        QTest::addRow("%d", n) << n;
}

// Shared or made, a text reads as the number's own, and changing a copy leaves the shared text alone.
void tst_numberAnalysis::numberTexts()
{
    QFETCH(int, n);
    QString text = AnalysisNumberText(n);
    QCOMPARE(text, QString::number(n));
    // fromUtf16 without a length reads up to a null, so this checks that the returned text ends
    // right after its digits.
    QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t*>(text.utf16())), QString::number(n));
    // Appending to the local copy must detach it, so the next call still returns the plain number.
    text += QLatin1Char('x');
    QCOMPARE(AnalysisNumberText(n), QString::number(n));
}

void tst_numberAnalysis::minOfNonNegInts_data()
{
    // MinOfNonNegInts skips negative values and returns INT_MAX when none are left: {5, -1, 3}
    // gives 3, while an all-negative or empty input gives INT_MAX; 0 counts as non-negative.
    QTest::addColumn<std::vector<int>>("values");
    QTest::addColumn<int>("expected");
    QTest::newRow("5 -1 3") << std::vector<int>{5, -1, 3} << 3;
    QTest::newRow("-2 -7") << std::vector<int>{-2, -7} << INT_MAX;
    QTest::newRow("0 4") << std::vector<int>{0, 4} << 0;
    QTest::newRow("empty") << std::vector<int>{} << INT_MAX;
    QTest::newRow("largest") << std::vector<int>{INT_MAX, -1} << INT_MAX;
}

void tst_numberAnalysis::minOfNonNegInts()
{
    QFETCH(std::vector<int>, values);
    QFETCH(int, expected);
    QCOMPARE(MinOfNonNegInts(values), expected);
}

// A row's mean is the text AnalysisAverageText writes, whichever row made it first; rows with the same sum share
// one text, and sums outside the kept keys are still written.
void tst_numberAnalysis::meanTextsAreSharedPerSum()
{
    AnalysisMeanOfSixTexts means;
    // The sums 0 and 203 appear twice, so a second lookup must give the same text as the first.
    for (const long long sum : {0LL, 1LL, 7LL, 100LL, 203LL, -5LL, 70000LL, 0LL, 203LL}) {
        const QString text = means.text(sum);
        QCOMPARE(text, AnalysisAverageText(sum, 6));
    }
    // isSharedWith tests for one buffer: two lookups of 203 return the same kept text, while -5 is
    // made anew on each call.
    QVERIFY(means.text(203).isSharedWith(means.text(203)));
    QVERIFY(!means.text(-5).isSharedWith(means.text(-5)));
}

void tst_numberAnalysis::columnColours()
{
    // With no tint, the colour alternates with the index's parity (9 gives AnalysisColorOdd, 10
    // gives AnalysisColorEven); the Band tint has its own pair.
    const AnalysisColumn standard{QStringLiteral("a"), 40};
    QCOMPARE(AnalysisColumnColor(standard, 9), AnalysisColorOdd);
    QCOMPARE(AnalysisColumnColor(standard, 10), AnalysisColorEven);
    QCOMPARE(AnalysisColorOdd, 16378830);
    QCOMPARE(AnalysisColorEven, 16047272);
    const AnalysisColumn band{QStringLiteral("b"), 20, ColumnTint::Band};
    QCOMPARE(AnalysisColumnColor(band, 9), 13892327);
    QCOMPARE(AnalysisColumnColor(band, 10), 11597000);
}

void tst_numberAnalysis::codedColumnsReadAsTheResult_data()
{
    QTest::addColumn<int>("drawRows");
    QTest::addColumn<int>("gridRows");
    QTest::addColumn<bool>("codedResult");
    // Each row-count case runs twice, once coding a plain result and once coding an already coded
    // one. Eight grid rows match the result exactly: title, six draws and the summary.
    for (bool coded : {false, true}) {
        const char* kind = coded ? "coded, " : "";
        const auto name = [kind](const char* rows) { return QByteArray(kind) + rows; };
        QTest::newRow(name("the grid's rows")) << 6 << 8 << coded; // title, 6 draws, summary
        QTest::newRow(name("more grid rows")) << 6 << 11 << coded; // the rows below come from outside
        QTest::newRow(name("fewer grid rows")) << 6 << 4 << coded; // the result's rows past the grid are left out
        QTest::newRow(name("title row only")) << 6 << 1 << coded;
        QTest::newRow(name("no rows at all")) << 6 << 0 << coded;
    }
}

void tst_numberAnalysis::codedColumnsReadAsTheResult()
{
    QFETCH(int, drawRows);
    QFETCH(int, gridRows);
    // Three columns; rows 1 to drawRows + 1 hold the draws and the summary, and row 0 is left to
    // the title.
    AnalysisGroupResult result(3, drawRows);
    const QString mark = QStringLiteral("√");
    AnalysisMeanOfSixTexts means;
    // Column 0 cycles through -1, 0, 1 via r % 3 - 1; column 1 has the mark on odd rows and is
    // empty on even rows; column 2 mixes its own texts with mean texts.
    for (int r = 1; r <= drawRows + 1; ++r) {
        result.cell(0, r) = AnalysisNumberText(r % 3 - 1);    // shared number texts
        result.cell(1, r) = r % 2 ? mark : QString();         // one shared text of the group, empties
        result.cell(2, r) = r == 2   ? QString::number(12345) // wide numbers, texts of their own
                            : r == 3 ? QStringLiteral("1")    // equal to a shared text, made apart
                                     : means.text(r * 10);
    }
    // The same cells as a coded result; its number codes find 0 … 2 by place, the others by a search.
    AnalysisGroupResult asCodes = AnalysisGroupResult::Coded(3, drawRows);
    AnalysisNumberCodes numbers(asCodes, 2);
    // textCode finds or adds the mark's text and returns its code, which then goes into every odd
    // row of column 1.
    const quint32 markCode = numbers.textCode(mark);
    for (int r = 1; r <= drawRows + 1; ++r) {
        asCodes.code(0, r) = numbers.code(r % 3 - 1);
        if (r % 2)
            asCodes.code(1, r) = markCode;
        asCodes.code(2, r) = r == 2   ? numbers.code(12345)
                             : r == 3 ? numbers.code(1)
                                      : numbers.textCode(means.text(r * 10));
    }
    for (int r = 1; r <= drawRows + 1; ++r) {
        for (int c = 0; c < 3; ++c)
            QCOMPARE(std::as_const(asCodes).cell(c, r), result.cell(c, r));
    }
    // Each number is added once: −1, 0, 1, 12345, besides the empty text, the mark and the means.
    QCOMPARE(asCodes.texts.size(), std::size_t(1 + 1 + 4 + drawRows - 1));

    // Supplies texts for grid rows the result has no text for, such as title row 0 and any row
    // past the summary.
    const auto outside = [](int c, int r) { return QStringLiteral("t%1|%2").arg(c).arg(r); };
    QFETCH(bool, codedResult);
    // The codes come out column by column: cell (c, r) sits at index c * gridRows + r, and each
    // code indexes coded.texts.
    const AnalysisCodedColumns coded = CodeAnalysisColumns(codedResult ? asCodes : result, gridRows, outside);
    QCOMPARE(coded.codes.size(), std::size_t(3 * gridRows));
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < gridRows; ++r) {
            const quint32 code = coded.codes[std::size_t(c * gridRows + r)];
            QVERIFY(code < coded.texts.size());
            // Rows 1 to drawRows + 1 come from the result; every other row, including row 0, must
            // come from outside.
            const QString expected = r >= 1 && r <= drawRows + 1 ? result.cell(c, r) : outside(c, r);
            QCOMPARE(coded.texts[code], expected);
        }
    }
    // Shared number texts are kept once, however many cells hold them. A group's own text may be kept more than
    // once: the coder remembers the texts it saw in a small table whose places depend on where the characters stand.
    if (gridRows >= 5)
        QCOMPARE(coded.codes[1], coded.codes[4]);
}

void tst_numberAnalysis::remainderHints()
{
    // The numbers 1 to 33 grouped by remainder modulo 3. In the status the classes are joined by
    // two spaces; the tooltip puts one class on each line.
    const RemainderHint three = RemainderClassHint(3, 33);
    QCOMPARE(three.status, QStringLiteral("0:3 6 9 12 15 18 21 24 27 30 33  1:1 4 7 10 13 16 19 22 25 28 31  "
                                          "2:2 5 8 11 14 17 20 23 26 29 32"));
    const QStringList lines = three.tooltip.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("0:3 6 9 12 15 18 21 24 27 30 33"));
    QCOMPARE(lines[1], QStringLiteral("1:1 4 7 10 13 16 19 22 25 28 31"));
    QCOMPARE(lines[2], QStringLiteral("2:2 5 8 11 14 17 20 23 26 29 32"));

    const RemainderHint eight = RemainderClassHint(8, 33);
    // Divisor 8 makes eight classes, so the tooltip has 7 newlines, and class 1 runs 1 9 17 25 33.
    QVERIFY(eight.status.startsWith(QStringLiteral("0:8 16 24 32  1:1 9 17 25 33  2:")));
    QVERIFY(eight.status.endsWith(QStringLiteral("  7:7 15 23 31")));
    QCOMPARE(eight.tooltip.count(QLatin1Char('\n')), 7);

    // With numbers only up to 16, the classes 7 to 9 each hold a single number.
    QCOMPARE(RemainderClassHint(10, 16).status,
             QStringLiteral("0:10  1:1 11  2:2 12  3:3 13  4:4 14  5:5 15  6:6 16  7:7  8:8  9:9"));
}

void tst_numberAnalysis::zoneList()
{
    // Numbers 1 to 33 are split into n zones of 33 / n numbers, and the last zone takes the rest:
    // 8 zones of 4 end with 29 to 33. Zones are joined by U+3000, so 11 zones give 10 separators
    // and the last is 31 to 33.
    QCOMPARE(ZoneListHint(8), QStringLiteral("1[1～4]　2[5～8]　3[9～12]　4[13～16]　5[17～20]　6[21～24]　7[25～28]　"
                                             "8[29～33]"));
    QCOMPARE(ZoneListHint(2), QStringLiteral("1[1～16]　2[17～33]"));
    QCOMPARE(ZoneListHint(11).count(QChar(0x3000)), 10);
    QVERIFY(ZoneListHint(11).endsWith(QStringLiteral("11[31～33]")));
}

void tst_numberAnalysis::schemeChoiceIsWritten()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString appDir = dir.path() + QLatin1Char('/');
    // FindSchemeChoice maps a combo name to its entry. WriteSchemeChoice returns an empty string
    // on success and stores the chosen index plus one (2 becomes 3, 0 becomes 1, 4 becomes 5).
    const SchemeChoiceEntry* areas = FindSchemeChoice(QStringLiteral("CB_Analysis_ComArea"));
    QVERIFY(areas != nullptr);
    QCOMPARE(areas->box, QStringLiteral("ck_Analysis_ComArea"));
    // No UserSet yet: the folder is made.
    QCOMPARE(WriteSchemeChoice(appDir, *areas, 2), QString());
    QCOMPARE(IniFile(appDir + QStringLiteral("UserSet/Areas.txt")).readInteger("Used", "idx", -1), 3);

    const SchemeChoiceEntry* expression = FindSchemeChoice(QStringLiteral("CB_Analysis_Expression"));
    QVERIFY(expression != nullptr);
    QVERIFY(expression->box.isEmpty());
    // A file written ahead of time with its own key shows that the write adds Used to the
    // Expression section and keeps Name1.
    IniFile existing(appDir + QStringLiteral("UserSet/Expression.txt"));
    existing.writeString("Expression", "Name1", "first");
    QVERIFY(existing.save());
    QCOMPARE(WriteSchemeChoice(appDir, *expression, 0), QString());
    const IniFile written(appDir + QStringLiteral("UserSet/Expression.txt"));
    QCOMPARE(written.readInteger("Expression", "Used", -1), 1);
    QCOMPARE(written.readString("Expression", "Name1"), QStringLiteral("first"));

    const SchemeChoiceEntry* matrix = FindSchemeChoice(QStringLiteral("CB_Analysis_SelfHLT"));
    QVERIFY(matrix != nullptr);
    QCOMPARE(matrix->box, QStringLiteral("ck_Analysis_HLT"));
    QCOMPARE(WriteSchemeChoice(appDir, *matrix, 4), QString());
    QCOMPARE(IniFile(appDir + QStringLiteral("UserSet/Matrix.txt")).readInteger("Used", "idx", -1), 5);
    // A name that is not in the table, here differing only in letter case, gives nullptr.
    QCOMPARE(FindSchemeChoice(QStringLiteral("CB_analysis_area")), nullptr);
}

void tst_numberAnalysis::schemeChoiceFailureNamesThePath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString appDir = dir.path() + QLatin1Char('/');
    // A file where the folder should be: nothing can be written below it.
    QFile blocker(appDir + QStringLiteral("UserSet"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const SchemeChoiceEntry* areas = FindSchemeChoice(QStringLiteral("CB_Analysis_ComArea"));
    QCOMPARE(WriteSchemeChoice(appDir, *areas, 0),
             Tavrin::WriteFailedText + appDir + QStringLiteral("UserSet/Areas.txt"));
}

// The moc include is needed because the Q_OBJECT class is declared in this source file.
TAVRIN_TEST_GUILESS_MAIN(tst_numberAnalysis)
#include "tst_numberAnalysis.moc"
