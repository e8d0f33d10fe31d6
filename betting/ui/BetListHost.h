#pragma once

#include "betting/list/BetList.h"

#include <QString>

#include <span>

// The bet list as the windows of later subsystems that work on it reach it: the page that owns the list
// implements it and hands it to them through BetListWindowOpener.
class BetListHost
{
public:
    virtual ~BetListHost() = default;
    virtual const BetList& betList() const = 0;
    // Takes the bets at these indexes out of the list in one pass; no undo point is pushed (undo points
    // keep their own bets) and no file is written. The view follows at RefreshBetListView.
    virtual void removeBets(std::span<const qint64> indexes) = 0;
    virtual void RefreshBetListView() = 0;
    // Replaces the list and shows it (RefreshBetListView).
    virtual void setBetList(const BetList& bets) = 0;
    // One undo point more after a step that made the list shorter: the present list, the filter conditions
    // now set and the bets the step removed; Btn_UndoFilter on.
    virtual void PushUndoPoint(const BetList& RemovedBets) = 0;
    // A filter left no bet: Btn_Filter, Btn_Shrin, Menu_CastListCopy and PopM_ListCopy off.
    virtual void listEmptiedControls() = 0;
    // The main window's status line.
    virtual void setStatusLine(const QString& text) = 0;
};
