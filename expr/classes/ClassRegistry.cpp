/*
 * Keeps the scriptable classes of an engine as a tree of TEPClass objects under the root TObject,
 * each owning its constructors, methods and properties, while the registry also lists every member
 * once in one name-sorted list. A member call is resolved in that shared list by name and then
 * narrowed to the entry whose class is nearest to the object's native class. Each registration or
 * removal takes a new generation number, which drops the per-thread remembered answers of
 * FindMember. The base classes TObject, Exception and EScriptException are built from a binding
 * table when the registry is made.
 */
#include "expr/classes/ClassRegistry.h"

#include "expr/classes/ClassBindings.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>

namespace expr {

TEPClassMember::TEPClassMember(std::string name, std::string description)
    : m_name(std::move(name)), m_description(std::move(description))
{
}

// A member removes itself from its class and from the registry's shared list, then takes a new
// generation so that no remembered lookup still points at it.
TEPClassMember::~TEPClassMember()
{
    if (m_owner) {
        m_owner->m_members.Remove(this);
        if (m_owner->m_registry) {
            m_owner->m_registry->m_allMembers.Remove(this);
            m_owner->m_registry->membersChanged();
        }
    }
}

TEPClassMethod::TEPClassMethod(std::string name, std::string description)
    : TEPClassMember(std::move(name), std::move(description))
{
    m_func.SetName(Name());
}

TEPClassProp::TEPClassProp(std::string name, std::string description)
    : TEPClassMember(std::move(name), std::move(description))
{
    m_getter.SetName(Name());
    m_setter.SetName(Name());
}

// The setter takes the indexes plus the value, so its count is one more than the property's: a
// setter of (index, value) gives 1. A count of zero or below is passed on unchanged.
int TEPClassProp::ParamCount() const
{
    if (m_getter.IsAssigned())
        return m_getter.ParamCount();
    if (m_setter.IsAssigned()) {
        const int count = m_setter.ParamCount();
        return count <= 0 ? count : count - 1;
    }
    return 0;
}

uint8_t TEPClassProp::ParamType(int index) const
{
    if (m_getter.IsAssigned())
        return m_getter.ParamType(index);
    if (m_setter.IsAssigned())
        return m_setter.ParamType(index);
    return 0;
}

// Without a getter, the property's type is the setter's last parameter code, that of the value; a
// setter with no codes gives ntVariantRef.
uint8_t TEPClassProp::ResultType() const
{
    if (m_getter.IsAssigned())
        return m_getter.ResultType();
    if (m_setter.IsAssigned()) {
        const int count = int(m_setter.ParamTypes().size());
        return count == 0 ? uint8_t(ntVariantRef) : m_setter.ParamTypes()[size_t(count - 1)];
    }
    return 0;
}

// Several members may share a name when they belong to different classes, so after Find the
// entries are walked forward while the name still matches, and the pointer decides.
int TClassMemberList::IndexOfMember(const TEPClassMember* member) const
{
    if (!sorted())
        return IndexOfObject(member);
    // Members are listed under their names, which do not change.
    int index = 0;
    if (Find(member->Name(), index))
        for (; index < Count() && compareNames(Get(index).name, member->Name()) == 0; ++index)
            if (Objects(index) == member)
                return index;
    return -1;
}

void TClassMemberList::Remove(const TEPClassMember* member)
{
    const int index = IndexOfMember(member);
    if (index >= 0)
        Delete(index);
}

TEPClass* TEPClassList::FindClass(std::string_view name) const
{
    int index = 0;
    return Find(name, index) ? Class(index) : nullptr;
}

TEPClass::TEPClass(TEPCustomRegClasses* registry, std::string name, TEPClass* parent, const NativeClass* classRef)
    : m_registry(registry), m_name(std::move(name)), m_parent(parent), m_classRef(classRef)
{
    // Registers with the parent at once, so the parent's destructor can reach and delete this
    // class.
    if (m_parent)
        m_parent->m_children.push_back(this);
}

TEPClass::~TEPClass()
{
    // Detaching from the parent comes first, so deleting a parent does not meet this class again
    // through its own children list.
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_parent = nullptr;
    }
    // Subclasses first, from the front; each detaches itself.
    while (!m_children.empty())
        delete m_children.front();
    // Members go from the back; each member's destructor unlists itself from m_members, shrinking
    // the count.
    while (m_members.Count() > 0)
        delete m_members.Member(m_members.Count() - 1);
    if (m_listed && m_registry) {
        const int index = m_registry->m_classes.IndexOfObject(this);
        if (index >= 0)
            m_registry->m_classes.Delete(index);
    }
}

TEPCustomRegClasses::TEPCustomRegClasses(TEngineComponent* owner) : TEngineComponent(owner)
{
    // A fresh generation before any class exists keeps this registry's numbers apart from those of
    // any earlier registry.
    membersChanged();
    // The root is listed by hand instead of through RegisterClass, which would look for a parent.
    auto root = std::make_unique<TEPClass>(this, "TObject", nullptr, &RootNativeClass());
    m_classes.Add(root->Name(), root.get());
    root->m_listed = true;
    m_root = root.release();
    RegisterBaseClasses();
}

// Deleting the root deletes the whole tree, each listed class unlisting itself; any class still
// listed afterwards is cleared of m_listed first, so its destructor does not search m_classes
// again.
TEPCustomRegClasses::~TEPCustomRegClasses()
{
    ClearClasses();
    while (m_classes.Count() > 0) {
        TEPClass* c = m_classes.Class(m_classes.Count() - 1);
        m_classes.Delete(m_classes.Count() - 1);
        c->m_listed = false;
        delete c;
    }
}

// Removing the members from the shared list before deleting them turns the Remove in each member's
// destructor into a failed search with nothing to delete.
void TEPCustomRegClasses::ClearClasses()
{
    // Every member goes with the classes: emptied at once, instead of each member leaving the list in turn.
    while (m_allMembers.Count() > 0)
        m_allMembers.Delete(m_allMembers.Count() - 1);
    membersChanged();
    delete m_root;
    m_root = nullptr;
}

void TEPCustomRegClasses::RegisterClass(const std::string& name, const std::string& parentName,
                                        const NativeClass* classRef)
{
    int index = 0;
    if (m_classes.Find(name, index))
        throw EParserError("Class already exists: " + name);
    // An empty parent name means TObject, so a class registered without a parent hangs under the
    // root.
    const std::string parent = parentName.empty() ? std::string("TObject") : parentName;
    TEPClass* parentClass = m_classes.FindClass(parent);
    if (!parentClass)
        throw EParserError("Parent class does not exist: " + parent);
    auto klass = std::make_unique<TEPClass>(this, name, parentClass, classRef);
    m_classes.Add(name, klass.get());
    klass->m_listed = true;
    klass.release();
}

// Names are unique only within one class, which is why the shared list can hold one name several
// times.
TEPClass& TEPCustomRegClasses::classForMember(const std::string& className, const std::string& name)
{
    TEPClass* klass = m_classes.FindClass(className);
    if (!klass)
        throw EParserError("Class does not exist: " + className);
    int index = 0;
    if (klass->m_members.Find(name, index))
        throw EParserError("A class method with this name already exists: " + name);
    return *klass;
}

void TEPCustomRegClasses::attach(TEPClass& owner, TEPClassMember* member)
{
    // The member is not owned by the class until it is listed there; a failure frees it with no trace.
    std::unique_ptr<TEPClassMember> guard(member);
    owner.m_members.Add(member->Name(), member);
    member->m_owner = &owner;
    guard.release();
    // Every member comes here freshly made, so it is not listed yet: no search of the whole list.
    m_allMembers.Add(member->Name(), member);
    membersChanged();
}

namespace {

// One counter for all registries: a registry made later at the address of a destroyed one still
// gets a different generation, so remembered answers of the old one do not match.
std::atomic<uint64_t> g_registryGeneration{0};

// The last lookups of a thread, by where they started: a compiled member call asks the same question each
// time it runs, and the answer only changes when members are registered or removed.
struct RememberedMember
{
    const TEPCustomRegClasses* registry;
    uint64_t generation;
    const NativeClass* classRef;
    int position;
    int kind;
    TEPClassMember* member; // none: no member answers
    TFuncObj* func;
};
// Each thread keeps 64 slots, one per key; a second question with the same key overwrites the
// first.
constexpr size_t RememberedMembers = 64;
thread_local RememberedMember t_rememberedMembers[RememberedMembers];

RememberedMember& rememberedSlot(const NativeClass* classRef, int position, int kind)
{
    // Example: a class at 0x1000 gives 0x100, i.e. 256; position 2 gives 62; kind 0; 256 ^ 62 =
    // 318 and 318 % 64 = 62.
    const auto key = (reinterpret_cast<uintptr_t>(classRef) >> 4) ^ (uintptr_t(position) * 31) ^ uintptr_t(kind);
    return t_rememberedMembers[key % RememberedMembers];
}

} // namespace

void TEPCustomRegClasses::membersChanged()
{
    m_generation = ++g_registryGeneration;
}

void TEPCustomRegClasses::RegisterConstructor(const std::string& className, const std::string& name, void* routine,
                                              const std::vector<uint8_t>& paramTypes, uint8_t resultType,
                                              const std::string& description)
{
    TEPClass& owner = classForMember(className, name);
    auto member = std::make_unique<TEPClassConstructor>(name, description);
    member->Func().DefineNative(routine, nullptr, resultType, paramTypes, 1);
    attach(owner, member.release());
}

void TEPCustomRegClasses::RegisterMethod(const std::string& className, const std::string& name, void* routine,
                                         void* data, const std::vector<uint8_t>& paramTypes, uint8_t resultType,
                                         const std::string& description)
{
    TEPClass& owner = classForMember(className, name);
    auto member = std::make_unique<TEPClassMethod>(name, description);
    member->Func().DefineNative(routine, data, resultType, paramTypes, 2);
    attach(owner, member.release());
}

void TEPCustomRegClasses::RegisterProperty(const std::string& className, const std::string& name, void* getter,
                                           void* getterData, void* setter, void* setterData,
                                           const std::vector<uint8_t>& indexTypes, uint8_t propType,
                                           const std::string& description)
{
    TEPClass& owner = classForMember(className, name);
    auto member = std::make_unique<TEPClassProp>(name, description);
    member->Getter().DefineNative(getter, getterData, propType, indexTypes, 2);
    std::vector<uint8_t> setterTypes = indexTypes;
    // Setter codes are the index codes followed by the property's code: indexes {5} with type 11
    // give {5, 11}; with no indexes the setter takes only {11}. A count below zero leaves the
    // index codes as they are.
    if (TFuncObj::ParamCountOfCodes(indexTypes) == 0)
        setterTypes = {propType};
    else if (TFuncObj::ParamCountOfCodes(indexTypes) > 0)
        setterTypes.push_back(propType);
    member->Setter().DefineNative(setter, setterData, 0, setterTypes, 2);
    attach(owner, member.release());
}

void TEPCustomRegClasses::RegisterHandlerMethod(const std::string& className, const std::string& name,
                                                InstanceHandler handler, void* data, int paramCount,
                                                const std::string& description)
{
    TEPClass& owner = classForMember(className, name);
    auto member = std::make_unique<TEPClassMethod>(name, description);
    member->Func().DefineHandler(handler, data, paramCount, true);
    attach(owner, member.release());
}

const NativeClass* TEPCustomRegClasses::FindClassRef(std::string_view name) const
{
    const TEPClass* klass = m_classes.FindClass(name);
    return klass ? klass->ClassRef() : nullptr;
}

// Walks the native parent chain counting steps: for C whose parent is B whose parent is A, asking
// for A gives depth 2, for C itself 0. No match leaves -1 and returns false.
bool TEPCustomRegClasses::ClassDepth(const NativeClass* classRef, std::string_view className, int& depth)
{
    depth = 0;
    for (const NativeClass* c = classRef; c; c = c->parent, ++depth)
        if (sameTextAscii(c->name, className))
            return true;
    depth = -1;
    return false;
}

namespace {

// Kind 0 takes any member but a constructor, kind 1 only properties, any other kind only
// constructors.
bool suits(const TEPClassMember* member, int kind)
{
    const bool constructor = dynamic_cast<const TEPClassConstructor*>(member) != nullptr;
    const bool property = dynamic_cast<const TEPClassProp*>(member) != nullptr;
    switch (kind) {
    case 0:
        return !constructor;
    case 1:
        return property;
    default:
        return constructor;
    }
}

} // namespace

// A startIndex of -1 looks the name up in the shared list; otherwise it is an index handed out
// earlier by findMember.
bool TEPCustomRegClasses::FindMember(const NativeClass* classRef, std::string_view name, int startIndex, int kind,
                                     TEPClassMember*& member, TFuncObj*& func) const
{
    member = nullptr;
    func = nullptr;
    int position = startIndex;
    if (position == -1 && !m_allMembers.Find(name, position))
        return false;
    if (position < 0 || position >= m_allMembers.Count())
        return false;
    RememberedMember& remembered = rememberedSlot(classRef, position, kind);
    // Any difference in registry, generation, class, position or kind means the slot holds another
    // question or a stale answer, so it is worked out again and stored, a null result included, so
    // misses are remembered too.
    if (remembered.registry != this || remembered.generation != m_generation || remembered.classRef != classRef ||
        remembered.position != position || remembered.kind != kind) {
        TEPClassMember* best = nearestMember(classRef, position, kind);
        TFuncObj* bestFunc = nullptr;
        if (auto* method = dynamic_cast<TEPClassMethod*>(best))
            bestFunc = &method->Func();
        else if (auto* prop = dynamic_cast<TEPClassProp*>(best))
            bestFunc = kind == 0 ? &prop->Getter() : &prop->Setter();
        remembered = {this, m_generation, classRef, position, kind, best, bestFunc};
    }
    if (!remembered.member)
        return false;
    member = remembered.member;
    func = remembered.func;
    return true;
}

// The member nearest to the class in its ancestry among the entries of one name from position on, or none.
TEPClassMember* TEPCustomRegClasses::nearestMember(const NativeClass* classRef, int position, int kind) const
{
    TEPClassMember* best = nullptr;
    int bestDepth = INT_MAX;
    const std::string& sought = m_allMembers.Get(position).name;
    while (true) {
        TEPClassMember* entry = m_allMembers.Member(position);
        int depth = -1;
        if (suits(entry, kind) && entry->Owner() && ClassDepth(classRef, entry->Owner()->Name(), depth)) {
            if (depth < bestDepth) {
                best = entry;
                bestDepth = depth;
            }
            if (bestDepth == 0)
                break;
        }
        ++position;
        if (position >= m_allMembers.Count() || !sameTextAscii(m_allMembers.Get(position).name, sought))
            break;
    }
    return best;
}

// Only the entry at the found index is checked for being a constructor; other entries of the same
// name are not looked at.
int TEPCustomRegClasses::findMember(std::string_view name, bool& isConstructor) const
{
    int index = 0;
    isConstructor = false;
    if (!m_allMembers.Find(name, index))
        return -1;
    isConstructor = dynamic_cast<const TEPClassConstructor*>(m_allMembers.Member(index)) != nullptr;
    return index;
}

bool TEPCustomRegClasses::findClassRef(std::string_view name, Value& reference) const
{
    const NativeClass* classRef = FindClassRef(name);
    if (!classRef)
        return false;
    // The class travels as an Integer holding its handle, not as an address.
    reference = Value::fromInt(int32_t(classRef->handle()));
    return true;
}

// The base classes.

namespace {

class ExceptionObject : public NativeObject
{
public:
    using NativeObject::NativeObject;
    std::string message;
    int32_t helpContext = 0;
};

NativeObject* makeException(const NativeClass& klass)
{
    return new ExceptionObject(klass);
}

const NativeClass& exceptionClass()
{
    static const NativeClass klass{"Exception", &RootNativeClass(), &makeException, {}};
    return klass;
}

const NativeClass& scriptExceptionClass()
{
    static const NativeClass klass{"EScriptException", &exceptionClass(), &makeException, {}};
    return klass;
}

// The object comes from the class reference, so a subclass such as EScriptException gets the same
// message and help context fields.
ExceptionObject& newException(void* classRef, const std::string& message, int32_t helpContext)
{
    auto& made = Instance<ExceptionObject>(CreateNativeObject(classRef));
    made.message = message;
    made.helpContext = helpContext;
    return made;
}

// Rows are in registration order: TObject first, as the root that already exists, then Exception
// before EScriptException, its child.
const std::vector<bind::Class>& baseTable()
{
    using namespace bind;
    static const std::vector<Class> table{
        {"TObject",
         "",
         &RootNativeClass(),
         {Ctor<>("Create", [](void* c, uint8_t) { return uint32_t(AsNative(CreateNativeObject(c))->handle()); }),
          Method<6>("ClassType", [](void* o) { return AsNative(o)->descriptor().handle(); }),
          ClassMethod<11>("ClassName", [](void* o) { return std::string(ClassOfInstance(o).name); }),
          Method<0>("Free",
                    [](void* o) {
                        NativeObject* object = AsNative(o);
                        // checkFreeable runs before the delete, so the delete happens only once it
                        // returns.
                        object->checkFreeable();
                        delete object;
                    })}},
        {"Exception",
         "TObject",
         &exceptionClass(),
         {Ctor<11>("Create", [](void* c, uint8_t, const std::string& m) { return newException(c, m, 0).handle(); }),
          Ctor<11, 5>("CreateHelp", [](void* c, uint8_t, const std::string& m,
                                      int32_t help) { return newException(c, m, help).handle(); }),
          Prop<11>("Message", [](void* o) { return Instance<ExceptionObject>(o).message; },
                   [](void* o, const std::string& m) { Instance<ExceptionObject>(o).message = m; }),
          // No string resources exist here: the message stays empty.
          Ctor<5>("CreateRes", [](void* c, uint8_t, int32_t) { return newException(c, {}, 0).handle(); }),
          Ctor<5, 5>("CreateResHelp",
                     [](void* c, uint8_t, int32_t, int32_t help) { return newException(c, {}, help).handle(); }),
          Prop<5>("HelpContext", [](void* o) { return Instance<ExceptionObject>(o).helpContext; },
                  [](void* o, int32_t help) { Instance<ExceptionObject>(o).helpContext = help; })}},
        {"EScriptException", "Exception", &scriptExceptionClass(), {}},
    };
    return table;
}

} // namespace

// Returns false for any object that is not an ExceptionObject, leaving message untouched.
bool ExceptionMessage(const NativeObject& object, std::string& message)
{
    const auto* exception = dynamic_cast<const ExceptionObject*>(&object);
    if (!exception)
        return false;
    message = exception->message;
    return true;
}

void TEPCustomRegClasses::RegisterBaseClasses()
{
    // RegisterClass would refuse TObject as already existing, so only its members are added.
    const auto& table = baseTable();
    // The root exists already; its members only.
    for (const bind::Member& member : table.front().members)
        bind::RegisterMember(*this, table.front().name, member);
    for (size_t i = 1; i < table.size(); ++i)
        bind::Register(*this, table[i]);
}

namespace bind {

void RegisterMember(TEPCustomRegClasses& registry, const char* className, const Member& m)
{
    switch (m.kind) {
    case Member::Constructor:
        registry.RegisterConstructor(className, m.name, m.routine, m.params, m.result, {});
        break;
    case Member::Method:
        registry.RegisterMethod(className, m.name, m.routine, nullptr, m.params, m.result, {});
        // RegisterMethod has no class flag, so the member just made is found again by name;
        // classForMember has made that name unique within the class, so Find lands on it.
        if (m.takesClass) {
            TClassMemberList& members = registry.Classes().FindClass(className)->Members();
            int index = 0;
            members.Find(m.name, index);
            static_cast<TEPClassMethod*>(members.Member(index))->Func().SetTakesClass(true);
        }
        break;
    case Member::Property:
        registry.RegisterProperty(className, m.name, m.routine, nullptr, m.setter, nullptr, m.params, m.result, {});
        break;
    case Member::Handler:
        registry.RegisterHandlerMethod(className, m.name, m.handler, nullptr, m.handlerCount, {});
        break;
    }
}

void Register(TEPCustomRegClasses& registry, const Class& klass)
{
    registry.RegisterClass(klass.name, klass.parent, klass.native);
    for (const Member& member : klass.members)
        RegisterMember(registry, klass.name, member);
}

void NotAvailable(const char* name)
{
    // The message is the member's name followed by the engine's suffix, raised as an engine error
    // when the member is called.
    throw EMathParserError(std::string(name) + msg::NotAvailableSuffix);
}

} // namespace bind

} // namespace expr
