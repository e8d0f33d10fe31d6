// Opening the integer-series detail window itself on a long, wide series: every chart, the paging, the
// counts and the first search, as a creator runs them, with the window shown.
#include "bench/realHistory.h"
#include "bench/widgetBench.h"
#include "core/DrawHistory.h"
#include "platform/DialogService.h"
#include "stats/ui/DetailInteger.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdint>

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

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
