#pragma once

#include "betting/filter/FilterParams.h"
#include "betting/list/Bet.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

struct DrawHistoryData;
struct UserSchemes;

// What the workers of a run call: marks of a slice, stopping between bets once asked to.
class BetMarker
{
public:
    virtual ~BetMarker() = default;
    virtual bool tolerant() const = 0;
    int startMark() const { return tolerant() ? 0 : 2; }
    // Marks bets [first, last) into marks (index-parallel to bets). Stops early, leaving the remaining
    // marks as they are, once stop is set; returns the index of the first bet not marked.
    virtual std::int64_t markRange(const Bet* bets, std::int32_t* marks, std::int64_t first, std::int64_t last,
                                   const std::atomic<bool>* stop = nullptr) const = 0;
};

// The worker chain compiled once per run from the collected parameters and controls: every enabled
// condition becomes a step over lookup tables indexed by red value, so a test never reads outside a table
// whatever the reds hold. The chain is immutable and shared by all workers of the run.
//
// Marks: strict mode starts at 2, a failing bet gets 1; tolerant mode starts at 0 and counts the failing
// conditions (ck_ListMutex its conflicting pairs). A bet a test cannot handle (a zero divisor, a red outside
// 1 … 33) gets 1 in both modes. Since the mark of a bet does not depend on the order of the tests, the
// steps run cheapest first, and a bet whose reds equal those of the bet before it takes its mark.
class FilterChain : public BetMarker
{
public:
    FilterChain(const FilterParams& params, const FilterControls& controls, const DrawHistoryData& history,
                const UserSchemes& schemes);
    ~FilterChain();
    FilterChain(const FilterChain&) = delete;
    FilterChain& operator=(const FilterChain&) = delete;

    bool tolerant() const override { return m_tolerant; }
    bool empty() const { return m_steps.empty(); }

    // The mark of one bet.
    int mark(const Bet& bet) const;
    // Bounds given the wrong way round are swapped.
    std::int64_t markRange(const Bet* bets, std::int32_t* marks, std::int64_t first, std::int64_t last,
                           const std::atomic<bool>* stop = nullptr) const override;

    struct Step;
    struct Tables;

private:
    int failures(const int* reds, bool& error) const;

    bool m_tolerant = false;
    std::vector<Step> m_steps;
    std::unique_ptr<Tables> m_tables;
};
