/*
 * Exercises the probability page: a three-row grid whose column 0 captions number, count and share
 * rows and whose further columns hold one ball each, beside a bar chart of the same counts. A
 * range is chosen on the two term boxes, and the page recounts the reds, or the blues once the
 * type radio group switches, refreshing the grid, the chart title and the status line. Shares are
 * the count over all balls counted, in percent with one decimal. Each test opens a fresh window
 * over the ten-draw history made once in initTestCase, and init empties the fake dialog service
 * before every test.
 */
#include "analysis/probability.h"
#include "analysis/ui/ProbabilityPage.h"
#include "core/ui/RadioGroup.h"
#include "platform/VclColor.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/ExtStringGrid.h"
#include "tests/analysis/ui/analysisWindow.h"
#include "tests/support/TestMain.h"
#include "tests/support/ui/widgetActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QRadioButton>
#include <QTabWidget>

namespace {

} // namespace

class tst_mainProbabilityViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void wholeHistoryAfterLoading();
    void oneDraw();
    void reversedRangeCountsTheSameDraws();
    void emptyRangeEndsTakeTheFirstAndLast();
    void sortedByCount();
    void displaySwitches();
    void figuresFitTheirCells();
    void countStatusGoesWithTheTab();

private:
    std::unique_ptr<TMainFrm> open() { return openAnalysisWindow(*m_dir, m_dialogs, m_launcher); }
    // Here the recount follows the end box's activated signal, emitted by hand once both indexes
    // are set, since setting them from code emits none.
    static void chooseRange(TMainFrm* frm, int start, int end)
    {
        control<QComboBox>(frm, QStringLiteral("CB_glStarTerm"))->setCurrentIndex(start);
        control<QComboBox>(frm, QStringLiteral("CB_glEndTerm"))->setCurrentIndex(end);
        emit control<QComboBox>(frm, QStringLiteral("CB_glEndTerm"))->activated(end);
    }
    // Collects a whole row, caption column included, so rows from two recounts can be compared as
    // one list.
    static QStringList row(const ExtStringGrid* grid, int r)
    {
        QStringList cells;
        for (int c = 0; c < grid->colCount(); ++c)
            cells << grid->cells(c, r);
        return cells;
    }

    // Made once in initTestCase and shared by every test.
    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
};

void tst_mainProbabilityViews::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>(tenDraws());
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
}

void tst_mainProbabilityViews::init()
{
    // Clears the fake dialog service so no test sees what an earlier one left there.
    m_dialogs.clear();
}

void tst_mainProbabilityViews::wholeHistoryAfterLoading()
{
    auto frm = open();
    QVERIFY(frm);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_glStarTerm"))->currentIndex(), 0);
    // After loading, the range spans the whole history, indexes 0 … 9 of ten draws.
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_glEndTerm"))->currentIndex(), 9);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate"));
    // Three rows (number, count, share) and 34 columns: the caption column plus reds 1 … 33; no
    // row is fixed.
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->colCount(), 34);
    QCOMPARE(grid->fixedRows(), 0);
    QCOMPARE(grid->cells(0, 0), QStringLiteral("号码"));
    QCOMPARE(grid->cells(0, 1), QStringLiteral("次数"));
    QCOMPARE(grid->cells(0, 2), QStringLiteral("概率"));
    // Column n holds ball n, so this is red 7.
    QCOMPARE(grid->cells(7, 1), QStringLiteral("3"));
    QCOMPARE(grid->cells(7, 2), QStringLiteral("5.0")); // 3 of 60 reds
    // The given widths are the least; a column is as wide as its widest text.
    QVERIFY(grid->columnWidth(0) >= 30);
    QVERIFY(grid->columnWidth(1) >= 25);
    checkTextsFit(grid);
    // Columns 11 and 23 share one colour and column 12 has another, all given as VCL colour
    // values.
    QCOMPARE(grid->columnColor(11), VclColor::toQColor(0xD3FAE7));
    QCOMPARE(grid->columnColor(12), VclColor::toQColor(0xB0F4C8));
    QCOMPARE(grid->columnColor(23), VclColor::toQColor(0xD3FAE7));
    // The title names the first and last draw numbers of the range.
    QCOMPARE(control<ChartView>(frm, QStringLiteral("CT_zxRate"))->data().title,
             QStringLiteral("第2020001—2020010期红球概率柱形图"));
    QCOMPARE(int(control<ChartView>(frm, QStringLiteral("CT_zxRate"))->data().series.size()), 1);
    QCOMPARE(int(control<ChartView>(frm, QStringLiteral("CT_zxRate"))->data().series[0].points.size()), 33);
    QVERIFY(page<ProbabilityPage>(frm)->countRecords());
    // RedCountRecords is indexed from 0, so entry 6 is red 7, matching grid column 7.
    QCOMPARE(page<ProbabilityPage>(frm)->countRecords()->RedCountRecords[6].Count, 3);
}

void tst_mainProbabilityViews::oneDraw()
{
    auto frm = open();
    QVERIFY(frm);
    // A status text is set first so its clearing by the recount can be seen.
    frm->setStatusText(QStringLiteral("x"));
    chooseRange(frm.get(), 3, 3);           // 19 … 24 and blue 4
    QCOMPARE(frm->statusText(), QString()); // a range change ends with an empty status line
    const ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate"));
    for (int n = 1; n <= 33; ++n) {
        const bool drawn = n >= 19 && n <= 24;
        QCOMPARE(grid->cells(n, 0), QString::number(n));
        QCOMPARE(grid->cells(n, 1), drawn ? QStringLiteral("1") : QStringLiteral("0"));
        // One draw has six reds, so a drawn red's share is 1 / 6 = 16.7 %.
        QCOMPARE(grid->cells(n, 2), drawn ? QStringLiteral("16.7") : QStringLiteral("0.0"));
    }
    const Chart::Data& chart = control<ChartView>(frm, QStringLiteral("CT_zxRate"))->data();
    QCOMPARE(chart.title, QStringLiteral("第2020004—2020004期红球概率柱形图"));
    // Points start with red 1 at index 0, so point 18 is red 19; y holds the count, not the share.
    QCOMPARE(chart.series[0].points[18].y, 1.0);
    QCOMPARE(chart.series[0].points[18].label, QStringLiteral("19"));

    // Switching to the blues keeps the range and leaves the count message standing.
    control<RadioGroup>(frm, QStringLiteral("RG_zxType"))->button(1)->click();
    // 17 columns: the caption plus blues 1 … 16; the one blue drawn, 4, is 1 of 1 = 100.0 %.
    QCOMPARE(grid->colCount(), 17);
    QCOMPARE(grid->cells(4, 1), QStringLiteral("1"));
    QCOMPARE(grid->cells(4, 2), QStringLiteral("100.0"));
    QCOMPARE(grid->cells(5, 2), QStringLiteral("0.0"));
    QCOMPARE(grid->columnColor(8), VclColor::toQColor(0xD3FAE7));
    QCOMPARE(grid->columnColor(9), VclColor::toQColor(0xB0F4C8));
    QCOMPARE(control<ChartView>(frm, QStringLiteral("CT_zxRate"))->data().title,
             QStringLiteral("第2020004—2020004期蓝球概率柱形图"));
    // Unlike a range change, the type switch leaves the count message in place, naming the one
    // draw counted.
    QCOMPARE(frm->statusText(), QStringLiteral("提示:被选中参与统计的开奖记录有1条!"));
}

void tst_mainProbabilityViews::reversedRangeCountsTheSameDraws()
{
    auto frm = open();
    QVERIFY(frm);
    chooseRange(frm.get(), 2, 6);
    const QStringList forward = row(control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate")), 1);
    const QString title = control<ChartView>(frm, QStringLiteral("CT_zxRate"))->data().title;
    // A start after the end counts the same draws, and the title still names the earlier draw
    // first.
    chooseRange(frm.get(), 6, 2);
    QCOMPARE(row(control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate")), 1), forward);
    QCOMPARE(control<ChartView>(frm, QStringLiteral("CT_zxRate"))->data().title, title);
    QCOMPARE(title, QStringLiteral("第2020003—2020007期红球概率柱形图"));
    control<RadioGroup>(frm, QStringLiteral("RG_zxType"))->button(1)->click();
    // Indexes 2 … 6 take five draws.
    QCOMPARE(frm->statusText(), QStringLiteral("提示:被选中参与统计的开奖记录有5条!"));
}

void tst_mainProbabilityViews::emptyRangeEndsTakeTheFirstAndLast()
{
    auto frm = open();
    QVERIFY(frm);
    chooseRange(frm.get(), 4, 5);
    // Both ends are emptied after a narrower range; the handler, called directly as no signal
    // fires, widens them to the first and last draws, and red 7's whole-history count of 3
    // returns.
    control<QComboBox>(frm, QStringLiteral("CB_glStarTerm"))->setCurrentIndex(-1);
    control<QComboBox>(frm, QStringLiteral("CB_glEndTerm"))->setCurrentIndex(-1);
    page<ProbabilityPage>(frm)->CB_glStarTermChange();
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_glStarTerm"))->currentIndex(), 0);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_glEndTerm"))->currentIndex(), 9);
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate"))->cells(7, 1), QStringLiteral("3"));
}

void tst_mainProbabilityViews::sortedByCount()
{
    auto frm = open();
    QVERIFY(frm);
    // Button 1 orders the columns by count, largest first.
    control<RadioGroup>(frm, QStringLiteral("Radio_G_RateSortType"))->button(1)->click();
    const ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate"));
    // 1000 lies above any count, so the first column always passes the check.
    int previous = 1000;
    QStringList numbers;
    for (int p = 1; p <= 33; ++p) {
        const int count = grid->cells(p, 1).toInt();
        QVERIFY(count <= previous);
        previous = count;
        numbers << grid->cells(p, 0);
        // The chart's bars are checked to follow the grid's order, label by label.
        QCOMPARE(control<ChartView>(frm, QStringLiteral("CT_zxRate"))->data().series[0].points[size_t(p - 1)].label,
                 grid->cells(p, 0));
    }
    QCOMPARE(grid->cells(1, 1), QStringLiteral("3"));
    QCOMPARE(grid->cells(33, 1), QStringLiteral("0"));
    // Sorted, the 33 labels lose no duplicates, so each number appears in exactly one column.
    numbers.sort();
    QCOMPARE(numbers.removeDuplicates(), 0);

    // Blue 1 alone drawn: it leads and the equal counts after it keep natural order.
    chooseRange(frm.get(), 0, 0);
    control<RadioGroup>(frm, QStringLiteral("RG_zxType"))->button(1)->click();
    QCOMPARE(grid->cells(1, 0), QStringLiteral("1"));
    QCOMPARE(grid->cells(2, 0), QStringLiteral("2"));
    QCOMPARE(grid->cells(16, 0), QStringLiteral("16"));
}

void tst_mainProbabilityViews::displaySwitches()
{
    auto frm = open();
    QVERIFY(frm);
    // The data panel starts hidden and follows ck_RateData both ways.
    QVERIFY(control<QFrame>(frm, QStringLiteral("PN_RateData"))->isHidden());
    control<QCheckBox>(frm, QStringLiteral("ck_RateData"))->setChecked(true);
    QVERIFY(!control<QFrame>(frm, QStringLiteral("PN_RateData"))->isHidden());
    control<QCheckBox>(frm, QStringLiteral("ck_RateData"))->setChecked(false);
    QVERIFY(control<QFrame>(frm, QStringLiteral("PN_RateData"))->isHidden());

    // Value marks start shown and the title hidden; each check box sets its own flag on the chart
    // data.
    QVERIFY(control<ChartView>(frm, QStringLiteral("CT_zxRate"))->data().series[0].marksVisible);
    control<QCheckBox>(frm, QStringLiteral("ck_RateValue"))->setChecked(false);
    QVERIFY(!control<ChartView>(frm, QStringLiteral("CT_zxRate"))->data().series[0].marksVisible);
    QVERIFY(!control<ChartView>(frm, QStringLiteral("CT_zxRate"))->data().titleVisible);
    control<QCheckBox>(frm, QStringLiteral("ck_RateTitle"))->setChecked(true);
    QVERIFY(control<ChartView>(frm, QStringLiteral("CT_zxRate"))->data().titleVisible);
    control<QCheckBox>(frm, QStringLiteral("ck_RateLeng"))->setChecked(true);
    QVERIFY(control<ChartView>(frm, QStringLiteral("CT_zxRate"))->data().legendVisible);
    control<QCheckBox>(frm, QStringLiteral("ck_Rate3D"))->setChecked(false);
    QVERIFY(!control<ChartView>(frm, QStringLiteral("CT_zxRate"))->data().view3D);

    // A recount keeps the switches.
    chooseRange(frm.get(), 1, 2);
    QVERIFY(!control<ChartView>(frm, QStringLiteral("CT_zxRate"))->data().series[0].marksVisible);
    QVERIFY(control<ChartView>(frm, QStringLiteral("CT_zxRate"))->data().titleVisible);
    QVERIFY(control<ChartView>(frm, QStringLiteral("CT_zxRate"))->data().legendVisible);
    QVERIFY(!control<ChartView>(frm, QStringLiteral("CT_zxRate"))->data().view3D);
}

void tst_mainProbabilityViews::figuresFitTheirCells()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate"));
    chooseRange(frm.get(), 3, 3); // shares of 16.7 and 100.0
    checkTextsFit(grid);
    control<RadioGroup>(frm, QStringLiteral("RG_zxType"))->button(1)->click();
    checkTextsFit(grid);
    const int wide = grid->columnWidth(4); // blue 4: "100.0"
    // Another range narrows the column again.
    chooseRange(frm.get(), 0, 9);
    checkTextsFit(grid);
    // Over ten draws blue 4 came twice: 2 / 10 = 20.0 %, a shorter text than 100.0, so the column
    // shrinks to fit it.
    QCOMPARE(grid->cells(4, 2), QStringLiteral("20.0"));
    QVERIFY(grid->columnWidth(4) < wide);
}

void tst_mainProbabilityViews::countStatusGoesWithTheTab()
{
    auto frm = open();
    QVERIFY(frm);
    showQuietly(*frm);
    auto* tabs = control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"));
    tabs->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main3")));
    chooseRange(frm.get(), 0, 9);
    page<ProbabilityPage>(frm)->RG_zxTypeClick(); // a new kind of count says how many draws it took
    // FrequencyStatusText gives the message for the ten draws of range 0 … 9.
    QCOMPARE(frm->statusText(), FrequencyStatusText(10));
    // The count's text speaks of this tab only: leaving the tab takes it down.
    tabs->setCurrentIndex(0);
    QCOMPARE(frm->statusText(), QString());
}

TAVRIN_TEST_MAIN(tst_mainProbabilityViews)
#include "tst_mainProbabilityViews.moc"
