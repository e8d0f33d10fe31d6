#include "core/metrics.h"

#include "core/DrawHistory.h"
#include "core/numberList.h"

#include <algorithm>
#include <bit>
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

bool IsPrimeNumber(int n)
{
    const long long a = std::llabs(static_cast<long long>(n));
    if (a <= 1)
        return false;
    for (long long d = 2; d * d <= a; ++d) {
        if (a % d == 0)
            return false;
    }
    return true;
}

int MaxOfInts(std::span<const int> values)
{
    int result = 0;
    for (int value : values)
        result = std::max(result, value);
    return result;
}

int ZoneOfNumber(int rangeSize, int number, int zoneCount)
{
    if (zoneCount < 1 || number < 1 || number > rangeSize)
        return 0;
    const int q = rangeSize / zoneCount;
    const int r = rangeSize % zoneCount;
    const int smallZones = zoneCount - r;
    const int inSmallZones = smallZones * q;
    if (number <= inSmallZones)
        return (number - 1) / q + 1;
    return smallZones + (number - inSmallZones - 1) / (q + 1) + 1;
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

void SortNumbersByOmissionSequence(const DrawHistoryData& history, int row, std::span<int> omissionSortKeys)
{
    const auto& table = history.OmissionTable;
    if (row < 0 || row >= static_cast<int>(table.size()) || omissionSortKeys.size() < 2)
        return;

    // Key: the current omission, then the gap before each earlier appearance, going back in time.
    std::vector<std::pair<std::string, int>> keyed;
    keyed.reserve(omissionSortKeys.size());
    std::size_t longest = 0;
    for (int x : omissionSortKeys) {
        std::string key;
        if (x >= 1 && x <= 33) {
            const int column = DrawHistoryData::redOmissionColumn(x);
            const int omission = table[row][column];
            key = std::to_string(omission);
            for (int c = row - omission - 1; c > 0;) {
                const int gap = table[c][column];
                if (gap < 10)
                    key += '0';
                key += std::to_string(gap);
                c -= gap + 1;
            }
        }
        longest = std::max(longest, key.size());
        keyed.emplace_back(std::move(key), x);
    }
    for (auto& entry : keyed)
        entry.first.resize(longest, '0');
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        omissionSortKeys[i] = keyed[i].second;
}

void SortRedByFrequency(const DrawHistoryData& history, int period, int n, std::array<int, 34>& frequencyOrder)
{
    frequencyOrder[0] = 0;
    for (int number = 1; number <= 33; ++number)
        frequencyOrder[number] = number;
    if (history.empty())
        return;

    const int last = lastDrawBefore(history, period);
    const int row = last + 1;
    const int first = n < 0 ? 0 : std::max(0, last - n + 1);
    std::array<int, 34> counts{};
    for (int d = last; d >= first; --d) {
        for (int p = 1; p <= 6; ++p) {
            const int red = history.DrawHistory[d][p];
            if (red >= 1 && red <= 33)
                ++counts[red];
        }
    }
    const auto& omissions = history.OmissionTable[row];
    auto before = [&](int a, int b) {
        if (counts[a] != counts[b])
            return counts[a] > counts[b];
        return omissions[DrawHistoryData::redOmissionColumn(a)] < omissions[DrawHistoryData::redOmissionColumn(b)];
    };
    const auto begin = frequencyOrder.begin() + 1;
    std::stable_sort(begin, frequencyOrder.end(), before);
    for (auto group = begin; group != frequencyOrder.end();) {
        auto groupEnd = group + 1;
        while (groupEnd != frequencyOrder.end() && !before(*group, *groupEnd))
            ++groupEnd;
        SortNumbersByOmissionSequence(history, row, std::span<int>(group, groupEnd));
        group = groupEnd;
    }
}

void SortBlueByFrequency(const DrawHistoryData& history, int period, std::array<int, 17>& blueFrequencyOrder)
{
    blueFrequencyOrder[0] = 0;
    for (int number = 1; number <= 16; ++number)
        blueFrequencyOrder[number] = number;
    if (history.empty())
        return;

    const int index = history.indexOfPeriod(period);
    const int row = index >= 0 ? index : history.count();
    std::array<int, 17> counts{};
    for (int d = 0; d < row; ++d) {
        const int blue = history.DrawHistory[d][7];
        if (blue >= 1 && blue <= 16)
            ++counts[blue];
    }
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
