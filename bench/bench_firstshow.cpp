// The first show of the pages 红球分布 and 捕蓝特区, which fill their grids over the whole history when first looked
// at: from show() until the page is painted, offscreen at the size of a large window, on ten times the history
// (bench/makeLongHistory.py) and on the real one in the same iteration. Goals: within 0.5 s on ten times the
// history (goal_ms), and within 11 × the real history's first show (vs_real).
#include "analysis/ui/DistributionPage.h"
#include "bench/pageHost.h"
#include "bench/realHistory.h"
#include "bench/spread.h"
#include "bench/timing.h"
#include "stats/ui/BluePage.h"

#include <memory>

namespace {

template <typename Page> double firstShow(std::shared_ptr<const DrawHistoryData> history)
{
    BenchPageHost host;
    host.shared.setHistory(std::move(history));
    auto* page = new Page(host);
    page->setParent(&host.owner);
    host.owner.resize(1280, 900);
    page->resize(host.owner.size());
    // As after the history is loaded: the page fills when it is first shown.
    page->historyChanged(false);
    settle();
    const auto start = Clock::now();
    host.owner.show();
    page->windowShown();
    settle();
    settle();
    return secondsSince(start);
}

template <typename Page> void shownFirst(benchmark::State& state)
{
    double real = 0;
    double grown = 0;
    for (auto _ : state) {
        real += firstShow<Page>(sharedRealHistory());
        const double seconds = firstShow<Page>(sharedLongHistory());
        grown += seconds;
        state.SetIterationTime(seconds);
    }
    const auto n = double(state.iterations());
    state.counters["real_ms"] = real * 1e3 / n;
    state.counters["vs_real"] = grown / real;
    state.counters["goal_ms"] = 500;
    state.counters["goal_vs_real"] = 11;
}

} // namespace

int main(int argc, char** argv)
{
    withSpread(benchmark::RegisterBenchmark("DistributionPage", shownFirst<DistributionPage>), 5)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseManualTime();
    withSpread(benchmark::RegisterBenchmark("BluePage", shownFirst<BluePage>), 5)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseManualTime();
    return runWidgetBenchmarks(argc, argv);
}
