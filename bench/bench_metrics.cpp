// The per-bet measures over every red combination, and loading the whole draw history.
#include "core/DrawHistory.h"
#include "core/DrawStore.h"
#include "core/drawText.h"
#include "core/metrics.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/coreMain.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <span>
#include <vector>

namespace {

using Reds = std::array<int, 6>;
using Measure = int (*)(std::span<const int>);

// All C(33,6) = 1,107,568 ascending red combinations.
const std::vector<Reds>& allReds()
{
    // Built once, on the first call, by stepping through the combinations in ascending order; the
    // reserve matches the count, so the vector never grows.
    static const std::vector<Reds> combinations = [] {
        std::vector<Reds> result;
        result.reserve(1107568);
        Reds r{1, 2, 3, 4, 5, 6};
        for (;;) {
            result.push_back(r);
            // Finds the rightmost position that can still rise: position i tops out at 33 - 5 + i,
            // so r[5] at 33 and r[0] at 28.
            int i = 5;
            while (i >= 0 && r[i] == 33 - 5 + i)
                --i;
            // Only {28, 29, 30, 31, 32, 33} has every position at its top, so it is the last
            // combination pushed.
            if (i < 0)
                break;
            // Raising position i and refilling the tail with consecutive numbers gives the next
            // combination: {1, 2, 3, 4, 5, 33} stops at i = 4 and becomes {1, 2, 3, 4, 6, 7}.
            ++r[i];
            for (int j = i + 1; j < 6; ++j)
                r[j] = r[j - 1] + 1;
        }
        return result;
    }();
    return combinations;
}

const std::vector<DrawRecord>& realDraws()
{
    // Read once from the source tree; a failed read is only printed, and the benchmarks then run
    // on whatever the reader left in result.
    static const std::vector<DrawRecord> draws = [] {
        std::vector<DrawRecord> result;
        QString error;
        if (!readDrawTextFile(QStringLiteral(TAVRIN_SOURCE_DIR "/data/draws.txt"), result, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return result;
    }();
    return draws;
}

// Sums the measure over all 1,107,568 combinations; passing the sum to DoNotOptimize keeps the
// calls from being dropped.
void perBet(benchmark::State& state, Measure measure)
{
    const std::vector<Reds>& bets = allReds();
    for (auto _ : state) {
        long long sum = 0;
        for (const Reds& reds : bets)
            sum += measure(reds);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(bets.size()));
}

// Six ZoneOfNumber calls per bet, which is what the ZoneOfNumber_x6 row times.
int redZones(std::span<const int> reds)
{
    int sum = 0;
    for (int red : reds)
        sum += ZoneOfNumber(33, red, 3);
    return sum;
}

// One pass calling all seven measures, to set against the sum of their separate rows.
int everyMeasure(std::span<const int> reds)
{
    return ComputeAC(reds) + Dispersion(reds) + Dispersion2(reds) + GapSum(reds) + MinGap(reds) + MaxGap(reds) +
           redZones(reds);
}

BENCHMARK_CAPTURE(perBet, ComputeAC, &ComputeAC)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perBet, Dispersion, &Dispersion)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perBet, Dispersion2, &Dispersion2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perBet, GapSum, &GapSum)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perBet, MinGap, &MinGap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perBet, MaxGap, &MaxGap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perBet, ZoneOfNumber_x6, &redZones)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(perBet, all_seven, &everyMeasure)->Unit(benchmark::kMillisecond);

void skewPerBet(benchmark::State& state)
{
    // The history is built before the timed loop, so only the per-bet skew is timed.
    const DrawHistoryData history = DrawHistoryData::build(realDraws());
    // The period after the last draw, taken from field 0 of the last record.
    const int nextPeriod = history.DrawHistory.back()[0] + 1;
    const std::vector<Reds>& bets = allReds();
    for (auto _ : state) {
        long long sum = 0;
        for (const Reds& reds : bets)
            sum += SkewFromPreviousDraw(history, nextPeriod, reds);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(bets.size()));
}
BENCHMARK(skewPerBet)->Unit(benchmark::kMillisecond);

void buildHistory(benchmark::State& state)
{
    // The file is read outside the loop, so each iteration times only the build.
    const std::vector<DrawRecord>& draws = realDraws();
    for (auto _ : state) {
        DrawHistoryData history = DrawHistoryData::build(draws);
        benchmark::DoNotOptimize(history.OmissionTable.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(draws.size()));
}
BENCHMARK(buildHistory)->Unit(benchmark::kMillisecond);

void loadHistoryFromStore(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ball.db"));
    {
        DrawStore store;
        if (!store.open(path, true) || !store.storeMany(realDraws())) {
            state.SkipWithError(qPrintable(store.lastError()));
            return;
        }
    }
    // Each iteration opens the file, reads every row and builds the history: the whole cost of a
    // load.
    for (auto _ : state) {
        DrawStore store;
        std::vector<DrawRecord> draws;
        if (!store.open(path) || !store.all(draws)) {
            state.SkipWithError(qPrintable(store.lastError()));
            return;
        }
        DrawHistoryData history = DrawHistoryData::build(draws);
        benchmark::DoNotOptimize(history.OmissionTable.data());
    }
    // Counted from the draws written, not from those read back.
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(realDraws().size()));
}
BENCHMARK(loadHistoryFromStore)->Unit(benchmark::kMillisecond);

void sortRedByFrequency(benchmark::State& state)
{
    const DrawHistoryData history = DrawHistoryData::build(realDraws());
    const int nextPeriod = history.DrawHistory.back()[0] + 1;
    // Reused across iterations; a single sort is short, hence microseconds.
    std::array<int, 34> order{};
    for (auto _ : state) {
        SortRedByFrequency(history, nextPeriod, -1, order);
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(sortRedByFrequency)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runCoreBenchmarks(argc, argv);
}
