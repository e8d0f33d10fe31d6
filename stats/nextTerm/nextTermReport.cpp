/*
 * Builds the next-term report for the seven numbers of one draw. Each number's FollowerCounts from
 * countFollowers is summed into one set of totals and per-number counts. The red and blue stats
 * are then ranked by count, and the text is appended in a single pass. The stats arrays start with
 * numbers 1 to 33 and 1 to 16 in order and are reordered only by sortByCount, so the ratio step
 * and the text both see the ranked order.
 */
#include "stats/nextTerm/nextTermReport.h"

#include "stats/nextTerm/nextTermCounts.h"

#include <algorithm>
#include <utility>

namespace {

const QString Tab = QStringLiteral("\t");

// The exchange order of the report: equal counts keep whatever order the exchanges leave, not the number order.
template <std::size_t N> void sortByCount(std::array<NextTermStat, N>& stats)
{
    // For each slot i, every later entry with a larger count is swapped into it. Numbers 1 to 4
    // with counts 1, 2, 2, 3 end as 4, 3, 2, 1, so the tied 3 comes before 2. Ratio is not
    // swapped, which holds only because ratios are set after sorting.
    for (std::size_t i = 0; i + 1 < N; ++i) {
        for (std::size_t j = i; j < N; ++j) {
            if (stats[i].Count < stats[j].Count) {
                std::swap(stats[i].Number, stats[j].Number);
                std::swap(stats[i].Count, stats[j].Count);
            }
        }
    }
}

const QString Crlf = QStringLiteral("\r\n");

// "占" + ratio; "占0.000" when nothing was counted at all.
void appendShare(QString& text, int count, int divisor)
{
    text += QStringLiteral("占");
    appendFollowerRatio(text, count, divisor);
}

// Three entries a line: mark + two-digit number + "] 出现：" + count + tab + share + two tabs.
template <std::size_t N>
void appendEntries(QString& text, const std::array<NextTermStat, N>& stats, const QString& mark, int divisor)
{
    for (std::size_t i = 0; i < N; ++i) {
        text += mark;
        text += twoDigitNumber(stats[i].Number);
        text += QStringLiteral("] 出现：");
        text += QString::number(stats[i].Count);
        text += Tab;
        appendShare(text, stats[i].Count, divisor);
        text += Tab;
        text += Tab;
        // A line break after every third entry and after the last: 33 reds give 11 lines and 16
        // blues give 6.
        if (i % 3 == 2 || i + 1 == N)
            text += Crlf;
    }
}

} // namespace

NextTermReport nextTermReport(const std::vector<DrawRecord>& history, const std::array<int, 7>& numbers, int endIdx,
                              int startIdx)
{
    NextTermReport report;
    for (int n = 1; n <= 33; ++n)
        report.NextTermRedStats[std::size_t(n - 1)].Number = n;
    for (int n = 1; n <= 16; ++n)
        report.NextTermBlueStats[std::size_t(n - 1)].Number = n;
    const int last = int(history.size()) - 1;
    // The periods come from the clamped indexes; an empty history names period 0 for both.
    const int endPeriod = last >= 0 ? history[std::size_t(std::clamp(endIdx, 0, last))][0] : 0;
    const int startPeriod = last >= 0 ? history[std::size_t(std::clamp(startIdx, 0, last))][0] : 0;

    int total = 0;
    FollowerCounts sum;
    // Sums over the seven numbers: a draw that follows two of them is counted once for each.
    const auto add = [&](const FollowerCounts& c) {
        total += c.Count;
        sum.BigCount += c.BigCount;
        sum.SmallCount += c.SmallCount;
        sum.Zone1Count += c.Zone1Count;
        sum.Zone2Count += c.Zone2Count;
        sum.Zone3Count += c.Zone3Count;
        sum.OddCount += c.OddCount;
        sum.EvenCount += c.EvenCount;
        for (int d = 0; d <= 9; ++d)
            sum.TailFollow[std::size_t(d)] += c.TailFollow[std::size_t(d)];
        for (int n = 1; n <= 33; ++n)
            report.NextTermRedStats[std::size_t(n - 1)].Count += c.RedFollow[std::size_t(n)];
        for (int n = 1; n <= 16; ++n)
            report.NextTermBlueStats[std::size_t(n - 1)].Count += c.BlueFollow[std::size_t(n)];
    };

    QString first = QStringLiteral("截止到第") + QString::number(endPeriod) + QStringLiteral("期  红球：");
    for (int p = 0; p < 6; ++p) {
        const FollowerCounts c = countFollowers(history, numbers[std::size_t(p)], RedKind, startIdx, endIdx);
        add(c);
        first += QStringLiteral("[") + QString::number(numbers[std::size_t(p)]) + QStringLiteral("]") +
                 QString::number(c.Count) + (p < 5 ? QStringLiteral("+") : QString());
    }
    // This sum covers the six reds only; add(blue) below raises total by the blue's occurrences
    // before the ratios and shares use it.
    first += QStringLiteral("=") + QString::number(total);
    const FollowerCounts blue = countFollowers(history, numbers[6], BlueKind, startIdx, endIdx);
    add(blue);
    first += QStringLiteral("  蓝球：[") + QString::number(numbers[6]) + QStringLiteral("]") + QString::number(blue.Count);

    sortByCount(report.NextTermRedStats);
    sortByCount(report.NextTermBlueStats);
    // With no occurrences the ratios stay 0 instead of being divided by zero.
    if (total > 0) {
        for (NextTermStat& s : report.NextTermRedStats)
            s.Ratio = double(s.Count) / (double(total) * 6);
        for (NextTermStat& s : report.NextTermBlueStats)
            s.Ratio = double(s.Count) / total;
    }

    // One text appended to in place: the report is made often enough (every menu command) to keep it lean.
    const int reds = total * 6;
    QString& text = report.text;
    text.reserve(4096);
    text += first;
    text += Crlf;
    text += QString(66, QLatin1Char('='));
    text += Crlf;
    text += QStringLiteral("※下期红球概率：\r\n");
    appendEntries(text, report.NextTermRedStats, QStringLiteral("○["), reds);
    text += QStringLiteral("\r\n※下期蓝球概率：\r\n");
    appendEntries(text, report.NextTermBlueStats, QStringLiteral("●["), total);
    text += QStringLiteral("\r\n※尾数情况：\r\n");
    for (int d = 0; d <= 9; ++d) {
        text += QStringLiteral("◆[");
        text += QString::number(d);
        text += QStringLiteral("] 出现：");
        text += QString::number(sum.TailFollow[std::size_t(d)]);
        text += Tab;
        appendShare(text, sum.TailFollow[std::size_t(d)], reds);
        text += Tab;
        text += Tab;
        if (d % 3 == 2 || d == 9)
            text += Crlf;
    }
    const auto part = [&text, reds](const QString& label, int value) {
        text += label;
        text += QString::number(value);
        text += Tab;
        appendShare(text, value, reds);
    };
    // Two lines of three columns (size, zone, parity), then zone 3 alone, pushed by four tabs
    // under the zone column.
    text += QStringLiteral("\r\n※其它统计情况：\r\n");
    part(QStringLiteral("☆大号："), sum.BigCount);
    text += QStringLiteral("\t\t");
    part(QStringLiteral("★一区分布："), sum.Zone1Count);
    text += QStringLiteral("\t\t");
    part(QStringLiteral("◇奇数："), sum.OddCount);
    text += Crlf;
    part(QStringLiteral("☆小号："), sum.SmallCount);
    text += QStringLiteral("\t\t");
    part(QStringLiteral("★二区分布："), sum.Zone2Count);
    text += QStringLiteral("\t\t");
    part(QStringLiteral("◇偶数："), sum.EvenCount);
    text += QStringLiteral("\r\n\t\t\t\t");
    part(QStringLiteral("★三区分布："), sum.Zone3Count);
    text += QStringLiteral("\r\n\r\n统计起始：");
    text += QString::number(startPeriod);
    text += QStringLiteral("\t截止：");
    text += QString::number(endPeriod);

    return report;
}

int nextTermLastNStart(int currentLine, int n)
{
    return currentLine - n < 1 ? 0 : currentLine - n + 1;
}

QString NextTermTexts::reportCaptionAll()
{
    return QStringLiteral("Tavrin—下期概率统计(全部)");
}

QString NextTermTexts::reportCaptionYear()
{
    return QStringLiteral("Tavrin—下期概率统计(全年)");
}

QString NextTermTexts::reportCaptionLastN(int n)
{
    return QStringLiteral("Tavrin—下期概率统计(最近") + QString::number(n) + QStringLiteral("期)");
}
