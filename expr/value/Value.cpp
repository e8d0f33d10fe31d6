/*
 * Builds and frees the engine's values. A string or array is charged to the run through its
 * HeldMemory before its storage is reserved, so a refusal happens before anything is allocated.
 * Copies share blocks through atomic counts, and the last release deletes the block. An array is
 * copied before it is written while it is shared, and joining strings reuses the cell's own room
 * where it can.
 */
#include "expr/value/Value.h"

#include "expr/value/RunMemory.h"
#include "expr/value/EngineErrors.h"
#include "expr/value/EngineResources.h"
#include "expr/value/VariantOps.h"
#include "platform/Gbk.h"

#include <algorithm>
#include <memory>

namespace expr {

namespace {

// What a string with room for that many bytes is counted as.
size_t stringBytes(size_t room)
{
    // The extra byte is the terminating zero a `std::string` keeps. For example, room for 10 bytes
    // counts as `sizeof(StringData) + 11`.
    return sizeof(StringData) + room + 1;
}

StringData* newString(size_t room)
{
    auto* data = new StringData;
    // If the charge or the reserve throws, deleting the data runs its HeldMemory destructor, which
    // gives back any charge already made.
    try {
        data->held.resize(stringBytes(room), HeldKind::String);
        data->bytes.reserve(room);
    } catch (...) {
        delete data;
        throw;
    }
    return data;
}

} // namespace

ArrayData::~ArrayData()
{
    // The view lent out while the array was locked is dropped together with the array.
    if (lockView)
        EngineResources::dropView(lockView);
}

void ArrayData::holdItems(size_t count)
{
    // Counts the header, one ArrayBound per dimension and `count` element slots.
    held.resize(sizeof(ArrayData) + bounds.size() * sizeof(ArrayBound) + count * sizeof(Value), HeldKind::Other);
}

QString Exception::text() const
{
    return Gbk::decode(QByteArray::fromStdString(m_message));
}

void Value::retainShared() const noexcept
{
    // A relaxed increment is enough because the caller already holds a reference. A by-reference
    // array does not own its block and is not counted.
    if (m_type == varString || m_type == varOleStr)
        m_u.str->refs.fetch_add(1, std::memory_order_relaxed);
    else if ((m_type & varArray) && !(m_type & varByRef))
        m_u.arr->refs.fetch_add(1, std::memory_order_relaxed);
}

void Value::releaseShared() noexcept
{
    if (m_type == varString || m_type == varOleStr) {
        // The one that drops the last reference deletes the block. Acquire-release makes the other
        // holders' writes visible before the delete.
        if (m_u.str->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete m_u.str;
    } else if ((m_type & varArray) && !(m_type & varByRef)) {
        if (m_u.arr->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete m_u.arr;
    }
}

void Value::clear()
{
    release();
    m_type = varEmpty;
    // Zeroing the whole 64 bits keeps the payload of an Empty value the same in every case.
    m_u.i64 = 0;
}

Value Value::makeNull()
{
    Value v;
    v.m_type = varNull;
    return v;
}

#define EXPR_MAKE(fn, T, code, field)                                                                                  \
    Value Value::fn(T x)                                                                                               \
    {                                                                                                                  \
        Value v;                                                                                                       \
        v.m_type = code;                                                                                               \
        v.m_u.field = x;                                                                                               \
        return v;                                                                                                      \
    }
EXPR_MAKE(fromShortInt, int8_t, varShortInt, i8)
EXPR_MAKE(fromByte, uint8_t, varByte, u8)
EXPR_MAKE(fromSmallInt, int16_t, varSmallint, i16)
EXPR_MAKE(fromWord, uint16_t, varWord, u16)
EXPR_MAKE(fromLongWord, uint32_t, varLongWord, u32)
EXPR_MAKE(fromInt64, int64_t, varInt64, i64)
EXPR_MAKE(fromSingle, float, varSingle, f32)
EXPR_MAKE(fromDouble, double, varDouble, f64)
EXPR_MAKE(fromDate, double, varDate, f64)
EXPR_MAKE(fromBool, bool, varBoolean, b)
#undef EXPR_MAKE

Value Value::fromBytes(std::string_view bytes)
{
    Value v;
    // The pointer is set before the type, so if newString throws, `v` is still Empty and its
    // destructor frees nothing.
    v.m_u.str = newString(bytes.size());
    v.m_type = varString;
    v.m_u.str->bytes.assign(bytes);
    return v;
}

Value Value::fromOleBytes(std::string_view bytes)
{
    Value v = fromBytes(bytes);
    // Same bytes and same block; only the type code differs.
    v.m_type = varOleStr;
    return v;
}

Value Value::fromText(const QString& text)
{
    // Unicode text is stored as its GBK bytes.
    return fromBytes(Gbk::encode(text).toStdString());
}

Value Value::makeArray(uint16_t elementType, const std::vector<ArrayBound>& bounds)
{
    Value v;
    v.m_type = varArray | elementType;
    v.m_u.arr = new ArrayData;
    v.m_u.arr->elementType = elementType;
    v.m_u.arr->bounds = bounds;
    // A dimension with a negative count counts as 0 elements. For example, counts 3 and 4 give 12
    // elements, and no bounds at all give 1.
    size_t total = 1;
    for (const ArrayBound& b : bounds)
        total *= size_t(b.count > 0 ? b.count : 0);
    // Charged before the items are made, so an oversized array is refused before it is allocated.
    v.m_u.arr->holdItems(total);
    Value zero;
    switch (elementType) {
    case varVariant:
    case varEmpty:
        break;
    case varOleStr:
    case varString:
        // Every string element shares this one empty block through its reference count.
        zero = elementType == varOleStr ? fromOleBytes({}) : fromBytes({});
        break;
    default:
        zero = Value::fromByte(0);
        // Other element types get a byte 0 converted to their type.
        zero = convertTo(zero, elementType);
        break;
    }
    v.m_u.arr->items.assign(total, zero);
    return v;
}

Value Value::makeRef(Value* target)
{
    Value v;
    v.m_type = uint16_t(varByRef | target->deref().m_type);
    // Points at the final cell behind the target, so references never chain. The type carries the
    // target's type with the by-reference flag.
    v.m_u.ref = &target->derefMut();
    return v;
}

const std::string& Value::bytes() const
{
    // Values that are not strings return this shared empty string, so the caller always gets a
    // valid reference.
    static const std::string empty;
    const Value& v = deref();
    return v.m_type == varString || v.m_type == varOleStr ? v.m_u.str->bytes : empty;
}

ArrayData* Value::detachArray()
{
    Value& v = derefMut();
    if (!(v.m_type & varArray))
        return nullptr;
    if (v.m_u.arr->refs.load(std::memory_order_acquire) > 1) {
        // The copy's size is charged before its items are copied, and the `unique_ptr` frees the
        // copy if that charge throws.
        auto copy = std::make_unique<ArrayData>();
        copy->elementType = v.m_u.arr->elementType;
        copy->bounds = v.m_u.arr->bounds;
        copy->holdItems(v.m_u.arr->items.size());
        copy->items = v.m_u.arr->items;
        // Drops this value's share of the old block, which stays with its other holders.
        v.release();
        v.m_u.arr = copy.release();
    }
    return v.m_u.arr;
}

void Value::assignJoined(const Value& left, const Value& right)
{
    const Value& a = left.deref();
    const Value& b = right.deref();
    // The result is a byte string when either side is one; only two wide strings give a wide
    // string.
    const uint16_t type = a.m_type == varString || b.m_type == varString ? varString : varOleStr;
    const std::string& first = a.m_u.str->bytes;
    const std::string& second = b.m_u.str->bytes;
    const size_t size = first.size() + second.size();
    // The cell's own block is reused only when no other value shares it.
    StringData* own = (m_type == varString || m_type == varOleStr) && m_u.str->refs.load(std::memory_order_acquire) == 1
                          ? m_u.str
                          : nullptr;
    if (own && own == a.m_u.str) {
        // Room grows by doubling, so that a string appended to step by step is copied a bounded number of times
        // over; never past the longest string allowed.
        if (size > own->bytes.capacity()) {
            // For example, a capacity of 100 joined to a size of 150 grows to `max(150, min(200,
            // limit))`, which is 200.
            const size_t room = std::max(size, std::min(2 * own->bytes.capacity(), AllocationLimit()));
            own->held.resize(stringBytes(room), HeldKind::String);
            own->bytes.reserve(room);
        }
        own->bytes.append(second);
    } else if (own && own != b.m_u.str && own->bytes.capacity() >= size) {
        own->bytes.assign(first);
        own->bytes.append(second);
    } else {
        Value joined;
        joined.m_u.str = newString(size);
        joined.m_type = type;
        joined.m_u.str->bytes.append(first);
        joined.m_u.str->bytes.append(second);
        *this = std::move(joined);
        return;
    }
    // An in-place join can still change the type, for example from OleStr to String.
    m_type = type;
}

QString Value::toQString() const
{
    // Strings are decoded from GBK; any other value is shown through its display text.
    if (isString())
        return Gbk::decode(QByteArray::fromStdString(bytes()));
    return Gbk::decode(QByteArray::fromStdString(displayText(*this)));
}

const char* typeName(uint16_t type)
{
    // Every array is named "Array", whatever its element type.
    if (type & varArray)
        return "Array";
    // The mask removes the array and by-reference flags, so a reference is named by the type it
    // points to.
    switch (type & varTypeMask) {
    case varEmpty:
        return "Empty";
    case varNull:
        return "Null";
    case varSmallint:
        return "Smallint";
    case varInteger:
        return "Integer";
    case varSingle:
        return "Single";
    case varDouble:
        return "Double";
    case varCurrency:
        return "Currency";
    case varDate:
        return "Date";
    case varOleStr:
        return "OleStr";
    case varDispatch:
        return "Dispatch";
    case varError:
        return "Error";
    case varBoolean:
        return "Boolean";
    case varVariant:
        return "Variant";
    case varUnknown:
        return "Unknown";
    case varDecimal:
        return "Decimal";
    case varShortInt:
        return "ShortInt";
    case varByte:
        return "Byte";
    case varWord:
        return "Word";
    case varLongWord:
        return "LongWord";
    case varInt64:
        return "Int64";
    case varString:
        return "String";
    default:
        return "Unknown";
    }
}

} // namespace expr
