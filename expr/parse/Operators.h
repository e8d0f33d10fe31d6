#pragma once

#include "expr/value/parstype.h"

// The handlers of the operation codes: operators (0 to 26), element read and store (35, 36) and the copy
// (37). Codes without a handler of their own get the one that does nothing.
namespace expr {

OperationHandler OperationHandlerFor(uint8_t code);

void OpNothing(TParserOperation& op);
void OpCopy(TParserOperation& op);
// A member call while no object functions are registered: the object must be a live handle; nothing runs.
void OpMemberWithoutObjectFunctions(TParserOperation& op);

} // namespace expr
