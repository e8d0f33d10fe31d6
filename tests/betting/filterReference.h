/*
 * Judges one bet against the filter settings, one condition at a time. mark reads the six reds
 * from the bet's formatted line into a Context, which also holds references to the parameters,
 * controls, draw history and user schemes. It then calls failures for each enabled condition in
 * enum order. Most conditions turn the reds into one measure (a count, sum, tail count, omission,
 * matrix line count or match against history) and fail when it falls outside a FilterRange. A zero
 * divisor throws std::runtime_error, and mark counts that as a rejection.
 */
#pragma once

// A plain reading of the worker chain, condition by condition in chain order, over the bet text, for
// comparing with the compiled chain. Slow and literal on purpose.

#include "betting/filter/FilterParams.h"
#include "betting/list/BetList.h"
#include "core/DrawHistory.h"
#include "core/SchemeRecords.h"
#include "core/metrics.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace reference {

using C = FilterCondition;
using K = FilterPositionKind;

// The list stops at 31, so 0, negatives and any value not listed count as not prime.
inline bool isPrime(int v)
{
    static const int primes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31};
    return std::find(std::begin(primes), std::end(primes), v) != std::end(primes);
}

// Throws instead of dividing by zero, so a missing divisor in the settings rejects the bet through
// mark's catch rather than crashing the run.
inline int mod(int a, int d)
{
    if (d == 0)
        throw std::runtime_error("division by zero");
    return a % d;
}

// Holds only references to the settings and history, so they must outlive it. r is indexed 1 to 6
// and r[0] stays unused; mark fills it.
struct Context
{
    const FilterParams& p;
    const FilterControls& f;
    const DrawHistoryData& h;
    const UserSchemes& s;
    QString text;
    int r[7]; // 1-based
};

// family picks the relation for a pair: 0 is a difference of 1, 1 is odd numbers two apart, 2 is
// even numbers two apart, anything else is a shared last digit. For example, reds 1 2 3 10 20 30
// in family 0 give pairs (1,2) and (2,3): 2 pairs, or 3 numbers when countPairs is false.
inline int pairsMeasure(const int* r, int family, bool countPairs)
{
    bool inPair[7] = {};
    int pairs = 0;
    for (int i = 1; i <= 6; ++i) {
        for (int j = i + 1; j <= 6; ++j) {
            const int a = r[i], b = r[j];
            bool q = false;
            if (family == 0)
                q = std::abs(a - b) == 1;
            else if (family == 1)
                q = std::abs(a - b) == 2 && a % 2 == 1 && b % 2 == 1;
            else if (family == 2)
                q = std::abs(a - b) == 2 && a % 2 == 0 && b % 2 == 0;
            else
                q = a % 10 == b % 10;
            if (q) {
                ++pairs;
                inPair[i] = inPair[j] = true;
            }
        }
    }
    // Counting starts at inPair + 1 because slot 0 never belongs to a red.
    return countPairs ? pairs : int(std::count(inPair + 1, inPair + 7, true));
}

// Counts the reds at positions 1 to 6 that satisfy pred. The auto parameter makes this a template,
// so each lambda gets its own copy.
inline int countIf(const int* r, auto pred)
{
    int n = 0;
    for (int i = 1; i <= 6; ++i)
        n += pred(r[i]) ? 1 : 0;
    return n;
}

// Adds value(red) over positions 1 to 6. The per-red value can be a remainder, a zone, an omission
// or the red itself.
inline int sumIf(const int* r, auto value)
{
    int n = 0;
    for (int i = 1; i <= 6; ++i)
        n += value(r[i]);
    return n;
}

// Counts distinct last digits among the reds whose digit passes pred. For example, 3, 13 and 24
// with an always-true pred give tails 3 and 4, so the result is 2.
inline int distinctTails(const int* r, auto pred)
{
    bool seen[10] = {};
    for (int i = 1; i <= 6; ++i)
        if (pred(r[i] % 10))
            seen[r[i] % 10] = true;
    return int(std::count(seen, seen + 10, true));
}

// Failures of one condition: 0 passes; 1 (or the conflicts of ck_ListMutex) fails.
inline int failures(C c, Context& x)
{
    const FilterParams& p = x.p;
    const int* r = x.r;
    // out returns 1 when the measure lies outside the inclusive range Min..Max, and 0 inside it.
    auto out = [](const FilterRange& range, long long m) { return (m < range.Min || m > range.Max) ? 1 : 0; };
    auto om = [&](int v) { return p.CurrentRedOmission[std::size_t(v)]; };
    const int ci = int(c);
    // The first 42 conditions are six positions times seven kinds: ci / 7 picks the position and
    // ci % 7 picks the kind. For example, ci 15 reads r[3] with kind index 1.
    if (ci < 42) {
        const int n = ci / 7;
        const int v = r[n + 1];
        switch (K(ci % 7)) {
        case K::Prime: {
            const int i = x.f.positionPrimeIndex[std::size_t(n)];
            // Index 0 rejects a non-prime at this position and index 1 rejects a prime. Any other
            // index rejects nothing.
            return (i == 0 && !isPrime(v)) || (i == 1 && isPrime(v));
        }
        case K::OddEven: {
            const int i = x.f.positionParityIndex[std::size_t(n)];
            return (i == 0 && v % 2 == 0) || (i == 1 && v % 2 == 1);
        }
        case K::Divisor:
            // Fails when the red's remainder equals the excluded one. A divisor of 0 throws.
            return mod(v, p.PositionDivisor[std::size_t(n)]) == p.PositionExcludedRemainder[std::size_t(n)];
        case K::Range:
            return out(p.PositionRange[std::size_t(n)], v);
        case K::Swing:
            // Compares each red with the latest draw's red at the same position; LatestDrawReds is
            // indexed from 1.
            return out(p.PositionSwingRange[std::size_t(n)], std::abs(v - p.LatestDrawReds[std::size_t(n + 1)]));
        case K::Omission:
            return out(p.PositionOmissionRange[std::size_t(n)], om(v));
        case K::List:
            // The number is searched with a space on each side. " 5 15 " matches 5 but not 1, so
            // the list text needs a space at both ends for its first and last numbers to be found.
            return !p.PositionNumberTexts[std::size_t(n)].contains(u' ' + QString::number(v) + u' ');
        }
    }
    switch (c) {
    case C::ZfSum: {
        int m = 0;
        for (int i = 1; i <= 6; ++i)
            m += std::abs(r[i] - p.LatestDrawReds[std::size_t(i)]);
        return out(p.SwingSumRange, m);
    }
    case C::Sum16:
        return out(p.FirstLastSumRange, r[1] + r[6]);
    case C::DivRSum:
        return out(p.RemainderSumRange, sumIf(r, [&](int v) { return mod(v, p.RemainderSumDivisor); }));
    // Each remainder counts once, however many reds share it. The table has 11 slots, so
    // remainders must stay below 11.
    case C::DivRYLSum: {
        bool present[11] = {};
        for (int i = 1; i <= 6; ++i)
            present[mod(r[i], p.RemainderOmissionDivisor)] = true;
        int m = 0;
        for (int k = 0; k < 11; ++k)
            m += present[k] ? p.RemainderOmission[std::size_t(k)] : 0;
        return out(p.RemainderOmissionSumRange, m);
    }
    case C::Sum:
        return out(p.SumRange, sumIf(r, [](int v) { return v; }));
    case C::ComAreaSum:
        return out(p.ZoneSumRange, sumIf(r, [&](int v) { return ZoneOfNumber(33, v, p.ZoneCount); }));
    // Zones are looked up in slots 1 to 11; slot 0 is never read.
    case C::ComAreaYLSum: {
        bool present[12] = {};
        for (int i = 1; i <= 6; ++i)
            present[ZoneOfNumber(33, r[i], p.ZoneCount)] = true;
        int m = 0;
        for (int k = 1; k < 12; ++k)
            m += present[k] ? p.ZoneOmission[std::size_t(k)] : 0;
        return out(p.ZoneOmissionSumRange, m);
    }
    case C::EndSum:
        return out(p.TailSumRange, sumIf(r, [](int v) { return v % 10; }));
    case C::OpenEnds:
        return out(p.DistinctTailRange, distinctTails(r, [](int) { return true; }));
    // Counts the listed tails that appear at least once. A tail listed twice counts twice.
    case C::FilterComEnds: {
        int m = 0;
        for (int d : p.ListedTails.Items)
            m += countIf(r, [d](int v) { return v % 10 == d; }) > 0;
        return out(p.ListedTailRange, m);
    }
    case C::Hends:
        return out(p.HighTailRange, distinctTails(r, [](int d) { return d >= 5; }));
    case C::Lends:
        return out(p.LowTailRange, distinctTails(r, [](int d) { return d <= 4; }));
    case C::Oends:
        return out(p.OddTailRange, distinctTails(r, [](int d) { return d % 2 == 1; }));
    case C::Eends:
        return out(p.EvenTailRange, distinctTails(r, [](int d) { return d % 2 == 0; }));
    case C::Pends:
        return out(p.PrimeTailRange, distinctTails(r, [](int d) { return d == 2 || d == 3 || d == 5 || d == 7; }));
    case C::NPends:
        return out(p.CompositeTailRange,
                   distinctTails(r, [](int d) { return d == 0 || d == 1 || d == 4 || d == 6 || d == 8 || d == 9; }));
    case C::LikePerTerm:
        return out(p.RepeatRange, countIf(r, [&](int v) { return om(v) == 0; }));
    case C::Xbh:
        return out(p.DiagonalRange, countIf(r, [&](int v) {
                       for (int k = 1; k <= 6; ++k)
                           if (v + 1 == p.LatestDrawReds[std::size_t(k)] || v - 1 == p.LatestDrawReds[std::size_t(k)])
                               return true;
                       return false;
                   }));
    // Pairs reds summing to 34 greedily, each red in at most one pair. For example, 1 2 32 33
    // gives (1,33) and (2,32), so 2.
    case C::Constants: {
        bool used[7] = {};
        int m = 0;
        for (int i = 1; i <= 6; ++i)
            for (int j = i + 1; j <= 6; ++j)
                if (!used[i] && !used[j] && r[i] + r[j] == 34) {
                    used[i] = used[j] = true;
                    ++m;
                }
        return out(p.ConstantPairRange, m);
    }
    case C::HLTEmptyH:
    case C::HLTEmptyL: {
        const bool rows = c == C::HLTEmptyH;
        const HLTFilter& m = x.s.MatrixSchemes[std::size_t(rows ? p.EmptyRowScheme : p.EmptyColumnScheme)];
        const int count = rows ? p.EmptyRowCount : p.EmptyColumnCount;
        const int hits = rows ? p.EmptyRowHits : p.EmptyColumnHits;
        int lines = 0;
        for (int line = 1; line <= count; ++line)
            lines += countIf(r, [&](int v) {
                         return (rows ? m.Row[std::size_t(v)] : m.Col[std::size_t(v)]) == line;
                     }) == hits;
        return out(rows ? p.EmptyRowRange : p.EmptyColumnRange, lines);
    }
    case C::HLT1:
    case C::HLT2:
    case C::HLT3: {
        // Relies on HLT1, HLT2 and HLT3 being consecutive in the enum. A nonzero matrixRowIndex
        // reads rows, zero reads columns.
        const int k = int(c) - int(C::HLT1);
        const MatrixLineSlot& slot = k == 0 ? p.MatrixLine1 : k == 1 ? p.MatrixLine2 : p.MatrixLine3;
        const HLTFilter& m = x.s.MatrixSchemes[std::size_t(slot.Scheme)];
        const bool row = x.f.matrixRowIndex[std::size_t(k)] != 0;
        return out(slot.Range, countIf(r, [&](int v) {
                       return (row ? m.Row[std::size_t(v)] : m.Col[std::size_t(v)]) == slot.Line;
                   }));
    }
    case C::ComArea1:
    case C::ComArea2:
    case C::ComArea3: {
        const std::vector<int>& list = c == C::ComArea1   ? p.ZoneNumbers1
                                       : c == C::ComArea2 ? p.ZoneNumbers2
                                                          : p.ZoneNumbers3;
        const FilterRange& range = c == C::ComArea1   ? p.ZoneNumbersRange1
                                   : c == C::ComArea2 ? p.ZoneNumbersRange2
                                                      : p.ZoneNumbersRange3;
        return out(range, countIf(r, [&](int v) { return std::find(list.begin(), list.end(), v) != list.end(); }));
    }
    case C::Odd:
        return out(p.OddCountRange, countIf(r, [](int v) { return v % 2 == 1; }));
    case C::Even:
        return out(p.EvenCountRange, countIf(r, [](int v) { return v % 2 == 0; }));
    case C::OddSum:
        return out(p.OddSumRange, sumIf(r, [](int v) { return v % 2 == 1 ? v : 0; }));
    case C::EvenSum:
        return out(p.EvenSumRange, sumIf(r, [](int v) { return v % 2 == 0 ? v : 0; }));
    case C::Cdiv1:
    case C::Cdiv2:
    case C::CDiv3: {
        const RemainderCountSlot& s = c == C::Cdiv1   ? p.RemainderCount1
                                      : c == C::Cdiv2 ? p.RemainderCount2
                                                      : p.RemainderCount3;
        return out(s.Range, countIf(r, [&](int v) { return mod(v, s.Divisor) == s.Remainder; }));
    }
    case C::Comends:
        return out(p.TailDigitRange, countIf(r, [&](int v) { return v % 10 == x.f.tailDigitIndex; }));
    case C::Small:
        return out(p.SmallRange, countIf(r, [](int v) { return v >= 1 && v <= 16; }));
    case C::Big:
        return out(p.BigRange, countIf(r, [](int v) { return v > 16; }));
    case C::Area1:
        return out(p.Area1Range, countIf(r, [](int v) { return v >= 1 && v <= 11; }));
    case C::Area2:
        return out(p.Area2Range, countIf(r, [](int v) { return v >= 12 && v <= 22; }));
    case C::Area3:
        return out(p.Area3Range, countIf(r, [](int v) { return v >= 23 && v <= 33; }));
    // The gap between the reds at positions k+1 and k+2. A gap outside 1..28 fails before the
    // table is read. For example, Dis1 with reds 3 and 10 looks up AllowedGaps[0][7].
    case C::Dis1:
    case C::Dis2:
    case C::Dis3:
    case C::Dis4:
    case C::Dis5: {
        const int k = int(c) - int(C::Dis1);
        const int gap = r[k + 2] - r[k + 1];
        return gap < 1 || gap > 28 || !p.AllowedGaps[std::size_t(k)][std::size_t(gap)];
    }
    case C::ComArea:
        return out(p.ChosenZoneRange,
                   countIf(r, [&](int v) { return ZoneOfNumber(33, v, p.ZoneCount) == p.ChosenZone; }));
    case C::Prime:
        return out(p.PrimeCountRange, countIf(r, isPrime));
    case C::PrimeSum:
        return out(p.PrimeSumRange, sumIf(r, [](int v) { return isPrime(v) ? v : 0; }));
    case C::Link:
        return out(p.ConsecutiveNumberRange, pairsMeasure(r, 0, false));
    case C::Link2:
        return out(p.ConsecutivePairRange, pairsMeasure(r, 0, true));
    case C::OddLink:
        return out(p.OddStepNumberRange, pairsMeasure(r, 1, false));
    case C::OddLink2:
        return out(p.OddStepPairRange, pairsMeasure(r, 1, true));
    case C::EvenLink:
        return out(p.EvenStepNumberRange, pairsMeasure(r, 2, false));
    case C::EvenLink2:
        return out(p.EvenStepPairRange, pairsMeasure(r, 2, true));
    case C::LikeEnd:
        return out(p.SameTailNumberRange, pairsMeasure(r, 3, false));
    case C::LikeEnd2:
        return out(p.SameTailPairRange, pairsMeasure(r, 3, true));
    case C::Cfilter2:
    case C::Cfilter3:
    case C::Cfilter4: {
        const int k = int(c) - int(C::Cfilter2);
        const std::vector<int>& list = k == 0 ? p.ComboNumbers1 : k == 1 ? p.ComboNumbers2 : p.ComboNumbers3;
        const auto& counts = k == 0 ? p.ComboCounts1 : k == 1 ? p.ComboCounts2 : p.ComboCounts3;
        const int n = countIf(r, [&](int v) { return std::find(list.begin(), list.end(), v) != list.end(); });
        // counts flags which hit counts, 0 to 6, are allowed. An unflagged count fails.
        return !counts[std::size_t(n)];
    }
    case C::BetterComArea1: {
        // Only reds flagged in BetterComboFlags add to the sum, which must appear in the listed
        // sums.
        const int sum = sumIf(r, [&](int v) { return p.BetterComboFlags[std::size_t(v)] ? v : 0; });
        return !p.BetterComboSums.Items.contains(sum);
    }
    case C::BetterComArea2: {
        bool seen[10] = {};
        for (int i = 1; i <= 6; ++i)
            if (p.BetterComboFlags[std::size_t(r[i])])
                seen[r[i] % 10] = true;
        const int n = int(std::count(seen, seen + 10, true));
        return !p.BetterComboTailCounts.Items.contains(n);
    }
    case C::AC:
        return out(p.ACRange, ComputeAC(std::span<const int>(r + 1, 6)));
    case C::Dispersive:
        return out(p.DispersionRange, Dispersion(std::span<const int>(r + 1, 6)));
    case C::Dispersive2:
        return out(p.Dispersion2Range, Dispersion2(std::span<const int>(r + 1, 6)));
    case C::Space:
        return out(p.SpanRange, GapSum(std::span<const int>(r + 1, 6)));
    case C::MinSpace:
        return out(p.MinGapRange, MinGap(std::span<const int>(r + 1, 6)));
    case C::MaxSpace:
        return out(p.MaxGapRange, MaxGap(std::span<const int>(r + 1, 6)));
    case C::HaveBall: {
        // Drops the last three characters of the trimmed line. Each required text must then appear
        // as a substring of what remains.
        const QString reds = x.text.trimmed().chopped(3);
        for (const QString& need : p.RequiredNumberTexts)
            if (!reds.contains(need))
                return 1;
        return 0;
    }
    // Counts the reds per remainder and joins the counts as decimal digits in remainder order. For
    // example, d = 3 and reds 1 to 6 give counts 2,2,2, so 222. The exclude flag makes a listed
    // pattern fail; otherwise an unlisted one fails.
    case C::Rmode: {
        const int d = p.RemainderPatternDivisor;
        if (d <= 0)
            throw std::runtime_error("no divisor");
        std::vector<int> counts(std::size_t(d), 0);
        for (int i = 1; i <= 6; ++i)
            ++counts[std::size_t(mod(r[i], d))];
        long long value = 0;
        for (int k = 0; k < d; ++k)
            value = value * 10 + counts[std::size_t(k)];
        const bool listed =
            std::find(p.RemainderPatterns.begin(), p.RemainderPatterns.end(), value) != p.RemainderPatterns.end();
        return x.f.remainderPatternExclude ? listed : !listed;
    }
    case C::Rmode2:
    // Each red's remainder or zone becomes one digit, in position order. For example, divisor 3
    // and reds 1 to 6 give 120120.
    case C::Amode: {
        long long value = 0;
        for (int i = 1; i <= 6; ++i) {
            if (c == C::Rmode2 && p.RemainderSequenceDivisor <= 0)
                throw std::runtime_error("no divisor");
            value = value * 10 + (c == C::Rmode2 ? mod(r[i], p.RemainderSequenceDivisor)
                                                 : ZoneOfNumber(33, r[i], p.ZoneSequenceCount));
        }
        const auto& list = c == C::Rmode2 ? p.RemainderSequences : p.ZoneSequences;
        const bool listed = std::find(list.begin(), list.end(), value) != list.end();
        return (c == C::Rmode2 ? x.f.remainderSequenceExclude : x.f.zoneSequenceExclude) ? listed : !listed;
    }
    // Up to three required tails, where 10 marks an unused slot. A slot repeating an earlier tail
    // starts out satisfied, so {3,3,10} needs just one red ending in 3. Each red fills at most the
    // first slot it matches.
    case C::HaveEnd: {
        const auto& t = p.RequiredTails;
        bool flag[3];
        for (int k = 0; k < 3; ++k)
            flag[k] = t[std::size_t(k)] == 10 || (k >= 1 && t[std::size_t(k)] == t[0]) || (k == 2 && t[2] == t[1]);
        for (int i = 1; i <= 6 && !(flag[0] && flag[1] && flag[2]); ++i) {
            const int d = r[i] % 10;
            if (d == t[0])
                flag[0] = true;
            else if (d == t[1])
                flag[1] = true;
            else if (d == t[2])
                flag[2] = true;
        }
        return !(flag[0] && flag[1] && flag[2]);
    }
    case C::SelfYL:
        return out(p.ChosenOmissionRange, countIf(r, [&](int v) { return om(v) == p.ChosenOmission; }));
    case C::Hot:
        return out(p.HotRange, countIf(r, [&](int v) { return om(v) < 5; }));
    case C::HCall:
        return out(p.OmissionSumRange, sumIf(r, om));
    // For each red, finds its distance to the nearest red of the last draw and keeps the largest
    // distance. An empty history gives 0.
    case C::SetOver: {
        int result = 0;
        if (!x.h.empty()) {
            const DrawRecord& last = x.h.DrawHistory.back();
            for (int i = 1; i <= 6; ++i) {
                int nearest = 33;
                for (int k = 1; k <= 6; ++k)
                    nearest = std::min(nearest, std::abs(r[i] - last[std::size_t(k)]));
                result = std::max(result, nearest);
            }
        }
        return out(p.SkewRange, result);
    }
    case C::CFilter1: {
        // Uses the last row of the omission table, indexed by number.
        const auto& last = x.h.OmissionTable.back();
        return out(p.RecentRepeatRange, countIf(r, [&](int v) { return last[std::size_t(v)] < p.RecentDrawCount; }));
    }
    // Counts ordered pairs of different positions with the first red in list 1 and the second in
    // list 2. The count is returned as is, so tolerant mode adds every conflict. For example, reds
    // holding 1 and 2 with both lists {1,2} give 2.
    case C::ListMutex: {
        int conflicts = 0;
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j)
                if (j != i)
                    for (int a : p.ExclusiveList1)
                        for (int b : p.ExclusiveList2)
                            conflicts += (a == r[i] && b == r[j]);
        return conflicts;
    }
    case C::ComMutex1:
    case C::ComMutex2:
    case C::ComMutex3: {
        // The condition passes when either of its two control texts is blank. Otherwise '+'
        // becomes '-' before searching, and the bet fails only when both distinct pair texts
        // occur.
        const int k = int(c) - int(C::ComMutex1);
        if (x.f.mutexTexts[std::size_t(2 * k)].trimmed().isEmpty() ||
            x.f.mutexTexts[std::size_t(2 * k + 1)].trimmed().isEmpty())
            return 0;
        const MutexPairSlot& pair = k == 0 ? p.MutexPair1 : k == 1 ? p.MutexPair2 : p.MutexPair3;
        QString t = x.text.trimmed();
        t.replace(u'+', u'-');
        return pair.First != pair.Second && t.contains(pair.First) && t.contains(pair.Second);
    }
    // The most reds any single past draw shares with the bet; the search stops once all six match.
    case C::MaxLike: {
        int best = 0;
        for (const DrawRecord& draw : x.h.DrawHistory) {
            int shared = 0;
            for (int i = 1; i <= 6; ++i)
                for (int k = 1; k <= 6; ++k)
                    if (r[i] == draw[std::size_t(k)]) {
                        ++shared;
                        break;
                    }
            best = std::max(best, shared);
            if (best == 6)
                break;
        }
        return out(p.MaxSharedRange, best);
    }
    // Conditions not handled above always pass.
    default:
        return 0;
    }
}

// Without tolerance it returns 2 when every enabled condition passes and 1 at the first failure.
// With tolerance it returns the total number of failures, so 0 means clean. A thrown error returns
// 1 in either mode.
inline int mark(const Bet& bet, const FilterParams& p, const FilterControls& f, const DrawHistoryData& h,
                const UserSchemes& s)
{
    Context x{p, f, h, s, formatBetLine(bet), {}};
    const QString t = x.text.trimmed();
    // Reads red k from columns 3k-3 and 3k-2, so the line must hold two-digit reds, each followed
    // by one separator character.
    for (int k = 1; k <= 6; ++k)
        x.r[k] = t.mid(3 * k - 3, 2).toInt();
    int m = f.tolerant ? 0 : 2;
    try {
        // Only conditions that f.on enables are checked, in enum order. Without tolerance the
        // first failure ends the loop.
        for (int c = 0; c < FilterConditionCount; ++c) {
            if (!f.on(C(c)))
                continue;
            const int fails = failures(C(c), x);
            if (fails) {
                if (!f.tolerant)
                    return 1;
                m += fails;
            }
        }
    } catch (const std::runtime_error&) {
        return 1;
    }
    return m;
}

} // namespace reference
