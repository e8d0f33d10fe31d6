/*
 * Turns the grid rows of a linkage search into one HTML report page. build refuses when no next
 * draw is found or no selector or condition was in use, and otherwise hands the rows to html. html
 * makes one pass over the rows that have a next draw. In that pass it counts each next red and
 * blue number into Record arrays and each draw's ratios into RatioTally tables. It then derives
 * the tail, feature and blue totals from the per-number counts, sorts every count downwards and
 * writes each table through the shared table helpers. conditionsText renders the query for the
 * page's first line.
 */
#include "analysis/linkage/linkageReport.h"

#include "core/Constants.h"
#include "core/metrics.h"

#include <array>
#include <utility>

namespace LinkageReport {

namespace {

// The separator between parts of the conditions line; append only ever puts it between two
// non-blank parts.
const QString And = QStringLiteral(" <font color=\"Blue\"><B>AND</B></Font> ");
const QString EndBold = QStringLiteral("</B></Font>");
const QString RedBold = QStringLiteral("<font color=\"Red\"><B>");
// Indexed by Condition::op; an op outside 0 to 4 shows no operator at all.
const QStringList ReportOperators{QStringLiteral("＝"), QStringLiteral("＜"), QStringLiteral("＞"), QStringLiteral("≦"),
                                  QStringLiteral("≧")};
// Indexed by red position, used only when the query selects reds by position.
const QStringList PositionLabels{QStringLiteral("『红球一』＝"), QStringLiteral("『红球二』＝"),
                                 QStringLiteral("『红球三』"),   QStringLiteral("『红球四』＝"),
                                 QStringLiteral("『红球五』＝"), QStringLiteral("『红球六』＝")};

// A condition counts only with a kind and a value that is not blank, so whitespace alone leaves it
// out of both the conditions text and build's refusal check.
bool inUse(const Linkage::Condition& c)
{
    return c.kind != Linkage::NoCondition && !c.valueText.trimmed().isEmpty();
}

// True when any of the six red selectors or the blue one is set; 0 means unset.
bool anySelector(const Linkage::Query& q)
{
    for (int red : q.reds) {
        if (red != 0)
            return true;
    }
    return q.blue != 0;
}

// Blank parts are dropped, so the AND separator never opens or closes the text and never appears
// twice in a row.
void append(QString& text, const QString& part)
{
    const QString p = part.trimmed();
    if (p.isEmpty())
        return;
    text = text.isEmpty() ? p : text + And + p;
}

// Both the kind text and the value are HTML-escaped before they go into the page; the operator is
// one of the fixed symbols above.
QString conditionPart(const Linkage::Condition& c, const QString& kindText)
{
    const QString op = c.op >= 0 && c.op < ReportOperators.size() ? ReportOperators.at(c.op) : QString();
    return QStringLiteral("『") + kindText.toHtmlEscaped() + QStringLiteral("』") + op +
           c.valueText.trimmed().toHtmlEscaped();
}

// A row has a next draw when it holds all base cells and its next period and first two next reds
// (cells 8 to 10) are filled; the latest draw's row from Linkage::Rows has blank reds and fails
// here.
bool hasNextDraw(const QStringList& cells)
{
    if (cells.size() < Linkage::BaseColumns)
        return false;
    for (int c = 8; c <= 10; ++c) {
        if (cells.at(c).trimmed().isEmpty())
            return false;
    }
    return true;
}

// A cell's number, 0 when it holds none.
int number(const QString& cell)
{
    // Text that is no integer, such as a blank cell, reads as 0, which the range checks in html
    // then skip.
    bool ok = false;
    const int n = cell.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// One ratio table: its distinct texts in the order first met, with their counts. Rows are keyed by their
// counts (at most six per part), so a text is made only for a ratio not met before.
class RatioTally
{
public:
    // The parts are read as digits of a base-7 number, which stays below 343 for up to three parts
    // of 0 to 6 each: odd 4 and even 2 give key 30 and text "4:2", and zones 2, 2, 2 give key 114.
    // One tally must always get the same number of parts, because (0, a, b) and (a, b) share a
    // key.
    void add(std::initializer_list<int> parts)
    {
        int key = 0;
        for (int p : parts)
            key = key * 7 + p;
        // A zero slot means the ratio is new: its text is made once and its position stored.
        int& slot = m_slotOf[std::size_t(key)];
        if (slot == 0) {
            QStringList texts;
            for (int p : parts)
                texts << QString::number(p);
            entries.push_back({texts.join(QLatin1Char(':')), 0});
            slot = int(entries.size());
        }
        ++entries[std::size_t(slot - 1)].second;
    }
    // Orders entries by descending count with pairwise swaps. It leaves m_slotOf at the old
    // positions, so it must only come after the last add.
    void sort()
    {
        for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
            for (std::size_t j = i + 1; j < entries.size(); ++j) {
                if (entries[i].second < entries[j].second)
                    std::swap(entries[i], entries[j]);
            }
        }
    }
    std::vector<std::pair<QString, int>> entries;

private:
    std::array<int, 7 * 7 * 7> m_slotOf{}; // position in entries + 1
};

struct Record
{
    int number;
    int count;
};

// Numbers 1 to N, all counts 0, so index i holds number i + 1 until sortByCount reorders them.
template <std::size_t N> std::array<Record, N> numbered()
{
    std::array<Record, N> records{};
    for (std::size_t i = 0; i < N; ++i)
        records[i] = {int(i) + 1, 0};
    return records;
}

// Sorts by descending count; each number moves with its count, so table headers still name the
// right number after sorting.
template <std::size_t N> void sortByCount(std::array<Record, N>& records)
{
    for (std::size_t i = 0; i + 1 < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (records[j].count > records[i].count)
                std::swap(records[i], records[j]);
        }
    }
}

const QString HeaderRow = QStringLiteral("<tr bgcolor=\"#E3EFFB\" align=\"center\">");
const QString CountRow = HeaderRow + QStringLiteral("<td><B>次数</B></td>");
const QString TableStart = QStringLiteral("<table border=\"0\" bgcolor=\"Blue\">");
const QString TableEnd = QStringLiteral("</table><BR>");

QString cell(int value)
{
    return QStringLiteral("<td>") + QString::number(value) + QStringLiteral("</td>");
}

QString th(const QString& text, int width = 0)
{
    return (width > 0 ? QStringLiteral("<th width=\"%1\">").arg(width) : QStringLiteral("<th>")) + text +
           QStringLiteral("</th>");
}

// Each table is four list entries: its start, the header row, the counts row led by 次数, and the
// end with a line break.
void table(QStringList& lines, const QString& header, const QString& counts)
{
    lines << TableStart << HeaderRow + header + QStringLiteral("</tr>") << CountRow + counts + QStringLiteral("</tr>")
          << TableEnd;
}

// One column per record, in the records' current order, so a sorted array shows the most frequent
// number first.
template <std::size_t N> void numberTable(QStringList& lines, const std::array<Record, N>& records)
{
    QString header = th(QStringLiteral("号码"));
    QString counts;
    for (const Record& r : records) {
        header += th(QString::number(r.number), 20);
        counts += cell(r.count);
    }
    table(lines, header, counts);
}

// A table of named totals, each header 30 pixels wide unless given.
void featureTable(QStringList& lines, const QString& firstHeader, const std::vector<std::pair<QString, int>>& totals,
                  int wideFrom = -1)
{
    QString header = th(firstHeader);
    QString counts;
    for (std::size_t i = 0; i < totals.size(); ++i) {
        // From index wideFrom on, headers are 50 wide; the default -1 keeps every header at 30,
        // and the blue table passes 10 for its four 除4余 names.
        header += th(totals[i].first, wideFrom >= 0 && int(i) >= wideFrom ? 50 : 30);
        counts += cell(totals[i].second);
    }
    table(lines, header, counts);
}

// A width of 0 makes th leave out the width attribute, as the zone and 012 tables ask.
void ratioTable(QStringList& lines, const QString& heading, const QString& name, const RatioTally& tally, int width)
{
    lines << heading;
    QString header = th(name);
    QString counts;
    for (const auto& [text, count] : tally.entries) {
        header += th(text, width);
        counts += cell(count);
    }
    table(lines, header, counts);
}

// The product name, site and host come from the Tavrin constants and are HTML-escaped like the
// other texts.
QString footer()
{
    return QStringLiteral("<div align=\"center\" style=\"color: #400000;\">本报告由《") + Tavrin::ProductName.toHtmlEscaped() +
           QStringLiteral("》根据历史开奖记录自动生成，所列次数只反映已开出的号码，不预示以后的开奖结果。<BR>"
                          "<a href=\"") +
           Tavrin::WebSite.toHtmlEscaped() + QStringLiteral("\">") + Tavrin::WebHost.toHtmlEscaped() +
           QStringLiteral("</a></div>");
}

} // namespace

// Condition parts come first, in condition order, then the red selectors and last the blue, all
// joined by the AND separator. Unordered reds form one part: reds 3 and 17 give 『红球包含』 with "3
// 17". By position, each set red is a part of its own.
QString conditionsText(const Linkage::Query& query)
{
    QString text;
    for (int k = 0; k < 2; ++k) {
        const Linkage::Condition& c = query.conditions[std::size_t(k)];
        if (inUse(c))
            append(text, conditionPart(c, query.kindTexts[std::size_t(k)]));
    }
    if (anySelector(query)) {
        if (!query.byPosition) {
            QString p;
            for (int red : query.reds) {
                if (red != 0)
                    p += QLatin1Char(' ') + QString::number(red);
            }
            if (!p.isEmpty())
                append(text, QStringLiteral("『红球包含』") + RedBold + p.trimmed() + EndBold);
        } else {
            for (int k = 0; k < 6; ++k) {
                const int red = query.reds[std::size_t(k)];
                if (red != 0)
                    append(text, PositionLabels.at(k) + RedBold + QString::number(red) + EndBold);
            }
        }
        if (query.blue != 0)
            append(text, QStringLiteral("『篮球』＝<font color=\"Blue\"><B>") + QString::number(query.blue) + EndBold);
    }
    return text;
}

Page build(const Linkage::Query& query, const std::vector<QStringList>& rows)
{
    Page page;
    bool found = false;
    // found needs the first row to reach past cell 10 and any of its cells 8 to 10 to hold text;
    // an empty row list is refused the same way.
    if (!rows.empty() && rows.front().size() > 10) {
        for (int c = 8; c <= 10; ++c)
            found = found || !rows.front().at(c).trimmed().isEmpty();
    }
    if (!found) {
        page.refusal = NoMatchText;
        return page;
    }
    // Refused only when all seven selectors are 0 and both conditions are unused.
    if (!anySelector(query) && !inUse(query.conditions[0]) && !inUse(query.conditions[1])) {
        page.refusal = NoConditionText;
        return page;
    }
    page.html = html(query, rows);
    return page;
}

QString html(const Linkage::Query& query, const std::vector<QStringList>& rows)
{
    // Before sorting, index n − 1 counts red n and blue n.
    std::array<Record, 33> reds = numbered<33>();
    std::array<Record, 16> blues = numbered<16>();
    RatioTally oddEven, primeComposite, bigSmall, zones, remainders;
    for (const QStringList& cells : rows) {
        if (!hasNextDraw(cells))
            continue;
        int odd = 0, even = 0, prime = 0, composite = 0, big = 0, small = 0;
        std::array<int, 3> zone{}, remainder{};
        // Cells 9 to 14 are the next draw's reds; a value outside 1 to 33 is skipped, so that
        // row's ratio parts then add up to fewer than six.
        for (int c = 9; c <= 14; ++c) {
            const int n = number(cells.at(c));
            if (n < 1 || n > 33)
                continue;
            ++reds[std::size_t(n - 1)].count;
            // Big means 17 to 33, the same split the totals below make with n >= 17.
            ++(n > 16 ? big : small);
            ++(IsPrimeNumber(n) ? prime : composite);
            ++(n % 2 == 1 ? odd : even);
            ++remainder[std::size_t(n % 3)];
            // Zones are 1–11, 12–22 and 23–33; remainders are indexed by n % 3.
            ++zone[n <= 11 ? 0 : n <= 22 ? 1 : 2];
        }
        // Each tally takes one ratio per row, so each tally's counts add up to the number of rows
        // with a next draw.
        oddEven.add({odd, even});
        primeComposite.add({prime, composite});
        bigSmall.add({big, small});
        zones.add({zone[0], zone[1], zone[2]});
        remainders.add({remainder[0], remainder[1], remainder[2]});
        const int b = number(cells.at(15));
        if (b >= 1 && b <= 16)
            ++blues[std::size_t(b - 1)].count;
    }

    // The red totals come from the per-number counts, not from the rows again: red 23 drawn in
    // five rows adds 5 to tail 3, to odd and to the third zone.
    std::array<int, 10> tails{};
    int odd = 0, even = 0, prime = 0, composite = 0, big = 0, small = 0;
    std::array<int, 3> zone{}, remainder{};
    for (const Record& r : reds) {
        const int n = r.number;
        tails[std::size_t(n % 10)] += r.count;
        (n % 2 == 1 ? odd : even) += r.count;
        (IsPrimeNumber(n) ? prime : composite) += r.count;
        (n >= 17 ? big : small) += r.count;
        zone[n <= 11 ? 0 : n <= 22 ? 1 : 2] += r.count;
        remainder[std::size_t(n % 3)] += r.count;
    }
    int high = 0, low = 0, oddTail = 0, evenTail = 0, primeTail = 0, compositeTail = 0;
    // Tails 5 to 9 count as high and tails 0 to 4 as low.
    for (int t = 0; t <= 9; ++t) {
        (t >= 5 ? high : low) += tails[std::size_t(t)];
        (t % 2 == 1 ? oddTail : evenTail) += tails[std::size_t(t)];
        (IsPrimeNumber(t) ? primeTail : compositeTail) += tails[std::size_t(t)];
    }
    // Fourteen blue totals in blueNames' order: odd, even, prime, composite, big 9–16, small, four
    // zones of four numbers, then remainders of 4. For example, blue 13 adds to zone 6 + 12 / 4 =
    // 9 and to remainder 10 + 13 % 4 = 11.
    std::array<int, 14> blueTotals{};
    for (const Record& r : blues) {
        const int b = r.number;
        blueTotals[b % 2 == 1 ? 0 : 1] += r.count;
        blueTotals[IsPrimeNumber(b) ? 2 : 3] += r.count;
        blueTotals[b >= 9 ? 4 : 5] += r.count;
        blueTotals[std::size_t(6 + (b - 1) / 4)] += r.count;
        blueTotals[std::size_t(10 + b % 4)] += r.count;
    }
    // Sorted only now, after all totals are taken; from here each table lists its most frequent
    // entries first.
    sortByCount(reds);
    sortByCount(blues);
    for (RatioTally* t : {&oddEven, &primeComposite, &bigSmall, &zones, &remainders})
        t->sort();

    QStringList lines;
    lines << QStringLiteral("<HTML><HEAD><Title>双色球条件关联报告--《") + Tavrin::ProductName.toHtmlEscaped() +
                 QStringLiteral("》自动生成</Title>");
    lines << QStringLiteral("<style type=\"text/css\"><!--body {background-color: #E3EFFB;margin-left: 4px;margin-top: "
                            "4px;margin-right: 2px;margin-bottom: 2px;color:#400000;font-size:13px;}table{font-size:13px;}"
                            "--></style>");
    lines << QStringLiteral("</Head><body>");
    lines << QStringLiteral("<LI><B>本次使用以下分析条件：</B><font size=\"+1\"><U>") + conditionsText(query) +
                 QStringLiteral("</U></Font>");
    // The matched count is rows.size(), so it includes a row without a next draw, which the tables
    // skip.
    lines << QStringLiteral("<li><B>符合此条件期数：</B><font color=\"Red\" size=\"+1\"><B>") +
                 QString::number(rows.size()) + QStringLiteral("</B></Font><BR>");
    lines << QStringLiteral("<P><font size=\"+1\" color=\"Red\">　　　　　　　　<B><U>下期红球开出情况</U></B></font></P>");
    lines << QStringLiteral("<li><B>下期各号码开出次数</B>");
    numberTable(lines, reds);

    lines << QStringLiteral("<li><B>下期各尾数开出次数</B>");
    {
        QString header = th(QStringLiteral("尾数"));
        QString counts;
        for (int t = 0; t <= 9; ++t) {
            header += th(QString::number(t), 20);
            counts += cell(tails[std::size_t(t)]);
        }
        // Six tail sums follow the ten tails, each header 30 wide.
        const std::pair<const char*, int> sums[] = {{"高尾", high},    {"低尾", low},       {"奇尾", oddTail},
                                                    {"偶尾", evenTail}, {"质尾", primeTail}, {"合尾", compositeTail}};
        for (const auto& [name, value] : sums) {
            header += th(QString::fromUtf8(name), 30);
            counts += cell(value);
        }
        table(lines, header, counts);
    }

    lines << QStringLiteral("<li><B>下期开出红球的总体特征</B>");
    featureTable(lines, QStringLiteral("参数"),
                 {{QStringLiteral("奇数"), odd},       {QStringLiteral("偶数"), even},       {QStringLiteral("质数"), prime},
                  {QStringLiteral("合数"), composite}, {QStringLiteral("大号"), big},        {QStringLiteral("小号"), small},
                  {QStringLiteral("小区"), zone[0]},   {QStringLiteral("中区"), zone[1]},    {QStringLiteral("大区"), zone[2]},
                  {QStringLiteral("0路"), remainder[0]}, {QStringLiteral("1路"), remainder[1]},
                  {QStringLiteral("2路"), remainder[2]}});

    ratioTable(lines, QStringLiteral("<li><B>下期各个<U>奇偶比</U>的出现情况</B>"), QStringLiteral("奇偶比"), oddEven, 30);
    ratioTable(lines, QStringLiteral("<li><B>下期各个<U>质合比</U>的出现情况</B>"), QStringLiteral("质合比"), primeComposite,
               30);
    ratioTable(lines, QStringLiteral("<li><B>下期各个<U>大小比</U>的出现情况</B>"), QStringLiteral("大小比"), bigSmall, 30);
    ratioTable(lines, QStringLiteral("<li><B>下期各个<U>三区比</U>的出现情况</B>"), QStringLiteral("三区比"), zones, 0);
    ratioTable(lines, QStringLiteral("<li><B>下期各个<U>012路比</U>的出现情况</B>(即除3余数比)"), QStringLiteral("012路"),
               remainders, 0);

    lines << QStringLiteral("<P><font size=\"+1\" color=\"Blue\">　　　　　　　　<B><U>下期蓝球开出情况</U></B></font></P>");
    lines << QStringLiteral("<li><B>下期各蓝球开出次数</B>");
    numberTable(lines, blues);
    lines << QStringLiteral("<li><B>下期开出蓝球的总体特征</B>");
    // Must keep the order of blueTotals' indices above: fourteen names for fourteen totals.
    const char* blueNames[] = {"奇数", "偶数", "质数", "合数", "大号", "小号", "一区",
                               "二区", "三区", "四区", "除4余0", "除4余1", "除4余2", "除4余3"};
    std::vector<std::pair<QString, int>> blueFeatures;
    for (std::size_t i = 0; i < blueTotals.size(); ++i)
        blueFeatures.emplace_back(QString::fromUtf8(blueNames[i]), blueTotals[i]);
    featureTable(lines, QStringLiteral("参数"), blueFeatures, 10);

    lines << QStringLiteral("<hr style=\"color: #016BD5; height: 2px; border: 0; background: #016BD5;\" />") + footer();
    lines << QStringLiteral("</body></html>");
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace LinkageReport
