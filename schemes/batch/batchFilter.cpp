#include "schemes/batch/batchFilter.h"

#include "core/numberList.h"
#include "platform/Rounding.h"
#include "platform/largeBlocks.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <limits>
#include <system_error>
#include <thread>

QString batchFilterSaveName(const QString& chosen)
{
    return chosen.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".txt");
}

BatchCheck compileBatchCondition(const BatchCondition& condition)
{
    BatchCheck check;
    for (int n : ParseNumberList(condition.numbers, 1, 33).Items)
        check.group |= std::uint64_t(1) << n;
    for (int c : ParseNumberList(condition.counts, 0, 6).Items)
        check.counts |= std::uint8_t(1u << c);
    return check;
}

int batchGroupCount(const Bet& bet, std::uint64_t group)
{
    int n = 0;
    for (std::uint8_t red : bet.reds)
        n += int((group >> (red & 63)) & 1);
    return n;
}

bool batchBetReadable(const Bet& bet)
{
    for (std::uint8_t red : bet.reds) {
        if (red < 1 || red > 33)
            return false;
    }
    return bet.blue >= 1 && bet.blue <= 16;
}

std::uint16_t batchMarkCap(int hi)
{
    // Counted in 64 bits: a typed 2147483647 is a bound past every count of failures, not one that wraps.
    constexpr qint64 largest = std::numeric_limits<std::uint16_t>::max();
    return std::uint16_t(std::clamp(qint64(hi) + 1, qint64(1), largest));
}

BatchChecks::BatchChecks(const std::vector<BatchCondition>& conditions)
{
    m_checks.reserve(conditions.size());
    for (const BatchCondition& c : conditions)
        m_checks.push_back(compileBatchCondition(c));
}

namespace {

// The bet's reds as bits, and whether they are six different ones: then a group count is one popcount.
struct RedBits
{
    std::uint64_t bits = 0;
    bool distinct = false;
};

RedBits redBits(const Bet& bet)
{
    RedBits r;
    for (std::uint8_t red : bet.reds)
        r.bits |= std::uint64_t(1) << red;
    r.distinct = std::popcount(r.bits) == 6;
    return r;
}

inline int groupCount(const Bet& bet, const RedBits& r, std::uint64_t group)
{
    return r.distinct ? std::popcount(r.bits & group) : batchGroupCount(bet, group);
}

inline bool fails(const Bet& bet, const RedBits& r, const BatchCheck& c)
{
    return !((c.counts >> groupCount(bet, r, c.group)) & 1);
}

} // namespace

bool BatchChecks::FilterBetStrict(const Bet& bet) const
{
    const RedBits r = redBits(bet);
    return std::any_of(m_checks.begin(), m_checks.end(), [&](const BatchCheck& c) { return fails(bet, r, c); });
}

int BatchChecks::FilterBetTolerant(const Bet& bet, int cap) const
{
    const RedBits r = redBits(bet);
    int failed = 0;
    for (const BatchCheck& c : m_checks) {
        failed += fails(bet, r, c);
        if (failed >= cap)
            return cap;
    }
    return failed;
}

std::int64_t BatchChecks::markRange(const Bet* bets, std::uint16_t* marks, std::int64_t first, std::int64_t last,
                                    const BatchMarking& marking, const std::atomic<bool>* stop) const
{
    for (std::int64_t i = first; i < last; ++i) {
        if (stop && stop->load(std::memory_order_relaxed))
            return i;
        const Bet& bet = bets[i];
        if (!batchBetReadable(bet)) {
            marks[i] = 1;
        } else if (marking.tolerant) {
            marks[i] = std::uint16_t(std::min(int(marks[i]) + FilterBetTolerant(bet, marking.cap), int(marking.cap)));
        } else if (FilterBetStrict(bet)) {
            marks[i] = 1;
        }
    }
    return last;
}

std::vector<std::uint16_t> batchStartMarks(std::int64_t m, const BatchMarking& marking)
{
    const std::size_t n = std::size_t(std::max<std::int64_t>(m, 0));
    std::vector<std::uint16_t> marks;
    reserveLarge(marks, n);
    marks.resize(n, marking.startMark());
    return marks;
}

namespace {

// Runs work(i) for i in [0, n): 1..n-1 on threads of their own, 0 on the caller, which also runs those whose
// thread could not be started; returns once all have ended.
template <typename Work>
void runEach(int n, const Work& work)
{
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(std::max(n - 1, 0)));
    int started = 1;
    try {
        for (; started < n; ++started)
            threads.emplace_back([&work, i = started] { work(i); });
    } catch (const std::system_error&) {
    }
    for (int i = started; i < n; ++i)
        work(i);
    if (n > 0)
        work(0);
    for (std::thread& t : threads)
        t.join();
}

} // namespace

BatchSplit splitByMarks(const Bet* bets, std::vector<std::uint16_t>& marks, const BatchMarking& marking, int lo,
                        int hi, int workers)
{
    const std::size_t m = marks.size();
    // With workers, the list is cut into stages: while this thread copies one stage, the other workers map the
    // lists' parts of the stages just ahead, so the kernel's clearing of fresh pages, which in some virtual
    // machines costs far more than the copy, is shared out over the cores. The copy never waits for them: a
    // part not mapped in time is mapped by its first write, as on one thread. They keep at most `ahead` stages
    // ahead, so with the marks given back as read the peak stays as it was.
    constexpr std::size_t MinStaged = std::size_t(1) << 20;
    constexpr int Stages = 32;
    const int helpers = m >= MinStaged ? std::max(workers, 1) - 1 : 0;
    const int stages = helpers > 0 ? Stages : 1;
    const int ahead = helpers + 1;
    std::vector<std::size_t> bound(std::size_t(stages) + 1);
    std::vector<std::size_t> keptBefore(std::size_t(stages) + 1, 0);
    for (int s = 0; s <= stages; ++s)
        bound[std::size_t(s)] = s == stages ? m : m / std::size_t(stages) * std::size_t(s);
    runEach(helpers + 1, [&](int part) {
        for (int s = part; s < stages; s += helpers + 1) {
            std::size_t n = 0;
            for (std::size_t i = bound[std::size_t(s)]; i < bound[std::size_t(s) + 1]; ++i)
                n += marking.stays(marks[i], lo, hi);
            keptBefore[std::size_t(s) + 1] = n;
        }
    });
    for (int s = 0; s < stages; ++s)
        keptBefore[std::size_t(s) + 1] += keptBefore[std::size_t(s)];
    const std::size_t keptCount = keptBefore.back();
    // Both lists are fresh blocks of up to a hundred megabytes and more: sized exactly and advised before their
    // first write, and written once (no zero fill first).
    BatchSplit split;
    reserveLarge(split.kept, keptCount);
    reserveLarge(split.removed, m - keptCount);
    // Maps stage s's parts of both lists. The storage is taken here: the helpers never touch the lists
    // themselves while this thread appends to them.
    Bet* const keptStorage = split.kept.data();
    Bet* const removedStorage = split.removed.data();
    const auto populateStage = [&](int s) {
        const std::size_t k0 = keptBefore[std::size_t(s)];
        const std::size_t k1 = keptBefore[std::size_t(s) + 1];
        const std::size_t r0 = bound[std::size_t(s)] - k0;
        const std::size_t r1 = bound[std::size_t(s) + 1] - k1;
        populatePages(keptStorage + k0, (k1 - k0) * sizeof(Bet));
        populatePages(removedStorage + r0, (r1 - r0) * sizeof(Bet));
    };

    // Each block of bets goes to two small buffers first, every bet to both with only its own buffer's end
    // moving on, so the pass has no branch to mispredict; the buffers' bets are then appended to the lists.
    constexpr std::size_t Block = 2048;
    std::array<Bet, Block + 1> keptBlock;
    std::array<Bet, Block + 1> removedBlock;
    // The marks already read are given back as the pass goes, so they and both lists are never all held at once.
    constexpr std::size_t ReleaseEvery = std::size_t(1) << 20;
    std::size_t released = 0;
    const auto copyStage = [&](int s) {
        for (std::size_t first = bound[std::size_t(s)]; first < bound[std::size_t(s) + 1]; first += Block) {
            const std::size_t last = std::min(bound[std::size_t(s) + 1], first + Block);
            Bet* kept = keptBlock.data();
            Bet* removed = removedBlock.data();
            for (std::size_t i = first; i < last; ++i) {
                const bool stays = marking.stays(marks[i], lo, hi);
                *kept = bets[i];
                *removed = bets[i];
                kept += stays;
                removed += !stays;
            }
            split.kept.insert(split.kept.end(), keptBlock.data(), kept);
            split.removed.insert(split.removed.end(), removedBlock.data(), removed);
            if (last - released >= ReleaseEvery) {
                releasePages(marks.data() + released, (last - released) * sizeof(std::uint16_t));
                released = last;
            }
        }
    };

    std::atomic<int> copying{0}; // the stage this thread copies; `stages` once it is done
    std::atomic<int> nextStage{0};
    std::vector<std::thread> mappers;
    mappers.reserve(std::size_t(helpers));
    const auto mapAhead = [&] {
        for (int s = nextStage.fetch_add(1); s < stages; s = nextStage.fetch_add(1)) {
            int at = copying.load();
            while (s > at + ahead) {
                copying.wait(at);
                at = copying.load();
            }
            if (s > at) // else the copy got there first
                populateStage(s);
        }
    };
    try {
        for (int h = 0; h < helpers; ++h)
            mappers.emplace_back(mapAhead);
    } catch (const std::system_error&) {
        // fewer helpers: the copy maps what they do not
    }
    for (int s = 0; s < stages; ++s) {
        copying.store(s);
        copying.notify_all();
        copyStage(s);
    }
    copying.store(stages);
    copying.notify_all();
    for (std::thread& t : mappers)
        t.join();
    std::vector<std::uint16_t>().swap(marks);
    return split;
}

QString batchHitRateText(qint64 hits, qint64 misses)
{
    if (hits + misses == 0)
        return QStringLiteral("?");
    return formatFixed(double(hits) * 100.0 / double(hits + misses), 2) + u'%';
}

std::vector<BatchHits> batchConditionHits(const std::vector<BatchCondition>& conditions, const std::vector<Bet>& draws)
{
    std::vector<BatchHits> result;
    result.reserve(conditions.size());
    for (const BatchCondition& condition : conditions) {
        const BatchCheck c = compileBatchCondition(condition);
        BatchHits h;
        for (const Bet& draw : draws) {
            if ((c.counts >> batchGroupCount(draw, c.group)) & 1)
                ++h.hits;
            else
                ++h.misses;
        }
        result.push_back(h);
    }
    return result;
}

BatchHits batchCheckCount(const std::vector<std::uint16_t>& marks, bool tolerant, int lo, int hi)
{
    BatchHits h;
    for (std::uint16_t mark : marks) {
        const bool hit = tolerant ? mark >= lo && mark <= hi : mark == 0;
        h.hits += hit;
        h.misses += !hit;
    }
    return h;
}
