#pragma once

#include "expr/run/ExprCompiler.h"

#include <string>
#include <vector>

// The statement compiler: a script's lines into a list of statements whose expressions are operation chains.
namespace expr {

// Deepest nesting of statements (IF, FOR, WHILE, REPEAT, TRY inside one another). It keeps the compile's, the
// run's and the freeing's recursion on the stack; a deeper text fails to compile with "Statements nested deeper
// than 256:", a line break and the statement up to the token where it passed the limit, and one that reaches
// the end of a small stack first with "Stack overflow".
inline constexpr int MaxStatementDepth = 256;

// Compiles the lines into the list. The context names everything the compile reaches (variables, functions,
// cells); its scanner is set here. A text without any statement keyword, ":=" or ";" is one bare expression
// that writes RESULT (found among the local variables). Engine errors get the scanner's line + 1 and token
// column + 1. Under run limits the compile counts against their memory total and clock (CompileMeter): a huge
// text fails with "Memory limit exceeded" or "Time limit exceeded" as a run would.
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
