#pragma once

#include "betting/filter/FilterParams.h"
#include "betting/filter/conditionTable.h"

#include <QString>

#include <cstdint>
#include <vector>

struct DrawHistoryData;

// How a range condition measures six reds; the filter chain compiles each into one cheap step.
enum class RangeMeasure {
    Sum,           // the shares of the reds added up (share's position is 0)
    PositionSum,   // the share of each red at its position, added up
    TailCount,     // the distinct last digits d of the reds whose share(0, d) is not 0
    Largest,       // the largest share of a red
    RedPairs,      // countRedPairs; arg: 2 × family, + 1 for pairs rather than numbers
    Shape,         // arg: 0 AC, 1 dispersion, 2 dispersion two, 3 gap sum, 4 smallest gap, 5 largest gap
    ConstantPairs, // constantPairCount
    MaxShared,     // most reds shared with one past draw
};

// What a share may read when the chain is compiled.
struct RangeInputs
{
    const FilterParams& params;
    const FilterControls& controls;
    const DrawHistoryData& history;
    int omission(int red) const { return red >= 1 && red <= 33 ? params.CurrentRedOmission[std::size_t(red)] : 0; }
};

// A red's share of the measure; called once per position and value 0 … 255 when the chain is compiled.
using RedShare = std::int64_t (*)(int position, int red, const RangeInputs& in);

// A condition that keeps bets whose measure lies between a minimum and a maximum edit: its controls, its
// section of the condition file, how it reads into FilterParams and the test it runs, in one row.
struct RangeConditionRow
{
    // Its place in the chain's order and the objectName of its check box.
    FilterCondition condition;
    QString switchName;
    // Read when its switch is ticked: a blank editor gets its default written first.
    QString minEditor, maxEditor;
    int minDefault = 0, maxDefault = 0;
    FilterRange FilterParams::*slot = nullptr;
    // Tested by the chain.
    RangeMeasure measure = RangeMeasure::Sum;
    RedShare share = nullptr; // Sum, PositionSum, TailCount and Largest
    int arg = 0;
    // Laid out on the filter tabs: its switch, the minimum edit, a "≤…≤" label, the maximum edit.
    int page = -1; // page of the filter tabs; -1: its page builder lays it out by hand
    int line = 0;  // reading order on its page
    QString caption, label, labelCaption, hint;
    KeyFilter keyFilter = KeyFilter::None;
    int maxLength = 0;
    // Saved in this section of the condition file as "最小" and "最大"; 0: a section built by hand.
    int section = 0;
    QString sectionName;
};

// Every range condition, in the order the conditions are collected.
const std::vector<RangeConditionRow>& rangeConditions();
// Those of one page, in reading order.
std::vector<const RangeConditionRow*> rangeConditionsOfPage(int page);
