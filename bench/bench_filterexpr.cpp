// The filter's expression pass on the engine over 1,000,000 random packed bets, against a hand-written C++
// pass with the same expression, sub-condition ("between": a rounded result outside the range removes the
// bet) and compaction; and one call of the main evaluation entry.
// Goals: <= 0.25 us per bet for (①+②+③)%3, <= 0.5 us for (①+②+③+④+⑤+⑥)/6+⑴*0.5, each <= 100 x the
// hand-written pass; EvaluateExpression of a typical expression <= 20 us.
// BM_Text* run the same pass through the result text, as every bet did before the pass read values.
// BM_Ratio* time the engine's pass and the hand-written one in the same iteration (ratio = engine / hand, goal
// <= 8 x for (①+②+③)%3) and count the engine pass's heap allocations per bet (goal 0 once it is under way).
#include "bench/countingNew.h"
#include "bench/spread.h"
#include "betting/filter/FilterRun.h"
#include "betting/list/Bet.h"
#include "core/DrawHistory.h"
#include "core/drawText.h"
#include "schemes/expression/CompiledExpressionEvaluator.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int BetCount = 1000000;

const std::vector<Bet>& bets()
{
    static const std::vector<Bet> list = [] {
        std::vector<Bet> out(BetCount);
        QRandomGenerator random(7);
        for (Bet& b : out) {
            for (auto& r : b.reds)
                r = std::uint8_t(random.bounded(1, 34));
            b.blue = std::uint8_t(random.bounded(1, 17));
        }
        return out;
    }();
    return list;
}

const DrawHistoryData& history()
{
    static const DrawHistoryData data = [] {
        std::vector<DrawRecord> draws;
        QString error;
        if (!readDrawTextFile(QStringLiteral(TAVRIN_SOURCE_DIR "/data/draws.txt"), draws, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return DrawHistoryData::build(draws);
    }();
    return data;
}

class QuietHost : public FilterRunHost
{
public:
    void showStatus(const QString&) override {}
    void showTimeOut(const FilterMessage&) override {}
    void showExpressionError(const FilterMessage&) override {}
};

// Reads every result through its text.
class TextEvaluator : public ExpressionEvaluator
{
public:
    void setExpression(const QString& expression) override { m_engine.setExpression(expression); }
    QString evaluate(const ExpressionTokens& tokens) override { return m_engine.evaluate(tokens); }

private:
    CompiledExpressionEvaluator m_engine;
};

// What runFilter does with the pass's removals: the kept bets close up in order.
void compact(std::vector<Bet>& kept, const std::vector<qint64>& removed, std::vector<char>& gone)
{
    gone.assign(kept.size(), 0);
    for (qint64 r : removed)
        gone[size_t(r)] = 1;
    size_t w = 0;
    for (size_t r = 0; r < kept.size(); ++r)
        if (!gone[r])
            kept[w++] = kept[r];
    kept.resize(w);
}

void setPerBet(benchmark::State& state, qint64 kept)
{
    state.counters["ns_per_bet"] =
        benchmark::Counter(double(BetCount) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["kept"] = double(kept);
}

// One pass of the engine over kept, with the compaction.
class EnginePass
{
public:
    EnginePass(const QString& expression, FilterRange range)
    {
        m_params.FilterExpression = expression;
        m_params.ExpressionRange = range;
        m_settings.on = true;
        m_settings.between = true;
    }
    void run(std::vector<Bet>& kept, ExpressionEvaluator& evaluator)
    {
        compact(kept, expressionRemovals(kept, m_params, m_settings, history(), evaluator, m_host), m_gone);
        benchmark::DoNotOptimize(kept.data());
    }

private:
    FilterParams m_params;
    ExpressionSettings m_settings;
    QuietHost m_host;
    std::vector<char> m_gone;
};

void enginePass(benchmark::State& state, ExpressionEvaluator& evaluator, const QString& expression, FilterRange range)
{
    EnginePass pass(expression, range);
    std::vector<Bet> kept;
    for (auto _ : state) {
        state.PauseTiming();
        kept = bets();
        state.ResumeTiming();
        pass.run(kept, evaluator);
    }
    setPerBet(state, qint64(kept.size()));
}

// The same pass written by hand: the value of each bet from the last, rounded halves to even, removed when
// it lies outside the range, then the same compaction.
template <typename F> class HandPass
{
public:
    HandPass(FilterRange range, F value) : m_range(range), m_value(value) {}
    void run(std::vector<Bet>& kept)
    {
        const auto& omission = history().OmissionTable.back();
        m_removed.clear();
        for (qint64 r = qint64(kept.size()) - 1; r >= 0; --r) {
            const double x = std::nearbyint(m_value(kept[size_t(r)], omission));
            if (!(x >= m_range.Min && x <= m_range.Max))
                m_removed.push_back(r);
        }
        compact(kept, m_removed, m_gone);
        benchmark::DoNotOptimize(kept.data());
    }

private:
    FilterRange m_range;
    F m_value;
    std::vector<char> m_gone;
    std::vector<qint64> m_removed;
};

template <typename F> void handPass(benchmark::State& state, FilterRange range, F value)
{
    HandPass pass(range, value);
    std::vector<Bet> kept;
    for (auto _ : state) {
        state.PauseTiming();
        kept = bets();
        state.ResumeTiming();
        pass.run(kept);
    }
    setPerBet(state, qint64(kept.size()));
}

double secondsOf(const auto& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The engine's pass timed against the hand-written one in the same iteration; the engine's time is the
// iteration's. The first pass of an evaluator makes its literals: the allocations count from the second.
template <typename F> void ratioPass(benchmark::State& state, const QString& expression, FilterRange range, F value)
{
    CompiledExpressionEvaluator evaluator;
    EnginePass engine(expression, range);
    HandPass hand(range, value);
    std::vector<Bet> kept = bets();
    engine.run(kept, evaluator);
    double ratio = 0;
    double handSeconds = 0;
    long allocated = 0;
    for (auto _ : state) {
        kept = bets();
        handSeconds = secondsOf([&] { hand.run(kept); });
        const qint64 handKept = qint64(kept.size());
        kept = bets();
        const long before = allocations.load();
        const double engineSeconds = secondsOf([&] { engine.run(kept, evaluator); });
        allocated = allocations.load() - before;
        if (qint64(kept.size()) != handKept)
            state.SkipWithError("the engine kept other bets than the hand-written pass");
        state.SetIterationTime(engineSeconds);
        ratio = engineSeconds / handSeconds;
    }
    state.counters["hand_ns_per_bet"] = handSeconds * 1e9 / BetCount;
    state.counters["ratio"] = ratio;
    state.counters["allocations_per_bet"] = double(allocated) / BetCount;
}

const QString SumMod3 = QStringLiteral("(①+②+③)%3");
const FilterRange SumMod3Range{0, 1};
const QString Average = QStringLiteral("(①+②+③+④+⑤+⑥)/6+⑴*0.5");
const FilterRange AverageRange{15, 20};
const auto SumMod3Hand = [](const Bet& b, const auto&) { return double((b.reds[0] + b.reds[1] + b.reds[2]) % 3); };
const auto AverageHand = [](const Bet& b, const auto& omission) {
    return (b.reds[0] + b.reds[1] + b.reds[2] + b.reds[3] + b.reds[4] + b.reds[5]) / 6.0 +
           omission[size_t(DrawHistoryData::redOmissionColumn(b.reds[0]))] * 0.5;
};

void BM_EngineSumMod3(benchmark::State& state)
{
    CompiledExpressionEvaluator evaluator;
    enginePass(state, evaluator, SumMod3, SumMod3Range);
}
BENCHMARK(BM_EngineSumMod3)->Unit(benchmark::kMillisecond);

void BM_TextSumMod3(benchmark::State& state)
{
    TextEvaluator evaluator;
    enginePass(state, evaluator, SumMod3, SumMod3Range);
}
BENCHMARK(BM_TextSumMod3)->Unit(benchmark::kMillisecond);

void BM_HandSumMod3(benchmark::State& state)
{
    handPass(state, SumMod3Range, SumMod3Hand);
}
BENCHMARK(BM_HandSumMod3)->Unit(benchmark::kMillisecond);

void BM_EngineAverage(benchmark::State& state)
{
    CompiledExpressionEvaluator evaluator;
    enginePass(state, evaluator, Average, AverageRange);
}
BENCHMARK(BM_EngineAverage)->Unit(benchmark::kMillisecond);

void BM_TextAverage(benchmark::State& state)
{
    TextEvaluator evaluator;
    enginePass(state, evaluator, Average, AverageRange);
}
BENCHMARK(BM_TextAverage)->Unit(benchmark::kMillisecond);

void BM_HandAverage(benchmark::State& state)
{
    handPass(state, AverageRange, AverageHand);
}
BENCHMARK(BM_HandAverage)->Unit(benchmark::kMillisecond);

void BM_RatioSumMod3(benchmark::State& state)
{
    ratioPass(state, SumMod3, SumMod3Range, SumMod3Hand);
}
BENCHMARK(BM_RatioSumMod3)->Apply([](benchmark::internal::Benchmark* b) {
    withSpread(b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5), 9);
});

void BM_RatioAverage(benchmark::State& state)
{
    ratioPass(state, Average, AverageRange, AverageHand);
}
BENCHMARK(BM_RatioAverage)->Apply([](benchmark::internal::Benchmark* b) {
    withSpread(b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5), 9);
});

void BM_EvaluateExpression(benchmark::State& state)
{
    expr::MainEvaluator evaluator;
    const QString text = QStringLiteral(" 05 + 12 + 23  mod 3 + ABS( 4 - 9 ) / 2");
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator.EvaluateExpression(text));
    state.counters["goal_us"] = 20;
}
BENCHMARK(BM_EvaluateExpression)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
