/*
 * Tests TDetailIntegerFrm, the detail window for an integer series. TDetailIntegerFrm::Open takes
 * a source of periods, values, a status text and a starting search text. The window searches the
 * typed trend sequence and fills the match table, the next-value bars and charts, the paged trend
 * curves, the distribution grid and, for text series, the text table. The window reads its
 * settings from YarvSet.ini in a temporary app folder and writes them back when it closes. init
 * deletes that file so each test starts from the defaults, and cleanup closes and deletes any
 * detail window left open. Other tests open the main analysis window and double-click its grids,
 * or export grids through the fake dialog service.
 */
#include "stats/ui/DetailInteger.h"

#include "analysis/ui/LinkPage.h"
#include "analysis/ui/NumberAnalysisPage.h"
#include "core/Constants.h"
#include "core/DrawRecord.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/RadioGroup.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/ProfileLookup.h"
#include "platform/TypedText.h"
#include "platform/VclColor.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/ExtStringGrid.h"
#include "stats/detail/detailSettings.h"
#include "stats/detail/integerSeries.h"
#include "stats/ui/OmissionDetail.h"
#include "tests/analysis/ui/analysisWindow.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"
#include "tests/support/ui/GridTooltip.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Five draws 2020001 … 2020005.
std::shared_ptr<const DrawHistoryData> fiveDraws()
{
    // The match table shows a period's draw from these: 2020005 prints as 01 03 05 07 09 11+04.
    const std::vector<DrawRecord> draws = {
        {2020001, 2, 10, 19, 22, 24, 32, 14}, {2020002, 1, 2, 3, 4, 5, 6, 1},  {2020003, 7, 8, 9, 10, 11, 12, 2},
        {2020004, 13, 14, 15, 16, 17, 18, 3}, {2020005, 1, 3, 5, 7, 9, 11, 4},
    };
    return std::make_shared<const DrawHistoryData>(DrawHistoryData::build(draws));
}

DetailIntegerSource source(const std::vector<int>& values, const QString& start)
{
    DetailIntegerSource s;
    // Periods run from 2020001, one per value, so a series of up to five values lines up with the
    // five draws.
    for (std::size_t i = 0; i < values.size(); ++i)
        s.series.Periods.push_back(2020001 + int(i));
    s.series.Values = values;
    // status becomes the window's first status text, and startText is the sequence the window
    // searches when it opens.
    s.status = QStringLiteral("测试列");
    s.startText = start;
    return s;
}

QString label(QWidget* frm, const char* name)
{
    return control<QLabel>(frm, QLatin1String(name))->text();
}

void doubleClickCell(ExtStringGrid* grid, int col, int row)
{
    grid->setCurrentCell(col, row);
    // visualRect is in viewport coordinates, so the clicks are sent to the viewport at the cell's
    // centre.
    const QModelIndex index = grid->model()->index(row, col);
    const QRect rect = grid->visualRect(index);
    // QVERIFY here only returns from this helper; the calling test goes on and fails at its own
    // checks.
    QVERIFY(rect.isValid());
    QWidget* target = grid->viewport();
    QTest::mouseClick(target, Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(target, Qt::LeftButton, {}, rect.center());
}

// The detail window the omission grids of the main window opened last.
TDetailIntegerFrm* openedOmissionDetail(const TMainFrm& frm)
{
    // findChild takes the first OmissionDetailWindows under the main window; detailIntegerFrm is
    // null when nothing was opened, which firstColumnOpensNothing relies on.
    return frm.findChild<OmissionDetailWindows*>()->detailIntegerFrm();
}

// The detail window the analysis grids of the main window opened last.
TDetailIntegerFrm* openedSeriesDetail(const TMainFrm& frm)
{
    return frm.findChild<SeriesDetailWindows*>()->detailIntegerFrm();
}

} // namespace

class tst_DetailInteger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void search_data();
    void search();
    void nextValuePagesFollowEverySearch();
    void missingSequenceIsReported();
    void parameterFallsBackToFive();
    void clearedBoxStaysEmptyWhileTyping_data();
    void clearedBoxStaysEmptyWhileTyping();
    void spaceRunsTheSearchDigitsDoNot();
    void curvePaging_data();
    void curvePaging();
    void unreadablePageSizeShowsTheLastPage_data();
    void unreadablePageSizeShowsTheLastPage();
    void barsByValueAndByCount();
    void averageStartsAtTheWindow();
    void freshSettingsGiveTheDefaults();
    void settingsRoundTrip();
    void narrowSavedBoundsAreIgnored();
    void failedSettingsWriteIsReportedAndTheWindowCloses();
    void typedTextsReadBack_data();
    void typedTextsReadBack();
    void longerValueKeptWhole();
    void settingsWithBrokenCharactersKeepTheFileValue();
    void distributionTabHiddenForAWideSpan();
    void redGridDoubleClickOpensTheOmissionDetail();
    void blueGridDoubleClickOpensTheOmissionDetail();
    void firstColumnOpensNothing();
    void omissionDetailFollowsANewHistory();
    void distributionGrid_data();
    void distributionGrid();
    void wideSeriesLosesTheOmissionBox();
    void colourPanelsRecolourTheGrid();
    void textTable();
    void longTextsShowWholeAsTooltips();
    void fixedCellClicksSelect();
    void gridExports_data();
    void gridExports();
    void analysisGridsOpenTheSeries();

private:
    TDetailIntegerFrm* open(const std::vector<int>& values, const QString& start)
    {
        // Each call opens a new top-level window, with no parent, over the shared app folder and
        // the five draws; cleanup finds it again among the top-level widgets.
        return TDetailIntegerFrm::Open(nullptr, m_dialogs, m_dir->path(), fiveDraws(), source(values, start));
    }
    QString iniPath() const { return m_dir->filePath(QStringLiteral("YarvSet.ini")); }

    TDetailIntegerFrm* openText(const QStringList& texts)
    {
        DetailIntegerSource s;
        for (int i = 0; i < texts.size(); ++i)
            s.series.Periods.push_back(2020001 + i);
        // Periods are filled first so CodeTextSeries can pair them with the texts; its result then
        // replaces the whole series.
        s.series = CodeTextSeries(s.series.Periods, texts);
        s.startText = QStringLiteral("0");
        return TDetailIntegerFrm::Open(nullptr, m_dialogs, m_dir->path(), fiveDraws(), s);
    }

    // Created once in initTestCase with ten draws; every window opened directly reads and writes
    // its ini there.
    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
};

void tst_DetailInteger::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>(tenDraws());
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
}

void tst_DetailInteger::init()
{
    // The path is removed both as a file and as a folder, whichever form a test left behind, so
    // the next window opens with the defaults.
    QFile::remove(iniPath());
    QDir(iniPath()).removeRecursively();
    m_dialogs.clear();
}

void tst_DetailInteger::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<TDetailIntegerFrm*>(w))
            w->close();
    }
    // Closed windows are freed by their deferred deletes here, so the next test starts with no
    // detail window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_DetailInteger::search_data()
{
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<int>("matches");
    QTest::addColumn<int>("odd");
    QTest::addColumn<QString>("lastNextDraw");
    QTest::addColumn<QString>("lastNextValue");
    QTest::addColumn<bool>("pagesEnabled");
    QTest::addColumn<QString>("firstBefore");
    QTest::addColumn<QString>("nextValue");

    // 3 5 3 5 3 over the draws 2020001 … 2020005.
    QTest::newRow("3 5: two matches") << "3 5" << 2 << 2 << "01 03 05 07 09 11+04"
                                      << "3" << true << "---"
                                      << "3";
    // 3 occurs at points 1, 3 and 5. The last match has no point after it, so it shows --- and -1,
    // and the two closed matches are both followed by 5.
    QTest::newRow("3: open match at the end") << "3" << 3 << 2 << "---"
                                              << "-1" << true << "---"
                                              << "5";
    // A sequence longer than the series matches nothing: the table keeps one empty data row and
    // the next-value pages are disabled.
    QTest::newRow("longer than the series") << "3 5 3 5 3 5" << 0 << 0 << ""
                                            << "" << false << ""
                                            << "";
}

void tst_DetailInteger::search()
{
    QFETCH(QString, sequence);
    QFETCH(int, matches);
    QFETCH(int, odd);
    QFETCH(QString, lastNextDraw);
    QFETCH(QString, lastNextValue);
    QFETCH(bool, pagesEnabled);
    QFETCH(QString, firstBefore);
    QFETCH(QString, nextValue);

    TDetailIntegerFrm* frm = open({3, 5, 3, 5, 3}, sequence);
    QCOMPARE(frm->windowTitle(), QStringLiteral("详细分析"));
    QCOMPARE(frm->statusText(0), QStringLiteral("测试列"));
    QCOMPARE(label(frm, "LB_NextAll"), QString::number(matches));
    QCOMPARE(label(frm, "LB_NextO"), QString::number(odd));
    auto* table = control<ExtStringGrid>(frm, QStringLiteral("ExtStringGrid1"));
    // The column titles are the search text, then three groups of period, draw and value, so
    // columns 8 and 9 hold the draw and value after the match.
    QCOMPARE(table->colCount(), 10);
    // One data row per match plus the title row, and still one data row when nothing matches.
    QCOMPARE(table->rowCount(), std::max(matches, 1) + 1);
    const int last = table->rowCount() - 1;
    QCOMPARE(table->cells(8, last), lastNextDraw);
    QCOMPARE(table->cells(9, last), lastNextValue);
    QCOMPARE(table->cells(1, 1), firstBefore);
    // The last match row is made current after each search.
    QCOMPARE(table->currentRow(), last);
    QCOMPARE(control<QTabWidget>(frm, QStringLiteral("PageControl2"))->isEnabled(), pagesEnabled);
    if (matches == 0) {
        QCOMPARE(label(frm, "LB_NextMin"), QStringLiteral("0"));
        QCOMPARE(label(frm, "LB_NextMax"), QStringLiteral("0"));
        QVERIFY(control<ChartView>(frm, QStringLiteral("CT_4"))->data().series[0].points.empty());
    } else {
        // The next-value bars are those of this search: one value followed both closed matches.
        const auto& bars = control<ChartView>(frm, QStringLiteral("CT_4"))->data().series[0].points;
        QCOMPARE(bars.size(), std::size_t(1));
        QCOMPARE(bars[0].label, nextValue);
        QCOMPARE(bars[0].y, 2.0);
    }
    // The distribution tab shows, the text table does not.
    auto* pages = control<QTabWidget>(frm, QStringLiteral("PageControl1"));
    // Tab 2 is the distribution page, shown for this narrow span; tab 4 is the text table, hidden
    // for a number series.
    QVERIFY(pages->isTabVisible(2));
    QVERIFY(!pages->isTabVisible(4));
}

void tst_DetailInteger::nextValuePagesFollowEverySearch()
{
    TDetailIntegerFrm* frm = open({3, 5, 3, 5, 3}, QStringLiteral("3 5"));
    auto* edit = control<QLineEdit>(frm, QStringLiteral("edit1"));
    auto* bars = control<ChartView>(frm, QStringLiteral("CT_4"));
    auto* pages = control<QTabWidget>(frm, QStringLiteral("PageControl2"));
    // The window opens already searched for its start text, so the bars for 3 5 are present before
    // any click.
    QCOMPARE(bars->data().series[0].points.size(), std::size_t(1));
    QCOMPARE(bars->data().series[0].points[0].label, QStringLiteral("3"));
    edit->setText(QStringLiteral("5"));
    frm->BitBtn1Click();
    QCOMPARE(bars->data().series[0].points.size(), std::size_t(1));
    QCOMPARE(bars->data().series[0].points[0].label, QStringLiteral("3"));
    // 5 occurs at points 2 and 4 and is followed by 3 both times: one bar of height 2.
    QCOMPARE(bars->data().series[0].points[0].y, 2.0);
    // Only the open match at the end: the table page, the pages locked.
    edit->setText(QStringLiteral("5 3 5 3"));
    pages->setCurrentIndex(2);
    frm->BitBtn1Click();
    // The only match is open, so the window returns to page 0 and locks the next-value pages.
    QCOMPARE(pages->currentIndex(), 0);
    QVERIFY(!pages->isEnabled());
    QCOMPARE(label(frm, "LB_NextAll"), QStringLiteral("1"));
    // With no closed match there is no next value, so the maximum reads 0.
    QCOMPARE(label(frm, "LB_NextMax"), QStringLiteral("0"));
    // No match: every next-value chart emptied.
    edit->setText(QStringLiteral("7"));
    frm->BitBtn1Click();
    QVERIFY(bars->data().series[0].points.empty());
    QVERIFY(control<ChartView>(frm, QStringLiteral("CT_2"))->data().series[0].points.empty());
    QVERIFY(control<ChartView>(frm, QStringLiteral("CT_2A"))->data().series[0].points.empty());
    QVERIFY(!pages->isEnabled());
}

void tst_DetailInteger::parameterFallsBackToFive()
{
    TDetailIntegerFrm* frm = open({3, 6, 7, 12}, QStringLiteral("3"));
    // Item 6 of RG_1 selects the transform that enables CB_YS1.
    control<RadioGroup>(frm, QStringLiteral("RG_1"))->setItemIndex(6);
    auto* divisor = control<QComboBox>(frm, QStringLiteral("CB_YS1"));
    divisor->lineEdit()->clear();
    QTest::keyClicks(divisor->lineEdit(), QStringLiteral("0"));
    const auto derived = [frm] {
        QStringList values;
        for (const Chart::Point& p : control<ChartView>(frm, QStringLiteral("CT_1A"))->data().series[0].points)
            values << QString::number(p.y);
        return values.join(QLatin1Char(' '));
    };
    // While the user types the box keeps the text; the curve is drawn with 5.
    QCOMPARE(divisor->currentText(), QStringLiteral("0"));
    // The curve is drawn with divisor 5: 3 6 7 12 mod 5 gives 3 1 2 2.
    QCOMPARE(derived(), QStringLiteral("3 1 2 2"));
    // Left with it, the box shows the 5 it was drawn with.
    emit divisor->lineEdit()->editingFinished();
    QCOMPARE(divisor->currentText(), QStringLiteral("5"));
    QCOMPARE(derived(), QStringLiteral("3 1 2 2"));
}

void tst_DetailInteger::clearedBoxStaysEmptyWhileTyping_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("choices"); // the transform choice that enables the box, or none
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<bool>("negative"); // whether the box's range has negatives (a page, a zone count has none)
    // The fallback is what an emptied box shows once it is left: 15 for the count boxes, 5 for the
    // parameters and 30 for the period boxes.
    QTest::newRow("个数") << "CB_QS3"
                          << "" << 0 << "15" << false;
    QTest::newRow("下期个数") << "CB_QS4"
                              << "" << 0 << "15" << false;
    QTest::newRow("连续") << "CB_lx1"
                          << "RG_1" << 4 << "5" << true;
    QTest::newRow("大小") << "CB_DX1"
                          << "RG_1" << 5 << "5" << true;
    QTest::newRow("余数") << "CB_YS1"
                          << "RG_1" << 6 << "5" << true;
    QTest::newRow("区间") << "CB_QJ1"
                          << "RG_1" << 7 << "5" << false;
    QTest::newRow("下期连续") << "CB_LX2"
                              << "RG_2" << 4 << "5" << true;
    QTest::newRow("下期大小") << "CB_DX2"
                              << "RG_2" << 5 << "5" << true;
    QTest::newRow("下期余数") << "CB_YS2"
                              << "RG_2" << 6 << "5" << true;
    QTest::newRow("下期区间") << "CB_QJ2"
                              << "RG_2" << 7 << "5" << false;
    QTest::newRow("期数") << "CB_QS1"
                          << "" << 0 << "30" << false;
    QTest::newRow("下期期数") << "CB_QS2"
                              << "" << 0 << "30" << false;
}

// Select all, BackSpace, then a number: the box shows what was typed; a box left empty gets its fallback back.
void tst_DetailInteger::clearedBoxStaysEmptyWhileTyping()
{
    QFETCH(QString, box);
    QFETCH(QString, choices);
    QFETCH(int, choice);
    QFETCH(QString, fallback);
    QFETCH(bool, negative);
    TDetailIntegerFrm* frm = open({3, 5, 3, 5, 3, 6, 3, 5, 1, 2, 4, 7, 8, 9, 10, 11, 12, 3, 5}, QStringLiteral("3 5"));
    // Parameter boxes only take input once their transform is chosen; the count and period boxes
    // need no choice.
    if (!choices.isEmpty())
        control<RadioGroup>(frm, choices)->setItemIndex(choice);
    auto* edit = control<QComboBox>(frm, box)->lineEdit();
    QVERIFY(edit->isEnabled());
    // Typed as the user types, into the active window: a list box completes a typed "5" to its item "50" there.
    frm->show();
    frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm));
    edit->setFocus();
    // After BackSpace the box must stay empty rather than refill with its fallback, and after
    // typing it must hold exactly the keys typed, not a completion.
    const auto retype = [edit](const QString& typed) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString());
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);
    };
    // -1 is typed only where the box's range allows negatives; elsewhere 10.
    for (const QString& typed :
         {QStringLiteral("40"), negative ? QStringLiteral("-1") : QStringLiteral("10"), QStringLiteral("5"),
          QStringLiteral("1"), QStringLiteral("4")}) {
        retype(typed);
        // A QCOMPARE inside the lambda returns only from the lambda, so the loop checks for a
        // failure and stops itself.
        if (QTest::currentTestFailed())
            return;
    }
    // A box left holding a number keeps it as typed.
    emit edit->editingFinished();
    QCOMPARE(edit->text(), QStringLiteral("4"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString());
    emit edit->editingFinished();
    QCOMPARE(edit->text(), fallback);
}

void tst_DetailInteger::missingSequenceIsReported()
{
    TDetailIntegerFrm* frm = open({3, 5, 3, 5, 3}, QStringLiteral("3 5"));
    QCOMPARE(label(frm, "LB_NextAll"), QStringLiteral("2"));
    // A text with no digit holds no sequence: the search warns and cuts the table back to one
    // empty row.
    control<QLineEdit>(frm, QStringLiteral("edit1"))->setText(QStringLiteral(" - "));
    frm->BitBtn1Click();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("请输入要分析的走势!"));
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    auto* table = control<ExtStringGrid>(frm, QStringLiteral("ExtStringGrid1"));
    QCOMPARE(table->rowCount(), 2);
    QVERIFY(table->cells(0, 1).isEmpty());
    // The labels keep the last search.
    QCOMPARE(label(frm, "LB_NextAll"), QStringLiteral("2"));
    // The next values from the earlier search are gone, although the labels still show it.
    QVERIFY(frm->nextValues().empty());
}

void tst_DetailInteger::spaceRunsTheSearchDigitsDoNot()
{
    // The start text 9 matches nothing, so the count begins at 0.
    TDetailIntegerFrm* frm = open({3, 5, 3, 5, 3}, QStringLiteral("9"));
    QCOMPARE(label(frm, "LB_NextAll"), QStringLiteral("0"));
    auto* edit = control<QLineEdit>(frm, QStringLiteral("edit1"));
    edit->clear();
    edit->setFocus();
    // Digits alone do not search: after typing 35 the count is still 0.
    QTest::keyClicks(edit, QStringLiteral("35"));
    QCOMPARE(label(frm, "LB_NextAll"), QStringLiteral("0"));
    edit->setText(QStringLiteral("3"));
    edit->end(false);
    // A space at the end is inserted and then runs the search on "3 ", which matches three times;
    // afterwards the cursor sits at the start.
    QTest::keyClick(edit, Qt::Key_Space);
    QCOMPARE(edit->text(), QStringLiteral("3 "));
    QCOMPARE(label(frm, "LB_NextAll"), QStringLiteral("3"));
    QCOMPARE(edit->cursorPosition(), 0);
    // Enter runs it too.
    edit->setText(QStringLiteral("3 5"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(label(frm, "LB_NextAll"), QStringLiteral("2"));
}

void tst_DetailInteger::curvePaging_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("pageSize");
    QTest::addColumn<bool>("scroll");
    QTest::addColumn<int>("trackMax");
    QTest::addColumn<double>("axisMin");
    QTest::addColumn<double>("axisMax");

    // Page size 0 shows all 40 points on one page, with no scroll bar.
    QTest::newRow("page 0 shows all") << 40 << "0" << false << 0 << 1.0 << 40.0;
    QTest::newRow("31 points, page 30") << 31 << "30" << false << 0 << 1.0 << 31.0;
    // 32 points with page 30: the trackbar runs 1..32 − 30 + 1 = 3 and starts at 3, the last page,
    // whose axis spans 3..32.
    QTest::newRow("32 points, page 30") << 32 << "30" << true << 3 << 3.0 << 32.0;
}

void tst_DetailInteger::curvePaging()
{
    QFETCH(int, points);
    QFETCH(QString, pageSize);
    QFETCH(bool, scroll);
    QFETCH(int, trackMax);
    QFETCH(double, axisMin);
    QFETCH(double, axisMax);

    IniFile ini(iniPath());
    // The page size is stored under Next/SelfLineQS before the window opens, so the window reads
    // it at open.
    ini.writeString(QStringLiteral("Next"), QStringLiteral("SelfLineQS"), pageSize);
    QVERIFY(ini.save());
    std::vector<int> values;
    for (int i = 0; i < points; ++i)
        values.push_back(i % 7);
    TDetailIntegerFrm* frm = open(values, QStringLiteral("1"));
    // The restored page size moves the trackbar by its own rule; the drawing sets it as below.
    frm->DrawTrendCurves();
    // isVisibleTo tells whether the scroll panel would show, since the window itself is not shown
    // here.
    QCOMPARE(control<QWidget>(frm, QStringLiteral("PN_bar1"))->isVisibleTo(frm), scroll);
    auto* track = control<QSlider>(frm, QStringLiteral("TB_1"));
    if (scroll) {
        QCOMPARE(track->minimum(), 1);
        QCOMPARE(track->maximum(), trackMax);
        QCOMPARE(track->value(), trackMax);
    }
    // The curve and its derived curve share the same fixed bottom axis.
    for (const char* name : {"CT_1", "CT_1A"}) {
        const Chart::Axis& axis = control<ChartView>(frm, QLatin1String(name))->data().bottomAxis;
        QVERIFY(!axis.automatic);
        QCOMPARE(axis.min, axisMin);
        QCOMPARE(axis.max, axisMax);
    }
    // Every point stays in the series; paging only narrows the axis.
    QCOMPARE(control<ChartView>(frm, QStringLiteral("CT_1"))->data().series[0].points.size(), std::size_t(points));
}

void tst_DetailInteger::unreadablePageSizeShowsTheLastPage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("held");   // what the box takes of it
    QTest::addColumn<QString>("notice"); // on the status line, for the key it did not take
    const QString field = QStringLiteral("走势曲线图的期数");
    // Page sizes range over 0..2147483647, the largest 32-bit int.
    const TypedText::NumberRange pages{0, 2147483647};
    QTest::newRow("emptied") << "" << "" << QString();
    // A letter leaves no number, so the box refuses the key and the status line names the field
    // and its range.
    QTest::newRow("no number") << "x" << "" << TypedText::numberNotTakenMessage(field, pages, u"x");
    // The page of its first nine digits shows every point; the digit past an Integer is not taken.
    QTest::newRow("past an Integer") << "99999999999" << "999999999"
                                     << TypedText::numberNotTakenMessage(field, pages, u"9999999999");
}

// While 期数 holds no number the curves show the fallback's page of 30 from the last point, as the trackbar says,
// and the box keeps what is typed until it is left. A key that would leave it no number of its range is not taken,
// and the status line says so: the box never holds what it would replace by the fallback once left.
void tst_DetailInteger::unreadablePageSizeShowsTheLastPage()
{
    QFETCH(QString, typed);
    QFETCH(QString, held);
    QFETCH(QString, notice);
    std::vector<int> values;
    for (int i = 0; i < 40; ++i)
        values.push_back(i % 7);
    TDetailIntegerFrm* frm = open(values, QStringLiteral("1"));
    frm->DrawTrendCurves();
    auto* edit = control<QComboBox>(frm, QStringLiteral("CB_QS1"))->lineEdit();
    frm->show();
    frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // The status line is cleared after BackSpace, so only notices caused by the typed keys remain.
    frm->setStatusText(0, QString());
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), held);
    QCOMPARE(frm->statusText(0), notice);
    // Refusals go to the status line and never to a dialog.
    QVERIFY(m_dialogs.messages().isEmpty());
    auto* track = control<QSlider>(frm, QStringLiteral("TB_1"));
    // An empty box falls back to 30 for drawing, so 40 points start at 40 − 30 + 1 = 11; nine 9s
    // make a page far larger than 40, so every point shows from 1.
    const double first = held.isEmpty() ? 11.0 : 1.0;
    if (held.isEmpty()) {
        QCOMPARE(track->maximum(), 11);
        QCOMPARE(track->value(), 11);
    }
    for (const char* name : {"CT_1", "CT_1A"}) {
        const Chart::Axis& axis = control<ChartView>(frm, QLatin1String(name))->data().bottomAxis;
        QCOMPARE(axis.min, first);
        QCOMPARE(axis.max, 40.0);
    }
    emit edit->editingFinished();
    // Once left, an empty box takes 30, while a number stays as it is.
    QCOMPARE(edit->text(), held.isEmpty() ? QStringLiteral("30") : held);
    QCOMPARE(control<ChartView>(frm, QStringLiteral("CT_1"))->data().bottomAxis.max, 40.0);
}

void tst_DetailInteger::barsByValueAndByCount()
{
    TDetailIntegerFrm* frm = open({1, 1, 4}, QStringLiteral("1"));
    auto* chart = control<ChartView>(frm, QStringLiteral("CT_3"));
    auto labels = [chart] {
        QStringList texts;
        for (const Chart::Point& p : chart->data().series[0].points)
            texts << p.label + QLatin1Char(':') + QString::number(p.y);
        return texts.join(QLatin1Char(' '));
    };
    // One bar per value from min to max: 1 occurs twice, 2 and 3 never, 4 once.
    QCOMPARE(labels(), QStringLiteral("1:2 2:0 3:0 4:1"));
    control<RadioGroup>(frm, QStringLiteral("RG_3"))->setItemIndex(1);
    // Ordered by count, 1 with its two comes first and all four bars remain.
    QCOMPARE(labels().left(3), QStringLiteral("1:2"));
    QCOMPARE(chart->data().series[0].points.size(), std::size_t(4));
}

void tst_DetailInteger::averageStartsAtTheWindow()
{
    std::vector<int> values;
    for (int i = 0; i < 40; ++i)
        values.push_back(i);
    TDetailIntegerFrm* frm = open(values, QStringLiteral("1"));
    // 40 points, page 30: the last page shows 11 … 40.
    control<QCheckBox>(frm, QStringLiteral("ck_avg1"))->setChecked(true);
    const Chart::Series& average = control<ChartView>(frm, QStringLiteral("CT_1"))->data().series[1];
    QVERIFY(average.active);
    QCOMPARE(average.points.front().x, 11.0);
    // The average starts at the first shown point: at x = 11 it covers only the value 10 there,
    // not the mean 5 of 0..10.
    QCOMPARE(average.points.front().y, 10.0);
    QCOMPARE(average.points.back().x, 40.0);
    control<QCheckBox>(frm, QStringLiteral("ck_avg1"))->setChecked(false);
    // Unchecking deactivates the average series but keeps it in the chart.
    QVERIFY(!control<ChartView>(frm, QStringLiteral("CT_1"))->data().series[1].active);
}

void tst_DetailInteger::freshSettingsGiveTheDefaults()
{
    TDetailIntegerFrm* frm = open({3, 5, 3, 5, 3}, QStringLiteral("3"));
    // Defaults when no ini exists, which init ensures.
    const std::pair<const char*, const char*> texts[] = {
        {"CB_lx1", "1"}, {"CB_DX1", "10"}, {"CB_YS1", "5"},  {"CB_QJ1", "3"},  {"CB_LX2", "1"},  {"CB_DX2", "10"},
        {"CB_YS2", "5"}, {"CB_QJ2", "3"},  {"CB_QS1", "30"}, {"CB_QS2", "30"}, {"CB_QS3", "30"}, {"CB_QS4", "30"},
    };
    for (auto [name, text] : texts)
        QCOMPARE(control<QComboBox>(frm, QLatin1String(name))->currentText(), QLatin1String(text));
    QVERIFY(!control<QCheckBox>(frm, QStringLiteral("ck_Y1"))->isChecked());
    QVERIFY(!control<QCheckBox>(frm, QStringLiteral("ck_3D3"))->isChecked());
    QCOMPARE(control<RadioGroup>(frm, QStringLiteral("RG_1"))->itemIndex(), 0);
    // CB_lx1 belongs to item 4 of RG_1, so with item 0 it is disabled.
    QVERIFY(!control<QComboBox>(frm, QStringLiteral("CB_lx1"))->isEnabled());
    QCOMPARE(control<QTabWidget>(frm, QStringLiteral("PageControl1"))->currentIndex(), 0);
    QPointer<TDetailIntegerFrm> window(frm);
    frm->close();
    // Running the deferred deletes frees the closed window; its settings were written while it
    // closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    IniFile ini(iniPath());
    QCOMPARE(ini.readString(QStringLiteral("Next"), QStringLiteral("SelfColor1")), QStringLiteral("$00C9FEEA"));
    QCOMPARE(ini.readString(QStringLiteral("Next"), QStringLiteral("SelfColor2")), QStringLiteral("$00F2FDDF"));
    QCOMPARE(ini.readString(QStringLiteral("Next"), QStringLiteral("SelfLX")), QStringLiteral("1"));
}

void tst_DetailInteger::settingsRoundTrip()
{
    {
        IniFile ini(iniPath());
        // A key in another section, written first, must survive the window's save.
        ini.writeString(QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("kept"));
        QVERIFY(ini.save());
    }
    TDetailIntegerFrm* frm = open({3, 5, 3, 5, 3, 7, 1}, QStringLiteral("3"));
    control<RadioGroup>(frm, QStringLiteral("RG_1"))->setItemIndex(6);
    QVERIFY(control<QComboBox>(frm, QStringLiteral("CB_YS1"))->isEnabled());
    control<QComboBox>(frm, QStringLiteral("CB_YS1"))->setEditText(QStringLiteral("4"));
    control<QComboBox>(frm, QStringLiteral("CB_QS2"))->setEditText(QStringLiteral("20"));
    control<QLineEdit>(frm, QStringLiteral("ED_ZD2"))->setText(QStringLiteral("1 3"));
    control<QCheckBox>(frm, QStringLiteral("ck_avg2"))->setChecked(true);
    control<QCheckBox>(frm, QStringLiteral("ck_Timers4"))->setChecked(true);
    control<RadioGroup>(frm, QStringLiteral("RG_4"))->setItemIndex(1);
    control<QTabWidget>(frm, QStringLiteral("PageControl1"))->setCurrentIndex(3);
    control<QTabWidget>(frm, QStringLiteral("PageControl2"))->setCurrentIndex(2);
    frm->setGeometry(150, 120, 760, 520);
    const QRect bounds = frm->geometry();
    frm->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    IniFile ini(iniPath());
    QCOMPARE(ini.readString(QStringLiteral("Other"), QStringLiteral("Key")), QStringLiteral("kept"));
    // The window writes its full set of 32 keys under Next, changed or not, and its size under
    // MyPos.
    QCOMPARE(ini.keys(QStringLiteral("Next")).size(), 32);
    QCOMPARE(ini.readInteger(QStringLiteral("MyPos"), QStringLiteral("width"), 0), bounds.width());

    // The reopened window must restore each control from the saved file.
    TDetailIntegerFrm* again = open({3, 5, 3, 5, 3, 7, 1}, QStringLiteral("3"));
    QCOMPARE(control<RadioGroup>(again, QStringLiteral("RG_1"))->itemIndex(), 6);
    QCOMPARE(control<QComboBox>(again, QStringLiteral("CB_YS1"))->currentText(), QStringLiteral("4"));
    QVERIFY(control<QComboBox>(again, QStringLiteral("CB_YS1"))->isEnabled());
    QCOMPARE(control<QComboBox>(again, QStringLiteral("CB_QS2"))->currentText(), QStringLiteral("20"));
    QCOMPARE(control<QLineEdit>(again, QStringLiteral("ED_ZD2"))->text(), QStringLiteral("1 3"));
    QVERIFY(control<QCheckBox>(again, QStringLiteral("ck_avg2"))->isChecked());
    QVERIFY(control<QCheckBox>(again, QStringLiteral("ck_Timers4"))->isChecked());
    QCOMPARE(control<RadioGroup>(again, QStringLiteral("RG_4"))->itemIndex(), 1);
    QCOMPARE(control<QTabWidget>(again, QStringLiteral("PageControl1"))->currentIndex(), 3);
    QCOMPARE(control<QTabWidget>(again, QStringLiteral("PageControl2"))->currentIndex(), 2);
    // Only the size is checked when the window opens again.
    QCOMPARE(again->geometry().size(), bounds.size());
}

void tst_DetailInteger::narrowSavedBoundsAreIgnored()
{
    IniFile ini(iniPath());
    // A saved width of 100 is too narrow, so the saved bounds are dropped, the height of 900
    // included.
    ini.writeInteger(QStringLiteral("MyPos"), QStringLiteral("Top"), 50);
    ini.writeInteger(QStringLiteral("MyPos"), QStringLiteral("Left"), 60);
    ini.writeInteger(QStringLiteral("MyPos"), QStringLiteral("width"), 100);
    ini.writeInteger(QStringLiteral("MyPos"), QStringLiteral("Height"), 900);
    QVERIFY(ini.save());
    TDetailIntegerFrm* frm = open({3, 5}, QStringLiteral("3"));
    QVERIFY(frm->width() != 100);
    QVERIFY(frm->height() != 900);
}

void tst_DetailInteger::failedSettingsWriteIsReportedAndTheWindowCloses()
{
    // A link into a folder that is not there cannot be written.
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("gone/YarvSet.ini")), iniPath()));
    QPointer<TDetailIntegerFrm> frm = open({3, 5, 3}, QStringLiteral("3"));
    QVERIFY(frm->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(frm.isNull());
    // Exactly one message, naming the reason and the path; the window still closes.
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("文件无法写入（所在的文件夹不存在）：") + iniPath());
}

void tst_DetailInteger::typedTextsReadBack_data()
{
    QTest::addColumn<QString>("edit"); // a QLineEdit, or a QComboBox, which takes the keys itself
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("held"); // null: the paste is cut where a value ends
    QTest::addColumn<QString>("note"); // what the status line says of a cut
    QTest::addColumn<QString>("refused"); // the notice of a box of one number that takes none of the paste
    QString values;
    // Values 1000..1499, each four digits and a space: 500 values and 2500 characters.
    for (int v = 1000; v < 1500; ++v)
        values += QString::number(v) + u' ';
    // The cut note names the field and a limit of 2047 bytes.
    const auto cut = [](const QString& field) { return TypedText::CutListText.arg(field).arg(2047); };
    QTest::newRow("500 values into the listed numbers")
        << "ED_ZD2" << values.trimmed() << QString() << cut(QStringLiteral("下期走势曲线的指定")) << QString();
    // 300 values take 300 × 5 − 1 = 1499 characters and fit whole, with no note.
    QTest::newRow("300 values fit") << "ED_ZD2" << values.left(1499) << values.left(1499) << QString() << QString();
    // Full-width characters take two bytes each in GBK, so the cut comes after fewer characters.
    QTest::newRow("listed numbers, two-byte") << "ed_zd1" << QStringLiteral("１２，").repeated(1000) << QString()
                                              << cut(QStringLiteral("走势曲线图的指定")) << QString();
    // The line ends of a pasted column become single spaces, and the one at the end is dropped.
    QTest::newRow("listed numbers, a column")
        << "ed_zd1" << QStringLiteral("1\r\n5\r\n9\r\n") << "1 5 9" << QString() << QString();
    // A box of one number takes no list, nor a number past its range, and names its range.
    const TypedText::NumberRange pages{0, 2147483647};
    const TypedText::NumberRange integers{-2147483648LL, 2147483647};
    // A box of one number refuses a list whole: it stays empty and a message names its range.
    QTest::newRow("500 values into the curves' draw count")
        << "CB_QS1" << values.trimmed() << "" << QString()
        << TypedText::numberNotTakenMessage(QStringLiteral("走势曲线图的期数"), pages, values.trimmed());
    // A single cell copied with its line end pastes as just its number.
    QTest::newRow("a cell with its line end into the bars' draw count")
        << "CB_QS4" << QStringLiteral("40\r\n") << "40" << QString() << QString();
    // 3000 sevens are far beyond a signed 32-bit int, so nothing is taken.
    QTest::newRow("a parameter, one value too long")
        << "CB_LX2" << QStringLiteral("7").repeated(3000) << "" << QString()
        << TypedText::numberNotTakenMessage(QStringLiteral("下期走势曲线的连续"), integers, QString(3000, u'7'));
    // Characters that are not digits are dropped from a one-number paste, so the pasted text
    // becomes 12.
    QTest::newRow("a parameter with an emoji") << "CB_YS1" << QStringLiteral("1🎯2") << "12" << QString() << QString();
}

// What a user pastes into an edit of the window is taken up to the last value that fits whole, with a note on the
// status line, or, in a box of one number, whole or not at all, and it is what the edit holds when the window opens
// again.
void tst_DetailInteger::typedTextsReadBack()
{
    QFETCH(QString, edit);
    QFETCH(QString, pasted);
    QFETCH(QString, held);
    QFETCH(QString, note);
    QFETCH(QString, refused);
    const auto lineOf = [&edit](TDetailIntegerFrm* frm) {
        // The named edit is either a QLineEdit or, failing that, the line edit of a QComboBox.
        if (auto* line = frm->findChild<QLineEdit*>(edit))
            return line;
        return control<QComboBox>(frm, edit)->lineEdit();
    };
    TDetailIntegerFrm* frm = open({3, 5, 3}, QStringLiteral("3"));
    QLineEdit* line = lineOf(frm);
    auto* editor = control<QWidget>(frm, edit);
    // The editor is enabled so boxes tied to an unchosen transform still take the paste.
    editor->setEnabled(true);
    line->clear();
    QGuiApplication::clipboard()->setText(pasted);
    // The dialogs are cleared after opening, so only messages caused by the paste are checked.
    m_dialogs.clear();
    QTest::keySequence(editor, QKeySequence::Paste);
    if (!note.isEmpty())
        QCOMPARE(frm->statusText(0), note);
    if (!refused.isEmpty())
        QCOMPARE(m_dialogs.messageTexts(), QStringList{refused});
    if (held.isNull()) {
        // A cut paste stays within MaxValueBytes once encoded in GBK and ends within ten bytes of
        // that limit.
        QVERIFY(Gbk::encode(line->text()).size() <= ProfileLookup::MaxValueBytes);
        QVERIFY(Gbk::encode(line->text()).size() > ProfileLookup::MaxValueBytes - 10);
        // Never a piece of a value: what follows in the paste is a separator.
        const QString taken = line->text();
        // taken.size() indexes the first character not taken; either that character or the last
        // one taken must be a separator.
        const bool boundary = !pasted.at(taken.size()).isLetterOrNumber() || !taken.back().isLetterOrNumber();
        QVERIFY(pasted.startsWith(taken) && boundary);
        QVERIFY2(frm->statusText(0).contains(QString::number(ProfileLookup::MaxValueBytes)),
                 qPrintable(frm->statusText(0)));
        // The note is read whole on the status line of the window at its first size.
        auto* note = control<QLabel>(frm, QStringLiteral("StatusPanel0"));
        // activate applies any pending layout, so the label's width is current before it is
        // measured.
        frm->layout()->activate();
        QVERIFY(note->isVisible());
        QVERIFY2(note->contentsRect().width() >= note->fontMetrics().horizontalAdvance(note->text()),
                 qPrintable(QStringLiteral("%1 of %2").arg(note->contentsRect().width())
                                .arg(note->fontMetrics().horizontalAdvance(note->text()))));
    } else {
        QCOMPARE(line->text(), held);
    }
    // What the box shows once left comes back: a box of one number shows its fallback for a text that is none.
    emit line->editingFinished();
    // Trimmed, because the reopened edit is compared without surrounding spaces.
    const QString kept = line->text().trimmed();
    frm->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TDetailIntegerFrm* again = open({3, 5, 3}, QStringLiteral("3"));
    // A box left empty has nothing to restore, so only a text it kept is compared.
    if (!kept.isEmpty())
        QCOMPARE(lineOf(again)->text(), kept);
}

// A value an earlier version saved longer than an edit now takes opens whole and is saved back whole.
void tst_DetailInteger::longerValueKeptWhole()
{
    QString values;
    for (int v = 1000; v < 1300; ++v)
        values += QString::number(v) + u' ';
    values = values.trimmed();
    // 300 values from 1000..1299 with single spaces: 1499 characters.
    QCOMPARE(values.size(), 1499);
    // Written as raw lines through Gbk, not through the window.
    QVERIFY(Gbk::writeLines(iniPath(), {QStringLiteral("[Next]"), QStringLiteral("NextZD=") + values}));
    TDetailIntegerFrm* frm = open({3, 5, 3}, QStringLiteral("3"));
    QCOMPARE(control<QLineEdit>(frm, QStringLiteral("ED_ZD2"))->text(), values);
    frm->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A close with no edits writes the long value back unchanged.
    QCOMPARE(IniFile(iniPath()).readString(QStringLiteral("Next"), QStringLiteral("NextZD")), values);
}

// A typed setting with a character that stands for a file's broken bytes (typed, it would not enter) is not written
// as another text: the file keeps its value, every other setting is written (the page size set in this session among
// them), the user is told which field it was, and the window closes.
void tst_DetailInteger::settingsWithBrokenCharactersKeepTheFileValue()
{
    // The lone byte cannot be decoded, so the edit shows U+FFFD in its place, as the next check
    // confirms.
    QVERIFY(Gbk::writeBytes(iniPath(), "[Next]\r\nNextZD=1 \x81 3\r\n"));
    QPointer<TDetailIntegerFrm> frm = open({3, 5, 3}, QStringLiteral("3"));
    QVERIFY(control<QLineEdit>(frm, QStringLiteral("ED_ZD2"))->text().contains(QChar(0xFFFD)));
    // A change made in this session must still be written, even though another value is kept back.
    control<QComboBox>(frm, QStringLiteral("CB_QS1"))->setEditText(QStringLiteral("60"));
    QVERIFY(frm->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(frm.isNull());
    QCOMPARE(m_dialogs.messageTexts(),
             QStringList{TypedText::KeptAtCloseText.arg(QStringLiteral("下期走势曲线的指定：U+FFFD（\uFFFD）"))});
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    const QByteArray file = fileBytes(iniPath());
    // The original bytes of the value stay in the file.
    QVERIFY2(file.contains("NextZD=1 \x81 3\r\n"), file.constData());
    QCOMPARE(IniFile(iniPath()).readString(QStringLiteral("Next"), QStringLiteral("SelfLineQS")), QStringLiteral("60"));
}

void tst_DetailInteger::distributionTabHiddenForAWideSpan()
{
    // Values 0..100 span 101 values, too wide for the distribution tab; 0..99 keeps it.
    TDetailIntegerFrm* frm = open({0, 100, 3}, QStringLiteral("3"));
    QVERIFY(!control<QTabWidget>(frm, QStringLiteral("PageControl1"))->isTabVisible(2));
    TDetailIntegerFrm* narrow = open({0, 99, 3}, QStringLiteral("3"));
    QVERIFY(control<QTabWidget>(narrow, QStringLiteral("PageControl1"))->isTabVisible(2));
}

void tst_DetailInteger::redGridDoubleClickOpensTheOmissionDetail()
{
    // The main analysis window opens over the ten draws of m_dir.
    auto frm = openAnalysisWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(frm);
    auto* tabs = control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"));
    tabs->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main2")));
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("RedGrid"));
    // The default column order shows red 19 in column 19: drawn in draws 4 and 9 of ten.
    doubleClickCell(grid, 19, 3);
    TDetailIntegerFrm* detail = openedOmissionDetail(*frm);
    QVERIFY(detail);
    QCOMPARE(detail->statusText(0), QStringLiteral("红球19的遗漏值详细分析(趋势图中的蓝色点是当前遗漏值)"));
    // The detail window is a child of the main window.
    QCOMPARE(detail->parentWidget(), frm.get());
    QCOMPARE(control<QLineEdit>(detail, QStringLiteral("edit1"))->text(), QStringLiteral("4"));
    // Series 3, 4, 1: the search for 4 ends at the second point and is followed by 1.
    QCOMPARE(label(detail, "LB_NextAll"), QStringLiteral("1"));
    QCOMPARE(detail->nextValues(), std::vector<int>{1});
    // The status text names the current absence the blue point of the curve: the last point, only it.
    const auto& curve = control<ChartView>(detail, QStringLiteral("CT_1"))->data().series[0].points;
    QCOMPARE(curve.size(), std::size_t(3));
    // Only the last point of the omission series is blue; the earlier ones stay red.
    QCOMPARE(curve[0].color, int(VclColor::clRed));
    QCOMPARE(curve[1].color, int(VclColor::clRed));
    QCOMPARE(curve[2].color, int(VclColor::clBlue));
    detail->close();
    // A series of another creator keeps its last point red.
    TDetailIntegerFrm* plain = open({3, 4, 1}, QStringLiteral("4"));
    QCOMPARE(control<ChartView>(plain, QStringLiteral("CT_1"))->data().series[0].points.back().color,
             int(VclColor::clRed));
}

void tst_DetailInteger::blueGridDoubleClickOpensTheOmissionDetail()
{
    auto frm = openAnalysisWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(frm);
    auto* tabs = control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"));
    tabs->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main8")));
    auto* blueTabs = control<QTabWidget>(frm, QStringLiteral("PageCtrl_blue"));
    blueTabs->setCurrentIndex(blueTabs->count() - 1);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("BlueGrid"));
    // Blue 16 never drawn: one point, the latest period with the ten draws of absence.
    doubleClickCell(grid, 16, 3);
    TDetailIntegerFrm* detail = openedOmissionDetail(*frm);
    QVERIFY(detail);
    QCOMPARE(detail->statusText(0), QStringLiteral("蓝球16的遗漏值详细分析(趋势图中的蓝色点是当前遗漏值)"));
    QCOMPARE(control<QLineEdit>(detail, QStringLiteral("edit1"))->text(), QStringLiteral("0"));
    const auto& points = control<ChartView>(detail, QStringLiteral("CT_1"))->data().series[0].points;
    QCOMPARE(points.size(), std::size_t(1));
    QCOMPARE(points[0].y, 10.0);
    QCOMPARE(points[0].label, QStringLiteral("2020010"));
    detail->close();
}

void tst_DetailInteger::firstColumnOpensNothing()
{
    auto frm = openAnalysisWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(frm);
    auto* tabs = control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"));
    tabs->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main2")));
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("RedGrid"));
    grid->setCurrentCell(0, 3);
    // The signal is emitted directly for column 0, which opens no detail window.
    emit grid->cellDoubleClicked(0, 3);
    QVERIFY(!openedOmissionDetail(*frm));
}

// A draw entered while the omission detail of blue 16 is open: the series is made again over the new history at
// once; hidden, the window catches up when shown again.
void tst_DetailInteger::omissionDetailFollowsANewHistory()
{
    // The test gets a folder of its own because it adds draws to the store, and m_dir must keep
    // its ten.
    TempAppDir dir(tenDraws());
    auto frm = openAnalysisWindow(dir, m_dialogs, m_launcher);
    QVERIFY(frm);
    auto* tabs = control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"));
    tabs->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main8")));
    auto* blueTabs = control<QTabWidget>(frm, QStringLiteral("PageCtrl_blue"));
    blueTabs->setCurrentIndex(blueTabs->count() - 1);
    doubleClickCell(control<ExtStringGrid>(frm, QStringLiteral("BlueGrid")), 16, 3);
    QPointer<TDetailIntegerFrm> window = openedOmissionDetail(*frm);
    QVERIFY(window);
    const auto points = [&window] {
        std::vector<double> ys;
        for (const Chart::Point& p : control<ChartView>(window, QStringLiteral("CT_1"))->data().series[0].points)
            ys.push_back(p.y);
        return ys;
    };
    const auto expected = [&frm] {
        std::vector<double> ys;
        // The expected points come from the main window's current history through
        // BuildOmissionSeries for blue 16.
        for (int v : BuildOmissionSeries(*frm->state().historySnapshot(), false, 16).Values)
            ys.push_back(v);
        return ys;
    };
    QCOMPARE(points(), std::vector<double>{10.0});

    // Blue 16 drawn in 2020011 changes its omission series.
    QVERIFY(frm->drawStore().insert({2020011, 1, 2, 3, 4, 5, 6, 16}));
    frm->reloadDrawHistory();
    // A visible window rebuilds its series as soon as the history reloads.
    QCOMPARE(points(), expected());
    QVERIFY(points() != std::vector<double>{10.0});

    window->hide();
    QVERIFY(frm->drawStore().insert({2020012, 1, 2, 3, 4, 5, 6, 2}));
    frm->reloadDrawHistory();
    // While hidden, the window keeps its old points after another draw until it is shown again.
    QVERIFY(points() != expected());
    window->show();
    QCOMPARE(points(), expected());
    // None of this raises a dialog.
    QVERIFY(m_dialogs.messages().isEmpty());
    window->close();
}

void tst_DetailInteger::distributionGrid_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("omissions");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("lastRow");
    // Values 2 5 2: the third row is the last, its omission is 1, and the counters of 3, 4 and 5
    // read 3, 3 and 1.
    QTest::newRow("升序 with omissions") << 0 << true << QStringList{"期号", "值", "遗", "2", "3", "4", "5"}
                                          << QStringList{"2020003", "2", "1", "2", "3", "3", "1"};
    // Without omissions only the hit cell shows a value, and the other counter cells stay empty.
    QTest::newRow("升序 without") << 0 << false << QStringList{"期号", "值", "遗", "2", "3", "4", "5"}
                                   << QStringList{"2020003", "2", "1", "2", "", "", ""};
    QTest::newRow("降序") << 1 << true << QStringList{"期号", "值", "遗", "5", "4", "3", "2"}
                          << QStringList{"2020003", "2", "1", "1", "3", "3", "2"};
    // Odd-even order puts 3 5 before 2 4.
    QTest::newRow("奇偶") << 2 << true << QStringList{"期号", "值", "遗", "3", "5", "2", "4"}
                          << QStringList{"2020003", "2", "1", "3", "1", "2", "3"};
}

void tst_DetailInteger::distributionGrid()
{
    QFETCH(int, order);
    QFETCH(bool, omissions);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, lastRow);

    TDetailIntegerFrm* frm = open({2, 5, 2}, QStringLiteral("2"));
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_SelfFB"));
    // The box and the order are changed after opening, and each change rebuilds the grid.
    control<QCheckBox>(frm, QStringLiteral("ck_SelfYL"))->setChecked(omissions);
    control<RadioGroup>(frm, QStringLiteral("RG_SelfSortType"))->setItemIndex(order);
    // Seven columns: 期号, 值, 遗 and one for each of the values 2..5.
    QCOMPARE(grid->colCount(), 7);
    QCOMPARE(grid->rowCount(), 4);
    QStringList gotTitles;
    QStringList gotLast;
    for (int c = 0; c < grid->colCount(); ++c) {
        gotTitles << grid->title(c);
        gotLast << grid->cells(c, 3);
    }
    QCOMPARE(gotTitles, titles);
    QCOMPARE(gotLast, lastRow);
    QCOMPARE(grid->currentRow(), 3);
    // The hit shows its value bold yellow on red; the lead columns keep the window text colour.
    const int hit = titles.indexOf(QStringLiteral("2"));
    QCOMPARE(grid->cellColor(hit, 3), VclColor::toQColor(VclColor::clRed));
    QCOMPARE(grid->cellFontColor(hit, 3), VclColor::toQColor(VclColor::clYellow));
    QVERIFY(grid->cellBold(hit, 3));
    // A neighbour of the hit in the same row shows gray text; the column to the left is used when
    // the hit is last.
    QCOMPARE(grid->cellFontColor(hit + 1 < 7 ? hit + 1 : hit - 1, 3), VclColor::toQColor(VclColor::clGray));
    QCOMPARE(grid->cellFontColor(0, 3), VclColor::toQColor(VclColor::clWindowText));
    // The 遗 column gives 0 at the first point and 1 at the second, matching omissionBefore.
    QCOMPARE(grid->cells(2, 1), QStringLiteral("0"));
    QCOMPARE(grid->cells(2, 2), QStringLiteral("1"));

    // Showing the page makes the last row current again.
    auto* pages = control<QTabWidget>(frm, QStringLiteral("PageControl1"));
    pages->setCurrentIndex(0);
    grid->setCurrentRow(1);
    pages->setCurrentIndex(2);
    QCOMPARE(grid->currentRow(), 3);
}

void tst_DetailInteger::wideSeriesLosesTheOmissionBox()
{
    std::vector<int> values;
    // 0..120 is 121 values plus three lead columns, 124 in all.
    for (int v = 0; v <= 120; ++v)
        values.push_back(v);
    TDetailIntegerFrm* frm = open(values, QStringLiteral("3"));
    auto* box = control<QCheckBox>(frm, QStringLiteral("ck_SelfYL"));
    box->setChecked(true);
    // The page is hidden for such a series; its controls still rebuild the grid.
    QVERIFY(!control<QTabWidget>(frm, QStringLiteral("PageControl1"))->isTabVisible(2));
    control<RadioGroup>(frm, QStringLiteral("RG_SelfSortType"))->setItemIndex(1);
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_SelfFB"));
    QCOMPARE(grid->colCount(), 124);
    // Beyond 110 columns the omission box is unchecked and disabled, even after it was checked.
    QVERIFY(!box->isChecked());
    QVERIFY(!box->isEnabled());
    // Descending order puts 120 first, in column 3.
    QCOMPARE(grid->title(3), QStringLiteral("120"));
    // Without omissions the counter cells stay empty.
    QCOMPARE(grid->cells(4, 121), QString());
}

void tst_DetailInteger::colourPanelsRecolourTheGrid()
{
    TDetailIntegerFrm* frm = open({2, 5, 2}, QStringLiteral("2"));
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_SelfFB"));
    const QColor before = grid->columnColor(3);
    // A -1 answer from the colour dialog leaves the grid's colours unchanged.
    m_dialogs.enqueueColor(-1);
    control<ClickLabel>(frm, QStringLiteral("PN_SelfColor1"))->clicked();
    QCOMPARE(grid->columnColor(3), before);
    m_dialogs.enqueueColor(VclColor::clAqua);
    control<ClickLabel>(frm, QStringLiteral("PN_SelfColor1"))->clicked();
    // Both clicks asked for a colour.
    QCOMPARE(m_dialogs.colorRequests(), 2);
    QCOMPARE(grid->columnColor(3), VclColor::toQColor(VclColor::clAqua));
    // Columns 3 and 5 take the chosen colour, but column 4 between them does not.
    QCOMPARE(grid->columnColor(5), VclColor::toQColor(VclColor::clAqua));
    QVERIFY(grid->columnColor(4) != VclColor::toQColor(VclColor::clAqua));
    // The lead columns keep cl3DLight.
    QCOMPARE(grid->columnColor(1), VclColor::toQColor(VclColor::cl3DLight));
}

void tst_DetailInteger::textTable()
{
    // Eight texts with b twice: seven distinct texts, coded in order of first appearance, so b is
    // 0 and AbC is 1.
    TDetailIntegerFrm* frm = openText({"b", "AbC", "c", "d", "e", "f", "g", "b"});
    auto* table = control<ExtStringGrid>(frm, QStringLiteral("ESG_Content"));
    QVERIFY(control<QTabWidget>(frm, QStringLiteral("PageControl1"))->isTabVisible(4));
    // Groups start at columns 0, 4 and 8, as TextTableColumn places them, giving 11 columns with
    // the string title at 4 and the count title at 10.
    QCOMPARE(table->colCount(), 11);
    QCOMPARE(table->title(4), QStringLiteral("字符串"));
    QCOMPARE(table->title(10), QStringLiteral("次数"));
    // Seven texts: three data rows, the seventh alone in the first group.
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(table->cells(0, 1), QStringLiteral("b"));
    // b occurs twice, so its count is 2.
    QCOMPARE(table->cells(2, 1), QStringLiteral("2"));
    QCOMPARE(table->cells(5, 1), QStringLiteral("1"));
    QCOMPARE(table->cells(0, 3), QStringLiteral("g"));
    // g is the seventh distinct text and has code 6.
    QCOMPARE(table->cells(1, 3), QStringLiteral("6"));
    // The rest of the last row is empty.
    QCOMPARE(table->cells(4, 3), QString());

    auto* find = control<QComboBox>(frm, QStringLiteral("CB_Find"));
    // The find box lists the seven distinct texts sorted, AbC before b.
    QCOMPARE(find->count(), 7);
    QCOMPARE(find->itemText(0), QStringLiteral("AbC"));
    QCOMPARE(find->itemText(1), QStringLiteral("b"));
    auto* code = control<QLabel>(frm, QStringLiteral("LB_3"));
    find->setEditText(QStringLiteral(" abc "));
    // Typed text is trimmed and compared ignoring case, so " abc " shows AbC's code 1.
    QCOMPARE(code->text(), QStringLiteral("1"));
    find->setEditText(QStringLiteral("zz"));
    // A text with no match blanks the code.
    QCOMPARE(code->text(), QString());
    find->setCurrentIndex(find->findText(QStringLiteral("g")));
    // Choosing g from the list shows its code 6.
    QCOMPARE(code->text(), QStringLiteral("6"));
}

// A long text handed over (a substituted expression, a line of an imported file) stops widening its column at the
// column's most width, so that its code and count stay beside it, and shows whole as the cell's tooltip.
void tst_DetailInteger::longTextsShowWholeAsTooltips()
{
    // Twelve characters repeated 30 times plus one: 361 characters.
    const QString text = QStringLiteral("1+2+3+4+5+6+").repeated(30) + QStringLiteral("0");
    TDetailIntegerFrm* frm = openText({QStringLiteral("b"), text, QStringLiteral("b")});
    control<QTabWidget>(frm, QStringLiteral("PageControl1"))->setCurrentIndex(4);
    auto* table = control<ExtStringGrid>(frm, QStringLiteral("ESG_Content"));
    // The texts side by side, a group of string, code and count each.
    const int col = table->cells(0, 1) == text ? 0 : 4;
    QCOMPARE(table->cells(col, 1), text);
    QCOMPARE(table->columnWidth(col), UserTextMostWidth);
    QCOMPARE(gridTooltip(*table, col, 1), text);
    // The code column beside it shows no tooltip.
    QCOMPARE(gridTooltip(*table, col + 1, 1), QString());
}

void tst_DetailInteger::fixedCellClicksSelect()
{
    TDetailIntegerFrm* frm = open({2, 5, 2, 4}, QStringLiteral("2"));
    auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_SelfFB"));
    // A click on a column heading selects that column's data rows, 1..4 for four values.
    emit grid->fixedCellClicked(4, 0);
    QCOMPARE(grid->gridSelection(), (GridRect{4, 1, 4, 4}));
    // A click on a row heading selects the whole row, to the last column.
    emit grid->fixedCellClicked(0, 2);
    const GridRect row = grid->gridSelection();
    QCOMPARE(row.top, 2);
    QCOMPARE(row.bottom, 2);
    QCOMPARE(row.right, grid->colCount() - 1);

    auto* table = control<ExtStringGrid>(frm, QStringLiteral("ExtStringGrid1"));
    QVERIFY(table->rowCount() >= 2);
    emit table->fixedCellClicked(3, 0);
    // The match table selects a column's data rows the same way.
    QCOMPARE(table->gridSelection(), (GridRect{3, 1, 3, table->rowCount() - 1}));
}

void tst_DetailInteger::gridExports_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QStringList>("windowStatuses");
    QTest::addColumn<QStringList>("mainStatuses");

    const QString progress3 = QStringLiteral("读取数据中...第3行，共3行");
    // Text export of the distribution grid: progress goes to the window's status line one row at a
    // time, and the main status line stays untouched.
    QTest::newRow("distribution, text") << "ESG_SelfFB" << 0 << "期号\t值\t遗\t3\t4\t5\t"
                                        << QStringList{"开始导出数据...", "读取数据中...第1行，共3行",
                                                       "读取数据中...第2行，共3行", progress3, "写入文件中...",
                                                       "写入成功!"}
                                        << QStringList{};
    // HTML export reports on the main status line only.
    QTest::newRow("distribution, html") << "ESG_SelfFB" << 1 << "<HTML>" << QStringList{}
                                        << QStringList{"初始化...请稍候", "写入成功!"};
    // The match table reports its text export on the main status line instead.
    QTest::newRow("match table, text") << "ExtStringGrid1" << 0
                                       << "分析走势\t期号\t开奖号码\t值\t期号\t开奖号码\t值\t期号\t开奖号\t值\t"
                                       << QStringList{}
                                       << QStringList{"开始导出数据...", "读取数据中...第1行，共1行", "写入成功!"};
    QTest::newRow("match table, html") << "ExtStringGrid1" << 1 << "<HTML>" << QStringList{}
                                       << QStringList{"初始化...请稍候", "写入成功!"};
}

void tst_DetailInteger::gridExports()
{
    QFETCH(QString, grid);
    QFETCH(int, filter);
    QFETCH(QString, firstLine);
    QFETCH(QStringList, windowStatuses);
    QFETCH(QStringList, mainStatuses);

    QTemporaryDir out;
    QVERIFY(out.isValid());
    // Series 3 5 3 searched for 5: one match, so the match table has one data row, and the
    // distribution grid has three rows over the values 3..5.
    TDetailIntegerFrm* frm = open({3, 5, 3}, QStringLiteral("5"));
    QStringList main;
    // setMainStatus collects what would go to the main window's status line.
    frm->setMainStatus([&main](const QString& text) { main << text; });
    QStringList window;
    // Only texts for panel 0 of the window are collected.
    connect(frm, &TDetailIntegerFrm::statusTextChanged, this, [&window](int panel, const QString& text) {
        if (panel == 0)
            window << text;
    });
    auto* target = control<ExtStringGrid>(frm, grid);
    const QString path = out.filePath(QStringLiteral("out"));
    // The fake save dialog answers with this path and a filter of 0 for text or 1 for HTML.
    m_dialogs.enqueueSaveFileName(path, filter);
    // Ctrl+S on the grid starts the export.
    QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);

    // The export adds the extension itself: .txt for text, .XLS for HTML.
    const QString file = path + (filter == 0 ? QStringLiteral(".txt") : QStringLiteral(".XLS"));
    QStringList lines;
    QVERIFY(Gbk::readLines(file, lines));
    QCOMPARE(lines.value(0), firstLine);
    if (filter == 1) {
        const QString html = lines.join(QLatin1Char('\n'));
        QVERIFY(html.contains(grid == QStringLiteral("ESG_SelfFB") ? QStringLiteral("号码分析表格")
                                                                   : QStringLiteral("详细分析数据表格")));
    }
    // The export ends with a success message through the dialog service.
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("已经成功将分析数据导出到文件中！"));
    QCOMPARE(window, windowStatuses);
    QCOMPARE(main, mainStatuses);
}

void tst_DetailInteger::analysisGridsOpenTheSeries()
{
    // The last page was the text table: a number series cannot show it and opens on the curves.
    DetailIntegerSettings saved;
    // Saved as the last page shown: page 4, the text table.
    saved.PageIdx1 = 4;
    QVERIFY(SaveDetailIntegerSettings(iniPath(), saved));
    auto frm = openAnalysisWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(frm);
    auto* tabs = control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"));
    // The detail grid of the number analysis page at column 1, and the grid of the link page at
    // column 9.
    for (auto [pageWidget, gridName, col] :
         {std::tuple<QWidget*, QString, int>{page<NumberAnalysisPage>(frm), QStringLiteral("ESG_Detail"), 1},
          {page<LinkPage>(frm), QStringLiteral("ESG_Link"), 9}}) {
        tabs->setCurrentWidget(pageWidget);
        auto* grid = control<ExtStringGrid>(frm, gridName);
        // None opened yet, or those of the grid before closed and freed.
        QVERIFY(!openedSeriesDetail(*frm));
        doubleClickCell(grid, col, 2);
        QPointer<TDetailIntegerFrm> first = openedSeriesDetail(*frm);
        QVERIFY2(first, qPrintable(gridName));
        QVERIFY(first->isVisible());
        QCOMPARE(first->parentWidget(), frm.get());
        // The status names the double-clicked column by its title.
        QVERIFY(first->statusText(0).startsWith(QStringLiteral("双击列：") + grid->title(col)));
        QCOMPARE(control<QLineEdit>(first, QStringLiteral("edit1"))->text(),
                 QString::number(grid->cells(col, 2).toInt()));
        auto* pages = control<QTabWidget>(first, QStringLiteral("PageControl1"));
        // The saved text page is hidden for a number series, so the window opens on page 0.
        QVERIFY(!pages->isTabVisible(4));
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(pages->isTabVisible(2));
        QVERIFY(control<ExtStringGrid>(first, QStringLiteral("ESG_SelfFB"))->rowCount() > 2);
        // The main window's status line stays empty.
        QCOMPARE(frm->statusText(), QString());
        // A second double click opens a second window.
        doubleClickCell(grid, col, 3);
        QPointer<TDetailIntegerFrm> second = openedSeriesDetail(*frm);
        QVERIFY(second && second != first);
        QVERIFY(first);
        second->close();
        first->close();
        // Both windows are freed before the next grid is tried.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A main with a full GUI application, because windows are opened, unlike the other stats tests.
TAVRIN_TEST_MAIN(tst_DetailInteger)
#include "tst_DetailInteger.moc"
