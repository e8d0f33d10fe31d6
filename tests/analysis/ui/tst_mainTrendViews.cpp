/*
 * Exercises the trend page, which plots over one window of draws the values of the chosen ball
 * and, on a second chart, an attribute of each value: a big/small flag, a remainder or a zone. A
 * scroll bar moves the window across the history, the point-count list sizes it, and an optional
 * average line follows it. Each test opens a fresh window on the hundred-draw history made once in
 * initTestCase. The last tests cover the tab menu commands, the range links of the other analysis
 * tabs, and a refresh of all pages from an empty history.
 */
#include "analysis/trend.h"
#include "analysis/ui/TrendPage.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/RadioGroup.h"
#include "platform/ui/ChartView.h"
#include "tests/analysis/ui/analysisWindow.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// 100 draws 2020001 … 2020100; the first red runs 1 … 20 over and over, the blue 1 … 16.
std::vector<DrawRecord> hundredDraws()
{
    std::vector<DrawRecord> draws;
    for (int i = 0; i < 100; ++i) {
        // first runs 1 … 20, so the reds reach at most 20 + 5 = 25; the blue cycles every 16
        // draws.
        const int first = i % 20 + 1;
        draws.push_back({2020001 + i, first, first + 1, first + 2, first + 3, first + 4, first + 5, i % 16 + 1});
    }
    return draws;
}

} // namespace

class tst_mainTrendViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void firstWindowAfterLoading();
    void allDrawsDisableTheScrollBar();
    void scrollingMovesBothChartsAndTheAverage();
    void averageLineSwitchDrawsNoNewCharts();
    void attributeChoiceEnablesItsNumberList();
    void blueKeepsTheValueAxis();
    void valueMarksFollowTheCheckBox();
    void remainderClassesOnHover();
    void tabCommandsOnlyShowTheirPage();
    void rangeLinksOfTheAnalysisTabs();
    void emptyHistoryLeavesEmptyViews();

private:
    std::unique_ptr<TMainFrm> open() { return openAnalysisWindow(*m_dir, m_dialogs, m_launcher); }
    // The value chart; attributes() gives the attribute chart drawn over the same window.
    static ChartView* values(TMainFrm* frm) { return control<ChartView>(frm, QStringLiteral("CT_Lines")); }
    static ChartView* attributes(TMainFrm* frm) { return control<ChartView>(frm, QStringLiteral("CT_LinesA")); }
    static QScrollBar* scrollBar(TMainFrm* frm) { return control<QScrollBar>(frm, QStringLiteral("ScrollBar1")); }

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
};

void tst_mainTrendViews::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>(hundredDraws());
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
}

void tst_mainTrendViews::firstWindowAfterLoading()
{
    auto frm = open();
    QVERIFY(frm);
    const Chart::Data& data = values(frm.get())->data();
    QCOMPARE(data.title, QStringLiteral("红球一－大小趋势分析"));
    // All 100 draws are plotted; the axis limits, not the points, pick the visible window.
    QCOMPARE(data.series[0].points.size(), std::size_t(100));
    QCOMPARE(data.series[0].points[0].label, QStringLiteral("2020001"));
    // x counts draws from 1, so the last point sits at 100, and each point's label is its draw
    // number.
    QCOMPARE(data.series[0].points[99].x, 100.0);
    // Series 1 is the average line, inactive until ck_linesK is checked.
    QVERIFY(!data.series[1].active);
    for (ChartView* chart : {values(frm.get()), attributes(frm.get())}) {
        // The default window shows the last 30 draws, 71 … 100, on both charts.
        QCOMPARE(chart->data().bottomAxis.min, 71.0);
        QCOMPARE(chart->data().bottomAxis.max, 100.0);
    }
    QCOMPARE(scrollBar(frm.get())->minimum(), 1);
    // The scroll value is the window's first draw, ranging 1 … 100 − 30 + 1 = 71 and starting at
    // the end.
    QCOMPARE(scrollBar(frm.get())->maximum(), 71);
    QCOMPARE(scrollBar(frm.get())->value(), 71);
    QVERIFY(scrollBar(frm.get())->isEnabled());
    // Red 1 of draw 17 is 17: big.
    QCOMPARE(attributes(frm.get())->data().series[0].points[16].y, 1.0);
    // Draw 16's red 1 is 16, which counts as small.
    QCOMPARE(attributes(frm.get())->data().series[0].points[15].y, 0.0);
}

void tst_mainTrendViews::allDrawsDisableTheScrollBar()
{
    auto frm = open();
    QVERIFY(frm);
    auto* size = control<QComboBox>(frm, QStringLiteral("CB_Line_PointCount"));
    // Index 8 shows all 100 draws; activated is emitted by hand, and with one window position left
    // the scroll bar is disabled.
    size->setCurrentIndex(8);
    emit size->activated(8);
    QCOMPARE(values(frm.get())->data().bottomAxis.min, 1.0);
    QCOMPARE(values(frm.get())->data().bottomAxis.max, 100.0);
    QCOMPARE(scrollBar(frm.get())->maximum(), 1);
    QVERIFY(!scrollBar(frm.get())->isEnabled());
}

void tst_mainTrendViews::scrollingMovesBothChartsAndTheAverage()
{
    auto frm = open();
    QVERIFY(frm);
    control<QCheckBox>(frm, QStringLiteral("ck_linesK"))->setChecked(true);
    const Chart::Series* average = &values(frm.get())->data().series[1];
    QVERIFY(average->active);
    // The average spans the 30 window points and starts at the window's first draw with that
    // draw's own value.
    QCOMPARE(average->points.size(), std::size_t(30));
    QCOMPARE(average->points.front().x, 71.0);
    QCOMPARE(average->points.front().y, values(frm.get())->data().series[0].points[70].y);

    // Scrolling to 5 shifts both charts to draws 5 … 34 and recomputes the average over that
    // window.
    scrollBar(frm.get())->setValue(5);
    for (ChartView* chart : {values(frm.get()), attributes(frm.get())}) {
        QCOMPARE(chart->data().bottomAxis.min, 5.0);
        QCOMPARE(chart->data().bottomAxis.max, 34.0);
    }
    average = &values(frm.get())->data().series[1];
    QCOMPARE(average->points.size(), std::size_t(30));
    QCOMPARE(average->points.front().x, 5.0);
    QCOMPARE(average->points.front().y, 5.0); // red 1 of draw 5
}

void tst_mainTrendViews::averageLineSwitchDrawsNoNewCharts()
{
    auto frm = open();
    QVERIFY(frm);
    auto* box = control<QCheckBox>(frm, QStringLiteral("ck_linesK"));
    box->setChecked(true);
    // A ball chosen without its handler shows whether the charts were built again.
    auto* ball = control<QComboBox>(frm, QStringLiteral("CB_Lines"));
    {
        const QSignalBlocker blocker(ball);
        ball->setCurrentIndex(3);
    }
    // Had unchecking rebuilt the charts, the title would now name the ball at index 3; it still
    // names red 1, so only series 1 is toggled.
    box->setChecked(false);
    QVERIFY(!values(frm.get())->data().series[1].active);
    QCOMPARE(values(frm.get())->data().title, QStringLiteral("红球一－大小趋势分析"));
    box->setChecked(true);
    QVERIFY(values(frm.get())->data().series[1].active);
    QCOMPARE(values(frm.get())->data().series[1].points.size(), std::size_t(30));
    QCOMPARE(values(frm.get())->data().title, QStringLiteral("红球一－大小趋势分析"));
}

void tst_mainTrendViews::attributeChoiceEnablesItsNumberList()
{
    auto frm = open();
    QVERIFY(frm);
    auto* group = control<RadioGroup>(frm, QStringLiteral("RadioG_Lines"));
    auto* remainder = control<QComboBox>(frm, QStringLiteral("CB_LineR"));
    auto* zones = control<QComboBox>(frm, QStringLiteral("CB_LineA"));
    // Both number lists stay disabled until their attribute is chosen, and the zone hint appears
    // only with the zone choice.
    QVERIFY(!remainder->isEnabled() && !zones->isEnabled());
    QVERIFY(zones->toolTip().isEmpty());

    // Choosing the attribute alone rebuilds the charts, as the title turns to the remainder
    // analysis.
    group->setItemIndex(TrendRemainder);
    QVERIFY(remainder->isEnabled());
    QVERIFY(!zones->isEnabled());
    QVERIFY(!control<QLabel>(frm, QStringLiteral("LB_lineA"))->isEnabled());
    QCOMPARE(values(frm.get())->data().title, QStringLiteral("红球一－余数趋势分析"));
    // Divisor 6 (design choice): red 1 of draw 17 is 17.
    QCOMPARE(attributes(frm.get())->data().series[0].points[16].y, 5.0);
    // Index 1 is divisor 3, as remainderClassesOnHover shows: 17 mod 3 = 2.
    remainder->setCurrentIndex(1);
    emit remainder->activated(1);
    QCOMPARE(attributes(frm.get())->data().series[0].points[16].y, 2.0);

    group->setItemIndex(TrendZone);
    QVERIFY(zones->isEnabled());
    QVERIFY(!remainder->isEnabled());
    QCOMPARE(zones->toolTip(), TrendZoneHint);
    // Three zones of 11 numbers: 17 lies in zone 2.
    QCOMPARE(attributes(frm.get())->data().series[0].points[16].y, 2.0);
}

void tst_mainTrendViews::blueKeepsTheValueAxis()
{
    auto frm = open();
    QVERIFY(frm);
    auto* ball = control<QComboBox>(frm, QStringLiteral("CB_Lines"));
    // The blue rebuild keeps the fixed left axis 0.5 … 33.5 used for the reds rather than fitting
    // 1 … 16.
    ball->setCurrentIndex(TrendBlueBall);
    emit ball->activated(TrendBlueBall);
    const Chart::Data& data = values(frm.get())->data();
    QCOMPARE(data.title, QStringLiteral(" 蓝球－大小趋势分析"));
    QCOMPARE(data.leftAxis.min, 0.5);
    QCOMPARE(data.leftAxis.max, 33.5);
    QVERIFY(!data.leftAxis.automatic);
    // Point 8 is draw 9, i = 8, whose blue is 8 % 16 + 1 = 9.
    QCOMPARE(data.series[0].points[8].y, 9.0);
    QCOMPARE(attributes(frm.get())->data().series[0].points[8].y, 1.0); // blue 9 is big
    QCOMPARE(attributes(frm.get())->data().series[0].points[7].y, 0.0);
}

void tst_mainTrendViews::valueMarksFollowTheCheckBox()
{
    auto frm = open();
    QVERIFY(frm);
    QVERIFY(!values(frm.get())->data().series[0].marksVisible);
    QVERIFY(!attributes(frm.get())->data().series[0].marksVisible);
    // One check box sets value marks on both charts.
    control<QCheckBox>(frm, QStringLiteral("CK_Yvalue"))->setChecked(true);
    QVERIFY(values(frm.get())->data().series[0].marksVisible);
    QVERIFY(attributes(frm.get())->data().series[0].marksVisible);
    // A new build keeps them.
    auto* ball = control<QComboBox>(frm, QStringLiteral("CB_Lines"));
    ball->setCurrentIndex(2);
    emit ball->activated(2);
    QVERIFY(values(frm.get())->data().series[0].marksVisible);
}

void tst_mainTrendViews::remainderClassesOnHover()
{
    auto frm = open();
    QVERIFY(frm);
    auto* remainder = control<QComboBox>(frm, QStringLiteral("CB_LineR"));
    remainder->setCurrentIndex(1); // 3
    // Entering the list writes the numbers grouped by remainder to the status line and tooltip,
    // one line per remainder 0, 1 and 2; leaving clears the status line.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(remainder, &enter);
    QVERIFY(frm->statusText().startsWith(QStringLiteral("0:3 6 9 12")));
    QVERIFY(remainder->toolTip().startsWith(QStringLiteral("0:3 6 9 12")));
    QCOMPARE(remainder->toolTip().count(QLatin1Char('\n')), 2);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(remainder, &leave);
    QVERIFY(frm->statusText().isEmpty());
}

void tst_mainTrendViews::tabCommandsOnlyShowTheirPage()
{
    auto frm = open();
    QVERIFY(frm);
    auto* pages = control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"));
    auto* ball = control<QComboBox>(frm, QStringLiteral("CB_Lines"));
    {
        const QSignalBlocker blocker(ball);
        ball->setCurrentIndex(4);
    }
    const QStringList commands{QStringLiteral("Menu_AnalysisDistribute"), QStringLiteral("Menu_AnalysisRateChart"),
                               QStringLiteral("Menu_AnalysisLine"),       QStringLiteral("Menu_AnalysisDetail"),
                               QStringLiteral("Menu_AnalysisFollow"),     QStringLiteral("Menu_AnalysisGL"),
                               QStringLiteral("Menu_AnalysisBlue")};
    // The commands select the tabs in list order, TabS_Main2 … TabS_Main8.
    for (int k = 0; k < commands.size(); ++k) {
        control<QAction>(frm, commands[k])->trigger();
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabS_Main%1").arg(k + 2));
    }
    // The title still names red 1: selecting the trend tab did not rebuild its charts.
    QCOMPARE(values(frm.get())->data().title, QStringLiteral("红球一－大小趋势分析"));
}

void tst_mainTrendViews::rangeLinksOfTheAnalysisTabs()
{
    auto frm = open();
    QVERIFY(frm);
    // Object names of one tab's range boxes, its last-ten link and its whole-history link.
    struct Tab
    {
        const char* start;
        const char* end;
        const char* ten;
        const char* all;
    };
    const Tab tabs[] = {{"CB_Analysis_Start", "CB_Analysis_end", "Label38", "Label40"},
                        {"CB_FollowStart", "CB_FollowEnd", "Label47", "Label42"},
                        {"CB_glStarTerm", "CB_glEndTerm", "LB_HMGL_10", "Label33"},
                        {"CB_BlueStart", "CB_BlueEnd", "Label54", "Label49"}};
    for (const Tab& tab : tabs) {
        auto* start = control<QComboBox>(frm, QString::fromLatin1(tab.start));
        auto* end = control<QComboBox>(frm, QString::fromLatin1(tab.end));
        end->setCurrentIndex(4);
        // With the end at 4 fewer than ten draws lie before it, so the start is clipped to 0.
        emit control<ClickLabel>(frm, QString::fromLatin1(tab.ten))->clicked();
        QCOMPARE(start->currentIndex(), 0);
        QCOMPARE(end->currentIndex(), 4);
        end->setCurrentIndex(60);
        // From end 60 the link takes ten draws back: 60 − 9 = 51.
        emit control<ClickLabel>(frm, QString::fromLatin1(tab.ten))->clicked();
        QCOMPARE(start->currentIndex(), 51);
        QCOMPARE(end->currentIndex(), 60);
        // The whole-history link spans indexes 0 … 99.
        emit control<ClickLabel>(frm, QString::fromLatin1(tab.all))->clicked();
        QCOMPARE(start->currentIndex(), 0);
        QCOMPARE(end->currentIndex(), 99);
    }
}

void tst_mainTrendViews::emptyHistoryLeavesEmptyViews()
{
    auto frm = open();
    QVERIFY(frm);
    control<QCheckBox>(frm, QStringLiteral("ck_linesK"))->setChecked(true);
    // Every draw deleted: the pages refresh from an empty history.
    frm->state().setHistory(std::make_shared<const DrawHistoryData>());
    QVERIFY(values(frm.get())->data().series[0].points.empty());
    QVERIFY(values(frm.get())->data().series[1].points.empty());
    QVERIFY(attributes(frm.get())->data().series[0].points.empty());
    // An empty history leaves no window position, so the scroll bar is disabled.
    QVERIFY(!scrollBar(frm.get())->isEnabled());
    // Each range link is clicked on the empty history; the blue start list is left with no
    // selection, the blue chart stays empty, and the status line shows the blue page's message.
    for (const char* link : {"Label40", "Label42", "Label33", "Label49", "Label48", "Label54"})
        emit control<ClickLabel>(frm, QString::fromLatin1(link))->clicked();
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_BlueStart"))->currentIndex(), -1);
    QVERIFY(control<ChartView>(frm, QStringLiteral("CT_BlueKLine"))->data().series[0].points.empty());
    QCOMPARE(frm->statusText(), QStringLiteral("蓝球图表更新完成!"));
}

TAVRIN_TEST_MAIN(tst_mainTrendViews)
#include "tst_mainTrendViews.moc"
