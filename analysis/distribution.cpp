/*
 * Builds the column layout and cell contents of the red and blue distribution grids from a draw
 * history's omission table. BuildRedColumnOrder chooses which red sits in each column, and
 * RedColumnBands colours those columns by zone. The cell functions read one table row per grid
 * row, and the summary functions walk one table column over the whole history. Table columns are
 * located through DrawHistoryData's omission and count column helpers.
 */
#include "analysis/distribution.h"

#include "core/metrics.h"
#include "core/numberList.h"
#include "core/numberText.h"
#include "platform/Rounding.h"

#include <algorithm>

namespace {

constexpr int RedCount = 33;
constexpr int BlueCount = 16;

// Writes first, first + step, … up to 33 into successive columns and moves column past them; e.g.
// first 2 and step 2 fill 16 columns with 2 … 32.
void appendRange(RedColumnOrder& order, int& column, int first, int step)
{
    for (int n = first; n <= RedCount; n += step)
        order[column++] = n;
}

// Orders 1 … 33 by the last omission-table value of each number, exchanging i and j whenever before(j, i).
template <typename Before> RedColumnOrder sortByLastRow(const DrawHistoryData& history, int firstColumn, Before before)
{
    RedColumnOrder order{};
    std::array<int, 34> value{};
    for (int n = 1; n <= RedCount; ++n) {
        order[n] = n;
        // With no omission rows every value is 0, so no pair is swapped and the natural order 1 …
        // 33 stays.
        value[n] = history.OmissionTable.empty() ? 0 : history.OmissionTable.back()[firstColumn + n - 1];
    }
    for (int i = 1; i < RedCount; ++i) {
        for (int j = i + 1; j <= RedCount; ++j) {
            // The comparator sets the direction: less-than puts the smallest value first,
            // greater-than the largest.
            if (before(value[j], value[i])) {
                std::swap(value[i], value[j]);
                std::swap(order[i], order[j]);
            }
        }
    }
    return order;
}

DistributionCell cellOf(const DrawHistoryData& history, int row, int column, int number, bool showOmission)
{
    DistributionCell cell;
    // Row 0 and rows past the table give an empty cell, neither drawn nor with text.
    if (row < 1 || row >= static_cast<int>(history.OmissionTable.size()))
        return cell;
    const int omission = history.OmissionTable[row][column];
    // Shared number texts: a long history's grid holds a text for every draw and number.
    if (omission == 0) {
        cell.drawn = true;
        cell.text = NumberText(number);
    } else if (showOmission) {
        cell.text = NumberText(omission);
    }
    return cell;
}

NumberSummary summaryOf(const DrawHistoryData& history, int column)
{
    NumberSummary summary;
    const auto& table = history.OmissionTable;
    if (table.empty())
        return summary;
    // k walks table rows 0 … size − 2; a zero in row k + 1 marks a hit at that draw, and row k
    // then holds the run just before it.
    for (std::size_t k = 0; k + 1 < table.size(); ++k) {
        if (table[k + 1][column] != 0)
            continue;
        ++summary.count;
        // A hit read at k = 0 is counted but adds no gap.
        if (k >= 1) {
            const int gap = table[k][column];
            summary.maxGap = std::max(summary.maxGap, gap);
            summary.gapSum += gap;
        }
    }
    // The last row's value is the run since the number's latest hit.
    summary.current = table.back()[column];
    return summary;
}

} // namespace

RedOrderResult BuildRedColumnOrder(int order, const DrawHistoryData& history, const QString& customText,
                                   const ComAreaFilter* areaScheme)
{
    RedOrderResult result;
    result.ok = true;
    RedColumnOrder& columns = result.order;
    int column = 1;
    // The choice index is cast directly; any value past Count falls to default and fails with no
    // message.
    switch (static_cast<RedOrder>(order)) {
    case RedOrder::Natural:
        appendRange(columns, column, 1, 1);
        break;
    case RedOrder::EvenOdd:
        appendRange(columns, column, 2, 2);
        appendRange(columns, column, 1, 2);
        break;
    case RedOrder::PrimeComposite:
        for (int n = 1; n <= RedCount; ++n) {
            if (IsPrimeNumber(n))
                columns[column++] = n;
        }
        for (int n = 1; n <= RedCount; ++n) {
            if (!IsPrimeNumber(n))
                columns[column++] = n;
        }
        break;
    case RedOrder::Remainder012:
        // Remainder 0 comes first (3, 6, … 33), then remainder 1 (1, 4, … 31), then remainder 2.
        appendRange(columns, column, 3, 3);
        appendRange(columns, column, 1, 3);
        appendRange(columns, column, 2, 3);
        break;
    case RedOrder::Custom: {
        const MyStrToInt numbers = ParseNumberList(customText.trimmed(), 1, RedCount);
        // A count other than 33 fails at once, leaving every column 0.
        if (numbers.Count != RedCount) {
            result.ok = false;
            result.messages.append(CustomOrderCountMessage);
            result.status = CustomOrderCountStatus;
            break;
        }
        for (int i = 0; i < RedCount; ++i)
            columns[i + 1] = numbers.Items[i];
        // Even 33 parsed entries can repeat a number, so each absent number adds its own message,
        // and the status keeps the last one.
        for (int n = 1; n <= RedCount; ++n) {
            if (!numbers.Items.contains(n)) {
                result.ok = false;
                result.messages.append(CustomOrderMissingMessage + QString::number(n));
                result.status = result.messages.back();
            }
        }
        break;
    }
    case RedOrder::Scheme: {
        std::array<bool, 34> placed{};
        if (areaScheme) {
            // At most 10 zones are read; a number already placed by an earlier zone is skipped, so
            // it keeps its first position.
            const int zones = std::clamp(areaScheme->aCount, 0, 10);
            for (int z = 0; z < zones; ++z) {
                const MyStrToInt numbers = ParseNumberList(areaScheme->aNo[z].trimmed(), 1, RedCount);
                for (int n : numbers.Items) {
                    if (!placed[n]) {
                        placed[n] = true;
                        columns[column++] = n;
                    }
                }
            }
        }
        // column still at or below 33 means fewer than 33 distinct numbers were placed; ok turns
        // false, but status stays empty.
        if (column <= RedCount) {
            result.ok = false;
            result.messages.append(SchemeOrderMessage);
        }
        break;
    }
    case RedOrder::Omission:
        // Omission puts the smallest last omission first, and Count puts the largest count first.
        columns = sortByLastRow(history, DrawHistoryData::redOmissionColumn(1), [](int a, int b) { return a < b; });
        break;
    case RedOrder::Count:
        columns = sortByLastRow(history, DrawHistoryData::redCountColumn(1), [](int a, int b) { return a > b; });
        break;
    default:
        result.ok = false;
        break;
    }
    return result;
}

std::array<int, 34> RedColumnBands(int order, int zoneCount, const RedColumnOrder& columns,
                                   const ComAreaFilter* areaScheme)
{
    std::array<int, 34> bands{};
    for (int j = 1; j <= RedCount; ++j) {
        // A number listed in no zone keeps zone 0, which is even, so it takes the second colour.
        int zone = 0;
        if (static_cast<RedOrder>(order) == RedOrder::Scheme) {
            if (areaScheme) {
                const int zones = std::clamp(areaScheme->aCount, 0, 10);
                for (int z = 1; z <= zones && zone == 0; ++z) {
                    if (ParseNumberList(areaScheme->aNo[z - 1].trimmed(), 1, RedCount).Items.contains(columns[j]))
                        zone = z;
                }
            }
        } else {
            // Other orders zone by the column position j, not by the number shown there.
            zone = ZoneOfNumber(RedCount, j, zoneCount);
        }
        // e.g. zones 1 and 3 give band 1, zones 0, 2 and 4 give band 2.
        bands[j] = zone % 2 == 1 ? 1 : 2;
    }
    return bands;
}

int BlueColumnBand(int blue, int zoneCount)
{
    return ZoneOfNumber(BlueCount, blue, zoneCount) % 2 == 1 ? 1 : 2;
}

std::array<int, 17> BlueColumnBands(int zoneCount)
{
    std::array<int, 17> bands{};
    for (int j = 1; j <= BlueCount; ++j)
        bands[j] = BlueColumnBand(j, zoneCount);
    return bands;
}

DistributionCell RedDistributionCell(const DrawHistoryData& history, int row, int red, bool showOmission)
{
    if (red < 1 || red > RedCount)
        return {};
    return cellOf(history, row, DrawHistoryData::redOmissionColumn(red), red, showOmission);
}

DistributionCell BlueDistributionCell(const DrawHistoryData& history, int row, int blue, bool showOmission)
{
    if (blue < 1 || blue > BlueCount)
        return {};
    return cellOf(history, row, DrawHistoryData::blueOmissionColumn(blue), blue, showOmission);
}

NumberSummary RedNumberSummary(const DrawHistoryData& history, int red)
{
    if (red < 1 || red > RedCount)
        return {};
    return summaryOf(history, DrawHistoryData::redOmissionColumn(red));
}

NumberSummary BlueNumberSummary(const DrawHistoryData& history, int blue)
{
    if (blue < 1 || blue > BlueCount)
        return {};
    return summaryOf(history, DrawHistoryData::blueOmissionColumn(blue));
}

std::array<QString, 4> NumberSummaryTexts(const NumberSummary& summary)
{
    // Returns before the division by count, so a number never drawn causes no division by zero.
    if (summary.count == 0) {
        const QString current = QString::number(summary.current);
        return {QStringLiteral("0"), current, current, current};
    }
    // e.g. count 4 with gapSum 30 gives the average text "7.5".
    return {QString::number(summary.count), QString::number(summary.maxGap),
            formatFixed(double(summary.gapSum) / summary.count, 1), QString::number(summary.current)};
}
