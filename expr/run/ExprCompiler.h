#pragma once

#include "expr/parse/FuncRegistry.h"
#include "expr/parse/ParserScanner.h"
#include "expr/run/Variable.h"
#include "expr/value/RunMemory.h"
#include "expr/value/parstype.h"

#include <memory>
#include <string>
#include <vector>

// The expression compiler: one expression text into a chain of operations over value cells.
namespace expr {

// Lookups into parts of the engine that plug in later. Every default answers "none".
class UserFunctionLookup
{
public:
    virtual ~UserFunctionLookup() = default;
    // The user-library item of that name and its argument count, or none.
    virtual TEvalObj* findUserFunction(std::string_view name, int& argumentCount) const;
    // The library's aliases, expanded into the text of the items that name them.
    virtual std::vector<TEvalObj*> aliases() const { return {}; }
    // True when another item refers to this one (it may not be renamed).
    virtual bool isReferenced(const TEvalObj*) const { return false; }
    // True when the library holds an item of that name other than the given one.
    virtual bool hasItem(std::string_view, const TEvalObj*) const { return false; }
    // An item's text was replaced and compiled.
    virtual void itemChanged(TEvalObj*) const {}
};

class ClassRegistryLookup
{
public:
    virtual ~ClassRegistryLookup() = default;
    // The index of the member in the list of all members of all classes, or -1.
    virtual int findMember(std::string_view name, bool& isConstructor) const;
    // The class handle of a registered class of that name, or none.
    virtual bool findClassRef(std::string_view, Value&) const { return false; }
};

class ComponentResolver
{
public:
    virtual ~ComponentResolver() = default;
    // The value (an object or class handle) a bracketed name refers to ("Self", a component of the owner
    // form, "Form.Component", "Application", "Screen", a registered class), or none.
    virtual bool findComponent(std::string_view name, Value& reference) const;
    // True when the named data source has a data set with that field.
    virtual bool findDataField(std::string_view sourceName, std::string_view fieldName) const;
    // Gives a new field variable its data source and field (value type vvDBField); false when the data source
    // cannot be found (by default: when findComponent does not know it).
    virtual bool bindDataField(TVariable& variable, std::string_view sourceName, std::string_view fieldName) const;
};

// A host's word on calls of names that are neither registered nor user-library functions (event calls, which a
// run hands to the owner's OnFunction). Without one they compile, and a run without a handler gives 0.
class EventCallCheck
{
public:
    virtual ~EventCallCheck() = default;
    // Called while compiling such a call when the owner has no OnFunction handler; raises the compile error.
    virtual void unservedCall(const std::string& name) const = 0;
};

// What the caller hands to every compile step.
struct TCompileContext
{
    TParserScanner* scanner = nullptr;
    TVarsList* variables = nullptr;
    TExprLink* ownerLink = nullptr;
    std::string firstFailingText;
    void* statementTail = nullptr;
    std::vector<std::unique_ptr<Value>>* constants = nullptr;
    const UserFunctionLookup* userLibrary = nullptr;
    const ClassRegistryLookup* classRegistry = nullptr;
    TFuncStringList* functions = nullptr;
    int* argumentCount = nullptr;
    std::vector<std::unique_ptr<Value>>* argumentCells = nullptr;
    TSortedObjList* usedVariables = nullptr;
    TVarsList* automaticVariables = nullptr;
    TVarsList* localVariables = nullptr;
    TVarsList* referenceVariables = nullptr;
    const ComponentResolver* components = nullptr;
    TEvalObj* owner = nullptr; // the compiled object the operations belong to
    // Cells of literal constants: by-reference writes must leave them alone.
    std::vector<const Value*>* literalCells = nullptr;
    const EventCallCheck* eventCalls = nullptr;
    // What the compile holds and how long it takes, against the run limits in force; set by CompileSource.
    CompileMeter* meter = nullptr;

    // One step of the compile, which holds that many bytes more (nothing without a meter).
    void charge(size_t bytes) const
    {
        if (meter)
            meter->charge(bytes);
    }
    // A variable the compile made for the text.
    void chargeVariable(std::string_view name) const
    {
        charge(CompileMeter::heapBytes(sizeof(TVariable)) + CompileMeter::heapBytes(name.size()) +
               sizeof(TSortedObjList::Entry));
    }
};

// One operand or operation while compiling.
struct TParseNode
{
    std::string text;
    std::string name;
    std::vector<std::string> operandTexts;
    uint8_t code = 0;
    int memberIndex = -1;
    int row = 0;
    int column = 0;
    int consumerLevel = 0;
    int consumerPosition = 0;
    int operandIndex = 1;
    int childrenMade = 0;
    TParseNode* parent = nullptr;
    // What classification found.
    Value* cell = nullptr;
    TFuncObj* function = nullptr;
    TEvalObj* userItem = nullptr;
    TParserOperation* operation = nullptr;
};

// The names found while a bracketed reference is recognised: the component or data source (with its form
// when given) and the field.
struct TDBFieldRec
{
    std::string componentName;
    std::string fieldName;
};

// Highest %N index an expression may use.
inline constexpr int MaxArgumentIndex = 1023;
// Deepest nesting of brackets, calls and indices, and of operators inside one another (a chain of like operators
// nests as deep as it is long). They keep the compile's recursion on the stack; a deeper text fails with
// "Expression nested deeper than 256 brackets:" or "... 1024 operators:", a line break and the text, and one that
// reaches the end of a small stack first with "Stack overflow".
inline constexpr int MaxBracketDepth = 256;
inline constexpr int MaxOperatorDepth = 1024;

// Compiles text (trimmed in place). With a target cell the last operation writes into it. A prepared node
// (an assignment target of code 32 or 36) gets the text as its last operand and is compiled as the root.
// Returns the chain's first operation; on failure everything made is freed and the exception propagates.
TParserOperation* CompileExpression(std::string& text, Value* target, TParseNode* prepared, TCompileContext& context);

// An assignment target that is no plain name: X[i, ...] (code 36) or X.Member (code 32). The node gets its
// operand texts; the right-hand side is added by CompileExpression as the last operand.
bool ParseAssignmentTarget(const std::string& text, TCompileContext& context, TParseNode& node);

bool ParseConstant(std::string_view text, Value& value);
bool IsValidOperand(std::string& text, TCompileContext& context);

} // namespace expr
