#pragma once

#include "betting/filter/FilterParams.h"
#include "betting/filter/conditionTable.h"
#include "core/DrawRecord.h"

#include <QString>

#include <climits>
#include <cstdint>
#include <span>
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

// A stored draw in its own historical setting, as the verification of a condition file measures it: its reds
// take the place of a bet's, the draw before it that of the latest draw, the omissions before it the current
// ones, and the draws before it the history.
struct PastDraw
{
    PastDraw(const DrawHistoryData& history, int index);

    const DrawHistoryData& history;
    int index;
    int reds[6] = {};     // as stored, ascending
    int previous[6] = {}; // the reds of the draw before; 0 for the first stored draw

    bool first() const { return index == 0; }
    std::span<const DrawRecord> earlier() const;
    // Of a red 1 … 33 after the draw before; 0 before the first stored draw.
    int omission(int red) const;
    // The reds that pass, or the terms of the reds added up.
    template <class Test> int count(Test test) const
    {
        int n = 0;
        for (int red : reds)
            n += test(red) ? 1 : 0;
        return n;
    }
    template <class Term> std::int64_t sum(Term term) const
    {
        std::int64_t s = 0;
        for (int red : reds)
            s += term(red);
        return s;
    }
};

// The value of a range condition for a past draw where its measure read in the draw's setting would differ.
using PastDrawMeasure = std::int64_t (*)(const PastDraw& draw);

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
    // Verified against a past draw (a row saved in a section of its own): its place among the verification's
    // rows, rising (none: after all of them), its title there (empty: the section's name) and, where the
    // verification defines the value otherwise, how it measures the draw. By default the draw is measured as
    // the chain measures a bet, with the draw's setting as the inputs.
    int verifyRank = INT_MAX;
    QString verifyTitle;
    PastDrawMeasure verifiedBy = nullptr;
};

// Every range condition, in the order the conditions are collected.
const std::vector<RangeConditionRow>& rangeConditions();
// Those of one page, in reading order.
std::vector<const RangeConditionRow*> rangeConditionsOfPage(int page);
// What the verification shows for row's condition on a past draw.
std::int64_t verifiedValue(const RangeConditionRow& row, const PastDraw& draw);
