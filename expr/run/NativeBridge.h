#pragma once

#include "expr/parse/FuncRegistry.h"
#include "expr/value/parstype.h"

#include <QString>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// The native-call bridge: calls a routine with typed parameters from a compiled call. Each argument value is
// converted to the parameter's native type, the routine is called through an adapter written for its exact
// C++ signature, and the native result is stored into the operation's result. Temporaries live in the
// adapter's frame, so an exception frees them and leaves the result as it was.
//
// Native types of the codes: parameters 1-6 take int32_t, 7 double, 8 long double, 9 and 12 Value& (the
// caller's cell), 11 const std::string& (GBK bytes), 13 const QString&. Results: 0 void, 1 uint8_t, 2 bool,
// 3 uint16_t, 4 int16_t, 5 int32_t, 6 uint32_t, 7 double, 8 long double, 9 and 12 Value, 11 std::string,
// 13 QString. Leading parameters by call form: 0 with an object: (void* object); 1 without: (void* classRef,
// uint8_t create); 2 without: (void* instance); 1 or 2 with an object: (void* object, void* instanceOrClass).
// A variadic routine ([10]) takes (leading..., const Value* arguments, int highestIndex).
namespace expr {

namespace native {

int32_t ToInteger(const Value& v);   // rule I
long double ToFloat(const Value& v); // rule F

template <uint8_t C> struct Param;
template <uint8_t C>
requires(C >= 1 && C <= 6) struct Param<C>
{
    using Hold = int32_t;
    static Hold make(TParserOperation&, Value* cell) { return ToInteger(*cell); }
    static int32_t pass(Hold& h) { return h; }
};
template <> struct Param<7>
{
    using Hold = double;
    static Hold make(TParserOperation&, Value* cell) { return double(ToFloat(*cell)); }
    static double pass(Hold& h) { return h; }
};
template <> struct Param<8>
{
    using Hold = long double;
    static Hold make(TParserOperation&, Value* cell) { return ToFloat(*cell); }
    static long double pass(Hold& h) { return h; }
};
struct VariantHold
{
    Value* cell;
    Value copy; // a literal's value: a routine that writes its parameter must not change the constant
    bool literal;
};
VariantHold MakeVariantHold(TParserOperation& op, Value* cell);
template <uint8_t C>
requires(C == 9 || C == 12) struct Param<C>
{
    using Hold = VariantHold;
    static Hold make(TParserOperation& op, Value* cell) { return MakeVariantHold(op, cell); }
    static Value& pass(Hold& h) { return h.literal ? h.copy : *h.cell; }
};
std::string ToText(const Value& v);
template <> struct Param<11>
{
    using Hold = std::string;
    static Hold make(TParserOperation&, Value* cell) { return ToText(*cell); }
    static const std::string& pass(Hold& h) { return h; }
};
QString ToWideText(const Value& v);
template <> struct Param<13>
{
    using Hold = QString;
    static Hold make(TParserOperation&, Value* cell) { return ToWideText(*cell); }
    static const QString& pass(Hold& h) { return h; }
};

template <uint8_t R> struct Result;
template <> struct Result<0>
{
    using Type = void;
};
#define TAVRIN_NATIVE_RESULT(code, type)                                                                               \
    template <> struct Result<code>                                                                                    \
    {                                                                                                                  \
        using Type = type;                                                                                             \
    };
TAVRIN_NATIVE_RESULT(1, uint8_t)
TAVRIN_NATIVE_RESULT(2, bool)
TAVRIN_NATIVE_RESULT(3, uint16_t)
TAVRIN_NATIVE_RESULT(4, int16_t)
TAVRIN_NATIVE_RESULT(5, int32_t)
TAVRIN_NATIVE_RESULT(6, uint32_t)
TAVRIN_NATIVE_RESULT(7, double)
TAVRIN_NATIVE_RESULT(8, long double)
TAVRIN_NATIVE_RESULT(9, Value)
TAVRIN_NATIVE_RESULT(11, std::string)
TAVRIN_NATIVE_RESULT(12, Value)
TAVRIN_NATIVE_RESULT(13, QString)
#undef TAVRIN_NATIVE_RESULT

// How the result of a code becomes a value (the table's "result becomes" column).
void StoreResult(uint8_t code, const void* nativeResult, Value& value);

// Leading parameters: which ones a routine takes before its declared parameters.
enum Lead : uint8_t { LeadNone, LeadObject, LeadClassCreate, LeadInstance, LeadObjectClass, LeadObjectInstance };
Lead LeadOf(bool hasObject, int callForm);

template <Lead L, class R, class... A> struct Fn;
template <class R, class... A> struct Fn<LeadNone, R, A...>
{
    using Type = R (*)(A...);
};
template <class R, class... A> struct Fn<LeadObject, R, A...>
{
    using Type = R (*)(void*, A...);
};
template <class R, class... A> struct Fn<LeadClassCreate, R, A...>
{
    using Type = R (*)(void*, uint8_t, A...);
};
template <class R, class... A> struct Fn<LeadInstance, R, A...>
{
    using Type = R (*)(void*, A...);
};
template <class R, class... A> struct Fn<LeadObjectClass, R, A...>
{
    using Type = R (*)(void*, void*, A...);
};
template <class R, class... A> struct Fn<LeadObjectInstance, R, A...>
{
    using Type = R (*)(void*, void*, A...);
};

// What the operation's object cell names: the class (asClass), else the object, or the class for a member that
// takes one.
void* InstanceOf(const TParserOperation& op, bool asClass);

template <Lead L, class F, class... A> auto CallWithLead(F f, TParserOperation& op, A&&... args)
{
    auto* function = static_cast<TFuncObj*>(op.function);
    if constexpr (L == LeadNone)
        return f(std::forward<A>(args)...);
    else if constexpr (L == LeadObject)
        return f(function->NativeObject(), std::forward<A>(args)...);
    else if constexpr (L == LeadClassCreate)
        return f(InstanceOf(op, true), uint8_t(1), std::forward<A>(args)...);
    else if constexpr (L == LeadInstance)
        return f(InstanceOf(op, false), std::forward<A>(args)...);
    else if constexpr (L == LeadObjectClass)
        return f(function->NativeObject(), InstanceOf(op, true), std::forward<A>(args)...);
    else
        return f(function->NativeObject(), InstanceOf(op, false), std::forward<A>(args)...);
}

template <Lead L, uint8_t R, uint8_t... P> struct Adapter
{
    using Routine = typename Fn<L, typename Result<R>::Type,
                                decltype(Param<P>::pass(std::declval<typename Param<P>::Hold&>()))...>::Type;

    template <size_t... I> static void run(TParserOperation& op, std::index_sequence<I...>)
    {
        auto* function = static_cast<TFuncObj*>(op.function);
        auto routine = reinterpret_cast<Routine>(function->NativeRoutine());
        // Braced initialisation converts the arguments left to right.
        std::tuple<typename Param<P>::Hold...> holds{Param<P>::make(op, op.operands[I])...};
        if constexpr (R == 0) {
            CallWithLead<L>(routine, op, Param<P>::pass(std::get<I>(holds))...);
        } else {
            const typename Result<R>::Type native = CallWithLead<L>(routine, op, Param<P>::pass(std::get<I>(holds))...);
            StoreResult(R, &native, *op.result);
        }
    }
    static void call(TParserOperation& op) { run(op, std::make_index_sequence<sizeof...(P)>{}); }
};

// Adapters by signature: the key is the lead, the result code and the parameter codes.
void AddAdapter(Lead lead, uint8_t result, const std::vector<uint8_t>& params, OperationHandler adapter);
OperationHandler FindAdapter(Lead lead, uint8_t result, const std::vector<uint8_t>& params);

template <uint8_t R, uint8_t... P> void RegisterSignature()
{
    const std::vector<uint8_t> params{P...};
    AddAdapter(LeadNone, R, params, &Adapter<LeadNone, R, P...>::call);
    AddAdapter(LeadObject, R, params, &Adapter<LeadObject, R, P...>::call);
    AddAdapter(LeadClassCreate, R, params, &Adapter<LeadClassCreate, R, P...>::call);
    AddAdapter(LeadInstance, R, params, &Adapter<LeadInstance, R, P...>::call);
    AddAdapter(LeadObjectClass, R, params, &Adapter<LeadObjectClass, R, P...>::call);
    AddAdapter(LeadObjectInstance, R, params, &Adapter<LeadObjectInstance, R, P...>::call);
}

template <Lead L, uint8_t R, uint8_t... P> using RoutineOf = typename Adapter<L, R, P...>::Routine;

} // namespace native

// The call routine for one definition (an adapter of its signature); raises "Invalid parameter types in
// registered function" when no adapter of that signature exists.
OperationHandler BuildCallStub(const std::string& name, bool hasObject, int callForm, uint8_t resultType,
                               const std::vector<uint8_t>& paramTypes);
// The handler of every variadic native function.
void VariadicCaller(TParserOperation& operation);
ResultConverter ResultConverterFor(uint8_t resultType);

// Typed registration: the routine's C++ type must match the codes, so a mismatch fails to compile.
template <uint8_t R, uint8_t... P>
TFuncObj* AddNative(TFuncStringList& table, const std::string& name,
                    native::RoutineOf<native::LeadNone, R, P...> routine, TFuncCategory category,
                    const std::string& description)
{
    native::RegisterSignature<R, P...>();
    return table.AddNativeFunction(name, reinterpret_cast<void*>(routine), category, description, R,
                                   sizeof...(P) ? std::vector<uint8_t>{P...} : std::vector<uint8_t>{0}, nullptr);
}
template <uint8_t R, uint8_t... P>
TFuncObj* AddNative(TFuncStringList& table, const std::string& name,
                    native::RoutineOf<native::LeadObject, R, P...> routine, TFuncCategory category,
                    const std::string& description, void* object)
{
    native::RegisterSignature<R, P...>();
    return table.AddNativeFunction(name, reinterpret_cast<void*>(routine), category, description, R,
                                   sizeof...(P) ? std::vector<uint8_t>{P...} : std::vector<uint8_t>{0}, object);
}

} // namespace expr
