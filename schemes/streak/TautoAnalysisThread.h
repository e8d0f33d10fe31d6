#pragma once

#include "platform/QueuedCalls.h"
#include "schemes/streak/streakAnalysis.h"

#include <QObject>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

// At most this many streak workers run at once.
constexpr int MaxStreakWorkers = 10;

// One streak run: the draws taken when it started, the groups it fills (by index), the workers' slots and
// the stop flag. The groups are read only once every slot is free again.
struct StreakAnalysisRun
{
    StreakAnalysisRun(StreakDraws draws, std::vector<myNoStru> groups, int analysisKind, int condition,
                      int targetCount);

    const StreakDraws Draws;
    std::vector<myNoStru> Groups;
    const int AnalysisKind; // content mode 0..3
    const int Condition;    // 0..8
    const int TargetCount;  // the N of conditions 2..4
    std::array<std::atomic<int>, MaxStreakWorkers> SlotBusy{};
    std::atomic<int> NextGroup{0}; // the next group a free worker takes
    std::atomic<bool> Stop{false};

    int groupCount() const { return int(Groups.size()); }
    int busyCount() const;
    // Groups handed to a worker so far (at most the group count).
    int startedCount() const;
};

// A worker in its slot: it takes the next group of the run until none is left or the run stops, then frees
// its slot as its last act.
class TautoAnalysis
{
public:
    TautoAnalysis(StreakAnalysisRun& run, int SlotIndex);
    void Execute();

    const int SlotIndex;
    int GroupIndex = -1;
    int MaxRun = 0;
    int CurrentRun = 0;

private:
    StreakAnalysisRun& m_run;
};

// Runs the workers of a run on threads of their own and says once, on the thread it lives on, when all have
// ended. Destroying it stops the workers and waits for them.
class StreakRunner : public QObject
{
    Q_OBJECT
public:
    explicit StreakRunner(QObject* parent = nullptr);
    ~StreakRunner() override;

    // Starts min(workers, group count, MaxStreakWorkers) workers; finished() follows, also for no group.
    void start(StreakAnalysisRun& run, int workers = MaxStreakWorkers);
    bool running() const { return !m_threads.empty(); }
    // Stops the workers between groups and waits until every one has ended.
    void cancel();

signals:
    void finished();

private:
    void join();

    StreakAnalysisRun* m_run = nullptr;
    QueuedCalls* m_calls; // the last worker's report, run on the runner's thread
    std::vector<std::thread> m_threads;
    std::atomic<int> m_left{0};
    int m_generation = 0; // read and written on the runner's own thread only
};

// The whole run on the calling thread's time: starts the workers and returns when they have ended.
void runStreakAnalysis(StreakAnalysisRun& run, int workers = MaxStreakWorkers);
