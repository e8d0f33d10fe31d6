/*
 * Exercises the linkage tab of the main window over the ten test draws. Each test opens a window
 * whose scheme-window and series-detail openers are fakes, then works the ball selectors, the
 * condition combos and value boxes, and the group check boxes. It checks the grid's rows and
 * columns, the page's lastSearch, the dialogs and the status line. Expression tests write
 * UserSet/Expression.txt before opening, or rewrite it and reload it through changeExpressions.
 * Row 0 of ESG_Link holds captions, and each further row pairs a draw with the draw after it; a
 * search that finds nothing leaves one blank row.
 */
#include "analysis/groups/expressionGroup.h"
#include "analysis/linkage/linkageSearch.h"
#include "analysis/ui/LinkPage.h"
#include "core/linkConditions.h"
#include "core/schemeLoading.h"
#include "core/ui/ClickLabel.h"
#include "platform/IniFile.h"
#include "platform/TypedText.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"
#include "tests/analysis/ui/analysisWindow.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/TestMain.h"
#include "tests/support/slowExpression.h"
#include "tests/support/ui/FakeSchemeWindows.h"
#include "tests/support/ui/FakeSeriesDetail.h"
#include "tests/support/ui/GridTooltip.h"
#include "tests/support/ui/widgetActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The fourteen group check boxes; ticking one adds its columns after the base columns. Loops that
// tick them all skip ck_link_Expression, which with no expressions opens the manager and unticks
// itself.
const QStringList GroupBoxes{"ck_link_Sum",    "ck_link_OE",      "ck_link_Prime", "ck_link_Area",      "ck_link_div",
                             "ck_link_FB",     "ck_link_div_B",   "ck_link_Area_B", "ck_link_OE_B",     "ck_link_Prime_B",
                             "ck_link_end",    "ck_link_FBT",     "ck_link_Expression", "ck_link_List"};

// Every cell text of one grid row, for comparing whole rows.
QStringList rowOf(ExtStringGrid* grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid->colCount(); ++c)
        cells << grid->cells(c, row);
    return cells;
}

// The manager rewrote the list and the main window loaded it again, as when the manager closes.
void changeExpressions(TMainFrm& frm, const QString& file, const QStringList& names, const QStringList& texts,
                       std::optional<int> used)
{
    // WriteExpressionFile takes names and texts in matching order, plus an optional 1-based choice
    // to record as Used. QVERIFY returns from this helper only, so the test goes on to reload even
    // after a failed write.
    QVERIFY(SchemeLoading::WriteExpressionFile(file, names, texts, used));
    // Makes the window read the rewritten file again; the linkage page reacts to that reload.
    frm.LoadExpressions();
}

} // namespace

// Each test opens its own window over one folder of ten draws, which is shared by all tests and
// holds an expression file only when a test writes one.
class tst_linkPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void controlsAndFirstSearch();
    void selectorsSearch();
    void aSelectorChangeDropsEveryGroup();
    void enterRerunsTypingDoesNot();
    void fortyDigitsKeepTheSearchAndItsReport();
    void badValue_data();
    void badValue();
    void expressionCondition();
    void tickingAgainShowsWithoutRecomputing();
    void latestDrawOnlyLeavesGroupsEmpty();
    void parameterComboRefills();
    void expressionGroup();
    void expressionGroupWithoutExpressions();
    void longExpressionStopsAtItsMostWidth();
    void expressionChoiceIsRecorded();
    void expressionColumnsFollowTheList_data();
    void expressionColumnsFollowTheList();
    void expressionColumnsGoWhenTheListEmpties();
    void expressionColumnsGoWhenTheChoiceStops();
    void conditionsKeepTheirExpression_data();
    void conditionsKeepTheirExpression();
    void conditionWhoseEditedExpressionStopsLeavesNoRows();
    void goneConditionNoteStaysUntilTheTabIsUsed();
    void slowExpressionsLeaveTheGrid();
    void refusedExpressionLeavesTheGrid();
    void doubleClickHandsTheColumnOver();
    void redMarkedCellCountsAsZero();

private:
    // The same window as in the grid-command tests, but the page opens scheme windows and series
    // detail through fakes whose records the tests read.
    std::unique_ptr<TMainFrm> open()
    {
        auto frm = openAnalysisWindow(*m_dir, m_dialogs, m_launcher);
        if (frm) {
            page<LinkPage>(frm)->setSchemeWindowOpener(&m_schemeWindows);
            page<LinkPage>(frm)->setSeriesDetailOpener(&m_seriesDetail);
        }
        return frm;
    }
    // The expression list the window reads at start and on LoadExpressions; init deletes it.
    QString expressionFile() const { return m_dir->filePath(QStringLiteral("UserSet/Expression.txt")); }
    // The window over the expressions "a" (①) and "b" (②), with the columns of "b" shown; nullptr on failure.
    std::unique_ptr<TMainFrm> openWithExpressionColumns()
    {
        // Used 2 records the second expression, so "b" is chosen and the three expression columns
        // show ②.
        if (!SchemeLoading::WriteExpressionFile(expressionFile(), {QStringLiteral("a"), QStringLiteral("b")},
                                                {QStringLiteral("①"), QStringLiteral("②")}, 2))
            return nullptr;
        auto frm = open();
        if (frm)
            control<QCheckBox>(frm, QStringLiteral("ck_link_Expression"))->setChecked(true);
        return frm;
    }
    // The current cell is set first, as a real double click leaves it, and then the signal is
    // emitted.
    static void doubleClick(ExtStringGrid* grid, int col, int row)
    {
        grid->setCurrentCell(col, row);
        emit grid->cellDoubleClicked(col, row);
    }
    // Collects each series the page hands over on a double click; init empties it.
    FakeSeriesDetail m_seriesDetail;

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    // Counts the windows the page asked to open; init replaces it with a fresh one.
    FakeSchemeWindows m_schemeWindows;
};

void tst_linkPage::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>(tenDraws());
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
}

void tst_linkPage::init()
{
    // No expression file unless a test writes one, so the condition combos offer only the built-in
    // kinds.
    QFile::remove(m_dir->filePath(QStringLiteral("UserSet/Expression.txt")));
    m_dialogs.clear();
    m_schemeWindows = FakeSchemeWindows();
    m_seriesDetail.opened.clear();
}

void tst_linkPage::controlsAndFirstSearch()
{
    auto frm = open();
    QVERIFY(frm);
    // Each red selector offers ALL and reds 1 … 33, and the blue one ALL and blues 1 … 16, so an
    // index equals the ball number.
    for (int k = 1; k <= 6; ++k) {
        auto* ball = control<QComboBox>(frm, QStringLiteral("CB_LinkBall%1").arg(k));
        QCOMPARE(ball->count(), 34);
        QCOMPARE(ball->itemText(0), QStringLiteral("ALL"));
    }
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_LinkBlue"))->count(), 17);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("cb_linkO2"))->itemText(3), QStringLiteral("≤(小于等于)"));
    QCOMPARE(control<QCheckBox>(frm, QStringLiteral("ck_NoPosition"))->text(), QStringLiteral("红球不对位"));
    for (const QString& name : GroupBoxes)
        QVERIFY2(control<QCheckBox>(frm, name), qPrintable(name));
    // Parameter combos start at their defaults and stay disabled until their group box is ticked.
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_link_Area"))->currentText(), QStringLiteral("3"));
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_Link_Div_B"))->currentText(), QStringLiteral("4"));
    QVERIFY(!control<QComboBox>(frm, QStringLiteral("CB_link_Area"))->isEnabled());

    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    QCOMPARE(grid->colCount(), Linkage::BaseColumns);
    for (int c = 0; c < Linkage::BaseColumns; ++c)
        QCOMPARE(grid->title(c), Linkage::BaseTitles().at(c));
    // Opening runs a first search with nothing selected: the caption row plus all ten draws. Each
    // row holds a draw and the draw after it, with reds written in two digits. The latest draw's
    // next period is 2020011, with empty balls.
    QCOMPARE(grid->rowCount(), 11);
    QCOMPARE(rowOf(grid, 1), (QStringList{"2020001", "01", "02", "03", "04", "05", "06", "01", "2020002", "07", "08",
                                          "09", "10", "11", "12", "02"}));
    QCOMPARE(rowOf(grid, 10),
             (QStringList{"2020010", "13", "14", "15", "16", "17", "18", "03", "2020011", "", "", "", "", "", "", ""}));
    // The selection lands on the last row, the latest draw.
    QCOMPARE(grid->currentRow(), 10);
}

void tst_linkPage::selectorsSearch()
{
    auto frm = open();
    QVERIFY(frm);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    // Red 19 at position 1 in draws 4 and 9; blue 4 in both.
    choose(control<QComboBox>(frm, QStringLiteral("CB_LinkBall1")), 19);
    // The caption row plus two found rows; the second, draw 2020009, shows 2020010 as its next
    // period in column 8.
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->cells(0, 1), QStringLiteral("2020004"));
    QCOMPARE(grid->cells(8, 2), QStringLiteral("2020010"));
    // Not in position 2; anywhere once the position switch is ticked.
    choose(control<QComboBox>(frm, QStringLiteral("CB_LinkBall1")), 0);
    choose(control<QComboBox>(frm, QStringLiteral("CB_LinkBall2")), 19);
    QCOMPARE(grid->rowCount(), 2);
    // Nothing found: the blank row stays, with an empty period cell.
    QCOMPARE(grid->cells(0, 1), QString());
    control<QCheckBox>(frm, QStringLiteral("ck_NoPosition"))->setChecked(true);
    QCOMPARE(grid->rowCount(), 3);
    // Slot 1 of reds is the second selector; with byPosition off, red 19 may stand anywhere.
    QCOMPARE(page<LinkPage>(frm)->lastSearch().query.byPosition, false);
    QCOMPARE(page<LinkPage>(frm)->lastSearch().query.reds[1], 19);
    // Only the latest draw: its row has no next draw.
    choose(control<QComboBox>(frm, QStringLiteral("CB_LinkBall2")), 0);
    choose(control<QComboBox>(frm, QStringLiteral("CB_LinkBlue")), 3);
    choose(control<QComboBox>(frm, QStringLiteral("CB_LinkBall6")), 18);
    // Red 18 with blue 3 matches draws 2020003, 2020006 and 2020010. The last of them has next
    // period 2020011 but no next reds.
    QCOMPARE(grid->rowCount(), 4);
    QCOMPARE(grid->cells(8, 3), QStringLiteral("2020011"));
    QCOMPARE(grid->cells(9, 3), QString());
}

void tst_linkPage::aSelectorChangeDropsEveryGroup()
{
    auto frm = open();
    QVERIFY(frm);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    // The list edit gets numbers before its box is ticked, so the list group has something to
    // show.
    control<QLineEdit>(frm, QStringLiteral("ED_Link_List"))->setText(QStringLiteral("1 7 13"));
    for (const QString& name : GroupBoxes) {
        if (name != QLatin1String("ck_link_Expression"))
            control<QCheckBox>(frm, name)->setChecked(true);
    }
    // Thirteen groups together add more than a hundred columns.
    QVERIFY(grid->colCount() > Linkage::BaseColumns + 100);
    QVERIFY(control<QComboBox>(frm, QStringLiteral("CB_link_Area"))->isEnabled());
    // Any selector change reruns the search. Each search drops every group's columns and unticks
    // every box, which disables the parameter combos and the list edit again.
    choose(control<QComboBox>(frm, QStringLiteral("cb_linkO")), 2);
    QCOMPARE(grid->colCount(), Linkage::BaseColumns);
    for (const QString& name : GroupBoxes)
        QVERIFY2(!control<QCheckBox>(frm, name)->isChecked(), qPrintable(name));
    QVERIFY(!control<QComboBox>(frm, QStringLiteral("CB_link_Area"))->isEnabled());
    QVERIFY(!control<QLineEdit>(frm, QStringLiteral("ED_Link_List"))->isEnabled());
}

void tst_linkPage::enterRerunsTypingDoesNot()
{
    auto frm = open();
    QVERIFY(frm);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    // Linkage::Sum is used as the combo index, so the first condition is the red sum.
    choose(control<QComboBox>(frm, QStringLiteral("cb_link")), Linkage::Sum);
    auto* value = control<QLineEdit>(frm, QStringLiteral("ed_link"));
    // Sums: 21, 57 three times, 93 three times, 129 twice, 165.
    QTest::keyClicks(value, QStringLiteral("9-3."));
    QCOMPARE(value->text(), QStringLiteral("93"));
    QCOMPARE(grid->rowCount(), 11);
    // Return runs the search: 93 is the sum of 13 … 18, drawn in 2020003, 2020006 and 2020010, so
    // the grid has the caption row plus three rows.
    QTest::keyClick(value, Qt::Key_Return);
    QCOMPARE(grid->rowCount(), 4);
    QCOMPARE(page<LinkPage>(frm)->lastSearch().query.conditions[0].valueText, QStringLiteral("93"));
    // Pasted text passes the same filter.
    value->clear();
    // An insert the filter refuses is dropped whole, not cut down to its digits, so the box stays
    // empty.
    value->insert(QStringLiteral("-1"));
    QCOMPARE(value->text(), QString());
}

// Forty digits typed into a value box: it takes the number of its range they begin with and the status line says it
// took no more, so that Enter searches with that number, with no box, and the report is made of the draws found.
void tst_linkPage::fortyDigitsKeepTheSearchAndItsReport()
{
    auto frm = open();
    QVERIFY(frm);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    choose(control<QComboBox>(frm, QStringLiteral("cb_link")), Linkage::Sum);
    // Linkage::Less becomes the operator of the first condition.
    choose(control<QComboBox>(frm, QStringLiteral("cb_linkO")), Linkage::Less);
    auto* value = control<QLineEdit>(frm, QStringLiteral("ed_link"));
    // Focus on the box, so that the key clicks type into it.
    value->setFocus();
    m_dialogs.clear();
    // 1 followed by 39 zeros. The box keeps 1000000000, the longest prefix inside 0 … 2147483647,
    // and the status line names the box, that range and 10000000000, the first prefix it left out.
    QTest::keyClicks(value, u'1' + QString(39, u'0'));
    QCOMPARE(value->text(), QStringLiteral("1000000000"));
    QCOMPARE(frm->statusText(), TypedText::numberNotTakenMessage(QStringLiteral("号码关联的条件关联一的值"),
                                                                 {0, 2147483647}, u"10000000000"));
    QTest::keyClick(value, Qt::Key_Return);
    // Enter with the kept value raises no dialog.
    QCOMPARE(m_dialogs.messageTexts(), QStringList());
    // Every sum is below it: each of the ten draws, the latest with its next period.
    QCOMPARE(grid->rowCount(), 11);
    QCOMPARE(grid->cells(0, 10), QStringLiteral("2020010"));
    // Emptied first, so any text the report click wrote would show.
    frm->setStatusText(QString());
    emit control<ClickLabel>(frm, QStringLiteral("LB_LinkReport"))->clicked();
    QCOMPARE(frm->statusText(), QString());
}

void tst_linkPage::badValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // setText skips the filter that typing goes through, so both values reach the search. Both
    // exceed 2147483647: the first by its number of digits, the second by one.
    QTest::newRow("eleven digits") << "99999999999" << Linkage::OutOfRangeValueMessage;
    QTest::newRow("one past the Integer") << "2147483648" << Linkage::OutOfRangeValueMessage;
}

void tst_linkPage::badValue()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    auto frm = open();
    QVERIFY(frm);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    // Spacing becomes the kind of the second condition, through cb_link2 and ed_link2.
    choose(control<QComboBox>(frm, QStringLiteral("cb_link2")), Linkage::Spacing);
    auto* value = control<QLineEdit>(frm, QStringLiteral("ed_link2"));
    value->setText(text);
    QTest::keyClick(value, Qt::Key_Return);
    QCOMPARE(m_dialogs.lastMessage().text, message);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    // The refused value empties the result: the caption row and one row of BaseColumns empty
    // cells.
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(rowOf(grid, 1), QStringList(Linkage::BaseColumns, QString()));
}

void tst_linkPage::expressionCondition()
{
    // Two expressions: the sum of the six reds, and one that divides by zero and adds a string.
    QVERIFY(SchemeLoading::WriteExpressionFile(m_dir->filePath(QStringLiteral("UserSet/Expression.txt")),
                                               {QStringLiteral("和"), QStringLiteral("坏")},
                                               {QStringLiteral("①+②+③+④+⑤+⑥"), QStringLiteral("①/0+\"a\"")},
                                               std::nullopt));
    auto frm = open();
    QVERIFY(frm);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    auto* kind = control<QComboBox>(frm, QStringLiteral("cb_link"));
    // Expressions follow the built-in kinds in the condition combo, from index FirstExpression on.
    QCOMPARE(kind->count(), Linkage::FirstExpression + 2);
    // The value is set before the kind, because choosing the kind runs the search at once.
    control<QLineEdit>(frm, QStringLiteral("ed_link"))->setText(QStringLiteral("93"));
    choose(kind, Linkage::FirstExpression);
    // ①+…+⑥ is the red sum, so 93 again finds draws 2020003, 2020006 and 2020010.
    QCOMPARE(grid->rowCount(), 4);
    QCOMPARE(grid->cells(0, 1), QStringLiteral("2020003"));
    choose(kind, Linkage::FirstExpression + 1);
    // The failing expression reports ExpressionFailedMessage and leaves only the blank row.
    QCOMPARE(m_dialogs.lastMessage().text, Linkage::ExpressionFailedMessage);
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->cells(0, 1), QString());
}

void tst_linkPage::tickingAgainShowsWithoutRecomputing()
{
    auto frm = open();
    QVERIFY(frm);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    auto* box = control<QCheckBox>(frm, QStringLiteral("ck_link_Sum"));
    box->setChecked(true);
    // The sum group brings four columns, starting at column 16, just after the 16 base columns.
    QCOMPARE(grid->colCount(), Linkage::BaseColumns + 4);
    QCOMPARE(grid->title(16), QStringLiteral("下期红球和值|和"));
    // Row 1's next draw is 7 … 12, which sums to 57; row 10 has no next draw and stays blank.
    QCOMPARE(grid->cells(16, 1), QStringLiteral("57"));
    QCOMPARE(grid->cells(16, 10), QString());
    // A marker that survives only if ticking again does not recompute the column.
    grid->setCells(16, 1, QStringLiteral("x"));
    box->setChecked(false);
    // Unticking hides the group's columns instead of removing them.
    QVERIFY(grid->isColumnHidden(16));
    box->setChecked(true);
    QCOMPARE(grid->colCount(), Linkage::BaseColumns + 4);
    QVERIFY(!grid->isColumnHidden(16));
    QCOMPARE(grid->cells(16, 1), QStringLiteral("x"));
}

void tst_linkPage::latestDrawOnlyLeavesGroupsEmpty()
{
    auto frm = open();
    QVERIFY(frm);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    choose(control<QComboBox>(frm, QStringLiteral("cb_link")), Linkage::Spacing);
    auto* value = control<QLineEdit>(frm, QStringLiteral("ed_link"));
    // The largest value the box accepts. The search finds draw 2020010 alone, the draw with no
    // next draw.
    value->setText(QStringLiteral("2147483647"));
    QTest::keyClick(value, Qt::Key_Return);
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->cells(0, 1), QStringLiteral("2020010"));
    // List number 13 is one of the latest draw's reds.
    control<QLineEdit>(frm, QStringLiteral("ED_Link_List"))->setText(QStringLiteral("13"));
    for (const QString& name : GroupBoxes) {
        if (name != QLatin1String("ck_link_Expression"))
            control<QCheckBox>(frm, name)->setChecked(true);
    }
    // The red chart group, 33 columns from chart on. Its cells in this row read 1, and every other
    // group cell stays empty.
    const int chart = grid->findColumnGroup(QStringLiteral("下期红球分布图|1"));
    QVERIFY(chart > 0);
    for (int c = Linkage::BaseColumns; c < grid->colCount(); ++c) {
        if (c >= chart && c < chart + 33)
            QCOMPARE(grid->cells(c, 1), QStringLiteral("1"));
        else
            QVERIFY2(grid->cells(c, 1).isEmpty(), qPrintable(grid->title(c)));
    }
}

void tst_linkPage::parameterComboRefills()
{
    auto frm = open();
    QVERIFY(frm);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    control<QCheckBox>(frm, QStringLiteral("ck_link_Area_B"))->setChecked(true);
    // The blue zone group is the only group ticked, so it starts right after the base columns.
    const int first = grid->findColumnGroup(QStringLiteral("下期蓝球分析|区间分析|区间"));
    QCOMPARE(first, Linkage::BaseColumns);
    // The next blue of row 1 is 02: zone 1 of 4, zone 1 of 8.
    QCOMPARE(grid->cells(first, 1), QStringLiteral("1"));
    // With the default zone count, chart columns up to first + 4 are shown and first + 5 is
    // hidden.
    QVERIFY(!grid->isColumnHidden(first + 4));
    QVERIFY(grid->isColumnHidden(first + 5));
    auto* zones = control<QComboBox>(frm, QStringLiteral("CB_link_Area_B"));
    QVERIFY(zones->isEnabled());
    // Changing the zone count recomputes the group in place and shows chart columns up to first +
    // 8.
    choose(zones, 6); // 8 zones
    QVERIFY(!grid->isColumnHidden(first + 8));
    // The next blue of row 3 is 04: zone 2 of 8.
    QCOMPARE(grid->cells(first, 3), QStringLiteral("2"));
    // That row's chart cell for zone 2 holds the star.
    QCOMPARE(grid->cells(first + 2, 3), QStringLiteral("★"));
}

void tst_linkPage::expressionGroup()
{
    // Used 1 records the first expression, whose name contains "|", the grid's caption separator.
    QVERIFY(SchemeLoading::WriteExpressionFile(m_dir->filePath(QStringLiteral("UserSet/Expression.txt")),
                                               {QStringLiteral("前|二"), QStringLiteral("首尾")},
                                               {QStringLiteral("①+②"), QStringLiteral("(①+⑥)/4")}, 1));
    auto frm = open();
    QVERIFY(frm);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    control<QCheckBox>(frm, QStringLiteral("ck_link_Expression"))->setChecked(true);
    // In the caption, the name's "|" becomes a full-width bar, so the group path is not split
    // there.
    QCOMPARE(grid->title(16), QStringLiteral("表达式分析【前｜二】|变量替换后"));
    // Column 16 shows the expression with the next draw's balls put in, and column 17 its value, 7
    // + 8 = 15. Column 18 reads 15 in row 1 and 12 in row 2, where the value is 13 + 14 = 27 and
    // 27 − 15 = 12.
    QCOMPARE(grid->cells(16, 1), QStringLiteral("07 + 08"));
    QCOMPARE(grid->cells(17, 1), QStringLiteral("15"));
    QCOMPARE(grid->cells(18, 1), QStringLiteral("15"));
    QCOMPARE(grid->cells(18, 2), QStringLiteral("12"));
    // A row with no next draw gets no substitution.
    QCOMPARE(grid->cells(16, 10), QString());
    choose(control<QComboBox>(frm, QStringLiteral("CB_link_Expression")), 1);
    // Choosing another expression replaces the three columns rather than adding three more.
    QCOMPARE(grid->colCount(), Linkage::BaseColumns + 3);
    QCOMPARE(grid->title(17), QStringLiteral("表达式分析【首尾】|值"));
    // (7 + 12) / 4 = 4.75, from row 1's next draw, 2020002.
    QCOMPARE(grid->cells(17, 1), QStringLiteral("4.75"));
}

// Expressions that run longer than one evaluation may stop the search and the expression columns with a message;
// the grid, its column groups and the boxes stay as they were.
void tst_linkPage::slowExpressionsLeaveTheGrid()
{
    const QString file = m_dir->filePath(QStringLiteral("UserSet/Expression.txt"));
    // Used 1 chooses the fast first expression for the group; the slow second one is used only by
    // the steps below.
    QVERIFY(SchemeLoading::WriteExpressionFile(file, {QStringLiteral("和"), QStringLiteral("慢")},
                                               {QStringLiteral("①+②"), SlowExpression}, 1));
    auto frm = open();
    QVERIFY(frm);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    auto* sum = control<QCheckBox>(frm, QStringLiteral("ck_link_Sum"));
    auto* expressionBox = control<QCheckBox>(frm, QStringLiteral("ck_link_Expression"));
    auto* expressionList = control<QComboBox>(frm, QStringLiteral("CB_link_Expression"));
    expressionBox->setChecked(true);
    sum->setChecked(true);
    const int columns = grid->colCount();
    // Three expression columns and four sum columns. The expression group, ticked first, sits at
    // BaseColumns.
    QCOMPARE(columns, Linkage::BaseColumns + 3 + 4);
    QStringList rows;
    for (int r = 1; r < grid->rowCount(); ++r)
        rows << rowOf(grid, r);
    // QCOMPARE and QVERIFY inside the lambda return from it alone, but the failure is still
    // recorded against the test.
    const auto unchanged = [&] {
        QCOMPARE(grid->colCount(), columns);
        QStringList now;
        for (int r = 1; r < grid->rowCount(); ++r)
            now << rowOf(grid, r);
        QCOMPARE(now, rows);
        QVERIFY(sum->isChecked());
        QVERIFY(expressionBox->isChecked());
        QCOMPARE(grid->title(Linkage::BaseColumns), QStringLiteral("表达式分析【和】|变量替换后"));
    };

    m_dialogs.clear();
    // The value is 0; choosing the slow expression as the first condition's kind then starts the
    // search.
    control<QLineEdit>(frm, QStringLiteral("ed_link"))->setText(QStringLiteral("0"));
    choose(control<QComboBox>(frm, QStringLiteral("cb_link")), Linkage::FirstExpression + 1);
    QCOMPARE(m_dialogs.messages().size(), 1);
    // A condition that runs out of time gives the linkage timeout message, once.
    QCOMPARE(m_dialogs.lastMessage().text, Linkage::ExpressionTimedOutMessage);
    unchanged();

    m_dialogs.clear();
    // Choosing the slow expression for the columns gives the expression-analysis timeout instead,
    // and the choice falls back to index 0.
    choose(expressionList, 1);
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().text, ExpressionAnalysisTimedOutMessage);
    unchanged();
    QCOMPARE(expressionList->currentIndex(), 0);
    QCOMPARE(expressionList->toolTip(), QStringLiteral("①+②"));
    // The recorded Used stays 1, so the failed choice was never written; the default -1 would show
    // if the key were missing.
    QCOMPARE(IniFile(file).readInteger(QStringLiteral("Expression"), QStringLiteral("Used"), -1), 1);
}

// An expression the engine refuses to compile (one longer than the file keeps, given below the page) stops the
// expression columns at its first row with the message the search gives for an expression that fails; the grid,
// the box and the choice stay as they were.
void tst_linkPage::refusedExpressionLeavesTheGrid()
{
    auto frm = openWithExpressionColumns();
    QVERIFY(frm);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    auto* box = control<QCheckBox>(frm, QStringLiteral("ck_link_Expression"));
    auto* list = control<QComboBox>(frm, QStringLiteral("CB_link_Expression"));
    // The first expression's loaded text is swapped in the window's state directly, leaving the
    // file and the list as they were.
    frm->state().schemesForLoading().Expressions[0] = refusedExpression();
    const int columns = grid->colCount();
    QStringList rows;
    for (int r = 1; r < grid->rowCount(); ++r)
        rows << rowOf(grid, r);
    m_dialogs.clear();
    // Choosing "a", index 0, tries the swapped text.
    choose(list, 0);
    // Exactly one message: the one a failing condition expression gives.
    QCOMPARE(m_dialogs.messageTexts(), QStringList{Linkage::ExpressionFailedMessage});
    QCOMPARE(grid->colCount(), columns);
    QStringList now;
    for (int r = 1; r < grid->rowCount(); ++r)
        now << rowOf(grid, r);
    QCOMPARE(now, rows);
    QCOMPARE(grid->title(Linkage::BaseColumns), QStringLiteral("表达式分析【b】|变量替换后"));
    QVERIFY(box->isChecked());
    // The choice goes back to "b", index 1, with ② as its tooltip.
    QCOMPARE(list->currentIndex(), 1);
    QCOMPARE(list->toolTip(), QStringLiteral("②"));
}

void tst_linkPage::expressionGroupWithoutExpressions()
{
    auto frm = open();
    QVERIFY(frm);
    auto* box = control<QCheckBox>(frm, QStringLiteral("ck_link_Expression"));
    box->setChecked(true);
    // With no expressions the tick is refused: a message, one request for the expression manager,
    // and the box unticked with its combo disabled.
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("没有任何可用的“表达式”！请先设置"));
    QCOMPARE(m_schemeWindows.expressionManager, 1);
    QVERIFY(!box->isChecked());
    QVERIFY(!control<QComboBox>(frm, QStringLiteral("CB_link_Expression"))->isEnabled());
}

void tst_linkPage::expressionChoiceIsRecorded()
{
    const QString file = m_dir->filePath(QStringLiteral("UserSet/Expression.txt"));
    QVERIFY(SchemeLoading::WriteExpressionFile(file, {QStringLiteral("和"), QStringLiteral("首尾")},
                                               {QStringLiteral("①+②"), QStringLiteral("①+⑥")}, std::nullopt));
    auto frm = open();
    QVERIFY(frm);
    // Ticked with nothing chosen: the first expression, recorded.
    auto* expression = control<QComboBox>(frm, QStringLiteral("CB_link_Expression"));
    // An index of -1 means that no item is chosen.
    expression->setCurrentIndex(-1);
    control<QCheckBox>(frm, QStringLiteral("ck_link_Expression"))->setChecked(true);
    QCOMPARE(expression->currentIndex(), 0);
    QCOMPARE(expression->toolTip(), QStringLiteral("①+②"));
    // Used is 1-based: index 0 is written as 1 and index 1 as 2; the default 0 would show if
    // nothing had been written.
    QCOMPARE(IniFile(file).readInteger(QStringLiteral("Expression"), QStringLiteral("Used"), 0), 1);
    choose(expression, 1);
    QCOMPARE(IniFile(file).readInteger(QStringLiteral("Expression"), QStringLiteral("Used"), 0), 2);
    QCOMPARE(expression->toolTip(), QStringLiteral("①+⑥"));
}

// The expression columns show what the box shows after the list changed: another expression when the one in use
// was deleted or its text changed, the same when it only moved.
void tst_linkPage::expressionColumnsFollowTheList_data()
{
    // Each row gives the list after the change, the Used to record (0 for none), the name the box
    // should show, and the value column (first + 1) for rows 1 … 3. With nothing recorded after
    // "b" is deleted, the first name, a, is shown, and ① gives 7, 13 and 19.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("used"); // 0: none recorded, as after the manager deleted the one recorded
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("values");
    // Before every row the list is a ①, b ② and c ③, with b in use showing 8, 14 and 20.
    const QStringList names{QStringLiteral("a"), QStringLiteral("c")};
    // Rows 1 … 3 have the next draws 7 … 12, 13 … 18 and 19 … 24.
    QTest::newRow("deleted") << names << QStringList{"①", "③"} << 0 << "a" << QStringList{"7", "13", "19"};
    // b deleted and Used 2: the second remaining name, c, is chosen, and ③ gives 9, 15 and 21.
    QTest::newRow("deleted, the next recorded")
        << names << QStringList{"①", "③"} << 2 << "c" << QStringList{"9", "15", "21"};
    // b keeps its name but now reads ⑥: 12, 18 and 24.
    QTest::newRow("text changed") << QStringList{"a", "b", "c"} << QStringList{"①", "⑥", "③"} << 2 << "b"
                                  << QStringList{"12", "18", "24"};
    // b moved to the front and Used 1 still names it, so the values do not change.
    QTest::newRow("moved") << QStringList{"b", "a", "c"} << QStringList{"②", "①", "③"} << 1 << "b"
                           << QStringList{"8", "14", "20"};
}

void tst_linkPage::expressionColumnsFollowTheList()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, texts);
    QFETCH(int, used);
    QFETCH(QString, shown);
    QFETCH(QStringList, values);
    const QString file = m_dir->filePath(QStringLiteral("UserSet/Expression.txt"));
    QVERIFY(SchemeLoading::WriteExpressionFile(file, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                                               {QStringLiteral("①"), QStringLiteral("②"), QStringLiteral("③")}, 2));
    auto frm = open();
    QVERIFY(frm);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    auto* box = control<QCheckBox>(frm, QStringLiteral("ck_link_Expression"));
    auto* list = control<QComboBox>(frm, QStringLiteral("CB_link_Expression"));
    const int first = Linkage::BaseColumns;
    // first is a constant, so the lambda may read it without capturing it.
    const auto valuesShown = [grid] {
        return QStringList{grid->cells(first + 1, 1), grid->cells(first + 1, 2), grid->cells(first + 1, 3)};
    };
    const auto title = [](const QString& name) { return QStringLiteral("表达式分析【%1】|变量替换后").arg(name); };
    box->setChecked(true);
    QCOMPARE(grid->title(first), title(QStringLiteral("b")));
    QCOMPARE(valuesShown(), (QStringList{"8", "14", "20"}));

    // 0 in the data stands for no recorded choice.
    changeExpressions(*frm, file, names, texts, used > 0 ? std::optional<int>(used) : std::nullopt);
    QCOMPARE(list->currentText(), shown);
    // Polled through the event loop, so a refresh that lands after LoadExpressions returns still
    // counts.
    QTRY_COMPARE(valuesShown(), values);
    QCOMPARE(grid->title(first), title(shown));
    // Still one expression group of three columns, shown, and no dialog.
    QCOMPARE(grid->colCount(), Linkage::BaseColumns + 3);
    QVERIFY(box->isChecked());
    QVERIFY(!grid->isColumnHidden(first));
    QCOMPARE(list->toolTip(), texts.at(list->currentIndex()));
    QVERIFY(m_dialogs.messages().isEmpty());
}

// With every expression deleted the box is unticked and the columns go, as an untick does; ticking it then asks
// for an expression.
void tst_linkPage::expressionColumnsGoWhenTheListEmpties()
{
    const QString file = expressionFile();
    auto frm = openWithExpressionColumns();
    QVERIFY(frm);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    auto* box = control<QCheckBox>(frm, QStringLiteral("ck_link_Expression"));
    auto* list = control<QComboBox>(frm, QStringLiteral("CB_link_Expression"));
    QVERIFY(!grid->isColumnHidden(Linkage::BaseColumns));

    // An empty list with nothing recorded.
    changeExpressions(*frm, file, {}, {}, std::nullopt);
    QCOMPARE(list->count(), 0);
    // The untick is polled, since it may come after LoadExpressions returns.
    QTRY_VERIFY(!box->isChecked());
    // The three columns are hidden, as on an untick, not removed.
    for (int k = 0; k < 3; ++k)
        QVERIFY(grid->isColumnHidden(Linkage::BaseColumns + k));
    QVERIFY(!list->isEnabled());
    QVERIFY(m_dialogs.messages().isEmpty());

    // Ticking again asks for an expression, just as with no file at all.
    box->setChecked(true);
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("没有任何可用的“表达式”！请先设置"));
    QVERIFY(!box->isChecked());
}

// The expression the box shows after the list changed runs out of its time: its message, and the columns of the
// expression they were made with go rather than stay under a name the box no longer shows.
void tst_linkPage::expressionColumnsGoWhenTheChoiceStops()
{
    const QString file = expressionFile();
    auto frm = openWithExpressionColumns();
    QVERIFY(frm);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    auto* box = control<QCheckBox>(frm, QStringLiteral("ck_link_Expression"));

    // Used 2 now names the slow expression, so the box shows it and the columns are recomputed
    // with it.
    changeExpressions(*frm, file, {QStringLiteral("a"), QStringLiteral("慢")}, {QStringLiteral("①"), SlowExpression}, 2);
    QTRY_VERIFY(!box->isChecked());
    QCOMPARE(m_dialogs.messages().size(), 1);
    // The expression-analysis timeout, shown once; the box unticks and its columns are hidden.
    QCOMPARE(m_dialogs.lastMessage().text, ExpressionAnalysisTimedOutMessage);
    for (int k = 0; k < 3; ++k)
        QVERIFY(grid->isColumnHidden(Linkage::BaseColumns + k));
    QVERIFY(!control<QComboBox>(frm, QStringLiteral("CB_link_Expression"))->isEnabled());
}

// A long expression's substituted text stops widening its column at the column's most width, so that its value
// and amplitude stay beside it, and shows whole as the cell's tooltip.
void tst_linkPage::longExpressionStopsAtItsMostWidth()
{
    // 681 copies of "①+" followed by "0", a text whose substituted form is far wider than the
    // column may grow.
    const QString expression = QStringLiteral("①+").repeated(681) + QStringLiteral("0");
    QVERIFY(SchemeLoading::WriteExpressionFile(expressionFile(), {QStringLiteral("长")}, {expression}, 1));
    auto frm = open();
    QVERIFY(frm);
    control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"))
        ->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main7")));
    control<QCheckBox>(frm, QStringLiteral("ck_link_Expression"))->setChecked(true);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    // Found by the start of its caption, since the expression's name follows the bracket.
    const int col = grid->findColumnGroupContaining(QStringLiteral("表达式分析【"));
    QVERIFY(col >= 0);
    const QString text = grid->cells(col, 1);
    // At least twice the limit wide, so only the cap keeps the column at SubstitutionMostWidth; a
    // failure prints the text's first 40 characters.
    QVERIFY2(grid->fontMetrics().horizontalAdvance(text) > 2 * SubstitutionMostWidth, qPrintable(text.left(40)));
    QCOMPARE(grid->columnWidth(col), SubstitutionMostWidth);
    // The capped text shows whole as the tooltip, and the value column beside it has none.
    QCOMPARE(gridTooltip(*grid, col, 1), text);
    QCOMPARE(gridTooltip(*grid, col + 1, 1), QString());
}

// A condition on an expression keeps it by name when the manager changed the list, and follows its text when that
// was edited; with its name gone it is no condition any more, which the status line says when the tab is shown.
// The grid, what the report reads and Enter all go with what the list shows.
void tst_linkPage::conditionsKeepTheirExpression_data()
{
    QTest::addColumn<int>("which"); // 0: 条件关联一, 1: 条件关联二
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("shown"); // empty: the list's first item, no condition
    QTest::addColumn<bool>("searchedAgain");
    QTest::addColumn<int>("draws");
    QTest::addColumn<bool>("tabShownDuringLoad");
    QTest::addColumn<QString>("status"); // empty: none about a condition
    // Before: a ①+②, b ①*② and c ⑥-①, the condition b = 56 (draws 2, 5 and 8). ⑥-① is 5 in every draw.
    const QString a = QStringLiteral("①+②"), b = QStringLiteral("①*②"), c = QStringLiteral("⑥-①");
    // Every case runs for both conditions, and the expected note names the side.
    for (int which : {0, 1}) {
        const char* side = which == 0 ? "一" : "二";
        const QString gone = which == 0 ? QStringLiteral("条件关联一的表达式『b』已不存在，条件已取消")
                                        : QStringLiteral("条件关联二的表达式『b』已不存在，条件已取消");
        // b deleted: the condition is cancelled, the combo goes back to its title at index 0, and
        // the search runs again without it, finding all ten draws.
        QTest::addRow("%s: the one in use deleted", side)
            << which << QStringList{"a", "c"} << QStringList{a, c} << QString() << true << 10 << true << gone;
        // The same, but the linkage tab is hidden while the list loads, so the note has to wait
        // until the tab is shown.
        QTest::addRow("%s: the one in use deleted, tab not shown", side)
            << which << QStringList{"a", "c"} << QStringList{a, c} << QString() << true << 10 << false << gone;
        // a deleted: b moves up one place, but the condition keeps it by name, so nothing is
        // searched again and draws 2, 5 and 8 stay.
        QTest::addRow("%s: another deleted", side)
            << which << QStringList{"b", "c"} << QStringList{b, c} << QStringLiteral("b") << false << 3 << true
            << QString();
        // b moved to the end: the same, now at FirstExpression + 2.
        QTest::addRow("%s: moved", side) << which << QStringList{"c", "a", "b"} << QStringList{c, a, b}
                                         << QStringLiteral("b") << false << 3 << true << QString();
        // All expressions cleared.
        QTest::addRow("%s: all cleared", side)
            << which << QStringList() << QStringList() << QString() << true << 10 << true << gone;
        // b's text edited to ⑥-①, which is 5 in every draw, so the value 56 finds no draw and only
        // the blank row stays.
        QTest::addRow("%s: its text edited", side)
            << which << QStringList{"a", "b", "c"} << QStringList{a, c, c} << QStringLiteral("b") << true << 0 << true
            << QString();
        // b renamed to d counts as gone, because conditions keep their expression by name.
        QTest::addRow("%s: renamed", side)
            << which << QStringList{"a", "d", "c"} << QStringList{a, b, c} << QString() << true << 10 << true << gone;
    }
}

void tst_linkPage::conditionsKeepTheirExpression()
{
    QFETCH(int, which);
    QFETCH(QStringList, names);
    QFETCH(QStringList, texts);
    QFETCH(QString, shown);
    QFETCH(bool, searchedAgain);
    QFETCH(int, draws);
    QFETCH(bool, tabShownDuringLoad);
    QFETCH(QString, status);
    // Used 1 chooses a for the expression group; the condition below uses b.
    QVERIFY(SchemeLoading::WriteExpressionFile(expressionFile(), {"a", "b", "c"}, {"①+②", "①*②", "⑥-①"}, 1));
    auto frm = open();
    QVERIFY(frm);
    auto* tabs = control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"));
    QWidget* linkTab = control<QWidget>(frm, QStringLiteral("TabS_Main7"));
    // The linkage tab is current while the condition is set up.
    tabs->setCurrentWidget(linkTab);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    auto* kind = control<QComboBox>(frm, which == 0 ? QStringLiteral("cb_link") : QStringLiteral("cb_link2"));
    auto* other = control<QComboBox>(frm, which == 0 ? QStringLiteral("cb_link2") : QStringLiteral("cb_link"));
    auto* value = control<QLineEdit>(frm, which == 0 ? QStringLiteral("ed_link") : QStringLiteral("ed_link2"));
    auto* sum = control<QCheckBox>(frm, QStringLiteral("ck_link_Sum"));
    const Linkage::Result& searched = page<LinkPage>(frm)->lastSearch();
    // 7 × 8 = 56, so b = 56 finds draws 2020002, 2020005 and 2020008: the caption row plus three
    // rows.
    value->setText(QStringLiteral("56"));
    choose(kind, Linkage::FirstExpression + 1);
    QCOMPARE(grid->rowCount(), 4);
    // The sum group is ticked, so a search that runs again shows up as the box unticking.
    sum->setChecked(true);

    // Another tab is current while the list reloads.
    if (!tabShownDuringLoad)
        tabs->setCurrentIndex(0);
    changeExpressions(*frm, expressionFile(), names, texts, std::nullopt);
    // Lets queued work from the reload run before the checks.
    QCoreApplication::processEvents();
    const QString goneWord = QStringLiteral("已不存在");
    if (!tabShownDuringLoad) {
        // No note while the linkage tab is hidden; showing the tab brings it.
        QVERIFY2(!frm->statusText().contains(goneWord), qPrintable(frm->statusText()));
        tabs->setCurrentWidget(linkTab);
    }
    if (status.isEmpty())
        QVERIFY2(!frm->statusText().contains(goneWord), qPrintable(frm->statusText()));
    else
        QCOMPARE(frm->statusText(), status);
    const QString title = which == 0 ? LinkConditions::FirstTitle : LinkConditions::SecondTitle;
    // A gone condition falls back to index 0, the combo's title item.
    QCOMPARE(kind->currentText(), shown.isEmpty() ? title : shown);
    // A kept condition sits at FirstExpression plus its new place in the list.
    QCOMPARE(kind->currentIndex(), shown.isEmpty() ? 0 : Linkage::FirstExpression + int(names.indexOf(shown)));
    QCOMPARE(other->currentIndex(), 0);
    // max(draws, 1): when no draw is found, one blank row with an empty period cell remains.
    QCOMPARE(grid->rowCount(), std::max(draws, 1) + 1);
    QCOMPARE(grid->cells(0, 1).isEmpty(), draws == 0);
    // A search that ran again drops the column groups, as every search does.
    QCOMPARE(sum->isChecked(), !searchedAgain);
    // The page's last search used the kind and the text the combo now shows, whether or not it ran
    // again.
    QCOMPARE(searched.query.conditions[std::size_t(which)].kind, kind->currentIndex());
    QCOMPARE(searched.query.kindTexts[std::size_t(which)], kind->currentText());
    QVERIFY(m_dialogs.messages().isEmpty());

    // Enter searches with the condition shown and finds the same rows, with no dialog.
    QTest::keyClick(value, Qt::Key_Return);
    QCOMPARE(grid->rowCount(), std::max(draws, 1) + 1);
    QCOMPARE(searched.query.kindTexts[std::size_t(which)], kind->currentText());
    QVERIFY(m_dialogs.messages().isEmpty());
}

// The expression of a condition is edited into one that runs out of its time: the rows found with its old text
// go with the message, rather than stay under the list that now names the new text.
void tst_linkPage::conditionWhoseEditedExpressionStopsLeavesNoRows()
{
    // Used 1 chooses a for the group; condition one then sets b = 56, which finds three draws.
    QVERIFY(SchemeLoading::WriteExpressionFile(expressionFile(), {"a", "b"}, {"①+②", "①*②"}, 1));
    auto frm = open();
    QVERIFY(frm);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    auto* kind = control<QComboBox>(frm, QStringLiteral("cb_link"));
    control<QLineEdit>(frm, QStringLiteral("ed_link"))->setText(QStringLiteral("56"));
    choose(kind, Linkage::FirstExpression + 1);
    QCOMPARE(grid->rowCount(), 4);
    auto* sum = control<QCheckBox>(frm, QStringLiteral("ck_link_Sum"));
    sum->setChecked(true);

    // b keeps its name but gets the slow text, so the condition stays and its search runs again
    // with the new text.
    changeExpressions(*frm, expressionFile(), {"a", "b"}, {"①+②", SlowExpression}, 1);
    // Polled with ArrivalWaitMs as the timeout.
    QTRY_COMPARE_WITH_TIMEOUT(m_dialogs.messages().size(), 1, ArrivalWaitMs);
    QCOMPARE(m_dialogs.lastMessage().text, Linkage::ExpressionTimedOutMessage);
    // The combo still names b, but the rows found with b's old text are gone and the sum group is
    // unticked.
    QCOMPARE(kind->currentText(), QStringLiteral("b"));
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(rowOf(grid, 1), QStringList(Linkage::BaseColumns, QString()));
    QVERIFY(!sum->isChecked());
}

// The expression of a condition is deleted in the manager opened from the tab, which is closed over the grid: the
// note says so through the grid's hint and the pointer leaving, until the user picks another condition and
// searches.
void tst_linkPage::goneConditionNoteStaysUntilTheTabIsUsed()
{
    QVERIFY(SchemeLoading::WriteExpressionFile(expressionFile(), {"a", "b"}, {"①+②", "①*②"}, 1));
    // The real manager, as the program opens it.
    auto frm = openAnalysisWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(frm);
    control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"))
        ->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main7")));
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    auto* kind = control<QComboBox>(frm, QStringLiteral("cb_link"));
    auto* value = control<QLineEdit>(frm, QStringLiteral("ed_link"));
    value->setText(QStringLiteral("56"));
    choose(kind, Linkage::FirstExpression + 1);
    QCOMPARE(grid->rowCount(), 4);

    // The label's link opens the expression manager; with no fake opener it is a real dialog, a
    // child of the window.
    emit control<QLabel>(frm, QStringLiteral("Label28"))->linkActivated(QStringLiteral("#"));
    auto* manager = frm->findChild<QDialog*>(QStringLiteral("expressionFrm"));
    QVERIFY(manager && manager->isVisible());
    // Row 1 of the list is b, and Yes answers the delete confirmation.
    control<QListWidget>(manager, QStringLiteral("ListBox1"))->setCurrentRow(1);
    m_dialogs.enqueueAnswer(DialogService::Yes);
    QTest::mouseClick(control<QToolButton>(manager, QStringLiteral("SB_Delete")), Qt::LeftButton);
    // Once the manager has closed the note arrives; it is polled, since it need not be there when
    // close returns.
    QVERIFY(manager->close());
    const QString note = QStringLiteral("条件关联一的表达式『b』已不存在，条件已取消");
    QTRY_COMPARE(frm->statusText(), note);
    QCOMPARE(kind->currentIndex(), 0);

    // The pointer was over the grid where the manager closed, and leaves it; the grid is scrolled.
    const QPointF at(20, 20);
    // An enter event at (20, 20) on the grid; the grid's hint must not replace the note.
    QEnterEvent entering(at, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid, &entering);
    QCOMPARE(frm->statusText(), note);
    QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Marked spontaneous, as if it came from the window system, and sent to the viewport, where
    // scrolling is handled.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(grid->viewport(), &wheel);
    QCOMPARE(frm->statusText(), note);
    // Leaving does not clear the note either.
    QEvent leaving(QEvent::Leave);
    QApplication::sendEvent(grid, &leaving);
    QCOMPARE(frm->statusText(), note);

    // Another condition chosen and searched: the note has gone, and the grid's hint is back.
    kind->setFocus();
    // Down from the title item picks the first kind, index 1; Return then searches, and the search
    // clears the note.
    QTest::keyClick(kind, Qt::Key_Down);
    QCOMPARE(kind->currentIndex(), 1);
    QTest::keyClick(value, Qt::Key_Return);
    QCOMPARE(frm->statusText(), QString());
    QApplication::sendEvent(grid, &entering);
    // With the note gone, the grid's own hint shows again on entering.
    QCOMPARE(frm->statusText(), QStringLiteral("提示：[Ctrl+C]-复制选定　[Ctrl+S]-导出结果　双击左键进入上下期详细分析"));
}

void tst_linkPage::doubleClickHandsTheColumnOver()
{
    auto frm = open();
    QVERIFY(frm);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    // Column 8 holds the next period, and a double click there hands nothing over.
    doubleClick(grid, 8, 3);
    QVERIFY(m_seriesDetail.opened.empty());
    // The latest draw has no next draw: its blank cell is skipped; the periods are the next draws'.
    doubleClick(grid, 9, 3);
    // Column 9 is the next draw's first red, and one series is handed over for the whole column.
    QCOMPARE(m_seriesDetail.opened.size(), std::size_t(1));
    const HandOverSeries& series = m_seriesDetail.opened.back();
    QCOMPARE(series.pass, SeriesPass::Number);
    // Ten rows minus row 10, whose cell is blank: nine values, for periods 2020002 … 2020010.
    QCOMPARE(int(series.Values.size()), 9);
    QCOMPARE(series.Periods.front(), 2020002);
    QCOMPARE(series.Periods.back(), 2020010);
    // Row 3 gives the third value, and the series starts with the clicked cell's text.
    QCOMPARE(series.Values[2], grid->cells(9, 3).toInt());
    QCOMPARE(series.startText, grid->cells(9, 3));
    // The status handed over names the column's caption and the span of periods.
    QCOMPARE(series.status, QStringLiteral("双击列：") + grid->title(9) + QStringLiteral("　　周期：2020002～2020010"));
    // The linkage grid shows nothing in the main status line.
    QCOMPARE(frm->statusText(), QString());
    // The next draw's red 7 is written with two digits, and the search starts with the cell as it reads.
    doubleClick(grid, 9, 1);
    // The cell reads "07", and startText keeps both digits instead of the number 7.
    QCOMPARE(grid->cells(9, 1), QStringLiteral("07"));
    QCOMPARE(m_seriesDetail.opened.back().startText, QStringLiteral("07"));
}

void tst_linkPage::redMarkedCellCountsAsZero()
{
    auto frm = open();
    QVERIFY(frm);
    // The red chart group.
    control<QCheckBox>(frm, QStringLiteral("ck_link_FBT"))->setChecked(true);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Link"));
    const QColor red = VclColor::toQColor(VclColor::clRed);
    // Red 7 came in the draw after 2020001: its chart cell in row 1 is red and holds 7.
    const int col = grid->findColumn(QStringLiteral("下期红球分布图|7"), 9);
    QVERIFY(col >= 9);
    QCOMPARE(grid->cellColor(col, 1), red);
    QCOMPARE(grid->cells(col, 1), QStringLiteral("7"));
    // A red cell holding 7 is handed over as 0, and so is its start text; row 2's cell comes over
    // as its number.
    doubleClick(grid, col, 1);
    QCOMPARE(m_seriesDetail.opened.size(), std::size_t(1));
    const HandOverSeries& series = m_seriesDetail.opened.back();
    QCOMPARE(series.pass, SeriesPass::Number);
    QCOMPARE(series.Values.front(), 0);
    QCOMPARE(series.startText, QStringLiteral("0"));
    QCOMPARE(series.Values[1], grid->cells(col, 2).toInt());
}

TAVRIN_TEST_MAIN(tst_linkPage)
#include "tst_linkPage.moc"
