#pragma once

#include <QString>

#include <array>
#include <span>

struct DrawHistoryData;

// Number measures shared by the filters, analyses and statistics. The measures of a set of numbers use no
// heap and no shared state: the filter workers call them for every bet. "Draws before a period P" are the
// draws whose index is smaller than P's; when P is not a period of the history (callers pass the latest
// period plus 1 to mean the next draw), all draws.

// Whether |n| is prime.
constexpr bool IsPrimeNumber(int n)
{
    const long long a = n < 0 ? -static_cast<long long>(n) : n;
    if (a <= 1)
        return false;
    for (long long d = 2; d * d <= a; ++d) {
        if (a % d == 0)
            return false;
    }
    return true;
}

// What one red (1 … 33) adds to the sums of a set of reds: itself when odd, when even, when prime, and its tail
// digit. The filter chain builds its per-number tables from these; the set sums below add them up.
constexpr int OddPart(int red) { return red % 2 != 0 ? red : 0; }
constexpr int EvenPart(int red) { return red % 2 == 0 ? red : 0; }
constexpr int PrimePart(int red) { return IsPrimeNumber(red) ? red : 0; }
constexpr int TailDigit(int red) { return red % 10; }

int SumOfReds(std::span<const int> reds);
int OddSumOfReds(std::span<const int> reds);
int EvenSumOfReds(std::span<const int> reds);
int PrimeSumOfReds(std::span<const int> reds);
int TailSumOfReds(std::span<const int> reds);

// Numbers 1 … rangeSize cut into zoneCount consecutive zones, the remainder going to the high zones;
// the zone (1 … zoneCount) holding number, 0 when number lies outside 1 … rangeSize or zoneCount < 1. In 64 bits: a
// series of Integers may span 2^32 values.
int ZoneOfNumber(qint64 rangeSize, qint64 number, int zoneCount);

// Distinct absolute differences of all pairs, minus 5; defined for at most six numbers (more are ignored).
int ComputeAC(std::span<const int> numbers);
// Largest distance from a value 1 … 33 to its nearest given number.
int Dispersion(std::span<const int> numbers);
// Largest distance from a given number to its nearest other given number (33 for a single number).
int Dispersion2(std::span<const int> numbers);
// Largest distance from a given number to the nearest red of the draw before period (the first draw for
// the first period, the latest draw when period is not in the history); 0 for an empty history.
int SkewFromPreviousDraw(const DrawHistoryData& history, int period, std::span<const int> numbers);

// Gaps between neighbours of an ascending list: sum (last − first), smallest (33 for one number) and
// largest (0 for one number).
int GapSum(std::span<const int> numbers);
int MinGap(std::span<const int> numbers);
int MaxGap(std::span<const int> numbers);

// The 33 reds in frequency order (index 1 … 33, index 0 unused) over the n draws before period (all of them
// when n < 0): count highest first, then current omission smallest first, then by omission sequence.
void SortRedByFrequency(const DrawHistoryData& history, int period, int n, std::array<int, 34>& frequencyOrder);
// The same order for counts given by the caller (a window that slides along the draws), with the omissions of
// OmissionTable row `row` (the state before draw `row`). An order already in frequencyOrder (that of the draw
// before) makes the work shorter; it does not change the result.
void SortRedsByCounts(const DrawHistoryData& history, int row, const std::array<int, 34>& counts,
                      std::array<int, 34>& frequencyOrder);
// The tie-break of that order for all 33 reds at OmissionTable row `row`: current omission smallest first, then
// by omission sequence, then by number. A caller walking the rows one by one carries it along: a step moves the
// reds of the draw just passed to the front and keeps the others in place, so that no sequence is read again.
class RedOmissionOrder
{
public:
    // The order at `row`: carried on from the row before, else made afresh.
    void moveTo(const DrawHistoryData& history, int row);
    int row() const { return m_row; }
    // The place (0 … 32) of each red (index 1 … 33) in the order.
    int place(int number) const { return m_place[std::size_t(number)]; }
    int numberAt(int place) const { return m_order[std::size_t(place)]; }

private:
    void rebuild(const DrawHistoryData& history, int row);
    bool step(const DrawHistoryData& history, int row);

    const DrawHistoryData* m_history = nullptr;
    int m_row = -1;
    std::array<int, 33> m_order{};
    std::array<int, 34> m_place{};
};
// SortRedsByCounts with the tie-break carried in tieOrder (moved to `row` first); the same result.
void SortRedsByCounts(const DrawHistoryData& history, int row, const std::array<int, 34>& counts,
                      RedOmissionOrder& tieOrder, std::array<int, 34>& frequencyOrder);
// The 16 blues (index 1 … 16) ordered by count over the draws before period, highest first, then by
// omission smallest first, then by number.
void SortBlueByFrequency(const DrawHistoryData& history, int period, std::array<int, 17>& blueFrequencyOrder);
// The same order for counts given by the caller (of the draws before draw `row`, carried along by a caller that
// walks the draws), with the omissions of OmissionTable row `row`.
void SortBluesByCounts(const DrawHistoryData& history, int row, const std::array<int, 17>& counts,
                       std::array<int, 17>& blueFrequencyOrder);
// Reorders reds of equal omission in OmissionTable row `row` by the gaps before their earlier appearances,
// shorter first.
void SortNumbersByOmissionSequence(const DrawHistoryData& history, int row, std::span<int> omissionSortKeys);
// Class of each red (index 1 … 33): 0 warm, 1 cold, 2 hot. A span larger than the stored draws counts every draw.
void ClassifyHotWarmCold(const DrawHistoryData& history, int period, int hotSpan, int hotMin, int coldSpan,
                         std::array<int, 34>& hotWarmColdClass);

// The largest value, never below 0: 0 for an empty list or one of negatives only.
int MaxOfInts(std::span<const int> values);

// True when value is one of the numbers (0 … 999999) of a number-list text.
bool NumberInList(int value, const QString& text);
