#pragma once

#include "expr/classes/ClassRegistry.h"
#include "expr/run/NativeBridge.h"

#include <string>
#include <vector>

// Rows of the class binding table. The typed makers tie each routine's C++ type to its codes (a mismatch does
// not compile) and register the bridge's adapter of that signature once, when the table is built.
namespace expr::bind {

struct Member
{
    enum Kind : uint8_t { Constructor, Method, Property, Handler } kind;
    const char* name;
    std::vector<uint8_t> params; // parameter codes; for a property its index codes
    uint8_t result;              // result code; for a property its code
    bool readOnly;
    void* routine; // constructor, method or getter
    void* setter;
    InstanceHandler handler;
    int handlerCount;
    bool takesClass = false;
};

struct Class
{
    const char* name;
    const char* parent;
    const NativeClass* native;
    std::vector<Member> members;
};

template <uint8_t... P> std::vector<uint8_t> codes()
{
    return sizeof...(P) ? std::vector<uint8_t>{P...} : std::vector<uint8_t>{0};
}

template <uint8_t... P>
Member Ctor(const char* name, native::RoutineOf<native::LeadClassCreate, 6, P...> routine)
{
    native::RegisterSignature<6, P...>();
    return {Member::Constructor, name, codes<P...>(), 6, false, reinterpret_cast<void*>(routine), nullptr, nullptr, 0};
}

template <uint8_t R, uint8_t... P>
Member Method(const char* name, native::RoutineOf<native::LeadInstance, R, P...> routine)
{
    native::RegisterSignature<R, P...>();
    return {Member::Method, name, codes<P...>(), R, false, reinterpret_cast<void*>(routine), nullptr, nullptr, 0};
}

template <uint8_t C, uint8_t... I>
Member Prop(const char* name, native::RoutineOf<native::LeadInstance, C, I...> getter,
            native::RoutineOf<native::LeadInstance, 0, I..., C> setter)
{
    native::RegisterSignature<C, I...>();
    native::RegisterSignature<0, I..., C>();
    return {Member::Property,
            name,
            codes<I...>(),
            C,
            false,
            reinterpret_cast<void*>(getter),
            reinterpret_cast<void*>(setter),
            nullptr,
            0};
}

template <uint8_t C, uint8_t... I>
Member ReadOnly(const char* name, native::RoutineOf<native::LeadInstance, C, I...> getter)
{
    native::RegisterSignature<C, I...>();
    return {Member::Property, name, codes<I...>(), C, true, reinterpret_cast<void*>(getter), nullptr, nullptr, 0};
}

// A method that answers on a class reference as well; its routine gets an object or a class (ClassOfInstance).
template <uint8_t R, uint8_t... P>
Member ClassMethod(const char* name, native::RoutineOf<native::LeadInstance, R, P...> routine)
{
    Member member = Method<R, P...>(name, routine);
    member.takesClass = true;
    return member;
}

// A method taking all its arguments as one list of values (code 10).
template <uint8_t R> Member VarArgs(const char* name, typename native::Result<R>::Type (*routine)(void*, const Value*, int))
{
    return {Member::Method, name, {10}, R, false, reinterpret_cast<void*>(routine), nullptr, nullptr, 0};
}

inline Member Handler(const char* name, InstanceHandler handler, int count)
{
    return {Member::Handler, name, {}, 0, false, nullptr, nullptr, handler, count};
}

// Registers a class and its members.
void RegisterMember(TEPCustomRegClasses& registry, const char* className, const Member& member);
void Register(TEPCustomRegClasses& registry, const Class& klass);

// Members this platform cannot serve: registered, raising name + " is not available on this platform".
[[noreturn]] void NotAvailable(const char* name);

} // namespace expr::bind
