#pragma once

#include "expr/classes/ExFuncs.h"
#include "expr/classes/VclClasses.h"
#include "expr/run/EvalObj.h"
#include "expr/run/ExPars.h"
#include "expr/run/UserLib.h"
#include "expr/run/Vars.h"
#include "expr/value/Value.h"

#include <QString>
#include <chrono>
#include <exception>
#include <memory>

// The main window's evaluation entry: the rest of the program hands it a text whose tokens are already
// numbers and gets the value as text, or "Error!". Expression files come from users, so the function set
// leaves out the database, file and system groups, knows no classes, components or data fields, and a run
// stops after a million operations, at a string or array over 1 MiB, when its strings and arrays together would
// hold more than 64 MiB (DefaultHeldBytesLimit) or after a second by the clock, instead of hanging the interface
// thread or taking the machine's memory; what it made is freed when it ends. Its compile counts against the
// same clock and memory total (CompileMeter), so that a huge text fails as a long run does. A pass of many evaluations hands its
// EvaluationBudget over (setBudget): every run then also stops once the pass's time is over, and one that stops
// on time marks the budget spent, so that the pass can tell a time-out from a text that gives "Error!". No
// handler serves calls of unknown names here: such a call does not compile ("Unknown function: " + name, or
// "Function not allowed: " + name for a function of a group switched off), so a misspelt name is an error and
// not a silent 0.
namespace expr {

inline constexpr const char* EvaluationErrorText = "Error!";

// The value as the callers read it back: integers as digits, reals with at most 15 significant digits and
// "." as the decimal point, currency with at most four decimals, Booleans as "True"/"False", strings
// unchanged. Null and values without a text form raise an engine error.
QString ResultText(const Value& value);

// Why an evaluation gave "Error!": it ran out of one of its bounds (operations, time, memory), or the engine
// raised an error. text holds the engine's words: the bound's, else the error's message (empty when the engine
// gave none).
struct EvaluationFailure
{
    bool limit = false;
    QString text;
};

// The failure of a run under these limits that raised error (none: it raised nothing but is exceeded). A bound's
// words are the user's (LimitWords).
EvaluationFailure RunFailure(const RunLimits& limits, const std::exception* error);

// The words a user reads for a bound the engine ran out of ("Operation limit exceeded" is "运算次数超出限制"); any
// other text as it stands. Scripts keep seeing the engine's own words.
QString LimitWords(const QString& engineText);

// The text as both evaluators compile it: without the characters up to the blank at either end (control
// characters too, which QString::trimmed keeps; other Unicode blanks stay).
QString TrimmedExpression(const QString& text);

class MainEvaluator
{
public:
    static constexpr int64_t MaxOperations = 1000000;
    static constexpr size_t MaxStringBytes = 1024 * 1024;
    // Counted from the run's first look at the clock, a few operations in.
    static constexpr std::chrono::milliseconds MaxEvaluationTime{1000};

    MainEvaluator();
    ~MainEvaluator();
    MainEvaluator(const MainEvaluator&) = delete;
    MainEvaluator& operator=(const MainEvaluator&) = delete;

    // Replaces the parser's lines by the trimmed text (so it compiles afresh), runs it with the arguments
    // 3, 2, 4 and converts the result; any failure gives "Error!". Never throws.
    QString EvaluateExpression(const QString& text);
    // Why the last EvaluateExpression gave "Error!"; empty after one that gave a value.
    const EvaluationFailure& lastFailure() const { return m_failure; }

    // The pass the next runs belong to; none: each run is bounded alone.
    void setBudget(EvaluationBudget* budget) { m_budget = budget; }
    EvaluationBudget* budget() const { return m_budget; }
    // The clock bound of one run, MaxEvaluationTime unless set.
    void setTimeLimit(std::chrono::milliseconds time) { m_timeLimit = time; }
    // The bounds of one run of users' text: operations, string size and time, with the pass's budget.
    RunLimits runLimits() const;

    TEPRegFuncs& RegFuncs() { return *m_regFuncs; }
    // What this evaluator's compiles do with calls of unknown names; other compiled objects that stand in for
    // its expression take it into their environment.
    const EventCallCheck* EventCalls() const { return m_eventCalls.get(); }
    // The user library with the functions of the expression help text (ArcSin, ArcCos, ArcTan, Log2,
    // Log10).
    const UserFunctionLookup& UserLib() const;
    TEvalObj& Expression() { return m_parser->EvalObj(); }

    // The engine components of the main window, as it wires them.
    TExParser& ExParser1() { return *m_parser; }
    TEPUserLib& EPUserLib1() { return *m_userLib; }
    TEPVars& EPVars1() { return *m_vars; }
    TEPVCLClasses& EPVCLClasses1();

private:
    // Outlives the components, whose compiles may use it until they are gone.
    std::unique_ptr<EventCallCheck> m_eventCalls;
    TEngineComponent m_owner;
    // Owned by m_owner, in the order the window makes them.
    TExParser* m_parser;
    TEPUserLib* m_userLib;
    TEPVars* m_vars;
    TEPRegFuncs* m_regFuncs;
    TEPVCLClasses* m_vclClasses = nullptr; // made on first use
    EvaluationBudget* m_budget = nullptr;
    std::chrono::milliseconds m_timeLimit = MaxEvaluationTime;
    EvaluationFailure m_failure;
};

} // namespace expr
