// The streak analysis over the shipped history: 100,000 number groups, 连续有出号 over 历史出号, on one worker
// and on two, against a plain loop in the same run that counts each draw's reds in each group and keeps only
// their sum.
// Goals: one worker <= 1.5 x the plain loop; two workers <= 0.8 x it.
#include "bench/realHistory.h"
#include "schemes/TautoAnalysisThread.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int GroupCount = 100000;

const std::vector<myNoStru>& benchGroups()
{
    static const std::vector<myNoStru> groups = [] {
        QRandomGenerator random(105);
        std::vector<myNoStru> list(GroupCount);
        for (myNoStru& g : list) {
            const int size = 3 + int(random.bounded(10));
            for (int i = 0; i < size; ++i)
                g.InGroup[std::size_t(random.bounded(33))] = 1;
        }
        return list;
    }();
    return groups;
}

benchmark::internal::Benchmark* withSpread(benchmark::internal::Benchmark* bench)
{
    return bench->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(7)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

// The reference: per group, the reds of every draw looked up in the group's membership array.
void plainCountLoop(benchmark::State& state)
{
    const std::vector<DrawRecord>& draws = realHistory().DrawHistory;
    std::vector<myNoStru> groups = benchGroups();
    for (auto _ : state) {
        for (myNoStru& g : groups) {
            long long sum = 0;
            for (const DrawRecord& d : draws) {
                for (int i = 1; i <= 6; ++i)
                    sum += g.InGroup[std::size_t(d[std::size_t(i)] - 1)];
            }
            g.MaxRun = int(sum);
        }
        benchmark::DoNotOptimize(groups.data());
        benchmark::ClobberMemory();
    }
}

void streakRun(benchmark::State& state)
{
    const int workers = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        StreakAnalysisRun run(StreakDraws::fromHistory(realHistory()), benchGroups(), HistoryMode, 0, 0);
        state.ResumeTiming();
        runStreakAnalysis(run, workers);
        benchmark::DoNotOptimize(run.Groups.data());
    }
}

} // namespace

BENCHMARK(plainCountLoop)->Apply([](benchmark::internal::Benchmark* b) { withSpread(b); });
BENCHMARK(streakRun)->Arg(1)->Arg(2)->Apply([](benchmark::internal::Benchmark* b) { withSpread(b); });

BENCHMARK_MAIN();
