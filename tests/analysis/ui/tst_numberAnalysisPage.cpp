/*
 * Tests the number analysis page of the analysis window by working its widgets as a user would:
 * ticking group boxes, choosing range, option and scheme combos, typing or pasting into edits, and
 * clicking or double clicking the ESG_Detail grid. Each test then checks the grid's columns,
 * titles, cells and visibility, the status text, the dialogs raised and the settings written.
 * initTestCase builds one temporary app folder with 40 made-up draws that every test shares, and
 * init clears the settings file, the scheme files and the fakes before each test. open() makes a
 * window and points the page at fake scheme-window and series-detail openers, which record what
 * the page asks them to show. The helpers in the anonymous namespace write matrix, area and
 * expression schemes into the UserSet files, and read the cells or count the visible columns of a
 * column group.
 */
#include "analysis/groups/expressionGroup.h"
#include "analysis/groups/importedColumn.h"
#include "analysis/groups/numberAnalysis.h"
#include "analysis/groups/numberAnalysisGroups.h"
#include "analysis/groups/redHistoryGroups.h"
#include "analysis/linkage/linkageSearch.h"
#include "analysis/ui/NumberAnalysisPage.h"
#include "core/Constants.h"
#include "core/SchemeRecords.h"
#include "core/mainSettings.h"
#include "core/schemeLoading.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/TypedText.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"
#include "tests/analysis/ui/analysisWindow.h"
#include "tests/support/TestMain.h"
#include "tests/support/slowExpression.h"
#include "tests/support/ui/FakeSchemeWindows.h"
#include "tests/support/ui/FakeSeriesDetail.h"
#include "tests/support/ui/GridTooltip.h"
#include "tests/support/ui/widgetActions.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include <cerrno>

namespace {

// Full key titles of the sum and prime groups. findColumnGroup turns a key into the group's first
// column, and gives -1 when the group is not on the grid, as the odd-box check in
// nothingActsDuringABuild relies on.
const QString SumKey = QStringLiteral("统计数据|红球分析|和值分析|和");
const QString PrimeKey = QStringLiteral("统计数据|红球分析|质数分析|质数号码");

// Ticks or unticks a box as a click would.
void setBox(const std::unique_ptr<TMainFrm>& frm, const char* box, bool ticked)
{
    // QVERIFY returns from this helper only, so a missing box records a failure while the calling
    // test goes on with its next step.
    QCheckBox* check = control<QCheckBox>(frm, QString::fromLatin1(box));
    QVERIFY(check);
    // setChecked emits its toggle signal only when the state changes, so ticking a box that is
    // already ticked reaches no page handler.
    check->setChecked(ticked);
}

// Maps a box's object name to the key title of the group it ticks. The lookup result is
// dereferenced at once, so the name must belong to a known group; tests pass the key to
// findColumnGroup to find where that group's columns start.
QString keyOf(const char* box)
{
    return FindAnalysisGroup(QString::fromLatin1(box))->keyTitle();
}

// The columns of the group whose title ends with one of the texts given.
QList<int> columnsEndingWith(ExtStringGrid* grid, int first, int count, const QStringList& ends)
{
    // Matching on "|" plus the text compares the whole last title level, so "余1" matches a title
    // ending in "|余1" but not one ending in "|余11". A column is listed once for each text it
    // matches.
    QList<int> found;
    for (int c = first; c < first + count; ++c) {
        for (const QString& end : ends) {
            if (grid->title(c).endsWith(QLatin1Char('|') + end))
                found << c;
        }
    }
    return found;
}

// The cells of rows 1 … R + 1 of the columns first … first + count − 1.
QStringList cellsOf(ExtStringGrid* grid, int first, int count)
{
    QStringList texts;
    // Row 0 holds the titles and is skipped, while the last row, which holds the summary, is
    // included. Cells are read row by row, so two lists are equal only when every cell matches in
    // the same position.
    for (int r = 1; r < grid->rowCount(); ++r) {
        for (int c = first; c < first + count; ++c)
            texts << grid->cells(c, r);
    }
    return texts;
}

int visibleColumns(ExtStringGrid* grid, int first, int count)
{
    // Unticking a group hides its columns instead of removing them, so tests use this count, not
    // colCount, to see a group go away.
    int shown = 0;
    for (int c = first; c < first + count; ++c)
        shown += grid->columnVisible(c) ? 1 : 0;
    return shown;
}

// Spreads reds 1 to 33 down the rows first, then across the columns, wrapping round when 33
// exceeds rows × columns; element 0 of Row and Col keeps its default.
HLTFilter matrixScheme(const QString& name, int rows, int columns)
{
    HLTFilter scheme;
    scheme.Name = name;
    scheme.RowCount = rows;
    scheme.ColCount = columns;
    for (int red = 1; red <= 33; ++red) {
        // Worked for 4 rows and 5 columns: red 1 lands at (1, 1) and red 5 at (1, 2), while red 33
        // goes to row 32 % 4 + 1 = 1 and column 32 / 4 % 5 + 1 = 4.
        scheme.Row[std::size_t(red)] = (red - 1) % rows + 1;
        scheme.Col[std::size_t(red)] = (red - 1) / rows % columns + 1;
    }
    return scheme;
}

ComAreaFilter areaScheme(const QString& name, int zones)
{
    // Each zone z, counting from 0, gets the two numbers 3z + 1 and 3z + 2. Five zones give "1 2",
    // "4 5" up to "13 14", leaving every third number and every number above 14 in no zone.
    ComAreaFilter scheme;
    scheme.Name = name;
    scheme.aCount = zones;
    for (int z = 0; z < zones; ++z) {
        scheme.aName[std::size_t(z)] = QStringLiteral("区") + QString::number(z + 1);
        scheme.aNo[std::size_t(z)] = QString::number(z * 3 + 1) + QLatin1Char(' ') + QString::number(z * 3 + 2);
    }
    return scheme;
}

// Two schemes of each kind, the second named with a "|"; areas: 5 and 2 zones. used: the recorded choice
// (0: none).
void writeSchemes(const TempAppDir& dir, int used)
{
    // The matrix and area files start with a default-constructed entry that the page does not
    // list: with three area entries written, schemeChoiceIsWrittenAndTicks finds two in the combo.
    // The stored choice is the combo index plus one.
    QVERIFY(SchemeLoading::WriteMatrixFile(dir.filePath(QStringLiteral("UserSet/Matrix.txt")),
                                           {HLTFilter(), matrixScheme(QStringLiteral("行"), 4, 5),
                                            matrixScheme(QStringLiteral("三|行"), 3, 7)},
                                           used));
    QVERIFY(SchemeLoading::WriteAreaFile(dir.filePath(QStringLiteral("UserSet/Areas.txt")),
                                         {ComAreaFilter(), areaScheme(QStringLiteral("五区"), 5),
                                          areaScheme(QStringLiteral("两|区"), 2)},
                                         used));
    // Names and formulas pair up by position. With used at 0 no choice is recorded at all, which
    // noChoiceTakesTheFirstScheme relies on; otherwise combo index 1 is stored as 2, as in the
    // other two files.
    QVERIFY(SchemeLoading::WriteExpressionFile(dir.filePath(QStringLiteral("UserSet/Expression.txt")),
                                               {QStringLiteral("和值"), QStringLiteral("首|尾")},
                                               {QStringLiteral("①+②+③+④+⑤+⑥"), QStringLiteral("①+⑥")},
                                               used > 0 ? std::optional<int>(used) : std::nullopt));
}

// Called by init before each test, so a test sees user schemes only when it writes them itself.
// QFile::remove just returns false for a file that is not there.
void removeSchemes(const TempAppDir& dir)
{
    for (const char* file : {"UserSet/Matrix.txt", "UserSet/Areas.txt", "UserSet/Expression.txt"})
        QFile::remove(dir.filePath(QString::fromLatin1(file)));
}

} // namespace

// Each private slot is one test that QtTest runs in declaration order. A slot ending in _data
// supplies the rows for the slot of the same name without the suffix, which then runs once per
// row.
class tst_numberAnalysisPage : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every test; init runs before each test function and before each of its data
    // rows.
    void initTestCase();
    void init();

    void pagesBoxesAndGrid();
    void loadSelectsTheLastThirtyDraws();
    void rangeChangeReticksInTableOrder();
    void reversedRangeShowsTheSameRows();
    void retickShowsTheColumnsAgain();
    void optionCombosFollowTheirBoxes();
    void blueZoneChangeReusesItsColumns();
    void remainderDivisorRefillsInPlace();
    void schemeChoiceIsWrittenAndTicks();
    void schemeChoiceWriteFailureIsReported();
    void divisorHint();
    void hotRefreshUsesTheNewSpan();
    void refusedHotEditStopsTheUntick_data();
    void refusedHotEditStopsTheUntick();
    void hotEditsTakeDigitsOnly();
    void pasteAHotEditRefusesIsNamedWhole_data();
    void pasteAHotEditRefusesIsNamedWhole();
    void nothingActsDuringABuild();
    void everyGroupOnTheRealHistory();
    void rangeChangeLocksThePagesAsTheTicksDo();
    void valuesOfAPageNeverShown();
    void frequencyRanksRefillInPlace();
    void badFrequencyDrawsLeavesTheGrid();
    void enterElsewhereWithFrequencyUnticked();
    void numberGroupRefillsOnEnter();
    void withoutSchemesTheManagerOpens_data();
    void withoutSchemesTheManagerOpens();
    void schemeChoiceRetitlesInPlace_data();
    void schemeChoiceRetitlesInPlace();
    void noChoiceTakesTheFirstScheme_data();
    void noChoiceTakesTheFirstScheme();
    void slowExpressionLeavesTheGrid();
    void refusedExpressionLeavesTheGrid();
    void schemeLabelsOpenTheirWindows();
    void importedColumn();
    void importedColumnFileUnreadable();
    void userTextsStopAtTheirMostWidth_data();
    void userTextsStopAtTheirMostWidth();
    void numberListsCarryThePasteMenu();
    void titleAndPeriodClicksSelect();
    void frequencyMarks();
    void doubleClickHandsTheColumnOver();
    void importedColumnHandOver_data();
    void importedColumnHandOver();
    void threeHundredthColumnHandsOver();

private:
    // With the recording scheme windows.
    std::unique_ptr<TMainFrm> open()
    {
        // The page keeps pointers to these two fakes. They are members of the test object and so
        // outlive each window, which is always a local of a single test. The openers are set only
        // when a window was made, and callers still QVERIFY the result.
        auto frm = openAnalysisWindow(*m_dir, m_dialogs, m_launcher);
        if (frm) {
            page<NumberAnalysisPage>(frm)->setSchemeWindowOpener(&m_schemeWindows);
            page<NumberAnalysisPage>(frm)->setSeriesDetailOpener(&m_seriesDetail);
        }
        return frm;
    }
    // A double click on the cell as the grid reports one: the current cell is the one clicked.
    static void doubleClick(ExtStringGrid* grid, int col, int row)
    {
        grid->setCurrentCell(col, row);
        // Qt signals are public, so the test can emit the grid's own signal just as the grid
        // would.
        emit grid->cellDoubleClicked(col, row);
    }
    // Records every series the page hands over on a double click; tests read the last one and init
    // clears the list.
    FakeSeriesDetail m_seriesDetail;

    // Built once in initTestCase and shared by all tests, so any file a test writes into it has to
    // be removed by init or by the test itself.
    std::unique_ptr<TempAppDir> m_dir;
    // Records messages and open-file requests. A name queued with enqueueOpenFileName answers the
    // next open dialog; a dialog with nothing queued ends with no file, as the cancelled button
    // click in importedColumn shows.
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    // Counts each manager and viewer window the page asks to open, and keeps the scheme and the
    // draw span handed to the viewer.
    FakeSchemeWindows m_schemeWindows;
};

void tst_numberAnalysisPage::initTestCase()
{
    std::vector<DrawRecord> draws;
    // Forty draws of one year: enough for the default range to start after the first draw.
    for (int k = 0; k < 40; ++k) {
        // base repeats every 27 draws, so the top red, base + 7, never passes 33, and the blue
        // cycles through 1 to 16. For k = 35, base is 8 and the reds are 9, 10, 11, 13, 14 and 15,
        // summing to 72.
        const int base = k % 27;
        draws.push_back({2021001 + k, base + 1, base + 2, base + 3, base + 5, base + 6, base + 7, k % 16 + 1});
    }
    m_dir = std::make_unique<TempAppDir>(draws);
    // When initTestCase fails, QtTest runs none of the tests.
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
}

void tst_numberAnalysisPage::init()
{
    // With the settings file gone, no choice or value saved by an earlier test is read back by the
    // next window.
    QFile::remove(m_dir->filePath(QStringLiteral("YarvSet.ini")));
    removeSchemes(*m_dir);
    m_dialogs.clear();
    // Assigned in place, so the addresses open() hands to the page stay valid while the counters
    // restart at zero.
    m_schemeWindows = FakeSchemeWindows();
    m_seriesDetail.opened.clear();
}

void tst_numberAnalysisPage::pagesBoxesAndGrid()
{
    auto frm = open();
    QVERIFY(frm);
    auto* pages = control<QTabWidget>(frm, QStringLiteral("PageCtrl_Analysis"));
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->tabText(0), QStringLiteral("基本"));
    QCOMPARE(pages->tabText(2), QStringLiteral("蓝球"));
    // Every group's box has to exist, carry the group's caption and lie inside the tab that its
    // page field names.
    for (const AnalysisGroup& group : AnalysisGroups()) {
        QCheckBox* box = control<QCheckBox>(frm, group.box);
        QVERIFY2(box, qPrintable(group.box));
        QCOMPARE(box->text(), group.caption);
        QVERIFY(pages->widget(int(group.page))->isAncestorOf(box));
    }
    // The imported-column box sits on the middle tab.
    QVERIFY(pages->widget(1)->isAncestorOf(control<QCheckBox>(frm, QStringLiteral("CK_Analysis_Custom"))));
    // Each option combo holds every value from first to last inclusive, starts at its initial
    // value and stays disabled until its box is ticked.
    for (const AnalysisOptionCombo& option : AnalysisOptionCombos()) {
        QComboBox* combo = control<QComboBox>(frm, option.combo);
        QCOMPARE(combo->count(), option.last - option.first + 1);
        QCOMPARE(combo->currentText().toInt(), option.initial);
        QVERIFY(!combo->isEnabled());
    }
    QVERIFY(!control<QWidget>(frm, QStringLiteral("PN_analysis_hot"))->isEnabled());
    QCOMPARE(control<QToolButton>(frm, QStringLiteral("SBT_analysis_hot"))->toolTip(), HotColdRefreshHint);
    for (const char* label : {"Label40", "Label39", "Label38", "Label37", "Label36", "Label35", "Label34"})
        QVERIFY2(control<QWidget>(frm, QString::fromLatin1(label)), label);

    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    // With no group ticked the grid has 8 fixed columns, and the first title has two levels joined
    // by "|".
    QCOMPARE(grid->colCount(), 8);
    QCOMPARE(grid->title(0), QStringLiteral("开奖号码|期 号"));
    QCOMPARE(grid->defaultRowHeight(), 18);
    // The last row holds the summary label and starts as the current row.
    QCOMPARE(grid->cells(0, grid->rowCount() - 1), AnalysisSummaryLabel);
    QCOMPARE(grid->currentRow(), grid->rowCount() - 1);
}

void tst_numberAnalysisPage::loadSelectsTheLastThirtyDraws()
{
    auto frm = open();
    QVERIFY(frm);
    // The 40 draws sit at combo indexes 0 to 39. The default start is index 40 − 30 = 10 and the
    // end is index 39, the last draw.
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_Analysis_Start"))->currentIndex(), 40 - 30);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_Analysis_end"))->currentIndex(), 39);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    // 30 draw rows plus the title row and the summary row give 32, and row 1 holds draw 11, period
    // 2021011.
    QCOMPARE(grid->rowCount(), 32);
    QCOMPARE(grid->cells(0, 1), QStringLiteral("2021011"));
}

void tst_numberAnalysisPage::rangeChangeReticksInTableOrder()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    auto* custom = control<QCheckBox>(frm, QStringLiteral("CK_Analysis_Custom"));
    // No file name is queued, so this box adds no column; the count of 8 + 3 + 4 below confirms
    // it, though the box stays ticked through the range change.
    custom->setChecked(true);
    setBox(frm, "ck_analysis_prime", true);
    setBox(frm, "ck_Analysis_sum", true);
    // Prime was ticked before sum, so before the range change the groups stand in tick order.
    QVERIFY(grid->findColumnGroup(PrimeKey) < grid->findColumnGroup(SumKey));

    // Start index 35 with the end still at 39 leaves five draws, hence 5 + 2 rows. The rebuild
    // adds the ticked groups in table order: sum at 8 with three columns, then prime with four.
    choose(control<QComboBox>(frm, QStringLiteral("CB_Analysis_Start")), 35);
    QCOMPARE(grid->rowCount(), 5 + 2);
    QCOMPARE(grid->findColumnGroup(SumKey), 8);
    QCOMPARE(grid->findColumnGroup(PrimeKey), 8 + 3);
    QCOMPARE(grid->colCount(), 8 + 3 + 4);
    QVERIFY(control<QCheckBox>(frm, QStringLiteral("ck_Analysis_sum"))->isChecked());
    QVERIFY(custom->isChecked());
    QVERIFY(control<QTabWidget>(frm, QStringLiteral("PageCtrl_Analysis"))->isEnabled());
    // Row 1 is draw 35, whose sum is compared with the draw before it.
    QCOMPARE(grid->cells(0, 1), QStringLiteral("2021036"));
    // Draw k = 35 has reds summing to 72. Draw k = 34 has base 7 and reds 8, 9, 10, 12, 13 and 14,
    // summing to 66, so the next column holds 72 − 66 = 6.
    QCOMPARE(grid->cells(8, 1), QStringLiteral("72"));
    QCOMPARE(grid->cells(9, 1), QStringLiteral("6"));
}

void tst_numberAnalysisPage::reversedRangeShowsTheSameRows()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    setBox(frm, "ck_Analysis_sum", true);
    // Cleared after the tick so that only dialogs raised by the range choices below are counted.
    m_dialogs.clear();
    // Each row as period, sum and the sum's comparison column, so equal lists mean the same draws
    // in the same order with the same values.
    const auto rows = [grid] {
        QStringList texts;
        for (int r = 1; r < grid->rowCount(); ++r)
            texts << grid->cells(0, r) + QLatin1Char(' ') + grid->cells(8, r) + QLatin1Char(' ') + grid->cells(9, r);
        return texts;
    };
    auto* start = control<QComboBox>(frm, QStringLiteral("CB_Analysis_Start"));
    auto* end = control<QComboBox>(frm, QStringLiteral("CB_Analysis_end"));
    choose(start, 3);
    choose(end, 12);
    const QStringList forward = rows();
    // Start is moved past the end: first start 12 with end 12, then end 3. The grid shows draws 3
    // to 12 as before, the start combo keeps the index chosen, and no message complains of the
    // reversed order.
    choose(start, 12);
    choose(end, 3);
    QCOMPARE(rows(), forward);
    QCOMPARE(start->currentIndex(), 12);
    QVERIFY(m_dialogs.messages().isEmpty());
}

void tst_numberAnalysisPage::retickShowsTheColumnsAgain()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    setBox(frm, "ck_Analysis_sum", true);
    QCOMPARE(frm->statusText(), QStringLiteral("和值分析完成"));
    // The sum group spans columns 8 to 10, and a fresh build leaves the current column on its last
    // one.
    QCOMPARE(grid->currentCol(), 10);
    grid->setCells(8, 1, QStringLiteral("x")); // a recompute would overwrite it
    setBox(frm, "ck_Analysis_sum", false);
    // Unticking hides the group's columns but keeps their cells, as the "x" found after the retick
    // shows.
    QVERIFY(!grid->columnVisible(8) && !grid->columnVisible(10));
    setBox(frm, "ck_Analysis_sum", true);
    // 11 = 8 + 3: a retick shows the hidden columns again instead of adding a second copy. It also
    // resets the status text and puts the current cell on the group's first column in the summary
    // row.
    QCOMPARE(grid->colCount(), 11);
    QVERIFY(grid->columnVisible(8) && grid->columnVisible(10));
    QCOMPARE(grid->cells(8, 1), QStringLiteral("x"));
    QCOMPARE(frm->statusText(), AnalysisInitStatus);
    QCOMPARE(grid->currentCol(), 8);
    QCOMPARE(grid->currentRow(), grid->rowCount() - 1);
}

void tst_numberAnalysisPage::optionCombosFollowTheirBoxes()
{
    auto frm = open();
    QVERIFY(frm);
    // Every option combo follows its own box both ways: enabled when ticked, disabled again when
    // unticked.
    for (const AnalysisOptionCombo& option : AnalysisOptionCombos()) {
        QComboBox* combo = control<QComboBox>(frm, option.combo);
        setBox(frm, qPrintable(option.box), true);
        QVERIFY2(combo->isEnabled(), qPrintable(option.combo));
        setBox(frm, qPrintable(option.box), false);
        QVERIFY(!combo->isEnabled());
    }
    // The hot/cold group has a panel of edits instead of a combo; ticking enables the panel and
    // fills the status text.
    setBox(frm, "ck_analysis_hot", true);
    QVERIFY(control<QWidget>(frm, QStringLiteral("PN_analysis_hot"))->isEnabled());
    QVERIFY(frm->statusText().startsWith(QStringLiteral("下期热号")));
    // The zone list of the red zones follows the last run.
    setBox(frm, "ck_analysis_area", true);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_analysis_area"))->toolTip(), ZoneLayoutText(8));
}

void tst_numberAnalysisPage::blueZoneChangeReusesItsColumns()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    setBox(frm, "ck_Analysis_sum", true);
    setBox(frm, "ck_analysis_bArea", true);
    // The sum group's three columns push the blue-zone group to column 11.
    const int first = grid->findColumnGroup(keyOf("ck_analysis_bArea"));
    QCOMPARE(first, 11);
    const int columns = grid->colCount();
    const auto shown = [grid, first, columns] {
        int n = 0;
        for (int c = first; c < columns; ++c)
            n += grid->columnVisible(c) ? 1 : 0;
        return n;
    };
    const int shownAt4 = shown();
    // More zones use more of the group's columns, which exist already. The column count and the
    // group's first column stay, and only the number of columns shown grows.
    choose(control<QComboBox>(frm, QStringLiteral("CB_analysis_bArea")), 8 - 2);
    QCOMPARE(grid->colCount(), columns);
    QCOMPARE(grid->findColumnGroup(keyOf("ck_analysis_bArea")), first);
    QVERIFY(shown() > shownAt4);
    QCOMPARE(frm->statusText(), QStringLiteral("蓝球区间分析完成！"));
}

void tst_numberAnalysisPage::remainderDivisorRefillsInPlace()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    auto* divisor = control<QComboBox>(frm, QStringLiteral("CB_analysis_div"));
    divisor->setCurrentIndex(0); // 2, chosen before the box is ticked
    setBox(frm, "ck_analysis_div", true);
    const int first = grid->findColumnGroup(keyOf("ck_analysis_div"));
    const int count = grid->columnGroupSize(first);
    // 35 columns under divisor 2, and the same 35 under divisor 5 below, so a divisor change
    // refills in place.
    QCOMPARE(count, 35);
    const QStringList classes{"余0", "余1", "余2", "余3", "余4", "余5"};
    // Names of the remainder classes that have at least one visible column; several columns share
    // a class name, hence removeDuplicates.
    const auto visibleClasses = [&] {
        QStringList shown;
        for (int c : columnsEndingWith(grid, first, count, classes)) {
            if (grid->columnVisible(c))
                shown << grid->title(c).section(QLatin1Char('|'), -1);
        }
        shown.removeDuplicates();
        return shown;
    };
    // Divisor 2 has only remainders 0 and 1, so the other classes' columns stay hidden.
    QCOMPARE(visibleClasses(), (QStringList{"余0", "余1"}));
    // A cell taken under divisor 2, to prove the refill changes values and not only which columns
    // show.
    const QString mode2 = grid->cells(first + 8, 2);

    // Counting from 2 at index 0, index 3 is divisor 5, and remainders 0 to 4 now show in the same
    // columns.
    choose(divisor, 5 - 2);
    QCOMPARE(grid->colCount(), first + count);
    QCOMPARE(grid->findColumnGroup(keyOf("ck_analysis_div")), first);
    QCOMPARE(visibleClasses(), (QStringList{"余0", "余1", "余2", "余3", "余4"}));
    QVERIFY(grid->cells(first + 8, 2) != mode2);

    // Unticking hides every one of the 35 columns.
    setBox(frm, "ck_analysis_div", false);
    for (int c = first; c < first + count; ++c)
        QVERIFY(!grid->columnVisible(c));
}

void tst_numberAnalysisPage::schemeChoiceIsWrittenAndTicks()
{
    std::vector<ComAreaFilter> schemes(3);
    // Index 0 stays default-constructed, the entry the page does not list; entries 1 and 2 get one
    // zone each.
    for (int n = 1; n <= 2; ++n) {
        schemes[std::size_t(n)].Name = QStringLiteral("方案") + QString::number(n);
        schemes[std::size_t(n)].aCount = 1;
        schemes[std::size_t(n)].aName[0] = QStringLiteral("A");
        schemes[std::size_t(n)].aNo[0] = QStringLiteral("1 2 3");
    }
    const QString path = m_dir->filePath(QStringLiteral("UserSet/Areas.txt"));
    QVERIFY(SchemeLoading::WriteAreaFile(path, schemes, 1));
    auto frm = open();
    QVERIFY(frm);
    auto* combo = control<QComboBox>(frm, QStringLiteral("CB_Analysis_ComArea"));
    // Two of the three entries written are listed.
    QCOMPARE(combo->count(), 2);
    m_dialogs.clear();
    // Combo index 1 is file entry 2, so 2 is stored; choosing a scheme also ticks the group's box
    // and raises no dialog.
    choose(combo, 1);
    QCOMPARE(IniFile(path).readInteger(QStringLiteral("Used"), QStringLiteral("idx"), -1), 2);
    QVERIFY(control<QCheckBox>(frm, QStringLiteral("ck_Analysis_ComArea"))->isChecked());
    QVERIFY(m_dialogs.messages().isEmpty());
}

void tst_numberAnalysisPage::schemeChoiceWriteFailureIsReported()
{
    auto frm = open();
    QVERIFY(frm);
    // A link into a folder that is not there cannot be written.
    const QString path = m_dir->filePath(QStringLiteral("UserSet/Areas.txt"));
    // The area file is replaced by a link whose target folder does not exist, so any write through
    // it fails.
    QFile::remove(path);
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("gone/Areas.txt")), path));
    m_dialogs.clear();
    auto* combo = control<QComboBox>(frm, QStringLiteral("CB_Analysis_ComArea"));
    // An item is added so that there is one to choose, and choosing it tries to store the choice.
    combo->addItem(QStringLiteral("方案"));
    choose(combo, 0);
    // Removes the link itself so that later tests do not meet it; by then the failure has already
    // been reported.
    QFile::remove(path);
    QCOMPARE(m_dialogs.messages().size(), 1);
    // The message names the missing-folder cause and the link's own path.
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("文件无法写入（所在的文件夹不存在）：") + path);
}

void tst_numberAnalysisPage::divisorHint()
{
    auto frm = open();
    QVERIFY(frm);
    auto* divisor = control<QComboBox>(frm, QStringLiteral("CB_analysis_div"));
    divisor->setCurrentIndex(1); // 3
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(divisor, &enter);
    // With divisor 3 the hint has one line per remainder, three in all, the first starting with
    // the multiples of 3. Hovering also writes it to the status bar, and leaving clears the status
    // bar.
    QCOMPARE(divisor->toolTip().split(QLatin1Char('\n')).size(), 3);
    QVERIFY(divisor->toolTip().startsWith(QStringLiteral("0:3 6 9 ")));
    QVERIFY(frm->statusText().startsWith(QStringLiteral("0:3 6 9 ")));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(divisor, &leave);
    QVERIFY(frm->statusText().isEmpty());

    auto* zones = control<QComboBox>(frm, QStringLiteral("CB_analysis_area"));
    QCoreApplication::sendEvent(zones, &enter);
    // The zone hint lists eight zones of four numbers, except the last, which takes five, 29 to
    // 33, because 8 × 4 = 32 is one short of 33.
    QCOMPARE(frm->statusText(),
             QStringLiteral("1[1～4]　2[5～8]　3[9～12]　4[13～16]　5[17～20]　6[21～24]　7[25～28]　8[29～33]"));
}

void tst_numberAnalysisPage::hotRefreshUsesTheNewSpan()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    setBox(frm, "ck_analysis_hot", true);
    const int first = grid->findColumnGroup(keyOf("ck_analysis_hot"));
    const int columns = grid->colCount();
    // Reads the group's column first + 6 over the draw rows, leaving out the summary row.
    const auto classes = [grid, first] {
        QStringList texts;
        for (int r = 1; r < grid->rowCount() - 1; ++r)
            texts << grid->cells(first + 6, r);
        return texts;
    };
    const QStringList atSix = classes();
    control<QLineEdit>(frm, QStringLiteral("ED_analysis_hot1"))->setText(QStringLiteral("30"));
    control<QLineEdit>(frm, QStringLiteral("ED_analysis_hot2"))->setText(QStringLiteral("1"));
    // The refresh button rebuilds with a span of 30 draws and a count of 1. The grid keeps its
    // width while that column's cells change.
    control<QToolButton>(frm, QStringLiteral("SBT_analysis_hot"))->click();
    QCOMPARE(grid->colCount(), columns);
    QVERIFY(classes() != atSix);
}

void tst_numberAnalysisPage::refusedHotEditStopsTheUntick_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Each empty edit has its own message naming its field.
    QTest::newRow("hot span empty") << "ED_analysis_hot1"
                                    << "" << HotSpanEmptyMessage;
    QTest::newRow("hot count empty") << "ED_analysis_hot2"
                                     << "" << HotMinEmptyMessage;
    QTest::newRow("cold span empty") << "ED_analysis_hot3"
                                     << "" << ColdSpanEmptyMessage;
    // Past an integer: named with the edit's range, never read as 0 (every number hot, or every number cold).
    QTest::newRow("hot span 2147483648")
        << "ED_analysis_hot1"
        << "2147483648"
        << QStringLiteral("“冷热分析中热号的期数”定义有误（“2147483648”超出0～2147483647的范围），请修改！");
    // 2147483648 is one past the largest int, 2147483647. Such texts must be refused with the
    // edit's range, not wrapped round or read as 0.
    QTest::newRow("hot count 99999999999")
        << "ED_analysis_hot2"
        << "99999999999"
        << QStringLiteral("“冷热分析中热号出现的次数”定义有误（“99999999999”超出0～2147483647的范围），请修改！");
    QTest::newRow("cold span 99999999999")
        << "ED_analysis_hot3"
        << "99999999999"
        << QStringLiteral("“冷热分析中冷号的期数”定义有误（“99999999999”超出0～2147483647的范围），请修改！");
}

void tst_numberAnalysisPage::refusedHotEditStopsTheUntick()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    setBox(frm, "ck_analysis_hot", true);
    const int first = grid->findColumnGroup(keyOf("ck_analysis_hot"));
    control<QLineEdit>(frm, edit)->setText(typed);
    m_dialogs.clear();
    // Unticking checks the three edits first. A refused edit raises one warning and the untick
    // does nothing more: the group's first column stays visible and the panel stays enabled.
    setBox(frm, "ck_analysis_hot", false);
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().text, message);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QVERIFY(grid->columnVisible(first));
    QVERIFY(control<QWidget>(frm, QStringLiteral("PN_analysis_hot"))->isEnabled());
}

void tst_numberAnalysisPage::hotEditsTakeDigitsOnly()
{
    auto frm = open();
    QVERIFY(frm);
    setBox(frm, "ck_analysis_hot", true); // enables the panel
    auto* edit = control<QLineEdit>(frm, QStringLiteral("ED_analysis_hot1"));
    edit->clear();
    // keyClicks sends each character as a key press; the letter and the minus sign are dropped and
    // only the digits enter.
    QTest::keyClicks(edit, QStringLiteral("1a2-"));
    QCOMPARE(edit->text(), QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral("3x"));
    // A paste holding any non-digit enters nothing, not even its digits.
    edit->paste();
    QCOMPARE(edit->text(), QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral("45"));
    // A paste of digits only enters at the cursor, after "12".
    edit->paste();
    QCOMPARE(edit->text(), QStringLiteral("1245"));
}

void tst_numberAnalysisPage::pasteAHotEditRefusesIsNamedWhole_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("notice");
    const QString field = MainSettings::HotSpanField;
    const TypedText::NumberRange counts{0, 2147483647};
    // Two lines after "12" would make the box hold "1230 40". The line break counts as a blank,
    // which is no digit, so nothing enters, and the notice names that whole text against the range
    // 0 to 2147483647.
    QTest::newRow("a column") << QStringLiteral("30\r\n40\r\n") << QStringLiteral("12")
                              << TypedText::numberNotTakenMessage(field, counts, u"1230 40");
    // The emoji sits inside the first line, yet the notice still names "1230 40", the text without
    // the emoji, rather than the emoji.
    QTest::newRow("a column with an emoji") << QStringLiteral("3🎯0\r\n40") << QStringLiteral("12")
                                            << TypedText::numberNotTakenMessage(field, counts, u"1230 40");
    // One cell with its line end: the digits around the emoji enter, so the box holds "1230", and
    // the notice names the emoji's code point as refused text.
    QTest::newRow("a cell with an emoji and its line end")
        << QStringLiteral("3🎯0\r\n") << QStringLiteral("1230")
        << TypedText::RefusedText.arg(field, QStringLiteral("U+1F3AF（🎯）"));
}

// A paste the hot/cold edit cannot take (a blank between two values is no digit) enters nothing, and the notice
// names the range of the count and what the box would have held rather than only what GBK lacks; what it can take
// enters.
void tst_numberAnalysisPage::pasteAHotEditRefusesIsNamedWhole()
{
    QFETCH(QString, pasted);
    QFETCH(QString, held);
    QFETCH(QString, notice);
    auto frm = open();
    QVERIFY(frm);
    setBox(frm, "ck_analysis_hot", true);
    auto* edit = control<QLineEdit>(frm, QStringLiteral("ED_analysis_hot1"));
    edit->setText(QStringLiteral("12"));
    // Focus and the cursor at the end make the paste land after "12". The paste key goes through
    // the edit's own key handling, as a user's would.
    edit->setFocus();
    edit->end(false);
    m_dialogs.clear();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keySequence(edit, QKeySequence::Paste);
    QCOMPARE(edit->text(), held);
    // Exactly one notice, with the usual caption.
    QCOMPARE(m_dialogs.messageTexts(), QStringList{notice});
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
}

void tst_numberAnalysisPage::nothingActsDuringABuild()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    // Ticked first so that its combo is enabled and a change to it would act.
    setBox(frm, "ck_analysis_bArea", true);
    auto* start = control<QComboBox>(frm, QStringLiteral("CB_Analysis_Start"));
    auto* blueZones = control<QComboBox>(frm, QStringLiteral("CB_analysis_bArea"));
    auto* odd = control<QCheckBox>(frm, QStringLiteral("ck_Analysis_odd"));
    // The range and row count before the sum build, to prove the range choice made during the
    // build was ignored.
    const int shownStart = start->currentIndex();
    const int rows = grid->rowCount();
    // While the sum group appends its columns, the user changes the range, a box and an option.
    bool tried = false;
    // columnsInserted fires inside the sum group's build. The flag keeps the handler to one run,
    // because a change it makes, if acted on, could insert columns and call it again.
    const auto connection = connect(grid->model(), &QAbstractItemModel::columnsInserted, grid, [&] {
        if (tried)
            return;
        tried = true;
        odd->setChecked(true);
        choose(start, 0);
        choose(blueZones, 5);
    });
    setBox(frm, "ck_Analysis_sum", true);
    disconnect(connection);
    QVERIFY(tried);
    // None of the three changes acted: the odd box went back to unticked with no group, the start
    // and row count are unchanged, and the blue zone count is still 4.
    QVERIFY(!odd->isChecked());
    QCOMPARE(grid->findColumnGroup(keyOf("ck_Analysis_odd")), -1);
    QCOMPARE(start->currentIndex(), shownStart);
    QCOMPARE(grid->rowCount(), rows);
    QCOMPARE(blueZones->currentText(), QStringLiteral("4"));
    QCOMPARE(frm->statusText(), QStringLiteral("和值分析完成"));
    QVERIFY(control<QTabWidget>(frm, QStringLiteral("PageCtrl_Analysis"))->isEnabled());
    // Afterwards everything acts again.
    odd->setChecked(true);
    // A group at a positive column means it was built.
    QVERIFY(grid->findColumnGroup(keyOf("ck_Analysis_odd")) > 0);
}

void tst_numberAnalysisPage::everyGroupOnTheRealHistory()
{
    // Default-constructed, this folder holds as many draws as loadRealDraws returns, as the row
    // count after start index 0 shows; the schemes are written below.
    TempAppDir real;
    QVERIFY2(real.isValid(), qPrintable(real.errorString()));
    writeSchemes(real, 1);
    auto frm = openAnalysisWindow(real, m_dialogs, m_launcher);
    QVERIFY(frm);
    m_dialogs.clear();
    // The number list is filled because, with it empty, that group's box adds no columns, as
    // numberGroupRefillsOnEnter shows.
    control<QLineEdit>(frm, QStringLiteral("ed_AnalysisList"))->setText(QStringLiteral("1 2 3 4 5"));
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    // Groups with a title prefix carry the scheme's name in their titles, so they are found by the
    // prefix instead of a fixed key.
    const auto findGroup = [grid](const AnalysisGroup& group) {
        return group.titlePrefix.isEmpty() ? grid->findColumnGroup(group.keyTitle())
                                           : grid->findColumnGroupContaining(group.titlePrefix);
    };
    // Each group has to start where the previous one ended: 8 fixed columns, plus the column
    // counts of every group ticked before it.
    int expected = 8;
    for (const AnalysisGroup& group : AnalysisGroups()) {
        setBox(frm, qPrintable(group.box), true);
        QCOMPARE(findGroup(group), expected);
        expected += int(group.columns.size());
    }
    QCOMPARE(grid->colCount(), expected);
    // Index 0 takes the whole history, one row per draw plus the title and summary rows, and every
    // group is rebuilt at the same width.
    choose(control<QComboBox>(frm, QStringLiteral("CB_Analysis_Start")), 0);
    QCOMPARE(grid->rowCount(), int(loadRealDraws().size()) + 2);
    QCOMPARE(grid->colCount(), expected);
    QVERIFY(control<QTabWidget>(frm, QStringLiteral("PageCtrl_Analysis"))->isEnabled());
    QVERIFY(m_dialogs.messages().isEmpty());
}

void tst_numberAnalysisPage::rangeChangeLocksThePagesAsTheTicksDo()
{
    writeSchemes(*m_dir, 1);
    auto frm = open();
    QVERIFY(frm);
    control<QLineEdit>(frm, QStringLiteral("ed_AnalysisList"))->setText(QStringLiteral("1 2 3 4 5"));
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    auto* pages = control<QTabWidget>(frm, QStringLiteral("PageCtrl_Analysis"));
    // Whether the pages take input as each group's columns are appended and filled, from the first group on.
    QStringList trace;
    // Each entry is the event, the column count at that moment and + or − for whether the pages
    // take input. Nothing is recorded before the first append, so only the group builds are
    // traced.
    const auto record = [&](const QString& what) {
        if (what == QLatin1String("append") || !trace.isEmpty())
            trace << what + QString::number(grid->colCount()) + (pages->isEnabled() ? u'+' : u'-');
    };
    connect(grid->model(), &QAbstractItemModel::columnsInserted, grid, [&] { record(QStringLiteral("append")); });
    connect(grid->model(), &QAbstractItemModel::dataChanged, grid, [&] { record(QStringLiteral("fill")); });
    for (const AnalysisGroup& group : AnalysisGroups())
        setBox(frm, qPrintable(group.box), true);
    const QStringList ticked = trace;
    // Some fills run with the pages enabled and some with them locked, so the trace records when
    // the lock is set and cleared.
    QVERIFY(ticked.filter(QStringLiteral("fill")).filter(QStringLiteral("+")).size() > 0);
    QVERIFY(ticked.filter(QStringLiteral("fill")).filter(QStringLiteral("-")).size() > 0);
    trace.clear();
    choose(control<QComboBox>(frm, QStringLiteral("CB_Analysis_Start")), 0);
    // The range change has to rebuild with the same appends and fills at the same widths, locking
    // the pages at the same moments as the ticks did.
    QCOMPARE(trace, ticked);
    QVERIFY(pages->isEnabled());
    QVERIFY(m_dialogs.messages().isEmpty());
}

void tst_numberAnalysisPage::titleAndPeriodClicksSelect()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    const int last = grid->rowCount() - 1;
    // A click on a title cell selects that column from row 1 to the last row, summary included.
    emit grid->fixedCellClicked(3, 0);
    QCOMPARE(grid->gridSelection(), (GridRect{3, 1, 3, last}));
    emit grid->cellClicked(0, 4);
    // A click in the period column selects the whole row.
    QCOMPARE(grid->gridSelection(), (GridRect{0, 4, grid->colCount() - 1, 4}));
    // A click elsewhere leaves the selection to the grid.
    grid->setGridSelection({2, 2, 2, 2});
    emit grid->cellClicked(2, 5);
    QCOMPARE(grid->gridSelection(), (GridRect{2, 2, 2, 2}));
}

void tst_numberAnalysisPage::frequencyMarks()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    setBox(frm, "ck_Analysis_frq", true);
    setBox(frm, "ck_analysis_bfrq", true);
    // The first column of each distribution chart, found by its full title.
    const int red = grid->findColumn(QStringLiteral("统计数据|红球分析|频次分析|频次分布图|1"), 7);
    const int blue = grid->findColumn(QStringLiteral("统计数据|蓝球分析|频率分布|分布图|1"), 7);
    QVERIFY(red >= 7 && blue >= 7);
    const int last = grid->rowCount() - 1;
    const QColor redMark = VclColor::toQColor(VclColor::clRed);
    const QColor blueMark = VclColor::toQColor(VclColor::clBlue);

    // A click on the summary row inside the red chart toggles a mark: the first click gives a red
    // fill with bold yellow text, and the second removes the fill colour altogether.
    const QColor plain = grid->cellColor(red + 32, last);
    emit grid->cellClicked(red + 32, last);
    QCOMPARE(grid->cellColor(red + 32, last), redMark);
    QCOMPARE(grid->cellFontColor(red + 32, last), VclColor::toQColor(VclColor::clYellow));
    QVERIFY(grid->cellBold(red + 32, last));
    emit grid->cellClicked(red + 32, last);
    QCOMPARE(grid->cellColor(red + 32, last), plain);
    QVERIFY(!grid->hasCellColor(red + 32, last));

    // The blue chart marks in blue with white text.
    emit grid->cellClicked(blue + 15, last);
    QCOMPARE(grid->cellColor(blue + 15, last), blueMark);
    QCOMPARE(grid->cellFontColor(blue + 15, last), VclColor::toQColor(VclColor::clWhite));

    // Outside both groups, above the last row, or with 频次分布图 unticked: nothing changes.
    const QColor sumLook = grid->cellColor(1, last);
    emit grid->cellClicked(1, last);
    QCOMPARE(grid->cellColor(1, last), sumLook);
    emit grid->cellClicked(red, last - 1);
    // Above the summary row no mark is made.
    QVERIFY(!grid->hasCellColor(red, last - 1));
    setBox(frm, "ck_Analysis_frq", false);
    // With the red chart unticked, a click in the blue chart no longer toggles its mark either, so
    // it stays blue.
    emit grid->cellClicked(blue + 15, last);
    QCOMPARE(grid->cellColor(blue + 15, last), blueMark);
}

void tst_numberAnalysisPage::doubleClickHandsTheColumnOver()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    const int last = grid->rowCount() - 1;
    doubleClick(grid, 0, 5);
    // The period column hands nothing over.
    QVERIFY(m_seriesDetail.opened.empty());

    doubleClick(grid, 2, 5);
    QCOMPARE(m_seriesDetail.opened.size(), std::size_t(1));
    const HandOverSeries& series = m_seriesDetail.opened.back();
    QCOMPARE(series.pass, SeriesPass::Number);
    // One value per draw row: last − 1 = 30, for draws 2021011 to 2021040. Values[4] comes from
    // row 5, since row 1 gives value 0.
    QCOMPARE(int(series.Values.size()), last - 1);
    QCOMPARE(series.Periods.front(), 2021011);
    QCOMPARE(series.Periods.back(), 2021040);
    QCOMPARE(series.Values[4], grid->cells(2, 5).toInt());
    QCOMPARE(series.startText, grid->cells(2, 5));
    // The series carries the column's full title and the draw span, and the main status text is
    // left empty.
    QCOMPARE(series.status, QStringLiteral("双击列：") + grid->title(2) + QStringLiteral("　　周期：2021011～2021040"));
    QCOMPARE(frm->statusText(), QString());

    // The summary row stands for the draw row above it.
    doubleClick(grid, 2, last);
    QCOMPARE(m_seriesDetail.opened.size(), std::size_t(2));
    QCOMPARE(m_seriesDetail.opened.back().startText, grid->cells(2, last - 1));
}

void tst_numberAnalysisPage::importedColumnHandOver_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("pass");
    QTest::addColumn<int>("firstValue");
    QTest::addColumn<QString>("statusEnd");

    const auto column = [](const QString& first, const QString& rest) {
        QStringList lines{first};
        for (int k = 1; k < 30; ++k)
            lines << rest;
        return lines;
    };
    // Each column has 30 lines, one per draw shown: the first line, then 29 copies of the second.
    // As the rows show, 0 with 1000 passes and 0 with 1001 is refused, yet 5000 with 5500 passes,
    // so the largest value alone does not decide.
    QTest::newRow("0..1000") << column("1000", "0") << false << int(SeriesPass::Number) << 1000 << "2021040";
    QTest::newRow("0..1001 refused") << column("1001", "0") << true << 0 << 0 << "";
    QTest::newRow("5000..5500") << column("5500", "5000") << false << int(SeriesPass::Number) << 5500 << "2021040";
    // Decimals round half to even, so 3.5 gives 4 just as 4.5 would, and the status gets a note on
    // rounding.
    QTest::newRow("halves to even") << column("3.5", "4.5") << false << int(SeriesPass::Decimal) << 4
                                    << "2021040　(注:小数均四舍五入处理)";
    // A negative value, or one in exponent form, makes the column text. Its first value then reads
    // 0, and only then is ValueTexts filled.
    QTest::newRow("-1 is a text") << column("-1", "2") << false << int(SeriesPass::Text) << 0 << "2021040";
    QTest::newRow("1E20 is a text") << column("1E20", "2") << false << int(SeriesPass::Text) << 0 << "2021040";
}

void tst_numberAnalysisPage::importedColumnHandOver()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, refused);
    QFETCH(int, pass);
    QFETCH(int, firstValue);
    QFETCH(QString, statusEnd);

    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("column.txt"));
    QVERIFY(Gbk::writeLines(path, lines));
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    m_dialogs.enqueueOpenFileName(path);
    control<QCheckBox>(frm, QStringLiteral("CK_Analysis_Custom"))->setChecked(true);
    // With no group ticked, the imported column is the last one, column 8.
    const int col = grid->colCount() - 1;
    QCOMPARE(grid->cells(col, 1), lines.first());
    m_dialogs.clear();
    doubleClick(grid, col, 1);
    if (refused) {
        QVERIFY(m_seriesDetail.opened.empty());
        QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("数据太多，不支持详细分析！"));
        QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
        QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Information);
        return;
    }
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(m_seriesDetail.opened.size(), std::size_t(1));
    const HandOverSeries& series = m_seriesDetail.opened.back();
    QCOMPARE(int(series.pass), pass);
    QCOMPARE(series.Values.front(), firstValue);
    QCOMPARE(series.startText, QString::number(firstValue));
    QVERIFY2(series.status.endsWith(statusEnd), qPrintable(series.status));
    QCOMPARE(series.ValueTexts.isEmpty(), pass != int(SeriesPass::Text));
}

void tst_numberAnalysisPage::threeHundredthColumnHandsOver()
{
    writeSchemes(*m_dir, 1);
    auto frm = open();
    QVERIFY(frm);
    control<QLineEdit>(frm, QStringLiteral("ed_AnalysisList"))->setText(QStringLiteral("1 2 3 4 5"));
    for (const AnalysisGroup& group : AnalysisGroups())
        setBox(frm, qPrintable(group.box), true);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    QVERIFY(grid->colCount() >= 300);
    // Column 299 has to hand over just like column 2, with one value per draw row.
    for (int col : {2, 299}) {
        m_seriesDetail.opened.clear();
        doubleClick(grid, col, 3);
        QCOMPARE(m_seriesDetail.opened.size(), std::size_t(1));
        QCOMPARE(int(m_seriesDetail.opened.back().Values.size()), grid->rowCount() - 2);
        QVERIFY(m_seriesDetail.opened.back().status.startsWith(QStringLiteral("双击列：") + grid->title(col)));
    }
}

TAVRIN_TEST_MAIN(tst_numberAnalysisPage)
// The filter tabs read the hot/cold and frequency values before the tab was ever shown.
void tst_numberAnalysisPage::valuesOfAPageNeverShown()
{
    auto frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(frm);
    // Found without the test helper, which would bring the page up to date.
    auto* analysis = frm->findChild<NumberAnalysisPage*>();
    // The hot/cold edit does not exist yet, but the page still answers from its stored values.
    QVERIFY(analysis && !frm->findChild<QLineEdit*>(QStringLiteral("ED_analysis_hot1")));
    const std::array<QString, 3> hotCold{"6", "2", "6"};
    QCOMPARE(analysis->hotColdTexts(), hotCold);
    // control<> makes the page's widgets, after which the edit shows the text the page returned.
    QCOMPARE(analysis->frequencyWindowText(), control<QLineEdit>(frm, QStringLiteral("ed_analysis_frq"))->text());
}

void tst_numberAnalysisPage::frequencyRanksRefillInPlace()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    auto* edit = control<QLineEdit>(frm, QStringLiteral("ed_analysis_frq"));
    auto* button = control<QToolButton>(frm, QStringLiteral("SB_Analysis_frq"));
    // The edit and its button stay disabled until the box is ticked.
    QVERIFY(!edit->isEnabled() && !button->isEnabled());
    QCOMPARE(edit->toolTip(), FrequencyRankHint);
    QCOMPARE(control<QLabel>(frm, QStringLiteral("LB_Analysis_frq"))->text(), QStringLiteral("期数"));
    // The span is typed before the tick, and the tick builds with it.
    edit->setText(QStringLiteral("10"));
    setBox(frm, "ck_Analysis_frq", true);
    QVERIFY(edit->isEnabled() && button->isEnabled());
    const int first = grid->findColumnGroup(keyOf("ck_Analysis_frq"));
    QCOMPARE(first, 8);
    // The frequency group takes 36 columns, starting at 8.
    QCOMPARE(grid->colCount(), 8 + 36);
    QCOMPARE(frm->statusText(), QStringLiteral("频次分析完成"));
    QCOMPARE(grid->currentCol(), first);
    const QStringList overTen = cellsOf(grid, first, 36);

    edit->setText(QStringLiteral("3"));
    // Return in the edit refills with a span of 3 without adding columns. The button with 10 again
    // gives back exactly the cells of the first build.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(grid->colCount(), 8 + 36);
    QVERIFY(cellsOf(grid, first, 36) != overTen);
    edit->setText(QStringLiteral("10"));
    button->click();
    QCOMPARE(grid->colCount(), 8 + 36);
    QCOMPARE(cellsOf(grid, first, 36), overTen);
    QVERIFY(control<QTabWidget>(frm, QStringLiteral("PageCtrl_Analysis"))->isEnabled());

    setBox(frm, "ck_Analysis_frq", false);
    QVERIFY(!edit->isEnabled() && !button->isEnabled());
    QCOMPARE(visibleColumns(grid, first, 36), 0);
}

void tst_numberAnalysisPage::badFrequencyDrawsLeavesTheGrid()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    auto* edit = control<QLineEdit>(frm, QStringLiteral("ed_analysis_frq"));
    setBox(frm, "ck_Analysis_frq", true);
    const QStringList before = cellsOf(grid, 8, 36);
    // "1x" is no number: the button raises one warning and leaves the width and the cells as they
    // were.
    edit->setText(QStringLiteral("1x"));
    m_dialogs.clear();
    control<QToolButton>(frm, QStringLiteral("SB_Analysis_frq"))->click();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("“期数”定义有误，请修改！"));
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QCOMPARE(grid->colCount(), 8 + 36);
    QCOMPARE(cellsOf(grid, 8, 36), before);
    QVERIFY(control<QTabWidget>(frm, QStringLiteral("PageCtrl_Analysis"))->isEnabled());
    // A range change ticks the box again: the message again, and the new grid lacks the group.
    choose(control<QComboBox>(frm, QStringLiteral("CB_Analysis_Start")), 35);
    // The rebuild for the new range ticks the box again and refuses "1x" a second time. The new
    // grid lacks this group while the box stays ticked.
    QCOMPARE(m_dialogs.messages().size(), 2);
    QCOMPARE(grid->findColumnGroup(keyOf("ck_Analysis_frq")), -1);
    QVERIFY(control<QCheckBox>(frm, QStringLiteral("ck_Analysis_frq"))->isChecked());
}

// Enter in any digit editor runs the frequency handler; unticked, it only hides what is hidden already.
void tst_numberAnalysisPage::enterElsewhereWithFrequencyUnticked()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    setBox(frm, "ck_Analysis_frq", true);
    setBox(frm, "ck_Analysis_frq", false);
    const QStringList before = cellsOf(grid, 0, grid->colCount());
    // Return in the hot/cold edit, a different editor, must neither change cells nor show the
    // frequency columns.
    QTest::keyClick(control<QLineEdit>(frm, QStringLiteral("ED_analysis_hot1")), Qt::Key_Return);
    QCOMPARE(grid->colCount(), 8 + 36);
    QCOMPARE(cellsOf(grid, 0, grid->colCount()), before);
    QCOMPARE(visibleColumns(grid, 8, 36), 0);
    QVERIFY(!control<QLineEdit>(frm, QStringLiteral("ed_analysis_frq"))->isEnabled());
}

void tst_numberAnalysisPage::numberGroupRefillsOnEnter()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    auto* group = control<QLineEdit>(frm, QStringLiteral("ed_AnalysisList"));
    auto* ignored = control<QLineEdit>(frm, QStringLiteral("ED_AnalysisList2"));
    auto* label = control<QLabel>(frm, QStringLiteral("LB_AnalysisList"));
    QCOMPARE(label->text(), QStringLiteral("同出忽略"));
    QCOMPARE(ignored->toolTip(), NumberGroupHint);
    // The two edits and their label stay disabled until the box is ticked.
    QVERIFY(!group->isEnabled() && !ignored->isEnabled() && !label->isEnabled());
    setBox(frm, "ck_AnalysisList", true);
    QVERIFY(group->isEnabled() && ignored->isEnabled() && label->isEnabled());
    // Ticked with an empty list, the group adds no columns and the status says the list is empty.
    QCOMPARE(frm->statusText(), NumberGroupEmptyStatus);
    QCOMPARE(grid->colCount(), 8);

    group->setText(QStringLiteral("1 2 3"));
    QTest::keyClick(group, Qt::Key_Return);
    // A non-empty list and Return build 14 columns.
    QCOMPARE(grid->colCount(), 8 + 14);
    QCOMPARE(frm->statusText(), QStringLiteral("自定号码组合分析完成"));
    QCOMPARE(grid->currentRow(), grid->rowCount() - 1);
    const QStringList before = cellsOf(grid, 8, 14);
    ignored->setText(QStringLiteral("7"));
    // Key_Enter from the keypad works like Return; the ignore list refills the same 14 columns
    // with new cells.
    QTest::keyClick(ignored, Qt::Key_Enter);
    QCOMPARE(grid->colCount(), 8 + 14);
    QVERIFY(cellsOf(grid, 8, 14) != before);

    setBox(frm, "ck_AnalysisList", false);
    QVERIFY(!group->isEnabled() && !ignored->isEnabled() && !label->isEnabled());
    QCOMPARE(visibleColumns(grid, 8, 14), 0);
}

void tst_numberAnalysisPage::withoutSchemesTheManagerOpens_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("message");
    QTest::newRow("matrix") << "ck_Analysis_HLT" << "CB_Analysis_SelfHLT" << QString();
    QTest::newRow("intervals") << "ck_Analysis_ComArea" << "CB_Analysis_ComArea" << QString();
    QTest::newRow("expression") << "ck_Analysis_Expression" << "CB_Analysis_Expression" << NoExpressionMessage;
}

void tst_numberAnalysisPage::withoutSchemesTheManagerOpens()
{
    QFETCH(QString, box);
    QFETCH(QString, combo);
    QFETCH(QString, message);
    // Without a file the interval schemes would be the built-in one.
    QVERIFY(SchemeLoading::WriteAreaFile(m_dir->filePath(QStringLiteral("UserSet/Areas.txt")), {ComAreaFilter()}, 0));
    auto frm = open();
    QVERIFY(frm);
    QCOMPARE(control<QComboBox>(frm, combo)->count(), 0);
    m_dialogs.clear();
    setBox(frm, qPrintable(box), true);
    // The tick is undone: the box unticks, the combo stays disabled and no column is added. Only
    // this group's manager window opens, once, and only the expression group also warns.
    QVERIFY(!control<QCheckBox>(frm, box)->isChecked());
    QVERIFY(!control<QComboBox>(frm, combo)->isEnabled());
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"))->colCount(), 8);
    QCOMPARE(m_schemeWindows.matrixManager, box == QLatin1String("ck_Analysis_HLT") ? 1 : 0);
    QCOMPARE(m_schemeWindows.intervalManager, box == QLatin1String("ck_Analysis_ComArea") ? 1 : 0);
    QCOMPARE(m_schemeWindows.expressionManager, box == QLatin1String("ck_Analysis_Expression") ? 1 : 0);
    QCOMPARE(m_dialogs.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) {
        QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
        QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    }
    QVERIFY(control<QTabWidget>(frm, QStringLiteral("PageCtrl_Analysis"))->isEnabled());
}

void tst_numberAnalysisPage::schemeChoiceRetitlesInPlace_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    // The title of the group's column `column` before and after the second scheme is chosen.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("shownBefore");
    QTest::addColumn<int>("shownAfter");
    // The old name, "行", also stands in the titles' own levels: the titles are made anew, not edited.
    QTest::newRow("matrix") << "ck_Analysis_HLT" << "CB_Analysis_SelfHLT" << "UserSet/Matrix.txt" << "Used" << "idx"
                            << 8 << "统计数据|红球分析|自定义行列图(矩阵)分析|行|行分析|行|1"
                            << "统计数据|红球分析|自定义行列图(矩阵)分析|三｜行|行分析|行|1" << 6 + 8 + 9 << 6 + 7 + 11;
    // A "|" in a scheme name becomes the full-width "｜" in the titles, so the name never splits a
    // title level.
    QTest::newRow("intervals") << "ck_Analysis_ComArea" << "CB_Analysis_ComArea" << "UserSet/Areas.txt" << "Used"
                               << "idx" << 20 << "统计数据|红球分析|自定义分析|五区|总数"
                               << "统计数据|红球分析|自定义分析|两｜区|总数" << 11 << 5;
    // The expression file keeps its choice under Expression/Used, the other two under Used/idx.
    QTest::newRow("expression") << "ck_Analysis_Expression" << "CB_Analysis_Expression" << "UserSet/Expression.txt"
                                << "Expression" << "Used" << 1 << "统计数据|红球分析|表达式分析|和值|值"
                                << "统计数据|红球分析|表达式分析|首｜尾|值" << 3 << 3;
}

void tst_numberAnalysisPage::schemeChoiceRetitlesInPlace()
{
    QFETCH(QString, box);
    QFETCH(QString, combo);
    QFETCH(QString, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(int, column);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, shownBefore);
    QFETCH(int, shownAfter);
    writeSchemes(*m_dir, 1);
    auto frm = open();
    QVERIFY(frm);
    m_dialogs.clear();
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    setBox(frm, qPrintable(box), true);
    // The scheme group is ticked first so that it starts at column 8 and the sum group follows it.
    // After the new choice, sum has to sit right after the scheme group's unchanged size.
    setBox(frm, "ck_Analysis_sum", true);
    const int first = 8;
    const int count = grid->columnGroupSize(first);
    const int columns = grid->colCount();
    QCOMPARE(grid->title(first + column), before);
    QCOMPARE(visibleColumns(grid, first, count), shownBefore);
    const QStringList cellsBefore = cellsOf(grid, first, count);

    choose(control<QComboBox>(frm, combo), 1);
    QCOMPARE(grid->colCount(), columns);
    QCOMPARE(grid->columnGroupSize(first), count);
    QCOMPARE(grid->title(first + column), after);
    QCOMPARE(visibleColumns(grid, first, count), shownAfter);
    QVERIFY(cellsOf(grid, first, count) != cellsBefore);
    QCOMPARE(grid->findColumnGroup(SumKey), first + count);
    // Combo index 1 is stored as 2.
    QCOMPARE(IniFile(m_dir->filePath(file)).readInteger(section, key, -1), 2);
    QCOMPARE(frm->statusText(), QStringLiteral("分析完成！"));
    QVERIFY(control<QTabWidget>(frm, QStringLiteral("PageCtrl_Analysis"))->isEnabled());
    QVERIFY(m_dialogs.messages().isEmpty());
}

void tst_numberAnalysisPage::noChoiceTakesTheFirstScheme_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("keyTitle");
    QTest::newRow("matrix") << "ck_Analysis_HLT" << "CB_Analysis_SelfHLT" << "UserSet/Matrix.txt" << "Used" << "idx"
                            << "统计数据|红球分析|自定义行列图(矩阵)分析|行|开出位置(行，列)|红1";
    QTest::newRow("intervals") << "ck_Analysis_ComArea" << "CB_Analysis_ComArea" << "UserSet/Areas.txt" << "Used"
                               << "idx" << "统计数据|红球分析|自定义分析|五区|区1|开出号码";
    QTest::newRow("expression") << "ck_Analysis_Expression" << "CB_Analysis_Expression" << "UserSet/Expression.txt"
                                << "Expression" << "Used" << "统计数据|红球分析|表达式分析|和值|变量替换后";
}

void tst_numberAnalysisPage::noChoiceTakesTheFirstScheme()
{
    QFETCH(QString, box);
    QFETCH(QString, combo);
    QFETCH(QString, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, keyTitle);
    writeSchemes(*m_dir, 0);
    auto frm = open();
    QVERIFY(frm);
    auto* list = control<QComboBox>(frm, combo);
    // No choice is recorded in the files, and the combo is cleared too, so the tick has to pick
    // one.
    list->setCurrentIndex(-1);
    setBox(frm, qPrintable(box), true);
    // The tick takes the first scheme and stores 1 for it, and the group's first title names that
    // scheme.
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(IniFile(m_dir->filePath(file)).readInteger(section, key, -1), 1);
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"))->title(8), keyTitle);
    if (list == control<QComboBox>(frm, QStringLiteral("CB_Analysis_Expression")))
        QCOMPARE(list->toolTip(), QStringLiteral("①+②+③+④+⑤+⑥"));
}

// An expression that runs longer than one evaluation may stops the group with a message and leaves the grid, the
// box and the choice as they were.
void tst_numberAnalysisPage::slowExpressionLeavesTheGrid()
{
    const QString file = m_dir->filePath(QStringLiteral("UserSet/Expression.txt"));
    const QString valueTitle = QStringLiteral("统计数据|红球分析|表达式分析|和值|值");
    // Each pass opens its own window, which the end of the pass destroys. Pass 1 starts on the
    // quick expression, pass 2 on the slow one.
    for (int used : {1, 2}) {
        QVERIFY(SchemeLoading::WriteExpressionFile(file, {QStringLiteral("和值"), QStringLiteral("慢")},
                                                   {QStringLiteral("①+②+③+④+⑤+⑥"), SlowExpression}, used));
        auto frm = open();
        QVERIFY(frm);
        m_dialogs.clear();
        ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
        auto* box = control<QCheckBox>(frm, QStringLiteral("ck_Analysis_Expression"));
        auto* list = control<QComboBox>(frm, QStringLiteral("CB_Analysis_Expression"));
        const int columns = grid->colCount();
        box->setChecked(true);
        if (used == 2) {
            // Ticked on the slow one: no columns, the box unticked again.
            QCOMPARE(m_dialogs.messages().size(), 1);
            // Started on the slow one: one timeout message, no columns, the box unticked and its
            // combo disabled.
            QCOMPARE(m_dialogs.lastMessage().text, ExpressionAnalysisTimedOutMessage);
            QCOMPARE(grid->colCount(), columns);
            QVERIFY(!box->isChecked());
            QVERIFY(!list->isEnabled());
            QVERIFY(control<QTabWidget>(frm, QStringLiteral("PageCtrl_Analysis"))->isEnabled());
            continue;
        }
        // The quick one shown, the slow one chosen: the columns keep their titles and cells, the list its choice.
        const int first = grid->findColumnGroupContaining(ExpressionTitlePrefix);
        QVERIFY(first >= 0);
        QCOMPARE(grid->title(first + 1), valueTitle);
        const QStringList shown = cellsOf(grid, first, 3);
        choose(list, 1);
        QCOMPARE(m_dialogs.messages().size(), 1);
        QCOMPARE(m_dialogs.lastMessage().text, ExpressionAnalysisTimedOutMessage);
        // The quick expression's three columns stay as they were, the choice returns to index 0
        // with its tooltip, and the stored choice stays 1.
        QCOMPARE(grid->colCount(), columns + 3);
        QCOMPARE(grid->title(first + 1), valueTitle);
        QCOMPARE(cellsOf(grid, first, 3), shown);
        QCOMPARE(visibleColumns(grid, first, 3), 3);
        QVERIFY(box->isChecked());
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(list->toolTip(), QStringLiteral("①+②+③+④+⑤+⑥"));
        QCOMPARE(IniFile(file).readInteger(QStringLiteral("Expression"), QStringLiteral("Used"), -1), 1);
    }
}

// An expression the engine refuses to compile (one longer than the file keeps, given below the page) stops the
// group at its first row with the message the linkage search gives for an expression that fails; the grid, the
// box and the choice stay as they were.
void tst_numberAnalysisPage::refusedExpressionLeavesTheGrid()
{
    const QString file = m_dir->filePath(QStringLiteral("UserSet/Expression.txt"));
    QVERIFY(SchemeLoading::WriteExpressionFile(file, {QStringLiteral("和值"), QStringLiteral("长")},
                                               {QStringLiteral("①+②+③+④+⑤+⑥"), QStringLiteral("①")}, 1));
    auto frm = open();
    QVERIFY(frm);
    // The second loaded expression is swapped in memory after the window opens, so the file keeps
    // its short text while the page runs the refused one.
    frm->state().schemesForLoading().Expressions[1] = refusedExpression();
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    auto* box = control<QCheckBox>(frm, QStringLiteral("ck_Analysis_Expression"));
    auto* list = control<QComboBox>(frm, QStringLiteral("CB_Analysis_Expression"));
    const int columns = grid->colCount();
    box->setChecked(true);
    const int first = grid->findColumnGroupContaining(ExpressionTitlePrefix);
    QVERIFY(first >= 0);
    const QStringList shown = cellsOf(grid, first, 3);
    m_dialogs.clear();
    choose(list, 1);
    // Exactly the linkage search's failure text and no other message.
    QCOMPARE(m_dialogs.messageTexts(), QStringList{Linkage::ExpressionFailedMessage});
    QCOMPARE(grid->colCount(), columns + 3);
    QCOMPARE(grid->title(first + 1), QStringLiteral("统计数据|红球分析|表达式分析|和值|值"));
    QCOMPARE(cellsOf(grid, first, 3), shown);
    QVERIFY(box->isChecked());
    QCOMPARE(list->currentIndex(), 0);
    QVERIFY(control<QTabWidget>(frm, QStringLiteral("PageCtrl_Analysis"))->isEnabled());
}

void tst_numberAnalysisPage::schemeLabelsOpenTheirWindows()
{
    {
        auto frm = open();
        QVERIFY(frm);
        m_dialogs.clear();
        // With no scheme files, this label gives an information message and opens no viewer.
        QTest::mouseClick(control<QLabel>(frm, QStringLiteral("LB_Analysis_HLT")), Qt::LeftButton);
        QCOMPARE(m_dialogs.messageTexts(), QStringList{QStringLiteral("未能检查到可用行列图方案")});
        QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Information);
        QCOMPARE(m_schemeWindows.matrixViewer, 0);
        for (const char* label :
             {"LB_Analysis_HLTSet", "LB_Analysis_ComAreaSet", "LB_Analysis_ComArea", "LB_Analysis_ExpressionSet"})
            QTest::mouseClick(control<QLabel>(frm, QString::fromLatin1(label)), Qt::LeftButton);
        // The interval manager opens twice, once from each of its two labels; each other label
        // opens its own manager once.
        QCOMPARE(m_schemeWindows.matrixManager, 1);
        QCOMPARE(m_schemeWindows.intervalManager, 2);
        QCOMPARE(m_schemeWindows.expressionManager, 1);
    }
    writeSchemes(*m_dir, 2);
    auto frm = open();
    QVERIFY(frm);
    QTest::mouseClick(control<QLabel>(frm, QStringLiteral("LB_Analysis_HLT")), Qt::LeftButton);
    QCOMPARE(m_schemeWindows.matrixViewer, 1);
    // With choice 2 written, the viewer gets the second matrix scheme under its full name, "|"
    // included, and the draws at combo indexes 10 and 39, the default range.
    QCOMPARE(m_schemeWindows.viewedScheme, QStringLiteral("三|行"));
    QCOMPARE(m_schemeWindows.viewedDraws, (std::pair<int, int>{10, 39}));
}

void tst_numberAnalysisPage::importedColumn()
{
    QTemporaryDir files;
    // Writes the lines "值1" to "值n" in GBK and returns the path, or an empty string when writing
    // fails, which is checked below.
    const auto valuesFile = [&files](const QString& name, int lines) {
        QStringList values;
        for (int k = 1; k <= lines; ++k)
            values << QStringLiteral("值%1").arg(k);
        const QString path = files.filePath(name);
        return Gbk::writeLines(path, values) ? path : QString();
    };
    const QString three = valuesFile(QStringLiteral("three.TXT"), 3);
    const QString hundred = valuesFile(QStringLiteral("hundred.txt"), 100);
    QVERIFY(!three.isEmpty() && !hundred.isEmpty());
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    auto* box = control<QCheckBox>(frm, QStringLiteral("CK_Analysis_Custom"));
    auto* edit = control<QLineEdit>(frm, QStringLiteral("ED_Analysis_Custom"));
    auto* button = control<QToolButton>(frm, QStringLiteral("SB_Analysis_Custom"));
    QVERIFY(edit->isReadOnly());
    QCOMPARE(edit->toolTip(), ImportedColumnHint);
    QVERIFY(!edit->isEnabled() && !button->isEnabled());
    const auto column = [grid](int col) {
        QStringList texts;
        for (int r = 1; r < grid->rowCount() - 1; ++r)
            texts << grid->cells(col, r);
        return texts;
    };
    // The expected column: emptyRows blanks, then the lines from to to.
    const auto lines = [](int from, int to, int emptyRows) {
        QStringList texts;
        for (int k = 0; k < emptyRows; ++k)
            texts << QString();
        for (int k = from; k <= to; ++k)
            texts << QStringLiteral("值%1").arg(k);
        return texts;
    };

    m_dialogs.clear();
    m_dialogs.enqueueOpenFileName(three);
    box->setChecked(true);
    QVERIFY(edit->isEnabled() && button->isEnabled());
    QCOMPARE(m_dialogs.fileRequests().size(), 1);
    // The file dialog is asked with this filter.
    QCOMPARE(m_dialogs.fileRequests().front().filter, QStringLiteral("投注列表(.txt)|*.TXT"));
    const int col = grid->findColumnGroup(ImportedColumnTitle);
    QCOMPARE(col, 8);
    // The file's lines fill the bottom draw rows: three lines after 30 − 3 = 27 blank rows.
    QCOMPARE(column(col), lines(1, 3, 27));
    QCOMPARE(edit->text(), QDir::toNativeSeparators(three));
    QCOMPARE(frm->statusText(), QStringLiteral("完成"));

    // Cancelled: the edit stays empty and the column as it was.
    button->click();
    // Nothing is queued, so the dialog returns no file: the edit empties and the column keeps its
    // three lines.
    QVERIFY(edit->text().isEmpty());
    QCOMPARE(m_dialogs.fileRequests().size(), 2);
    QCOMPARE(column(col), lines(1, 3, 27));
    m_dialogs.enqueueOpenFileName(hundred);
    button->click();
    // A 100-line file fills the same column from its last 30 lines, 71 to 100, so the count stays
    // at 9.
    QCOMPARE(grid->colCount(), 9);
    QCOMPARE(column(col), lines(71, 100, 0));
    QVERIFY(m_dialogs.messages().isEmpty());

    // A range change keeps the box ticked; its column goes with the old grid.
    choose(control<QComboBox>(frm, QStringLiteral("CB_Analysis_Start")), 35);
    QVERIFY(box->isChecked());
    QCOMPARE(grid->findColumnGroup(ImportedColumnTitle), -1);
}

// A long substituted expression or a long line of an imported file stops widening its column at the column's most
// width, so that the figures after it stay in view, and shows whole as the cell's tooltip.
void tst_numberAnalysisPage::userTextsStopAtTheirMostWidth_data()
{
    QTest::addColumn<bool>("imported"); // else the expression columns
    QTest::newRow("expression") << false;
    QTest::newRow("imported file") << true;
}

void tst_numberAnalysisPage::userTextsStopAtTheirMostWidth()
{
    QFETCH(bool, imported);
    // 2,045 bytes in the file's GBK, about as long as the file keeps.
    const QString expression = QStringLiteral("①+").repeated(681) + QStringLiteral("0");
    QVERIFY(SchemeLoading::WriteExpressionFile(m_dir->filePath(QStringLiteral("UserSet/Expression.txt")),
                                               {QStringLiteral("长")}, {expression}, 1));
    const QString file = m_dir->filePath(QStringLiteral("long.txt"));
    // One line of 40 × 7 = 280 characters.
    QVERIFY(Gbk::writeLines(file, {QStringLiteral("很长的一行数据").repeated(40)}));
    auto frm = open();
    QVERIFY(frm);
    control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"))->setCurrentWidget(page<NumberAnalysisPage>(frm));
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    int col = -1;
    int most = 0;
    if (imported) {
        m_dialogs.enqueueOpenFileName(file);
        control<QCheckBox>(frm, QStringLiteral("CK_Analysis_Custom"))->setChecked(true);
        col = grid->findColumnGroup(ImportedColumnTitle);
        most = ImportedColumnMostWidth;
    } else {
        control<QCheckBox>(frm, QStringLiteral("ck_Analysis_Expression"))->setChecked(true);
        col = grid->findColumnGroupContaining(ExpressionTitlePrefix);
        most = SubstitutionMostWidth;
    }
    QVERIFY(col >= 0);
    // The last draw row, just above the summary; a one-line imported file lands here, since lines
    // fill the bottom rows.
    const int row = grid->rowCount() - 2;
    const QString text = grid->cells(col, row);
    // The text has to be more than twice the limit wide, so that the column's width proves the
    // cap.
    QVERIFY2(grid->fontMetrics().horizontalAdvance(text) > 2 * most, qPrintable(text.left(40)));
    QCOMPARE(grid->columnWidth(col), most);
    QCOMPARE(gridTooltip(*grid, col, row), text);
    if (!imported)
        QCOMPARE(gridTooltip(*grid, col + 1, row), QString());
}

void tst_numberAnalysisPage::importedColumnFileUnreadable()
{
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("values.txt"));
    QVERIFY(Gbk::writeLines(path, {QStringLiteral("1"), QStringLiteral("2")}));
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    m_dialogs.enqueueOpenFileName(path);
    control<QCheckBox>(frm, QStringLiteral("CK_Analysis_Custom"))->setChecked(true);
    // The two lines fill the last two draw rows.
    const int lastRow = grid->rowCount() - 2;
    QCOMPARE(grid->cells(8, lastRow), QStringLiteral("2"));
    // A file that exists but gives no bytes, whoever runs the test.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    // On Linux, /proc/self/mem is listed as a regular file, but reading it from the start fails
    // with EIO, the error the expected message is built from.
    QVERIFY(QFileInfo(unreadable).isFile());
    m_dialogs.clear();
    m_dialogs.enqueueOpenFileName(unreadable);
    control<QToolButton>(frm, QStringLiteral("SB_Analysis_Custom"))->click();
    const QString refusal = FileReading::refusalText(unreadable, qt_error_string(EIO));
    QCOMPARE(m_dialogs.messageTexts(), QStringList{refusal});
    // The failed read leaves the column as it was, reports the refusal once and puts the same text
    // in the status bar.
    QCOMPARE(grid->cells(8, lastRow), QStringLiteral("2"));
    QCOMPARE(grid->cells(8, lastRow - 1), QStringLiteral("1"));
    QVERIFY(control<QTabWidget>(frm, QStringLiteral("PageCtrl_Analysis"))->isEnabled());
    QCOMPARE(frm->statusText(), refusal);
}

void tst_numberAnalysisPage::numberListsCarryThePasteMenu()
{
    auto frm = open();
    QVERIFY(frm);
    auto* menu = frm->findChild<QMenu*>(QStringLiteral("PM_1"));
    QVERIFY(menu);
    for (const char* name : {"ed_AnalysisList", "ED_AnalysisList2"}) {
        auto* edit = control<QLineEdit>(frm, QString::fromLatin1(name));
        // Both list edits use a custom context menu request, which the page answers by showing
        // PM_1.
        QCOMPARE(edit->contextMenuPolicy(), Qt::CustomContextMenu);
        // A fresh spy on each pass counts only this edit's request, and hiding the menu readies it
        // for the next pass.
        QSignalSpy shown(menu, &QMenu::aboutToShow);
        emit edit->customContextMenuRequested(QPoint(2, 2));
        QCOMPARE(shown.count(), 1);
        menu->hide();
    }
}

#include "tst_numberAnalysisPage.moc"
