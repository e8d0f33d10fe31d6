/*
 * Runs the filter's wait for its workers: it shows the busy text at once and then every
 * StatusInterval, pumps the window's events, and sleeps on the semaphore each ended() releases.
 * When the time limit passes, it stops the workers and joins them before the time-out warning
 * shows.
 */
#include "betting/filter/WorkerWait.h"

#include "betting/filter/filterTexts.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds StatusInterval{100};

} // namespace

int waitForWorkers(WorkerEnds& ends, std::chrono::milliseconds timeLimit, const WorkerWaitSteps& steps)
{
    const auto started = Clock::now();
    // Dating the last status one interval back makes the first pass show the busy text at once.
    auto lastStatus = started - StatusInterval;
    while (ends.running() > 0) {
        if (Clock::now() - lastStatus >= StatusInterval) {
            lastStatus = Clock::now();
            steps.showStatus(steps.busyText(ends.running()));
        }
        steps.processEvents();
        // Checked again after processEvents so that a run which has just ended or timed out does
        // not sleep another 10 ms.
        if (ends.running() == 0 || Clock::now() - started >= timeLimit)
            break;
        (void)ends.m_ended.try_acquire_for(std::chrono::milliseconds(10));
    }
    const int left = ends.running();
    if (left > 0) {
        ends.stop();
        steps.showStatus(FilterTexts::EndingTimedOut);
        steps.processEvents();
    }
    steps.joinWorkers(); // no worker outlives the run, nor marks while the warning is open
    if (left > 0)
        steps.showTimeOut(left);
    return left;
}
