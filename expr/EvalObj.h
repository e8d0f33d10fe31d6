#pragma once

#include "expr/ExprCompiler.h"
#include "expr/ExprLink.h"
#include "expr/Variable.h"
#include "expr/parstype.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

// One compiled expression: the chain, the cells it uses, the variables it made, and where and why the last
// compile or run failed. This holds what a one-expression text needs; the statement compiler adds
// statement lists, and the owning components fill in the environment.
namespace expr {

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
    };

    explicit TEvalObj(const void* ownerComponent = nullptr);
    ~TEvalObj() override;
    TEvalObj(const TEvalObj&) = delete;
    TEvalObj& operator=(const TEvalObj&) = delete;

    std::string linkOwnerName() const override { return m_name; }
    TExprLink& Link() { return m_link; }
    const void* OwnerComponent() const { return m_ownerComponent; }
    Environment& environment() { return m_environment; }
    const std::string& Name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    // Source lines (GBK bytes); setting them drops the compiled form.
    void SetLines(const std::vector<std::string>& lines);
    void SetText(const QString& text);
    const std::vector<std::string>& Lines() const { return m_lines; }

    // Compiles when not compiled; raises the compile error with its row and column.
    void Validate();
    void Invalidate();
    // Runs with the given arguments (%0 ..); arguments beyond the highest index used are ignored.
    void Execute(const std::vector<Value>& arguments, Value& result);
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
    int ArgumentCount() const { return m_argumentCount; }
    const TSortedObjList& UsedVariables() const { return m_usedVariables; }
    TVarsList& ReferenceVariables() { return m_referenceVariables; }
    TVarsList& LocalVariables() { return m_localVariables; }
    TParserOperation* Chain() const { return m_chain; }
    Value* ResultCell() const { return m_resultCell; }

    // Called by the parser's OnFunction for calls of unresolved names.
    TGetFunctionEvent OnFunction;

    // Where a run failed (1-based).
    void recordRunError(int row, int column);

private:
    void compileBareExpression();
    void freeCompiled();

    const void* m_ownerComponent;
    TExprLink m_link;
    Environment m_environment;
    TSortedObjList m_usedVariables{TSortedObjList::Duplicates::Ignore};
    int m_argumentCount = 0;
    std::vector<std::unique_ptr<Value>> m_argumentCells;
    Value* m_resultCell = nullptr;
    std::vector<std::unique_ptr<Value>> m_constants;
    TVarsList m_referenceVariables{TSortedObjList::Duplicates::Error};
    TVarsList m_localVariables{TSortedObjList::Duplicates::Error};
    TParserOperation* m_chain = nullptr;
    std::vector<std::string> m_lines;
    bool m_compiled = false;
    bool m_compileError = false;
    bool m_runtimeError = false;
    bool m_validating = false;
    int m_errorRow = 0;
    int m_errorColumn = 0;
    std::string m_lastError;
    std::string m_name;
};

void RunOperation(TParserOperation& operation);
// An empty chain gives a Byte 0; a failing operation's row + 1 and column + 1 go to its owner.
void RunChain(TParserOperation* chain, Value& value);

} // namespace expr
