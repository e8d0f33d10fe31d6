#pragma once

#include "core/DrawHistory.h"
#include "stats/smart/smartScoring.h"

#include "platform/JoinableThread.h"

#include <atomic>
#include <functional>
#include <memory>

enum class SmartColour { Red, Blue };

// What one selection run or back-test shares with its workers: the history it started with, the result
// arrays and the stop flag. The window and every worker hold it, so the arrays live until the last worker
// has ended, whatever the window does meanwhile.
class SmartSelectionRun
{
public:
    // size: the number of result elements (draw indexes 0 … size-1).
    SmartSelectionRun(std::shared_ptr<const DrawHistoryData> history, int size);

    const DrawHistoryData& history() const { return *m_history; }
    std::shared_ptr<const DrawHistoryData> historySnapshot() const { return m_history; }

    // Written by the workers, each only its own colour and indexes; read only once they have been joined.
    SmartResults results;

    // Workers look at the flag between indexes and end early once it is set.
    void requestStop();
    bool stopRequested() const { return m_stop.load(std::memory_order_acquire); }
    // Blocks the calling worker until requestStop (tests hold a worker back with it).
    void waitForStop() const { m_stop.wait(false, std::memory_order_acquire); }

    // Each worker's last act; after joining the workers, endedWorkers() makes their writes visible.
    void workerEnded() { m_ended.fetch_add(1, std::memory_order_release); }
    int endedWorkers() const { return m_ended.load(std::memory_order_acquire); }

    // Run by every worker before each index when set; tests hold workers back with it.
    std::function<void(const SmartSelectionRun& run, SmartColour colour, int index)> beforeIndex;

private:
    std::shared_ptr<const DrawHistoryData> m_history;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_ended{0};
};

// Ranks the reds of the draw indexes FirstDraw … LastDraw (exchanged when LastDraw < FirstDraw) into the
// run's RedResults, in ascending order, and reports once through SelectDone when it ends. Indexes outside the
// result arrays are left alone.
class TautoSelectRed : public JoinableThread
{
    Q_OBJECT
public:
    TautoSelectRed(std::shared_ptr<SmartSelectionRun> run, int FirstDraw, int LastDraw, QObject* parent = nullptr);

    const int FirstDraw;
    const int LastDraw;

signals:
    // Sent from the worker thread as its last act: a receiver on the user-interface thread gets it queued.
    void SelectDone();

protected:
    void run() override;

private:
    std::shared_ptr<SmartSelectionRun> m_run;
};

// The same for the blues and the run's BlueResults.
class TautoSelectBlue : public JoinableThread
{
    Q_OBJECT
public:
    TautoSelectBlue(std::shared_ptr<SmartSelectionRun> run, int FirstDraw, int LastDraw, QObject* parent = nullptr);

    const int FirstDraw;
    const int LastDraw;

signals:
    void SelectDone();

protected:
    void run() override;

private:
    std::shared_ptr<SmartSelectionRun> m_run;
};
