/*
 * Compiles Pascal-like statement text into lists of TStatement, and runs those lists.
 * CompileSource drives the scanner; StatementCompiler reads tokens and takes the text collected
 * before each keyword as the expression for that part. Each statement gets a kind from 0 to 8 and
 * the handler StatementHandlerFor gives that kind, and RunStatements calls those handlers in
 * order. BREAK travels as an EBreakCycle exception up to the nearest loop runner. While an EXCEPT
 * block runs, its exception sits on a per-thread stack and can be reached through an object
 * handle.
 */
#include "expr/run/StatementCompiler.h"

#include "expr/parse/ParserScanner.h"
#include "expr/run/EvalObj.h"
#include "expr/value/ObjectHandles.h"
#include "expr/value/StackDepth.h"
#include "expr/value/VariantOps.h"

#include <cmath>
#include <memory>

namespace expr {

namespace {

using Scanner = TParserScanner;

// What ends the list being read: End for a BEGIN block or the second part of a TRY, Until for a
// REPEAT body, FinallyExcept for the first part of a TRY, None for a plain body or the whole text.
enum class Terminator { None, End, Until, FinallyExcept };

namespace text {
// Messages raised as ESyntaxError; most are followed by the statement suffix and the statement
// text read so far.
constexpr const char* SemicolonExpected = "Semicolon expected";
constexpr const char* InvalidAssignment = "Invalid assignment";
constexpr const char* ValidIdentifierExpected = "Valid identifier expected";
constexpr const char* EquationExpected = "Equation - \":=\", expected in statement";
constexpr const char* ToExpected = "TO expected in statement";
constexpr const char* DoExpected = "DO expected in statement";
constexpr const char* InvalidForCycle = "Invalid FOR cycle";
constexpr const char* InvalidCondition = "Invalid condition";
constexpr const char* ThenExpected = "THEN expected in statement";
constexpr const char* BeginNotExpected = "BEGIN not expected";
constexpr const char* EndWithoutBegin = "END without BEGIN";
constexpr const char* EndExpected = "END expected";
constexpr const char* UntilExpected = "UNTIL expected";
constexpr const char* UntilNotExpected = "UNTIL not expected";
constexpr const char* FinallyOrExceptExpected = "FINALLY or EXCEPT expected";
constexpr const char* FinallyNotExpected = "FINALLY not expected";
constexpr const char* ExceptNotExpected = "EXCEPT not expected";
constexpr const char* BreakNotWithinCycle = "BREAK not within cycle";
constexpr const char* UnexpectedToken = "Unexpected token";
constexpr const char* UnexpectedEof = "Unexpected EOF";
constexpr const char* StatementSuffix = ". Statement: ";
constexpr const char* NestedTooDeep = "Statements nested deeper than ";
constexpr const char* CrLf = "\r\n";
} // namespace text

// What a statement holds, with its place in its list.
constexpr size_t StatementBytes = CompileMeter::heapBytes(sizeof(TStatement)) + 2 * sizeof(TStatement*);

// A statement not yet appended belongs to the compile and is freed when an error leaves it.
struct PendingStatement
{
    // Owned here until release() hands it to a list.
    TStatement* statement;
    // After release() the pointer is null, so the list keeps the statement alive.
    ~PendingStatement() { FreeStatement(statement); }
    TStatement* release()
    {
        TStatement* s = statement;
        statement = nullptr;
        return s;
    }
};

// Recursive descent over the scanner's tokens. Compile methods start with the keyword as the
// current token and leave the token that ended the statement current, so the caller can check it.
// m_consumed and m_depth are shared across all nested calls.
class StatementCompiler
{
public:
    StatementCompiler(Scanner& scanner, TCompileContext& context) : m_sc(scanner), m_ctx(context) {}

    void compileStatements(TStatementList& list, bool many, Terminator terminator, bool elseAllowed, bool inLoop);

private:
    // With withToken the current token is appended to the statement text and blanks are trimmed,
    // so the message shows where reading stopped.
    [[noreturn]] void fail(const char* message, bool withToken = false) const
    {
        std::string statement = m_sc.StatementText(false);
        if (withToken) {
            statement += ' ';
            statement += m_sc.TokenText();
            TrimBlanks(statement);
        }
        std::string text = message;
        if (!statement.empty())
            text += std::string(text::StatementSuffix) + statement;
        throw ESyntaxError(text);
    }
    // The message names the current token itself, for example "Unexpected token: DO", followed by
    // the statement text.
    [[noreturn]] void failUnexpected(bool withToken) const
    {
        std::string statement = m_sc.StatementText(false);
        if (withToken) {
            statement += ' ';
            statement += m_sc.TokenText();
            TrimBlanks(statement);
        }
        std::string text = std::string(text::UnexpectedToken) + ": " + m_sc.TokenText();
        if (!statement.empty())
            text += std::string(text::StatementSuffix) + statement;
        throw ESyntaxError(text);
    }
    // stack true means the machine stack ran short before the depth limit was reached. Otherwise
    // the message gives the limit and the full statement text.
    [[noreturn]] void tooDeep(bool stack) const
    {
        if (stack)
            throw ESyntaxError(StackOverflowText);
        throw ESyntaxError(std::string(text::NestedTooDeep) + std::to_string(MaxStatementDepth) + ":" + text::CrLf +
                           m_sc.StatementText(true));
    }
    // A keyword such as IF must open a statement, so text collected before it means the previous
    // statement had no semicolon. For example, "x IF" leaves "x" pending.
    void requireNoPending() const
    {
        if (!pending().empty())
            fail(text::SemicolonExpected);
    }
    bool endsStatement(bool elseAllowed) const
    {
        const unsigned char t = m_sc.token();
        // ELSE ends a statement only inside an IF's THEN branch, where the enclosing IF takes it.
        return t == Scanner::tkSemicolon || t == Scanner::tkEndOfText || (elseAllowed && t == Scanner::tkElse);
    }
    void requireEnding(bool elseAllowed) const
    {
        if (!endsStatement(elseAllowed))
            fail(text::SemicolonExpected);
    }
    TStatement* newStatement(uint8_t kind) const
    {
        // Charges the meter before allocating, so a compile over its limit fails before the
        // statement exists.
        m_ctx.charge(StatementBytes);
        return NewStatement(kind, StatementHandlerFor(kind), nullptr, nullptr);
    }
    // A non-null target makes the compiled expression store its result into that cell. A prepared
    // node stands in for a target that is not a plain cell.
    TParserOperation* compileText(std::string text, Value* target, TParseNode* prepared = nullptr)
    {
        return CompileExpression(text, target, prepared, m_ctx);
    }
    bool resolveTarget(const std::string& name, Value*& cell, TVariable*& variable);
    void compileAssignment(TStatementList& list, bool elseAllowed);
    void compileFor(TStatementList& list, bool elseAllowed);
    void compileWhile(TStatementList& list, bool elseAllowed);
    void compileRepeat(TStatementList& list, bool elseAllowed);
    void compileIf(TStatementList& list, bool elseAllowed, bool inLoop);
    void compileTry(TStatementList& list, bool elseAllowed, bool inLoop);
    void compileBody(TStatementList& list, bool elseAllowed, bool inLoop);

    unsigned char next()
    {
        // Clears m_consumed so that text collected before the new token counts as pending again.
        m_consumed = false;
        return m_sc.NextToken();
    }
    // The text the scanner collected before the current token, unless a finished statement used it.
    std::string pending() const { return m_consumed ? std::string() : m_sc.trimmedFragment(); }

    Scanner& m_sc;
    TCompileContext& m_ctx;
    // True once a finished statement has used the collected text, so pending() reports nothing
    // until the next token.
    bool m_consumed = false;
    int m_depth = 0; // statement lists being compiled inside one another
};

// Accepts "%" followed only by digits, for example "%12" gives 12. The limit test before each
// multiplication stops a long digit string from overflowing n.
bool readArgumentNumber(std::string_view text, int& n)
{
    if (text.size() < 2 || text[0] != '%')
        return false;
    n = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9' || n > MaxArgumentIndex)
            return false;
        n = n * 10 + (text[i] - '0');
    }
    return n <= MaxArgumentIndex;
}

// Looks in order at argument cells, the shared variables (which are recorded as used), the locals
// and the automatic variables. An unknown valid identifier that is not a reserved word becomes a
// new automatic variable, or a new local when there are no automatics, starting as byte 0.
bool StatementCompiler::resolveTarget(const std::string& name, Value*& cell, TVariable*& variable)
{
    variable = nullptr;
    int n = -1;
    if (readArgumentNumber(name, n)) {
        if (!m_ctx.argumentCells)
            return false;
        auto& cells = *m_ctx.argumentCells;
        // "%2" with two cells grows the list to three, each new cell holding byte 0, and raises
        // the argument count to 3.
        while (int(cells.size()) <= n)
            cells.push_back(std::make_unique<Value>(Value::fromByte(0)));
        if (m_ctx.argumentCount && *m_ctx.argumentCount < n + 1)
            *m_ctx.argumentCount = n + 1;
        cell = cells[size_t(n)].get();
        return true;
    }
    if (m_ctx.variables && (variable = m_ctx.variables->Find(name))) {
        if (m_ctx.ownerLink)
            m_ctx.ownerLink->AddUse(&variable->Link());
        if (m_ctx.usedVariables)
            m_ctx.usedVariables->Add(variable->Name(), variable);
    } else if (m_ctx.localVariables && (variable = m_ctx.localVariables->Find(name))) {
    } else if (m_ctx.automaticVariables && (variable = m_ctx.automaticVariables->Find(name))) {
    } else if (IsValidIdentifier(name) && !IsReservedWord(name)) {
        TVarsList* list = m_ctx.automaticVariables ? m_ctx.automaticVariables : m_ctx.localVariables;
        if (!list)
            return false;
        m_ctx.chargeVariable(name);
        variable = list->Add(name);
        *variable->Cell() = Value::fromByte(0);
    } else {
        return false;
    }
    cell = variable->Cell();
    return true;
}

void StatementCompiler::compileAssignment(TStatementList& list, bool elseAllowed)
{
    // The current token is ":=", so the pending text is the target.
    const std::string target = pending();
    PendingStatement st{newStatement(0)};
    std::unique_ptr<TParseNode> node;
    if (!resolveTarget(target, st.statement->target, st.statement->targetVariable)) {
        node = std::make_unique<TParseNode>();
        // A target that is not a plain name or argument is parsed into a node, which compileText
        // receives in place of a cell.
        if (!ParseAssignmentTarget(target, m_ctx, *node))
            throw ESyntaxError(std::string(text::ValidIdentifierExpected) + ": " + target);
    }
    // Moves past the right side to the token that ends the statement. The text collected before
    // that token is the expression.
    next();
    requireEnding(elseAllowed);
    const std::string right = pending();
    if (right.empty())
        fail(text::InvalidAssignment);
    st.statement->chain1 = compileText(right, st.statement->target, node.get());
    list.push_back(st.release());
}

void StatementCompiler::compileBody(TStatementList& list, bool elseAllowed, bool inLoop)
{
    // Only a body starting with BEGIN may hold many statements; otherwise it is exactly one.
    const bool many = m_sc.token() == Scanner::tkBegin;
    compileStatements(list, many, Terminator::None, elseAllowed, inLoop);
}

// In "FOR i := 1 TO 9 DO body", the pending text before each of ":=", TO and DO gives the
// variable, the start and the end. DOWNTO turns the statement into kind 3.
void StatementCompiler::compileFor(TStatementList& list, bool elseAllowed)
{
    requireNoPending();
    PendingStatement st{newStatement(2)};
    if (next() != Scanner::tkAssign)
        fail(text::EquationExpected);
    const std::string name = pending();
    if (!resolveTarget(name, st.statement->target, st.statement->targetVariable))
        throw ESyntaxError(std::string(text::ValidIdentifierExpected) + ": " + name);
    const unsigned char direction = next();
    if (direction != Scanner::tkTo && direction != Scanner::tkDownto)
        fail(text::ToExpected);
    if (direction == Scanner::tkDownto) {
        st.statement->kind = 3;
        st.statement->handler = StatementHandlerFor(3);
    }
    if (pending().empty())
        fail(text::InvalidForCycle);
    st.statement->chain1 = compileText(pending(), st.statement->target);
    if (next() != Scanner::tkDo)
        fail(text::DoExpected);
    if (pending().empty())
        fail(text::InvalidForCycle);
    st.statement->chain2 = compileText(pending(), nullptr);
    next();
    compileBody(st.statement->list1, elseAllowed, true);
    requireEnding(elseAllowed);
    list.push_back(st.release());
}

// The condition is the text between WHILE and DO.
void StatementCompiler::compileWhile(TStatementList& list, bool elseAllowed)
{
    requireNoPending();
    PendingStatement st{newStatement(4)};
    if (next() != Scanner::tkDo)
        fail(text::DoExpected);
    if (pending().empty())
        fail(text::InvalidCondition);
    st.statement->chain1 = compileText(pending(), nullptr);
    next();
    compileBody(st.statement->list1, elseAllowed, true);
    requireEnding(elseAllowed);
    list.push_back(st.release());
}

// The body ends once the Until case has consumed UNTIL. The condition is then the text before the
// token that ends the statement, which requireEnding checks first.
void StatementCompiler::compileRepeat(TStatementList& list, bool elseAllowed)
{
    requireNoPending();
    PendingStatement st{newStatement(5)};
    next();
    compileStatements(st.statement->list1, true, Terminator::Until, false, true);
    requireEnding(elseAllowed);
    if (pending().empty())
        fail(text::InvalidCondition);
    st.statement->chain1 = compileText(pending(), nullptr);
    list.push_back(st.release());
}

// A THEN branch may end at ELSE unless it is empty, that is, unless it starts with a semicolon.
// The ELSE branch may end at ELSE only when this IF may, so a second ELSE goes to an enclosing IF.
void StatementCompiler::compileIf(TStatementList& list, bool elseAllowed, bool inLoop)
{
    requireNoPending();
    PendingStatement st{newStatement(1)};
    if (next() != Scanner::tkThen)
        fail(text::ThenExpected);
    if (pending().empty())
        fail(text::InvalidCondition);
    st.statement->chain1 = compileText(pending(), nullptr);
    next();
    compileBody(st.statement->list1, m_sc.token() != Scanner::tkSemicolon, inLoop);
    requireEnding(true);
    if (m_sc.token() == Scanner::tkElse) {
        next();
        compileBody(st.statement->list2, elseAllowed && m_sc.token() != Scanner::tkSemicolon, inLoop);
        requireEnding(elseAllowed);
    }
    list.push_back(st.release());
}

// The first list returns with FINALLY or EXCEPT still current, and EXCEPT switches the statement
// to kind 8. next() skips that keyword, and the second list runs up to and including END.
void StatementCompiler::compileTry(TStatementList& list, bool elseAllowed, bool inLoop)
{
    requireNoPending();
    PendingStatement st{newStatement(7)};
    next();
    compileStatements(st.statement->list1, true, Terminator::FinallyExcept, false, inLoop);
    if (m_sc.token() == Scanner::tkExcept) {
        st.statement->kind = 8;
        st.statement->handler = StatementHandlerFor(8);
    }
    next();
    compileStatements(st.statement->list2, true, Terminator::End, false, inLoop);
    requireEnding(elseAllowed);
    list.push_back(st.release());
}

void StatementCompiler::compileStatements(TStatementList& list, bool many, Terminator terminator, bool elseAllowed,
                                          bool inLoop)
{
    // Each nested statement compiles (and later runs and is freed) one level deeper on the stack: a text
    // nesting without end must fail here rather than exhaust it.
    struct Nesting
    {
        const StatementCompiler& compiler;
        int& depth;
        Nesting(const StatementCompiler& c, int& d) : compiler(c), depth(d)
        {
            // Whichever limit is hit, the counter is restored before throwing, so the destructor,
            // which never runs for an unfinished constructor, is not needed.
            if (++depth > MaxStatementDepth || StackNearlyFull()) {
                const bool stack = depth <= MaxStatementDepth;
                --depth;
                compiler.tooDeep(stack);
            }
        }
        ~Nesting() { --depth; }
    } nesting{*this, m_depth};
    // A list closed by END is already a block, so ELSE cannot end it.
    bool block = terminator == Terminator::End;
    if (block)
        elseAllowed = false;
    while (true) {
        m_ctx.charge(0);
        switch (m_sc.token()) {
        case Scanner::tkAssign:
            compileAssignment(list, elseAllowed);
            break;
        case Scanner::tkSemicolon:
            // Text followed by a semicolon becomes an expression statement with no target, such as
            // a function call. A lone semicolon adds nothing.
            if (!pending().empty()) {
                PendingStatement st{newStatement(0)};
                st.statement->chain1 = compileText(pending(), nullptr);
                list.push_back(st.release());
            }
            break;
        case Scanner::tkFor:
            compileFor(list, elseAllowed);
            break;
        case Scanner::tkWhile:
            compileWhile(list, elseAllowed);
            break;
        case Scanner::tkRepeat:
            compileRepeat(list, elseAllowed);
            break;
        case Scanner::tkUntil:
            requireNoPending();
            if (terminator != Terminator::Until)
                fail(text::UntilNotExpected, true);
            next();
            return;
        case Scanner::tkIf:
            compileIf(list, elseAllowed, inLoop);
            break;
        // ELSE is returned to compileIf unconsumed; text before it is this branch's last
        // statement.
        case Scanner::tkElse:
            if (block || terminator != Terminator::None || !elseAllowed)
                failUnexpected(true);
            if (!pending().empty()) {
                PendingStatement st{newStatement(0)};
                st.statement->chain1 = compileText(pending(), nullptr);
                list.push_back(st.release());
            }
            return;
        // BEGIN is allowed only as the first token of a many-statement body. From then on the list
        // is a block that only END closes.
        case Scanner::tkBegin:
            requireNoPending();
            if (!many || terminator != Terminator::None || block)
                fail(text::BeginNotExpected);
            block = true;
            elseAllowed = false;
            next();
            continue;
        case Scanner::tkEnd:
            requireNoPending();
            // END is consumed here, and the caller checks the token after it.
            if (!block)
                fail(text::EndWithoutBegin, true);
            next();
            return;
        case Scanner::tkBreak: {
            requireNoPending();
            if (!inLoop)
                fail(text::BreakNotWithinCycle, true);
            // Kind 6 carries no expression; running it throws EBreakCycle.
            PendingStatement st{newStatement(6)};
            next();
            requireEnding(elseAllowed);
            list.push_back(st.release());
            break;
        }
        case Scanner::tkTry:
            compileTry(list, elseAllowed, inLoop);
            break;
        case Scanner::tkFinally:
        case Scanner::tkExcept:
            // FINALLY and EXCEPT are left current for compileTry to read.
            requireNoPending();
            if (terminator != Terminator::FinallyExcept)
                fail(m_sc.token() == Scanner::tkFinally ? text::FinallyNotExpected : text::ExceptNotExpected, true);
            return;
        case Scanner::tkEndOfText:
            if (block)
                fail(text::EndExpected);
            if (terminator == Terminator::Until)
                fail(text::UntilExpected);
            if (terminator == Terminator::FinallyExcept)
                fail(text::FinallyOrExceptExpected);
            // Text after the last statement with no ending keyword is not compiled, so it is an
            // error.
            if (!pending().empty())
                fail(text::UnexpectedEof);
            return;
        default: // TO, DOWNTO, DO, THEN out of place
            failUnexpected(false);
        }
        // A statement is finished; the current token is the one that ended it.
        m_consumed = true;
        // A single-statement body returns with its ending token current, for example ELSE for
        // compileIf.
        if (!many)
            return;
        if (m_sc.token() == Scanner::tkSemicolon) {
            // The semicolon is skipped and the statement text used in error messages starts fresh.
            m_sc.ResetStatement();
            next();
        }
    }
}

// Running the compiled statements.

Value ByteOne()
{
    return Value::fromByte(1);
}

// A missing chain counts as false.
bool conditionHolds(TParserOperation* chain)
{
    if (!chain)
        return false;
    Value v;
    RunChain(chain, v);
    return toBoolean(v);
}

void notifyAssigned(TStatement& st)
{
    if (st.targetVariable)
        st.targetVariable->ValueAssigned();
}

void runAssignment(TStatement& st)
{
    // The chain writes into the target itself, and scratch only receives the expression's result.
    Value scratch;
    RunChain(st.chain1, scratch);
    notifyAssigned(st);
}

void runIf(TStatement& st)
{
    RunStatements(conditionHolds(st.chain1) ? st.list1 : st.list2);
}

// Both bounds are evaluated once and rounded, so "1.5 TO 3.4" runs the body with 2 and 3. With no
// target a scratch value counts. After "1 TO 3" without BREAK the variable holds 4.
void runFor(TStatement& st)
{
    Value start;
    Value end;
    RunChain(st.chain1, start);
    RunChain(st.chain2, end);
    const double from = std::nearbyint(toReal(start));
    const Value last = Value::fromDouble(std::nearbyint(toReal(end)));
    Value scratch;
    Value& variable = st.target ? *st.target : scratch;
    const bool up = st.kind == 2;
    variable = Value::fromDouble(from);
    while (up ? compareValues(variable, last) <= 0 : compareValues(variable, last) >= 0) {
        ChargeRun();
        try {
            RunStatements(st.list1);
        } catch (const EBreakCycle&) {
            break;
        }
        // Steps by adding or subtracting byte 1 through the general arithmetic, so the variable
        // stays a value of the type that arithmetic gives.
        variable = arithmetic(up ? ArithOp::Add : ArithOp::Sub, variable, ByteOne());
    }
    notifyAssigned(st);
}

void runWhile(TStatement& st)
{
    while (conditionHolds(st.chain1)) {
        ChargeRun();
        try {
            RunStatements(st.list1);
        } catch (const EBreakCycle&) {
            break;
        }
    }
}

// The body runs at least once, and the loop stops when the condition becomes true.
void runRepeat(TStatement& st)
{
    do {
        ChargeRun();
        try {
            RunStatements(st.list1);
        } catch (const EBreakCycle&) {
            break;
        }
    } while (!conditionHolds(st.chain1));
}

// The nearest loop runner catches this and ends its loop; TRY…EXCEPT rethrows it, so an EXCEPT
// block never handles a BREAK.
void runBreak(TStatement&)
{
    throw EBreakCycle(msg::BreakCycle);
}

// The second list runs on both paths, including a BREAK, and an exception is rethrown after it.
void runTryFinally(TStatement& st)
{
    try {
        RunStatements(st.list1);
    } catch (...) {
        RunStatements(st.list2);
        throw;
    }
    RunStatements(st.list2);
}

// The exceptions being handled, innermost last; each is reachable by its object handle while its EXCEPT
// block runs.
struct HandledException
{
    // Keeps the caught exception alive for RaiseExceptionHandle.
    std::exception_ptr error;
    uint32_t handle = 0;
};
// Pointers to HandledException objects living in runTryExcept frames on this thread; only the
// frame's own Leave removes each.
thread_local std::vector<HandledException*> t_handled;

void runTryExcept(TStatement& st)
{
    try {
        RunStatements(st.list1);
    } catch (const EBreakCycle&) {
        throw;
    } catch (...) {
        HandledException current{std::current_exception()};
        // The handle names the stack object, so it is valid only while this EXCEPT block runs.
        current.handle = ObjectHandles::instance().add(&current, ObjectHandles::Kind::Exception);
        t_handled.push_back(&current);
        struct Leave
        {
            HandledException& h;
            // Runs even when the EXCEPT block throws, so the stack and the handle table never keep
            // a dead frame.
            ~Leave()
            {
                t_handled.pop_back();
                ObjectHandles::instance().remove(h.handle);
            }
        } leave{current};
        RunStatements(st.list2);
    }
}

} // namespace

uint32_t CurrentExceptionHandle()
{
    // 0 when no EXCEPT block is running on this thread.
    return t_handled.empty() ? 0 : t_handled.back()->handle;
}

// Rethrows the original exception only if the handle names one being handled on this thread now;
// any other handle is an invalid reference.
void RaiseExceptionHandle(const Value& handle)
{
    void* object = ObjectHandles::instance().exception(handle);
    for (HandledException* h : t_handled)
        if (h == object)
            std::rethrow_exception(h->error);
    throw EMathParserError(msg::InvalidObjectReference);
}

StatementHandler StatementHandlerFor(uint8_t kind)
{
    // Kind 8 and any unknown kind both get the TRY…EXCEPT runner.
    switch (kind) {
    case 0:
        return &runAssignment;
    case 1:
        return &runIf;
    case 2:
    case 3:
        return &runFor;
    case 4:
        return &runWhile;
    case 5:
        return &runRepeat;
    case 6:
        return &runBreak;
    case 7:
        return &runTryFinally;
    default:
        return &runTryExcept;
    }
}

void RunStatements(const TStatementList& list)
{
    for (TStatement* st : list)
        st->handler(*st);
}

void CompileSource(const std::vector<std::string>& lines, TCompileContext& context, TStatementList& statements)
{
    Value* resultCell = nullptr;
    // The local RESULT receives the value when the whole text is one expression.
    TVariable* result = context.localVariables ? context.localVariables->Find("RESULT") : nullptr;
    if (result)
        resultCell = result->Cell();
    Scanner scanner;
    CompileMeter meter;
    context.scanner = &scanner;
    context.meter = &meter;
    // The context points at the scanner and meter on this frame, so the pointers are cleared on
    // every exit.
    struct Detach
    {
        TCompileContext& c;
        ~Detach()
        {
            c.scanner = nullptr;
            c.meter = nullptr;
        }
    } detach{context};
    try {
        // The lines count twice while compiling: the compiled object holds them, and the scanner takes a copy of
        // its own once it has a tab to turn into a blank.
        for (const std::string& line : lines)
            meter.charge(2 * (sizeof(std::string) + CompileMeter::heapBytes(line.size())));
        scanner.Start(lines);
        // Text with no keyword or separator is one expression assigned to RESULT (no cell when
        // RESULT is absent).
        if (scanner.NextToken() == Scanner::tkEndOfText) {
            meter.charge(StatementBytes);
            PendingStatement st{NewStatement(0, StatementHandlerFor(0), resultCell, result)};
            std::string text = scanner.StatementText(false);
            st.statement->chain1 = CompileExpression(text, resultCell, nullptr, context);
            statements.push_back(st.release());
        } else {
            StatementCompiler compiler(scanner, context);
            compiler.compileStatements(statements, true, Terminator::None, false, false);
        }
    } catch (EMathParserError& e) {
        // The scanner counts from 0, so the error gets a 1-based line and column.
        e.setPosition(scanner.lineIndex() + 1, scanner.tokenColumn() + 1);
        throw;
    }
}

} // namespace expr
