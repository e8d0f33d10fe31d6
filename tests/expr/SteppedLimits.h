#pragma once

#include "core/EvaluationBudget.h"
#include "expr/value/RunMemory.h"
#include "tests/support/FakeClock.h"

#include <chrono>
#include <cstddef>

// Run limits of a million operations and 1 MiB strings, with a memory total and a clock bound of the test's own,
// on a clock that moves a millisecond at every look: a second is over after a thousand looks.
struct SteppedLimits
{
    FakeClock clock{std::chrono::milliseconds(1)};
    EvaluationBudget budget{std::chrono::milliseconds(30000), clock.now()};
    expr::RunLimits limits{1000000, 1024 * 1024, false};

    // seconds: the clock bound, none for 0.
    SteppedLimits(size_t heldBytes, int seconds)
    {
        limits.maxHeldBytes = heldBytes;
        limits.time = std::chrono::seconds(seconds);
        limits.budget = &budget;
    }
};
