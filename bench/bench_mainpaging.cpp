// Paging the bet list in the whole main window (every page made, the bet page in front, at 1280 × 1024) with
// the whole space listed. Goal: a page change, painted, within 3 ms and within 1.5 × a bare list widget of the
// list's size showing 100 new texts (timed in the same iteration: bare_list_ms, vs_bare_list). The same goals for
// the jumps to the last and the first page (the page buttons >| and |<, in turn: endAndHomeInMainWindow; each
// also on its own: end_ms, home_ms).
// Offscreen unless QT_QPA_PLATFORM names another platform.
#include "bench/fullCast.h"
#include "bench/mainWindow.h"
#include "bench/spread.h"
#include "bench/timing.h"
#include "betting/list/betListView.h"
#include "betting/ui/BetFilterPage.h"

#include <QListWidget>
#include <QTabWidget>

#include <utility>

namespace {

enum class Step { Next, EndAndHome };

void pageChange(benchmark::State& bm, Step step)
{
    BenchMainWindow window;
    if (window.error) {
        bm.SkipWithError(window.error);
        return;
    }
    window.frm->resize(1280, 1024);
    // The page object drives the widgets of its tab.
    auto* page = window.frm->findChild<BetFilterPage*>();
    auto* castList = window.frm->findChild<QListWidget*>(QStringLiteral("CastList"));
    auto* tabs = window.frm->findChild<QTabWidget*>(QStringLiteral("PageCtr_Main"));
    if (!page || !castList || !tabs) {
        bm.SkipWithError("no bet page");
        return;
    }
    for (QWidget* w = castList; w && w != window.frm.get(); w = w->parentWidget()) {
        if (tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    }
    settle();
    page->setBetList(fullCast());
    settle();
    QListWidget bare;
    bare.setUniformItemSizes(true);
    bare.resize(castList->size());
    bare.show();
    settle();
    const int pages = betListViewState(fullCast().count()).selectorItems;
    int at = 0;
    bool toEnd = true;
    double inWindow = 0;
    double reference = 0;
    double toLast = 0;
    double toFirst = 0;
    for (auto _ : bm) {
        at = (at + 7919) % pages; // pages spread over the list
        const QStringList texts = betListPageLines(fullCast(), betListPage(fullCast().count(), at + 1, pages));
        settle();
        auto start = Clock::now();
        bare.setUpdatesEnabled(false);
        bare.clear();
        bare.addItems(texts);
        // Laid out before it is painted, as the bet list is: the view's own delayed layout paints it twice.
        bare.doItemsLayout();
        bare.setUpdatesEnabled(true);
        settle();
        const double alone = secondsSince(start);

        settle();
        start = Clock::now();
        const bool last = step == Step::EndAndHome && toEnd;
        if (step == Step::Next)
            page->SBT_NextClick();
        else if (std::exchange(toEnd, !toEnd))
            page->SBT_endClick();
        else
            page->SBT_HomeClick();
        settle();
        const double changed = secondsSince(start);
        if (step == Step::EndAndHome)
            (last ? toLast : toFirst) += changed;
        bm.SetIterationTime(changed);
        inWindow += changed;
        reference += alone;
    }
    bm.counters["bare_list_ms"] = benchmark::Counter(reference * 1e3 / double(bm.iterations()));
    bm.counters["vs_bare_list"] = inWindow / reference;
    if (step == Step::EndAndHome) {
        bm.counters["end_ms"] = toLast * 2e3 / double(bm.iterations());
        bm.counters["home_ms"] = toFirst * 2e3 / double(bm.iterations());
    }
    bm.counters["goal_ms"] = 3;
    bm.counters["goal_vs_bare_list"] = 1.5;
}

void pageChangeInMainWindow(benchmark::State& bm)
{
    pageChange(bm, Step::Next);
}

void endAndHomeInMainWindow(benchmark::State& bm)
{
    pageChange(bm, Step::EndAndHome);
}

} // namespace

int main(int argc, char** argv)
{
    withSpread(benchmark::RegisterBenchmark("pageChangeInMainWindow", pageChangeInMainWindow))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(50)
        ->UseManualTime();
    withSpread(benchmark::RegisterBenchmark("endAndHomeInMainWindow", endAndHomeInMainWindow))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(50)
        ->UseManualTime();
    return runWidgetBenchmarks(argc, argv);
}
