// The reports over the real history, each against its reference in the same run:
// - the linkage report of the search that lists every draw, against that search as the linkage tab runs it (the
//   search and the rows it lists); goal: <= 0.5 x the search;
// - the next-term report over all draws for the latest draw's seven numbers, against seven bare follower counts
//   over the same range; goals: <= 2 ms and <= 1.5 x the counts.
// Run with --benchmark_repetitions=N: each run reports min, median and max of its repetitions.
#include "analysis/linkageReport.h"
#include "analysis/linkageSearch.h"
#include "stats/nextTermCounts.h"
#include "stats/nextTermReport.h"
#include "bench/realHistory.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

double minimum(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

double maximum(const std::vector<double>& v)
{
    return *std::max_element(v.begin(), v.end());
}

void withRange(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", minimum)->ComputeStatistics("max", maximum);
}

struct AllSearch
{
    Linkage::Query query;
    std::vector<QStringList> rows;
};

const AllSearch& allSearch()
{
    static const AllSearch s = [] {
        AllSearch a;
        a.rows = Linkage::Rows(realHistory(), Linkage::Search(realHistory(), a.query, {}).matches);
        return a;
    }();
    return s;
}

void BM_LinkageSearchAll(benchmark::State& state)
{
    const Linkage::Query query;
    for (auto _ : state) {
        const Linkage::Result result = Linkage::Search(realHistory(), query, {});
        benchmark::DoNotOptimize(Linkage::Rows(realHistory(), result.matches));
    }
}
BENCHMARK(BM_LinkageSearchAll)->Apply(withRange);

void BM_LinkageReportAll(benchmark::State& state)
{
    const AllSearch& s = allSearch();
    if (s.rows.size() != realHistory().DrawHistory.size())
        state.SkipWithError("the search did not list every draw");
    for (auto _ : state)
        benchmark::DoNotOptimize(LinkageReport::html(s.query, s.rows));
}
BENCHMARK(BM_LinkageReportAll)->Apply(withRange);

std::array<int, 7> latestNumbers()
{
    const DrawRecord& d = realHistory().DrawHistory.back();
    return {d[1], d[2], d[3], d[4], d[5], d[6], d[7]};
}

void BM_NextTermSevenCounts(benchmark::State& state)
{
    const std::vector<DrawRecord>& draws = realHistory().DrawHistory;
    const std::array<int, 7> numbers = latestNumbers();
    const int end = int(draws.size()) - 1;
    for (auto _ : state) {
        for (int p = 0; p < 7; ++p)
            benchmark::DoNotOptimize(countFollowers(draws, numbers[std::size_t(p)], p < 6 ? RedKind : BlueKind, 0, end));
    }
}
BENCHMARK(BM_NextTermSevenCounts)->Apply(withRange);

void BM_NextTermReportAll(benchmark::State& state)
{
    const std::vector<DrawRecord>& draws = realHistory().DrawHistory;
    const int end = int(draws.size()) - 1;
    const int start = firstIndexAtOrAfter(draws, NextTermAllStartPeriod);
    for (auto _ : state)
        benchmark::DoNotOptimize(nextTermReport(draws, latestNumbers(), end, start));
}
BENCHMARK(BM_NextTermReportAll)->Apply(withRange);

} // namespace

BENCHMARK_MAIN();
