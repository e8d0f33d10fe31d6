#pragma once

// Wall-clock and processor-time steps of the widget benchmarks that time a step with its reference in the same
// iteration.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include <time.h>

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The processor seconds a clock of clock_gettime has counted (the process's, a thread's).
inline double cpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The processor seconds of the whole process, all its threads.
inline double processSeconds()
{
    return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

// The share of a core, in percent, that the process used while its event loop ran for the given time with nothing
// to do but what the window does on its own (a cursor's blink).
inline double idleProcessorPercent(int milliseconds = 2000)
{
    const double before = processSeconds();
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return 100.0 * (processSeconds() - before) / (milliseconds / 1000.0);
}

// Handles every pending event, also those posted or timed at 0 ms while handling them (delayed layouts and
// repaints), so that a step's work is counted with the step and not with the next one.
inline void settle()
{
    QApplication::processEvents(QEventLoop::AllEvents, 1000);
}

// The longest the window's thread goes without handling its events, sampled by a 10 ms timer.
class StallWatch
{
public:
    StallWatch()
    {
        QObject::connect(&m_beat, &QTimer::timeout, [this] { beat(); });
        m_beat.start(10);
    }
    void restart()
    {
        m_last = Clock::now();
        m_longest = {};
    }
    // The longest stall since restart(), up to now.
    Clock::duration longest()
    {
        beat();
        return m_longest;
    }

private:
    void beat()
    {
        const Clock::time_point now = Clock::now();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_beat;
    Clock::time_point m_last = Clock::now();
    Clock::duration m_longest{};
};
