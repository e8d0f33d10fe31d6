// Searches the shipped matrix formulas offline; never run by the build.
//
//   formulasearch <选择> <选中> <保中> <moves> <step-moves> <seed> <out-file>
//
// A formula for v picked reds is a list of six-position lines such that every k-subset of the v positions
// (the winning reds among the picks) meets some line in at least t positions. The search starts from a
// randomised greedy cover, then repeatedly drops the line whose loss uncovers fewest k-subsets and anneals
// (number of uncovered k-subsets as the cost) until the shorter list covers again. It stops when the move
// budget is spent or one shortening step finds no cover within step-moves. Everything is driven by the seed and a move
// count, never by the clock, so a run reproduces: the design written after m moves is the same for every budget of at
// least m.
//
// The best cover so far is rewritten to <out-file> (through a temporary file) each time it shrinks, so a
// run stopped early still leaves its best design.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Mask = std::uint32_t;

struct Random
{
    std::uint64_t state;
    explicit Random(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {}
    std::uint64_t next()
    {
        // splitmix64: small, fast and the same on every platform.
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>((next() >> 33) % static_cast<std::uint64_t>(n)); }
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
};

int nthBit(Mask m, int n)
{
    for (int i = 0; i < n; ++i)
        m &= m - 1;
    return std::countr_zero(m);
}

class Search
{
public:
    Search(int v, int k, int t, std::uint64_t seed) : m_v(v), m_k(k), m_t(t), m_rng(seed)
    {
        m_rank.assign(std::size_t(1) << v, -1);
        for (Mask s = (Mask(1) << k) - 1; s < (Mask(1) << v);) {
            m_rank[s] = static_cast<int>(m_sets.size());
            m_sets.push_back(s);
            const Mask c = s & (~s + 1);
            const Mask r = s + c;
            s = (((r ^ s) >> 2) / c) | r;
        }
        m_count.assign(m_sets.size(), 0);
        m_where.assign(m_sets.size(), -1);
        for (int i = 0; i < static_cast<int>(m_sets.size()); ++i)
            markUncovered(i);
        for (Mask a = 0; a < 32; ++a)
            if (std::popcount(a) == t - 1)
                m_innerPatterns.push_back(a);
    }

    std::size_t setCount() const { return m_sets.size(); }
    std::size_t uncovered() const { return m_uncovered.size(); }
    const std::vector<Mask>& lines() const { return m_lines; }

    void greedy()
    {
        while (!m_uncovered.empty()) {
            const Mask s = m_sets[m_uncovered[m_rng.below(static_cast<int>(m_uncovered.size()))]];
            Mask best = 0;
            long bestGain = -1;
            for (int tryNo = 0; tryNo < 64; ++tryNo) {
                const Mask line = randomLineMeeting(s);
                const long gain = countNew(line);
                if (gain > bestGain) {
                    bestGain = gain;
                    best = line;
                }
            }
            addLine(best);
        }
    }

    // Drops the line whose removal uncovers fewest k-subsets.
    void dropWeakestLine()
    {
        int weakest = 0;
        long fewest = -1;
        for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
            long only = 0;
            forEachCovered(m_lines[i], [&](int set) { only += m_count[set] == 1; });
            if (fewest < 0 || only < fewest) {
                fewest = only;
                weakest = i;
            }
        }
        const Mask line = m_lines[weakest];
        m_lines[weakest] = m_lines.back();
        m_lines.pop_back();
        removeLine(line);
    }

    // Anneals until the lines cover again or the budget is spent; returns the moves used.
    long long anneal(long long budget, double t0, double cooling, long long movesPerStep, double tMin)
    {
        double temperature = t0;
        long long used = 0;
        long long sinceCool = 0;
        std::vector<int> near;
        while (!m_uncovered.empty() && used < budget) {
            ++used;
            const Mask s = m_sets[m_uncovered[m_rng.below(static_cast<int>(m_uncovered.size()))]];
            near.clear();
            for (int i = 0; i < static_cast<int>(m_lines.size()); ++i)
                if (std::popcount(m_lines[i] & s) == m_t - 1)
                    near.push_back(i);
            const int which = near.empty() ? m_rng.below(static_cast<int>(m_lines.size()))
                                           : near[m_rng.below(static_cast<int>(near.size()))];
            const Mask line = m_lines[which];
            const Mask outs = line & ~s;
            const Mask ins = s & ~line;
            if (outs == 0 || ins == 0)
                continue;
            const int x = nthBit(outs, m_rng.below(std::popcount(outs)));
            const int y = nthBit(ins, m_rng.below(std::popcount(ins)));
            const long delta = moveDelta(line, x, y);
            if (delta <= 0 || m_rng.unit() < std::exp(-static_cast<double>(delta) / temperature)) {
                applyMove(line, x, y);
                m_lines[which] = (line & ~(Mask(1) << x)) | (Mask(1) << y);
            }
            if (++sinceCool >= movesPerStep) {
                sinceCool = 0;
                temperature *= cooling;
                if (temperature < tMin)
                    temperature = t0;
            }
        }
        return used;
    }

private:
    void markUncovered(int set)
    {
        m_where[set] = static_cast<int>(m_uncovered.size());
        m_uncovered.push_back(set);
    }
    void markCovered(int set)
    {
        const int at = m_where[set];
        const int last = m_uncovered.back();
        m_uncovered[at] = last;
        m_where[last] = at;
        m_uncovered.pop_back();
        m_where[set] = -1;
    }
    void increment(int set)
    {
        if (m_count[set]++ == 0)
            markCovered(set);
    }
    void decrement(int set)
    {
        if (--m_count[set] == 0)
            markUncovered(set);
    }

    Mask randomLineMeeting(Mask s)
    {
        Mask line = 0;
        int inside = 0;
        // At least t reds of the subset, the rest anywhere.
        while (inside < m_t) {
            const int p = nthBit(s & ~line, m_rng.below(std::popcount(s & ~line)));
            line |= Mask(1) << p;
            ++inside;
        }
        while (std::popcount(line) < 6) {
            const int p = m_rng.below(m_v);
            line |= Mask(1) << p;
        }
        return line;
    }

    // Calls f for each k-subset meeting line in at least t positions.
    template <typename F> void forEachCovered(Mask line, F f) const
    {
        const Mask all = (Mask(1) << m_v) - 1;
        const Mask rest = all & ~line;
        for (Mask a = line;; a = (a - 1) & line) {
            const int j = std::popcount(a);
            if (j >= m_t && j <= m_k) {
                const int r = m_k - j;
                if (r == 0) {
                    f(m_rank[a]);
                } else {
                    for (Mask b1 = rest; b1; b1 &= b1 - 1) {
                        const Mask p1 = b1 & (~b1 + 1);
                        if (r == 1) {
                            f(m_rank[a | p1]);
                            continue;
                        }
                        for (Mask b2 = b1 & (b1 - 1); b2; b2 &= b2 - 1)
                            f(m_rank[a | p1 | (b2 & (~b2 + 1))]);
                    }
                }
            }
            if (a == 0)
                break;
        }
    }

    long countNew(Mask line) const
    {
        long gain = 0;
        forEachCovered(line, [&](int set) { gain += m_count[set] == 0; });
        return gain;
    }

    void addLine(Mask line)
    {
        m_lines.push_back(line);
        forEachCovered(line, [&](int set) { increment(set); });
    }
    void removeLine(Mask line)
    {
        forEachCovered(line, [&](int set) { decrement(set); });
    }

    // Moving position x of the line to y loses exactly the k-subsets x + a + c and gains y + a + c, where a
    // is a (t-1)-subset of the line without x and c a (k-t)-subset of the positions outside the line but y.
    template <typename F> void forEachExchanged(Mask line, int x, int y, F f) const
    {
        const Mask bx = Mask(1) << x;
        const Mask by = Mask(1) << y;
        const Mask keep = line & ~bx;
        const Mask rest = ((Mask(1) << m_v) - 1) & ~line & ~by;
        const int r = m_k - m_t;
        for (const Mask pattern : m_innerPatterns) {
            Mask a = 0;
            Mask from = keep;
            for (int i = 0; i < 5; ++i) {
                const Mask low = from & (~from + 1);
                if (pattern & (Mask(1) << i))
                    a |= low;
                from &= from - 1;
            }
            if (r == 0) {
                f(a | bx, a | by);
                continue;
            }
            for (Mask b1 = rest; b1; b1 &= b1 - 1) {
                const Mask p1 = b1 & (~b1 + 1);
                if (r == 1) {
                    f(a | p1 | bx, a | p1 | by);
                    continue;
                }
                for (Mask b2 = b1 & (b1 - 1); b2; b2 &= b2 - 1) {
                    const Mask c = p1 | (b2 & (~b2 + 1));
                    f(a | c | bx, a | c | by);
                }
            }
        }
    }

    long moveDelta(Mask line, int x, int y) const
    {
        long delta = 0;
        forEachExchanged(line, x, y, [&](Mask lost, Mask gained) {
            delta += m_count[m_rank[lost]] == 1;
            delta -= m_count[m_rank[gained]] == 0;
        });
        return delta;
    }

    void applyMove(Mask line, int x, int y)
    {
        forEachExchanged(line, x, y, [&](Mask lost, Mask gained) {
            decrement(m_rank[lost]);
            increment(m_rank[gained]);
        });
    }

    int m_v, m_k, m_t;
    Random m_rng;
    std::vector<int> m_rank;
    std::vector<Mask> m_sets;
    std::vector<std::uint16_t> m_count;
    std::vector<int> m_where;
    std::vector<int> m_uncovered;
    std::vector<Mask> m_innerPatterns;
    std::vector<Mask> m_lines;
};

bool writeDesign(const std::string& path, int v, int k, int t, std::uint64_t seed, long long moves,
                 std::vector<Mask> lines)
{
    std::sort(lines.begin(), lines.end(), [](Mask a, Mask b) {
        // Lines in lexicographic order of their ascending positions.
        for (; a != b; a &= a - 1, b &= b - 1) {
            const int pa = std::countr_zero(a), pb = std::countr_zero(b);
            if (pa != pb)
                return pa < pb;
        }
        return false;
    });
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return false;
    std::fprintf(file, "cell %d %d %d %zu seed %llu moves %lld\n", v, k, t, lines.size(),
                 static_cast<unsigned long long>(seed), moves);
    for (const Mask line : lines) {
        const char* separator = "";
        for (Mask m = line; m; m &= m - 1) {
            std::fprintf(file, "%s%d", separator, std::countr_zero(m) + 1);
            separator = " ";
        }
        std::fputc('\n', file);
    }
    const bool ok = std::fclose(file) == 0;
    return ok && std::rename(temporary.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr, "usage: formulasearch <v> <k> <t> <moves> <step-moves> <seed> <out-file>\n");
        return 2;
    }
    const int v = std::atoi(argv[1]);
    const int k = std::atoi(argv[2]);
    const int t = std::atoi(argv[3]);
    const long long budget = std::atoll(argv[4]);
    const long long stepBudget = std::atoll(argv[5]);
    const std::uint64_t seed = std::strtoull(argv[6], nullptr, 10);
    const std::string out = argv[7];
    if (v < 7 || v > 22 || k < 4 || k > 6 || t < 4 || t > k) {
        std::fprintf(stderr, "formulasearch: want 7 <= v <= 22, 4 <= t <= k <= 6\n");
        return 2;
    }

    Search search(v, k, t, seed ^ (std::uint64_t(v) << 40) ^ (std::uint64_t(k) << 32) ^ (std::uint64_t(t) << 24));
    search.greedy();
    long long used = 0;
    std::size_t best = search.lines().size();
    if (!writeDesign(out, v, k, t, seed, used, search.lines())) {
        std::fprintf(stderr, "formulasearch: cannot write %s\n", out.c_str());
        return 1;
    }
    std::fprintf(stderr, "%d %d %d: greedy %zu\n", v, k, t, best);
    while (used < budget && search.lines().size() > 1) {
        search.dropWeakestLine();
        const long long movesPerStep = std::max<long long>(1000, static_cast<long long>(search.setCount() / 4));
        used += search.anneal(std::min(budget - used, stepBudget), 0.5, 0.97, movesPerStep, 0.02);
        if (search.uncovered() != 0)
            break;
        best = search.lines().size();
        if (!writeDesign(out, v, k, t, seed, used, search.lines())) {
            std::fprintf(stderr, "formulasearch: cannot write %s\n", out.c_str());
            return 1;
        }
        std::fprintf(stderr, "%d %d %d: %zu after %lld moves\n", v, k, t, best, used);
    }
    std::printf("%d %d %d %zu %lld\n", v, k, t, best, used);
    return 0;
}
