#pragma once

#include "betting/filter/FilterChain.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct DrawHistoryData;

// The steps of the filter chain and the tables they read; shared by the chain and the compile functions of
// the condition rows.

enum class ChainStepKind {
    AlwaysError,   // a zero divisor: every bet the step sees is an error
    Packed,        // up to eight small additive measures summed at once, one byte each
    Positions,     // the per-position kinds, as failure counts per position and value
    Additive,      // sum of a value table over the reds, in a range
    AdditiveFlags, // the same sum (a count 0 … 6) must be flagged
    AdditiveList,  // the same sum must be in a list
    AdditivePattern,
    Positional, // sum of a table per position, in a range
    PositionalPattern,
    MaskWeighted, // the reds set classes (bits); the measure adds one weight per class present
    MaskList,     // the number of classes present must be in a list
    Pairs,
    Constants,
    Shape,
    Gap,
    EmptyLines,
    HaveBall,
    HaveEnd,
    MaxOfTable,
    ListMutex,
    ComMutex,
    MaxLike,
};

inline std::int64_t power10(int k)
{
    std::uint64_t p = 1;
    for (int i = 0; i < k; ++i)
        p *= 10; // wraps for absurd divisors instead of overflowing
    return std::int64_t(p);
}

constexpr int ChainBinomials = 34;

struct FilterChain::Step
{
    ChainStepKind kind;
    FilterRange range;
    int table = -1;
    int arg = 0;
    bool exclude = false;
};

struct FilterChain::Tables
{
    std::vector<std::array<std::int64_t, 256>> values;
    std::vector<std::array<std::array<std::int64_t, 256>, 6>> positional;
    std::vector<std::array<std::uint32_t, 256>> bits;
    std::vector<std::array<std::int64_t, 32>> weights;
    std::vector<std::vector<std::int64_t>> lists;
    std::vector<std::array<std::uint8_t, 29>> flags;
    std::array<std::array<std::uint8_t, 256>, 6> positionFailures{};

    struct Lines
    {
        std::array<int, 256> lineOf{};
        int count = 0;
        int hits = 0;
    };
    std::vector<Lines> lines;

    struct BallTexts
    {
        std::array<int, 3> value{};      // a two-digit text as a red value; -1 never met, 0 always met
        std::array<std::string, 3> text; // other texts, looked for in the reds text
    };
    BallTexts balls;
    std::uint16_t requiredTails = 0;
    bool tailNeverMet = false;
    std::array<std::int64_t, 256> mutex1{}, mutex2{};
    std::array<FilterRange, 8> pairRanges{};

    struct Pack
    {
        std::array<std::uint64_t, 256> table{};
        std::array<FilterRange, 8> ranges{};
        int count = 0;
    };
    std::vector<Pack> packs;
    std::array<std::array<int, 2>, 3> mutexPairs{};

    // Largest number of reds a bet shares with a past draw: which subsets of 1 … 6 reds occur in a draw.
    std::array<std::vector<std::uint64_t>, 7> subsets;
    std::array<std::array<std::uint32_t, 7>, ChainBinomials> binomial{};
    std::vector<std::uint64_t> drawMasks;
    bool subsetsUsable = true;

    int addValues(const std::array<std::int64_t, 256>& t)
    {
        values.push_back(t);
        return int(values.size()) - 1;
    }
    int addList(std::vector<std::int64_t> list)
    {
        std::sort(list.begin(), list.end());
        lists.push_back(std::move(list));
        return int(lists.size()) - 1;
    }
    void buildSubsets(const DrawHistoryData& history);
    bool subsetPresent(int k, const int* sorted, unsigned mask) const;
    int maxShared(const int* reds, bool distinct) const;
};
