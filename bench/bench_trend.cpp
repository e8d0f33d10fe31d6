// The trend tab and the blue-ball zone on the real history: building both trend charts, moving the window
// with the average line on, and filling the blue zone over every draw.
#include "analysis/trend.h"
#include "core/DrawHistory.h"
#include "core/drawText.h"
#include "stats/blueZone.h"
#include "bench/coreMain.h"
#include "bench/realHistory.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// Goal: 100 ms for a build with its first window and average line.
void trendBuild(benchmark::State& state)
{
    const DrawHistoryData& history = realHistory();
    const int attribute = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const TrendPoints points = BuildTrendPoints(history, 0, attribute, 6, 3);
        const TrendWindow window = TrendWindowFor(history.count(), TrendWindowSize(0, history.count()));
        const std::vector<Chart::Point> average = TrendAveragePoints(points.values, window.axisMin, window.axisMax);
        benchmark::DoNotOptimize(points.values.data());
        benchmark::DoNotOptimize(average.data());
    }
    state.counters["draws"] = history.count();
}
BENCHMARK(trendBuild)->Arg(TrendOmission)->Arg(TrendZone)->Unit(benchmark::kMillisecond);

// Goal: 15 ms for one move of the scroll bar with the average line on; the window size item is the argument
// (0: 30 draws, 8: all of them).
void trendWindowMove(benchmark::State& state)
{
    const DrawHistoryData& history = realHistory();
    const TrendPoints points = BuildTrendPoints(history, TrendBlueBall, TrendAmplitude, 6, 3);
    const int size = TrendWindowSize(static_cast<int>(state.range(0)), history.count());
    const TrendWindow window = TrendWindowFor(history.count(), size);
    int position = window.scrollMin;
    for (auto _ : state) {
        int lo = 1;
        int hi = history.count();
        MoveTrendWindow(history.count(), size, position, lo, hi);
        const std::vector<Chart::Point> average = TrendAveragePoints(points.values, lo, hi);
        benchmark::DoNotOptimize(average.data());
        position = position >= window.scrollMax ? window.scrollMin : position + 1;
    }
}
BENCHMARK(trendWindowMove)->Arg(0)->Arg(8)->Unit(benchmark::kMicrosecond);

// Goal: 200 ms for the link 全部 of the blue zone: every draw's row, the summary and the seven charts.
void blueZoneAll(benchmark::State& state)
{
    const DrawHistoryData& history = realHistory();
    for (auto _ : state) {
        const std::vector<long long> sums = BluePrefixSums(history);
        const BlueZoneFill fill = FillBlueZone(history, sums, 0, history.count() - 1, 4);
        benchmark::DoNotOptimize(fill.rows.data());
    }
    state.counters["draws"] = history.count();
}
BENCHMARK(blueZoneAll)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runCoreBenchmarks(argc, argv);
}
