#pragma once

#include <QDeadlineTimer>
#include <QThread>

#include <atomic>

// A QThread whose end the caller can rely on in a way a thread checker sees as well. QThread::wait orders
// everything the thread did before the caller goes on, but inside the uninstrumented Qt library, where the
// checker cannot see it: run() calls markEnded() as its last act (after its last signal), join() waits and then
// acquires what markEnded released.
class JoinableThread : public QThread
{
public:
    using QThread::QThread;

    // wait(), after which the thread's writes may be read and the object deleted.
    bool join(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever))
    {
        const bool ended = wait(deadline);
        m_ended.load(std::memory_order_acquire);
        return ended;
    }

protected:
    void markEnded() { m_ended.store(true, std::memory_order_release); }

private:
    std::atomic<bool> m_ended{false};
};
