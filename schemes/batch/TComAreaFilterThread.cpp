/*
 * Binds one worker to its slice and to the run's shared bets, marks and stop flag, then on its own
 * thread marks that slice and signals FilterDone.
 */
#include "schemes/batch/TComAreaFilterThread.h"

#include <utility>

TComAreaFilter::TComAreaFilter(qint64 startIndex, qint64 endIndex, const BatchChecks& checks,
                               const BatchMarking& marking, const Bet* bets, std::uint16_t* marks,
                               const std::atomic<bool>* stop, QObject* parent)
    : JoinableThread(parent), StartIndex(startIndex), EndIndex(endIndex), m_checks(checks), m_marking(marking),
      m_bets(bets), m_marks(marks), m_stop(stop)
{
    if (StartIndex > EndIndex)
        std::swap(StartIndex, EndIndex);
}

void TComAreaFilter::run()
{
    if (onStart)
        onStart();
    // EndIndex is inclusive and markRange's end exclusive, hence the +1.
    m_checks.markRange(m_bets, m_marks, StartIndex, EndIndex + 1, m_marking, m_stop);
    emit FilterDone();
    markEnded();
}
