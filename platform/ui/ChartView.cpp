#include "platform/ui/ChartView.h"

#include "platform/VclColor.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPieSeries>
#include <QScatterSeries>
#include <QSet>
#include <QStackedBarSeries>
#include <QTextDocument>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
// Glyphs are blended into the device's pixels by 256-bit vectors where the processor has them.
#if defined(__x86_64__) && defined(__GNUC__)
#define TAVRIN_GLYPH_BLENDING
#include <immintrin.h>
#endif

namespace {

// The chart library leaves this much room on each side of an axis label before it shortens the label.
constexpr double LabelPadding = 4;
// Between a point's marker and its value mark.
constexpr double MarkGap = 2;
// Labels of the bottom axis before the plot area is known.
constexpr int FirstBottomLabels = 30;

QColor colorOf(int vclColor)
{
    return vclColor == Chart::NoColor ? QColor() : VclColor::toQColor(vclColor);
}

bool isXY(Chart::SeriesKind kind)
{
    return kind == Chart::SeriesKind::Line || kind == Chart::SeriesKind::Point;
}

QString numberText(double value)
{
    return QString::number(value, 'g', 10);
}

QString categoryOf(const Chart::Point& point)
{
    return point.label.isEmpty() ? numberText(point.x) : point.label;
}

// A value mark: the value with at most three decimals.
QString markText(double value)
{
    QString text = QLocale::c().toString(value, 'f', 3);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

bool isWhole(double value)
{
    // Most values are whole already: the cast answers them without rounding, which costs a library call.
    if (std::abs(value) < 1e15 && value == double(std::int64_t(value)))
        return true;
    return std::abs(value - std::round(value)) < 1e-9;
}

// 1, 2 or 5 times a power of ten, at least raw; whole steps are at least 1.
double niceStep(double raw, bool whole)
{
    if (!(raw > 0))
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / power;
    const double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
    const double step = nice * power;
    return whole ? std::max(1.0, std::round(step)) : step;
}

// The ticks, and so the labels, of an axis ticked on the multiples of interval, counted as the chart library
// steps through them.
int tickCount(const QValueAxis* axis, double interval)
{
    int count = 0;
    for (double value = std::ceil(axis->min() / interval) * interval; value <= axis->max(); value += interval)
        ++count;
    return count;
}

// The height the chart library measures an axis label at: a line of a text document with half a pixel of margin.
double labelTextHeight(const QFont& font)
{
    QTextDocument document;
    document.setDocumentMargin(0.5);
    document.setDefaultFont(font);
    document.setPlainText(QStringLiteral("0"));
    return document.size().height();
}

void applyAxis(QAbstractAxis* axis, const Chart::Axis& settings)
{
    axis->setTitleText(settings.title);
    axis->setTitleVisible(settings.titleVisible && !settings.title.isEmpty());
    axis->setVisible(settings.visible);
    // The chart library gives a vertical axis's title the room its labels leave beside a "...": labels of one
    // digit leave too little and the title is cut. A leading blank gives them that width.
    const bool titled = axis->isTitleVisible() && axis->orientation() == Qt::Vertical;
    if (auto* values = qobject_cast<QValueAxis*>(axis))
        values->setLabelFormat(titled ? QStringLiteral("&nbsp;%g") : QStringLiteral("%g"));
}

// The chart library lays the ticks out as soon as a range changes: an interval meant for a narrower range
// would give it thousands of ticks to place before the interval is fitted again.
void setAxisRange(QValueAxis* axis, double min, double max)
{
    const double least = (max - min) / 50;
    if (axis->tickType() == QValueAxis::TicksDynamic && least > 0 && axis->tickInterval() < least)
        axis->setTickInterval(niceStep(least, false));
    axis->setRange(min, max);
}

// Whether a range of {min, max, tolerance} moves the axis by more than the tolerance.
bool rangeMoves(const QValueAxis* axis, const std::array<double, 3>& range)
{
    return std::abs(axis->min() - range[0]) > range[2] || std::abs(axis->max() - range[1]) > range[2];
}

// Changes the range only when it moves by more than tolerance, so that refitting to a plot area comes to rest.
void setRange(QValueAxis* axis, double min, double max, double tolerance)
{
    if (rangeMoves(axis, {min, max, tolerance}))
        setAxisRange(axis, min, max);
}

// The line through points, as drawn on a plot whose pixel columns are pixel wide from min on the x axis:
// consecutive points in one column become the first, the lowest, the highest and the last of them, in their
// order. The line covers the same pixels, without the segments that cannot be told apart.
QList<QPointF> pixelColumns(const std::vector<Chart::Point>& points, double origin, double min, double pixel)
{
    // Each point's column is worked out once; std::floor is a library call, and a long line has many points.
    const auto columnOf = [&](std::size_t k) {
        const double value = (points[k].x - origin - min) / pixel;
        if (!(std::abs(value) < 1e15))
            return std::floor(value);
        const double whole = double(std::int64_t(value));
        return whole > value ? whole - 1 : whole;
    };
    QList<QPointF> drawn;
    std::size_t i = 0;
    double column = points.empty() ? 0 : columnOf(0);
    while (i < points.size()) {
        std::size_t end = i + 1;
        std::size_t low = i;
        std::size_t high = i;
        double next = 0;
        while (end < points.size() && (next = columnOf(end)) == column) {
            if (points[end].y < points[low].y)
                low = end;
            if (points[end].y > points[high].y)
                high = end;
            ++end;
        }
        std::array<std::size_t, 4> kept{i, std::min(low, high), std::max(low, high), end - 1};
        for (std::size_t k = 0; k < kept.size(); ++k) {
            if (k == 0 || kept[k] != kept[k - 1])
                drawn.append(QPointF(points[kept[k]].x - origin, points[kept[k]].y));
        }
        i = end;
        column = next;
    }
    return drawn;
}

} // namespace

// Draws the markers and value marks of the line and point series over the plot, without the plot's clipping.
class ChartView::PointLayer : public QGraphicsItem
{
public:
    explicit PointLayer(ChartView& view) : QGraphicsItem(view.chart()), m_view(view)
    {
        setZValue(1000);
        setAcceptedMouseButtons(Qt::NoButton);
    }

    QRectF boundingRect() const override { return m_view.chart()->rect(); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override { m_view.paintPoints(*painter); }

    void refresh()
    {
        prepareGeometryChange();
        update();
    }

private:
    ChartView& m_view;
};

// Draws a line series as the chart library's own line item would, segment by segment with the series' pen under
// the same clip, from the points fitLines keeps. The library's item holds no points: it would build an outline of
// every line for hit testing, which nothing here uses. The layer is that item's child, so it stands in the
// library's stacking order and follows the series' visibility and the plot's position.
class ChartView::LineLayer : public QGraphicsItem
{
public:
    LineLayer(ChartView& view, int series, QGraphicsItem* libraryItem)
        : QGraphicsItem(libraryItem), m_view(view), m_series(series)
    {
        setAcceptedMouseButtons(Qt::NoButton);
    }

    QRectF boundingRect() const override
    {
        // The plot, and the half pixel the clip may reach beyond it.
        return QRectF(QPointF(0, 0), m_view.chart()->plotArea().size()).adjusted(-1, -1, 1, 1);
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        m_view.paintLine(*painter, m_series, parentItem() ? parentItem()->pos() : QPointF());
    }

    void refresh()
    {
        prepareGeometryChange();
        update();
    }

private:
    ChartView& m_view;
    int m_series;
};

ChartView::ChartView(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    // Little room around the plot: the small charts of a page have none to spare for empty borders.
    chart()->layout()->setContentsMargins(0, 0, 0, 0);
    chart()->setMargins(QMargins(4, 2, 4, 2));
    chart()->setBackgroundRoundness(0);
    chart()->legend()->setVisible(false);
    m_points = new PointLayer(*this);
    // After the chart's layout has finished: fitting changes the axes, which lays the chart out again, and
    // doing that inside a layout pass leaves the chart laid out for its former size.
    connect(chart(), &QChart::plotAreaChanged, this, &ChartView::plotAreaMoved, Qt::QueuedConnection);
}

ChartView::~ChartView()
{
    // The chart outlives this part of the view while it is torn down.
    disconnect(chart(), nullptr, this, nullptr);
}

void ChartView::setData(Chart::Data data)
{
    m_data = std::move(data);
    rebuild();
}

void ChartView::plotAreaMoved()
{
    // A layout that gave the plot the area it was last fitted to asks for nothing: fitting again would only
    // paint the same chart once more.
    if (chart()->plotArea() != m_fittedPlot || chart()->size() != m_fittedSize)
        fitAxes();
}

void ChartView::fitToLayout()
{
    // Laying the chart out now and fitting the axes to the plot area it gets, until that area rests, settles the
    // new content before it is first painted; the lines get their points once, for the final axes.
    constexpr int Passes = 4;
    for (int pass = 0; pass < Passes; ++pass) {
        chart()->layout()->activate();
        if (chart()->plotArea() == m_fittedPlot && chart()->size() == m_fittedSize)
            break;
        fitAxes();
    }
    m_linesHeld = false;
    fitLines();
}

void ChartView::clear()
{
    m_data.series.clear();
    m_data.title.clear();
    rebuild();
}

void ChartView::setTitleText(const QString& title)
{
    m_data.title = title;
    applyTitle();
}

void ChartView::setTitleVisible(bool visible)
{
    m_data.titleVisible = visible;
    applyTitle();
}

void ChartView::applyTitle()
{
    chart()->setTitle(m_data.titleVisible ? m_data.title : QString());
}

void ChartView::setLegendVisible(bool visible)
{
    m_data.legendVisible = visible;
    chart()->legend()->setVisible(visible);
}

void ChartView::setView3D(bool on)
{
    m_data.view3D = on;
}

void ChartView::setMarksVisible(int series, bool visible)
{
    if (series < 0 || series >= seriesCount())
        return;
    m_data.series[series].marksVisible = visible;
    m_extentValid = false;
    applyMarks(series);
    fitAxes();
}

void ChartView::setSeriesActive(int series, bool active)
{
    if (series < 0 || series >= seriesCount())
        return;
    m_data.series[series].active = active;
    m_extentValid = false;
    m_series[series]->setVisible(active);
    placeZeroMarks();
    fitAxes();
}

void ChartView::setSeriesPoints(int series, const std::vector<Chart::Point>& points)
{
    if (series < 0 || series >= seriesCount())
        return;
    m_data.series[series].points = points;
    m_labelWidthsValid = false;
    m_extentValid = false;
    // A later unlabelled line under fixed axes changes neither the axes nor their labels: its points are
    // replaced in place, which keeps a long first series from being drawn anew.
    auto* xy = qobject_cast<QXYSeries*>(m_series[std::size_t(series)]);
    const bool labelled =
        std::any_of(points.begin(), points.end(), [](const Chart::Point& p) { return !p.label.isEmpty(); });
    if (!xy || series == 0 || labelled || m_data.leftAxis.automatic || m_data.bottomAxis.automatic) {
        rebuild();
        return;
    }
    m_lineFits[std::size_t(series)] = {};
    fitLines();
    m_points->refresh();
}

void ChartView::setBottomAxisRange(double min, double max)
{
    m_data.bottomAxis.automatic = false;
    m_data.bottomAxis.min = min;
    m_data.bottomAxis.max = max;
    if (auto* values = qobject_cast<QValueAxis*>(m_bottom)) {
        setAxisRange(values, min - m_barOrigin, max - m_barOrigin);
        setBottomLabels(0, false);
    }
    placeZeroMarks();
    fitAxes();
}

void ChartView::setMarksInWindowOnly(int series, bool on)
{
    if (series < 0 || series >= seriesCount())
        return;
    if (m_marksInWindow.size() < m_series.size())
        m_marksInWindow.resize(m_series.size(), false);
    m_marksInWindow[std::size_t(series)] = on;
    fitAxes();
}

void ChartView::setRightAxisMirrored(bool on)
{
    m_rightMirrored = on;
    rebuild();
}

void ChartView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QChartView::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

QAbstractSeries* ChartView::chartSeries(int series) const
{
    return series >= 0 && series < seriesCount() ? m_series[series] : nullptr;
}

void ChartView::applyMarks(int index)
{
    const bool visible = m_data.series[index].marksVisible;
    QAbstractSeries* series = m_series[index];
    if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
        // With one set per colour the other sets hold zeros, whose marks would stand over every bar.
        bars->setLabelsVisible(visible && bars->count() == 1);
        bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        bars->setLabelsFormat(QStringLiteral("@value"));
        for (QBarSet* set : bars->barSets())
            set->setLabelColor(palette().color(QPalette::WindowText));
        placeZeroMarks();
    } else if (auto* pie = qobject_cast<QPieSeries*>(series)) {
        // Labels stand beside their slices on a leader line; the pie gets smaller to leave them room.
        pie->setPieSize(visible ? 0.55 : 0.7);
        for (QPieSlice* slice : pie->slices()) {
            slice->setLabelPosition(QPieSlice::LabelOutside);
            slice->setLabelColor(palette().color(QPalette::WindowText));
        }
        pie->setLabelsVisible(visible);
    } else {
        m_points->refresh();
    }
}

QAbstractSeries* ChartView::makeSeries(const Chart::Series& data)
{
    const QColor seriesColor = colorOf(data.color);
    QAbstractSeries* result = nullptr;
    switch (data.kind) {
    case Chart::SeriesKind::Bar: {
        std::set<int> colors;
        for (const Chart::Point& point : data.points)
            colors.insert(point.color == Chart::NoColor ? data.color : point.color);
        if (colors.size() <= 1) {
            auto* set = new QBarSet(data.title);
            for (const Chart::Point& point : data.points)
                set->append(point.y);
            const QColor color = colors.empty() ? seriesColor : colorOf(*colors.begin());
            if (color.isValid())
                set->setColor(color);
            auto* bars = new QBarSeries;
            bars->append(set);
            result = bars;
        } else {
            auto* bars = new QStackedBarSeries;
            std::map<int, QBarSet*> sets;
            for (int color : colors) {
                auto* set = new QBarSet(data.title);
                const QColor qcolor = colorOf(color);
                if (qcolor.isValid())
                    set->setColor(qcolor);
                sets[color] = set;
                bars->append(set);
            }
            for (const Chart::Point& point : data.points) {
                const int own = point.color == Chart::NoColor ? data.color : point.color;
                for (auto& [color, set] : sets)
                    set->append(color == own ? point.y : 0.0);
            }
            result = bars;
        }
        break;
    }
    case Chart::SeriesKind::Line:
    case Chart::SeriesKind::Point: {
        // The line only: markers and marks are the view's own.
        QXYSeries* xy = nullptr;
        if (data.kind == Chart::SeriesKind::Line) {
            auto* line = new QLineSeries;
            QPen pen = line->pen();
            pen.setWidth(data.lineWidth);
            if (seriesColor.isValid())
                pen.setColor(seriesColor);
            line->setPen(pen);
            xy = line;
        } else {
            auto* scatter = new QScatterSeries;
            if (seriesColor.isValid())
                scatter->setColor(seriesColor);
            xy = scatter;
        }
        // A point series is drawn by the view alone (see rebuild): the chart library's scatter keeps an item
        // per point and lays them out in a time that grows with the square of their number. A line gets its
        // points from fitLines, for the plot it is drawn in.
        result = xy;
        break;
    }
    case Chart::SeriesKind::Pie: {
        auto* pie = new QPieSeries;
        for (const Chart::Point& point : data.points) {
            QPieSlice* slice = pie->append(point.label, point.y);
            const QColor color = colorOf(point.color);
            if (color.isValid())
                slice->setColor(color);
        }
        result = pie;
        break;
    }
    }
    result->setName(data.title);
    result->setVisible(data.active);
    return result;
}

void ChartView::rebuild()
{
    QChart* chart = this->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        // The chart library takes a removed axis' labels, lines and title away only when the event loop runs its
        // deferred deletions; hidden now, they cannot stand over the new axes until then.
        axis->hide();
        chart->removeAxis(axis);
        delete axis;
    }
    m_series.clear();
    m_seriesColors.clear();
    m_lineFits.assign(m_data.series.size(), {});
    m_linePoints.assign(m_data.series.size(), {});
    m_lineLayers.assign(m_data.series.size(), nullptr);
    m_labelWidthsValid = false;
    m_extentValid = false;
    chart->legend()->setAlignment(Qt::AlignTop);
    m_bottom = nullptr;
    m_left = nullptr;
    m_bottomStep = 0;
    m_bottomVertical = false;
    m_firstBottomLabels.reset();

    bool anyXY = false;
    m_anyBar = false;
    m_barOrigin = 0;
    for (const Chart::Series& series : m_data.series) {
        if (series.kind == Chart::SeriesKind::Bar && !m_anyBar) {
            m_anyBar = true;
            // Line series drawn over bars take the bars' positions: the first bar stands at 0.
            m_barOrigin = series.points.empty() ? 0 : series.points.front().x;
        }
        anyXY = anyXY || isXY(series.kind);
    }
    for (const Chart::Series& series : m_data.series) {
        QAbstractSeries* drawn = makeSeries(series);
        const QList<QGraphicsItem*> before = chart->childItems();
        chart->addSeries(drawn);
        if (qobject_cast<QLineSeries*>(drawn)) {
            // The chart library makes the series' item a child of the chart.
            for (QGraphicsItem* item : chart->childItems()) {
                if (!before.contains(item)) {
                    m_lineLayers[m_series.size()] = new LineLayer(*this, int(m_series.size()), item);
                    break;
                }
            }
        }
        m_series.push_back(drawn);
        QColor color = colorOf(series.color);
        if (auto* xy = qobject_cast<QXYSeries*>(drawn)) {
            if (!color.isValid())
                color = xy->color(); // the theme's colour for the series
            if (auto* scatter = qobject_cast<QScatterSeries*>(drawn)) {
                scatter->setColor(Qt::transparent);
                scatter->setBorderColor(Qt::transparent);
            }
        }
        m_seriesColors.push_back(color);
    }
    buildXYAxes(anyXY, m_anyBar);
    addPointLegend();
    for (int i = 0; i < seriesCount(); ++i)
        applyMarks(i);
    chart->legend()->setVisible(m_data.legendVisible);
    applyTitle();
    placeZeroMarks();
    // A shown chart is laid out for its new content at once; a hidden one when it is shown.
    m_linesHeld = isVisible();
    fitAxes();
    placeFirstBottomLabels();
    if (m_linesHeld)
        fitToLayout();
}

void ChartView::addPointLegend()
{
    if (m_data.series.size() != 1 || m_data.series[0].kind != Chart::SeriesKind::Bar ||
        !m_data.series[0].title.isEmpty())
        return;
    auto* bars = qobject_cast<QBarSeries*>(m_series[0]);
    if (!bars || bars->count() != 1)
        return;
    QChart* chart = this->chart();
    for (QLegendMarker* marker : chart->legend()->markers(bars))
        marker->setVisible(false);
    // A column of entries beside the plot, as a row above it has no room for their texts.
    chart->legend()->setAlignment(Qt::AlignRight);
    // Empty series stand for the bars in the legend: the chart library lists series, not points.
    const QColor color = bars->barSets().front()->color();
    for (const Chart::Point& point : m_data.series[0].points) {
        auto* entry = new QLineSeries;
        entry->setName(categoryOf(point));
        entry->setColor(color);
        chart->addSeries(entry);
        for (QAbstractAxis* axis : bars->attachedAxes())
            entry->attachAxis(axis);
    }
}

void ChartView::placeZeroMarks()
{
    std::size_t used = 0;
    for (int i = 0; i < seriesCount(); ++i) {
        auto* bars = qobject_cast<QBarSeries*>(m_series[i]);
        if (!bars || bars->count() != 1 || !bars->isVisible() || !bars->isLabelsVisible())
            continue;
        QBarSet* set = bars->barSets().front();
        for (int k = 0; k < set->count(); ++k) {
            if (set->at(k) != 0 || !insideAxes(QPointF(k, 0)))
                continue;
            if (used == m_zeroMarks.size())
                m_zeroMarks.push_back(new QGraphicsSimpleTextItem(chart()));
            QGraphicsSimpleTextItem* mark = m_zeroMarks[used++];
            mark->setText(QStringLiteral("0"));
            mark->setFont(set->labelFont());
            mark->setBrush(set->labelColor());
            const QPointF base = chart()->mapToPosition(QPointF(k, 0), bars);
            const QRectF box = mark->boundingRect();
            mark->setPos(base.x() - box.width() / 2, base.y() - box.height() - 2);
            mark->show();
        }
    }
    for (std::size_t i = used; i < m_zeroMarks.size(); ++i)
        m_zeroMarks[i]->hide();
}

void ChartView::buildXYAxes(bool anyXY, bool anyBar)
{
    if (!anyXY && !anyBar)
        return;
    QChart* chart = this->chart();
    const bool labelled =
        anyBar || std::any_of(m_data.series.begin(), m_data.series.end(), [](const Chart::Series& series) {
            return isXY(series.kind) && std::any_of(series.points.begin(), series.points.end(),
                                                    [](const Chart::Point& point) { return !point.label.isEmpty(); });
        });
    // Bars stand at 0, 1, ... on a value axis too, which lets the bottom labels be thinned like any others.
    auto* bottom = labelled ? new QCategoryAxis : new QValueAxis;
    auto* left = new QValueAxis;
    m_bottom = bottom;
    m_left = left;
    chart->addAxis(bottom, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    for (QAbstractSeries* series : m_series) {
        if (qobject_cast<QPieSeries*>(series))
            continue;
        series->attachAxis(bottom);
        series->attachAxis(left);
    }
    m_bottomFit = {};
    applyAxis(bottom, m_data.bottomAxis);
    applyAxis(left, m_data.leftAxis);

    // First ranges; automatic ones get their inner margins once the plot area is known.
    double xLow = 0;
    double xHigh = 0;
    double yLow = 0;
    double yHigh = 0;
    bool any = false;
    int bars = 0;
    for (const Chart::Series& series : m_data.series) {
        if (series.kind == Chart::SeriesKind::Bar && bars == 0)
            bars = static_cast<int>(series.points.size());
        if (!isXY(series.kind))
            continue;
        for (const Chart::Point& point : series.points) {
            xLow = any ? std::min(xLow, point.x) : point.x;
            xHigh = any ? std::max(xHigh, point.x) : point.x;
            if (series.active) {
                yLow = any ? std::min(yLow, point.y) : point.y;
                yHigh = any ? std::max(yHigh, point.y) : point.y;
            }
            any = true;
        }
    }
    if (!m_data.bottomAxis.automatic)
        bottom->setRange(m_data.bottomAxis.min - m_barOrigin, m_data.bottomAxis.max - m_barOrigin);
    else if (anyBar)
        bottom->setRange(-0.5, std::max(bars, 1) - 0.5);
    else if (any)
        bottom->setRange(xLow, xHigh > xLow ? xHigh : xLow + 1);
    if (!m_data.leftAxis.automatic) {
        left->setRange(m_data.leftAxis.min, m_data.leftAxis.max);
    } else if (anyBar) {
        // Room above the highest bar for its mark.
        double top = 0;
        for (const Chart::Series& series : m_data.series) {
            for (const Chart::Point& point : series.points)
                top = std::max(top, point.y);
        }
        left->setRange(0, top > 0 ? top * 1.1 : 1);
    } else if (any) {
        // The chart library fits a shared axis to one series only; every shown series belongs inside it.
        left->setRange(yLow, yHigh > yLow ? yHigh : yLow + 1);
    }
    if (m_rightMirrored) {
        auto* right = new QValueAxis;
        chart->addAxis(right, Qt::AlignRight);
        for (QAbstractSeries* series : m_series) {
            if (!qobject_cast<QPieSeries*>(series))
                series->attachAxis(right);
        }
        right->setLabelFormat(QStringLiteral("%g"));
        right->setTickAnchor(0);
        right->setTickInterval(left->tickInterval());
        right->setTickType(left->tickType());
        right->setRange(left->min(), left->max());
        connect(left, &QValueAxis::tickIntervalChanged, right, &QValueAxis::setTickInterval);
        connect(left, &QValueAxis::tickTypeChanged, right, &QValueAxis::setTickType);
        connect(left, &QValueAxis::rangeChanged, right, &QValueAxis::setRange);
    }
    if (auto* labels = qobject_cast<QCategoryAxis*>(bottom)) {
        labels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        m_firstBottomLabels = LabelPlace{bottom->min(), bottom->max(), chart->plotArea(), chart->size().width()};
    }
}

void ChartView::fitLines()
{
    if (m_linesHeld)
        return;
    const auto* bottom = qobject_cast<const QValueAxis*>(m_bottom);
    const double width = chart()->plotArea().width();
    for (int s = 0; s < seriesCount(); ++s) {
        LineLayer* layer = m_lineLayers[std::size_t(s)];
        if (!layer)
            continue;
        const std::vector<Chart::Point>& points = m_data.series[std::size_t(s)].points;
        // Only a line with several points to a pixel column is thinned; the others keep every point.
        const bool thin = bottom && width >= 8 && bottom->max() > bottom->min() && double(points.size()) > 4 * width;
        const std::array<double, 4> fit{1, thin ? width : 0, thin ? bottom->min() : 0, thin ? bottom->max() : 0};
        if (m_lineFits[std::size_t(s)] == fit)
            continue;
        m_lineFits[std::size_t(s)] = fit;
        QList<QPointF>& drawn = m_linePoints[std::size_t(s)];
        if (thin) {
            drawn = pixelColumns(points, m_barOrigin, bottom->min(), (bottom->max() - bottom->min()) / width);
        } else {
            drawn.clear();
            drawn.reserve(static_cast<qsizetype>(points.size()));
            for (const Chart::Point& point : points)
                drawn.append(QPointF(point.x - m_barOrigin, point.y));
        }
        layer->update();
    }
}

void ChartView::fitAxes()
{
    if (m_fitting)
        return;
    m_fitting = true;
    if (m_left) {
        fitInnerMargins();
        fitTicks();
        fitBottomLabels();
    }
    fitLines();
    placeZeroMarks();
    m_points->refresh();
    for (LineLayer* layer : m_lineLayers) {
        if (layer)
            layer->refresh();
    }
    m_fittedPlot = chart()->plotArea();
    m_fittedSize = chart()->size();
    m_fitting = false;
}

bool ChartView::drawsPoints(int series) const
{
    const Chart::Series& s = m_data.series[std::size_t(series)];
    return s.kind == Chart::SeriesKind::Point || (s.kind == Chart::SeriesKind::Line && s.pointersVisible);
}

double ChartView::markerHalf(int series) const
{
    const Chart::Series& s = m_data.series[std::size_t(series)];
    return drawsPoints(series) ? std::max(1.0, s.pointerSize) : s.lineWidth / 2.0;
}

double ChartView::roomBelow(int series) const
{
    return markerHalf(series) + 1;
}

double ChartView::roomAbove(int series) const
{
    if (!m_data.series[std::size_t(series)].marksVisible)
        return roomBelow(series);
    return markerHalf(series) + MarkGap + QFontMetricsF(chart()->font()).height() + 1;
}

ChartView::Frame ChartView::frame() const
{
    Frame frame;
    const auto* bottom = qobject_cast<const QValueAxis*>(m_bottom);
    const auto* left = qobject_cast<const QValueAxis*>(m_left);
    if (!bottom || !left)
        return frame;
    frame.valueAxes = true;
    frame.xMin = bottom->min();
    frame.xMax = bottom->max();
    frame.yMin = left->min();
    frame.yMax = left->max();
    frame.plot = chart()->plotArea();
    return frame;
}

bool ChartView::insideAxes(const QPointF& value) const
{
    return insideAxes(frame(), value);
}

bool ChartView::insideAxes(const Frame& frame, const QPointF& value)
{
    if (!frame.valueAxes)
        return false;
    const double ex = (frame.xMax - frame.xMin) * 1e-9;
    const double ey = (frame.yMax - frame.yMin) * 1e-9;
    return value.x() >= frame.xMin - ex && value.x() <= frame.xMax + ex && value.y() >= frame.yMin - ey &&
           value.y() <= frame.yMax + ey;
}

QPointF ChartView::positionOf(int series, int index) const
{
    return positionOf(frame(), m_data.series[std::size_t(series)].points[std::size_t(index)]);
}

QPointF ChartView::positionOf(const Frame& frame, const Chart::Point& point) const
{
    const QRectF& plot = frame.plot;
    const double xSpan = frame.xMax - frame.xMin;
    const double ySpan = frame.yMax - frame.yMin;
    const double x = plot.left() + (point.x - m_barOrigin - frame.xMin) / (xSpan > 0 ? xSpan : 1) * plot.width();
    const double y = plot.bottom() - (point.y - frame.yMin) / (ySpan > 0 ? ySpan : 1) * plot.height();
    return {x, y};
}

QRectF ChartView::markerRect(int series, int index) const
{
    return markerRect(frame(), series, index);
}

QRectF ChartView::markerRect(const Frame& frame, int series, int index) const
{
    if (series < 0 || series >= seriesCount() || !m_left || !drawsPoints(series))
        return {};
    const Chart::Series& s = m_data.series[std::size_t(series)];
    if (!s.active || index < 0 || index >= static_cast<int>(s.points.size()))
        return {};
    const Chart::Point& point = s.points[std::size_t(index)];
    if (!insideAxes(frame, QPointF(point.x - m_barOrigin, point.y)))
        return {};
    const QPointF at = positionOf(frame, point);
    const double half = markerHalf(series);
    return {at.x() - half - 0.5, at.y() - half - 0.5, 2 * half + 1, 2 * half + 1};
}

bool ChartView::markOn(int series, int index) const
{
    const Chart::Series& s = m_data.series[std::size_t(series)];
    if (!s.marksVisible || !s.active || !isXY(s.kind) || index < 0 || index >= static_cast<int>(s.points.size()))
        return false;
    const Chart::Point& point = s.points[std::size_t(index)];
    const bool windowOnly = std::size_t(series) < m_marksInWindow.size() && m_marksInWindow[std::size_t(series)] &&
                            !m_data.bottomAxis.automatic;
    if (windowOnly && (point.x < m_data.bottomAxis.min || point.x > m_data.bottomAxis.max))
        return false;
    return insideAxes(QPointF(point.x - m_barOrigin, point.y));
}

QRectF ChartView::markRect(int series, int index) const
{
    if (series < 0 || series >= seriesCount() || !m_left || !markOn(series, index))
        return {};
    const QFontMetricsF metrics(chart()->font());
    const QString text = markText(m_data.series[std::size_t(series)].points[std::size_t(index)].y);
    const double width = metrics.horizontalAdvance(text);
    const QPointF at = positionOf(series, index);
    const double bottom = at.y() - markerHalf(series) - MarkGap;
    return {at.x() - width / 2, bottom - metrics.height(), width, metrics.height()};
}

namespace {

// Markers of a series with more points than its plot has pixel columns overlap by the thousand: each is drawn
// from a glyph rendered once per look, colour and sixteenth-pixel offset, instead of being antialiased anew.
// The glyphs are kept for the process: every window of a long series needs the same few.
class MarkerGlyphs
{
public:
    static constexpr int Steps = 16;
    static constexpr int Margin = 2;

    // A glyph cut to its painted pixels: blending the transparent ones would leave the device as it was.
    struct Glyph
    {
        QImage image;
        QPoint offset; // of the cut within the whole glyph
        QSize size;    // of the image, read for every draw
        bool made = false;
    };

    // Where the marker whose box (pen centre line) starts at topLeft stands on a device that the painter reaches
    // by moving by shift: the whole glyph's top-left device pixel and the glyph's sub-pixel offset.
    struct Place
    {
        int x = 0;
        int y = 0;
        int slot = 0;
    };

    static MarkerGlyphs& of(bool circle, double half)
    {
        static std::vector<std::unique_ptr<MarkerGlyphs>> all;
        for (const auto& glyphs : all) {
            if (glyphs->m_circle == circle && glyphs->m_half == half)
                return *glyphs;
        }
        all.push_back(std::make_unique<MarkerGlyphs>(circle, half));
        return *all.back();
    }

    MarkerGlyphs(bool circle, double half) : m_circle(circle), m_half(half) {}

    static Place place(const QPointF& topLeft, const QPointF& shift)
    {
        // In sixteenths of a pixel: the whole pixel and the sixteenths beyond it.
        const std::int64_t x = roundedSteps(topLeft.x() + shift.x());
        const std::int64_t y = roundedSteps(topLeft.y() + shift.y());
        return {int(x >> 4) - Margin, int(y >> 4) - Margin, int(x & 15) * Steps + int(y & 15)};
    }

    // What paintPoints works out from the frame alone, and the order of its steps from a point to its glyph's
    // place: a place worked out here rounds to the bit as markerRect's would.
    struct Placing
    {
        bool valueAxes = false;
        double origin = 0; // subtracted from every x
        double xLow = 0;
        double xHigh = 0;
        double yLow = 0;
        double yHigh = 0;
        double xMin = 0;
        double yMin = 0;
        double xUnit = 1;
        double yUnit = 1;
        double plotLeft = 0;
        double plotBottom = 0;
        double plotWidth = 0;
        double plotHeight = 0;
        double half = 0;
        QPointF shift;
    };

    static bool placeOf(const Chart::Point& point, const Placing& f, Place& at)
    {
        const double x = point.x - f.origin;
        if (!(f.valueAxes && x >= f.xLow && x <= f.xHigh && point.y >= f.yLow && point.y <= f.yHigh))
            return false;
        const double centreX = f.plotLeft + (x - f.xMin) / f.xUnit * f.plotWidth;
        const double centreY = f.plotBottom - (point.y - f.yMin) / f.yUnit * f.plotHeight;
        // The box's corner as markerRect's rectangle and its adjustment give it.
        at = place(QPointF(centreX - f.half - 0.5 + 0.5, centreY - f.half - 0.5 + 0.5), f.shift);
        return true;
    }

    // The places of count points, and whether each stands inside the axes.
    static void placeAll(const Chart::Point* points, int count, const Placing& f, Place* places, bool* inside)
    {
        int i = 0;
#if defined(TAVRIN_GLYPH_BLENDING)
        if (__builtin_cpu_supports("avx2"))
            i = placeByFours(points, count, f, places, inside);
#endif
        for (; i < count; ++i)
            inside[i] = placeOf(points[i], f, places[i]);
    }

    // The glyphs of a colour at every offset, made when first asked for. A series has few colours: the last
    // one asked for is found first.
    std::vector<Glyph>& glyphsOf(const QColor& fill)
    {
        const QRgb color = fill.rgba();
        if (m_last < m_glyphs.size() && m_glyphs[m_last].first == color)
            return m_glyphs[m_last].second;
        for (m_last = 0; m_last < m_glyphs.size(); ++m_last) {
            if (m_glyphs[m_last].first == color)
                return m_glyphs[m_last].second;
        }
        m_glyphs.emplace_back(color, std::vector<Glyph>(std::size_t(Steps * Steps)));
        return m_glyphs.back().second;
    }

    const Glyph& glyph(std::vector<Glyph>& glyphs, const QColor& fill, int slot) const
    {
        Glyph& glyph = glyphs[std::size_t(slot)];
        if (!glyph.made) {
            glyph = render(fill, double(slot / Steps) / Steps, double(slot % Steps) / Steps);
            glyph.made = true;
        }
        return glyph;
    }

    // The device pixels the glyph would change.
    static QRect deviceRect(const Place& at, const Glyph& glyph)
    {
        return {QPoint(at.x + glyph.offset.x(), at.y + glyph.offset.y()), glyph.size};
    }

    static void draw(QPainter& painter, const Place& at, const Glyph& glyph, const QPointF& shift)
    {
        if (!glyph.image.isNull())
            painter.drawImage(QPointF(at.x + glyph.offset.x() - shift.x(), at.y + glyph.offset.y() - shift.y()),
                              glyph.image);
    }

    // The pixels of a painter's device where glyphs can be blended without the painter: a plain 32-bit image
    // under the raster engine, painted source-over at full opacity within one clip rectangle, on a processor with
    // 256-bit integer vectors. There the engine blends a premultiplied image with one formula per channel, which
    // blend() repeats to the bit; a run of equal draws at one place then costs one load and store of its pixels.
    class Canvas
    {
    public:
        explicit Canvas(QPainter& painter)
        {
#if defined(TAVRIN_GLYPH_BLENDING)
            QPaintEngine* engine = painter.paintEngine();
            if (!ownBlending() || !__builtin_cpu_supports("avx2") || !engine ||
                engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
                engine->paintDevice()->devType() != QInternal::Image || painter.hasClipping() ||
                painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
                painter.testRenderHint(QPainter::SmoothPixmapTransform))
                return;
            const auto* image = static_cast<const QImage*>(engine->paintDevice());
            if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
                return;
            const QRegion system = engine->systemClip();
            if (system.rectCount() > 1)
                return;
            m_clip = image->rect();
            if (!system.isEmpty())
                m_clip &= system.boundingRect();
            // The engine's own buffer: a shared image is written in place by the engine too.
            m_bits = const_cast<uchar*>(image->constBits());
            m_bytesPerLine = image->bytesPerLine();
#else
            Q_UNUSED(painter);
#endif
        }

        bool reached() const { return m_bits != nullptr; }

        void blend(const Place& at, const Glyph& glyph, int times) const
        {
#if defined(TAVRIN_GLYPH_BLENDING)
            const QPoint topLeft(at.x + glyph.offset.x(), at.y + glyph.offset.y());
            // The glyph's pixels within the clip, worked out here rather than by a call per draw.
            const QRect rect(QPoint(std::max(m_clip.left(), topLeft.x()), std::max(m_clip.top(), topLeft.y())),
                             QPoint(std::min(m_clip.right(), topLeft.x() + glyph.size.width() - 1),
                                    std::min(m_clip.bottom(), topLeft.y() + glyph.size.height() - 1)));
            if (rect.isEmpty())
                return;
            const uchar* source = glyph.image.constBits() + (rect.top() - topLeft.y()) * glyph.image.bytesPerLine() +
                                  (rect.left() - topLeft.x()) * 4;
            uchar* device = m_bits + qsizetype(rect.top()) * m_bytesPerLine + rect.left() * 4;
            blendLines(device, m_bytesPerLine, source, glyph.image.bytesPerLine(), rect.width(), rect.height(), times);
#else
            Q_UNUSED(at);
            Q_UNUSED(glyph);
            Q_UNUSED(times);
#endif
        }

    private:
#if defined(TAVRIN_GLYPH_BLENDING)
        // Every pixel gets source + destination × (255 − source alpha) / 255, rounded per channel, times times
        // over; that leaves an opaque source pixel as the source and a transparent one as the destination.
        __attribute__((target("avx2"))) static void blendLines(uchar* device, qsizetype deviceLine, const uchar* source,
                                                               qsizetype sourceLine, int width, int height, int times)
        {
            const __m256i low = _mm256_set1_epi32(0x00ff00ff);
            const __m256i half = _mm256_set1_epi16(0x80);
            const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
            for (int y = 0; y < height; ++y, device += deviceLine, source += sourceLine) {
                for (int x = 0; x < width; x += 8) {
                    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(width - x), lanes);
                    auto* to = reinterpret_cast<int*>(device) + x;
                    __m256i d = _mm256_maskload_epi32(to, mask);
                    const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(source) + x, mask);
                    __m256i alpha = _mm256_srli_epi32(s, 24);
                    alpha = _mm256_sub_epi16(low, _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16)));
                    for (int i = 0; i < times; ++i) {
                        __m256i ag = _mm256_mullo_epi16(_mm256_srli_epi16(d, 8), alpha);
                        __m256i rb = _mm256_mullo_epi16(_mm256_and_si256(d, low), alpha);
                        ag = _mm256_add_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), half);
                        rb = _mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), half);
                        d = _mm256_add_epi8(s, _mm256_or_si256(_mm256_andnot_si256(low, ag), _mm256_srli_epi16(rb, 8)));
                    }
                    _mm256_maskstore_epi32(to, mask, d);
                }
            }
        }
#endif

        uchar* m_bits = nullptr;
        qsizetype m_bytesPerLine = 0;
        QRect m_clip;
    };

    // Off, every glyph goes through the painter: what the blending must match.
    static bool& ownBlending()
    {
        static bool on = true;
        return on;
    }

private:
    static_assert(Steps == 16);

#if defined(TAVRIN_GLYPH_BLENDING)
    // placeOf four points at a time, in 256-bit vectors: each lane takes the scalar steps in their order, and vector
    // arithmetic rounds as scalar arithmetic does. Four points that stand too far out for 32-bit sixteenths go
    // through placeOf. Returns how many points it placed.
    __attribute__((target("avx2"))) static int placeByFours(const Chart::Point* points, int count, const Placing& f,
                                                            Place* places, bool* inside)
    {
        const __m256d origin = _mm256_set1_pd(f.origin);
        const __m256d xLow = _mm256_set1_pd(f.xLow);
        const __m256d xHigh = _mm256_set1_pd(f.xHigh);
        const __m256d yLow = _mm256_set1_pd(f.yLow);
        const __m256d yHigh = _mm256_set1_pd(f.yHigh);
        const __m256d xMin = _mm256_set1_pd(f.xMin);
        const __m256d yMin = _mm256_set1_pd(f.yMin);
        const __m256d xUnit = _mm256_set1_pd(f.xUnit);
        const __m256d yUnit = _mm256_set1_pd(f.yUnit);
        const __m256d plotLeft = _mm256_set1_pd(f.plotLeft);
        const __m256d plotBottom = _mm256_set1_pd(f.plotBottom);
        const __m256d plotWidth = _mm256_set1_pd(f.plotWidth);
        const __m256d plotHeight = _mm256_set1_pd(f.plotHeight);
        const __m256d half = _mm256_set1_pd(f.half);
        const __m256d halfPixel = _mm256_set1_pd(0.5);
        const __m256d shiftX = _mm256_set1_pd(f.shift.x());
        const __m256d shiftY = _mm256_set1_pd(f.shift.y());
        const __m256d steps = _mm256_set1_pd(Steps);
        const __m256d one = _mm256_set1_pd(1);
        const __m256d minusHalf = _mm256_set1_pd(-0.5);
        const __m256d limit = _mm256_set1_pd(1 << 30);
        const __m256d sign = _mm256_set1_pd(-0.0);
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            const Chart::Point* p = points + i;
            const __m256d x = _mm256_sub_pd(_mm256_setr_pd(p[0].x, p[1].x, p[2].x, p[3].x), origin);
            const __m256d y = _mm256_setr_pd(p[0].y, p[1].y, p[2].y, p[3].y);
            const __m256d in =
                _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(x, xLow, _CMP_GE_OQ), _mm256_cmp_pd(x, xHigh, _CMP_LE_OQ)),
                              _mm256_and_pd(_mm256_cmp_pd(y, yLow, _CMP_GE_OQ), _mm256_cmp_pd(y, yHigh, _CMP_LE_OQ)));
            const int lanes = f.valueAxes ? _mm256_movemask_pd(in) : 0;
            const __m256d centreX =
                _mm256_add_pd(plotLeft, _mm256_mul_pd(_mm256_div_pd(_mm256_sub_pd(x, xMin), xUnit), plotWidth));
            const __m256d centreY =
                _mm256_sub_pd(plotBottom, _mm256_mul_pd(_mm256_div_pd(_mm256_sub_pd(y, yMin), yUnit), plotHeight));
            const __m256d left = _mm256_add_pd(_mm256_sub_pd(_mm256_sub_pd(centreX, half), halfPixel), halfPixel);
            const __m256d top = _mm256_add_pd(_mm256_sub_pd(_mm256_sub_pd(centreY, half), halfPixel), halfPixel);
            const __m256d scaledX = _mm256_mul_pd(_mm256_add_pd(left, shiftX), steps);
            const __m256d scaledY = _mm256_mul_pd(_mm256_add_pd(top, shiftY), steps);
            const __m256d near = _mm256_and_pd(_mm256_cmp_pd(_mm256_andnot_pd(sign, scaledX), limit, _CMP_LT_OQ),
                                               _mm256_cmp_pd(_mm256_andnot_pd(sign, scaledY), limit, _CMP_LT_OQ));
            if ((_mm256_movemask_pd(near) & lanes) != lanes) {
                for (int k = i; k < i + 4; ++k)
                    inside[k] = placeOf(points[k], f, places[k]);
                continue;
            }
            // roundedSteps of each: the whole part, one more or less where the rest reaches a half.
            const __m256d scaled[2] = {scaledX, scaledY};
            alignas(16) std::int32_t rounded[2][4];
            for (std::size_t c = 0; c < 2; ++c) {
                const __m256d whole = _mm256_round_pd(scaled[c], _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
                const __m256d rest = _mm256_sub_pd(scaled[c], whole);
                const __m256d up = _mm256_and_pd(_mm256_cmp_pd(rest, halfPixel, _CMP_GE_OQ), one);
                const __m256d down = _mm256_and_pd(_mm256_cmp_pd(rest, minusHalf, _CMP_LE_OQ), one);
                _mm_store_si128(reinterpret_cast<__m128i*>(rounded[c]),
                                _mm256_cvttpd_epi32(_mm256_sub_pd(_mm256_add_pd(whole, up), down)));
            }
            for (int k = 0; k < 4; ++k) {
                const std::int32_t x = rounded[0][k];
                const std::int32_t y = rounded[1][k];
                inside[i + k] = (lanes >> k & 1) != 0;
                places[i + k] = {(x >> 4) - Margin, (y >> 4) - Margin, (x & 15) * Steps + (y & 15)};
            }
        }
        return i;
    }
#endif

    // value × Steps rounded half away from zero, as std::round does, without its library call.
    static std::int64_t roundedSteps(double value)
    {
        const double scaled = value * Steps;
        if (!(std::abs(scaled) < 1e15))
            return std::int64_t(std::clamp(std::round(scaled), -1e15, 1e15));
        const auto whole = std::int64_t(scaled);
        const double rest = scaled - double(whole);
        // Without branches: the halves fall either way as often as the points' places do.
        return whole + std::int64_t(rest >= 0.5) - std::int64_t(rest <= -0.5);
    }

    int side() const { return int(std::ceil(2 * m_half)) + 2 * Margin + 1; }

    Glyph render(const QColor& fill, double fx, double fy) const
    {
        const int side = this->side();
        QImage whole(side, side, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        {
            QPainter painter(&whole);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(fill.darker(140), 1));
            painter.setBrush(fill);
            const QRectF box(Margin + fx, Margin + fy, 2 * m_half, 2 * m_half);
            if (m_circle)
                painter.drawEllipse(box);
            else
                painter.drawRect(box);
        }
        int left = side;
        int top = side;
        int right = -1;
        int bottom = -1;
        for (int y = 0; y < side; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
            for (int x = 0; x < side; ++x) {
                if (line[x] != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        Glyph glyph;
        if (right < 0)
            return glyph;
        glyph.offset = QPoint(left, top);
        glyph.image = whole.copy(left, top, right - left + 1, bottom - top + 1);
        glyph.size = glyph.image.size();
        return glyph;
    }

    bool m_circle;
    double m_half;
    std::vector<std::pair<QRgb, std::vector<Glyph>>> m_glyphs;
    std::size_t m_last = 0;
};

// The device pixels a paint may change, where that is less than the device: a repaint of a few labels leaves
// alone the thousands of glyphs that it would clip away whole.
class PaintedPixels
{
public:
    // The region the device's owner lets this paint change, in device pixels (a widget's repaint region); a
    // clip of the painter's own only clips more, and is left to the painter.
    explicit PaintedPixels(const QPainter& painter)
    {
        const QPaintEngine* engine = painter.paintEngine();
        const QRegion region = engine ? engine->systemClip() : QRegion();
        // One rectangle (or none: the whole device) is tested as it is.
        if (region.rectCount() <= 1) {
            m_whole = region.isEmpty();
            m_rect = region.boundingRect();
            m_held = m_whole ? QRect(QPoint(INT_MIN / 4, INT_MIN / 4), QPoint(INT_MAX / 4, INT_MAX / 4)) : m_rect;
            return;
        }
        m_masked = true;
        m_bounds = region.boundingRect();
        m_words = std::size_t(m_bounds.width() + 63) / 64 + 1;
        m_bits.assign(m_words * std::size_t(m_bounds.height()), 0);
        for (const QRect& rect : region) {
            if (std::int64_t(rect.width()) * rect.height() > std::int64_t(m_held.width()) * m_held.height())
                m_held = rect;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                std::uint64_t* line = &m_bits[std::size_t(y - m_bounds.top()) * m_words];
                for (int x = rect.left(); x <= rect.right(); ++x)
                    line[std::size_t(x - m_bounds.left()) / 64] |= std::uint64_t(1) << ((x - m_bounds.left()) % 64);
            }
        }
    }

    bool touches(const QRect& rect) const
    {
        if (m_whole)
            return true;
        if (!m_masked)
            return m_rect.intersects(rect);
        const QRect inside = rect.intersected(m_bounds);
        if (inside.isEmpty())
            return false;
        const int left = inside.left() - m_bounds.left();
        const int right = inside.right() - m_bounds.left();
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const std::uint64_t* line = &m_bits[std::size_t(y - m_bounds.top()) * m_words];
            for (int x = left; x <= right; ++x) {
                if (line[std::size_t(x) / 64] >> (x % 64) & 1)
                    return true;
            }
        }
        return false;
    }

    // Whether the glyph has pixels and all of them lie in a rectangle that the paint may change wholly: then it
    // touches the painted pixels, which this tells with a few comparisons, without touches().
    bool holds(const MarkerGlyphs::Place& at, const MarkerGlyphs::Glyph& glyph) const
    {
        const int left = at.x + glyph.offset.x();
        const int top = at.y + glyph.offset.y();
        return !glyph.size.isEmpty() && left >= m_held.left() && top >= m_held.top() &&
               left + glyph.size.width() - 1 <= m_held.right() && top + glyph.size.height() - 1 <= m_held.bottom();
    }

private:
    bool m_whole = false;
    bool m_masked = false;
    QRect m_rect;
    QRect m_held; // painted wholly
    QRect m_bounds;
    std::size_t m_words = 0;
    std::vector<std::uint64_t> m_bits;
};

} // namespace

QList<QPointF> ChartView::linePoints(int series) const
{
    return series >= 0 && series < seriesCount() ? m_linePoints[std::size_t(series)] : QList<QPointF>();
}

void ChartView::paintLine(QPainter& painter, int series, const QPointF& plotPosition) const
{
    auto* line = qobject_cast<const QLineSeries*>(m_series[std::size_t(series)]);
    const QList<QPointF>& points = m_linePoints[std::size_t(series)];
    const Frame placed = frame();
    const double xSpan = placed.xMax - placed.xMin;
    const double ySpan = placed.yMax - placed.yMin;
    const QSizeF size = placed.plot.size();
    if (!line || points.size() < 2 || !placed.valueAxes || size.isEmpty() || qFuzzyIsNull(xSpan) || qFuzzyIsNull(ySpan))
        return;
    // Positions and clip worked out as the chart library's line item works them out, to the last bit: the
    // pixels must be those the library would draw.
    QRectF clip(QPointF(0, 0), size);
    const qreal x1 = plotPosition.x() - int(plotPosition.x());
    const qreal y1 = plotPosition.y() - int(plotPosition.y());
    const qreal x2 = (clip.width() + 0.5) - int(clip.width() + 0.5);
    const qreal y2 = (clip.height() + 0.5) - int(clip.height() + 0.5);
    clip.adjust(-x1, -y1, qMax(x1, x2), qMax(y1, y2));
    const qreal deltaX = size.width() / xSpan;
    const qreal deltaY = size.height() / ySpan;
    const auto at = [&](const QPointF& value) {
        return QPointF((value.x() - placed.xMin) * deltaX, size.height() - (value.y() - placed.yMin) * deltaY);
    };
    painter.save();
    painter.setPen(line->pen());
    painter.setClipRect(clip);
    QPointF from = at(points.front());
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF to = at(points[i]);
        painter.drawLine(from, to);
        from = to;
    }
    painter.restore();
}

void ChartView::blendGlyphsOnDevice(bool on)
{
    MarkerGlyphs::ownBlending() = on;
}

namespace {

bool& glyphPlacesPerSeries()
{
    static bool on = true;
    return on;
}

} // namespace

void ChartView::placeGlyphsPerSeries(bool on)
{
    glyphPlacesPerSeries() = on;
}

void ChartView::paintPoints(QPainter& painter) const
{
    if (!m_left)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(chart()->font());
    const QColor text = palette().color(QPalette::WindowText);
    // Glyphs stand on whole device pixels: only where the painter moves by whole pixels and no more.
    const QTransform device = painter.deviceTransform();
    const bool glyphsFit = device.type() <= QTransform::TxTranslate && device.dx() == std::round(device.dx()) &&
                           device.dy() == std::round(device.dy()) && painter.paintEngine() &&
                           painter.paintEngine()->type() == QPaintEngine::Raster;
    const QPointF shift(device.dx(), device.dy());
    const Frame placed = frame();
    // What insideAxes and positionOf work out from the frame alone, worked out once: each point then takes the
    // same steps in the same order, so that its glyph's place rounds to the bit as markerRect's would.
    const double xSpan = placed.xMax - placed.xMin;
    const double ySpan = placed.yMax - placed.yMin;
    MarkerGlyphs::Placing placing;
    placing.valueAxes = placed.valueAxes;
    placing.origin = m_barOrigin;
    placing.xLow = placed.xMin - xSpan * 1e-9;
    placing.xHigh = placed.xMax + xSpan * 1e-9;
    placing.yLow = placed.yMin - ySpan * 1e-9;
    placing.yHigh = placed.yMax + ySpan * 1e-9;
    placing.xMin = placed.xMin;
    placing.yMin = placed.yMin;
    placing.xUnit = xSpan > 0 ? xSpan : 1;
    placing.yUnit = ySpan > 0 ? ySpan : 1;
    placing.plotLeft = placed.plot.left();
    placing.plotBottom = placed.plot.bottom();
    placing.plotWidth = placed.plot.width();
    placing.plotHeight = placed.plot.height();
    placing.shift = shift;
    // Places are worked out a block of points at a time, ahead of the glyphs drawn at them.
    constexpr int Block = 64;
    std::array<MarkerGlyphs::Place, Block> places;
    std::array<bool, Block> insides{};
    const bool perSeries = glyphPlacesPerSeries();
    std::optional<PaintedPixels> painted; // made for the first glyph
    std::optional<MarkerGlyphs::Canvas> canvas;
    // Consecutive draws of one glyph at one place, drawn together when the next differs.
    struct Run
    {
        MarkerGlyphs::Place at;
        const MarkerGlyphs::Glyph* glyph = nullptr;
        int times = 0;
    } run;
    const auto drawRun = [&] {
        if (run.times == 0)
            return;
        if (canvas->reached()) {
            canvas->blend(run.at, *run.glyph, run.times);
        } else {
            for (int i = 0; i < run.times; ++i)
                MarkerGlyphs::draw(painter, run.at, *run.glyph, shift);
        }
        run.times = 0;
    };
    for (int s = 0; s < seriesCount(); ++s) {
        const Chart::Series& series = m_data.series[std::size_t(s)];
        if (!series.active || !isXY(series.kind) || (!drawsPoints(s) && !series.marksVisible))
            continue;
        const int count = static_cast<int>(series.points.size());
        // The pen and brush change only with the colour: long series have few colours.
        int lastColor = Chart::NoColor - 1;
        QColor fill;
        const auto fillOf = [&](int own) {
            return own != Chart::NoColor ? colorOf(own) : m_seriesColors[std::size_t(s)];
        };
        MarkerGlyphs* glyphs = nullptr;
        if (glyphsFit && double(count) > chart()->plotArea().width())
            glyphs = &MarkerGlyphs::of(series.pointerStyle == Chart::PointerStyle::Circle, markerHalf(s));
        // The painter's pen and brush are set from the colour only where markers are drawn one by one.
        std::vector<MarkerGlyphs::Glyph>* colorGlyphs = nullptr;
        placing.half = markerHalf(s);
        const bool markers = drawsPoints(s);
        // markRect finds no mark on any point of a series without marks.
        const bool marks = series.marksVisible || !perSeries;
        for (int i = 0; i < count; ++i) {
            if (glyphs && markers) {
                const Chart::Point& point = series.points[std::size_t(i)];
                MarkerGlyphs::Place at;
                bool inside = false;
                if (perSeries) {
                    if (i % Block == 0) {
                        MarkerGlyphs::placeAll(&point, std::min(Block, count - i), placing, places.data(),
                                               insides.data());
                    }
                    inside = insides[std::size_t(i % Block)];
                    at = places[std::size_t(i % Block)];
                } else {
                    const QRectF marker = markerRect(placed, s, i);
                    inside = !marker.isEmpty();
                    if (inside)
                        at = MarkerGlyphs::place(marker.adjusted(0.5, 0.5, -0.5, -0.5).topLeft(), shift);
                }
                if (inside) {
                    if (point.color != lastColor || !colorGlyphs) {
                        lastColor = point.color;
                        fill = fillOf(point.color);
                        colorGlyphs = &glyphs->glyphsOf(fill);
                    }
                    const MarkerGlyphs::Glyph& glyph = glyphs->glyph(*colorGlyphs, fill, at.slot);
                    if (!painted) {
                        painted.emplace(painter);
                        canvas.emplace(painter);
                    }
                    if (painted->holds(at, glyph) || painted->touches(MarkerGlyphs::deviceRect(at, glyph))) {
                        if (run.times > 0 && (run.glyph != &glyph || run.at.x != at.x || run.at.y != at.y))
                            drawRun();
                        run.at = at;
                        run.glyph = &glyph;
                        ++run.times;
                    }
                }
            } else if (!glyphs) {
                const QRectF marker = markerRect(placed, s, i);
                if (!marker.isEmpty()) {
                    const int own = series.points[std::size_t(i)].color;
                    if (own != lastColor) {
                        lastColor = own;
                        fill = fillOf(own);
                        painter.setPen(QPen(fill.darker(140), 1));
                        painter.setBrush(fill);
                    }
                    const QRectF box = marker.adjusted(0.5, 0.5, -0.5, -0.5);
                    if (series.pointerStyle == Chart::PointerStyle::Circle)
                        painter.drawEllipse(box);
                    else
                        painter.drawRect(box);
                }
            }
            if (!marks)
                continue;
            const QRectF mark = markRect(s, i);
            if (!mark.isEmpty()) {
                drawRun();
                painter.setPen(text);
                painter.drawText(mark, Qt::AlignCenter, markText(series.points[std::size_t(i)].y));
                lastColor = Chart::NoColor - 1;
            }
        }
        drawRun();
    }
    painter.restore();
}

const ChartView::Extent& ChartView::extent()
{
    // Every fit of the axes asks again, and a long series takes a while to walk.
    const QFont font = chart()->font();
    if (m_extentValid && font == m_extentFont && m_data.bottomAxis.automatic == m_extentBottomAutomatic)
        return m_extent;
    m_extentValid = true;
    m_extentFont = font;
    m_extentBottomAutomatic = m_data.bottomAxis.automatic;
    // Worked out in a local and in one walk per series: the points are read once, and the running values stay
    // out of memory.
    Extent e;
    const QFontMetricsF metrics(font);
    for (int s = 0; s < seriesCount(); ++s) {
        const Chart::Series& series = m_data.series[std::size_t(s)];
        if (!series.active || series.kind == Chart::SeriesKind::Pie)
            continue;
        if (!isXY(series.kind) || series.points.empty()) {
            for (const Chart::Point& point : series.points) {
                e.wholeX = e.wholeX && isWhole(point.x);
                e.wholeY = e.wholeY && isWhole(point.y);
            }
            continue;
        }
        e.below = std::max(e.below, roomBelow(s));
        e.above = std::max(e.above, roomAbove(s));
        e.side = std::max(e.side, roomBelow(s));
        const bool marksBeside = series.marksVisible && m_data.bottomAxis.automatic;
        for (const Chart::Point& point : series.points) {
            e.wholeX = e.wholeX && isWhole(point.x);
            e.wholeY = e.wholeY && isWhole(point.y);
            e.xLow = e.any ? std::min(e.xLow, point.x) : point.x;
            e.xHigh = e.any ? std::max(e.xHigh, point.x) : point.x;
            e.yLow = e.any ? std::min(e.yLow, point.y) : point.y;
            e.yHigh = e.any ? std::max(e.yHigh, point.y) : point.y;
            e.any = true;
            if (marksBeside)
                e.side = std::max(e.side, metrics.horizontalAdvance(markText(point.y)) / 2 + 1);
        }
    }
    m_extent = e;
    return m_extent;
}

void ChartView::fitInnerMargins()
{
    auto* left = qobject_cast<QValueAxis*>(m_left);
    auto* bottom = qobject_cast<QValueAxis*>(m_bottom);
    const QRectF plot = chart()->plotArea();
    if (!left || !bottom || m_anyBar || plot.width() < 8 || plot.height() < 8 ||
        (!m_data.leftAxis.automatic && !m_data.bottomAxis.automatic))
        return;
    const Extent& e = extent();
    const bool any = e.any;
    const double xLow = e.xLow;
    const double xHigh = e.xHigh;
    const double yLow = e.yLow;
    const double yHigh = e.yHigh;
    const double below = e.below;
    const double above = e.above;
    double side = e.side;
    if (!any)
        return;
    // The plot keeps at least a third of its size for the values themselves, however large the markers.
    std::optional<std::array<double, 3>> leftRange;
    std::optional<std::array<double, 3>> bottomRange;
    if (m_data.leftAxis.automatic) {
        const double span = yHigh > yLow ? yHigh - yLow : 1;
        const double unit = span / std::max(plot.height() - below - above, plot.height() / 3);
        leftRange = {yLow - below * unit, yLow + span + above * unit, unit / 4};
    }
    if (m_data.bottomAxis.automatic && qobject_cast<QCategoryAxis*>(m_bottom)) {
        // The labels at the ends stand whole beside the plot's edges: the chart library hides one that
        // would reach beyond the axis.
        labelWidths();
        if (m_widestLabel >= 0)
            side = std::max(side, m_widestLabel / 2 + 1);
    }
    if (m_data.bottomAxis.automatic) {
        const double low = xHigh > xLow ? xLow : xLow - 0.5;
        const double span = xHigh > xLow ? xHigh - xLow : 1;
        const double unit = span / std::max(plot.width() - 2 * side, plot.width() / 3);
        bottomRange = {low - side * unit, low + span + side * unit, unit / 4};
    }
    if (leftRange)
        setRange(left, (*leftRange)[0], (*leftRange)[1], (*leftRange)[2]);
    if (bottomRange)
        setRange(bottom, (*bottomRange)[0], (*bottomRange)[1], (*bottomRange)[2]);
}

void ChartView::fitTicks()
{
    const QRectF plot = chart()->plotArea();
    for (QAbstractAxis* axis : {m_left, m_bottom}) {
        auto* values = qobject_cast<QValueAxis*>(axis);
        if (!values || qobject_cast<QCategoryAxis*>(axis))
            continue;
        const bool vertical = axis == m_left;
        const Chart::Axis& settings = vertical ? m_data.leftAxis : m_data.bottomAxis;
        const double span = values->max() - values->min();
        if (!(span > 0))
            continue;
        // Whole-number values get whole-number ticks.
        const bool whole = vertical ? extent().wholeY : extent().wholeX;
        const QFontMetricsF metrics(axis->labelsFont());
        const double labelSize = vertical ? metrics.height() + 6
                                          : std::max(metrics.horizontalAdvance(numberText(values->min())),
                                                     metrics.horizontalAdvance(numberText(values->max()))) +
                                                3 * LabelPadding;
        // Before the plot area is known, a plot of a common size.
        const double room =
            vertical ? (plot.height() > 8 ? plot.height() : 250) : (plot.width() > 8 ? plot.width() : 400);
        const double fitting = std::max(1.0, room / labelSize);
        double interval = 0;
        if (settings.increment > 0)
            interval = settings.increment * std::max(1.0, std::ceil(span / settings.increment / fitting));
        else
            interval = niceStep(span / fitting, whole);
        if (vertical && plot.height() > 8 && axis->isVisible() && axis->labelsVisible()) {
            // The chart library gives each left label the height from the chart's top to the bottom of its
            // margins, in whole pixels, divided by the labels and less its paddings, and shortens a taller label
            // to "...": ticks that pass the spacing above can still be too many for that share.
            qreal marginBottom = 0;
            chart()->layout()->getContentsMargins(nullptr, nullptr, nullptr, &marginBottom);
            const double axisHeight = std::floor(chart()->size().height() - marginBottom - chart()->margins().bottom());
            const double textHeight = labelTextHeight(axis->labelsFont());
            for (int labels = tickCount(values, interval);
                 labels > 1 && axisHeight / labels - 2 * LabelPadding < textHeight;
                 labels = tickCount(values, interval)) {
                interval = settings.increment > 0 ? interval + settings.increment : niceStep(interval * 1.5, whole);
            }
        }
        // Ticks on multiples of their interval, as the old charts labelled their axes.
        if (values->tickInterval() != interval)
            values->setTickInterval(interval);
        values->setTickAnchor(0);
        values->setTickType(QValueAxis::TicksDynamic);
    }
}

void ChartView::fitBottomLabels()
{
    auto* labels = qobject_cast<QCategoryAxis*>(m_bottom);
    const QRectF plot = chart()->plotArea();
    if (!labels || plot.width() < 8) {
        placeFirstBottomLabels();
        return;
    }
    const double min = labels->min();
    const double max = labels->max();
    const QFontMetricsF metrics(labels->labelsFont());
    const auto [count, widest] = labelsInRange(min, max);
    if (count == 0) {
        placeFirstBottomLabels();
        return;
    }
    // The chart library gives every label the width of the axis divided by the labels plus one, less its
    // paddings, and shortens a longer label to "...".
    const auto fits = [&plot](int labelCount, double size) {
        return plot.width() / (labelCount + 1) >= size + 2 * LabelPadding + 2;
    };
    int step = 1;
    bool vertical = false;
    if (!fits(count, widest)) {
        // Bars keep every label, turned upright, while their width holds a line of text.
        if (m_anyBar && fits(count, metrics.height())) {
            vertical = true;
        } else {
            while (step < count && !fits((count + step - 1) / step, widest))
                ++step;
        }
    }
    if (step != m_bottomStep || vertical != m_bottomVertical || bottomFit() != m_bottomFit)
        setBottomLabels(step, vertical);
}

const Chart::Series* ChartView::labelSeries() const
{
    for (const Chart::Series& series : m_data.series) {
        if (m_anyBar == (series.kind == Chart::SeriesKind::Bar) && (m_anyBar || isXY(series.kind)))
            return &series;
    }
    return nullptr;
}

namespace {

bool allDigits(const QString& text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Whether every string of digits is as wide as its length times one digit: digits of one width, no pair of them
// kerned.
bool digitsUniform(const QFontMetricsF& metrics)
{
    const double one = metrics.horizontalAdvance(QStringLiteral("0"));
    for (char a = '0'; a <= '9'; ++a) {
        if (metrics.horizontalAdvance(QString(QLatin1Char(a))) != one)
            return false;
        for (char b = '0'; b <= '9'; ++b) {
            const QString pair = QString(QLatin1Char(a)) + QLatin1Char(b);
            if (metrics.horizontalAdvance(pair) != metrics.horizontalAdvance(QStringLiteral("00")))
                return false;
        }
    }
    return true;
}

bool& everyLabelMeasured()
{
    static bool on = false;
    return on;
}

} // namespace

void ChartView::measureEveryLabel(bool on)
{
    everyLabelMeasured() = on;
}

void ChartView::labelWidths()
{
    // Every fit of the axes asks again, and shaping the texts of a long series is the slow part of it.
    const QFont font = m_bottom ? m_bottom->labelsFont() : QFont();
    if (m_labelWidthsValid && font == m_labelWidthsFont)
        return;
    const QFontMetricsF metrics(font);
    if (font != m_labelWidthsFont || m_digitLabelWidths.empty()) {
        m_digitLabelWidths.assign(1, 0.0);
        m_digitsUniform = digitsUniform(metrics);
    }
    m_labelWidths.clear();
    m_labelWidthsFont = font;
    m_labelWidthsValid = true;
    m_labelsInRangeValid = false;
    m_widestLabel = -1;
    m_everyPointLabelled = m_anyBar;
    // Labels of a long series are mostly draw numbers: in a font whose digits are all alike, one of each
    // length is measured.
    const auto digitWidth = [&](const QString& text) {
        const auto length = std::size_t(text.size());
        if (m_digitLabelWidths.size() <= length)
            m_digitLabelWidths.resize(length + 1, -1.0);
        if (m_digitLabelWidths[length] < 0)
            m_digitLabelWidths[length] = metrics.horizontalAdvance(text);
        return m_digitLabelWidths[length];
    };
    const Chart::Series* series = labelSeries();
    if (!series)
        return;
    // A width per point only when some label needs its own: a vector of the series' length would be fresh memory
    // at every change of content.
    std::size_t k = 0;
    bool unlabelled = false;
    if (!m_anyBar && m_digitsUniform && !everyLabelMeasured()) {
        for (; k < series->points.size(); ++k) {
            const QString& label = series->points[k].label;
            if (label.isEmpty()) {
                unlabelled = true;
                continue;
            }
            if (!allDigits(label))
                break;
            m_widestLabel = std::max(m_widestLabel, digitWidth(label));
        }
        if (k == series->points.size()) {
            m_everyPointLabelled = !unlabelled;
            return;
        }
    }
    const auto widthOf = [&](const QString& text) {
        return m_digitsUniform && allDigits(text) ? digitWidth(text) : metrics.horizontalAdvance(text);
    };
    m_labelWidths.reserve(series->points.size());
    for (std::size_t i = 0; i < k; ++i) {
        const QString& label = series->points[i].label;
        m_labelWidths.push_back(label.isEmpty() ? -1.0 : digitWidth(label));
    }
    for (; k < series->points.size(); ++k) {
        const Chart::Point& point = series->points[k];
        if (m_anyBar)
            m_labelWidths.push_back(widthOf(categoryOf(point)));
        else
            m_labelWidths.push_back(point.label.isEmpty() ? -1.0 : widthOf(point.label));
        m_widestLabel = std::max(m_widestLabel, m_labelWidths.back());
    }
    m_everyPointLabelled = m_anyBar || (!everyLabelMeasured() && std::find(m_labelWidths.begin(), m_labelWidths.end(),
                                                                           -1.0) == m_labelWidths.end());
}

ChartView::LabelsInRange ChartView::labelsInRange(double min, double max)
{
    labelWidths();
    // The axes are fitted several times to one content, mostly to one range.
    if (m_labelsInRangeValid && m_labelsInRangeFor == std::array<double, 2>{min, max})
        return m_labelsInRange;
    LabelsInRange found;
    if (const Chart::Series* series = labelSeries()) {
        const std::vector<Chart::Point>& points = series->points;
        if (m_labelWidths.empty()) {
            for (const Chart::Point& point : points) {
                if (point.label.isEmpty() || point.x < min || point.x > max)
                    continue;
                ++found.count;
                found.widest = std::max(found.widest, m_digitLabelWidths[std::size_t(point.label.size())]);
            }
        } else {
            for (std::size_t k = 0; k < points.size(); ++k) {
                const double x = m_anyBar ? double(k) : points[k].x;
                if (m_labelWidths[k] < 0 || x < min || x > max)
                    continue;
                ++found.count;
                found.widest = std::max(found.widest, m_labelWidths[k]);
            }
        }
    }
    m_labelsInRange = found;
    m_labelsInRangeFor = {min, max};
    m_labelsInRangeValid = true;
    return found;
}

std::array<double, 5> ChartView::bottomFit() const
{
    const auto* bottom = qobject_cast<const QValueAxis*>(m_bottom);
    const QRectF plot = chart()->plotArea();
    return {bottom ? bottom->min() : 0, bottom ? bottom->max() : 0, plot.left(), plot.right(), chart()->size().width()};
}

void ChartView::setBottomLabels(int step, bool vertical)
{
    if (auto* labels = qobject_cast<QCategoryAxis*>(m_bottom))
        placeBottomLabels(step, vertical, {labels->min(), labels->max(), chart()->plotArea(), chart()->size().width()});
}

void ChartView::placeFirstBottomLabels()
{
    if (m_firstBottomLabels)
        placeBottomLabels(0, false, *m_firstBottomLabels);
}

void ChartView::placeBottomLabels(int step, bool vertical, const LabelPlace& at)
{
    auto* labels = qobject_cast<QCategoryAxis*>(m_bottom);
    m_firstBottomLabels.reset();
    if (!labels)
        return;
    // The axis keeps its range, which the labels may have been placed for before the range was fitted.
    const double rangeMin = labels->min();
    const double rangeMax = labels->max();
    const double min = at.min;
    const double max = at.max;
    for (const QString& label : labels->categoriesLabels())
        labels->remove(label);
    labels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Only the labels that are placed are made or copied; the points are walked in place, as a list of the
    // labelled ones would be fresh memory of the series' length at every fit.
    const Chart::Series* source = labelSeries();
    const std::size_t pointCount = source ? source->points.size() : 0;
    const auto labelled = [&](std::size_t k) { return m_anyBar || !source->points[k].label.isEmpty(); };
    const auto xOf = [&](std::size_t k) { return m_anyBar ? double(k) : source->points[k].x; };
    if (step <= 0) {
        // Not yet fitted to a plot: at most a fixed number of the labels in the window.
        std::size_t inside = 0;
        for (std::size_t k = 0; k < pointCount; ++k) {
            if (labelled(k) && xOf(k) >= min && xOf(k) <= max)
                ++inside;
        }
        step = std::max(1, int((inside + FirstBottomLabels - 1) / FirstBottomLabels));
    }
    // Every step-th label of the whole series, so that a moving window keeps its labels in place; category
    // ends must grow and labels must be unique.
    // A label that would reach beyond the plot's left edge or the chart's right one is left out rather than
    // shortened or cut.
    const QRectF& plot = at.plot;
    const double chartWidth = at.chartWidth;
    const QFontMetricsF metrics(labels->labelsFont());
    const auto fitsBeside = [&](double x, const QString& label) {
        if (plot.width() < 8 || max <= min)
            return true;
        const double at = plot.left() + (x - min) / (max - min) * plot.width();
        const double half = (vertical ? metrics.height() : metrics.horizontalAdvance(label)) / 2;
        return at - half >= plot.left() - 1 && at + half <= chartWidth - 1;
    };
    QSet<QString> used;
    double last = -HUGE_VAL;
    // Every step-th labelled point, counted from the first; where every point is labelled, every step-th point.
    const bool everyPoint = m_labelWidthsValid && m_everyPointLabelled;
    int skip = 0;
    for (std::size_t k = 0; k < pointCount; k += everyPoint ? std::size_t(step) : 1) {
        if (!everyPoint) {
            if (!labelled(k))
                continue;
            if (skip > 0) {
                --skip;
                continue;
            }
            skip = step - 1;
        }
        const double x = xOf(k);
        if (x < min || x > max || x <= last)
            continue;
        const QString label = m_anyBar ? categoryOf(source->points[k]) : source->points[k].label;
        if (used.contains(label) || !fitsBeside(x, label))
            continue;
        used.insert(label);
        last = x;
        labels->append(label, x);
    }
    labels->setRange(rangeMin, rangeMax);
    labels->setLabelsAngle(vertical ? -90 : 0);
    m_bottomStep = step;
    m_bottomVertical = vertical;
    m_bottomFit = {min, max, plot.left(), plot.right(), chartWidth};
}
