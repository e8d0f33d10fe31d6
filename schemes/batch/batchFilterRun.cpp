/*
 * Drives the two batch runs for a host that keeps its event loop turning. The filter run starts
 * TComAreaFilter workers over slices of the list, each writing its bets' marks into one shared
 * vector, waits under the time limit, then splits the bets by mark on a side thread through
 * runAside. The check run computes a hit rate per condition on the calling thread, then runs one
 * counting worker over all draws and tallies the marks by the settings' mode. Both runs read only
 * the BatchRunSettings taken at their start.
 */
#include "schemes/batch/batchFilterRun.h"

#include "betting/filter/WorkerWait.h"
#include "betting/filter/batchFilterFile.h"
#include "betting/filter/filterTexts.h"
#include "core/DrawHistory.h"
#include "platform/IntegerText.h"
#include "platform/QuotedValue.h"
#include "schemes/batch/TComAreaFilterThread.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>

namespace {

struct WaitResult
{
    int left = 0; // workers that had not ended when the wait ended
};

// Starts one worker per slice [first, last) and waits for their ends under the time limit; at a time-out the
// workers are stopped and joined before the warning, so no mark changes after it returns.
template <typename Busy, typename TimeOut>
WaitResult runWorkers(const std::vector<std::pair<qint64, qint64>>& slices, const BatchChecks& checks,
                      const BatchMarking& marking, const Bet* bets, std::uint16_t* marks, BatchRunHost& host,
                      const BatchRunOptions& options, Busy busyText, TimeOut timeOut)
{
    // Sized to the slice count, so the wait knows how many ends to expect.
    WorkerEnds ends(int(slices.size()));
    std::vector<std::unique_ptr<TComAreaFilter>> workers;
    for (const auto& [first, last] : slices) {
        // Slices are half-open and the worker's bounds inclusive, so [first, last) becomes
        // first..last - 1.
        auto w = std::make_unique<TComAreaFilter>(first, last - 1, checks, marking, bets, marks, ends.stopFlag());
        // A direct connection runs the lambda on the worker's thread when it emits FilterDone, so
        // the end is counted without waiting for this thread's event loop.
        QObject::connect(w.get(), &TComAreaFilter::FilterDone, w.get(), [&ends] { ends.ended(); },
                         Qt::DirectConnection);
        if (options.workerMade)
            options.workerMade(*w);
        workers.push_back(std::move(w));
    }
    for (auto& w : workers)
        w->start();
    const int left = waitForWorkers(ends, options.timeLimit,
                                    {[&host](const QString& text) { host.showStatus(text); }, busyText,
                                     [&host] { host.processEvents(); },
                                     [&workers] {
                                         for (auto& w : workers)
                                             w->join();
                                     },
                                     timeOut});
    return WaitResult{left};
}

// Runs work on a thread of its own while the host's events go on, and returns when it has ended: the
// rebuild of a list of millions of bets takes longer than the window may stand still.
void runAside(BatchRunHost& host, const std::function<void()>& work)
{
    std::mutex mutex;
    std::condition_variable endedChanged;
    bool ended = false;
    // Captures the locals by reference; they stay alive because worker.join() comes before the
    // function returns.
    std::thread worker([&] {
        work();
        {
            const std::lock_guard lock(mutex);
            ended = true;
        }
        endedChanged.notify_one();
    });
    // A semaphore's timed wait sleeps in growing steps and may oversleep by tens of milliseconds; a condition
    // variable wakes when told.
    while (true) {
        // Events run at least once before every wait, also when the work ends at once.
        host.processEvents();
        std::unique_lock lock(mutex);
        if (endedChanged.wait_for(lock, std::chrono::milliseconds(10), [&] { return ended; }))
            break;
    }
    worker.join();
}

} // namespace

QString BatchFilterOutcome::doneText() const
{
    // Arguments in order: kept, twice kept, kept, before; kept 100 of 250 gives 100, 200, 100,
    // 250.
    return FilterTexts::FilterDone.arg(kept).arg(2 * kept).arg(kept).arg(before);
}

QString batchToleranceRefusal(const BatchRunSettings& settings, bool checkRun)
{
    if (!settings.tolerant)
        return {};
    const auto refusal = [checkRun](const QString& field, const QString& value) {
        // Depending on integerOutOfRange, the field gets the out-of-range text or the
        // not-an-integer text, each in its filter-run or check-run form.
        if (integerOutOfRange(value.trimmed()))
            return (checkRun ? BatchTexts::CheckOutOfRange : FilterTexts::OutOfRange).arg(field, quotedValue(value));
        return (checkRun ? BatchTexts::CheckNotAnInteger : FilterTexts::NotAnInteger).arg(field, quotedValue(value));
    };
    // Only tests that each bound parses; the limits themselves are taken by toleranceLimits once
    // the run starts.
    int bound = 0;
    if (!parseInteger(settings.toleranceMin.trimmed(), bound))
        return refusal(BatchFilterFields::ToleranceMin, settings.toleranceMin);
    if (!parseInteger(settings.toleranceMax.trimmed(), bound))
        return refusal(BatchFilterFields::ToleranceMax, settings.toleranceMax);
    return {};
}

BatchFilterOutcome runBatchFilter(const BetList& betList, const BatchRunSettings& settings, BatchRunHost& host,
                                  const BatchRunOptions& options)
{
    BatchFilterOutcome outcome;
    const qint64 m = betList.count();
    outcome.before = m;
    if (m == 0 || settings.conditions.empty())
        return outcome;

    const auto [lo, hi] = settings.tolerant ? toleranceLimits(settings.toleranceMin, settings.toleranceMax)
                                            : std::pair<int, int>{0, 0};
    const BatchMarking marking{settings.tolerant, batchMarkCap(hi)};
    const BatchChecks checks(settings.conditions);
    const BetList source = betList; // shares the store: it stays as it is while the workers read it
    const Bet* bets = source.begin();
    // After a time-out, bets no worker reached keep this mark: 2 keeps them in strict mode, and 0
    // keeps them in tolerant mode only when lo <= 0.
    std::vector<std::uint16_t> marks = batchStartMarks(m, marking);

    host.showStatus(FilterTexts::Filtering);
    const WaitResult wait = runWorkers(
        filterSlices(m, filterWorkerCount(m)), checks, marking, bets, marks.data(), host, options,
        [](int n) { return FilterTexts::WorkersBusy.arg(n); },
        [&](int left) { host.showTimeOut(QString::number(left) + FilterTexts::TimedOutSuffix); });
    outcome.timedOut = wait.left > 0;

    host.showStatus(FilterTexts::Regenerating);
    // Lets the Regenerating status show before the split starts.
    host.processEvents();
    BatchSplit split;
    runAside(host, [&, lo = lo, hi = hi] {
        // splitByMarks frees marks on the way, so marks is empty once this returns.
        split = splitByMarks(bets, marks, marking, lo, hi, filterWorkerCount(m));
    });
    // The size is read before split.kept is moved into the BetList.
    const qint64 keptCount = qint64(split.kept.size());
    outcome.kept = keptCount;
    outcome.keptBets = BetList(std::move(split.kept));
    outcome.removed = BetList(std::move(split.removed));
    host.showStatus(FilterTexts::KeptBets.arg(keptCount));
    return outcome;
}

std::vector<Bet> drawsAsBets(const DrawHistoryData& history)
{
    std::vector<Bet> draws;
    draws.reserve(history.DrawHistory.size());
    for (const DrawRecord& d : history.DrawHistory) {
        Bet bet;
        // Entries 1..6 of a record become the reds and entry 7 the blue; entry 0 is not read.
        for (int i = 0; i < 6; ++i)
            bet.reds[std::size_t(i)] = std::uint8_t(d[std::size_t(i + 1)]);
        bet.blue = std::uint8_t(d[7]);
        draws.push_back(bet);
    }
    return draws;
}

QString BatchCheckOutcome::message() const
{
    return BatchTexts::CheckResult.arg(total.hits).arg(total.misses);
}

BatchCheckOutcome runBatchCheck(const std::vector<Bet>& draws, const BatchRunSettings& settings, BatchRunHost& host,
                                const BatchRunOptions& options)
{
    BatchCheckOutcome outcome;
    host.showStatus(BatchTexts::Checking);
    host.processEvents();
    // Rates are made before the empty check, so with no draws every condition still gets a rate,
    // "?" since hits + misses is 0.
    for (const BatchHits& h : batchConditionHits(settings.conditions, draws))
        outcome.hitRates.push_back(batchHitRateText(h.hits, h.misses));
    if (draws.empty() || settings.conditions.empty())
        return outcome;
    outcome.ran = true;

    const auto [lo, hi] = settings.tolerant ? toleranceLimits(settings.toleranceMin, settings.toleranceMax)
                                            : std::pair<int, int>{0, 0};
    // In strict settings hi is 0 and the cap 1, so a mark is 0 with no failed condition and 1 with
    // any; batchCheckCount then counts mark 0 as a hit.
    const BatchMarking marking{true, batchMarkCap(hi)}; // the worker always counts failures
    const BatchChecks checks(settings.conditions);
    // Starts at 0, the tolerant start mark, to match the marking above.
    std::vector<std::uint16_t> marks(draws.size(), 0);
    const WaitResult wait = runWorkers(
        {{0, qint64(draws.size())}}, checks, marking, draws.data(), marks.data(), host, options,
        [](int) { return BatchTexts::CheckBusy; }, [&](int) { host.showTimeOut(BatchTexts::CheckTimedOut); });
    outcome.timedOut = wait.left > 0;

    host.showStatus(BatchTexts::Counting);
    host.processEvents();
    outcome.total = batchCheckCount(marks, settings.tolerant, lo, hi);
    return outcome;
}
