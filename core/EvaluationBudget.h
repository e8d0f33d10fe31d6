#pragma once

#include <chrono>
#include <functional>

// The time a pass over users' expressions may take on the window's thread (the filter's expression condition,
// the analysis columns, the linkage search), measured by the clock and shared by every evaluation of the pass.
// The engine looks at it now and then while it runs and stops an evaluation once the pass's time is over, or
// once that evaluation alone has run longer than one may (it then marks the budget spent). Between two
// evaluations the pass calls next(), which lets the window's messages run now and then and tells it to stop
// when the time is spent: running out of time is a stop the user is told of, never a silent result.
class EvaluationBudget
{
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    // What a pass of the analysis tabs may take in all.
    static constexpr std::chrono::milliseconds PassTime{30000};
    // The window's messages run between evaluations at most this often.
    static constexpr std::chrono::milliseconds BreathInterval{50};
    // next() looks at the clock once in so many calls, and after every evaluation long enough for the engine
    // to have looked: most evaluations take well under a microsecond.
    static constexpr unsigned ClockStride = 16;

    // The steady clock as of its last tick, a few milliseconds at most behind: read in a tenth of the time of
    // a full reading, and the budgets count in tens of milliseconds at least.
    static Clock::time_point coarseNow();

    // A pass without an end of its own: only each evaluation is bounded. Reads no clock.
    EvaluationBudget() = default;
    // A pass that may take total from now; now: the clock, coarseNow unless given.
    explicit EvaluationBudget(std::chrono::milliseconds total, Now now = {});

    // What lets the window breathe (its messages run, a status shown): called from next(), at most every
    // BreathInterval, the first time at the first look.
    void setBreath(std::function<void()> breath) { m_breath = std::move(breath); }

    // Between two evaluations: false once the time is spent, and the pass stops before its next evaluation.
    bool next()
    {
        if (m_spent)
            return false;
        if (!m_looked && m_calls++ % ClockStride != 0)
            return true;
        return look();
    }
    // The time ran out: the pass's, or an evaluation's of its own.
    bool spent() const { return m_spent; }

    // The engine's side.
    Clock::time_point now() const { return m_now ? m_now() : coarseNow(); }
    Clock::time_point end() const { return m_end; }
    // An evaluation looked at the clock: next() looks again at once.
    void looked() { m_looked = true; }
    void markSpent() { m_spent = true; }

private:
    bool look();

    Now m_now;
    Clock::time_point m_end = Clock::time_point::max();
    std::function<void()> m_breath;
    Clock::time_point m_lastBreath{};
    bool m_breathed = false;
    unsigned m_calls = 0;
    bool m_looked = false;
    bool m_spent = false;
};
