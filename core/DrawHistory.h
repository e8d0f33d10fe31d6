#pragma once

#include "core/DrawRecord.h"

#include <array>
#include <vector>

// The draw history in memory with its omission tables, built once per load and read-only afterwards.
struct DrawHistoryData
{
    // Draws in period order; index i is line i of the period list.
    std::vector<DrawRecord> DrawHistory;
    // Row 0: first period and zeros; row k: state after draw k-1 —
    // [0] period, [1..33] red omission, [34..66] red count, [67..82] blue omission, [83..98] blue count.
    std::vector<std::array<int, 99>> OmissionTable;
    // Row 0: first period and zeros; row k: [0] period, [1+d] omission of last digit d among the reds.
    std::vector<std::array<int, 11>> TailOmissionTable;

    // Columns of OmissionTable for red n (1 … 33) and blue n (1 … 16).
    static constexpr int redOmissionColumn(int n) { return n; }
    static constexpr int redCountColumn(int n) { return 33 + n; }
    static constexpr int blueOmissionColumn(int n) { return 66 + n; }
    static constexpr int blueCountColumn(int n) { return 82 + n; }

    // Numbers outside 1 … 33 (reds) or 1 … 16 (blue) leave the tables unchanged.
    static DrawHistoryData build(const std::vector<DrawRecord>& draws);

    int count() const { return static_cast<int>(DrawHistory.size()); }
    bool empty() const { return DrawHistory.empty(); }
    // Index of the period in DrawHistory, -1 when it is not there.
    int indexOfPeriod(int period) const;
};
