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

// The program's first registry also builds the binding table: handing in the painting section anew (through
// another function, so the table sees a change) makes each creation pay for it.
std::vector<expr::bind::Class> graphicSectionAgain()
{
    return expr::bind::GraphicBindings();
}

void BM_FirstVclClassesWithPainting(benchmark::State& state)
{
    bool again = false;
    for (auto _ : state) {
        expr::bind::SetGraphicBindings(again ? &graphicSectionAgain : &expr::bind::GraphicBindings);
        again = !again;
        expr::TEPVCLClasses registry;
        benchmark::DoNotOptimize(registry.AllMembers().Count());
    }
    expr::InstallGraphicClasses();
    state.counters["goal_ms"] = 2;
}
// Every table built stays for the program's life: one creation per round, as at program start.
BENCHMARK(BM_FirstVclClassesWithPainting)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(false);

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
