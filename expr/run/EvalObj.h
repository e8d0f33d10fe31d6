#pragma once

#include "expr/parse/EngineComponent.h"
#include "expr/parse/ExprLink.h"
#include "expr/run/ExprCompiler.h"
#include "expr/run/Variable.h"
#include "expr/value/RunMemory.h"
#include "expr/value/parstype.h"

#include <QString>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

class EvaluationBudget;

// One script or expression: its source lines, the compiled statements with their chains, the cells they use,
// the variables it made, and where and why the last compile or run failed. It compiles on demand and drops
// its compiled form when its text or anything it depends on changes.
namespace expr {

class TEPRegFuncs;

class TEvalObj : public LinkOwner
{
public:
    // What the owner component hands to every compile; every entry may stay none.
    struct Environment
    {
        TVarsList* variables = nullptr;
        TFuncStringList* functions = nullptr;
        const UserFunctionLookup* userLibrary = nullptr;
        const ClassRegistryLookup* classRegistry = nullptr;
        const ComponentResolver* components = nullptr;
        TVarsList* automaticVariables = nullptr; // only for a parser component's expression
        const EventCallCheck* eventCalls = nullptr;
    };

    explicit TEvalObj(TEngineComponent* ownerComponent = nullptr);
    ~TEvalObj() override;
    TEvalObj(const TEvalObj&) = delete;
    TEvalObj& operator=(const TEvalObj&) = delete;

    std::string linkOwnerName() const override { return m_name; }
    TExprLink& Link() { return m_link; }
    TEngineComponent* OwnerComponent() const { return m_ownerComponent; }
    Environment& environment() { return m_environment; }
    // An owner whose user library, variables or function set can change fills the environment afresh
    // before each compile.
    std::function<void(Environment&)> EnvironmentSource;

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name);
    // Free text of a user-library item.
    const std::string& Description() const { return m_description; }
    void SetDescription(const std::string& text) { m_description = text; }

    // Source lines (GBK bytes). With an owner that is not loading, the new lines are compiled at once and a
    // failure puts the old ones back. Taken by value: a caller that hands its lines over makes no copy of a long
    // text.
    void SetLines(std::vector<std::string> lines);
    void SetText(const QString& text);
    // The lines replaced in place: the compiled form goes and nothing is compiled until the next run.
    void AssignLines(const std::vector<std::string>& lines);
    const std::vector<std::string>& Lines() const { return m_lines; }
    // The lines joined by single blanks.
    const std::string& GetText() const;
    const std::vector<std::string>& ExpandedLines();

    void Validate(bool force = false);
    virtual void Invalidate();
    virtual void DependencyChanged();
    virtual void DependencyUpdated();
    bool MayCompile() const;
    // Runs with the given arguments (%0 ..); surplus arguments are ignored. Not compiled: Null.
    virtual void Execute(const std::vector<Value>& arguments, Value& result);
    Value Evaluate()
    {
        Value v;
        Execute({}, v);
        return v;
    }

    bool Compiled() const { return m_compiled; }
    bool CompileError() const { return m_compileError; }
    bool RuntimeError() const { return m_runtimeError; }
    int ErrorRow() const { return m_errorRow; }
    int ErrorColumn() const { return m_errorColumn; }
    const std::string& LastError() const { return m_lastError; }
    // -1 after a compile error, else the highest %N used + 1.
    int ArgumentCount();
    const TSortedObjList& UsedVariables() const { return m_usedVariables; }
    TVarsList& ReferenceVariables() { return m_referenceVariables; }
    TVarsList& LocalVariables() { return m_localVariables; }
    const TStatementList& Statements() const { return m_statements; }
    // The chain of the first statement (a bare expression's only one).
    TParserOperation* Chain() const { return m_statements.empty() ? nullptr : m_statements.front()->chain1; }
    Value* ResultCell() const { return m_resultCell; }
    bool IsLiteralCell(const Value* cell) const;
    // Until the next compile, by-reference writes leave these cells alone, as they do literals' cells.
    void AddLiteralCells(const std::vector<const Value*>& cells);
    bool Busy() const { return m_busy; }

    TGetFunctionEvent OnFunction;
    std::function<void(TEvalObj*)> OnValidating;
    std::function<void(TEvalObj*)> OnInvalidated;
    TErrorNotifyEvent OnCompileError;
    TErrorNotifyEvent OnRuntimeError;

    // Where a run failed (1-based).
    void recordRunError(int row, int column);

protected:
    virtual void DoValidating();
    virtual void DoInvalidated();

private:
    void linesChanged();
    void refreshEnvironment();
    void cleanup();
    void ensureResult();
    void prepare();
    void expandAliases();
    // Puts the alias's lines in place of each occurrence of its name; false when there is none. held: what the
    // expanded lines are counted as on the meter.
    bool expandAlias(TEvalObj& alias, CompileMeter& meter, size_t& held);
    // The lines as compiled: the source lines themselves until an alias is put in.
    const std::vector<std::string>& expandedLines() const { return m_linesExpanded ? m_expandedLines : m_lines; }
    bool compile();
    // The strings and arrays a run under limits left in the arguments and intermediate results, and with
    // variables in the variables too, go back to the cells' first values.
    void dropRunValues(bool variables) noexcept;

    TEngineComponent* m_ownerComponent;
    TExprLink m_link;
    Environment m_environment;
    TSortedObjList m_usedVariables{TSortedObjList::Duplicates::Ignore};
    // The same variables as a plain array, for the check before every run.
    std::vector<TVariable*> m_usedVariableList;
    int m_argumentCount = 0;
    std::vector<std::unique_ptr<Value>> m_argumentCells;
    Value* m_resultCell = nullptr;
    std::vector<std::unique_ptr<Value>> m_constants;
    std::vector<const Value*> m_literalCells; // sorted
    TVarsList m_referenceVariables{TSortedObjList::Duplicates::Error};
    TVarsList m_localVariables{TSortedObjList::Duplicates::Error};
    TStatementList m_statements;
    // Made only once an alias is put in: a text without aliases is compiled from its own lines, never copied.
    std::vector<std::string> m_expandedLines;
    bool m_linesExpanded = false;
    // GetText's joined lines, made when asked for.
    mutable std::string m_text;
    mutable bool m_textMade = false;
    bool m_compiled = false;
    bool m_compileError = false;
    bool m_runtimeError = false;
    int m_errorRow = 0;
    int m_errorColumn = 0;
    std::string m_lastError;
    std::string m_name;
    std::string m_description;
    std::vector<std::string> m_lines;
    bool m_busy = false;
    bool m_validating = false;
    bool m_invalidating = false;
    // A run in progress keeps the compiled form; an invalidation meanwhile waits for the run to end.
    int m_running = 0;
    bool m_invalidatePending = false;
};

void RunOperation(TParserOperation& operation);
// An empty chain gives a Byte 0; a failing operation's row + 1 and column + 1 go to its owner.
void RunChain(TParserOperation* chain, Value& value);

// Deepest nesting of runs of compiled objects (user functions, scripts run by scripts).
inline constexpr int MaxRunDepth = 256;
inline constexpr const char* StackOverflowText = "Stack overflow";

// Counts one operation or loop pass (and checks its result's size) when limits are in force.
inline void ChargeRun(const Value* result = nullptr)
{
    RunLimits* limits = detail::t_runLimits;
    if (!limits)
        return;
    // Most operations only count: no limit reached, no look at the clock due, no string to measure.
    if (!limits->exceeded && limits->operationsLeft > 0 && ((limits->operationsLeft - 1) & (ClockStride - 1)) != 0 &&
        !(result && result->isString())) {
        --limits->operationsLeft;
        return;
    }
    detail::chargeRun(result);
}

} // namespace expr
