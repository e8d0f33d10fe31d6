/*
 * Tests the red and blue distribution grids of the analysis window: how they are laid out,
 * coloured, ordered and picked. Each test opens a new TMainFrm over a shared temporary directory
 * holding ten draws, finds widgets by object name, drives them with clicks, combo activations or
 * direct calls, then checks cell texts, colours, column titles and window state. Cells are
 * addressed as (column, row): one row per draw from row 1, then the selection row at rowCount - 5
 * and four summary rows. A fake dialog service records messages and hands out queued colours, and
 * init clears it along with the settings and scheme files.
 */
#include "analysis/ui/DistributionPage.h"
#include "core/schemeLoading.h"
#include "core/ui/BallPanel.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/RadioGroup.h"
#include "platform/Gbk.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"
#include "stats/ui/BluePage.h"
#include "tests/analysis/ui/analysisWindow.h"
#include "tests/support/TestMain.h"
#include "tests/support/ui/widgetActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <set>

namespace {

// Converts a VCL-style colour integer through VclColor, so that expected values compare as QColor
// with the grid's cell colours.
QColor qc(int vclColor)
{
    return VclColor::toQColor(vclColor);
}

// Reds 33 down to 1.
QString reversedReds()
{
    // The numbers are joined with single spaces. The custom-order edit accepts this form here, and
    // accepts commas in customOrderWithADuplicateKeepsTheGrid.
    QStringList numbers;
    for (int n = 33; n >= 1; --n)
        numbers << QString::number(n);
    return numbers.join(QLatin1Char(' '));
}

// The reds from first up to 33, then from 1 on.
QString redsFrom(int first)
{
    QStringList numbers;
    for (int k = 0; k < 33; ++k)
        numbers << QString::number((first - 1 + k) % 33 + 1);
    return numbers.join(QLatin1Char(' '));
}

// Interval schemes of one zone each, in file order.
bool writeAreas(const QString& file, const QStringList& names, const QStringList& numbers)
{
    QStringList lines;
    // names and numbers must have the same length, because numbers.at(n) is read for each name. An
    // empty names list writes no lines.
    for (qsizetype n = 0; n < names.size(); ++n) {
        // Each scheme becomes an [AreaN] section, numbered from 1, with its name, a zone count of
        // 1 and the whole number text as zone 1.
        lines << QStringLiteral("[Area%1]").arg(n + 1) << QStringLiteral("Name=") + names.at(n)
              << QStringLiteral("aCount=1") << QStringLiteral("aNo1=") + numbers.at(n);
    }
    // Returns whatever Gbk::writeLines reports, so callers wrap the call in QVERIFY.
    return Gbk::writeLines(file, lines);
}

} // namespace

// QtTest runs initTestCase once and init before each test. Each _data slot feeds the test of the
// same name one row at a time.
class tst_mainDistributionViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void redGridRowsAndSummaries();
    void omissionValuesCanBeHidden();
    void zoneBandsFollowTheColumnPositions_data();
    void zoneBandsFollowTheColumnPositions();
    void blueGrid();
    void columnOrders_data();
    void columnOrders();
    void customOrderWithADuplicateKeepsTheGrid();
    void customOrderTooShort();
    void schemeOrderWithoutSchemeKeepsTheGrid();
    void schemeOrderKeepsItsScheme_data();
    void schemeOrderKeepsItsScheme();
    void orderChoiceShowsItsControls();
    void nothingBuiltWhileStartingUp();
    void selectionRowPicksAndUnpicksRed();
    void selectionRowPicksAndUnpicksBlue();
    void clicksOutsideTheSelectionRowDoNothing();
    void ballPanelsMarkTheSelectionRows();
    void colourPanels();
    void zoneCountChange();
    void wholeRealHistory();

private:
    // Opens a new window over the shared directory for each test, wired to the fake dialog service
    // and launcher. The window is destroyed when the returned pointer leaves scope.
    std::unique_ptr<TMainFrm> open() { return openAnalysisWindow(*m_dir, m_dialogs, m_launcher); }

    // Created once in initTestCase from the ten-draw fixture and shared by every test except
    // wholeRealHistory, which builds its own.
    std::unique_ptr<TempAppDir> m_dir;
    // Records message boxes and colour requests, and answers colour requests from a queue. It is
    // cleared in init and within tests between steps.
    FakeDialogService m_dialogs;
    // Passed to every window; no test here inspects it.
    FakeLauncher m_launcher;
};

void tst_mainDistributionViews::initTestCase()
{
    // A failed directory setup fails initTestCase, and its error text becomes the failure message.
    m_dir = std::make_unique<TempAppDir>(tenDraws());
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
}

void tst_mainDistributionViews::init()
{
    // Both files are deleted before each test so that a window starts without settings or schemes
    // an earlier test left. m_dialogs is reset so message counts start at zero.
    QFile::remove(m_dir->filePath(QStringLiteral("YarvSet.ini")));
    QFile::remove(m_dir->filePath(SchemeLoading::AreasFile));
    m_dialogs.clear();
}

void tst_mainDistributionViews::redGridRowsAndSummaries()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("RedGrid"));
    // The 34 columns are the period column plus reds 1 to 33. The 16 rows are row 0, ten draws in
    // rows 1 to 10, the selection row 11 and summary rows 12 to 15.
    QCOMPARE(grid->colCount(), 34);
    QCOMPARE(grid->rowCount(), 16);
    QVERIFY(grid->isEnabled());
    QCOMPARE(grid->title(0), QStringLiteral("期 号"));
    QCOMPARE(grid->title(33), QStringLiteral("33"));
    // The given widths are the least: the period numbers may need more.
    QVERIFY(grid->columnWidth(0) >= 55);
    QVERIFY(grid->columnWidth(1) >= 25);
    // Column 0 holds the first and last period numbers in rows 1 and 10, and the row labels in
    // rows 11 to 15.
    QCOMPARE(grid->cells(0, 1), QStringLiteral("2020001"));
    QCOMPARE(grid->cells(0, 10), QStringLiteral("2020010"));
    const QStringList labels{"下一期", "总次数", "最大遗漏", "平均遗漏", "当前遗漏"};
    for (int k = 0; k < 5; ++k)
        QCOMPARE(grid->cells(0, 11 + k), labels.at(k));

    // Drawn: the number on red in bold yellow; not drawn: the omission after that draw on the band.
    QCOMPARE(grid->cells(1, 1), QStringLiteral("1"));
    QCOMPARE(grid->cellColor(1, 1), qc(VclColor::clRed));
    QCOMPARE(grid->cellFontColor(1, 1), qc(VclColor::clYellow));
    QVERIFY(grid->cellBold(1, 1));
    // Column 1 is red 1. It is drawn only at row 1, so one missed draw gives 1 at row 2, and nine
    // missed draws give 9 by row 10.
    QCOMPARE(grid->cells(1, 2), QStringLiteral("1"));
    QCOMPARE(grid->cells(1, 10), QStringLiteral("9"));
    QCOMPARE(grid->cellColor(1, 2), qc(frm->state().RedColor1));
    QVERIFY(!grid->cellBold(1, 2));

    // Red 1 only in the first draw; red 19 with the gaps 3 and 4; red 33 never drawn.
    const auto summary = [grid](int col) {
        return QStringList{grid->cells(col, 12), grid->cells(col, 13), grid->cells(col, 14), grid->cells(col, 15)};
    };
    QCOMPARE(summary(1), (QStringList{"1", "0", "0.0", "9"}));
    QCOMPARE(summary(19), (QStringList{"2", "4", "3.5", "1"}));
    QCOMPARE(summary(33), (QStringList{"0", "10", "10", "10"}));
    QCOMPARE(summary(13), (QStringList{"3", "3", "2.3", "0"}));
    // Summary cells use the button-face colour with plain black text, unlike the draw rows.
    QCOMPARE(grid->cellColor(5, 12), qc(VclColor::clBtnFace));
    QCOMPARE(grid->cellFontColor(5, 12), qc(VclColor::clBlack));
    QVERIFY(!grid->cellBold(5, 12));

    // The selection row shows the band and nothing picked; the last row is the current one.
    QCOMPARE(grid->cells(2, 11), QString());
    // The default zone setting puts column 2 in colour 1 and column 12 in colour 2. This matches
    // the 3-zone row of zoneBandsFollowTheColumnPositions.
    QCOMPARE(grid->cellColor(2, 11), qc(frm->state().RedColor1));
    QCOMPARE(grid->cellColor(12, 11), qc(frm->state().RedColor2));
    // After the build, the current row is the last summary row, 15.
    QCOMPARE(grid->currentRow(), 15);
}

void tst_mainDistributionViews::omissionValuesCanBeHidden()
{
    auto frm = open();
    QVERIFY(frm);
    QVERIFY(control<QCheckBox>(frm, QStringLiteral("CK_DisAppear"))->isChecked());
    // Unchecking hides omission numbers in the draw rows. Drawn numbers stay (red 13 at row 10),
    // and so do the summary rows.
    control<QCheckBox>(frm, QStringLiteral("CK_DisAppear"))->setChecked(false);
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cells(1, 1), QStringLiteral("1"));
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cells(1, 2), QString());
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cells(13, 10), QStringLiteral("13"));
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cells(1, 12),
             QStringLiteral("1")); // the summaries stay
    // Checking the box again brings the omission text back.
    control<QCheckBox>(frm, QStringLiteral("CK_DisAppear"))->setChecked(true);
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cells(1, 2), QStringLiteral("1"));
}

void tst_mainDistributionViews::zoneBandsFollowTheColumnPositions_data()
{
    // zoneItem is the CB_FB_Red index. Indexes 0, 1 and 2 stand for 2, 3 and 4 zones.
    QTest::addColumn<int>("zoneItem");
    QTest::addColumn<QList<int>>("firstOfSecondColour"); // columns where colour 2 starts
    QTest::addColumn<QList<int>>("firstOfFirstColour");  // columns after the first where colour 1 starts again
    // The 33 columns split as 16+17, 11+11+11 and 8+8+8+9. So colour 2 starts at 17, at 12, or at
    // 9 and 25, and colour 1 returns at 23 for three zones and at 17 for four.
    QTest::newRow("2 zones") << 0 << QList<int>{17} << QList<int>{};
    QTest::newRow("3 zones") << 1 << QList<int>{12} << QList<int>{23};
    QTest::newRow("4 zones") << 2 << QList<int>{9, 25} << QList<int>{17};
}

void tst_mainDistributionViews::zoneBandsFollowTheColumnPositions()
{
    QFETCH(int, zoneItem);
    QFETCH(QList<int>, firstOfSecondColour);
    QFETCH(QList<int>, firstOfFirstColour);
    auto frm = open();
    QVERIFY(frm);
    // setCurrentIndex does not emit activated, so the test emits it itself to run the handler as a
    // user choice would.
    control<QComboBox>(frm, QStringLiteral("CB_FB_Red"))->setCurrentIndex(zoneItem);
    emit control<QComboBox>(frm, QStringLiteral("CB_FB_Red"))->activated(zoneItem);
    // Even-odd order: the bands stay on the positions whatever numbers stand there.
    control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->button(1)->click();
    // Even-odd order puts the 16 evens, 2 to 32, in columns 1 to 16, so odd 1 opens column 17.
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->title(17), QStringLiteral("1"));
    // Walks the columns left to right and switches the expected colour at each listed start. Row
    // 11 is the selection row, which shows only the band.
    int colour = 1;
    for (int col = 1; col <= 33; ++col) {
        if (firstOfSecondColour.contains(col))
            colour = 2;
        if (firstOfFirstColour.contains(col))
            colour = 1;
        const int expected = colour == 1 ? frm->state().RedColor1 : frm->state().RedColor2;
        QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cellColor(col, 11), qc(expected));
    }
}

void tst_mainDistributionViews::blueGrid()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("BlueGrid"));
    // 16 blues plus the period column. The row count matches the red grid because both list the
    // same draws.
    QCOMPARE(grid->colCount(), 17);
    QCOMPARE(grid->rowCount(), control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->rowCount());
    QCOMPARE(grid->title(16), QStringLiteral("16"));
    QCOMPARE(grid->cells(1, 1), QStringLiteral("1"));
    // A drawn blue is shown on blue with white text, where a drawn red uses red with yellow.
    QCOMPARE(grid->cellColor(1, 1), qc(VclColor::clBlue));
    QCOMPARE(grid->cellFontColor(1, 1), qc(VclColor::clWhite));
    QCOMPARE(grid->cells(3, 10), QStringLiteral("3"));
    QCOMPARE(grid->cells(1, 2), QStringLiteral("1"));
    // Two zones: 1-8 and 9-16.
    QCOMPARE(grid->cellColor(8, 11), qc(frm->state().BlueColor1));
    QCOMPARE(grid->cellColor(9, 11), qc(frm->state().BlueColor2));
    // Blue 1 was drawn once and has average omission 0.0. Blue 16 was never drawn and missed all
    // ten draws.
    QCOMPARE(grid->cells(1, 12), QStringLiteral("1"));
    QCOMPARE(grid->cells(1, 14), QStringLiteral("0.0"));
    QCOMPARE(grid->cells(16, 12), QStringLiteral("0"));
    QCOMPARE(grid->cells(16, 13), QStringLiteral("10"));
    // Unchecking hides only blue omission values; blue 3, drawn at row 10, stays.
    control<QCheckBox>(frm, QStringLiteral("ck_fb_blueYLZ"))->setChecked(false);
    QCOMPARE(grid->cells(1, 2), QString());
    QCOMPARE(grid->cells(3, 10), QStringLiteral("3"));
}

void tst_mainDistributionViews::columnOrders_data()
{
    // order is the RadioG_1 button index. leading lists the expected numbers of columns 1 onward;
    // for 遗漏 and 次数 these follow from the ten-draw data.
    QTest::addColumn<int>("order");
    QTest::addColumn<QList<int>>("leading"); // the numbers of the first columns
    QTest::newRow("自然") << 0 << QList<int>{1, 2, 3};
    QTest::newRow("偶奇") << 1 << QList<int>{2, 4, 6};
    QTest::newRow("质合") << 2 << QList<int>{2, 3, 5};
    QTest::newRow("012路") << 3 << QList<int>{3, 6, 9};
    QTest::newRow("自定") << 4 << QList<int>{33, 32, 31};
    // The scheme below gives 20 and 33 from zone 1, then zone 2 from 21 on, because 20 is already
    // placed.
    QTest::newRow("方案") << 5 << QList<int>{20, 33, 21, 22};
    QTest::newRow("遗漏") << 6 << QList<int>{13};
    QTest::newRow("次数") << 7 << QList<int>{7};
}

void tst_mainDistributionViews::columnOrders()
{
    QFETCH(int, order);
    QFETCH(QList<int>, leading);
    auto frm = open();
    QVERIFY(frm);
    // The custom list is filled for every row, but only 自定 reads it: 33 down to 1.
    control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort"))->setText(reversedReds());
    ComAreaFilter scheme;
    scheme.Name = QStringLiteral("两段");
    scheme.aCount = 2;
    scheme.aNo[0] = QStringLiteral("20-33"); // a range text reads as the numbers 20 and 33
    // Zone 2 repeats 20, yet the order must still hold 33 distinct numbers. So a number already
    // placed from an earlier zone is not placed again.
    scheme.aNo[1] = QStringLiteral("20 21 22 23 24 25 26 27 28 29 30 31 32 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 "
                                   "17 18 19");
    // The test expects RedAreaScheme 0 to select 两段, the entry after the default-constructed first
    // one. With only that first entry, the scheme order is refused, as
    // schemeOrderWithoutSchemeKeepsTheGrid shows.
    frm->state().schemesForLoading().AreaSchemes = {ComAreaFilter(), scheme};
    frm->state().RedAreaScheme = 0;

    // The radio click alone rebuilds the grid. No dialog may appear, and the grid stays enabled.
    control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->button(order)->click();
    QVERIFY(m_dialogs.messages().isEmpty());
    QVERIFY(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->isEnabled());
    // RedColumnOrder[col] is the number shown in column col. The set checks that columns 1 to 33
    // form a permutation of 1 to 33 and that each title matches.
    std::set<int> numbers;
    for (int col = 1; col <= 33; ++col) {
        const int n = frm->state().RedColumnOrder[col];
        numbers.insert(n);
        QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->title(col), QString::number(n));
    }
    QCOMPARE(int(numbers.size()), 33);
    QCOMPARE(*numbers.begin(), 1);
    QCOMPARE(*numbers.rbegin(), 33);
    for (int k = 0; k < leading.size(); ++k)
        QCOMPARE(frm->state().RedColumnOrder[k + 1], leading.at(k));
    if (order == 5) {
        // The bands follow the scheme's zones: 20 and 33 in zone 1, the rest in zone 2.
        QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cellColor(1, 11), qc(frm->state().RedColor1));
        QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cellColor(2, 11), qc(frm->state().RedColor1));
        QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cellColor(3, 11), qc(frm->state().RedColor2));
        QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cellColor(33, 11), qc(frm->state().RedColor2));
    }
    // The cells follow their column's number: red 13 was drawn in the latest draw.
    const int col13 = int(std::find(frm->state().RedColumnOrder.begin(), frm->state().RedColumnOrder.end(), 13) -
                          frm->state().RedColumnOrder.begin());
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cells(col13, 10), QStringLiteral("13"));
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cellColor(col13, 10), qc(VclColor::clRed));
}

void tst_mainDistributionViews::customOrderWithADuplicateKeepsTheGrid()
{
    auto frm = open();
    QVERIFY(frm);
    // Even-odd is chosen first, so a refused custom order can be seen to keep 2 in column 1.
    control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->button(1)->click();
    const auto before = frm->state().RedColumnOrder;
    QStringList numbers;
    for (int n = 1; n <= 33; ++n)
        numbers << QString::number(n == 8 ? 7 : n);
    control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort"))->setText(numbers.join(QLatin1Char(',')));
    control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->button(4)->click();
    // The message names the number absent from the list, and the same text goes to the status
    // line.
    QCOMPARE(m_dialogs.messageTexts(), QStringList{QStringLiteral("自定义列表中未找到号码：8")});
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QCOMPARE(frm->statusText(), QStringLiteral("自定义列表中未找到号码：8"));
    // The grid is disabled while the edit stays usable, and RedColumnOrder keeps the even-odd
    // order.
    QVERIFY(!control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->isEnabled());
    QVERIFY(control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort"))->isEnabled());
    QCOMPARE(frm->state().RedColumnOrder, before);
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->title(1), QStringLiteral("2"));

    // Enter after correcting the list builds the grid.
    m_dialogs.clear();
    control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort"))->setText(reversedReds());
    // Return in the edit rebuilds the grid from the corrected list while 自定 stays chosen.
    QTest::keyClick(control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort")), Qt::Key_Return);
    QVERIFY(m_dialogs.messages().isEmpty());
    QVERIFY(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->isEnabled());
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->title(1), QStringLiteral("33"));
}

void tst_mainDistributionViews::customOrderTooShort()
{
    auto frm = open();
    QVERIFY(frm);
    // Three numbers instead of 33.
    control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort"))->setText(QStringLiteral("1 2 3"));
    control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->button(4)->click();
    QCOMPARE(m_dialogs.messageTexts(),
             QStringList{QStringLiteral("红球分布图的号码自定义排列功能要求列表中必须完整输入33个红球号码，请检查！")});
    // The status line carries a shorter text than the dialog.
    QCOMPARE(frm->statusText(), QStringLiteral("自定义列表中必须完整输入33个红球号码"));
    QVERIFY(!control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->isEnabled());
    // Natural order stays, with 1 in column 1.
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->title(1), QStringLiteral("1"));

    // An empty list: the focus goes to the edit and the one build warns as well.
    m_dialogs.clear();
    // Switching back to natural re-enables the grid before the empty-list case.
    control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->button(0)->click();
    QVERIFY(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->isEnabled());
    control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort"))->clear();
    control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->button(4)->click();
    // One click gives exactly one message and moves focus to the edit.
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(frm->focusWidget(), control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort")));
    // Enter in an empty edit does nothing.
    m_dialogs.clear();
    QTest::keyClick(control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort")), Qt::Key_Return);
    QVERIFY(m_dialogs.messages().isEmpty());
}

void tst_mainDistributionViews::schemeOrderWithoutSchemeKeepsTheGrid()
{
    auto frm = open();
    QVERIFY(frm);
    // Only a default-constructed entry, so no scheme holds all 33 numbers.
    frm->state().schemesForLoading().AreaSchemes = {ComAreaFilter()};
    // 012路 is chosen first, so the kept order starts with 3.
    control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->button(3)->click();
    control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->button(5)->click();
    QCOMPARE(m_dialogs.messageTexts(),
             QStringList{QStringLiteral("当前分区方案中未完整包含33个号码，不能用于红球分布图！")});
    QVERIFY(!control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->isEnabled());
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->title(1), QStringLiteral("3"));
    QCOMPARE(frm->state().RedColumnOrder[1], 3);
    // The kept order still finds the column of a picked number.
    page<DistributionPage>(frm)->MarkRedGridCell(
        1, 6, control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->rowCount() - 5);
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cells(2, 11), QStringLiteral("6"));
}

// The order 方案 keeps its scheme by name when the manager changed the schemes, and takes the first scheme when the
// name is gone; the grid is built again in what the list shows, also when the page is not shown, and in 自然 when
// the list shows no scheme that can order it. The status line says when the scheme is gone and what took its
// place, or that the scheme shown cannot order the grid.
void tst_mainDistributionViews::schemeOrderKeepsItsScheme_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<bool>("shownDuringLoad");
    QTest::addColumn<QString>("shown");  // what the scheme list shows
    QTest::addColumn<int>("order");      // of RadioG_1 afterwards
    QTest::addColumn<int>("first");      // the number of the grid's first column
    QTest::addColumn<QString>("status"); // empty: none about the order
    // Before: A, B and C, whose orders begin with 1, 2 and 3; B orders the grid.
    const QString a = redsFrom(1), b = redsFrom(2), c = redsFrom(3);
    const QString goneForA = QStringLiteral("红球分布图的方案『B』已不存在，已改为方案『A』");
    const QString goneForNatural = QStringLiteral("红球分布图的方案『B』已不存在，本次按自然排列显示");
    QTest::newRow("the one in use deleted")
        << QStringList{"A", "C"} << QStringList{a, c} << true << QStringLiteral("A") << 5 << 1 << goneForA;
    QTest::newRow("the one in use deleted, page not shown")
        << QStringList{"A", "C"} << QStringList{a, c} << false << QStringLiteral("A") << 5 << 1 << goneForA;
    QTest::newRow("another deleted") << QStringList{"B", "C"} << QStringList{b, c} << true << QStringLiteral("B") << 5
                                     << 2 << QString();
    QTest::newRow("moved") << QStringList{"C", "A", "B"} << QStringList{c, a, b} << true << QStringLiteral("B") << 5
                           << 2 << QString();
    QTest::newRow("its zones edited") << QStringList{"A", "B", "C"} << QStringList{a, redsFrom(33), c} << true
                                      << QStringLiteral("B") << 5 << 33 << QString();
    // 3 2 1 holds only three numbers, so B cannot order the grid. RadioG_1 falls back to 0, and
    // the status names the failure.
    QTest::newRow("its zones edited incomplete")
        << QStringList{"A", "B", "C"} << QStringList{a, QStringLiteral("3 2 1"), c} << true << QStringLiteral("B") << 0
        << 1 << QStringLiteral("红球分布图的方案排列无法生成，本次按自然排列显示");
    QTest::newRow("renamed") << QStringList{"A", "D", "C"} << QStringList{a, b, c} << true << QStringLiteral("A") << 5
                             << 1 << goneForA;
    // An empty file: the list shows nothing, RedAreaScheme becomes 0 and the order becomes
    // natural.
    QTest::newRow("all cleared") << QStringList() << QStringList() << true << QString() << 0 << 1 << goneForNatural;
    // B is gone and the first scheme A is incomplete. A is shown, but the grid falls back to
    // natural.
    QTest::newRow("the one in use deleted, the first incomplete")
        << QStringList{"A", "C"} << QStringList{QStringLiteral("3 2 1"), c} << true << QStringLiteral("A") << 0 << 1
        << goneForNatural;
    QTest::newRow("all cleared, page not shown")
        << QStringList() << QStringList() << false << QString() << 0 << 1 << goneForNatural;
}

void tst_mainDistributionViews::schemeOrderKeepsItsScheme()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, numbers);
    QFETCH(bool, shownDuringLoad);
    QFETCH(QString, shown);
    QFETCH(int, order);
    QFETCH(int, first);
    QFETCH(QString, status);
    const QString file = m_dir->filePath(SchemeLoading::AreasFile);
    // Writes three one-zone schemes with orders starting at 1, 2 and 3 before the window opens, so
    // the window loads them.
    QVERIFY(writeAreas(file, {"A", "B", "C"}, {redsFrom(1), redsFrom(2), redsFrom(3)}));
    auto frm = open();
    QVERIFY(frm);
    auto* tabs = control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"));
    QWidget* distribution = control<QWidget>(frm, QStringLiteral("TabS_Main2"));
    auto* orders = control<RadioGroup>(frm, QStringLiteral("RadioG_1"));
    auto* schemes = control<QComboBox>(frm, QStringLiteral("CB_redfb_Selfarea"));
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("RedGrid"));
    // The page is shown, 方案 is chosen and B (index 1) is picked, so column 1 shows 2.
    tabs->setCurrentWidget(distribution);
    orders->button(5)->click();
    choose(schemes, 1);
    QCOMPARE(grid->title(1), QStringLiteral("2"));

    // For the page-not-shown rows, the window is on tab 0 while the schemes reload.
    if (!shownDuringLoad)
        tabs->setCurrentIndex(0);
    QVERIFY(writeAreas(file, names, numbers));
    // Rereads the rewritten file into the window's scheme list and applies the outcome to the
    // order.
    frm->LoadAreaSchemes();
    tabs->setCurrentWidget(distribution);
    QCOMPARE(schemes->currentText(), shown);
    // indexOf gives -1 when the shown text is not among the names. std::max turns that into the
    // expected 0.
    QCOMPARE(frm->state().RedAreaScheme, std::max(int(names.indexOf(shown)), 0));
    QCOMPARE(orders->itemIndex(), order);
    QCOMPARE(grid->title(1), QString::number(first));
    QCOMPARE(frm->state().RedColumnOrder[1], first);
    QVERIFY(grid->isEnabled());
    // No dialog appears at any point; the outcome reaches only the status line.
    QVERIFY(m_dialogs.messages().isEmpty());
    // The scheme combo is hidden whenever the order falls back to natural.
    if (order != 5)
        QVERIFY(schemes->isHidden());
    if (status.isEmpty())
        QVERIFY2(!frm->statusText().contains(QStringLiteral("红球分布图")), qPrintable(frm->statusText()));
    else
        QCOMPARE(frm->statusText(), status);
    // A visit to another page before the user acts on this one leaves the note to be read.
    tabs->setCurrentIndex(0);
    tabs->setCurrentWidget(distribution);
    if (!status.isEmpty())
        QCOMPARE(frm->statusText(), status);

    // The next build keeps to it; the user's click on the page takes the note down.
    auto* omission = control<QCheckBox>(frm, QStringLiteral("CK_DisAppear"));
    // A real mouse click, not setChecked, counts as the user acting on the page. It toggles the
    // box and rebuilds the grid.
    QTest::mouseClick(omission, Qt::LeftButton, {}, QPoint(4, omission->height() / 2));
    QVERIFY(!omission->isChecked());
    // The rebuilt grid keeps the same first column.
    QCOMPARE(grid->title(1), QString::number(first));
    QVERIFY(m_dialogs.messages().isEmpty());
    QVERIFY2(!frm->statusText().contains(QStringLiteral("红球分布图")), qPrintable(frm->statusText()));
}

void tst_mainDistributionViews::orderChoiceShowsItsControls()
{
    auto frm = open();
    QVERIFY(frm);
    // Two placeholder items. RedAreaScheme 1 must select the second one when 方案 is chosen.
    control<QComboBox>(frm, QStringLiteral("CB_redfb_Selfarea"))->clear();
    control<QComboBox>(frm, QStringLiteral("CB_redfb_Selfarea"))->addItems({QStringLiteral("a"), QStringLiteral("b")});
    frm->state().RedAreaScheme = 1;
    control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->button(5)->click();
    QVERIFY(!control<QComboBox>(frm, QStringLiteral("CB_redfb_Selfarea"))->isHidden());
    QVERIFY(control<QComboBox>(frm, QStringLiteral("CB_redfb_Selfarea"))->isEnabled());
    // In 方案 the zone-count combo is disabled, because the bands follow the scheme's zones.
    QVERIFY(!control<QComboBox>(frm, QStringLiteral("CB_FB_Red"))->isEnabled());
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_redfb_Selfarea"))->currentIndex(), 1);
    QVERIFY(control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort"))->isHidden());

    // 自定 hides the scheme combo, re-enables the zone count and shows the order edit.
    control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->button(4)->click();
    QVERIFY(control<QComboBox>(frm, QStringLiteral("CB_redfb_Selfarea"))->isHidden());
    QVERIFY(control<QComboBox>(frm, QStringLiteral("CB_FB_Red"))->isEnabled());
    QVERIFY(!control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort"))->isHidden());
    QVERIFY(control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort"))->isEnabled());

    // Natural order both hides and disables the edit.
    control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->button(0)->click();
    QVERIFY(control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort"))->isHidden());
    QVERIFY(!control<QLineEdit>(frm, QStringLiteral("ed_redfb_SelfSort"))->isEnabled());
    QVERIFY(control<QComboBox>(frm, QStringLiteral("CB_FB_Red"))->isEnabled());
}

void tst_mainDistributionViews::nothingBuiltWhileStartingUp()
{
    auto frm = open();
    QVERIFY(frm);
    // While StartingUp is 1, an order click builds nothing, so natural order keeps 1 in column 1.
    frm->state().StartingUp = 1;
    control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->button(1)->click();
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->title(1), QStringLiteral("1"));
    // Once StartingUp is cleared, the next click builds: prime-composite starts with 2.
    frm->state().StartingUp = 0;
    control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->button(2)->click();
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->title(1), QStringLiteral("2"));
}

void tst_mainDistributionViews::selectionRowPicksAndUnpicksRed()
{
    auto frm = open();
    QVERIFY(frm);
    control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"))
        ->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main2")));
    // The page is shown and the window exposed so that clickCell hits laid-out cells.
    QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
    control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->button(1)->click(); // even-odd: red 13 stands in column 23
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("RedGrid"));
    // rowCount - 5 is the selection row: 11 with ten draws.
    const int row = grid->rowCount() - 5;
    QCOMPARE(grid->title(23), QStringLiteral("13"));

    // Clicking the selection row picks red 13. The cell shows the number on green in bold yellow,
    // and ball panel 13 turns red and bold.
    clickCell(grid, 23, row);
    QCOMPARE(grid->cells(23, row), QStringLiteral("13"));
    QCOMPARE(grid->cellColor(23, row), qc(VclColor::clGreen));
    QCOMPARE(grid->cellFontColor(23, row), qc(VclColor::clYellow));
    QVERIFY(grid->cellBold(23, row));
    QCOMPARE(control<BallPanel>(frm, QStringLiteral("RedBall%1").arg(13))->fontColor(), VclColor::clRed);
    QVERIFY(control<BallPanel>(frm, QStringLiteral("RedBall%1").arg(13))->isBold());

    // Unpicked: red 13 was drawn in the latest draw, so the cell takes the band of the draw row above that.
    clickCell(grid, 23, row);
    QCOMPARE(grid->cells(23, row), QString());
    QCOMPARE(grid->cellColor(23, row), grid->cellColor(23, 9));
    QCOMPARE(grid->cellColor(23, row), qc(frm->state().RedColor1));
    QCOMPARE(control<BallPanel>(frm, QStringLiteral("RedBall%1").arg(13))->fontColor(), VclColor::clWindowText);
    QVERIFY(!control<BallPanel>(frm, QStringLiteral("RedBall%1").arg(13))->isBold());

    // A pick survives a rebuild in another order.
    clickCell(grid, 1, row);
    QCOMPARE(control<BallPanel>(frm, QStringLiteral("RedBall%1").arg(2))->fontColor(), VclColor::clRed);
    control<RadioGroup>(frm, QStringLiteral("RadioG_1"))->button(0)->click();
    QCOMPARE(grid->cells(2, row), QStringLiteral("2"));
    QCOMPARE(grid->cellColor(2, row), qc(VclColor::clGreen));
    QCOMPARE(grid->cells(1, row), QString());
}

void tst_mainDistributionViews::selectionRowPicksAndUnpicksBlue()
{
    auto frm = open();
    QVERIFY(frm);
    control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"))
        ->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main8")));
    control<QTabWidget>(frm, QStringLiteral("PageCtrl_blue"))->setCurrentIndex(2);
    QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("BlueGrid"));
    const int row = grid->rowCount() - 5;
    // Picking blue 12 gives a green cell with white text and a bold blue ball panel. A second
    // click clears it back to BlueColor2, the band of zone 9 to 16.
    clickCell(grid, 12, row);
    QCOMPARE(grid->cells(12, row), QStringLiteral("12"));
    QCOMPARE(grid->cellColor(12, row), qc(VclColor::clGreen));
    QCOMPARE(grid->cellFontColor(12, row), qc(VclColor::clWhite));
    QCOMPARE(control<BallPanel>(frm, QStringLiteral("BlueBall%1").arg(12))->fontColor(), VclColor::clBlue);
    QVERIFY(control<BallPanel>(frm, QStringLiteral("BlueBall%1").arg(12))->isBold());
    clickCell(grid, 12, row);
    QCOMPARE(grid->cells(12, row), QString());
    QCOMPARE(grid->cellColor(12, row), qc(frm->state().BlueColor2));
    QCOMPARE(control<BallPanel>(frm, QStringLiteral("BlueBall%1").arg(12))->fontColor(), VclColor::clWindowText);
}

void tst_mainDistributionViews::clicksOutsideTheSelectionRowDoNothing()
{
    auto frm = open();
    QVERIFY(frm);
    control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"))
        ->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main2")));
    QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
    // Clicks a draw row (4), the first summary row (rowCount - 4) and the period column of the
    // selection row; none of them picks a ball.
    clickCell(control<ExtStringGrid>(frm, QStringLiteral("RedGrid")), 5, 4);
    clickCell(control<ExtStringGrid>(frm, QStringLiteral("RedGrid")), 5,
              control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->rowCount() - 4);
    clickCell(control<ExtStringGrid>(frm, QStringLiteral("RedGrid")), 0,
              control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->rowCount() - 5);
    for (int n = 1; n <= 33; ++n)
        QCOMPARE(control<BallPanel>(frm, QStringLiteral("RedBall%1").arg(n))->fontColor(), VclColor::clWindowText);
    // Row 4 still shows red 5's omission of 3.
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cells(5, 4), QStringLiteral("3"));

    // Marking asks for the selection row.
    page<DistributionPage>(frm)->MarkRedGridCell(1, 5, 4);
    page<DistributionPage>(frm)->MarkRedGridCell(
        1, 34, control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->rowCount() - 5);
    page<BluePage>(frm)->MarkBlueGridCell(1, 17,
                                          control<ExtStringGrid>(frm, QStringLiteral("BlueGrid"))->rowCount() - 5);
    // The cell keeps its band colour and its text.
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cellColor(5, 4), qc(frm->state().RedColor1));
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cells(5, 4), QStringLiteral("3"));
}

void tst_mainDistributionViews::ballPanelsMarkTheSelectionRows()
{
    auto frm = open();
    QVERIFY(frm);
    // Both grids have the same row count, so one selection-row index serves red and blue.
    const int row = control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->rowCount() - 5;
    // Clicking ball panel 7 marks red 7's selection cell. A second click on the same panel unmarks
    // it back to the band colour.
    QTest::mouseClick(control<BallPanel>(frm, QStringLiteral("RedBall%1").arg(7)), Qt::LeftButton);
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cells(7, row), QStringLiteral("7"));
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cellColor(7, row), qc(VclColor::clGreen));
    QTest::mouseClick(control<BallPanel>(frm, QStringLiteral("BlueBall%1").arg(4)), Qt::LeftButton);
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("BlueGrid"))->cells(4, row), QStringLiteral("4"));
    QTest::mouseClick(control<BallPanel>(frm, QStringLiteral("RedBall%1").arg(7)), Qt::LeftButton);
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cells(7, row), QString());
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cellColor(7, row), qc(frm->state().RedColor1));
}

void tst_mainDistributionViews::colourPanels()
{
    auto frm = open();
    QVERIFY(frm);
    // Default captions of the four colour panels.
    QCOMPARE(control<ClickLabel>(frm, QStringLiteral("PN_RedFB_Color1"))->text(), QStringLiteral("色一"));
    QCOMPARE(control<ClickLabel>(frm, QStringLiteral("PN_RedFB_Color2"))->text(), QStringLiteral("色二"));
    QCOMPARE(control<ClickLabel>(frm, QStringLiteral("PN_BlueFB_Color1"))->text(), QStringLiteral("颜色一"));
    QCOMPARE(control<ClickLabel>(frm, QStringLiteral("PN_BlueFB_Color2"))->text(), QStringLiteral("颜色二"));
    // The queued colour answers the next colour dialog. The click sets RedColor1, the label
    // background and the band of column 2.
    m_dialogs.enqueueColor(0x00FF00);
    QTest::mouseClick(control<ClickLabel>(frm, QStringLiteral("PN_RedFB_Color1")), Qt::LeftButton);
    QCOMPARE(frm->state().RedColor1, 0x00FF00);
    QCOMPARE(control<ClickLabel>(frm, QStringLiteral("PN_RedFB_Color1"))->palette().color(QPalette::Window),
             qc(0x00FF00));
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cellColor(2, 11), qc(0x00FF00));

    // Cancelled: nothing changes.
    const int before = frm->state().RedColor2;
    // With nothing queued, the request is still counted (two so far), and RedColor2 stays as it
    // was.
    QTest::mouseClick(control<ClickLabel>(frm, QStringLiteral("PN_RedFB_Color2")), Qt::LeftButton);
    QCOMPARE(m_dialogs.colorRequests(), 2);
    QCOMPARE(frm->state().RedColor2, before);

    m_dialogs.enqueueColor(0x0000FF);
    // BlueColor2 applies from column 9, the second of the default two blue zones, while column 8
    // keeps BlueColor1.
    QTest::mouseClick(control<ClickLabel>(frm, QStringLiteral("PN_BlueFB_Color2")), Qt::LeftButton);
    QCOMPARE(frm->state().BlueColor2, 0x0000FF);
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("BlueGrid"))->cellColor(9, 11), qc(0x0000FF));
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("BlueGrid"))->cellColor(8, 11), qc(frm->state().BlueColor1));
}

void tst_mainDistributionViews::zoneCountChange()
{
    auto frm = open();
    QVERIFY(frm);
    control<QComboBox>(frm, QStringLiteral("CB_FB_Blue"))->setCurrentIndex(2); // 4 zones: 1-4, 5-8, 9-12, 13-16
    // With four zones the colours alternate: columns 4 and 5 differ, 9 returns to colour 1 and 16
    // is colour 2.
    emit control<QComboBox>(frm, QStringLiteral("CB_FB_Blue"))->activated(2);
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("BlueGrid"))->cellColor(4, 11), qc(frm->state().BlueColor1));
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("BlueGrid"))->cellColor(5, 11), qc(frm->state().BlueColor2));
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("BlueGrid"))->cellColor(9, 11), qc(frm->state().BlueColor1));
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("BlueGrid"))->cellColor(16, 11), qc(frm->state().BlueColor2));
}

void tst_mainDistributionViews::wholeRealHistory()
{
    // The real history has more than 3000 draws. It gets its own directory, so the shared one is
    // left untouched.
    const std::vector<DrawRecord> draws = loadRealDraws();
    QVERIFY(draws.size() > 3000);
    TempAppDir dir(draws);
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    auto frm = openAnalysisWindow(dir, m_dialogs, m_launcher);
    QVERIFY(frm);
    const int n = int(draws.size());
    // n draws give n + 6 rows: row n is the last draw, n + 1 the selection row, n + 2 the counts
    // and n + 5 the current omissions.
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->rowCount(), n + 6);
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("BlueGrid"))->rowCount(), n + 6);
    // Element 0 of a draw record is its period number, which shows in column 0.
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cells(0, n), QString::number(draws.back()[0]));
    // The last OmissionTable entry is indexed by red number from 1 and must match the
    // current-omission row.
    const auto& last = frm->state().history().OmissionTable.back();
    int total = 0;
    for (int red = 1; red <= 33; ++red) {
        QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cells(red, n + 5),
                 QString::number(last[size_t(red)]));
        total += control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cells(red, n + 2).toInt();
    }
    // Each draw holds six reds, so the count row sums to 6 × n.
    QCOMPARE(total, 6 * n);
    // Elements 1 to 6 of the last record are its reds. In natural order each red sits in its own
    // column, coloured red on row n.
    for (int p = 1; p <= 6; ++p)
        QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cellColor(draws.back()[size_t(p)], n),
                 qc(VclColor::clRed));

    control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"))
        ->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main2")));
    QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
    // Picks and unpicks red 30 on selection row n + 1 with the full history loaded.
    clickCell(control<ExtStringGrid>(frm, QStringLiteral("RedGrid")), 30, n + 1);
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cells(30, n + 1), QStringLiteral("30"));
    QCOMPARE(control<BallPanel>(frm, QStringLiteral("RedBall%1").arg(30))->fontColor(), VclColor::clRed);
    clickCell(control<ExtStringGrid>(frm, QStringLiteral("RedGrid")), 30, n + 1);
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("RedGrid"))->cells(30, n + 1), QString());
    QCOMPARE(control<BallPanel>(frm, QStringLiteral("RedBall%1").arg(30))->fontColor(), VclColor::clWindowText);
}

// The test class is declared in this .cpp, so its moc output is included after it for Q_OBJECT.
TAVRIN_TEST_MAIN(tst_mainDistributionViews)
#include "tst_mainDistributionViews.moc"
