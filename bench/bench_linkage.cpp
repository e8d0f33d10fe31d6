// The linkage search over the real history with the condition ①+②+③+④+⑤+⑥ ＞ 100 against the built-in 和值 ＞ 100
// (the same rows), and the fourteen column groups computed and written into the grid's model after the search
// that lists every draw, against writing the same texts, computed beforehand, into the same cells.
// Goals: the expression condition <= 15 ms and <= 2 x the built-in kind; all groups <= 150 ms and <= 2.5 x
// their fill.
#include "analysis/expressionGroup.h"
#include "analysis/linkageGroups.h"
#include "analysis/linkageSearch.h"
#include "core/numberList.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtGridModel.h"
#include "bench/realHistory.h"

#include <QColor>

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

void BM_SearchBuiltInSum(benchmark::State& state)
{
    const Linkage::Query q = sumAbove100(Linkage::Sum);
    for (auto _ : state)
        benchmark::DoNotOptimize(Linkage::Search(realHistory(), q, BenchExpressions));
}
BENCHMARK(BM_SearchBuiltInSum)->Unit(benchmark::kMillisecond);

void BM_SearchExpressionSum(benchmark::State& state)
{
    const Linkage::Query q = sumAbove100(Linkage::FirstExpression);
    if (Linkage::Search(realHistory(), q, BenchExpressions).matches !=
        Linkage::Search(realHistory(), sumAbove100(Linkage::Sum), {}).matches)
        state.SkipWithError("the expression lists other rows than the built-in sum");
    for (auto _ : state)
        benchmark::DoNotOptimize(Linkage::Search(realHistory(), q, BenchExpressions));
}
BENCHMARK(BM_SearchExpressionSum)->Unit(benchmark::kMillisecond);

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

// Every group's cells for every listed row, as the page computes them.
std::vector<std::vector<std::vector<Cell>>> computeAll()
{
    const Listed& l = listed();
    std::vector<std::vector<std::vector<Cell>>> all;
    const std::vector<int> list{1, 5, 9, 13, 17, 21, 25, 29, 33};
    for (const Group& g : Groups()) {
        if (g.id == Chart) {
            all.push_back(chartCells(l.rows));
        } else if (g.id == Expression) {
            const auto evaluator = MakeCompiledGroupEvaluator();
            const auto texts = expressionCells(realHistory(), l.rows, BenchExpressions.front(), *evaluator);
            std::vector<std::vector<Cell>> rows;
            for (const auto& t : texts)
                rows.push_back({Cell{t[0]}, Cell{t[1]}, Cell{t[2]}});
            all.push_back(std::move(rows));
        } else {
            std::vector<std::vector<Cell>> rows;
            for (const auto& next : l.rows) {
                if (!next)
                    rows.emplace_back();
                else
                    rows.push_back(g.id == List ? listCells(*next, list) : rowCells(g.id, *next, parameterOf(g.id)));
            }
            all.push_back(std::move(rows));
        }
    }
    return all;
}

void write(ExtGridModel& model, const std::vector<std::vector<std::vector<Cell>>>& all)
{
    model.beginUpdate();
    int first = Linkage::BaseColumns;
    for (std::size_t g = 0; g < all.size(); ++g) {
        const int count = int(columns(Groups()[g].id, QStringLiteral("和")).size());
        for (std::size_t r = 0; r < all[g].size(); ++r) {
            for (int k = 0; k < count; ++k) {
                const Cell cell = k < int(all[g][r].size()) ? all[g][r][std::size_t(k)] : Cell{};
                model.setCells(first + k, int(r) + 1, cell.text);
                if (cell.background >= 0)
                    model.setCellColor(first + k, int(r) + 1, VclColor::toQColor(cell.background));
                if (cell.marked)
                    model.setCellFont(first + k, int(r) + 1, VclColor::toQColor(VclColor::clYellow), true);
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
        write(model, computeAll());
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
