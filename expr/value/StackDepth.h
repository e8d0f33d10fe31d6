#pragma once

// How much of this thread's stack is left. The engine's nesting limits keep ordinary texts far from the end of
// the stack; a text that nests runs, scripts and expressions inside one another can still come near it, so the
// compilers and the run stop with "Stack overflow" before it is reached.
namespace expr {

// True when less than a safe reserve of the stack is left (false where the stack cannot be told).
bool StackNearlyFull();

} // namespace expr
