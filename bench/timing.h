#pragma once

// Wall-clock steps of the widget benchmarks that time a step with its reference in the same iteration.
#include <QApplication>

#include <chrono>

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Handles every pending event, also those posted or timed at 0 ms while handling them (delayed layouts and
// repaints), so that a step's work is counted with the step and not with the next one.
inline void settle()
{
    QApplication::processEvents(QEventLoop::AllEvents, 1000);
}
