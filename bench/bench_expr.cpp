// Expression engine: compiling the filter's kind of expression, and running its chain.
// Goals: compile "( 05 + 12 + 23 ) mod 3" in at most 20 us; run its chain in at most 50 ns without heap use.
// A loop under the run limits with the clock bound (a look every few operations) against the same loop under the
// operation count alone, both timed in each repetition: with_clock_vs_without at most 1.02.
// Strings built in a loop under the main window's limits, each timed in the same iteration as the same steps on
// a std::string (ratio = engine / plain): 100,000 appends of one character well under a second; 100 joins of
// two halves of 1 MiB into one variable near the copies themselves.
// Texts made to make the compiler retry (among them 2,048 characters of dots and a chain of 1,000 members): their
// compile takes time in proportion to the text, the 400 KB sum at most 0.5 s; the reference is one reading of
// the 400 KB text (its bracket check), per_byte comparing the two.
// Aliases: a script naming an alias 1,000 to 100,000 times, expanded and compiled, against compiling the text it
// expands to (per_occurrence_us stays flat, expand_vs_compile near 1); a user library of 10,000 and 100,000
// aliases loaded from its file, against reading the same file's keys and values (load_vs_read stays flat).
#include "bench/countingNew.h"
#include "bench/spread.h"
#include "core/EvaluationBudget.h"
#include "expr/MainEvaluator.h"
#include "expr/run/EvalObj.h"
#include "expr/run/UserLib.h"
#include "expr/value/parstype.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <new>

#include <QFile>
#include <QTemporaryDir>

namespace {

const std::vector<std::string> BenchLines{"( 05 + 12 + 23 ) mod 3"};

// A compiled object as the main window's parser has it: functions and automatic variables.
struct ParserObject
{
    expr::TFuncStringList functions;
    expr::TVarsList automatic;
    expr::TEvalObj object;
    ParserObject()
    {
        object.environment().functions = &functions;
        object.environment().automaticVariables = &automatic;
    }
};

void BM_CompileExpression(benchmark::State& state)
{
    ParserObject parser;
    expr::TEvalObj& object = parser.object;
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

benchmark::Counter perByte(const benchmark::State& state, size_t bytes)
{
    return benchmark::Counter(double(bytes) * double(state.iterations()),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Processor time of this thread: the other builds on a shared machine stretch the wall clock, not this.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_LoopUnderLimits(benchmark::State& state)
{
    ParserObject parser;
    expr::TEvalObj& object = parser.object;
    object.SetLines({"x := 0; FOR i := 1 TO 200000 DO x := x + 1; RESULT := x"});
    object.Validate();
    EvaluationBudget endless;
    const auto run = [&object, &endless](bool withClock) {
        expr::RunLimits limits{int64_t(1) << 40, size_t(1) << 20, false};
        if (withClock) {
            limits.time = std::chrono::seconds(10);
            limits.budget = &endless;
        }
        expr::Value result;
        const double start = threadSeconds();
        {
            expr::RunLimitsScope scope(limits);
            object.Execute({}, result);
        }
        const double seconds = threadSeconds() - start;
        return result.deref().intValue() == 200000 ? seconds : 1e9;
    };
    double ratio = 0;
    for (auto _ : state) {
        double plain = 1e9;
        double clocked = 1e9;
        for (int k = 0; k < 5; ++k) {
            plain = std::min(plain, run(false));
            clocked = std::min(clocked, run(true));
        }
        state.SetIterationTime(clocked);
        state.counters["without_clock_ms"] = plain * 1e3;
        ratio = clocked / plain;
    }
    if (ratio > 1e6 || ratio < 1e-6)
        state.SkipWithError("the loop did not run to its end");
    state.counters["with_clock_vs_without"] = ratio;
}
BENCHMARK(BM_LoopUnderLimits)->Apply([](benchmark::internal::Benchmark* b) {
    withSpread(b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1), 9);
});

std::string hostileText(int kind)
{
    std::string text;
    switch (kind) {
    case 0: // a 400 KB sum
        while (text.size() < 400 * 1024)
            text += "1+";
        text += "1";
        break;
    case 1:
        text = "x" + std::string(43, '.');
        break;
    case 2:
        text = "x";
        for (int k = 0; k < 18; ++k)
            text += "..a";
        break;
    case 3:
        text = "x";
        for (int k = 0; k < 28; ++k)
            text += "(1).";
        break;
    case 4: // 2,048 characters of dots
        text = "x" + std::string(2047, '.');
        break;
    default: // a chain of 1,000 members
        text = "x";
        for (int k = 0; k < 1000; ++k)
            text += ".a";
        break;
    }
    return text;
}

void BM_CompileHostileText(benchmark::State& state)
{
    const std::vector<std::string> lines{hostileText(int(state.range(0)))};
    ParserObject parser;
    expr::TEvalObj& object = parser.object;
    for (auto _ : state) {
        object.SetLines(lines);
        try {
            object.Validate();
        } catch (const expr::Exception&) {
        }
        benchmark::DoNotOptimize(object.Chain());
    }
    state.counters["bytes"] = double(lines.front().size());
    state.counters["per_byte"] = perByte(state, lines.front().size());
}
BENCHMARK(BM_CompileHostileText)
    ->ArgName("text")
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->UseRealTime();

void BM_ReadHostileText(benchmark::State& state)
{
    const std::string text = hostileText(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(expr::bracketsBalanced(text));
    state.counters["bytes"] = double(text.size());
    state.counters["per_byte"] = perByte(state, text.size());
}
BENCHMARK(BM_ReadHostileText)->Unit(benchmark::kMillisecond)->Repetitions(5)->UseRealTime();

double secondsOf(const std::function<void()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the text on the main window's evaluator and its plain counterpart, reporting the engine's time.
void stringLoop(benchmark::State& state, const QString& text, const QString& expected,
                const std::function<size_t()>& plain)
{
    expr::MainEvaluator evaluator;
    double ratio = 0;
    double plainSeconds = 0;
    for (auto _ : state) {
        size_t plainLength = 0;
        plainSeconds = secondsOf([&] { plainLength = plain(); });
        QString result;
        const double engine = secondsOf([&] { result = evaluator.EvaluateExpression(text); });
        if (result != expected || QString::number(plainLength) != expected)
            state.SkipWithError("wrong result");
        state.SetIterationTime(engine);
        ratio = engine / plainSeconds;
    }
    state.counters["plain_ms"] = plainSeconds * 1000;
    state.counters["ratio"] = ratio;
}

void nineRepetitions(benchmark::internal::Benchmark* bench)
{
    withSpread(bench);
}

void BM_AppendInLoop(benchmark::State& state)
{
    stringLoop(state, QStringLiteral("s := \"\"; FOR i := 1 TO 100000 DO s := s + \"a\"; RESULT := Length(s)"),
               QStringLiteral("100000"), [] {
                   std::string s;
                   for (int i = 0; i < 100000; ++i) {
                       s += 'a';
                       benchmark::DoNotOptimize(s.data());
                   }
                   return s.size();
               });
}
BENCHMARK(BM_AppendInLoop)->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(nineRepetitions);

void BM_JoinHalves(benchmark::State& state)
{
    stringLoop(state,
               QStringLiteral("s := \"x\"; FOR i := 1 TO 19 DO s := s + s; FOR i := 1 TO 100 DO t := s + s; "
                              "RESULT := Length(t)"),
               QStringLiteral("1048576"), [] {
                   std::string s = "x";
                   for (int i = 0; i < 19; ++i)
                       s += s;
                   std::string t;
                   for (int i = 0; i < 100; ++i) {
                       t.assign(s);
                       t += s;
                       benchmark::DoNotOptimize(t.data());
                   }
                   return t.size();
               });
}
BENCHMARK(BM_JoinHalves)->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(nineRepetitions);

void BM_ExpandAliases(benchmark::State& state)
{
    const int occurrences = int(state.range(0));
    expr::TEPUserLib library;
    const std::vector<std::string> two{"2"};
    library.Aliases().Add("Two", &two);
    // Statements, so that the compile takes the text whole whatever its length.
    std::string text;
    for (int i = 0; i < occurrences; ++i)
        text += "x := Two; ";
    ParserObject parser;
    expr::TEvalObj& object = parser.object;
    object.environment().userLibrary = &library;
    object.SetLines({text});
    object.Validate();
    const std::vector<std::string> expanded = object.ExpandedLines();
    ParserObject plainParser;
    expr::TEvalObj& plain = plainParser.object;
    double ratio = 0;
    for (auto _ : state) {
        const double withAliases = secondsOf([&] {
            object.Invalidate();
            object.Validate();
        });
        const double compileOnly = secondsOf([&] {
            plain.SetLines(expanded);
            plain.Validate();
        });
        state.SetIterationTime(withAliases);
        ratio = withAliases / compileOnly;
    }
    if (object.ExpandedLines().size() != size_t(2 * occurrences + 1))
        state.SkipWithError("wrong expansion");
    state.counters["per_occurrence_us"] =
        benchmark::Counter(double(occurrences) * double(state.iterations()) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["expand_vs_compile"] = ratio;
}
BENCHMARK(BM_ExpandAliases)
    ->ArgName("occurrences")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Apply(nineRepetitions);

void BM_LoadUserLibrary(benchmark::State& state)
{
    const int aliases = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lib.ini"));
    {
        QByteArray bytes = "[Aliases]\r\n";
        for (int i = 0; i < aliases; ++i)
            bytes += "A" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            state.SkipWithError("cannot write the library");
    }
    double ratio = 0;
    for (auto _ : state) {
        expr::TEPUserLib library;
        const double load = secondsOf([&] { library.LoadFromIniFile(path); });
        qsizetype read = 0;
        const double plain = secondsOf([&] {
            const IniFile ini(path);
            for (const QString& key : ini.keyLines(QStringLiteral("Aliases")))
                read += ini.readString(QStringLiteral("Aliases"), key).size();
        });
        if (library.Aliases().Count() != aliases || read == 0)
            state.SkipWithError("wrong library");
        state.SetIterationTime(load);
        ratio = load / plain;
    }
    state.counters["load_vs_read"] = ratio;
}
BENCHMARK(BM_LoadUserLibrary)
    ->ArgName("aliases")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Apply(nineRepetitions);

} // namespace

BENCHMARK_MAIN();
