// The filter's expression pass on the engine over 1,000,000 random packed bets, against a hand-written C++
// pass with the same expression, sub-condition ("between": a rounded result outside the range removes the
// bet) and compaction; and one call of the main evaluation entry.
// Goals: <= 0.25 us per bet for (①+②+③)%3, <= 0.5 us for (①+②+③+④+⑤+⑥)/6+⑴*0.5, each <= 100 x the
// hand-written pass; EvaluateExpression of a typical expression <= 20 us.
// BM_Text* run the same pass through the result text, as every bet did before the pass read values.
#include "betting/filter/FilterRun.h"
#include "betting/list/Bet.h"
#include "core/DrawHistory.h"
#include "core/drawText.h"
#include "schemes/expression/CompiledExpressionEvaluator.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>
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

void enginePass(benchmark::State& state, ExpressionEvaluator& evaluator, const QString& expression, FilterRange range)
{
    FilterParams params;
    params.FilterExpression = expression;
    params.ExpressionRange = range;
    ExpressionSettings settings;
    settings.on = true;
    settings.between = true;
    QuietHost host;
    std::vector<Bet> kept;
    std::vector<char> gone;
    for (auto _ : state) {
        state.PauseTiming();
        kept = bets();
        state.ResumeTiming();
        compact(kept, expressionRemovals(kept, params, settings, history(), evaluator, host), gone);
        benchmark::DoNotOptimize(kept.data());
    }
    setPerBet(state, qint64(kept.size()));
}

// The same pass written by hand: the value of each bet from the last, rounded halves to even, removed when
// it lies outside the range, then the same compaction.
template <typename F> void handPass(benchmark::State& state, FilterRange range, F value)
{
    const auto& omission = history().OmissionTable.back();
    std::vector<Bet> kept;
    std::vector<char> gone;
    std::vector<qint64> removed;
    for (auto _ : state) {
        state.PauseTiming();
        kept = bets();
        state.ResumeTiming();
        removed.clear();
        for (qint64 r = qint64(kept.size()) - 1; r >= 0; --r) {
            const double x = std::nearbyint(value(kept[size_t(r)], omission));
            if (!(x >= range.Min && x <= range.Max))
                removed.push_back(r);
        }
        compact(kept, removed, gone);
        benchmark::DoNotOptimize(kept.data());
    }
    setPerBet(state, qint64(kept.size()));
}

const QString SumMod3 = QStringLiteral("(①+②+③)%3");
const FilterRange SumMod3Range{0, 1};
const QString Average = QStringLiteral("(①+②+③+④+⑤+⑥)/6+⑴*0.5");
const FilterRange AverageRange{15, 20};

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
    handPass(state, SumMod3Range,
             [](const Bet& b, const auto&) { return double((b.reds[0] + b.reds[1] + b.reds[2]) % 3); });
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
    handPass(state, AverageRange, [](const Bet& b, const auto& omission) {
        return (b.reds[0] + b.reds[1] + b.reds[2] + b.reds[3] + b.reds[4] + b.reds[5]) / 6.0 +
               omission[size_t(DrawHistoryData::redOmissionColumn(b.reds[0]))] * 0.5;
    });
}
BENCHMARK(BM_HandAverage)->Unit(benchmark::kMillisecond);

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
