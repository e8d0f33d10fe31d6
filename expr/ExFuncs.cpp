/*
 * Binds script-callable functions to a function list. TEPRegFuncs owns a TFuncList filled with the
 * core functions plus four method-style entries, and keeps a list of the TEPEventFunc wrappers
 * attached to it. Each TEPEventFunc wraps one TFuncObj whose native routine either calls the
 * wrapper's OnEvaluate handler or returns integer 0. A wrapper joins a set through SetFuncSet and
 * leaves it on its own destruction, on a remove notification, or when the set is destroyed.
 * ExecScript compiles and runs a text through a temporary TEvalObj that sees this set's functions
 * and class registry.
 */
#include "expr/ExFuncs.h"

#include "expr/EvalObj.h"
#include "expr/NativeBridge.h"
#include "expr/ObjectHandles.h"
#include "expr/VariantOps.h"

#include <algorithm>

namespace expr {

namespace {

// Installed while no OnEvaluate handler is set; it ignores its arguments and always yields integer
// 0.
Value defaultEvaluator(void*, const Value*, int)
{
    return Value::fromInt(0);
}

// highest is the last valid argument index, so highest = 2 copies three values. The handler is
// read again at each call, and the result falls back to integer 0 if the handler has been cleared.
Value callEventHandler(void* object, const Value* arguments, int highest)
{
    auto* eventFunc = static_cast<TEPEventFunc*>(object);
    std::vector<Value> args(arguments, arguments + (highest + 1));
    return eventFunc->OnEvaluate() ? eventFunc->OnEvaluate()(args) : Value::fromInt(0);
}

// Object functions meet no object until the class bindings exist.
void createObject(void*, TParserOperation&)
{
    throw EMathParserError(msg::InvalidClassReference);
}

void noObject(void*, TParserOperation&)
{
    throw EMathParserError(msg::InvalidObjectReference);
}

// Operand 1 is the script text, and operands 2 onward become its %0, %1 and so on, each
// dereferenced first. With no operands at all, the result cell is left as it was.
void execScript(void* data, TParserOperation& op)
{
    if (op.operandCount == 0)
        return;
    std::vector<Value> arguments;
    arguments.reserve(size_t(op.operandCount - 1));
    for (int i = 1; i < op.operandCount; ++i)
        arguments.push_back(op.operands[size_t(i)]->deref());
    *op.result = static_cast<TEPRegFuncs*>(data)->ExecScript(toStringBytes(*op.operand1), arguments);
}

// Treats CR, LF and CRLF each as one break. A trailing break yields a final empty line, and an
// empty text yields one empty line: "a\r\nb\n" gives "a", "b" and "".
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

} // namespace

// The pointer is cleared before the delete, so the destructor skips its own delete of the function
// and leaves the already lost function alone.
void EventFuncLostFunction(TEPEventFunc* eventFunc)
{
    eventFunc->m_function = nullptr;
    delete eventFunc;
}

// ---- TEPEventFunc

TEPEventFunc::TEPEventFunc(TEngineComponent* owner) : TEngineComponent(owner)
{
    // The function is created and bound to this wrapper before define(), so a routine is installed
    // from the start.
    m_function = new TFuncObj;
    m_function->SetEventFunc(this);
    define();
}

TEPEventFunc::~TEPEventFunc()
{
    // m_function is cleared before the function is deleted, so the accessors below see no function
    // during the deletion. SetFuncSet(nullptr) then takes this wrapper out of its set's list.
    if (TFuncObj* function = m_function) {
        m_function = nullptr;
        function->SetEventFunc(nullptr);
        delete function;
    }
    SetFuncSet(nullptr);
}

// Picks callEventHandler when a handler is set and defaultEvaluator otherwise. Both routines
// receive this wrapper as their object pointer.
void TEPEventFunc::define()
{
    if (!m_function)
        return;
    if (m_onEvaluate)
        m_function->DefineNative(reinterpret_cast<void*>(&callEventHandler), this, 9, {10}, 0);
    else
        m_function->DefineNative(reinterpret_cast<void*>(&defaultEvaluator), this, 9, {10}, 0);
}

// These accessors forward to the wrapped function. Once it has been lost, they fall back to an
// empty name, an empty description or fct_Custom, and the setters do nothing.
std::string TEPEventFunc::FuncName() const
{
    return m_function ? m_function->Name() : std::string();
}

void TEPEventFunc::SetFuncName(const std::string& name)
{
    if (m_function)
        m_function->SetName(name);
}

std::string TEPEventFunc::FuncDescr() const
{
    return m_function ? m_function->Description() : std::string();
}

void TEPEventFunc::SetFuncDescr(const std::string& text)
{
    if (m_function)
        m_function->SetDescription(text);
}

TFuncCategory TEPEventFunc::FuncCategory() const
{
    return m_function ? m_function->Category() : fct_Custom;
}

void TEPEventFunc::SetFuncCategory(TFuncCategory category)
{
    if (m_function)
        m_function->SetCategory(category);
}

void TEPEventFunc::SetOnEvaluate(TEvaluateFuncEvent handler)
{
    const bool had = bool(m_onEvaluate);
    m_onEvaluate = std::move(handler);
    // The routine changes only between the handler and the default; a new handler is read at each call.
    if (had != bool(m_onEvaluate))
        define();
}

// Does nothing for a null parent. Otherwise the wrapper joins the set, and the set's function list
// becomes the owner of the function.
void TEPEventFunc::ReadState(TEPRegFuncs* parent)
{
    if (!parent)
        return;
    SetFuncSet(parent);
    if (m_function)
        m_function->SetOwner(&parent->m_funcList);
}

void TEPEventFunc::SetFuncSet(TEPRegFuncs* set)
{
    // Joining the same set again returns here, so a wrapper never appears twice in m_eventFuncs.
    if (m_funcSet == set)
        return;
    if (TEPRegFuncs* old = m_funcSet) {
        auto& list = old->m_eventFuncs;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        m_funcSet = nullptr;
        RemoveFreeNotification(old);
    }
    if (!set)
        return;
    int index = 0;
    // A name clash with a different function in the new set gets a unique name from that list.
    // Finding this same function under its name is not a clash.
    if (m_function && set->m_funcList.Find(FuncName(), index) && set->m_funcList.Function(index) != m_function)
        m_function->SetName(set->m_funcList.UniqueName(FuncName(), m_function, "TEPEventFunc"));
    set->m_eventFuncs.push_back(this);
    m_funcSet = set;
    FreeNotification(set);
}

void TEPEventFunc::Notification(TEngineComponent* component, TOperation operation)
{
    TEngineComponent::Notification(component, operation);
    // Only the list entry and the pointer are dropped here; SetFuncSet is not called for a set
    // that is being removed.
    if (operation == opRemove && component == m_funcSet) {
        auto& list = m_funcSet->m_eventFuncs;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        m_funcSet = nullptr;
    }
}

// ---- TEPRegFuncs

TEPRegFuncs::TEPRegFuncs(TEngineComponent* owner) : TEngineComponent(owner)
{
    // The core functions are registered first, then the four entries that compiled member calls
    // and ExecScript look up by name.
    RegisterCoreFunctions(m_funcList);
    RegisterObjectFunction("CreateObject", -1, fct_Internal, "Creates an object", &createObject, this);
    RegisterObjectFunction("ExecObjMethod", -1, fct_Internal, "Executes an object method", &noObject, this);
    RegisterObjectFunction("SetObjProp", -1, fct_Internal, "Sets an object property", &noObject, this);
    RegisterObjectFunction("ExecScript", -1, fct_System, "Executes a script", &execScript, this);
}

TEPRegFuncs::~TEPRegFuncs()
{
    // Takes the last entry each time. SetFuncSet(nullptr) erases that entry from the list, so the
    // loop ends once every wrapper is detached and deleted.
    while (!m_eventFuncs.empty()) {
        TEPEventFunc* eventFunc = m_eventFuncs.back();
        eventFunc->SetFuncSet(nullptr);
        delete eventFunc;
    }
    if (m_regClasses)
        RemoveFreeNotification(m_regClasses);
}

TFuncObj* TEPRegFuncs::RegisterObjectFunction(const std::string& name, int paramCount, TFuncCategory category,
                                              const std::string& description, MethodHandler routine, void* data)
{
    if (!IsValidIdentifier(name))
        throw EBadName("Invalid identifier name: " + name);
    return m_funcList.AddMethodFunction(name, routine, category, description, paramCount, data);
}

void TEPRegFuncs::SetRegClasses(TEPCustomRegClasses* registry)
{
    if (registry == m_regClasses)
        return;
    if (m_regClasses) {
        // Replacing a registry drops ExecObjMethod's uses and invalidates its users, so
        // expressions compiled against the old registry are marked for recompiling.
        if (TFuncObj* f = m_funcList.FindFunction("ExecObjMethod")) {
            f->Link().DropUses();
            f->Link().InvalidateUsers();
        }
        RemoveFreeNotification(m_regClasses);
    }
    m_regClasses = registry;
    if (m_regClasses)
        FreeNotification(m_regClasses);
}

void TEPRegFuncs::Notification(TEngineComponent* component, TOperation operation)
{
    TEngineComponent::Notification(component, operation);
    if (operation == opRemove && component == m_regClasses)
        m_regClasses = nullptr;
}

// While loading, the change is only stored; Loaded() applies it afterwards.
void TEPRegFuncs::setSwitch(int group, bool on)
{
    if (m_switch[group] == on)
        return;
    m_switch[group] = on;
    if (!Loading())
        applyGroup(group, on);
}

void TEPRegFuncs::applyGroup(int group, bool on)
{
    if (on)
        RegisterFunctionGroup(m_funcList, group);
    else
        UnregisterFunctionGroup(m_funcList, group);
}

void TEPRegFuncs::Loaded()
{
    try {
        // Only switched-off groups are acted on, and they are unregistered; groups left on are not
        // registered here. Any exception is shown instead of thrown.
        for (int group : {fgDate, fgDB, fgExpLogarithm, fgTrigonom, fgConvert, fgFile, fgVariantAndString, fgSystem})
            if (!m_switch[group])
                applyGroup(group, false);
    } catch (const Exception& e) {
        ShowException(e);
    }
}

void TEPRegFuncs::GetChildren(const std::function<void(TEngineComponent*)>& proc, const TEngineComponent* root) const
{
    // Reports only the event functions whose owner is root.
    for (TEPEventFunc* eventFunc : m_eventFuncs)
        if (eventFunc->Owner() == root)
            proc(eventFunc);
}

// Renames event functions that share this set's owner and whose name starts with the old name
// (ASCII case-insensitive) and is longer than it. Each keeps its suffix: with old name "Funcs" and
// new name "Lib", "Funcs1" becomes "Lib1". Nothing is renamed if the old name was empty, and a
// rename that throws is skipped.
void TEPRegFuncs::SetName(const std::string& name)
{
    const std::string old = componentName();
    TEngineComponent::SetName(name);
    if (old.empty())
        return;
    for (TEPEventFunc* eventFunc : m_eventFuncs) {
        const std::string own = eventFunc->componentName();
        if (eventFunc->Owner() != Owner() || own.size() <= old.size() ||
            !sameTextAscii(std::string_view(own).substr(0, old.size()), old))
            continue;
        try {
            eventFunc->SetName(name + own.substr(old.size()));
        } catch (const Exception&) {
        }
    }
}

Value TEPRegFuncs::ExecScript(const std::string& text, const std::vector<Value>& arguments)
{
    // Only the functions and the class registry are set, so variables, user functions and
    // components stay none. Element i of arguments becomes %i.
    TEvalObj script(this);
    script.environment().functions = &m_funcList;
    script.environment().classRegistry = m_regClasses;
    script.SetLines(splitLines(text));
    Value result;
    script.Execute(arguments, result);
    return result;
}

} // namespace expr
