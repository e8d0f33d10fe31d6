/*
 * Builds function objects and the sorted table that owns them. A TFuncObj holds one call form
 * chosen by m_callKind: 0 a plain operation handler, 3 a method with data, and 1, 2, 4 or 5 a
 * native routine reached through a generated stub or VariadicCaller; each Define call first clears
 * the previous form. Function and table point at each other, and SetOwner, SetName and both
 * destructors keep the function's m_owner and the table's entry in step, clearing m_owner before
 * an entry is deleted. Renaming or redefining a function invalidates the compiled expressions that
 * use it through its link.
 */
#include "expr/parse/FuncRegistry.h"

#include "expr/run/NativeBridge.h"
#include "expr/value/EngineResources.h"

namespace expr {

namespace {

// Call kind 0 with a method routine and no data: the routine runs with no data.
void methodWithoutData(TParserOperation& operation)
{
    auto* function = static_cast<TFuncObj*>(operation.function);
    if (function && function->Method())
        function->Method()(nullptr, operation);
}

bool isNativeKind(uint8_t kind)
{
    // Call form 0 gives kinds 1 and 2 (without and with an object), the other forms 4 and 5; see
    // DefineNative.
    return kind == 1 || kind == 2 || kind == 4 || kind == 5;
}

} // namespace

TFuncObj::TFuncObj() : m_link(this)
{
    // The link reports the owning table's function set as its component, which FindUseOwnedBy
    // matches against; a function outside any table reports none.
    m_link.GetComponent = [this]() -> const void* { return m_owner ? m_owner->FunctionSet() : nullptr; };
}

TFuncObj::~TFuncObj()
{
    // m_eventFunc is cleared before the call, so a call back into this object during that teardown
    // finds no event function.
    if (TEPEventFunc* eventFunc = m_eventFunc) {
        m_eventFunc = nullptr;
        EventFuncLostFunction(eventFunc);
    }
    if (m_owner) {
        // m_owner is cleared before the entry is deleted, so nothing that runs meanwhile treats
        // this object as still in the table.
        TFuncStringList* table = m_owner;
        m_owner = nullptr;
        const int index = table->m_list.IndexOfObject(this);
        if (index >= 0)
            table->m_list.Delete(index);
    }
    // m_link's destructor unlinks, which invalidates every compiled expression that calls this function.
}

bool TFuncObj::IsAssigned() const
{
    // Kind 3 runs through m_method with m_handler null; any other kind counts as assigned once its
    // handler is not the empty default.
    if (m_callKind == 3)
        return m_method != nullptr;
    return m_handler != nullptr && m_handler != &TFuncObj::emptyHandler;
}

uint8_t TFuncObj::ParamType(int index) const
{
    // Native kinds answer from the declared codes, 0 outside them. Handler functions take every
    // argument as ntVariantRef: with a count of 2, indexes 0 and 1 give ntVariantRef and 2 gives
    // 0; a count of -1 accepts any index.
    if (isNativeKind(m_callKind))
        return index >= 0 && index < int(m_paramTypes.size()) ? m_paramTypes[size_t(index)] : uint8_t(0);
    return m_paramCount == -1 || (index >= 0 && index < m_paramCount) ? uint8_t(ntVariantRef) : uint8_t(0);
}

// A lone ntNone means no parameters and a lone ntVarArgs any number (-1); otherwise each code is
// one parameter, so {ntInteger, ntDouble} gives 2.
int TFuncObj::ParamCountOfCodes(const std::vector<uint8_t>& codes)
{
    if (codes.size() == 1 && codes[0] == ntNone)
        return 0;
    if (codes.size() == 1 && codes[0] == ntVarArgs)
        return -1;
    return int(codes.size());
}

void TFuncObj::SetParamTypes(const std::vector<uint8_t>& codes)
{
    m_paramTypes.clear();
    std::vector<uint8_t> list = codes;
    if (list.size() == 1 && list[0] == ntNone)
        list.clear();
    // ntNone and ntVarArgs are accepted only alone; inside a longer list they throw.
    if (list.size() > 1) {
        for (uint8_t c : list)
            if (c == ntNone || c == ntVarArgs)
                throw EMathParserError(std::string(msg::InvalidParamTypes) + ": " + m_name);
    }
    m_paramTypes = list;
}

void TFuncObj::SetResultType(uint8_t code)
{
    if (code == ntVarArgs)
        throw EMathParserError(std::string(msg::InvalidResultType) + ": " + m_name);
    m_resultType = code;
    m_resultConverter = ResultConverterFor(code);
}

void TFuncObj::DefineNative(void* routine, void* object, uint8_t resultType, const std::vector<uint8_t>& paramTypes,
                            int callForm)
{
    // Clearing first means a null routine leaves the function empty, with its dependents already
    // unlinked.
    ClearHandler();
    if (!routine)
        return;
    m_paramCount = ParamCountOfCodes(paramTypes);
    // Variadic routines go through VariadicCaller; fixed ones get a stub built below, with the
    // empty handler standing in until then.
    m_handler = m_paramCount == -1 ? &VariadicCaller : &TFuncObj::emptyHandler;
    m_callKind = callForm == 0 ? (object ? 2 : 1) : (object ? 5 : 4);
    m_nativeRoutine = routine;
    m_nativeObject = object;
    try {
        SetParamTypes(paramTypes);
        SetResultType(resultType);
        if (m_paramCount != -1) {
            m_handler = BuildCallStub(m_name, object != nullptr, callForm, resultType, paramTypes);
            m_stub = reinterpret_cast<void*>(m_handler);
        }
    } catch (...) {
        ClearHandler();
        throw;
    }
}

void TFuncObj::SetName(const std::string& name)
{
    // A name equal by sameTextAscii returns at once and leaves even the stored spelling unchanged.
    if (sameTextAscii(name, m_name))
        return;
    if (m_owner) {
        int index = 0;
        if (m_owner->Find(name, index))
            m_owner->raiseDuplicate(name);
        TSortedObjList& list = m_owner->m_list;
        const int own = list.IndexOfObject(this);
        // The list is marked unsorted while the entry's name is replaced, and Resort's destructor
        // marks it sorted again, also when Put throws.
        list.setSorted(false);
        struct Resort
        {
            TSortedObjList& list;
            ~Resort() { list.setSorted(true); }
        } resort{list};
        if (own >= 0)
            list.Put(own, name);
    }
    m_name = name;
    // Expressions compiled against the old name are invalidated.
    m_link.InvalidateUsers();
}

void TFuncObj::SetOwner(TFuncStringList* table)
{
    if (m_owner) {
        TFuncStringList* old = m_owner;
        m_owner = nullptr;
        const int index = old->m_list.IndexOfObject(this);
        if (index >= 0)
            old->m_list.Delete(index);
    }
    if (!table)
        return;
    int index = 0;
    // A clash in the new table renames this object through UniqueName before it is added; m_owner
    // is still null then, so SetName only stores the name and invalidates users.
    if (table->Find(m_name, index))
        SetName(table->UniqueName(m_name, this, "TFuncObj"));
    table->m_list.Add(m_name, this);
    m_owner = table;
}

void TFuncObj::ClearHandler()
{
    // Unlinking invalidates every expression compiled against the old definition before its fields
    // are reset.
    m_link.Unlink();
    m_stub = nullptr;
    m_stubSize = 0;
    m_paramTypes.clear();
    m_callKind = 0;
    m_handler = &TFuncObj::emptyHandler;
    m_method = nullptr;
    m_handlerData = nullptr;
    m_nativeRoutine = nullptr;
    m_nativeObject = nullptr;
    m_paramCount = 0;
}

void TFuncObj::DefineHandler(OperationHandler routine, int paramCount)
{
    ClearHandler();
    if (!routine)
        return;
    m_paramCount = paramCount;
    m_callKind = 0;
    m_handler = routine;
}

void TFuncObj::DefineHandler(MethodHandler routine, void* data, int paramCount)
{
    ClearHandler();
    if (!routine)
        return;
    m_paramCount = paramCount;
    m_method = routine;
    m_handlerData = data;
    // With data the method runs directly as kind 3; without, kind 0 wraps it in methodWithoutData
    // so the ordinary handler path can call it.
    if (data) {
        m_callKind = 3;
        m_handler = nullptr;
    } else {
        m_callKind = 0;
        m_handler = &methodWithoutData;
    }
}

void TFuncObj::instanceAdapter(void* data, TParserOperation& operation)
{
    // data is the function object itself, set as m_handlerData by the instance DefineHandler, from
    // which the real routine and its data are read.
    auto* function = static_cast<TFuncObj*>(data);
    auto routine = reinterpret_cast<InstanceHandler>(function->m_nativeRoutine);
    routine(function->m_nativeObject, operation.object, operation);
}

void TFuncObj::DefineHandler(InstanceHandler routine, void* data, int paramCount, bool forInstance)
{
    if (!forInstance) {
        ClearHandler();
        return;
    }
    ClearHandler();
    if (!routine)
        return;
    m_paramCount = paramCount;
    m_callKind = 3;
    m_method = &TFuncObj::instanceAdapter;
    m_handler = nullptr;
    // The adapter receives this object as its data and passes the operation's object cell on as
    // the instance.
    m_handlerData = this;
    m_nativeRoutine = reinterpret_cast<void*>(routine);
    m_nativeObject = data;
}

TFuncStringList::TFuncStringList(const void* functionSet) : m_set(functionSet) {}

TFuncStringList::~TFuncStringList()
{
    // Deleted from the end; clearing m_owner first keeps each function's destructor from looking
    // itself up in this table.
    while (Count() > 0) {
        TFuncObj* f = Function(Count() - 1);
        f->m_owner = nullptr;
        m_list.Delete(Count() - 1);
        delete f;
    }
}

EngineResources& TFuncStringList::Resources()
{
    if (!m_resources)
        m_resources = std::make_unique<EngineResources>();
    return *m_resources;
}

TFuncObj* TFuncStringList::FindFunction(std::string_view name) const
{
    int index = 0;
    return Find(name, index) ? Function(index) : nullptr;
}

void TFuncStringList::raiseDuplicate(const std::string& name) const
{
    throw EBadName(std::string(msg::DuplicatedIdentifier) + msg::RegisteredFunctionSuffix + name);
}

TFuncObj* TFuncStringList::AddFunction(const std::string& name, OperationHandler routine, TFuncCategory category,
                                       const std::string& description, int paramCount)
{
    int index = 0;
    if (Find(name, index))
        raiseDuplicate(name);
    // The unique_ptr frees the object if SetOwner throws; once the table holds it, the pointer is
    // released to the table.
    auto function = std::make_unique<TFuncObj>();
    function->m_name = name;
    if (routine)
        function->m_handler = routine;
    function->m_paramCount = paramCount;
    function->m_description = description;
    function->m_callKind = 0;
    function->m_category = category;
    function->SetOwner(this);
    return function.release();
}

TFuncObj* TFuncStringList::AddMethodFunction(const std::string& name, MethodHandler routine, TFuncCategory category,
                                             const std::string& description, int paramCount, void* data)
{
    TFuncObj* function = AddFunction(name, nullptr, category, description, paramCount);
    // Entered as a kind-0 entry with the empty handler, then switched to a kind-3 method with the
    // given data.
    function->m_callKind = 3;
    function->m_method = routine;
    function->m_handler = nullptr;
    function->m_handlerData = data;
    return function;
}

TFuncObj* TFuncStringList::AddNativeFunction(const std::string& name, void* routine, TFuncCategory category,
                                             const std::string& description, uint8_t resultType,
                                             const std::vector<uint8_t>& paramTypes, void* object)
{
    const int count = TFuncObj::ParamCountOfCodes(paramTypes);
    // Unlike DefineNative this always builds for call form 0; variadic routines get VariadicCaller
    // at once, fixed ones a stub below.
    TFuncObj* function = AddFunction(name, count == -1 ? &VariadicCaller : nullptr, category, description, count);
    function->m_callKind = object ? 2 : 1;
    function->m_nativeRoutine = routine;
    function->m_nativeObject = object;
    try {
        function->SetParamTypes(paramTypes);
        function->SetResultType(resultType);
        if (count != -1) {
            function->m_handler = BuildCallStub(name, object != nullptr, 0, resultType, paramTypes);
            function->m_stub = reinterpret_cast<void*>(function->m_handler);
        }
    } catch (...) {
        // On failure the new entry is removed and deleted, leaving the name free again.
        RemoveFunctionObject(function);
        throw;
    }
    return function;
}

bool TFuncStringList::AddFunctionIfAbsent(const std::string& name, OperationHandler routine, TFuncCategory category,
                                          const std::string& description, int paramCount)
{
    int index = 0;
    if (Find(name, index))
        return false;
    AddFunction(name, routine, category, description, paramCount);
    return true;
}

void TFuncStringList::RemoveFunction(const std::string& name)
{
    RemoveFunctionObject(FindFunction(name));
}

void TFuncStringList::RemoveFunctionObject(TFuncObj* function)
{
    if (!function)
        return;
    const int index = m_list.IndexOfObject(function);
    if (index < 0)
        return;
    function->m_owner = nullptr;
    m_list.Delete(index);
    delete function;
}

std::string TFuncStringList::UniqueName(const std::string& wanted, const TFuncObj* object, const char* className) const
{
    // A cleaned name that is empty or starts with a digit gets the class name in front, minus a
    // leading T: a cleaned "9x" with "TFuncObj" becomes base "FuncObj9x".
    std::string base = CleanIdentifier(wanted);
    if (base.empty() || (base[0] >= '0' && base[0] <= '9')) {
        base = std::string(className) + base;
        if (!base.empty() && base[0] == 'T')
            base.erase(0, 1);
    }
    // Numbering starts at 1 even when the base itself is free, so "FuncObj9x" yields "FuncObj9x1"
    // first; a candidate held by this same object is accepted.
    for (int n = 1;; ++n) {
        const std::string candidate = base + std::to_string(n);
        int index = 0;
        if (!Find(candidate, index) || Function(index) == object)
            return candidate;
    }
}

} // namespace expr
