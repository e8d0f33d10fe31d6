// The filter's expression pass on the engine over 1,000,000 packed bets, against a hand-written C++ pass with
// the same expression, sub-condition (result between 0 and 1) and compaction; and one call of the main
// evaluation entry.
// Goals: <= 0.25 us per bet for (①+②+③)%3, <= 0.5 us for (①+②+③+④+⑤+⑥)/6+⑴*0.5, each <= 100 x the
// hand-written pass; EvaluateExpression of a typical expression <= 20 us.
#include "betting/Bet.h"
#include "schemes/CompiledExpressionEvaluator.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>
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

const QString& twoDigits(int n)
{
    static const std::vector<QString> texts = [] {
        std::vector<QString> out;
        for (int i = 0; i < 100; ++i)
            out.push_back(QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')));
        return out;
    }();
    return texts[size_t(n)];
}

void enginePass(benchmark::State& state, const QString& expression)
{
    const std::vector<Bet>& list = bets();
    CompiledExpressionEvaluator evaluator;
    evaluator.setExpression(expression);
    std::vector<Bet> kept;
    kept.reserve(list.size());
    for (auto _ : state) {
        kept.clear();
        ExpressionTokens tokens;
        tokens.nextPeriod = 2026001;
        for (const Bet& b : list) {
            for (int k = 0; k < 6; ++k)
                tokens.reds[size_t(k)] = twoDigits(b.reds[size_t(k)]);
            tokens.blue = twoDigits(b.blue);
            tokens.redOmission = {3, 0, 7, 1, 12, 4};
            const QString text = evaluator.evaluate(tokens);
            bool ok = false;
            const double value = text.toDouble(&ok);
            if (!ok || !(value >= 0 && value <= 1))
                kept.push_back(b);
        }
        benchmark::DoNotOptimize(kept.data());
    }
    state.counters["ns_per_bet"] =
        benchmark::Counter(double(list.size()) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

template <typename F> void handPass(benchmark::State& state, F value)
{
    const std::vector<Bet>& list = bets();
    std::vector<Bet> kept;
    kept.reserve(list.size());
    for (auto _ : state) {
        kept.clear();
        for (const Bet& b : list) {
            const double v = value(b);
            if (!(v >= 0 && v <= 1))
                kept.push_back(b);
        }
        benchmark::DoNotOptimize(kept.data());
    }
    state.counters["ns_per_bet"] =
        benchmark::Counter(double(list.size()) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_EngineSumMod3(benchmark::State& state)
{
    enginePass(state, QStringLiteral("(①+②+③)%3"));
}
BENCHMARK(BM_EngineSumMod3)->Unit(benchmark::kMillisecond);

void BM_HandSumMod3(benchmark::State& state)
{
    handPass(state, [](const Bet& b) { return double((b.reds[0] + b.reds[1] + b.reds[2]) % 3); });
}
BENCHMARK(BM_HandSumMod3)->Unit(benchmark::kMillisecond);

void BM_EngineAverage(benchmark::State& state)
{
    enginePass(state, QStringLiteral("(①+②+③+④+⑤+⑥)/6+⑴*0.5"));
}
BENCHMARK(BM_EngineAverage)->Unit(benchmark::kMillisecond);

void BM_HandAverage(benchmark::State& state)
{
    handPass(state, [](const Bet& b) {
        return (b.reds[0] + b.reds[1] + b.reds[2] + b.reds[3] + b.reds[4] + b.reds[5]) / 6.0 + 3 * 0.5;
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
