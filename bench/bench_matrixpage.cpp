// The matrix distribution viewer: the page of the whole history with ten matrices a row, built and painted
// for the first time in a 1280 × 900 view, against the same for the default latest six draws, one a row.
// Goal: the whole history <= 2 x the six draws and <= 50 ms. The rows ending in View paint the view as it
// first shows (its background included); the others only the page's own drawing.
#include "bench/realHistory.h"
#include "bench/widgetBench.h"
#include "schemes/matrix/matrixLayout.h"
#include "schemes/ui/MatrixPageView.h"

#include <QImage>
#include <QPainter>

namespace {

// page: only the page as paintPage draws it; view: the whole view as its paintEvent paints it, the background
// around the matrices included, which is what a first paint on the screen costs.
enum class Paint { Page, View };

void buildAndPaint(benchmark::State& state, int first, int perRow, Paint paint = Paint::Page)
{
    const DrawHistoryData& history = realHistory();
    const HLTFilter scheme = MatrixLayout::defaultScheme();
    MatrixPageView view;
    view.resize(1280, 900);
    QImage image(1280, 900, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.setPage(MatrixDistributionPage::forDraws(scheme, scheme.Name, history.DrawHistory, first,
                                                      history.count() - 1, perRow));
        QPainter painter(&image);
        if (paint == Paint::View)
            view.paintView(painter, QRect(0, 0, 1280, 900), QPoint(0, 0));
        else
            view.paintPage(painter, QRect(0, 0, 1280, 900), QPoint(0, 0));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["matrices"] = double(view.page().items().size());
}

void BM_LatestSixDraws(benchmark::State& state)
{
    buildAndPaint(state, std::max(0, realHistory().count() - 6), 1);
}

void BM_WholeHistoryTenARow(benchmark::State& state)
{
    buildAndPaint(state, 0, 10);
}

void BM_LatestSixDrawsView(benchmark::State& state)
{
    buildAndPaint(state, std::max(0, realHistory().count() - 6), 1, Paint::View);
}

void BM_WholeHistoryTenARowView(benchmark::State& state)
{
    buildAndPaint(state, 0, 10, Paint::View);
}

} // namespace

BENCHMARK(BM_LatestSixDraws)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(false);
BENCHMARK(BM_WholeHistoryTenARow)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(false);
BENCHMARK(BM_LatestSixDrawsView)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(false);
BENCHMARK(BM_WholeHistoryTenARowView)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(false);

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
