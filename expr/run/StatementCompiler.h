#pragma once

#include "expr/run/ExprCompiler.h"

#include <string>
#include <vector>

// The statement compiler: a script's lines into a list of statements whose expressions are operation chains.
namespace expr {

// Deepest nesting of statements (IF, FOR, WHILE, REPEAT, TRY inside one another); deeper raises "Stack
// overflow" at compile time.
inline constexpr int MaxStatementDepth = 256;

// Compiles the lines into the list. The context names everything the compile reaches (variables, functions,
// cells); its scanner is set here. A text without any statement keyword, ":=" or ";" is one bare expression
// that writes RESULT (found among the local variables). Engine errors get the scanner's line + 1 and token
// column + 1.
void CompileSource(const std::vector<std::string>& lines, TCompileContext& context, TStatementList& statements);

// The routine that runs a statement of that kind.
StatementHandler StatementHandlerFor(uint8_t kind);

// Runs each statement of the list in order.
void RunStatements(const TStatementList& list);

// The exception being handled by the innermost running EXCEPT block, as an object handle (0 when none), and
// raising it again from its handle.
uint32_t CurrentExceptionHandle();
[[noreturn]] void RaiseExceptionHandle(const Value& handle);

} // namespace expr
