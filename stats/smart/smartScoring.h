#pragma once

#include "core/DrawHistory.h"

#include <array>
#include <memory>
#include <vector>

// The ranking of the 33 reds for one draw index: before ranking position i holds number i with score 0,
// after it position 1 holds the best-ranked number and position 33 the worst, each with its score.
struct RedScoreRec
{
    std::array<int, 34> Numbers{};   // [1..33]
    std::array<double, 34> Scores{}; // [1..33]
};

// The ranking of the 16 blues, positions 1..16 as for the reds.
struct BlueScoreRec
{
    std::array<int, 17> Numbers{};   // [1..16]
    std::array<double, 17> Scores{}; // [1..16]
};

// Ranks the numbers for draw index a (0 <= a <= count of draws) from the draws 0 .. a-1 and the omission
// rows up to a, every pass computed from scratch: time grows with a.
RedScoreRec scoreRed(const DrawHistoryData& history, int a);
BlueScoreRec scoreBlue(const DrawHistoryData& history, int a);

// Scores the indexes first, first + 1, … in turn with the same results as scoreRed, carrying the tallies of
// the history and of the follow-ups from one index to the next, so a run of indexes costs time linear in its
// length (plus one pass over the draws before first).
class RedRangeScorer
{
public:
    RedRangeScorer(const DrawHistoryData& history, int first);
    ~RedRangeScorer();
    RedRangeScorer(const RedRangeScorer&) = delete;
    RedRangeScorer& operator=(const RedRangeScorer&) = delete;

    int nextIndex() const { return m_next; }
    // Ranks index a, which must be nextIndex(), into rec and moves on to the index after it.
    void ScoreDraw(int a, RedScoreRec& rec);

private:
    struct Tallies;
    void skipTo(int first);
    void advance();

    const DrawHistoryData& m_history;
    int m_next = 0;
    std::unique_ptr<Tallies> m_tallies;
};

class BlueRangeScorer
{
public:
    BlueRangeScorer(const DrawHistoryData& history, int first);
    ~BlueRangeScorer();
    BlueRangeScorer(const BlueRangeScorer&) = delete;
    BlueRangeScorer& operator=(const BlueRangeScorer&) = delete;

    int nextIndex() const { return m_next; }
    void ScoreDraw(int a, BlueScoreRec& rec);

private:
    struct Tallies;
    void skipTo(int first);
    void advance();

    const DrawHistoryData& m_history;
    int m_next = 0;
    std::unique_ptr<Tallies> m_tallies;
};

// The recommendation taken from a ranking, ascending: of NR reds, ⌊5·NR/6⌋ from the top and the rest from the
// bottom; of NB blues, all from the top. Counts are kept within the numbers there are.
int redsTakenFromTop(int NR);
std::vector<int> recommendedReds(const RedScoreRec& rec, int NR);
std::vector<int> recommendedBlues(const BlueScoreRec& rec, int NB);

// The result arrays of one selection run or back-test, one element per draw index, and whether a worker has
// scored each element. Workers write only the elements of their own colour and indexes.
struct SmartResults
{
    explicit SmartResults(int size);

    int size() const { return int(RedResults.size()); }

    std::vector<RedScoreRec> RedResults;
    std::vector<BlueScoreRec> BlueResults;
    std::vector<char> RedScored;
    std::vector<char> BlueScored;
};
