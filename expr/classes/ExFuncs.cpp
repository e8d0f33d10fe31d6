/*
 * Implements the four object functions a script calls (CreateObject, ExecObjMethod, SetObjProp,
 * ExecScript) and the two components behind them. A member access resolves the call's object cell
 * to an object or class handle. It then tries a published property, then a class-registry member
 * whose function object CallMember runs with the operation briefly pointed at it, and for reads on
 * a form a component the form owns. TEPRegFuncs owns the function table, registers the object
 * functions with itself as their data, and adds or removes library groups. TEPEventFunc owns a
 * function object whose routine forwards to a host handler, and sits in at most one set's list,
 * leaving it when that set is removed.
 */
#include "expr/classes/ExFuncs.h"

#include "expr/classes/ComponentClasses.h"
#include "expr/run/EvalObj.h"
#include "expr/run/NativeBridge.h"
#include "expr/value/ObjectHandles.h"
#include "expr/value/VariantOps.h"

#include <algorithm>
#include <cmath>

namespace expr {

namespace {

// The routine of an event function while no OnEvaluate handler is set: any call gives integer 0.
Value defaultEvaluator(void*, const Value*, int)
{
    return Value::fromInt(0);
}

// object is the TEPEventFunc that define passed as data; highest is the index of the last
// argument, so highest 2 copies three values. The handler is read at each call, so replacing it
// needs no redefinition; an empty one gives 0.
Value callEventHandler(void* object, const Value* arguments, int highest)
{
    auto* eventFunc = static_cast<TEPEventFunc*>(object);
    std::vector<Value> args(arguments, arguments + (highest + 1));
    return eventFunc->OnEvaluate() ? eventFunc->OnEvaluate()(args) : Value::fromInt(0);
}

// Builds "message: Class.member", the text of the member errors below.
std::string memberText(const char* message, const std::string& className, const std::string& member)
{
    return std::string(message) + ": " + className + "." + member;
}

std::string mismatchText(const std::string& className, const std::string& member)
{
    return std::string(msg::ArgumentsMismatching) + " " + className + "." + member;
}

// data is the function set the object functions were registered with; null data gives no registry,
// leaving only published properties and form components to answer.
TEPCustomRegClasses* registryOf(void* data)
{
    return data ? static_cast<TEPRegFuncs*>(data)->RegClasses() : nullptr;
}

// Reading (kind 0) or writing (kind 1) a member of the object or class in the operation's object cell: a
// published property first, then the class registry, then (reading) a form's own component.
void objectMember(void* data, TParserOperation& op, int kind)
{
    Value instance;
    if (!ObjectOfCall(op, instance))
        throw ESyntaxError(msg::InvalidObjectReference);
    const bool write = kind == 1;
    // An empty member name, or a write with no operand to carry the value, ends without touching
    // the result.
    if (op.name.empty() || (write && op.operandCount == 0))
        return;
    try {
        // The cell names an object or, for class members such as ClassName, a class.
        ObjectHandles::Kind found = ObjectHandles::Kind::Object;
        // Either kind is accepted and found reports which matched; a class handle gives no object,
        // and the class itself becomes klass.
        void* named = ObjectHandles::instance().lookup(instance, ObjectHandles::Kind::Object,
                                                       ObjectHandles::Kind::Class, &found);
        NativeObject* object = found == ObjectHandles::Kind::Object ? AsNative(named) : nullptr;
        const NativeClass& klass = object ? object->descriptor() : *static_cast<const NativeClass*>(named);
        // A write takes its value from the last operand; a published property wins over a registry
        // member of the same name.
        if (object && (write ? SetPublishedProp(*object, op.name, op.operands[size_t(op.operandCount - 1)]->deref())
                             : GetPublishedProp(*object, op.name, *op.result)))
            return;
        TEPClassMember* member = nullptr;
        TFuncObj* func = nullptr;
        if (TEPCustomRegClasses* registry = registryOf(data);
            registry && registry->FindMember(&klass, op.name, op.memberIndex, kind, member, func)) {
            // A member found without an assigned function has no reader or writer for this kind.
            if (!func->IsAssigned())
                throw ESyntaxError(memberText(write ? "The object property is not writeable"
                                                    : "The object property is not readable",
                                              klass.name, op.name));
            // A write carries the value after the index arguments.
            if (member->ParamCount() != -1 && member->ParamCount() + (write ? 1 : 0) != op.operandCount)
                throw EFuncParamsError(mismatchText(klass.name, op.name));
            // An indexed member with ParamCount 1 gets here with one operand when read and two
            // (index, then value) when written; -1 skips the count check.
            CallMember(*func, op, instance);
            return;
        }
        // Only reads fall back to a form's owned components, whose handle lands in the result.
        if (!write && object && object->descriptor().inheritsFrom(FormClass()) &&
            FindOwnedComponent(*object, op.name, *op.result))
            return;
        throw ESyntaxError(memberText("Invalid object method", klass.name, op.name));
    } catch (const EMathParserError&) {
        throw;
    } catch (const EFileError&) {
        // A file the member could not read or write is no fault of the object: the script hears the file and why.
        throw;
    } catch (...) {
        throw ESyntaxError(msg::InvalidObjectReference);
    }
}

void execObjMethod(void* data, TParserOperation& op)
{
    objectMember(data, op, 0);
}

void setObjProp(void* data, TParserOperation& op)
{
    objectMember(data, op, 1);
}

void createObject(void* data, TParserOperation& op)
{
    const NativeClass* klass = nullptr;
    try {
        // ClassOf throwing and a missing cell both end as an invalid class reference.
        klass = op.object ? &ClassOf(op.object->deref()) : nullptr;
    } catch (...) {
    }
    if (!klass)
        throw ESyntaxError(msg::InvalidClassReference);
    if (op.name.empty())
        return;
    try {
        TEPClassMember* member = nullptr;
        TFuncObj* func = nullptr;
        TEPCustomRegClasses* registry = registryOf(data);
        // Kind 2 asks the registry for constructors; the class handle stands in as the instance.
        if (!registry || !registry->FindMember(klass, op.name, op.memberIndex, 2, member, func))
            throw ESyntaxError(memberText("Invalid object method", klass->name, op.name));
        if (!func->IsAssigned())
            throw ESyntaxError(memberText("The object method is not constructor", klass->name, op.name));
        if (member->ParamCount() != -1 && member->ParamCount() != op.operandCount)
            throw EFuncParamsError(mismatchText(klass->name, op.name));
        CallMember(*func, op, Value::fromInt(int32_t(klass->handle())));
        // What the script made goes with the function set unless the script frees it first.
        const uint32_t handle = uint32_t(toInt64(op.result->deref()));
        if (ObjectHandles::instance().find(handle, ObjectHandles::Kind::Object)) {
            NativeObject& made = ObjectOf(op.result->deref());
            if (!made.adopter())
                made.adoptBy(&static_cast<TEPRegFuncs*>(data)->FuncList().Resources());
        }
    } catch (const EMathParserError&) {
        throw;
    } catch (const EFileError&) {
        throw;
    } catch (...) {
        throw ESyntaxError(msg::InvalidClassReference);
    }
}

// Operand 0 is the script text and the rest its arguments: ExecScript(text, 5, 6) runs text with 5
// and 6 as %0 and %1. No operands leaves the result unchanged.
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

// CR, LF and CRLF each end one line (CRLF's LF is skipped). The last piece is always pushed, so
// "a\r\nb\n" gives "a", "b", "" and empty text one empty line.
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

bool ObjectOfCall(const TParserOperation& operation, Value& instance)
{
    if (!operation.object)
        return false;
    const Value& cell = operation.object->deref();
    const VarClass c = classOf(cell.type());
    // Only a nonzero integer or 64-bit integer cell names something; a float or 0 gives false and
    // leaves instance as it was.
    if ((c != VarClass::Integer && c != VarClass::Int64) || toInt64(cell) == 0)
        return false;
    instance = cell;
    return true;
}

void CallMember(TFuncObj& member, TParserOperation& operation, const Value& instance)
{
    // Only the first call of a member links it: a use already listed was checked for cycles when it was added.
    if (TExprLink* link = operation.ownerLink) {
        const auto& uses = link->Uses();
        if (std::find(uses.begin(), uses.end(), &member.Link()) == uses.end())
            link->AddUse(&member.Link());
    }
    // The destructor puts back function, object and handler data when the member returns or
    // throws, so the operation can run again with its own routine.
    struct Restore
    {
        TParserOperation& op;
        void* function;
        Value* object;
        void* data;
        ~Restore()
        {
            op.function = function;
            op.object = object;
            op.handlerData = data;
        }
    } restore{operation, operation.function, operation.object, operation.handlerData};
    // The instance is copied to a local cell so the member reads it through op.object without
    // touching the caller's cell; the cell lives only for this call.
    Value cell = instance;
    operation.function = &member;
    operation.object = &cell;
    // Kind 3 members are method routines taking their handler data and the operation; the others
    // take the operation alone, with the member's NativeObject() in handlerData.
    if (member.CallKind() == 3) {
        operation.handlerData = member.HandlerData();
        member.Method()(member.HandlerData(), operation);
    } else {
        operation.handlerData = member.NativeObject();
        member.Handler()(operation);
    }
}

bool GetPublishedProp(NativeObject& object, std::string_view name, Value& result)
{
    const PublishedProp* prop = object.descriptor().findPublished(name);
    if (!prop)
        return false;
    // Set and event properties read as an empty Value. Int64 values come back as double, so
    // magnitudes past 2^53 lose digits.
    switch (prop->kind) {
    case PublishedKind::Set:
    case PublishedKind::Event:
        result = Value();
        break;
    case PublishedKind::Int64:
        result = Value::fromDouble(double(toInt64(prop->get(object))));
        break;
    default:
        result = prop->get(object);
        break;
    }
    return true;
}

bool SetPublishedProp(NativeObject& object, std::string_view name, const Value& value)
{
    const PublishedProp* prop = object.descriptor().findPublished(name);
    if (!prop)
        return false;
    // Set and event writes are dropped yet still report success, so the caller tries no registry
    // member. Int64 goes through float and llround, so 2.5 becomes 3 and -2.5 becomes -3.
    switch (prop->kind) {
    case PublishedKind::Set:
    case PublishedKind::Event:
        break;
    case PublishedKind::Integer:
    case PublishedKind::Class:
        prop->set(object, Value::fromInt(native::ToInteger(value)));
        break;
    case PublishedKind::String:
        prop->set(object, Value::fromBytes(native::ToText(value)));
        break;
    case PublishedKind::Float:
        prop->set(object, Value::fromDouble(double(native::ToFloat(value))));
        break;
    case PublishedKind::Int64:
        prop->set(object, Value::fromInt64(int64_t(std::llround(double(native::ToFloat(value))))));
        break;
    case PublishedKind::Variant:
        prop->set(object, value);
        break;
    }
    return true;
}

bool FindOwnedComponent(NativeObject& form, std::string_view name, Value& result)
{
    const auto* owner = dynamic_cast<const ComponentObject*>(&form);
    // A non-component object has no owned components; result is overwritten even then, with the
    // handle of none.
    const ComponentObject* component = owner ? owner->ownedComponent(name) : nullptr;
    result = ObjectValue(component);
    return component != nullptr;
}

void EventFuncLostFunction(TEPEventFunc* eventFunc)
{
    // Clearing m_function first keeps the destructor from deleting the function object a second
    // time.
    eventFunc->m_function = nullptr;
    delete eventFunc;
}

TEPEventFunc::TEPEventFunc(TEngineComponent* owner) : TEngineComponent(owner)
{
    // The event function owns this function object and links it back to itself before define picks
    // the routine.
    m_function = new TFuncObj;
    m_function->SetEventFunc(this);
    define();
}

TEPEventFunc::~TEPEventFunc()
{
    // The back link is cut before the delete; leaving the set comes last and drops this from the
    // set's list.
    if (TFuncObj* function = m_function) {
        m_function = nullptr;
        function->SetEventFunc(nullptr);
        delete function;
    }
    SetFuncSet(nullptr);
}

void TEPEventFunc::define()
{
    if (!m_function)
        return;
    // this is passed as the routine's data, becoming callEventHandler's object.
    if (m_onEvaluate)
        m_function->DefineNative(reinterpret_cast<void*>(&callEventHandler), this, 9, {10}, 0);
    else
        m_function->DefineNative(reinterpret_cast<void*>(&defaultEvaluator), this, 9, {10}, 0);
}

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

void TEPEventFunc::ReadState(TEPRegFuncs* parent)
{
    if (!parent)
        return;
    SetFuncSet(parent);
    // The function moves into the parent's table as well as the event function into its list.
    if (m_function)
        m_function->SetOwner(&parent->m_funcList);
}

void TEPEventFunc::SetFuncSet(TEPRegFuncs* set)
{
    if (m_funcSet == set)
        return;
    // Leaving the old set removes this from its list and stops its removal notice.
    if (TEPRegFuncs* old = m_funcSet) {
        auto& list = old->m_eventFuncs;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        m_funcSet = nullptr;
        RemoveFreeNotification(old);
    }
    if (!set)
        return;
    int index = 0;
    // A name another function of the new table already holds is replaced by a unique one before
    // joining.
    if (m_function && set->m_funcList.Find(FuncName(), index) && set->m_funcList.Function(index) != m_function)
        m_function->SetName(set->m_funcList.UniqueName(FuncName(), m_function, "TEPEventFunc"));
    set->m_eventFuncs.push_back(this);
    m_funcSet = set;
    // The notice lets Notification clear m_funcSet when the set is removed.
    FreeNotification(set);
}

void TEPEventFunc::Notification(TEngineComponent* component, TOperation operation)
{
    TEngineComponent::Notification(component, operation);
    // When the set goes, this only forgets it; the event function and its function object stay.
    if (operation == opRemove && component == m_funcSet) {
        auto& list = m_funcSet->m_eventFuncs;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        m_funcSet = nullptr;
    }
}

TEPRegFuncs::TEPRegFuncs(TEngineComponent* owner) : TEngineComponent(owner)
{
    RegisterCoreFunctions(m_funcList);
    // Count -1 lets any operand count through; this as data is what registryOf reads back.
    RegisterObjectFunction("CreateObject", -1, fct_Internal, "Creates an object", &createObject, this);
    RegisterObjectFunction("ExecObjMethod", -1, fct_Internal, "Executes an object method", &execObjMethod, this);
    RegisterObjectFunction("SetObjProp", -1, fct_Internal, "Sets an object property", &setObjProp, this);
    RegisterObjectFunction("ExecScript", -1, fct_System, "Executes a script", &execScript, this);
}

TEPRegFuncs::~TEPRegFuncs()
{
    while (!m_eventFuncs.empty()) {
        TEPEventFunc* eventFunc = m_eventFuncs.back();
        // SetFuncSet(nullptr) erases the back entry, so each pass shortens the list and the loop
        // ends.
        eventFunc->SetFuncSet(nullptr);
        delete eventFunc;
    }
    if (m_regClasses)
        RemoveFreeNotification(m_regClasses);
}

TFuncObj* TEPRegFuncs::RegisterObjectFunction(const std::string& name, int paramCount, TFuncCategory category,
                                              const std::string& description, MethodHandler routine, void* data)
{
    // A name that is not a valid identifier raises EBadName and registers nothing.
    if (!IsValidIdentifier(name))
        throw EBadName("Invalid identifier name: " + name);
    return m_funcList.AddMethodFunction(name, routine, category, description, paramCount, data);
}

void TEPRegFuncs::SetRegClasses(TEPCustomRegClasses* registry)
{
    if (registry == m_regClasses)
        return;
    if (m_regClasses) {
        // Members CallMember linked from the old registry no longer hold, so ExecObjMethod's uses
        // are dropped and expressions using it are invalidated.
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

void TEPRegFuncs::setSwitch(int group, bool on)
{
    if (m_switch[group] == on)
        return;
    m_switch[group] = on;
    // While loading only the flag changes; Loaded applies the groups afterwards.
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
        // The table starts with every group, so only groups switched off are removed: DBFuncs
        // false at load removes fgDB. A failure is shown, not thrown.
        for (int group : {fgDate, fgDB, fgExpLogarithm, fgTrigonom, fgConvert, fgFile, fgVariantAndString, fgSystem})
            if (!m_switch[group])
                applyGroup(group, false);
    } catch (const Exception& e) {
        ShowException(e);
    }
}

void TEPRegFuncs::GetChildren(const std::function<void(TEngineComponent*)>& proc, const TEngineComponent* root) const
{
    // Only event functions owned by root are reported, so each is stored once under its owner.
    for (TEPEventFunc* eventFunc : m_eventFuncs)
        if (eventFunc->Owner() == root)
            proc(eventFunc);
}

void TEPRegFuncs::SetName(const std::string& name)
{
    const std::string old = componentName();
    TEngineComponent::SetName(name);
    // A first naming (old empty) renames no event function.
    if (old.empty())
        return;
    for (TEPEventFunc* eventFunc : m_eventFuncs) {
        const std::string own = eventFunc->componentName();
        // Each event function of the same owner whose name is longer than and starts with the old
        // set name (ASCII case ignored) gets the new prefix: renaming "Funcs1" to "Calc" turns
        // "Funcs1Sum" into "CalcSum". A rename that fails is skipped.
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
    // Each call builds a fresh evaluator on this table and registry, so a nested ExecScript sees
    // the same functions and classes.
    TEvalObj script(this);
    script.environment().functions = &m_funcList;
    script.environment().classRegistry = m_regClasses;
    script.SetLines(splitLines(text));
    Value result;
    script.Execute(arguments, result);
    return result;
}

} // namespace expr
