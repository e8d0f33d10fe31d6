#pragma once

#include "expr/value/RunMemory.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The engine's value: a tagged variant with the automation type codes. Numbers live inside the value and
// never allocate; strings (GBK bytes, both kinds) and arrays are shared, reference-counted blocks, and an
// array is copied before an element is written while another value shares it.
namespace expr {

enum VarType : uint16_t {
    varEmpty = 0,
    varNull = 1,
    varSmallint = 2,
    varInteger = 3,
    varSingle = 4,
    varDouble = 5,
    varCurrency = 6,
    varDate = 7,
    varOleStr = 8,
    varDispatch = 9,
    varError = 10,
    varBoolean = 11,
    varVariant = 12,
    varUnknown = 13,
    varDecimal = 14,
    varShortInt = 16,
    varByte = 17,
    varWord = 18,
    varLongWord = 19,
    varInt64 = 20,
    varString = 256,
    varTypeMask = 0x0FFF,
    varArray = 0x2000,
    varByRef = 0x4000,
};

class Value;

struct ArrayBound
{
    int32_t low = 0;
    int32_t count = 0;
};

struct ArrayData
{
    ArrayData() = default;
    ~ArrayData();
    ArrayData(const ArrayData&) = delete;
    ArrayData& operator=(const ArrayData&) = delete;
    // Counts the array with that many elements before it is given them.
    void holdItems(size_t count);

    std::atomic<int> refs{1};
    uint16_t elementType = varVariant;
    std::vector<ArrayBound> bounds; // dimension 1 first
    std::vector<Value> items;       // first index varies fastest
    // While locked the elements are lent out as one memory block (the view handle) and the array keeps its
    // size; the view goes with the array.
    int locks = 0;
    uint32_t lockView = 0;
    HeldMemory held;
};

struct StringData
{
    std::atomic<int> refs{1};
    HeldMemory held;
    std::string bytes;
};

class Value
{
public:
    Value() noexcept { m_u.i64 = 0; }
    ~Value() { release(); }
    Value(const Value& other) noexcept : m_type(other.m_type), m_u(other.m_u) { retain(); }
    Value(Value&& other) noexcept : m_type(other.m_type), m_u(other.m_u)
    {
        other.m_type = varEmpty;
        other.m_u.i64 = 0;
    }
    Value& operator=(const Value& other) noexcept
    {
        if (this != &other) {
            other.retain();
            release();
            m_type = other.m_type;
            m_u = other.m_u;
        }
        return *this;
    }
    Value& operator=(Value&& other) noexcept
    {
        if (this != &other) {
            release();
            m_type = other.m_type;
            m_u = other.m_u;
            other.m_type = varEmpty;
            other.m_u.i64 = 0;
        }
        return *this;
    }

    static Value makeNull();
    static Value fromShortInt(int8_t v);
    static Value fromByte(uint8_t v);
    static Value fromSmallInt(int16_t v);
    static Value fromWord(uint16_t v);
    static Value fromInt(int32_t v)
    {
        Value r;
        r.m_type = varInteger;
        r.m_u.i32 = v;
        return r;
    }
    // This cell made the Integer v in place: what = fromInt(v) does, without a value passed through memory.
    void setInt(int32_t v) noexcept
    {
        release();
        m_type = varInteger;
        m_u.i64 = int64_t(uint32_t(v));
    }
    static Value fromLongWord(uint32_t v);
    static Value fromInt64(int64_t v);
    static Value fromSingle(float v);
    static Value fromDouble(double v);
    // The currency value times 10,000.
    static Value fromCurrencyScaled(int64_t scaled)
    {
        Value r;
        r.m_type = varCurrency;
        r.m_u.i64 = scaled;
        return r;
    }
    static Value fromDate(double days);
    static Value fromBool(bool v);
    static Value fromBytes(std::string_view bytes);    // byte string (256)
    static Value fromOleBytes(std::string_view bytes); // wide string (8), held as GBK bytes as well
    // Unicode at the engine's boundary: the text becomes a GBK byte string.
    static Value fromText(const QString& text);
    // An array of the given element type; every element starts as that type's zero (Empty for variants).
    static Value makeArray(uint16_t elementType, const std::vector<ArrayBound>& bounds);
    // A reference to another cell; reads go through to it.
    static Value makeRef(Value* target);

    uint16_t rawType() const { return m_type; }
    // The type of the value itself, through a reference.
    uint16_t type() const { return deref().m_type; }
    const Value& deref() const { return m_type & varByRef ? *m_u.ref : *this; }
    Value& derefMut() { return m_type & varByRef ? *m_u.ref : *this; }
    bool isEmpty() const { return type() == varEmpty; }
    bool isNull() const { return type() == varNull; }
    bool isArray() const { return (type() & varArray) != 0; }
    bool isString() const
    {
        const uint16_t t = type();
        return t == varString || t == varOleStr;
    }

    // Raw payload of the value itself (no conversion; the caller knows the type).
    int8_t shortIntValue() const { return deref().m_u.i8; }
    uint8_t byteValue() const { return deref().m_u.u8; }
    int16_t smallIntValue() const { return deref().m_u.i16; }
    uint16_t wordValue() const { return deref().m_u.u16; }
    int32_t intValue() const { return deref().m_u.i32; }
    uint32_t longWordValue() const { return deref().m_u.u32; }
    int64_t int64Value() const { return deref().m_u.i64; }
    float singleValue() const { return deref().m_u.f32; }
    double doubleValue() const { return deref().m_u.f64; }
    int64_t currencyScaled() const { return deref().m_u.i64; }
    const int64_t& currencyScaledRef() const { return deref().m_u.i64; }
    bool boolValue() const { return deref().m_u.b; }
    const std::string& bytes() const;
    ArrayData* arrayData() const { return isArray() ? deref().m_u.arr : nullptr; }
    // The array for writing: unshared first when another value holds it too.
    ArrayData* detachArray();

    // Unicode text of a string value (decoded from GBK), else the display text.
    QString toQString() const;

    // The two strings joined into this cell, of the type "+" gives them (a byte string when either is one).
    // A cell that alone holds its string keeps its room: appending to it again and again costs what is
    // appended, and a join made again into the same cell reuses the room it had.
    void assignJoined(const Value& left, const Value& right);

    void clear();

private:
    // Only strings and arrays of their own hold shared data.
    bool shared() const noexcept
    {
        return m_type == varString || m_type == varOleStr || (m_type & (varArray | varByRef)) == varArray;
    }
    void release() noexcept
    {
        if (shared())
            releaseShared();
    }
    void retain() const noexcept
    {
        if (shared())
            retainShared();
    }
    void releaseShared() noexcept;
    void retainShared() const noexcept;

    uint16_t m_type = varEmpty;
    union {
        int8_t i8;
        uint8_t u8;
        int16_t i16;
        uint16_t u16;
        int32_t i32;
        uint32_t u32;
        int64_t i64;
        float f32;
        double f64;
        bool b;
        StringData* str;
        ArrayData* arr;
        Value* ref;
    } m_u;
};

// Names of the type codes as the conversion message shows them.
const char* typeName(uint16_t type);

} // namespace expr
