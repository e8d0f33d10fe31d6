#include "analysis/groups/blueAnalysisGroups.h"

#include "core/metrics.h"
#include "platform/VclColor.h"
#include "platform/largeBlocks.h"

#include <algorithm>
#include <cstdlib>

namespace {

const QString BlueTitle = QStringLiteral("统计数据|蓝球分析|");

constexpr int BlueCount = 16;
constexpr int MaxZones = 8;
constexpr int MaxRemainders = 10;

int blueOf(const DrawRecord& draw)
{
    return draw[AnalysisBlueColumn];
}

// Hit under the first column, miss under the second; the summary counts both.
AnalysisGroupResult markGroup(const AnalysisRange& range, bool (*hit)(int))
{
    const int rows = range.rows();
    // Coded: every row repeats the mark, and a long history's texts would not stay in the caches.
    AnalysisGroupResult result = AnalysisGroupResult::Coded(2, rows);
    AnalysisNumberCodes numbers(result, -1);
    const quint32 mark = numbers.textCode(BlueMarkText);
    // Looked up rather than tested a row at a time: a test's branches on random blues cost more than the row.
    std::array<bool, BlueCount + 1> hitOfBlue{};
    for (int blue = 0; blue <= BlueCount; ++blue)
        hitOfBlue[std::size_t(blue)] = hit(blue);
    int hits = 0;
    for (int row = 1; row <= rows; ++row) {
        const int blue = blueOf(range.draw(row));
        const bool isHit = blue >= 0 && blue <= BlueCount ? hitOfBlue[std::size_t(blue)] : hit(blue);
        result.code(isHit ? 0 : 1, row) = mark;
        hits += isHit ? 1 : 0;
    }
    result.code(0, range.summaryRow()) = numbers.textCode(AnalysisNumberText(hits));
    result.code(1, range.summaryRow()) = numbers.textCode(AnalysisNumberText(rows - hits));
    return result;
}

bool isOdd(int blue)
{
    return blue % 2 == 1;
}

int positionOf(const std::array<int, 17>& order, int blue)
{
    for (int k = 1; k <= BlueCount; ++k) {
        if (order[std::size_t(k)] == blue)
            return k;
    }
    return 0;
}

} // namespace

bool IsBluePrime(int blue)
{
    return blue >= 1 && blue <= BlueCount && IsPrimeNumber(blue);
}

std::vector<AnalysisColumn> BlueOddEvenColumns()
{
    return {{BlueTitle + QStringLiteral("奇偶|奇"), 35}, {BlueTitle + QStringLiteral("奇偶|偶"), 35}};
}

std::vector<AnalysisColumn> BluePrimeColumns()
{
    return {{BlueTitle + QStringLiteral("质数|质"), 35}, {BlueTitle + QStringLiteral("质数|非"), 35}};
}

std::vector<AnalysisColumn> BlueOmissionColumns()
{
    return {{BlueTitle + QStringLiteral("遗漏"), 35}};
}

std::vector<AnalysisColumn> BlueAmplitudeColumns()
{
    return {{BlueTitle + QStringLiteral("振幅"), 35}};
}

std::vector<AnalysisColumn> BlueClassColumns(BlueClassKind kind)
{
    const bool zone = kind == BlueClassKind::Zone;
    const QString group = BlueTitle + (zone ? QStringLiteral("区间分析|") : QStringLiteral("余数分析|"));
    std::vector<AnalysisColumn> columns;
    columns.push_back({group + (zone ? QStringLiteral("区号") : QStringLiteral("余数")), 32});
    const QString classTitle = group + (zone ? QStringLiteral("区间遗漏|") : QStringLiteral("余数遗漏|"));
    const int firstClass = zone ? 1 : 0;
    const int classes = zone ? MaxZones : MaxRemainders;
    for (int c = firstClass; c < firstClass + classes; ++c)
        columns.push_back({classTitle + AnalysisNumberText(c), 20, ColumnTint::Band});
    columns.push_back({group + QStringLiteral("开出遗漏"), 32});
    return columns;
}

std::vector<AnalysisColumn> BlueFrequencyColumns()
{
    const QString group = BlueTitle + QStringLiteral("频率分布|分布图|");
    std::vector<AnalysisColumn> columns;
    for (int k = 1; k <= BlueCount; ++k) {
        // Blocks of four alternate their colour, so the eye can count positions.
        const int color = ((k - 1) / 4) % 2 == 0 ? AnalysisColorOdd : AnalysisColorEven;
        columns.push_back({group + AnalysisNumberText(k), 20, ColumnTint::Fixed, color, VclColor::clGray});
    }
    columns.push_back({group + QStringLiteral("位置"), 20});
    columns.push_back({group + QStringLiteral("振幅"), 20});
    return columns;
}

AnalysisGroupResult ComputeBlueOddEvenGroup(const AnalysisRange& range)
{
    return markGroup(range, isOdd);
}

AnalysisGroupResult ComputeBluePrimeGroup(const AnalysisRange& range)
{
    return markGroup(range, IsBluePrime);
}

AnalysisGroupResult ComputeBlueOmissionGroup(const AnalysisRange& range)
{
    const int rows = range.rows();
    // Coded: the omissions repeat a few numbers down the rows.
    AnalysisGroupResult result = AnalysisGroupResult::Coded(1, rows);
    // No omission passes the number of draws up to the range's last.
    AnalysisNumberCodes numbers(result, range.last + 1);
    // Carried from the table's row of the first draw on: a long history's table rows would each be a cache miss.
    std::array<int, BlueCount + 1> lastDrawn{}; // −1: not drawn before
    if (rows > 0) {
        const auto& atFirst = range.history->OmissionTable[std::size_t(range.first)];
        for (int blue = 1; blue <= BlueCount; ++blue) {
            const int omission = atFirst[std::size_t(DrawHistoryData::blueOmissionColumn(blue))];
            lastDrawn[std::size_t(blue)] = range.first - 1 - omission;
        }
    }
    long long total = 0;
    for (int row = 1; row <= rows; ++row) {
        const int blue = blueOf(range.draw(row));
        const int d = range.drawIndex(row);
        int omission = 0;
        if (blue >= 1 && blue <= BlueCount) {
            omission = d - 1 - lastDrawn[std::size_t(blue)];
            lastDrawn[std::size_t(blue)] = d;
        }
        result.code(0, row) = numbers.code(omission);
        total += omission;
    }
    result.code(0, range.summaryRow()) = numbers.textCode(AnalysisAverageText(total, rows));
    return result;
}

AnalysisGroupResult ComputeBlueAmplitudeGroup(const AnalysisRange& range)
{
    const int rows = range.rows();
    // Coded: the amplitudes repeat a few numbers down the rows.
    AnalysisGroupResult result = AnalysisGroupResult::Coded(1, rows);
    AnalysisNumberCodes numbers(result, BlueCount);
    const std::vector<int> amplitudes = AnalysisAmplitudes(range, blueOf);
    long long total = 0;
    for (int row = 1; row <= rows; ++row) {
        result.code(0, row) = numbers.code(amplitudes[std::size_t(row - 1)]);
        total += amplitudes[std::size_t(row - 1)];
    }
    result.code(0, range.summaryRow()) = numbers.textCode(AnalysisAverageText(total, rows));
    return result;
}

AnalysisGroupResult ComputeBlueClassGroup(const AnalysisRange& range, BlueClassKind kind)
{
    const bool zone = kind == BlueClassKind::Zone;
    const int classes = zone ? MaxZones : MaxRemainders;
    const int firstClass = zone ? 1 : 0;
    const int option = zone ? range.parameters.blueZoneCount : range.parameters.blueDivisor;
    Q_ASSERT(option >= 1 && option <= classes);
    const auto classOfNumber = [zone, option](int blue) {
        return zone ? ZoneOfNumber(BlueCount, blue, option) : blue % option;
    };
    std::array<int, BlueCount + 1> classOfBlue{};
    for (int blue = 0; blue <= BlueCount; ++blue)
        classOfBlue[std::size_t(blue)] = classOfNumber(blue);
    const auto classOf = [&classOfBlue, &classOfNumber](int blue) {
        return blue >= 0 && blue <= BlueCount ? classOfBlue[std::size_t(blue)] : classOfNumber(blue);
    };
    const int rows = range.rows();
    const int lastColumn = classes + 1;
    // Coded: the class counters repeat a few numbers down the rows, and a long history's texts would not stay in
    // the caches.
    AnalysisGroupResult result = AnalysisGroupResult::Coded(classes + 2, rows);
    // No counter passes the number of draws up to the range's last.
    AnalysisNumberCodes numbers(result, range.last + 1);
    // The classes not drawn yet count the rows: a new number a row. Mapped at once, as the codes are: on a long
    // history a fault per page of fresh memory costs more than the rows written into it.
    reserveLarge(result.texts, std::size_t(rows) + 64);
    populatePages(result.texts.data(), result.texts.capacity() * sizeof(QString));

    result.visible.assign(std::size_t(classes + 2), true);
    for (int c = firstClass; c < firstClass + classes; ++c)
        result.visible[std::size_t(c - firstClass + 1)] = zone ? c <= option : c < option;

    std::array<int, MaxRemainders + 1> counters{};
    const auto counter = [&counters, firstClass](int c) -> int& { return counters[std::size_t(c - firstClass)]; };
    const auto advance = [&counters] {
        for (int& value : counters)
            ++value;
    };
    // The draws before the range count too, so a row's values do not depend on where the range starts.
    for (int d = 0; d < range.first; ++d) {
        advance();
        const int c = classOf(blueOf(range.history->DrawHistory[std::size_t(d)]));
        if (c >= firstClass && c < firstClass + classes)
            counter(c) = 0;
    }

    long long classTotal = 0;
    long long omissionTotal = 0;
    reserveLarge(result.marks, std::size_t(rows)); // one a row
    populatePages(result.marks.data(), result.marks.capacity() * sizeof(AnalysisCellMark));
    for (int row = 1; row <= rows; ++row) {
        advance();
        const int c = classOf(blueOf(range.draw(row)));
        const bool known = c >= firstClass && c < firstClass + classes;
        result.code(0, row) = numbers.code(c);
        classTotal += c;
        if (known) {
            const int omission = counter(c) - 1;
            result.code(lastColumn, row) = numbers.code(omission);
            omissionTotal += omission;
            counter(c) = 0;
            result.marks.push_back({c - firstClass + 1, row, VclColor::clBlue});
        }
        for (int k = firstClass; k < firstClass + classes; ++k)
            result.code(k - firstClass + 1, row) = numbers.code(counter(k));
    }
    result.code(0, range.summaryRow()) = numbers.textCode(AnalysisAverageText(classTotal, rows));
    result.code(lastColumn, range.summaryRow()) = numbers.textCode(AnalysisAverageText(omissionTotal, rows));
    return result;
}

AnalysisGroupResult ComputeBlueZoneGroup(const AnalysisRange& range)
{
    return ComputeBlueClassGroup(range, BlueClassKind::Zone);
}

AnalysisGroupResult ComputeBlueRemainderGroup(const AnalysisRange& range)
{
    return ComputeBlueClassGroup(range, BlueClassKind::Remainder);
}

std::array<int, 17> BlueOrderBeforeDraw(const DrawHistoryData& history, int drawIndex)
{
    std::array<int, 17> order{};
    // A period that is not in the history makes every draw count.
    const int period = drawIndex < history.count() ? history.DrawHistory[std::size_t(drawIndex)][0]
                                                   : history.DrawHistory.back()[0] + 1;
    SortBlueByFrequency(history, period, order);
    return order;
}

namespace {

// BlueOrderBeforeDraw for draws taken in ascending order: the blue counts are carried from one draw to the
// next instead of being counted again from the first draw.
class BlueOrderWalk
{
public:
    explicit BlueOrderWalk(const DrawHistoryData& history) : m_history(history) {}

    std::array<int, 17> before(int drawIndex)
    {
        std::array<int, 17> order{};
        if (m_history.empty()) {
            SortBlueByFrequency(m_history, 0, order);
            return order;
        }
        const int period = drawIndex < m_history.count() ? m_history.DrawHistory[std::size_t(drawIndex)][0]
                                                         : m_history.DrawHistory.back()[0] + 1;
        const int index = m_history.indexOfPeriod(period);
        const int row = index >= 0 ? index : m_history.count();
        if (row < m_counted) {
            m_counts.fill(0);
            m_counted = 0;
        }
        for (; m_counted < row; ++m_counted) {
            const int blue = m_history.DrawHistory[std::size_t(m_counted)][7];
            if (blue >= 1 && blue <= 16)
                ++m_counts[std::size_t(blue)];
        }
        SortBluesByCounts(m_history, row, m_counts, order);
        return order;
    }

private:
    const DrawHistoryData& m_history;
    std::array<int, 17> m_counts{};
    int m_counted = 0;
};

} // namespace

AnalysisGroupResult ComputeBlueFrequencyGroup(const AnalysisRange& range)
{
    constexpr int PositionColumn = BlueCount;
    constexpr int AmplitudeColumn = BlueCount + 1;
    const DrawHistoryData& history = *range.history;
    const int rows = range.rows();
    AnalysisGroupResult result(BlueCount + 2, rows);

    BlueOrderWalk walk(history);
    int previousPosition = 0;
    if (range.first > 0) {
        const std::array<int, 17> before = walk.before(range.first - 1);
        previousPosition = positionOf(before, blueOf(history.DrawHistory[std::size_t(range.first - 1)]));
    }
    long long positionTotal = 0;
    long long amplitudeTotal = 0;
    for (int row = 1; row <= rows; ++row) {
        // Before the first draw of the history nothing counts: the order is 1 … 16.
        const std::array<int, 17> order = walk.before(range.drawIndex(row));
        const int blue = blueOf(range.draw(row));
        for (int k = 1; k <= BlueCount; ++k) {
            result.cell(k - 1, row) = AnalysisNumberText(order[std::size_t(k)]);
            if (order[std::size_t(k)] == blue)
                result.marks.push_back({k - 1, row, VclColor::clBlue, VclColor::clWhite, true});
        }
        const int position = positionOf(order, blue);
        const int amplitude = std::abs(position - previousPosition);
        result.cell(PositionColumn, row) = AnalysisNumberText(position);
        result.cell(AmplitudeColumn, row) = AnalysisNumberText(amplitude);
        positionTotal += position;
        amplitudeTotal += amplitude;
        previousPosition = position;
    }

    // The order after the last row's draw, which is the order before the next stored draw.
    const std::array<int, 17> next = walk.before(range.last + 1);
    for (int k = 1; k <= BlueCount; ++k)
        result.cell(k - 1, range.summaryRow()) = AnalysisNumberText(next[std::size_t(k)]);
    result.cell(PositionColumn, range.summaryRow()) = AnalysisAverageText(positionTotal, rows);
    result.cell(AmplitudeColumn, range.summaryRow()) = AnalysisAverageText(amplitudeTotal, rows);
    return result;
}
