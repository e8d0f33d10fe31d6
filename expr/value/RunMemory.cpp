/*
 * Counts the memory a run holds and refuses growth past its limits. HeldMemory charges each
 * string, array or block against the run in `detail::t_runLimits`, and CompileMeter charges a
 * compile against the limits in force when it was made. Every refusal first marks the run
 * exceeded, then throws. NewRunNumber gives out the run numbers that tell a current charge from
 * one left by an earlier run.
 */
#include "expr/value/RunMemory.h"

#include "expr/value/EngineErrors.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace expr {

namespace {

// One value past the single-value limit.
[[noreturn]] void refuse(RunLimits& limits, HeldKind kind)
{
    if (kind == HeldKind::String) {
        markExceeded(limits, StringLimitText);
        throw EMathParserError(StringLimitText);
    }
    markExceeded(limits, msg::OutOfMemory);
    throw EOutOfMemory(msg::OutOfMemory);
}

// The total held past its limit, though each value may be small.
[[noreturn]] void refuseTotal(RunLimits& limits)
{
    markExceeded(limits, MemoryLimitText);
    throw EMathParserError(MemoryLimitText);
}

} // namespace

void HeldMemory::charge(size_t bytes, HeldKind kind)
{
    RunLimits& limits = *detail::t_runLimits;
    // A charge from another run counts as nothing, so the whole new size is charged to this run.
    const size_t counted = m_run == limits.run ? m_bytes : 0;
    if (bytes > counted) {
        // Clamped so an overfull total gives zero room instead of wrapping around.
        const size_t room = limits.maxHeldBytes - std::min(limits.heldBytes, limits.maxHeldBytes);
        const size_t more = bytes - counted;
        // Tested before the total, so an oversized single value gets the single-value refusal. It
        // also keeps the later `uint32_t` cast exact.
        if (bytes > std::numeric_limits<uint32_t>::max())
            refuse(limits, kind);
        if (more > room)
            refuseTotal(limits);
        limits.heldBytes += more;
    } else {
        // A shrink, e.g. from 100 to 40 bytes, gives back 60, never more than the total holds.
        limits.heldBytes -= std::min(counted - bytes, limits.heldBytes);
    }
    m_run = limits.run;
    m_bytes = uint32_t(bytes);
}

void HeldMemory::release() noexcept
{
    RunLimits* limits = detail::t_runLimits;
    if (limits && limits->run == m_run)
        limits->heldBytes -= std::min(size_t(m_bytes), limits->heldBytes);
}

void CheckOperatorString(uint64_t bytes)
{
    RunLimits* limits = detail::t_runLimits;
    if (limits && bytes > limits->maxStringBytes)
        refuse(*limits, HeldKind::String);
}

// The limits are taken once here, so the compile keeps charging them even if another scope is
// entered later.
CompileMeter::CompileMeter() : m_limits(detail::t_runLimits) {}

void CompileMeter::chargeLimited(size_t bytes)
{
    RunLimits& limits = *m_limits;
    const size_t room = limits.maxHeldBytes - std::min(limits.heldBytes, limits.maxHeldBytes);
    if (bytes > room)
        refuseTotal(limits);
    limits.heldBytes += bytes;
    m_bytes += bytes;
    // The mask works because ClockStride is a power of two: with 16, the clock is looked at on
    // steps 16, 32, 48 and so on.
    if ((++m_steps & (ClockStride - 1)) == 0 && limits.time.count() != 0)
        detail::lookAtClock(limits);
}

void CompileMeter::release(size_t bytes) noexcept
{
    if (!m_limits)
        return;
    // Never gives back more than this meter charged.
    bytes = std::min(bytes, m_bytes);
    m_bytes -= bytes;
    m_limits->heldBytes -= std::min(bytes, m_limits->heldBytes);
}

uint32_t NewRunNumber()
{
    // Numbers are handed to threads in blocks, so that starting a run touches nothing shared.
    static std::atomic<uint32_t> blocks{0};
    constexpr uint32_t BlockSize = 4096;
    thread_local uint32_t next = 0;
    thread_local uint32_t end = 0;
    if (next == end) {
        next = blocks.fetch_add(BlockSize, std::memory_order_relaxed);
        end = next + BlockSize;
    }
    const uint32_t number = next++;
    // The first block starts at 0, so the number 0 is skipped by taking the next one.
    return number != 0 ? number : NewRunNumber();
}

} // namespace expr
