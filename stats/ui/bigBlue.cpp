/*
 * Shows an enlarged two-series line chart in its own window, owned by another widget and centred
 * on that widget's screen. The constructor fixes each series' style, and showChart only swaps in
 * caption, points and marks. A new history from setHistory is kept until the window is visible,
 * then rebuilt once from the stored source through showEvent or at once.
 */
#include "stats/ui/bigBlue.h"

#include "platform/ui/ChartView.h"
#include "platform/ui/OwnedWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>

namespace {

// Both series share line kind, width and pointer size; the constructor then sets what differs:
// value marks on the first, circle pointers on the second.
Chart::Series enlargedSeries(const char* title, int color)
{
    Chart::Series series;
    series.kind = Chart::SeriesKind::Line;
    series.title = QString::fromLatin1(title);
    series.color = color;
    series.lineWidth = 2;
    series.pointersVisible = true;
    series.pointerSize = 2;
    return series;
}

} // namespace

TbigBlueFrm::TbigBlueFrm(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setOwnerWindow(this, owner);
    setObjectName(QStringLiteral("bigBlueFrm"));
    CT_1 = new ChartView(this);
    CT_1->setObjectName(QStringLiteral("CT_1"));
    Chart::Data design;
    design.series = {enlargedSeries("Series1", BlueZoneLineColor), enlargedSeries("Series2", BlueZoneAverageColor)};
    design.series[0].marksVisible = true;
    design.series[1].pointerStyle = Chart::PointerStyle::Circle;
    CT_1->setData(design);
    CT_1->setBackgroundBrush(Qt::white);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CT_1);
    resize(693, 458);
    // With no usable screen the window keeps the position the system gives it. On a 1920x1080 area
    // at 0,0 the 693x458 window moves to (613, 311).
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void TbigBlueFrm::showChart(const EnlargedBlueChart& chart, bool marks)
{
    m_marks = marks;
    setWindowTitle(chart.caption);
    // Starts from the current data so the constructor's series styles survive; it relies on the
    // two series set there.
    Chart::Data data = CT_1->data();
    data.title = chart.caption;
    data.series[0].points = chart.series1;
    data.series[0].marksVisible = marks;
    data.series[1].points = chart.series2;
    CT_1->setData(data);
}

void TbigBlueFrm::setHistory(std::shared_ptr<const DrawHistoryData> history)
{
    m_history = std::move(history);
    if (isVisible())
        rebuild();
}

void TbigBlueFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_history)
        rebuild();
}

void TbigBlueFrm::rebuild()
{
    // Taking the history out clears it, so a later show does not rebuild again. Without a source
    // the taken history is dropped and the chart stays as it was.
    const std::shared_ptr<const DrawHistoryData> history = std::exchange(m_history, nullptr);
    if (m_source && history)
        showChart(RebuildEnlargedBlueChart(*history, *m_source), m_marks);
}
