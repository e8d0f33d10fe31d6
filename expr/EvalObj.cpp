/*
 * Compiles a text of one bare expression into a chain of operations on the first Validate, and
 * runs that chain on Execute. Setting new lines or receiving an invalidation from the link frees
 * the compiled chain, so the next Validate compiles it again. RunOperation picks the action of
 * each operation by its kind. RunChain runs the operations in order, returns the last one's
 * result, and on an exception records the failing operation's position on its owner before
 * rethrowing.
 */
#include "expr/EvalObj.h"

#include "expr/ParserScanner.h"
#include "platform/Gbk.h"

namespace expr {

// The link's callbacks capture this; the link is a member, so they cannot outlive the object.
TEvalObj::TEvalObj(const void* ownerComponent) : m_ownerComponent(ownerComponent), m_link(this)
{
    m_link.GetComponent = [this]() { return m_ownerComponent; };
    m_link.OnInvalidate = [this]() { Invalidate(); };
    m_link.OnValuesChanged = [this]() { m_link.NotifyValuesChanged(); };
    m_link.OnRecalculate = [this]() { m_link.NotifyRecalculate(); };
}

TEvalObj::~TEvalObj()
{
    freeCompiled();
}

void TEvalObj::SetLines(const std::vector<std::string>& lines)
{
    m_lines = lines;
    Invalidate();
}

void TEvalObj::SetText(const QString& text)
{
    std::vector<std::string> lines;
    for (const QString& line : Gbk::splitLines(text))
        lines.push_back(Gbk::encode(line).toStdString());
    // An empty text is one empty line, not a text without lines.
    if (lines.empty())
        lines.emplace_back();
    SetLines(lines);
}

void TEvalObj::freeCompiled()
{
    // Resets every piece of compiled state and clears m_compiled, so the next Validate recompiles
    // from the lines.
    FreeChain(m_chain);
    m_chain = nullptr;
    m_resultCell = nullptr;
    m_constants.clear();
    m_argumentCells.clear();
    m_argumentCount = 0;
    m_referenceVariables.Clear();
    m_localVariables.Clear();
    // Deletes from the end, one entry at a time, until the list is empty.
    while (m_usedVariables.Count() > 0)
        m_usedVariables.Delete(m_usedVariables.Count() - 1);
    m_compiled = false;
}

void TEvalObj::Invalidate()
{
    freeCompiled();
    m_link.DropUses();
    m_link.NotifyValuesChanged();
}

void TEvalObj::Validate()
{
    if (m_compiled)
        return;
    // Entering again while this same object is compiling means the expression depends on itself.
    if (m_validating)
        throw EMathParserError(std::string(msg::CircularReference) + ": " + m_name);
    m_validating = true;
    // The guard clears m_validating on every exit, including the rethrows below, so a failed
    // compile can be tried again.
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_validating};
    freeCompiled();
    m_link.DropUses();
    try {
        compileBareExpression();
        m_compiled = true;
        m_compileError = false;
    } catch (const EMathParserError& e) {
        m_compileError = true;
        m_errorRow = e.row();
        m_errorColumn = e.column();
        m_lastError = e.message();
        freeCompiled();
        m_link.DropUses();
        throw;
    } catch (const Exception& e) {
        m_compileError = true;
        m_lastError = e.message();
        freeCompiled();
        m_link.DropUses();
        throw;
    }
}

void TEvalObj::compileBareExpression()
{
    // With no lines the chain stays null, and Validate still marks the object compiled, so
    // RunChain returns byte 0.
    if (m_lines.empty())
        return;
    TParserScanner scanner;
    scanner.Start(m_lines);
    try {
        const unsigned char token = scanner.NextToken();
        // Statements are compiled by the statement compiler; a text without statement tokens is one
        // bare expression whose value becomes RESULT.
        if (token != TParserScanner::tkEndOfText)
            throw ESyntaxError(std::string(msg::SyntaxError) + "\r\n" + scanner.StatementText(true));
        TVariable* result = m_localVariables.Add("RESULT");
        m_resultCell = result->Cell();
        TCompileContext context;
        context.scanner = &scanner;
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
        std::string text = scanner.StatementText(false);
        m_chain = CompileExpression(text, m_resultCell, nullptr, context);
    } catch (EMathParserError& e) {
        // The scanner counts from 0, so line index 0 and column 4 are reported as row 1, column 5.
        e.setPosition(scanner.lineIndex() + 1, scanner.tokenColumn() + 1);
        throw;
    }
}

void TEvalObj::recordRunError(int row, int column)
{
    m_errorRow = row;
    m_errorColumn = column;
}

void TEvalObj::Execute(const std::vector<Value>& arguments, Value& result)
{
    Validate();
    // Only as many arguments as there are cells are copied: with 3 arguments and 2 cells, the
    // third is dropped, and cells that get no argument keep their old values.
    const size_t given = std::min(arguments.size(), m_argumentCells.size());
    for (size_t i = 0; i < given; ++i)
        *m_argumentCells[i] = arguments[i];
    try {
        RunChain(m_chain, result);
    } catch (const Exception& e) {
        m_runtimeError = true;
        m_lastError = e.message();
        throw;
    }
}

void RunOperation(TParserOperation& op)
{
    switch (op.kind) {
    case 28: {
        // Calls another compiled object with the operand values; when there is none, the result is
        // a default Value.
        auto* item = static_cast<TEvalObj*>(op.function);
        std::vector<Value> args;
        args.reserve(size_t(op.operandCount));
        for (int i = 0; i < op.operandCount; ++i)
            args.push_back(*op.operands[size_t(i)]);
        Value value;
        if (item)
            item->Execute(args, value);
        *op.result = value;
        break;
    }
    case 29: {
        TEvalObj* owner = op.owner;
        // When the name is empty, the owner is missing or it has no OnFunction, the result is byte
        // 0.
        if (!op.name.empty() && owner && owner->OnFunction) {
            std::vector<Value> args;
            args.reserve(size_t(op.operandCount));
            for (int i = 0; i < op.operandCount; ++i)
                args.push_back(*op.operands[size_t(i)]);
            *op.result = owner->OnFunction(const_cast<void*>(owner->OwnerComponent()), op.name, args);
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
        // Every other kind calls its handler; with no handler, the result cell is left unchanged.
        if (op.handler)
            op.handler(op);
        break;
    }
}

void RunChain(TParserOperation* chain, Value& value)
{
    if (!chain) {
        value = Value::fromByte(0);
        return;
    }
    TParserOperation* op = chain;
    TParserOperation* last = chain;
    try {
        // last is moved only after an operation succeeds, so in the catch block op still points at
        // the one that threw.
        for (; op; op = op->next) {
            RunOperation(*op);
            last = op;
        }
    } catch (...) {
        if (op && op->owner)
            op->owner->recordRunError(op->row + 1, op->column + 1);
        throw;
    }
    // The chain's value is the result of its last operation.
    value = *last->result;
}

} // namespace expr
