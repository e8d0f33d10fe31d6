#include "core/EvaluationBudget.h"
#include "expr/MainEvaluator.h"
#include "expr/run/BuiltinFunctions.h"
#include "platform/JoinableThread.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Sanitized.h"
#include "tests/support/TestMain.h"

#include <QtTest>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <new>

using namespace expr;

// The largest single allocation and the number of allocations while watched (a text refused by its size must
// never be allocated first), and the bytes allocated and not yet freed, with their peak.
namespace {
std::atomic<bool> g_watching{false};
std::atomic<size_t> g_largest{0};
std::atomic<size_t> g_allocations{0};
std::atomic<int64_t> g_liveBytes{0};
std::atomic<int64_t> g_peakLiveBytes{0};

// Processor time of this thread: other work on a busy machine stretches the wall clock, not this.
qint64 threadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}
} // namespace

#if !TAVRIN_THREAD_SANITIZED
void* operator new(size_t size)
{
    if (g_watching.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        if (size > g_largest.load(std::memory_order_relaxed))
            g_largest.store(size, std::memory_order_relaxed);
    }
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    const int64_t live = g_liveBytes.fetch_add(int64_t(malloc_usable_size(p)), std::memory_order_relaxed) +
                         int64_t(malloc_usable_size(p));
    if (live > g_peakLiveBytes.load(std::memory_order_relaxed))
        g_peakLiveBytes.store(live, std::memory_order_relaxed);
    return p;
}
void operator delete(void* p) noexcept
{
    if (p)
        g_liveBytes.fetch_sub(int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    operator delete(p);
}
#endif

namespace {

// Runs work on a thread of its own; join() hands its writes over where a thread checker sees it too.
class SmallStackRun : public JoinableThread
{
public:
    explicit SmallStackRun(std::function<void()> work) : m_work(std::move(work)) {}

protected:
    void run() override
    {
        m_work();
        markEnded();
    }

private:
    std::function<void()> m_work;
};

} // namespace

class tst_MainEvaluator : public QObject
{
    Q_OBJECT

private slots:
    void evaluates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString error = "Error!";
        QTest::newRow("sum") << "1+2"
                             << "3";
        QTest::newRow("half") << "7/2"
                              << "3.5";
        QTest::newRow("fifteen digits") << "10/3"
                                        << "3.33333333333333";
        QTest::newRow("whole real") << "2*3.0"
                                    << "6";
        QTest::newRow("comparison") << " 05 + 12 > 15"
                                    << "1";
        QTest::newRow("false comparison") << "NOT (1 > 2)"
                                          << "1";
        QTest::newRow("boolean") << "TRUE"
                                 << "True";
        QTest::newRow("empty") << "" << error;
        QTest::newRow("blank") << " \t " << error;
        QTest::newRow("open operator") << "1+" << error;
        QTest::newRow("open bracket") << "(1" << error;
        QTest::newRow("two names") << "x y" << error;
        QTest::newRow("automatic variable") << "abc"
                                            << "0";
        QTest::newRow("unassigned") << "UNASSIGNED"
                                    << "";
        QTest::newRow("null") << "NULL" << error;
        QTest::newRow("statement drops value") << "1+2;"
                                               << "0";
        QTest::newRow("result") << "RESULT := 1+2"
                                << "3";
        QTest::newRow("substituted mod") << " 05  mod 3"
                                         << "2";
        QTest::newRow("large") << "1E20"
                               << "1E20";
        QTest::newRow("small") << "1.5E-7"
                               << "1.5E-7";
        QTest::newRow("negative small") << "-1.5E-7"
                                        << "-1.5E-7";
        QTest::newRow("fixed lower bound") << "0.00001"
                                           << "0.00001";
        QTest::newRow("rounded up to a carry") << "0.999999999999999999"
                                               << "1";
        QTest::newRow("negative fraction") << "0-2.25"
                                           << "-2.25";
        QTest::newRow("just below 1E15") << "999999999999999.0"
                                         << "999999999999999";
        QTest::newRow("below fixed") << "0.000009"
                                     << "9E-6";
        QTest::newRow("fifteen before the point") << "123456789012345.5"
                                                  << "123456789012346";
        QTest::newRow("sixteen before the point") << "1234567890123456.0"
                                                  << "1.23456789012346E15";
        QTest::newRow("negative integer") << "0-7"
                                          << "-7";
        QTest::newRow("int64") << "3000000000 DIV 1"
                               << "3000000000";
        QTest::newRow("string") << "\"①\" + \"x\""
                                << "①x";
        QTest::newRow("control characters trimmed") << "\r\n 4*2 \n"
                                                    << "8";
        QTest::newRow("arguments ignored") << "%0 * 100 + %1 * 10 + %2"
                                           << "324";
        QTest::newRow("run-time error") << "1 DIV 0" << error;
        QTest::newRow("help function") << "ArcSin(1) = ASIN(1)"
                                       << "1";
        QTest::newRow("help functions any case") << "arccos(1) + ARCTAN(0)"
                                                 << "0";
        QTest::newRow("log2") << "Log2(8)"
                              << "3";
        QTest::newRow("log10") << "Log10(1000)"
                               << "3";
        QTest::newRow("help function arguments") << "ArcSin(1, 2)"
                                                 << "Error!";
        QTest::newRow("bounded loop") << "FOR i := 1 TO 1000 DO x := x + i; RESULT := x"
                                      << "500500";
    }

    void evaluates()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        MainEvaluator evaluator;
        QCOMPARE(evaluator.EvaluateExpression(text), expected);
    }

    void eachCallCompilesAfresh()
    {
        MainEvaluator evaluator;
        QCOMPARE(evaluator.EvaluateExpression("1+2"), QString("3"));
        QCOMPARE(evaluator.EvaluateExpression("1+2"), QString("3"));
        // A failing text never runs the one before it, and leaves nothing behind for the next.
        QCOMPARE(evaluator.EvaluateExpression("1+"), QString("Error!"));
        QCOMPARE(evaluator.EvaluateExpression("(1"), QString("Error!"));
        QCOMPARE(evaluator.EvaluateExpression("5*5"), QString("25"));
        // Automatic variables start at 0 on every call.
        QCOMPARE(evaluator.EvaluateExpression("abc := abc + 1; RESULT := abc"), QString("1"));
        QCOMPARE(evaluator.EvaluateExpression("abc := abc + 1; RESULT := abc"), QString("1"));
    }

    void profileLeavesOutGroups()
    {
        MainEvaluator evaluator;
        QVERIFY(!evaluator.RegFuncs().DBFuncs());
        QVERIFY(!evaluator.RegFuncs().FileFuncs());
        QVERIFY(!evaluator.RegFuncs().SystemFuncs());
        QVERIFY(evaluator.RegFuncs().TrigonomFuncs());
        QVERIFY(!evaluator.RegFuncs().RegClasses());
        for (int group : {int(fgDB), int(fgFile), int(fgSystem)}) {
            for (const TFuncRegRow& row : FunctionGroupRows(group)) {
                int index = 0;
                QVERIFY2(!evaluator.RegFuncs().FuncList().Find(row.name, index), row.name);
            }
        }
        QVERIFY(evaluator.RegFuncs().FuncList().FindFunction("SQRT"));
        QCOMPARE(evaluator.EvaluateExpression("SQRT(16)"), QString("4"));
        QCOMPARE(evaluator.EvaluateExpression("[Self]"), QString("Error!"));
        QCOMPARE(evaluator.EvaluateExpression("[MainFrm.EPRegFuncs1]"), QString("Error!"));
    }

    void wiredAsTheMainWindow()
    {
        MainEvaluator evaluator;
        TExParser& parser = evaluator.ExParser1();
        QCOMPARE(parser.RegFuncs(), &evaluator.RegFuncs());
        QCOMPARE(parser.UserLib(), &evaluator.EPUserLib1());
        QCOMPARE(parser.UserVars(), &evaluator.EPVars1());
        QCOMPARE(evaluator.EPUserLib1().RegFuncs(), &evaluator.RegFuncs());
        QCOMPARE(evaluator.EPUserLib1().Variables(), &evaluator.EPVars1());
        QCOMPARE(evaluator.EPVars1().UserLib(), &evaluator.EPUserLib1());
        QCOMPARE(evaluator.EPVars1().RegFuncs(), &evaluator.RegFuncs());
        QCOMPARE(&evaluator.Expression(), &parser.EvalObj());
        QCOMPARE(&evaluator.UserLib(), static_cast<const UserFunctionLookup*>(&evaluator.EPUserLib1()));
        // The help functions are the library's only items; the variables stay empty.
        QCOMPARE(evaluator.EPUserLib1().Functions().Count(), 5);
        QCOMPARE(evaluator.EPUserLib1().Aliases().Count(), 0);
        for (const char* name : {"ArcSin", "ArcCos", "ArcTan", "Log2", "Log10"})
            QVERIFY2(evaluator.EPUserLib1().Functions().IndexOf(name) >= 0, name);
        QCOMPARE(evaluator.EvaluateExpression("abc + 1"), QString("1"));
        QCOMPARE(evaluator.EPVars1().VarList().Count(), 0);
    }

    void runawayTextsStop_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("limit"); // the user's words of the bound it ran out of, as lastFailure gives them
        const QString operations = QStringLiteral("运算次数超出限制");
        QTest::newRow("endless loop") << "WHILE 1 DO x := 1;" << operations;
        QTest::newRow("empty loop body") << "WHILE 1 DO BEGIN END;" << operations;
        QTest::newRow("long count") << "FOR i := 1 TO 1E12 DO BEGIN END;" << operations;
        QTest::newRow("repeat") << "REPEAT x := x + 1; UNTIL 0;" << operations;
        QTest::newRow("doubling string") << "s := \"ab\"; WHILE 1 DO s := s + s;" << "字符串长度超出限制";
        QTest::newRow("error swallowed in loop") << "WHILE 1 DO TRY x := x + 1; EXCEPT END;" << operations;
        // The first bound gives the words, not what every later operation raises.
        QTest::newRow("string error swallowed")
            << "s := \"ab\"; FOR i := 1 TO 30 DO TRY s := s + s; EXCEPT END; RESULT := 1" << "字符串长度超出限制";
        QTest::newRow("script in script") << "ExecScript(\"WHILE 1 DO x := 1;\")" << operations;
    }

    void runawayTextsStop()
    {
        QFETCH(QString, text);
        QFETCH(QString, limit);
        MainEvaluator evaluator;
        const qint64 started = threadMilliseconds();
        QCOMPARE(evaluator.EvaluateExpression(text), QString("Error!"));
        const qint64 spent = threadMilliseconds() - started;
        QVERIFY2(spent < 1000, qPrintable(QString::number(spent)));
        QCOMPARE(evaluator.lastFailure().text, limit);
        QVERIFY(evaluator.lastFailure().limit);
        // The limits belong to one call: the next one runs in full.
        QCOMPARE(evaluator.EvaluateExpression("FOR i := 1 TO 10 DO x := x + i; RESULT := x"), QString("55"));
        QVERIFY(!evaluator.lastFailure().limit);
        QCOMPARE(evaluator.lastFailure().text, QString());
    }

    // Texts that stay well under the operation limit but take long by the clock: each operation works on a
    // 512 KiB string. A pass's budget stops them at its end, marked spent; the next run without it runs in full.
    void slowTextsStopOnTime_data()
    {
        QTest::addColumn<QString>("text");
        const QString doubled = "S := \"x\"; FOR I := 1 TO 19 DO S := S + S; ";
        QTest::newRow("string search") << doubled + "FOR I := 1 TO 16000 DO X := AnsiPos(\"y\", S); RESULT := X";
        QTest::newRow("string copies") << doubled + "FOR I := 1 TO 16000 DO T := Copy(S, 2, 500000); RESULT := 1";
    }
    void slowTextsStopOnTime()
    {
        QFETCH(QString, text);
        MainEvaluator evaluator;
        EvaluationBudget budget(std::chrono::milliseconds(100));
        evaluator.setBudget(&budget);
        const qint64 started = threadMilliseconds();
        QCOMPARE(evaluator.EvaluateExpression(text), QString("Error!"));
        const qint64 spent = threadMilliseconds() - started;
        QVERIFY(budget.spent());
        QVERIFY2(spent < 1000, qPrintable(QString::number(spent)));
        QVERIFY(evaluator.lastFailure().limit);
        QCOMPARE(evaluator.lastFailure().text, QStringLiteral("计算时间超出限制"));
        // A spent budget stops every later run at once.
        QCOMPARE(evaluator.EvaluateExpression("WHILE 1 DO x := 1"), QString("Error!"));
        evaluator.setBudget(nullptr);
        QCOMPARE(evaluator.EvaluateExpression("FOR i := 1 TO 10 DO x := x + i; RESULT := x"), QString("55"));
    }

    // Without a pass's budget a run still stops by the clock, after MaxEvaluationTime.
    void oneRunStopsAlone()
    {
        MainEvaluator evaluator;
        const qint64 started = threadMilliseconds();
        QCOMPARE(evaluator.EvaluateExpression("S := \"x\"; FOR I := 1 TO 19 DO S := S + S; "
                                              "FOR I := 1 TO 16000 DO X := AnsiPos(\"y\", S); RESULT := X"),
                 QString("Error!"));
        const qint64 spent = threadMilliseconds() - started;
        QVERIFY2(spent < 2 * MainEvaluator::MaxEvaluationTime.count(), qPrintable(QString::number(spent)));
    }

    // By a clock that moves a millisecond at every look: a loop runs until one evaluation's time is up, or until
    // the pass's end when that comes first, and stops there within one stride of operations.
    void clockBoundsBeforeOperations_data()
    {
        QTest::addColumn<int>("passMs");
        QTest::addColumn<int>("stoppingLook"); // the budget's own reading comes first
        QTest::newRow("one evaluation's time") << 30000 << int(MainEvaluator::MaxEvaluationTime.count()) + 1;
        QTest::newRow("the pass's end") << 100 << 100;
    }
    void clockBoundsBeforeOperations()
    {
        QFETCH(int, passMs);
        QFETCH(int, stoppingLook);
        FakeClock clock(std::chrono::milliseconds(1));
        EvaluationBudget budget(std::chrono::milliseconds(passMs), clock.now());
        MainEvaluator evaluator;
        evaluator.setBudget(&budget);
        QCOMPARE(evaluator.EvaluateExpression("WHILE 1 DO x := x + 1"), QString("Error!"));
        QVERIFY(budget.spent());
        QCOMPARE(clock.readings(), 1 + stoppingLook);
    }

    // Sizes over the 1 MiB limit are refused before anything that large is allocated.
    void oversizedTextsAreNeverAllocated_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("SetLength") << "s := \"a\"; SetLength(s, 2000000); RESULT := Length(s)";
        QTest::newRow("Format width") << "Format(\"%2000000d\", 1)";
        QTest::newRow("Format precision") << "Format(\"%.2000000d\", 1)";
        QTest::newRow("Str decimals") << "Str(1, 0, 2000000)";
        QTest::newRow("IntToHex digits") << "IntToHex(1, 2000000)";
        QTest::newRow("array") << "VarArrayCreate(0, 200000, 12)";
        QTest::newRow("array of arrays") << "VarArrayCreate(0, 70000, 0, 70000, 12)";
        QTest::newRow("FormatDateTime") << "s := \"cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc\"; "
                                           "FOR i := 1 TO 11 DO s := s + s; RESULT := FormatDateTime(s, 1.5)";
    }
    void oversizedTextsAreNeverAllocated()
    {
        QFETCH(QString, text);
        MainEvaluator evaluator;
        if (TAVRIN_THREAD_SANITIZED)
            QSKIP("the thread checker keeps allocations to itself");
        g_largest = 0;
        g_watching = true;
        const QString result = evaluator.EvaluateExpression(text);
        g_watching = false;
        QCOMPARE(result, QString("Error!"));
        QVERIFY2(g_largest <= MainEvaluator::MaxStringBytes + 4096, qPrintable(QString::number(g_largest)));
        // The same call without the limit's cause runs.
        QCOMPARE(evaluator.EvaluateExpression("Format(\"%5d\", 1)"), QString("    1"));
    }

    // Texts that hold more than the run's total in values each under the single-value limit stop with the
    // total's own error, and never hold much more than the total; swallowing the error in the text does not keep
    // the run going.
    void heldMemoryIsBounded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString halfMiB = "S := \"x\"; FOR I := 1 TO 19 DO S := S + S; ";
        QTest::newRow("strings in an array")
            << halfMiB + "A := VarArrayCreate(0, 200, 12); FOR I := 0 TO 200 DO A[I] := S + \"y\"; RESULT := 1"
            << "Memory limit exceeded";
        QTest::newRow("arrays in an array")
            << "A := VarArrayCreate(0, 100, 12); FOR I := 0 TO 100 DO A[I] := VarArrayCreate(0, 60000, 12); "
               "RESULT := 1"
            << "Memory limit exceeded";
        QTest::newRow("error swallowed")
            << halfMiB +
                   "A := VarArrayCreate(0, 200, 12); FOR I := 0 TO 200 DO TRY A[I] := S + \"y\"; EXCEPT END; "
                   "RESULT := 1"
            << "";
    }
    void heldMemoryIsBounded()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        if (TAVRIN_THREAD_SANITIZED)
            QSKIP("the thread checker keeps allocations to itself");
        MainEvaluator evaluator;
        // The memory bound is under test, not the clock: a loaded machine may take over a second here.
        evaluator.setTimeLimit(std::chrono::minutes(1));
        const int64_t before = g_liveBytes.load();
        g_peakLiveBytes = before;
        QCOMPARE(evaluator.EvaluateExpression(text), QString("Error!"));
        if (!error.isEmpty())
            QCOMPARE(QString::fromStdString(evaluator.Expression().LastError()), error);
        const int64_t peak = g_peakLiveBytes.load() - before;
        QVERIFY2(peak <= int64_t(DefaultHeldBytesLimit + 4 * MainEvaluator::MaxStringBytes),
                 qPrintable(QString::number(peak)));
        QCOMPARE(evaluator.EvaluateExpression("FOR i := 1 TO 10 DO x := x + i; RESULT := x"), QString("55"));
    }

    // The generated text of 12.8 MB ("IF 0 THEN BEGIN", 1,600,000 assignments, "END; RESULT := 1") would run
    // two statements: its compile is what the evaluation's memory total and clock stop, with a run's errors, long
    // before its end.
    static QString hugeScript()
    {
        return "IF 0 THEN BEGIN " + QString("X := 1; ").repeated(1600000) + "END; RESULT := 1";
    }
    void hugeTextStopsOnMemoryWhileCompiling()
    {
        if (TAVRIN_THREAD_SANITIZED)
            QSKIP("the thread checker keeps allocations to itself");
        const QString text = hugeScript();
        MainEvaluator evaluator;
        // The memory bound is under test, not the clock.
        evaluator.setTimeLimit(std::chrono::minutes(10));
        const int64_t before = g_liveBytes.load();
        g_peakLiveBytes = before;
        QCOMPARE(evaluator.EvaluateExpression(text), QString("Error!"));
        QCOMPARE(QString::fromStdString(evaluator.Expression().LastError()), QString(MemoryLimitText));
        QVERIFY(evaluator.Expression().ErrorColumn() < text.size() / 2);
        // The total, and the copies of the text that the call and the compiled object keep beside the compile's
        // own (the compiled form of the whole text takes over 600 MB).
        const int64_t peak = g_peakLiveBytes.load() - before;
        QVERIFY2(peak <= int64_t(DefaultHeldBytesLimit) + 3 * text.size(), qPrintable(QString::number(peak)));
        QCOMPARE(evaluator.EvaluateExpression("FOR i := 1 TO 10 DO x := x + i; RESULT := x"), QString("55"));
    }
    void hugeTextStopsOnTimeWhileCompiling()
    {
        const QString text = hugeScript();
        // A millisecond passes at every look at the clock.
        FakeClock clock(std::chrono::milliseconds(1));
        EvaluationBudget budget(std::chrono::milliseconds(30000), clock.now());
        MainEvaluator evaluator;
        evaluator.setBudget(&budget);
        QCOMPARE(evaluator.EvaluateExpression(text), QString("Error!"));
        QCOMPARE(QString::fromStdString(evaluator.Expression().LastError()), QString(TimeLimitText));
        QVERIFY(evaluator.Expression().ErrorColumn() < text.size() / 2);
        QVERIFY(budget.spent());
        // The budget's own reading, then the evaluation's second from the compile's first look.
        QCOMPARE(clock.readings(), 1 + int(MainEvaluator::MaxEvaluationTime.count()) + 1);
        evaluator.setBudget(nullptr);
        QCOMPARE(evaluator.EvaluateExpression("FOR i := 1 TO 10 DO x := x + i; RESULT := x"), QString("55"));
    }

    // What an evaluation made goes when it ends, whether it ran or failed: its variables, its lent array views.
    void evaluationMemoryIsFreed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString halfMiB = "S := \"x\"; FOR I := 1 TO 19 DO S := S + S; ";
        QTest::newRow("strings in variables")
            << halfMiB + "A := VarArrayCreate(0, 60, 12); FOR I := 0 TO 60 DO A[I] := S + \"y\"; RESULT := 1"
            << "1";
        QTest::newRow("locked arrays")
            << "FOR I := 1 TO 60 DO BEGIN A := VarArrayCreate(0, 60000, 5); P := VarArrayLock(A); END; RESULT := 1"
            << "1";
        QTest::newRow("failed run")
            << halfMiB + "A := VarArrayCreate(0, 200, 12); FOR I := 0 TO 200 DO A[I] := S + \"y\"; RESULT := 1"
            << "Error!";
    }
    void evaluationMemoryIsFreed()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        if (TAVRIN_THREAD_SANITIZED)
            QSKIP("the thread checker keeps allocations to itself");
        MainEvaluator evaluator;
        // Memory is under test, not the clock: a sanitizer build on a loaded machine may take over a second here.
        evaluator.setTimeLimit(std::chrono::minutes(1));
        QCOMPARE(evaluator.EvaluateExpression("1"), QString("1"));
        const int64_t before = g_liveBytes.load();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(evaluator.EvaluateExpression(text), expected);
        const int64_t kept = g_liveBytes.load() - before;
        QVERIFY2(kept < 256 * 1024, qPrintable(QString::number(kept)));
    }

    // Appending to a string in a loop grows it in place, and a join made again into one variable reuses its
    // room: a few allocations in all, not one or more a step.
    void appendsGrowInPlace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("100000 characters") << "s := \"\"; FOR i := 1 TO 100000 DO s := s + \"a\"; RESULT := Length(s)"
                                           << "100000";
        QTest::newRow("pieces") << "x := \"\"; FOR i := 1 TO 8000 DO x := x + \"IF 1 THEN \"; RESULT := Length(x)"
                                << "80000";
        QTest::newRow("joined pieces")
            << "x := \"\"; FOR i := 1 TO 8000 DO x := x + \"IF \" + \"1 THEN \"; RESULT := Length(x)"
            << "80000";
        QTest::newRow("join again") << "s := \"x\"; FOR i := 1 TO 16 DO s := s + s; "
                                       "FOR i := 1 TO 1000 DO t := s + s; RESULT := Length(t)"
                                    << "131072";
    }
    void appendsGrowInPlace()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        if (TAVRIN_THREAD_SANITIZED)
            QSKIP("the thread checker keeps allocations to itself");
        MainEvaluator evaluator;
        evaluator.setTimeLimit(std::chrono::minutes(1)); // allocations are under test, not the clock
        g_allocations = 0;
        g_watching = true;
        const QString result = evaluator.EvaluateExpression(text);
        g_watching = false;
        QCOMPARE(result, expected);
        QVERIFY2(g_allocations < 1000, qPrintable(QString::number(g_allocations)));
    }

    // Texts that nest without end: each stops with an error, none exhausts the stack.
    void deepTextsStop_data()
    {
        QTest::addColumn<QString>("text");
        // The scripts' texts are built by doubling, in a few operations, and by appending one piece at a time.
        QTest::newRow("script of 32768 nested IFs")
            << "s := \"IF 1 THEN \"; FOR i := 1 TO 15 DO s := s + s; RESULT := ExecScript(s + \"RESULT := 7\")";
        QTest::newRow("deep members") << "x" + QString(".a").repeated(100000);
        QTest::newRow("deep NOT") << QString("NOT ").repeated(100000) + "1";
        QTest::newRow("deep indexes") << "x" + QString("[1]").repeated(100000);
        QTest::newRow("deep calls of a script")
            << "s := \"MAX(\"; FOR i := 1 TO 14 DO s := s + s; RESULT := ExecScript(s + \"1\")";
        QTest::newRow("script of 32768 IFs appended")
            << "s := \"\"; FOR i := 1 TO 32768 DO s := s + \"IF 1 THEN \"; RESULT := ExecScript(s + \"RESULT := 7\")";
    }

    void deepTextsStop()
    {
        QFETCH(QString, text);
        // The thread checker maps and unmaps each of the script's 20000 or more growing texts, which takes minutes
        // there; these rows start no thread, and the other builds run them.
        if (TAVRIN_THREAD_SANITIZED && text.contains(QLatin1String("ExecScript")))
            QSKIP("too slow under the thread checker");
        MainEvaluator evaluator;
        QCOMPARE(evaluator.EvaluateExpression(text), QString("Error!"));
        QCOMPARE(evaluator.EvaluateExpression("FOR i := 1 TO 10 DO x := x + i; RESULT := x"), QString("55"));
    }

    // Scripts that run themselves inside nested statements reach the end of a small stack long before the run
    // nesting limit: the run stops with an error there instead.
    void deepRunsOnASmallStack()
    {
        const QString text = "s := \"\"; FOR i := 1 TO 100 DO s := s + \"IF 1 THEN \"; "
                             "s := s + \"RESULT := ExecScript(%0, %0)\"; RESULT := ExecScript(s, s)";
        QString result;
        SmallStackRun thread([&] {
            MainEvaluator evaluator;
            result = evaluator.EvaluateExpression(text);
        });
        thread.setStackSize(1024 * 1024);
        thread.start();
        QVERIFY(thread.join(QDeadlineTimer(60000)));
        QCOMPARE(result, QString("Error!"));
    }

    // A name that is no function fails to compile instead of giving 0; a host with a handler keeps the call.
    void unknownFunctionNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("trigonometryOff");
        QTest::addColumn<bool>("handler");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("error");
        QTest::newRow("misspelt") << "Lenght(5)" << false << false << "Error!"
                                  << "Unknown function: Lenght";
        QTest::newRow("misspelt in a sum") << "1 + Sqrt2(16)" << false << false << "Error!"
                                           << "Unknown function: Sqrt2";
        QTest::newRow("switched off") << "SIN(0)" << true << false << "Error!"
                                      << "Function not allowed: SIN";
        QTest::newRow("known") << "SQRT(16)" << false << false << "4"
                               << "";
        QTest::newRow("user library") << "Log2(8)" << false << false << "3"
                                      << "";
        QTest::newRow("host with a handler") << "Lenght(5) + 1" << false << true << "8"
                                             << "";
    }

    void unknownFunctionNames()
    {
        QFETCH(QString, text);
        QFETCH(bool, trigonometryOff);
        QFETCH(bool, handler);
        QFETCH(QString, expected);
        QFETCH(QString, error);
        MainEvaluator evaluator;
        if (trigonometryOff)
            evaluator.RegFuncs().SetTrigonomFuncs(false);
        if (handler) {
            evaluator.ExParser1().OnFunction() = [](void*, const std::string& name, const std::vector<Value>& args) {
                return Value::fromInt(int(name.size()) + int(args.size()));
            };
        }
        QCOMPARE(evaluator.EvaluateExpression(text), expected);
        QCOMPARE(evaluator.Expression().CompileError(), !error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(QString::fromStdString(evaluator.Expression().LastError()), error);
    }

    // Every function of a group the profile switches off is named as not allowed.
    void profileGroupsNotAllowed()
    {
        MainEvaluator evaluator;
        for (int group : {int(fgDB), int(fgFile), int(fgSystem)}) {
            for (const TFuncRegRow& row : FunctionGroupRows(group)) {
                QCOMPARE(evaluator.EvaluateExpression(QString::fromLatin1(row.name) + "(1)"), QString("Error!"));
                QCOMPARE(QString::fromStdString(evaluator.Expression().LastError()),
                         QString("Function not allowed: ") + row.name);
            }
        }
    }

    void trimmedExpression_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("only blanks and controls") << QString::fromUtf16(u" \t\r\n\x01\x1f ") << "";
        QTest::newRow("both ends") << QString::fromUtf16(u"\x01 \t1 + 2\r\n\x1f") << "1 + 2";
        QTest::newRow("inner blanks kept") << " a \t b "
                                           << "a \t b";
        QTest::newRow("no-break space kept")
            << QString::fromUtf16(u"\u00a01\u00a0") << QString::fromUtf16(u"\u00a01\u00a0");
        QTest::newRow("delete kept") << QString::fromUtf16(u"\x7f1") << QString::fromUtf16(u"\x7f1");
    }

    void trimmedExpression()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TrimmedExpression(text), expected);
    }

    void resultText()
    {
        QCOMPARE(ResultText(Value::fromSingle(0.5f)), QString("0.5"));
        QCOMPARE(ResultText(Value()), QString());
        QVERIFY_THROWS_EXCEPTION(Exception, ResultText(Value::makeNull()));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_MainEvaluator)
#include "tst_MainEvaluator.moc"
