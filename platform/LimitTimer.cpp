/*
 * A single-shot timer that runs on a QTimer, or, once setClock gives a clock, on a due time
 * checked each time that clock signals moved.
 */
#include "platform/LimitTimer.h"

#include <chrono>

qint64 limitNow(const LimitClock* clock)
{
    if (clock)
        return clock->now();
    // Steady-clock milliseconds, the same unit as LimitClock::now.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

LimitTimer::LimitTimer(QObject* parent) : QObject(parent), m_timer(this)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &LimitTimer::timeout);
}

void LimitTimer::setClock(LimitClock* clock)
{
    // Stopping first keeps a wait started on the former clock or QTimer from firing later.
    stop();
    if (m_clock)
        disconnect(m_clock, nullptr, this, nullptr);
    m_clock = clock;
    if (clock)
        connect(clock, &LimitClock::moved, this, &LimitTimer::onMoved);
}

void LimitTimer::start(int milliseconds)
{
    if (m_clock)
        m_due = m_clock->now() + milliseconds;
    else
        m_timer.start(milliseconds);
}

void LimitTimer::stop()
{
    m_timer.stop();
    m_due = -1;
}

bool LimitTimer::isActive() const
{
    return m_clock ? m_due >= 0 : m_timer.isActive();
}

void LimitTimer::onMoved()
{
    // For example, start(100) at 500 makes the timer due at 600. A move to 600 fires it once, and
    // setting -1 keeps later moves from firing it again.
    if (m_due < 0 || m_clock->now() < m_due)
        return;
    m_due = -1;
    emit timeout();
}
