#pragma once

#include <QString>
#include <vector>

// Plain chart content: every chart kind computes one of these in testable code and the chart view only draws
// it. Colours are the window library's colour integers (0x00BBGGRR); NoColor means the series' own colour.
namespace Chart {

constexpr int NoColor = -1;

enum class SeriesKind { Bar, Line, Point, Pie };

enum class PointerStyle { Rectangle, Circle };

struct Point
{
    double x = 0;
    double y = 0;
    QString label; // bar and pie: the category text; line and point: the bottom-axis text at x
    int color = NoColor;
};

struct Series
{
    SeriesKind kind = SeriesKind::Bar;
    QString title;
    int color = NoColor;
    std::vector<Point> points;
    bool marksVisible = false; // the value (pie: the label) written at every point
    bool active = true;        // an inactive series is kept but not drawn
    int lineWidth = 1;
    bool pointersVisible = false; // line series: a marker at every point
    double pointerSize = 4;       // half the marker's width, in pixels
    PointerStyle pointerStyle = PointerStyle::Rectangle;
};

struct Axis
{
    QString title;
    bool titleVisible = true;
    bool visible = true;
    bool automatic = true; // else min .. max
    double min = 0;
    double max = 0;
    double increment = 0; // 0: chosen by the chart
};

struct Data
{
    QString title;
    bool titleVisible = true;
    bool legendVisible = false;
    bool view3D = false; // kept for the settings; drawn flat
    Axis bottomAxis;
    Axis leftAxis;
    std::vector<Series> series;
};

} // namespace Chart
