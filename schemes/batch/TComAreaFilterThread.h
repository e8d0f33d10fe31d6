#pragma once

#include "schemes/batch/batchFilter.h"

#include "platform/JoinableThread.h"

#include <atomic>
#include <functional>

// A worker of the batch filter: marks its slice of the bets against its own copy of the run's conditions and
// reports its end by FilterDone, emitted on its own thread. Between bets it stops once the run's stop flag is
// set, so a run that timed out can join it before reading a mark.
class TComAreaFilter : public JoinableThread
{
    Q_OBJECT
public:
    // Bounds inclusive, in either order. bets, marks and stop must outlive the thread.
    TComAreaFilter(qint64 StartIndex, qint64 EndIndex, const BatchChecks& checks, const BatchMarking& marking,
                   const Bet* bets, std::uint16_t* marks, const std::atomic<bool>* stop, QObject* parent = nullptr);

    qint64 startIndex() const { return StartIndex; }
    qint64 endIndex() const { return EndIndex; }
    const std::atomic<bool>* stopFlag() const { return m_stop; }

    // Runs on the worker thread before the first bet (tests hold a worker with it).
    std::function<void()> onStart;

signals:
    void FilterDone();

protected:
    void run() override;

private:
    qint64 StartIndex;
    qint64 EndIndex;
    const BatchChecks m_checks; // the worker's own condition tables
    const BatchMarking m_marking;
    const Bet* m_bets;
    std::uint16_t* m_marks;
    const std::atomic<bool>* m_stop;
};
