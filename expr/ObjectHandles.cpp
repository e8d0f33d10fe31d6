/*
 * A process-wide table that maps nonzero 32-bit handles to pointers tagged with a kind. add lists
 * a pointer under the next free number, remove drops it, toValue wraps a handle in an Integer
 * value, and lookup turns such a value back into the pointer, raising the kind's error for
 * anything unlisted.
 */
#include "expr/ObjectHandles.h"

#include "expr/EngineErrors.h"
#include "expr/VariantOps.h"

namespace expr {

ObjectHandles& ObjectHandles::instance()
{
    static ObjectHandles table;
    return table;
}

uint32_t ObjectHandles::add(void* object, Kind kind)
{
    // Steps past 0 and past any number still listed, so after the counter wraps round a live
    // handle is not handed out twice.
    do {
        ++m_next;
    } while (m_next == 0 || m_entries.count(m_next));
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

void* ObjectHandles::lookup(const Value& value, Kind kind) const
{
    const char* message = kind == Kind::Class ? msg::InvalidClassReference : msg::InvalidObjectReference;
    const VarClass c = classOf(value.type());
    if (c != VarClass::Integer && c != VarClass::Int64)
        throw EMathParserError(message);
    const int64_t number = toInt64(value);
    // toValue stores handles above INT32_MAX as negative Integers, so negatives are accepted and
    // cast back: handle 2147483648 travels as -2147483648 and uint32_t(-2147483648) gives
    // 2147483648 again.
    if (number < INT32_MIN || number > int64_t(UINT32_MAX))
        throw EMathParserError(message);
    const auto it = m_entries.find(uint32_t(number));
    if (it == m_entries.end() || it->second.kind != kind)
        throw EMathParserError(message);
    return it->second.pointer;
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
