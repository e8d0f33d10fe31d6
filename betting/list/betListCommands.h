#pragma once

#include "betting/filter/UndoHistory.h"
#include "betting/list/BetList.h"
#include "betting/list/betListFile.h"

// What a load or a merge does to the bet list and its history once the file is read.

// Btn_listLoadClick: on an error (an empty file among them) nothing changes. Otherwise the list becomes the bets of
// the file and the history starts anew. False on an error.
bool applyBetListLoad(const BetListLoad& load, BetList& betList, UndoHistory& history);

// PopM_ListAddClick: on an error nothing changes. Otherwise the list becomes the merged list and the history
// starts anew; the dropped bets go to temp/Deleted.txt of appDir. False on an error; writeProblem receives the
// failed-write text when Deleted.txt could not be written (the merge stands all the same).
bool applyBetListMerge(const BetListMerge& merge, BetList& betList, UndoHistory& history, const QString& appDir,
                       QString* writeProblem = nullptr);
