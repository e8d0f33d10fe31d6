#pragma once

#include "expr/parse/EngineComponent.h"
#include "expr/parse/FuncRegistry.h"
#include "expr/run/ExprCompiler.h"
#include "expr/value/NativeObject.h"

#include <string>
#include <vector>

// The script class registry: native classes scripts may create and whose members they may call by name. Each
// member holds function objects the native-call bridge calls; lookup follows the object's native ancestry by
// class name, so a member of a base class serves every descendant and the nearest registered ancestor wins.
namespace expr {

// Registration failures.
class EParserError : public Exception
{
    using Exception::Exception;
};

class TEPClass;
class TEPCustomRegClasses;

class TEPClassMember
{
public:
    virtual ~TEPClassMember();
    TEPClass* Owner() const { return m_owner; }
    const std::string& Name() const { return m_name; }
    const std::string& Description() const { return m_description; }
    virtual int ParamCount() const = 0;
    virtual uint8_t ParamType(int index) const = 0;
    virtual uint8_t ResultType() const = 0;

protected:
    TEPClassMember(std::string name, std::string description);

private:
    friend class TEPCustomRegClasses;
    friend class TEPClass;
    TEPClass* m_owner = nullptr;
    std::string m_name;
    std::string m_description;
};

class TEPClassMethod : public TEPClassMember
{
public:
    TEPClassMethod(std::string name, std::string description);
    TFuncObj& Func() { return m_func; }
    int ParamCount() const override { return m_func.ParamCount(); }
    uint8_t ParamType(int index) const override { return m_func.ParamType(index); }
    uint8_t ResultType() const override { return m_func.ResultType(); }

private:
    TFuncObj m_func;
};

class TEPClassConstructor : public TEPClassMethod
{
public:
    using TEPClassMethod::TEPClassMethod;
};

class TEPClassProp : public TEPClassMember
{
public:
    TEPClassProp(std::string name, std::string description);
    TFuncObj& Getter() { return m_getter; }
    TFuncObj& Setter() { return m_setter; }
    int ParamCount() const override;
    uint8_t ParamType(int index) const override;
    uint8_t ResultType() const override;

private:
    TFuncObj m_getter;
    TFuncObj m_setter;
};

// Lists keyed by the object's name, compared as CompareText.
class TClassMemberList : public TSortedObjList
{
public:
    using TSortedObjList::TSortedObjList;
    TEPClassMember* Member(int index) const { return static_cast<TEPClassMember*>(Objects(index)); }
    // Where the member is listed, or -1; a sorted list looks among the entries of its name only.
    int IndexOfMember(const TEPClassMember* member) const;
    void Remove(const TEPClassMember* member);
};

class TEPClassList : public TSortedObjList
{
public:
    TEPClassList() : TSortedObjList(Duplicates::Error) {}
    TEPClass* Class(int index) const { return static_cast<TEPClass*>(Objects(index)); }
    TEPClass* FindClass(std::string_view name) const;
};

class TEPClass
{
public:
    TEPClass(TEPCustomRegClasses* registry, std::string name, TEPClass* parent, const NativeClass* classRef);
    ~TEPClass();
    TEPClass(const TEPClass&) = delete;
    TEPClass& operator=(const TEPClass&) = delete;

    const std::string& Name() const { return m_name; }
    TEPClass* Parent() const { return m_parent; }
    const std::vector<TEPClass*>& Children() const { return m_children; }
    TClassMemberList& Members() { return m_members; }
    TEPCustomRegClasses* Registry() const { return m_registry; }
    const NativeClass* ClassRef() const { return m_classRef; }

private:
    friend class TEPCustomRegClasses;
    friend class TEPClassMember;
    TEPCustomRegClasses* m_registry;
    std::string m_name;
    TEPClass* m_parent;
    std::vector<TEPClass*> m_children;
    TClassMemberList m_members{TSortedObjList::Duplicates::Error};
    const NativeClass* m_classRef;
    bool m_listed = false; // in the registry's Classes
};

class TEPCustomRegClasses : public TEngineComponent, public ClassRegistryLookup
{
public:
    explicit TEPCustomRegClasses(TEngineComponent* owner = nullptr);
    ~TEPCustomRegClasses() override;
    std::string className() const override { return "TEPCustomRegClasses"; }

    TEPClassList& Classes() { return m_classes; }
    TClassMemberList& AllMembers() { return m_allMembers; }
    TEPClass* RootClass() const { return m_root; }

    void RegisterClass(const std::string& name, const std::string& parentName, const NativeClass* classRef);
    void RegisterConstructor(const std::string& className, const std::string& name, void* routine,
                             const std::vector<uint8_t>& paramTypes, uint8_t resultType,
                             const std::string& description);
    void RegisterMethod(const std::string& className, const std::string& name, void* routine, void* data,
                        const std::vector<uint8_t>& paramTypes, uint8_t resultType, const std::string& description);
    void RegisterProperty(const std::string& className, const std::string& name, void* getter, void* getterData,
                          void* setter, void* setterData, const std::vector<uint8_t>& indexTypes, uint8_t propType,
                          const std::string& description);
    void RegisterHandlerMethod(const std::string& className, const std::string& name, InstanceHandler handler,
                               void* data, int paramCount, const std::string& description);

    const NativeClass* FindClassRef(std::string_view name) const;
    // kind 0 call or read, 1 write, 2 create; startIndex a position in AllMembers or -1.
    bool FindMember(const NativeClass* classRef, std::string_view name, int startIndex, int kind,
                    TEPClassMember*& member, TFuncObj*& func) const;
    static bool ClassDepth(const NativeClass* classRef, std::string_view className, int& depth);
    void ClearClasses();

    // The compiler's lookups.
    int findMember(std::string_view name, bool& isConstructor) const override;
    bool findClassRef(std::string_view name, Value& reference) const override;

protected:
    virtual void RegisterBaseClasses();

private:
    friend class TEPClass;
    friend class TEPClassMember;
    TEPClass& classForMember(const std::string& className, const std::string& name);
    void attach(TEPClass& owner, TEPClassMember* member);
    // Members came or went: lookups remembered before no longer hold.
    void membersChanged();
    TEPClassMember* nearestMember(const NativeClass* classRef, int position, int kind) const;

    TEPClassList m_classes;
    TClassMemberList m_allMembers{TSortedObjList::Duplicates::Accept};
    TEPClass* m_root = nullptr;
    // Unique over every registry made, so a lookup remembered for a freed registry never matches a new one.
    uint64_t m_generation = 0;
};

// The message of a script's exception object; false for any other object.
bool ExceptionMessage(const NativeObject& object, std::string& message);

} // namespace expr
