/*
 * Builds the data for the trend window: templates for the value chart and the attribute chart,
 * per-draw points for one ball and one attribute, the texts of the remainder classes, and the
 * paging of the x axis. TrendBlueBall reads column 7 of a draw row and any other ball reads column
 * ball + 1. Points sit at 1-based x positions (draw index + 1), and TrendWindowFor,
 * MoveTrendWindow and TrendAveragePoints all page and average on those positions.
 */
#include "analysis/trend.h"

#include "core/metrics.h"

#include <cmath>
#include <cstdlib>

namespace {

bool isBlue(int ball)
{
    return ball == TrendBlueBall;
}

int ballColumn(int ball)
{
    // Column 0 of a draw row is the period, so ball 0 reads column 1.
    return isBlue(ball) ? 7 : ball + 1;
}

} // namespace

Chart::Data TrendValueChart()
{
    Chart::Data chart;
    chart.legendVisible = false;
    // The fixed range 0.5 … 33.5 with step 1 gives every number from 1 to 33 its own gridline.
    chart.leftAxis.automatic = false;
    chart.leftAxis.min = 0.5;
    chart.leftAxis.max = 33.5;
    chart.leftAxis.increment = 1;
    Chart::Series values;
    values.kind = Chart::SeriesKind::Line;
    values.title = QStringLiteral("Red1");
    values.color = TrendValueColor;
    values.lineWidth = 2;
    values.pointersVisible = true;
    values.marksVisible = true;
    Chart::Series average;
    average.kind = Chart::SeriesKind::Line;
    average.title = QStringLiteral("Red2");
    average.color = TrendAverageColor;
    average.pointersVisible = true;
    average.pointerStyle = Chart::PointerStyle::Circle;
    // The average series starts inactive; TrendAveragePoints supplies its points.
    average.active = false;
    chart.series = {values, average};
    return chart;
}

Chart::Data TrendAttributeChart()
{
    Chart::Data chart;
    chart.legendVisible = false;
    chart.leftAxis.increment = 1;
    chart.bottomAxis.increment = 1;
    Chart::Series attributes;
    attributes.kind = Chart::SeriesKind::Line;
    attributes.title = QStringLiteral("Red1");
    attributes.color = TrendAttributeColor;
    attributes.pointersVisible = true;
    attributes.marksVisible = true;
    chart.series = {attributes};
    return chart;
}

int TrendBallValue(const DrawHistoryData& history, int ball, int index)
{
    return history.DrawHistory[std::size_t(index)][std::size_t(ballColumn(ball))];
}

int TrendAttributeValue(const DrawHistoryData& history, int ball, int attribute, int index, int divisor, int zoneCount)
{
    const int v = TrendBallValue(history, ball, index);
    const bool blue = isBlue(ball);
    switch (attribute) {
    case TrendBigSmall:
        // Big means 9 or more for the blue and 17 or more for a red: red 17 gives 1 and red 16
        // gives 0.
        return v >= (blue ? 9 : 17) ? 1 : 0;
    case TrendOddEven:
        return v % 2 != 0 ? 1 : 0;
    case TrendPrime:
        return IsPrimeNumber(v) ? 1 : 0;
    case TrendOmission: {
        // Values outside the ball's range give 0 before any omission column is looked up.
        if (v < 1 || v > (blue ? 16 : 33))
            return 0;
        const int column = blue ? DrawHistoryData::blueOmissionColumn(v) : DrawHistoryData::redOmissionColumn(v);
        return history.OmissionTable[std::size_t(index)][std::size_t(column)];
    }
    case TrendAmplitude:
        // The first draw has nothing before it, so its amplitude is 0; otherwise it is the
        // absolute change, e.g. 12 after 5 gives 7.
        return index == 0 ? 0 : std::abs(v - TrendBallValue(history, ball, index - 1));
    case TrendRemainder:
        // A divisor below 1 gives 0 instead of dividing by zero.
        return divisor >= 1 ? v % divisor : 0;
    case TrendZone:
        return ZoneOfNumber(blue ? 16 : 33, v, zoneCount);
    default:
        return 0;
    }
}

QString TrendTitle(int ball, int attribute)
{
    return TrendBallItems.value(ball) + QStringLiteral("－") + TrendAttributeItems.value(attribute) +
           QStringLiteral("趋势分析");
}

TrendPoints BuildTrendPoints(const DrawHistoryData& history, int ball, int attribute, int divisor, int zoneCount)
{
    TrendPoints result;
    result.title = TrendTitle(ball, attribute);
    const int count = history.count();
    result.values.reserve(std::size_t(count));
    result.attributes.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const QString label = QString::number(history.DrawHistory[std::size_t(i)][0]);
        // Draw index i plots at x = i + 1, the same 1-based positions that the window and the
        // averages use.
        const double x = i + 1;
        result.values.push_back({x, double(TrendBallValue(history, ball, i)), label, TrendValueColor});
        result.attributes.push_back({x, double(TrendAttributeValue(history, ball, attribute, i, divisor, zoneCount)),
                                     label, TrendAttributeColor});
    }
    // The zone hint is set only for a red ball, and only when there is at least one draw.
    result.setsZoneHint = count > 0 && attribute == TrendZone && !isBlue(ball);
    return result;
}

RemainderClassTexts TrendRemainderClasses(int divisor, bool blue)
{
    RemainderClassTexts result;
    if (divisor < 1)
        return result;
    const int n = blue ? 16 : 33;
    QString line;
    // Classes are joined with two spaces: blues with divisor 3 give "0:3 6 9 12 15  1:1 4 …". The
    // status trims the end, and the hint turns each double space into a line break.
    for (int k = 0; k < divisor; ++k) {
        QStringList numbers;
        for (int number = 1; number <= n; ++number) {
            if (number % divisor == k)
                numbers << QString::number(number);
        }
        line += QString::number(k) + QLatin1Char(':') + numbers.join(QLatin1Char(' ')) + QStringLiteral("  ");
    }
    result.status = line.trimmed();
    result.hint = result.status;
    result.hint.replace(QStringLiteral("  "), QStringLiteral("\n"));
    return result;
}

int TrendWindowSize(int itemIndex, int drawCount)
{
    // The last item means every draw. Any other out-of-range item falls back to item 0, and item k
    // gives 30 + 10k, e.g. item 2 gives 50.
    if (itemIndex == TrendWindowItems.size() - 1)
        return drawCount;
    if (itemIndex < 0 || itemIndex >= TrendWindowItems.size())
        itemIndex = 0;
    return 30 + 10 * itemIndex;
}

TrendWindow TrendWindowFor(int drawCount, int windowSize)
{
    TrendWindow window;
    window.pointsPerPage = windowSize;
    // With 200 draws and a window of 50, the axis shows 151 … 200 and the scroll runs 1 … 151,
    // starting at 151 so that the latest draws are in view.
    if (windowSize < drawCount) {
        window.axisMin = drawCount - windowSize + 1;
        window.axisMax = drawCount;
        window.scrollMax = drawCount - windowSize + 1;
        window.scrollEnabled = true;
    } else {
        window.axisMin = 1;
        window.axisMax = drawCount;
        window.scrollMax = 1;
        window.scrollEnabled = false;
    }
    window.scrollMin = 1;
    window.scrollPosition = window.scrollMax;
    return window;
}

bool MoveTrendWindow(int drawCount, int windowSize, int position, int& axisMin, int& axisMax)
{
    // When the window holds every draw there is nothing to move: false, and the axis bounds are
    // left untouched. Position p shows p … p + windowSize − 1.
    if (windowSize >= drawCount)
        return false;
    axisMin = position;
    axisMax = position + windowSize - 1;
    return true;
}

std::vector<Chart::Point> TrendAveragePoints(const std::vector<Chart::Point>& values, double axisMin, double axisMax)
{
    std::vector<Chart::Point> result;
    // The bounds are truncated and only x values from 1 to values.size() are used. Each point is
    // the running mean from the first visible x up to itself: y values 4, 6, 8 give 4, 5, 6.
    const long long a = static_cast<long long>(std::trunc(axisMin));
    const long long b = static_cast<long long>(std::trunc(axisMax));
    if (b < a)
        return result;
    double sum = 0;
    int count = 0;
    for (long long x = a; x <= b; ++x) {
        if (x < 1 || x > static_cast<long long>(values.size()))
            continue;
        sum += values[std::size_t(x - 1)].y;
        ++count;
        result.push_back({double(x), sum / count, QString(), Chart::NoColor});
    }
    return result;
}
