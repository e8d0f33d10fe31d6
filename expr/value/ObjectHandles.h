#pragma once

#include "expr/value/Value.h"

#include <cstdint>
#include <unordered_map>

// Objects and classes travel in engine values as 32-bit handles from this one table, never as addresses: a
// forged or stale number is refused instead of being followed. Memory blocks and open files of the built-in
// functions are handles of the same table. Handles start at 0x10000, so small numbers (0, the standard
// streams 1 and 2) are never one.
namespace expr {

class ObjectHandles
{
public:
    // Exceptions being handled get handles of their own kind, so no object path ever takes one for an object.
    // Block: a memory block that can be resized and freed; View: fixed bytes lent out by something else (a
    // locked variant array); File: an open file.
    // Window: bytes an object keeps (a stream's memory, a pixel row), valid until the object moves or drops them.
    enum class Kind : uint8_t { Object, Class, Exception, Block, View, File, Window };
    static constexpr uint32_t FirstHandle = 0x10000;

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
    // The entry of a handle of one of two kinds (both the same for one); unknown, stale or other kinds raise
    // "Invalid object reference".
    void* lookup(const Value& value, Kind kind, Kind otherKind, Kind* found = nullptr) const;
    // The entry of a handle number of the given kind, or none.
    void* find(uint32_t handle, Kind kind) const;

private:
    void* lookup(const Value& value, Kind kind) const;
    static bool handleNumber(const Value& value, uint32_t& handle);

    struct Entry
    {
        void* pointer;
        Kind kind;
    };
    std::unordered_map<uint32_t, Entry> m_entries;
    uint32_t m_next = FirstHandle - 1;
};

} // namespace expr
