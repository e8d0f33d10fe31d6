#include "betting/shrink/wheelShrink.h"

#include "betting/cast/castTexts.h"

#include <QThread>

#include <algorithm>
#include <array>
#include <barrier>
#include <bit>
#include <thread>

namespace {

// Reds are 1..33; bit r of a set stands for red r.
constexpr int RedUniverse = 34;

struct Binomials
{
    std::array<std::array<std::uint32_t, 7>, RedUniverse + 1> c{};
    constexpr Binomials()
    {
        for (int n = 0; n <= RedUniverse; ++n) {
            c[std::size_t(n)][0] = 1;
            for (int k = 1; k <= 6; ++k)
                c[std::size_t(n)][std::size_t(k)] =
                    n == 0 ? 0 : c[std::size_t(n - 1)][std::size_t(k - 1)] + c[std::size_t(n - 1)][std::size_t(k)];
        }
    }
};
constexpr Binomials Binom;

// At most six numbers: an insertion sort, ascending; then the repeats dropped. Returns how many are left.
int sortDistinct(int* a, int n)
{
    for (int i = 1; i < n; ++i) {
        const int v = a[i];
        int j = i;
        for (; j > 0 && a[j - 1] > v; --j)
            a[j] = a[j - 1];
        a[j] = v;
    }
    int d = n > 0 ? 1 : 0;
    for (int i = 1; i < n; ++i) {
        if (a[i] != a[d - 1])
            a[d++] = a[i];
    }
    return d;
}

// The position sets of size M out of six, each ascending.
struct PositionSets
{
    std::array<std::array<std::uint8_t, 6>, 20> sets{};
    int count = 0;
    explicit PositionSets(int m)
    {
        for (int mask = 0; mask < 64; ++mask) {
            if (std::popcount(unsigned(mask)) != m)
                continue;
            int j = 0;
            for (int p = 0; p < 6; ++p) {
                if (mask & (1 << p))
                    sets[std::size_t(count)][std::size_t(j++)] = std::uint8_t(p);
            }
            ++count;
        }
    }
};

// The sets of reds that the kept bets cover: for every kept bet and every M of its six positions, the set
// of (distinct) reds standing there. An examined bet shares M reds with some kept bet exactly when one of
// these sets lies within its own reds. A set of s reds is stored as one bit at its combinatorial rank among
// the s-sets, so a test is a handful of table reads however many bets are kept.
class CoverIndex
{
public:
    explicit CoverIndex(int m) : m_m(m), m_positions(m)
    {
        for (int s = 1; s <= m; ++s)
            m_bits[std::size_t(s)].assign((Binom.c[RedUniverse][std::size_t(s)] + 63) / 64, 0);
    }

    bool covers(const Bet& bet) const
    {
        std::array<int, 6> reds;
        const int d = sortedDistinct(bet, reds);
        if (m_sizes == (1u << m_m) && d == 6) {
            for (int i = 0; i < m_positions.count; ++i) {
                if (test(m_m, rank(reds, m_positions.sets[std::size_t(i)], m_m)))
                    return true;
            }
            return false;
        }
        for (unsigned subset = 1; subset < (1u << d); ++subset) {
            const int s = std::popcount(subset);
            if (!(m_sizes & (1u << s)))
                continue;
            std::uint32_t r = 0;
            int j = 0;
            for (int p = 0; p < d; ++p) {
                if (subset & (1u << p))
                    r += Binom.c[std::size_t(reds[std::size_t(p)])][std::size_t(++j)];
            }
            if (test(s, r))
                return true;
        }
        return false;
    }

    void insert(const Bet& bet)
    {
        std::array<int, 6> reds;
        if (sortedDistinct(bet, reds) == 6) {
            for (int i = 0; i < m_positions.count; ++i)
                set(m_m, rank(reds, m_positions.sets[std::size_t(i)], m_m));
            return;
        }
        // Repeated reds: each M positions give the set of the reds standing there, which may be smaller.
        for (int i = 0; i < m_positions.count; ++i) {
            std::array<int, 6> chosen{};
            for (int j = 0; j < m_m; ++j)
                chosen[std::size_t(j)] = bet.reds[m_positions.sets[std::size_t(i)][std::size_t(j)]];
            const int s = sortDistinct(chosen.data(), m_m);
            std::uint32_t r = 0;
            for (int j = 0; j < s; ++j)
                r += Binom.c[std::size_t(chosen[std::size_t(j)])][std::size_t(j + 1)];
            set(s, r);
        }
    }

private:
    static int sortedDistinct(const Bet& bet, std::array<int, 6>& reds)
    {
        for (std::size_t i = 0; i < 6; ++i) {
            Q_ASSERT(bet.reds[i] < RedUniverse);
            reds[i] = bet.reds[i];
        }
        return sortDistinct(reds.data(), 6);
    }
    static std::uint32_t rank(const std::array<int, 6>& reds, const std::array<std::uint8_t, 6>& positions, int m)
    {
        std::uint32_t r = 0;
        for (int j = 0; j < m; ++j)
            r += Binom.c[std::size_t(reds[positions[std::size_t(j)]])][std::size_t(j + 1)];
        return r;
    }
    bool test(int s, std::uint32_t r) const { return (m_bits[std::size_t(s)][r >> 6] >> (r & 63)) & 1u; }
    void set(int s, std::uint32_t r)
    {
        m_bits[std::size_t(s)][r >> 6] |= std::uint64_t(1) << (r & 63);
        m_sizes |= 1u << s;
    }

    int m_m;
    PositionSets m_positions;
    unsigned m_sizes = 0;
    std::array<std::vector<std::uint64_t>, 7> m_bits;
};

// Bets examined between two merges of the workers' pre-tests.
constexpr qint64 BlockSize = 1 << 18;

} // namespace

qint64 shrinkExaminedIndex(qint64 n, qint64 step)
{
    const qint64 mid = n / 2;
    if (step == 0)
        return mid;
    return step == mid ? 0 : step;
}

std::vector<std::uint8_t> shrinkKeepFlags(const Bet* bets, qint64 n, int M, int threads)
{
    Q_ASSERT(M >= 1 && M <= 6);
    std::vector<std::uint8_t> keep(std::size_t(n), 0);
    if (n == 0)
        return keep;
    CoverIndex index(M);
    auto examine = [&](qint64 step) {
        const qint64 i = shrinkExaminedIndex(n, step);
        if (!index.covers(bets[i])) {
            keep[std::size_t(i)] = 1;
            index.insert(bets[i]);
        }
    };

    if (threads <= 0)
        threads = QThread::idealThreadCount();
    threads = std::max(1, std::min(threads, 16));
    if (threads == 1 || n < 2 * BlockSize) {
        for (qint64 step = 0; step < n; ++step)
            examine(step);
        return keep;
    }

    // Workers pre-test a block against the bets kept before it; a bet covered then is covered in the
    // one-by-one pass too, since kept bets are never taken back. The rest is examined one by one.
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(BlockSize));
    qint64 blockStart = 0;
    bool done = false;
    auto nextBlock = [&]() noexcept {
        const qint64 end = std::min(n, blockStart + BlockSize);
        for (qint64 step = blockStart; step < end; ++step) {
            if (!covered[std::size_t(step - blockStart)])
                examine(step);
        }
        blockStart = end;
        done = blockStart >= n;
    };
    examine(0);
    blockStart = 1;
    std::barrier start(threads);
    std::barrier finish(threads, nextBlock);
    auto work = [&](int w) {
        for (;;) {
            start.arrive_and_wait();
            if (done)
                return;
            const qint64 end = std::min(n, blockStart + BlockSize);
            const qint64 share = (end - blockStart + threads - 1) / threads;
            const qint64 first = blockStart + w * share;
            for (qint64 step = first; step < std::min(end, first + share); ++step)
                covered[std::size_t(step - blockStart)] = index.covers(bets[shrinkExaminedIndex(n, step)]);
            finish.arrive_and_wait();
        }
    };
    std::vector<std::thread> workers;
    for (int w = 1; w < threads; ++w)
        workers.emplace_back(work, w);
    work(0);
    for (auto& worker : workers)
        worker.join();
    return keep;
}

std::vector<Bet> keptBets(const Bet* bets, qint64 n, const std::vector<std::uint8_t>& keep)
{
    std::vector<Bet> kept;
    kept.reserve(std::size_t(std::count(keep.begin(), keep.end(), std::uint8_t(1))));
    for (qint64 step = 0; step < n; ++step) {
        const qint64 i = shrinkExaminedIndex(n, step);
        if (keep[std::size_t(i)])
            kept.push_back(bets[i]);
    }
    return kept;
}

std::vector<Bet> droppedBets(const Bet* bets, qint64 n, const std::vector<std::uint8_t>& keep)
{
    std::vector<Bet> dropped;
    dropped.reserve(std::size_t(std::count(keep.begin(), keep.end(), std::uint8_t(0))));
    for (qint64 i = 0; i < n; ++i) {
        if (!keep[std::size_t(i)])
            dropped.push_back(bets[i]);
    }
    return dropped;
}

ListShrink shrinkBetList(const BetList& betList, int M, int threads)
{
    ListShrink shrink;
    shrink.M = M;
    shrink.countBefore = betList.count();
    const std::vector<std::uint8_t> keep = shrinkKeepFlags(betList.begin(), shrink.countBefore, M, threads);
    shrink.betList = BetList(keptBets(betList.begin(), shrink.countBefore, keep));
    shrink.RemovedBets = BetList(droppedBets(betList.begin(), shrink.countBefore, keep));
    return shrink;
}

ShrinkCommandCheck shrinkCommandCheck(qint64 betCount)
{
    if (betCount == 0)
        return ShrinkCommandCheck::Empty;
    return betCount > ShrinkQuestionLimit ? ShrinkCommandCheck::Ask : ShrinkCommandCheck::Run;
}

ListControlStates emptyShrinkControlStates()
{
    ListControlStates states;
    states.Btn_Shrin = false;
    return states;
}

BetNotice shrinkLargeListQuestion()
{
    return {CastTexts::CaptionWarning,
            CastTexts::ShrinkLargeList,
            DialogService::Icon::Warning,
            DialogService::Yes | DialogService::No,
            {}};
}

QString shrinkRunningText(int M)
{
    return M == ShrinkKeepsFour ? QStringLiteral("中6保4缩水中...") : QStringLiteral("中6保5缩水中...");
}
