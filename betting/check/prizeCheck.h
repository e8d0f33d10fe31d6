#pragma once

#include "betting/list/BetList.h"
#include "betting/list/betNotices.h"

#include "core/DrawHistory.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// The drawn numbers a list is checked against; all 0 until a draw is chosen.
struct PrizeDraw
{
    std::array<int, 6> reds{};
    int blue = 0;

    // False while any of the seven numbers is 0: the check then asks for a period first.
    bool isChosen() const;
};

// ComboBox1Change: the draw at the chosen position of the period list (an index outside the history gives
// no draw).
PrizeDraw prizeDrawAt(const DrawHistoryData& history, int index);
// LB_Red: the six reds, two digits each, separated by one blank; LB_Blue: the blue as two digits.
QString prizeDrawRedsText(const PrizeDraw& draw);
QString prizeDrawBlueText(const PrizeDraw& draw);

constexpr int PrizeLevelCount = 6;
// The prize level (1 … 6) of a bet with redHits of its distinct reds drawn, blueHit when its blue is the
// drawn blue; 0 when it wins nothing.
int prizeLevel(int redHits, bool blueHit);
// The fixed prize of a level in yuan; 0 for levels 1 and 2, whose prizes are looked up elsewhere.
int fixedPrize(int level);

// What a check found. Only the counts and the first winners of each level are ever shown, so no more is kept:
// a full cast wins level 6 with about a million bets.
constexpr int PrizeWinnersShown = 20;
struct PrizeCheckResult
{
    std::array<qint64, PrizeLevelCount + 1> counts{}; // [level]; [0] the bets that win nothing
    // [level]: its first winning bets in list order, at most PrizeWinnersShown
    std::array<std::vector<Bet>, PrizeLevelCount + 1> firstWinners;

    qint64 count(int level) const { return counts[level]; }
    // 3000 × C3 + 200 × C4 + 10 × C5 + 5 × C6.
    qint64 fixedPrizeTotal() const;
};

// BitBtn1Click: every bet of the list against the draw. A red counts once however often the bet repeats it.
PrizeCheckResult checkPrizes(const BetList& bets, const PrizeDraw& draw);

// Label6 after a check: "祝您好运！" without a fixed prize, else the total; a line with the high-prize notice
// below either when levels 1 or 2 hold a bet.
QString prizeSummaryText(const PrizeCheckResult& result);

// LB_1Click on a level: the winners' message, nothing for a level without winners.
std::optional<BetNotice> prizeWinnersNotice(const PrizeCheckResult& result, int level);
// "请先选择投注期号！" when no draw is chosen.
BetNotice prizeDrawNotChosenNotice();
