#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <semaphore>

struct WorkerWaitSteps;

// The ends of a run's workers, counted as they come, and the flag that asks them to stop between bets.
class WorkerEnds
{
public:
    explicit WorkerEnds(int workers) : m_running(workers) {}
    WorkerEnds(const WorkerEnds&) = delete;
    WorkerEnds& operator=(const WorkerEnds&) = delete;

    // A worker's last act, on its own thread.
    void ended()
    {
        m_running.fetch_sub(1);
        m_ended.release();
    }
    // What the workers look at between bets; it also wakes a wait() on it.
    const std::atomic<bool>* stopFlag() const { return &m_stop; }
    int running() const { return m_running.load(); }

private:
    friend int waitForWorkers(WorkerEnds& ends, std::chrono::milliseconds timeLimit, const WorkerWaitSteps& steps);
    void stop()
    {
        m_stop.store(true);
        m_stop.notify_all();
    }

    std::atomic<int> m_running;
    std::atomic<bool> m_stop{false};
    // The standard library's waits, not Qt's: the thread checker sees what they order (the marks).
    std::counting_semaphore<> m_ended{0};
};

// What a run shows and does while it waits for its workers; all on the thread that runs it.
struct WorkerWaitSteps
{
    std::function<void(const QString& text)> showStatus;
    std::function<QString(int running)> busyText;
    std::function<void()> processEvents;
    std::function<void()> joinWorkers; // every worker, ended or not
    std::function<void(int left)> showTimeOut;
};

// The wait of the filter runs: the busy text (at once, then every 100 ms) and the window's messages while the
// workers mark, at most for the time limit. When workers still run then, they are asked to stop, the status
// shows FilterTexts::EndingTimedOut, and only once every worker has been joined does the time-out warning
// show: the bets marked do not depend on how long the warning stays open. Every worker is joined before this
// returns. The result: the workers that had not ended in time.
int waitForWorkers(WorkerEnds& ends, std::chrono::milliseconds timeLimit, const WorkerWaitSteps& steps);
