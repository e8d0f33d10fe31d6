/*
 * Builds the cells of the linkage grid's groups: each group's column titles and, for each row's
 * next draw read from the row's cells, the texts of its analysis (sums, odd/even and prime flags,
 * zone and remainder classes, tails, gaps, blue-ball stars, a list match, a distribution chart and
 * an expression's value). Groups() holds a fixed table of the groups, found by id or by check-box
 * name. visitGroupCells walks the rows once, reusing one cell vector and one SharedTexts cache, so
 * texts of repeated patterns are built once per pass. The chart group carries miss counters from
 * row to row, so its rows must come in order. visitExpressionCells evaluates an expression per row
 * under a budget and stops early on a timeout or a refusal.
 */
#include "analysis/linkage/linkageGroups.h"

#include "analysis/groups/expressionGroup.h"
#include "analysis/groups/userAnalysisGroups.h"
#include "betting/filter/FilterRun.h"
#include "core/DrawHistory.h"
#include "core/EvaluationBudget.h"
#include "core/metrics.h"
#include "core/numberText.h"
#include "platform/VclColor.h"

#include <QScopeGuard>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>

namespace LinkageGroups {

using namespace VclColor;

namespace {

// Prefix and suffix pairs handed to the Group table as progress texts around a period, with Done
// as a closing text.
const QString Analysing = QStringLiteral("正在分析第");
const QString AnalysingEnd = QStringLiteral("期...请稍候");
const QString Counting = QStringLiteral("正在统计第");
const QString CountingEnd = QStringLiteral("期...");
const QString Done = QStringLiteral("分析完成！");

Cell text(QString t)
{
    return Cell{std::move(t)};
}

// The texts of small numbers are shared, so a grid of thousands of rows makes few texts of its own; they view
// a table in place, so copies touch no counter.
const std::array<QString, 1000> SmallNumberTexts = [] {
    std::array<QString, 1000> t;
    for (int k = 0; k < 1000; ++k)
        t[std::size_t(k)] = NumberText(k);
    return t;
}();

// For 0 … 999 the shared table entry comes back; any other value is written into the caller's
// other and returned, so the reference lives only as long as other and is overwritten by the next
// call with the same other. -1 is spelled directly rather than through NumberText.
const QString& numberText(int n, QString& other)
{
    if (n >= 0 && n < 1000)
        return SmallNumberTexts[std::size_t(n)];
    other = n == -1 ? QStringLiteral("-1") : NumberText(n);
    return other;
}

void addNumber(std::vector<Cell>& cells, int n)
{
    QString other;
    cells.push_back(Cell{numberText(n, other)});
}

// Texts built from a few small values, made once per pass and found again by a key that holds those values:
// rows with the same pattern share one text, so a pass over thousands of rows builds few of them.
class SharedTexts
{
public:
    // The kind goes into the top byte of the map key, so the two kinds cannot collide while their
    // value keys stay below bit 56: packed keys use 36 bits, and ClassPattern shifts them up by
    // one more.
    enum Kind : std::uint64_t { ClassPattern = 1, ListFound };

    // A key of none: values that do not fit one; the text is made afresh.
    template <typename Make> QString text(Kind kind, std::optional<std::uint64_t> key, Make make)
    {
        if (!key)
            return make();
        // try_emplace inserts an empty text only for a new key, so make runs once per key per
        // cache; the text goes back by value.
        const auto [it, added] = m_texts.try_emplace(*key | (std::uint64_t(kind) << 56));
        if (added)
            it->second = make();
        return it->second;
    }

private:
    // Lives for one pass: rowCells and listCells make a fresh, empty cache on each call.
    std::unordered_map<std::uint64_t, QString> m_texts;
};

// Six values from 0 to 63, six bits each; none when one lies outside.
std::optional<std::uint64_t> packed(const std::array<int, 6>& values)
{
    // The first value lands in the highest six bits: {1,2,3,4,5,6} packs to 36 bits. A single
    // value of 64 or a negative one gives no key at all.
    std::uint64_t key = 0;
    for (int v : values) {
        if (v < 0 || v > 63)
            return std::nullopt;
        key = key << 6 | std::uint64_t(v);
    }
    return key;
}

// Texts that depend on a few flags only, made once for every set of flags.
template <std::size_t Count, typename Make> const QString& madeOnce(std::size_t flags, Make make)
{
    // The static table is built on the first call of each instantiation with that call's make;
    // because every lambda has its own type, each caller gets its own table. flags must be below
    // Count, since texts[flags] is not range-checked.
    static const std::array<QString, Count> texts = [&make] {
        std::array<QString, Count> t;
        for (std::size_t f = 0; f < Count; ++f)
            t[f] = make(f);
        return t;
    }();
    return texts[flags];
}

// The six flags as "1 0 1 1 0 1", bit k for position k.
const QString& flagPattern(std::size_t flags)
{
    return madeOnce<64>(flags, [](std::size_t f) {
        // Eleven characters, a digit at each even position with blanks between: flags 45 (bits 0,
        // 2, 3 and 5) gives "1 0 1 1 0 1".
        QString pattern(11, u' ');
        for (int k = 0; k < 6; ++k)
            pattern[2 * k] = (f >> k) & 1 ? u'1' : u'0';
        return pattern;
    });
}

// The digits whose bits are set: ascending with blanks between ("0 3 7"), or descending and joined ("73").
const QString& digitsAscending(std::size_t digits)
{
    // 1024 texts cover all ten digit bits; bits 0, 3 and 7 give "0 3 7".
    return madeOnce<1024>(digits, [](std::size_t f) {
        QString text;
        for (int d = 0; d < 10; ++d) {
            if ((f >> d) & 1) {
                if (!text.isEmpty())
                    text += u' ';
                text += QChar(u'0' + d);
            }
        }
        return text;
    });
}

const QString& digitsDescending(std::size_t digits)
{
    // Same bits, high digit first and no blanks: bits 3 and 7 give "73".
    return madeOnce<1024>(digits, [](std::size_t f) {
        QString text;
        for (int d = 9; d >= 0; --d) {
            if ((f >> d) & 1)
                text += QChar(u'0' + d);
        }
        return text;
    });
}

// 奇偶 and 质合 of the reds: the six marks, the two counts and the pattern of flags.
void flagCells(std::vector<Cell>& cells, const NextDraw& next, bool prime)
{
    // Bit k is set when red k is odd (or prime). Reds 1,4,7,10,13,33 under odd/even give marks
    // 奇偶奇偶奇奇, counts 4 and 2 and the pattern "1 0 1 0 1 1". Set flags are lime, the others yellow.
    std::size_t flags = 0;
    int yes = 0;
    for (std::size_t k = 0; k < 6; ++k) {
        const int r = next.reds[k];
        const bool flag = prime ? IsPrimeNumber(r) : r % 2 != 0;
        yes += flag ? 1 : 0;
        const QString mark = prime ? (flag ? QStringLiteral("质") : QStringLiteral("合"))
                                   : (flag ? QStringLiteral("奇") : QStringLiteral("偶"));
        cells.push_back(Cell{mark, flag ? clLime : clYellow});
        flags |= flag ? std::size_t(1) << k : 0;
    }
    addNumber(cells, yes);
    addNumber(cells, 6 - yes);
    cells.push_back(text(flagPattern(flags)));
}

// A sum of six classes divided by six, one decimal; the sums of up to eleven classes are made once.
QString meanOfSix(int sum)
{
    // 67 texts cover sums 0 … 66, six classes of at most 11 each: a sum of 20 shows "3.3".
    static const std::array<QString, 67> texts = [] {
        std::array<QString, 67> t;
        for (int k = 0; k < 67; ++k)
            t[std::size_t(k)] = QString::number(k / 6.0, 'f', 1);
        return t;
    }();
    return sum >= 0 && sum < 67 ? texts[std::size_t(sum)] : QString::number(sum / 6.0, 'f', 1);
}

// 区间 and 余数 of the reds: six classes, their sum and mean, the pattern and the tallies of 11 classes (the
// first classCount of them filled).
void classCells(std::vector<Cell>& cells, SharedTexts& shared, const std::array<int, 6>& classes, int classCount,
                int firstClass, bool spaced)
{
    // Twenty cells in all: six classes, the sum, the mean, the pattern and eleven tallies, the
    // same count and order as the 区间 and 余数 titles of columns().
    int sum = 0;
    for (int c : classes) {
        addNumber(cells, c);
        sum += c;
    }
    addNumber(cells, sum);
    cells.push_back(text(meanOfSix(sum)));
    const std::optional<std::uint64_t> key = packed(classes);
    // The spaced flag goes into the low bit of the key, so the joined and spaced patterns of the
    // same classes keep separate texts. Spacing is asked for when a class can have two digits,
    // which would run together in a joined pattern.
    cells.push_back(text(shared.text(SharedTexts::ClassPattern, key ? std::optional(*key << 1 | (spaced ? 1 : 0)) : key, [&] {
        QString pattern;
        pattern.reserve(18);
        for (int c : classes) {
            if (spaced && !pattern.isEmpty())
                pattern += u' ';
            pattern += NumberText(c);
        }
        return pattern;
    })));
    // Tally k counts the classes equal to firstClass + k, so zones count from 1 and remainders
    // from 0. With three zones, tallies for zones 1 to 3 are filled and the other eight cells stay
    // empty.
    for (int k = 0; k < 11; ++k) {
        const int cls = firstClass + k;
        if (k >= classCount) {
            cells.push_back(Cell{});
            continue;
        }
        addNumber(cells, int(std::count(classes.begin(), classes.end(), cls)));
    }
}

void tailCells(std::vector<Cell>& cells, const NextDraw& next)
{
    // Tails are the reds' last digits; perTail counts the reds per digit.
    std::array<int, 6> tails{};
    std::array<int, 10> perTail{};
    for (std::size_t k = 0; k < 6; ++k) {
        tails[k] = next.reds[k] % 10;
        ++perTail[std::size_t(tails[k])];
    }
    // The pattern and the pairs are nearly always a row's own: written straight into their texts.
    QString pattern(12, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(pattern.data());
    int sum = 0, pairCount = 0, inPairs = 0;
    for (int t : tails) {
        *out++ = char16_t(u'0' + t);
        *out++ = u' ';
        sum += t;
    }
    QString pairs;
    int pairsOfTails = 0;
    // A digit held by n reds makes n(n-1)/2 pairs: in the example tail 3 makes 3 and tail 7 makes
    // 1, so 4 pairs and 24 characters are reserved.
    for (int n : perTail)
        pairsOfTails += n * (n - 1) / 2;
    if (pairsOfTails > 0)
        pairs.reserve(6 * pairsOfTails); // "07-17 " each
    // Each pair is written once, when j comes after i; paired also looks back, so inPairs counts
    // every red sharing its tail. The example gives "03-13 03-33 13-33 17-27 ", pairCount 4 and
    // inPairs 5.
    for (std::size_t i = 0; i < 6; ++i) {
        bool paired = false;
        for (std::size_t j = 0; j < 6; ++j) {
            if (i != j && tails[i] == tails[j])
                paired = true;
            if (j > i && tails[i] == tails[j]) {
                pairs += TwoDigitText(next.reds[i]);
                pairs += u'-';
                pairs += TwoDigitText(next.reds[j]);
                pairs += u' ';
                ++pairCount;
            }
        }
        inPairs += paired ? 1 : 0;
    }
    std::size_t repeated = 0;
    std::size_t present = 0;
    // repeated marks digits held by two or more reds, present those held by any: the example gives
    // "73" and "1 3 7".
    for (std::size_t d = 0; d < 10; ++d) {
        repeated |= perTail[d] >= 2 ? std::size_t(1) << d : 0;
        present |= perTail[d] > 0 ? std::size_t(1) << d : 0;
    }
    cells.push_back(text(std::move(pattern)));
    addNumber(cells, sum);
    cells.push_back(text(std::move(pairs)));
    // When no tail repeats the cell holds "100" instead of an empty digit text.
    cells.push_back(text(repeated == 0 ? QStringLiteral("100") : digitsDescending(repeated)));
    addNumber(cells, pairCount);
    addNumber(cells, inPairs);
    // The Tail cells come out as thirty, in the order of its thirty column titles.
    for (int d = 0; d < 10; ++d)
        addNumber(cells, perTail[std::size_t(d)]);
    std::array<int, 10> distinct{};
    std::size_t distinctCount = 0;
    for (int d = 0; d < 10; ++d) {
        if (perTail[std::size_t(d)] > 0)
            distinct[distinctCount++] = d;
    }
    cells.push_back(text(digitsAscending(present)));
    for (std::size_t k = 0; k < 6; ++k)
        addNumber(cells, k < distinctCount ? distinct[k] : -1);
    const auto countOf = [&](auto holds) {
        return int(std::count_if(distinct.begin(), distinct.begin() + std::ptrdiff_t(distinctCount), holds));
    };
    addNumber(cells, int(distinctCount));
    // The six counts run over the distinct tails only: high 5-9, low 0-4, odd, even, prime digits
    // 2,3,5,7 and the rest, so 0 and 1 fall with 合. Tails 1, 3, 7 give 1, 2, 3, 0, 2, 1.
    addNumber(cells, countOf([](int d) { return d >= 5; }));
    addNumber(cells, countOf([](int d) { return d <= 4; }));
    addNumber(cells, countOf([](int d) { return d % 2 != 0; }));
    addNumber(cells, countOf([](int d) { return d % 2 == 0; }));
    addNumber(cells, countOf([](int d) { return d == 2 || d == 3 || d == 5 || d == 7; }));
    addNumber(cells, countOf([](int d) { return !(d == 2 || d == 3 || d == 5 || d == 7); }));
}

void gapCells(std::vector<Cell>& cells, const NextDraw& next)
{
    // Gaps are taken absolute, so reds out of order still give positive gaps; strict comparisons
    // keep the first position on ties. Reds 2,5,6,14,20,31 give gaps 3,1,8,6,11, smallest 1 at 2,
    // largest 11 at 5, sum 29 and first-plus-last 33.
    int smallest = 32, smallestAt = 1, largest = 1, largestAt = 1, sum = 0;
    for (int k = 0; k < 5; ++k) {
        const int gap = std::abs(next.reds[std::size_t(k + 1)] - next.reds[std::size_t(k)]);
        addNumber(cells, gap);
        sum += gap;
        if (gap < smallest) {
            smallest = gap;
            smallestAt = k + 1;
        }
        if (gap > largest) {
            largest = gap;
            largestAt = k + 1;
        }
    }
    // Fourteen cells in all, five gaps and these nine, matching the Gaps titles.
    for (int v : {smallest, smallestAt, largest, largestAt, sum, next.reds[0] + next.reds[5],
                  Dispersion(next.reds), Dispersion2(next.reds), ComputeAC(next.reds)})
        addNumber(cells, v);
}

// "★" in column hit of count columns, the others empty.
void star(std::vector<Cell>& cells, int count, int hit)
{
    // A hit outside 0 … count-1 leaves every cell empty.
    for (int k = 0; k < count; ++k)
        cells.push_back(text(k == hit ? QStringLiteral("★") : QString()));
}

} // namespace

const std::vector<Group>& Groups()
{
    // Built once on first use. Red builders pass 0 as the third field and the caller's progress
    // texts; blue builders pass 1, oddA true, no creating text, the Counting prefix and
    // RowText::Period.
    static const std::vector<Group> groups = [] {
        const auto red = [](Id id, const char* box, const char* key, bool oddA, bool refill, const char* creating,
                            QString prefix, QString suffix, QString closing, const char* parameter = "",
                            const char* label = "") {
            return Group{id, QString::fromLatin1(box), 0, QString::fromUtf8(key), oddA, refill,
                         QString::fromUtf8(creating), std::move(prefix), std::move(suffix), RowText::NextPeriod,
                         std::move(closing), QString::fromLatin1(parameter), QString::fromLatin1(label)};
        };
        const auto blue = [](Id id, const char* box, const char* key, bool refill, const char* closing,
                             const char* parameter = "") {
            return Group{id, QString::fromLatin1(box), 1, QString::fromUtf8(key), true, refill, QString(), Counting,
                         CountingEnd, RowText::Period, QString::fromUtf8(closing), QString::fromLatin1(parameter),
                         QString()};
        };
        std::vector<Group> g{
            red(Sum, "ck_link_Sum", "下期红球和值|和", false, false, "正在创建下期和值所需要的新列...请稍候", Analysing,
                AnalysingEnd, Done),
            red(OddEven, "ck_link_OE", "下期红球奇偶|分布|红1", false, false, "正在创建下期奇偶所需要的新列...请稍候",
                Analysing, AnalysingEnd, Done),
            red(Prime, "ck_link_Prime", "下期红球质合|分布|红1", false, false,
                "正在创建下期质合所需要的新列...请稍候", Analysing, AnalysingEnd, Done),
            red(Zone, "ck_link_Area", "下期红球区间分析|红1", true, true, "", Counting, CountingEnd,
                QStringLiteral("区间分析完成"), "CB_link_Area", "LB_link_area"),
            red(Remainder, "ck_link_div", "下期红球余数分析|红1", true, true, "", Counting, CountingEnd,
                QStringLiteral("余数分析完成"), "CB_Link_div", "LB_link_div"),
            red(Gaps, "ck_link_FB", "下期红球分布|间距|1", true, false, "", Counting, CountingEnd,
                QStringLiteral("间距分析完成")),
            blue(BlueRemainder, "ck_link_div_B", "下期蓝球分析|余数分析|余数", true, "蓝球余数分析完成！",
                 "CB_Link_Div_B"),
            blue(BlueZone, "ck_link_Area_B", "下期蓝球分析|区间分析|区间", true, "蓝球区间分析完成！",
                 "CB_link_Area_B"),
            blue(BlueOddEven, "ck_link_OE_B", "下期蓝球分析|奇偶|奇", false, "蓝球奇偶分析完成！"),
            blue(BluePrime, "ck_link_Prime_B", "下期蓝球分析|质合|质", false, "蓝球质合分析完成！"),
            red(Tail, "ck_link_end", "下期红球尾数|尾数模式", false, false, "", Counting, CountingEnd,
                QStringLiteral("尾数分析完成")),
            red(Chart, "ck_link_FBT", "下期红球分布图|1", false, false, "创建显示分布图所需要的新列，请稍候...",
                QString(), QString(), QStringLiteral("分布图刷新完毕")),
            red(Expression, "ck_link_Expression", "表达式分析", true, true, "", QString(), QString(), Done,
                "CB_link_Expression"),
            red(List, "ck_link_List", "下期红球组合|号码", false, true,
                "正在创建下期红球组合分析所需要的新列...请稍候", QStringLiteral("正在进行号码组合分析...请稍候"),
                QString(), Done, "ED_Link_List"),
        };
        // Indices 11, 12 and 13 are Chart, Expression and List in the order above; reordering that
        // list moves these settings onto other groups.
        g[std::size_t(11)].rowText = RowText::None;
        g[std::size_t(12)].rowText = RowText::None;
        g[std::size_t(13)].rowText = RowText::None;
        return g;
    }();
    return groups;
}

// An unknown id falls back to the first group, Sum.
const Group& group(Id id)
{
    for (const Group& g : Groups()) {
        if (g.id == id)
            return g;
    }
    return Groups().front();
}

// A box name that no group has gives nullptr.
const Group* findGroup(const QString& box)
{
    for (const Group& g : Groups()) {
        if (g.box == box)
            return &g;
    }
    return nullptr;
}

// Columns alternate between two colours and oddA picks which one the odd columns take: with oddA
// true, column 1 gets ColourA and column 2 ColourB.
int columnColour(const Group& g, int col)
{
    const bool odd = col % 2 != 0;
    return odd == g.oddA ? ColourA : ColourB;
}

// The count and order of titles here must match the cells the append functions produce, since
// visitGroupCells cuts or pads each row to columns(id).size().
std::vector<Column> columns(Id id, const QString& expressionName)
{
    std::vector<Column> c;
    const auto add = [&c](const QString& title, int width) { c.push_back({title, width}); };
    const auto positions = [&](const QString& prefix, int width) {
        for (int k = 1; k <= 6; ++k)
            add(prefix + QString::number(k), width);
    };
    switch (id) {
    case Sum:
        for (const char* t : {"和", "奇和", "偶和", "质和"})
            add(QStringLiteral("下期红球和值|") + QString::fromUtf8(t), 40);
        break;
    case OddEven:
    case Prime: {
        const QString p = id == OddEven ? QStringLiteral("下期红球奇偶|") : QStringLiteral("下期红球质合|");
        positions(p + QStringLiteral("分布|红"), 25);
        add(p + (id == OddEven ? QStringLiteral("奇数") : QStringLiteral("质数")), 30);
        add(p + (id == OddEven ? QStringLiteral("偶数") : QStringLiteral("合数")), 30);
        add(p + QStringLiteral("模式"), 60);
        break;
    }
    case Zone:
    case Remainder: {
        const QString p = id == Zone ? QStringLiteral("下期红球区间分析|") : QStringLiteral("下期红球余数分析|");
        positions(p + QStringLiteral("红"), 35);
        add(p + QStringLiteral("和"), 35);
        add(p + QStringLiteral("平均"), 40);
        add(p + QStringLiteral("模式"), 70);
        for (int k = 0; k < 11; ++k) {
            // Zones are titled 1区 to 11区 and remainders 余0 to 余10, matching the firstClass that
            // classCells is given.
            add(id == Zone ? p + QStringLiteral("区间号码数|%1区").arg(k + 1) : p + QStringLiteral("包含号码数|余%1").arg(k),
                35);
        }
        break;
    }
    case Tail: {
        const QString p = QStringLiteral("下期红球尾数|");
        add(p + QStringLiteral("尾数模式"), 70);
        add(p + QStringLiteral("和"), 35);
        add(p + QStringLiteral("同尾号"), 130);
        add(p + QStringLiteral("尾数"), 40);
        add(p + QStringLiteral("组数"), 35);
        add(p + QStringLiteral("个数"), 35);
        for (int d = 0; d <= 9; ++d)
            add(p + QStringLiteral("尾数|%1").arg(d), 20);
        const QString q = p + QStringLiteral("开出尾数|");
        add(q + QStringLiteral("模式"), 60);
        for (const char* t : {"一", "二", "三", "四", "五", "六"})
            add(q + QString::fromUtf8(t), 20);
        add(q + QStringLiteral("个数"), 35);
        for (const char* t : {"高", "低", "奇", "偶", "质", "合"})
            add(q + QString::fromUtf8(t), 20);
        break;
    }
    case Gaps: {
        const QString p = QStringLiteral("下期红球分布|");
        for (int k = 1; k <= 5; ++k)
            add(p + QStringLiteral("间距|%1").arg(k), 25);
        for (const char* t : {"间距|最小|值", "间距|最小|位", "间距|最大|值", "间距|最大|位"})
            add(p + QString::fromUtf8(t), 30);
        add(p + QStringLiteral("间距|和"), 35);
        add(p + QStringLiteral("首尾和"), 45);
        add(p + QStringLiteral("散度|一"), 30);
        add(p + QStringLiteral("散度|二"), 30);
        add(p + QStringLiteral("AC值"), 35);
        break;
    }
    case Chart:
        for (int n = 1; n <= 33; ++n)
            add(QStringLiteral("下期红球分布图|%1").arg(n), 20);
        break;
    case Expression: {
        const QString p = QStringLiteral("表达式分析【") + AnalysisTitleName(expressionName) + QStringLiteral("】|");
        add(p + QStringLiteral("变量替换后"), 150);
        c.back().mostWidth = SubstitutionMostWidth;
        add(p + QStringLiteral("值"), 40);
        add(p + QStringLiteral("振幅"), 40);
        break;
    }
    case List:
        add(QStringLiteral("下期红球组合|号码"), 80);
        add(QStringLiteral("下期红球组合|个数"), 35);
        break;
    case BlueOddEven:
        add(QStringLiteral("下期蓝球分析|奇偶|奇"), 35);
        add(QStringLiteral("下期蓝球分析|奇偶|偶"), 35);
        break;
    case BluePrime:
        add(QStringLiteral("下期蓝球分析|质合|质"), 35);
        add(QStringLiteral("下期蓝球分析|质合|合"), 35);
        break;
    case BlueZone:
        add(QStringLiteral("下期蓝球分析|区间分析|区间"), 35);
        for (int k = 1; k <= 8; ++k)
            add(QStringLiteral("下期蓝球分析|区间分析|命中区间|%1").arg(k), 20);
        break;
    case BlueRemainder:
        add(QStringLiteral("下期蓝球分析|余数分析|余数"), 35);
        for (int k = 0; k <= 9; ++k)
            add(QStringLiteral("下期蓝球分析|余数分析|命中位置|%1").arg(k), 20);
        break;
    // GroupCount is no group and has no columns.
    case GroupCount: break;
    }
    return c;
}

// A row needs at least 16 cells and a non-empty cell 9: cell 8 holds the period, 9 to 14 the reds,
// 15 the blue. toInt turns text that is not a number into 0.
std::optional<NextDraw> nextDrawOf(const QStringList& rowCells)
{
    if (rowCells.size() < 16 || rowCells.at(9).isEmpty())
        return std::nullopt;
    NextDraw next;
    next.period = rowCells.at(8);
    for (int k = 0; k < 6; ++k)
        next.reds[std::size_t(k)] = rowCells.at(9 + k).toInt();
    next.blue = rowCells.at(15).toInt();
    return next;
}

// Only the four zone and remainder groups tally; their second value equals their count of class
// columns (11, 8, 10).
std::optional<Tally> tallyOf(Id id, int parameter)
{
    switch (id) {
    case Zone:
    case Remainder: return Tally{9, 11, parameter};
    case BlueZone: return Tally{1, 8, parameter};
    case BlueRemainder: return Tally{1, 10, parameter};
    default: return std::nullopt;
    }
}

namespace {

void appendRowCells(std::vector<Cell>& cells, SharedTexts& shared, Id id, const NextDraw& next, int parameter)
{
    switch (id) {
    case Sum: {
        // Odd and even sums split the whole sum: reds 1,2,3,4,5,6 give 21, 9, 12 and a prime sum
        // of 2+3+5 = 10.
        int sum = 0, odd = 0, even = 0, prime = 0;
        for (int r : next.reds) {
            sum += r;
            (r % 2 != 0 ? odd : even) += r;
            prime += IsPrimeNumber(r) ? r : 0;
        }
        for (int v : {sum, odd, even, prime})
            addNumber(cells, v);
        break;
    }
    case OddEven:
        flagCells(cells, next, false);
        break;
    case Prime:
        flagCells(cells, next, true);
        break;
    case Zone: {
        // The zone count is clamped to 1 … 11 before ZoneOfNumber splits the 33 reds; ten or more
        // zones make the pattern spaced.
        const int k = std::clamp(parameter, 1, 11);
        std::array<int, 6> zones{};
        for (std::size_t i = 0; i < 6; ++i)
            zones[i] = ZoneOfNumber(33, next.reds[i], k);
        classCells(cells, shared, zones, k, 1, k >= 10);
        break;
    }
    case Remainder: {
        // The divisor is clamped to 1 … 11, so remainders run 0 … d-1; only d = 11 gives the
        // two-digit remainder 10 and a spaced pattern.
        const int d = std::clamp(parameter, 1, 11);
        std::array<int, 6> remainders{};
        for (std::size_t i = 0; i < 6; ++i)
            remainders[i] = next.reds[i] % d;
        classCells(cells, shared, remainders, d, 0, d == 11);
        break;
    }
    case Tail:
        tailCells(cells, next);
        break;
    case Gaps:
        gapCells(cells, next);
        break;
    // The star goes in column 0 for an odd or prime blue and in column 1 otherwise.
    case BlueOddEven: star(cells, 2, next.blue % 2 != 0 ? 0 : 1); break;
    case BluePrime: star(cells, 2, IsPrimeNumber(next.blue) ? 0 : 1); break;
    case BlueZone: {
        const int z = ZoneOfNumber(16, next.blue, std::clamp(parameter, 1, 8));
        addNumber(cells, z);
        star(cells, 8, z - 1);
        break;
    }
    case BlueRemainder: {
        // Blue 13 with a divisor of 4 gives remainder 1: "1" and then a star in column 1 of ten.
        const int m = next.blue % std::clamp(parameter, 1, 10);
        addNumber(cells, m);
        star(cells, 10, m);
        break;
    }
    default: break;
    }
}

void appendListCells(std::vector<Cell>& cells, SharedTexts& shared, const NextDraw& next, const std::vector<int>& list)
{
    // The numbers in the list, in place; the others 0 (which tells them apart only when no number is 0).
    std::array<bool, 6> in{};
    std::array<int, 6> found{};
    int count = 0;
    // A key is used only when every red is above 0, since 0 in found marks a red outside the list.
    // Reds 3,8,15,21,27,30 with list {8,21,99} give "08 21" and a count of 2.
    bool positive = true;
    for (std::size_t k = 0; k < 6; ++k) {
        positive = positive && next.reds[k] > 0;
        if (std::find(list.begin(), list.end(), next.reds[k]) != list.end()) {
            in[k] = true;
            found[k] = next.reds[k];
            ++count;
        }
    }
    cells.push_back(text(shared.text(SharedTexts::ListFound, positive ? packed(found) : std::nullopt, [&] {
        QString t;
        for (std::size_t k = 0; k < 6; ++k) {
            if (!in[k])
                continue;
            if (!t.isEmpty())
                t += u' ';
            t += TwoDigitText(found[k]);
        }
        return t;
    })));
    addNumber(cells, count);
}

constexpr std::size_t ChartColumns = 33;

// 分布图: the ChartColumns cells of a row, the counters carried from row to row.
void chartRowCells(std::vector<Cell>& cells, std::array<int, ChartColumns>& counters,
                   const std::optional<NextDraw>& next)
{
    // resize keeps the last row's cells, but their background, mark and text are all rewritten
    // below, so nothing stale stays. Every counter rises by one per row and drops to 0 where the
    // red is drawn.
    cells.resize(ChartColumns);
    for (int& c : counters)
        ++c;
    for (Cell& cell : cells)
        cell.background = -1;
    if (next) {
        for (int r : next->reds) {
            if (r >= 1 && r <= 33) {
                counters[std::size_t(r - 1)] = 0;
                cells[std::size_t(r - 1)].background = clRed;
            }
        }
    }
    QString other;
    for (std::size_t n = 0; n < ChartColumns; ++n) {
        cells[n].marked = counters[n] == 0;
        // A drawn red shows its own number, the others how many rows since they were drawn: red 5
        // drawn in one row shows "5", then 1 and 2 in the next two rows. A row without a draw only
        // raises the counters.
        cells[n].text = numberText(counters[n] > 0 ? counters[n] : int(n) + 1, other);
    }
}

} // namespace

// A one-row helper with its own cache; unlike visitGroupCells it does not pad or cut to the column
// count.
std::vector<Cell> rowCells(Id id, const NextDraw& next, int parameter)
{
    std::vector<Cell> cells;
    SharedTexts shared;
    appendRowCells(cells, shared, id, next, parameter);
    return cells;
}

std::vector<Cell> listCells(const NextDraw& next, const std::vector<int>& list)
{
    std::vector<Cell> cells;
    SharedTexts shared;
    appendListCells(cells, shared, next, list);
    return cells;
}

// Each visited row is copied, since visitGroupCells reuses one vector for all rows.
std::vector<std::vector<Cell>> chartCells(const std::vector<std::optional<NextDraw>>& rows)
{
    std::vector<std::vector<Cell>> result;
    result.reserve(rows.size());
    visitGroupCells(Chart, rows, 0, {},
                    [&result](std::size_t, const std::vector<Cell>& cells) { result.push_back(cells); });
    return result;
}

void visitGroupCells(Id id, const std::vector<std::optional<NextDraw>>& rows, int parameter,
                     const std::vector<int>& list, const RowVisitor& visit)
{
    const std::size_t width = columns(id).size();
    // One row's cells at a time, in a vector kept from row to row: the rows of a large grid together would take
    // megabytes that are touched once.
    std::vector<Cell> cells;
    cells.reserve(width);
    SharedTexts shared;
    std::array<int, ChartColumns> counters{};
    // The chart rewrites its cells in place; the other groups clear and refill, and a row without
    // a next draw becomes width empty cells.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::optional<NextDraw>& next = rows[r];
        if (id == Chart) {
            chartRowCells(cells, counters, next);
        } else {
            cells.clear();
            // The List group reads the number list; the others read parameter.
            if (next && id == List)
                appendListCells(cells, shared, *next, list);
            else if (next)
                appendRowCells(cells, shared, id, *next, parameter);
            cells.resize(width);
        }
        visit(r, cells);
    }
}

ExpressionRun visitExpressionCells(const DrawHistoryData& history, const std::vector<std::optional<NextDraw>>& rows,
                                   const QString& expression, ExpressionGroupEvaluator& evaluator,
                                   const ExpressionRowVisitor& visit, EvaluationBudget* givenBudget)
{
    // Compared with the evaluator's output: the amplitude is this text whenever the value or the
    // previous value is.
    const QString error = QStringLiteral("Error!");
    const bool withAC = expression.contains(QLatin1String("<AC>"));
    evaluator.setExpression(expression);
    EvaluationBudget endless;
    // Without a given budget a local one is used; the scope guard clears the evaluator's budget on
    // every return, so it never keeps a pointer to that local.
    EvaluationBudget& budget = givenBudget != nullptr ? *givenBudget : endless;
    evaluator.setBudget(&budget);
    const auto takeBack = qScopeGuard([&evaluator] { evaluator.setBudget(nullptr); });
    const std::array<QString, 3> empty;
    std::array<QString, 3> texts;
    // The first amplitude is measured from 0. A row without a draw leaves previous alone, so the
    // next amplitude is against the last evaluated row.
    QString previous = QStringLiteral("0");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // A row whose period is not in the history gets three empty texts and uses none of the
        // budget.
        const int c = rows[r] ? history.indexOfPeriod(rows[r]->period.toInt()) : -1;
        if (c < 0) {
            visit(r, empty);
            continue;
        }
        // The budget is checked before each evaluation and again after the amplitude; a timeout
        // returns at once and the remaining rows are not visited.
        if (!budget.next())
            return ExpressionRun::TimedOut;
        ExpressionTokens tokens = DrawExpressionTokens(history, c, withAC);
        tokens.twoDigitNumbers = true;
        const QString value = evaluator.value(tokens);
        // What it refuses for one draw it refuses for every draw.
        if (evaluator.compileRefused())
            return ExpressionRun::Refused;
        texts[0] = ShownSubstitution(expression, tokens);
        const QString amplitude =
            value != error && previous != error ? evaluator.absoluteDifference(value, previous) : error;
        if (budget.spent())
            return ExpressionRun::TimedOut;
        texts[1] = CutAfterTwoDecimals(value);
        texts[2] = CutAfterTwoDecimals(amplitude);
        previous = value;
        visit(r, texts);
    }
    return ExpressionRun::Finished;
}

std::vector<std::array<QString, 3>> expressionCells(const DrawHistoryData& history,
                                                    const std::vector<std::optional<NextDraw>>& rows,
                                                    const QString& expression, ExpressionGroupEvaluator& evaluator)
{
    // The result is sized up front, so rows left unvisited after a timeout or refusal keep empty
    // texts; the run's outcome is dropped.
    std::vector<std::array<QString, 3>> result(rows.size());
    (void)visitExpressionCells(history, rows, expression, evaluator,
                               [&result](std::size_t r, const std::array<QString, 3>& texts) { result[r] = texts; });
    return result;
}

} // namespace LinkageGroups
