/*
 * Computes the red-ball groups that depend on earlier draws. These are association (skew, run
 * ratios, repeats, the most-shared earlier draw, slanted and lone reds), reaction and weight
 * numbers, remainder or zone classes with their omissions, and hot, warm and cold reds; it also
 * checks the hot/cold edits. Each Compute function first replays the draws before the range to
 * bring its running state up to date. It then walks rows 1 … rows, writing one text per cell and
 * adding counts to totals that become summary-row averages. Each column builder's order must match
 * the column constants of its Compute function.
 */
#include "analysis/groups/redHistoryGroups.h"

#include "analysis/groups/redPatternGroups.h"
#include "core/mainSettings.h"
#include "core/metrics.h"
#include "core/numberText.h"
#include "platform/IntegerText.h"
#include "platform/Rounding.h"
#include "platform/largeBlocks.h"

#include <QStringList>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>

namespace {

const QString RedTitle = QStringLiteral("统计数据|红球分析|");

constexpr int RedCount = 33;
// Eleven count and eleven omission columns always exist; those past the chosen divisor or zone
// count are hidden.
constexpr int MaxClasses = 11;

using Reds = std::array<int, 6>;

Reds redsOf(const DrawRecord& draw)
{
    return {draw[1], draw[2], draw[3], draw[4], draw[5], draw[6]};
}

int sumOfReds(const DrawRecord& draw)
{
    return draw[1] + draw[2] + draw[3] + draw[4] + draw[5] + draw[6];
}

// Callers use this to keep values outside 1 … 33 out of tables indexed by red.
bool isRed(int n)
{
    return n >= 1 && n <= RedCount;
}

// "05 12 " style: two digits, each followed by a blank.
QString twoDigitList(const std::vector<int>& numbers)
{
    QString text;
    for (const int n : numbers)
        text += TwoDigitText(n) + QLatin1Char(' ');
    return text;
}

// Joins with single blanks and, unlike twoDigitList, leaves no trailing blank.
QString joined(const QStringList& parts)
{
    return parts.join(QLatin1Char(' '));
}

QString joinedTwoDigits(const std::vector<int>& numbers)
{
    QStringList parts;
    for (const int n : numbers)
        parts << TwoDigitText(n);
    return joined(parts);
}

} // namespace

// Needs the draws in history order, each once. A draw holding a red lengthens that red's current
// run, and the first draw without it closes the run into FinishedRuns under its length, with every
// length from LongRun up sharing the last bucket. For example, a red drawn three times in a row
// and then missed adds one to bucket 3, or to LongRun if that is smaller.
void RedRunStatistics::process(const DrawRecord& draw)
{
    const std::uint64_t drawn = RedMask(draw);
    for (int n = 1; n <= RedCount; ++n) {
        int& run = CurrentRun[std::size_t(n)];
        if ((drawn >> n) & 1U) {
            ++run;
        } else if (run > 0) {
            ++FinishedRuns[std::size_t(n)][std::size_t(std::min(run, LongRun))];
            run = 0;
        }
    }
}

// Adds the still-open runs to a copy, so taking a snapshot never changes the statistics; row 0
// stays unused because reds start at 1.
std::array<std::array<int, RedRunStatistics::LongRun + 1>, 34> RedRunStatistics::RunSnapshot() const
{
    auto snapshot = FinishedRuns;
    for (int n = 1; n <= RedCount; ++n) {
        if (CurrentRun[std::size_t(n)] > 0)
            ++snapshot[std::size_t(n)][std::size_t(std::min(CurrentRun[std::size_t(n)], LongRun))];
    }
    return snapshot;
}

// Over all reds, the number of runs of length 1 divided by the number of runs of length 2 or more,
// open runs included. It is 0 when no run has reached 2. For example, 30 single-draw runs and 12
// longer ones give 2.5.
double RedRunStatistics::MeanDHR() const
{
    const auto snapshot = RunSnapshot();
    long long single = 0;
    long long longer = 0;
    for (int n = 1; n <= RedCount; ++n) {
        single += snapshot[std::size_t(n)][1];
        for (int length = 2; length <= LongRun; ++length)
            longer += snapshot[std::size_t(n)][std::size_t(length)];
    }
    return longer == 0 ? 0.0 : double(single) / double(longer);
}

// The same ratio for one red, but taken from FinishedRuns only, so that red's open run is not
// counted; callers pass 1 … 33.
double RedRunStatistics::NumberDHR(int number) const
{
    const auto& runs = FinishedRuns[std::size_t(number)];
    int longer = 0;
    for (int length = 2; length <= LongRun; ++length)
        longer += runs[std::size_t(length)];
    return longer == 0 ? 0.0 : double(runs[1]) / double(longer);
}

// Class 1 is the band of ±0.8 around the mean, both edges included. With a mean of 1.5, a ratio of
// 0.6 gives 0, 1.9 gives 1 and 2.5 gives 2.
int DhrClass(double numberDhr, double meanDhr)
{
    if (numberDhr < meanDhr - 0.8)
        return 0;
    return numberDhr <= meanDhr + 0.8 ? 1 : 2;
}

// Bit n stands for red n, and bit 0 stays clear. Values outside 1 … 33 are dropped, so one word
// holds a draw and two masks ANDed give the shared reds.
std::uint64_t RedMask(const DrawRecord& draw)
{
    std::uint64_t mask = 0;
    for (int p = 1; p <= 6; ++p) {
        if (isRed(draw[std::size_t(p)]))
            mask |= std::uint64_t(1) << draw[std::size_t(p)];
    }
    return mask;
}

// Builds 26 columns in the order of ComputeAssociationGroup's constants: skew 0, three DHR class
// pairs 1 … 6, five repeat pairs 7 … 16, most-shared 17 … 19, slant 20 … 23 and lone 24 … 25. The
// repeat number column widens with j, from 48 for one draw to 120 for five.
std::vector<AnalysisColumn> AssociationGroupColumns()
{
    const QString group = RedTitle + QStringLiteral("关联分析|");
    std::vector<AnalysisColumn> columns{{group + QStringLiteral("偏度"), 35}};
    for (const char* dhrClass : {"<均值-0.8|", "均值±0.8|", ">均值+0.8|"}) {
        const QString prefix = group + QStringLiteral("DHR(连续出现比率)|") + QString::fromUtf8(dhrClass);
        columns.push_back({prefix + QStringLiteral("号码"), 80});
        columns.push_back({prefix + QStringLiteral("个数"), 35});
    }
    for (int j = 1; j <= 5; ++j) {
        const QString prefix = group + QStringLiteral("五期重号|") + AnalysisNumberText(j) + QStringLiteral("期重号|");
        columns.push_back({prefix + QStringLiteral("号码"), j * 18 + 30});
        columns.push_back({prefix + QStringLiteral("个数"), 35});
    }
    columns.push_back({group + QStringLiteral("最多重号|期号"), 50});
    columns.push_back({group + QStringLiteral("最多重号|开奖号码"), 120});
    columns.push_back({group + QStringLiteral("最多重号|个数"), 35});
    columns.push_back({group + QStringLiteral("斜边号|号码"), 80});
    columns.push_back({group + QStringLiteral("斜边号|个数|左"), 30});
    columns.push_back({group + QStringLiteral("斜边号|个数|右"), 30});
    columns.push_back({group + QStringLiteral("斜边号|个数|总"), 30});
    columns.push_back({group + QStringLiteral("孤码|号码"), 80});
    columns.push_back({group + QStringLiteral("孤码|个数"), 35});
    return columns;
}

namespace {

// A count of 0 with draw −1 means no earlier draw shares a red.
struct MostShared
{
    int count = 0;
    int draw = -1;
};

// For each draw first … last: the latest earlier draw that shares the most reds with it. Every set of one to
// six reds has a slot (its rank in the combinatorial number system) holding the latest draw that contains it;
// the largest set of a draw's reds that has a slot filled is what it shares most, and of the sets of that size
// the latest slot is the latest such draw. One pass over the draws, 63 sets each.
std::vector<MostShared> mostSharedDraws(const std::vector<std::uint64_t>& masks, int first, int last)
{
    // Built once: Pascal's rule fills choose, and offset[k] is where the block of k-red sets
    // begins, with offset[7] as the total. For 33 reds the blocks hold 33, 528, 5456, 40920,
    // 237336 and 1107568 slots, 1391841 in all.
    struct Ranks
    {
        std::array<std::array<int, 7>, RedCount + 1> choose{}; // choose[n][k] = C(n, k)
        std::array<int, 8> offset{};                           // first slot of the sets of k reds
    };
    static const Ranks ranks = [] {
        Ranks r;
        for (int n = 0; n <= RedCount; ++n) {
            r.choose[std::size_t(n)][0] = 1;
            for (int k = 1; k <= 6; ++k)
                r.choose[std::size_t(n)][std::size_t(k)] = n == 0 ? 0
                                                                  : r.choose[std::size_t(n - 1)][std::size_t(k - 1)] +
                                                                        r.choose[std::size_t(n - 1)][std::size_t(k)];
        }
        for (int k = 1; k <= 7; ++k)
            r.offset[std::size_t(k)] =
                r.offset[std::size_t(k - 1)] + (k == 1 ? 0 : r.choose[RedCount][std::size_t(k - 1)]);
        return r;
    }();
    // Each slot holds the newest draw index containing that set, or −1 until one does.
    std::vector<int> latest(std::size_t(ranks.offset[7]), -1);
    std::vector<MostShared> result(std::size_t(std::max(last - first + 1, 0)));
    // Starts at draw 0 rather than first, so sets from draws before the range are already known
    // when the range begins; only results from first on are kept.
    for (int o = 0; o <= last; ++o) {
        std::array<int, 6> reds{};
        int size = 0;
        // The reds come out in ascending order, as the rank needs, and at most six are taken.
        for (std::uint64_t bits = masks[std::size_t(o)]; bits != 0 && size < 6; bits &= bits - 1)
            reds[std::size_t(size++)] = std::countr_zero(bits) - 1; // red n has bit n
        MostShared best;
        // Visits each non-empty subset of the draw's reds, up to 63. A subset's rank adds C(c, i)
        // for its i-th smallest zero-based red c. For example, reds 1 and 3 (zero-based 0 and 2)
        // give C(0,1) + C(2,2) = 1, which is slot offset[2] + 1 = 34.
        for (unsigned set = 1; set < (1U << size); ++set) {
            int k = 0;
            int rank = 0;
            for (int j = 0; j < size; ++j) {
                if ((set >> j) & 1U)
                    rank += ranks.choose[std::size_t(reds[std::size_t(j)])][std::size_t(++k)];
            }
            int& slot = latest[std::size_t(ranks.offset[std::size_t(k)] + rank)];
            // The slot is read before it is set to this draw, so a draw never matches itself. A
            // larger shared set wins, and among equal sizes the later draw wins.
            if (slot >= 0 && (k > best.count || (k == best.count && slot > best.draw)))
                best = {k, slot};
            slot = o;
        }
        if (o >= first)
            result[std::size_t(o - first)] = best;
    }
    return result;
}

} // namespace

AnalysisGroupResult ComputeAssociationGroup(const AnalysisRange& range)
{
    constexpr int SkewCol = 0, DhrCol = 1, RepeatCol = 7, MostPeriodCol = 17, MostRedsCol = 18, MostCountCol = 19,
                  SlantCol = 20, LeftCol = 21, RightCol = 22, SlantCountCol = 23, LoneCol = 24, LoneCountCol = 25;
    const DrawHistoryData& history = *range.history;
    const int rows = range.rows();
    AnalysisGroupResult result(26, rows);
    std::array<long long, 26> totals{};

    // The runs are replayed over every draw before the range and then advanced by each row's draw
    // before its ratios are read, so a row's DHR includes its own draw.
    RedRunStatistics runs;
    for (int d = 0; d < range.first; ++d)
        runs.process(history.DrawHistory[std::size_t(d)]);

    // The reds of every draw up to the last row as bits, for counting shared reds.
    std::vector<std::uint64_t> masks(std::size_t(range.last + 1));
    for (int d = 0; d <= range.last; ++d)
        masks[std::size_t(d)] = RedMask(history.DrawHistory[std::size_t(d)]);
    const std::vector<MostShared> mostShared = mostSharedDraws(masks, range.first, range.last);

    // Writes a count cell and adds it to that column's total for the summary average.
    const auto writeCount = [&](int col, int row, int value) {
        result.cell(col, row) = AnalysisNumberText(value);
        totals[std::size_t(col)] += value;
    };

    for (int row = 1; row <= rows; ++row) {
        const int o = range.drawIndex(row);
        const DrawRecord& draw = range.draw(row);
        const Reds reds = redsOf(draw);
        // The skew is taken for the draw's period at position 0.
        writeCount(SkewCol, row, SkewFromPreviousDraw(history, draw[0], reds));

        runs.process(draw);
        const double mean = runs.MeanDHR();
        // A value outside 1 … 33 gets the class of ratio 0 instead of indexing the statistics.
        std::array<QStringList, 3> dhrClasses;
        for (const int red : reds)
            dhrClasses[std::size_t(DhrClass(isRed(red) ? runs.NumberDHR(red) : 0.0, mean))] << AnalysisNumberText(red);
        for (int c = 0; c < 3; ++c) {
            result.cell(DhrCol + 2 * c, row) = joined(dhrClasses[std::size_t(c)]);
            writeCount(DhrCol + 2 * c + 1, row, int(dhrClasses[std::size_t(c)].size()));
        }

        // Repeats of the last j draws: the flags add up from j = 1 to 5, so a short history repeats the list.
        std::uint64_t repeated = 0;
        // Holds this draw's reds found in any of the last j draws, not in all of them. For
        // example, at draw index 2, j = 1 and 2 add the reds shared with draws 1 and 0, and the
        // lists for j = 3 … 5 equal the j = 2 list.
        for (int j = 1; j <= 5; ++j) {
            if (o >= j)
                repeated |= masks[std::size_t(o)] & masks[std::size_t(o - j)];
            std::vector<int> numbers;
            for (int n = 1; n <= RedCount; ++n) {
                if ((repeated >> n) & 1U)
                    numbers.push_back(n);
            }
            result.cell(RepeatCol + 2 * (j - 1), row) = twoDigitList(numbers);
            writeCount(RepeatCol + 2 * (j - 1) + 1, row, int(numbers.size()));
        }

        // Of equal counts the most recent draw wins.
        const int best = mostShared[std::size_t(row - 1)].count;
        const int bestDraw = mostShared[std::size_t(row - 1)].draw;
        // With no earlier draw sharing a red, the period and numbers stay empty while the count
        // shows 0.
        if (best > 0) {
            const DrawRecord& most = history.DrawHistory[std::size_t(bestDraw)];
            result.cell(MostPeriodCol, row) = AnalysisNumberText(most[0]);
            const Reds mostReds = redsOf(most);
            result.cell(MostRedsCol, row) = joinedTwoDigits(std::vector<int>(mostReds.begin(), mostReds.end()));
        }
        writeCount(MostCountCol, row, best);

        // A red one above or below a red of the previous draw is slanted and is listed and counted
        // once. Left and right count each such neighbour, with right meaning the current red is
        // the higher one. So 11 after 10 and 12 adds one slant, one left and one right.
        int left = 0, right = 0, slantCount = 0, loneCount = 0;
        QString slants, lones;
        // Index 0 has no previous draw, so its slant and lone cells stay empty with counts 0.
        if (o > 0) {
            const Reds previous = redsOf(history.DrawHistory[std::size_t(o - 1)]);
            const auto& omissionBefore = history.OmissionTable[std::size_t(o)];
            for (const int c : reds) {
                bool slant = false;
                for (const int p : previous) {
                    if (std::abs(c - p) != 1)
                        continue;
                    if (!slant) {
                        slant = true;
                        slants += TwoDigitText(c) + QLatin1Char(' ');
                        ++slantCount;
                    }
                    if (c == p + 1)
                        ++right;
                    else
                        ++left;
                }
                // A red repeated from the draw before is never isolated.
                if (!slant && isRed(c) && omissionBefore[std::size_t(DrawHistoryData::redOmissionColumn(c))] != 0) {
                    lones += TwoDigitText(c) + QLatin1Char(' ');
                    ++loneCount;
                }
            }
        }
        result.cell(SlantCol, row) = slants;
        result.cell(LoneCol, row) = lones;
        writeCount(LeftCol, row, left);
        writeCount(RightCol, row, right);
        writeCount(SlantCountCol, row, slantCount);
        writeCount(LoneCountCol, row, loneCount);
    }

    // The summary row lists all 33 reds by class, using the statistics as they stand after the
    // last row's draw; the count columns get averages over the rows.
    const int summary = range.summaryRow();
    const double mean = runs.MeanDHR();
    std::array<QStringList, 3> dhrClasses;
    for (int n = 1; n <= RedCount; ++n)
        dhrClasses[std::size_t(DhrClass(runs.NumberDHR(n), mean))] << AnalysisNumberText(n);
    for (int c = 0; c < 3; ++c)
        result.cell(DhrCol + 2 * c, summary) = joined(dhrClasses[std::size_t(c)]);
    for (const int col : {SkewCol, DhrCol + 1, DhrCol + 3, DhrCol + 5, RepeatCol + 1, RepeatCol + 3, RepeatCol + 5,
                          RepeatCol + 7, RepeatCol + 9, MostCountCol, LeftCol, RightCol, SlantCountCol, LoneCountCol})
        result.cell(col, summary) = AnalysisAverageText(totals[std::size_t(col)], rows);
    return result;
}

// Ten columns matching ComputeOddNumberGroup's constants: the window, its hits and their count,
// the weight values, reds equal to a weight, reds beside one, and the total near one.
std::vector<AnalysisColumn> OddNumberGroupColumns()
{
    const QString group = RedTitle + QStringLiteral("奇异号分析|");
    const QString reaction = group + QStringLiteral("码和反应值|");
    const QString weights = group + QStringLiteral("权应数分析|");
    return {
        {reaction + QStringLiteral("号码(±2范围)"), 80}, {reaction + QStringLiteral("出号"), 50},
        {reaction + QStringLiteral("数"), 20},           {weights + QStringLiteral("权应数|号码"), 100},
        {weights + QStringLiteral("权应数|数"), 20},     {weights + QStringLiteral("权应数出号|号码"), 70},
        {weights + QStringLiteral("权应数出号|数"), 20}, {weights + QStringLiteral("左右出号|号码"), 70},
        {weights + QStringLiteral("左右出号|数"), 20},   {weights + QStringLiteral("总出号"), 20},
    };
}

// Gives an expected red value from the red sums up to baseDraw. For baseDraw 0 … 5 it is the mean
// red of draws 0 … baseDraw: sums 96, 102 and 108 at baseDraw 2 give 306 / 3 / 6 = 17. Later it
// takes the rounded mean sums of the last 7 draws (a7), their first 4 (a4) and their last 3 (a3).
// The result is (a7 + a4 − a3) / 6, so 100, 110 and 90 give 20.
int ReactionNumber(const DrawHistoryData& history, int baseDraw)
{
    const auto sumOf = [&history](int from, int to) {
        long long sum = 0;
        for (int d = from; d <= to; ++d)
            sum += sumOfReds(history.DrawHistory[std::size_t(d)]);
        return double(sum);
    };
    const int b = baseDraw;
    if (b <= 5)
        return Round(sumOf(0, b) / (b + 1) / 6);
    const int a7 = Round(sumOf(b - 6, b) / 7);
    const int a4 = Round(sumOf(b - 6, b - 3) / 4);
    const int a3 = Round(sumOf(b - 2, b) / 3);
    return Round(a7 / 6.0 + a4 / 6.0 - a3 / 6.0);
}

std::vector<int> ReactionWindow(int reactionNumber)
{
    std::vector<int> window;
    // Cut off below at 1 only: 17 gives 15 … 19, 2 gives 1 … 4, and 1 gives 1 … 3.
    const int from = reactionNumber <= 2 ? 1 : reactionNumber - 2;
    for (int n = from; n <= reactionNumber + 2; ++n)
        window.push_back(n);
    return window;
}

// Each weight is brought to at most 183 by subtracting 183, then divided by 6 with truncation, and
// the six results are sorted. For example, reds 03 08 15 21 27 33 give W1 = 18 + 40 + 60 + 63 + 54
// + 33 = 268, which becomes 85 and then 14. W6 = 3 gives 0, which callers skip.
std::array<int, 6> WeightValues(const DrawRecord& baseDraw)
{
    Reds reds = redsOf(baseDraw);
    std::sort(reds.begin(), reds.end());
    std::array<int, 6> weights{};
    for (int k = 0; k < 6; ++k) {
        // W(k + 1) weighs the first 6 − k reds with 6 − k, 5 − k, … 1.
        int sum = 0;
        for (int i = 0; i < 6 - k; ++i)
            sum += (6 - k - i) * reds[std::size_t(i)];
        while (sum > 183)
            sum -= 183;
        weights[std::size_t(k)] = sum / 6;
    }
    std::sort(weights.begin(), weights.end());
    return weights;
}

AnalysisGroupResult ComputeOddNumberGroup(const AnalysisRange& range)
{
    constexpr int WindowCol = 0, WindowHitsCol = 1, WindowCountCol = 2, WeightsCol = 3, WeightCountCol = 4,
                  EqualCol = 5, EqualCountCol = 6, BesideCol = 7, BesideCountCol = 8, NearCountCol = 9;
    const DrawHistoryData& history = *range.history;
    const int rows = range.rows();
    AnalysisGroupResult result(10, rows);
    std::array<long long, 10> totals{};

    // Runs through the summary row too, which gets a window and weights built the same way from
    // the draw just before the index it stands for. The break then skips the hit counts it has no
    // draw for.
    for (int row = 1; row <= range.summaryRow(); ++row) {
        // Each row's base is the draw before it; only the first draw of the history stands on itself and has
        // no weight values.
        const int index = range.first + row - 1;
        const bool ownBase = index == 0;
        const int base = ownBase ? 0 : index - 1;
        const std::vector<int> window = ReactionWindow(ReactionNumber(history, base));
        result.cell(WindowCol, row) = joinedTwoDigits(window);

        std::array<int, 6> weights{};
        if (!ownBase) {
            weights = WeightValues(history.DrawHistory[std::size_t(base)]);
            std::vector<int> distinct;
            // The weights are sorted, so comparing with the last kept value removes duplicates,
            // and zeros are dropped. For example, 0 9 9 14 20 25 lists 09 14 20 25 with count 4.
            for (const int w : weights) {
                if (w != 0 && (distinct.empty() || distinct.back() != w))
                    distinct.push_back(w);
            }
            result.cell(WeightsCol, row) = joinedTwoDigits(distinct);
            result.cell(WeightCountCol, row) = AnalysisNumberText(int(distinct.size()));
        }
        if (row == range.summaryRow())
            break;

        QString windowHits;
        int windowCount = 0, equalCount = 0, besideCount = 0, nearCount = 0;
        std::vector<int> equal, beside;
        // Each red is tested separately. Equal means it is a weight, beside means it is one away
        // from a nonzero weight, and near covers both and feeds the total column. With weights 9
        // and 14, red 15 is beside and near, 14 is equal and near, and 12 is neither. The
        // history's first row has all-zero weights, so only its window counts.
        for (const int x : redsOf(range.draw(row))) {
            if (std::find(window.begin(), window.end(), x) != window.end()) {
                ++windowCount;
                windowHits += QLatin1Char(' ');
                windowHits += TwoDigitText(x);
            }
            if (std::find(weights.begin(), weights.end(), x) != weights.end()) {
                ++equalCount;
                equal.push_back(x);
            }
            bool isBeside = false;
            bool isNear = false;
            for (const int w : weights) {
                if (w == 0)
                    continue;
                isBeside = isBeside || x == w - 1 || x == w + 1;
                isNear = isNear || (x >= w - 1 && x <= w + 1);
            }
            if (isBeside) {
                ++besideCount;
                beside.push_back(x);
            }
            nearCount += isNear ? 1 : 0;
        }
        result.cell(WindowHitsCol, row) = windowHits;
        result.cell(EqualCol, row) = joinedTwoDigits(equal);
        result.cell(BesideCol, row) = joinedTwoDigits(beside);
        const std::pair<int, int> counts[] = {{WindowCountCol, windowCount},
                                              {EqualCountCol, equalCount},
                                              {BesideCountCol, besideCount},
                                              {NearCountCol, nearCount}};
        for (const auto& [col, value] : counts) {
            result.cell(col, row) = AnalysisNumberText(value);
            totals[std::size_t(col)] += value;
        }
    }
    for (const int col : {WindowCountCol, EqualCountCol, BesideCountCol, NearCountCol})
        result.cell(col, range.summaryRow()) = AnalysisAverageText(totals[std::size_t(col)], rows);
    return result;
}

// Builds 35 columns in the order of ComputeRedClassOmissionGroup's constants. They are six
// positions, sum, mean, pattern, eleven class counts, eleven banded omissions and their sum, then
// the absent, repeated and new classes. Titles run 余0 … 余10 for remainders and 1区 … 11区 for zones.
std::vector<AnalysisColumn> RedClassOmissionColumns(bool zones)
{
    const QString group = RedTitle + (zones ? QStringLiteral("区间分析|") : QStringLiteral("余数分析|"));
    std::vector<AnalysisColumn> columns;
    for (int p = 1; p <= 6; ++p)
        columns.push_back({group + QStringLiteral("红") + AnalysisNumberText(p), 35});
    columns.push_back({group + QStringLiteral("和"), 35});
    columns.push_back({group + QStringLiteral("平均"), 40});
    columns.push_back({group + QStringLiteral("模式"), 70});
    const auto classTitle = [zones](int slot) {
        return zones ? AnalysisNumberText(slot + 1) + QStringLiteral("区")
                     : QStringLiteral("余") + AnalysisNumberText(slot);
    };
    for (int slot = 0; slot < MaxClasses; ++slot)
        columns.push_back({group + QStringLiteral("号码数|") + classTitle(slot), 24});
    const QString omissions = group + (zones ? QStringLiteral("区间遗漏值|") : QStringLiteral("余数遗漏值|"));
    for (int slot = 0; slot < MaxClasses; ++slot)
        columns.push_back({omissions + classTitle(slot), 24, ColumnTint::Band});
    columns.push_back({omissions + QStringLiteral("和"), 24});
    const QString classCounts = group + (zones ? QStringLiteral("区间数|") : QStringLiteral("余数个数|"));
    columns.push_back({classCounts + QStringLiteral("未出"), 30});
    columns.push_back({classCounts + QStringLiteral("连出"), 30});
    columns.push_back({classCounts + QStringLiteral("单出"), 30});
    return columns;
}

AnalysisGroupResult ComputeRedClassOmissionGroup(const AnalysisRange& range, bool zones)
{
    constexpr int SumCol = 6, MeanCol = 7, PatternCol = 8, CountCol = 9, OmissionCol = 20, OmissionSumCol = 31,
                  AbsentCol = 32, AgainCol = 33, NewCol = 34, Columns = 35;
    const DrawHistoryData& history = *range.history;
    const int classes = zones ? range.parameters.redZoneCount : range.parameters.redDivisor;
    Q_ASSERT(classes >= 2 && classes <= MaxClasses);
    // The slot of a red's class: remainders 0 … D − 1 and zones 1 … Z both in slots from 0.
    const auto slotOf = [zones, classes](int red) {
        return zones ? ZoneOfNumber(RedCount, red, classes) - 1 : red % classes;
    };
    const auto classOf = [zones](int slot) { return zones ? slot + 1 : slot; };
    // Pattern digits need blanks only when a class number can have two digits. That happens with
    // zones 10 and 11, or with remainder 10 under divisor 11; divisor 10 stops at 9.
    const bool spaced = classes >= 10 && (zones || classes == 11);

    const int rows = range.rows();
    AnalysisGroupResult result(Columns, rows);
    result.visible.assign(std::size_t(Columns), true);
    // Slots past the class count stay in the grid but hidden; divisor 4, for example, hides slots
    // 4 … 10.
    for (int slot = classes; slot < MaxClasses; ++slot) {
        result.visible[std::size_t(CountCol + slot)] = false;
        result.visible[std::size_t(OmissionCol + slot)] = false;
    }

    // Counts draws since each class last came: every draw first adds 1 to each slot, then resets
    // the drawn classes to 0. Replaying the draws before the range gives row 1 real values.
    std::array<int, MaxClasses> omission{};
    const auto advance = [&omission] {
        for (int& value : omission)
            ++value;
    };
    for (int d = 0; d < range.first; ++d) {
        advance();
        for (const int red : redsOf(history.DrawHistory[std::size_t(d)])) {
            const int slot = slotOf(red);
            if (slot >= 0 && slot < MaxClasses)
                omission[std::size_t(slot)] = 0;
        }
    }

    std::array<long long, Columns> totals{};
    long long positionTotals[6] = {};
    std::array<bool, MaxClasses> aboveSeen{}; // the row above: the title row for the first one
    AnalysisMeanOfSixTexts means;
    // Every class a draw brings gets a mark: at most one per red.
    const std::size_t markRoom = std::size_t(rows) * std::size_t(std::min(classes, 6));
    reserveLarge(result.marks, markRoom);
    populatePages(result.marks.data(), markRoom * sizeof(AnalysisCellMark));
    for (int row = 1; row <= rows; ++row) {
        advance();
        std::array<bool, MaxClasses> seen{};
        std::array<int, MaxClasses> count{};
        QString pattern;
        int sum = 0;
        int omissionSum = 0;
        const Reds reds = redsOf(range.draw(row));
        for (int p = 0; p < 6; ++p) {
            const int slot = slotOf(reds[std::size_t(p)]);
            if (slot < 0 || slot >= MaxClasses)
                continue;
            const int k = classOf(slot);
            result.cell(p, row) = AnalysisNumberText(k);
            ++count[std::size_t(slot)];
            pattern += AnalysisNumberText(k);
            if (spaced)
                pattern += QLatin1Char(' ');
            sum += k;
            positionTotals[p] += k;
            if (!seen[std::size_t(slot)]) {
                // The omission was already advanced, so omission − 1 is how many draws the class
                // was missing before this one, taken once per class per row. A class last seen two
                // draws back adds 1; one seen in the previous draw adds 0.
                omissionSum += omission[std::size_t(slot)] - 1;
                seen[std::size_t(slot)] = true;
            }
            omission[std::size_t(slot)] = 0;
        }
        result.cell(SumCol, row) = AnalysisNumberText(sum);
        result.cell(MeanCol, row) = means.text(sum);
        result.cell(PatternCol, row) = pattern;
        totals[SumCol] += sum;

        // A class with a nonzero omission after this row is absent. A drawn class gets a hit mark
        // and counts as again when the row above drew it, otherwise as new.
        int absent = 0, again = 0, fresh = 0;
        for (int slot = 0; slot < classes; ++slot) {
            result.cell(CountCol + slot, row) = AnalysisNumberText(count[std::size_t(slot)]);
            totals[std::size_t(CountCol + slot)] += count[std::size_t(slot)];
            if (omission[std::size_t(slot)] > 0) {
                ++absent;
            } else {
                result.marks.push_back({OmissionCol + slot, row, AnalysisColorHit});
                if (aboveSeen[std::size_t(slot)])
                    ++again;
                else
                    ++fresh;
            }
            // After the update, a drawn class shows 0 and an absent one shows the draws since it
            // last came, this one included.
            result.cell(OmissionCol + slot, row) = AnalysisNumberText(omission[std::size_t(slot)]);
        }
        const std::pair<int, int> counts[] = {
            {OmissionSumCol, omissionSum}, {AbsentCol, absent}, {AgainCol, again}, {NewCol, fresh}};
        for (const auto& [col, value] : counts) {
            result.cell(col, row) = AnalysisNumberText(value);
            totals[std::size_t(col)] += value;
        }
        // Carries this row's classes to the next row's again/new test.
        aboveSeen = seen;
    }

    const int summary = range.summaryRow();
    for (int p = 0; p < 6; ++p)
        result.cell(p, summary) = AnalysisAverageText(positionTotals[p], rows);
    result.cell(SumCol, summary) = AnalysisAverageText(totals[SumCol], rows);
    // The average class value per red: the total of sums divided by 6 and by the rows, with one
    // decimal.
    result.cell(MeanCol, summary) = formatFixed(double(totals[SumCol]) / 6.0 / rows, 1);
    for (int slot = 0; slot < classes; ++slot)
        result.cell(CountCol + slot, summary) = AnalysisAverageText(totals[std::size_t(CountCol + slot)], rows);
    for (const int col : {OmissionSumCol, AbsentCol, AgainCol, NewCol})
        result.cell(col, summary) = AnalysisAverageText(totals[std::size_t(col)], rows);
    return result;
}

AnalysisGroupResult ComputeRedRemainderGroup(const AnalysisRange& range)
{
    return ComputeRedClassOmissionGroup(range, false);
}

AnalysisGroupResult ComputeRedZoneGroup(const AnalysisRange& range)
{
    return ComputeRedClassOmissionGroup(range, true);
}

// Describes each zone as zone:from-to, joined by commas, extending a zone while ZoneOfNumber keeps
// the next number in it. This relies on zones being consecutive ascending runs of 1 … 33.
QString ZoneLayoutText(int zoneCount)
{
    QStringList zones;
    int from = 1;
    for (int zone = 1; zone <= zoneCount; ++zone) {
        int to = from;
        while (to < RedCount && ZoneOfNumber(RedCount, to + 1, zoneCount) == zone)
            ++to;
        zones << QStringLiteral("%1:%2-%3").arg(zone).arg(from).arg(to);
        from = to + 1;
    }
    return zones.join(QLatin1Char(','));
}

// Hot, warm and cold each get a list column and a count column, followed by six per-position class
// codes.
std::vector<AnalysisColumn> HotColdGroupColumns()
{
    const QString group = RedTitle + QStringLiteral("冷热分析|");
    std::vector<AnalysisColumn> columns;
    for (const char* kind : {"热号|", "温号|", "冷号|"}) {
        columns.push_back({group + QString::fromUtf8(kind) + QStringLiteral("号码"), 100});
        columns.push_back({group + QString::fromUtf8(kind) + QStringLiteral("个数"), 40});
    }
    for (int p = 1; p <= 6; ++p)
        columns.push_back({group + QStringLiteral("号码属性(2=热　0=温　1=冷)|红") + AnalysisNumberText(p), 35});
    return columns;
}

namespace {

// The list column of a class: hot 2 → 0, warm 0 → 1, cold 1 → 2.
int listOfClass(int hotWarmCold)
{
    return hotWarmCold == 2 ? 0 : hotWarmCold == 0 ? 1 : 2;
}

} // namespace

AnalysisGroupResult ComputeHotColdGroup(const AnalysisRange& range)
{
    constexpr int ClassCol = 6;
    const DrawHistoryData& history = *range.history;
    const AnalysisParameters& settings = range.parameters;
    const int rows = range.rows();
    AnalysisGroupResult result(12, rows);
    std::array<long long, 3> totals{};
    std::array<int, 34> classes{};
    for (int row = 1; row <= rows; ++row) {
        const DrawRecord& draw = range.draw(row);
        // Each row is classified for that draw's period with the spans and minimum from the
        // parameters.
        ClassifyHotWarmCold(history, draw[0], settings.hotSpan, settings.hotMin, settings.coldSpan, classes);
        std::array<QStringList, 3> lists;
        for (int p = 0; p < 6; ++p) {
            const int red = draw[std::size_t(p + 1)];
            // A value outside 1 … 33 is shown as warm (0).
            const int hotWarmCold = isRed(red) ? classes[std::size_t(red)] : 0;
            result.cell(ClassCol + p, row) = AnalysisNumberText(hotWarmCold);
            lists[std::size_t(listOfClass(hotWarmCold))] << AnalysisNumberText(red);
        }
        for (int list = 0; list < 3; ++list) {
            result.cell(2 * list, row) = joined(lists[std::size_t(list)]);
            result.cell(2 * list + 1, row) = AnalysisNumberText(int(lists[std::size_t(list)].size()));
            totals[std::size_t(list)] += lists[std::size_t(list)].size();
        }
    }
    // Only the three counts get averages; the lists and per-position codes have none.
    for (int list = 0; list < 3; ++list)
        result.cell(2 * list + 1, range.summaryRow()) = AnalysisAverageText(totals[std::size_t(list)], rows);

    // The draw after the last row: judged on the draws up to that row, or on all when it is the latest (a
    // period that is not in the history makes every draw count).
    const int next = range.last + 1;
    const int nextPeriod =
        next < history.count() ? history.DrawHistory[std::size_t(next)][0] : history.DrawHistory.back()[0] + 1;
    ClassifyHotWarmCold(history, nextPeriod, settings.hotSpan, settings.hotMin, settings.coldSpan, classes);
    // The next-draw text goes into result.status, the text a ResultStatus step shows, not into a
    // cell.
    result.status = HotColdNextDrawText(classes);
    return result;
}

// Every red 1 … 33 lands in exactly one list, so the three counts add up to 33. Codes other than 2
// and 0 go to the cold list, and each number is preceded by a blank.
QString HotColdNextDrawText(const std::array<int, 34>& classes)
{
    std::array<QString, 3> lists;
    std::array<int, 3> counts{};
    for (int n = 1; n <= RedCount; ++n) {
        const int list = listOfClass(classes[std::size_t(n)]);
        lists[std::size_t(list)] += QLatin1Char(' ') + AnalysisNumberText(n);
        ++counts[std::size_t(list)];
    }
    const QString perCount = QStringLiteral("个：");
    return QStringLiteral("下期热号") + AnalysisNumberText(counts[0]) + perCount + lists[0] + QStringLiteral(" 温号") +
           AnalysisNumberText(counts[1]) + perCount + lists[1] + QStringLiteral(" 冷号") +
           AnalysisNumberText(counts[2]) + perCount + lists[2];
}

// Holds the hot span, hot minimum and cold span edits, each with its empty message; both checks
// below pair their texts with these in the same order.
const std::array<HotColdEdit, 3>& HotColdEdits()
{
    static const std::array<HotColdEdit, 3> edits{{
        {QStringLiteral("ED_analysis_hot1"), HotSpanEmptyMessage},
        {QStringLiteral("ED_analysis_hot2"), HotMinEmptyMessage},
        {QStringLiteral("ED_analysis_hot3"), ColdSpanEmptyMessage},
    }};
    return edits;
}

// Returns the first edit in that order whose text is empty, or nothing when all three have text.
std::optional<HotColdEdit> FirstEmptyHotColdEdit(const QString& hotSpan, const QString& hotMin, const QString& coldSpan)
{
    const QString* texts[] = {&hotSpan, &hotMin, &coldSpan};
    for (std::size_t i = 0; i < 3; ++i) {
        if (texts[i]->isEmpty())
            return HotColdEdits()[i];
    }
    return std::nullopt;
}

// Stops at the first problem in edit order. An empty text gets the edit's empty message; any other
// text must be an integer from 0 to the largest int, or it gets a refusal built with the settings
// field name.
std::optional<HotColdRefusal> RefusedHotColdEdit(const QString& hotSpan, const QString& hotMin, const QString& coldSpan)
{
    const QString* texts[] = {&hotSpan, &hotMin, &coldSpan};
    const QString* fields[] = {&MainSettings::HotSpanField, &MainSettings::HotMinField, &MainSettings::ColdSpanField};
    constexpr int largest = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < 3; ++i) {
        const HotColdEdit& edit = HotColdEdits()[i];
        if (texts[i]->isEmpty())
            return HotColdRefusal{edit.edit, edit.emptyMessage};
        if (!integerWithin(*texts[i], 0, largest))
            return HotColdRefusal{edit.edit, integerWithinRefusal(*fields[i], *texts[i], 0, largest)};
    }
    return std::nullopt;
}

// Accepts only ASCII digits, so no sign or blank gets in. An empty text also passes, since all_of
// holds on an empty range, and emptiness is left to the checks above.
bool IsHotColdEditText(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}
