/*
 * Reads the coarse monotonic clock where the platform offers one and falls back to Clock::now()
 * otherwise. The constructor fixes the pass's end from the chosen clock, and look() decides
 * whether the pass goes on, calling the breath at the first look and then at most once per
 * BreathInterval.
 */
#include "core/EvaluationBudget.h"

#include <ctime>

EvaluationBudget::Clock::time_point EvaluationBudget::coarseNow()
{
#ifdef CLOCK_MONOTONIC_COARSE
    // The steady clock counts CLOCK_MONOTONIC, whose last tick this reads.
    timespec t{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &t) == 0)
        return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(t.tv_sec) +
                                                                             std::chrono::nanoseconds(t.tv_nsec)));
#endif
    return Clock::now();
}

EvaluationBudget::EvaluationBudget(std::chrono::milliseconds total, Now now) : m_now(std::move(now))
{
    m_end = this->now() + total;
}

bool EvaluationBudget::look()
{
    // Clearing the flag sends next() back to counting its stride until an evaluation calls
    // looked() again.
    m_looked = false;
    const Clock::time_point t = now();
    if (t >= m_end) {
        m_spent = true;
        return false;
    }
    if (m_breath && (!m_breathed || t - m_lastBreath >= BreathInterval)) {
        m_breathed = true;
        m_lastBreath = t;
        m_breath();
    }
    return true;
}
