/*
 * Counts how often the red numbers 1 … 33 share a draw, then turns that table into grid cell texts
 * and a ranking for one number. CountCompanions fills the table over a clamped draw range.
 * FollowCellText reads the table for the matrix grid, giving each number a count row and a share
 * row. ResolveFollowRange fills in a missing end of the period selection before counting, and
 * SortCompanions ranks one number's count row.
 */
#include "analysis/companionship.h"

#include "platform/Rounding.h"

#include <algorithm>

CompanionTable CountCompanions(const std::vector<DrawRecord>& draws, int start, int end)
{
    CompanionTable table{};
    if (draws.empty())
        return table;
    // Both ends are clamped into 0 … size − 1 and taken in either order; e.g. start 50 and end −3
    // with 10 draws give lo 0 and hi 9.
    const int last = static_cast<int>(draws.size()) - 1;
    const int lo = std::clamp(std::min(start, end), 0, last);
    const int hi = std::clamp(std::max(start, end), 0, last);
    for (int d = lo; d <= hi; ++d) {
        const DrawRecord& draw = draws[d];
        // Positions 1 … 6 of a record hold the reds; a value outside 1 … 33 is skipped, so it
        // never indexes the table.
        for (int p = 1; p <= 6; ++p) {
            const int a = draw[p];
            if (a < 1 || a > 33)
                continue;
            for (int q = 1; q <= 6; ++q) {
                const int b = draw[q];
                if (b >= 1 && b <= 33)
                    ++table[a][b];
            }
        }
    }
    return table;
}

QString FollowCellText(const CompanionTable& table, int col, int row)
{
    if (col < 2 || col > 34 || row < 1 || row > 66)
        return {};
    // Each number owns two grid rows, so rows 5 and 6 both give i = 3, and column 4 gives j = 3.
    const int i = (row + 1) / 2;
    const int j = col - 1;
    if (row % 2 == 1)
        return QString::number(table[i][j]);
    // count[i][i] is the number of draws holding i, so 4 shared draws out of 10 show as "0.40".
    if (table[i][i] == 0)
        return QStringLiteral("0");
    return formatFixed(double(table[i][j]) / table[i][i], 2);
}

std::pair<int, int> ResolveFollowRange(int start, int end, int itemCount)
{
    if (itemCount <= 0)
        return {0, -1};
    const int last = itemCount - 1;
    // Prefers 19 positions later; e.g. with last 30 and from 15, 34 passes last, so −4 comes back
    // and the clamp below raises it to 0.
    auto away = [last](int from) { return from + 19 <= last ? from + 19 : from - 19; };
    if (end < 0)
        end = away(start);
    end = std::clamp(end, 0, last);
    if (start < 0)
        start = away(end);
    start = std::clamp(start, 0, last);
    return {std::min(start, end), std::max(start, end)};
}

SortedCompanions SortCompanions(int number, const std::array<int, 34>& counts)
{
    SortedCompanions sorted;
    sorted.number = number;
    sorted.counts = counts;
    for (int k = 1; k <= 33; ++k)
        sorted.order[k] = k;
    // Read before the sort moves entries, so it stays the number's own draw count and every ratio
    // divides by it.
    const int total = number >= 1 && number <= 33 ? counts[number] : 0;
    for (int i = 1; i < 33; ++i) {
        for (int j = i + 1; j <= 33; ++j) {
            if (sorted.counts[i] < sorted.counts[j]) {
                std::swap(sorted.counts[i], sorted.counts[j]);
                std::swap(sorted.order[i], sorted.order[j]);
            }
        }
    }
    for (int k = 1; k <= 33; ++k)
        sorted.ratios[k] = formatFixed(total > 0 ? double(sorted.counts[k]) / total : 0.0, 2);
    return sorted;
}

QString FollowSortCaption(int number)
{
    return QStringLiteral("〖") + QString::number(number) + QStringLiteral("〗的伴随号码");
}
