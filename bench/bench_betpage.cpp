// The bet page around the engines: the first whole-space cast in the window and paging through its list.
//
// Goals: a click on 投注 with every red and blue picked, on a page that has never shown a long list, until the
// page is painted, within 0.3 s and within 1.3 × castFull alone, run in the same iteration just before and just
// after the click and averaged, so that a machine growing busier or quieter meanwhile weighs on both sides alike
// (vs_castFull; vs_castFull_cpu the same in the process's processor time, which waits for no processor); of it,
// the list handed to the page (wholeSpaceToAFreshPage, this thread's processor time). A page change of
// the full list in the window, painted, within 3 ms and within 1.5 × a bare list widget of the same size showing
// 100 new texts (timed in the same iteration). Offscreen unless QT_QPA_PLATFORM names another platform.
#include "bench/fullCast.h"
#include "bench/pageHost.h"
#include "bench/spread.h"
#include "bench/timing.h"
#include "betting/cast/casting.h"
#include "betting/list/betListView.h"
#include "betting/ui/BetFilterPage.h"

#include <QApplication>
#include <QListWidget>

#include <ctime>
#include <memory>
#include <utility>

namespace {

// A bet page of its own, shown at the size of a large window.
struct ShownPage
{
    ShownPage()
    {
        page = new BetFilterPage(host);
        page->setParent(&host.owner);
        host.owner.resize(1280, 900);
        page->resize(host.owner.size());
        host.owner.show();
        settle();
    }
    BenchPageHost host;
    BetFilterPage* page = nullptr;
};

void pickEverything(MainState& state)
{
    std::bitset<34> reds;
    std::bitset<17> blues;
    reds.set();
    blues.set();
    state.setPicks(reds, blues);
}

CastPicks everyBall()
{
    Picks all;
    for (int n = 1; n <= 33; ++n)
        all.reds.set(std::size_t(n));
    for (int n = 1; n <= 16; ++n)
        all.blues.set(std::size_t(n));
    return castPicks(all);
}

void castFullAlone(benchmark::State& bm)
{
    const CastPicks picked = everyBall();
    for (auto _ : bm) {
        const CastOutcome outcome = castFull(picked);
        benchmark::DoNotOptimize(outcome.betList.count());
    }
}

double threadSeconds()
{
    return cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

// castFull alone, in wall and process processor seconds.
std::pair<double, double> timedCastFull(const CastPicks& picked)
{
    const auto start = Clock::now();
    const double cpuStart = processSeconds();
    benchmark::DoNotOptimize(castFull(picked).betList.count());
    return {secondsSince(start), processSeconds() - cpuStart};
}

void firstWholeSpaceCast(benchmark::State& bm)
{
    double window = 0;
    double reference = 0;
    double windowCpu = 0;
    double referenceCpu = 0;
    for (auto _ : bm) {
        auto shown = std::make_unique<ShownPage>();
        pickEverything(shown->host.shared);
        settle();
        const CastPicks picked = everyBall();
        settle();
        const auto before = timedCastFull(picked);

        const auto start = Clock::now();
        const double cpuStart = processSeconds();
        shown->page->Btn_CastClick();
        settle();
        const double clicked = secondsSince(start);
        windowCpu += processSeconds() - cpuStart;
        if (shown->page->betList().count() != FullCast)
            bm.SkipWithError("the cast did not list the whole space");

        const auto after = timedCastFull(picked);
        bm.SetIterationTime(clicked);
        window += clicked;
        reference += (before.first + after.first) / 2;
        referenceCpu += (before.second + after.second) / 2;
    }
    bm.counters["castFull_ms"] = benchmark::Counter(reference * 1e3 / double(bm.iterations()));
    bm.counters["around_cast_ms"] = benchmark::Counter((window - reference) * 1e3 / double(bm.iterations()));
    bm.counters["vs_castFull"] = window / reference;
    bm.counters["vs_castFull_cpu"] = windowCpu / referenceCpu;
    bm.counters["goal_vs_castFull"] = 1.3;
}

// The part of the cast that is the window's: the cast's list handed to a page that has never shown a long list,
// until it is painted, in the processor time of this thread, which a busy machine changes least.

void wholeSpaceToAFreshPage(benchmark::State& bm)
{
    const BetList& list = fullCast();
    for (auto _ : bm) {
        auto shown = std::make_unique<ShownPage>();
        settle();
        const double start = threadSeconds();
        shown->page->setBetList(list);
        settle();
        bm.SetIterationTime(threadSeconds() - start);
    }
}

// The bare list widget: 100 new texts at the size of the page's list.
struct BareList
{
    explicit BareList(QSize size)
    {
        list.setUniformItemSizes(true);
        list.resize(size);
        list.show();
        settle();
    }
    void show(const QStringList& texts)
    {
        list.setUpdatesEnabled(false);
        list.clear();
        list.addItems(texts);
        list.setUpdatesEnabled(true);
        settle();
    }
    QListWidget list;
};

void pageChangeInWindow(benchmark::State& bm)
{
    ShownPage shown;
    shown.page->setBetList(fullCast());
    settle();
    auto* castList = shown.page->findChild<QListWidget*>(QStringLiteral("CastList"));
    BareList bare(castList->size());
    const int pages = betListViewState(fullCast().count()).selectorItems;
    int page = 0;
    double window = 0;
    double reference = 0;
    for (auto _ : bm) {
        page = (page + 7919) % pages; // pages spread over the list
        const QStringList texts = betListPageLines(fullCast(), betListPage(fullCast().count(), page + 1, pages));
        settle();
        auto start = Clock::now();
        bare.show(texts);
        const double alone = secondsSince(start);

        settle();
        start = Clock::now();
        shown.page->SBT_NextClick();
        settle();
        const double changed = secondsSince(start);
        bm.SetIterationTime(changed);
        window += changed;
        reference += alone;
    }
    bm.counters["bare_list_ms"] = benchmark::Counter(reference * 1e3 / double(bm.iterations()));
    bm.counters["vs_bare_list"] = window / reference;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("castFullAlone", castFullAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
    withSpread(benchmark::RegisterBenchmark("firstWholeSpaceCast", firstWholeSpaceCast))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseManualTime();
    withSpread(benchmark::RegisterBenchmark("wholeSpaceToAFreshPage", wholeSpaceToAFreshPage))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseManualTime();
    withSpread(benchmark::RegisterBenchmark("pageChangeInWindow", pageChangeInWindow))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(50)
        ->UseManualTime();
    return runWidgetBenchmarks(argc, argv);
}
