// The linkage search over the real history with the built-in 和值 ＞ 100 and with the condition ①+②+③+④+⑤+⑥ ＞ 100 (the
// same rows), also written as a script with assignments, each against a hand loop that sums every draw's reds and keeps
// the indexes over 100, timed in the same iteration (vs_hand_loop); and the fourteen column groups computed and written
// into the grid's model after the search that lists every draw, against writing the same texts, computed beforehand,
// into the same cells. Goals: the built-in kind <= 15 x the hand loop; the expression condition <= 15 ms, <= 2 x the
// built-in kind and <= 25 x the hand loop; the script, compiled once, <= 3 ms (compiled for every draw it took 70 ms);
// all groups <= 150 ms and <= 2.5 x their fill.
#include "analysis/groups/expressionGroup.h"
#include "analysis/linkage/linkageGroups.h"
#include "analysis/linkage/linkageSearch.h"
#include "bench/realHistory.h"
#include "bench/spread.h"
#include "core/EvaluationBudget.h"
#include "core/numberList.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtGridModel.h"

#include <QColor>

#include <array>
#include <chrono>

#include <benchmark/benchmark.h>

namespace {

using namespace LinkageGroups;

Linkage::Query sumAbove100(int kind)
{
    Linkage::Query q;
    q.conditions[0] = Linkage::Condition{kind, Linkage::Greater, QStringLiteral("100")};
    return q;
}

const QStringList BenchExpressions{QStringLiteral("①+②+③+④+⑤+⑥")};
// The same sum as a script: a text with assignments, compiled once per search like a bare expression.
const QStringList BenchScripts{QStringLiteral("X := ①+②+③; IF X > 0 THEN X := X + ④; RESULT := X+⑤+⑥")};

std::vector<int> sumAbove100ByHand(const std::vector<DrawRecord>& draws)
{
    std::vector<int> matches;
    for (int i = 0; i < int(draws.size()); ++i) {
        const DrawRecord& d = draws[std::size_t(i)];
        if (d[1] + d[2] + d[3] + d[4] + d[5] + d[6] > 100)
            matches.push_back(i);
    }
    return matches;
}

void searchAgainstHandLoop(benchmark::State& state, int kind, const QStringList& expressions = BenchExpressions)
{
    const Linkage::Query q = sumAbove100(kind);
    const std::vector<DrawRecord>& draws = realHistory().DrawHistory;
    if (Linkage::Search(realHistory(), q, expressions).matches != sumAbove100ByHand(draws))
        state.SkipWithError("the search lists other rows than the hand loop");
    double search = 0;
    double reference = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(sumAbove100ByHand(draws));
        reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Linkage::Search(realHistory(), q, expressions));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        search += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["hand_loop_us"] = reference * 1e6 / double(state.iterations());
    state.counters["vs_hand_loop"] = search / reference;
}

void BM_SearchBuiltInSum(benchmark::State& state)
{
    searchAgainstHandLoop(state, Linkage::Sum);
}
BENCHMARK(BM_SearchBuiltInSum)->Apply([](benchmark::internal::Benchmark* b) {
    withSpread(b->Unit(benchmark::kMillisecond)->UseManualTime());
});

void BM_SearchExpressionSum(benchmark::State& state)
{
    searchAgainstHandLoop(state, Linkage::FirstExpression);
}
BENCHMARK(BM_SearchExpressionSum)->Apply([](benchmark::internal::Benchmark* b) {
    withSpread(b->Unit(benchmark::kMillisecond)->UseManualTime());
});

void BM_SearchScriptSum(benchmark::State& state)
{
    searchAgainstHandLoop(state, Linkage::FirstExpression, BenchScripts);
}
BENCHMARK(BM_SearchScriptSum)->Apply([](benchmark::internal::Benchmark* b) {
    withSpread(b->Unit(benchmark::kMillisecond)->UseManualTime());
});

// A generated script of about 1.6 MB whose statements never run (IF 0 THEN BEGIN X := 1; … END; RESULT := 1) as
// the condition, under the window's 30 s budget. Its 200,000 statements pass the memory one evaluation may hold
// while they compile, so the search ends at the first draw with the expression's failure, after one compile
// (compiled for every draw without a bound, the budget ended it after 30 s). timed_out is 1 when the budget
// ended it, failed 1 when the expression's failure did.
void BM_SearchLargeScript(benchmark::State& state)
{
    QString script = QStringLiteral("IF 0 THEN BEGIN ");
    for (int k = 0; k < 200000; ++k)
        script += QStringLiteral("X := 1; ");
    script += QStringLiteral("END; RESULT := 1");
    const Linkage::Query q = sumAbove100(Linkage::FirstExpression);
    bool timedOut = false;
    bool failed = false;
    for (auto _ : state) {
        EvaluationBudget budget(EvaluationBudget::PassTime);
        const Linkage::Result result =
            Linkage::Search(realHistory(), q, {script}, Linkage::compiledEvaluators(), &budget);
        timedOut = timedOut || result.timedOut;
        failed = failed || result.error == Linkage::ExpressionFailedMessage;
        benchmark::DoNotOptimize(result.matches.data());
    }
    state.counters["timed_out"] = timedOut ? 1 : 0;
    state.counters["failed"] = failed ? 1 : 0;
}
BENCHMARK(BM_SearchLargeScript)->Unit(benchmark::kMillisecond)->Iterations(1);

struct Listed
{
    std::vector<std::optional<NextDraw>> rows;
    int columns = 0;
};

const Listed& listed()
{
    static const Listed l = [] {
        Listed result;
        const Linkage::Result all = Linkage::Search(realHistory(), Linkage::Query(), {});
        for (const QStringList& cells : Linkage::Rows(realHistory(), all.matches))
            result.rows.push_back(nextDrawOf(cells));
        for (const Group& g : Groups())
            result.columns += int(columns(g.id, QStringLiteral("和")).size());
        return result;
    }();
    return l;
}

int parameterOf(Id id)
{
    switch (id) {
    case Zone:
    case Remainder: return 3;
    case BlueZone:
    case BlueRemainder: return 4;
    default: return 0;
    }
}

const std::vector<int>& listOf(Id id)
{
    static const std::vector<int> list{1, 5, 9, 13, 17, 21, 25, 29, 33};
    static const std::vector<int> none;
    return id == List ? list : none;
}

void writeCell(ExtGridModel& model, int col, int row, const Cell& cell)
{
    model.setCells(col, row, cell.text);
    if (cell.background >= 0)
        model.setCellColor(col, row, VclColor::toQColor(cell.background));
    if (cell.marked)
        model.setCellFont(col, row, VclColor::toQColor(VclColor::clYellow), true);
}

std::vector<std::array<QString, 3>> expressionTexts()
{
    const auto evaluator = MakeCompiledGroupEvaluator();
    return expressionCells(realHistory(), listed().rows, BenchExpressions.front(), *evaluator);
}

void writeExpression(ExtGridModel& model, int first, const std::vector<std::array<QString, 3>>& texts)
{
    for (std::size_t r = 0; r < texts.size(); ++r) {
        for (int k = 0; k < 3; ++k)
            model.setCells(first + k, int(r) + 1, texts[r][std::size_t(k)]);
    }
}

// Every group's cells for every listed row computed and written, as the page does it.
void computeAndWrite(ExtGridModel& model)
{
    model.beginUpdate();
    int first = Linkage::BaseColumns;
    for (const Group& g : Groups()) {
        if (g.id == Expression) {
            const auto evaluator = MakeCompiledGroupEvaluator();
            visitExpressionCells(realHistory(), listed().rows, BenchExpressions.front(), *evaluator,
                                 [&](std::size_t r, const std::array<QString, 3>& texts) {
                                     for (int k = 0; k < 3; ++k)
                                         model.setCells(first + k, int(r) + 1, texts[std::size_t(k)]);
                                 });
        } else {
            visitGroupCells(g.id, listed().rows, parameterOf(g.id), listOf(g.id),
                            [&](std::size_t r, const std::vector<Cell>& cells) {
                                for (int k = 0; k < int(cells.size()); ++k)
                                    writeCell(model, first + k, int(r) + 1, cells[std::size_t(k)]);
                            });
        }
        first += int(columns(g.id).size());
    }
    model.endUpdate();
}

// The same cells, computed beforehand: per group, row after row.
struct Computed
{
    std::vector<std::vector<Cell>> groups;
    std::vector<std::array<QString, 3>> expression;
};

Computed computeAll()
{
    Computed all;
    for (const Group& g : Groups()) {
        std::vector<Cell> cells;
        if (g.id == Expression)
            all.expression = expressionTexts();
        else
            visitGroupCells(g.id, listed().rows, parameterOf(g.id), listOf(g.id),
                            [&cells](std::size_t, const std::vector<Cell>& row) {
                                cells.insert(cells.end(), row.begin(), row.end());
                            });
        all.groups.push_back(std::move(cells));
    }
    return all;
}

void write(ExtGridModel& model, const Computed& all)
{
    model.beginUpdate();
    int first = Linkage::BaseColumns;
    const std::size_t rows = listed().rows.size();
    for (std::size_t g = 0; g < all.groups.size(); ++g) {
        const int count = int(columns(Groups()[g].id).size());
        if (Groups()[g].id == Expression) {
            writeExpression(model, first, all.expression);
        } else {
            for (std::size_t r = 0; r < rows; ++r) {
                for (int k = 0; k < count; ++k)
                    writeCell(model, first + k, int(r) + 1, all.groups[g][r * std::size_t(count) + std::size_t(k)]);
            }
        }
        first += count;
    }
    model.endUpdate();
}

void prepare(ExtGridModel& model)
{
    model.setColCount(Linkage::BaseColumns + listed().columns);
    model.setRowCount(int(listed().rows.size()) + 1);
}

void BM_AllGroups(benchmark::State& state)
{
    ExtGridModel model;
    prepare(model);
    for (auto _ : state)
        computeAndWrite(model);
}
BENCHMARK(BM_AllGroups)->Unit(benchmark::kMillisecond);

void BM_AllGroupsFillOnly(benchmark::State& state)
{
    ExtGridModel model;
    prepare(model);
    const auto all = computeAll();
    for (auto _ : state)
        write(model, all);
}
BENCHMARK(BM_AllGroupsFillOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
