#pragma once

#include "platform/ChartData.h"

#include <QChartView>

class QAbstractAxis;
class QAbstractSeries;
class QGraphicsSimpleTextItem;

// Draws a Chart::Data with Qt Charts: bar, line, point and pie series, titles, axis titles and ranges, value
// marks and the legend. The chart content is rebuilt from the data; the switches change only how it is shown.
class ChartView : public QChartView
{
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    void setData(const Chart::Data& data);
    const Chart::Data& data() const { return m_data; }
    // No series and no title.
    void clear();

    void setTitleText(const QString& title);
    void setTitleVisible(bool visible);
    void setLegendVisible(bool visible);
    void setView3D(bool on); // remembered only: the charts are drawn flat
    void setMarksVisible(int series, bool visible);
    void setSeriesActive(int series, bool active);
    void setSeriesPoints(int series, const std::vector<Chart::Point>& points);
    // A fixed window of the bottom axis (x values of line and point series).
    void setBottomAxisRange(double min, double max);
    // Marks of that line or point series only on the points inside the fixed bottom-axis window, for long
    // series of which a window is shown.
    void setMarksInWindowOnly(int series, bool on);
    // A right axis that repeats the left one (range and ticks, no title).
    void setRightAxisMirrored(bool on);

    int seriesCount() const { return static_cast<int>(m_series.size()); }
    // The drawn series of data series i (for bars with several colours, the stacked series).
    QAbstractSeries* chartSeries(int series) const;

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void rebuild();
    void applyTitle();
    void applyMarks(int series);
    void buildXYAxes(bool anyXY, bool anyBar);
    void fillBottomLabels();
    // Thins axis labels to what the plot area can show, as the old charts skipped overlapping labels.
    void fitLabels();
    QAbstractSeries* makeSeries(const Chart::Series& series, double barOrigin);
    // A lone bar series without a title lists its bars in the legend, each by its label.
    void addPointLegend();
    // The chart library writes no value mark over a bar of height 0: such bars get a "0" of their own.
    void placeZeroMarks();

    Chart::Data m_data;
    std::vector<QAbstractSeries*> m_series;
    std::vector<bool> m_marksInWindow; // by series
    bool m_rightMirrored = false;
    QAbstractAxis* m_bottom = nullptr;
    QAbstractAxis* m_left = nullptr;
    double m_barOrigin = 0;
    int m_maxBottomLabels = 30;
    double m_labelPointSize = 9;
    bool m_fitting = false;
    std::vector<QGraphicsSimpleTextItem*> m_zeroMarks;
};
