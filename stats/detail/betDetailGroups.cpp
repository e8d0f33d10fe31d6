/*
 * Fills the analysis groups of a bet list, one row per bet of six reds, and defines the column
 * headers of each group. BetDetailContext::make first digests the draw history into what the
 * groups read for every bet: the latest draw, a bit set per red of the draws holding it, the reds
 * of the last one to five draws, and current omissions of reds, tails, zones and remainders.
 * makeGroups pairs each group's column list with a compute function, which writes exactly that
 * many cells in order through an output pointer. BetDetailGroups builds that list once and keeps
 * it for the program's life. CellText and numberText keep the cost of so many cells down: CellText
 * builds texts in a fixed buffer, and numberText shares the strings of small numbers.
 */
#include "stats/detail/betDetailGroups.h"

#include "analysis/groups/numberAnalysis.h"
#include "core/metrics.h"
#include "core/numberList.h"
#include "platform/Rounding.h"
#include "platform/VclColor.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace {

// Valid reds are 1 … 33, so every red bit fits a 64-bit mask at positions 1 … 33, and position 0
// stays unused.
bool isRed(int n)
{
    return n >= 1 && n <= 33;
}

quint64 redBit(int n)
{
    return isRed(n) ? quint64(1) << n : 0;
}

// Texts of small numbers are made once and shared: a group writes thousands of them per column.
QString numberText(int n)
{
    // The texts of −1 … 999 are built on the first call, at index n + 1. Only −1 … 998 is served
    // from them; any other n gets a fresh string.
    static const std::vector<QString> texts = [] {
        std::vector<QString> made;
        for (int k = -1; k < 1000; ++k)
            made.push_back(QString::number(k));
        return made;
    }();
    if (n >= -1 && n < 999)
        return texts[std::size_t(n + 1)];
    return QString::number(n);
}

QString parityText(int n)
{
    return numberText(n % 2 != 0 ? 1 : 0);
}

QString primeText(int n)
{
    return numberText(IsPrimeNumber(n) ? 1 : 0);
}

// A cell text built in place and made a string once: the groups write a million cells.
class CellText
{
public:
    // Characters past Capacity are dropped without notice.
    void add(char16_t c)
    {
        if (m_size < Capacity)
            m_chars[std::size_t(m_size++)] = c;
    }
    // Digits are collected lowest first and then copied in reverse, e.g. 305 collects 5, 0, 3 and
    // writes "305".
    void number(long long n)
    {
        if (n < 0) {
            add(u'-');
            n = -n;
        }
        char16_t digits[20];
        int count = 0;
        do {
            digits[count++] = char16_t(u'0' + n % 10);
            n /= 10;
        } while (n > 0 && count < 20);
        while (count > 0)
            add(digits[--count]);
    }
    // A red with a leading zero below 10 ("05").
    void twoDigits(int n)
    {
        if (n >= 0 && n < 10)
            add(u'0');
        number(n);
    }
    // One blank before every item but the first.
    void separate()
    {
        if (m_size > 0)
            add(u' ');
    }
    // "05-06 ": the two reds of a pair, each pair ending in a blank.
    void pair(int a, int b)
    {
        twoDigits(a);
        add(u'-');
        twoDigits(b);
        add(u' ');
    }
    // An empty buffer gives a null QString rather than an empty one.
    QString text() const
    {
        return m_size == 0 ? QString() : QString(reinterpret_cast<const QChar*>(m_chars.data()), m_size);
    }

private:
    static constexpr int Capacity = 160; // the longest text, fifteen pairs, takes 90
    std::array<char16_t, Capacity> m_chars;
    int m_size = 0;
};

// total / 6 with one decimal, halves away from zero ("0.0" format).
QString averageText(int total)
{
    if (total < 0)
        return formatFixed(double(total) / 6.0, 1);
    // 10·total/6 is never a half, so adding 3 before the division rounds it to the nearest tenth.
    const long long tenths = (10LL * total + 3) / 6;
    // e.g. total 100 gives (1000 + 3) / 6 = 167, written "16.7" (100 / 6 = 16.67); total 1 gives
    // 13 / 6 = 2, written "0.2".
    CellText text;
    text.number(tenths / 10);
    text.add(u'.');
    text.add(char16_t(u'0' + tenths % 10));
    return text.text();
}

// Each pass clears the lowest set bit, so the loop runs once per set bit.
int bitCount(unsigned bits)
{
    int count = 0;
    for (; bits != 0; bits &= bits - 1)
        ++count;
    return count;
}

// The columns of a group: "和", "奇偶", "质合" of a value.
void writeValue(QString*& out, int value)
{
    *out++ = numberText(value);
    *out++ = parityText(value);
    *out++ = primeText(value);
}

void computeSum(const BetReds& r, const BetDetailContext&, const BetDetailOptions&, QString* out)
{
    writeValue(out, SumOfReds(r));
}

// Selected picks the reds of the class (odd, even or prime). The cells are the picked reds, their
// count, and the sum, parity and primality of their sum.
template <bool (*Selected)(int)>
void computeClass(const BetReds& r, const BetDetailContext&, const BetDetailOptions&, QString* out)
{
    CellText list;
    int count = 0;
    int sum = 0;
    for (int x : r) {
        if (!Selected(x))
            continue;
        list.separate();
        list.twoDigits(x);
        ++count;
        sum += x;
    }
    *out++ = list.text();
    *out++ = numberText(count);
    writeValue(out, sum);
}

bool isOdd(int x)
{
    return x % 2 != 0;
}

bool isEven(int x)
{
    return x % 2 == 0;
}


void computeAc(const BetReds& r, const BetDetailContext&, const BetDetailOptions&, QString* out)
{
    writeValue(out, ComputeAC(r));
}

// The gaps are taken between neighbouring positions. Because the comparisons are strict, ties keep
// the first position, and positions are reported from 1. For example, 01 02 05 09 10 20 gives gaps
// 1, 3, 4, 1, 10: least 1 at position 1, most 10 at position 5, gap sum 19, first plus last 21.
void computeSpaces(const BetReds& r, const BetDetailContext&, const BetDetailOptions&, QString* out)
{
    std::array<int, 5> gaps{};
    int least = 0;
    int most = 0;
    int sum = 0;
    for (int k = 0; k < 5; ++k) {
        gaps[std::size_t(k)] = std::abs(r[std::size_t(k + 1)] - r[std::size_t(k)]);
        sum += gaps[std::size_t(k)];
        if (gaps[std::size_t(k)] < gaps[std::size_t(least)])
            least = k;
        if (gaps[std::size_t(k)] > gaps[std::size_t(most)])
            most = k;
    }
    for (int gap : gaps)
        *out++ = numberText(gap);
    *out++ = numberText(gaps[std::size_t(least)]);
    *out++ = numberText(least + 1);
    *out++ = numberText(gaps[std::size_t(most)]);
    *out++ = numberText(most + 1);
    writeValue(out, sum);
    writeValue(out, r[0] + r[5]);
    writeValue(out, Dispersion(r));
    writeValue(out, Dispersion2(r));
}

// The pairs of positions i < j that pass, as a pair text, their number and the number of positions in them.
template <typename Pass> void writePairs(const BetReds& r, Pass pass, QString*& out)
{
    // The pairs are written in position order, i before j.
    CellText text;
    int pairs = 0;
    // Bit i is set for each position used by some pair, so a red shared by two pairs counts once.
    // For example, 05 06 07 gives two pairs over three positions.
    unsigned positions = 0;
    for (int i = 0; i < 6; ++i) {
        for (int j = i + 1; j < 6; ++j) {
            if (!pass(i, j))
                continue;
            text.pair(r[std::size_t(i)], r[std::size_t(j)]);
            ++pairs;
            positions |= (1u << i) | (1u << j);
        }
    }
    *out++ = text.text();
    *out++ = numberText(pairs);
    *out++ = numberText(bitCount(positions));
}

// A gap of 2 with an odd first red means both reds are odd, e.g. 05-07; with an even first red,
// both are even.
void computeLinks(const BetReds& r, const BetDetailContext&, const BetDetailOptions&, QString* out)
{
    const auto gap = [&r](int i, int j) { return std::abs(r[std::size_t(i)] - r[std::size_t(j)]); };
    writePairs(
        r, [&](int i, int j) { return gap(i, j) == 1; }, out);
    writePairs(
        r, [&](int i, int j) { return gap(i, j) == 2 && isOdd(r[std::size_t(i)]); }, out);
    writePairs(
        r, [&](int i, int j) { return gap(i, j) == 2 && isEven(r[std::size_t(i)]); }, out);
}

// The tail is the last digit. For example, 03 13 23 07 17 30 has tails 3 3 3 7 7 0, giving four
// same-tail pairs (03-13, 03-23, 13-23, 07-17), repeated tails "73" and five reds sharing a tail.
void computeTails(const BetReds& r, const BetDetailContext& context, const BetDetailOptions&, QString* out)
{
    std::array<int, 6> tails{};
    std::array<int, 10> counts{};
    CellText pattern;
    int sum = 0;
    for (int k = 0; k < 6; ++k) {
        const int tail = std::abs(r[std::size_t(k)]) % 10;
        tails[std::size_t(k)] = tail;
        ++counts[std::size_t(tail)];
        sum += tail;
        pattern.number(tail);
        pattern.add(u' ');
    }
    *out++ = pattern.text();
    writeValue(out, sum);

    CellText pairs;
    int pairCount = 0;
    for (int i = 0; i < 6; ++i) {
        for (int j = i + 1; j < 6; ++j) {
            if (tails[std::size_t(i)] == tails[std::size_t(j)]) {
                pairs.pair(r[std::size_t(i)], r[std::size_t(j)]);
                ++pairCount;
            }
        }
    }
    CellText repeated;
    bool anyRepeated = false;
    int sharing = 0;
    // Repeated tails are written from 9 down with no separator. When no tail repeats, the cell
    // gets 100 instead of an empty text.
    for (int d = 9; d >= 0; --d) {
        if (counts[std::size_t(d)] >= 2) {
            repeated.number(d);
            anyRepeated = true;
            sharing += counts[std::size_t(d)];
        }
    }
    *out++ = pairs.text();
    *out++ = anyRepeated ? repeated.text() : numberText(100);
    *out++ = numberText(pairCount);
    *out++ = numberText(sharing);
    for (int count : counts)
        *out++ = numberText(count);

    // distinct lists the tails present in ascending order. Slots past their number are written as
    // −1: in the example above, the slots hold 0, 3, 7, −1, −1, −1.
    std::array<int, 10> distinct{};
    int n = 0;
    CellText drawn;
    int omission = 0;
    int high = 0, odd = 0, prime = 0;
    for (int d = 0; d <= 9; ++d) {
        if (counts[std::size_t(d)] == 0)
            continue;
        distinct[std::size_t(n++)] = d;
        drawn.separate();
        drawn.number(d);
        // The tail omissions are added once per distinct tail, not once per red.
        omission += context.tailOmission[std::size_t(d)];
        high += d >= 5 ? 1 : 0;
        odd += d % 2;
        prime += (d == 2 || d == 3 || d == 5 || d == 7) ? 1 : 0;
    }
    *out++ = drawn.text();
    *out++ = numberText(omission);
    for (int slot = 0; slot < 6; ++slot)
        *out++ = numberText(slot < n ? distinct[std::size_t(slot)] : -1);
    *out++ = numberText(n);
    *out++ = numberText(high);
    *out++ = numberText(n - high);
    *out++ = numberText(odd);
    *out++ = numberText(n - odd);
    *out++ = numberText(prime);
    *out++ = numberText(n - prime);
}

void computeList(const BetReds& r, const BetDetailContext&, const BetDetailOptions& options, QString* out)
{
    CellText found;
    int count = 0;
    int sum = 0;
    for (int x : r) {
        // Reds outside 1 … 33 are skipped before indexing the 34-entry flag array.
        if (!isRed(x) || !options.listed[std::size_t(x)])
            continue;
        found.separate();
        found.twoDigits(x);
        ++count;
        sum += x;
    }
    *out++ = found.text();
    *out++ = numberText(count);
    *out++ = numberText(sum);
}

// Two reds are mirrors when they add up to 34, e.g. 05 and 29. 17 is its own mirror.
constexpr int MirrorSum = 34;
constexpr int MirrorOfItself = 17;

void computeConstant(const BetReds& r, const BetDetailContext& context, const BetDetailOptions&, QString* out)
{
    CellText own;
    int ownPairs = 0;
    for (int i = 0; i < 6; ++i) {
        for (int j = i + 1; j < 6; ++j) {
            if (r[std::size_t(i)] + r[std::size_t(j)] != MirrorSum)
                continue;
            own.separate();
            own.twoDigits(r[std::size_t(i)]);
            own.add(u'+');
            own.twoDigits(r[std::size_t(j)]);
            ++ownPairs;
        }
    }
    CellText latest;
    int latestPairs = 0;
    // Each bet red is matched with at most one latest red, the first in draw order, because of the
    // break. The latest red is written without a leading zero.
    for (int x : r) {
        for (int y : context.latest) {
            if (x + y == MirrorSum && y != MirrorOfItself) {
                latest.separate();
                latest.twoDigits(x);
                latest.add(u'+');
                latest.number(y);
                ++latestPairs;
                break;
            }
        }
    }
    *out++ = own.text();
    *out++ = numberText(ownPairs);
    *out++ = latest.text();
    *out++ = numberText(latestPairs);
}

// The differences are taken position by position against the latest draw's reds, e.g. 05 against
// 12 gives 7.
void computeAmplitude(const BetReds& r, const BetDetailContext& context, const BetDetailOptions&, QString* out)
{
    int sum = 0;
    for (int k = 0; k < 6; ++k) {
        const int a = std::abs(r[std::size_t(k)] - context.latest[std::size_t(k)]);
        *out++ = numberText(a);
        sum += a;
    }
    writeValue(out, sum);
    *out++ = averageText(sum);
}

// The draw that shares the most reds with the bet, counted by position (a repeated red counts at each of
// its positions); among draws of the same count the latest. The counts of 64 draws at a time are added up
// in three bit planes from the draw sets of the bet's reds. Returns the count; draw is -1 when it is 0.
int mostSharedDraw(const BetReds& r, const BetDetailContext& context, int& draw)
{
    // Only valid reds take a slot, so valid is the most a draw can share, and the scan can stop
    // once best reaches it.
    std::array<const quint64*, 6> sets{};
    int valid = 0;
    for (int x : r) {
        if (isRed(x))
            sets[std::size_t(valid++)] = context.drawsHolding[std::size_t(x)].data();
    }
    draw = -1;
    int best = 0;
    // Words are scanned from the latest draws back. A count replaces best only when it is higher,
    // so a tie keeps the later draw.
    for (int w = int(context.drawWords) - 1; w >= 0 && best < valid; --w) {
        // b0, b1 and b2 are bits 0, 1 and 2 of a per-draw counter, one counter per bit lane.
        // Adding each red's draw set ripples the carries upward. Six sets give at most 6, which
        // fits three bits.
        quint64 b0 = 0, b1 = 0, b2 = 0;
        for (int k = 0; k < valid; ++k) {
            const quint64 x = sets[std::size_t(k)][w];
            const quint64 carry0 = b0 & x;
            b0 ^= x;
            const quint64 carry1 = b1 & carry0;
            b1 ^= carry0;
            b2 |= carry1;
        }
        // For a count m, the hits are the lanes whose three counter bits equal m's bits, e.g. m =
        // 5 selects b2 & ~b1 & b0.
        for (int m = valid; m > best; --m) {
            const quint64 hits = ((m & 4) ? b2 : ~b2) & ((m & 2) ? b1 : ~b1) & ((m & 1) ? b0 : ~b0);
            if (hits != 0) {
                best = m;
                // The highest set bit is the latest draw in the word, e.g. w = 1 with bit 6 is
                // draw 70.
                draw = w * 64 + 63 - std::countl_zero(hits);
                break;
            }
        }
    }
    return best;
}

void computeAssociation(const BetReds& r, const BetDetailContext& context, const BetDetailOptions&, QString* out)
{
    const DrawHistoryData& history = *context.history;
    *out++ = numberText(SkewFromPreviousDraw(history, context.latestPeriod + 1, r));
    // recentReds[t] holds the reds of the last t draws. Each red found there is written with a
    // blank before it.
    for (int t = 1; t <= 5; ++t) {
        CellText repeated;
        int count = 0;
        for (int x : r) {
            if (redBit(x) & context.recentReds[std::size_t(t)]) {
                repeated.add(u' ');
                repeated.twoDigits(x);
                ++count;
            }
        }
        *out++ = repeated.text();
        *out++ = numberText(count);
    }

    int best = -1;
    const int shared = mostSharedDraw(r, context, best);
    if (best >= 0) {
        const DrawRecord& draw = history.DrawHistory[std::size_t(best)];
        CellText reds;
        for (int p = 1; p <= 6; ++p) {
            reds.separate();
            reds.twoDigits(draw[std::size_t(p)]);
        }
        *out++ = numberText(draw[0]);
        *out++ = reds.text();
    } else {
        *out++ = QString();
        *out++ = QString();
    }
    *out++ = numberText(shared);

    // left counts the latest reds one above a bet red, and right those one below. A bet red with
    // both neighbours drawn counts once in each and once as an edge number. A lone red has no
    // latest red within 1, not even an equal one.
    CellText edge;
    CellText lone;
    int left = 0, right = 0, edges = 0, lones = 0;
    for (int x : r) {
        bool adjacent = false;
        bool near = false;
        for (int y : context.latest) {
            left += y == x + 1 ? 1 : 0;
            right += y == x - 1 ? 1 : 0;
            adjacent = adjacent || std::abs(x - y) == 1;
            near = near || std::abs(x - y) <= 1;
        }
        if (adjacent) {
            edge.twoDigits(x);
            edge.add(u' ');
            ++edges;
        }
        if (!near) {
            lone.separate();
            lone.twoDigits(x);
            ++lones;
        }
    }
    *out++ = edge.text();
    *out++ = numberText(left);
    *out++ = numberText(right);
    *out++ = numberText(edges);
    *out++ = lone.text();
    *out++ = numberText(lones);
}

void computeHotCold(const BetReds& r, const BetDetailContext&, const BetDetailOptions& options, QString* out)
{
    // Columns by class: hot (2), warm (0), cold (1).
    for (int hotWarmCold : {2, 0, 1}) {
        CellText list;
        int count = 0;
        for (int x : r) {
            // A value outside 1 … 33 counts as class 0, the warm list.
            const int cls = isRed(x) ? options.hotWarmColdClass[std::size_t(x)] : 0;
            if (cls != hotWarmCold)
                continue;
            list.separate();
            list.twoDigits(x);
            ++count;
        }
        *out++ = list.text();
        *out++ = numberText(count);
    }
}

constexpr int OmissionBuckets = 6; // omission 0 … 4, and 5 or more

void computeOmission(const BetReds& r, const BetDetailContext& context, const BetDetailOptions&, QString* out)
{
    std::array<CellText, OmissionBuckets> lists;
    std::array<int, OmissionBuckets> counts{};
    int sum = 0;
    for (int x : r) {
        const int omission = isRed(x) ? context.redOmission[std::size_t(x)] : 0;
        *out++ = numberText(omission);
        sum += omission;
        // Omissions of 5 or more share the last bucket, e.g. 7 goes to bucket 5.
        const int bucket = std::min(omission, OmissionBuckets - 1);
        lists[std::size_t(bucket)].separate();
        lists[std::size_t(bucket)].twoDigits(x);
        ++counts[std::size_t(bucket)];
    }
    writeValue(out, sum);
    *out++ = averageText(sum);
    for (int v = 0; v < OmissionBuckets; ++v) {
        *out++ = lists[std::size_t(v)].text();
        *out++ = numberText(counts[std::size_t(v)]);
    }
}

constexpr int ClassColumns = 11;

// The zone and remainder groups: the class of each red, their sum, average and pattern, the count of each
// class and the current omissions of the classes held.
void writeClasses(const std::array<int, 6>& classes, const std::array<int, 12>& omission, int firstClass, QString* out)
{
    // Classes outside 0 … 11 are written and added into the sum and pattern, but they are not
    // counted.
    std::array<int, 12> counts{};
    CellText pattern;
    int sum = 0;
    for (int c : classes) {
        *out++ = numberText(c);
        sum += c;
        pattern.number(c);
        if (c >= 0 && c < 12)
            ++counts[std::size_t(c)];
    }
    *out++ = numberText(sum);
    *out++ = averageText(sum);
    *out++ = pattern.text();
    // The current omission of each class held is added once, however many reds share that class.
    int omissionSum = 0;
    for (int c = 0; c < 12; ++c) {
        if (counts[std::size_t(c)] > 0)
            omissionSum += omission[std::size_t(c)];
    }
    // The 11 columns start at firstClass: zones 1 … 11 or remainders 0 … 10. Columns past the
    // chosen count are hidden through columnShown.
    for (int k = 0; k < ClassColumns; ++k)
        *out++ = numberText(counts[std::size_t(firstClass + k)]);
    *out++ = numberText(omissionSum);
}

void computeZones(const BetReds& r, const BetDetailContext& context, const BetDetailOptions& options, QString* out)
{
    // Clamping to 2 … 11 keeps the index inside the omission tables that make fills.
    const int d = std::clamp(options.zoneCount, 2, 11);
    std::array<int, 6> zones{};
    for (int k = 0; k < 6; ++k)
        zones[std::size_t(k)] = ZoneOfNumber(33, r[std::size_t(k)], d);
    writeClasses(zones, context.zoneOmission[std::size_t(d)], 1, out);
}

void computeRemainders(const BetReds& r, const BetDetailContext& context, const BetDetailOptions& options, QString* out)
{
    const int d = std::clamp(options.divisor, 2, 11);
    std::array<int, 6> remainders{};
    for (int k = 0; k < 6; ++k)
        remainders[std::size_t(k)] = std::abs(r[std::size_t(k)]) % d;
    writeClasses(remainders, context.remainderOmission[std::size_t(d)], 0, out);
}

std::vector<BetDetailColumn> columns(std::initializer_list<std::pair<const char*, int>> parts)
{
    std::vector<BetDetailColumn> made;
    for (const auto& [part, width] : parts)
        made.push_back({QString::fromUtf8(part), width});
    return made;
}

void add(std::vector<BetDetailColumn>& to, const QString& part, int width)
{
    to.push_back({part, width});
}

std::vector<BetDetailColumn> valueColumns(const QString& head)
{
    std::vector<BetDetailColumn> made;
    for (const char* part : {"和值", "奇偶", "质合"})
        add(made, head + QString::fromUtf8(part), 30);
    return made;
}

std::vector<BetDetailColumn> classGroupColumns()
{
    return columns({{"号码", 90}, {"个数", 30}, {"和|和值", 30}, {"和|奇偶", 30}, {"和|质合", 30}});
}

std::vector<BetDetailColumn> spacingColumns()
{
    std::vector<BetDetailColumn> made;
    for (int k = 1; k <= 5; ++k)
        add(made, QStringLiteral("间距|") + QString::number(k), 30);
    for (const char* part : {"间距|最小|值", "间距|最小|位", "间距|最大|值", "间距|最大|位"})
        add(made, QString::fromUtf8(part), 30);
    for (const char* head : {"间距|和|", "首尾和|"})
        for (const BetDetailColumn& c : valueColumns(QString::fromUtf8(head)))
            made.push_back(c);
    for (const char* head : {"散度|一|", "散度|二|"}) {
        add(made, QString::fromUtf8(head) + QStringLiteral("散度"), 30);
        add(made, QString::fromUtf8(head) + QStringLiteral("奇偶"), 30);
        add(made, QString::fromUtf8(head) + QStringLiteral("质合"), 30);
    }
    return made;
}

std::vector<BetDetailColumn> linkColumns()
{
    std::vector<BetDetailColumn> made;
    for (const char* head : {"自然连号|", "奇连号|", "偶连号|"}) {
        add(made, QString::fromUtf8(head) + QStringLiteral("连号"), 130);
        add(made, QString::fromUtf8(head) + QStringLiteral("组数"), 30);
        add(made, QString::fromUtf8(head) + QStringLiteral("个数"), 30);
    }
    return made;
}

std::vector<BetDetailColumn> tailColumns()
{
    std::vector<BetDetailColumn> made = columns({{"尾数模式", 60},
                                                 {"和|和值", 30},
                                                 {"和|奇偶", 30},
                                                 {"和|质合", 30},
                                                 {"同尾号分析|同尾号", 130},
                                                 {"同尾号分析|尾数", 40},
                                                 {"同尾号分析|组数", 30},
                                                 {"同尾号分析|个数", 30}});
    for (int d = 0; d <= 9; ++d)
        add(made, QStringLiteral("尾数个数|") + QString::number(d), 20);
    add(made, QStringLiteral("开出模式"), 60);
    add(made, QStringLiteral("遗漏和"), 20);
    for (const char* slot : {"一", "二", "三", "四", "五", "六"})
        add(made, QStringLiteral("尾数|") + QString::fromUtf8(slot), 20);
    add(made, QStringLiteral("尾数|个数"), 35);
    for (const char* kind : {"高", "低", "奇", "偶", "质", "合"})
        add(made, QStringLiteral("尾数|") + QString::fromUtf8(kind), 20);
    return made;
}

std::vector<BetDetailColumn> amplitudeColumns()
{
    std::vector<BetDetailColumn> made;
    for (int k = 1; k <= 6; ++k)
        add(made, QStringLiteral("红") + QString::number(k), 30);
    for (const BetDetailColumn& c : valueColumns(QStringLiteral("和|")))
        made.push_back(c);
    add(made, QStringLiteral("平均"), 30);
    return made;
}

std::vector<BetDetailColumn> associationColumns()
{
    std::vector<BetDetailColumn> made;
    add(made, QStringLiteral("偏度"), 30);
    for (int t = 1; t <= 5; ++t) {
        const QString head = QStringLiteral("五期重号|%1期重号|").arg(t);
        add(made, head + QStringLiteral("号码"), 20 * t + 30);
        add(made, head + QStringLiteral("个数"), 30);
    }
    for (const BetDetailColumn& c : columns({{"最多重号|期号", 50},
                                             {"最多重号|开奖号码", 100},
                                             {"最多重号|个数", 30},
                                             {"斜边号|号码", 80},
                                             {"斜边号|个数|左", 30},
                                             {"斜边号|个数|右", 30},
                                             {"斜边号|个数|总", 30},
                                             {"孤码|号码", 80},
                                             {"孤码|个数", 30}}))
        made.push_back(c);
    return made;
}

std::vector<BetDetailColumn> omissionColumns()
{
    std::vector<BetDetailColumn> made = amplitudeColumns();
    for (int v = 0; v < OmissionBuckets; ++v) {
        const QString head = QStringLiteral("单遗漏值|遗漏") +
                             (v < OmissionBuckets - 1 ? QString::number(v) : QStringLiteral("≥5")) + QLatin1Char('|');
        add(made, head + QStringLiteral("号码"), 50);
        add(made, head + QStringLiteral("个数"), 35);
    }
    return made;
}

std::vector<BetDetailColumn> classColumns(bool zones)
{
    std::vector<BetDetailColumn> made;
    for (int k = 1; k <= 6; ++k)
        add(made, QStringLiteral("红") + QString::number(k), 24);
    add(made, QStringLiteral("和"), 35);
    add(made, QStringLiteral("平均"), 40);
    add(made, QStringLiteral("模式"), 70);
    for (int k = 0; k < ClassColumns; ++k)
        add(made, zones ? QStringLiteral("号码数|%1区").arg(k + 1) : QStringLiteral("号码数|余%1").arg(k), 24);
    add(made, QStringLiteral("遗漏和"), 35);
    return made;
}

constexpr int ClassGroupFirstClassColumn = 9;

// Every column header is prefixed with the list caption and the group's own heading, e.g.
// "投注列表分析|和值分析|".
BetDetailGroup group(const char* box, const char* text, bool advanced, const char* prefix,
                     std::vector<BetDetailColumn> cols, BetDetailCompute compute)
{
    BetDetailGroup g;
    g.box = QString::fromLatin1(box);
    g.text = QString::fromUtf8(text);
    g.advanced = advanced;
    g.prefix = QStringLiteral("投注列表分析|") + QString::fromUtf8(prefix) + QLatin1Char('|');
    g.columns = std::move(cols);
    g.compute = compute;
    return g;
}

// plain marks the groups whose cells move as a plain group. progress stores the text shown when a
// group completes. Groups pushed directly keep the defaults.
std::vector<BetDetailGroup> makeGroups()
{
    std::vector<BetDetailGroup> groups;
    const auto plain = [&groups](BetDetailGroup g) {
        g.cellMove = BetDetailCellMove::PlainGroup;
        groups.push_back(std::move(g));
    };
    const auto progress = [&groups](BetDetailGroup g, const char* done) {
        g.doneText = QString::fromUtf8(done);
        groups.push_back(std::move(g));
    };
    plain(group("ck_Analysis_sum", "和值分析", false, "和值分析", columns({{"和", 30}, {"奇偶", 30}, {"质合", 30}}),
                computeSum));
    plain(group("ck_Analysis_odd", "奇数分析", false, "奇数分析", classGroupColumns(), computeClass<isOdd>));
    plain(group("ck_Analysis_even", "偶数分析", false, "偶数分析", classGroupColumns(), computeClass<isEven>));
    plain(group("ck_analysis_prime", "质数分析", false, "质数分析", classGroupColumns(), computeClass<IsPrimeNumber>));
    progress(group("ck_analysis_end", "尾数分析", false, "尾数分析", tailColumns(), computeTails), "尾数分析完成");
    progress(group("ck_analysis_link", "连号分析", false, "连号分析", linkColumns(), computeLinks), "连号分析完成");
    {
        BetDetailGroup g =
            group("ck_analysis_constant", "恒值分析", false, "恒值号分析",
                  columns({{"本期|恒值号", 70}, {"本期|组", 20}, {"上下期|恒值号", 120}, {"上下期|组", 20}}),
                  computeConstant);
        // needsDraws is set on the three groups whose compute reads context.latest or
        // context.history: constant, association and amplitude.
        g.needsDraws = true;
        groups.push_back(std::move(g));
    }
    {
        BetDetailGroup g = group("ck_analysis_hot", "冷热分析", false, "冷热分析",
                                 columns({{"热号|号码", 100},
                                          {"热号|个数", 30},
                                          {"温号|号码", 100},
                                          {"温号|个数", 30},
                                          {"冷号|号码", 100},
                                          {"冷号|个数", 30}}),
                                 computeHotCold);
        // recompute is set on exactly the four groups whose cells depend on BetDetailOptions:
        // hot/cold, zones, remainders and the number list.
        g.recompute = true;
        g.option = BetDetailOption::HotPanel;
        progress(std::move(g), "号码冷热分析完成！");
    }
    plain(group("ck_analysis_ac", "AC值分析", true, "AC值分析", columns({{"AC值", 30}, {"奇偶", 30}, {"质合", 30}}),
                computeAc));
    progress(group("ck_analysis_spaces", "分布分析", true, "分布分析", spacingColumns(), computeSpaces),
             "分布分析完成");
    {
        BetDetailGroup g =
            group("ck_analysis_like", "关联分析", true, "关联分析", associationColumns(), computeAssociation);
        g.needsDraws = true;
        progress(std::move(g), "关联分析完成！");
    }
    progress(group("ck_analysis_yl", "遗漏分析", true, "遗漏分析", omissionColumns(), computeOmission), "遗漏分析完成");
    {
        BetDetailGroup g = group("ck_analysis_zf", "振幅分析", true, "振幅分析", amplitudeColumns(), computeAmplitude);
        g.needsDraws = true;
        progress(std::move(g), "振幅分析完成");
    }
    {
        BetDetailGroup g = group("ck_analysis_area", "区间分析", true, "区间分析", classColumns(true), computeZones);
        g.recompute = true;
        g.option = BetDetailOption::ZoneCombo;
        g.classColumn = ClassGroupFirstClassColumn;
        progress(std::move(g), "区间分析完成！");
    }
    {
        BetDetailGroup g =
            group("ck_analysis_div", "余数分析", true, "余数分析", classColumns(false), computeRemainders);
        g.recompute = true;
        g.option = BetDetailOption::DivisorCombo;
        g.classColumn = ClassGroupFirstClassColumn;
        progress(std::move(g), "余数分析完成！");
    }
    {
        BetDetailGroup g = group("ck_AnalysisList", "码组分析", true, "自定号码组分析",
                                 columns({{"中出号码", 100}, {"个数", 35}, {"和值", 35}}), computeList);
        g.recompute = true;
        g.option = BetDetailOption::NumberList;
        g.cellMove = BetDetailCellMove::FirstColumn;
        progress(std::move(g), "自定号码组合分析完成");
    }
    return groups;
}

// Current omission of every class of a class rule over the draws: all counters grow by one per draw, those
// of the classes of the draw's reds go back to 0.
template <typename ClassOf> std::array<int, 12> classOmission(const DrawHistoryData& history, ClassOf classOf)
{
    // Every counter grows each draw and is reset by the classes drawn. A class never drawn ends at
    // the draw count, and a class of the last draw ends at 0. Reds outside 1 … 33 map to −1 and
    // reset nothing.
    std::array<int, 12> counters{};
    for (const DrawRecord& draw : history.DrawHistory) {
        for (int& counter : counters)
            ++counter;
        for (int p = 1; p <= 6; ++p) {
            const int c = isRed(draw[std::size_t(p)]) ? classOf(draw[std::size_t(p)]) : -1;
            if (c >= 0 && c < 12)
                counters[std::size_t(c)] = 0;
        }
    }
    return counters;
}

} // namespace

BetDetailContext BetDetailContext::make(std::shared_ptr<const DrawHistoryData> history)
{
    BetDetailContext context;
    // A null history is replaced by an empty one, so context.history can always be dereferenced.
    context.history = history ? std::move(history) : std::make_shared<const DrawHistoryData>();
    const DrawHistoryData& h = *context.history;
    context.drawCount = h.count();
    // An empty history leaves drawWords at 0, so mostSharedDraw finds no draw.
    if (h.empty())
        return context;
    const DrawRecord& latest = h.DrawHistory.back();
    context.latestPeriod = latest[0];
    for (int p = 1; p <= 6; ++p)
        context.latest[std::size_t(p - 1)] = latest[std::size_t(p)];
    context.drawReds.reserve(h.DrawHistory.size());
    // One bit per draw, 64 per word: 100 draws take 2 words, and draw d is bit d % 64 of word d /
    // 64. The unused high bits of the last word stay 0.
    context.drawWords = (h.DrawHistory.size() + 63) / 64;
    for (auto& draws : context.drawsHolding)
        draws.assign(context.drawWords, 0);
    for (std::size_t d = 0; d < h.DrawHistory.size(); ++d) {
        quint64 reds = 0;
        for (int p = 1; p <= 6; ++p) {
            const int red = h.DrawHistory[d][std::size_t(p)];
            reds |= redBit(red);
            if (isRed(red))
                context.drawsHolding[std::size_t(red)][d / 64] |= quint64(1) << (d % 64);
        }
        context.drawReds.push_back(reds);
    }
    for (int t = 1; t <= 5; ++t) {
        quint64 reds = 0;
        // A history shorter than t draws takes all the draws it has.
        for (int d = context.drawCount - 1; d >= 0 && d >= context.drawCount - t; --d)
            reds |= context.drawReds[std::size_t(d)];
        context.recentReds[std::size_t(t)] = reds;
    }
    const auto& omission = h.OmissionTable.back();
    for (int n = 1; n <= 33; ++n)
        context.redOmission[std::size_t(n)] = omission[std::size_t(DrawHistoryData::redOmissionColumn(n))];
    const auto& tails = h.TailOmissionTable.back();
    // Tail d is read from column 1 + d of the tail omission row.
    for (int d = 0; d <= 9; ++d)
        context.tailOmission[std::size_t(d)] = tails[std::size_t(1 + d)];
    // The zone and remainder omissions are prepared for every count 2 … 11, matching the clamps in
    // computeZones and computeRemainders.
    for (int d = 2; d <= 11; ++d) {
        context.zoneOmission[std::size_t(d)] = classOmission(h, [d](int x) { return ZoneOfNumber(33, x, d); });
        context.remainderOmission[std::size_t(d)] = classOmission(h, [d](int x) { return x % d; });
    }
    return context;
}

bool BetDetailGroup::columnShown(int k, int d) const
{
    // Only the class columns are filtered: column k is shown when its class index k − classColumn
    // is below d. For example, with the class columns starting at 9 and d = 4, columns 9 … 12 show
    // and 13 … 19 are hidden.
    return classColumn < 0 || k < classColumn || k >= classColumn + ClassColumns || k - classColumn < d;
}

const std::vector<BetDetailGroup>& BetDetailGroups()
{
    // A function-local static is built once, on the first call. The vector never changes
    // afterwards, so the pointers FindBetDetailGroup returns stay valid.
    static const std::vector<BetDetailGroup> groups = makeGroups();
    return groups;
}

const BetDetailGroup* FindBetDetailGroup(const QString& box)
{
    for (const BetDetailGroup& g : BetDetailGroups()) {
        if (g.box == box)
            return &g;
    }
    return nullptr;
}

const std::vector<QString>& BetDetailUncheckOrder()
{
    static const std::vector<QString> order{
        QStringLiteral("ck_Analysis_sum"),     QStringLiteral("ck_Analysis_odd"),  QStringLiteral("ck_Analysis_even"),
        QStringLiteral("ck_analysis_prime"),   QStringLiteral("ck_analysis_end"),  QStringLiteral("ck_analysis_link"),
        QStringLiteral("ck_analysis_hot"),     QStringLiteral("ck_analysis_ac"),   QStringLiteral("ck_analysis_spaces"),
        QStringLiteral("ck_analysis_like"),    QStringLiteral("ck_analysis_area"), QStringLiteral("ck_analysis_div"),
        QStringLiteral("ck_analysis_zf"),      QStringLiteral("ck_analysis_yl"),   QStringLiteral("ck_AnalysisList"),
        QStringLiteral("ck_analysis_constant")};
    return order;
}

const std::array<BetDetailBaseColumn, BetDetailBaseColumns>& BetDetailBaseColumnList()
{
    static const std::array<BetDetailBaseColumn, BetDetailBaseColumns> base{{
        {QStringLiteral("投注列表|序号"), 40, VclColor::clBtnFace},
        {QStringLiteral("投注列表|红1"), 30, 13892327},
        {QStringLiteral("投注列表|红2"), 30, 11597000},
        {QStringLiteral("投注列表|红3"), 30, 13892327},
        {QStringLiteral("投注列表|红4"), 30, 11597000},
        {QStringLiteral("投注列表|红5"), 30, 13892327},
        {QStringLiteral("投注列表|红6"), 30, 11597000},
        {QStringLiteral("投注列表|蓝"), 30, 13892327},
    }};
    return base;
}

int BetDetailColumnColor(int col)
{
    return col % 2 != 0 ? AnalysisColorOdd : AnalysisColorEven;
}

int BetDetailClassCount(const BetDetailGroup& group, const BetDetailOptions& options)
{
    switch (group.option) {
    case BetDetailOption::ZoneCombo:
        return options.zoneCount;
    case BetDetailOption::DivisorCombo:
        return options.divisor;
    default:
        return 0;
    }
}

// Every flag is cleared first, so a text with no numbers leaves them all false. The result is
// false when the parsed Count is 0.
bool ReadBetDetailList(const QString& text, std::array<bool, 34>& listed)
{
    listed.fill(false);
    const MyStrToInt numbers = ParseNumberList(text.trimmed(), 1, 33);
    for (int n : numbers.Items)
        listed[std::size_t(n)] = true;
    return numbers.Count > 0;
}

ExportMember BetDetailExportMember()
{
    ExportMember member = ExportMembers::detail();
    member.htmlTitle = BetDetailTexts::Caption;
    member.textCaptionLine = false;
    member.textFirstRow = 0;
    member.textTitleRowBlank = true;
    member.textWritingStatus = false;
    return member;
}

namespace BetDetailTexts {

QString deletedText(qint64 before, qint64 after)
{
    // Equal counts give the message that nothing was deleted.
    if (before == after)
        return QStringLiteral("未删除到任何一行，当前列表共：%1注").arg(after);
    return QStringLiteral("删除前列表共：%1注,删除后剩余：%2注").arg(before).arg(after);
}

QString restoredText(qint64 count)
{
    return QStringLiteral("初始化投注列表完成，当前列表共：%1注").arg(count);
}

} // namespace BetDetailTexts
