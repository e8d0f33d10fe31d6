// Smart selection over the real history.
//
// Goals: ranking the draw after the latest (a = D, reds and blues from scratch) within 1 ms; the back-test's
// scoring (the eight workers over the four shares, the process held to 2 cores) within 30 ms and within the time
// of the plain way to the same results, timed in the same iteration: one thread walking every index in turn with
// one red and one blue range scorer into plain arrays (vs_plain_pass); a click on 验证 to "验证完成!" in the
// window, offscreen, within 0.2 s. Each is run ten times; the min, median and max are reported.
// cpu_vs_plain_pass compares the processor time of the two (every thread of the back-test): on a machine whose
// cores are busy with other work the threads gain little time over one, and this shows the work alone.
#include "bench/widgetBench.h"
#include "core/MainState.h"
#include "core/drawText.h"
#include "stats/smart/TautoSelectThread.h"
#include "stats/smart/smartBacktest.h"
#include "stats/ui/auto.h"

#include <QEventLoop>
#include <QPushButton>

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <chrono>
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

// The processor time of the whole process, every thread, in seconds.
double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void scoreNextDraw(benchmark::State& state)
{
    const auto history = realHistory();
    const int D = history->count();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scoreRed(*history, D));
        benchmark::DoNotOptimize(scoreBlue(*history, D));
    }
}

// The reference: the indexes 0 … D in turn on this thread, each colour's tallies carried from one to the next.
void plainPass(const DrawHistoryData& history, std::vector<RedScoreRec>& reds, std::vector<BlueScoreRec>& blues)
{
    RedRangeScorer red(history, 0);
    BlueRangeScorer blue(history, 0);
    for (int a = 0; a < int(reds.size()); ++a) {
        red.ScoreDraw(a, reds[std::size_t(a)]);
        blue.ScoreDraw(a, blues[std::size_t(a)]);
    }
}

void backtestScoringTwoCores(benchmark::State& state)
{
    const auto history = realHistory();
    const int D = history->count();
    const TwoCores twoCores;
    std::vector<RedScoreRec> reds(std::size_t(D) + 1);
    std::vector<BlueScoreRec> blues(std::size_t(D) + 1);
    double backtest = 0;
    double reference = 0;
    double backtestCpu = 0;
    double referenceCpu = 0;
    for (auto _ : state) {
        double cpu = processSeconds();
        auto start = std::chrono::steady_clock::now();
        plainPass(*history, reds, blues);
        benchmark::DoNotOptimize(reds.data());
        benchmark::DoNotOptimize(blues.data());
        reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        referenceCpu += processSeconds() - cpu;

        cpu = processSeconds();
        start = std::chrono::steady_clock::now();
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
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        backtestCpu += processSeconds() - cpu;
        backtest += seconds;
        state.SetIterationTime(seconds);
        if (run->results.RedResults.back().Numbers != reds.back().Numbers)
            state.SkipWithError("the back-test ranked the next draw otherwise than the plain pass");
    }
    state.counters["plain_pass_ms"] = reference * 1e3 / double(state.iterations());
    state.counters["vs_plain_pass"] = backtest / reference;
    state.counters["goal_vs_plain_pass"] = 1;
    state.counters["cpu_vs_plain_pass"] = backtestCpu / referenceCpu;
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
BENCHMARK(backtestScoringTwoCores)->Apply([](benchmark::internal::Benchmark* b) { withSpread(b)->UseManualTime(); });
BENCHMARK(clickToBacktestDone)->Apply([](benchmark::internal::Benchmark* b) {
    withSpread(b)->UseRealTime()->Iterations(3);
});

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
