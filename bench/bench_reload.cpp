// The main window over a copy of the built program folder with the real history, shown on its first page:
// reloading the draw history (the draw table read, the omission tables built, the shown page refreshed).
#include "bench/mainWindow.h"

namespace {

void BM_ReloadDrawHistory(benchmark::State& state)
{
    BenchMainWindow window;
    if (window.error) {
        state.SkipWithError(window.error);
        return;
    }
    for (auto _ : state) {
        window.frm->reloadDrawHistory();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ReloadDrawHistory)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
