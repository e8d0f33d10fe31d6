/*
 * Tests the detail-statistics windows opened from the main window's menu, one kind at a time,
 * against two main windows: one over the default app directory and one over 700 generated draws
 * whose periods and numbers follow from their index. openKind triggers a kind's menu item and
 * takes the newest window from the StatsDetailOpener. Small helpers read a window's period lists,
 * chart title and chart values by object name. Windows of one kind are separate objects with their
 * own ranges, and cleanup deletes every detail window of both main windows after each test.
 * shortHistories builds a window by hand over histories the main window would not accept.
 */
#include "core/ui/ClickLabel.h"
#include "core/ui/PanelStatusBar.h"
#include "platform/VclColor.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/ExtStringGrid.h"
#include "stats/detail/detailKinds.h"
#include "stats/ui/StatsDetailOpener.h"
#include "stats/ui/showDetail.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/ui/MainWindow.h"
#include "tests/support/ui/widgetActions.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

namespace {

// 700 draws over the years 2010 … 2014 (150 a year, the last year 100), reds spread by the index.
std::vector<DrawRecord> sevenHundredDraws()
{
    std::vector<DrawRecord> draws;
    for (int i = 0; i < 700; ++i) {
        // Period is year * 1000 + number in the year: i = 0 gives 2010001, i = 150 gives 2011001,
        // i = 699 gives 2014100.
        DrawRecord d{(2010 + i / 150) * 1000 + i % 150 + 1};
        // Reds start at i % 26 + 1 and rise; the last three add i % 3, so i = 25 gives 26 27 28 30
        // 31 32, and no red exceeds 33.
        for (int p = 1; p <= 6; ++p)
            d[std::size_t(p)] = i % 26 + p + (p > 3 ? i % 3 : 0);
        // The blue cycles through 1 to 16 by the index.
        d[7] = i % 16 + 1;
        draws.push_back(d);
    }
    return draws;
}

QString periodOf(int index)
{
    // Same formula as the generator, so periodOf(i) is the text the period lists show at index i.
    return QString::number((2010 + index / 150) * 1000 + index % 150 + 1);
}

QComboBox* startCombo(TshowDetailFrm* frm)
{
    return control<QComboBox>(frm, QStringLiteral("CB_StarTerm"));
}

QComboBox* endCombo(TshowDetailFrm* frm)
{
    return control<QComboBox>(frm, QStringLiteral("CB_EndTerm"));
}

QString chartTitleOf(TshowDetailFrm* frm)
{
    // Reads the title from the chart's data, not from the drawn scene.
    return control<ChartView>(frm, QStringLiteral("CT_Detail"))->data().title;
}

std::vector<double> valuesOf(TshowDetailFrm* frm)
{
    std::vector<double> values;
    // Only the first series is read, one point per draw in the range, as the size checks rely on.
    for (const Chart::Point& p : control<ChartView>(frm, QStringLiteral("CT_Detail"))->data().series.at(0).points)
        values.push_back(p.y);
    return values;
}

void clickLink(TshowDetailFrm* frm, const QString& name)
{
    QTest::mouseClick(control<ClickLabel>(frm, name), Qt::LeftButton);
}

} // namespace

class tst_showDetail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void everyMenuItemOpensItsKind_data();
    void everyMenuItemOpensItsKind();
    void defaultRangeIsTheLastDDraws_data();
    void defaultRangeIsTheLastDDraws();
    void windowsOfOneKindKeepTheirOwnRanges();
    void rangeLinks_data();
    void rangeLinks();
    void chartTextsShowWhole_data();
    void chartTextsShowWhole();
    void reversedRangeComputesTheAscendingRange();
    void oneDrawRange();
    void periodListsTakeDigitKeysOnly();
    void gridShowsTheKindsColumns();
    void shortHistories_data();
    void shortHistories();
    void followsANewHistory();

private:
    TshowDetailFrm* openKind(TMainFrm& frm, int kind);

    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    // Both directories are declared before the main windows, so they are destroyed after them.
    std::unique_ptr<TempAppDir> m_realDir;
    std::unique_ptr<TempAppDir> m_dir700;
    std::unique_ptr<TMainFrm> m_real;
    std::unique_ptr<TMainFrm> m_700;
};

void tst_showDetail::initTestCase()
{
    // This directory gets no draws from the test, unlike the 700-draw one.
    m_realDir = std::make_unique<TempAppDir>();
    m_dir700 = std::make_unique<TempAppDir>(sevenHundredDraws());
    QVERIFY(m_realDir->isValid() && m_dir700->isValid());
    m_real = openMainWindow(*m_realDir, m_dialogs, m_launcher);
    m_700 = openMainWindow(*m_dir700, m_dialogs, m_launcher);
    QVERIFY(m_real && m_700);
    showQuietly(*m_real);
    showQuietly(*m_700);
}

void tst_showDetail::cleanup()
{
    // Both main windows are shared by all tests, so the detail windows each test opens are deleted
    // here.
    for (TMainFrm* frm : {m_real.get(), m_700.get()})
        qDeleteAll(frm->findChildren<TshowDetailFrm*>());
}

TshowDetailFrm* tst_showDetail::openKind(TMainFrm& frm, int kind)
{
    // The menu item's name comes from the kind table, so each listed kind is reached through its
    // own item.
    frm.menuItem(FindDetailKind(kind)->menuItem.toString())->trigger();
    // The opener's showDetailFrm() is taken as the window just opened; a second window of the same
    // kind replaces it there.
    return frm.findChild<StatsDetailOpener*>()->showDetailFrm();
}

void tst_showDetail::everyMenuItemOpensItsKind_data()
{
    QTest::addColumn<int>("kind");
    // One data row per kind in DetailKinds(), named by its number.
    for (const DetailKind& kind : DetailKinds())
        QTest::addRow("%d", kind.kind) << kind.kind;
}

void tst_showDetail::everyMenuItemOpensItsKind()
{
    QFETCH(int, kind);
    const DetailKind& k = *FindDetailKind(kind);
    TshowDetailFrm* frm = openKind(*m_real, kind);
    QVERIFY(frm);
    QVERIFY(frm->isVisible());
    QCOMPARE(frm->parentWidget(), m_real.get());
    QCOMPARE(frm->windowTitle(), k.caption.toString());
    QCOMPARE(frm->chartKind(), kind);
    QCOMPARE(frm->size(), QSize(518, 417));
    QCOMPARE(frm->font().pixelSize(), 11);

    const int count = int(m_real->state().history().DrawHistory.size());
    QCOMPARE(startCombo(frm)->count(), count);
    // The start sits defaultRange draws before the last: with 700 draws and a range of 50 that is
    // index 650.
    QCOMPARE(startCombo(frm)->currentIndex(), count - k.defaultRange);
    QCOMPARE(endCombo(frm)->currentIndex(), count - 1);
    const auto& draws = m_real->state().history().DrawHistory;
    // The title is 第, the first period, a dash, the last period, 期的 and the kind's chart title.
    QCOMPARE(chartTitleOf(frm), QStringLiteral("第") + QString::number(draws[std::size_t(count - k.defaultRange)][0]) +
                                    QStringLiteral("—") + QString::number(draws.back()[0]) + QStringLiteral("期的") +
                                    k.chartTitle.toString());

    const ChartView* chart = control<ChartView>(frm, QStringLiteral("CT_Detail"));
    QVERIFY(!chart->data().series.empty());
    QCOMPARE(int(chart->data().series[0].kind), int(k.series));
    QVERIFY(!chart->data().legendVisible);

    auto* pages = control<QTabWidget>(frm, QStringLiteral("PageControl1"));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
    QCOMPARE(pages->tabText(0), QStringLiteral("分析图表"));
    QCOMPARE(pages->tabText(1), QStringLiteral("数据分析"));
    // The data tab is hidden only for kinds flagged DetailHidesDataTab.
    QCOMPARE(pages->isTabVisible(1), !(k.hidden & DetailHidesDataTab));
    const bool hintShown = control<QLabel>(frm, QStringLiteral("LB_Hint"))->isVisibleTo(frm);
    // Kind 18 hides the hint by its own computation.
    QCOMPARE(hintShown, !(k.hidden & DetailHidesHint) && kind != 18);
    QCOMPARE(control<PanelStatusBar>(frm, QStringLiteral("StatusBar1"))->panelText(0), DetailUpdatedStatus);
}

void tst_showDetail::defaultRangeIsTheLastDDraws_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("first");
    // Kinds 1 and 33 default to 50 draws (700 - 50 = 650), kind 2 to 15 (700 - 15 = 685).
    QTest::newRow("kind 1") << 1 << 650;
    QTest::newRow("kind 2") << 2 << 685;
    QTest::newRow("kind 33") << 33 << 650;
}

void tst_showDetail::defaultRangeIsTheLastDDraws()
{
    QFETCH(int, kind);
    QFETCH(int, first);
    TshowDetailFrm* frm = openKind(*m_700, kind);
    QCOMPARE(startCombo(frm)->currentIndex(), first);
    QCOMPARE(endCombo(frm)->currentIndex(), 699);
    QVERIFY(chartTitleOf(frm).startsWith(QStringLiteral("第") + periodOf(first) + QStringLiteral("—") + periodOf(699)));
}

void tst_showDetail::windowsOfOneKindKeepTheirOwnRanges()
{
    TshowDetailFrm* first = openKind(*m_700, 3);
    // Opening kind 3 again makes a new window, which the opener now returns.
    TshowDetailFrm* second = openKind(*m_700, 3);
    QVERIFY(first != second);
    QCOMPARE(m_700->findChild<StatsDetailOpener*>()->showDetailFrm(), second);
    const QString secondTitle = chartTitleOf(second);
    const std::vector<double> secondValues = valuesOf(second);

    // Widening the first window to all 700 draws leaves the second at index 685 with its title and
    // values unchanged.
    clickLink(first, QStringLiteral("Label49")); // 全部
    QCOMPARE(startCombo(first)->currentIndex(), 0);
    QCOMPARE(int(valuesOf(first).size()), 700);
    QCOMPARE(startCombo(second)->currentIndex(), 685);
    QCOMPARE(chartTitleOf(second), secondTitle);
    QCOMPARE(valuesOf(second), secondValues);

    // choose picks index 100 as a user would: 100 to 699 gives 600 values, and the first window
    // keeps 700.
    choose(startCombo(second), 100);
    QCOMPARE(int(valuesOf(second).size()), 600);
    QCOMPARE(int(valuesOf(first).size()), 700);
}

void tst_showDetail::rangeLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("expectedStart");
    QTest::addColumn<int>("expectedEnd");
    // Each N-draw link keeps the chosen end and starts N - 1 before it; 100 from index 39 stops at
    // 0; a year link covers the end's whole year (index 200 lies in 2011, indexes 150 to 299); 全部
    // spans 0 to 699.
    QTest::newRow("5") << "LB_1" << 99 << 95 << 99;
    QTest::newRow("10") << "Label54" << 99 << 90 << 99;
    QTest::newRow("20") << "Label53" << 99 << 80 << 99;
    QTest::newRow("30") << "Label52" << 99 << 70 << 99;
    QTest::newRow("50") << "Label51" << 99 << 50 << 99;
    QTest::newRow("100 at the 40th draw") << "Label50" << 39 << 0 << 39;
    QTest::newRow("year in the middle") << "Label48" << 200 << 150 << 299;
    QTest::newRow("latest year") << "Label48" << 650 << 600 << 699;
    QTest::newRow("all") << "Label49" << 10 << 0 << 699;
}

void tst_showDetail::rangeLinks()
{
    QFETCH(QString, link);
    QFETCH(int, end);
    QFETCH(int, expectedStart);
    QFETCH(int, expectedEnd);
    TshowDetailFrm* frm = openKind(*m_700, 1);
    // Setting the index only places the end; the link click does the recount.
    endCombo(frm)->setCurrentIndex(end);
    clickLink(frm, link);
    QCOMPARE(startCombo(frm)->currentIndex(), expectedStart);
    QCOMPARE(endCombo(frm)->currentIndex(), expectedEnd);
    // One chart value per draw, so 95 to 99 gives 5.
    QCOMPARE(int(valuesOf(frm).size()), expectedEnd - expectedStart + 1);
    QVERIFY(chartTitleOf(frm).startsWith(QStringLiteral("第") + periodOf(expectedStart) + QStringLiteral("—") +
                                         periodOf(expectedEnd) + QStringLiteral("期的")));
}

// The texts of the chart after a range link, the axis labels above all, show whole: none shortened to "...".
void tst_showDetail::chartTextsShowWhole_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("link");
    // Kinds 1, 12 and 14, each with the year and the all link, on the default-data window.
    for (int kind : {1, 12, 14}) {
        QTest::addRow("kind %d, year", kind) << kind << "Label48";
        QTest::addRow("kind %d, all", kind) << kind << "Label49";
    }
}

void tst_showDetail::chartTextsShowWhole()
{
    QFETCH(int, kind);
    QFETCH(QString, link);
    TshowDetailFrm* frm = openKind(*m_real, kind);
    clickLink(frm, link);
    // Lets pending events lay out the chart scene before its items are read.
    QCoreApplication::processEvents();
    const ChartView* chart = control<ChartView>(frm, QStringLiteral("CT_Detail"));
    int shown = 0;
    for (const QGraphicsItem* item : chart->scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (!text || !text->isVisible())
            continue;
        ++shown;
        QVERIFY2(!text->toPlainText().contains(QLatin1String("...")), qPrintable(text->toPlainText()));
    }
    // More than four texts must be visible, so an empty chart cannot pass.
    QVERIFY(shown > 4);
}

void tst_showDetail::reversedRangeComputesTheAscendingRange()
{
    TshowDetailFrm* forward = openKind(*m_700, 1);
    startCombo(forward)->setCurrentIndex(100);
    choose(endCombo(forward), 160);
    TshowDetailFrm* reversed = openKind(*m_700, 1);
    startCombo(reversed)->setCurrentIndex(160);
    // The reversed window picks start 160 and then end 100.
    choose(endCombo(reversed), 100);

    // The lists keep the reversed choice, but the title and values are those of 100 to 160, which
    // is 61 draws.
    QCOMPARE(startCombo(reversed)->currentIndex(), 160);
    QCOMPARE(endCombo(reversed)->currentIndex(), 100);
    QCOMPARE(chartTitleOf(reversed), chartTitleOf(forward));
    QVERIFY(
        chartTitleOf(reversed).startsWith(QStringLiteral("第") + periodOf(100) + QStringLiteral("—") + periodOf(160)));
    QCOMPARE(int(valuesOf(reversed).size()), 61);
    QCOMPARE(valuesOf(reversed), valuesOf(forward));
}

void tst_showDetail::oneDrawRange()
{
    TshowDetailFrm* frm = openKind(*m_700, 26);
    startCombo(frm)->setCurrentIndex(300);
    choose(endCombo(frm), 300);
    // Kind 26 with start and end both at 300 gives one value, and the grid cell at column 0, row 1
    // holds that period.
    QCOMPARE(int(valuesOf(frm).size()), 1);
    QVERIFY(chartTitleOf(frm).startsWith(QStringLiteral("第") + periodOf(300) + QStringLiteral("—") + periodOf(300)));
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"))->cells(0, 1), periodOf(300));
}

void tst_showDetail::periodListsTakeDigitKeysOnly()
{
    TshowDetailFrm* frm = openKind(*m_700, 3);
    QComboBox* start = startCombo(frm);
    start->setFocus();
    QTest::keyClick(start, Qt::Key_A);
    QTest::keyClick(start, Qt::Key_Space);
    // A letter and a space are ignored: the choice stays at 685 and no popup opens.
    QCOMPARE(start->currentIndex(), 685);
    QVERIFY(!start->view()->isVisible());
    // Moving through the list is no typing: it still chooses, and the window follows.
    QTest::keyClick(start, Qt::Key_Down);
    QCOMPARE(start->currentIndex(), 686);
    // Down moves to 686, so 686 to 699 gives 14 values.
    QCOMPARE(int(valuesOf(frm).size()), 14);
}

void tst_showDetail::gridShowsTheKindsColumns()
{
    // Kind 34 (remainder 2) sizes its value columns from the grid's width, the period column in the grid's own
    // colour, and writes both hint texts.
    TshowDetailFrm* frm = openKind(*m_700, 34);
    const auto* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail"));
    QCOMPARE(grid->colCount(), 5);
    // The 15 rows of kind 34's default range plus 3 more.
    QCOMPARE(grid->rowCount(), 15 + 3);
    QCOMPARE(grid->title(0), QStringLiteral("期号"));
    QVERIFY(grid->columnWidth(0) >= 55); // given widths are minimums: a column fits its widest text
    QVERIFY(!grid->columnColor(0).isValid());
    QCOMPARE(grid->columnColor(1), VclColor::toQColor(DetailOddColumnColor));
    QCOMPARE(grid->columnColor(2), VclColor::toQColor(DetailEvenColumnColor));
    QVERIFY(grid->columnWidth(2) >= 20);
    QVERIFY(grid->columnWidth(1) >= 50);
    QCOMPARE(grid->cells(0, 1), periodOf(685));
    QVERIFY(!control<QLabel>(frm, QStringLiteral("LB_Hint"))->text().isEmpty());
    QVERIFY(control<QWidget>(frm, QStringLiteral("ME_Hint"))
                ->property("plainText")
                .toString()
                .startsWith(QStringLiteral("余数")));

    // A later range writes the grid anew.
    clickLink(frm, QStringLiteral("LB_1"));
    // LB_1's five draws leave 5 + 3 rows, the first being index 695.
    QCOMPARE(grid->rowCount(), 5 + 3);
    QCOMPARE(grid->cells(0, 1), periodOf(695));

    // Kind 22 shows its hint over the chart.
    TshowDetailFrm* primes = openKind(*m_700, 22);
    // Kind 22's chart carries the tooltip; kind 34's chart stays without one.
    QCOMPARE(control<ChartView>(primes, QStringLiteral("CT_Detail"))->toolTip(),
             QStringLiteral("横坐标代表的质数见数据分析页的说明框!"));
    QVERIFY(control<ChartView>(frm, QStringLiteral("CT_Detail"))->toolTip().isEmpty());
}

void tst_showDetail::shortHistories_data()
{
    QTest::addColumn<int>("draws");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("expectedStart");
    // With no draws the start list has no current item (-1); with fewer draws than the default
    // range the start stops at 0.
    QTest::newRow("no draws") << 0 << 1 << -1;
    QTest::newRow("fewer than 50") << 20 << 1 << 0;
    QTest::newRow("fewer than 15") << 10 << 3 << 0;
    QTest::newRow("exactly 15") << 15 << 3 << 0;
}

void tst_showDetail::shortHistories()
{
    // The main window refuses an empty draw table, so the window is tried on such histories by itself.
    QFETCH(int, draws);
    QFETCH(int, kind);
    QFETCH(int, expectedStart);
    std::vector<DrawRecord> all = sevenHundredDraws();
    all.resize(std::size_t(draws));
    const auto history = std::make_shared<const DrawHistoryData>(DrawHistoryData::build(all));
    // Built with no parent, straight over the cut history.
    TshowDetailFrm frm(nullptr, history);
    // Kind, default range, then the start list's change handler: the same steps a menu opening
    // would take, run by hand.
    frm.setKind(*FindDetailKind(kind));
    frm.selectLastDraws(FindDetailKind(kind)->defaultRange);
    frm.CB_StarTermChange();
    QCOMPARE(startCombo(&frm)->count(), draws);
    QCOMPARE(startCombo(&frm)->currentIndex(), expectedStart);
    QCOMPARE(endCombo(&frm)->currentIndex(), draws - 1);
    QCOMPARE(int(valuesOf(&frm).size()), draws);
    clickLink(&frm, QStringLiteral("Label54"));
    // The ten-draw link gives 10 values, or all of them when fewer are stored.
    QCOMPARE(int(valuesOf(&frm).size()), std::min(draws, 10));
    QCOMPARE(control<PanelStatusBar>(&frm, QStringLiteral("StatusBar1"))->panelText(0),
             draws == 0 ? QString() : DetailUpdatedStatus);
    if (draws == 0)
        QVERIFY(chartTitleOf(&frm).isEmpty());
}

// A draw entered or changed while the window is open: the period lists take the new draw and keep the chosen
// periods, the figures follow at once while the window is shown, and when it is next shown otherwise.
void tst_showDetail::followsANewHistory()
{
    TshowDetailFrm* frm = openKind(*m_700, 1);
    const std::vector<double> before = valuesOf(frm);
    // Kind 1's default range ends at the last generated draw, 2014100.
    QCOMPARE(endCombo(frm)->currentText(), QStringLiteral("2014100"));
    QVERIFY(m_700->drawStore().insert({2014101, 1, 2, 3, 4, 5, 6, 1}));
    m_700->reloadDrawHistory();
    // The lists grow to 701 but keep the chosen periods, so the values stay as they were.
    QCOMPARE(endCombo(frm)->count(), 701);
    QCOMPARE(startCombo(frm)->itemText(700), QStringLiteral("2014101"));
    QCOMPARE(endCombo(frm)->currentText(), QStringLiteral("2014100"));
    QCOMPARE(startCombo(frm)->currentText(), periodOf(650));
    QCOMPARE(valuesOf(frm), before);

    QVERIFY(m_700->drawStore().update({2014100, 10, 11, 12, 13, 14, 15, 1}));
    m_700->reloadDrawHistory();
    // The shown window recounts at once: 75 = 10 + 11 + 12 + 13 + 14 + 15, the sum of the new
    // reds.
    QCOMPARE(valuesOf(frm).back(), 75.0);

    frm->hide();
    QVERIFY(m_700->drawStore().update({2014100, 1, 2, 3, 4, 5, 7, 1}));
    m_700->reloadDrawHistory();
    // While hidden the values stay at 75; showing the window recounts them to 22 = 1 + 2 + 3 + 4 +
    // 5 + 7.
    QCOMPARE(valuesOf(frm).back(), 75.0);
    frm->show();
    QCOMPARE(valuesOf(frm).back(), 22.0);

    clickLink(frm, QStringLiteral("Label49"));
    QCOMPARE(valuesOf(frm).size(), std::size_t(701));
    // The all link now reaches 2014101, whose reds sum to 21.
    QCOMPARE(valuesOf(frm).back(), 21.0);
}

TAVRIN_TEST_MAIN(tst_showDetail)
#include "tst_showDetail.moc"
