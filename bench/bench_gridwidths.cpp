// Fitting the columns of the string grid to their texts, on a grid of the largest size the analysis tabs
// fill (3,500 rows by 300 columns of figures). Reference, measured in the same run: the same fill written
// into the grid's model alone, with no view measuring anything. The fitting should add little to it.
#include "bench/widgetBench.h"
#include "platform/ui/ExtGridModel.h"
#include "platform/ui/ExtStringGrid.h"

#include <QApplication>

#include <vector>

namespace {

constexpr int Rows = 3501; // the title row and 3,500 draws
constexpr int Cols = 300;

// Figures as the analysis columns show them: counts, omissions and shares of varying length.
const std::vector<QString>& figures()
{
    static const std::vector<QString> texts = [] {
        std::vector<QString> all;
        all.reserve(997);
        for (int i = 0; i < 997; ++i)
            all.push_back(i % 3 == 0 ? QString::number(i % 50) : QString::number((i * 7 % 1000) / 10.0, 'f', 1));
        return all;
    }();
    return texts;
}

void fill(ExtGridModel& model)
{
    const std::vector<QString>& texts = figures();
    model.beginUpdate();
    for (int c = 0; c < Cols; ++c) {
        model.setCells(c, 0, QStringLiteral("列%1").arg(c));
        for (int r = 1; r < Rows; ++r)
            model.setCells(c, r, texts[static_cast<std::size_t>((r * 31 + c * 17) % 997)]);
    }
    model.endUpdate();
}

// Reference: the model alone.
void modelFill(benchmark::State& state)
{
    ExtGridModel model;
    model.setColCount(Cols);
    model.setRowCount(Rows);
    for (auto _ : state) {
        state.PauseTiming();
        model.clear();
        state.ResumeTiming();
        fill(model);
    }
}
BENCHMARK(modelFill)->Unit(benchmark::kMillisecond);

// The grid: the same fill, after which every column is measured and widened.
void gridFill(benchmark::State& state)
{
    ExtStringGrid grid;
    grid.setColCount(Cols);
    grid.setRowCount(Rows);
    grid.setDefaultColWidth(25);
    for (auto _ : state) {
        state.PauseTiming();
        grid.clear();
        state.ResumeTiming();
        fill(*grid.gridModel());
    }
}
BENCHMARK(gridFill)->Unit(benchmark::kMillisecond);

// A grid filled row by row, each row reported on its own, as a long count with progress does.
void gridRowByRow(benchmark::State& state)
{
    ExtStringGrid grid;
    grid.setColCount(Cols);
    grid.setRowCount(Rows);
    const std::vector<QString>& texts = figures();
    for (auto _ : state) {
        state.PauseTiming();
        grid.clear();
        state.ResumeTiming();
        for (int r = 1; r < Rows; ++r) {
            for (int c = 0; c < Cols; ++c)
                grid.setCells(c, r, texts[static_cast<std::size_t>((r * 31 + c * 17) % 997)]);
            grid.gridModel()->flushChanges();
        }
    }
}
BENCHMARK(gridRowByRow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
