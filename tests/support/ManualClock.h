#pragma once

#include "platform/LimitTimer.h"
#include "tests/support/ArrivalWait.h"

// A clock for the limits of waits that moves only when the test moves it: a stall or a deadline is passed exactly
// when the test says so, never because a loaded machine was slow to connect or to answer.
class ManualClock : public LimitClock
{
public:
    qint64 now() const override { return m_now; }
    // The timers on this clock that fall due fire before this returns.
    void advance(qint64 milliseconds)
    {
        m_now += milliseconds;
        emit moved();
    }

private:
    qint64 m_now = 0;
};
