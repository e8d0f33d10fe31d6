#pragma once

#include "betting/filter/batchFilterFile.h"
#include "betting/list/Bet.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

// The name 保存 writes to: ".txt" appended unless the name already ends in ".txt" in any case.
QString batchFilterSaveName(const QString& chosen);

// One condition read once per run: the reds of its group as bits 1..33 and its allowed counts as bits 0..6.
struct BatchCheck
{
    std::uint64_t group = 0;
    std::uint8_t counts = 0;
};
BatchCheck compileBatchCondition(const BatchCondition& condition);

// A bet's count in a group: its reds that lie in the group, counted per position (a repeated red twice).
int batchGroupCount(const Bet& bet, std::uint64_t group);

// A bet the checks can read: six reds in 1..33 and a blue in 1..16.
bool batchBetReadable(const Bet& bet);

// How a run marks: strict starts at 2 and writes 1 at the first failed condition; tolerant starts at 0 and adds
// 1 per failed condition, held at `cap` (one above the upper tolerance bound, so a mark never wraps and keeps
// its verdict). An unreadable bet gets 1 in both modes.
struct BatchMarking
{
    bool tolerant = false;
    std::uint16_t cap = 1;

    std::uint16_t startMark() const { return tolerant ? 0 : 2; }
    // Strict: the mark is not 1. Tolerant: lo <= mark <= hi.
    bool stays(std::uint16_t mark, int lo, int hi) const
    {
        return tolerant ? mark >= lo && mark <= hi : mark != 1;
    }
};
// The marks of a run over m bets, each at the start mark, in a block advised before it is filled.
std::vector<std::uint16_t> batchStartMarks(std::int64_t m, const BatchMarking& marking);

// The tolerant cap for the upper bound hi (>= 0): hi + 1, at most the largest mark.
std::uint16_t batchMarkCap(int hi);

// The conditions of one run, read once; copied by every worker.
class BatchChecks
{
public:
    BatchChecks() = default;
    explicit BatchChecks(const std::vector<BatchCondition>& conditions);

    int size() const { return int(m_checks.size()); }
    const std::vector<BatchCheck>& checks() const { return m_checks; }

    // The strict check: true at the first failed condition (the rest are not visited).
    bool FilterBetStrict(const Bet& bet) const;
    // The tolerant check: the failed conditions, counted up to cap.
    int FilterBetTolerant(const Bet& bet, int cap) const;

    // Marks bets [first, last) into marks (index-parallel); stops between bets once stop is set and returns
    // the index of the first bet not marked.
    std::int64_t markRange(const Bet* bets, std::uint16_t* marks, std::int64_t first, std::int64_t last,
                           const BatchMarking& marking, const std::atomic<bool>* stop = nullptr) const;

private:
    std::vector<BatchCheck> m_checks;
};

// The rebuild after a run: the bets in list order, kept by their mark or removed. The marks are freed on the way.
// Up to `workers` threads share the work; the result is the same for any count.
struct BatchSplit
{
    std::vector<Bet> kept;
    std::vector<Bet> removed;
};
BatchSplit splitByMarks(const Bet* bets, std::vector<std::uint16_t>& marks, const BatchMarking& marking, int lo,
                        int hi, int workers = 1);

// 命中率 of a check run: hits / (hits + misses) × 100 with two decimals and "%", "?" when there was neither.
QString batchHitRateText(qint64 hits, qint64 misses);

// Per condition, the draws (as bets) whose count in the group is an allowed count, and those whose is not.
struct BatchHits
{
    qint64 hits = 0;
    qint64 misses = 0;
};
std::vector<BatchHits> batchConditionHits(const std::vector<BatchCondition>& conditions, const std::vector<Bet>& draws);

// The check run's verdict from tolerant marks: with the remembered mode tolerant a hit is lo <= mark <= hi, in
// strict mode a hit is mark 0.
BatchHits batchCheckCount(const std::vector<std::uint16_t>& marks, bool tolerant, int lo, int hi);
