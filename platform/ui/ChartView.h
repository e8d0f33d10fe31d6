#pragma once

#include "platform/ChartData.h"

#include <QChartView>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <array>
#include <optional>
#include <vector>

class QAbstractAxis;
class QAbstractSeries;
class QGraphicsSimpleTextItem;

// Draws a Chart::Data with Qt Charts: bar, line, point and pie series, titles, axis titles and ranges, value
// marks and the legend. The chart content is rebuilt from the data; the switches change only how it is shown.
// Point markers and value marks are drawn by the view itself, whole even at the plot's edge; automatic axes
// leave room for them inside the plot. Lines are drawn by the view too, as the chart library would draw them.
class ChartView : public QChartView
{
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    void setData(Chart::Data data);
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
    // A fixed window of the bottom axis (x values of the points, bars included).
    void setBottomAxisRange(double min, double max);
    // Marks of that line or point series only on the points inside the fixed bottom-axis window, for long
    // series of which a window is shown.
    void setMarksInWindowOnly(int series, bool on);
    // A right axis that repeats the left one (range and ticks, no title).
    void setRightAxisMirrored(bool on);

    int seriesCount() const { return static_cast<int>(m_series.size()); }
    // The drawn series of data series i (for bars with several colours, the stacked series).
    QAbstractSeries* chartSeries(int series) const;

    // Where the marker and the value mark of a line or point series' point are drawn, in chart coordinates;
    // empty when that point shows none (inactive series, outside the axes, no marker or no mark).
    QRectF markerRect(int series, int index) const;
    QRectF markRect(int series, int index) const;
    // The points the line of a line series is drawn through, in axis values: a line of far more points than its
    // plot has pixel columns gets those that can be seen apart (empty until it is fitted to a plot).
    QList<QPointF> linePoints(int series) const;
    // For tests: off, dense markers are drawn through the painter even where the view could blend them into the
    // device's pixels itself.
    static void blendGlyphsOnDevice(bool on);
    // For tests: off, the glyph of each dense marker is placed from its markerRect, with every check made anew,
    // where otherwise what is the same for every point of a paint is worked out once.
    static void placeGlyphsPerSeries(bool on);
    // For tests: on, the width of every bottom label is measured and kept, even where it follows from the label's
    // length, and the labels to show are picked point by point.
    static void measureEveryLabel(bool on);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class PointLayer;
    class LineLayer;

    void rebuild();
    void applyTitle();
    void applyMarks(int series);
    void buildXYAxes(bool anyXY, bool anyBar);
    // Ranges, ticks and bottom labels for the current plot area; run again whenever the plot area changes.
    void fitAxes();
    void plotAreaMoved();
    // Lays a shown chart out for new content and fits the axes to it before anything is painted.
    void fitToLayout();
    void fitInnerMargins();
    // What the axes are fitted to that only the content gives: the shown line and point series' ranges and the
    // room their markers and marks need around them, and whether the shown series' values are whole.
    struct Extent
    {
        bool any = false; // a shown line or point series has points
        double xLow = 0;
        double xHigh = 0;
        double yLow = 0;
        double yHigh = 0;
        double below = 0;
        double above = 0;
        double side = 0;
        bool wholeX = true;
        bool wholeY = true;
    };
    const Extent& extent();
    void fitTicks();
    void fitBottomLabels();
    // The points of the line series for the current plot: a line of many more points than the plot has pixel
    // columns gets those that can be seen apart.
    void fitLines();
    void setBottomLabels(int step, bool vertical);
    // What bottom labels are placed for: the axis range, the plot area and the chart's width.
    struct LabelPlace
    {
        double min = 0;
        double max = 0;
        QRectF plot;
        double chartWidth = 0;
    };
    void placeBottomLabels(int step, bool vertical, const LabelPlace& at);
    // Places the labels that new content was given before its first fit, unless a fit has placed others.
    void placeFirstBottomLabels();
    // The series whose points give the bottom labels.
    const Chart::Series* labelSeries() const;
    // Measures the labels of the label series in the bottom axis' font: m_widestLabel, and m_labelWidths unless
    // every label's width follows from its length.
    void labelWidths();
    // The labels of the label series whose x lies within [min, max]: how many, and the widest of them (0 for none).
    struct LabelsInRange
    {
        int count = 0;
        double widest = 0;
    };
    LabelsInRange labelsInRange(double min, double max);
    // What the bottom labels were last chosen for: the axis range, the plot's ends and the chart's width.
    std::array<double, 5> bottomFit() const;
    QAbstractSeries* makeSeries(const Chart::Series& series);
    // A lone bar series without a title lists its bars in the legend, each by its label.
    void addPointLegend();
    // The chart library writes no value mark over a bar of height 0: such bars get a "0" of their own.
    void placeZeroMarks();

    void paintLine(QPainter& painter, int series, const QPointF& plotPosition) const;
    void paintPoints(QPainter& painter) const;
    bool drawsPoints(int series) const;
    bool markOn(int series, int index) const;
    bool insideAxes(const QPointF& value) const;
    QPointF positionOf(int series, int index) const;
    // The value axes' ranges and the plot area, read once for the many points of a paint.
    struct Frame
    {
        bool valueAxes = false; // both axes are value axes: otherwise no point is inside them
        double xMin = 0;
        double xMax = 0;
        double yMin = 0;
        double yMax = 0;
        QRectF plot;
    };
    Frame frame() const;
    static bool insideAxes(const Frame& frame, const QPointF& value);
    QPointF positionOf(const Frame& frame, const Chart::Point& point) const;
    QRectF markerRect(const Frame& frame, int series, int index) const;
    double markerHalf(int series) const;
    // Room a series' points need around their centre: below (and to the sides) and above.
    double roomBelow(int series) const;
    double roomAbove(int series) const;

    Chart::Data m_data;
    std::vector<QAbstractSeries*> m_series;
    std::vector<bool> m_marksInWindow; // by series
    std::vector<QColor> m_seriesColors; // by series: the colour of points without their own
    // By point of the label series: its label's width (-1: a line point without a label); empty when every
    // label is made of digits in a font whose digits are alike, as a long series' period labels are: their width
    // then follows from their length (m_digitLabelWidths).
    std::vector<double> m_labelWidths;
    QFont m_labelWidthsFont;
    // The width of a label of n digits (by n) in m_labelWidthsFont, when its digits are all as wide and
    // unkerned; empty when they are not.
    std::vector<double> m_digitLabelWidths;
    bool m_digitsUniform = false;
    bool m_labelWidthsValid = false;
    double m_widestLabel = -1; // the widest label, -1 when no point is labelled
    // No point of the label series is without a label (while m_labelWidthsValid).
    bool m_everyPointLabelled = false;
    // What labelsInRange last gave, and for which range (while m_labelWidthsValid).
    LabelsInRange m_labelsInRange;
    std::array<double, 2> m_labelsInRangeFor{};
    bool m_labelsInRangeValid = false;
    Extent m_extent;
    bool m_extentValid = false; // for m_data, m_extentFont and m_extentBottomAutomatic
    QFont m_extentFont;
    bool m_extentBottomAutomatic = true;
    std::vector<std::array<double, 4>> m_lineFits; // by series: what fitLines last gave its line points for
    std::vector<QList<QPointF>> m_linePoints;      // by series: what the line is drawn through
    std::vector<LineLayer*> m_lineLayers;          // by series: null for all but lines
    bool m_rightMirrored = false;
    QAbstractAxis* m_bottom = nullptr;
    QAbstractAxis* m_left = nullptr;
    bool m_anyBar = false;
    double m_barOrigin = 0;
    int m_bottomStep = 0; // every k-th bottom label shown; 0: not yet fitted to a plot
    bool m_bottomVertical = false;
    std::array<double, 5> m_bottomFit{};
    // The first labels of new content, for the range and plot it was built for: the fit that follows places its
    // own in their stead, so they are placed only when it places none.
    std::optional<LabelPlace> m_firstBottomLabels;
    bool m_fitting = false;
    QRectF m_fittedPlot; // the plot area and chart size the last fitAxes ran for
    QSizeF m_fittedSize;
    bool m_linesHeld = false; // the lines wait for the final axes of new content
    PointLayer* m_points = nullptr;
    std::vector<QGraphicsSimpleTextItem*> m_zeroMarks;
};
