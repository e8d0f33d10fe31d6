/*
 * Keeps one process-wide map from handle numbers to a pointer and its kind. add issues increasing
 * numbers from FirstHandle and skips any still in use; remove erases the entry. Every lookup turns
 * the value into a number and then checks the kind, so a handle of one kind never resolves as
 * another.
 */
#include "expr/value/ObjectHandles.h"

#include "expr/value/EngineErrors.h"
#include "expr/value/VariantOps.h"

namespace expr {

ObjectHandles& ObjectHandles::instance()
{
    static ObjectHandles table;
    return table;
}

uint32_t ObjectHandles::add(void* object, Kind kind)
{
    do {
        // m_next starts at FirstHandle - 1, so the first handle is 0x10000. If the counter wraps
        // past UINT32_MAX to 0, it restarts at FirstHandle, and the loop skips numbers still in
        // use.
        if (++m_next < FirstHandle)
            m_next = FirstHandle;
    } while (m_entries.count(m_next));
    m_entries[m_next] = Entry{object, kind};
    return m_next;
}

void ObjectHandles::remove(uint32_t handle)
{
    m_entries.erase(handle);
}

Value ObjectHandles::toValue(uint32_t handle)
{
    return Value::fromInt(int32_t(handle));
}

bool ObjectHandles::handleNumber(const Value& value, uint32_t& handle)
{
    const VarClass c = classOf(value.type());
    if (c != VarClass::Integer && c != VarClass::Int64)
        return false;
    const int64_t number = toInt64(value);
    // toValue stores handles as int32, so 0x80000000 travels as -2147483648; negative values are
    // accepted and cast back to 0x80000000.
    if (number < INT32_MIN || number > int64_t(UINT32_MAX))
        return false;
    handle = uint32_t(number);
    return true;
}

void* ObjectHandles::lookup(const Value& value, Kind kind) const
{
    // The error text follows the kind asked for, whether the number is malformed or just unknown.
    const char* message = kind == Kind::Class ? msg::InvalidClassReference : msg::InvalidObjectReference;
    uint32_t handle = 0;
    if (!handleNumber(value, handle))
        throw EMathParserError(message);
    void* pointer = find(handle, kind);
    if (!pointer)
        throw EMathParserError(message);
    return pointer;
}

void* ObjectHandles::lookup(const Value& value, Kind kind, Kind otherKind, Kind* found) const
{
    uint32_t handle = 0;
    if (handleNumber(value, handle)) {
        const auto it = m_entries.find(handle);
        // An entry of any third kind is treated like an unknown number.
        if (it != m_entries.end() && (it->second.kind == kind || it->second.kind == otherKind)) {
            if (found)
                *found = it->second.kind;
            return it->second.pointer;
        }
    }
    throw EMathParserError(msg::InvalidObjectReference);
}

void* ObjectHandles::find(uint32_t handle, Kind kind) const
{
    const auto it = m_entries.find(handle);
    // A kind mismatch gives null, the same as a missing entry.
    return it == m_entries.end() || it->second.kind != kind ? nullptr : it->second.pointer;
}

void* ObjectHandles::object(const Value& value) const
{
    return lookup(value, Kind::Object);
}

void* ObjectHandles::classRef(const Value& value) const
{
    return lookup(value, Kind::Class);
}

void* ObjectHandles::exception(const Value& value) const
{
    return lookup(value, Kind::Exception);
}

} // namespace expr
