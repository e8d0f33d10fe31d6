/*
 * Passes each report on to the show callback only when due, timing by the injected clock when one
 * is given, else by its own timer started at construction.
 */
#include "platform/ProgressThrottle.h"

ProgressThrottle::ProgressThrottle(std::function<void(const QString&)> show, qint64 intervalMs,
                                   std::function<qint64()> now)
    : m_show(std::move(show)), m_intervalMs(intervalMs), m_now(std::move(now))
{
    m_timer.start();
}

qint64 ProgressThrottle::now() const
{
    return m_now ? m_now() : m_timer.elapsed();
}

bool ProgressThrottle::due() const
{
    // With the interval at 50, a text shown at 100 lets the next one through from 150 on.
    return !m_shownOnce || now() - m_lastShown >= m_intervalMs;
}

void ProgressThrottle::report(const QString& text)
{
    if (due())
        show(text);
}

void ProgressThrottle::show(const QString& text)
{
    m_shownOnce = true;
    m_lastShown = now();
    if (m_show)
        m_show(text);
}
