/*
 * Runs a streak analysis on worker threads sharing one StreakAnalysisRun. Each worker claims the
 * next group from the atomic NextGroup counter, analyses it against the shared draws and clears
 * its busy slot on exit, which busyCount and startedCount read for progress. StreakRunner starts
 * workers in the background and emits finished after the last one ends, unless a newer start or a
 * cancel came first; runStreakAnalysis does the same work while blocking the caller.
 */
#include "schemes/streak/TautoAnalysisThread.h"

#include <algorithm>

StreakAnalysisRun::StreakAnalysisRun(StreakDraws draws, std::vector<myNoStru> groups, int analysisKind,
                                     int condition, int targetCount)
    : Draws(std::move(draws)), Groups(std::move(groups)), AnalysisKind(analysisKind), Condition(condition),
      TargetCount(targetCount)
{
}

int StreakAnalysisRun::busyCount() const
{
    int busy = 0;
    for (const std::atomic<int>& slot : SlotBusy)
        busy += slot.load(std::memory_order_acquire);
    return busy;
}

int StreakAnalysisRun::startedCount() const
{
    // Each worker claims one index past the end before stopping, so NextGroup can exceed the group
    // count; the min keeps the figure in range.
    return std::min(NextGroup.load(std::memory_order_relaxed), groupCount());
}

TautoAnalysis::TautoAnalysis(StreakAnalysisRun& run, int slotIndex) : SlotIndex(slotIndex), m_run(run) {}

void TautoAnalysis::Execute()
{
    // Scratch space that analyseGroup reuses across this worker's groups.
    std::vector<std::uint8_t> counts;
    const int groups = m_run.groupCount();
    while (!m_run.Stop.load(std::memory_order_relaxed)) {
        GroupIndex = m_run.NextGroup.fetch_add(1, std::memory_order_relaxed);
        if (GroupIndex >= groups)
            break;
        myNoStru& group = m_run.Groups[std::size_t(GroupIndex)];
        analyseGroup(m_run.Draws, group, m_run.AnalysisKind, m_run.Condition, m_run.TargetCount, counts);
        MaxRun = group.MaxRun;
        CurrentRun = group.CurrentRun;
    }
    // Release pairs with the acquire in busyCount, so a zero seen there comes after this worker's
    // group writes.
    m_run.SlotBusy[std::size_t(SlotIndex)].store(0, std::memory_order_release);
}

namespace {

int workerCount(const StreakAnalysisRun& run, int workers)
{
    // Never more workers than groups or MaxStreakWorkers: asking for 8 workers with 3 groups gives
    // 3, and no groups gives 0.
    return std::clamp(std::min(workers, run.groupCount()), 0, MaxStreakWorkers);
}

} // namespace

StreakRunner::StreakRunner(QObject* parent) : QObject(parent), m_calls(new QueuedCalls(this)) {}

StreakRunner::~StreakRunner()
{
    cancel();
}

void StreakRunner::start(StreakAnalysisRun& run, int workers)
{
    cancel();
    m_run = &run;
    const int generation = ++m_generation;
    const int count = workerCount(run, workers);
    m_left.store(count);
    if (count == 0) {
        // With nothing to run, finished still arrives, queued rather than emitted during start.
        QMetaObject::invokeMethod(this, &StreakRunner::finished, Qt::QueuedConnection);
        return;
    }
    // Busy flags are raised before any thread starts, so busyCount never reads zero while work is
    // pending.
    for (int slot = 0; slot < count; ++slot)
        run.SlotBusy[std::size_t(slot)].store(1);
    for (int slot = 0; slot < count; ++slot) {
        m_threads.emplace_back([this, &run, slot, generation] {
            TautoAnalysis(run, slot).Execute();
            // Only the worker that takes m_left from 1 to 0 posts the finish.
            if (m_left.fetch_sub(1) != 1)
                return;
            // A run cancelled meanwhile has been joined already and reports nothing.
            m_calls->post([this, generation] {
                if (generation != m_generation || m_threads.empty())
                    return;
                join();
                emit finished();
            });
        });
    }
}

void StreakRunner::join()
{
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
}

void StreakRunner::cancel()
{
    if (m_run && !m_threads.empty())
        m_run->Stop.store(true);
    join();
}

void runStreakAnalysis(StreakAnalysisRun& run, int workers)
{
    const int count = workerCount(run, workers);
    // A single worker runs on the calling thread; a count of 0 starts no threads and leaves the
    // groups untouched.
    if (count == 1) {
        run.SlotBusy[0].store(1);
        TautoAnalysis(run, 0).Execute();
        return;
    }
    std::vector<std::thread> threads;
    for (int slot = 0; slot < count; ++slot)
        run.SlotBusy[std::size_t(slot)].store(1);
    for (int slot = 0; slot < count; ++slot)
        threads.emplace_back([&run, slot] { TautoAnalysis(run, slot).Execute(); });
    for (std::thread& t : threads)
        t.join();
}
