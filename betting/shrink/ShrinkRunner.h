#pragma once

#include "betting/cast/casting.h"
#include "betting/shrink/wheelShrink.h"
#include "platform/QueuedCalls.h"

#include <QObject>

#include <optional>
#include <thread>

// Runs a shrink off the user-interface thread on a snapshot taken when it starts: the list shrink of
// PM_SS4Click / PM_SS5Click or the cast of types 2 and 3. One run at a time; the window disables every command
// that changes the list while isRunning() and applies the result when the finished signal arrives (on the
// thread the runner lives in).
class ShrinkRunner : public QObject
{
    Q_OBJECT
public:
    explicit ShrinkRunner(QObject* parent = nullptr);
    ~ShrinkRunner() override;

    bool isRunning() const { return m_running; }
    // False, starting nothing, while a run is going. threads as for shrinkKeepFlags: one pass on one thread
    // handles the largest list well within a second, so more are only worth it on an idle machine.
    bool startListShrink(const BetList& snapshot, int M, int threads = 1);
    bool startCastShrink(const CastPicks& picks, int M, int threads = 1);
    // Blocks until the run in progress has ended (its signal is still delivered by the event loop).
    void wait();

signals:
    void runningChanged(bool running);
    void listShrinkFinished(const ListShrink& shrink);
    void castShrinkFinished(const CastOutcome& outcome);
    // A status text of the cast shrink while it works (at most one each 50 ms).
    void progress(const QString& text);
    // The run ended without a result (the memory for it could not be had); the list stays as it was.
    void failed();

private:
    bool start(std::function<void()> work);
    void onWorkEnded();

    QueuedCalls* m_calls; // the progress texts, run on the runner's thread
    std::thread m_thread;
    bool m_running = false;
    std::optional<ListShrink> m_listResult;
    std::optional<CastOutcome> m_castResult;
    bool m_failed = false; // written by the worker, read after it has finished
};
