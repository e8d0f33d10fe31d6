#include "core/metrics.h"

#include "core/DrawHistory.h"
#include "core/numberList.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <functional>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Index of the last draw before period: one before its index, or the latest draw when it is not a period
// of the history.
int lastDrawBefore(const DrawHistoryData& history, int period)
{
    const int index = history.indexOfPeriod(period);
    return index >= 0 ? index - 1 : history.count() - 1;
}

int distance(int a, int b)
{
    return a > b ? a - b : b - a;
}

} // namespace

namespace {

template <int (*Term)(int)>
int sumOfTerms(std::span<const int> reds)
{
    int sum = 0;
    for (int red : reds)
        sum += Term(red);
    return sum;
}

constexpr int itself(int red) { return red; }

} // namespace

int SumOfReds(std::span<const int> reds) { return sumOfTerms<itself>(reds); }
int OddSumOfReds(std::span<const int> reds) { return sumOfTerms<OddPart>(reds); }
int EvenSumOfReds(std::span<const int> reds) { return sumOfTerms<EvenPart>(reds); }
int PrimeSumOfReds(std::span<const int> reds) { return sumOfTerms<PrimePart>(reds); }
int TailSumOfReds(std::span<const int> reds) { return sumOfTerms<TailDigit>(reds); }

int MaxOfInts(std::span<const int> values)
{
    int result = 0;
    for (int value : values)
        result = std::max(result, value);
    return result;
}

int ZoneOfNumber(qint64 rangeSize, qint64 number, int zoneCount)
{
    if (zoneCount < 1 || number < 1 || number > rangeSize)
        return 0;
    const qint64 q = rangeSize / zoneCount;
    const qint64 r = rangeSize % zoneCount;
    const qint64 smallZones = zoneCount - r;
    const qint64 inSmallZones = smallZones * q;
    if (number <= inSmallZones)
        return int((number - 1) / q + 1);
    return int(smallZones + (number - inSmallZones - 1) / (q + 1) + 1);
}

int ComputeAC(std::span<const int> numbers)
{
    const std::size_t n = std::min<std::size_t>(numbers.size(), 6);
    // Differences below 64 (every difference of two reds) go to a bit set, larger ones to a small table.
    std::uint64_t small = 0;
    std::array<long long, 15> large{};
    int largeCount = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const long long d = std::llabs(static_cast<long long>(numbers[i]) - numbers[j]);
            if (d < 64) {
                small |= std::uint64_t(1) << d;
            } else if (std::find(large.begin(), large.begin() + largeCount, d) == large.begin() + largeCount) {
                large[largeCount++] = d;
            }
        }
    }
    return std::popcount(small) + largeCount - 5;
}

int Dispersion(std::span<const int> numbers)
{
    // Reds only: widen the set of numbers one step at a time until it covers 1 … 33.
    std::uint64_t cover = 0;
    bool allRed = true;
    for (int x : numbers) {
        allRed = allRed && x >= 1 && x <= 33;
        if (allRed)
            cover |= std::uint64_t(1) << x;
    }
    if (allRed) {
        constexpr std::uint64_t all = ((std::uint64_t(1) << 34) - 1) & ~std::uint64_t(1);
        int steps = 0;
        while ((cover & all) != all && steps < 33) {
            cover |= (cover << 1) | (cover >> 1);
            ++steps;
        }
        return steps;
    }

    int result = 0;
    for (int v = 1; v <= 33; ++v) {
        int nearest = 33;
        for (int x : numbers)
            nearest = std::min(nearest, distance(v, x));
        result = std::max(result, nearest);
    }
    return result;
}

int Dispersion2(std::span<const int> numbers)
{
    int result = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        int nearest = 33;
        for (std::size_t j = 0; j < numbers.size(); ++j) {
            if (j != i)
                nearest = std::min(nearest, distance(numbers[i], numbers[j]));
        }
        result = std::max(result, nearest);
    }
    return result;
}

int SkewFromPreviousDraw(const DrawHistoryData& history, int period, std::span<const int> numbers)
{
    if (history.empty())
        return 0;
    const int index = history.indexOfPeriod(period);
    const int reference = index > 0 ? index - 1 : (index == 0 ? 0 : history.count() - 1);
    const DrawRecord& draw = history.DrawHistory[reference];
    int result = 0;
    for (int x : numbers) {
        int nearest = 33;
        for (int p = 1; p <= 6; ++p)
            nearest = std::min(nearest, distance(x, draw[p]));
        result = std::max(result, nearest);
    }
    return result;
}

int GapSum(std::span<const int> numbers)
{
    // The differences of neighbours add up to the last number minus the first.
    return numbers.size() < 2 ? 0 : numbers.back() - numbers.front();
}

int MinGap(std::span<const int> numbers)
{
    int result = 33;
    for (std::size_t i = 1; i < numbers.size(); ++i)
        result = std::min(result, numbers[i] - numbers[i - 1]);
    return result;
}

int MaxGap(std::span<const int> numbers)
{
    int result = 0;
    for (std::size_t i = 1; i < numbers.size(); ++i)
        result = std::max(result, numbers[i] - numbers[i - 1]);
    return result;
}

namespace {

// The characters of a red's omission key, made only as far as a comparison reads them: the current omission,
// then the gap before each earlier appearance going back in time (written with two digits at least); past
// its end a key reads as '0', as the keys of a group padded to one length do.
class OmissionKeyReader
{
public:
    OmissionKeyReader(const std::vector<std::array<int, 99>>& table, int row, int number) : m_table(table)
    {
        if (number < 1 || number > 33)
            return;
        m_column = DrawHistoryData::redOmissionColumn(number);
        const int omission = table[row][m_column];
        put(omission, false);
        m_row = row - omission - 1;
    }

    bool atEnd() const { return m_next == m_length && m_row <= 0; }

    // The next gap when the key stands at its start and it is written with two digits; -1 otherwise.
    int nextTwoDigitGap() const
    {
        if (m_next != m_length || m_row <= 0)
            return -1;
        const int gap = m_table[m_row][m_column];
        return gap >= 0 && gap < 100 ? gap : -1;
    }

    void skipGap(int gap) { m_row -= gap + 1; }

    char next()
    {
        if (m_next == m_length) {
            if (m_row <= 0)
                return '0';
            const int gap = m_table[m_row][m_column];
            put(gap, true);
            m_row -= gap + 1;
        }
        return m_digits[m_next++];
    }

private:
    void put(int value, bool twoDigits)
    {
        char* out = m_digits;
        if (twoDigits && value >= 0 && value < 10)
            *out++ = '0';
        out = std::to_chars(out, m_digits + sizeof m_digits, value).ptr;
        m_length = int(out - m_digits);
        m_next = 0;
    }

    const std::vector<std::array<int, 99>>& m_table;
    int m_column = 0;
    int m_row = 0; // the row whose value is the next gap; none left at 0 and below
    char m_digits[16] = {};
    int m_length = 0;
    int m_next = 0;
};

// A stable sort without a buffer of its own: the lists here are at most 33 long.
template <typename Before> void insertionSort(int* begin, int* end, Before before)
{
    for (int* next = begin + 1; next < end; ++next) {
        const int value = *next;
        int* place = next;
        while (place > begin && before(value, *(place - 1))) {
            *place = *(place - 1);
            --place;
        }
        *place = value;
    }
}

bool omissionKeyBefore(const std::vector<std::array<int, 99>>& table, int row, int a, int b)
{
    OmissionKeyReader left(table, row, a);
    OmissionKeyReader right(table, row, b);
    while (!left.atEnd() || !right.atEnd()) {
        // Two gaps of two digits each compare as their numbers.
        const int leftGap = left.nextTwoDigitGap();
        const int rightGap = right.nextTwoDigitGap();
        if (leftGap >= 0 && rightGap >= 0) {
            if (leftGap != rightGap)
                return leftGap < rightGap;
            left.skipGap(leftGap);
            right.skipGap(rightGap);
            continue;
        }
        const char l = left.next();
        const char r = right.next();
        if (l != r)
            return l < r;
    }
    return false;
}

// The start of a red's omission key, read once for the comparisons of a sort: the omission and the first
// gaps while they have two digits.
struct KeyStart
{
    static constexpr int Gaps = 3; // most ties part within the first gaps
    int omission;   // -1: no red, whose key is empty
    int gaps[Gaps]; // the first count are read
    int count;
    bool complete; // the key has no more gaps than these
};

void readKeyStart(const std::vector<std::array<int, 99>>& table, int row, int number, KeyStart& start)
{
    start.omission = -1;
    start.count = 0;
    start.complete = false;
    if (number < 1 || number > 33)
        return;
    const int column = DrawHistoryData::redOmissionColumn(number);
    start.omission = table[row][column];
    int at = row - start.omission - 1;
    while (start.count < KeyStart::Gaps && at > 0) {
        const int gap = table[at][column];
        if (gap < 0 || gap >= 100)
            return;
        start.gaps[start.count++] = gap;
        at -= gap + 1;
    }
    start.complete = at <= 0;
}

// Compares on the starts where they decide, else on the whole keys.
bool keyStartBefore(const std::vector<std::array<int, 99>>& table, int row, int a, const KeyStart& left, int b,
                    const KeyStart& right)
{
    if (left.omission >= 0 && left.omission == right.omission) {
        const int common = std::min(left.count, right.count);
        for (int k = 0; k < common; ++k) {
            if (left.gaps[k] != right.gaps[k])
                return left.gaps[k] < right.gaps[k];
        }
        if (left.complete && right.complete && left.count == right.count)
            return false;
    }
    return omissionKeyBefore(table, row, a, b);
}

// Sorts the reds in [begin, end) by their omission keys at row; equal keys keep their places.
void sortByOmissionKeys(const DrawHistoryData& history, int row, int* begin, int* end)
{
    const int size = int(end - begin);
    if (size < 2)
        return;
    const auto& table = history.OmissionTable;
    if (size > 33) {
        insertionSort(begin, end, [&table, row](int a, int b) { return omissionKeyBefore(table, row, a, b); });
        return;
    }
    // Positions are sorted, so that each red's key start is read once.
    KeyStart starts[33];
    int numbers[33];
    int positions[33];
    for (int k = 0; k < size; ++k) {
        numbers[k] = begin[k];
        readKeyStart(table, row, numbers[k], starts[k]);
        positions[k] = k;
    }
    insertionSort(positions, positions + size, [&](int i, int j) {
        return keyStartBefore(table, row, numbers[i], starts[i], numbers[j], starts[j]);
    });
    for (int k = 0; k < size; ++k)
        begin[k] = numbers[positions[k]];
}

} // namespace

void SortNumbersByOmissionSequence(const DrawHistoryData& history, int row, std::span<int> omissionSortKeys)
{
    if (row < 0 || row >= static_cast<int>(history.OmissionTable.size()) || omissionSortKeys.size() < 2)
        return;
    sortByOmissionKeys(history, row, omissionSortKeys.data(), omissionSortKeys.data() + omissionSortKeys.size());
}

void SortRedByFrequency(const DrawHistoryData& history, int period, int n, std::array<int, 34>& frequencyOrder)
{
    if (history.empty()) {
        frequencyOrder[0] = 0;
        for (int number = 1; number <= 33; ++number)
            frequencyOrder[number] = number;
        return;
    }
    const int last = lastDrawBefore(history, period);
    const int first = n < 0 ? 0 : std::max(0, last - n + 1);
    std::array<int, 34> counts{};
    for (int d = last; d >= first; --d) {
        for (int p = 1; p <= 6; ++p) {
            const int red = history.DrawHistory[d][p];
            if (red >= 1 && red <= 33)
                ++counts[red];
        }
    }
    SortRedsByCounts(history, last + 1, counts, frequencyOrder);
}

void SortRedsByCounts(const DrawHistoryData& history, int row, const std::array<int, 34>& counts,
                      std::array<int, 34>& frequencyOrder)
{
    if (row < 0 || row >= static_cast<int>(history.OmissionTable.size())) {
        frequencyOrder[0] = 0;
        for (int number = 1; number <= 33; ++number)
            frequencyOrder[number] = number;
        return;
    }
    // One key per red: its count (more first), its omission (smaller first), then the red itself, so that a plain
    // sort gives the order a stable sort by count and omission gives. The sort starts from the order given when
    // it holds every red once (the order of the draw before, say), which leaves it little to move.
    std::array<int, 33> start{};
    std::uint64_t seen = 0;
    for (int rank = 1; rank <= 33; ++rank) {
        const int number = frequencyOrder[rank];
        if (number < 1 || number > 33 || ((seen >> number) & 1U) != 0)
            break;
        seen |= std::uint64_t(1) << number;
        start[std::size_t(rank - 1)] = number;
    }
    if (seen != (((std::uint64_t(1) << 34) - 1) & ~std::uint64_t(1))) {
        for (int number = 1; number <= 33; ++number)
            start[std::size_t(number - 1)] = number;
    }
    const auto& omissions = history.OmissionTable[row];
    std::array<std::uint64_t, 33> keys{};
    for (int k = 0; k < 33; ++k) {
        const int number = start[std::size_t(k)];
        const auto count = std::uint64_t(std::clamp(counts[number], 0, (1 << 24) - 1));
        const auto omission = std::uint32_t(std::max(omissions[DrawHistoryData::redOmissionColumn(number)], 0));
        keys[std::size_t(k)] = count << 40 | std::uint64_t(0xFFFFFFFFu - omission) << 8 | std::uint64_t(255 - number);
    }
    for (std::size_t next = 1; next < keys.size(); ++next) {
        const std::uint64_t key = keys[next];
        std::size_t place = next;
        for (; place > 0 && keys[place - 1] < key; --place)
            keys[place] = keys[place - 1];
        keys[place] = key;
    }
    frequencyOrder[0] = 0;
    for (int rank = 1; rank <= 33; ++rank)
        frequencyOrder[rank] = 255 - int(keys[rank - 1] & 0xFF);
    // Reds of equal count and omission go by their earlier omissions.
    for (int first = 0; first < 33;) {
        int last = first + 1;
        while (last < 33 && keys[last] >> 8 == keys[first] >> 8)
            ++last;
        sortByOmissionKeys(history, row, frequencyOrder.data() + 1 + first, frequencyOrder.data() + 1 + last);
        first = last;
    }
}

void RedOmissionOrder::moveTo(const DrawHistoryData& history, int row)
{
    if (m_history == &history && m_row == row)
        return;
    if (m_history == &history && m_row >= 0 && row == m_row + 1 && step(history, row))
        return;
    rebuild(history, row);
}

void RedOmissionOrder::rebuild(const DrawHistoryData& history, int row)
{
    m_history = &history;
    m_row = row;
    for (int number = 1; number <= 33; ++number)
        m_order[std::size_t(number - 1)] = number;
    if (row >= 0 && row < static_cast<int>(history.OmissionTable.size())) {
        const auto& omissions = history.OmissionTable[std::size_t(row)];
        const auto omissionOf = [&omissions](int number) {
            return std::max(omissions[std::size_t(DrawHistoryData::redOmissionColumn(number))], 0);
        };
        // By omission, stable so that equal ones stay in number order; then each run of equal omissions by
        // their sequences (a stable sort as well).
        insertionSort(m_order.data(), m_order.data() + 33,
                      [&omissionOf](int a, int b) { return omissionOf(a) < omissionOf(b); });
        for (int first = 0; first < 33;) {
            int last = first + 1;
            while (last < 33 && omissionOf(m_order[std::size_t(last)]) == omissionOf(m_order[std::size_t(first)]))
                ++last;
            sortByOmissionKeys(history, row, m_order.data() + first, m_order.data() + last);
            first = last;
        }
    }
    for (int k = 0; k < 33; ++k)
        m_place[std::size_t(m_order[std::size_t(k)])] = k;
}

// From m_row to row = m_row + 1. A red drawn in between now has omission 0 and its sequence gains the omission it
// had in front; the others gain 1 on their omission and keep their sequences, so they keep their order behind
// the drawn ones. The drawn ones compare by the omissions they had, written with two digits, and when those
// are equal by their earlier sequences: that is their order before, as long as every such omission has two
// digits. False when the table does not read as one draw further on (left to a fresh order).
bool RedOmissionOrder::step(const DrawHistoryData& history, int row)
{
    if (row <= 0 || row >= static_cast<int>(history.OmissionTable.size()))
        return false;
    const auto& before = history.OmissionTable[std::size_t(row - 1)];
    const auto& after = history.OmissionTable[std::size_t(row)];
    std::array<int, 33> drawn{};
    std::array<int, 33> others{};
    int drawnCount = 0;
    int otherCount = 0;
    bool longOmission = false;
    for (const int number : m_order) {
        const auto column = std::size_t(DrawHistoryData::redOmissionColumn(number));
        const int was = before[column];
        const int now = after[column];
        if (was < 0)
            return false;
        if (now == 0) {
            drawn[std::size_t(drawnCount++)] = number;
            longOmission = longOmission || was >= 100;
        } else if (now == was + 1) {
            others[std::size_t(otherCount++)] = number;
        } else {
            return false;
        }
    }
    if (longOmission) {
        // A three-digit omission compares as text: the drawn reds are sorted afresh, from number order.
        std::sort(drawn.begin(), drawn.begin() + drawnCount);
        sortByOmissionKeys(history, row, drawn.data(), drawn.data() + drawnCount);
    }
    std::copy(drawn.begin(), drawn.begin() + drawnCount, m_order.begin());
    std::copy(others.begin(), others.begin() + otherCount, m_order.begin() + drawnCount);
    for (int k = 0; k < 33; ++k)
        m_place[std::size_t(m_order[std::size_t(k)])] = k;
    m_row = row;
    return true;
}

void SortRedsByCounts(const DrawHistoryData& history, int row, const std::array<int, 34>& counts,
                      RedOmissionOrder& tieOrder, std::array<int, 34>& frequencyOrder)
{
    if (row < 0 || row >= static_cast<int>(history.OmissionTable.size())) {
        SortRedsByCounts(history, row, counts, frequencyOrder);
        return;
    }
    tieOrder.moveTo(history, row);
    // Count first (more first), then place in the tie-break, which tells every red apart: the reds taken in
    // their tie-break order and put into one bucket per count. Counts spread wider than the buckets (a window of
    // hundreds of draws) go through a sort of the keys instead.
    constexpr int Buckets = 64;
    std::array<int, 34> clamped{};
    int least = INT_MAX;
    int most = 0;
    for (int number = 1; number <= 33; ++number) {
        const int count = std::clamp(counts[std::size_t(number)], 0, (1 << 24) - 1);
        clamped[std::size_t(number)] = count;
        least = std::min(least, count);
        most = std::max(most, count);
    }
    frequencyOrder[0] = 0;
    if (most - least < Buckets) {
        std::array<int, Buckets + 1> starts{};
        for (int number = 1; number <= 33; ++number)
            ++starts[std::size_t(most - clamped[std::size_t(number)] + 1)];
        for (int b = 1; b <= Buckets; ++b)
            starts[std::size_t(b)] += starts[std::size_t(b - 1)];
        for (int place = 0; place < 33; ++place) {
            const int number = tieOrder.numberAt(place);
            const int at = starts[std::size_t(most - clamped[std::size_t(number)])]++;
            frequencyOrder[std::size_t(at + 1)] = number;
        }
        return;
    }
    std::array<std::uint64_t, 33> keys{};
    for (int place = 0; place < 33; ++place) {
        const int number = tieOrder.numberAt(place);
        keys[std::size_t(place)] = std::uint64_t(clamped[std::size_t(number)]) << 8 | std::uint64_t(63 - place);
    }
    std::sort(keys.begin(), keys.end(), std::greater<>());
    for (int rank = 1; rank <= 33; ++rank)
        frequencyOrder[std::size_t(rank)] = tieOrder.numberAt(63 - int(keys[std::size_t(rank - 1)] & 0xFF));
}

void SortBlueByFrequency(const DrawHistoryData& history, int period, std::array<int, 17>& blueFrequencyOrder)
{
    if (history.empty()) {
        blueFrequencyOrder[0] = 0;
        for (int number = 1; number <= 16; ++number)
            blueFrequencyOrder[number] = number;
        return;
    }
    const int index = history.indexOfPeriod(period);
    const int row = index >= 0 ? index : history.count();
    std::array<int, 17> counts{};
    for (int d = 0; d < row; ++d) {
        const int blue = history.DrawHistory[d][7];
        if (blue >= 1 && blue <= 16)
            ++counts[blue];
    }
    SortBluesByCounts(history, row, counts, blueFrequencyOrder);
}

void SortBluesByCounts(const DrawHistoryData& history, int row, const std::array<int, 17>& counts,
                       std::array<int, 17>& blueFrequencyOrder)
{
    blueFrequencyOrder[0] = 0;
    for (int number = 1; number <= 16; ++number)
        blueFrequencyOrder[number] = number;
    if (row < 0 || row >= static_cast<int>(history.OmissionTable.size()))
        return;
    const auto& omissions = history.OmissionTable[row];
    std::stable_sort(blueFrequencyOrder.begin() + 1, blueFrequencyOrder.end(), [&](int a, int b) {
        if (counts[a] != counts[b])
            return counts[a] > counts[b];
        const int omissionA = omissions[DrawHistoryData::blueOmissionColumn(a)];
        const int omissionB = omissions[DrawHistoryData::blueOmissionColumn(b)];
        if (omissionA != omissionB)
            return omissionA < omissionB;
        return a < b;
    });
}

void ClassifyHotWarmCold(const DrawHistoryData& history, int period, int hotSpan, int hotMin, int coldSpan,
                         std::array<int, 34>& hotWarmColdClass)
{
    hotWarmColdClass.fill(0);
    const int last = lastDrawBefore(history, period);
    // A span past the stored draws asks for every draw, not for none: it is taken as all of them, so that one
    // more than there are finds what as many as there are finds.
    if (const int stored = history.count(); stored > 0) {
        hotSpan = std::min(hotSpan, stored);
        coldSpan = std::min(coldSpan, stored);
    }
    auto countOver = [&](int span) {
        std::array<int, 34> counts{};
        for (int d = last; d >= 0 && d > static_cast<long long>(last) - span; --d) {
            for (int p = 1; p <= 6; ++p) {
                const int red = history.DrawHistory[d][p];
                if (red >= 1 && red <= 33)
                    ++counts[red];
            }
        }
        return counts;
    };
    if (last + 1 >= hotSpan) {
        const auto hot = countOver(hotSpan);
        for (int number = 1; number <= 33; ++number) {
            if (hot[number] >= hotMin)
                hotWarmColdClass[number] = 2;
        }
    }
    if (last + 1 >= coldSpan) {
        const auto cold = countOver(coldSpan);
        for (int number = 1; number <= 33; ++number) {
            if (cold[number] == 0)
                hotWarmColdClass[number] = 1;
        }
    }
}

bool NumberInList(int value, const QString& text)
{
    if (text.trimmed().isEmpty())
        return false;
    return ParseNumberList(text, 999999, 0).Items.contains(value);
}
