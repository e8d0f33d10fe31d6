#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

// The time that limits a wait (a stall, a deadline, a time limit) is read from. The program gives none and runs
// on the event loop's timers; a test gives one that it moves by hand, so that a limit is passed exactly when the
// test says so, and never because a loaded machine was slow to connect or to answer.
class LimitClock : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Milliseconds since a fixed moment.
    virtual qint64 now() const = 0;

signals:
    // The time has moved on: the timers on this clock that are due fire.
    void moved();
};

// Milliseconds on the clock, or on the steady clock without one.
qint64 limitNow(const LimitClock* clock);

// A single-shot timer for a limit: on the event loop's timers, or on a clock when one is given.
class LimitTimer : public QObject
{
    Q_OBJECT
public:
    explicit LimitTimer(QObject* parent = nullptr);

    // Stops the timer; it runs on this clock from its next start, on the event loop's timers for nullptr.
    void setClock(LimitClock* clock);
    // Starts or restarts the timer: timeout() once this many milliseconds from now.
    void start(int milliseconds);
    void stop();
    bool isActive() const;

signals:
    void timeout();

private:
    void onMoved();

    QTimer m_timer;
    QPointer<LimitClock> m_clock;
    qint64 m_due = -1; // on m_clock; -1 while stopped
};
