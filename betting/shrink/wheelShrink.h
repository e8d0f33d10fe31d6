#pragma once

#include "betting/list/BetList.h"
#include "betting/list/betListView.h"
#include "betting/list/betNotices.h"

#include <QString>

#include <cstdint>
#include <vector>

// The wheel shrink: the bets are examined one after the other and a bet is dropped when it shares at least
// M reds with a bet already kept (M = 4 for 中6保4, 5 for 中6保5); the blue never counts. The middle bet is
// kept first and the first bet is examined in its place, then the others in list order. Whatever six reds
// hit one bet of the list, some kept bet holds M of them.
//
// Shares are counted over the kept bet's six positions: a red that the kept bet holds twice counts twice
// when the examined bet holds it. Reds are 1 to 33.
constexpr int ShrinkKeepsFour = 4;
constexpr int ShrinkKeepsFive = 5;

// The order in which the bets 0..n-1 are examined: the middle one, then 1, 2, …, with 0 in the middle's place.
// The kept bets come out in this order.
qint64 shrinkExaminedIndex(qint64 n, qint64 step);

// One flag per bet in list order: 1 kept, 0 dropped. Exactly the result of examining the bets one by one;
// workers (a fixed number, at most `threads`, 0 = one per core) only pre-test bets against the bets kept
// before them, which never changes a verdict.
std::vector<std::uint8_t> shrinkKeepFlags(const Bet* bets, qint64 n, int M, int threads = 1);

// The kept bets in the order kept.
std::vector<Bet> keptBets(const Bet* bets, qint64 n, const std::vector<std::uint8_t>& keep);
// The dropped bets in list order.
std::vector<Bet> droppedBets(const Bet* bets, qint64 n, const std::vector<std::uint8_t>& keep);

// A shrink of the bet list: the new list and what the undo point records.
struct ListShrink
{
    int M = ShrinkKeepsFive;
    qint64 countBefore = 0;
    BetList betList;     // the kept bets, in the order kept
    BetList RemovedBets; // the dropped bets in their old order; empty when nothing was dropped
    bool shorter() const { return betList.count() < countBefore; }
};
ListShrink shrinkBetList(const BetList& betList, int M, int threads = 1);

// The shrink commands (PM_SS4Click / PM_SS5Click) on a list of betCount bets.
enum class ShrinkCommandCheck { Empty, Ask, Run };
constexpr qint64 ShrinkQuestionLimit = 150000; // more bets than this ask first
ShrinkCommandCheck shrinkCommandCheck(qint64 betCount);
// On an empty list the command only disables Btn_Shrin.
ListControlStates emptyShrinkControlStates();
// The question above the limit (caption 警告, warning icon, Yes/No; No stops).
BetNotice shrinkLargeListQuestion();
// "中6保4缩水中..." / "中6保5缩水中..."
QString shrinkRunningText(int M);
