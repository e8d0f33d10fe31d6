#pragma once

#include "core/DrawHistory.h"
#include "stats/smart/smartScoring.h"

#include <QString>

#include <array>
#include <vector>

// The draw indexes first … last of one red and one blue back-test worker.
struct DrawShare
{
    int first = 0;
    int last = 0;
    bool operator==(const DrawShare&) const = default;
};

// The shares of the indexes 0 … D (D draws): the three shares of the known draws cut at D div 3 and 2·(D div 3),
// and the next draw D alone. Shares that would be empty or repeat an index (fewer than four draws) are left
// out, so the shares are disjoint, ascending and cover 0 … D exactly once.
std::vector<DrawShare> backtestShares(int D);

// One row of the back-test grid: the period (or 下一期), the recommended reds and blues, and the hit pattern
// C+B with its colour. An element no worker scored shows empty cells.
struct BacktestRow
{
    QString period;
    QString reds;
    QString blues;
    QString hit;
    bool hitMarked = false; // red background: the blue hit, or at least four reds
};

struct BacktestOutcome
{
    // rows[e] is grid row e + 1: the draws 0 … D-1, then the next draw.
    std::vector<BacktestRow> rows;
    // hits[C][B]: rows with C reds and B (0, 1) blues hit, over the draws whose both elements were scored.
    std::array<std::array<int, 2>, 7> hits{};
};

// Compares the recommendation of every element with the draw it was made for. results holds D + 1 elements.
BacktestOutcome evaluateBacktest(const DrawHistoryData& history, const SmartResults& results, int NR, int NB);

// Numbers with two digits each, joined by blanks: "03 07 12".
QString numberRowText(const std::vector<int>& numbers);
// "C+B"
QString hitText(int C, int B);
// The caption of the label of a pattern with its count: "4+1:12".
QString hitCountText(int C, int B, int count);
