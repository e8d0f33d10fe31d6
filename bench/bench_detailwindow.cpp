// Opening the integer-series detail window itself on a long, wide series: every chart, the paging, the
// counts and the first search, as a creator runs them, with the window shown. Then its distribution grid
// over a long series of a hundred values, against a plain pass that fills the same counters.
#include "bench/realHistory.h"
#include "bench/widgetBench.h"
#include "core/DrawHistory.h"
#include "core/ui/RadioGroup.h"
#include "platform/DialogService.h"
#include "stats/ui/DetailInteger.h"

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace {

// 3,500 points over the real periods (continued past the latest), values 0 … 999.
DetailIntegerSource wideSource(const DrawHistoryData& history)
{
    DetailIntegerSource source;
    std::uint32_t state = 12345;
    int period = 2003000;
    for (int i = 0; i < 3500; ++i) {
        period = i < history.count() ? history.DrawHistory[std::size_t(i)][0] : period + 1;
        state = state * 1664525u + 1013904223u;
        source.series.Periods.push_back(period);
        source.series.Values.push_back(static_cast<int>((state >> 8) % 1000));
    }
    source.series.Values[0] = 0;
    source.series.Values[1] = 999;
    source.status = QStringLiteral("bench");
    source.startText = QString::number(source.series.Values[source.series.Values.size() - 2]);
    return source;
}

// Goal: 300 ms for an opening.
void openWindow(benchmark::State& state)
{
    const auto history = sharedRealHistory();
    const DetailIntegerSource source = wideSource(*history);
    QTemporaryDir dir;
    SilentDialogs dialogs;
    const QString appDir = dir.path() + QStringLiteral("/");
    for (auto _ : state) {
        TDetailIntegerFrm* frm = TDetailIntegerFrm::Open(nullptr, dialogs, appDir, history, source);
        QApplication::processEvents();
        state.PauseTiming();
        frm->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(openWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

// 3,500 points over the values 0 … 100, as a ball's figures over the whole history give.
DetailIntegerSource narrowSource(const DrawHistoryData& history)
{
    DetailIntegerSource source = wideSource(history);
    for (int& v : source.series.Values)
        v %= 101;
    source.series.Values[1] = 100;
    return source;
}

// The distribution page shown with the omission values: the window, its grid and the page in front.
struct DistributionWindow
{
    QTemporaryDir dir;
    SilentDialogs dialogs;
    TDetailIntegerFrm* frm = nullptr;

    DistributionWindow()
    {
        const auto history = sharedRealHistory();
        frm = TDetailIntegerFrm::Open(nullptr, dialogs, dir.path() + QStringLiteral("/"), history,
                                      narrowSource(*history));
        frm->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
        frm->findChild<QCheckBox*>(QStringLiteral("ck_SelfYL"))->setChecked(true);
        QApplication::processEvents();
    }
    ~DistributionWindow()
    {
        frm->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Goal: 10 ms, and at most 5 times plainCounters. The window's events run between the steps, untimed.
void fillDistributionGrid(benchmark::State& state)
{
    DistributionWindow window;
    for (auto _ : state) {
        window.frm->FillDistributionGrid();
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(fillDistributionGrid)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

// Goal: 10 ms, and at most 5 times plainCounters: a click on another order refills the grid.
void distributionSortChange(benchmark::State& state)
{
    DistributionWindow window;
    auto* order = window.frm->findChild<RadioGroup*>(QStringLiteral("RG_SelfSortType"));
    int next = 0;
    for (auto _ : state) {
        next = (next + 1) % 5;
        order->setItemIndex(next);
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(distributionSortChange)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

// No goal: the fill with the drawing of the cells in view that follows it (the style's text drawing).
void fillAndDrawDistributionGrid(benchmark::State& state)
{
    DistributionWindow window;
    for (auto _ : state) {
        window.frm->FillDistributionGrid();
        QApplication::processEvents();
    }
}
BENCHMARK(fillAndDrawDistributionGrid)->Unit(benchmark::kMillisecond);

// The reference: one plain pass keeping every point's counters for every value, as a table.
void plainCounters(benchmark::State& state)
{
    const auto history = sharedRealHistory();
    const std::vector<int> values = narrowSource(*history).series.Values;
    constexpr int Span = 101;
    std::vector<int> table(values.size() * Span);
    for (auto _ : state) {
        std::vector<int> counters(Span, 0);
        for (std::size_t j = 0; j < values.size(); ++j) {
            for (int& c : counters)
                ++c;
            counters[std::size_t(values[j])] = 0;
            std::copy(counters.begin(), counters.end(), table.begin() + std::ptrdiff_t(j * Span));
        }
        benchmark::DoNotOptimize(table.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(plainCounters)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
