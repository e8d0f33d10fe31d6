// The filter over a full cast, C(33,6) × 16 = 17,721,088 bets, with the real history.
//
// Goals: marking with the short chain (ck_Sum 80–130, ck_Odd 2–4, ck_big 2–4, ck_AC 6–10, ck_OpenEnds 4–6,
// ck_area1–3 1–6, ck_LikePerTerm 0–2) within 0.6 s on 1 thread and 0.17 s on 8, against a hand-written loop
// over the packed bets measured in the same run; every condition but the expression on (defaults, sample
// lists and schemes), tolerant, within 2 s on 2 threads; ck_maxLike alone within 0.5 s on 2 threads; a whole
// run with every condition (collection to temp/Killed.txt) within 1.5 s on 2 threads (run the program under
// `taskset -c 0,1`; the run itself starts 10 workers) with at most 12 bytes a bet of extra peak memory; the
// expression pass with a trivial evaluator over 1,000,000 bets within 1 s. The short chain within the time of
// the hand-written loop on the same list, in cast order and with the blue outermost, on 1 and 8 threads
// (BM_ChainVsHandLoop, both timed in the same iteration).
#include "betting/filter/FilterChain.h"
#include "betting/filter/FilterRun.h"
#include "betting/filter/UndoHistory.h"
#include "core/DrawHistory.h"
#include "core/SchemeRecords.h"
#include "core/drawText.h"
#include "core/metrics.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include "bench/fullCast.h"
#include "bench/realHistory.h"
#include "bench/spread.h"
#include "tests/support/EmptyConditionSnapshots.h"
#include "tests/support/ErrorExpressionEvaluator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

using C = FilterCondition;
UserSchemes sampleSchemes()
{
    UserSchemes s;
    HLTFilter m;
    m.Name = QStringLiteral("7x5");
    m.RowCount = 5;
    m.ColCount = 7;
    for (int v = 1; v <= 33; ++v) {
        m.Row[std::size_t(v)] = (v - 1) / 7 + 1;
        m.Col[std::size_t(v)] = (v - 1) % 7 + 1;
    }
    s.MatrixSchemes.push_back(m);
    ComAreaFilter a;
    a.Name = QStringLiteral("three");
    a.aCount = 3;
    a.aNo = {QStringLiteral("1 2 3 4 5 6 7 8 9 10 11"), QStringLiteral("12 13 14 15 16 17 18 19 20 21 22"),
             QStringLiteral("23 24 25 26 27 28 29 30 31 32 33")};
    s.AreaSchemes.push_back(a);
    return s;
}

class MapReader : public ConditionReader
{
public:
    bool everySwitch = false;
    QSet<QString> ticked;
    QHash<QString, QString> texts;
    QHash<QString, int> indexes;
    bool checked(QStringView name) const override
    {
        const QString n = name.toString();
        if (n == u"ck_Filter_Expression" || n.startsWith(u"ck_filter_Expression_"))
            return false;
        return ticked.contains(n) ||
               (everySwitch && (n.startsWith(u"ck_", Qt::CaseInsensitive) || n.startsWith(u"RB_")));
    }
    QString text(QStringView name) const override { return texts.value(name.toString()); }
    int index(QStringView name) const override { return indexes.value(name.toString(), 0); }
    QStringList items(QStringView) const override { return {}; }
};

// Every condition but the expression: defaults in every bound editor, sample lists and selectors.
MapReader everyCondition()
{
    MapReader r;
    r.everySwitch = true;
    const char* const texts[][2] = {
        {"CB_DivRsum", "5"},
        {"CB_DivRYLSum", "5"},
        {"CB_ComArea", "3"},
        {"CB_ComArea2", "2"},
        {"CB_minComArea", "1"},
        {"CB_MaxComArea", "3"},
        {"CB_SelfYL", "1"},
        {"CB_MinSelfYL", "0"},
        {"CB_MaxSelfYL", "2"},
        {"CB_Cfilter1N1", "0"},
        {"CB_CFilter1N2", "3"},
        {"CB_Cfilter1M", "5"},
        {"CB_Cdiv1", "3"},
        {"CB_CDivR1", "0"},
        {"CB_CDiv2", "4"},
        {"CB_CDivR2", "1"},
        {"CB_CDiv3", "5"},
        {"CB_CDivR3", "2"},
        {"ED_filter_Comends", "1 3 5 7"},
        {"CB_Filter_HLT_emptyH2", "0"},
        {"CB_Filter_HLT_emptyL2", "0"},
        {"CB_Filter_HLT1_Name", "7x5"},
        {"CB_Filter_HLT2_Name", "7x5"},
        {"CB_Filter_HLT3_Name", "7x5"},
        {"CB_Filter_ComArea1_Name", "three"},
        {"CB_Filter_ComArea1_Area", "1"},
        {"CB_Filter_ComArea2_Name", "three"},
        {"CB_Filter_ComArea2_Area", "2"},
        {"CB_Filter_ComArea3_Name", "three"},
        {"CB_Filter_ComArea3_Area", "3"},
        {"ED_Filter_betterComArea1", "1 5 9 13 17 21 25 29 33"},
        {"ED_Filter_betterComArea2", "20-120"},
        {"ED_Filter_betterComArea3", "0 1 2 3"},
        {"ED_HaveEnd1", ""},
        {"ED_HaveBall1", ""},
        {"ED_Filter_ComNos1", "0 1 2 3"},
        {"ED_Filter_ComNos2", "1 2 3"},
        {"ED_Filter_ComNos3", "0 1 2"},
        {"ED_Cfilter2", "1 2 3 4 5 6 7 8 9 10 11"},
        {"ED_Cfilter3", "3 6 9 12 15 18 21 24 27 30 33"},
        {"ED_Cfilter4", "2 4 8 16 32"},
        {"ed_List1", "1 2 3"},
        {"ed_list2", "31 32 33"},
        {"ED_Filter_Rmode", "60 51 42 33 24 15 6"},
        {"CB_Filter_Rmode", "2"},
        {"ED_Filter_Rmode2", "0 1"},
        {"CB_Filter_Rmode2", "3"},
        {"ED_filter_Amode", "111111 333333"},
        {"CB_filter_Amode", "3"},
        {"ED_ComMutex1_1", "1"},
        {"ED_ComMutex1_2", "2"},
        {"ED_ComMutex2_1", "10"},
        {"ED_ComMutex2_2", "20"},
        {"ED_ComMutex3_1", "30"},
        {"ED_ComMutex3_2", "31"},
        {"ed_filter_Canerror", "0"},
        {"ed_filter_Canerror2", "12"},
    };
    for (const auto& t : texts)
        r.texts.insert(QString::fromLatin1(t[0]), QString::fromLatin1(t[1]));
    QString gaps, positions;
    for (int g = 1; g <= 28; ++g)
        gaps += QString::number(g) + u' ';
    for (int k = 1; k <= 5; ++k)
        r.texts.insert(QStringLiteral("ed_filter_dis%1").arg(k), gaps);
    const char* const divisors[6][2] = {{"CB_R1F_div", "CB_R1F_divR"}, {"CB_R2F_Div", "CB_R2F_divR"},
                                        {"CB_R3F_Div", "CB_R3F_divR"}, {"cb_R4F_div", "cb_R4F_DivR"},
                                        {"cb_R5F_div", "cb_R5F_DivR"}, {"cb_R6F_div", "cb_R6F_DivR"}};
    const char* const lists[6] = {"ED_R1F_Comster", "ED_R2F_Comster", "ED_R3F_Comster",
                                  "ed_R4F_Comster", "ed_R5F_Comster", "ed_R6F_Comster"};
    for (int n = 0; n < 6; ++n) {
        r.texts.insert(QString::fromLatin1(divisors[n][0]), QStringLiteral("7"));
        r.texts.insert(QString::fromLatin1(divisors[n][1]), QStringLiteral("3"));
        QString list;
        for (int v = 1; v <= 33; v += 1 + (v % 3 == 0))
            list += QString::number(v) + u',';
        r.texts.insert(QString::fromLatin1(lists[n]), list);
    }
    r.indexes = {{QStringLiteral("CB_Filter_HLT1_H"), 2},       {QStringLiteral("CB_Filter_HLT2_L"), 3},
                 {QStringLiteral("CB_Filter_HLT3_H"), 4},       {QStringLiteral("CB_Filter_minHLT1"), 1},
                 {QStringLiteral("CB_Filter_MaxHLT1"), 3},      {QStringLiteral("CB_Filter_MaxHLT2"), 2},
                 {QStringLiteral("CB_Filter_maxHLT3"), 4},      {QStringLiteral("CB_filter_maxComEnds"), 3},
                 {QStringLiteral("CB_Filter_maxComArea1"), 4},  {QStringLiteral("CB_Filter_maxComArea2"), 4},
                 {QStringLiteral("CB_Filter_maxComArea3"), 4},  {QStringLiteral("CB_Comends"), 3},
                 {QStringLiteral("RadioG_R1F_prime"), -1},      {QStringLiteral("CB_Filter_ComArea2_Area"), 1},
                 {QStringLiteral("CB_Filter_ComArea3_Area"), 2}};
    return r;
}

CollectedConditions shortChain()
{
    MapReader r;
    r.ticked = {"ck_Sum",   "ck_Odd",   "ck_big",   "ck_AC",         "ck_OpenEnds",
                "ck_area1", "ck_area2", "ck_area3", "ck_LikePerTerm"};
    const char* const bounds[][2] = {{"ED_minSum", "80"},     {"ED_MaxSum", "130"},       {"ED_MinOdd", "2"},
                                     {"ED_MaxOdd", "4"},      {"ED_MinBig", "2"},         {"ED_MaxBig", "4"},
                                     {"ED_MinAC", "6"},       {"ED_MaxAC", "10"},         {"ed_MinOpenEnds", "4"},
                                     {"ed_maxOpenEnds", "6"}, {"ED_MinArea1", "1"},       {"ED_MaxArea1", "6"},
                                     {"ED_MinArea2", "1"},    {"ED_MaxArea2", "6"},       {"ED_MinArea3", "1"},
                                     {"ED_MaxArea3", "6"},    {"ED_MinLikePerTerm", "0"}, {"ED_MaxLikePerTerm", "2"}};
    for (const auto& b : bounds)
        r.texts.insert(QString::fromLatin1(b[0]), QString::fromLatin1(b[1]));
    return CollectFilterConditions(r, realHistory(), UserSchemes());
}

// The same bets with the blue as the outer loop: no bet shares its reds with the bet before it.
const BetList& blueMajorCast()
{
    static const BetList list = [] {
        const BetList& cast = fullCast();
        std::vector<Bet> bets;
        bets.reserve(std::size_t(FullCast));
        for (int blue = 0; blue < 16; ++blue)
            for (qint64 i = blue; i < FullCast; i += 16)
                bets.push_back(cast.at(i));
        return BetList(std::move(bets));
    }();
    return list;
}

// 1 and 8 threads, one iteration a repetition, five repetitions.
void chainVsHandLoopRuns(benchmark::internal::Benchmark* bench)
{
    withSpread(bench->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1), 5);
}

void markWithThreads(const BetMarker& marker, std::vector<std::int32_t>& marks, int threads,
                     const BetList& list = fullCast())
{
    std::vector<std::thread> workers;
    const auto slices = filterSlices(list.count(), threads);
    for (const auto& [first, last] : slices)
        workers.emplace_back(
            [&, first = first, last = last] { marker.markRange(list.begin(), marks.data(), first, last); });
    for (auto& w : workers)
        w.join();
}

void reportKept(benchmark::State& state, const std::vector<std::int32_t>& marks, bool tolerant)
{
    qint64 kept = 0;
    for (std::int32_t m : marks)
        kept += tolerant ? m == 0 : m != 1;
    state.counters["kept"] = double(kept);
}

void BM_ShortChain(benchmark::State& state)
{
    const CollectedConditions c = shortChain();
    const FilterChain chain(c.params, c.controls, realHistory(), UserSchemes());
    std::vector<std::int32_t> marks(static_cast<std::size_t>(FullCast));
    for (auto _ : state)
        markWithThreads(chain, marks, int(state.range(0)));
    reportKept(state, marks, false);
    state.SetItemsProcessed(state.iterations() * FullCast);
}
BENCHMARK(BM_ShortChain)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Without neighbours sharing their reds (a blue-major list; casts, shrinks and saved casts keep the blues of one
// red part together) each red part's mark is kept by its rank, so the chain still runs once a part and slice.
void BM_ShortChainNoRepeats(benchmark::State& state)
{
    const CollectedConditions c = shortChain();
    const FilterChain chain(c.params, c.controls, realHistory(), UserSchemes());
    std::vector<std::int32_t> marks(static_cast<std::size_t>(FullCast));
    const BetList& list = blueMajorCast();
    for (auto _ : state)
        markWithThreads(chain, marks, int(state.range(0)), list);
    reportKept(state, marks, false);
    state.SetItemsProcessed(state.iterations() * FullCast);
}
BENCHMARK(BM_ShortChainNoRepeats)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same conditions written out by hand over the packed bets: the reference.
class HandLoop : public BetMarker
{
public:
    std::array<int, 34> omission{};
    bool tolerant() const override { return false; }
    std::int64_t markRange(const Bet* bets, std::int32_t* marks, std::int64_t first, std::int64_t last,
                           const std::atomic<bool>*) const override
    {
        for (std::int64_t i = first; i < last; ++i) {
            const Bet& b = bets[i];
            int r[6];
            int sum = 0, odd = 0, big = 0, a1 = 0, a2 = 0, a3 = 0, repeats = 0;
            unsigned tails = 0;
            for (int k = 0; k < 6; ++k) {
                const int v = r[k] = b.reds[std::size_t(k)];
                sum += v;
                odd += v & 1;
                big += v > 16;
                a1 += v <= 11;
                a2 += v >= 12 && v <= 22;
                a3 += v >= 23;
                tails |= 1u << (v % 10);
                repeats += omission[std::size_t(v)] == 0;
            }
            bool pass = sum >= 80 && sum <= 130 && odd >= 2 && odd <= 4 && big >= 2 && big <= 4 && a1 >= 1 && a2 >= 1 &&
                        a3 >= 1 && std::popcount(tails) >= 4 && repeats <= 2;
            if (pass) {
                const int ac = ComputeAC(std::span<const int>(r, 6));
                pass = ac >= 6 && ac <= 10;
            }
            marks[i] = pass ? 2 : 1;
        }
        return last;
    }
};

void BM_HandWrittenLoop(benchmark::State& state)
{
    HandLoop loop;
    const auto& last = realHistory().OmissionTable.back();
    for (int v = 1; v <= 33; ++v)
        loop.omission[std::size_t(v)] = last[std::size_t(v)];
    std::vector<std::int32_t> marks(static_cast<std::size_t>(FullCast));
    for (auto _ : state)
        markWithThreads(loop, marks, int(state.range(0)));
    reportKept(state, marks, false);
    state.SetItemsProcessed(state.iterations() * FullCast);
}
BENCHMARK(BM_HandWrittenLoop)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The short chain against the hand-written loop on the same list, both timed in each iteration (the best of two
// runs each), in cast order and blue outermost, on state.range(0) threads: vs_hand_loop is the goal (≤ 1.0).
void BM_ChainVsHandLoop(benchmark::State& state, bool blueOutermost)
{
    const CollectedConditions c = shortChain();
    const FilterChain chain(c.params, c.controls, realHistory(), UserSchemes());
    HandLoop loop;
    const auto& latest = realHistory().OmissionTable.back();
    for (int v = 1; v <= 33; ++v)
        loop.omission[std::size_t(v)] = latest[std::size_t(v)];
    const BetList& list = blueOutermost ? blueMajorCast() : fullCast();
    const int threads = int(state.range(0));
    std::vector<std::int32_t> marks(static_cast<std::size_t>(FullCast));
    std::vector<std::int32_t> handMarks(static_cast<std::size_t>(FullCast));
    const auto best = [&](const BetMarker& marker, std::vector<std::int32_t>& into) {
        double seconds = 1e9;
        for (int run = 0; run < 2; ++run) {
            const auto start = std::chrono::steady_clock::now();
            markWithThreads(marker, into, threads, list);
            seconds =
                std::min(seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return seconds;
    };
    double ratio = 0;
    for (auto _ : state) {
        const double hand = best(loop, handMarks);
        const double filter = best(chain, marks);
        state.SetIterationTime(filter);
        ratio = filter / hand;
        state.counters["hand_loop_ms"] = hand * 1e3;
    }
    if (marks != handMarks)
        state.SkipWithError("the chain and the loop marked differently");
    state.counters["vs_hand_loop"] = ratio;
}
BENCHMARK_CAPTURE(BM_ChainVsHandLoop, castOrder, false)->Apply(chainVsHandLoopRuns);
BENCHMARK_CAPTURE(BM_ChainVsHandLoop, blueOutermost, true)->Apply(chainVsHandLoopRuns);

void BM_EveryConditionTolerant(benchmark::State& state)
{
    const UserSchemes schemes = sampleSchemes();
    const CollectedConditions c = CollectFilterConditions(everyCondition(), realHistory(), schemes);
    if (c.refused || c.controls.enabled.count() < 120) {
        state.SkipWithError("the conditions were not all collected");
        return;
    }
    const FilterChain chain(c.params, c.controls, realHistory(), schemes);
    std::vector<std::int32_t> marks(static_cast<std::size_t>(FullCast));
    for (auto _ : state)
        markWithThreads(chain, marks, 2);
    reportKept(state, marks, true);
    state.counters["conditions"] = double(c.controls.enabled.count());
    state.SetItemsProcessed(state.iterations() * FullCast);
}
BENCHMARK(BM_EveryConditionTolerant)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MaxLikeAlone(benchmark::State& state)
{
    MapReader r;
    r.ticked = {QStringLiteral("ck_maxLike")};
    const CollectedConditions c = CollectFilterConditions(r, realHistory(), UserSchemes());
    const FilterChain chain(c.params, c.controls, realHistory(), UserSchemes());
    std::vector<std::int32_t> marks(static_cast<std::size_t>(FullCast));
    for (auto _ : state)
        markWithThreads(chain, marks, 2);
    reportKept(state, marks, false);
    state.SetItemsProcessed(state.iterations() * FullCast);
}
BENCHMARK(BM_MaxLikeAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

long statusKilobytes(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::strlen(key)));
    }
    return -1;
}

class QuietHost : public FilterRunHost
{
public:
    void showStatus(const QString&) override {}
    void showTimeOut(const FilterMessage&) override {}
    void showExpressionError(const FilterMessage&) override {}
};

void BM_WholeRun(benchmark::State& state)
{
    const UserSchemes schemes = sampleSchemes();
    const MapReader reader = everyCondition();
    QTemporaryDir dir;
    EmptyConditionSnapshots snapshots;
    UndoHistory undo(snapshots);
    ErrorExpressionEvaluator evaluator;
    QuietHost host;
    double extraBytesPerBet = 0;
    qint64 kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BetList list = fullCast();
        undo.ResetUndoHistory(list);
        {
            std::ofstream reset("/proc/self/clear_refs");
            reset << "5"; // the peak starts again from the present
        }
        const long before = statusKilobytes("VmRSS:");
        state.ResumeTiming();

        const CollectedConditions c = CollectFilterConditions(reader, realHistory(), schemes);
        const FilterChain chain(c.params, c.controls, realHistory(), schemes);
        const FilterRunOutcome out = runFilter(list, chain, c, realHistory(), evaluator, undo, dir.path() + u'/', host);

        state.PauseTiming();
        const long peak = statusKilobytes("VmHWM:");
        extraBytesPerBet = double(peak - before) * 1024.0 / double(FullCast);
        kept = out.kept;
        undo.ResetUndoHistory(BetList());
        state.ResumeTiming();
    }
    state.counters["extraBytesPerBet"] = extraBytesPerBet;
    state.counters["kept"] = double(kept);
    state.counters["killedBytes"] = double(QFile(dir.path() + QStringLiteral("/temp/Killed.txt")).size());
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

class TrivialEvaluator : public ExpressionEvaluator
{
public:
    void setExpression(const QString&) override {}
    QString evaluate(const ExpressionTokens& t) override { return QString::number(t.reds[0]); }
    std::optional<int> evaluateRounded(const ExpressionTokens& t) override { return t.reds[0]; }
};

void BM_ExpressionPass(benchmark::State& state)
{
    const BetList& cast = fullCast();
    const std::vector<Bet> bets(cast.begin(), cast.begin() + 1000000);
    FilterParams p;
    p.FilterExpression = QStringLiteral("①+②+<AC>");
    ExpressionSettings e;
    e.on = true;
    e.parity = true;
    TrivialEvaluator evaluator;
    QuietHost host;
    std::size_t removed = 0;
    for (auto _ : state)
        removed = expressionRemovals(bets, p, e, realHistory(), evaluator, host).size();
    state.counters["removed"] = double(removed);
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_ExpressionPass)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fullCast(); // built once, outside every measurement
    // The real history is loaded here as well, so the first benchmark that reads it does not pay
    // for the loading.
    realHistory();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
