// The batch number-group filter over a full cast, C(33,6) × 16 = 17,721,088 bets, 20 conditions, tolerant.
//
// Goals: marking within 1.25 × a hand-written loop (per bet and condition: the reds in the group, one count-set
// test) on 1 thread and within 0.65 × that loop on 2 threads, both measured in the same run; the rebuild from
// the marks within 0.15 s; at most 10 bytes a bet of extra peak memory (marks, kept and removed bets).
#include "schemes/batch/batchFilter.h"

#include "bench/batchConditions.h"
#include "bench/fullCast.h"
#include "bench/spread.h"
#include "betting/filter/FilterRun.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <thread>

namespace {

// Seven repetitions, reported as min, median and max.
void sevenRepetitions(benchmark::internal::Benchmark* bench)
{
    withSpread(bench, 7);
}

const BatchMarking Tolerant{true, batchMarkCap(3)};

// The reference: the plainest loop over the packed bets that does the same work.
void BM_HandLoop(benchmark::State& state)
{
    const BetList& bets = fullCast();
    const BatchChecks checks(twentyConditions());
    std::vector<std::uint16_t> marks(std::size_t(bets.count()));
    for (auto _ : state) {
        const Bet* b = bets.begin();
        for (qint64 i = 0; i < bets.count(); ++i) {
            int failed = 0;
            for (const BatchCheck& c : checks.checks()) {
                int n = 0;
                for (std::uint8_t red : b[i].reds)
                    n += int((c.group >> red) & 1);
                failed += !((c.counts >> n) & 1);
            }
            marks[std::size_t(i)] = std::uint16_t(failed);
        }
        benchmark::DoNotOptimize(marks.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HandLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(sevenRepetitions);

void BM_Marking(benchmark::State& state)
{
    const BetList& bets = fullCast();
    const BatchChecks checks(twentyConditions());
    const int threads = int(state.range(0));
    std::vector<std::uint16_t> marks(std::size_t(bets.count()));
    for (auto _ : state) {
        std::fill(marks.begin(), marks.end(), 0);
        std::vector<std::thread> workers;
        const qint64 slice = bets.count() / threads;
        for (int t = 0; t < threads; ++t) {
            const qint64 first = slice * t;
            const qint64 last = t == threads - 1 ? bets.count() : first + slice;
            workers.emplace_back([&, first, last] {
                checks.markRange(bets.begin(), marks.data(), first, last, Tolerant);
            });
        }
        for (auto& w : workers)
            w.join();
        benchmark::DoNotOptimize(marks.data());
    }
}
BENCHMARK(BM_Marking)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(sevenRepetitions);

void BM_Rebuild(benchmark::State& state)
{
    const BetList& bets = fullCast();
    const BatchChecks checks(twentyConditions());
    std::vector<std::uint16_t> reference(std::size_t(bets.count()));
    checks.markRange(bets.begin(), reference.data(), 0, bets.count(), Tolerant);
    qint64 kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::uint16_t> marks = reference;
        state.ResumeTiming();
        BatchSplit split = splitByMarks(bets.begin(), marks, Tolerant, 0, 3, int(state.range(0)));
        kept = qint64(split.kept.size());
        benchmark::DoNotOptimize(split.kept.data());
    }
    state.counters["kept"] = double(kept);
}
// On one thread, and on as many as a run over the full cast has workers.
BENCHMARK(BM_Rebuild)
    ->Arg(1)
    ->Arg(filterWorkerCount(FullCast))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(sevenRepetitions);

// A reference for the rebuild: the list copied into a fresh block the plain way, the least any rebuild that
// writes every bet once pays for its new memory.
void BM_PlainCopy(benchmark::State& state)
{
    const BetList& bets = fullCast();
    for (auto _ : state) {
        std::vector<Bet> copy(bets.begin(), bets.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(sevenRepetitions);

// A line "Key:   N kB" of /proc/self/status, in bytes; -1 when there is none.
qint64 statusBytes(const char* key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// The extra peak of a run's memory: marks, marking, the split into kept and removed bets, the marks freed on
// the way. The peak is reset before each run (Linux: 5 to clear_refs), so it is the run's own.
void BM_RunPeak(benchmark::State& state)
{
    const BetList& bets = fullCast();
    const BatchChecks checks(twentyConditions());
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) {
            state.SkipWithError("the peak memory cannot be reset here");
            break;
        }
        reset.close();
        const qint64 before = statusBytes("VmRSS:");
        state.ResumeTiming();
        std::vector<std::uint16_t> marks = batchStartMarks(bets.count(), Tolerant);
        checks.markRange(bets.begin(), marks.data(), 0, bets.count(), Tolerant);
        BatchSplit split = splitByMarks(bets.begin(), marks, Tolerant, 0, 3, filterWorkerCount(bets.count()));
        benchmark::DoNotOptimize(split.kept.data());
        state.PauseTiming();
        worst = std::max(worst, double(statusBytes("VmHWM:") - before) / double(bets.count()));
        state.ResumeTiming();
    }
    state.counters["peak_bytes_per_bet"] = worst;
}
BENCHMARK(BM_RunPeak)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
