#pragma once

#include "expr/value/Value.h"

#include <cstdint>
#include <typeinfo>
#include <string>
#include <vector>

// The script-visible native object layer: every layer class has a descriptor (name, parent, factory) and every
// object answers its descriptor. Scripts hold objects and classes only as handles of the one handle table, so a
// forged or freed number is refused instead of being followed.
namespace expr {

class NativeObject;
class EngineResources;

// How a published property's value crosses between the object and a script value.
enum class PublishedKind : uint8_t { Integer, Class, String, Float, Variant, Int64, Set, Event };

struct PublishedProp
{
    const char* name;
    PublishedKind kind;
    // Read and write of the property (not called for sets and events).
    Value (*get)(const NativeObject& object);
    void (*set)(NativeObject& object, const Value& value);
};

struct NativeClass
{
    const char* name;
    const NativeClass* parent; // none only for the root
    // Makes an object of the given class (which is this one or a descendant); none for abstract classes.
    NativeObject* (*factory)(const NativeClass& klass);
    std::vector<PublishedProp> published;

    // The class's handle (made at first use; classes live as long as the program).
    uint32_t handle() const;
    // True when this class is `ancestor` or descends from it.
    bool inheritsFrom(const NativeClass& ancestor) const;
    const PublishedProp* findPublished(std::string_view name) const;
};

// The root class "TObject"; creating it makes a plain object.
const NativeClass& RootNativeClass();

class NativeObject
{
public:
    explicit NativeObject(const NativeClass& klass);
    virtual ~NativeObject();
    NativeObject(const NativeObject&) = delete;
    NativeObject& operator=(const NativeObject&) = delete;

    const NativeClass& descriptor() const { return *m_class; }
    uint32_t handle() const { return m_handle; }
    // A script made the object: it goes with that function table's resources unless the script frees it first.
    void adoptBy(EngineResources* owner);
    EngineResources* adopter() const { return m_adopter; }
    // Free asks first: objects the program keeps raise "Invalid object reference".
    virtual void checkFreeable() const {}

private:
    const NativeClass* m_class;
    uint32_t m_handle;
    EngineResources* m_adopter = nullptr;
};

// The object a value refers to; unknown, stale or other handles raise "Invalid object reference".
NativeObject& ObjectOf(const Value& value);
// The object behind a bridge instance pointer, as the class a binding was registered under; an object of
// another class raises "Invalid object reference".
NativeObject* AsNative(void* instance);
template <class T> T& Instance(void* instance)
{
    NativeObject* native = AsNative(instance);
    // Most calls reach an object of exactly the class bound, which needs no search of the hierarchy.
    if (typeid(*native) == typeid(T))
        return static_cast<T&>(*native);
    auto* object = dynamic_cast<T*>(native);
    if (!object)
        throw std::bad_cast();
    return *object;
}
// A new object of the class (a NativeClass*) as its factory makes it; abstract classes raise "Invalid class
// reference".
void* CreateNativeObject(void* classRef);
// The class a value refers to; anything else raises "Invalid class reference".
const NativeClass& ClassOf(const Value& value);
// The pointer as an object of this layer, or none when it is no live one.
NativeObject* LiveObject(void* pointer);
// The class of a member's instance, which is an object or, for a member that takes a class, the class itself;
// anything else raises "Invalid object reference".
const NativeClass& ClassOfInstance(void* instance);
// The object a handle value names as an argument (0 is none).
NativeObject* OptionalObject(int32_t handle);
// The value naming an object (0 for none).
Value ObjectValue(const NativeObject* object);

} // namespace expr
