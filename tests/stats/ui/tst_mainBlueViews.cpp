/*
 * Checks the main window's blue-ball page over ten draws whose reds never change: the ESG_Blue
 * table, seven charts, the range and divisor lists, the value-mark box, the double-click windows
 * and the links that redo the page. Most tests open a fresh main window over the shared ten-draw
 * directory. They pick ranges and divisors by emitting the lists' activated signals as a user
 * would, then read back table cells, chart points and the enlarged windows. The last test uses a
 * directory of its own because it rewrites draws.
 */
#include "core/ui/ClickLabel.h"
#include "platform/VclColor.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/ExtStringGrid.h"
#include "stats/blueZone.h"
#include "stats/ui/BluePage.h"
#include "stats/ui/bigBlue.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/ui/MainWindow.h"
#include "tests/support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QtTest>

namespace {

// Ten draws 2020001 … 2020010 with the blues 1, 2, 3, 4, 8, 9, 13, 16, 7 and 3.
std::vector<DrawRecord> blueTenDraws()
{
    // Draw i gets blue blues[i], so a range starting at index 5 holds the blues 9, 13, 16, 7 and
    // 3.
    const int blues[10] = {1, 2, 3, 4, 8, 9, 13, 16, 7, 3};
    std::vector<DrawRecord> draws;
    for (int i = 0; i < 10; ++i)
        draws.push_back({2020001 + i, 1, 2, 3, 4, 5, 6, blues[i]});
    return draws;
}

// The order matters: valueMarksOnFourCharts expects marks on the first four only.
const QStringList ChartNames{QStringLiteral("CT_BlueKLine"),     QStringLiteral("CT_blueYLLine"),
                             QStringLiteral("CT_BlueR4Line"),    QStringLiteral("CT_BlueA4Line"),
                             QStringLiteral("CT_BluePrimeLine"), QStringLiteral("CT_BlueBSLine"),
                             QStringLiteral("CT_BlueOELine")};

} // namespace

class tst_mainBlueViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void wholeShortHistoryAfterLoading();
    void reversedRangeGivesTheSameTable();
    void divisorChangesTheChartOnly();
    void valueMarksOnFourCharts();
    void everyDoubleClickOpensAWindow();
    void enlargedRemainderChartFollowsTheDivisor();
    void linkAllRecomputesUnchanged();
    void chartsFillTheirPlacesWhenTheSheetShows();
    void enlargedChartsFollowANewHistory();

private:
    // Each call builds a new main window so tests share no page state; the result is null when the
    // window cannot be opened.
    std::unique_ptr<TMainFrm> open()
    {
        std::unique_ptr<TMainFrm> frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
        if (frm)
            showQuietly(*frm);
        return frm;
    }
    static ChartView* chart(TMainFrm* frm, const QString& name) { return control<ChartView>(frm, name); }
    // Reads every cell row by row, titles included, so two tables can be compared cell for cell.
    static QStringList table(TMainFrm* frm)
    {
        const ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Blue"));
        QStringList cells;
        for (int r = 0; r < grid->rowCount(); ++r) {
            for (int c = 0; c < grid->colCount(); ++c)
                cells << grid->cells(c, r);
        }
        return cells;
    }
    static void chooseRange(TMainFrm* frm, int start, int end)
    {
        // The start is set silently and only the end emits activated, so the page recomputes once,
        // with both values set.
        control<QComboBox>(frm, QStringLiteral("CB_BlueStart"))->setCurrentIndex(start);
        auto* last = control<QComboBox>(frm, QStringLiteral("CB_BlueEnd"));
        last->setCurrentIndex(end);
        emit last->activated(end);
    }
    static void chooseDivisor(TMainFrm* frm, int divisor)
    {
        auto* list = control<QComboBox>(frm, QStringLiteral("CB_BlueR"));
        // Index 0 of the divisor list is 2, so divisor 7 is index 5.
        list->setCurrentIndex(divisor - 2);
        emit list->activated(divisor - 2);
    }

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
};

void tst_mainBlueViews::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>(blueTenDraws());
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
}

void tst_mainBlueViews::wholeShortHistoryAfterLoading()
{
    auto frm = open();
    QVERIFY(frm);
    // Loading selects the whole history, indexes 0 to 9.
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_BlueStart"))->currentIndex(), 0);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_BlueEnd"))->currentIndex(), 9);
    const ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Blue"));
    // Rows are the draws plus 10: the title row, the 10 draws in rows 1 to 10, then 9 statistics
    // rows from row 11.
    QCOMPARE(grid->rowCount(), 20);
    QCOMPARE(grid->colCount(), 10);
    QCOMPARE(grid->cells(0, 0), QStringLiteral("期号"));
    QCOMPARE(grid->cells(9, 0), QStringLiteral("遗漏值"));
    QCOMPARE(grid->cells(0, 10), QStringLiteral("2020010"));
    QCOMPARE(grid->cells(0, 11), QStringLiteral(" 统　计"));
    QVERIFY(grid->columnWidth(0) >= 55); // given widths are minimums: a column fits its widest text
    QCOMPARE(grid->columnColor(1), VclColor::toQColor(0xE3FDFB));
    QCOMPARE(grid->columnColor(2), VclColor::toQColor(0xC8FBF7));
    for (const QString& name : ChartNames)
        QCOMPARE(chart(frm.get(), name)->data().series[0].points.size(), std::size_t(10));
    const Chart::Data& k = chart(frm.get(), QStringLiteral("CT_BlueKLine"))->data();
    // Point 4 is the fifth draw, 2020005, whose blue is 8.
    QCOMPARE(k.series[0].points[4].y, 8.0);
    QCOMPARE(k.series[0].points[4].label, QStringLiteral("2020005"));
    QCOMPARE(k.series[1].points[1].y, 1.5);
    QCOMPARE(chart(frm.get(), QStringLiteral("CT_BlueA4Line"))->data().series[0].points[4].y, 2.0); // 8
    QCOMPARE(chart(frm.get(), QStringLiteral("CT_BlueBSLine"))->data().series[0].points[5].y, 1.0); // 9
}

void tst_mainBlueViews::reversedRangeGivesTheSameTable()
{
    auto frm = open();
    QVERIFY(frm);
    // Indexes 2 to 7 cover 6 draws, so 6 + 10 = 16 rows.
    chooseRange(frm.get(), 2, 7);
    const QStringList ordered = table(frm.get());
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_Blue"))->rowCount(), 16);
    // A reversed range gives the same table, but the start list keeps the index chosen, 7.
    chooseRange(frm.get(), 7, 2);
    QCOMPARE(table(frm.get()), ordered);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_BlueStart"))->currentIndex(), 7);

    // One draw: every share is 0 or 1.
    chooseRange(frm.get(), 4, 4);
    const ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Blue"));
    // A one-draw range gives 1 + 10 = 11 rows; index 4 is 2020005, with blue 8.
    QCOMPARE(grid->rowCount(), 11);
    QCOMPARE(grid->cells(2, 2), QStringLiteral("1"));
    QCOMPARE(grid->cells(4, 2), QStringLiteral("占：1.000")); // 8 mod 4 = 0
    QCOMPARE(grid->cells(4, 3), QStringLiteral("占：0.000"));
}

void tst_mainBlueViews::divisorChangesTheChartOnly()
{
    auto frm = open();
    QVERIFY(frm);
    chooseDivisor(frm.get(), 7);
    const Chart::Data& remainder = chart(frm.get(), QStringLiteral("CT_BlueR4Line"))->data();
    QCOMPARE(remainder.title, QStringLiteral("蓝球除7余数图"));
    // Remainders by 7 run from 0 to 6, and the axis ends half a unit above the largest.
    QCOMPARE(remainder.leftAxis.max, 6.5);
    QCOMPARE(remainder.series[0].points[7].y, 2.0); // 16 mod 7
    // x counts draws from 1, so point 7 is the eighth draw.
    QCOMPARE(remainder.series[0].points[7].x, 8.0);

    // A new range keeps divisor and title; the table stays with mod 4.
    chooseRange(frm.get(), 5, 8);
    const Chart::Data& again = chart(frm.get(), QStringLiteral("CT_BlueR4Line"))->data();
    QCOMPARE(again.title, QStringLiteral("蓝球除7余数图"));
    // Range 5 to 8 holds the blues 9, 13, 16 and 7, so point 2 is 16 again.
    QCOMPARE(again.series[0].points[2].y, 2.0); // 16 mod 7
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_Blue"))->cells(6, 3), QStringLiteral("0"));
}

void tst_mainBlueViews::valueMarksOnFourCharts()
{
    auto frm = open();
    QVERIFY(frm);
    auto* box = control<QCheckBox>(frm, QStringLiteral("CK_BlueValue"));
    box->setChecked(true);
    // Only the first four names in ChartNames show value marks.
    for (int k = 0; k < ChartNames.size(); ++k)
        QCOMPARE(chart(frm.get(), ChartNames[k])->data().series[0].marksVisible, k < 4);
    // A new range redraws the charts but keeps the marks as they were set.
    chooseRange(frm.get(), 0, 5);
    for (int k = 0; k < ChartNames.size(); ++k)
        QCOMPARE(chart(frm.get(), ChartNames[k])->data().series[0].marksVisible, k < 4);
    box->setChecked(false);
    for (const QString& name : ChartNames)
        QVERIFY(!chart(frm.get(), name)->data().series[0].marksVisible);
}

void tst_mainBlueViews::everyDoubleClickOpensAWindow()
{
    auto frm = open();
    QVERIFY(frm);
    auto* page = ::page<BluePage>(frm);
    // Each double click opens a new window, even over the same chart, and the page keeps only the
    // last one.
    QVERIFY(!page->bigBlueFrm());
    emit chart(frm.get(), QStringLiteral("CT_BlueKLine"))->doubleClicked();
    TbigBlueFrm* first = page->bigBlueFrm();
    QVERIFY(first);
    emit chart(frm.get(), QStringLiteral("CT_BlueKLine"))->doubleClicked();
    QVERIFY(page->bigBlueFrm() != first);
    const QList<TbigBlueFrm*> windows = frm->findChildren<TbigBlueFrm*>();
    QCOMPARE(windows.size(), 2);
    for (TbigBlueFrm* window : windows) {
        QVERIFY(window->isVisible());
        QVERIFY(window->isWindow());
        QCOMPARE(window->windowTitle(), QStringLiteral("蓝球K线图"));
        QCOMPARE(window->parentWidget(), frm.get());
        const Chart::Data& data = control<ChartView>(window, QStringLiteral("CT_1"))->data();
        QCOMPARE(data.series[0].title, QStringLiteral("Series1"));
        QCOMPARE(data.series[0].points.size(), std::size_t(10));
        QCOMPARE(data.series[0].points[0].x, 1.0);
        QCOMPARE(data.series[1].points.size(), std::size_t(10));
        QVERIFY(!data.series[0].marksVisible);
    }
    QCOMPARE(first->size(), QSize(693, 458));

    // A later range leaves the open windows as they are.
    chooseRange(frm.get(), 0, 2);
    // The first window keeps its 10 points after the range shrinks to 3 draws.
    QCOMPARE(control<ChartView>(first, QStringLiteral("CT_1"))->data().series[0].points.size(), std::size_t(10));

    // Opened after the range change with marks ticked, the omission window copies the current 3
    // points and the marks.
    control<QCheckBox>(frm, QStringLiteral("CK_BlueValue"))->setChecked(true);
    emit chart(frm.get(), QStringLiteral("CT_blueYLLine"))->doubleClicked();
    const Chart::Data& omission = control<ChartView>(page->bigBlueFrm(), QStringLiteral("CT_1"))->data();
    QCOMPARE(page->bigBlueFrm()->windowTitle(), QStringLiteral("蓝球遗漏值K线图"));
    QVERIFY(omission.series[0].marksVisible);
    QCOMPARE(omission.series[0].points.size(), std::size_t(3));
}

void tst_mainBlueViews::enlargedRemainderChartFollowsTheDivisor()
{
    auto frm = open();
    QVERIFY(frm);
    chooseDivisor(frm.get(), 7);
    emit chart(frm.get(), QStringLiteral("CT_BlueR4Line"))->doubleClicked();
    TbigBlueFrm* window = ::page<BluePage>(frm)->bigBlueFrm();
    QVERIFY(window);
    // The enlarged remainder chart takes the divisor's title, and its second series is empty,
    // unlike the K-line's.
    QCOMPARE(window->windowTitle(), QStringLiteral("蓝球除7余数图"));
    const Chart::Data& data = control<ChartView>(window, QStringLiteral("CT_1"))->data();
    QCOMPARE(data.title, QStringLiteral("蓝球除7余数图"));
    QCOMPARE(data.series[0].points[7].y, 2.0); // 16 mod 7
    QVERIFY(data.series[1].points.empty());
}

void tst_mainBlueViews::linkAllRecomputesUnchanged()
{
    auto frm = open();
    QVERIFY(frm);
    chooseRange(frm.get(), 0, 9);
    // Set to x first, so the check sees the text that the link writes.
    frm->setStatusText(QStringLiteral("x"));
    // Each link redraws with the current choices, and the range lists stay at 0 and 9.
    emit control<ClickLabel>(frm, QStringLiteral("Label49"))->clicked();
    QCOMPARE(frm->statusText(), QStringLiteral("蓝球图表更新完成!"));
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_Blue"))->rowCount(), 20);
    emit control<ClickLabel>(frm, QStringLiteral("Label52"))->clicked();
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_BlueStart"))->currentIndex(), 0);
    emit control<ClickLabel>(frm, QStringLiteral("Label48"))->clicked();
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_BlueEnd"))->currentIndex(), 9);
}

// Shown for the first time, the charts' sheet lays its charts out as after a resize: each chart fills its view
// and no chart is squeezed into a corner of its place.
void tst_mainBlueViews::chartsFillTheirPlacesWhenTheSheetShows()
{
    auto frm = open();
    QVERIFY(frm);
    // Sizes the window and brings the blue page's chart sheet to the front for the first time.
    frm->resize(1025, 730);
    control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"))
        ->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main8")));
    control<QTabWidget>(frm, QStringLiteral("PageCtrl_blue"))->setCurrentIndex(1);
    const int sheet = control<QWidget>(frm, QStringLiteral("TabS_Blue2"))->width();
    const auto laidOut = [&] {
        for (const QString& name : ChartNames) {
            const ChartView* view = chart(frm.get(), name);
            // A chart counts as laid out when its view is at least two fifths of the sheet wide
            // and 80 high, its scene matches the view, and its plot area takes at least half the
            // width.
            if (view->width() < sheet * 2 / 5 || view->height() < 80 || view->chart()->size() != QSizeF(view->size()) ||
                view->chart()->plotArea().width() < view->width() / 2)
                return false;
        }
        return true;
    };
    // Retries until the layout settles or QTRY_VERIFY's timeout runs out.
    QTRY_VERIFY(laidOut());
}

// A new history reaches the open enlarged charts over the range they were copied with, at once while shown and
// when next shown otherwise; the tab's later ranges still do not.
void tst_mainBlueViews::enlargedChartsFollowANewHistory()
{
    // A directory of its own, because the draw store is rewritten below.
    TempAppDir dir(blueTenDraws());
    auto frm = openMainWindow(dir, m_dialogs, m_launcher);
    QVERIFY(frm);
    showQuietly(*frm);
    auto* page = ::page<BluePage>(frm);
    // The remainder window is copied over all 10 draws with divisor 7, and the K-line window over
    // indexes 5 to 9.
    chooseDivisor(frm.get(), 7);
    emit chart(frm.get(), QStringLiteral("CT_BlueR4Line"))->doubleClicked();
    TbigBlueFrm* remainder = page->bigBlueFrm();
    chooseRange(frm.get(), 5, 9);
    emit chart(frm.get(), QStringLiteral("CT_BlueKLine"))->doubleClicked();
    TbigBlueFrm* kLine = page->bigBlueFrm();
    QVERIFY(remainder && kLine && remainder != kLine);
    const auto series = [](TbigBlueFrm* window, int s) {
        std::vector<double> ys;
        for (const Chart::Point& p : control<ChartView>(window, QStringLiteral("CT_1"))->data().series[s].points)
            ys.push_back(p.y);
        return ys;
    };
    QCOMPARE(series(kLine, 0), (std::vector<double>{9, 13, 16, 7, 3}));

    // 2020010's blue becomes 12 and 2020011 is added; after the reload, the K-line window still
    // spans its 5 draws from 2020006 to 2020010, with 12 last.
    QVERIFY(frm->drawStore().update({2020010, 1, 2, 3, 4, 5, 6, 12}));
    QVERIFY(frm->drawStore().insert({2020011, 1, 2, 3, 4, 5, 6, 1}));
    frm->reloadDrawHistory();
    QCOMPARE(series(kLine, 0), (std::vector<double>{9, 13, 16, 7, 12}));
    QCOMPARE(series(kLine, 1).size(), std::size_t(5));
    QCOMPARE(series(remainder, 0).size(), std::size_t(10));
    QCOMPARE(series(remainder, 0).back(), 5.0); // 12 mod 7
    QCOMPARE(remainder->windowTitle(), QStringLiteral("蓝球除7余数图"));

    // While hidden, the window keeps 12 after a second change, and showing it brings in 8.
    kLine->hide();
    QVERIFY(frm->drawStore().update({2020010, 1, 2, 3, 4, 5, 6, 8}));
    frm->reloadDrawHistory();
    QCOMPARE(series(kLine, 0).back(), 12.0);
    kLine->show();
    QCOMPARE(series(kLine, 0).back(), 8.0);
}

TAVRIN_TEST_MAIN(tst_mainBlueViews)
#include "tst_mainBlueViews.moc"
