// Class registry: the main window makes the registry of the layer's classes at start.
// Goal: creating it takes at most 2 ms, also with the painting classes. Reference: creating the function set
// the window makes just before it.
#include "expr/ExFuncs.h"
#include "expr/VclClasses.h"
#include "expr/ui/GraphicBindings.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CreateVclClasses(benchmark::State& state)
{
    // The binding table is built once per program; the first creation pays for it.
    { expr::TEPVCLClasses warm; }
    for (auto _ : state) {
        expr::TEPVCLClasses registry;
        benchmark::DoNotOptimize(registry.AllMembers().Count());
    }
    state.counters["goal_ms"] = 2;
}
BENCHMARK(BM_CreateVclClasses)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

// As the program makes it: with the painting classes, which the program hands in at start.
void BM_CreateVclClassesWithPainting(benchmark::State& state)
{
    expr::InstallGraphicClasses();
    { expr::TEPVCLClasses warm; }
    for (auto _ : state) {
        expr::TEPVCLClasses registry;
        benchmark::DoNotOptimize(registry.AllMembers().Count());
    }
    state.counters["goal_ms"] = 2;
}
BENCHMARK(BM_CreateVclClassesWithPainting)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

void BM_CreateFunctionSetReference(benchmark::State& state)
{
    for (auto _ : state) {
        expr::TEPRegFuncs set;
        benchmark::DoNotOptimize(set.FuncList().Count());
    }
}
BENCHMARK(BM_CreateFunctionSetReference)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

} // namespace

BENCHMARK_MAIN();
