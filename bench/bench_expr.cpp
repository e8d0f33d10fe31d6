// Expression engine: compiling the filter's kind of expression, and running its chain.
// Goals: compile "( 05 + 12 + 23 ) mod 3" in at most 20 us; run its chain in at most 50 ns without heap use.
#include "expr/EvalObj.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

const std::vector<std::string> BenchLines{"( 05 + 12 + 23 ) mod 3"};

void BM_CompileExpression(benchmark::State& state)
{
    expr::TFuncStringList functions;
    expr::TVarsList automatic;
    expr::TEvalObj object;
    object.environment().functions = &functions;
    object.environment().automaticVariables = &automatic;
    for (auto _ : state) {
        object.SetLines(BenchLines);
        object.Validate();
        benchmark::DoNotOptimize(object.Chain());
    }
    state.counters["goal_us"] = 20;
}
BENCHMARK(BM_CompileExpression)->Unit(benchmark::kMicrosecond);

void BM_RunChain(benchmark::State& state)
{
    expr::TFuncStringList functions;
    expr::TEvalObj object;
    object.environment().functions = &functions;
    object.SetLines(BenchLines);
    object.Validate();
    expr::Value value;
    expr::RunChain(object.Chain(), value);
    const long before = allocations.load();
    for (auto _ : state) {
        expr::RunChain(object.Chain(), value);
        benchmark::DoNotOptimize(value);
    }
    const long allocated = allocations.load() - before;
    if (value.intValue() != 1)
        state.SkipWithError("wrong result");
    state.counters["heap_allocations"] = double(allocated);
    state.counters["goal_ns"] = 50;
}
BENCHMARK(BM_RunChain)->Unit(benchmark::kNanosecond);

} // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

BENCHMARK_MAIN();
