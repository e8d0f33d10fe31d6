// Casting and the wheel shrink at full size.
//
// Goals: the cast of 33 reds and 16 blues (17,721,088 bets) within 0.3 s with a peak of at most 150 MB; the
// 33-red shrink cast within 0.5 s for 保5 and 0.15 s for 保4 on one thread, against a plain greedy that keeps
// each kept bet as a bit mask and compares with every one (BM_PlainGreedyCast, same run); the 中6保5 shrink
// of the full 17,721,088-bet list within 2 s. Every shrink is checked against the one-by-one pass.
// BM_CastFullShown is the cast as the window runs it, with its status texts through the 50 ms throttle; the
// cast without them (BM_CastFull) is its reference in the same run.
#include "betting/cast/casting.h"
#include "betting/shrink/wheelShrink.h"
#include "platform/ProgressThrottle.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>

namespace {

CastPicks fullPicks(int blues)
{
    CastPicks picks;
    for (int n = 1; n <= 33; ++n)
        picks.reds.push_back(n);
    for (int n = 1; n <= blues; ++n)
        picks.blues.push_back(n);
    return picks;
}

qint64 statusValue(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, length, key) == 0)
            return std::stoll(line.substr(length + 1)) * 1024;
    return -1;
}
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The reference: every kept bet as a bit mask of its reds, each candidate compared with all of them.
std::vector<std::uint8_t> plainGreedy(const std::vector<Bet>& bets, int M)
{
    const qint64 n = qint64(bets.size());
    std::vector<std::uint8_t> keep(bets.size(), 0);
    std::vector<std::uint64_t> kept;
    for (qint64 step = 0; step < n; ++step) {
        const qint64 i = shrinkExaminedIndex(n, step);
        std::uint64_t mask = 0;
        for (auto r : bets[std::size_t(i)].reds)
            mask |= std::uint64_t(1) << r;
        bool covered = false;
        for (std::uint64_t k : kept) {
            if (std::popcount(k & mask) >= M) {
                covered = true;
                break;
            }
        }
        if (!covered) {
            keep[std::size_t(i)] = 1;
            kept.push_back(mask);
        }
    }
    return keep;
}

const std::vector<Bet>& redParts33()
{
    static const std::vector<Bet> parts = combineReds(fullPicks(1).reds);
    return parts;
}

const std::vector<std::uint8_t>& oneByOne(int M)
{
    static const std::vector<std::uint8_t> four = shrinkKeepFlags(redParts33().data(), qint64(redParts33().size()), 4);
    static const std::vector<std::uint8_t> five = shrinkKeepFlags(redParts33().data(), qint64(redParts33().size()), 5);
    return M == 4 ? four : five;
}

void BM_CastFull(benchmark::State& state)
{
    const CastPicks picks = fullPicks(16);
    const bool shown = state.range(0) != 0;
    double peak = 0;
    qint64 count = 0;
    int texts = 0;
    for (auto _ : state) {
        const qint64 before = statusValue("VmRSS");
        resetPeak();
        ProgressThrottle throttle([&texts](const QString& text) { texts += text.isEmpty() ? 0 : 1; });
        CastOutcome outcome = shown ? castFull(picks, std::ref(throttle)) : castFull(picks);
        peak = std::max(peak, double(statusValue("VmHWM") - before) / 1e6);
        count = outcome.betList.count();
        state.PauseTiming();
        outcome = {};
        state.ResumeTiming();
    }
    if (count != 17721088 || (shown && texts == 0))
        state.SkipWithError("wrong count");
    state.counters["bets"] = double(count);
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_CastFull)->Name("BM_CastFull")->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CastFull)->Name("BM_CastFullShown")->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShrinkCast(benchmark::State& state)
{
    const int M = int(state.range(0));
    const CastPicks picks = fullPicks(1);
    qint64 kept = 0;
    for (auto _ : state) {
        CastOutcome outcome = castShrunk(picks, M, 1);
        kept = outcome.betList.count();
    }
    const auto& reference = oneByOne(M);
    if (kept != std::count(reference.begin(), reference.end(), std::uint8_t(1)))
        state.SkipWithError("differs from the one-by-one pass");
    state.counters["kept"] = double(kept);
}
BENCHMARK(BM_ShrinkCast)->Arg(5)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainGreedyCast(benchmark::State& state)
{
    const int M = int(state.range(0));
    std::vector<std::uint8_t> keep;
    for (auto _ : state)
        keep = plainGreedy(redParts33(), M);
    if (keep != oneByOne(M))
        state.SkipWithError("differs from the one-by-one pass");
    state.counters["kept"] = double(std::count(keep.begin(), keep.end(), std::uint8_t(1)));
}
BENCHMARK(BM_PlainGreedyCast)->Arg(5)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 中6保5 of the full cast as a list, one thread and one per core.
void BM_ShrinkFullList(benchmark::State& state)
{
    static const BetList list = castFull(fullPicks(16)).betList;
    static const std::vector<std::uint8_t> sequential = shrinkKeepFlags(list.begin(), list.count(), 5, 1);
    const int threads = int(state.range(0));
    std::vector<std::uint8_t> keep;
    for (auto _ : state)
        keep = shrinkKeepFlags(list.begin(), list.count(), 5, threads);
    if (keep != sequential)
        state.SkipWithError("differs from the one-by-one pass");
    state.counters["kept"] = double(std::count(keep.begin(), keep.end(), std::uint8_t(1)));
}
BENCHMARK(BM_ShrinkFullList)->Arg(1)->Arg(4)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole list command: the kept list in its order and the removed bets for the undo point.
void BM_ShrinkBetList(benchmark::State& state)
{
    static const BetList list = castFull(fullPicks(16)).betList;
    qint64 removed = 0;
    for (auto _ : state)
        removed = shrinkBetList(list, 5, 1).RemovedBets.count();
    state.counters["removed"] = double(removed);
}
BENCHMARK(BM_ShrinkBetList)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
