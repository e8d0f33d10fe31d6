/*
 * Counts how often each red (1–33) and each blue (1–16) number was drawn over a clamped range of
 * draws, and turns those counts into a bar series and a three-row table of number, count and
 * share. CountFrequencies fills records keyed by number, can reorder them by count, and stores the
 * range it used. BuildProbabilityView walks those records by position, so the bars and the table
 * follow whatever order the count left. In the table rows and in columnColors, index 0 is the
 * label column and indexes 1 … n are the numbers.
 */
#include "analysis/probability.h"

#include "platform/Rounding.h"

#include <algorithm>

namespace {

constexpr int BandColor = 0xD3FAE7;  // $00D3FAE7
constexpr int BandColor2 = 0xB0F4C8; // $00B0F4C8

// Each position i takes the largest remaining count, swapping whenever a later record has a
// strictly greater count. Equal counts can still change places: counts 1, 1′, 2 end as 2, 1′, 1.
template <std::size_t N> void exchangeSort(std::array<NumberCount, N>& records)
{
    for (std::size_t i = 0; i + 1 < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (records[j].Count > records[i].Count)
                std::swap(records[i], records[j]);
        }
    }
}

} // namespace

FrequencyCounts CountFrequencies(const std::vector<DrawRecord>& draws, int start, int end, bool sortByCount)
{
    FrequencyCounts counts;
    // Records start keyed by number (index i holds number i + 1, count 0), so an unsorted result
    // can be indexed by number − 1.
    for (int i = 0; i < 33; ++i)
        counts.RedCountRecords[i] = {i + 1, 0};
    for (int i = 0; i < 16; ++i)
        counts.BlueCountRecords[i] = {i + 1, 0};
    // With no draws the range stays first 0, last −1, which gives drawCount 0.
    if (draws.empty())
        return counts;
    const int last = static_cast<int>(draws.size()) - 1;
    // Either order is accepted and both ends are clamped into the history: start 120 and end 5
    // over 100 draws give first 5, last 99.
    counts.first = std::clamp(std::min(start, end), 0, last);
    counts.last = std::clamp(std::max(start, end), 0, last);
    for (int d = counts.first; d <= counts.last; ++d) {
        const DrawRecord& draw = draws[d];
        for (int p = 1; p <= 6; ++p) {
            // Columns 1–6 hold the reds and column 7 the blue; values outside 1 … 33 or 1 … 16 are
            // skipped rather than used as indexes.
            if (draw[p] >= 1 && draw[p] <= 33)
                ++counts.RedCountRecords[draw[p] - 1].Count;
        }
        if (draw[7] >= 1 && draw[7] <= 16)
            ++counts.BlueCountRecords[draw[7] - 1].Count;
    }
    if (sortByCount) {
        exchangeSort(counts.RedCountRecords);
        exchangeSort(counts.BlueCountRecords);
    }
    return counts;
}

QString FrequencyStatusText(int drawCount)
{
    return QStringLiteral("提示:被选中参与统计的开奖记录有") + QString::number(drawCount) + QStringLiteral("条!");
}

ProbabilityView BuildProbabilityView(const FrequencyCounts& counts, bool blue, const std::vector<DrawRecord>& draws)
{
    ProbabilityView view;
    const int numbers = blue ? 16 : 33;
    const int drawCount = std::max(0, counts.drawCount());
    view.columnColors.assign(numbers + 1, Chart::NoColor);
    view.rows[0].append(QStringLiteral("号码"));
    view.rows[1].append(QStringLiteral("次数"));
    view.rows[2].append(QStringLiteral("概率"));

    Chart::Data& chart = view.chart;
    // The title uses the periods (column 0) of the first and last counted draws; for an empty
    // range it stays empty.
    if (!draws.empty() && counts.last >= counts.first) {
        chart.title = QStringLiteral("第") + QString::number(draws[counts.first][0]) + QStringLiteral("—") +
                      QString::number(draws[counts.last][0]) +
                      (blue ? QStringLiteral("期蓝球概率柱形图") : QStringLiteral("期红球概率柱形图"));
    }
    chart.titleVisible = false;
    chart.legendVisible = false;
    chart.view3D = true;
    chart.bottomAxis.title = QStringLiteral("号码");
    chart.bottomAxis.titleVisible = false;
    chart.leftAxis.title = QStringLiteral("出现次数");
    chart.leftAxis.titleVisible = false;
    Chart::Series bars;
    bars.kind = Chart::SeriesKind::Bar;
    bars.marksVisible = true;

    // Six reds a draw: the red shares of one count add up to 100 like the blue ones.
    const double balls = blue ? drawCount : 6.0 * drawCount;
    const int lowBand = blue ? 8 : 11;
    for (int p = 1; p <= numbers; ++p) {
        const NumberCount& record = blue ? counts.BlueCountRecords[p - 1] : counts.RedCountRecords[p - 1];
        Chart::Point point;
        point.x = p;
        point.y = record.Count;
        point.label = QString::number(record.Number);
        bars.points.push_back(point);
        // The band goes by column position, not by number: reds 12 … 22 and blues 9 … 16 get
        // BandColor2, all others BandColor. After a sort the colours stay where they are.
        const bool middle = !blue ? (p > lowBand && p <= 2 * lowBand) : p > lowBand;
        view.columnColors[p] = middle ? BandColor2 : BandColor;
        view.rows[0].append(QString::number(record.Number));
        view.rows[1].append(QString::number(record.Count));
        // When no balls were counted the share is 0.0, which avoids dividing by zero.
        view.rows[2].append(formatFixed(balls > 0 ? record.Count / balls * 100 : 0.0, 1));
    }
    chart.series.push_back(bars);
    return view;
}
