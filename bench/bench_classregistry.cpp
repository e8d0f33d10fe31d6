// Class registry: the main window makes the registry of the layer's classes at start.
// Goal: creating it takes at most 2 ms, also with the painting classes. Reference: creating the function set
// the window makes just before it.
// Member calls: a script's statement that calls a member (X := L.Count) takes at most twice the same statement
// calling a built-in function (X := Length(S)); both are timed in each iteration and vs_builtin is the goal.
#include "spread.h"

#include "expr/classes/ExFuncs.h"
#include "expr/classes/VclClasses.h"
#include "expr/run/EvalObj.h"
#include "expr/ui/GraphicBindings.h"
#include "expr/value/VariantOps.h"

#include <benchmark/benchmark.h>

#include <chrono>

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

// A script as a form runs it: the function set with the class registry, variables that keep their values.
struct MemberScript
{
    expr::TEngineComponent form;
    expr::TEPRegFuncs* set = new expr::TEPRegFuncs(&form);
    expr::TEPVCLClasses* classes = new expr::TEPVCLClasses(&form);
    expr::TVarsList variables;
    expr::TEvalObj member;
    expr::TEvalObj builtin;
    MemberScript()
    {
        set->SetRegClasses(classes);
        for (const char* name : {"L", "S", "X"})
            variables.Add(name);
        for (expr::TEvalObj* object : {&member, &builtin}) {
            object->environment().functions = &set->FuncList();
            object->environment().classRegistry = classes;
            object->environment().variables = &variables;
        }
        member.SetText("L := [TStringList].Create; X := L.Add(\"abc\")");
        member.Evaluate();
        variables.Find("S")->Cell()->derefMut() = expr::Value::fromBytes("abc");
        member.SetText("X := L.Count");
        builtin.SetText("X := Length(S)");
    }
};

// Seconds per statement, the best of three batches.
double secondsPerRun(expr::TEvalObj& object, int runs)
{
    double best = 1e9;
    expr::Value result;
    for (int batch = 0; batch < 3; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i)
            object.Execute({}, result);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    benchmark::DoNotOptimize(result);
    return best / runs;
}

void BM_MemberCallVsBuiltin(benchmark::State& state)
{
    constexpr int Runs = 20000;
    MemberScript script;
    const auto x = [&script] { return expr::toInt64(script.variables.Find("X")->Cell()->deref()); };
    script.member.Evaluate();
    const int64_t count = x();
    script.builtin.Evaluate();
    if (count != 1 || x() != 3) {
        state.SkipWithError("wrong result");
        return;
    }
    double ratio = 0;
    for (auto _ : state) {
        const double builtin = secondsPerRun(script.builtin, Runs);
        const double member = secondsPerRun(script.member, Runs);
        state.SetIterationTime(member * Runs);
        ratio = member / builtin;
        state.counters["member_ns"] = member * 1e9;
        state.counters["builtin_ns"] = builtin * 1e9;
    }
    state.counters["vs_builtin"] = ratio;
    state.counters["goal_vs_builtin"] = 2;
}
BENCHMARK(BM_MemberCallVsBuiltin)->Apply([](benchmark::internal::Benchmark* bench) {
    withSpread(bench->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1));
});

} // namespace

BENCHMARK_MAIN();
