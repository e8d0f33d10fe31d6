/*
 * Exercises ChartView, which turns Chart::Data (series of points with colours, labels and axis
 * settings) into a Qt Charts chart and draws some of it itself. Helpers at the top build points,
 * series and data, show the view and grab it, and read back what the chart library laid out: plot
 * area, axis labels and shown texts. Most tests call setData, often show the view and let events
 * settle, then compare axes, series or pixels with fixed expectations or with a second view or
 * rendering made another way. Some tests flip static switches of ChartView for one rendering and
 * set them back afterwards, so two paths can be compared pixel for pixel.
 */
#include "platform/VclColor.h"
#include "platform/ui/ChartView.h"
#include "tests/support/TestMain.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPicture>
#include <QPieSeries>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QStackedBarSeries>
#include <QTest>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class tst_ChartView : public QObject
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
    void longLineKeepsWhatEachPixelColumnShows();
    void linesLookAsTheChartLibraryDrawsThem_data();
    void linesLookAsTheChartLibraryDrawsThem();
    void shownChartSettlesBeforeItsPaint_data();
    void shownChartSettlesBeforeItsPaint();
    void newContentShowsOnlyItsOwnTexts_data();
    void newContentShowsOnlyItsOwnTexts();
    void denseMarkersLookAsDrawnOneByOne_data();
    void denseMarkersLookAsDrawnOneByOne();
    void denseMarkersRepaintedInPartLookTheSame();
    void denseMarkersBlendedAsThePainterBlends_data();
    void denseMarkersBlendedAsThePainterBlends();
    void denseMarkersStandWhereTheirMarkerRectsDo_data();
    void denseMarkersStandWhereTheirMarkerRectsDo();
    void doubleClickIsSignalled();
    void rightAxisRepeatsTheLeft();
    void untitledBarsListTheirPointsInTheLegend();
    void zeroBarsShowTheirMark();
    void markersAndMarksStayInsideThePlot_data();
    void markersAndMarksStayInsideThePlot();
    void fixedRangesKeptAndEdgeMarkersWhole();
    void switchedChartFitsAsOneBuiltSo_data();
    void switchedChartFitsAsOneBuiltSo();
    void wholeNumberSeriesGetWholeTicks_data();
    void wholeNumberSeriesGetWholeTicks();
    void crowdedBottomLabelsShowWhole_data();
    void crowdedBottomLabelsShowWhole();
    void longSeriesLabelledAsMeasuredOneByOne_data();
    void longSeriesLabelledAsMeasuredOneByOne();
    void hiddenChartLabelsEveryKthOfThirty_data();
    void hiddenChartLabelsEveryKthOfThirty();
    void crowdedLeftLabelsShowWhole_data();
    void crowdedLeftLabelsShowWhole();
    void pieNamesItsSlices();
};

namespace {

// Builds one point; the label defaults to empty and the colour to Chart::NoColor.
Chart::Point point(double x, double y, const QString& label = QString(), int color = Chart::NoColor)
{
    Chart::Point p;
    p.x = x;
    p.y = y;
    p.label = label;
    p.color = color;
    return p;
}

// Builds a titled series of count points at x = 1..count with y = x * x % 7 and labels 2008001,
// 2008002 and so on. For example x = 4 gives 16 % 7 = 2, so every value lies in 0..6.
Chart::Series series(Chart::SeriesKind kind, int count)
{
    Chart::Series s;
    s.kind = kind;
    s.title = QStringLiteral("Red1");
    for (int i = 1; i <= count; ++i)
        s.points.push_back(point(i, i * i % 7, QString::number(2008000 + i)));
    return s;
}

// A chart whose value axis is fixed to the red balls' range, as the trend charts set it.
Chart::Data ballRangeData()
{
    Chart::Data data;
    data.leftAxis.automatic = false;
    // Half a unit beyond 1 and 33, so values 1 and 33 lie inside the axis rather than on its ends.
    data.leftAxis.min = 0.5;
    data.leftAxis.max = 33.5;
    data.leftAxis.increment = 1;
    return data;
}

// Shows the view at 500 by 350 and waits for the window to be exposed; an empty image tells the
// caller it never was, which the tests check with isNull.
QImage draw(ChartView& view)
{
    view.resize(500, 350);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return {};
    return view.grab().toImage();
}

// Every drawn marker and mark of the line and point series lies inside the plot area.
bool pointsInsidePlot(const ChartView& view)
{
    // Widened by half a pixel on each side, so a rect ending right on the plot's edge still counts
    // as inside it.
    const QRectF plot = view.chart()->plotArea().adjusted(-0.5, -0.5, 0.5, 0.5);
    // A plot under 10 pixels wide means the layout has not run yet; returning false lets a
    // QTRY_VERIFY caller keep waiting.
    if (plot.width() < 10)
        return false;
    for (int s = 0; s < view.seriesCount(); ++s) {
        for (int i = 0; i < static_cast<int>(view.data().series[std::size_t(s)].points.size()); ++i) {
            for (const QRectF& area : {view.markerRect(s, i), view.markRect(s, i)}) {
                // An empty rect stands for a marker or mark that is not drawn and is skipped.
                if (!area.isEmpty() && !plot.contains(area))
                    return false;
            }
        }
    }
    return true;
}

// The labels of the bottom axis that the chart library would shorten: each gets the axis width divided by the
// labels plus one, less its paddings.
QStringList cutBottomLabels(const ChartView& view)
{
    // Without a category axis the result holds one text, so a comparison with an empty list fails
    // and prints why.
    auto* axis = qobject_cast<QCategoryAxis*>(view.chart()->axes(Qt::Horizontal).value(0));
    if (!axis)
        return {QStringLiteral("<no category axis>")};
    const QStringList labels = axis->categoriesLabels();
    // For example, a 440-pixel plot with 10 labels gives 440 / 11 - 8 = 32 pixels per label.
    const double room = view.chart()->plotArea().width() / (labels.size() + 1) - 8;
    const QFontMetricsF metrics(axis->labelsFont());
    QStringList cut;
    for (const QString& label : labels) {
        // A label at angle 0 needs its advance along the axis; a turned label needs only the font
        // height along it.
        const double size = axis->labelsAngle() == 0 ? metrics.horizontalAdvance(label) : metrics.height();
        if (size > room)
            cut << label;
    }
    return cut;
}

// The texts of the labels shown left of the plot area, from the top.
QStringList leftLabels(const ChartView& view)
{
    const QRectF plot = view.chart()->plotArea();
    std::vector<std::pair<double, QString>> found;
    // Only QGraphicsTextItem items are read here; simple text items are left out.
    for (const QGraphicsItem* item : view.scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->toPlainText().isEmpty())
            continue;
        const QRectF area = view.chart()->mapRectFromScene(text->sceneBoundingRect());
        // A label counts when it ends left of the plot and overlaps the plot's height, each with a
        // pixel of slack, which leaves out the title and the bottom labels.
        if (area.right() <= plot.left() + 1 && area.bottom() >= plot.top() - 1 && area.top() <= plot.bottom() + 1)
            found.emplace_back(area.top(), text->toPlainText().trimmed());
    }
    // Sorting the pairs orders the labels by their top edge, so the topmost comes first.
    std::sort(found.begin(), found.end());
    QStringList labels;
    for (const auto& label : found)
        labels << label.second;
    return labels;
}

// An empty line whose points show markers of that look.
Chart::Series markedLine(Chart::PointerStyle style, double size)
{
    // No points: callers fill them. The markers' style and size are set on the series.
    Chart::Series values;
    values.kind = Chart::SeriesKind::Line;
    values.pointersVisible = true;
    values.pointerStyle = style;
    values.pointerSize = size;
    return values;
}

// A line of 3000 points in two colours, far more than its plot has pixel columns, with markers of that look.
Chart::Data denseMarkers(Chart::PointerStyle style, double size)
{
    Chart::Data data;
    Chart::Series values = markedLine(style, size);
    // A fixed seed makes the linear congruential sequence, and so the picture, the same on every
    // run; the value is taken from the bits above the lowest eight.
    std::uint32_t state = 11;
    for (int i = 1; i <= 3000; ++i) {
        state = state * 1664525u + 1013904223u;
        // The colour changes every 500 points: i = 1..499 red, 500..999 blue, 1000..1499 red, and
        // so on up to 3000.
        const int color = i / 500 % 2 == 0 ? VclColor::clRed : VclColor::clBlue;
        // Values fall in 0..39 and x runs 1..3000, far more points than a 500-pixel view has
        // columns.
        values.points.push_back(point(i, double((state >> 8) % 40), QString(), color));
    }
    data.series.push_back(values);
    return data;
}

// Random dense markers in three colours: runs of 1 … repeats equal points, points at the axes' ends, a few
// marks, from a seed.
Chart::Data repeatedMarkers(Chart::PointerStyle style, double size, int repeats, std::uint32_t seed)
{
    Chart::Data data;
    Chart::Series values = markedLine(style, size);
    const int colors[] = {VclColor::clRed, VclColor::clBlue, Chart::NoColor};
    std::uint32_t state = seed;
    // next(n) advances the shared state and returns a value in 0..n-1.
    const auto next = [&state](std::uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    double x = 0;
    while (values.points.size() < 4000) {
        // x steps by a quarter, or in about one draw of three by a sixty-fourth, so some
        // neighbours fall within a fraction of a pixel of each other.
        x += next(3) == 0 ? 1.0 / 64 : 0.25;
        // About one value in ten sits on 0 or 30, the lowest and highest the values reach; the
        // rest are spread over 0..30.
        const double y = next(10) == 0 ? (next(2) == 0 ? 0 : 30) : double(next(31));
        // About one point in twenty takes a colour drawn from the three, possibly red again; all
        // others are red.
        const int color = colors[next(20) == 0 ? next(3) : 0];
        // Each place gets 1..repeats equal points, so their markers stack exactly on top of each
        // other.
        const int times = 1 + int(next(std::uint32_t(repeats)));
        for (int i = 0; i < times; ++i)
            values.points.push_back(point(x, y, QString(), color));
    }
    data.series.push_back(values);
    return data;
}

// Three dense series of random values in four colours (circles, squares, squares with marks), some of them
// on the axes' ends, just beyond them or well outside; fixed axes when the range is given.
Chart::Data scatteredMarkers(std::uint32_t seed, const QRectF& range)
{
    Chart::Data data;
    // A null range leaves both axes automatic; any other range fixes both.
    if (!range.isNull()) {
        data.bottomAxis.automatic = false;
        data.bottomAxis.min = range.left();
        data.bottomAxis.max = range.right();
        data.leftAxis.automatic = false;
        data.leftAxis.min = range.top();
        data.leftAxis.max = range.bottom();
    }
    std::uint32_t state = seed;
    const auto next = [&state](std::uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    const int colors[] = {VclColor::clRed, VclColor::clBlue, VclColor::clGreen, Chart::NoColor};
    const Chart::PointerStyle styles[] = {Chart::PointerStyle::Circle, Chart::PointerStyle::Rectangle,
                                          Chart::PointerStyle::Rectangle};
    const double sizes[] = {3, 2, 2.5};
    // Exact ends of a fixed range, for points placed right on them; with a null range all four are
    // zero.
    const double ends[] = {range.left(), range.right(), range.top(), range.bottom()};
    // Without a range the values spread over x 0..3000 and y -1..40.
    const QRectF around = range.isNull() ? QRectF(QPointF(0, -1), QPointF(3000, 40)) : range;
    // Starting a twentieth of the span early, with a factor up to 1.1 spans, puts points from 5%
    // before to about 5% beyond the range: for x over 100..2900, from -40 to about 3040.
    const double xFrom = around.left() - around.width() / 20;
    const double xSpan = around.width();
    const double yFrom = around.top() - around.height() / 20;
    const double ySpan = around.height();
    for (int s = 0; s < 3; ++s) {
        Chart::Series values;
        // Series 0 is a point series of circles, 1 and 2 lines of squares; only series 2 shows
        // marks and has 1200 points instead of 5000.
        values.kind = s == 0 ? Chart::SeriesKind::Point : Chart::SeriesKind::Line;
        values.pointersVisible = true;
        values.pointerStyle = styles[s];
        values.pointerSize = sizes[s];
        values.marksVisible = s == 2;
        const int count = s == 2 ? 1200 : 5000;
        for (int i = 0; i < count; ++i) {
            // Across the axes and a little beyond them.
            double x = xFrom + xSpan * double(next(110000)) / 100000;
            double y = yFrom + ySpan * double(next(110000)) / 100000;
            // In one draw of twelve x goes onto a range end, in another y does, and in a third y
            // lands within a tiny step of an end, on either side of it.
            switch (next(12)) {
            case 0:
                x = ends[next(2)];
                break;
            case 1:
                y = ends[2 + next(2)];
                break;
            case 2:
                // The step is 1e-12 times (1 + y), y being the random value drawn above, so its
                // size follows that value.
                y = ends[2 + next(2)] + (next(2) == 0 ? 1e-12 : -1e-12) * (1 + y);
                break;
            default:
                break;
            }
            values.points.push_back(point(x, y, QString(), colors[next(4)]));
        }
        data.series.push_back(values);
    }
    return data;
}

} // namespace

void tst_ChartView::eachKindDraws_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("marks");
    QTest::newRow("bar") << int(Chart::SeriesKind::Bar) << true;
    QTest::newRow("line") << int(Chart::SeriesKind::Line) << true;
    QTest::newRow("point") << int(Chart::SeriesKind::Point) << false;
    QTest::newRow("pie") << int(Chart::SeriesKind::Pie) << true;
}

// One series of the row's kind, with title, axis titles, a legend and one recoloured point, must
// give exactly one chart series, keep the title and draw.
void tst_ChartView::eachKindDraws()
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
    // A fourth point in blue gives the series more than one colour.
    data.series.back().points[3].color = VclColor::clBlue;
    ChartView view;
    view.setData(data);
    QCOMPARE(view.seriesCount(), 1);
    QVERIFY(view.chartSeries(0));
    QCOMPARE(view.chart()->series().size(), 1);
    QCOMPARE(view.chart()->title(), data.title);
    QVERIFY(!draw(view).isNull());
}

void tst_ChartView::barPointsReachTheSeries()
{
    Chart::Data data;
    data.bottomAxis.title = QStringLiteral("号码");
    data.bottomAxis.titleVisible = false;
    Chart::Series bars;
    bars.kind = Chart::SeriesKind::Bar;
    bars.color = VclColor::clRed;
    bars.marksVisible = true;
    // Point p stands at x = p with y = 40 - p and label 34 - p: the first bar is 39 labelled 33,
    // the last 7 labelled 1.
    for (int p = 1; p <= 33; ++p)
        bars.points.push_back(point(p, 40 - p, QString::number(34 - p)));
    data.series.push_back(bars);
    ChartView view;
    view.setData(data);
    auto* drawn = qobject_cast<QBarSeries*>(view.chartSeries(0));
    QVERIFY(drawn);
    // With one colour throughout, the view makes a plain bar series holding a single set.
    QCOMPARE(drawn->count(), 1);
    QBarSet* set = drawn->barSets().at(0);
    QCOMPARE(set->count(), 33);
    QCOMPARE(set->at(0), 39.0);
    QCOMPARE(set->at(32), 7.0);
    // clRed arrives as full red.
    QCOMPARE(set->color(), QColor(255, 0, 0));
    QVERIFY(drawn->isLabelsVisible());
    // The bars stand at 0 .. 32, each labelled by its category where the labels have room.
    auto* categories = qobject_cast<QCategoryAxis*>(view.chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(categories);
    // Bars stand at indices 0..32, whatever their x; the axis reaches half a bar past each end,
    // and the category labelled 33 ends at 0.
    QCOMPARE(categories->min(), -0.5);
    QCOMPARE(categories->max(), 32.5);
    QCOMPARE(categories->categoriesLabels().first(), QStringLiteral("33"));
    QCOMPARE(categories->endValue(QStringLiteral("33")), 0.0);
    QCOMPARE(categories->titleText(), QStringLiteral("号码"));
    // The title text is kept though hidden, since titleVisible was false.
    QVERIFY(!categories->isTitleVisible());
    // Hiding marks reaches the same QBarSeries object fetched above.
    view.setMarksVisible(0, false);
    QVERIFY(!drawn->isLabelsVisible());
}

void tst_ChartView::barsOfSeveralColours()
{
    Chart::Data data;
    Chart::Series bars = series(Chart::SeriesKind::Bar, 4);
    bars.color = VclColor::clRed;
    bars.points[1].color = VclColor::clBlue;
    data.series.push_back(bars);
    ChartView view;
    view.setData(data);
    // A second colour among the points makes a stacked series, here two sets of four values each.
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
    // Added over all sets, the values equal the points' total, so no point's value is lost or
    // counted twice.
    QCOMPARE(total, expected);
    QVERIFY(!draw(view).isNull());
}

void tst_ChartView::linePointsReachTheSeries()
{
    Chart::Data data = ballRangeData();
    Chart::Series values = series(Chart::SeriesKind::Line, 100);
    values.color = VclColor::clRed;
    values.lineWidth = 2;
    values.pointersVisible = true;
    values.points[10].color = VclColor::clBlue;
    data.series.push_back(values);
    Chart::Series average;
    average.kind = Chart::SeriesKind::Line;
    // The second line starts empty and inactive, to be filled later with setSeriesPoints.
    average.color = 35840;
    average.active = false;
    data.series.push_back(average);
    ChartView view;
    view.setData(data);
    auto* line = qobject_cast<QLineSeries*>(view.chartSeries(0));
    QVERIFY(line);
    QCOMPARE(view.linePoints(0).size(), 100);
    // Index 9 is x = 10, with y = 100 % 7 = 2.
    QCOMPARE(view.linePoints(0).at(9), QPointF(10, 100 % 7));
    QCOMPARE(line->pen().width(), 2);
    // Point 10 is recoloured and still gets a marker; the inactive empty series gets none.
    QVERIFY(!view.markerRect(0, 10).isEmpty());
    QVERIFY(!view.chartSeries(1)->isVisible());
    QVERIFY(view.markerRect(1, 0).isEmpty());
    auto* left = qobject_cast<QValueAxis*>(view.chart()->axes(Qt::Vertical).value(0));
    QVERIFY(left);
    QCOMPARE(left->min(), 0.5);
    QCOMPARE(left->max(), 33.5);
    // Labelled points put their labels on the bottom axis, at most thirty of them.
    auto* bottom = qobject_cast<QCategoryAxis*>(view.chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(bottom);
    // Before the view is shown, the labelled points give at most thirty bottom labels.
    QVERIFY(bottom->count() <= 30);
    // Fixing the bottom range to 71..100 relabels the axis from the first point inside it.
    view.setBottomAxisRange(71, 100);
    QCOMPARE(bottom->min(), 71.0);
    QCOMPARE(bottom->max(), 100.0);
    QCOMPARE(bottom->categoriesLabels().first(), QStringLiteral("2008071"));
    // Shown, the labels are thinned to what the width holds.
    QVERIFY(!draw(view).isNull());
    // After showing, the wait lasts until labels are thinned so that none would be shortened by
    // the chart library.
    QTRY_VERIFY(cutBottomLabels(view).isEmpty());
    QVERIFY(bottom->count() > 2);
    QVERIFY(bottom->count() <= 30);
    // The labels are digit strings of equal length, so comparing them as texts orders them as
    // numbers.
    QVERIFY(bottom->categoriesLabels().first() >= QStringLiteral("2008071"));
    QVERIFY(bottom->categoriesLabels().last() <= QStringLiteral("2008100"));
    // Outside the window no marker is drawn.
    QVERIFY(view.markerRect(0, 69).isEmpty());
    QVERIFY(!view.markerRect(0, 70).isEmpty());

    std::vector<Chart::Point> mean{point(71, 5), point(72, 4.5)};
    // Points given to the second line show among its drawn points, and the series becomes visible
    // once made active.
    view.setSeriesPoints(1, mean);
    view.setSeriesActive(1, true);
    QCOMPARE(view.linePoints(1).size(), 2);
    QCOMPARE(view.linePoints(1).at(1), QPointF(72, 4.5));
    QVERIFY(view.chartSeries(1)->isVisible());
    QVERIFY(!draw(view).isNull());
}

void tst_ChartView::piePointsReachTheSeries()
{
    Chart::Data data;
    Chart::Series pie;
    pie.kind = Chart::SeriesKind::Pie;
    // Slices keep the points' order; the second point has no colour of its own and still gets a
    // slice.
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
    // A pie chart has no axes at all.
    QVERIFY(view.chart()->axes().isEmpty());
}

void tst_ChartView::switches()
{
    Chart::Data data;
    data.title = QStringLiteral("title");
    data.titleVisible = false;
    data.series.push_back(series(Chart::SeriesKind::Bar, 3));
    ChartView view;
    view.setData(data);
    // A hidden title leaves the chart's title empty while the view keeps the text for when it is
    // shown again.
    QCOMPARE(view.chart()->title(), QString());
    view.setTitleVisible(true);
    QCOMPARE(view.chart()->title(), QStringLiteral("title"));
    view.setTitleText(QStringLiteral("other"));
    QCOMPARE(view.chart()->title(), QStringLiteral("other"));
    QVERIFY(!view.chart()->legend()->isVisible());
    view.setLegendVisible(true);
    QVERIFY(view.chart()->legend()->isVisible());
    view.setView3D(true);
    // The 3D switch is only checked as stored in data().
    QVERIFY(view.data().view3D);
    view.setSeriesActive(0, false);
    QVERIFY(!view.chartSeries(0)->isVisible());
    // Out-of-range series numbers are ignored.
    view.setMarksVisible(5, true);
    view.setSeriesActive(-1, true);
}

// clear must remove series, axes and title, and the emptied view must still draw.
void tst_ChartView::clearLeavesNothing()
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

void tst_ChartView::marksInTheWindowOnly()
{
    Chart::Data data;
    Chart::Series values = series(Chart::SeriesKind::Line, 100);
    values.marksVisible = true;
    data.series.push_back(values);
    ChartView view;
    view.setData(data);
    // Marks then follow the bottom range set later; index i stands for x = i + 1.
    view.setMarksInWindowOnly(0, true);
    const auto markShown = [&view](int i) { return !view.markRect(0, i).isEmpty(); };
    // Without a fixed window every mark shows.
    QVERIFY(markShown(0));
    QVERIFY(markShown(99));
    view.setBottomAxisRange(71, 100);
    // x = 70 lies left of 71..100 and loses its mark; x = 71 keeps one.
    QVERIFY(!markShown(69));
    QVERIFY(markShown(70));
    QVERIFY(markShown(99));
    view.setBottomAxisRange(1, 30);
    QVERIFY(markShown(0));
    // With the window moved to 1..30, x = 71 lies outside it.
    QVERIFY(!markShown(70));
    view.setMarksVisible(0, false);
    QVERIFY(!markShown(0));
}

void tst_ChartView::laterLineReplacedInPlace()
{
    Chart::Data data;
    // Fixed axes on both sides; the empty second line gets unlabelled points afterwards.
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
    // The same series pointer shows the first series was not rebuilt.
    QCOMPARE(view.chartSeries(0), first);
    QCOMPARE(view.linePoints(1).size(), 2);
    QCOMPARE(view.linePoints(1).at(1), QPointF(2, 3));
    // data() follows the replaced points as well.
    QCOMPARE(view.data().series[1].points.size(), std::size_t(2));
    // Labelled points may bring axis labels: the chart is drawn anew.
    view.setSeriesPoints(1, {point(1, 2, QStringLiteral("a"))});
    QVERIFY(view.chartSeries(0) != first);
}

// A line of far more points than the plot has pixel columns is drawn through, per run of points in one column,
// the first, the lowest, the highest and the last, in their order; a short line keeps every point.
void tst_ChartView::longLineKeepsWhatEachPixelColumnShows()
{
    Chart::Data data;
    Chart::Series values;
    values.kind = Chart::SeriesKind::Line;
    values.pointersVisible = true;
    std::uint32_t state = 7;
    // 20000 labelled points with values 0..999 from a fixed seed, far more than the plot's pixel
    // columns.
    for (int i = 1; i <= 20000; ++i) {
        state = state * 1664525u + 1013904223u;
        values.points.push_back(point(i, double((state >> 8) % 1000), QString::number(2000000 + i)));
    }
    data.series.push_back(values);
    ChartView view;
    view.setData(data);
    QVERIFY(!draw(view).isNull());
    auto* bottom = qobject_cast<QValueAxis*>(view.chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(bottom);
    const double width = view.chart()->plotArea().width();
    // The wait covers the first fit after showing; at most four points per column plus a few may
    // remain.
    QTRY_VERIFY(!view.linePoints(0).isEmpty() && view.linePoints(0).size() < 4 * width + 4);
    const QList<QPointF> drawn = view.linePoints(0);
    // The drawn line starts at the first data point and ends at the last.
    QCOMPARE(drawn.first(), QPointF(1, values.points.front().y));
    QCOMPARE(drawn.last(), QPointF(20000, values.points.back().y));
    // Every drawn point is a point of the data, in order; every column keeps its lowest and highest value.
    const double pixel = (bottom->max() - bottom->min()) / width;
    const auto column = [&](double x) { return std::floor((x - bottom->min()) / pixel); };
    std::map<double, std::pair<double, double>> expected;
    for (const Chart::Point& p : values.points) {
        // Lowest and highest y per column over all data points; try_emplace starts a column at its
        // first point's y.
        auto [at, fresh] = expected.try_emplace(column(p.x), p.y, p.y);
        at->second = {std::min(at->second.first, p.y), std::max(at->second.second, p.y)};
    }
    std::map<double, std::pair<double, double>> kept;
    double lastX = 0;
    for (const QPointF& p : drawn) {
        QVERIFY(p.x() > lastX);
        lastX = p.x();
        // x is a whole index 1..20000, so x - 1 finds the data point a drawn point came from, and
        // its y must match.
        QCOMPARE(p.y(), values.points[std::size_t(p.x()) - 1].y);
        auto [at, fresh] = kept.try_emplace(column(p.x()), p.y(), p.y());
        at->second = {std::min(at->second.first, p.y()), std::max(at->second.second, p.y())};
    }
    // Equal maps mean no column was dropped and each kept its extremes.
    QVERIFY(kept == expected);
    // Every marker is still drawn.
    QVERIFY(!view.markerRect(0, 12345).isEmpty());

    // Cut to 100 points, the line fits the columns and keeps all of them.
    data.series[0].points.resize(100);
    view.setData(data);
    QCOMPARE(view.linePoints(0).size(), 100);
}

namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    // Counts paint events that pass through, then returns false so the widget still handles them.
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// What the fitting of a chart decides: the axes' ranges and ticks, the bottom labels and the plot area.
QString fitted(const ChartView& view)
{
    // Joins each value axis's range and tick interval, each category axis's labels and the plot
    // rect into one text, so two states compare with one QCOMPARE.
    QStringList parts;
    for (QAbstractAxis* axis : view.chart()->axes()) {
        if (auto* values = qobject_cast<QValueAxis*>(axis))
            parts << QStringLiteral("%1..%2/%3").arg(values->min()).arg(values->max()).arg(values->tickInterval());
        if (auto* labels = qobject_cast<QCategoryAxis*>(axis))
            parts << labels->categoriesLabels().join(QLatin1Char(','));
    }
    const QRectF plot = view.chart()->plotArea();
    parts << QStringLiteral("%1,%2 %3x%4").arg(plot.x()).arg(plot.y()).arg(plot.width()).arg(plot.height());
    return parts.join(QLatin1Char(' '));
}

// Five rounds, so events posted while earlier ones are handled, such as a relayout after a resize,
// are handled too.
void settleEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

// New content of a shown chart is fitted to the plot area it gets before it is painted: it is painted once,
// and its lines get their points once.
void tst_ChartView::linesLookAsTheChartLibraryDrawsThem_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<bool>("overBars");
    QTest::newRow("short line") << 40 << 1 << false;
    QTest::newRow("wide pen") << 40 << 3 << false;
    // 20000 points exceed the plot's columns, so this row draws a thinned line.
    QTest::newRow("line thinned to its pixel columns") << 20000 << 1 << false;
    QTest::newRow("line over bars") << 12 << 2 << true;
}

// The view draws its lines itself; each looks as the chart library's own line series through the same points
// with the same pen, standing where that series would stand.
void tst_ChartView::linesLookAsTheChartLibraryDrawsThem()
{
    QFETCH(int, count);
    QFETCH(int, lineWidth);
    QFETCH(bool, overBars);
    Chart::Data data;
    // Fixed axes on both sides, so the reference series added below changes no range.
    data.leftAxis.automatic = false;
    data.leftAxis.min = -3;
    data.leftAxis.max = 1003;
    data.leftAxis.increment = 100;
    data.bottomAxis.automatic = false;
    data.bottomAxis.min = 0.5;
    data.bottomAxis.max = count + 0.5;
    // Bar values times 100 reach up to 600 on the same -3..1003 axis, behind the line.
    if (overBars) {
        data.series.push_back(series(Chart::SeriesKind::Bar, count));
        for (Chart::Point& p : data.series.back().points)
            p.y *= 100;
    }
    Chart::Series values;
    values.kind = Chart::SeriesKind::Line;
    values.lineWidth = lineWidth;
    values.color = VclColor::clBlue;
    std::uint32_t state = 5;
    for (int i = 1; i <= count; ++i) {
        state = state * 1664525u + 1013904223u;
        values.points.push_back(point(i, double((state >> 8) % 1000)));
    }
    data.series.push_back(values);
    ChartView view;
    view.setData(data);
    QVERIFY(!draw(view).isNull());
    // Events settle before the grab, so it shows the finished layout.
    settleEvents();
    const QImage own = view.grab().toImage();
    const int line = view.seriesCount() - 1;
    const QList<QPointF> points = view.linePoints(line);
    QVERIFY(points.size() >= 2);
    // Only the 20000-point row is thinned; rows of 40 and 12 keep every point.
    QCOMPARE(points.size() < count, count > 1000);

    // The same line as a series of the chart library's, in place of the view's.
    auto* drawn = qobject_cast<QLineSeries*>(view.chartSeries(line));
    QVERIFY(drawn);
    // The reference gets the drawn series' axes and pen and the very points the view drew; then
    // the view's line is switched off, so the two grabs differ only in who drew it.
    auto* reference = new QLineSeries;
    view.chart()->addSeries(reference);
    for (QAbstractAxis* axis : drawn->attachedAxes())
        reference->attachAxis(axis);
    reference->setPen(drawn->pen());
    reference->replace(points);
    view.setSeriesActive(line, false);
    settleEvents();
    const QImage library = view.grab().toImage();
    QCOMPARE(library.size(), own.size());
    // Equal images: the view's line matches the library's to the pixel.
    QVERIFY(library == own);
}

void tst_ChartView::shownChartSettlesBeforeItsPaint_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("scale");
    QTest::newRow("long labelled line") << int(Chart::SeriesKind::Line) << 6000 << 1000;
    QTest::newRow("short line, wide values") << int(Chart::SeriesKind::Line) << 12 << 100000;
    QTest::newRow("points") << int(Chart::SeriesKind::Point) << 300 << 50;
    QTest::newRow("bars") << int(Chart::SeriesKind::Bar) << 40 << 1000;
}

void tst_ChartView::shownChartSettlesBeforeItsPaint()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(int, scale);
    ChartView view;
    Chart::Data data;
    // A small line first, shown and settled, so the later setData meets a chart that is already
    // laid out.
    data.series.push_back(series(Chart::SeriesKind::Line, 5));
    data.series[0].pointersVisible = true;
    view.setData(data);
    QVERIFY(!draw(view).isNull());
    QTRY_VERIFY(view.chart()->plotArea().width() > 100);
    settleEvents();

    // The content is replaced by one series of the row's kind, values scaled so the left axis must
    // change.
    data.series.assign(1, series(Chart::SeriesKind(kind), count));
    for (Chart::Point& p : data.series[0].points)
        p.y *= scale;
    data.series[0].marksVisible = true;
    view.setData(data);
    // Axes, labels and plot area right after setData, before any event is processed.
    const QString atOnce = fitted(view);
    const QList<QPointF> lineAtOnce = view.linePoints(0);
    // Only line series report drawn points.
    QCOMPARE(!lineAtOnce.isEmpty(), kind == int(Chart::SeriesKind::Line));
    PaintCounter counter;
    // Installed after setData, the counter sees only the paints of the settling that follows.
    view.viewport()->installEventFilter(&counter);
    settleEvents();
    QCOMPARE(fitted(view), atOnce);
    // One paint and an unchanged fit mean nothing was refitted after setData returned.
    QCOMPARE(counter.paints, 1);
    QCOMPARE(view.linePoints(0), lineAtOnce);
}

namespace {

// The texts a chart shows (axis labels, title, marks), sorted.
QStringList shownTexts(const ChartView& view)
{
    // Visible rich and simple text items alike; empty texts are dropped and the rest sorted, so
    // the scene's item order does not matter.
    QStringList texts;
    for (const QGraphicsItem* item : view.scene()->items()) {
        if (!item->isVisible())
            continue;
        if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item))
            texts << text->toPlainText();
        else if (const auto* simple = dynamic_cast<const QGraphicsSimpleTextItem*>(item))
            texts << simple->text();
    }
    texts.removeAll(QString());
    texts.sort();
    return texts;
}

} // namespace

// A shown chart given new content, with no event loop running in between as when a window computes its first
// range right after showing itself, shows the texts of a chart built for that content alone: none of the axes it
// replaced stays on it.
void tst_ChartView::newContentShowsOnlyItsOwnTexts_data()
{
    QTest::addColumn<int>("earlierKind");
    QTest::addColumn<int>("earlierCount");
    QTest::addColumn<int>("laterKind");
    QTest::addColumn<int>("laterCount");
    QTest::addColumn<bool>("mirrored");
    const int line = int(Chart::SeriesKind::Line);
    const int bar = int(Chart::SeriesKind::Bar);
    QTest::newRow("empty, then a line") << line << 0 << line << 50 << false;
    QTest::newRow("line, then a longer line") << line << 30 << line << 6000 << false;
    QTest::newRow("bars, then a line") << bar << 12 << line << 40 << false;
    QTest::newRow("line, then bars") << line << 40 << bar << 12 << false;
    QTest::newRow("mirrored right axis") << line << 30 << line << 300 << true;
}

void tst_ChartView::newContentShowsOnlyItsOwnTexts()
{
    QFETCH(int, earlierKind);
    QFETCH(int, earlierCount);
    QFETCH(int, laterKind);
    QFETCH(int, laterCount);
    QFETCH(bool, mirrored);
    Chart::Data later;
    later.title = QStringLiteral("later");
    later.series.push_back(series(Chart::SeriesKind(laterKind), laterCount));
    // A reference view given only the later content.
    ChartView alone;
    alone.setRightAxisMirrored(mirrored);
    alone.setData(later);
    QVERIFY(!draw(alone).isNull());
    settleEvents();

    ChartView view;
    view.setRightAxisMirrored(mirrored);
    Chart::Data earlier;
    earlier.title = QStringLiteral("earlier");
    earlier.series.push_back(series(Chart::SeriesKind(earlierKind), earlierCount));
    // Earlier values times 1000 give labels the later content lacks, so any left over would show
    // in the comparison.
    for (Chart::Point& p : earlier.series[0].points)
        p.y *= 1000;
    view.setData(earlier);
    QVERIFY(!draw(view).isNull());
    settleEvents();
    // setData comes right after the earlier content was drawn and settled; events are processed
    // only afterwards.
    view.setData(later);
    settleEvents();
    QCOMPARE(shownTexts(view), shownTexts(alone));
}

void tst_ChartView::denseMarkersLookAsDrawnOneByOne_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("size");
    QTest::newRow("squares") << int(Chart::PointerStyle::Rectangle) << 2.0;
    QTest::newRow("large circles") << int(Chart::PointerStyle::Circle) << 4.0;
}

// More markers than pixel columns are drawn from cached glyphs on screen; a recording (no pixels) still gets
// each marker drawn: played back, it looks the same but for antialiased edges.
void tst_ChartView::denseMarkersLookAsDrawnOneByOne()
{
    QFETCH(int, style);
    QFETCH(double, size);
    const Chart::Data data = denseMarkers(Chart::PointerStyle(style), size);
    ChartView view;
    view.setData(data);
    QVERIFY(!draw(view).isNull());
    QTRY_VERIFY(view.chart()->plotArea().width() > 100);
    // Makes sure the row reaches the dense case.
    QVERIFY(data.series[0].points.size() > view.chart()->plotArea().width());

    // One render rasterises into this image; the other, into a QPicture, records drawing commands
    // that are replayed onto a second image of the same size, format and white start.
    QImage glyphs(view.size(), QImage::Format_ARGB32_Premultiplied);
    glyphs.fill(Qt::white);
    {
        QPainter painter(&glyphs);
        view.render(&painter);
    }
    QPicture recorded;
    {
        QPainter painter(&recorded);
        view.render(&painter);
    }
    QImage oneByOne(view.size(), QImage::Format_ARGB32_Premultiplied);
    oneByOne.fill(Qt::white);
    {
        QPainter painter(&oneByOne);
        painter.drawPicture(0, 0, recorded);
    }
    int differing = 0;
    int worst = 0;
    for (int y = 0; y < glyphs.height(); ++y) {
        for (int x = 0; x < glyphs.width(); ++x) {
            const QRgb a = glyphs.pixel(x, y);
            const QRgb b = oneByOne.pixel(x, y);
            // The largest channel difference of one pixel.
            const int diff =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            worst = std::max(worst, diff);
            // A channel difference over 12 counts as differing; fewer than one pixel in 200 may
            // differ, under 875 at 500 by 350.
            differing += diff > 12 ? 1 : 0;
        }
    }
    // Glyphs stand within a thirty-second of a pixel of the marker's place: only edge shades differ a little.
    QVERIFY2(worst <= 48, qPrintable(QString::number(worst)));
    QVERIFY2(differing < glyphs.width() * glyphs.height() / 200, qPrintable(QString::number(differing)));
}

// A repaint of part of the view (a few labels, a corner of the plot) draws only the markers that reach into it,
// and those exactly as a whole paint does.
void tst_ChartView::denseMarkersRepaintedInPartLookTheSame()
{
    const Chart::Data data = denseMarkers(Chart::PointerStyle::Rectangle, 2);
    ChartView view;
    view.setData(data);
    QVERIFY(!draw(view).isNull());
    QTRY_VERIFY(view.chart()->plotArea().width() > 100);
    QVERIFY(data.series[0].points.size() > view.chart()->plotArea().width());

    // The plot area rounded outward to whole pixels.
    const QRect plot = view.chart()->plotArea().toAlignedRect();
    QImage whole(view.size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::white);
    // The widget's own render, which repaints a region as the screen does (the view's draws its scene only).
    static_cast<QWidget&>(view).render(&whole);
    // Rectangles across marker edges: at the plot's corners, a thin strip and a single pixel inside it.
    QRegion part(QRect(plot.topLeft(), QSize(40, 30)));
    // Bottom-right corner, 31 by 21 pixels ending on the plot's last row and column.
    part += QRect(plot.right() - 30, plot.bottom() - 20, 31, 21);
    // A one-pixel strip down the middle of the plot.
    part += QRect(plot.center().x(), plot.top(), 1, plot.height());
    part += QRect(plot.center() + QPoint(17, 5), QSize(1, 1));
    QImage partly(view.size(), QImage::Format_ARGB32_Premultiplied);
    partly.fill(Qt::white);
    // The region's top-left corner is drawn at the offset given.
    static_cast<QWidget&>(view).render(&partly, part.boundingRect().topLeft(), part);
    int differing = 0;
    int inside = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            // Only pixels inside the region are compared; the partial render leaves the rest
            // white.
            if (!part.contains(QPoint(x, y)))
                continue;
            ++inside;
            differing += whole.pixel(x, y) != partly.pixel(x, y) ? 1 : 0;
        }
    }
    // More than a thousand compared pixels: the top-left rectangle alone holds 1200.
    QVERIFY(inside > 1000);
    QCOMPARE(differing, 0);
}

void tst_ChartView::denseMarkersBlendedAsThePainterBlends_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("repeats");
    QTest::addColumn<int>("format");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("part");
    const auto rgb = int(QImage::Format_RGB32);
    const auto argb = int(QImage::Format_ARGB32_Premultiplied);
    const auto square = int(Chart::PointerStyle::Rectangle);
    const auto circle = int(Chart::PointerStyle::Circle);
    QTest::newRow("squares, single") << square << 2.0 << 1 << rgb << QPoint() << false;
    QTest::newRow("squares, repeated") << square << 2.0 << 9 << rgb << QPoint() << false;
    QTest::newRow("squares, premultiplied") << square << 2.0 << 9 << argb << QPoint() << false;
    QTest::newRow("circles, repeated") << circle << 4.0 << 40 << rgb << QPoint() << false;
    QTest::newRow("circles, premultiplied") << circle << 3.0 << 5 << argb << QPoint() << false;
    // Offsets move the picture inside the image; negative ones cut it at the image's top-left.
    QTest::newRow("moved in") << square << 2.0 << 9 << rgb << QPoint(13, 7) << false;
    QTest::newRow("cut by the image") << circle << 4.0 << 9 << argb << QPoint(-61, -83) << false;
    // Rows with part render only a region across the plot's left edge.
    QTest::newRow("cut by the region") << square << 3.0 << 9 << rgb << QPoint(5, 3) << true;
    QTest::newRow("cut by the region, premultiplied") << circle << 2.0 << 9 << argb << QPoint(-9, 0) << true;
}

// Where the view blends dense markers into the device itself, the pixels are those the painter gives, to the bit.
void tst_ChartView::denseMarkersBlendedAsThePainterBlends()
{
    QFETCH(int, style);
    QFETCH(double, size);
    QFETCH(int, repeats);
    QFETCH(int, format);
    QFETCH(QPoint, offset);
    QFETCH(bool, part);
    ChartView view;
    // The seed follows from the row, so each row draws its own fixed markers.
    view.setData(repeatedMarkers(Chart::PointerStyle(style), size, repeats, std::uint32_t(repeats * 7 + style)));
    QVERIFY(!draw(view).isNull());
    QTRY_VERIFY(view.chart()->plotArea().width() > 100);
    QVERIFY(view.data().series[0].points.size() > view.chart()->plotArea().width());

    // A region across the plot's markers and edge.
    const QRect plot = view.chart()->plotArea().toAlignedRect();
    // The region starts 3 pixels left of the plot, crossing its edge, runs over its left half and
    // leaves 40 pixels at the top and 20 at the bottom.
    const QRegion region = part ? QRegion(plot.adjusted(-3, 40, -plot.width() / 2, -20)) : QRegion(view.rect());
    const auto rendered = [&](bool blended) {
        // A static switch, set for this render only and put back to true afterwards.
        ChartView::blendGlyphsOnDevice(blended);
        // 50 by 30 pixels smaller than the view, so an offset can push the picture past the
        // image's edges.
        QImage image(view.size() - QSize(50, 30), QImage::Format(format));
        image.fill(QColor(200, 220, 240));
        static_cast<QWidget&>(view).render(&image, offset, region);
        ChartView::blendGlyphsOnDevice(true);
        return image;
    };
    const QImage blended = rendered(true);
    const QImage painted = rendered(false);
    QCOMPARE(blended.format(), QImage::Format(format));
    int marked = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x)
            marked += qRed(painted.pixel(x, y)) > 220 && qBlue(painted.pixel(x, y)) < 100 ? 1 : 0;
    }
    QVERIFY2(marked > 200, qPrintable(QString::number(marked)));
    for (int y = 0; y < painted.height(); ++y) {
        const auto* a = blended.constScanLine(y);
        const auto* b = painted.constScanLine(y);
        // Each line is compared over width × 4 bytes, one 32-bit pixel each in both formats, to
        // the bit.
        QVERIFY2(std::equal(a, a + painted.width() * 4, b), qPrintable(QStringLiteral("line %1").arg(y)));
    }
}

void tst_ChartView::denseMarkersStandWhereTheirMarkerRectsDo_data()
{
    QTest::addColumn<QRectF>("range");
    QTest::addColumn<int>("format");
    QTest::addColumn<QPoint>("offset");
    const auto rgb = int(QImage::Format_RGB32);
    const auto argb = int(QImage::Format_ARGB32_Premultiplied);
    // Whole ranges keep the ends on integers; fractional ones put them between.
    const QRectF whole(QPointF(100, 0), QPointF(2900, 40));
    const QRectF fractional(QPointF(100.37, -0.3), QPointF(2899.71, 39.65));
    QTest::newRow("automatic axes") << QRectF() << rgb << QPoint();
    QTest::newRow("whole ranges") << whole << rgb << QPoint();
    QTest::newRow("fractional ranges") << fractional << rgb << QPoint();
    QTest::newRow("whole ranges, premultiplied, moved") << whole << argb << QPoint(7, 3);
    QTest::newRow("fractional ranges, moved") << fractional << rgb << QPoint(-11, 5);
    // A window of 4.6 by 1.4 units, so each unit spans many pixels.
    QTest::newRow("narrow fractional ranges")
        << QRectF(QPointF(1013.3, 9.7), QPointF(1017.9, 11.1)) << rgb << QPoint(3, -2);
}

// The glyphs of dense markers stand where the markers' rectangles put them, to the bit, whether or not what
// is the same for every point is worked out once per paint.
void tst_ChartView::denseMarkersStandWhereTheirMarkerRectsDo()
{
    QFETCH(QRectF, range);
    QFETCH(int, format);
    QFETCH(QPoint, offset);
    ChartView view;
    // The seed mixes format, offset and range start, so rows draw different points.
    view.setData(scatteredMarkers(std::uint32_t(format * 31 + offset.x() * 7 + int(range.left())), range));
    QVERIFY(!draw(view).isNull());
    QTRY_VERIFY(view.chart()->plotArea().width() > 100);
    QVERIFY(view.data().series[2].points.size() > view.chart()->plotArea().width());
    // Only fixed ranges: the plot keeps its place, so places worked out from it still hold after
    // the points change.
    if (!range.isNull()) {
        // Squares whose corners fall within a few bits of where a glyph's place rounds to the next sixteenth of a
        // pixel: there a step taken in another order would show. Fixed axes keep the plot where it is.
        const QRectF plot = view.chart()->plotArea();
        // Series 1's pointer size, 2 from scatteredMarkers, is the distance added from a square's
        // corner to its centre below.
        const double half = view.data().series[1].pointerSize;
        std::vector<Chart::Point> edges;
        std::uint32_t state = std::uint32_t(format);
        const auto next = [&state](std::uint32_t below) {
            state = state * 1664525u + 1013904223u;
            return (state >> 8) % below;
        };
        const auto nudged = [&](double value) {
            // Moves the value by -3..3 steps of nextafter, up to three units in the last place
            // either way.
            for (int bits = int(next(7)) - 3; bits != 0; bits += bits > 0 ? -1 : 1)
                value = std::nextafter(value, bits > 0 ? HUGE_VAL : -HUGE_VAL);
            return value;
        };
        for (int i = 0; i < 6000; ++i) {
            // A corner halfway between sixteenth-pixel steps: with plot.left 40.3 and a draw of 5,
            // (640 + 5 + 0.5) / 16 = 40.34375.
            const double left = (std::floor(plot.left()) * 16 + next(std::uint32_t(plot.width() * 16)) + 0.5) / 16;
            const double top = (std::floor(plot.top()) * 16 + next(std::uint32_t(plot.height() * 16)) + 0.5) / 16;
            // Back to data units: the centre's distance from the plot's left, or up from its
            // bottom, as a share of the plot times the range.
            const double x = range.left() + (left + half - plot.left()) / plot.width() * range.width();
            const double y = range.top() + (plot.bottom() - top - half) / plot.height() * range.height();
            edges.push_back(point(nudged(x), nudged(y), QString(), VclColor::clRed));
        }
        // The second series is replaced by these corner points.
        view.setSeriesPoints(1, edges);
        settleEvents();
        // Had the plot moved, the corners worked out from it would be off.
        QCOMPARE(view.chart()->plotArea(), plot);
    }

    const auto rendered = [&](bool perSeries) {
        // The switch holds for one rendering and goes back to true; true gives the pair named
        // once, false the pair named each.
        ChartView::placeGlyphsPerSeries(perSeries);
        QImage image(view.size(), QImage::Format(format));
        image.fill(QColor(200, 220, 240));
        static_cast<QWidget&>(view).render(&image, offset);
        // A grab as well as a render, so both ways of painting are compared.
        const QImage grabbed = view.grab().toImage();
        ChartView::placeGlyphsPerSeries(true);
        return std::make_pair(image, grabbed);
    };
    const auto [once, onceGrabbed] = rendered(true);
    const auto [each, eachGrabbed] = rendered(false);
    int marked = 0;
    for (int y = 0; y < each.height(); ++y) {
        for (int x = 0; x < each.width(); ++x)
            marked += qRed(each.pixel(x, y)) > 200 && qBlue(each.pixel(x, y)) < 100 ? 1 : 0;
    }
    QVERIFY2(marked > 200, qPrintable(QString::number(marked)));
    // Both pairs must match byte for byte over whole lines, padding included.
    for (const auto& [a, b] : {std::make_pair(once, each), std::make_pair(onceGrabbed, eachGrabbed)}) {
        QCOMPARE(a.format(), b.format());
        QCOMPARE(a.size(), b.size());
        for (int y = 0; y < a.height(); ++y) {
            const auto* left = a.constScanLine(y);
            QVERIFY2(std::equal(left, left + a.bytesPerLine(), b.constScanLine(y)),
                     qPrintable(QStringLiteral("line %1").arg(y)));
        }
    }
}

void tst_ChartView::doubleClickIsSignalled()
{
    ChartView view;
    QSignalSpy spy(&view, &ChartView::doubleClicked);
    // A double click on the viewport of a view without data emits doubleClicked once.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

void tst_ChartView::rightAxisRepeatsTheLeft()
{
    Chart::Data data = ballRangeData();
    data.series.push_back(series(Chart::SeriesKind::Line, 10));
    ChartView view;
    view.setRightAxisMirrored(true);
    view.setData(data);
    const QList<QAbstractAxis*> right = view.chart()->axes(Qt::Vertical);
    // The mirrored right axis is a second vertical value axis with the left one's range.
    QCOMPARE(right.size(), 2);
    for (QAbstractAxis* axis : right) {
        auto* values = qobject_cast<QValueAxis*>(axis);
        QVERIFY(values);
        QCOMPARE(values->min(), 0.5);
        QCOMPARE(values->max(), 33.5);
    }
    // Three attached axes, both vertical ones among them.
    QCOMPARE(view.chartSeries(0)->attachedAxes().size(), 3);
}

void tst_ChartView::leftAxisHoldsEveryLine()
{
    Chart::Data data;
    data.leftAxis.increment = 1;
    // Lines based at 20, 2 and 9 give values 3..25 together; the automatic axis must cover all
    // three, not the first alone.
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

void tst_ChartView::untitledBarsListTheirPointsInTheLegend()
{
    Chart::Data data;
    Chart::Series bars = series(Chart::SeriesKind::Bar, 3);
    // Without a title, the bars list one legend entry per point, named by its label.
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

void tst_ChartView::zeroBarsShowTheirMark()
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
        // Marks are simple text items among the chart's child items.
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

void tst_ChartView::markersAndMarksStayInsideThePlot_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<bool>("marks");
    QTest::addColumn<double>("pointerSize");
    QTest::newRow("rising line, marks") << int(Chart::SeriesKind::Line) << QList<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}
                                        << true << 4.0;
    QTest::newRow("highest value first and last")
        << int(Chart::SeriesKind::Line) << QList<double>{40, 3, 0, 17, 40} << true << 3.0;
    QTest::newRow("one point") << int(Chart::SeriesKind::Line) << QList<double>{5} << true << 4.0;
    QTest::newRow("flat") << int(Chart::SeriesKind::Line) << QList<double>{3, 3, 3} << false << 4.0;
    QTest::newRow("0/1 with marks") << int(Chart::SeriesKind::Line) << QList<double>{0, 1, 1, 0, 1} << true << 2.0;
    QTest::newRow("negative and positive") << int(Chart::SeriesKind::Line) << QList<double>{-7, 12.5, 0} << true << 4.0;
    QTest::newRow("large markers") << int(Chart::SeriesKind::Line) << QList<double>{1, 40, 1} << false << 9.0;
    QTest::newRow("point series") << int(Chart::SeriesKind::Point) << QList<double>{100, 0, 50, 100} << true << 4.0;
}

void tst_ChartView::markersAndMarksStayInsideThePlot()
{
    QFETCH(int, kind);
    QFETCH(QList<double>, values);
    QFETCH(bool, marks);
    QFETCH(double, pointerSize);
    Chart::Data data;
    data.title = QStringLiteral("第2008001—2008050期的和值K线图");
    Chart::Series s;
    s.kind = Chart::SeriesKind(kind);
    s.pointersVisible = true;
    s.pointerSize = pointerSize;
    s.marksVisible = marks;
    s.lineWidth = 2;
    for (qsizetype i = 0; i < values.size(); ++i)
        s.points.push_back(point(double(i + 1), values[i], QString::number(2008001 + i)));
    data.series.push_back(s);
    ChartView view;
    view.setData(data);
    QVERIFY(!draw(view).isNull());
    // Waits for the layout to put every marker and mark inside the plot.
    QTRY_VERIFY(pointsInsidePlot(view));
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        QVERIFY(!view.markerRect(0, i).isEmpty());
        QCOMPARE(view.markRect(0, i).isEmpty(), !marks);
        // A mark stands above its marker.
        if (marks)
            QVERIFY(view.markRect(0, i).bottom() <= view.markerRect(0, i).top());
    }
    // The same holds at another size.
    view.resize(260, 180);
    QTRY_VERIFY(pointsInsidePlot(view));
}

void tst_ChartView::fixedRangesKeptAndEdgeMarkersWhole()
{
    Chart::Data data = ballRangeData();
    Chart::Series values = series(Chart::SeriesKind::Line, 100);
    values.color = VclColor::clRed;
    values.pointersVisible = true;
    // The last point raised to 33 sits near the top of the 0.5..33.5 axis and on the right end of
    // 71..100.
    values.points.back().y = 33;
    data.series.push_back(values);
    ChartView view;
    view.setData(data);
    view.setBottomAxisRange(71, 100);
    QVERIFY(!draw(view).isNull());
    auto* left = qobject_cast<QValueAxis*>(view.chart()->axes(Qt::Vertical).value(0));
    auto* bottom = qobject_cast<QValueAxis*>(view.chart()->axes(Qt::Horizontal).value(0));
    QTRY_VERIFY(view.chart()->plotArea().width() > 100);
    QCOMPARE(left->min(), 0.5);
    QCOMPARE(left->max(), 33.5);
    QCOMPARE(bottom->min(), 71.0);
    QCOMPARE(bottom->max(), 100.0);
    // The last point sits on the plot's right edge: its marker is drawn whole, half of it beyond the plot.
    const QRectF marker = view.markerRect(0, 99);
    const QRectF plot = view.chart()->plotArea();
    // The marker reaches more than 2 pixels past the plot's right edge.
    QVERIFY(marker.right() > plot.right() + 2);
    const QImage image = view.viewport()->grab().toImage();
    // A point 2 pixels inside the marker's right edge, mapped from chart to scene to viewport
    // coordinates.
    const QPoint beyond = view.mapFromScene(view.chart()->mapToScene(QPointF(marker.right() - 2, marker.center().y())));
    // That pixel beyond the plot shows the marker's red.
    QCOMPARE(QColor(image.pixel(beyond)).red(), 255);
    QVERIFY(QColor(image.pixel(beyond)).green() < 100);
}

namespace {

// The three ways switchedChartFitsAsOneBuiltSo changes a shown chart.
enum class Switch { SeriesInactive, MarksShown, LaterLineReplaced };

// A line of whole values and a later line of fractions, under automatic axes or under a fixed left axis without
// an increment.
Chart::Data wholeAndFractionLines(bool fixedAxes)
{
    Chart::Data data;
    if (fixedAxes) {
        data.leftAxis.automatic = false;
        data.leftAxis.min = 0;
        data.leftAxis.max = 1.4;
        data.bottomAxis.automatic = false;
        data.bottomAxis.min = 0;
        data.bottomAxis.max = 21;
    }
    Chart::Series whole;
    whole.kind = Chart::SeriesKind::Line;
    whole.pointersVisible = true;
    Chart::Series fractions = whole;
    for (int i = 1; i <= 20; ++i) {
        // With fixed axes the whole line alternates 0 and 1 and the fractions are all 0.5;
        // otherwise i % 7 and 0.37i - 3, from -2.63 to 4.4.
        whole.points.push_back(point(i, fixedAxes ? i % 2 : i % 7));
        fractions.points.push_back(point(i, fixedAxes ? 0.5 : i * 0.37 - 3));
    }
    data.series = {whole, fractions};
    return data;
}

} // namespace

// A switch or new points of a shown chart fit its axes as a chart built with that content: what the fits read of
// the points is taken anew.
void tst_ChartView::switchedChartFitsAsOneBuiltSo_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("fraction line made inactive") << int(Switch::SeriesInactive);
    QTest::newRow("marks shown") << int(Switch::MarksShown);
    QTest::newRow("later line replaced in place") << int(Switch::LaterLineReplaced);
}

void tst_ChartView::switchedChartFitsAsOneBuiltSo()
{
    QFETCH(int, change);
    const auto which = Switch(change);
    // Only the replacement row uses fixed axes.
    const bool fixedAxes = which == Switch::LaterLineReplaced;
    Chart::Data before = wholeAndFractionLines(fixedAxes);
    Chart::Data after = before;
    if (which == Switch::LaterLineReplaced) {
        // Whole values first: the fractions come with the replaced points.
        for (Chart::Point& p : before.series[1].points)
            p.y = 1;
    }
    ChartView switched;
    switched.setData(before);
    QVERIFY(!draw(switched).isNull());
    settleEvents();
    switch (which) {
    case Switch::SeriesInactive:
        after.series[1].active = false;
        switched.setSeriesActive(1, false);
        break;
    case Switch::MarksShown:
        after.series[0].marksVisible = true;
        switched.setMarksVisible(0, true);
        break;
    case Switch::LaterLineReplaced:
        // Points replaced in place leave fixed axes as they are until the next fit, here for a new size.
        switched.setSeriesPoints(1, after.series[1].points);
        break;
    }
    settleEvents();
    ChartView built;
    built.setData(after);
    QVERIFY(!draw(built).isNull());
    settleEvents();
    // Both views are resized, so both fit anew at the same size before the comparison.
    for (ChartView* view : {&switched, &built})
        view->resize(520, 360);
    settleEvents();

    for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        auto* own = qobject_cast<QValueAxis*>(switched.chart()->axes(orientation).value(0));
        auto* fresh = qobject_cast<QValueAxis*>(built.chart()->axes(orientation).value(0));
        QVERIFY(own && fresh);
        // Ends may differ by a hundredth of the built chart's range; tick intervals must be equal.
        const double close = (fresh->max() - fresh->min()) / 100;
        QVERIFY2(std::abs(own->min() - fresh->min()) <= close && std::abs(own->max() - fresh->max()) <= close,
                 qPrintable(QStringLiteral("%1 .. %2, built: %3 .. %4")
                                .arg(own->min())
                                .arg(own->max())
                                .arg(fresh->min())
                                .arg(fresh->max())));
        QCOMPARE(own->tickInterval(), fresh->tickInterval());
    }
}

void tst_ChartView::wholeNumberSeriesGetWholeTicks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<bool>("fixed"); // -0.2 .. 1.2
    QTest::newRow("0/1 line, automatic axes") << int(Chart::SeriesKind::Line) << QList<double>{0, 1, 1, 0, 1} << false;
    QTest::newRow("0/1 line, fixed -0.2 .. 1.2") << int(Chart::SeriesKind::Line) << QList<double>{1, 0, 0} << true;
    QTest::newRow("all zero") << int(Chart::SeriesKind::Line) << QList<double>{0, 0, 0} << false;
    QTest::newRow("counts") << int(Chart::SeriesKind::Line) << QList<double>{0, 37, 12, 5} << false;
    QTest::newRow("count bars") << int(Chart::SeriesKind::Bar) << QList<double>{3, 1, 0, 2} << false;
}

void tst_ChartView::wholeNumberSeriesGetWholeTicks()
{
    QFETCH(int, kind);
    QFETCH(QList<double>, values);
    QFETCH(bool, fixed);
    Chart::Data data;
    if (fixed) {
        data.leftAxis.automatic = false;
        data.leftAxis.min = -0.2;
        data.leftAxis.max = 1.2;
    }
    Chart::Series s;
    s.kind = Chart::SeriesKind(kind);
    s.pointersVisible = true;
    for (qsizetype i = 0; i < values.size(); ++i)
        s.points.push_back(point(double(i), values[i], QString::number(2008001 + i)));
    data.series.push_back(s);
    ChartView view;
    view.setData(data);
    QVERIFY(!draw(view).isNull());
    auto* left = qobject_cast<QValueAxis*>(view.chart()->axes(Qt::Vertical).value(0));
    QVERIFY(left);
    QTRY_VERIFY(view.chart()->plotArea().height() > 100);
    // Dynamic ticks anchored at 0 with a whole interval fall on whole numbers only.
    QCOMPARE(left->tickType(), QValueAxis::TicksDynamic);
    QCOMPARE(left->tickAnchor(), 0.0);
    QVERIFY(left->tickInterval() >= 1);
    QCOMPARE(left->tickInterval(), std::round(left->tickInterval()));
    // Both 0 and the highest value lie inside the axis, at least one whole tick between its ends.
    const double top = *std::max_element(values.begin(), values.end());
    QVERIFY(left->min() <= 0 && left->max() >= top);
    // A whole number lies between the ends: for -0.2..1.2, floor 1 is at least ceil 0.
    QVERIFY(std::floor(left->max()) >= std::ceil(left->min()));
    if (fixed) {
        QCOMPARE(left->min(), -0.2);
        QCOMPARE(left->max(), 1.2);
    }
}

void tst_ChartView::crowdedBottomLabelsShowWhole_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("shown"); // labels on the axis; 0: fewer than the points, thinned
    QStringList pairs;
    // Labels 1+33 to 16+18; at 560 pixels the test expects them turned, at 1100 flat.
    for (int a = 1; a <= 16; ++a)
        pairs << QStringLiteral("%1+%2").arg(a).arg(34 - a);
    QStringList values;
    for (int v = 0; v < 100; ++v)
        values << QString::number(v);
    QStringList periods;
    for (int p = 1; p <= 100; ++p)
        periods << QString::number(2025000 + p);
    QTest::newRow("16 pair bars, turned upright") << int(Chart::SeriesKind::Bar) << pairs << 560 << 16;
    QTest::newRow("16 pair bars, wide enough") << int(Chart::SeriesKind::Bar) << pairs << 1100 << 16;
    QTest::newRow("100 value bars") << int(Chart::SeriesKind::Bar) << values << 400 << 0;
    QTest::newRow("100 periods on a line") << int(Chart::SeriesKind::Line) << periods << 500 << 0;
    QTest::newRow("100 periods, narrow") << int(Chart::SeriesKind::Line) << periods << 200 << 0;
}

void tst_ChartView::crowdedBottomLabelsShowWhole()
{
    QFETCH(int, kind);
    QFETCH(QStringList, labels);
    QFETCH(int, width);
    QFETCH(int, shown);
    Chart::Data data;
    Chart::Series s;
    s.kind = Chart::SeriesKind(kind);
    s.title = QStringLiteral("Red1");
    s.marksVisible = true;
    for (qsizetype i = 0; i < labels.size(); ++i)
        s.points.push_back(point(double(i + 1), double(i % 7), labels[i]));
    data.series.push_back(s);
    ChartView view;
    view.setData(data);
    view.resize(width, 320);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* axis = qobject_cast<QCategoryAxis*>(view.chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(axis);
    QTRY_COMPARE(cutBottomLabels(view), QStringList());
    // Labels turn only on bar rows that keep every label, in views narrower than 1000 pixels;
    // thinned rows stay flat.
    QCOMPARE(axis->labelsAngle() != 0, kind == int(Chart::SeriesKind::Bar) && shown > 0 && width < 1000);
    if (shown > 0)
        QCOMPARE(axis->count(), shown);
    else
        QVERIFY(axis->count() >= 1 && axis->count() < labels.size());
    // Each shown label is one of the points' labels.
    for (const QString& label : axis->categoriesLabels())
        QVERIFY(labels.contains(label));
}

// Periods: one length of digits; growing numbers: one to four digits; mixed: periods, some unlabelled, some with
// a letter.
enum class LongLabels { Periods, GrowingNumbers, Mixed };

// A long line's bottom labels, many of which have widths that follow from their length, are thinned and
// placed as when every label's width is measured on its own: in the whole series and in a narrow window of it.
void tst_ChartView::longSeriesLabelledAsMeasuredOneByOne_data()
{
    QTest::addColumn<int>("labels");
    QTest::addColumn<double>("min"); // of a fixed bottom axis; max <= min: automatic
    QTest::addColumn<double>("max");
    QTest::newRow("periods, whole") << int(LongLabels::Periods) << 0.0 << 0.0;
    QTest::newRow("periods, narrow window") << int(LongLabels::Periods) << 2900.0 << 2980.0;
    QTest::newRow("growing numbers, whole") << int(LongLabels::GrowingNumbers) << 0.0 << 0.0;
    QTest::newRow("growing numbers, window of shorter ones") << int(LongLabels::GrowingNumbers) << 5.0 << 400.0;
    QTest::newRow("mixed, whole") << int(LongLabels::Mixed) << 0.0 << 0.0;
    QTest::newRow("mixed, window without letters") << int(LongLabels::Mixed) << 1210.0 << 1390.0;
    QTest::newRow("mixed, window with a letter") << int(LongLabels::Mixed) << 1960.0 << 2040.0;
}

void tst_ChartView::longSeriesLabelledAsMeasuredOneByOne()
{
    QFETCH(int, labels);
    QFETCH(double, min);
    QFETCH(double, max);
    Chart::Data data;
    Chart::Series s;
    s.kind = Chart::SeriesKind::Line;
    for (int i = 1; i <= 3000; ++i) {
        // Growing numbers are 1..3000; the other kinds use 2008001..2011000, seven digits each.
        QString label = QString::number(LongLabels(labels) == LongLabels::GrowingNumbers ? i : 2008000 + i);
        // Mixed clears every third label and adds W on multiples of 500 not divisible by 3, so
        // 1500 and 3000 stay unlabelled while 2000 gets W.
        if (LongLabels(labels) == LongLabels::Mixed && i % 3 == 0)
            label.clear();
        else if (LongLabels(labels) == LongLabels::Mixed && i % 500 == 0)
            label += QLatin1Char('W');
        s.points.push_back(point(i, i * i % 33, label));
    }
    data.series.push_back(s);
    // A row with max not above min leaves the bottom axis automatic.
    if (max > min) {
        data.bottomAxis.automatic = false;
        data.bottomAxis.min = min;
        data.bottomAxis.max = max;
    }
    struct Fitted
    {
        double min = 0;
        double max = 0;
        QStringList labels;
        QList<double> ends;
    };
    // measureEveryLabel is static: each view is built under one setting, and the switch goes back
    // to false before its axis is read.
    const auto fitted = [&data](bool measureEach) {
        ChartView::measureEveryLabel(measureEach);
        ChartView view;
        view.setData(data);
        view.resize(640, 300);
        view.show();
        const bool exposed = QTest::qWaitForWindowExposed(&view);
        settleEvents();
        ChartView::measureEveryLabel(false);
        Fitted result;
        auto* axis = qobject_cast<QCategoryAxis*>(view.chart()->axes(Qt::Horizontal).value(0));
        // An unexposed window or an axis of another type leaves an empty result, which fails the
        // checks below.
        if (!exposed || !axis)
            return result;
        result.min = axis->min();
        result.max = axis->max();
        result.labels = axis->categoriesLabels();
        for (const QString& label : result.labels)
            result.ends << axis->endValue(label);
        return result;
    };
    const Fitted byLength = fitted(false);
    const Fitted each = fitted(true);
    QVERIFY(!each.labels.isEmpty());
    // Thinned: the comparison is about the step chosen.
    QVERIFY(each.labels.size() < 3000 && each.labels.size() * 4 < (max > min ? max - min : 3000));
    QCOMPARE(byLength.labels, each.labels);
    QCOMPARE(byLength.ends, each.ends);
    QCOMPARE(byLength.min, each.min);
    QCOMPARE(byLength.max, each.max);
}

// A fixed value axis of many ticks in a low chart: the labels the ticks leave room for show whole, and a chart
// whose labels already fit keeps its ticks.
void tst_ChartView::hiddenChartLabelsEveryKthOfThirty_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("unlabelledEvery"); // every n-th point has no label; 0: none
    QTest::addColumn<QList<int>>("shown");    // the points whose labels the axis holds
    const auto every = [](int first, int last, int step) {
        QList<int> points;
        for (int k = first; k <= last; k += step)
            points << k;
        return points;
    };
    QTest::newRow("few") << 5 << 0 << every(1, 5, 1);
    QTest::newRow("thirty") << 30 << 0 << every(1, 30, 1);
    // 31 labels exceed thirty: k = 2 gives 16, points 1, 3, … 31.
    QTest::newRow("thirty-one: every second") << 31 << 0 << every(1, 31, 2);
    // k = 3 would leave 31 labels; k = 4 gives 23, points 1, 5, … 89.
    QTest::newRow("ninety-one: every fourth") << 91 << 0 << every(1, 91, 4);
    QList<int> labelled;
    for (int k = 1; k <= 40; ++k) {
        if (k % 4 != 0)
            labelled << k;
    }
    // Every fourth point unlabelled leaves exactly thirty of forty, all shown.
    QTest::newRow("forty, thirty of them labelled") << 40 << 4 << labelled;
    labelled.clear();
    for (int k = 1; k <= 44; ++k) {
        if (k % 4 != 0)
            labelled << k;
    }
    QList<int> everySecond;
    for (qsizetype k = 0; k < labelled.size(); k += 2)
        everySecond << labelled[k];
    // 44 points less 11 unlabelled leave 33, over thirty, so every second labelled point stays: 17
    // of them.
    QTest::newRow("forty-four, thirty-three labelled: every second labelled") << 44 << 4 << everySecond;
}

// A chart that has not been laid out yet holds at most thirty bottom labels: every k-th labelled point from the
// first, as few k as keep them to thirty.
void tst_ChartView::hiddenChartLabelsEveryKthOfThirty()
{
    QFETCH(int, count);
    QFETCH(int, unlabelledEvery);
    QFETCH(QList<int>, shown);
    Chart::Data data;
    Chart::Series line = series(Chart::SeriesKind::Line, count);
    for (int k = 1; k <= count; ++k) {
        if (unlabelledEvery > 0 && k % unlabelledEvery == 0)
            line.points[std::size_t(k - 1)].label.clear();
    }
    data.series.push_back(line);
    ChartView view;
    // The view is not shown, so the labels are those set before any layout.
    view.setData(data);
    auto* axis = qobject_cast<QCategoryAxis*>(view.chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(axis);
    QStringList expected;
    for (int k : shown)
        expected << QString::number(2008000 + k);
    QCOMPARE(axis->categoriesLabels(), expected);
    // Labels stand on their points' values, not between them.
    QCOMPARE(axis->labelsPosition(), QCategoryAxis::AxisLabelsPositionOnValue);
}

void tst_ChartView::crowdedLeftLabelsShowWhole_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("increment");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("interval");
    QTest::newRow("0 .. 132.5, 300 px") << 0.0 << 132.5 << 0.0 << 300 << 20.0;
    // 337 and 338 pixels: one pixel decides whether tens fit.
    QTest::newRow("0 .. 132.5, a pixel short of fitting tens") << 0.0 << 132.5 << 0.0 << 337 << 20.0;
    QTest::newRow("0 .. 132.5, tens just fit") << 0.0 << 132.5 << 0.0 << 338 << 10.0;
    QTest::newRow("0 .. 132.5, tall") << 0.0 << 132.5 << 0.0 << 600 << 10.0;
    // With increment 1 the interval stays whole: 3 at 300 pixels, 2 at 700.
    QTest::newRow("red balls by ones, 300 px") << 0.5 << 33.5 << 1.0 << 300 << 3.0;
    QTest::newRow("red balls by ones, 700 px") << 0.5 << 33.5 << 1.0 << 700 << 2.0;
    QTest::newRow("-0.5 .. 1.5, 120 px") << -0.5 << 1.5 << 0.0 << 120 << 1.0;
}

void tst_ChartView::crowdedLeftLabelsShowWhole()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, increment);
    QFETCH(int, height);
    QFETCH(double, interval);
    Chart::Data data;
    data.leftAxis.automatic = false;
    data.leftAxis.min = min;
    data.leftAxis.max = max;
    data.leftAxis.increment = increment;
    Chart::Series s;
    s.kind = Chart::SeriesKind::Line;
    for (int i = 0; i < 30; ++i)
        s.points.push_back(point(i + 1, min + (max - min) * (i % 7) / 7));
    data.series.push_back(s);
    ChartView view;
    view.setData(data);
    view.resize(500, height);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* left = qobject_cast<QValueAxis*>(view.chart()->axes(Qt::Vertical).value(0));
    QVERIFY(left);
    QTRY_VERIFY(view.chart()->plotArea().height() > 50);
    settleEvents();
    const QStringList labels = leftLabels(view);
    QVERIFY2(labels.size() >= 2, qPrintable(labels.join(QLatin1Char(' '))));
    for (const QString& label : labels)
        QVERIFY2(!label.contains(QLatin1String("...")) && !label.contains(QChar(0x2026)), qPrintable(label));
    QCOMPARE(left->tickInterval(), interval);
}

void tst_ChartView::pieNamesItsSlices()
{
    Chart::Data data;
    Chart::Series pie;
    pie.kind = Chart::SeriesKind::Pie;
    pie.marksVisible = true;
    pie.points = {point(0, 45, QStringLiteral("奇数:0.500"), VclColor::clRed),
                  point(1, 45, QStringLiteral("偶数:0.500"), VclColor::clBlue),
                  point(2, 1, QStringLiteral("零:0.011"))};
    data.series.push_back(pie);
    ChartView view;
    view.setData(data);
    auto* drawn = qobject_cast<QPieSeries*>(view.chartSeries(0));
    QVERIFY(drawn);
    for (QPieSlice* slice : drawn->slices()) {
        QVERIFY(slice->isLabelVisible());
        // Beside the slice, on a leader line: a thin slice has no room inside for its label.
        QCOMPARE(slice->labelPosition(), QPieSlice::LabelOutside);
    }
    QCOMPARE(drawn->slices().at(0)->label(), QStringLiteral("奇数:0.500"));
    view.setMarksVisible(0, false);
    // Hiding marks hides the labels on the same slice objects.
    QVERIFY(!drawn->slices().at(0)->isLabelVisible());
    QVERIFY(!draw(view).isNull());
}

TAVRIN_TEST_MAIN(tst_ChartView)
#include "tst_ChartView.moc"
