#include "platform/VclColor.h"
#include "platform/ui/ChartView.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QStackedBarSeries>
#include <QTest>
#include <QValueAxis>

class TestChartView : public QObject
{
    Q_OBJECT

private slots:
    void eachKindDraws_data();
    void eachKindDraws();
    void barPointsReachTheSeries();
    void barsOfSeveralColours();
    void linePointsReachTheSeries();
    void leftAxisHoldsEveryLine();
    void piePointsReachTheSeries();
    void switches();
    void clearLeavesNothing();
    void marksInTheWindowOnly();
    void laterLineReplacedInPlace();
    void doubleClickIsSignalled();
    void rightAxisRepeatsTheLeft();
    void untitledBarsListTheirPointsInTheLegend();
    void zeroBarsShowTheirMark();
};

namespace {

Chart::Point point(double x, double y, const QString& label = QString(), int color = Chart::NoColor)
{
    Chart::Point p;
    p.x = x;
    p.y = y;
    p.label = label;
    p.color = color;
    return p;
}

Chart::Series series(Chart::SeriesKind kind, int count)
{
    Chart::Series s;
    s.kind = kind;
    s.title = QStringLiteral("Red1");
    for (int i = 1; i <= count; ++i)
        s.points.push_back(point(i, i * i % 7, QString::number(2008000 + i)));
    return s;
}

QImage draw(ChartView& view)
{
    view.resize(500, 350);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return {};
    return view.grab().toImage();
}

} // namespace

void TestChartView::eachKindDraws_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("marks");
    QTest::newRow("bar") << int(Chart::SeriesKind::Bar) << true;
    QTest::newRow("line") << int(Chart::SeriesKind::Line) << true;
    QTest::newRow("point") << int(Chart::SeriesKind::Point) << false;
    QTest::newRow("pie") << int(Chart::SeriesKind::Pie) << true;
}

void TestChartView::eachKindDraws()
{
    QFETCH(int, kind);
    QFETCH(bool, marks);
    Chart::Data data;
    data.title = QStringLiteral("第2008001—2008050期的和值K线图");
    data.bottomAxis.title = QStringLiteral("号码");
    data.leftAxis.title = QStringLiteral("出现次数");
    data.legendVisible = true;
    data.series.push_back(series(Chart::SeriesKind(kind), 12));
    data.series.back().marksVisible = marks;
    data.series.back().points[3].color = VclColor::clBlue;
    ChartView view;
    view.setData(data);
    QCOMPARE(view.seriesCount(), 1);
    QVERIFY(view.chartSeries(0));
    QCOMPARE(view.chart()->series().size(), 1);
    QCOMPARE(view.chart()->title(), data.title);
    QVERIFY(!draw(view).isNull());
}

void TestChartView::barPointsReachTheSeries()
{
    Chart::Data data;
    data.bottomAxis.title = QStringLiteral("号码");
    data.bottomAxis.titleVisible = false;
    Chart::Series bars;
    bars.kind = Chart::SeriesKind::Bar;
    bars.color = VclColor::clRed;
    bars.marksVisible = true;
    for (int p = 1; p <= 33; ++p)
        bars.points.push_back(point(p, 40 - p, QString::number(34 - p)));
    data.series.push_back(bars);
    ChartView view;
    view.setData(data);
    auto* drawn = qobject_cast<QBarSeries*>(view.chartSeries(0));
    QVERIFY(drawn);
    QCOMPARE(drawn->count(), 1);
    QBarSet* set = drawn->barSets().at(0);
    QCOMPARE(set->count(), 33);
    QCOMPARE(set->at(0), 39.0);
    QCOMPARE(set->at(32), 7.0);
    QCOMPARE(set->color(), QColor(255, 0, 0));
    QVERIFY(drawn->isLabelsVisible());
    auto* categories = qobject_cast<QBarCategoryAxis*>(view.chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(categories);
    QCOMPARE(categories->count(), 33);
    QCOMPARE(categories->at(0), QStringLiteral("33"));
    QCOMPARE(categories->titleText(), QStringLiteral("号码"));
    QVERIFY(!categories->isTitleVisible());
    view.setMarksVisible(0, false);
    QVERIFY(!drawn->isLabelsVisible());
}

void TestChartView::barsOfSeveralColours()
{
    Chart::Data data;
    Chart::Series bars = series(Chart::SeriesKind::Bar, 4);
    bars.color = VclColor::clRed;
    bars.points[1].color = VclColor::clBlue;
    data.series.push_back(bars);
    ChartView view;
    view.setData(data);
    auto* drawn = qobject_cast<QStackedBarSeries*>(view.chartSeries(0));
    QVERIFY(drawn);
    QCOMPARE(drawn->count(), 2);
    double total = 0;
    for (QBarSet* set : drawn->barSets()) {
        QCOMPARE(set->count(), 4);
        total += set->sum();
    }
    double expected = 0;
    for (const Chart::Point& point : bars.points)
        expected += point.y;
    QCOMPARE(total, expected);
    QVERIFY(!draw(view).isNull());
}

void TestChartView::linePointsReachTheSeries()
{
    Chart::Data data;
    data.leftAxis.automatic = false;
    data.leftAxis.min = 0.5;
    data.leftAxis.max = 33.5;
    data.leftAxis.increment = 1;
    Chart::Series values = series(Chart::SeriesKind::Line, 100);
    values.color = VclColor::clRed;
    values.lineWidth = 2;
    values.pointersVisible = true;
    values.points[10].color = VclColor::clBlue;
    data.series.push_back(values);
    Chart::Series average;
    average.kind = Chart::SeriesKind::Line;
    average.color = 35840;
    average.active = false;
    data.series.push_back(average);
    ChartView view;
    view.setData(data);
    auto* line = qobject_cast<QLineSeries*>(view.chartSeries(0));
    QVERIFY(line);
    QCOMPARE(line->count(), 100);
    QCOMPARE(line->at(9), QPointF(10, 100 % 7));
    QCOMPARE(line->pen().width(), 2);
    QVERIFY(line->pointsVisible());
    QCOMPARE(line->pointConfiguration(10).value(QXYSeries::PointConfiguration::Color).value<QColor>(),
             QColor(0, 0, 255));
    QVERIFY(!view.chartSeries(1)->isVisible());
    auto* left = qobject_cast<QValueAxis*>(view.chart()->axes(Qt::Vertical).value(0));
    QVERIFY(left);
    QCOMPARE(left->min(), 0.5);
    QCOMPARE(left->max(), 33.5);
    // Labelled points put their labels on the bottom axis, at most thirty of them.
    auto* bottom = qobject_cast<QCategoryAxis*>(view.chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(bottom);
    QVERIFY(bottom->count() <= 30);
    view.setBottomAxisRange(71, 100);
    QCOMPARE(bottom->min(), 71.0);
    QCOMPARE(bottom->max(), 100.0);
    QCOMPARE(bottom->categoriesLabels().first(), QStringLiteral("2008071"));
    // Shown, the labels are thinned to what the width holds.
    QVERIFY(!draw(view).isNull());
    QVERIFY(bottom->count() > 2);
    QVERIFY(bottom->count() <= 30);
    QCOMPARE(bottom->categoriesLabels().first(), QStringLiteral("2008071"));
    QVERIFY(bottom->categoriesLabels().last() <= QStringLiteral("2008100"));

    std::vector<Chart::Point> mean{point(71, 5), point(72, 4.5)};
    view.setSeriesPoints(1, mean);
    view.setSeriesActive(1, true);
    auto* averageLine = qobject_cast<QLineSeries*>(view.chartSeries(1));
    QCOMPARE(averageLine->count(), 2);
    QCOMPARE(averageLine->at(1), QPointF(72, 4.5));
    QVERIFY(averageLine->isVisible());
    QVERIFY(!draw(view).isNull());
}

void TestChartView::piePointsReachTheSeries()
{
    Chart::Data data;
    Chart::Series pie;
    pie.kind = Chart::SeriesKind::Pie;
    pie.points = {point(0, 3, QStringLiteral("奇"), VclColor::clRed), point(1, 5, QStringLiteral("偶"))};
    data.series.push_back(pie);
    ChartView view;
    view.setData(data);
    auto* drawn = qobject_cast<QPieSeries*>(view.chartSeries(0));
    QVERIFY(drawn);
    QCOMPARE(drawn->count(), 2);
    QCOMPARE(drawn->slices().at(0)->label(), QStringLiteral("奇"));
    QCOMPARE(drawn->slices().at(1)->value(), 5.0);
    QCOMPARE(drawn->slices().at(0)->color(), QColor(255, 0, 0));
    QVERIFY(view.chart()->axes().isEmpty());
}

void TestChartView::switches()
{
    Chart::Data data;
    data.title = QStringLiteral("title");
    data.titleVisible = false;
    data.series.push_back(series(Chart::SeriesKind::Bar, 3));
    ChartView view;
    view.setData(data);
    QCOMPARE(view.chart()->title(), QString());
    view.setTitleVisible(true);
    QCOMPARE(view.chart()->title(), QStringLiteral("title"));
    view.setTitleText(QStringLiteral("other"));
    QCOMPARE(view.chart()->title(), QStringLiteral("other"));
    QVERIFY(!view.chart()->legend()->isVisible());
    view.setLegendVisible(true);
    QVERIFY(view.chart()->legend()->isVisible());
    view.setView3D(true);
    QVERIFY(view.data().view3D);
    view.setSeriesActive(0, false);
    QVERIFY(!view.chartSeries(0)->isVisible());
    // Out-of-range series numbers are ignored.
    view.setMarksVisible(5, true);
    view.setSeriesActive(-1, true);
}

void TestChartView::clearLeavesNothing()
{
    Chart::Data data;
    data.title = QStringLiteral("title");
    data.series.push_back(series(Chart::SeriesKind::Line, 3));
    data.series.push_back(series(Chart::SeriesKind::Bar, 3));
    ChartView view;
    view.setData(data);
    QCOMPARE(view.chart()->series().size(), 2);
    view.clear();
    QCOMPARE(view.seriesCount(), 0);
    QVERIFY(view.chart()->series().isEmpty());
    QVERIFY(view.chart()->axes().isEmpty());
    QCOMPARE(view.chart()->title(), QString());
    QVERIFY(!draw(view).isNull());
}

void TestChartView::marksInTheWindowOnly()
{
    Chart::Data data;
    Chart::Series values = series(Chart::SeriesKind::Line, 100);
    values.marksVisible = true;
    data.series.push_back(values);
    ChartView view;
    view.setData(data);
    view.setMarksInWindowOnly(0, true);
    auto* line = qobject_cast<QLineSeries*>(view.chartSeries(0));
    // Without a fixed window every mark shows.
    QVERIFY(line->pointLabelsVisible());
    view.setBottomAxisRange(71, 100);
    QVERIFY(!line->pointLabelsVisible());
    const auto labelShown = [line](int i) {
        return line->pointConfiguration(i).value(QXYSeries::PointConfiguration::LabelVisibility).toBool();
    };
    QVERIFY(!labelShown(69));
    QVERIFY(labelShown(70));
    QVERIFY(labelShown(99));
    view.setBottomAxisRange(1, 30);
    QVERIFY(labelShown(0));
    QVERIFY(!labelShown(70));
    view.setMarksVisible(0, false);
    QVERIFY(!labelShown(0));
    QVERIFY(!line->pointLabelsVisible());
}

void TestChartView::laterLineReplacedInPlace()
{
    Chart::Data data;
    data.leftAxis.automatic = false;
    data.leftAxis.max = 33.5;
    data.bottomAxis.automatic = false;
    data.bottomAxis.min = 1;
    data.bottomAxis.max = 30;
    data.series.push_back(series(Chart::SeriesKind::Line, 100));
    Chart::Series average;
    average.kind = Chart::SeriesKind::Line;
    data.series.push_back(average);
    ChartView view;
    view.setData(data);
    QAbstractSeries* first = view.chartSeries(0);
    view.setSeriesPoints(1, {point(1, 2), point(2, 3, QString(), VclColor::clRed)});
    QCOMPARE(view.chartSeries(0), first);
    auto* line = qobject_cast<QLineSeries*>(view.chartSeries(1));
    QCOMPARE(line->count(), 2);
    QCOMPARE(line->at(1), QPointF(2, 3));
    QCOMPARE(view.data().series[1].points.size(), std::size_t(2));
    // Labelled points may bring axis labels: the chart is drawn anew.
    view.setSeriesPoints(1, {point(1, 2, QStringLiteral("a"))});
    QVERIFY(view.chartSeries(0) != first);
}

void TestChartView::doubleClickIsSignalled()
{
    ChartView view;
    QSignalSpy spy(&view, &ChartView::doubleClicked);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

void TestChartView::rightAxisRepeatsTheLeft()
{
    Chart::Data data;
    data.leftAxis.automatic = false;
    data.leftAxis.min = 0.5;
    data.leftAxis.max = 33.5;
    data.leftAxis.increment = 1;
    data.series.push_back(series(Chart::SeriesKind::Line, 10));
    ChartView view;
    view.setRightAxisMirrored(true);
    view.setData(data);
    const QList<QAbstractAxis*> right = view.chart()->axes(Qt::Vertical);
    QCOMPARE(right.size(), 2);
    for (QAbstractAxis* axis : right) {
        auto* values = qobject_cast<QValueAxis*>(axis);
        QVERIFY(values);
        QCOMPARE(values->min(), 0.5);
        QCOMPARE(values->max(), 33.5);
    }
    QCOMPARE(view.chartSeries(0)->attachedAxes().size(), 3);
}

void TestChartView::leftAxisHoldsEveryLine()
{
    Chart::Data data;
    data.leftAxis.increment = 1;
    for (double base : {20.0, 2.0, 9.0}) {
        Chart::Series s;
        s.kind = Chart::SeriesKind::Line;
        for (int i = 1; i <= 5; ++i)
            s.points.push_back(point(i, base + i, QString::number(2008000 + i)));
        data.series.push_back(s);
    }
    ChartView view;
    view.setData(data);
    auto* left = qobject_cast<QValueAxis*>(view.chart()->axes(Qt::Vertical).value(0));
    QVERIFY(left);
    QVERIFY(left->min() <= 3);
    QVERIFY(left->max() >= 25);
}

void TestChartView::untitledBarsListTheirPointsInTheLegend()
{
    Chart::Data data;
    Chart::Series bars = series(Chart::SeriesKind::Bar, 3);
    bars.title.clear();
    data.series.push_back(bars);
    data.legendVisible = true;
    ChartView view;
    view.setData(data);
    QVERIFY(!draw(view).isNull());
    QStringList shown;
    for (const QLegendMarker* marker : view.chart()->legend()->markers()) {
        if (marker->isVisible())
            shown << marker->label();
    }
    QCOMPARE(shown, (QStringList{"2008001", "2008002", "2008003"}));
    QCOMPARE(view.seriesCount(), 1);

    // A titled series keeps its one entry.
    view.setData([&] {
        Chart::Data titled = data;
        titled.series[0].title = QStringLiteral("Red1");
        return titled;
    }());
    shown.clear();
    for (const QLegendMarker* marker : view.chart()->legend()->markers())
        shown << marker->label();
    QCOMPARE(shown, QStringList{"Red1"});
}

void TestChartView::zeroBarsShowTheirMark()
{
    Chart::Data data;
    Chart::Series bars;
    bars.kind = Chart::SeriesKind::Bar;
    bars.marksVisible = true;
    for (int x = 1; x <= 4; ++x)
        bars.points.push_back(point(x, x % 2 == 0 ? 0 : x));
    data.series.push_back(bars);
    ChartView view;
    view.setData(data);
    QVERIFY(!draw(view).isNull());
    const auto zeroMarks = [&view] {
        int count = 0;
        for (const QGraphicsItem* item : view.chart()->childItems()) {
            const auto* text = dynamic_cast<const QGraphicsSimpleTextItem*>(item);
            if (text && text->isVisible() && text->text() == QStringLiteral("0"))
                ++count;
        }
        return count;
    };
    QCOMPARE(zeroMarks(), 2);
    view.setMarksVisible(0, false);
    QCOMPARE(zeroMarks(), 0);
}

QTEST_MAIN(TestChartView)
#include "tst_ChartView.moc"
