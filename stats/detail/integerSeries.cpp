/*
 * Works on integer series made of parallel periods and values. It counts values, finds every
 * occurrence of a typed sequence together with the value that follows it, derives curves through a
 * chosen transform, and maps page sizes to trackbar ranges and axis windows for paged charts.
 * SearchSequence marks a match at the very end of the series with NoNextValue. CountNextValues and
 * BuildSeriesCurves remove that mark before counting or plotting. CountBars turns counts into
 * bars, and SeriesAveragePoints builds a running mean over the visible axis. BuildOmissionSeries
 * reads one number's column from the history's omission table.
 */
#include "stats/detail/integerSeries.h"

#include "analysis/groups/numberAnalysis.h"
#include "analysis/seriesHandOver.h"
#include "core/metrics.h"
#include "core/numberList.h"
#include "core/numberText.h"
#include "platform/IntegerText.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <utility>

namespace {

// Compared with MinOfNonNegInts' result to recognise a series that has no non-negative value.
constexpr int NoNonNegative = std::numeric_limits<int>::max();
constexpr int ValueColor = 0x0000FF;   // red
constexpr int DerivedColor = 0xFF0000; // blue

// The values without the -1 of an open match, with the position each had.
struct Present
{
    std::vector<int> positions;
    std::vector<int> values;
};

// Keeps each value's original index, so its X and period label stay tied to its place in the
// series.
Present withoutOpenMatch(std::span<const int> values)
{
    Present present;
    present.positions.reserve(values.size());
    present.values.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == NoNextValue)
            continue;
        present.positions.push_back(static_cast<int>(i));
        present.values.push_back(values[i]);
    }
    return present;
}

} // namespace

IntegerSeries CodeTextSeries(const std::vector<int>& periods, const QStringList& texts)
{
    IntegerSeries series;
    series.Periods = periods;
    CodeTexts(texts, series.Values, series.ValueTexts, series.TextCounts);
    return series;
}

ValueCountArrays CountValues(std::span<const int> values)
{
    ValueCountArrays counts;
    // The minimum is taken over non-negative values only, so a negative value falls below min and
    // is never counted. For example, {3, 5, 3, −1} gives values 3 … 5 with counts 2, 0, 1.
    const int min = MinOfNonNegInts(values);
    const int max = MaxOfInts(values);
    // With no non-negative value, or max below min, every array stays empty.
    if (min == NoNonNegative || max < min)
        return counts;
    const std::size_t size = std::size_t(max - min) + 1;
    counts.CountedValues.resize(size);
    counts.ValueCounts.assign(size, 0);
    for (std::size_t i = 0; i < size; ++i)
        counts.CountedValues[i] = min + static_cast<int>(i);
    for (int v : values) {
        if (v >= min && v <= max)
            ++counts.ValueCounts[std::size_t(v - min)];
    }
    counts.SortedValues = counts.CountedValues;
    counts.SortedCounts = counts.ValueCounts;
    std::vector<int>& sv = counts.SortedValues;
    std::vector<int>& sc = counts.SortedCounts;
    // Exchange sort into descending count that swaps only when a count is strictly smaller and
    // takes size² steps. For example, counts 2, 0, 1 for 3, 4, 5 become 2, 1, 0 for 3, 5, 4.
    for (std::size_t i = 0; i + 1 < size; ++i) {
        for (std::size_t j = i + 1; j < size; ++j) {
            if (sc[i] < sc[j]) {
                std::swap(sc[i], sc[j]);
                std::swap(sv[i], sv[j]);
            }
        }
    }
    return counts;
}

ValueCountArrays CountNextValues(std::span<const int> nextValues)
{
    // Only the last entry can be open, because SearchSequence gives NoNextValue only to a match
    // that ends at the final element.
    if (!nextValues.empty() && nextValues.back() == NoNextValue)
        nextValues = nextValues.first(nextValues.size() - 1);
    return CountValues(nextValues);
}

QString SeriesDrawText(const DrawHistoryData& history, int period)
{
    // A period missing from the history shows NoDrawText.
    const int index = history.indexOfPeriod(period);
    if (index < 0)
        return NoDrawText;
    const DrawRecord& draw = history.DrawHistory[std::size_t(index)];
    QString text;
    for (int p = 1; p <= 6; ++p)
        text += TwoDigitText(draw[std::size_t(p)]) + QLatin1Char(' ');
    // The six reds as two-digit texts separated by spaces, then "+" and the draw's element 7.
    return text.trimmed() + QLatin1Char('+') + TwoDigitText(draw[7]);
}

SequenceSearchResult SearchSequence(const IntegerSeries& series, const QString& sequence,
                                    const DrawHistoryData& history)
{
    SequenceSearchResult result;
    const MyStrToInt parsed = ParseNumberList(sequence, 0, std::numeric_limits<int>::max());
    // If nothing in the text parses as a number from 0 up, the search stops with sequenceMissing
    // set.
    if (parsed.Count == 0) {
        result.sequenceMissing = true;
        return result;
    }
    const std::vector<int>& values = series.Values;
    const std::vector<int>& periods = series.Periods;
    const int n = static_cast<int>(std::min(values.size(), periods.size()));
    const int k = parsed.Count;
    const int min = MinOfNonNegInts(values);
    const int max = MaxOfInts(values);
    // Half of the span min … max, e.g. 1 … 33 gives 16. A value v counts as big when v − min + 1 >
    // 16, so 17 is big and 16 is small.
    const long long half = (static_cast<long long>(max) - min + 1) / 2;

    QStringList parts;
    for (int v : parsed.Items)
        parts << QString::number(v);
    result.sequenceText = parts.join(QStringLiteral("→"));

    // j is the index of a match's last element, and the window checked is j − k + 1 … j; with k =
    // 2 the first j is 1.
    for (int j = k - 1; j < n; ++j) {
        bool match = true;
        for (int t = 0; t < k && match; ++t)
            match = values[std::size_t(j - k + 1 + t)] == parsed.Items[t];
        if (!match)
            continue;
        // A match ending at the last element has no follower: its next period is taken as its own
        // period + 1 and its value as NoNextValue.
        const bool open = j == n - 1;
        const int nextPeriod = open ? periods[std::size_t(j)] + 1 : periods[std::size_t(j + 1)];
        const int nextValue = open ? NoNextValue : values[std::size_t(j + 1)];
        result.NextPeriods.push_back(nextPeriod);
        result.NextValues.push_back(nextValue);

        std::array<QString, 10> row;
        row[0] = result.sequenceText;
        // j − k is the element just before the window; a window that starts at 0 has none, so
        // those three columns show NoDrawText.
        if (j - k >= 0) {
            const int before = periods[std::size_t(j - k)];
            row[1] = QString::number(before);
            row[2] = SeriesDrawText(history, before);
            row[3] = QString::number(values[std::size_t(j - k)]);
        } else {
            row[1] = row[2] = row[3] = NoDrawText;
        }
        row[4] = QString::number(periods[std::size_t(j)]);
        row[5] = SeriesDrawText(history, periods[std::size_t(j)]);
        row[6] = QString::number(values[std::size_t(j)]);
        row[7] = QString::number(nextPeriod);
        row[8] = SeriesDrawText(history, nextPeriod);
        row[9] = QString::number(nextValue);
        result.rows.push_back(std::move(row));
    }

    NextValueStats& stats = result.stats;
    stats.all = static_cast<int>(result.NextValues.size());
    for (int v : result.NextValues) {
        // An open match counts toward all, but toward none of the odd/even, prime/composite or
        // big/small tallies.
        if (v == NoNextValue)
            continue;
        (v % 2 != 0 ? stats.odd : stats.even) += 1;
        (IsPrimeNumber(v) ? stats.prime : stats.composite) += 1;
        (static_cast<long long>(v) - min + 1 > half ? stats.big : stats.small) += 1;
    }
    const int nextMin = MinOfNonNegInts(result.NextValues);
    // With no non-negative next value the minimum shown is 0.
    stats.min = nextMin == NoNonNegative ? 0 : nextMin;
    stats.max = MaxOfInts(result.NextValues);

    result.nextCounts = CountNextValues(result.NextValues);
    // The chosen pages state tells the window whether there are no matches, only an open one, or
    // next values to draw.
    if (result.NextValues.empty())
        result.pages = NextPagesState::Empty;
    else if (result.NextValues.size() == 1 && result.NextValues[0] == NoNextValue)
        result.pages = NextPagesState::OnlyOpen;
    else
        result.pages = NextPagesState::Draw;
    return result;
}

int TransformParameter(int transform, const QString& text, bool* replaced)
{
    int value = 0;
    // Any unparsable text falls back to 5, as does a divisor of 0 or a zone count below 1;
    // replaced tells the caller a fallback happened.
    bool fallback = !parseInteger(text, value);
    // A divisor of 0 or fewer than one zone has no meaning: they fall back like a text that is no number.
    if (!fallback && transform == TransformRemainder && value == 0)
        fallback = true;
    if (!fallback && transform == TransformZone && value < 1)
        fallback = true;
    if (replaced)
        *replaced = fallback;
    return fallback ? 5 : value;
}

std::vector<int> TransformValues(std::span<const int> values, int transform, int parameter, const QString& listText)
{
    std::vector<int> derived;
    derived.reserve(values.size());
    const int min = MinOfNonNegInts(values);
    const int max = MaxOfInts(values);
    switch (transform) {
    case TransformOddEven:
        for (int v : values)
            derived.push_back(v % 2 != 0 ? 1 : 0);
        break;
    case TransformPrime:
        for (int v : values)
            derived.push_back(IsPrimeNumber(v) ? 1 : 0);
        break;
    case TransformAmplitude:
        // In 64 bits: two Integers far apart differ by more than an Integer holds, which the curve shows as the
        // largest one.
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The first point's amplitude is its own value, e.g. 3, 10, 4 gives 3, 7, 6.
            const qint64 step = i == 0 ? values[i] : std::abs(qint64(values[i]) - values[i - 1]);
            derived.push_back(int(std::min<qint64>(step, std::numeric_limits<int>::max())));
        }
        break;
    case TransformOmission: {
        // Position of each value's last occurrence: the gap since then is what a counter per value, raised
        // at every point and reset at its own, would hold.
        std::unordered_map<int, int> last;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int pos = static_cast<int>(i);
            const auto it = last.find(values[i]);
            // The first occurrence records its position, and a repeat records the points in
            // between, e.g. 5, 7, 5 gives 0, 1, 1.
            derived.push_back(it == last.end() ? pos : pos - it->second - 1);
            last[values[i]] = pos;
        }
        break;
    }
    case TransformRun: {
        int run = 0;
        for (int v : values) {
            // Counts how many values in a row exceed the parameter, e.g. a parameter of 5 over 6,
            // 7, 3, 8 gives 1, 2, 0, 1.
            run = v > parameter ? run + 1 : 0;
            derived.push_back(run);
        }
        break;
    }
    case TransformBigSmall:
        for (int v : values)
            derived.push_back(v >= parameter ? 1 : 0);
        break;
    case TransformRemainder:
        // In 64 bits: the least Integer by -1 overflows 32 (the processor stops the program), its remainder is 0.
        for (int v : values)
            derived.push_back(parameter != 0 ? int(static_cast<long long>(v) % parameter) : 0);
        break;
    case TransformZone:
        for (int v : values)
            derived.push_back(min == NoNonNegative ? 0
                                                   : ZoneOfNumber(qint64(max) - min + 1, qint64(v) - min + 1, parameter));
        break;
    case TransformListed: {
        QSet<int> listed;
        if (!listText.trimmed().isEmpty()) {
            // Listed numbers are parsed from 0 to 999999; a blank list marks every value 0.
            for (int v : ParseNumberList(listText, 0, 999999).Items)
                listed.insert(v);
        }
        for (int v : values)
            derived.push_back(listed.contains(v) ? 1 : 0);
        break;
    }
    default:
        // An unknown transform gives one 0 per value.
        derived.assign(values.size(), 0);
        break;
    }
    return derived;
}

SeriesCurves BuildSeriesCurves(std::span<const int> periods, std::span<const int> values, int transform, int parameter,
                               const QString& listText)
{
    SeriesCurves curves;
    // Values past the end of periods are dropped before open matches are removed.
    const Present present = withoutOpenMatch(values.first(std::min(values.size(), periods.size())));
    const std::vector<int> derived = TransformValues(present.values, transform, parameter, listText);
    curves.values.reserve(present.values.size());
    curves.derived.reserve(present.values.size());
    for (std::size_t i = 0; i < present.values.size(); ++i) {
        const int position = present.positions[i];
        const QString label = QString::number(periods[std::size_t(position)]);
        // X is the value's 1-based position in the series, shared by the value curve and the
        // derived curve.
        const double x = position + 1;
        curves.values.push_back({x, double(present.values[i]), label, ValueColor});
        curves.derived.push_back({x, double(derived[i]), label, DerivedColor});
    }
    return curves;
}

int CurvePageSize(const QString& text, bool* replaced)
{
    int value = 0;
    const bool ok = parseInteger(text, value);
    if (replaced)
        *replaced = !ok;
    // An unparsable curve page size falls back to 30; replaced reports it.
    return ok ? value : 30;
}

int BarPageSize(const QString& text, bool* replaced)
{
    int value = 0;
    const bool ok = parseInteger(text, value);
    if (replaced)
        *replaced = !ok;
    // An unparsable bar page size falls back to 15.
    return ok ? value : 15;
}

bool CurveTrackAfterDraw(int pointCount, int pageSize, TrackRange& track)
{
    // A page of no points or fewer shows every point, as 0 does; the trackbar's end stays within an int.
    pageSize = std::max(pageSize, 0);
    // A trackbar appears only when the page is shorter than pointCount − 1. For example, 100
    // points with a page of 30 give 1 … 71 with the thumb at 71, the newest page, while a page of
    // 99 gives none.
    if (!(static_cast<long long>(pageSize) < static_cast<long long>(pointCount) - 1))
        return false;
    track.minimum = 1;
    track.maximum = pointCount - pageSize + 1;
    track.position = track.maximum;
    track.setPosition = true;
    return true;
}

AxisWindow CurveWindow(int pointCount, int pageSize, int position)
{
    // The window runs from position to position + page − 1, e.g. 71 with a page of 30 gives 71 …
    // 100; otherwise every point is shown.
    if (pageSize <= 0 || pageSize >= pointCount)
        return {false, 1, double(pointCount)};
    return {true, double(position), double(position) + pageSize - 1};
}

TrackRange CurvePageSizeTrack(int pointCount, int pageSize)
{
    pageSize = std::max(pageSize, 0);
    TrackRange track;
    // When the page covers every point, the maximum is pointCount and the position is left alone.
    if (pageSize < pointCount) {
        track.maximum = pointCount - pageSize + 1;
        track.position = track.maximum;
        track.setPosition = true;
    } else {
        track.maximum = pointCount;
    }
    return track;
}

bool BarTrackAfterDraw(int barCount, int pageSize, TrackRange& track)
{
    // A negative page shows every bar, as 0 does (the trackbar action), and needs no trackbar.
    if (pageSize <= 0 || pageSize >= barCount)
        return false;
    track.minimum = 1;
    track.maximum = barCount - pageSize + 1;
    // Bars open at the first page, unlike curves, which open at the last.
    track.position = 1;
    track.setPosition = true;
    return true;
}

AxisWindow BarWindow(int barCount, int pageSize, int position)
{
    if (pageSize <= 0 || pageSize >= barCount)
        return {false, 0.5, barCount + 0.5};
    // Half-unit edges put each bar at the centre of its whole-number X, e.g. position 1 with a
    // page of 15 gives 0.5 … 15.5.
    return {true, position - 0.5, position + pageSize - 0.5};
}

std::vector<Chart::Point> CountBars(const ValueCountArrays& counts, bool byCount, int color)
{
    // Sorted order draws the most frequent value first; X runs 1, 2, … and the label is the value
    // itself.
    const std::vector<int>& values = byCount ? counts.SortedValues : counts.CountedValues;
    const std::vector<int>& heights = byCount ? counts.SortedCounts : counts.ValueCounts;
    std::vector<Chart::Point> bars;
    bars.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        bars.push_back({double(i + 1), double(heights[i]), QString::number(values[i]), color});
    return bars;
}

std::vector<Chart::Point> SeriesAveragePoints(const std::vector<Chart::Point>& values, double axisMin, double axisMax)
{
    std::vector<Chart::Point> result;
    // Running mean of y from lo to hi, e.g. y values 2, 4, 6 over 1 … 3 give 2, 3, 4. An X outside
    // the points adds 0 but still counts toward the mean, and an axis 0 … 0 gives no points.
    const long long lo = static_cast<long long>(std::trunc(axisMin));
    const long long hi = static_cast<long long>(std::trunc(axisMax));
    if ((lo == 0 && hi == 0) || hi < lo)
        return result;
    double sum = 0;
    long long count = 0;
    for (long long x = lo; x <= hi; ++x) {
        ++count;
        if (x >= 1 && x <= static_cast<long long>(values.size()))
            sum += values[std::size_t(x - 1)].y;
        result.push_back({double(x), sum / double(count), QString(), Chart::NoColor});
    }
    return result;
}

OmissionSeries BuildOmissionSeries(const DrawHistoryData& history, bool red, int number)
{
    OmissionSeries series;
    series.status = (red ? QStringLiteral("红球") : QStringLiteral("蓝球")) + QString::number(number) +
                    QStringLiteral("的遗漏值详细分析(趋势图中的蓝色点是当前遗漏值)");
    const auto& table = history.OmissionTable;
    // Reds 1 … 33 and blues 1 … 16 are valid; any other number, or an empty table, gives a single
    // 0 point.
    const bool valid = red ? number >= 1 && number <= 33 : number >= 1 && number <= 16;
    if (table.empty() || !valid) {
        series.Periods = {0};
        series.Values = {0};
        series.startText = QStringLiteral("0");
        return series;
    }
    const std::size_t column =
        std::size_t(red ? DrawHistoryData::redOmissionColumn(number) : DrawHistoryData::blueOmissionColumn(number));
    const std::size_t d = table.size() - 1;
    for (std::size_t r = 1; r <= d; ++r) {
        // Each row whose column holds 0 records its period together with the previous row's value
        // in that column.
        if (table[r][column] == 0) {
            series.Periods.push_back(table[r][0]);
            series.Values.push_back(table[r - 1][column]);
        }
    }
    // The last row's current value is always appended, and startText shows the value before it, or
    // "0" when there is only one.
    series.Periods.push_back(table[d][0]);
    series.Values.push_back(table[d][column]);
    series.startText =
        series.Values.size() >= 2 ? QString::number(series.Values[series.Values.size() - 2]) : QStringLiteral("0");
    return series;
}
