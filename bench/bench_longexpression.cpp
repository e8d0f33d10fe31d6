// A text far longer than the expression file keeps, 12.8 MB (IF 0 THEN BEGIN X := 1; … END; RESULT := 1, 1.6
// million statements), as the expression of the number-analysis group 表达式分析 (ComputeExpressionGroup) and of
// the linkage tab's 表达式 column (visitExpressionCells, its rows kept as the page keeps them) over the real
// history, under the window's 30 s budget. Its compile passes the memory one evaluation may hold, which ends
// either computation at once. Counters: seconds until it came back; peak_rss_mb, how far the process's peak
// resident memory rose over the run (the peak is reset through /proc/self/clear_refs before it); longest_gap_ms,
// the longest time between two breaths of the budget (the points where the window lets its messages run; the
// start and the end count as breaths); stopped, 1 when it came back without its cells; refused, 1 when the
// refused compile ended it (not the budget). Goals: stopped and refused within 3 s, peak_rss_mb <= 300,
// longest_gap_ms <= 500. Each went on for every draw before, with the whole substituted text kept in every row,
// until the budget ended it: 30.5-32 s, 5.2-8.8 GB, gaps of 2.1-2.8 s. Now each ends refused with its one gap,
// the engine's compile up to the refusal: 0.35-0.49 s and 48-50 MB as the first text of that size in a process
// (in a virtual machine where 128 MB of fresh memory take 0.5 s to touch), 0.20-0.29 s and 13 MB after another.
// Most of that gap is copying and first touching the text, which the compile now does as few times as it can.
#include "analysis/groups/expressionGroup.h"
#include "analysis/linkage/linkageGroups.h"
#include "analysis/linkage/linkageSearch.h"
#include "bench/realHistory.h"
#include "bench/procStatus.h"
#include "core/EvaluationBudget.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using Clock = std::chrono::steady_clock;

const QString& longText()
{
    static const QString text = [] {
        QString t;
        t.reserve(16 + 8 * 1600000 + 17);
        t += QStringLiteral("IF 0 THEN BEGIN ");
        const QString statement = QStringLiteral("X := 1; ");
        for (int k = 0; k < 1600000; ++k)
            t += statement;
        t += QStringLiteral("END; RESULT := 1");
        return t;
    }();
    return text;
}

// The process's peak resident memory starts again from what it holds now.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

struct Breaths
{
    Clock::time_point last = Clock::now();
    Clock::duration longest{};
    void breathe()
    {
        const Clock::time_point t = Clock::now();
        longest = std::max(longest, t - last);
        last = t;
    }
};

enum class Ended { Finished, Stopped, Refused };

// Runs compute once under the window's budget and sets the counters.
template <typename Compute> void measure(benchmark::State& state, Compute compute)
{
    (void)longText();
    (void)realHistory();
    Ended ended = Ended::Finished;
    double seconds = 0;
    double peakMb = 0;
    double longestGapMs = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = statusKb("VmRSS");
        EvaluationBudget budget(EvaluationBudget::PassTime);
        Breaths breaths;
        const Clock::time_point start = breaths.last;
        budget.setBreath([&breaths] { breaths.breathe(); });
        ended = compute(budget);
        breaths.breathe();
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        peakMb = double(statusKb("VmHWM") - before) / 1024.0;
        longestGapMs = std::chrono::duration<double, std::milli>(breaths.longest).count();
    }
    state.counters["seconds"] = seconds;
    state.counters["peak_rss_mb"] = peakMb;
    state.counters["longest_gap_ms"] = longestGapMs;
    state.counters["stopped"] = ended != Ended::Finished ? 1 : 0;
    state.counters["refused"] = ended == Ended::Refused ? 1 : 0;
}

void BM_AnalysisGroup(benchmark::State& state)
{
    AnalysisParameters parameters;
    parameters.expression = longText();
    parameters.expressionName = QStringLiteral("长");
    const DrawHistoryData& history = realHistory();
    measure(state, [&](EvaluationBudget& budget) {
        AnalysisRange range = MakeAnalysisRange(history, 0, history.count() - 1, parameters);
        range.budget = &budget;
        const AnalysisGroupResult result = ComputeExpressionGroup(range);
        return result.refused ? Ended::Refused : result.stopped ? Ended::Stopped : Ended::Finished;
    });
}
BENCHMARK(BM_AnalysisGroup)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LinkageColumn(benchmark::State& state)
{
    using namespace LinkageGroups;
    const DrawHistoryData& history = realHistory();
    std::vector<std::optional<NextDraw>> listed;
    for (const QStringList& cells : Linkage::Rows(history, Linkage::Search(history, Linkage::Query(), {}).matches))
        listed.push_back(nextDrawOf(cells));
    measure(state, [&](EvaluationBudget& budget) {
        const auto evaluator = MakeCompiledGroupEvaluator();
        std::vector<std::array<QString, 3>> rows(listed.size());
        switch (visitExpressionCells(
            history, listed, longText(), *evaluator,
            [&rows](std::size_t r, const std::array<QString, 3>& texts) { rows[r] = texts; }, &budget)) {
        case ExpressionRun::Finished:
            return Ended::Finished;
        case ExpressionRun::TimedOut:
            return Ended::Stopped;
        case ExpressionRun::Refused:
            break;
        }
        return Ended::Refused;
    });
}
BENCHMARK(BM_LinkageColumn)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
