#pragma once

#include "expr/parse/ExprLink.h"
#include "expr/value/parstype.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Functions callable by name: the function object and the function table of one function set.
namespace expr {

enum TFuncCategory : uint8_t {
    fct_Arithm,
    fct_Aggregate,
    fct_ExpLog,
    fct_Logical,
    fct_Date,
    fct_Trigonom,
    fct_DBFunc,
    fct_UserDef,
    fct_Custom,
    fct_Variant,
    fct_String,
    fct_Convert,
    fct_File,
    fct_System,
    fct_Internal,
};

// Native type codes.
enum NativeType : uint8_t {
    ntNone = 0,
    ntByte = 1,
    ntBoolean = 2,
    ntWord = 3,
    ntSmallInt = 4,
    ntInteger = 5,
    ntPointer = 6,
    ntDouble = 7,
    ntExtended = 8,
    ntVariantRef = 9,
    ntVarArgs = 10,
    ntAnsiString = 11,
    ntVariantRef2 = 12,
    ntWideString = 13,
};

class TFuncStringList;
class TEPEventFunc;
class EngineResources;
// The event function's function object is being freed: the event function goes with it.
void EventFuncLostFunction(TEPEventFunc* eventFunc);

// Stores a native result of the function's result type into a value (chosen by the native bridge).
using ResultConverter = void (*)(const void* nativeResult, Value& value);

// A handler of a class member: the data (or none) and the instance the member runs on.
using InstanceHandler = void (*)(void* data, Value* instance, TParserOperation& operation);

class TFuncObj : public LinkOwner
{
public:
    TFuncObj();
    ~TFuncObj() override;
    TFuncObj(const TFuncObj&) = delete;
    TFuncObj& operator=(const TFuncObj&) = delete;

    std::string linkOwnerName() const override { return m_name; }

    TExprLink& Link() { return m_link; }
    // The table that holds the function (its set's table), or none.
    TFuncStringList* Owner() const { return m_owner; }
    const std::string& Name() const { return m_name; }
    const std::string& Description() const { return m_description; }
    TFuncCategory Category() const { return m_category; }
    uint8_t CallKind() const { return m_callKind; }
    const std::vector<uint8_t>& ParamTypes() const { return m_paramTypes; }
    uint8_t ResultType() const { return m_resultType; }
    ResultConverter Converter() const { return m_resultConverter; }
    // The generated native call routine and its size; none for handler functions.
    const void* Stub() const { return m_stub; }
    int StubSize() const { return m_stubSize; }
    TEPEventFunc* EventFunc() const { return m_eventFunc; }
    int ParamCount() const { return m_paramCount; }
    void* NativeRoutine() const { return m_nativeRoutine; }
    void* NativeObject() const { return m_nativeObject; }
    OperationHandler Handler() const { return m_handler; }
    MethodHandler Method() const { return m_method; }
    void* HandlerData() const { return m_handlerData; }
    // A class member that answers on a class reference as well as on an object (a class method such as
    // ClassName): the bridge hands it the class in place of an object.
    bool TakesClass() const { return m_takesClass; }
    void SetTakesClass(bool on) { m_takesClass = on; }

    bool IsAssigned() const;
    uint8_t ParamType(int index) const;
    void SetName(const std::string& name);
    void SetParamTypes(const std::vector<uint8_t>& codes);
    void SetResultType(uint8_t code);
    void SetDescription(const std::string& text) { m_description = text; }
    void SetCategory(TFuncCategory category) { m_category = category; }
    void SetOwner(TFuncStringList* table);
    void SetEventFunc(TEPEventFunc* eventFunc) { m_eventFunc = eventFunc; }
    void ClearHandler();
    // A plain routine (call kind 0) or, with data, a method (call kind 3).
    void DefineHandler(OperationHandler routine, int paramCount);
    void DefineHandler(MethodHandler routine, void* data, int paramCount);
    // A class member: the adapter hands it the operation's object cell as the instance.
    void DefineHandler(InstanceHandler routine, void* data, int paramCount, bool forInstance);
    // A native routine called through the bridge. callForm: 0 plain routine or method of the object,
    // 1 constructor, 2 instance member. The routine's C++ type must be the one the bridge gives the codes.
    void DefineNative(void* routine, void* object, uint8_t resultType, const std::vector<uint8_t>& paramTypes,
                      int callForm);

    static int ParamCountOfCodes(const std::vector<uint8_t>& codes);

private:
    friend class TFuncStringList;
    static void emptyHandler(TParserOperation&) {}
    static void instanceAdapter(void* data, TParserOperation& operation);

    TExprLink m_link;
    TFuncStringList* m_owner = nullptr;
    std::string m_name;
    std::string m_description;
    TFuncCategory m_category = fct_Custom;
    uint8_t m_callKind = 0;
    std::vector<uint8_t> m_paramTypes;
    uint8_t m_resultType = 0;
    ResultConverter m_resultConverter = nullptr;
    void* m_stub = nullptr;
    int m_stubSize = 0;
    TEPEventFunc* m_eventFunc = nullptr;
    OperationHandler m_handler = &TFuncObj::emptyHandler;
    MethodHandler m_method = nullptr;
    void* m_handlerData = nullptr;
    int m_paramCount = 0;
    void* m_nativeRoutine = nullptr;
    void* m_nativeObject = nullptr;
    bool m_takesClass = false;
};

// The function table of one function set: sorted, names compared without regard to case, no duplicates;
// it owns its function objects.
class TFuncStringList
{
public:
    explicit TFuncStringList(const void* functionSet = nullptr);
    ~TFuncStringList();
    TFuncStringList(const TFuncStringList&) = delete;
    TFuncStringList& operator=(const TFuncStringList&) = delete;

    // The function set (component) that owns the table.
    const void* FunctionSet() const { return m_set; }
    int Count() const { return m_list.Count(); }
    TFuncObj* Function(int index) const { return static_cast<TFuncObj*>(m_list.Objects(index)); }
    const std::string& Name(int index) const { return m_list.Get(index).name; }
    bool Find(std::string_view name, int& index) const { return m_list.Find(name, index); }
    TFuncObj* FindFunction(std::string_view name) const;

    TFuncObj* AddFunction(const std::string& name, OperationHandler routine, TFuncCategory category,
                          const std::string& description, int paramCount);
    TFuncObj* AddMethodFunction(const std::string& name, MethodHandler routine, TFuncCategory category,
                                const std::string& description, int paramCount, void* data);
    bool AddFunctionIfAbsent(const std::string& name, OperationHandler routine, TFuncCategory category,
                             const std::string& description, int paramCount);
    // A native routine of call form 0; a failure removes the new entry again.
    TFuncObj* AddNativeFunction(const std::string& name, void* routine, TFuncCategory category,
                                const std::string& description, uint8_t resultType,
                                const std::vector<uint8_t>& paramTypes, void* object);
    void RemoveFunction(const std::string& name);
    void RemoveFunctionObject(TFuncObj* function);

    // A name the table does not hold yet (or holds for this very object), made from the wanted name.
    std::string UniqueName(const std::string& wanted, const TFuncObj* object, const char* className) const;

    // Memory blocks and files the set's functions made; what is left goes with the table.
    EngineResources& Resources();

private:
    friend class TFuncObj;
    void raiseDuplicate(const std::string& name) const;

    const void* m_set;
    TSortedObjList m_list{TSortedObjList::Duplicates::Error};
    std::unique_ptr<EngineResources> m_resources;
};

} // namespace expr
