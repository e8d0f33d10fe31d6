#pragma once

#include "core/DrawRecord.h"

#include <QString>

#include <array>
#include <utility>
#include <vector>

// How often every pair of reds was drawn together over a range of draws. count[i][i] is the number of draws
// holding i; the table is symmetric. In the matrix grid number i owns rows 2i − 1 (counts) and 2i (shares of
// the draws holding i), and column j + 1 belongs to number j.

inline constexpr int FollowRowCount = 67;
inline constexpr int FollowColCount = 35;
inline constexpr int FollowSortRowCount = 3;

using CompanionTable = std::array<std::array<int, 34>, 34>;

// Every ordered pair (a, b) of each draw's reds, a = b included, over the draws start … end (either order,
// clamped to the history).
CompanionTable CountCompanions(const std::vector<DrawRecord>& draws, int start, int end);

// The cell of the matrix grid at (col, row) for rows 1 … 66 and columns 2 … 34: the count, or the share
// count[i][j] / count[i][i] as "0.00" ("0" when i was not drawn). Empty outside.
QString FollowCellText(const CompanionTable& table, int col, int row);

// The range of the two period lists when one of them has no selection (-1): the missing end is put 19
// positions after the other, else 19 before, within the list. Returns the lower and the higher position.
std::pair<int, int> ResolveFollowRange(int start, int end, int itemCount);

// A number's companions sorted by count, largest first (the exchange sort does not keep equal counts in
// order). Entries 1 … 33; ratios are count / the number's own count as "0.00", "0.00" when it is 0.
struct SortedCompanions
{
    int number = 0;
    std::array<int, 34> order{};
    std::array<int, 34> counts{};
    std::array<QString, 34> ratios;
};

// counts: entries 1 … 33 of the number's count row.
SortedCompanions SortCompanions(int number, const std::array<int, 34>& counts);
// "〖" n "〗的伴随号码"
QString FollowSortCaption(int number);
