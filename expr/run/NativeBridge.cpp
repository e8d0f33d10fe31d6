/*
 * Converts expression values into native parameter types and native results back into values, and
 * keeps the table of call adapters keyed by lead, result code and parameter codes.
 * RegisterSignature in the header fills the table through AddAdapter, and BuildCallStub later
 * picks the adapter for a definition. That adapter calls ToInteger, ToFloat, ToText, ToWideText or
 * MakeVariantHold for each argument and StoreResult for the result. Variadic routines skip the
 * table: VariadicCaller copies every operand into an array, dispatches on the result code and call
 * kind, and passes the result to the function's converter from ResultConverterFor.
 */
#include "expr/run/NativeBridge.h"

#include "expr/run/EvalObj.h"
#include "expr/value/ObjectHandles.h"
#include "expr/value/VariantOps.h"
#include "platform/Gbk.h"

#include <cmath>
#include <limits>
#include <map>

namespace expr {

namespace native {

namespace {

// Rounds with the current rounding mode, which by default rounds halves to even, so 2.5 gives 2
// and 3.5 gives 4.
int32_t roundedInteger(double value)
{
    const double r = std::nearbyint(value);
    // Written as a negated range test so that NaN, which fails every comparison, also raises the
    // range error.
    if (!(r >= double(std::numeric_limits<int32_t>::min()) && r <= double(std::numeric_limits<int32_t>::max())))
        throw EMathError(msg::RangeCheck);
    return int32_t(r);
}

std::map<std::vector<uint8_t>, OperationHandler>& adapters()
{
    // A function-local static, so the table exists before any registration that runs during static
    // initialisation.
    static std::map<std::vector<uint8_t>, OperationHandler> table;
    return table;
}

// The key is the lead, then the result code, then the parameter codes. A list holding only ntNone
// adds nothing, so it gives the same key as an empty list.
std::vector<uint8_t> keyOf(Lead lead, uint8_t result, const std::vector<uint8_t>& params)
{
    std::vector<uint8_t> key;
    key.reserve(params.size() + 2);
    key.push_back(uint8_t(lead));
    key.push_back(result);
    if (!(params.size() == 1 && params[0] == ntNone))
        for (uint8_t code : params)
            key.push_back(code);
    return key;
}

} // namespace

// Rule I: integer kinds pass through unchanged. Floating and currency values are rounded and
// range-checked, for example currency scaled 25000 becomes 2.5 and rounds to 2. True becomes -1
// and other kinds go through toInt32.
int32_t ToInteger(const Value& v)
{
    switch (v.type()) {
    case varInteger:
        return v.intValue();
    case varSmallint:
        return v.smallIntValue();
    case varByte:
        return v.byteValue();
    case varShortInt:
        return v.shortIntValue();
    case varWord:
        return v.wordValue();
    case varDouble:
        return roundedInteger(v.doubleValue());
    case varSingle:
        return roundedInteger(v.singleValue());
    case varCurrency:
        return roundedInteger(double(v.currencyScaled()) / 10000.0);
    case varBoolean:
        return v.boolValue() ? -1 : 0;
    default:
        return toInt32(v);
    }
}

// Rule F: currency is stored scaled by 10000, so 12345 yields 1.2345. A date is read as its
// double, and kinds not listed go through toReal.
long double ToFloat(const Value& v)
{
    switch (v.type()) {
    case varDouble:
    case varDate:
        return v.doubleValue();
    case varSingle:
        return v.singleValue();
    case varCurrency:
        return (long double)v.currencyScaled() / 10000.0L;
    case varInteger:
        return v.intValue();
    case varSmallint:
        return v.smallIntValue();
    default:
        return toReal(v);
    }
}

// For a literal cell the hold carries a copy, so a routine that writes its Value& parameter
// changes only the copy. Any other cell is passed by reference and receives the write.
VariantHold MakeVariantHold(TParserOperation& op, Value* cell)
{
    const bool literal = op.owner && op.owner->IsLiteralCell(cell);
    return VariantHold{cell, literal ? *cell : Value(), literal};
}

std::string ToText(const Value& v)
{
    // Null and empty values give an empty string rather than their textual form.
    if (v.isNull() || v.isEmpty())
        return {};
    return toStringBytes(v);
}

QString ToWideText(const Value& v)
{
    // The text is read as GBK bytes and decoded into UTF-16.
    return Gbk::decode(QByteArray::fromStdString(ToText(v)));
}

// Codes 1 to 6 become integers and 7 and 8 become doubles, so a long double loses its extra
// precision. A uint32_t is stored through int32_t, so 4294967295 comes out as -1. Codes 0, 10 and
// unknown codes leave the value untouched.
void StoreResult(uint8_t code, const void* p, Value& value)
{
    switch (code) {
    case 1:
        value = Value::fromInt(*static_cast<const uint8_t*>(p));
        break;
    case 2:
        value = Value::fromInt(*static_cast<const bool*>(p) ? 1 : 0);
        break;
    case 3:
        value = Value::fromInt(*static_cast<const uint16_t*>(p));
        break;
    case 4:
        value = Value::fromInt(*static_cast<const int16_t*>(p));
        break;
    case 5:
        value = Value::fromInt(*static_cast<const int32_t*>(p));
        break;
    case 6:
        value = Value::fromInt(int32_t(*static_cast<const uint32_t*>(p)));
        break;
    case 7:
        value = Value::fromDouble(*static_cast<const double*>(p));
        break;
    case 8:
        value = Value::fromDouble(double(*static_cast<const long double*>(p)));
        break;
    case 9:
    case 12:
        value = *static_cast<const Value*>(p);
        break;
    case 11:
        value = Value::fromBytes(*static_cast<const std::string*>(p));
        break;
    case 13:
        value = Value::fromOleBytes(Gbk::encode(*static_cast<const QString*>(p)).toStdString());
        break;
    default:
        break;
    }
}

// Call form 1 is a class call, 2 an instance call and any other form a plain call. hasObject adds
// the registered object as the first leading parameter.
Lead LeadOf(bool hasObject, int callForm)
{
    switch (callForm) {
    case 1:
        return hasObject ? LeadObjectClass : LeadClassCreate;
    case 2:
        return hasObject ? LeadObjectInstance : LeadInstance;
    default:
        return hasObject ? LeadObject : LeadNone;
    }
}

// Throws when the operation has no object cell. Without asClass the handle may name an object or a
// class, but a class is accepted only when the function says it takes one.
void* InstanceOf(const TParserOperation& op, bool asClass)
{
    if (!op.object)
        throw EMathParserError(asClass ? msg::InvalidClassReference : msg::InvalidObjectReference);
    if (asClass)
        return ObjectHandles::instance().classRef(*op.object);
    ObjectHandles::Kind kind = ObjectHandles::Kind::Object;
    void* instance = ObjectHandles::instance().lookup(*op.object, ObjectHandles::Kind::Object,
                                                      ObjectHandles::Kind::Class, &kind);
    if (kind == ObjectHandles::Kind::Class && !(op.function && static_cast<TFuncObj*>(op.function)->TakesClass()))
        throw EMathParserError(msg::InvalidObjectReference);
    return instance;
}

void AddAdapter(Lead lead, uint8_t result, const std::vector<uint8_t>& params, OperationHandler adapter)
{
    adapters().emplace(keyOf(lead, result, params), adapter);
}

OperationHandler FindAdapter(Lead lead, uint8_t result, const std::vector<uint8_t>& params)
{
    const auto it = adapters().find(keyOf(lead, result, params));
    return it == adapters().end() ? nullptr : it->second;
}

} // namespace native

// Fails at definition time rather than at the call, so a signature nobody registered through
// RegisterSignature is reported with the function's name.
OperationHandler BuildCallStub(const std::string& name, bool hasObject, int callForm, uint8_t resultType,
                               const std::vector<uint8_t>& paramTypes)
{
    OperationHandler stub = native::FindAdapter(native::LeadOf(hasObject, callForm), resultType, paramTypes);
    if (!stub)
        throw EMathParserError(std::string(msg::InvalidParamTypes) + ": " + name);
    return stub;
}

namespace {

// CallKind selects the leading arguments: 2 the registered object, 4 the instance from the object
// cell, 5 both, anything else none. A non-void result goes to op.result only when the function has
// a converter.
template <class R> void callVariadic(TParserOperation& op, TFuncObj& function, const Value* args, int high)
{
    void* routine = function.NativeRoutine();
    auto invoke = [&]() -> R {
        switch (function.CallKind()) {
        case 2:
            return reinterpret_cast<R (*)(void*, const Value*, int)>(routine)(function.NativeObject(), args, high);
        case 4:
            return reinterpret_cast<R (*)(void*, const Value*, int)>(routine)(native::InstanceOf(op, false), args,
                                                                              high);
        case 5:
            return reinterpret_cast<R (*)(void*, void*, const Value*, int)>(routine)(
                function.NativeObject(), native::InstanceOf(op, false), args, high);
        default:
            return reinterpret_cast<R (*)(const Value*, int)>(routine)(args, high);
        }
    };
    if constexpr (std::is_void_v<R>) {
        invoke();
    } else {
        const R result = invoke();
        if (function.Converter())
            function.Converter()(&result, *op.result);
    }
}

template <uint8_t C> void convertResult(const void* native, Value& value)
{
    native::StoreResult(C, native, value);
}

} // namespace

// Does nothing when the operation has no native routine. The operands are copied, so the routine
// cannot write back into the caller's cells, and with no operands it receives a null pointer and
// highest index -1.
void VariadicCaller(TParserOperation& op)
{
    auto* function = static_cast<TFuncObj*>(op.function);
    if (!function || !function->NativeRoutine())
        return;
    std::vector<Value> args(size_t(op.operandCount));
    for (int i = 0; i < op.operandCount; ++i)
        args[size_t(i)] = *op.operands[size_t(i)];
    const Value* data = args.empty() ? nullptr : args.data();
    const int high = op.operandCount - 1;
    switch (function->ResultType()) {
    case 1:
        return callVariadic<uint8_t>(op, *function, data, high);
    case 2:
        return callVariadic<bool>(op, *function, data, high);
    case 3:
        return callVariadic<uint16_t>(op, *function, data, high);
    case 4:
        return callVariadic<int16_t>(op, *function, data, high);
    case 5:
        return callVariadic<int32_t>(op, *function, data, high);
    case 6:
        return callVariadic<uint32_t>(op, *function, data, high);
    case 7:
        return callVariadic<double>(op, *function, data, high);
    case 8:
        return callVariadic<long double>(op, *function, data, high);
    case 9:
    case 12:
        return callVariadic<Value>(op, *function, data, high);
    case 11:
        return callVariadic<std::string>(op, *function, data, high);
    case 13:
        return callVariadic<QString>(op, *function, data, high);
    default:
        return callVariadic<void>(op, *function, data, high);
    }
}

ResultConverter ResultConverterFor(uint8_t resultType)
{
    // Indexed by result code; code 0 (void) and code 10 (the variadic marker) have no converter.
    static constexpr ResultConverter converters[] = {
        nullptr,           &convertResult<1>,  &convertResult<2>,  &convertResult<3>,  &convertResult<4>,
        &convertResult<5>, &convertResult<6>,  &convertResult<7>,  &convertResult<8>,  &convertResult<9>,
        nullptr,           &convertResult<11>, &convertResult<12>, &convertResult<13>,
    };
    return resultType < std::size(converters) ? converters[resultType] : nullptr;
}

} // namespace expr
