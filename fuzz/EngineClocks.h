#pragma once

// The clocks the expression engine reads, made the same on every run for the fuzz targets that run it:
// libFuzzer learns from the values the code compares and picks its next inputs by them, so the date functions'
// "now" and a run's looks at the steady clock made such a target try other inputs on every run.
#include "core/EvaluationBudget.h"
#include "expr/value/DateTime.h"
#include "expr/value/RunMemory.h"
#include "fuzz/FuzzSupport.h"

#include <QDateTime>

#include <chrono>
#include <cstdint>
#include <ctime>

namespace fuzz {

// What Now, Date and Time give, and the year a date text without one, or with one or two digits, is read in.
inline QDateTime fixedNow()
{
    return QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53, 589));
}

inline void fixEngineDate()
{
    expr::SetHostClock(&fixedNow);
}

// FUZZ_SET_UP() with the fixed date.
#define FUZZ_SET_UP_FIXED_DATE()                                                                                  \
    extern "C" int LLVMFuzzerInitialize(int*, char***)                                                            \
    {                                                                                                             \
        fuzz::setUp();                                                                                            \
        fuzz::fixEngineDate();                                                                                    \
        return 0;                                                                                                 \
    }

// A budget for the evaluations of one input, on a clock that moves by Step at every look, so that a run ends on
// time after the same number of operations on every run, however busy the machine. Operations that are slow in
// themselves (a search through a half-megabyte string, thousands of times) no count bounds: the processor time
// of the thread tells them, looked at only every SlowLooks looks of a run, so that such a run stops at the same
// place on every run. Once those looks took more than SlowTime, or the input more than InputTime, the clock
// reads the budget's end, which stops the run and every later one at its next look, as when a pass's time is
// over.
class SteppedBudget
{
public:
    // A run ends on time after 5,000 looks (80,000 operations), half a second with the sanitizers for the
    // slowest functions on short values (ExecScript, about 90 µs a look).
    static constexpr std::chrono::microseconds Step{200};
    // Far from what 8 looks of such functions take (under 1 ms, with a few ms now and then from the allocator),
    // and from what 8 looks of the search through a half-megabyte string take (over a second).
    static constexpr int SlowLooks = 8;
    static constexpr int64_t SlowTime = 50'000'000; // ns
    // Only for runs between the two, under libFuzzer's time-out for an input.
    static constexpr int64_t InputTime = 15'000'000'000; // ns

    SteppedBudget() : m_budget(std::chrono::hours(24), [this] { return reading(); }) {}
    SteppedBudget(const SteppedBudget&) = delete;
    SteppedBudget& operator=(const SteppedBudget&) = delete;

    EvaluationBudget& budget() { return m_budget; }

private:
    using TimePoint = EvaluationBudget::Clock::time_point;

    // In nanoseconds. Left out of libFuzzer's view of comparisons, as is reading(): the processor time differs
    // from run to run, and only the readings given to the engine may steer it.
    __attribute__((no_sanitize("coverage"))) static int64_t processorTime()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }

    __attribute__((no_sanitize("coverage"))) TimePoint reading()
    {
        if (m_over)
            return m_budget.end();
        const int64_t now = processorTime();
        if (now - m_inputStart > InputTime)
            return over();
        if (const expr::RunLimits* run = expr::detail::t_runLimits) {
            // A run's first look is the one that sets its deadline.
            if (run->deadline == TimePoint{}) {
                m_runLooks = 0;
                m_lookedAt = now;
            } else if (++m_runLooks % SlowLooks == 0) {
                if (now - m_lookedAt > SlowTime)
                    return over();
                m_lookedAt = now;
            }
        }
        m_time += Step;
        return m_time;
    }

    __attribute__((no_sanitize("coverage"))) TimePoint over()
    {
        m_over = true;
        return m_budget.end();
    }

    // Before the budget, which reads the clock as it is made.
    TimePoint m_time{std::chrono::hours(1)};
    int64_t m_inputStart = processorTime();
    int64_t m_lookedAt = 0;
    int m_runLooks = 0;
    bool m_over = false;
    EvaluationBudget m_budget;
};

} // namespace fuzz
