#pragma once

#include <cstddef>
#include <cstdint>

// The memory one run holds at one time, counted while run limits are in force (RunLimits in expr/EvalObj.h):
// strings, arrays and the blocks lent to scripts count against the run in force when they are made or grow,
// until they are freed. A run that would pass its total is refused with the errors of the single-value limits,
// "String too long" for strings and "Out of memory" for the rest, and stays failed.
namespace expr {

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

} // namespace expr
