// The number-analysis groups fed by the user over the whole history (range 全部), each computed and written into
// its columns of the grid's model as a tick of its box does (every tick refills these groups), against writing
// the same texts, computed beforehand, into the same columns. The *NewGrid pair does the same on a grid model made
// afresh each time, as after a range change; the *Widget pair writes into the grid widget itself, which also
// fits its columns to their texts, as the tab does.
// Goals: 频次分布图 at 期数 0, 10 and 100 each <= 40 ms and <= 3 x its fill; the expression group for
// (①+②+③+④+⑤+⑥)/6+⑴*0.5 <= 25 ms and >= 10 x faster than evaluating every text afresh; the six groups
// (frequency ranks, expression, number group, matrix, intervals, imported column) together <= 150 ms and
// <= 2.5 x their fill. The matrix and interval groups on ten times the history (groupComputeLong) within 11 x
// their time on the real history.
#include "analysis/groups/expressionGroup.h"
#include "analysis/groups/importedColumn.h"
#include "analysis/groups/userAnalysisGroups.h"
#include "bench/realHistory.h"
#include "bench/timing.h"
#include "bench/widgetBench.h"
#include "core/DrawHistory.h"
#include "core/drawText.h"
#include "platform/Gbk.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtGridModel.h"
#include "platform/ui/ExtStringGrid.h"

#include <QColor>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString BenchExpression = QStringLiteral("(①+②+③+④+⑤+⑥)/6+⑴*0.5");

AnalysisParameters benchParameters(int frequencyDraws = 10)
{
    AnalysisParameters p;
    p.frequencyDraws = QString::number(frequencyDraws);
    p.expression = BenchExpression;
    p.expressionName = QStringLiteral("均值");
    p.numberGroup = QStringLiteral("1 5 9 13 17 21 25 29 33");
    p.ignoredNumbers = QStringLiteral("16");
    p.matrix.Name = QStringLiteral("五行");
    p.matrix.RowCount = 5;
    p.matrix.ColCount = 7;
    for (int red = 1; red <= 33; ++red) {
        p.matrix.Row[std::size_t(red)] = (red - 1) % 5 + 1;
        p.matrix.Col[std::size_t(red)] = (red - 1) / 5 + 1;
    }
    p.area.Name = QStringLiteral("三区");
    p.area.aCount = 3;
    p.area.aName = {QStringLiteral("小"), QStringLiteral("中"), QStringLiteral("大")};
    p.area.aNo = {QStringLiteral("1 2 3 4 5 6 7 8 9 10 11"), QStringLiteral("12 13 14 15 16 17 18 19 20 21 22"),
                  QStringLiteral("23 24 25 26 27 28 29 30 31 32 33")};
    return p;
}

AnalysisRange wholeRange(const AnalysisParameters& parameters)
{
    const DrawHistoryData& history = realHistory();
    return MakeAnalysisRange(history, 0, history.count() - 1, parameters);
}

// The imported column's file: one value per draw.
const QByteArray& importedFile()
{
    static const QByteArray bytes = [] {
        QStringList lines;
        for (int k = 0; k < realHistory().count(); ++k)
            lines << QString::number(k * 0.25);
        return Gbk::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }();
    return bytes;
}

AnalysisGroupResult importedResult(int rows)
{
    const std::vector<QString> cells = ImportedColumnCells(ImportedColumnLines(importedFile()), rows);
    AnalysisGroupResult result(1, rows);
    for (int row = 1; row <= rows; ++row)
        result.cell(0, row) = cells[std::size_t(row - 1)];
    return result;
}

struct Group
{
    AnalysisCompute compute;
    std::vector<AnalysisColumn> (*columns)(const AnalysisParameters&);
};

std::vector<AnalysisColumn> frequencyColumns(const AnalysisParameters&)
{
    return FrequencyRankColumns();
}

std::vector<AnalysisColumn> numberGroupColumns(const AnalysisParameters&)
{
    return NumberGroupColumns();
}

std::vector<AnalysisColumn> importedColumns(const AnalysisParameters&)
{
    return {{ImportedColumnTitle, ImportedColumnWidth}};
}

AnalysisGroupResult computeImported(const AnalysisRange& range)
{
    return importedResult(range.rows());
}

const Group FrequencyGroup{ComputeFrequencyRankGroup, frequencyColumns};
const std::vector<Group>& sixGroups()
{
    static const std::vector<Group> groups{FrequencyGroup,
                                           {ComputeExpressionGroup, ExpressionGroupColumns},
                                           {ComputeNumberGroup, numberGroupColumns},
                                           {ComputeMatrixGroup, MatrixGroupColumns},
                                           {ComputeAreaGroup, AreaGroupColumns},
                                           {computeImported, importedColumns}};
    return groups;
}

void setTitle(ExtGridModel& model, int col, const QString& title)
{
    model.setCells(col, 0, title);
}

void setTitle(ExtStringGrid& grid, int col, const QString& title)
{
    grid.setTitle(col, title);
}

// The group's columns appended at the right end with title and colour; the index of the first.
template <typename Grid> int appendColumns(Grid& grid, const std::vector<AnalysisColumn>& columns)
{
    const int first = grid.addColumnGroup(columns.front().title, int(columns.size()));
    for (int c = 0; c < int(columns.size()); ++c) {
        const AnalysisColumn& column = columns[std::size_t(c)];
        setTitle(grid, first + c, column.title);
        grid.setColumnColor(first + c, VclColor::toQColor(AnalysisColumnColor(column, first + c)));
        if (column.fontColor >= 0)
            grid.setColumnFontColor(first + c, VclColor::toQColor(column.fontColor));
    }
    return first;
}

// What the tab does with a group's result: every cell written and its look reset, the visibility of each
// column, then the marked cells.
template <typename Grid> void writeGroup(Grid& grid, int first, const AnalysisGroupResult& result)
{
    for (int c = 0; c < result.columnCount; ++c) {
        const int col = first + c;
        for (int row = 1; row <= result.drawRows + 1; ++row) {
            grid.setCells(col, row, result.cell(c, row));
            grid.resetCellLook(col, row);
        }
        grid.setColumnVisible(col, result.columnVisible(c));
    }
    for (const AnalysisCellMark& mark : result.marks) {
        grid.setCellColor(first + mark.col, mark.row, VclColor::toQColor(mark.color));
        if (mark.fontColor >= 0 || mark.bold)
            grid.setCellFont(first + mark.col, mark.row, VclColor::toQColor(mark.fontColor), mark.bold);
    }
}

// The groups' columns made once in the grid, then refilled as a tick does.
template <typename Grid>
void refillGroups(benchmark::State& state, Grid& grid, const std::vector<Group>& groups,
                  const AnalysisParameters& parameters, bool compute)
{
    const AnalysisRange range = wholeRange(parameters);
    grid.setRowCount(range.rows() + 2);
    grid.setColCount(AnalysisBaseColumnCount);
    std::vector<int> firsts;
    std::vector<AnalysisGroupResult> precomputed;
    for (const Group& group : groups) {
        firsts.push_back(appendColumns(grid, group.columns(parameters)));
        precomputed.push_back(group.compute(range));
        writeGroup(grid, firsts.back(), precomputed.back());
    }
    for (auto _ : state) {
        grid.beginUpdate();
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (compute)
                writeGroup(grid, firsts[g], groups[g].compute(range));
            else
                writeGroup(grid, firsts[g], precomputed[g]);
        }
        grid.endUpdate();
        benchmark::DoNotOptimize(grid.colCount());
    }
    state.counters["rows"] = range.rows();
}

void runGroups(benchmark::State& state, const std::vector<Group>& groups, const AnalysisParameters& parameters,
               bool compute)
{
    ExtGridModel model;
    refillGroups(state, model, groups, parameters, compute);
}

void runGroupsInWidget(benchmark::State& state, const std::vector<Group>& groups, const AnalysisParameters& parameters,
                       bool compute)
{
    ExtStringGrid grid;
    grid.setFixedRows(1);
    grid.setMultiLevelTitles(true);
    grid.resize(800, 600);
    refillGroups(state, grid, groups, parameters, compute);
}

void runGroupsOnNewGrids(benchmark::State& state, const std::vector<Group>& groups,
                         const AnalysisParameters& parameters, bool compute)
{
    const AnalysisRange range = wholeRange(parameters);
    std::vector<AnalysisGroupResult> precomputed;
    for (const Group& group : groups)
        precomputed.push_back(group.compute(range));
    for (auto _ : state) {
        ExtGridModel model;
        model.beginUpdate();
        model.setRowCount(range.rows() + 2);
        model.setColCount(AnalysisBaseColumnCount);
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const int first = appendColumns(model, groups[g].columns(parameters));
            if (compute)
                writeGroup(model, first, groups[g].compute(range));
            else
                writeGroup(model, first, precomputed[g]);
        }
        model.endUpdate();
        benchmark::DoNotOptimize(model.colCount());
    }
    state.counters["rows"] = range.rows();
}

double minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

double maximum(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

template <typename B> B* withStatistics(B* bench)
{
    return bench->Unit(benchmark::kMillisecond)
        ->Repetitions(9)
        ->ComputeStatistics("min", minimum)
        ->ComputeStatistics("max", maximum)
        ->ReportAggregatesOnly(true);
}

// 频次分布图 at 期数 state.range(0), computed and written; its reference writes the same texts.
void frequencyRanks(benchmark::State& state)
{
    runGroups(state, {FrequencyGroup}, benchParameters(int(state.range(0))), true);
    state.counters["goal_ms"] = 40;
}

void frequencyRanksFillOnly(benchmark::State& state)
{
    runGroups(state, {FrequencyGroup}, benchParameters(int(state.range(0))), false);
}

void expressionCompiled(benchmark::State& state)
{
    const AnalysisRange range = wholeRange(benchParameters());
    for (auto _ : state) {
        AnalysisGroupResult result = ComputeExpressionGroup(range);
        benchmark::DoNotOptimize(result.cells.data());
    }
    state.counters["goal_ms"] = 25;
}

void expressionPerCall(benchmark::State& state)
{
    const AnalysisRange range = wholeRange(benchParameters());
    for (auto _ : state) {
        PerCallExpressionEvaluator evaluator;
        AnalysisGroupResult result = ComputeExpressionColumns(range, evaluator);
        benchmark::DoNotOptimize(result.cells.data());
    }
}

// One of the six groups computed alone (0 frequency ranks … 5 imported column): where the time of the six goes.
void groupCompute(benchmark::State& state)
{
    const AnalysisParameters parameters = benchParameters();
    const AnalysisRange range = wholeRange(parameters);
    const Group& group = sixGroups()[std::size_t(state.range(0))];
    for (auto _ : state) {
        AnalysisGroupResult result = group.compute(range);
        benchmark::DoNotOptimize(result.cells.data());
    }
}

// The same group on ten times the history (bench/makeLongHistory.py) against the real one, each the best of three
// computations, timed without freeing the result, in the same iteration: vs_real, goal 11.
void groupComputeLong(benchmark::State& state)
{
    const AnalysisParameters parameters = benchParameters();
    const AnalysisRange real = wholeRange(parameters);
    const AnalysisRange range = MakeAnalysisRange(longHistory(), 0, longHistory().count() - 1, parameters);
    const Group& group = sixGroups()[std::size_t(state.range(0))];
    const auto bestOfThree = [&group](const AnalysisRange& on) {
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            const auto start = Clock::now();
            const AnalysisGroupResult result = group.compute(on);
            benchmark::DoNotOptimize(result.cells.data());
            best = std::min(best, secondsSince(start)); // the result is freed after
        }
        return best;
    };
    double reference = 0;
    double grown = 0;
    for (auto _ : state) {
        reference += bestOfThree(real);
        const double seconds = bestOfThree(range);
        grown += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["vs_real"] = grown / reference;
    state.counters["goal_vs_real"] = 11;
}

void sixGroupsIntoGrid(benchmark::State& state)
{
    runGroups(state, sixGroups(), benchParameters(), true);
    state.counters["goal_ms"] = 150;
}

void sixGroupsFillOnly(benchmark::State& state)
{
    runGroups(state, sixGroups(), benchParameters(), false);
}

void sixGroupsWidget(benchmark::State& state)
{
    runGroupsInWidget(state, sixGroups(), benchParameters(), true);
    state.counters["goal_ms"] = 150;
}

void sixGroupsWidgetFillOnly(benchmark::State& state)
{
    runGroupsInWidget(state, sixGroups(), benchParameters(), false);
}

void frequencyRanksWidget(benchmark::State& state)
{
    runGroupsInWidget(state, {FrequencyGroup}, benchParameters(int(state.range(0))), true);
    state.counters["goal_ms"] = 40;
}

void frequencyRanksWidgetFillOnly(benchmark::State& state)
{
    runGroupsInWidget(state, {FrequencyGroup}, benchParameters(int(state.range(0))), false);
}

void sixGroupsNewGrid(benchmark::State& state)
{
    runGroupsOnNewGrids(state, sixGroups(), benchParameters(), true);
    state.counters["goal_ms"] = 150;
}

void sixGroupsNewGridFillOnly(benchmark::State& state)
{
    runGroupsOnNewGrids(state, sixGroups(), benchParameters(), false);
}

} // namespace

int main(int argc, char** argv)
{
    for (const int draws : {0, 10, 100}) {
        withStatistics(benchmark::RegisterBenchmark("frequencyRanks", frequencyRanks))->Arg(draws);
        withStatistics(benchmark::RegisterBenchmark("frequencyRanksFillOnly", frequencyRanksFillOnly))->Arg(draws);
    }
    withStatistics(benchmark::RegisterBenchmark("expressionCompiled", expressionCompiled));
    withStatistics(benchmark::RegisterBenchmark("expressionPerCall", expressionPerCall))->Repetitions(3)->Iterations(1);
    withStatistics(benchmark::RegisterBenchmark("groupCompute", groupCompute))->DenseRange(0, 5);
    // The matrix (3) and interval (4) groups.
    withStatistics(benchmark::RegisterBenchmark("groupComputeLong", groupComputeLong))
        ->DenseRange(3, 4)
        ->Repetitions(5)
        ->Iterations(1)
        ->UseManualTime();
    withStatistics(benchmark::RegisterBenchmark("sixGroupsIntoGrid", sixGroupsIntoGrid));
    withStatistics(benchmark::RegisterBenchmark("sixGroupsFillOnly", sixGroupsFillOnly));
    withStatistics(benchmark::RegisterBenchmark("sixGroupsNewGrid", sixGroupsNewGrid));
    withStatistics(benchmark::RegisterBenchmark("sixGroupsNewGridFillOnly", sixGroupsNewGridFillOnly));
    for (const int draws : {0, 10, 100}) {
        withStatistics(benchmark::RegisterBenchmark("frequencyRanksWidget", frequencyRanksWidget))->Arg(draws);
        withStatistics(benchmark::RegisterBenchmark("frequencyRanksWidgetFillOnly", frequencyRanksWidgetFillOnly))
            ->Arg(draws);
    }
    withStatistics(benchmark::RegisterBenchmark("sixGroupsWidget", sixGroupsWidget));
    withStatistics(benchmark::RegisterBenchmark("sixGroupsWidgetFillOnly", sixGroupsWidgetFillOnly));
    if (realHistory().empty())
        return 1;
    return runWidgetBenchmarks(argc, argv);
}
