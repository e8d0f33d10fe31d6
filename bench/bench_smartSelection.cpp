// Smart selection over the real history.
//
// Goals: ranking the draw after the latest (a = D, reds and blues from scratch) within 1 ms; the back-test's
// scoring (the eight workers over the four shares, the process held to 2 cores) within 30 ms and within 1/20 of
// scoring every index from scratch on one thread, which runs in the same benchmark as its reference; a click on
// 验证 to "验证完成!" in the window, offscreen, within 0.2 s. Each is run ten times; the min, median and max
// are reported.
#include "bench/widgetBench.h"
#include "core/MainState.h"
#include "core/drawText.h"
#include "stats/TautoSelectThread.h"
#include "stats/smartBacktest.h"
#include "stats/ui/auto.h"

#include <QEventLoop>
#include <QPushButton>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

std::shared_ptr<const DrawHistoryData> realHistory()
{
    static const std::shared_ptr<const DrawHistoryData> history = [] {
        std::vector<DrawRecord> draws;
        QString error;
        if (!readDrawTextFile(QStringLiteral(TAVRIN_SOURCE_DIR "/data/draws.txt"), draws, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return std::make_shared<const DrawHistoryData>(DrawHistoryData::build(draws));
    }();
    return history;
}

template <typename B> B* withSpread(B* bench)
{
    return bench->Unit(benchmark::kMillisecond)
        ->Repetitions(10)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

// Holds this thread, and the threads it starts, to the first two processors it may use.
class TwoCores
{
public:
    TwoCores()
    {
        sched_getaffinity(0, sizeof(m_old), &m_old);
        cpu_set_t two;
        CPU_ZERO(&two);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
            if (CPU_ISSET(cpu, &m_old)) {
                CPU_SET(cpu, &two);
                ++taken;
            }
        }
        sched_setaffinity(0, sizeof(two), &two);
    }
    ~TwoCores() { sched_setaffinity(0, sizeof(m_old), &m_old); }

private:
    cpu_set_t m_old;
};

void scoreNextDraw(benchmark::State& state)
{
    const auto history = realHistory();
    const int D = history->count();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scoreRed(*history, D));
        benchmark::DoNotOptimize(scoreBlue(*history, D));
    }
}

// The reference: every index scored from scratch, one thread.
void scratchEveryIndex(benchmark::State& state)
{
    const auto history = realHistory();
    const int D = history->count();
    for (auto _ : state) {
        for (int a = 0; a <= D; ++a) {
            benchmark::DoNotOptimize(scoreRed(*history, a));
            benchmark::DoNotOptimize(scoreBlue(*history, a));
        }
    }
}

void backtestScoringTwoCores(benchmark::State& state)
{
    const auto history = realHistory();
    const int D = history->count();
    const TwoCores twoCores;
    for (auto _ : state) {
        auto run = std::make_shared<SmartSelectionRun>(history, D + 1);
        std::vector<std::unique_ptr<QThread>> workers;
        for (const DrawShare& share : backtestShares(D)) {
            workers.push_back(std::make_unique<TautoSelectRed>(run, share.first, share.last));
            workers.push_back(std::make_unique<TautoSelectBlue>(run, share.first, share.last));
        }
        for (auto& worker : workers)
            worker->start();
        for (auto& worker : workers)
            worker->wait();
        benchmark::DoNotOptimize(run->endedWorkers());
    }
}

void clickToBacktestDone(benchmark::State& state)
{
    MainState shared;
    shared.setHistory(realHistory());
    SilentDialogs dialogs;
    TautoFrm frm(nullptr, shared, dialogs);
    frm.show();
    QEventLoop loop;
    QObject::connect(&frm, &TautoFrm::selectionFinished, &loop, &QEventLoop::quit);
    QObject::connect(&frm, &TautoFrm::backtestFinished, &loop, &QEventLoop::quit);
    if (frm.isRunning())
        loop.exec();
    auto* button = frm.findChild<QPushButton*>(QStringLiteral("Btn_1"));
    for (auto _ : state) {
        button->click();
        loop.exec();
    }
}

BENCHMARK(scoreNextDraw)->Apply([](benchmark::internal::Benchmark* b) { withSpread(b); });
BENCHMARK(scratchEveryIndex)->Apply([](benchmark::internal::Benchmark* b) { withSpread(b)->Iterations(1); });
BENCHMARK(backtestScoringTwoCores)->Apply([](benchmark::internal::Benchmark* b) { withSpread(b)->UseRealTime(); });
BENCHMARK(clickToBacktestDone)->Apply([](benchmark::internal::Benchmark* b) {
    withSpread(b)->UseRealTime()->Iterations(3);
});

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
