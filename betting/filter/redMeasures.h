#pragma once

#include "core/DrawRecord.h"
#include "core/metrics.h"

#include <array>
#include <cstddef>
#include <span>

// Measures of six reds that the filter chain tests and the verification of a condition file shows. Inline and
// free of the heap: the filter workers call them for every bet.

// Pairs of reds by family: 0 differing by 1, 1 two odd reds differing by 2, 2 two even reds differing by 2,
// 3 equal last digits. numbers counts the distinct reds that stand in at least one pair of the family.
struct RedPairs
{
    std::array<int, 4> pairs{};
    std::array<int, 4> numbers{};
};

inline RedPairs countRedPairs(const int* r)
{
    RedPairs out;
    std::array<unsigned, 4> inPair{};
    for (int i = 0; i < 6; ++i) {
        for (int j = i + 1; j < 6; ++j) {
            const int a = r[i], b = r[j];
            const int d = a > b ? a - b : b - a;
            const unsigned both = (1u << i) | (1u << j);
            const int family = d == 1 ? 0 : (d == 2 ? 1 + (a % 2 == 0) : -1);
            if (family >= 0) {
                ++out.pairs[std::size_t(family)];
                inPair[std::size_t(family)] |= both;
            }
            if (a % 10 == b % 10) {
                ++out.pairs[3];
                inPair[3] |= both;
            }
        }
    }
    for (std::size_t k = 0; k < 4; ++k) {
        unsigned bits = inPair[k];
        int n = 0;
        for (; bits; bits &= bits - 1)
            ++n;
        out.numbers[k] = n;
    }
    return out;
}

// One count of countRedPairs: k = 2 × family, + 1 for the pairs rather than the reds in them.
inline int redPairMeasure(const RedPairs& p, int k)
{
    const std::size_t family = std::size_t(k / 2);
    return k % 2 ? p.pairs[family] : p.numbers[family];
}

// The shapes of six ascending reds: k 0 AC, 1 dispersion, 2 dispersion two, 3 gap sum, 4 smallest gap,
// 5 largest gap.
inline int shapeMeasure(int k, std::span<const int> reds)
{
    switch (k) {
    case 0:
        return ComputeAC(reds);
    case 1:
        return Dispersion(reds);
    case 2:
        return Dispersion2(reds);
    case 3:
        return GapSum(reds);
    case 4:
        return MinGap(reds);
    default:
        return MaxGap(reds);
    }
}

// Pairs of reds summing to 34, each red in one pair at most.
inline int constantPairCount(const int* r)
{
    unsigned used = 0;
    int m = 0;
    for (int i = 0; i < 6; ++i) {
        for (int j = i + 1; j < 6; ++j) {
            if (!(used & (1u << i)) && !(used & (1u << j)) && r[i] + r[j] == 34) {
                used |= (1u << i) | (1u << j);
                ++m;
            }
        }
    }
    return m;
}

// Omission of classes of reds after the given draws, in order: every counter grows by 1 per draw, then the
// counters of the classes its six reds fall in go back to 0. classOf gives a class 0 … N−1 (others are
// ignored).
template <std::size_t N, typename ClassOf>
std::array<int, N> classOmissions(std::span<const DrawRecord> draws, ClassOf classOf)
{
    std::array<int, N> counters{};
    for (const DrawRecord& draw : draws) {
        for (int& c : counters)
            ++c;
        for (std::size_t k = 1; k <= 6; ++k) {
            const int c = classOf(draw[k]);
            if (c >= 0 && c < int(N))
                counters[std::size_t(c)] = 0;
        }
    }
    return counters;
}

// The largest number of the six reds that one of the draws holds; 0 for no draws.
inline int maxSharedReds(std::span<const DrawRecord> draws, const int* r)
{
    int best = 0;
    for (const DrawRecord& draw : draws) {
        int shared = 0;
        for (int i = 0; i < 6; ++i) {
            for (std::size_t k = 1; k <= 6; ++k) {
                if (draw[k] == r[i]) {
                    ++shared;
                    break;
                }
            }
        }
        if (shared > best)
            best = shared;
        if (best >= 6)
            break;
    }
    return best;
}
