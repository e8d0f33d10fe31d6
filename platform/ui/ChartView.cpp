#include "platform/ui/ChartView.h"

#include "platform/VclColor.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QScatterSeries>
#include <QSet>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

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

void applyAxis(QAbstractAxis* axis, const Chart::Axis& settings)
{
    axis->setTitleText(settings.title);
    axis->setTitleVisible(settings.titleVisible && !settings.title.isEmpty());
    axis->setVisible(settings.visible);
    auto* values = qobject_cast<QValueAxis*>(axis);
    if (!values)
        return;
    if (!settings.automatic)
        values->setRange(settings.min, settings.max);
    values->setLabelFormat(QStringLiteral("%g"));
    if (settings.increment > 0 && !qobject_cast<QCategoryAxis*>(axis)) {
        // Ticks on the multiples of the increment, as the old charts labelled their axes.
        values->setTickType(QValueAxis::TicksDynamic);
        values->setTickAnchor(0);
        values->setTickInterval(settings.increment);
    }
}

} // namespace

ChartView::ChartView(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->setVisible(false);
    m_labelPointSize = chart()->font().pointSizeF();
    connect(chart(), &QChart::plotAreaChanged, this, &ChartView::fitLabels);
    connect(chart(), &QChart::plotAreaChanged, this, &ChartView::placeZeroMarks);
}

void ChartView::setData(const Chart::Data& data)
{
    m_data = data;
    rebuild();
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
    applyMarks(series);
}

void ChartView::setSeriesActive(int series, bool active)
{
    if (series < 0 || series >= seriesCount())
        return;
    m_data.series[series].active = active;
    m_series[series]->setVisible(active);
    placeZeroMarks();
}

void ChartView::setSeriesPoints(int series, const std::vector<Chart::Point>& points)
{
    if (series < 0 || series >= seriesCount())
        return;
    m_data.series[series].points = points;
    // A later unlabelled line under fixed axes changes neither the axes nor their labels: its points are
    // replaced in place, which keeps a long first series from being drawn anew.
    auto* xy = qobject_cast<QXYSeries*>(m_series[std::size_t(series)]);
    const bool labelled =
        std::any_of(points.begin(), points.end(), [](const Chart::Point& p) { return !p.label.isEmpty(); });
    if (!xy || series == 0 || labelled || m_data.leftAxis.automatic || m_data.bottomAxis.automatic) {
        rebuild();
        return;
    }
    QList<QPointF> drawn;
    drawn.reserve(static_cast<qsizetype>(points.size()));
    for (const Chart::Point& point : points)
        drawn.append(QPointF(point.x - m_barOrigin, point.y));
    xy->clearPointsConfiguration();
    xy->replace(drawn);
    const int own = m_data.series[std::size_t(series)].color;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        if (points[std::size_t(i)].color != Chart::NoColor && points[std::size_t(i)].color != own)
            xy->setPointConfiguration(i, QXYSeries::PointConfiguration::Color, colorOf(points[std::size_t(i)].color));
    }
    applyMarks(series);
}

void ChartView::setBottomAxisRange(double min, double max)
{
    m_data.bottomAxis.automatic = false;
    m_data.bottomAxis.min = min;
    m_data.bottomAxis.max = max;
    if (auto* values = qobject_cast<QValueAxis*>(m_bottom)) {
        values->setRange(min, max);
        fillBottomLabels();
    }
    for (int i = 0; i < static_cast<int>(m_marksInWindow.size()) && i < seriesCount(); ++i) {
        if (m_marksInWindow[std::size_t(i)])
            applyMarks(i);
    }
}

void ChartView::setMarksInWindowOnly(int series, bool on)
{
    if (series < 0 || series >= seriesCount())
        return;
    if (m_marksInWindow.size() < m_series.size())
        m_marksInWindow.resize(m_series.size(), false);
    m_marksInWindow[std::size_t(series)] = on;
    applyMarks(series);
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
    } else if (auto* xy = qobject_cast<QXYSeries*>(series)) {
        xy->setPointLabelsFormat(QStringLiteral("@yPoint"));
        const bool windowOnly = std::size_t(index) < m_marksInWindow.size() && m_marksInWindow[std::size_t(index)] &&
                                !m_data.bottomAxis.automatic;
        xy->clearPointsConfiguration(QXYSeries::PointConfiguration::LabelVisibility);
        xy->setPointLabelsVisible(visible && !windowOnly);
        if (visible && windowOnly) {
            const std::vector<Chart::Point>& points = m_data.series[std::size_t(index)].points;
            for (int i = 0; i < static_cast<int>(points.size()); ++i) {
                const double x = points[std::size_t(i)].x;
                if (x >= m_data.bottomAxis.min && x <= m_data.bottomAxis.max)
                    xy->setPointConfiguration(i, QXYSeries::PointConfiguration::LabelVisibility, true);
            }
        }
    } else if (auto* pie = qobject_cast<QPieSeries*>(series)) {
        pie->setLabelsVisible(visible);
    }
}

QAbstractSeries* ChartView::makeSeries(const Chart::Series& data, double barOrigin)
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
        QXYSeries* xy = nullptr;
        if (data.kind == Chart::SeriesKind::Line) {
            auto* line = new QLineSeries;
            QPen pen = line->pen();
            pen.setWidth(data.lineWidth);
            if (seriesColor.isValid())
                pen.setColor(seriesColor);
            line->setPen(pen);
            line->setPointsVisible(data.pointersVisible);
            line->setMarkerSize(data.pointerSize * 2);
            xy = line;
        } else {
            auto* scatter = new QScatterSeries;
            scatter->setMarkerSize(data.pointerSize * 2);
            if (seriesColor.isValid())
                scatter->setColor(seriesColor);
            xy = scatter;
        }
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(data.points.size()));
        for (const Chart::Point& point : data.points)
            points.append(QPointF(point.x - barOrigin, point.y));
        xy->append(points);
        for (int i = 0; i < static_cast<int>(data.points.size()); ++i) {
            if (data.points[i].color != Chart::NoColor && data.points[i].color != data.color)
                xy->setPointConfiguration(i, QXYSeries::PointConfiguration::Color, colorOf(data.points[i].color));
        }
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
        chart->removeAxis(axis);
        delete axis;
    }
    m_series.clear();
    chart->legend()->setAlignment(Qt::AlignTop);
    m_bottom = nullptr;
    m_left = nullptr;

    bool anyBar = false;
    bool anyXY = false;
    m_barOrigin = 0;
    for (const Chart::Series& series : m_data.series) {
        if (series.kind == Chart::SeriesKind::Bar && !anyBar) {
            anyBar = true;
            // Line series drawn over bars take the bars' positions: the first bar stands at 0.
            m_barOrigin = series.points.empty() ? 0 : series.points.front().x;
        }
        anyXY = anyXY || isXY(series.kind);
    }
    for (const Chart::Series& series : m_data.series) {
        QAbstractSeries* drawn = makeSeries(series, anyBar ? m_barOrigin : 0);
        chart->addSeries(drawn);
        m_series.push_back(drawn);
    }
    buildXYAxes(anyXY, anyBar);
    addPointLegend();
    for (int i = 0; i < seriesCount(); ++i)
        applyMarks(i);
    chart->legend()->setVisible(m_data.legendVisible);
    applyTitle();
    placeZeroMarks();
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
            if (set->at(k) != 0)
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
    if (anyBar) {
        auto* categories = new QBarCategoryAxis;
        for (const Chart::Series& series : m_data.series) {
            if (series.kind != Chart::SeriesKind::Bar)
                continue;
            QStringList texts;
            for (const Chart::Point& point : series.points)
                texts.append(categoryOf(point));
            categories->append(texts);
            break;
        }
        m_bottom = categories;
    } else {
        bool labelled = false;
        for (const Chart::Series& series : m_data.series) {
            for (const Chart::Point& point : series.points)
                labelled = labelled || (isXY(series.kind) && !point.label.isEmpty());
        }
        m_bottom = labelled ? new QCategoryAxis : new QValueAxis;
    }
    m_left = new QValueAxis;
    chart->addAxis(m_bottom, Qt::AlignBottom);
    chart->addAxis(m_left, Qt::AlignLeft);
    for (QAbstractSeries* series : m_series) {
        if (qobject_cast<QPieSeries*>(series))
            continue;
        series->attachAxis(m_bottom);
        series->attachAxis(m_left);
    }
    if (auto* labels = qobject_cast<QCategoryAxis*>(m_bottom); labels && m_data.bottomAxis.automatic) {
        double min = 0;
        double max = 0;
        bool any = false;
        for (const Chart::Series& series : m_data.series) {
            for (const Chart::Point& point : series.points) {
                min = any ? std::min(min, point.x) : point.x;
                max = any ? std::max(max, point.x) : point.x;
                any = true;
            }
        }
        labels->setRange(min, max);
    }
    if (anyXY && !anyBar && m_data.leftAxis.automatic) {
        // The chart library fits a shared axis to one series only; every shown series belongs inside it.
        double low = 0;
        double high = 0;
        bool any = false;
        for (const Chart::Series& series : m_data.series) {
            if (!isXY(series.kind) || !series.active)
                continue;
            for (const Chart::Point& point : series.points) {
                low = any ? std::min(low, point.y) : point.y;
                high = any ? std::max(high, point.y) : point.y;
                any = true;
            }
        }
        if (any)
            static_cast<QValueAxis*>(m_left)->setRange(low, high > low ? high : low + 1);
    }
    if (anyBar && m_data.leftAxis.automatic) {
        // Room above the highest bar for its mark.
        double top = 0;
        for (const Chart::Series& series : m_data.series) {
            for (const Chart::Point& point : series.points)
                top = std::max(top, point.y);
        }
        static_cast<QValueAxis*>(m_left)->setRange(0, top > 0 ? top * 1.1 : 1);
    }
    applyAxis(m_bottom, m_data.bottomAxis);
    applyAxis(m_left, m_data.leftAxis);
    for (QAbstractAxis* axis : {m_bottom, m_left}) {
        auto* values = qobject_cast<QValueAxis*>(axis);
        const Chart::Axis& settings = axis == m_left ? m_data.leftAxis : m_data.bottomAxis;
        if (values && !qobject_cast<QCategoryAxis*>(axis) && settings.automatic && settings.increment <= 0)
            values->applyNiceNumbers();
    }
    if (auto* left = qobject_cast<QValueAxis*>(m_left); left && m_rightMirrored) {
        auto* right = new QValueAxis;
        chart->addAxis(right, Qt::AlignRight);
        for (QAbstractSeries* series : m_series) {
            if (!qobject_cast<QPieSeries*>(series))
                series->attachAxis(right);
        }
        right->setLabelFormat(left->labelFormat());
        right->setTickType(left->tickType());
        right->setTickAnchor(left->tickAnchor());
        right->setTickInterval(left->tickInterval());
        right->setRange(left->min(), left->max());
        connect(left, &QValueAxis::rangeChanged, right, &QValueAxis::setRange);
        connect(left, &QValueAxis::tickIntervalChanged, right, &QValueAxis::setTickInterval);
    }
    fillBottomLabels();
    fitLabels();
}

void ChartView::fitLabels()
{
    if (m_fitting || !m_left)
        return;
    m_fitting = true;
    const QRectF plot = chart()->plotArea();
    for (QAbstractAxis* axis : {m_bottom, m_left}) {
        auto* values = qobject_cast<QValueAxis*>(axis);
        const Chart::Axis& settings = axis == m_left ? m_data.leftAxis : m_data.bottomAxis;
        if (!values || qobject_cast<QCategoryAxis*>(axis) || settings.increment <= 0)
            continue;
        const QFontMetrics metrics(axis->labelsFont());
        const double room = axis == m_left ? plot.height() : plot.width();
        // The chart library shortens a label to "..." when its neighbours come closer than its own size.
        const double labelSize =
            axis == m_left ? metrics.height() + 8 : metrics.horizontalAdvance(QStringLiteral("0000")) + 12;
        const double fitting = std::max(2.0, room / labelSize);
        const double ticks = (values->max() - values->min()) / settings.increment;
        const double interval = settings.increment * std::max(1.0, std::ceil(ticks / fitting));
        if (values->tickInterval() != interval)
            values->setTickInterval(interval);
    }
    if (auto* labels = qobject_cast<QCategoryAxis*>(m_bottom)) {
        QString widest = QStringLiteral("0000000");
        for (const QString& label : labels->categoriesLabels())
            widest = label.size() > widest.size() ? label : widest;
        const int labelWidth = QFontMetrics(labels->labelsFont()).horizontalAdvance(widest) + 12;
        const int fitting = std::max(2, int(plot.width() / labelWidth));
        if (fitting != m_maxBottomLabels) {
            m_maxBottomLabels = fitting;
            fillBottomLabels();
        }
    } else if (auto* categories = qobject_cast<QBarCategoryAxis*>(m_bottom); categories && categories->count() > 0) {
        qsizetype widest = 0;
        for (const QString& label : categories->categories())
            widest = std::max(widest, label.size());
        // The chart library shortens a label to "..." when it is wider than its share of the axis less the
        // paddings; the font shrinks (to 6 points at least) so that more labels stay whole.
        QFont font = categories->labelsFont();
        const double room = plot.width() / (categories->count() + 1) - 10;
        const QString sample(widest, QLatin1Char('0'));
        auto needed = [&sample](const QFont& f) { return QFontMetrics(f).horizontalAdvance(sample) + 4; };
        while (needed(font) > room && font.pointSizeF() > 6)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        while (needed(font) <= room - 4 && font.pointSizeF() < m_labelPointSize)
            font.setPointSizeF(font.pointSizeF() + 0.5);
        if (categories->labelsFont() != font)
            categories->setLabelsFont(font);
    }
    m_fitting = false;
}

void ChartView::fillBottomLabels()
{
    auto* labels = qobject_cast<QCategoryAxis*>(m_bottom);
    if (!labels)
        return;
    for (const QString& label : labels->categoriesLabels())
        labels->remove(label);
    labels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const double min = labels->min();
    const double max = labels->max();
    std::vector<const Chart::Point*> shown;
    for (const Chart::Series& series : m_data.series) {
        if (!isXY(series.kind))
            continue;
        for (const Chart::Point& point : series.points) {
            if (!point.label.isEmpty() && point.x >= min && point.x <= max)
                shown.push_back(&point);
        }
        break;
    }
    const size_t most = std::max(1, m_maxBottomLabels);
    const size_t step = std::max<size_t>(1, (shown.size() + most - 1) / most);
    QSet<QString> used;
    double last = -HUGE_VAL;
    for (size_t i = 0; i < shown.size(); i += step) {
        // Category ends must grow and labels must be unique.
        if (used.contains(shown[i]->label) || shown[i]->x <= last)
            continue;
        used.insert(shown[i]->label);
        last = shown[i]->x;
        labels->append(shown[i]->label, shown[i]->x);
    }
    labels->setRange(min, max);
}
