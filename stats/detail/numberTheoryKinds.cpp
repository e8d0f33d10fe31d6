/*
 * Builds the detail results for the kinds that sort reds by a property of the number: last digit,
 * sum of last digits, remainder modulo the input's modulus, primality and AC value. Each Compute
 * function walks the input's draws 1 … n. It fills one DetailGrid row per draw, adds total and
 * ratio rows where the kind has them, and pushes chart points into series0, either one category
 * bar per class or one point per draw. It then sets the hint and memo texts. The anonymous helpers
 * format numbers, build comma-separated cells and find a red among the primes up to 33.
 */
#include "stats/detail/numberTheoryKinds.h"

#include "core/metrics.h"
#include "platform/Rounding.h"
#include "platform/lastingTexts.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

namespace {

QString number(long long value)
{
    return QString::number(value);
}

// A cell listing numbers: the first alone, the later ones after a comma.
void appendListed(QString& cell, int x)
{
    if (!cell.isEmpty())
        cell += QLatin1Char(',');
    cell += number(x);
}

QString percent(double value, int decimals)
{
    return formatFixed(value, decimals) + QLatin1Char('%');
}

// The primes up to 33. ComputePrimeKind sizes its per-prime counts by this array and uses a
// prime's index as its bar's x.
constexpr std::array<int, 11> Primes{2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31};

// Index of a red among the primes, -1 for any other number.
int primeIndex(int x)
{
    const auto it = std::find(Primes.begin(), Primes.end(), x);
    // A linear search over the array: 13 gives 5, and 33 gives -1.
    return it == Primes.end() ? -1 : int(it - Primes.begin());
}

} // namespace

// One row per draw, with the reds spread over ten columns by last digit. A 合计 row holds each
// digit's count and a 概率 row divides that count by 6n. The category bars carry the same counts.
DetailResult ComputeLastDigitKind(const DetailInput& input)
{
    const int n = input.drawCount();
    DetailResult result;
    DetailGrid grid;
    // n + 3 rows: the title row, the n draws, then 合计 and 概率.
    grid.reset(n + 3, 11, input.windowWidth, 60, 11);
    grid.setTitle(0, QStringLiteral("期号"));
    grid.colWidths[0] = DetailStandardPeriodWidth;
    for (int d = 0; d <= 9; ++d)
        grid.setTitle(d + 1, QStringLiteral("尾数") + number(d));

    std::array<int, 10> digits{};
    // A cell's reds, each + 1 in 8 bits in order, stand for its text: the texts repeat over a long range. A
    // number that does not fit (a table written by other means) has its text made for its cell alone.
    std::array<qint64, 10> listed{};
    DetailSharedTexts texts(grid);
    for (int r = 1; r <= n; ++r) {
        const DrawRecord& draw = input.draw(r);
        grid.setCell(0, r, LastingNumberText(draw[0]));
        bool packed = true;
        for (int x : DetailReds(draw)) {
            // abs keeps a negative stored red inside 0 … 9. In C++, -13 % 10 is -3, so -13 falls
            // under digit 3.
            const int d = std::abs(x % 10);
            ++digits[std::size_t(d)];
            // Shifting 8 bits per red builds a key for the digit's reds in order. For example,
            // reds 3 and 13 under digit 3 give (4 << 8) | 14 = 1038. The + 1 keeps a red of 0 from
            // leaving the key at 0.
            listed[std::size_t(d)] = listed[std::size_t(d)] << 8 | (x + 1);
            // packed stays true only while every red of the draw lies in 0 … 254, so that x + 1
            // fits one byte and the keys of different cells cannot collide.
            packed = packed && x >= 0 && x < 255;
        }
        for (int d = 0; d <= 9; ++d) {
            // exchange reads the key and resets it to 0 for the next draw. This happens even for
            // digits that the check below skips.
            const qint64 key = std::exchange(listed[std::size_t(d)], 0);
            // The cell text is built only when it is needed: it goes to texts.code for packed keys
            // and is called directly otherwise.
            const auto cell = [&draw, d] {
                QString text;
                for (int x : DetailReds(draw))
                    if (std::abs(x % 10) == d)
                        appendListed(text, x);
                return text;
            };
            // Key 0 means the draw has no red with this digit, because every packed red adds at
            // least 1. The cell stays empty.
            if (key == 0)
                continue;
            if (packed)
                grid.setCode(d + 1, r, texts.code(key, cell));
            else
                grid.setCell(d + 1, r, cell());
        }
    }
    grid.setCell(0, n + 1, QStringLiteral("合　计"));
    grid.setCell(0, n + 2, QStringLiteral("概　率"));
    for (int d = 0; d <= 9; ++d) {
        const int count = digits[std::size_t(d)];
        result.series0.points.push_back(DetailCategoryBar(d, count));
        grid.setNumber(d + 1, n + 1, count);
        // The ratio divides by six reds per draw. With n = 100 and 55 reds ending in 3, the cell
        // is DetailRatio(55, 600, 2).
        grid.setCell(d + 1, n + 2, DetailRatio(count, 6.0 * n, 2));
    }

    result.grid = std::move(grid);
    result.hint = QStringLiteral("某时期内出现较少的尾数在接下来的几期应该重点关注！");
    result.memo = QStringList{
        QStringLiteral("附《双色球尾数概率(理论概率)》："),
        QStringLiteral("尾数\t包含号码\t理论概率"),
        QStringLiteral("0\t10,20,30\t\t9.09%"),
        QStringLiteral("1\t1,11,21,31\t12.12%"),
        QStringLiteral("2\t2,12,22,32\t12.12%"),
        QStringLiteral("3\t3,13,23,33\t12.12%"),
        QStringLiteral("4\t4,14,24\t\t9.09%"),
        QStringLiteral("5\t5,15,25\t\t9.09%"),
        QStringLiteral("6\t6,16,26\t\t9.09%"),
        QStringLiteral("7\t7,17,27\t\t9.09%"),
        QStringLiteral("8\t8,18,28\t\t9.09%"),
        QStringLiteral("9\t9,19,29\t\t9.09%"),
    };
    return result;
}

// One row per draw lists each red's last digit and their sum. series0 plots the sum, and the
// auxiliary line plots the running mean of the sums up to each draw.
DetailResult ComputeLastDigitSumKind(const DetailInput& input)
{
    const int n = input.drawCount();
    DetailResult result;
    Chart::Series average = DetailAuxiliaryLine();
    DetailGrid grid;
    // n + 2 rows: the title row, the draws, then the 平均 row.
    grid.reset(n + 2, 9, input.windowWidth, 60, 10);
    grid.setStandardTitles();
    grid.setTitle(7, QStringLiteral("尾数"));
    grid.colWidths[7] = 2 * grid.defaultColWidth;
    grid.setTitle(8, QStringLiteral("尾数和"));

    long long total = 0;
    DetailReservePoints(result.series0, n);
    DetailReservePoints(average, n);
    for (int r = 1; r <= n; ++r) {
        const DrawRecord& draw = input.draw(r);
        QString digits;
        int sum = 0;
        for (int x : DetailReds(draw)) {
            const int d = std::abs(x % 10);
            digits += QLatin1Char(' ') + number(d);
            sum += d;
        }
        total += sum;
        grid.setStandardCells(r, draw);
        grid.setCell(7, r, digits);
        grid.setNumber(8, r, sum);
        result.series0.points.push_back(DetailDrawPoint(r, sum, draw[0]));
        // The running mean divides by the draws so far. After sums 20, 26 and 17, the third point
        // is 63 / 3 = 21.
        average.points.push_back(DetailDrawPoint(r, double(total) / r, draw[0]));
    }
    grid.setCell(0, n + 1, QStringLiteral("平　均"));
    grid.setCell(8, n + 1, formatFixed(double(total) / n, 2));

    result.auxiliary.push_back(std::move(average));
    result.grid = std::move(grid);
    // The opener hides the hint label and the memo is not written.
    return result;
}

// Columns come in pairs per remainder k. Column 2k + 1 lists the draw's reds with that remainder
// and column 2k + 2 holds their count. The total and ratio rows reuse the list columns.
DetailResult ComputeRemainderKind(const DetailInput& input)
{
    const int q = input.modulus;
    Q_ASSERT(q >= 2);
    const int n = input.drawCount();
    DetailResult result;
    DetailGrid grid;
    grid.reset(n + 3, 2 * q + 1);
    grid.setTitle(0, QStringLiteral("期号"));
    grid.colWidths[0] = DetailStandardPeriodWidth;
    grid.colColors[0] = DetailGrid::OwnColor;
    // Each list column gets an equal share of the grid width less 100, minus 20 for its count
    // column, and at least 50. With gridWidth 700 and q = 4 this gives max(50, 150 - 20) = 130.
    const int valueWidth = std::max(50, Round(double(input.gridWidth - 100) / q - 20));
    for (int k = 0; k < q; ++k) {
        const std::size_t values = std::size_t(2 * k + 1), counts = values + 1;
        grid.setTitle(int(values), QStringLiteral("余数") + number(k));
        grid.centredTitles[values] = true;
        grid.colWidths[values] = valueWidth;
        grid.colColors[values] = DetailOddColumnColor;
        grid.colWidths[counts] = 20;
        grid.colColors[counts] = DetailEvenColumnColor;
    }

    std::vector<int> remainders(std::size_t(q), 0);
    // drawCounts is cleared for every draw, while remainders keeps accumulating over the whole
    // range.
    std::vector<int> drawCounts(static_cast<std::size_t>(q));
    std::vector<QString> listed(static_cast<std::size_t>(q));
    for (int r = 1; r <= n; ++r) {
        const DrawRecord& draw = input.draw(r);
        std::fill(drawCounts.begin(), drawCounts.end(), 0);
        grid.setNumber(0, r, draw[0]);
        for (int x : DetailReds(draw)) {
            // Adding q before the second modulo maps a negative x into 0 … q - 1: -1 with q = 3
            // gives 2.
            const int k = ((x % q) + q) % q;
            ++remainders[std::size_t(k)];
            ++drawCounts[std::size_t(k)];
            appendListed(listed[std::size_t(k)], x);
        }
        for (int k = 0; k < q; ++k) {
            // exchange hands the list to the cell and leaves an empty string, so the next draw's
            // appendListed starts without a comma.
            grid.setCell(2 * k + 1, r, std::exchange(listed[std::size_t(k)], QString()));
            grid.setNumber(2 * k + 2, r, drawCounts[std::size_t(k)]);
        }
    }
    grid.setCell(0, n + 1, QStringLiteral("合　计"));
    grid.setCell(0, n + 2, QStringLiteral("概　率"));
    for (int k = 0; k < q; ++k) {
        const int count = remainders[std::size_t(k)];
        result.series0.points.push_back(DetailCategoryBar(k, count));
        grid.setNumber(2 * k + 1, n + 1, count);
        grid.setCell(2 * k + 1, n + 2, DetailRatio(count, 6.0 * n, 2));
    }

    QStringList memo;
    for (int k = 0; k < q; ++k)
        memo << QStringLiteral("余数[") + number(k) + QStringLiteral("]包含：");
    // Each red 1 … 33 is appended, two digits wide, to the memo line of its remainder. With q = 3,
    // remainder 0 gets 03 06 … 33.
    for (int x = 1; x <= 33; ++x)
        memo[x % q] += QStringLiteral(" %1").arg(x, 2, 10, QLatin1Char('0'));

    result.grid = std::move(grid);
    result.hint = QStringLiteral("某时期内出现空档或过多的余数，接下来应该重点关注!");
    result.memo = std::move(memo);
    return result;
}

// Kind 21 draws bars of how many draws held 0 … 6 primes; any other kind draws one bar per prime.
// The grid is the same for both.
DetailResult ComputePrimeKind(const DetailInput& input, int kind)
{
    const int n = input.drawCount();
    DetailResult result;
    DetailGrid grid;
    grid.reset(n + 1, 10, input.windowWidth, 80, 10);
    grid.setStandardTitles();
    grid.setTitle(7, QStringLiteral("质数"));
    grid.colWidths[7] = 70;
    grid.setTitle(8, QStringLiteral("个数"));
    grid.setTitle(9, QStringLiteral("差值"));

    std::array<int, 7> draws{};            // by prime count
    std::array<int, Primes.size()> each{}; // by prime index
    int total = 0;
    for (int r = 1; r <= n; ++r) {
        const DrawRecord& draw = input.draw(r);
        QString primes;
        int count = 0;
        for (int x : DetailReds(draw)) {
            const int i = primeIndex(x);
            if (i < 0)
                continue;
            appendListed(primes, x);
            ++count;
            ++each[std::size_t(i)];
            ++total;
        }
        grid.setStandardCells(r, draw);
        grid.setCell(7, r, primes);
        grid.setNumber(8, r, count);
        // 差值 is the draw's prime count less 2, the per-draw figure the hint gives.
        grid.setNumber(9, r, count - 2);
        ++draws[std::size_t(count)];
    }

    QStringList memo{QStringLiteral("红球中包含质数：2,3,5,7,11,13,17,19,23,29,31"), QString()};
    if (kind == 21) {
        static const QString theoretical[7] = {
            QStringLiteral("6.74%"), QStringLiteral("26.15%"), QStringLiteral("36.33%"), QStringLiteral("22.94%"),
            QStringLiteral("6.88%"), QStringLiteral("0.92%"),  QStringLiteral("0.04%"),
        };
        constexpr double theoreticalValue[7] = {6.74, 26.15, 36.33, 22.94, 6.88, 0.92, 0.04};
        memo << QStringLiteral("个数\t期数\t比例\t理论值\t差值");
        for (int k = 0; k <= 6; ++k) {
            const int count = draws[std::size_t(k)];
            result.series0.points.push_back(DetailCategoryBar(k, count));
            // The share of draws that held k primes, in percent. The memo's last column subtracts
            // the fixed figure at the same index.
            const double p = double(count) / n * 100;
            memo << QStringLiteral("　") + number(k) + QStringLiteral(" \t") + number(count) + QLatin1Char('\t') +
                        percent(p, 2) + QLatin1Char('\t') + theoretical[k] + QLatin1Char('\t') +
                        percent(p - theoreticalValue[k], 2);
        }
    } else {
        result.chartHint = QStringLiteral("横坐标代表的质数见数据分析页的说明框!");
        memo << QStringLiteral("X轴\t质数\t期数\t比例\t理论值\t差值");
        for (int i = 0; i < int(Primes.size()); ++i) {
            const int count = each[std::size_t(i)];
            result.series0.points.push_back(DetailCategoryBar(i, count));
            const QString prime = number(Primes[std::size_t(i)]);
            // A one-digit prime gets a leading space so that it lines up with the two-digit ones.
            const QString prefix = QStringLiteral("　") + number(i) + QStringLiteral("\t　") +
                                   (prime.size() < 2 ? QStringLiteral(" ") : QString()) + prime + QLatin1Char('\t');
            QString line = prefix + number(count) + QLatin1Char('\t');
            // With no prime in the range the share would divide by zero, so the line is written as
            // fixed text.
            if (total == 0) {
                line += QStringLiteral("0.00%\t9.09%\t-9.09%");
            } else {
                // The share of all prime reds rather than of draws. 9.09 is 100 / 11, an even
                // split over the eleven primes.
                const double p = double(count) / total * 100;
                line += percent(p, 2) + QStringLiteral("\t9.09%\t") + percent(p - 9.09, 2);
            }
            memo << line;
        }
    }

    result.grid = std::move(grid);
    result.hint = QStringLiteral("每期中奖号码中质数个数的理论值为2个!");
    result.memo = std::move(memo);
    return result;
}

// Kind 25 draws bars of how many draws had each AC value 0 … 10, and kind 26 draws one point per
// draw. The grid and the memo are built for both kinds.
DetailResult ComputeACKind(const DetailInput& input, int kind)
{
    static const QString theoretical[11] = {
        QStringLiteral("0.0084%"), QStringLiteral("0.0390%"), QStringLiteral("0.2800%"), QStringLiteral("0.8700%"),
        QStringLiteral("2.9600%"), QStringLiteral("6.2000%"), QStringLiteral("16.690%"), QStringLiteral("20.260%"),
        QStringLiteral("30.660%"), QStringLiteral("14.330%"), QStringLiteral("7.7000%"),
    };
    constexpr double theoreticalValue[11] = {0.0084, 0.039, 0.28, 0.87, 2.96, 6.2, 16.69, 20.26, 30.66, 14.33, 7.7};

    const int n = input.drawCount();
    DetailResult result;
    DetailGrid grid;
    grid.reset(n + 1, 8, input.windowWidth, 80, 8);
    grid.setStandardTitles();
    grid.setTitle(7, QStringLiteral("AC值"));

    std::array<int, 11> draws{}; // by AC value
    if (kind == 26)
        DetailReservePoints(result.series0, n);
    for (int r = 1; r <= n; ++r) {
        const DrawRecord& draw = input.draw(r);
        const int ac = ComputeAC(DetailReds(draw));
        grid.setStandardCells(r, draw);
        grid.setNumber(7, r, ac);
        // Six different reds give 0 … 10; a stored draw with a repeated red would not.
        if (ac >= 0 && ac <= 10)
            ++draws[std::size_t(ac)];
        if (kind == 26)
            result.series0.points.push_back(DetailDrawPoint(r, ac, draw[0]));
    }

    QStringList memo{QStringLiteral("统计期数：") + number(n), QStringLiteral("AC值\t出现次数\t概率\t理论概率\t差值")};
    for (int k = 0; k <= 10; ++k) {
        const int count = draws[std::size_t(k)];
        if (kind == 25)
            result.series0.points.push_back(DetailCategoryBar(k, count));
        // The percent of draws with AC value k, to three decimals. Subtracting the fixed figure at
        // the same index gives the 差值 column.
        const double p = double(count) / n * 100;
        memo << number(k) + QLatin1Char('\t') + number(count) + QStringLiteral("\t\t") + percent(p, 3) +
                    QLatin1Char('\t') + theoretical[k] + QStringLiteral("\t\t") + percent(p - theoreticalValue[k], 3);
    }

    result.grid = std::move(grid);
    result.hint = QStringLiteral("低于4的AC值出现概率很小，理论上只有4.15%");
    result.memo = std::move(memo);
    return result;
}
