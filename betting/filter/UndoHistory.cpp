/*
 * Keeps the undo history of the bet filter as three parallel arrays, one entry per point: the bet
 * list, the bets that step removed, and a snapshot of the filter conditions taken from
 * ConditionSnapshots. ResetUndoHistory starts over with a single point and PushUndoPoint adds one
 * after each step; chooserLines and rollback read those points back without changing them.
 * PartialRestore takes the bets of an earlier point that the present list no longer holds, and
 * keeps a 0/1 mark for each in pages of PageSize. restore then appends the marked candidates to a
 * list, or returns them alone.
 */
#include "betting/filter/UndoHistory.h"

#include "betting/betTexts.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>

void UndoHistory::ResetUndoHistory(const BetList& betList)
{
    // assign(1, …) on all three arrays keeps their lengths equal; point 0 has no removed bets, so
    // its killed list is empty.
    UndoBetLists.assign(1, betList);
    UndoKilledBets.assign(1, BetList());
    UndoConditions.assign(1, m_conditions.TakeConditionSnapshot());
    m_undoEnabled = false;
}

void UndoHistory::PushUndoPoint(const BetList& betList, const BetList& RemovedBets)
{
    UndoBetLists.push_back(betList);
    UndoKilledBets.push_back(RemovedBets);
    UndoConditions.push_back(m_conditions.TakeConditionSnapshot());
    m_undoEnabled = true;
}

QStringList UndoHistory::chooserLines() const
{
    QStringList lines;
    for (int k = 0; k < pointCount(); ++k) {
        const qint64 n = betListAt(k).count();
        lines.append(k == 0 ? QStringLiteral("未执行任何过滤 [%1]注").arg(n)
                            : QStringLiteral("第%1次过滤后 [%2]注").arg(k).arg(n));
    }
    return lines;
}

UndoHistory::Rollback UndoHistory::rollback(int k, bool loadKilled, bool loadCondition) const
{
    Q_ASSERT(k >= 0 && k < pointCount());
    Rollback result;
    // With loadKilled the result is the bets step k removed, not the list after it; for k = 0 that
    // is an empty list.
    result.betList = loadKilled ? killedBetsAt(k) : betListAt(k);
    if (loadCondition) {
        result.conditionsLoaded = m_conditions.restoreConditionSnapshot(conditionsAt(k));
        // Both flags stay false when loadCondition is off, so a caller can tell "not asked" from
        // "failed".
        result.conditionsFailed = !result.conditionsLoaded;
    }
    return result;
}

bool partialRestoreEnabled(qint64 betCount)
{
    // The limit is inclusive: 5000 bets enables it, 5001 does not.
    return betCount <= PartialRestoreListLimit;
}

PartialRestoreCheck partialRestoreCheck(int k, int pointCount, qint64 pointBets, qint64 listBets)
{
    // Only a point with a later point after it qualifies: with pointCount 3, k 0 or 1 passes,
    // while k 2 (the present list) or −1 (no selection) gives Nothing.
    if (k < 0 || k > pointCount - 2)
        return PartialRestoreCheck::Nothing;
    // The sizes are compared, not the bets: a point of 12000 against a list of 1500 differs by
    // 10500 and gives TooFar.
    if (std::abs(pointBets - listBets) > PartialRestoreDistance)
        return PartialRestoreCheck::TooFar;
    return PartialRestoreCheck::Ok;
}

PartialRestore::PartialRestore(const BetList& point, const BetList& betList)
{
    // Deleting the first equal candidate for each bet of the list drops, of every bet, as many of its first
    // copies as the list holds.
    QHash<quint64, qint64> inList;
    // Counts how often each key occurs in the list, so duplicates are removed one copy at a time.
    // For example, a point A, A, B against a list A gives inList {A:1}; the first A is used up,
    // and the candidates are A, B.
    for (const Bet& bet : betList)
        ++inList[betKey(bet)];
    RestoreCandidates.reserve(std::size_t(point.count()));
    for (const Bet& bet : point) {
        const auto it = inList.find(betKey(bet));
        if (it != inList.end() && it.value() > 0)
            --it.value();
        else
            RestoreCandidates.push_back(bet);
    }
    // Marks run parallel to the candidates and start at 0, nothing chosen.
    RestoreMarks.assign(RestoreCandidates.size(), 0);
}

int PartialRestore::pageCount() const
{
    const qint64 n = candidateCount();
    // Rounds up: 250 candidates give 2 + 1 = 3 pages, and 0 candidates give 0 pages.
    return int(n / PageSize + (n % PageSize != 0 ? 1 : 0));
}

QStringList PartialRestore::pageLines(int p) const
{
    QStringList lines;
    const qint64 first = qint64(p) * PageSize;
    // The last page may be short: page 2 of 250 covers 200 … 249.
    const qint64 last = std::min(first + PageSize, candidateCount());
    for (qint64 i = first; i < last; ++i)
        lines.append(formatBetLine(RestoreCandidates[std::size_t(i)]));
    return lines;
}

QList<bool> PartialRestore::pageTicks(int p) const
{
    QList<bool> ticks;
    const qint64 first = qint64(p) * PageSize;
    const qint64 last = std::min(first + PageSize, candidateCount());
    for (qint64 i = first; i < last; ++i)
        ticks.append(RestoreMarks[std::size_t(i)] == 1);
    return ticks;
}

void PartialRestore::setPageTicks(int p, const QList<bool>& ticks)
{
    const qint64 first = qint64(p) * PageSize;
    // Ticks beyond the last candidate are ignored, and a shorter ticks list leaves the remaining
    // marks of the page as they were.
    for (qsizetype i = 0; i < ticks.size() && first + i < candidateCount(); ++i)
        RestoreMarks[std::size_t(first + i)] = ticks.at(i) ? 1 : 0;
}

void PartialRestore::applyPageCommand(int p, PageCommand command)
{
    QList<bool> ticks = pageTicks(p);
    for (bool& tick : ticks)
        tick = command == PageCommand::SelectAll ? true : command == PageCommand::ClearAll ? false : !tick;
    setPageTicks(p, ticks);
}

qint64 PartialRestore::chosenCount() const
{
    return std::count(RestoreMarks.begin(), RestoreMarks.end(), 1);
}

QString PartialRestore::candidatesLabel() const
{
    return BetTexts::PartialCandidatesLabel + QString::number(candidateCount());
}

QString PartialRestore::chosenLabel() const
{
    return BetTexts::PartialChosenLabel + QString::number(chosenCount());
}

BetList PartialRestore::restore(const BetList& betList, bool clearFirst) const
{
    BetList restored = clearFirst ? BetList() : betList;
    // The reserve is skipped when nothing is chosen, and the list is then returned unchanged (or
    // empty with clearFirst).
    if (const qint64 chosen = chosenCount())
        restored.reserve(restored.count() + chosen);
    for (std::size_t i = 0; i < RestoreCandidates.size(); ++i)
        if (RestoreMarks[i] == 1)
            restored.append(RestoreCandidates[i]);
    return restored;
}
