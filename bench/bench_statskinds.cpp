// Each of the 43 statistics detail kinds over the whole draw history (the widest range a window can choose);
// the goal is 20 ms a kind. Building the history from the draws runs alongside as a yardstick.
#include "core/DrawHistory.h"
#include "core/drawText.h"
#include "stats/detailKinds.h"
#include "bench/realHistory.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void wholeHistory(benchmark::State& state, const DetailKind* kind)
{
    const DrawHistoryData& history = realHistory();
    if (history.empty()) {
        state.SkipWithError("no draws");
        return;
    }
    if (!kind->compute) {
        state.SkipWithError("no computation");
        return;
    }
    const DetailRange range{0, history.count() - 1};
    for (auto _ : state) {
        DetailResult result = ComputeDetail(*kind, history, range, 518, 510);
        benchmark::DoNotOptimize(result.series0.points.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(range.drawCount()));
}

void buildHistory(benchmark::State& state)
{
    const DrawHistoryData& history = realHistory();
    for (auto _ : state) {
        DrawHistoryData built = DrawHistoryData::build(history.DrawHistory);
        benchmark::DoNotOptimize(built.OmissionTable.data());
    }
}
BENCHMARK(buildHistory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const DetailKind& kind : DetailKinds()) {
        const std::string name = "kind_" + std::to_string(kind.kind) + "_" + kind.chartTitle.toString().toStdString();
        benchmark::RegisterBenchmark(name.c_str(), wholeHistory, &kind)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
