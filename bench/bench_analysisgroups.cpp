// The number-analysis grid over the whole history (range 全部): the base rows and every column group, one at
// a time and all together; the groups fed by the user's inputs and schemes have bench_usergroups. Goals: the groups of
// the first set (sum, odd, even, prime, blue and constant-sum groups) together within 300 ms; the red groups from the
// tails to hot and cold together within 1 s. Every group with the base rows, written into the grid
// (everyGroupIntoGrid), within 0.3 s on the real history, and within 11 × that on ten times the history
// (bench/makeLongHistory.py; the real-history run is timed in the same benchmark as its reference); each group's own
// growth is printed as vs_real.
#include "analysis/numberAnalysisGroups.h"
#include "bench/realHistory.h"
#include "bench/spread.h"
#include "core/DrawHistory.h"
#include "core/drawText.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtGridModel.h"

#include <QColor>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr double GoalMilliseconds = 300.0;
constexpr double RedGroupsGoalMilliseconds = 1000.0;

// The groups that run on the user's inputs and schemes.
bool isUserGroup(const AnalysisGroup& group)
{
    static const QStringList boxes{QStringLiteral("ck_Analysis_frq"), QStringLiteral("ck_Analysis_Expression"),
                                   QStringLiteral("ck_AnalysisList"), QStringLiteral("ck_Analysis_HLT"),
                                   QStringLiteral("ck_Analysis_ComArea")};
    return boxes.contains(group.box);
}

// The red groups with a goal of their own.
bool isLaterRedGroup(const AnalysisGroup& group)
{
    static const QStringList boxes{
        QStringLiteral("ck_analysis_end"),    QStringLiteral("ck_analysis_endyl"), QStringLiteral("ck_analysis_yl"),
        QStringLiteral("ck_analysis_zf"),     QStringLiteral("ck_analysis_link"),  QStringLiteral("ck_analysis_ac"),
        QStringLiteral("ck_analysis_spaces"), QStringLiteral("ck_analysis_like"),  QStringLiteral("ck_analysis_funny"),
        QStringLiteral("ck_analysis_div"),    QStringLiteral("ck_analysis_area"),  QStringLiteral("ck_analysis_hot")};
    return boxes.contains(group.box);
}

AnalysisRange wholeRange(const DrawHistoryData& history = realHistory())
{
    return MakeAnalysisRange(history, 0, history.count() - 1);
}

using Clock = std::chrono::steady_clock;

// The best of three runs of work, in seconds.
template <typename F> double bestOfThree(F&& work)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

void baseRows(benchmark::State& state)
{
    const AnalysisRange range = wholeRange();
    for (auto _ : state) {
        AnalysisGroupResult rows = BuildAnalysisBaseRows(range);
        benchmark::DoNotOptimize(rows.cells.data());
    }
}
BENCHMARK(baseRows)->Unit(benchmark::kMillisecond);

void oneGroup(benchmark::State& state, const AnalysisGroup* group)
{
    const AnalysisRange range = wholeRange();
    for (auto _ : state) {
        AnalysisGroupResult result = group->compute(range);
        benchmark::DoNotOptimize(result.cells.data());
    }
}

// The best of three computations of the group, each timed without freeing its result.
double bestComputation(const AnalysisGroup& group, const AnalysisRange& range)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        const AnalysisGroupResult result = group.compute(range);
        benchmark::DoNotOptimize(result.cells.data());
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// The group on ten times the history; vs_real: against the real history, timed in the same iteration (goal 11).
// The best of three of each: the first runs on the long history mostly wait for the system to map fresh memory for
// the result, which everyGroupIntoGridLong includes; the later ones show the computation.
void oneGroupLong(benchmark::State& state, const AnalysisGroup* group)
{
    const AnalysisRange real = wholeRange();
    const AnalysisRange range = wholeRange(longHistory());
    double reference = 0;
    double grown = 0;
    for (auto _ : state) {
        reference += bestComputation(*group, real);
        const double seconds = bestComputation(*group, range);
        grown += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["vs_real"] = grown / reference;
    state.counters["goal_vs_real"] = 11;
}

void firstGroups(benchmark::State& state)
{
    const AnalysisRange range = wholeRange();
    for (auto _ : state) {
        AnalysisGroupResult rows = BuildAnalysisBaseRows(range);
        benchmark::DoNotOptimize(rows.cells.data());
        for (const AnalysisGroup& group : AnalysisGroups()) {
            if (!group.built() || isUserGroup(group) || isLaterRedGroup(group))
                continue;
            AnalysisGroupResult result = group.compute(range);
            benchmark::DoNotOptimize(result.cells.data());
        }
    }
    state.counters["goal_ms"] = GoalMilliseconds;
    state.counters["rows"] = range.rows();
}
BENCHMARK(firstGroups)->Unit(benchmark::kMillisecond);

void laterRedGroups(benchmark::State& state)
{
    const AnalysisRange range = wholeRange();
    for (auto _ : state) {
        for (const AnalysisGroup& group : AnalysisGroups()) {
            if (!group.built() || isUserGroup(group) || !isLaterRedGroup(group))
                continue;
            AnalysisGroupResult result = group.compute(range);
            benchmark::DoNotOptimize(result.cells.data());
        }
    }
    state.counters["goal_ms"] = RedGroupsGoalMilliseconds;
    state.counters["rows"] = range.rows();
}
BENCHMARK(laterRedGroups)->Unit(benchmark::kMillisecond);

void everyGroup(benchmark::State& state)
{
    const AnalysisRange range = wholeRange();
    for (auto _ : state) {
        AnalysisGroupResult rows = BuildAnalysisBaseRows(range);
        benchmark::DoNotOptimize(rows.cells.data());
        for (const AnalysisGroup& group : AnalysisGroups()) {
            if (!group.built() || isUserGroup(group))
                continue;
            AnalysisGroupResult result = group.compute(range);
            benchmark::DoNotOptimize(result.cells.data());
        }
    }
    state.counters["goal_ms"] = GoalMilliseconds + RedGroupsGoalMilliseconds;
    state.counters["rows"] = range.rows();
}
BENCHMARK(everyGroup)->Unit(benchmark::kMillisecond);

// The same, written into a grid model as the tab does: columns appended with title and colour, a group's cells
// handed over as codes, marked cells given their looks.
void fillGrid(const AnalysisRange& range)
{
    {
        ExtGridModel model;
        model.beginUpdate();
        model.setRowCount(range.rows() + 2);
        model.setColCount(AnalysisBaseColumnCount);
        const AnalysisGroupResult rows = BuildAnalysisBaseRows(range);
        for (int col = 0; col < AnalysisBaseColumnCount; ++col) {
            const AnalysisColumn& column = AnalysisBaseColumns()[std::size_t(col)];
            model.setCells(col, 0, column.title);
            model.setColumnColor(col, VclColor::toQColor(AnalysisColumnColor(column, col)));
            model.setColumnCells(col, 1, std::span(rows.cells).subspan(std::size_t(col)),
                                 std::size_t(rows.columnCount));
        }
        for (const AnalysisGroup& group : AnalysisGroups()) {
            if (!group.built() || isUserGroup(group))
                continue;
            // As the tab does: the columns appended with their titles and looks, then the group computed and
            // its columns filled.
            const int first = model.addColumnGroup(group.keyTitle(), int(group.columns.size()));
            for (int c = 0; c < int(group.columns.size()); ++c) {
                const AnalysisColumn& column = group.columns[std::size_t(c)];
                model.setCells(first + c, 0, column.title);
                model.setColumnColor(first + c, VclColor::toQColor(AnalysisColumnColor(column, first + c)));
                if (column.fontColor >= 0)
                    model.setColumnFontColor(first + c, VclColor::toQColor(column.fontColor));
            }
            AnalysisGroupResult result = group.compute(range);
            if (result.columnCount > 0) {
                AnalysisCodedColumns coded = CodeAnalysisColumns(
                    result, model.gridRowCount(), [&model, first](int c, int r) { return model.cells(first + c, r); });
                model.adoptCodedColumns(first, result.columnCount, std::move(coded.texts), std::move(coded.codes));
            }
            for (int c = 0; c < result.columnCount; ++c)
                model.setColumnVisible(first + c, result.columnVisible(c));
            for (const AnalysisCellMark& mark : result.marks) {
                model.setCellColor(first + mark.col, mark.row, VclColor::toQColor(mark.color));
                if (mark.fontColor >= 0)
                    model.setCellFont(first + mark.col, mark.row, VclColor::toQColor(mark.fontColor), mark.bold);
            }
        }
        model.endUpdate();
        benchmark::DoNotOptimize(model.colCount());
    }
}

void everyGroupIntoGrid(benchmark::State& state)
{
    const AnalysisRange range = wholeRange();
    for (auto _ : state)
        fillGrid(range);
    state.counters["goal_ms"] = 300;
}

// Ten times the history; vs_real: against everyGroupIntoGrid on the real history, timed here as well.
void everyGroupIntoGridLong(benchmark::State& state)
{
    const AnalysisRange real = wholeRange();
    const AnalysisRange range = wholeRange(longHistory());
    const double reference = bestOfThree([&] { fillGrid(real); });
    double best = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        fillGrid(range);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["rows"] = range.rows();
    state.counters["vs_real"] = best / reference;
    state.counters["goal_vs_real"] = 11;
}

} // namespace

int main(int argc, char** argv)
{
    for (const AnalysisGroup& group : AnalysisGroups()) {
        if (group.built() && !isUserGroup(group)) {
            benchmark::RegisterBenchmark(group.box.toUtf8().constData(), oneGroup, &group)
                ->Unit(benchmark::kMillisecond);
            withSpread(benchmark::RegisterBenchmark((group.box + QStringLiteral("/long")).toUtf8().constData(),
                                                    oneGroupLong, &group),
                       5)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseManualTime();
        }
    }
    withSpread(benchmark::RegisterBenchmark("everyGroupIntoGrid", everyGroupIntoGrid))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    withSpread(benchmark::RegisterBenchmark("everyGroupIntoGridLong", everyGroupIntoGridLong), 5)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (realHistory().empty())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
