// The statistics detail window of every kind switched to 全部, on ten times the history (bench/makeLongHistory.py)
// and on the real one, shown offscreen at its own size: the computation alone and the whole click until the window
// is painted.
//
// Goals, per kind at ten times the history: the click within 0.5 s and within 2 × the kind's computation plus the
// window's fixed cost (the same click on the last 5 draws, timed in the same iteration); goal_ms prints the
// smaller bound, vs_goal the click against it. The 43 kinds together (allKinds) at ten times the history within
// 11 × their sum on the real history (vs_real; each kind's real click is timed beside its long one).
#include "bench/realHistory.h"
#include "bench/spread.h"
#include "bench/timing.h"
#include "bench/widgetBench.h"
#include "core/ui/ClickLabel.h"
#include "stats/detail/detailKinds.h"
#include "stats/ui/showDetail.h"

#include <QApplication>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// A window of the kind opened as the opener does, on its default range.
struct DetailWindow
{
    DetailWindow(const DetailKind& kind, std::shared_ptr<const DrawHistoryData> history)
        : frm(new TshowDetailFrm(nullptr, std::move(history)))
    {
        frm->showKind(kind);
        settle();
    }
    ~DetailWindow()
    {
        frm->close();
        delete frm;
    }
    // A click on a range link until the window is painted, in seconds.
    double click(const char* link)
    {
        auto* label = frm->findChild<ClickLabel*>(QString::fromLatin1(link));
        settle();
        const auto start = Clock::now();
        emit label->clicked();
        // The chart fits its axes in queued steps, which can post more.
        settle();
        settle();
        return secondsSince(start);
    }
    double clickAll() { return click("Label49"); }
    double clickFive() { return click("LB_1"); }

    TshowDetailFrm* frm;
};

double computeSeconds(const DetailKind& kind, const DrawHistoryData& history)
{
    const DetailRange range{0, history.count() - 1};
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        DetailResult result = ComputeDetail(kind, history, range, 518, 510);
        benchmark::DoNotOptimize(result.series0.points.data());
        best = std::min(best, secondsSince(start));
    }
    return best;
}

double totalLong = 0;
double totalReal = 0;

void kindOnAll(benchmark::State& state, const DetailKind* kind)
{
    const double compute = computeSeconds(*kind, longHistory());
    double fill = 0;
    double real = 0;
    double fixed = 0;
    for (auto _ : state) {
        {
            DetailWindow window(*kind, sharedRealHistory());
            real += window.clickAll();
        }
        DetailWindow window(*kind, sharedLongHistory());
        fixed += window.clickFive();
        const double clicked = window.clickAll();
        fill += clicked;
        state.SetIterationTime(clicked);
    }
    const auto n = double(state.iterations());
    totalLong += fill / n;
    totalReal += real / n;
    const double goal = std::min(0.5, 2 * compute + fixed / n);
    state.counters["compute_ms"] = compute * 1e3;
    state.counters["fixed_ms"] = fixed * 1e3 / n;
    state.counters["goal_ms"] = goal * 1e3;
    state.counters["vs_goal"] = fill / n / goal;
    state.counters["real_ms"] = real * 1e3 / n;
}

// The sums of the kinds' runs above (each kind's mean over its repetitions).
void allKinds(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(totalLong);
    state.counters["real_sum_ms"] = totalReal * 1e3;
    state.counters["vs_real"] = totalReal > 0 ? totalLong / totalReal : 0;
    state.counters["goal_vs_real"] = 11;
}

} // namespace

int main(int argc, char** argv)
{
    for (const DetailKind& kind : DetailKinds()) {
        if (!kind.compute)
            continue;
        const std::string name = "kind_" + std::to_string(kind.kind) + "_" + kind.chartTitle.toString().toStdString();
        withSpread(benchmark::RegisterBenchmark(name.c_str(), kindOnAll, &kind), 3)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseManualTime();
    }
    benchmark::RegisterBenchmark("allKinds", allKinds)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
    return runWidgetBenchmarks(argc, argv);
}
