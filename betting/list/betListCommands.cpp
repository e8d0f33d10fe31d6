#include "betting/list/betListCommands.h"

bool applyBetListLoad(const BetListLoad& load, BetList& betList, UndoHistory& history)
{
    if (load.error)
        return false;
    if (!load.bets.isEmpty())
        betList = load.bets;
    history.ResetUndoHistory(betList);
    return true;
}

bool applyBetListMerge(const BetListMerge& merge, BetList& betList, UndoHistory& history, const QString& appDir,
                       QString* writeProblem)
{
    if (merge.error)
        return false;
    const QString problem = writeDeletedBets(appDir, merge.dropped);
    if (writeProblem)
        *writeProblem = problem;
    betList = merge.merged;
    history.ResetUndoHistory(betList);
    return true;
}
