/*
 * Compiles a script on demand and runs it. Validate runs the validating hook, makes the RESULT
 * variable, expands user-library aliases into the lines and hands them to the statement compiler;
 * Invalidate tears all of that down through cleanup. Execute recalculates stale variables, fills
 * the argument cells and runs the statements under a guard that limits nesting and holds back
 * invalidation until the object's outermost run ends. The same file holds the per-operation
 * dispatch, the chain runner, and the thread-local run limits that count operations, look at the
 * clock and cap string sizes.
 */
#include "expr/run/EvalObj.h"

#include "core/EvaluationBudget.h"
#include "expr/run/StatementCompiler.h"
#include "expr/value/RunMemory.h"
#include "expr/value/StackDepth.h"
#include "platform/Gbk.h"

#include <algorithm>

namespace expr {

namespace {

// Passes of alias expansion before a text that keeps changing counts as circular.
constexpr int MaxAliasPasses = 100;
// The longest text aliases may expand to, with or without limits in force: a few aliases that each name the one
// before twice make a text that doubles with each.
constexpr size_t MaxExpandedBytes = DefaultAllocationLimit;

// Nesting depth of Execute runs on this thread, counted by the Run guard; a run that would reach
// MaxRunDepth throws the stack-overflow error instead.
thread_local int t_runDepth = 0;

// Sets a flag for the life of a scope and clears it on exit, exit by exception included, so the
// reentry guards are not left set after a throw.
struct Flag
{
    bool& flag;
    explicit Flag(bool& f) : flag(f) { flag = true; }
    ~Flag() { flag = false; }
};

} // namespace

// Wires the link's callbacks to this object: the link can ask for the owner component and whether
// compiling is allowed now, and forwards invalidation, value changes and recalculation to it.
TEvalObj::TEvalObj(TEngineComponent* ownerComponent) : m_ownerComponent(ownerComponent), m_link(this)
{
    m_link.GetComponent = [this]() -> const void* { return m_ownerComponent; };
    m_link.CanValidate = [this]() { return MayCompile(); };
    m_link.OnInvalidate = [this]() { Invalidate(); };
    m_link.OnValuesChanged = [this]() { DependencyChanged(); };
    m_link.OnRecalculate = [this]() { DependencyUpdated(); };
}

// Clearing m_running first makes Invalidate act at once rather than wait for a run. cleanup then
// runs again, so the compiled form is released even when Invalidate returned early because an
// invalidation was already in progress.
TEvalObj::~TEvalObj()
{
    m_running = 0;
    Invalidate();
    cleanup();
}

// A change only in ASCII letter case is ignored. The first name is taken without checks; renaming
// a named item checks the identifier, then refuses while the library reports the item referenced
// or another item already has the new name. The link's users are invalidated afterwards.
void TEvalObj::SetName(const std::string& name)
{
    if (sameTextAscii(name, m_name))
        return;
    if (!m_name.empty()) {
        // Refreshed first so that the checks below use the current user library.
        refreshEnvironment();
        if (!IsValidIdentifier(name) || IsReservedWord(name))
            throw EBadName("Invalid identifier name: " + name);
        if (const UserFunctionLookup* library = m_environment.userLibrary) {
            if (library->isReferenced(this))
                throw EMathParserError("This item is referenced by another!");
            if (library->hasItem(name, this))
                throw EMathParserError(msg::DuplicatedIdentifier);
        }
    }
    m_name = name;
    m_link.InvalidateUsers();
}

// The old lines are kept so that a failed compile or library update can restore them; the catch
// then revalidates the restored lines with force, swallows any error from that, and rethrows the
// original failure.
void TEvalObj::SetLines(std::vector<std::string> lines)
{
    std::vector<std::string> kept = std::move(m_lines);
    m_lines = std::move(lines);
    linesChanged();
    // Without an owner, or while it loads, the lines are only stored and compiling waits for the
    // next Validate or run.
    if (!m_ownerComponent || m_ownerComponent->Loading())
        return;
    try {
        if (MayCompile())
            Validate(false);
        refreshEnvironment();
        const UserFunctionLookup* library = m_environment.userLibrary;
        // Only the library that owns this item is told of the change.
        if (library && dynamic_cast<const UserFunctionLookup*>(m_ownerComponent) == library)
            library->itemChanged(this);
    } catch (...) {
        m_lines = std::move(kept);
        linesChanged();
        try {
            Validate(true);
        } catch (...) {
        }
        throw;
    }
}

void TEvalObj::SetText(const QString& text)
{
    std::vector<std::string> lines;
    for (const QString& line : Gbk::splitLines(text))
        lines.push_back(Gbk::encode(line).toStdString());
    // An empty text is one empty line, not a text without lines.
    if (lines.empty())
        lines.emplace_back();
    SetLines(std::move(lines));
}

void TEvalObj::AssignLines(const std::vector<std::string>& lines)
{
    m_lines = lines;
    linesChanged();
}

void TEvalObj::refreshEnvironment()
{
    if (EnvironmentSource)
        EnvironmentSource(m_environment);
}

// Any change to the lines drops the compiled form and the cached joined text.
void TEvalObj::linesChanged()
{
    Invalidate();
    m_text.clear();
    m_textMade = false;
}

// Example: the lines "a" and "b" give "a b". The result is cached until the lines change.
const std::string& TEvalObj::GetText() const
{
    if (!m_textMade) {
        m_text.clear();
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (i > 0)
                m_text += ' ';
            m_text += m_lines[i];
        }
        m_textMade = true;
    }
    return m_text;
}

// Validates first so that alias expansion has run; without aliases, or when compiling is not
// allowed yet, the source lines themselves come back.
const std::vector<std::string>& TEvalObj::ExpandedLines()
{
    Validate(false);
    return expandedLines();
}

int TEvalObj::ArgumentCount()
{
    Validate(false);
    return m_compileError ? -1 : m_argumentCount;
}

// Compiling is allowed with no owner, or when the owner is neither loading nor in an update.
bool TEvalObj::MayCompile() const
{
    return !m_ownerComponent || (!m_ownerComponent->Loading() && !m_ownerComponent->InUpdate());
}

// m_validating catches a compile that needs this object again, as when items name each other, and
// reports it as a circular reference. m_compiled is set only after the hook, the RESULT variable
// and prepare all succeed, so a throw leaves the object uncompiled; when compiling is not allowed,
// nothing happens.
void TEvalObj::Validate(bool force)
{
    if (m_validating)
        throw EMathParserError(std::string(msg::CircularReference) + ": " + m_name);
    Flag validating(m_validating);
    if (force && m_compiled)
        Invalidate();
    if (!m_compiled && MayCompile()) {
        DoValidating();
        ensureResult();
        prepare();
        m_compiled = true;
    }
}

// Reentry during its own invalidation is ignored. During a run the request is recorded, and the
// Run guard carries it out when the outermost run ends. A throwing cleanup still leaves the object
// marked uncompiled. The invalidated hook fires only if a compiled form was actually dropped.
void TEvalObj::Invalidate()
{
    if (m_invalidating)
        return;
    if (m_running > 0) {
        m_invalidatePending = true;
        return;
    }
    Flag invalidating(m_invalidating);
    m_invalidatePending = false;
    const bool wasCompiled = m_compiled;
    try {
        cleanup();
    } catch (...) {
        m_compiled = false;
        throw;
    }
    m_compiled = false;
    m_link.NotifyValuesChanged();
    if (wasCompiled)
        DoInvalidated();
}

// Passes the change to each reference and local variable, then on to this object's own users
// through the link.
void TEvalObj::DependencyChanged()
{
    for (int i = 0; i < m_referenceVariables.Count(); ++i)
        m_referenceVariables.At(i)->DependencyChanged();
    for (int i = 0; i < m_localVariables.Count(); ++i)
        m_localVariables.At(i)->DependencyChanged();
    m_link.NotifyValuesChanged();
}

void TEvalObj::DependencyUpdated()
{
    m_link.NotifyRecalculate();
}

void TEvalObj::DoValidating()
{
    if (OnValidating)
        OnValidating(this);
}

void TEvalObj::DoInvalidated()
{
    if (OnInvalidated)
        OnInvalidated(this);
}

// Releases everything a compile built: the uses recorded on the link, the statements, the cells,
// the variables and the expanded lines; the used variables are deleted one at a time from the end.
void TEvalObj::cleanup()
{
    m_link.DropUses();
    FreeStatementList(m_statements);
    m_argumentCells.clear();
    m_argumentCount = 0;
    m_constants.clear();
    m_literalCells.clear();
    m_referenceVariables.Clear();
    m_localVariables.Clear();
    m_resultCell = nullptr;
    if (m_environment.automaticVariables)
        m_environment.automaticVariables->Clear();
    while (m_usedVariables.Count() > 0)
        m_usedVariables.Delete(m_usedVariables.Count() - 1);
    m_usedVariableList.clear();
    m_expandedLines.clear();
    m_linesExpanded = false;
}

// RESULT is found or added among the local variables before compiling, so the compiled code finds
// it there and Execute reads the outcome from its cell.
void TEvalObj::ensureResult()
{
    if (m_resultCell)
        return;
    TVariable* result = m_localVariables.Find("RESULT");
    if (!result)
        result = m_localVariables.Add("RESULT");
    m_resultCell = result->Cell();
}

// With no lines nothing is compiled, yet Validate still marks the object compiled, so a run sets
// the RESULT cell to Byte 0, runs no statements and returns that 0.
void TEvalObj::prepare()
{
    m_expandedLines.clear();
    m_linesExpanded = false;
    if (m_lines.empty())
        return;
    refreshEnvironment();
    expandAliases();
    compile();
}

// Passes repeat over every alias until one pass changes nothing. An alias is skipped while it is
// busy, which stops an alias from expanding itself through another. A change still happening on
// pass 100 counts as circular. held carries what the current expanded text is charged on the
// meter.
void TEvalObj::expandAliases()
{
    if (!m_environment.userLibrary)
        return;
    const std::vector<TEvalObj*> aliases = m_environment.userLibrary->aliases();
    // The expansion is part of the compile: what it holds counts against the limits in force, and it looks at
    // their clock as it goes.
    CompileMeter meter;
    size_t held = 0;
    for (int pass = 0;; ++pass) {
        bool expanded = false;
        for (TEvalObj* alias : aliases) {
            if (alias == this || alias->m_busy)
                continue;
            bool done = false;
            {
                Flag busy(alias->m_busy);
                done = expandAlias(*alias, meter, held);
            }
            if (done && pass + 1 >= MaxAliasPasses)
                throw EMathParserError(std::string(msg::CircularReference) + ": " + alias->Name());
            expanded = expanded || done;
        }
        if (!expanded)
            return;
    }
}

// Each line searched for the name costs a look at the meter. The alias's own expanded lines are
// fetched, which validates it, and the alias is recorded as a use on this object's link.
bool TEvalObj::expandAlias(TEvalObj& alias, CompileMeter& meter, size_t& held)
{
    const std::string& name = alias.Name();
    if (name.empty())
        return false;
    const std::vector<std::string>& source = expandedLines();
    size_t first = 0;
    std::vector<size_t> cuts;
    for (; first < source.size(); ++first) {
        meter.charge(0);
        cuts = FindWordCuts(source[first], name);
        if (!cuts.empty())
            break;
    }
    if (cuts.empty())
        return false;
    const std::vector<std::string>& inserted = alias.ExpandedLines();
    m_link.AddUse(&alias.Link());
    // Its own expansion leaves the alias's name where the alias names itself, directly or through others: put in,
    // the name would be found again on every pass, and each time as often as the alias names it.
    int line = 0;
    int column = 0;
    if (FindWordInLines(inserted, name, 0, line, column))
        throw EMathParserError(std::string(msg::CircularReference) + ": " + name);

    // The text is made anew in one pass, each occurrence replaced by the alias's lines, the text before and after
    // it on lines of their own.
    std::vector<std::string> lines;
    size_t bytes = 0;
    size_t charged = 0;
    // Each piece counts toward MaxExpandedBytes over the whole new text, and is charged to the
    // meter as a string object plus its heap bytes; charged sums these costs for the next release.
    const auto add = [&](std::string text) {
        bytes += text.size();
        if (bytes > MaxExpandedBytes)
            throw EMathParserError(StringLimitText);
        const size_t cost = sizeof(std::string) + CompileMeter::heapBytes(text.size());
        meter.charge(cost);
        charged += cost;
        lines.push_back(std::move(text));
    };
    for (size_t i = 0; i < source.size(); ++i) {
        const std::string& whole = source[i];
        if (i > first)
            cuts = FindWordCuts(whole, name);
        // Example: the line "x+A*2" with alias A whose lines are "(1)" becomes the three lines
        // "x+", "(1)" and "*2". Lines before the first hit, and later lines without the name, are
        // copied unchanged.
        if (i < first || cuts.empty()) {
            add(whole);
            continue;
        }
        size_t from = 0;
        for (size_t cut : cuts) {
            if (cut > from)
                add(whole.substr(from, cut - from));
            for (const std::string& part : inserted)
                add(part);
            from = cut + name.size();
        }
        if (from < whole.size())
            add(whole.substr(from));
    }
    // The meter gives back what the previous expanded text was charged, so only the newest
    // expanded text stays counted.
    m_expandedLines = std::move(lines);
    m_linesExpanded = true;
    meter.release(held);
    held = charged;
    return true;
}

// The compiler gets pointers to this object's cell and variable stores and fills them. On success
// the literal cells are sorted for IsLiteralCell's binary search, and the used variables are
// copied to a plain array for Execute. On failure the error position and message are stored,
// everything built so far is cleared, the invalidated hook and the compile-error event fire, and
// the exception is rethrown.
bool TEvalObj::compile()
{
    if (expandedLines().empty())
        return false;
    TCompileContext context;
    context.variables = m_environment.variables;
    context.ownerLink = &m_link;
    context.constants = &m_constants;
    context.userLibrary = m_environment.userLibrary;
    context.classRegistry = m_environment.classRegistry;
    context.functions = m_environment.functions;
    context.argumentCount = &m_argumentCount;
    context.argumentCells = &m_argumentCells;
    context.usedVariables = &m_usedVariables;
    context.automaticVariables = m_environment.automaticVariables;
    context.localVariables = &m_localVariables;
    context.referenceVariables = &m_referenceVariables;
    context.components = m_environment.components;
    context.owner = this;
    context.literalCells = &m_literalCells;
    context.eventCalls = m_environment.eventCalls;
    try {
        CompileSource(expandedLines(), context, m_statements);
        std::sort(m_literalCells.begin(), m_literalCells.end());
        m_usedVariableList.clear();
        for (int i = 0; i < m_usedVariables.Count(); ++i)
            m_usedVariableList.push_back(static_cast<TVariable*>(m_usedVariables.Objects(i)));
        m_compileError = false;
        return true;
    } catch (const Exception& e) {
        if (const auto* engine = dynamic_cast<const EMathParserError*>(&e)) {
            m_errorRow = engine->row();
            m_errorColumn = engine->column();
        }
        m_lastError = e.message();
        m_compileError = true;
        cleanup();
        m_compiled = false;
        DoInvalidated();
        if (OnCompileError)
            OnCompileError(this, e);
        throw;
    }
}

bool TEvalObj::IsLiteralCell(const Value* cell) const
{
    return std::binary_search(m_literalCells.begin(), m_literalCells.end(), cell);
}

// Re-sorted after appending so that IsLiteralCell's binary search stays valid; duplicate cells are
// kept.
void TEvalObj::AddLiteralCells(const std::vector<const Value*>& cells)
{
    m_literalCells.insert(m_literalCells.end(), cells.begin(), cells.end());
    std::sort(m_literalCells.begin(), m_literalCells.end());
}

void TEvalObj::recordRunError(int row, int column)
{
    m_errorRow = row;
    m_errorColumn = column;
}

// Validates when uncompiled, or when called during this object's own validation, where Validate
// throws the circular-reference error. If the object is still uncompiled afterwards because its
// owner is loading or updating, or the compile-error flag is set, the result is Null.
void TEvalObj::Execute(const std::vector<Value>& arguments, Value& result)
{
    if (!m_compiled || m_validating)
        Validate(false);
    if (!m_compiled || m_compileError) {
        result = Value::makeNull();
        return;
    }
    // The size is read each time: a recalculation may invalidate this object, which empties the list.
    for (size_t i = 0; i < m_usedVariableList.size(); ++i) {
        TVariable* variable = m_usedVariableList[i];
        if (variable->UpToDate())
            continue;
        // A variable that fails to recalculate is passed over, and the run goes on with whatever
        // value it holds.
        try {
            variable->Recalculate();
        } catch (...) {
        }
    }
    // Only as many arguments as there are argument cells are copied; cells without an argument
    // keep whatever value they already hold.
    const size_t given = std::min(arguments.size(), m_argumentCells.size());
    for (size_t i = 0; i < given; ++i)
        *m_argumentCells[i] = arguments[i];

    // Refuses a run past MaxRunDepth, or near a full stack, before counting it. On leaving, the
    // outermost run of this object resets the strings and arrays a limited run left behind,
    // resetting variables too only when no run remains on the thread, then carries out any
    // invalidation requested meanwhile.
    struct Run
    {
        TEvalObj& object;
        explicit Run(TEvalObj& o) : object(o)
        {
            if (t_runDepth >= MaxRunDepth || StackNearlyFull())
                throw EMathParserError(StackOverflowText);
            ++t_runDepth;
            ++object.m_running;
        }
        ~Run()
        {
            --t_runDepth;
            if (--object.m_running > 0)
                return;
            if (detail::t_runLimits && detail::t_runLimits->heldBytes > 0)
                object.dropRunValues(t_runDepth == 0);
            if (object.m_invalidatePending)
                object.Invalidate();
        }
    };
    try {
        Run run(*this);
        // Copied from a value made once: a value made here would pass through memory just written, which
        // stalls a run of a few operations noticeably.
        static const Value zero = Value::fromByte(0);
        if (m_resultCell)
            *m_resultCell = zero;
        RunStatements(m_statements);
        result = m_resultCell ? *m_resultCell : zero;
    } catch (const Exception& e) {
        m_lastError = e.message();
        m_runtimeError = true;
        if (OnRuntimeError)
            OnRuntimeError(this, e);
        throw;
    }
}

// Arguments go back to Byte 0 and constants to Int 0, while literal cells are left alone. Only
// string, OLE string and non-by-reference array values are reset, and the automatic variables may
// be none.
void TEvalObj::dropRunValues(bool variables) noexcept
{
    // Only strings and arrays hold memory; numbers stay, so that nothing a later run reads changes kind.
    const auto drop = [](Value& cell, Value initial) {
        const uint16_t type = cell.rawType();
        if (type == varString || type == varOleStr || (type & (varArray | varByRef)) == varArray)
            cell = initial;
    };
    for (const std::unique_ptr<Value>& cell : m_argumentCells)
        drop(*cell, Value::fromByte(0));
    for (const std::unique_ptr<Value>& cell : m_constants)
        if (!IsLiteralCell(cell.get()))
            drop(*cell, Value::fromInt(0));
    if (!variables)
        return;
    for (TVarsList* list : {&m_localVariables, m_environment.automaticVariables})
        for (int i = 0; list && i < list->Count(); ++i)
            drop(*list->At(i)->Cell(), Value::fromByte(0));
}

// Kind 28 runs the compiled item it names with copies of its operands; a null or failing item
// leaves a default Value, but its run errors propagate. Kind 29 asks the owner's OnFunction
// handler by name, else gives Byte 0. Kinds 30 and 34 call the bound method with its data, and any
// other kind calls its handler if one is set.
void RunOperation(TParserOperation& op)
{
    switch (op.kind) {
    case 28: {
        auto* item = static_cast<TEvalObj*>(op.function);
        std::vector<Value> args;
        args.reserve(size_t(op.operandCount));
        for (int i = 0; i < op.operandCount; ++i)
            args.push_back(*op.operands[size_t(i)]);
        Value value;
        if (item) {
            // An item that does not compile gives Empty.
            bool compiles = true;
            try {
                item->Validate(false);
            } catch (const Exception&) {
                compiles = false;
            }
            if (compiles && !item->CompileError())
                item->Execute(args, value);
        }
        *op.result = value;
        break;
    }
    case 29: {
        TEvalObj* owner = op.owner;
        if (!op.name.empty() && owner && owner->OnFunction) {
            std::vector<Value> args;
            args.reserve(size_t(op.operandCount));
            for (int i = 0; i < op.operandCount; ++i)
                args.push_back(*op.operands[size_t(i)]);
            *op.result = owner->OnFunction(owner->OwnerComponent(), op.name, args);
        } else {
            *op.result = Value::fromByte(0);
        }
        break;
    }
    case 30:
    case 34:
        if (op.method)
            op.method(op.handlerData, op);
        break;
    default:
        if (op.handler)
            op.handler(op);
        break;
    }
}

namespace detail {

constinit thread_local RunLimits* t_runLimits = nullptr;

// The deadline is fixed at the first look, as now plus the time allowance, cut to the budget's end
// when there is a budget. Reaching it marks the budget spent, flags the limits as exceeded and
// throws the time-limit error.
void lookAtClock(RunLimits& limits)
{
    EvaluationBudget* budget = limits.budget;
    const auto now = budget ? budget->now() : EvaluationBudget::coarseNow();
    if (budget)
        budget->looked();
    if (limits.deadline == std::chrono::steady_clock::time_point{}) {
        limits.deadline = now + limits.time;
        if (budget)
            limits.deadline = std::min(limits.deadline, budget->end());
    }
    if (now < limits.deadline)
        return;
    if (budget)
        budget->markSpent();
    markExceeded(limits, TimeLimitText);
    throw EMathParserError(TimeLimitText);
}

// Once any limit is exceeded, every later charge throws the operation-limit error. The mask with
// ClockStride − 1 schedules a clock look when the remaining count is a multiple of the stride, and
// only when a time limit is set. A string result longer than the string limit throws.
void chargeRun(const Value* result)
{
    RunLimits& limits = *t_runLimits;
    if (limits.exceeded || --limits.operationsLeft < 0) {
        markExceeded(limits, OperationLimitText);
        throw EMathParserError(OperationLimitText);
    }
    if ((limits.operationsLeft & (ClockStride - 1)) == 0 && limits.time.count() != 0)
        lookAtClock(limits);
    if (result && result->isString() && result->bytes().size() > limits.maxStringBytes) {
        markExceeded(limits, StringLimitText);
        throw EMathParserError(StringLimitText);
    }
}

} // namespace detail

// Under run limits the string limit bounds both allocation checks below; without them the default
// limit applies.
size_t AllocationLimit()
{
    return detail::t_runLimits ? detail::t_runLimits->maxStringBytes : DefaultAllocationLimit;
}

void CheckStringSize(uint64_t bytes)
{
    if (bytes > AllocationLimit())
        throw EMathParserError(StringLimitText);
}

void CheckBlockSize(uint64_t bytes)
{
    if (bytes > AllocationLimit())
        throw EOutOfMemory(msg::OutOfMemory);
}

// Installs the limits for this thread with a new run number and no held bytes; the destructor
// restores the previous limits, so scopes nest.
RunLimitsScope::RunLimitsScope(RunLimits& limits) : m_previous(detail::t_runLimits)
{
    limits.run = NewRunNumber();
    limits.heldBytes = 0;
    detail::t_runLimits = &limits;
}

RunLimitsScope::~RunLimitsScope()
{
    detail::t_runLimits = m_previous;
}

// Runs the operations in order along next, charging each one with its result after it runs. On a
// throw, op still points at the operation whose run or charge failed, and its owner gets that
// operation's 1-based position. The value is the last operation's result.
void RunChain(TParserOperation* chain, Value& value)
{
    if (!chain) {
        value = Value::fromByte(0);
        return;
    }
    TParserOperation* op = chain;
    TParserOperation* last = chain;
    try {
        for (; op; op = op->next) {
            RunOperation(*op);
            last = op;
            ChargeRun(op->result);
        }
    } catch (...) {
        if (op && op->owner)
            op->owner->recordRunError(op->row + 1, op->column + 1);
        throw;
    }
    value = *last->result;
}

} // namespace expr
