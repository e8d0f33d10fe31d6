/*
 * Computes the detail kinds that count patterns inside a draw or between a draw and the one before
 * it. Each function walks draws 1 … drawCount() of the range in order and returns a DetailResult
 * with chart points in series0, and for some kinds a grid, hint and memo. The repeat and adjacent
 * kinds also look one draw before the range through input.first, so the range's first draw is
 * compared with real history when there is one.
 */
#include "stats/detail/patternKinds.h"

#include "core/metrics.h"
#include "platform/Rounding.h"
#include "platform/VclColor.h"

#include <array>
#include <cstdlib>
#include <span>

namespace {

QString number(long long value)
{
    return QString::number(value);
}

// Kind 2 wants the same last digit and kind 8 a distance of 1. Kind 9 wants a distance of 2 with a
// odd, which makes b odd too. Any other kind takes the even branch. Example: 13 and 33 match kind
// 2, and 14 and 16 match the default.
bool pairMatches(int kind, int a, int b)
{
    switch (kind) {
    case 2:
        return a % 10 == b % 10;
    case 8:
        return std::abs(a - b) == 1;
    case 9:
        return std::abs(a - b) == 2 && a % 2 != 0;
    default: // 10
        return std::abs(a - b) == 2 && a % 2 == 0;
    }
}

// Reds 1 … 33 present in a draw.
std::array<bool, 35> presence(std::span<const int> reds)
{
    std::array<bool, 35> present{};
    for (int x : reds)
        if (x >= 1 && x <= 33)
            present[std::size_t(x)] = true;
    return present;
}

// A neighbour outside 1 … 33 is ignored, and x being present itself does not count. Example: with
// 5 and 12 present, 6, 11 and 13 qualify, and 12 does not.
bool nextToAny(int x, const std::array<bool, 35>& present)
{
    return (x - 1 >= 1 && present[std::size_t(x - 1)]) || (x + 1 <= 33 && present[std::size_t(x + 1)]);
}

} // namespace

DetailResult ComputePairPatternKind(const DetailInput& input, int kind)
{
    // Counts draws by how many of their six reds belong to at least one matching pair. A match
    // marks both reds, so a count of 1 cannot occur. Example for kind 2 with reds 3 13 14 20 25
    // 33: 3, 13 and 33 share the digit 3, giving 3.
    std::array<int, 7> draws{};
    for (int r = 1; r <= input.drawCount(); ++r) {
        const std::span<const int> reds = DetailReds(input.draw(r));
        std::array<bool, 6> paired{};
        for (int i = 0; i < 6; ++i)
            for (int j = i + 1; j < 6; ++j)
                if (pairMatches(kind, reds[std::size_t(i)], reds[std::size_t(j)]))
                    paired[std::size_t(i)] = paired[std::size_t(j)] = true;
        int count = 0;
        for (bool p : paired)
            count += p ? 1 : 0;
        ++draws[std::size_t(count)];
    }
    DetailResult result;
    for (int j = 0; j <= 6; ++j)
        result.series0.points.push_back(DetailCategoryBar(j, draws[std::size_t(j)]));
    return result;
}

DetailResult ComputeSpreadKind(const DetailInput& input)
{
    DetailResult result;
    DetailReservePoints(result.series0, input.drawCount());
    for (int r = 1; r <= input.drawCount(); ++r) {
        const DrawRecord& draw = input.draw(r);
        result.series0.points.push_back(DetailDrawPoint(r, GapSum(DetailReds(draw)), draw[0]));
    }
    return result;
}

DetailResult ComputeRepeatKind(const DetailInput& input)
{
    static const QString theoretical[7] = {
        QStringLiteral("26.73%"), QStringLiteral("43.73%"), QStringLiteral("23.77%"),   QStringLiteral("5.28%"),
        QStringLiteral("0.48%"),  QStringLiteral("0.01%"),  QStringLiteral("0.00009%"),
    };
    constexpr double theoreticalValue[7] = {26.73, 43.73, 23.77, 5.28, 0.48, 0.01, 0.00009};

    const int n = input.drawCount();
    std::array<int, 7> draws{};
    for (int r = 1; r <= n; ++r) {
        // Position of draw r in the whole history, used as the row of both OmissionTable and
        // DrawHistory.
        const int index = input.first + r - 1;
        int repeats = 0;
        // OmissionTable row `index` is the state after the previous draw; the first draw has none before it.
        if (index > 0) {
            const auto& before = input.history.OmissionTable[std::size_t(index)];
            // A red repeats when its omission after the previous draw is 0. Reds outside 1 … 33
            // are skipped, so repeats stays within 0 … 6.
            for (int x : DetailReds(input.history.DrawHistory[std::size_t(index)]))
                if (x >= 1 && x <= 33 && before[std::size_t(DrawHistoryData::redOmissionColumn(x))] == 0)
                    ++repeats;
        }
        ++draws[std::size_t(repeats)];
    }

    DetailResult result;
    DetailGrid grid;
    // The table is transposed, with four rows (headings, theoretical, actual, difference) and
    // eight columns: column 0 holds the labels and column k + 1 holds k repeats. setCell takes the
    // column first.
    grid.reset(4, 8, input.windowWidth, 60, 8);
    grid.colWidths[0] = 60;
    grid.setTitle(0, QStringLiteral("重号个数"));
    grid.setCell(0, 1, QStringLiteral("理论概率"));
    grid.setCell(0, 2, QStringLiteral("实际概率"));
    grid.setCell(0, 3, QStringLiteral("差　　值"));
    for (int k = 0; k <= 6; ++k) {
        const int count = draws[std::size_t(k)];
        result.series0.points.push_back(DetailCategoryBar(k, count));
        // Example: 44 of 100 draws with one repeat give 44.00%, and 44.00 − 43.73 shows a
        // difference of 0.27%.
        const double percent = double(count) / n * 100;
        grid.setTitle(k + 1, number(k));
        grid.setCell(k + 1, 1, theoretical[k]);
        grid.setCell(k + 1, 2, formatFixed(percent, 2) + QStringLiteral("%"));
        // Six repeats get five decimals because its theoretical 0.00009% would show as 0.00 at
        // two.
        grid.setCell(k + 1, 3, formatFixed(percent - theoreticalValue[k], k == 6 ? 5 : 2) + QStringLiteral("%"));
    }
    result.grid = std::move(grid);
    return result;
}

DetailResult ComputeAdjacentKind(const DetailInput& input)
{
    const int n = input.drawCount();
    DetailResult result;
    DetailGrid grid;
    grid.reset(n + 1, 9, input.windowWidth, 100, 9);
    grid.setStandardTitles();
    grid.setTitle(7, QStringLiteral("斜边号"));
    grid.colWidths[7] = 100;
    grid.setTitle(8, QStringLiteral("个数"));

    std::array<int, 7> draws{};
    long long total = 0;
    std::array<bool, 35> previous{};
    // Otherwise previous stays all false, and the history's first draw scores no 斜边号.
    if (input.first > 0)
        previous = presence(DetailReds(input.history.DrawHistory[std::size_t(input.first - 1)]));
    for (int r = 1; r <= n; ++r) {
        const DrawRecord& draw = input.draw(r);
        QString list;
        int count = 0;
        for (int x : DetailReds(draw)) {
            if (nextToAny(x, previous)) {
                list += QLatin1Char(' ') + number(x);
                ++count;
            }
        }
        grid.setStandardCells(r, draw);
        grid.setCell(7, r, list);
        grid.setNumber(8, r, count);
        ++draws[std::size_t(count)];
        total += count;
        previous = presence(DetailReds(draw));
    }

    QStringList memo;
    memo << QStringLiteral("统计期数：") + number(n) << QStringLiteral("个数\t期数\t比例");
    for (int k = 0; k <= 6; ++k) {
        const int count = draws[std::size_t(k)];
        result.series0.points.push_back(DetailCategoryBar(k, count));
        memo << QStringLiteral("　") + number(k) + QStringLiteral("\t") + number(count) + QStringLiteral("\t") +
                    DetailRatio(count, n, 2);
    }
    memo << QStringLiteral("平均个数：") + DetailRatio(double(total), n, 2);
    // `previous` now holds the range's last draw.
    QString next = QStringLiteral("下期斜边号：");
    // Every number 1 … 33 next to a red of the range's last draw, that is, the candidates for the
    // following draw by the same rule.
    for (int x = 1; x <= 33; ++x)
        if (nextToAny(x, previous))
            next += QLatin1Char(' ') + number(x);
    memo << next;

    result.grid = std::move(grid);
    result.hint = QStringLiteral("据统计，双色球斜边号每期平均数约为1.8个左右!");
    result.memo = std::move(memo);
    return result;
}

DetailResult ComputeComplementaryPairKind(const DetailInput& input)
{
    // Pairs are a + (34 − a) for a = 1 … 16. The condition a < 34 − a stops before 17, which
    // cannot pair with itself.
    constexpr int PairSum = 34;
    const int n = input.drawCount();
    DetailResult result;
    DetailGrid grid;
    grid.reset(n + 1, 6, input.windowWidth, 60, 6);
    grid.colWidths[0] = DetailStandardPeriodWidth;
    grid.colWidths[5] = 30;
    const char16_t* titles[6] = {u"期号", u"开奖号码", u"恒值号一", u"恒值号二", u"恒值号三", u"组数"};
    for (int c = 0; c < 6; ++c)
        grid.setTitle(c, QString::fromUtf16(titles[c]));

    std::array<int, 17> pairs{}; // by the smaller number
    long long total = 0;
    for (int r = 1; r <= n; ++r) {
        const DrawRecord& draw = input.draw(r);
        const std::span<const int> reds = DetailReds(draw);
        QString numbers;
        for (int x : reds) {
            if (!numbers.isEmpty())
                numbers += QLatin1Char(' ');
            numbers += QStringLiteral("%1").arg(x, 2, 10, QLatin1Char('0'));
        }
        const std::array<bool, 35> present = presence(reds);
        int found = 0;
        for (int a = 1; a < PairSum - a; ++a) {
            if (!present[std::size_t(a)] || !present[std::size_t(PairSum - a)])
                continue;
            ++found;
            ++pairs[std::size_t(a)];
            // Only the first three pairs of a draw get a column (2, 3 or 4, via found + 1). Column
            // 5 and the totals still count every pair found.
            if (found <= 3)
                grid.setCell(found + 1, r, number(a) + QLatin1Char('+') + number(PairSum - a));
        }
        total += found;
        grid.setNumber(0, r, draw[0]);
        grid.setCell(1, r, numbers);
        grid.setNumber(5, r, found);
    }

    QStringList memo;
    memo << QStringLiteral("X轴\t恒值号\t次数\t比例");
    for (int a = 1; a <= 16; ++a) {
        const QString pair = number(a) + QLatin1Char('+') + number(PairSum - a);
        const int count = pairs[std::size_t(a)];
        result.series0.points.push_back(Chart::Point{double(a), double(count), pair, VclColor::clRed});
        // The ratio is over all pairs found in the range, not over draws.
        memo << number(a) + QLatin1Char('\t') + pair + QLatin1Char('\t') + number(count) + QLatin1Char('\t') +
                    DetailRatio(count, double(total), 2);
    }
    result.series0.marksVisible = true;

    result.grid = std::move(grid);
    result.hint = QStringLiteral("恒值号每期基本为0或1组，较少出现2组");
    result.memo = std::move(memo);
    return result;
}
