/*
 * Implements the variant-category script functions over the engine's Value type: creating,
 * resizing, locking and querying variant arrays, and casting and testing single variants. An array
 * carries a list of bounds, a flat item vector, an element type and a lock count. Locking packs
 * the items into a lent byte block whose handle scripts can address, and the last unlock reads the
 * bytes back into the items. Redimensioning is refused while any lock is held.
 */
#include "expr/run/EvalObj.h"
#include "expr/run/FunctionRows.h"
#include "expr/value/DateTime.h"
#include "expr/value/EngineResources.h"
#include "expr/value/VariantOps.h"

#include <cstring>

// Group 5, variants and variant arrays.
namespace expr::rows {

namespace {

[[noreturn]] void invalidArgument()
{
    throw EVariantError(msg::InvalidArgument);
}

// Element types that VarArrayCreate accepts; any other code, including empty, null and codes with
// flag bits, is refused.
bool isElementType(int64_t type)
{
    switch (type) {
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
    case varOleStr:
    case varBoolean:
    case varVariant:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
        return true;
    default:
        return false;
    }
}

// Bytes of one element in the locked block; 0 for elements that cannot be lent out.
size_t packedSize(uint16_t type)
{
    switch (type) {
    case varShortInt:
    case varByte:
        return 1;
    case varSmallint:
    case varWord:
    case varBoolean:
        return 2;
    case varInteger:
    case varLongWord:
    case varSingle:
        return 4;
    case varDouble:
    case varCurrency:
    case varDate:
    case varInt64:
        return 8;
    // Variant and OLE-string element types, which isElementType allows for creation, land here, so
    // locking such arrays is refused.
    default:
        return 0;
    }
}

// memcpy lets put and get use any byte offset in the block regardless of alignment, moving exactly
// sizeof(T) bytes.
template <class T> void put(uint8_t* at, T value)
{
    std::memcpy(at, &value, sizeof value);
}

template <class T> T get(const uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Writes one item in the width packedSize gives; booleans become 16-bit -1 or 0, and dates are
// stored as their double serial.
void pack(const Value& v, uint16_t type, uint8_t* at)
{
    switch (type) {
    case varShortInt:
        return put(at, v.shortIntValue());
    case varByte:
        return put(at, v.byteValue());
    case varSmallint:
        return put(at, v.smallIntValue());
    case varWord:
        return put(at, v.wordValue());
    case varBoolean:
        return put(at, int16_t(v.boolValue() ? -1 : 0));
    case varInteger:
        return put(at, v.intValue());
    case varLongWord:
        return put(at, v.longWordValue());
    case varSingle:
        return put(at, v.singleValue());
    case varDouble:
    case varDate:
        return put(at, v.doubleValue());
    default: // Currency and Int64: 64-bit integers
        return put(at, v.int64Value());
    }
}

// The inverse of pack for the same type: any nonzero 16-bit boolean reads back as true, and
// currency is rebuilt from its scaled 64-bit form.
Value unpack(uint16_t type, const uint8_t* at)
{
    switch (type) {
    case varShortInt:
        return Value::fromShortInt(get<int8_t>(at));
    case varByte:
        return Value::fromByte(get<uint8_t>(at));
    case varSmallint:
        return Value::fromSmallInt(get<int16_t>(at));
    case varWord:
        return Value::fromWord(get<uint16_t>(at));
    case varBoolean:
        return Value::fromBool(get<int16_t>(at) != 0);
    case varInteger:
        return Value::fromInt(get<int32_t>(at));
    case varLongWord:
        return Value::fromLongWord(get<uint32_t>(at));
    case varSingle:
        return Value::fromSingle(get<float>(at));
    case varDouble:
        return Value::fromDouble(get<double>(at));
    case varDate:
        return Value::fromDate(get<double>(at));
    case varCurrency:
        return Value::fromCurrencyScaled(get<int64_t>(at));
    default:
        return Value::fromInt64(get<int64_t>(at));
    }
}

const ArrayData& arrayOf(const Value& v)
{
    if (!v.isArray())
        invalidArgument();
    return *v.arrayData();
}

// A value converted to a type code, as the variant casts do it.
Value castTo(const Value& v, int64_t type)
{
    if (type == varEmpty)
        return Value();
    if (type == varNull)
        return Value::makeNull();
    // A code outside 16 bits, or one carrying the array or by-reference flag, is only accepted
    // when the value is an array of exactly that type, which comes back unchanged; anything else
    // raises a conversion error from the value's own type.
    if (type < 0 || type > 0xFFFF || (type & (varArray | varByRef))) {
        if (v.isArray() && type == v.type())
            return v.deref();
        raiseConversion(v.type(), uint16_t(type));
    }
    return convertTo(v, uint16_t(type));
}

void fnVarArrayCreate(TParserOperation& op)
{
    // Operands are low/high pairs, one per dimension, followed by the element type, so the count
    // must be odd and at least 3; any other count yields Null rather than an error.
    const int n = op.operandCount;
    if (n < 3 || n % 2 == 0) {
        *op.result = Value::makeNull();
        return;
    }
    const int64_t type = toInt32(argument(op, n - 1));
    if (!isElementType(type))
        invalidArgument();
    std::vector<ArrayBound> bounds;
    uint64_t total = 1;
    // Example: VarArrayCreate(0, 9, 1, 3, varInteger) gives bounds {0,10} and {1,3} and 30 items;
    // high = low - 1 gives an empty dimension, and anything lower is invalid.
    for (int i = 0; i + 1 < n; i += 2) {
        const int64_t low = toInt32(argument(op, i));
        const int64_t high = toInt32(argument(op, i + 1));
        const int64_t count = high - low + 1;
        if (count < 0)
            invalidArgument();
        // The division guard is skipped for a count of 0 so it never divides by zero; a product
        // that would wrap is passed to CheckBlockSize as the maximum size instead.
        if (count > 0 && total > UINT64_MAX / uint64_t(count))
            CheckBlockSize(UINT64_MAX);
        total *= uint64_t(count);
        // After each dimension, the running item total is checked as bytes of Value, again
        // saturating rather than wrapping.
        CheckBlockSize(total > UINT64_MAX / sizeof(Value) ? UINT64_MAX : total * sizeof(Value));
        bounds.push_back(ArrayBound{int32_t(low), int32_t(count)});
    }
    *op.result = Value::makeArray(uint16_t(type), bounds);
}

int32_t nativeVarArrayDimCount(Value& v)
{
    return v.isArray() ? int32_t(v.arrayData()->bounds.size()) : 0;
}

const ArrayBound& boundOf(const Value& v, int32_t dimension)
{
    const ArrayData& data = arrayOf(v);
    if (dimension < 1 || size_t(dimension) > data.bounds.size())
        invalidArgument();
    return data.bounds[size_t(dimension - 1)];
}

int32_t nativeVarArrayHighBound(Value& v, int32_t dimension)
{
    const ArrayBound& b = boundOf(v, dimension);
    // The sum is done in 64 bits: low 1 with count 3 gives a high bound of 3, and an empty
    // dimension gives low - 1.
    return int32_t(int64_t(b.low) + b.count - 1);
}

int32_t nativeVarArrayLowBound(Value& v, int32_t dimension)
{
    return boundOf(v, dimension).low;
}

void fnVarArrayLock(TParserOperation& op)
{
    Value& cell = op.operands[0]->derefMut();
    if (!cell.isArray())
        invalidArgument();
    // The lock count and the block handle live on the ArrayData that detachArray returns for this
    // cell.
    ArrayData* data = cell.detachArray();
    const size_t size = packedSize(data->elementType);
    if (size == 0)
        invalidArgument();
    // Only the first lock packs the items and lends the bytes; nested locks just raise the count
    // and return the same handle.
    if (data->locks == 0) {
        CheckBlockSize(uint64_t(data->items.size()) * size);
        std::vector<uint8_t> bytes(data->items.size() * size);
        for (size_t i = 0; i < data->items.size(); ++i)
            pack(data->items[i], data->elementType, bytes.data() + i * size);
        data->lockView = EngineResources::of(op).lend(std::move(bytes));
    }
    ++data->locks;
    *op.result = Value::fromInt(int32_t(data->lockView));
}

void fnVarArrayUnlock(TParserOperation& op)
{
    const Value& v = argument(op, 0);
    ArrayData* data = v.arrayData();
    if (!data || data->locks == 0)
        invalidArgument();
    // Inner unlocks only lower the count; the bytes come back into the items when the count
    // reaches zero.
    if (--data->locks > 0)
        return;
    const std::vector<uint8_t> bytes = EngineResources::takeBack(data->lockView);
    data->lockView = 0;
    const size_t size = packedSize(data->elementType);
    // Copies back at most as many whole elements as the returned block holds.
    for (size_t i = 0; i < data->items.size() && (i + 1) * size <= bytes.size(); ++i)
        data->items[i] = unpack(data->elementType, bytes.data() + i * size);
}

// highest is the index of the last argument, so two arguments give bounds 0..1; each argument is
// dereferenced, so the array holds values rather than references into other cells.
Value nativeVarArrayOf(const Value* arguments, int highest)
{
    const int32_t count = highest + 1;
    CheckBlockSize(uint64_t(count) * sizeof(Value));
    Value array = Value::makeArray(varVariant, {ArrayBound{0, count}});
    ArrayData* data = array.arrayData();
    for (int32_t i = 0; i < count; ++i)
        data->items[size_t(i)] = arguments[i].deref();
    return array;
}

void fnVarArrayRedim(TParserOperation& op)
{
    Value array = argument(op, 0);
    if (!array.isArray())
        invalidArgument();
    // A locked array cannot be resized, and this check reads the lock count before detachArray.
    if (array.arrayData()->locks > 0)
        throw EVariantError(msg::ArrayLocked);
    const int64_t high = toInt32(argument(op, 1));
    ArrayData* data = array.detachArray();
    if (data->bounds.empty())
        invalidArgument();
    // Only the last dimension changes: a 2×3 array with a last bound of 0..2, redimmed to high 4,
    // becomes 2×5 with 10 items.
    ArrayBound& last = data->bounds.back();
    const int64_t count = high - last.low + 1;
    if (count < 0)
        invalidArgument();
    uint64_t others = 1;
    for (size_t i = 0; i + 1 < data->bounds.size(); ++i)
        others *= uint64_t(data->bounds[i].count);
    const uint64_t total = others * uint64_t(count);
    CheckBlockSize(total > UINT64_MAX / sizeof(Value) ? UINT64_MAX : total * sizeof(Value));
    // A fresh one-element array of the element type supplies its default item, which fills the new
    // slots.
    const Value zero = Value::makeArray(data->elementType, {ArrayBound{0, 1}}).arrayData()->items.front();
    data->holdItems(size_t(total));
    data->items.resize(size_t(total), zero);
    last.count = int32_t(count);
    // The resized array is stored back into the first argument's variable.
    writeArgument(op, 0, array);
}

Value nativeVarArrayRef(Value& v)
{
    // The array itself, shared: a by-reference value would point into a cell that can go away.
    if (!v.isArray())
        invalidArgument();
    return v.deref();
}

// The 16-bit cast drops any higher bits of type before castTo checks its range.
Value nativeVarAsType(Value& v, int32_t type)
{
    return castTo(v, uint16_t(type));
}

// The arguments are the destination variable, the source value and the type code; the source is
// cast and then written into the destination.
void fnVarCast(TParserOperation& op)
{
    writeArgument(op, 0, castTo(argument(op, 1), toInt32(argument(op, 2))));
}

void fnVarClear(TParserOperation& op)
{
    writeArgument(op, 0, Value());
}

void fnVarCopy(TParserOperation& op)
{
    writeArgument(op, 0, argument(op, 1));
}

Value nativeVarFromDateTime(Value& v)
{
    return Value::fromDate(toReal(v));
}

bool nativeVarIsArray(Value& v)
{
    return v.isArray();
}

bool nativeVarIsEmpty(Value& v)
{
    return v.isEmpty();
}

bool nativeVarIsNull(Value& v)
{
    return v.isNull();
}

Value nativeVarToDateTime(Value& v)
{
    // Strings are parsed as date/time text and raise a conversion error if that fails; Null also
    // raises, and every other value becomes a date from its real number.
    if (v.isString()) {
        double serial = 0;
        if (!TryTextToDateTime(v.bytes(), serial))
            raiseConversion(v.type(), varDate);
        return Value::fromDate(serial);
    }
    if (v.isNull())
        raiseConversion(v.type(), varDate);
    return Value::fromDate(toReal(v));
}

std::string nativeVarToStr(Value& v)
{
    // Null gives an empty string instead of a conversion error.
    return v.isNull() ? std::string() : toStringBytes(v);
}

uint16_t nativeVarType(Value& v)
{
    return v.type();
}

constexpr uint8_t V = ntVariantRef2;
constexpr uint8_t I = ntInteger;
constexpr uint8_t B = ntBoolean;

} // namespace

std::vector<TFuncRegRow> variantRows()
{
    const TFuncCategory c = fct_Variant;
    return {
        op("VarArrayCreate", c, "Creates a Variant array", &fnVarArrayCreate, -1),
        native<I, V>("VarArrayDimCount", c, "Returns number of dimensions of a Variant array", &nativeVarArrayDimCount),
        native<I, V, I>("VarArrayHighBound", c, "Returns high bound for a dimension in a Variant array",
                        &nativeVarArrayHighBound),
        op("VarArrayLock", c, "Locks a Variant array and returns a pointer to the data", &fnVarArrayLock, 1),
        native<I, V, I>("VarArrayLowBound", c, "Returns the low bound of a dimension in a Variant array",
                        &nativeVarArrayLowBound),
        variadic<V>("VarArrayOf", c, "Creates and fills a one-dimensional Variant array", &nativeVarArrayOf),
        op("VarArrayRedim", c, "Resizes a Variant array", &fnVarArrayRedim, 2),
        native<V, V>("VarArrayRef", c, "Returns a reference to the specified Variant array", &nativeVarArrayRef),
        op("VarArrayUnlock", c, "Unlocks a Variant array", &fnVarArrayUnlock, 1),
        native<V, V, ntWord>("VarAsType", c, "Converts a Variant to specified type", &nativeVarAsType),
        op("VarCast", c, "Converts a Variant to a specified type, storing the result in a variable", &fnVarCast, 3),
        op("VarClear", c, "Empties a Variant, so that it is unassigned", &fnVarClear, 1),
        op("VarCopy", c, "Copies a Variant", &fnVarCopy, 2),
        native<V, V>("VarFromDateTime", c, "Returns a Variant containing a specified data and time",
                     &nativeVarFromDateTime),
        native<B, V>("VarIsArray", c, "Indicates whether the specified Variant is an array", &nativeVarIsArray),
        native<B, V>("VarIsEmpty", c, "Indicates whether the specified Variant is unassigned", &nativeVarIsEmpty),
        native<B, V>("VarIsNull", c, "Indicates whether the specified Variant is Null", &nativeVarIsNull),
        native<V, V>("VarToDateTime", c, "Converts a specified Variant to a TDateTime value", &nativeVarToDateTime),
        native<ntAnsiString, V>("VarToStr", c, "Converts a Variant to a string", &nativeVarToStr),
        native<ntWord, V>("VarType", c, "Returns the type code of a specified Variant", &nativeVarType),
    };
}

} // namespace expr::rows
