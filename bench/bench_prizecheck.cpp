// The prize check and the red counts over a full cast, C(33,6) × 16 = 17,721,088 bets.
//
// Goal: each within twice the time of BM_MaskIntersection, a plain loop over the same packed list that builds
// each bet's red mask and intersects it with the drawn reds (measured in the same run), and within 0.3 s on
// one thread.
#include "betting/check/prizeCheck.h"
#include "betting/check/redCounts.h"
#include "betting/list/BetList.h"

#include "bench/fullCast.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>

namespace {

PrizeDraw sampleDraw()
{
    PrizeDraw draw;
    draw.reds = {2, 10, 19, 22, 24, 32};
    draw.blue = 14;
    return draw;
}

void BM_MaskIntersection(benchmark::State& state)
{
    const BetList& bets = fullCast();
    std::uint64_t drawMask = 0;
    for (int red : sampleDraw().reds)
        drawMask |= std::uint64_t(1) << red;
    for (auto _ : state) {
        std::uint64_t hits = 0;
        for (const Bet& bet : bets) {
            std::uint64_t mask = 0;
            for (std::uint8_t red : bet.reds)
                mask |= std::uint64_t(1) << (red & 63);
            hits += std::popcount(mask & drawMask);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * bets.count());
}
BENCHMARK(BM_MaskIntersection)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckPrizes(benchmark::State& state)
{
    const BetList& bets = fullCast();
    const PrizeDraw draw = sampleDraw();
    for (auto _ : state) {
        PrizeCheckResult result = checkPrizes(bets, draw);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * bets.count());
}
BENCHMARK(BM_CheckPrizes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CountListReds(benchmark::State& state)
{
    const BetList& bets = fullCast();
    for (auto _ : state) {
        RedCounts counts = countListReds(bets);
        benchmark::DoNotOptimize(counts);
    }
    state.SetItemsProcessed(state.iterations() * bets.count());
}
BENCHMARK(BM_CountListReds)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
