#pragma once

#include "core/EvaluationBudget.h"

// A clock for time budgets that moves only as a test says: by step at every reading, and by hand.
class FakeClock
{
public:
    explicit FakeClock(std::chrono::milliseconds step = std::chrono::milliseconds(0)) : m_step(step) {}

    EvaluationBudget::Now now()
    {
        return [this] {
            const EvaluationBudget::Clock::time_point t = m_time;
            m_time += m_step;
            ++m_readings;
            return t;
        };
    }
    void advance(std::chrono::milliseconds by) { m_time += by; }
    int readings() const { return m_readings; }

private:
    std::chrono::milliseconds m_step;
    EvaluationBudget::Clock::time_point m_time{std::chrono::hours(1)};
    int m_readings = 0;
};
