#pragma once

#include "expr/run/BuiltinFunctions.h"
#include "expr/run/NativeBridge.h"

#include <string>
#include <string_view>
#include <vector>

// What the built-in function groups share: row makers, the argument write-back and the row tables of each
// group (one source file per group).
namespace expr::rows {

TFuncRegRow op(const char* name, TFuncCategory category, const char* description, OperationHandler handler,
               int paramCount, bool addIfAbsent = false);

// A native row from its routine and codes.
TFuncRegRow nativeRow(const char* name, TFuncCategory category, const char* description, void* routine,
                      uint8_t resultType, std::vector<uint8_t> paramTypes, bool tableObject);

// A native row; the routine's C++ type must be the one the bridge gives the codes.
template <uint8_t R, uint8_t... P>
TFuncRegRow native(const char* name, TFuncCategory category, const char* description,
                   native::RoutineOf<native::LeadNone, R, P...> routine)
{
    native::RegisterSignature<R, P...>();
    return nativeRow(name, category, description, reinterpret_cast<void*>(routine), R, {P...}, false);
}

// A native row whose routine gets the function table first (its memory blocks and files).
template <uint8_t R, uint8_t... P>
TFuncRegRow tableNative(const char* name, TFuncCategory category, const char* description,
                        native::RoutineOf<native::LeadObject, R, P...> routine)
{
    native::RegisterSignature<R, P...>();
    return nativeRow(name, category, description, reinterpret_cast<void*>(routine), R, {P...}, true);
}

// A native row taking any number of arguments as one array.
template <uint8_t R>
TFuncRegRow variadic(const char* name, TFuncCategory category, const char* description,
                     typename native::Result<R>::Type (*routine)(const Value* arguments, int highest))
{
    return nativeRow(name, category, description, reinterpret_cast<void*>(routine), R, {ntVarArgs}, false);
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
