#include "stats/smart/TautoSelectThread.h"

#include <algorithm>

namespace {

// Scores the indexes of the range in ascending order, looking at the stop flag before each.
template <typename Scorer, typename Rec>
void scoreRange(SmartSelectionRun& run, SmartColour colour, int first, int last, std::vector<Rec>& out,
                std::vector<char>& scored)
{
    if (last < first)
        std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, int(out.size()) - 1);
    if (first > last)
        return;
    Scorer scorer(run.history(), first);
    for (int a = first; a <= last; ++a) {
        if (run.stopRequested())
            return;
        if (run.beforeIndex) {
            run.beforeIndex(run, colour, a);
            if (run.stopRequested())
                return;
        }
        scorer.ScoreDraw(a, out[std::size_t(a)]);
        scored[std::size_t(a)] = 1;
    }
}

// A worker needs a few kilobytes of stack. The default of several megabytes made the eight threads of a
// back-test overflow the C library's cache of stacks, so every run mapped and unmapped them anew.
constexpr uint WorkerStackSize = 1024 * 1024;

} // namespace

SmartSelectionRun::SmartSelectionRun(std::shared_ptr<const DrawHistoryData> history, int size)
    : results(size), m_history(std::move(history))
{
    Q_ASSERT(m_history);
}

void SmartSelectionRun::requestStop()
{
    m_stop.store(true, std::memory_order_release);
    m_stop.notify_all();
}

TautoSelectRed::TautoSelectRed(std::shared_ptr<SmartSelectionRun> run, int FirstDraw, int LastDraw,
                               QObject* parent)
    : JoinableThread(parent), FirstDraw(FirstDraw), LastDraw(LastDraw), m_run(std::move(run))
{
    setStackSize(WorkerStackSize);
}

void TautoSelectRed::run()
{
    scoreRange<RedRangeScorer>(*m_run, SmartColour::Red, FirstDraw, LastDraw, m_run->results.RedResults,
                               m_run->results.RedScored);
    m_run->workerEnded();
    emit SelectDone();
    markEnded();
}

TautoSelectBlue::TautoSelectBlue(std::shared_ptr<SmartSelectionRun> run, int FirstDraw, int LastDraw,
                                 QObject* parent)
    : JoinableThread(parent), FirstDraw(FirstDraw), LastDraw(LastDraw), m_run(std::move(run))
{
    setStackSize(WorkerStackSize);
}

void TautoSelectBlue::run()
{
    scoreRange<BlueRangeScorer>(*m_run, SmartColour::Blue, FirstDraw, LastDraw, m_run->results.BlueResults,
                                m_run->results.BlueScored);
    m_run->workerEnded();
    emit SelectDone();
    markEnded();
}
