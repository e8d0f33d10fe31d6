#pragma once

#include "expr/parse/EngineComponent.h"
#include "expr/run/EvalObj.h"
#include "expr/run/ExprCompiler.h"
#include "expr/run/Vars.h"

#include <memory>
#include <string>
#include <vector>

// The parser component: one compiled expression linked to a function set, a user library and a variables
// component, run with arguments. Also the lookups of components and data fields by path.
namespace expr {

class TEPRegFuncs;
class TCustomUserLib;

// The compiler's view of the components around an owner (the owner form): the form itself as "Self" or by its
// name, its components, "Form.Component" over the layer's forms, "Application", "Screen" and the layer's
// classes by name; data fields of its data sources.
class TComponentPathResolver : public ComponentResolver
{
public:
    explicit TComponentPathResolver(const TEngineComponent* owner) : m_owner(owner) {}
    bool findComponent(std::string_view name, Value& reference) const override;
    bool findDataField(std::string_view sourceName, std::string_view fieldName) const override;
    bool bindDataField(TVariable& variable, std::string_view sourceName, std::string_view fieldName) const override;

private:
    const TEngineComponent* m_owner;
};

class TCustomParser : public TEngineComponent
{
public:
    explicit TCustomParser(TEngineComponent* owner = nullptr);
    ~TCustomParser() override;
    std::string className() const override { return "TCustomParser"; }

    TEvalObj& EvalObj() { return *m_evalObj; }
    // The expression's lines. Setting them compiles at once and puts the old lines back when that fails.
    const std::vector<std::string>& Expression() const { return m_evalObj->Lines(); }
    void SetExpression(const std::vector<std::string>& lines) { m_evalObj->SetLines(lines); }
    // The lines changed in place: the compiled form goes, and the next Execute compiles.
    void ReplaceExpressionLines(const std::vector<std::string>& lines) { m_evalObj->AssignLines(lines); }

    TEPRegFuncs* RegFuncs() const { return m_regFuncs; }
    void SetRegFuncs(TEPRegFuncs* functions);
    TCustomUserLib* UserLib() const { return m_userLib; }
    void SetUserLib(TCustomUserLib* library);
    TEPVars* UserVars() const { return m_userVars; }
    void SetUserVars(TEPVars* variables);
    // The list in use: UserVars' list, or the parser's own variables when there is none.
    TVarsList& Variables();
    // Every variable of the list is taken over by the variable of the same name (made when missing);
    // variables the list lacks go. A bad new name raises EBadName.
    void SetVariables(const TVarsList* list);
    // Names the compile could not resolve, one variable each; they start at 0.
    TVarsList& AutomaticVariables() { return m_automaticVariables->VarList(); }

    // How bracketed component and data-field names resolve (by default around the parser's owner); none
    // refuses them.
    void SetComponentResolver(const ComponentResolver* resolver) { m_components = resolver; }

    TGetVariableEvent OnVariable;
    TGetFunctionEvent& OnFunction() { return m_evalObj->OnFunction; }
    std::function<void(TEvalObj*)>& OnValidating() { return m_evalObj->OnValidating; }
    std::function<void(TEvalObj*)>& OnInvalidated() { return m_evalObj->OnInvalidated; }
    TErrorNotifyEvent& OnCompileError() { return m_evalObj->OnCompileError; }
    TErrorNotifyEvent& OnRuntimeError() { return m_evalObj->OnRuntimeError; }

    void Invalidate() { m_evalObj->Invalidate(); }
    // Compiles when needed (errors propagate), asks OnVariable for every automatic variable, then runs.
    virtual void Execute(const std::vector<Value>& arguments, Value& result);

protected:
    void Notification(TEngineComponent* component, TOperation operation) override;

private:
    TEngineComponent* variablesInEffect() const;
    void invalidateIfUses(const TEngineComponent* component);

    std::unique_ptr<TEvalObj> m_evalObj;
    std::unique_ptr<TEPVars> m_defaultVariables;
    std::unique_ptr<TEPVars> m_automaticVariables;
    TComponentPathResolver m_ownResolver;
    TEPRegFuncs* m_regFuncs = nullptr;
    TCustomUserLib* m_userLib = nullptr;
    TEPVars* m_userVars = nullptr;
    const ComponentResolver* m_components = nullptr;
};

// The class placed on windows.
class TExParser : public TCustomParser
{
public:
    using TCustomParser::TCustomParser;
    std::string className() const override { return "TExParser"; }
};

// Top-level components (windows) that "Form.Component" paths start from.
void RegisterGlobalComponent(TEngineComponent* component);
void UnregisterGlobalComponent(TEngineComponent* component);
const std::vector<TEngineComponent*>& GlobalComponents();

// "Form.Component": that window's component of that name; a single name: the owner's component. None
// when not found.
TEngineComponent* FindComponentByPath(const TEngineComponent* owner, std::string_view path);
// The same, but the result must be a data source, else "Wrong DataSource component: " + path.
TEngineComponent* FindDataSource(const TEngineComponent* owner, std::string_view path);
// The field of that name of the data set of the data source found by path, or none (also when the path names
// no data source or it has no data set).
class FieldObject;
FieldObject* FindDataSetField(const TEngineComponent* owner, std::string_view path, std::string_view fieldName);

} // namespace expr
