#pragma once

#include "expr/Value.h"

#include <cstdint>
#include <unordered_map>

// Objects and classes travel in engine values as 32-bit handles (never 0) from this one table, never as
// addresses: a forged or stale number is refused instead of being followed.
namespace expr {

class ObjectHandles
{
public:
    // Exceptions being handled get handles of their own kind, so no object path ever takes one for an object.
    enum class Kind : uint8_t { Object, Class, Exception };

    static ObjectHandles& instance();

    // A new handle for the object; handles are not reused.
    uint32_t add(void* object, Kind kind);
    // The handle stops being valid (the object is going away).
    void remove(uint32_t handle);
    // The value holding the handle (an Integer).
    static Value toValue(uint32_t handle);

    // The object or class a value refers to; unknown or stale handles raise "Invalid object reference"
    // ("Invalid class reference" for classes).
    void* object(const Value& value) const;
    void* classRef(const Value& value) const;
    // The handled exception a value refers to; anything else raises "Invalid object reference".
    void* exception(const Value& value) const;

private:
    void* lookup(const Value& value, Kind kind) const;

    struct Entry
    {
        void* pointer;
        Kind kind;
    };
    std::unordered_map<uint32_t, Entry> m_entries;
    uint32_t m_next = 0;
};

} // namespace expr
