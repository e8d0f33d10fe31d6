#pragma once

#include "expr/BuiltinFunctions.h"
#include "expr/NativeBridge.h"

#include <string>
#include <string_view>
#include <vector>

// What the built-in function groups share: row makers, the argument write-back and the row tables of each
// group (one source file per group).
namespace expr::rows {

TFuncRegRow op(const char* name, TFuncCategory category, const char* description, OperationHandler handler,
               int paramCount, bool addIfAbsent = false);

// A native row; the routine's C++ type must be the one the bridge gives the codes.
template <uint8_t R, uint8_t... P>
TFuncRegRow native(const char* name, TFuncCategory category, const char* description,
                   native::RoutineOf<native::LeadNone, R, P...> routine)
{
    native::RegisterSignature<R, P...>();
    TFuncRegRow r;
    r.name = name;
    r.category = category;
    r.description = description;
    r.nativeRoutine = reinterpret_cast<void*>(routine);
    r.resultType = R;
    r.paramTypes = sizeof...(P) ? std::vector<uint8_t>{P...} : std::vector<uint8_t>{ntNone};
    return r;
}

// A native row whose routine gets the function table first (its memory blocks and files).
template <uint8_t R, uint8_t... P>
TFuncRegRow tableNative(const char* name, TFuncCategory category, const char* description,
                        native::RoutineOf<native::LeadObject, R, P...> routine)
{
    native::RegisterSignature<R, P...>();
    TFuncRegRow r;
    r.name = name;
    r.category = category;
    r.description = description;
    r.nativeRoutine = reinterpret_cast<void*>(routine);
    r.resultType = R;
    r.paramTypes = sizeof...(P) ? std::vector<uint8_t>{P...} : std::vector<uint8_t>{ntNone};
    r.tableObject = true;
    return r;
}

// A native row taking any number of arguments as one array.
template <uint8_t R>
TFuncRegRow variadic(const char* name, TFuncCategory category, const char* description,
                     typename native::Result<R>::Type (*routine)(const Value* arguments, int highest))
{
    TFuncRegRow r;
    r.name = name;
    r.category = category;
    r.description = description;
    r.nativeRoutine = reinterpret_cast<void*>(routine);
    r.resultType = R;
    r.paramTypes = {ntVarArgs};
    return r;
}

// The argument's value, through a reference.
inline const Value& argument(const TParserOperation& op, int index)
{
    return op.operands[size_t(index)]->deref();
}
// Writes into an argument's cell unless the cell is a literal: a constant keeps its value between runs.
void writeArgument(TParserOperation& op, int index, const Value& value);
// The message with "%s" replaced by the text.
std::string withText(const char* pattern, std::string_view text);

std::vector<TFuncRegRow> dateRows();
std::vector<TFuncRegRow> dataSetRows();
std::vector<TFuncRegRow> stringRows();
std::vector<TFuncRegRow> variantRows();
std::vector<TFuncRegRow> convertRows();
std::vector<TFuncRegRow> fileRows();
std::vector<TFuncRegRow> systemRows();

} // namespace expr::rows
