// The text of a hostile results page: the update reads at most 1 MB, and must read it in one pass.
#include "core/onlineUpdate.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

namespace {

// The results page text of a hostile 1 MB page (the update reads at most 1 MB).
void BM_PageTextOfUnclosedScripts(benchmark::State& state)
{
    const QByteArray body = QByteArray("<script>").repeated(OnlineDrawUpdate::MaxPageBytes / 8);
    for (auto _ : state)
        benchmark::DoNotOptimize(OnlineDrawUpdate::pageText(body));
}
BENCHMARK(BM_PageTextOfUnclosedScripts)->Unit(benchmark::kMillisecond);

void BM_PageTextOfUnclosedTags(benchmark::State& state)
{
    const QByteArray body = QByteArray("<br").repeated(OnlineDrawUpdate::MaxPageBytes / 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(OnlineDrawUpdate::pageText(body));
}
BENCHMARK(BM_PageTextOfUnclosedTags)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
