/*
 * Compiles the ticked filter conditions into steps over per-value tables, then tests six reds
 * against them. The constructor fills Tables through ChainCompiling: per-position failure counts,
 * value tables, byte packs and subset bitsets. It then merges small additive steps into packed
 * sums and sorts the steps by cost. failures walks the steps, mark turns the count into a mark,
 * and markRange marks slices, reusing the marks of repeated red parts. After construction the
 * const methods only read the tables.
 */
#include "betting/filter/FilterChain.h"

#include "betting/filter/chainSteps.h"
#include "betting/filter/conditions/conditionRows.h"
#include "betting/filter/rangeConditions.h"
#include "betting/filter/redMeasures.h"

#include "core/DrawHistory.h"
#include "core/SchemeRecords.h"
#include "core/metrics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace {

using C = FilterCondition;
using K = FilterPositionKind;

using Kind = ChainStepKind;

// Orders the steps: smaller numbers run first, so in strict mode cheap table lookups reject most
// bets before pair counts, shape measures or the history scan run. A kind not named below gets 5.
int cost(Kind kind)
{
    switch (kind) {
    case Kind::AlwaysError:
    case Kind::Positions:
    case Kind::Packed:
        return 0;
    case Kind::Additive:
    case Kind::AdditiveFlags:
    case Kind::Positional:
    case Kind::Gap:
        return 1;
    case Kind::AdditiveList:
    case Kind::AdditivePattern:
    case Kind::PositionalPattern:
    case Kind::MaskWeighted:
    case Kind::MaskList:
    case Kind::HaveEnd:
    case Kind::MaxOfTable:
    case Kind::ComMutex:
        return 2;
    case Kind::HaveBall:
    case Kind::ListMutex:
        return 3;
    case Kind::Pairs:
    case Kind::Constants:
    case Kind::Shape:
    case Kind::EmptyLines:
        return 4;
    case Kind::MaxLike:
        return 9;
    }
    return 5;
}

// The lists passed in must be ascending, since a binary search on an unsorted list can miss a
// present value.
bool inSorted(const std::vector<std::int64_t>& list, std::int64_t v)
{
    return std::binary_search(list.begin(), list.end(), v);
}

// Bit count without a library call on targets without a popcount instruction.
inline int bitCount(std::uint64_t x)
{
    // Sums bits in pairs, then in nibbles, then in bytes; the multiply adds all eight byte counts
    // into the top byte, which the shift returns.
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return int((x * 0x0101010101010101ull) >> 56);
}

} // namespace

// Fills Pascal's triangle for C(n, k) with k up to 6 and sizes one bitset per subset size k to
// C(33, k) bits. For every past draw with six distinct reds in 1 … 33 it then sets the bit of each
// of the draw's 63 nonempty subsets, ranked by the combinatorial number system.
void FilterChain::Tables::buildSubsets(const DrawHistoryData& history)
{
    for (int n = 0; n < ChainBinomials; ++n) {
        binomial[std::size_t(n)][0] = 1;
        for (int k = 1; k <= 6; ++k)
            binomial[std::size_t(n)][std::size_t(k)] = n == 0 ? 0
                                                              : binomial[std::size_t(n - 1)][std::size_t(k - 1)] +
                                                                    binomial[std::size_t(n - 1)][std::size_t(k)];
    }
    // Reading binomial[33] needs ChainBinomials above 33.
    for (int k = 1; k <= 6; ++k)
        subsets[std::size_t(k)].assign((binomial[33][std::size_t(k)] + 63) / 64, 0);
    // Reds are read from draw entries 1 … 6.
    for (const DrawRecord& draw : history.DrawHistory) {
        std::uint64_t mask = 0;
        int sorted[6];
        for (int p = 0; p < 6; ++p) {
            const int r = draw[std::size_t(p + 1)];
            // A red outside 1 … 33 sets no bit, so such a draw fails the six-bit test below.
            if (r >= 1 && r <= 33)
                mask |= std::uint64_t(1) << r;
            sorted[p] = r;
        }
        // Every draw gets its mask, odd ones included, so the scan in maxShared still covers them.
        drawMasks.push_back(mask);
        std::sort(sorted, sorted + 6);
        if (std::popcount(mask) != 6) {
            subsetsUsable = false; // an odd draw: the scan handles it
            continue;
        }
        // The bits of m pick positions of the sorted draw, and the rank sums C(red − 1, i) for the
        // i-th picked red. Example: picking reds 2 and 5 gives C(1,1) + C(4,2) = 7, the place of
        // {2, 5} among two-red subsets ordered {1,2}, {1,3}, {2,3}, {1,4}, {2,4}, {3,4}, {1,5},
        // {2,5}.
        for (unsigned m = 1; m < 64; ++m) {
            const int k = std::popcount(m);
            std::uint32_t rank = 0;
            int i = 1;
            for (int p = 0; p < 6; ++p) {
                if (m & (1u << p))
                    rank += binomial[std::size_t(sorted[p] - 1)][std::size_t(i++)];
            }
            subsets[std::size_t(k)][rank / 64] |= std::uint64_t(1) << (rank % 64);
        }
    }
}

// Needs sorted, distinct reds in 1 … 33 and k equal to the bit count of mask, the same conditions
// under which buildSubsets ranked the draws.
bool FilterChain::Tables::subsetPresent(int k, const int* sorted, unsigned mask) const
{
    std::uint32_t rank = 0;
    int i = 1;
    for (int p = 0; p < 6; ++p) {
        if (mask & (1u << p))
            rank += binomial[std::size_t(sorted[p] - 1)][std::size_t(i++)];
    }
    return (subsets[std::size_t(k)][rank / 64] >> (rank % 64)) & 1;
}

// Gives the most reds that any past draw shares with reds; an empty history gives 0.
int FilterChain::Tables::maxShared(const int* reds, bool distinct) const
{
    // With distinct reds and every draw usable, the answer is the largest k for which some k-red
    // subset of reds appeared in a draw, found by trying sizes from 6 down.
    if (distinct && subsetsUsable) {
        int sorted[6];
        std::copy(reds, reds + 6, sorted);
        std::sort(sorted, sorted + 6);
        // Groups the 63 position masks by how many positions they pick, built once.
        static const auto masksByCount = [] {
            std::array<std::vector<unsigned>, 7> byCount;
            for (unsigned m = 1; m < 64; ++m)
                byCount[std::size_t(std::popcount(m))].push_back(m);
            return byCount;
        }();
        for (int k = 6; k >= 1; --k) {
            for (unsigned m : masksByCount[std::size_t(k)]) {
                if (subsetPresent(k, sorted, m))
                    return k;
            }
        }
        return 0;
    }
    // Scan path: counts per position, so a repeated red counts once for each position holding it.
    // Six is the most possible, hence the early stop.
    int best = 0;
    for (std::uint64_t draw : drawMasks) {
        int shared = 0;
        for (int p = 0; p < 6; ++p)
            shared += int((draw >> reds[p]) & 1);
        best = std::max(best, shared);
        if (best >= 6)
            break;
    }
    return best;
}

namespace {

// A range condition compiled from its row's measure family.
void compileRange(ChainCompiling& chain, const RangeConditionRow& row, const RangeInputs& inputs)
{
    // A condition that is not ticked adds no step.
    const C c = row.condition;
    if (!chain.f.on(c))
        return;
    // The bounds come from the parameter member the row names.
    const FilterRange range = chain.p.*row.slot;
    // share(position) turns the row's measure into a per-value function for one position, which
    // the table builders evaluate at each value.
    auto share = [&row, &inputs](int position) {
        return [&row, &inputs, position](int v) { return row.share(position, v, inputs); };
    };
    ChainCompiling::Tables& t = chain.t;
    switch (row.measure) {
    case RangeMeasure::Sum:
        chain.additive(c, range, share(0));
        break;
    case RangeMeasure::PositionSum: {
        // One 256-entry table per position, so a position sum is six lookups whatever the reds
        // hold.
        std::array<std::array<std::int64_t, 256>, 6> perPosition{};
        for (int i = 0; i < 6; ++i)
            perPosition[std::size_t(i)] = ChainCompiling::table(share(i));
        t.positional.push_back(perPosition);
        chain.add(c, Kind::Positional, range, int(t.positional.size()) - 1);
        break;
    }
    case RangeMeasure::TailCount:
        chain.tails(c, range, share(0));
        break;
    case RangeMeasure::Largest:
        chain.add(c, Kind::MaxOfTable, range, t.addValues(ChainCompiling::table(share(0))));
        break;
    case RangeMeasure::RedPairs:
        // Red pair families add no step here. Their bits and ranges are collected so that a single
        // Pairs step counts the pairs once and tests every collected family.
        chain.pairFamilies |= 1 << row.arg;
        t.pairRanges[std::size_t(row.arg)] = range;
        break;
    case RangeMeasure::Shape:
        chain.add(c, Kind::Shape, range, -1, row.arg);
        break;
    case RangeMeasure::ConstantPairs:
        chain.add(c, Kind::Constants, range, -1);
        break;
    case RangeMeasure::MaxShared:
        // Builds the subset bitsets and draw masks that the MaxLike step reads through maxShared.
        t.buildSubsets(chain.history);
        chain.add(c, Kind::MaxLike, range, -1);
        break;
    }
}

} // namespace

const HLTFilter& ChainCompiling::matrix(int scheme) const
{
    static const HLTFilter noMatrix;
    // A scheme number outside the stored matrix schemes gets a static empty default, so the
    // returned reference stays valid.
    return scheme >= 0 && scheme < int(schemes.MatrixSchemes.size()) ? schemes.MatrixSchemes[std::size_t(scheme)]
                                                                     : noMatrix;
}

FilterChain::FilterChain(const FilterParams& p, const FilterControls& f, const DrawHistoryData& history,
                         const UserSchemes& schemes)
    : m_tolerant(f.tolerant), m_tables(std::make_unique<Tables>())
{
    // ChainCompiling appends steps to m_steps and fills t while the row compilers run.
    Tables& t = *m_tables;
    ChainCompiling chain(p, f, history, schemes, t, m_steps);

    // Per-position kinds: how many of the ticked kinds each value fails at each position.
    bool positionError = false;
    bool anyPosition = false;
    // Every position and every byte value gets a count, so Positions costs six lookups and any red
    // stored in a byte indexes the table.
    for (int n = 0; n < 6; ++n) {
        for (int v = 0; v < 256; ++v) {
            int fails = 0;
            if (f.on(positionCondition(n, K::Prime))) {
                const int i = f.positionPrimeIndex[std::size_t(n)];
                // Index 0 asks for a prime and 1 for a non-prime; any other index fails nothing.
                fails += (i == 0 && !IsPrimeNumber(v)) || (i == 1 && IsPrimeNumber(v));
            }
            if (f.on(positionCondition(n, K::OddEven))) {
                const int i = f.positionParityIndex[std::size_t(n)];
                // Index 0 asks for odd and 1 for even.
                fails += (i == 0 && v % 2 == 0) || (i == 1 && v % 2 != 0);
            }
            if (f.on(positionCondition(n, K::Divisor))) {
                const int d = p.PositionDivisor[std::size_t(n)];
                // A zero divisor cannot be tested, so the chain gets one AlwaysError step and
                // every bet gets 1.
                if (d == 0)
                    positionError = true;
                else
                    fails += v % d == p.PositionExcludedRemainder[std::size_t(n)];
            }
            if (f.on(positionCondition(n, K::Range)))
                fails += !p.PositionRange[std::size_t(n)].contains(v);
            // The swing is the distance from the latest draw's red at the same position, stored at
            // n + 1 in LatestDrawReds.
            if (f.on(positionCondition(n, K::Swing)))
                fails +=
                    !p.PositionSwingRange[std::size_t(n)].contains(std::abs(v - p.LatestDrawReds[std::size_t(n + 1)]));
            if (f.on(positionCondition(n, K::Omission)))
                fails += !p.PositionOmissionRange[std::size_t(n)].contains(chain.omission(v));
            if (f.on(positionCondition(n, K::List))) {
                // Spaces on both sides keep 2 from matching inside 12, so the position's text must
                // hold each number with a space before and after it.
                const QString needle = u' ' + QString::number(v) + u' ';
                fails += !p.PositionNumberTexts[std::size_t(n)].contains(needle);
            }
            t.positionFailures[std::size_t(n)][std::size_t(v)] = std::uint8_t(fails);
        }
        // All seven kinds of the position are checked, so one ticked kind among the 42 position
        // conditions adds the single Positions step.
        for (int k = 0; k < 7; ++k)
            anyPosition = anyPosition || f.on(positionCondition(n, K(k)));
    }
    // The error step replaces the Positions step; with cost 0 it runs first and ends every bet.
    if (positionError)
        m_steps.push_back(Step{Kind::AlwaysError, {}, -1, 0, false});
    else if (anyPosition)
        m_steps.push_back(Step{Kind::Positions, {}, -1, 0, false});

    // The other conditions, each compiled as its row says; the pair families of the range rows are tested by
    // one step, pushed where the range rows end.
    const RangeInputs inputs{p, f, history};
    // Tracks whether the last row was a range row, so each unbroken run of range rows gets its own
    // Pairs step right after it. Rows that are not range rows compile themselves.
    bool inRanges = false;
    auto pushPairs = [&] {
        if (chain.pairFamilies)
            m_steps.push_back(Step{Kind::Pairs, {}, -1, chain.pairFamilies, false});
        chain.pairFamilies = 0;
    };
    for (const FilterConditionRow* row : filterConditionsInChainOrder()) {
        if (row->range >= 0) {
            inRanges = true;
            compileRange(chain, rangeConditions()[std::size_t(row->range)], inputs);
            continue;
        }
        if (inRanges) {
            pushPairs();
            inRanges = false;
        }
        row->compile(chain, *row);
    }
    // Pushes the pairs of a run that reaches the end of the rows.
    pushPairs();

    // Additive measures whose values stay within 0 … 42 sum to at most 252 over six reds: eight of them
    // share one 64-bit sum, a byte each.
    std::vector<Step> rest;
    // Only Additive steps are packed. The check reads values for reds 1 … 33 only, since failures
    // rejects any other red before a step runs.
    for (const Step& step : m_steps) {
        bool small = step.kind == Kind::Additive;
        for (int v = 1; small && v <= 33; ++v) {
            const std::int64_t x = t.values[std::size_t(step.table)][std::size_t(v)];
            small = x >= 0 && x <= 42;
        }
        if (!small) {
            rest.push_back(step);
            continue;
        }
        // A Packed step takes the place of the first of up to eight packed steps; the other packed
        // steps leave the list.
        if (t.packs.empty() || t.packs.back().count == 8) {
            t.packs.emplace_back();
            rest.push_back(Step{Kind::Packed, {}, int(t.packs.size()) - 1, 0, false});
        }
        Tables::Pack& pack = t.packs.back();
        // Each value sits in byte number count of the 64-bit entry. A sum of six values of at most
        // 42 stays below 256, so no byte carries into the next. Example: values 3 and 5 in slots 0
        // and 1 give the entry 3 + 5·256.
        for (int v = 1; v <= 33; ++v)
            pack.table[std::size_t(v)] |= std::uint64_t(t.values[std::size_t(step.table)][std::size_t(v)])
                                          << (8 * pack.count);
        pack.ranges[std::size_t(pack.count++)] = step.range;
    }
    m_steps = std::move(rest);

    // The sort is stable, so steps of equal cost keep the order the rows gave them. The mark does
    // not change, only how soon a strict run stops.
    std::stable_sort(m_steps.begin(), m_steps.end(),
                     [](const Step& a, const Step& b) { return cost(a.kind) < cost(b.kind); });
}

FilterChain::~FilterChain() = default;

// Counts failing steps for six reds. A red outside 1 … 33 or an AlwaysError step sets error and
// returns 0; error is never cleared here, so the caller starts it false.
int FilterChain::failures(const int* r, bool& error) const
{
    const Tables& t = *m_tables;
    std::uint64_t present = 0;
    for (int i = 0; i < 6; ++i) {
        if (r[i] < 1 || r[i] > 33) {
            error = true;
            return 0;
        }
        present |= std::uint64_t(1) << r[i];
    }
    // Six bits set means six distinct reds, which maxShared needs for its subset path.
    const bool distinct = bitCount(present) == 6;
    // Guards the shift for ball and mutex values outside 0 … 63.
    auto has = [present](int v) { return v >= 0 && v < 64 && ((present >> v) & 1); };

    int total = 0;
    for (const Step& s : m_steps) {
        std::int64_t fails = 0;
        switch (s.kind) {
        case Kind::AlwaysError:
            error = true;
            return 0;
        case Kind::Packed: {
            const Tables::Pack& pack = t.packs[std::size_t(s.table)];
            // Adds the six packed entries and reads each byte back as one measure's sum, lowest
            // byte first.
            std::uint64_t sums = 0;
            for (int i = 0; i < 6; ++i)
                sums += pack.table[std::size_t(r[i])];
            for (int k = 0; k < pack.count; ++k, sums >>= 8)
                fails += !pack.ranges[std::size_t(k)].contains(int(sums & 255));
            break;
        }
        case Kind::Positions:
            for (int i = 0; i < 6; ++i)
                fails += t.positionFailures[std::size_t(i)][std::size_t(r[i])];
            break;
        case Kind::Additive:
        case Kind::AdditiveFlags:
        case Kind::AdditiveList:
        case Kind::AdditivePattern:
        case Kind::MaxOfTable: {
            const auto& v = t.values[std::size_t(s.table)];
            std::int64_t m = 0;
            // The maximum starts at 0, so table values below zero yield 0.
            if (s.kind == Kind::MaxOfTable) {
                for (int i = 0; i < 6; ++i)
                    m = std::max(m, v[std::size_t(r[i])]);
            } else {
                for (int i = 0; i < 6; ++i)
                    m += v[std::size_t(r[i])];
            }
            // Flags accept only sums 0 … 6. A pattern step fails when membership in the list
            // equals exclude, so exclude true rejects listed sums and false rejects unlisted ones.
            if (s.kind == Kind::AdditiveFlags)
                fails = !(m >= 0 && m <= 6 && t.flags[std::size_t(s.arg)][std::size_t(m)]);
            else if (s.kind == Kind::AdditiveList)
                fails = !inSorted(t.lists[std::size_t(s.arg)], m);
            else if (s.kind == Kind::AdditivePattern)
                fails = inSorted(t.lists[std::size_t(s.arg)], m) == s.exclude;
            else
                fails = !s.range.contains(m);
            break;
        }
        case Kind::Positional:
        case Kind::PositionalPattern: {
            const auto& v = t.positional[std::size_t(s.table)];
            std::int64_t m = 0;
            for (int i = 0; i < 6; ++i)
                m += v[std::size_t(i)][std::size_t(r[i])];
            fails = s.kind == Kind::Positional ? !s.range.contains(m)
                                               : inSorted(t.lists[std::size_t(s.arg)], m) == s.exclude;
            break;
        }
        case Kind::MaskWeighted:
        case Kind::MaskList: {
            const auto& b = t.bits[std::size_t(s.table)];
            // ORs each red's class bits, so a class counts once however many reds fall in it.
            // MaskList counts the classes hit; MaskWeighted adds each hit class's weight once, so
            // classes 0 and 2 give w[0] + w[2].
            std::uint32_t classes = 0;
            for (int i = 0; i < 6; ++i)
                classes |= b[std::size_t(r[i])];
            if (s.kind == Kind::MaskList) {
                fails = !inSorted(t.lists[std::size_t(s.arg)], bitCount(classes));
            } else {
                const auto& w = t.weights[std::size_t(s.table)];
                std::int64_t m = 0;
                for (; classes; classes &= classes - 1)
                    m += w[std::size_t(std::countr_zero(classes))];
                fails = !s.range.contains(m);
            }
            break;
        }
        case Kind::Pairs: {
            // The pairs are counted once, and each family bit in arg picks one measure and its
            // range.
            const RedPairs pairs = countRedPairs(r);
            for (int k = 0; k < 8; ++k) {
                if (s.arg & (1 << k))
                    fails += !t.pairRanges[std::size_t(k)].contains(redPairMeasure(pairs, k));
            }
            break;
        }
        case Kind::Constants:
            fails = !s.range.contains(constantPairCount(r));
            break;
        case Kind::Shape:
            fails = !s.range.contains(shapeMeasure(s.arg, std::span<const int>(r, 6)));
            break;
        case Kind::Gap: {
            // Uses the reds at positions arg and arg + 1. A gap below 1 (unsorted or repeated
            // reds) or above 28 fails without reading the flags.
            const int gap = r[s.arg + 1] - r[s.arg];
            fails = gap < 1 || gap > 28 || !t.flags[std::size_t(s.table)][std::size_t(gap)];
            break;
        }
        case Kind::EmptyLines: {
            const Tables::Lines& l = t.lines[std::size_t(s.table)];
            std::array<int, 34> perLine{};
            for (int i = 0; i < 6; ++i) {
                const int line = l.lineOf[std::size_t(r[i])];
                if (line >= 1 && line <= 33)
                    ++perLine[std::size_t(line)];
            }
            int m = 0;
            for (int line = 1; line <= std::min(l.count, 33); ++line)
                m += perLine[std::size_t(line)] == l.hits;
            if (l.hits == 0 && l.count > 33)
                m += l.count - 33;
            fails = !s.range.contains(m);
            break;
        }
        case Kind::HaveBall: {
            // Slot values: 0 is unused, a positive red must be present, and -1 fails every bet.
            // Any other negative value matches its text against the reds written as two-digit
            // numbers joined by '-', so 1, 5 … gives "01-05-…". The loop stops at the first
            // failing slot, so this step adds at most 1.
            std::string text;
            for (int k = 0; k < 3 && !fails; ++k) {
                const int v = t.balls.value[std::size_t(k)];
                if (v == 0)
                    continue;
                if (v > 0) {
                    fails = !has(v);
                    continue;
                }
                if (v == -1) {
                    fails = 1;
                    continue;
                }
                // The text is built once, when the first text slot needs it.
                if (text.empty()) {
                    for (int i = 0; i < 6; ++i) {
                        if (i)
                            text += '-';
                        text += char('0' + r[i] / 10);
                        text += char('0' + r[i] % 10);
                    }
                }
                fails = text.find(t.balls.text[std::size_t(k)]) == std::string::npos;
            }
            break;
        }
        case Kind::HaveEnd: {
            // Bit d set means some red ends in d. Every required tail must be present, and
            // tailNeverMet fails all bets.
            std::uint16_t seen = 0;
            for (int i = 0; i < 6; ++i)
                seen |= std::uint16_t(1u << (r[i] % 10));
            fails = t.tailNeverMet || (seen & t.requiredTails) != t.requiredTails;
            break;
        }
        case Kind::ListMutex: {
            // s1·s2 sums a·b over all pairs of positions; subtracting same drops a red paired with
            // itself, leaving conflicts between two positions. Example: red 3 only in list one and
            // red 7 only in list two give 1·1 − 0 = 1.
            std::int64_t s1 = 0, s2 = 0, same = 0;
            for (int i = 0; i < 6; ++i) {
                const std::int64_t a = t.mutex1[std::size_t(r[i])], b = t.mutex2[std::size_t(r[i])];
                s1 += a;
                s2 += b;
                same += a * b;
            }
            fails = s1 * s2 - same;
            if (!m_tolerant && fails > 1)
                fails = 1;
            break;
        }
        case Kind::ComMutex: {
            const auto& pair = t.mutexPairs[std::size_t(s.arg)];
            fails = has(pair[0]) && has(pair[1]);
            break;
        }
        case Kind::MaxLike:
            fails = !s.range.contains(t.maxShared(r, distinct));
            break;
        }
        // Strict mode stops at the first failing step. Tolerant mode adds the failures and
        // saturates at half of INT_MAX so the sum cannot overflow.
        if (fails) {
            if (!m_tolerant)
                return 1;
            total = int(std::min<std::int64_t>(std::numeric_limits<int>::max() / 2, total + fails));
        }
    }
    return total;
}

// Returns startMark for an empty chain and 1 on error. Otherwise it returns the failure count when
// tolerant, or else 2 for a pass and 1 for a fail.
int FilterChain::mark(const Bet& bet) const
{
    int r[6];
    for (int i = 0; i < 6; ++i)
        r[i] = bet.reds[std::size_t(i)];
    if (m_steps.empty())
        return startMark();
    bool error = false;
    const int fails = failures(r, error);
    if (error)
        return 1;
    if (m_tolerant)
        return fails;
    return fails ? 1 : 2;
}

namespace {

// The rank of six ascending reds 1 … 33 among all C(33,6) red parts (combinatorial number system), or -1 for
// reds that are not six ascending numbers of 1 … 33.
int redPartRank(const std::array<std::uint8_t, 6>& reds)
{
    // Pascal's triangle for C(n, k), with n up to 33 and k up to 6, built once.
    static const auto choose = [] {
        std::array<std::array<int, 7>, 34> c{};
        for (int n = 0; n <= 33; ++n) {
            c[std::size_t(n)][0] = 1;
            for (int k = 1; k <= 6 && n > 0; ++k)
                c[std::size_t(n)][std::size_t(k)] =
                    c[std::size_t(n - 1)][std::size_t(k - 1)] + c[std::size_t(n - 1)][std::size_t(k)];
        }
        return c;
    }();
    // Example: 1 2 3 4 5 6 gives 0, 1 2 3 4 5 7 gives C(6, 6) = 1, and 28 … 33 gives C(33, 6) − 1,
    // the last rank.
    int rank = 0;
    int previous = 0;
    for (int k = 0; k < 6; ++k) {
        const int red = reds[std::size_t(k)];
        if (red <= previous || red > 33)
            return -1;
        rank += choose[std::size_t(red - 1)][std::size_t(k + 1)];
        previous = red;
    }
    return rank;
}

constexpr int RedPartCount = 1107568; // C(33,6)
// Below this many bets a range keeps no marks by red part: filling the table would cost more than it saves.
constexpr std::int64_t RememberedRangeMinimum = 1 << 16;

} // namespace

std::int64_t FilterChain::markRange(const Bet* bets, std::int32_t* marks, std::int64_t first, std::int64_t last,
                                    const std::atomic<bool>* stop) const
{
    // Swaps the bounds when they are given the wrong way round.
    if (last < first)
        std::swap(first, last);
    // The mark depends on the reds alone. A bet whose reds are those of the bet before takes its mark; in a
    // long range the marks 0 … 2 (all a strict chain gives, the common ones of a tolerant one) are also kept by
    // the red part's rank, two bits a part so that the table stays in the processor's cache, and lists where a
    // part comes back far from its last place (blue outermost, loaded, merged) run the chain once a part too.
    std::vector<std::uint64_t> remembered; // per part: 0 not marked yet, else mark + 1
    // The table holds two bits per part for C(33, 6) parts, 32 parts to a 64-bit word.
    if (last - first >= RememberedRangeMinimum)
        remembered.resize(std::size_t(RedPartCount) * 2 / 64 + 1);
    // All ones never equals a key, whose top two bytes stay zero, so the first bet is always
    // marked.
    std::uint64_t previousKey = ~std::uint64_t(0);
    int previousMark = 0;
    for (std::int64_t i = first; i < last; ++i) {
        // The stop flag is read once every 1024 bets; the returned index is the first bet left
        // unmarked.
        if (stop && (i & 1023) == 0 && stop->load(std::memory_order_relaxed))
            return i;
        std::uint64_t key = 0;
        // The six red bytes form the key compared with the bet before.
        std::memcpy(&key, bets[i].reds.data(), 6);
        if (key != previousKey) {
            previousKey = key;
            // Without the table, or for reds that are not strictly rising in 1 … 33, the chain
            // runs.
            const int rank = remembered.empty() ? -1 : redPartRank(bets[i].reds);
            if (rank < 0) {
                previousMark = mark(bets[i]);
            } else {
                std::uint64_t& word = remembered[std::size_t(rank) / 32];
                // Part rank r sits at bits 2·(r mod 32) of word r / 32; 0 there means not yet
                // marked.
                const int shift = rank % 32 * 2;
                const int kept = int(word >> shift & 3U);
                if (kept != 0) {
                    previousMark = kept - 1;
                } else {
                    previousMark = mark(bets[i]);
                    // Tolerant counts above 2 do not fit in two bits and are recomputed each time.
                    if (previousMark >= 0 && previousMark <= 2)
                        word |= std::uint64_t(previousMark + 1) << shift;
                }
            }
        }
        marks[i] = previousMark;
    }
    return last;
}
