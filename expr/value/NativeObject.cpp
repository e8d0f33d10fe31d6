/*
 * Keeps the bookkeeping of the native object layer. Each NativeObject takes an Object handle and
 * joins a live set when it is built, and leaves both when it is destroyed, telling its adopting
 * resources to drop it. A class gets a Class handle the first time handle() is called; that handle
 * is cached in a map that is never pruned. Script values are resolved through the handle table and
 * then checked against the live set, so an Object handle that belongs to another layer's object is
 * refused.
 */
#include "expr/value/NativeObject.h"

#include "expr/value/EngineErrors.h"
#include "expr/value/EngineResources.h"
#include "expr/value/ObjectHandles.h"
#include "expr/value/parstype.h"

#include <unordered_map>
#include <unordered_set>

namespace expr {

namespace {

NativeObject* makePlain(const NativeClass& klass)
{
    // Factory of the root class: the new object registers itself in its constructor, and the
    // caller owns it.
    return new NativeObject(klass);
}

// Other parts put objects of their own under object handles (data sets of the host); only objects of this layer
// may be taken for one.
std::unordered_set<const NativeObject*>& liveObjects()
{
    static std::unordered_set<const NativeObject*> live;
    return live;
}

// Class handles are made once per class and kept, so a class reference stays valid for the program's life.
std::unordered_map<const NativeClass*, uint32_t>& classHandles()
{
    static std::unordered_map<const NativeClass*, uint32_t> handles;
    return handles;
}

} // namespace

uint32_t NativeClass::handle() const
{
    auto& handles = classHandles();
    auto it = handles.find(this);
    // Only the first call adds a table entry; no entry is ever erased, so later calls return the
    // same number.
    if (it == handles.end())
        it = handles.emplace(this, ObjectHandles::instance().add(const_cast<NativeClass*>(this),
                                                                  ObjectHandles::Kind::Class))
                 .first;
    return it->second;
}

bool NativeClass::inheritsFrom(const NativeClass& ancestor) const
{
    // Walks the parent chain until the root's null parent, so a class also counts as inheriting
    // from itself.
    for (const NativeClass* c = this; c; c = c->parent)
        if (c == &ancestor)
            return true;
    return false;
}

const PublishedProp* NativeClass::findPublished(std::string_view name) const
{
    // This class is searched before its ancestors, so a descendant's property hides an ancestor's
    // property of the same name.
    for (const NativeClass* c = this; c; c = c->parent)
        for (const PublishedProp& prop : c->published)
            if (sameTextAscii(prop.name, name))
                return &prop;
    return nullptr;
}

const NativeClass& RootNativeClass()
{
    // No parent, no published properties, and makePlain as its factory.
    static const NativeClass root{"TObject", nullptr, &makePlain, {}};
    return root;
}

NativeObject::NativeObject(const NativeClass& klass)
    : m_class(&klass), m_handle(ObjectHandles::instance().add(this, ObjectHandles::Kind::Object))
{
    // The handle already exists from the initializer list, so every member of the live set has a
    // valid handle.
    liveObjects().insert(this);
}

NativeObject::~NativeObject()
{
    // Teardown reverses construction: live set, then handle table, then the adopter, which is told
    // by the handle number.
    liveObjects().erase(this);
    ObjectHandles::instance().remove(m_handle);
    if (m_adopter)
        m_adopter->disownObject(m_handle);
}

void NativeObject::adoptBy(EngineResources* owner)
{
    // The previous owner is released before the new one is recorded; passing null only detaches.
    if (m_adopter)
        m_adopter->disownObject(m_handle);
    m_adopter = owner;
    if (owner)
        owner->adoptObject(m_handle);
}

void* CreateNativeObject(void* classRef)
{
    const auto* klass = static_cast<const NativeClass*>(classRef);
    // Abstract classes have no factory: creating one is refused rather than giving a half-made object.
    if (!klass || !klass->factory)
        throw ESyntaxError(msg::InvalidClassReference);
    return klass->factory(*klass);
}

NativeObject& ObjectOf(const Value& value)
{
    auto* object = static_cast<NativeObject*>(ObjectHandles::instance().object(value));
    // The handle table already refuses non-Object kinds; this check also refuses Object entries
    // that other parts registered with pointers that are not NativeObjects.
    if (!liveObjects().count(object))
        throw EMathParserError(msg::InvalidObjectReference);
    return *object;
}

NativeObject* AsNative(void* instance)
{
    auto* object = static_cast<NativeObject*>(instance);
    // Only the live set is consulted; the handle table plays no part here.
    if (!liveObjects().count(object))
        throw EMathParserError(msg::InvalidObjectReference);
    return object;
}

NativeObject* LiveObject(void* pointer)
{
    auto* object = static_cast<NativeObject*>(pointer);
    return liveObjects().count(object) ? object : nullptr;
}

const NativeClass& ClassOfInstance(void* instance)
{
    if (const NativeObject* object = LiveObject(instance))
        return object->descriptor();
    // Only a class that a script can hold has a handle.
    const auto it = classHandles().find(static_cast<const NativeClass*>(instance));
    if (it == classHandles().end())
        throw EMathParserError(msg::InvalidObjectReference);
    return *it->first;
}

const NativeClass& ClassOf(const Value& value)
{
    // Any Class-kind entry is taken to be a NativeClass.
    return *static_cast<const NativeClass*>(ObjectHandles::instance().classRef(value));
}

NativeObject* OptionalObject(int32_t handle)
{
    // Any other number goes through ObjectOf, so 5 (below the first handle) raises "Invalid object
    // reference".
    if (handle == 0)
        return nullptr;
    return &ObjectOf(Value::fromInt(handle));
}

Value ObjectValue(const NativeObject* object)
{
    return Value::fromInt(object ? int32_t(object->handle()) : 0);
}

} // namespace expr
