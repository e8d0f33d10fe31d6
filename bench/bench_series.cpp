// Opening the integer-series detail window on a long, wide series: the curves with their paging and
// average, the value counts and bars, and the first search, as the creators run them.
#include "bench/coreMain.h"
#include "bench/realHistory.h"
#include "core/DrawHistory.h"
#include "core/drawText.h"
#include "stats/detail/integerSeries.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// 3,500 points over the real periods (continued past the latest), values 0 … 999 from a fixed generator.
IntegerSeries wideSeries()
{
    const DrawHistoryData& history = realHistory();
    IntegerSeries series;
    std::uint32_t state = 12345;
    int period = 2003000;
    for (int i = 0; i < 3500; ++i) {
        period = i < history.count() ? history.DrawHistory[std::size_t(i)][0] : period + 1;
        state = state * 1664525u + 1013904223u;
        series.Periods.push_back(period);
        series.Values.push_back(static_cast<int>((state >> 8) % 1000));
    }
    series.Values[0] = 0;
    series.Values[1] = 999;
    return series;
}

// Goal: 300 ms for the computation of an opening (the window's drawing is not measured here).
void openSeries(benchmark::State& state)
{
    const DrawHistoryData& history = realHistory();
    const IntegerSeries series = wideSeries();
    const int transform = static_cast<int>(state.range(0));
    const QString start = QString::number(series.Values[series.Values.size() - 2]);
    for (auto _ : state) {
        const SeriesCurves curves = BuildSeriesCurves(series.Periods, series.Values, transform, 3, QString());
        TrackRange track;
        AxisWindow window{false, 1, double(curves.values.size())};
        if (CurveTrackAfterDraw(static_cast<int>(curves.values.size()), 30, track))
            window = CurveWindow(static_cast<int>(curves.values.size()), 30, track.position);
        const std::vector<Chart::Point> average = SeriesAveragePoints(curves.values, window.min, window.max);
        const ValueCountArrays counts = CountValues(series.Values);
        const std::vector<Chart::Point> bars = CountBars(counts, true, 0x0000FF);
        const SequenceSearchResult search = SearchSequence(series, start, history);
        const SeriesCurves next = BuildSeriesCurves(search.NextPeriods, search.NextValues, transform, 3, QString());
        const std::vector<Chart::Point> nextBars = CountBars(search.nextCounts, false, 0x0000FF);
        benchmark::DoNotOptimize(average.data());
        benchmark::DoNotOptimize(bars.data());
        benchmark::DoNotOptimize(next.values.data());
        benchmark::DoNotOptimize(nextBars.data());
    }
}
BENCHMARK(openSeries)->Arg(TransformOddEven)->Arg(TransformOmission)->Arg(TransformZone)->Unit(benchmark::kMillisecond);

// The worst search: a sequence that matches at almost every point.
void searchEveryPoint(benchmark::State& state)
{
    const DrawHistoryData& history = realHistory();
    IntegerSeries series = wideSeries();
    std::fill(series.Values.begin(), series.Values.end(), 7);
    series.Values[1] = 999;
    for (auto _ : state) {
        const SequenceSearchResult search = SearchSequence(series, QStringLiteral("7"), history);
        benchmark::DoNotOptimize(search.rows.data());
    }
}
BENCHMARK(searchEveryPoint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runCoreBenchmarks(argc, argv);
}
