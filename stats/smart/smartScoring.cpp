#include "stats/smart/smartScoring.h"

#include "core/metrics.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>

namespace {

// A counter set is one flat array: the count of every number, the ten last digits, then the counters of the
// five classifications, so sets copy and add as plain arrays. Every number has seven entries in it: its count,
// its last digit and its size, parity, primality, residue and zone counters.
constexpr int TermsPerNumber = 7;

namespace Red {
constexpr int Numbers = 33;
constexpr int Tail = 33; // tail[d] at Tail + d
constexpr int Small = 43;
constexpr int Big = 44;
constexpr int Odd = 45;
constexpr int Even = 46;
constexpr int Prime = 47;
constexpr int NonPrime = 48;
constexpr int Residue = 49; // n mod 3
constexpr int Zone = 52;    // 1..11, 12..22, 23..33
constexpr int SetSize = 55;
constexpr int Limit = 100;
} // namespace Red

namespace Blue {
constexpr int Numbers = 16;
constexpr int Tail = 16;
constexpr int Small = 26;
constexpr int Big = 27;
constexpr int Odd = 28;
constexpr int Even = 29;
constexpr int Prime = 30;
constexpr int NonPrime = 31;
constexpr int Residue = 32; // b mod 4
constexpr int Zone = 36;    // 1..4, 5..8, 9..12, 13..16
constexpr int SetSize = 40;
constexpr int Limit = 50;
} // namespace Blue

using RedSet = std::array<int, Red::SetSize>;
using BlueSet = std::array<int, Blue::SetSize>;
template <std::size_t N> using Entries = std::array<std::array<int, TermsPerNumber>, N>;

enum Term { CountTerm, TailTerm, SizeTerm, ParityTerm, PrimeTerm, ResidueTerm, ZoneTerm };

constexpr Entries<34> makeRedEntries()
{
    Entries<34> e{};
    for (int n = 1; n <= Red::Numbers; ++n) {
        e[std::size_t(n)] = {n - 1,
                             Red::Tail + n % 10,
                             n <= 16 ? Red::Small : Red::Big,
                             n % 2 ? Red::Odd : Red::Even,
                             IsPrimeNumber(n) ? Red::Prime : Red::NonPrime,
                             Red::Residue + n % 3,
                             Red::Zone + (n - 1) / 11};
    }
    return e;
}

constexpr Entries<17> makeBlueEntries()
{
    Entries<17> e{};
    for (int b = 1; b <= Blue::Numbers; ++b) {
        e[std::size_t(b)] = {b - 1,
                             Blue::Tail + b % 10,
                             b <= 8 ? Blue::Small : Blue::Big,
                             b % 2 ? Blue::Odd : Blue::Even,
                             IsPrimeNumber(b) ? Blue::Prime : Blue::NonPrime,
                             Blue::Residue + b % 4,
                             Blue::Zone + (b - 1) / 4};
    }
    return e;
}

constexpr Entries<34> RedEntries = makeRedEntries();
constexpr Entries<17> BlueEntries = makeBlueEntries();

bool validRed(int n)
{
    return n >= 1 && n <= Red::Numbers;
}

bool validBlue(int b)
{
    return b >= 1 && b <= Blue::Numbers;
}

// A number outside its range is not tallied.
template <std::size_t S, std::size_t N> void tally(std::array<int, S>& set, const Entries<N>& entries, int n)
{
    if (n < 1 || n >= int(N))
        return;
    for (int entry : entries[std::size_t(n)])
        ++set[std::size_t(entry)];
}

void tallyReds(RedSet& set, const DrawRecord& draw)
{
    for (int p = 1; p <= 6; ++p)
        tally(set, RedEntries, draw[std::size_t(p)]);
}

// Adds every number's count to its seven counters: the set tallying each number that many times.
template <std::size_t S, std::size_t N>
void tallyCounts(std::array<int, S>& set, const Entries<N>& entries, const std::array<int, N>& counts)
{
    for (std::size_t n = 1; n < N; ++n) {
        for (int entry : entries[n])
            set[std::size_t(entry)] += counts[n];
    }
}

template <std::size_t S> void addSet(std::array<int, S>& to, const std::array<int, S>& from, int times = 1)
{
    for (std::size_t i = 0; i < S; ++i)
        to[i] += times * from[i];
}

// While test exceeds limit, limit is taken from every counter first … first + count - 1.
template <std::size_t S> void reduceGroup(std::array<int, S>& set, int first, int count, int test, int limit)
{
    if (test <= limit)
        return;
    const int times = (test - limit + limit - 1) / limit;
    for (int i = first; i < first + count; ++i)
        set[std::size_t(i)] -= times * limit;
}

template <std::size_t S> int maxOf(const std::array<int, S>& set, int first, int count)
{
    return *std::max_element(set.begin() + first, set.begin() + first + count);
}

void normaliseRed(RedSet& s)
{
    using namespace Red;
    reduceGroup(s, Tail, 10, s[Tail + 1], Limit);
    reduceGroup(s, Small, 2, maxOf(s, Small, 2), Limit);
    reduceGroup(s, Residue, 3, maxOf(s, Residue, 3), Limit);
    reduceGroup(s, Odd, 2, maxOf(s, Odd, 2), Limit);
    reduceGroup(s, Prime, 2, maxOf(s, Prime, 2), Limit);
    reduceGroup(s, Zone, 3, maxOf(s, Zone, 3), Limit);
    reduceGroup(s, 0, Numbers, s[0], Limit);
}

void scaleAndNormaliseBlue(BlueSet& s)
{
    using namespace Blue;
    for (int d = 1; d <= 6; ++d)
        s[Tail + d] /= 2;
    s[Big] /= 8;
    s[Small] /= 8;
    for (int r = 0; r < 4; ++r)
        s[Residue + r] /= 4;
    s[Odd] /= 8;
    s[Even] /= 8;
    for (int z = 0; z < 4; ++z)
        s[Zone + z] /= 4;
    s[Prime] /= 6;
    s[NonPrime] /= 10;

    // Each group is tested on its first counter only.
    reduceGroup(s, Tail, 10, s[Tail], Limit);
    reduceGroup(s, 0, Numbers, s[0], Limit);
    reduceGroup(s, Small, 2, s[Big], Limit);
    reduceGroup(s, Residue, 4, s[Residue], Limit);
    reduceGroup(s, Zone, 4, s[Zone], Limit);
    reduceGroup(s, Odd, 2, s[Odd], Limit);
    reduceGroup(s, Prime, 2, s[Prime], Limit);
}

// Adds to every number's score its count, its last digit and its five class counters.
template <std::size_t S, std::size_t N, std::size_t M>
void addSevenTerms(std::array<double, M>& scores, const std::array<int, S>& set, const Entries<N>& entries)
{
    for (std::size_t n = 1; n < N; ++n) {
        int sum = 0;
        for (int entry : entries[n])
            sum += set[std::size_t(entry)];
        scores[n] += sum;
    }
}

// The exchange procedure: a later position with a strictly higher score swaps with the earlier one, so
// equal scores keep the order the exchanges leave.
template <std::size_t M> void SortByScore(std::array<int, M>& numbers, std::array<double, M>& scores, int count)
{
    for (int i = 1; i < count; ++i) {
        for (int j = i + 1; j <= count; ++j) {
            if (scores[std::size_t(j)] > scores[std::size_t(i)]) {
                std::swap(scores[std::size_t(i)], scores[std::size_t(j)]);
                std::swap(numbers[std::size_t(i)], numbers[std::size_t(j)]);
            }
        }
    }
}

// The follow-up pass: the tallies of the draws that followed the draws sharing numbers with the previous draw.
void AddFollowScore(RedScoreRec& rec, RedSet follow)
{
    normaliseRed(follow);
    addSevenTerms(rec.Scores, follow, RedEntries);
}

void AddFollowScore(BlueScoreRec& rec, BlueSet follow)
{
    scaleAndNormaliseBlue(follow);
    addSevenTerms(rec.Scores, follow, BlueEntries);
}

// Row r of the omission table; zeros when the history has none (an empty history).
const std::array<int, 99>& omissionRow(const DrawHistoryData& history, int r)
{
    static const std::array<int, 99> none{};
    if (r < 0 || r >= int(history.OmissionTable.size()))
        return none;
    return history.OmissionTable[std::size_t(r)];
}

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool validIndex(const DrawHistoryData& history, int a)
{
    return a >= 0 && a <= history.count();
}

void resetRed(RedScoreRec& rec)
{
    for (int i = 0; i <= Red::Numbers; ++i) {
        rec.Numbers[std::size_t(i)] = i;
        rec.Scores[std::size_t(i)] = 0;
    }
}

void resetBlue(BlueScoreRec& rec)
{
    for (int i = 0; i <= Blue::Numbers; ++i) {
        rec.Numbers[std::size_t(i)] = i;
        rec.Scores[std::size_t(i)] = 0;
    }
}

// Which reds 1..33 are among the reds of the draw.
std::array<bool, 34> redsOf(const DrawRecord& draw)
{
    std::array<bool, 34> in{};
    for (int p = 1; p <= 6; ++p) {
        if (validRed(draw[std::size_t(p)]))
            in[std::size_t(draw[std::size_t(p)])] = true;
    }
    return in;
}

// Everything after the follow-up and history tallies of red index a: their sums, the omission penalty and
// neighbour bonus, the recent emphasis and the ranking. history is the raw tally of draws 0 .. a-1.
void finishRed(const DrawHistoryData& h, int a, RedSet follow, RedSet history, RedScoreRec& rec)
{
    resetRed(rec);
    auto& scores = rec.Scores;
    if (a >= 1)
        AddFollowScore(rec, follow);
    normaliseRed(history);
    addSevenTerms(scores, history, RedEntries);

    const auto& row = omissionRow(h, a);
    if (a >= 1) {
        const DrawRecord& previous = h.DrawHistory[std::size_t(a - 1)];
        const auto& before = omissionRow(h, a - 1);
        int s = 0;
        std::array<bool, 35> neighbour{};
        for (int p = 1; p <= 6; ++p) {
            const int r = previous[std::size_t(p)];
            if (!validRed(r))
                continue;
            const bool drawnBeside = r == 1    ? before[2] == 0
                                     : r == 33 ? before[32] == 0
                                               : before[std::size_t(r - 1)] == 0 || before[std::size_t(r + 1)] == 0;
            s += drawnBeside;
            neighbour[std::size_t(r - 1)] = true;
            neighbour[std::size_t(r + 1)] = true;
        }
        for (int n = 1; n <= Red::Numbers; ++n) {
            scores[std::size_t(n)] -= 7.0 * row[std::size_t(DrawHistoryData::redOmissionColumn(n))];
            if (neighbour[std::size_t(n)])
                scores[std::size_t(n)] += s;
        }
    } else {
        for (int n = 1; n <= Red::Numbers; ++n)
            scores[std::size_t(n)] -= 7.0 * row[std::size_t(DrawHistoryData::redOmissionColumn(n))];
    }

    // The recent draws are tallied on top of the normalised history set.
    RedSet& recent = history;
    for (int j = a - 1; j >= 0 && j >= a - 5; --j)
        tallyReds(recent, h.DrawHistory[std::size_t(j)]);
    const int dp = recent[Red::Odd] - recent[Red::Even];
    const int ds = recent[Red::Big] - recent[Red::Small];
    const int dq = recent[Red::Prime] - recent[Red::NonPrime];
    for (int n = 1; n <= Red::Numbers; ++n) {
        int add = 0;
        const bool odd = n % 2 != 0;
        if ((inRange(dp, -30, -1) && odd) || (inRange(dp, 1, 30) && !odd))
            add += 4 * std::abs(dp);
        const bool big = n >= 17;
        if ((inRange(ds, -30, -4) && big) || (inRange(ds, -3, 0) && !big) || (inRange(ds, 1, 4) && big) ||
            (inRange(ds, 5, 30) && !big))
            add += 4 * std::abs(ds);
        if (IsPrimeNumber(n)) {
            if (inRange(dq, -24, -1))
                add += 4 * (std::abs(dq) - 8);
            else if (inRange(dq, 0, 24))
                add += 4 * (dq + 8);
        }
        const auto& e = RedEntries[std::size_t(n)];
        add += 4 * recent[std::size_t(e[ResidueTerm])];
        add += 4 * recent[std::size_t(e[ZoneTerm])];
        scores[std::size_t(n)] += add;
    }
    SortByScore(rec.Numbers, rec.Scores, Red::Numbers);
}

int omissionBonus(int o)
{
    switch (o) {
    case 0:
    case 2:
        return 400;
    case 1:
    case 3:
    case 5:
        return 280;
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
        return 200;
    case 10:
    case 11:
    case 15:
    case 19:
        return 160;
    case 13:
    case 14:
    case 16:
    case 17:
    case 18:
    case 20:
    case 25:
    case 28:
    case 29:
        return 120;
    default:
        return 0;
    }
}

int distanceBonus(int d)
{
    if (d == 0)
        return 200;
    if (d <= 4)
        return 400;
    if (d <= 10)
        return 200;
    return 0;
}

// As finishRed for the blues; follow and history are raw tallies (scaled and normalised here).
void finishBlue(const DrawHistoryData& h, int a, BlueSet follow, BlueSet history, BlueScoreRec& rec)
{
    resetBlue(rec);
    auto& scores = rec.Scores;
    if (a >= 1)
        AddFollowScore(rec, follow);
    scaleAndNormaliseBlue(history);
    addSevenTerms(scores, history, BlueEntries);

    const auto& row = omissionRow(h, a);
    for (int b = 1; b <= Blue::Numbers; ++b) {
        scores[std::size_t(b)] += omissionBonus(row[std::size_t(DrawHistoryData::blueOmissionColumn(b))]);
        if (a >= 1)
            scores[std::size_t(b)] += distanceBonus(std::abs(h.DrawHistory[std::size_t(a - 1)][7] - b));
    }

    BlueSet recent{};
    for (int j = a - 1; j >= 0 && j >= a - 9; --j)
        tally(recent, BlueEntries, h.DrawHistory[std::size_t(j)][7]);
    for (int b = 1; b <= Blue::Numbers; ++b) {
        const auto& e = BlueEntries[std::size_t(b)];
        int add = b <= 8 ? 2 * recent[Blue::Big] : 2 * recent[Blue::Small];
        add += IsPrimeNumber(b) ? 16 * recent[Blue::NonPrime] / 10 : 16 * recent[Blue::Prime] / 6;
        add += b % 2 == 0 ? 2 * recent[Blue::Odd] : 2 * recent[Blue::Even];
        add += 2 * (16 - recent[std::size_t(e[ResidueTerm])]);
        add += 2 * (16 - recent[std::size_t(e[ZoneTerm])]);
        const int tail = recent[std::size_t(e[TailTerm])];
        add += b <= 6 ? 16 - tail / 2 : 16 - tail;
        scores[std::size_t(b)] += add;
    }
    SortByScore(rec.Numbers, rec.Scores, Blue::Numbers);
}

} // namespace

RedScoreRec scoreRed(const DrawHistoryData& history, int a)
{
    RedScoreRec rec;
    if (!validIndex(history, a)) {
        resetRed(rec);
        return rec;
    }
    const auto& draws = history.DrawHistory;
    RedSet follow{};
    if (a >= 1) {
        const std::array<bool, 34> inP = redsOf(draws[std::size_t(a - 1)]);
        for (int j = 0; j <= a - 2; ++j) {
            // A draw sharing k reds with P tallies the draw after it k times.
            for (int p = 1; p <= 6; ++p) {
                const int r = draws[std::size_t(j)][std::size_t(p)];
                if (validRed(r) && inP[std::size_t(r)])
                    tallyReds(follow, draws[std::size_t(j + 1)]);
            }
        }
    }
    RedSet tallied{};
    for (int j = 0; j < a; ++j)
        tallyReds(tallied, draws[std::size_t(j)]);
    finishRed(history, a, follow, tallied, rec);
    return rec;
}

BlueScoreRec scoreBlue(const DrawHistoryData& history, int a)
{
    BlueScoreRec rec;
    if (!validIndex(history, a)) {
        resetBlue(rec);
        return rec;
    }
    const auto& draws = history.DrawHistory;
    BlueSet follow{};
    if (a >= 1) {
        const int pb = draws[std::size_t(a - 1)][7];
        for (int j = 0; j <= a - 2 && validBlue(pb); ++j) {
            if (draws[std::size_t(j)][7] == pb)
                tally(follow, BlueEntries, draws[std::size_t(j + 1)][7]);
        }
    }
    BlueSet tallied{};
    for (int j = 0; j < a; ++j)
        tally(tallied, BlueEntries, draws[std::size_t(j)][7]);
    finishBlue(history, a, follow, tallied, rec);
    return rec;
}

// history: the tally of draws 0 .. next-1; after[r]: the tallies of every draw j + 1 <= next - 1 that follows a
// draw j holding red r (once per time r stands in draw j).
struct RedRangeScorer::Tallies
{
    RedSet history{};
    std::array<RedSet, 34> after{};
};

RedRangeScorer::RedRangeScorer(const DrawHistoryData& history, int first)
    : m_history(history), m_tallies(std::make_unique<Tallies>())
{
    skipTo(std::clamp(first, 0, history.count()));
}

// The tallies advance() would reach at first, counted by number and spread over the counters once: a share
// that starts late passes over the draws before it at a fraction of the cost of advancing through them.
void RedRangeScorer::skipTo(int first)
{
    const auto& draws = m_history.DrawHistory;
    std::array<int, 34> drawn{};
    std::array<std::array<int, 34>, 34> followed{}; // followed[r][n]: n drawn after a draw holding r
    for (int j = 0; j < first; ++j) {
        const DrawRecord& draw = draws[std::size_t(j)];
        for (int p = 1; p <= 6; ++p) {
            const int n = draw[std::size_t(p)];
            if (!validRed(n))
                continue;
            ++drawn[std::size_t(n)];
            if (j == 0)
                continue;
            const DrawRecord& before = draws[std::size_t(j - 1)];
            for (int q = 1; q <= 6; ++q) {
                if (validRed(before[std::size_t(q)]))
                    ++followed[std::size_t(before[std::size_t(q)])][std::size_t(n)];
            }
        }
    }
    tallyCounts(m_tallies->history, RedEntries, drawn);
    for (int r = 1; r <= Red::Numbers; ++r)
        tallyCounts(m_tallies->after[std::size_t(r)], RedEntries, followed[std::size_t(r)]);
    m_next = first;
}

RedRangeScorer::~RedRangeScorer() = default;

void RedRangeScorer::advance()
{
    const auto& draws = m_history.DrawHistory;
    if (m_next < int(draws.size())) {
        RedSet drawn{};
        tallyReds(drawn, draws[std::size_t(m_next)]);
        addSet(m_tallies->history, drawn);
        if (m_next >= 1) {
            const DrawRecord& before = draws[std::size_t(m_next - 1)];
            for (int p = 1; p <= 6; ++p) {
                if (validRed(before[std::size_t(p)]))
                    addSet(m_tallies->after[std::size_t(before[std::size_t(p)])], drawn);
            }
        }
    }
    ++m_next;
}

void RedRangeScorer::ScoreDraw(int a, RedScoreRec& rec)
{
    Q_ASSERT(a == m_next);
    if (!validIndex(m_history, a)) {
        resetRed(rec);
        ++m_next;
        return;
    }
    RedSet follow{};
    if (a >= 1) {
        const std::array<bool, 34> inP = redsOf(m_history.DrawHistory[std::size_t(a - 1)]);
        for (int r = 1; r <= Red::Numbers; ++r) {
            if (inP[std::size_t(r)])
                addSet(follow, m_tallies->after[std::size_t(r)]);
        }
    }
    finishRed(m_history, a, follow, m_tallies->history, rec);
    advance();
}

// As for the reds: after[b] tallies the blue of every draw j + 1 <= next - 1 whose draw j drew b.
struct BlueRangeScorer::Tallies
{
    BlueSet history{};
    std::array<BlueSet, 17> after{};
};

BlueRangeScorer::BlueRangeScorer(const DrawHistoryData& history, int first)
    : m_history(history), m_tallies(std::make_unique<Tallies>())
{
    skipTo(std::clamp(first, 0, history.count()));
}

// As for the reds.
void BlueRangeScorer::skipTo(int first)
{
    const auto& draws = m_history.DrawHistory;
    std::array<int, 17> drawn{};
    std::array<std::array<int, 17>, 17> followed{}; // followed[b][n]: n drawn after a draw of blue b
    for (int j = 0; j < first; ++j) {
        const int n = draws[std::size_t(j)][7];
        if (!validBlue(n))
            continue;
        ++drawn[std::size_t(n)];
        if (j >= 1 && validBlue(draws[std::size_t(j - 1)][7]))
            ++followed[std::size_t(draws[std::size_t(j - 1)][7])][std::size_t(n)];
    }
    tallyCounts(m_tallies->history, BlueEntries, drawn);
    for (int b = 1; b <= Blue::Numbers; ++b)
        tallyCounts(m_tallies->after[std::size_t(b)], BlueEntries, followed[std::size_t(b)]);
    m_next = first;
}

BlueRangeScorer::~BlueRangeScorer() = default;

void BlueRangeScorer::advance()
{
    const auto& draws = m_history.DrawHistory;
    if (m_next < int(draws.size())) {
        const int blue = draws[std::size_t(m_next)][7];
        tally(m_tallies->history, BlueEntries, blue);
        if (m_next >= 1 && validBlue(draws[std::size_t(m_next - 1)][7]))
            tally(m_tallies->after[std::size_t(draws[std::size_t(m_next - 1)][7])], BlueEntries, blue);
    }
    ++m_next;
}

void BlueRangeScorer::ScoreDraw(int a, BlueScoreRec& rec)
{
    Q_ASSERT(a == m_next);
    if (!validIndex(m_history, a)) {
        resetBlue(rec);
        ++m_next;
        return;
    }
    BlueSet follow{};
    if (a >= 1) {
        const int pb = m_history.DrawHistory[std::size_t(a - 1)][7];
        if (validBlue(pb))
            follow = m_tallies->after[std::size_t(pb)];
    }
    finishBlue(m_history, a, follow, m_tallies->history, rec);
    advance();
}

int redsTakenFromTop(int NR)
{
    return 5 * std::clamp(NR, 0, Red::Numbers) / 6;
}

std::vector<int> recommendedReds(const RedScoreRec& rec, int NR)
{
    NR = std::clamp(NR, 0, Red::Numbers);
    const int top = redsTakenFromTop(NR);
    std::vector<int> list;
    for (int i = 1; i <= top; ++i)
        list.push_back(rec.Numbers[std::size_t(i)]);
    for (int i = Red::Numbers; i >= Red::Numbers + 1 - (NR - top); --i)
        list.push_back(rec.Numbers[std::size_t(i)]);
    std::sort(list.begin(), list.end());
    return list;
}

std::vector<int> recommendedBlues(const BlueScoreRec& rec, int NB)
{
    NB = std::clamp(NB, 0, Blue::Numbers);
    std::vector<int> list(rec.Numbers.begin() + 1, rec.Numbers.begin() + 1 + NB);
    std::sort(list.begin(), list.end());
    return list;
}

SmartResults::SmartResults(int size)
    : RedResults(std::size_t(std::max(size, 0))), BlueResults(std::size_t(std::max(size, 0))),
      RedScored(std::size_t(std::max(size, 0)), 0), BlueScored(std::size_t(std::max(size, 0)), 0)
{
}
