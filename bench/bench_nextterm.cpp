// The reports over the real history, each against a hand-written reference doing the same work plainly, timed in
// the same iteration (vs_plain):
// - the linkage report of the search that lists every draw, against a loop that reads the next draws' numbers
//   from the same rows, tallies the numbers, last digits and the five patterns in plain arrays and writes them
//   as HTML tables; goal: <= 2 x the plain report;
// - the next-term report over all draws for the latest draw's seven numbers, against one loop over the same
//   range tallying the followers of the seven numbers, a sort by count and a text with the same entries; goals:
//   <= 2 ms and <= 1.5 x the plain report.
// Each reports min, median and max of its repetitions.
#include "analysis/linkage/linkageReport.h"
#include "analysis/linkage/linkageSearch.h"
#include "bench/realHistory.h"
#include "bench/spread.h"
#include "stats/nextTerm/nextTermCounts.h"
#include "stats/nextTerm/nextTermReport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <numeric>

namespace {

struct AllSearch
{
    Linkage::Query query;
    std::vector<QStringList> rows;
};

const AllSearch& allSearch()
{
    static const AllSearch s = [] {
        AllSearch a;
        a.rows = Linkage::Rows(realHistory(), Linkage::Search(realHistory(), a.query, {}).matches);
        return a;
    }();
    return s;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The plain report, then the program's, in every iteration; the program's time is the iteration's.
template <typename Plain, typename Program> void timeAgainstPlain(benchmark::State& state, Plain plain, Program program)
{
    double report = 0;
    double reference = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(plain());
        reference += secondsSince(start);
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(program());
        const double seconds = secondsSince(start);
        report += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["plain_us"] = reference * 1e6 / double(state.iterations());
    state.counters["vs_plain"] = report / reference;
}

void appendRow(QString& html, const QString& caption, const int* counts, int size)
{
    html += QStringLiteral("<tr><th>") + caption + QStringLiteral("</th>");
    for (int i = 0; i < size; ++i)
        html += QStringLiteral("<td>") + QString::number(counts[i]) + QStringLiteral("</td>");
    html += QStringLiteral("</tr>\r\n");
}

// The next draws of the rows (cells 9 … 14 its reds, 15 its blue, empty for the latest draw) tallied and written.
QString plainLinkageReport(const std::vector<QStringList>& rows)
{
    std::array<int, 34> reds{};
    std::array<int, 17> blues{};
    std::array<int, 7> oddCounts{}, bigCounts{}, primeCounts{};
    std::array<int, 7 * 7 * 7> zonePatterns{}, remainderPatterns{};
    int listed = 0;
    for (const QStringList& cells : rows) {
        if (cells.size() < 16 || cells.at(15).isEmpty())
            continue;
        ++listed;
        int odd = 0, big = 0, prime = 0;
        std::array<int, 3> zone{}, remainder{};
        for (int c = 9; c <= 14; ++c) {
            const int n = cells.at(c).toInt();
            if (n < 1 || n > 33)
                continue;
            ++reds[std::size_t(n)];
            odd += n % 2;
            big += n > 16;
            prime += n == 2 || n == 3 || n == 5 || n == 7 || n == 11 || n == 13 || n == 17 || n == 19 || n == 23 ||
                     n == 29 || n == 31;
            ++zone[n <= 11 ? 0 : n <= 22 ? 1 : 2];
            ++remainder[std::size_t(n % 3)];
        }
        ++oddCounts[std::size_t(odd)];
        ++bigCounts[std::size_t(big)];
        ++primeCounts[std::size_t(prime)];
        ++zonePatterns[std::size_t(zone[0] * 49 + zone[1] * 7 + zone[2])];
        ++remainderPatterns[std::size_t(remainder[0] * 49 + remainder[1] * 7 + remainder[2])];
        const int b = cells.at(15).toInt();
        if (b >= 1 && b <= 16)
            ++blues[std::size_t(b)];
    }
    std::array<int, 10> tails{};
    for (int n = 1; n <= 33; ++n)
        tails[std::size_t(n % 10)] += reds[std::size_t(n)];

    QString html = QStringLiteral("<html><body><p>") + QString::number(listed) + QStringLiteral("</p><table>\r\n");
    appendRow(html, QStringLiteral("红球"), reds.data() + 1, 33);
    appendRow(html, QStringLiteral("尾数"), tails.data(), 10);
    appendRow(html, QStringLiteral("蓝球"), blues.data() + 1, 16);
    appendRow(html, QStringLiteral("奇偶"), oddCounts.data(), 7);
    appendRow(html, QStringLiteral("大小"), bigCounts.data(), 7);
    appendRow(html, QStringLiteral("质合"), primeCounts.data(), 7);
    for (const auto* patterns : {&zonePatterns, &remainderPatterns}) {
        for (int i = 0; i < int(patterns->size()); ++i) {
            if ((*patterns)[std::size_t(i)] > 0)
                appendRow(html, QString::number(i / 49) + u':' + QString::number(i / 7 % 7) + u':' +
                                    QString::number(i % 7),
                          patterns->data() + i, 1);
        }
    }
    html += QStringLiteral("</table></body></html>");
    return html;
}

void BM_LinkageReportAll(benchmark::State& state)
{
    const AllSearch& s = allSearch();
    if (s.rows.size() != realHistory().DrawHistory.size())
        state.SkipWithError("the search did not list every draw");
    timeAgainstPlain(state, [&] { return plainLinkageReport(s.rows); }, [&] { return LinkageReport::html(s.query, s.rows); });
}
BENCHMARK(BM_LinkageReportAll)->Apply([](benchmark::internal::Benchmark* b) {
    withSpread(b->Unit(benchmark::kMicrosecond)->UseManualTime());
});

std::array<int, 7> latestNumbers()
{
    const DrawRecord& d = realHistory().DrawHistory.back();
    return {d[1], d[2], d[3], d[4], d[5], d[6], d[7]};
}

// Followers of the six reds and the blue over the draws lo … hi-1, summed, ranked and written.
QString plainNextTermReport(const std::vector<DrawRecord>& draws, const std::array<int, 7>& numbers, int lo, int hi)
{
    std::array<int, 7> occurrences{};
    std::array<int, 34> reds{};
    std::array<int, 17> blues{};
    for (int k = lo; k < hi; ++k) {
        const DrawRecord& draw = draws[std::size_t(k)];
        const DrawRecord& next = draws[std::size_t(k) + 1];
        int times = 0;
        for (int p = 0; p < 7; ++p) {
            const bool holds = p == 6 ? draw[7] == numbers[6]
                                      : std::find(draw.begin() + 1, draw.begin() + 7, numbers[std::size_t(p)]) !=
                                            draw.begin() + 7;
            occurrences[std::size_t(p)] += holds;
            times += holds;
        }
        if (times == 0)
            continue;
        for (int p = 1; p <= 6; ++p)
            reds[std::size_t(next[std::size_t(p)])] += times;
        blues[std::size_t(next[7])] += times;
    }
    const int total = std::accumulate(occurrences.begin(), occurrences.end(), 0);
    std::array<int, 10> tails{};
    for (int n = 1; n <= 33; ++n)
        tails[std::size_t(n % 10)] += reds[std::size_t(n)];
    std::array<int, 33> redOrder;
    std::array<int, 16> blueOrder;
    std::iota(redOrder.begin(), redOrder.end(), 1);
    std::iota(blueOrder.begin(), blueOrder.end(), 1);
    std::stable_sort(redOrder.begin(), redOrder.end(), [&](int a, int b) { return reds[std::size_t(a)] > reds[std::size_t(b)]; });
    std::stable_sort(blueOrder.begin(), blueOrder.end(), [&](int a, int b) { return blues[std::size_t(a)] > blues[std::size_t(b)]; });

    QString text;
    for (int p = 0; p < 7; ++p)
        text += u'[' + QString::number(numbers[std::size_t(p)]) + u']' + QString::number(occurrences[std::size_t(p)]) + u' ';
    text += QStringLiteral("\r\n");
    const auto entry = [&text](QChar mark, int number, int count, int divisor) {
        text += mark + QString::number(number).rightJustified(2, u'0') + QStringLiteral("] 出现：") +
                QString::number(count) + QStringLiteral("\t占") +
                QString::number(divisor > 0 ? double(count) / divisor : 0.0, 'f', 3) + QStringLiteral("\t\t");
    };
    for (int n : redOrder)
        entry(u'○', n, reds[std::size_t(n)], total * 6);
    text += QStringLiteral("\r\n");
    for (int b : blueOrder)
        entry(u'●', b, blues[std::size_t(b)], total);
    text += QStringLiteral("\r\n");
    for (int d = 0; d <= 9; ++d)
        entry(u'◆', d, tails[std::size_t(d)], total * 6);
    return text;
}

void BM_NextTermReportAll(benchmark::State& state)
{
    const std::vector<DrawRecord>& draws = realHistory().DrawHistory;
    const int end = int(draws.size()) - 1;
    const int start = firstIndexAtOrAfter(draws, NextTermAllStartPeriod);
    timeAgainstPlain(state, [&] { return plainNextTermReport(draws, latestNumbers(), start, end); },
                     [&] { return nextTermReport(draws, latestNumbers(), end, start); });
}
BENCHMARK(BM_NextTermReportAll)->Apply([](benchmark::internal::Benchmark* b) {
    withSpread(b->Unit(benchmark::kMicrosecond)->UseManualTime());
});

} // namespace

BENCHMARK_MAIN();
