#pragma once

class BetList;
class BetListHost;
class QWidget;

// The windows the bet list hands itself to, made by later subsystems: the bet-list detail window and the
// matrix distribution window in bet-list mode. The page runs its checks and questions first; without an
// opener nothing opens.
class BetListWindowOpener
{
public:
    virtual ~BetListWindowOpener() = default;
    // The detail window over the whole list (at most DetailAnalysisLimit bets, every one of them readable); it
    // may take bets out of the list when it closes.
    virtual void openBetListDetail(QWidget* owner, BetListHost& list) = 0;
    // The matrix distribution window for the list with the 1-based matrix scheme to show.
    virtual void openMatrixDistribution(QWidget* owner, const BetList& bets, int scheme) = 0;
};
