#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

class EvaluationBudget;

// The memory one run holds at one time, counted while run limits are in force (RunLimits below):
// strings, arrays and the blocks lent to scripts count against the run in force when they are made or grow,
// until they are freed. A run that would pass its total is refused with "Memory limit exceeded" and stays
// failed; "String too long" and "Out of memory" stay the refusals of one value past the single-value limit.
namespace expr {

class Value;
struct RunLimits;

namespace detail {
extern constinit thread_local RunLimits* t_runLimits;
} // namespace detail

enum class HeldKind : uint8_t { String, Other };

// What a string, array or block is counted as: the run it counts against (0 for none) and its bytes. Freeing
// it takes the bytes off that run's total while the run lasts.
class HeldMemory
{
public:
    HeldMemory() = default;
    ~HeldMemory()
    {
        if (m_run)
            release();
    }
    HeldMemory(const HeldMemory&) = delete;
    HeldMemory& operator=(const HeldMemory&) = delete;

    // Counts the thing at its new size before it grows to it. Something counted for no run or an earlier one
    // counts whole against the run in force. Nothing is counted without limits.
    void resize(size_t bytes, HeldKind kind)
    {
        if (detail::t_runLimits)
            charge(bytes, kind);
    }

private:
    void charge(size_t bytes, HeldKind kind);
    void release() noexcept;

    uint32_t m_run = 0;
    uint32_t m_bytes = 0;
};

// A string of that many bytes about to be made by an operator: past the run's string limit the run is marked
// exceeded and "String too long" raised, as a longer operation result is refused (nothing without limits).
void CheckOperatorString(uint64_t bytes);

// A number no other run has, for RunLimitsScope; never 0.
uint32_t NewRunNumber();

// The memory a run under limits may hold at one time unless its limits say otherwise.
inline constexpr size_t DefaultHeldBytesLimit = size_t(64) * 1024 * 1024;

// Bounds of the runs on this thread while a scope holds them, for a host that runs users' texts on its
// interface thread: a loop or a growing string stops with an engine error. Once exceeded, every further
// operation fails again, so no EXCEPT block can keep the run going. What a run leaves in the cells of the
// object it ran is dropped when it ends (TEvalObj::Execute), so that an evaluation's memory goes with it.
struct RunLimits
{
    int64_t operationsLeft = 0;
    size_t maxStringBytes = 0;
    bool exceeded = false;
    // The words of the bound that was exceeded first (OperationLimitText …), for a host that says why a run
    // failed: what a later operation raises once the run is exceeded is not the cause.
    const char* exceededText = nullptr;
    // Strings, arrays and lent blocks held at one time, in bytes, with what a compile under these limits holds
    // while it lasts (CompileMeter), and what is held now.
    size_t maxHeldBytes = DefaultHeldBytesLimit;
    size_t heldBytes = 0;
    uint32_t run = 0; // set by the scope: what the memory is counted against
    // The clock bound, none while zero: the run looks at the clock every ClockStride operations (a compile
    // every ClockStride steps) and stops once it has run this long since the first look, the compile's or the
    // run's, or once the budget's pass is over; stopping on time marks the budget spent.
    std::chrono::steady_clock::duration time{};
    EvaluationBudget* budget = nullptr;
    std::chrono::steady_clock::time_point deadline{}; // set at the first look
};

class RunLimitsScope
{
public:
    explicit RunLimitsScope(RunLimits& limits);
    ~RunLimitsScope();
    RunLimitsScope(const RunLimitsScope&) = delete;
    RunLimitsScope& operator=(const RunLimitsScope&) = delete;

private:
    RunLimits* m_previous;
};

inline constexpr const char* OperationLimitText = "Operation limit exceeded";
inline constexpr const char* StringLimitText = "String too long";
inline constexpr const char* TimeLimitText = "Time limit exceeded";
inline constexpr const char* MemoryLimitText = "Memory limit exceeded";
// A look at the clock costs about as much as an operation: once in so many keeps it out of the run's time.
inline constexpr int64_t ClockStride = 16;

// Compiling a text under limits is bounded as running it is, so that a huge text cannot hold the thread or
// the memory before its first operation: what the compile holds (its copies of the source lines, statements,
// operations, cells and variables, and while it works its indexes of each expression's text) counts against
// the held-memory total of the limits in force, refused with "Memory limit exceeded", and the clock is looked
// at every ClockStride steps (statements, operations, parts of a text), stopping with "Time limit exceeded"
// from the same deadline as the run. The counts are estimates of the heap each part takes, added as the
// compile makes it (a short assignment such as "X := 1;" counts about 480 bytes, so that the default total
// admits some 140,000 of them); nothing is counted on the run's path. The bytes count only while the compile lasts: the
// compiled form belongs to its object, which later runs use, not to the run that compiled it. Nothing is
// counted without limits.
class CompileMeter
{
public:
    CompileMeter();
    ~CompileMeter() { release(m_bytes); }
    CompileMeter(const CompileMeter&) = delete;
    CompileMeter& operator=(const CompileMeter&) = delete;

    // One step of the compile, which holds that many bytes more from now on.
    void charge(size_t bytes)
    {
        if (m_limits)
            chargeLimited(bytes);
    }
    // Bytes charged before that the compile no longer holds.
    void release(size_t bytes) noexcept;

    // An estimate of the heap an allocation of that many bytes takes, with the allocator's own share.
    static constexpr size_t heapBytes(size_t bytes) { return bytes + 16; }

private:
    void chargeLimited(size_t bytes);

    RunLimits* m_limits;
    size_t m_bytes = 0;
    uint32_t m_steps = 0;
};

// Largest string, array or memory block a built-in function makes: the run's string limit while limits are
// in force, else this. Sizes a text or file only announces are checked against it before anything is made:
// Format's widths and precisions, and a picture's size and each of its frames.
inline constexpr size_t DefaultAllocationLimit = size_t(256) * 1024 * 1024;
size_t AllocationLimit();
// Refuse a size before allocating it: strings with "String too long", arrays and blocks with "Out of
// memory". Sizes come as 64-bit counts so that an overflowing product is refused too.
void CheckStringSize(uint64_t bytes);
void CheckBlockSize(uint64_t bytes);

// Marks the run exceeded, keeping the words of the first bound it ran out of.
inline void markExceeded(RunLimits& limits, const char* text)
{
    if (!limits.exceeded)
        limits.exceededText = text;
    limits.exceeded = true;
}

namespace detail {
void chargeRun(const Value* result);
// Looks at the clock for the limits in force: stops with "Time limit exceeded" once their time is over.
void lookAtClock(RunLimits& limits);
} // namespace detail

} // namespace expr
