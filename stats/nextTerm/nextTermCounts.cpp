/*
 * Counts what the draw after each occurrence of one red or blue number held, and writes those
 * counts as the statistics text. countFollowers walks a clamped index range and fills a
 * FollowerCounts. The period lookups turn periods into the indexes it takes. The ratio and
 * two-digit helpers format the shares that followerStatsText here, and the report, lay out.
 */
#include "stats/nextTerm/nextTermCounts.h"

#include <QStringList>

#include <algorithm>
#include <utility>

FollowerCounts countFollowers(const std::vector<DrawRecord>& history, int number, int kind, int startIdx, int endIdx)
{
    FollowerCounts c;
    const int last = int(history.size()) - 1;
    const bool fits = (kind == RedKind && number >= 1 && number <= 33) || (kind == BlueKind && number >= 1 && number <= 16);
    if (last < 0 || !fits)
        return c;
    // Both ends are clamped before ordering, so an index past the end counts as the latest draw.
    startIdx = std::clamp(startIdx, 0, last);
    endIdx = std::clamp(endIdx, 0, last);
    const int lo = std::min(startIdx, endIdx);
    const int hi = std::max(startIdx, endIdx);
    // k stops below hi, so history[k + 1] exists: with lo 3 and hi 5, draws 3 and 4 are
    // occurrences and draws 4 and 5 their followers.
    for (int k = lo; k < hi; ++k) {
        const DrawRecord& draw = history[std::size_t(k)];
        // A record holds the period at [0], the six reds at [1] to [6] and the blue at [7].
        const bool holds = kind == BlueKind ? draw[7] == number
                                            : std::find(draw.begin() + 1, draw.begin() + 7, number) != draw.begin() + 7;
        if (!holds)
            continue;
        const DrawRecord& next = history[std::size_t(k) + 1];
        ++c.Count;
        for (int p = 1; p <= 6; ++p) {
            // Out-of-range values are skipped, so the arrays are never indexed past their ends.
            if (next[std::size_t(p)] >= 1 && next[std::size_t(p)] <= 33)
                ++c.RedFollow[std::size_t(next[std::size_t(p)])];
        }
        if (next[7] >= 1 && next[7] <= 16)
            ++c.BlueFollow[std::size_t(next[7])];
    }
    // The derived counts come only from RedFollow, after every occurrence is counted: a follower
    // 21 adds to tail 1, odd, big and zone 2, once for each time it was counted.
    for (int n = 1; n <= 33; ++n) {
        const int f = c.RedFollow[std::size_t(n)];
        c.TailFollow[std::size_t(n % 10)] += f;
        (n % 2 == 1 ? c.OddCount : c.EvenCount) += f;
        (n <= 16 ? c.SmallCount : c.BigCount) += f;
        (n <= 11 ? c.Zone1Count : n <= 22 ? c.Zone2Count : c.Zone3Count) += f;
    }
    return c;
}

int firstIndexAtOrAfter(const std::vector<DrawRecord>& history, int period)
{
    // lower_bound needs the history sorted by ascending period.
    const auto at = std::lower_bound(history.begin(), history.end(), period,
                                     [](const DrawRecord& draw, int p) { return draw[0] < p; });
    // An empty history gives size − 1, which is −1.
    if (at == history.end())
        return int(history.size()) - 1;
    return int(at - history.begin());
}

int indexOrLatest(const std::vector<DrawRecord>& history, int period)
{
    // Linear search for an exact period; an empty history gives −1.
    const auto at = std::find_if(history.begin(), history.end(), [period](const DrawRecord& d) { return d[0] == period; });
    return at == history.end() ? int(history.size()) - 1 : int(at - history.begin());
}

// Worked in integers: a quotient of such small integers never lies close enough to a half for the decimal
// rounding of its double to differ.
void appendFollowerRatio(QString& text, int count, int divisor)
{
    // Rounds count × 1000 / divisor half up in 64 bits, so count × 2000 cannot overflow: 1 / 2000
    // gives (2000 + 2000) / 4000 = 1, that is "0.001"; 1 / 3 gives 2003 / 6 = 333.
    const qint64 thousandths = divisor <= 0 ? 0 : (qint64(count) * 2000 + divisor) / (qint64(divisor) * 2);
    text += QString::number(thousandths / 1000);
    text += QLatin1Char('.');
    // The three digits keep their leading zeros: 45 thousandths give ".045".
    const int fraction = int(thousandths % 1000);
    text += QLatin1Char(char('0' + fraction / 100));
    text += QLatin1Char(char('0' + fraction / 10 % 10));
    text += QLatin1Char(char('0' + fraction % 10));
}

QString followerRatio(int count, int divisor)
{
    QString text;
    appendFollowerRatio(text, count, divisor);
    return text;
}

QString twoDigitNumber(int n)
{
    // Width 2 with a '0' fill: 7 gives "07", and a longer number is not cut.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString NextTermTexts::title(int number, int kind)
{
    return (kind == BlueKind ? QStringLiteral("在蓝球出现") : QStringLiteral("在红球出现")) + QString::number(number) +
           QStringLiteral("时,下期各号码出现的频率");
}

QString NextTermTexts::caption(int number, int count)
{
    return Caption + QStringLiteral(" - [") + QString::number(number) + QStringLiteral("]共出现") +
           QString::number(count) + QStringLiteral("次");
}

QString NextTermTexts::noOccurrenceWarning(int startPeriod, int endPeriod, int number)
{
    return QStringLiteral("从第") + QString::number(startPeriod) + QStringLiteral("期到第") + QString::number(endPeriod) +
           QStringLiteral("期，") + QString::number(number) + QStringLiteral("才出现一次!");
}

namespace {

const QString Tab = QStringLiteral("\t");
const QString Share = QStringLiteral("\t占");

// "label" + count + tab + "占" + ratio + tab.
QString entry(const QString& label, int count, int divisor)
{
    return label + QString::number(count) + Share + followerRatio(count, divisor) + Tab;
}

} // namespace

QString followerStatsText(const FollowerCounts& c)
{
    // Each following draw brings six reds, so red shares divide by six times the occurrences while
    // blue shares divide by the occurrences.
    const int reds = c.Count * 6;
    QStringList lines;
    lines << QStringLiteral("★.红球：");
    QString line;
    for (int n = 1; n <= 33; ++n) {
        line += entry(QStringLiteral("[") + twoDigitNumber(n) + QStringLiteral("],出现："), c.RedFollow[std::size_t(n)], reds);
        // std::exchange hands the finished line over and leaves it empty: 33 reds give 11 lines of
        // three.
        if (n % 3 == 0)
            lines << std::exchange(line, QString());
    }
    lines << QString() << QStringLiteral("★.蓝球：");
    for (int n = 1; n <= 16; ++n) {
        line += entry(QStringLiteral("[") + twoDigitNumber(n) + QStringLiteral("],出现："), c.BlueFollow[std::size_t(n)],
                      c.Count);
        // The 16 blues give five lines of three and a last line of one.
        if (n % 3 == 0 || n == 16)
            lines << std::exchange(line, QString());
    }
    lines << QString() << QStringLiteral("★.参数：");
    lines << entry(QStringLiteral("大号出现："), c.BigCount, reds) + entry(QStringLiteral("小号出现："), c.SmallCount, reds);
    lines << entry(QStringLiteral("奇数出现："), c.OddCount, reds) + entry(QStringLiteral("偶数出现："), c.EvenCount, reds);
    lines << entry(QStringLiteral("一区出现："), c.Zone1Count, reds) + entry(QStringLiteral("二区出现："), c.Zone2Count, reds) +
                 entry(QStringLiteral("三区出现："), c.Zone3Count, reds);
    lines << QString() << QStringLiteral("★.尾数：");
    for (int d = 0; d <= 9; ++d) {
        line += entry(QStringLiteral("尾数[") + QString::number(d) + QStringLiteral("]："), c.TailFollow[std::size_t(d)], reds);
        // The ten tails give three lines of three and a last line of one.
        if (d % 3 == 2 || d == 9)
            lines << std::exchange(line, QString());
    }
    return lines.join(QStringLiteral("\r\n"));
}
