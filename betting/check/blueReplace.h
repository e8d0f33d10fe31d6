#pragma once

#include "betting/list/BetList.h"
#include "betting/list/betNotices.h"

#include <QList>
#include <QString>
#include <QStringList>

// The entries "01" … "16" of CB_1, CB_2, CB_3 and CheckListBox1.
QStringList blueEntries();

// PopM_BlueReplaceClick: the first bet's blue is chosen in CB_1 and CB_3; CB_2 takes the entry before it, or
// "02" when that blue is 01 or not an entry. Indexes into blueEntries(), -1 for no choice.
struct BlueReplacePresets
{
    int replaceFrom = -1; // CB_1
    int replaceTo = 1;    // CB_2
    int addFrom = -1;     // CB_3
};
BlueReplacePresets blueReplacePresets(const BetList& bets);

// LB_Rtype1 and LB_Rtype2 from the texts of the combos.
QString blueReplaceLabel(const QString& fromText, const QString& toText);
QString blueAddLabel(const QString& fromText);
// The status line while replacing.
QString blueReplaceStatus(const QString& fromText, const QString& toText);

// 替换: every bet with the blue from gets the blue to, in place; bets that become equal stay.
BetList replaceBlue(const BetList& bets, int from, int to);
// 增加: for each bet with the blue from, in list order, a copy with each ticked blue 1 … 16 other than from, in
// ascending order; the copies follow the whole list. Ticked numbers outside 1 … 16 are ignored.
BetList addBlues(const BetList& bets, int from, const QList<int>& ticked);

// "未选择要增加的蓝球号码！" for 增加 with nothing ticked.
BetNotice noBlueTickedNotice();
