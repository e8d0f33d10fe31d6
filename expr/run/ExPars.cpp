/*
 * Resolves component and data-field names around an owner and runs one compiled expression per
 * parser component. A single name searches the owner's children, while "Form.Component" first
 * searches this thread's registered top-level components, then the layer's forms.
 * TComponentPathResolver gives these lookups to the compiler as "Self", the form's name,
 * components, Application, Screen and class handles, and binds data fields to variables.
 * TCustomParser owns a TEvalObj whose environment is rebuilt from its current function set, user
 * library, variables and resolver. Replacing one of these invalidates the compiled form only when
 * that form used the outgoing component, and removal notifications clear the parser's references.
 */
#include "expr/run/ExPars.h"

#include "expr/classes/DataClasses.h"
#include "expr/classes/ExFuncs.h"
#include "expr/run/UserLib.h"

#include "platform/Gbk.h"

#include <algorithm>

namespace expr {

namespace {

// Thread-local, so a component registered on one thread is not seen by path lookups on another.
thread_local std::vector<TEngineComponent*> t_globalComponents;

// Linear scan over the owner's children with an ASCII case-insensitive name match; the first match
// wins, and a null owner finds nothing.
TEngineComponent* ownedComponent(const TEngineComponent* owner, std::string_view name)
{
    if (!owner)
        return nullptr;
    for (int i = 0; i < owner->componentCount(); ++i) {
        auto* child = static_cast<TEngineComponent*>(owner->componentAt(i));
        if (child && sameTextAscii(child->componentName(), name))
            return child;
    }
    return nullptr;
}

std::string trimmed(std::string_view text)
{
    std::string t(text);
    TrimBlanks(t);
    return t;
}

} // namespace

// Components and data fields by path

void RegisterGlobalComponent(TEngineComponent* component)
{
    // Null pointers and components already present are ignored, so registering twice leaves one
    // entry.
    if (component &&
        std::find(t_globalComponents.begin(), t_globalComponents.end(), component) == t_globalComponents.end())
        t_globalComponents.push_back(component);
}

void UnregisterGlobalComponent(TEngineComponent* component)
{
    // Erases every occurrence; a pointer that was never registered leaves the list unchanged.
    t_globalComponents.erase(std::remove(t_globalComponents.begin(), t_globalComponents.end(), component),
                             t_globalComponents.end());
}

const std::vector<TEngineComponent*>& GlobalComponents()
{
    return t_globalComponents;
}

TEngineComponent* FindComponentByPath(const TEngineComponent* owner, std::string_view path)
{
    // Only the first dot splits the path, so "A.B.C" looks for a form "A" with a child named "B.C"
    // as one name.
    const size_t dot = path.find('.');
    if (dot == std::string_view::npos)
        return ownedComponent(owner, trimmed(path));
    const std::string form = trimmed(path.substr(0, dot));
    const std::string name = trimmed(path.substr(dot + 1));
    // Registered components are searched before the layer's forms, and the first form whose name
    // matches decides the result even when it lacks the child.
    for (TEngineComponent* global : t_globalComponents)
        if (sameTextAscii(global->componentName(), form))
            return ownedComponent(global, name);
    // Windows scripts made are forms of the layer as well.
    for (ComponentObject* other : LayerForms())
        if (sameTextAscii(other->componentName(), form))
            return ownedComponent(other, name);
    return nullptr;
}

TEngineComponent* FindDataSource(const TEngineComponent* owner, std::string_view path)
{
    TEngineComponent* component = FindComponentByPath(owner, path);
    // A path that finds nothing yields null, which fails the cast too, so "not found" and "not a
    // data source" raise the same error.
    if (!dynamic_cast<DataSourceObject*>(component))
        throw EMathParserError(std::string(msg::WrongDataSource) + ": " + std::string(path));
    return component;
}

FieldObject* FindDataSetField(const TEngineComponent* owner, std::string_view path, std::string_view fieldName)
{
    auto* source = dynamic_cast<DataSourceObject*>(FindComponentByPath(owner, path));
    if (!source || !source->dataSet())
        return nullptr;
    // The field name arrives as raw bytes and is decoded with Gbk::decode before the data set's
    // lookup.
    return source->dataSet()->findField(Gbk::decode(QByteArray(fieldName.data(), qsizetype(fieldName.size()))));
}

bool TComponentPathResolver::findComponent(std::string_view name, Value& reference) const
{
    const auto* form = dynamic_cast<const ComponentObject*>(m_owner);
    // "Self" always means the owner form; the form's own name matches only when it is non-empty,
    // so an unnamed form never matches an empty name.
    if (form && (sameTextAscii(name, "Self") || (!form->componentName().empty() && sameTextAscii(name, form->componentName())))) {
        reference = ObjectValue(form);
        return true;
    }
    if (auto* component = dynamic_cast<ComponentObject*>(FindComponentByPath(m_owner, name))) {
        reference = ObjectValue(component);
        return true;
    }
    if (sameTextAscii(name, "Application")) {
        reference = ObjectValue(&TheApplication());
        return true;
    }
    if (sameTextAscii(name, "Screen")) {
        reference = ObjectValue(&TheScreen());
        return true;
    }
    // Layer classes resolve to their handle as an integer, not to an object reference.
    if (const NativeClass* klass = LayerClassByName(name)) {
        reference = Value::fromInt(int32_t(klass->handle()));
        return true;
    }
    return false;
}

bool TComponentPathResolver::findDataField(std::string_view sourceName, std::string_view fieldName) const
{
    return FindDataSetField(m_owner, sourceName, fieldName) != nullptr;
}

bool TComponentPathResolver::bindDataField(TVariable& variable, std::string_view sourceName,
                                           std::string_view fieldName) const
{
    TEngineComponent* source = nullptr;
    // A failed lookup becomes false so that the compiler raises its own data-source error for the
    // reference.
    try {
        source = FindDataSource(m_owner, sourceName);
    } catch (const EMathParserError&) {
        return false;
    }
    variable.SetDataSource(source);
    variable.SetDataField(std::string(fieldName));
    variable.SetValueType(vvDBField);
    return true;
}

// TCustomParser

TCustomParser::TCustomParser(TEngineComponent* owner)
    : TEngineComponent(owner), m_evalObj(std::make_unique<TEvalObj>(this)),
      m_defaultVariables(std::make_unique<TEPVars>()),
      m_automaticVariables(std::make_unique<TEPVars>(nullptr, TSortedObjList::Duplicates::Ignore)),
      m_ownResolver(owner), m_components(&m_ownResolver)
{
    // Captures this and reads the parser's links when called, so the environment follows later
    // SetRegFuncs, SetUserLib and SetUserVars calls; it runs once here so the environment is
    // filled before any compile.
    m_evalObj->EnvironmentSource = [this](TEvalObj::Environment& environment) {
        environment.userLibrary = m_userLib;
        environment.variables = &Variables();
        environment.functions = m_regFuncs ? &m_regFuncs->FuncList() : nullptr;
        environment.classRegistry = m_regFuncs ? m_regFuncs->RegClasses() : nullptr;
        environment.components = m_components;
        environment.automaticVariables = &m_automaticVariables->VarList();
    };
    m_evalObj->EnvironmentSource(m_evalObj->environment());
}

// The evaluation object goes first because it refers to the variable lists; automatic variables
// are cleared before their container is destroyed.
TCustomParser::~TCustomParser()
{
    m_evalObj.reset();
    m_defaultVariables.reset();
    m_automaticVariables->ClearVariables();
    m_automaticVariables.reset();
    m_userLib = nullptr;
}

TEngineComponent* TCustomParser::variablesInEffect() const
{
    return m_userVars ? static_cast<TEngineComponent*>(m_userVars) : m_defaultVariables.get();
}

void TCustomParser::invalidateIfUses(const TEngineComponent* component)
{
    // Invalidates only when the compiled form recorded a use owned by that component, so swapping
    // an unused component keeps the compiled form.
    if (component && m_evalObj->Link().FindUseOwnedBy(component))
        m_evalObj->Invalidate();
}

void TCustomParser::SetRegFuncs(TEPRegFuncs* functions)
{
    if (functions == m_regFuncs)
        return;
    // The check runs against the outgoing set before the pointer changes; afterwards its uses
    // could no longer be matched.
    invalidateIfUses(m_regFuncs);
    if (m_regFuncs)
        RemoveFreeNotification(m_regFuncs);
    m_regFuncs = functions;
    if (functions)
        FreeNotification(functions);
}

void TCustomParser::SetUserLib(TCustomUserLib* library)
{
    if (library == m_userLib)
        return;
    invalidateIfUses(m_userLib);
    if (m_userLib)
        RemoveFreeNotification(m_userLib);
    m_userLib = library;
    if (library)
        FreeNotification(library);
}

void TCustomParser::SetUserVars(TEPVars* variables)
{
    // Compares against the list actually in effect: going from no user variables (defaults in use)
    // to a user component invalidates when the defaults were used.
    TEngineComponent* current = variablesInEffect();
    if (variables != current)
        invalidateIfUses(current);
    if (variables == m_userVars)
        return;
    if (m_userVars)
        RemoveFreeNotification(m_userVars);
    m_userVars = variables;
    if (variables)
        FreeNotification(variables);
}

void TCustomParser::Notification(TEngineComponent* component, TOperation operation)
{
    // Only removals matter; each matching setter drops the free notification and invalidates as
    // needed, so the parser holds no pointer to a component being destroyed.
    TEngineComponent::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == m_userLib)
        SetUserLib(nullptr);
    if (component == m_userVars)
        SetUserVars(nullptr);
    if (component == m_regFuncs)
        SetRegFuncs(nullptr);
}

TVarsList& TCustomParser::Variables()
{
    // While loading, the parser's own variables are used even when UserVars is set.
    if (Loading() || !m_userVars)
        return m_defaultVariables->VarList();
    return m_userVars->VarList();
}

void TCustomParser::SetVariables(const TVarsList* list)
{
    if (!list)
        return;
    TVarsList& current = Variables();
    if (list == &current)
        return;
    bool added = false;
    // The local guard calls EndUpdate on every exit, including when EBadName is thrown midway.
    current.BeginUpdate();
    struct End
    {
        TVarsList& list;
        ~End() { list.EndUpdate(); }
    } end{current};
    for (int i = 0; i < list->Count(); ++i) {
        const TVariable* given = list->At(i);
        if (!given)
            continue;
        const std::string& name = list->NameAt(i);
        TVariable* variable = current.Find(name);
        // Missing names are created only after validation; an invalid name aborts with earlier
        // variables already copied.
        if (!variable) {
            if (!IsValidIdentifier(name) || IsReservedWord(name))
                throw EBadName("Invalid identifier name: " + name);
            variable = current.AddVariable(Owner(), name, std::string());
            added = true;
        }
        variable->Assign(*given);
    }
    // Walks backwards because deleting a variable removes it from the list and shifts the later
    // indexes.
    for (int i = current.Count() - 1; i >= 0; --i) {
        TVariable* variable = current.At(i);
        if (!list->Find(current.NameAt(i)))
            delete variable; // leaves the list on its way out
    }
    // The compiled form is invalidated here only when a variable was added.
    if (added)
        m_evalObj->Invalidate();
}

void TCustomParser::Execute(const std::vector<Value>& arguments, Value& result)
{
    // After the destructor has reset the evaluation object, Execute returns a byte 0 instead of
    // running.
    if (!m_evalObj) {
        result = Value::fromByte(0);
        return;
    }
    // Compiles only when the compiled form is missing; compile errors propagate from here.
    m_evalObj->Validate(false);
    if (OnVariable) {
        TVarsList& automatic = m_automaticVariables->VarList();
        // Each automatic variable is refreshed by name from OnVariable before the run, so names
        // the compile could not resolve take the handler's current values.
        for (int i = 0; i < automatic.Count(); ++i) {
            TVariable* variable = automatic.At(i);
            variable->SetValue(OnVariable(this, variable->Name()));
        }
    }
    m_evalObj->Execute(arguments, result);
}

} // namespace expr
