#include "betting/list/betListCommands.h"

bool applyBetListLoad(const BetListLoad& load, BetList& betList, UndoHistory& history)
{
    // An empty file is an error: read as no bets, it would start the history anew and take away every undo point.
    if (load.error)
        return false;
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
