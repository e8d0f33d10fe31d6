// Each of the 43 statistics detail kinds over the whole draw history (the widest range a window can choose);
// the goal is 20 ms a kind. Each kind also runs over ten times the history (bench/makeLongHistory.py) in the same
// iteration: vs_real is the long run against the real one, goal 11 (no kind grows faster than the history).
// Building the history from the draws is measured the same way (growth of buildHistory).
#include "bench/realHistory.h"
#include "bench/spread.h"
#include "core/DrawHistory.h"
#include "core/drawText.h"
#include "stats/detail/detailKinds.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double computeSeconds(const DetailKind& kind, const DrawHistoryData& history)
{
    const DetailRange range{0, history.count() - 1};
    const auto start = Clock::now();
    DetailResult result = ComputeDetail(kind, history, range, 518, 510);
    benchmark::DoNotOptimize(result.series0.points.data());
    return secondsSince(start);
}

void wholeHistory(benchmark::State& state, const DetailKind* kind)
{
    const DrawHistoryData& history = realHistory();
    const DrawHistoryData& longer = longHistory();
    if (history.empty() || longer.empty()) {
        state.SkipWithError("no draws");
        return;
    }
    if (!kind->compute) {
        state.SkipWithError("no computation");
        return;
    }
    double real = 0;
    double grown = 0;
    for (auto _ : state) {
        const double seconds = computeSeconds(*kind, history);
        real += seconds;
        grown += computeSeconds(*kind, longer);
        state.SetIterationTime(seconds);
    }
    const auto n = double(state.iterations());
    state.counters["long_ms"] = grown * 1e3 / n;
    state.counters["vs_real"] = grown / real;
    state.counters["goal_vs_real"] = 11;
}

double buildSeconds(const DrawHistoryData& history)
{
    const auto start = Clock::now();
    DrawHistoryData built = DrawHistoryData::build(history.DrawHistory);
    benchmark::DoNotOptimize(built.OmissionTable.data());
    return secondsSince(start);
}

void buildHistory(benchmark::State& state)
{
    const DrawHistoryData& history = realHistory();
    const DrawHistoryData& longer = longHistory();
    double real = 0;
    double grown = 0;
    for (auto _ : state) {
        const double seconds = buildSeconds(history);
        real += seconds;
        grown += buildSeconds(longer);
        state.SetIterationTime(seconds);
    }
    const auto n = double(state.iterations());
    state.counters["long_ms"] = grown * 1e3 / n;
    state.counters["vs_real"] = grown / real;
    state.counters["goal_vs_real"] = 11;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    withSpread(benchmark::RegisterBenchmark("buildHistory", buildHistory), 5)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    for (const DetailKind& kind : DetailKinds()) {
        const std::string name = "kind_" + std::to_string(kind.kind) + "_" + kind.chartTitle.toString().toStdString();
        withSpread(benchmark::RegisterBenchmark(name.c_str(), wholeHistory, &kind), 5)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
