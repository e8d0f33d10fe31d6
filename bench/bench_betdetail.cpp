// The bet-list detail window over the real history and 5,000 bets: opening it with all sixteen column groups
// against a loop writing as many cells, and a title sort against std::sort of the same keys.
#include "bench/realHistory.h"
#include "bench/widgetBench.h"
#include "betting/ui/BetListHost.h"
#include "platform/ui/ExtStringGrid.h"
#include "stats/detail/betDetailGroups.h"
#include "stats/ui/detailCastList.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <random>

namespace {

constexpr int Bets = 5000;

// Random bets of six different ascending reds.
BetList randomBets()
{
    std::mt19937 random(35);
    std::vector<Bet> bets;
    for (int k = 0; k < Bets; ++k) {
        std::vector<int> reds(33);
        for (int n = 0; n < 33; ++n)
            reds[std::size_t(n)] = n + 1;
        std::shuffle(reds.begin(), reds.end(), random);
        std::sort(reds.begin(), reds.begin() + 6);
        Bet bet;
        for (int i = 0; i < 6; ++i)
            bet.reds[std::size_t(i)] = std::uint8_t(reds[std::size_t(i)]);
        bet.blue = std::uint8_t(random() % 16 + 1);
        bets.push_back(bet);
    }
    return BetList(std::move(bets));
}

class BenchList : public BetListHost
{
public:
    const BetList& betList() const override { return bets; }
    void removeBets(std::span<const qint64>) override {}
    void RefreshBetListView() override {}
    void setBetList(const BetList&) override {}
    void PushUndoPoint(const BetList&) override {}
    void listEmptiedControls() override {}
    void setStatusLine(const QString&) override {}
    BetList bets = randomBets();
};

int allColumns()
{
    int columns = BetDetailBaseColumns;
    for (const BetDetailGroup& g : BetDetailGroups())
        columns += g.columnCount();
    return columns;
}

// The window as the opener makes it, with every group ticked.
TdetailCastListFrm* openWithAllGroups(BetListHost& list, DialogService& dialogs,
                                      const std::shared_ptr<const DrawHistoryData>& history)
{
    auto* frm = new TdetailCastListFrm(nullptr, list, dialogs, QString(), history);
    frm->fillRows();
    frm->showOverOwner();
    frm->findChild<QLineEdit*>(QStringLiteral("ed_AnalysisList"))->setText(QStringLiteral("1 5 9 13 17 21 25 29 33"));
    for (const BetDetailGroup& g : BetDetailGroups())
        frm->findChild<QCheckBox*>(g.box)->setChecked(true);
    QApplication::processEvents();
    return frm;
}

void closeWindow(TdetailCastListFrm* frm)
{
    frm->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Goal: at most 0.25 s, and at most 4 × referenceCellLoop.
void openWithSixteenGroups(benchmark::State& state)
{
    const auto history = sharedRealHistory();
    BenchList list;
    SilentDialogs dialogs;
    for (auto _ : state) {
        TdetailCastListFrm* frm = openWithAllGroups(list, dialogs, history);
        state.PauseTiming();
        closeWindow(frm);
        state.ResumeTiming();
    }
    state.counters["cells"] = double(Bets + 1) * allColumns();
}
BENCHMARK(openWithSixteenGroups)->Unit(benchmark::kMillisecond)->Iterations(7);

// The reference: as many cells of the same grid written with QString::number.
void referenceCellLoop(benchmark::State& state)
{
    const int columns = allColumns();
    for (auto _ : state) {
        ExtStringGrid grid;
        grid.beginUpdate();
        grid.setColCount(columns);
        grid.setRowCount(Bets + 1);
        for (int c = 0; c < columns; ++c) {
            for (int r = 1; r <= Bets; ++r)
                grid.setCells(c, r, QString::number(r * 7 + c));
        }
        grid.endUpdate();
        benchmark::DoNotOptimize(grid.cells(3, 3));
    }
}
BENCHMARK(referenceCellLoop)->Unit(benchmark::kMillisecond)->Iterations(7);

// A click on the title of 红1 of the grid with every group; each click sorts the other way. Goal: at most
// 3 × referenceStdSort.
void titleSort(benchmark::State& state)
{
    const auto history = sharedRealHistory();
    BenchList list;
    SilentDialogs dialogs;
    TdetailCastListFrm* frm = openWithAllGroups(list, dialogs, history);
    for (auto _ : state)
        frm->ESG_DetailFixedCellClick(1, 0);
    closeWindow(frm);
}
BENCHMARK(titleSort)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The reference: std::sort of the same 5,000 keys carrying their rows.
void referenceStdSort(benchmark::State& state)
{
    const BetList bets = BenchList().bets;
    std::vector<std::pair<double, int>> keys;
    for (qint64 k = 0; k < bets.count(); ++k)
        keys.emplace_back(double(bets.at(k).reds[0]), int(k) + 1);
    bool ascending = true;
    for (auto _ : state) {
        std::vector<std::pair<double, int>> rows = keys;
        if (ascending)
            std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        else
            std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        ascending = !ascending;
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(referenceStdSort)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
