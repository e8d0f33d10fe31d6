// The batch filter in the whole main window over the whole space (C(33,6) x 16 = 17,721,088 bets), with 20 strict
// conditions that remove every bet (temp/Killed.txt about 390 MB, the list emptied; argument 0), and with two
// that keep 14,224,672 bets (an undo point, 3,496,416 removed; argument 1). From the end of the marking (the status
// "正在重新生成过滤后的投注列表...请稍候") until the removed bets are written, a timer that fires whenever the
// window's event loop runs measures the longest time the window stood still (the timed value, longest_stall_ms).
// Goal: at most 100 ms. Reference in the same iteration, plain_tail_ms: the same tail done plainly on the window's
// thread (one loop splitting the bets by their marks, then the removed bets written), which is how long the
// window stood still when it did the tail itself; vs_plain_tail is the stall over it. tail_ms is how long the
// tail took in the window, the write included.
// The window's temp/Killed.txt must equal the plain tail's file byte for byte.
// Offscreen unless QT_QPA_PLATFORM names another platform.
#include "bench/batchConditions.h"
#include "bench/fullCast.h"
#include "bench/mainWindow.h"
#include "bench/spread.h"
#include "bench/timing.h"
#include "betting/filter/filterTexts.h"
#include "betting/list/betListFile.h"
#include "betting/ui/BetFilterPage.h"
#include "schemes/batch/batchFilter.h"
#include "schemes/ui/ComAreaFilter.h"

#include <QAction>
#include <QFile>
#include <QPushButton>

namespace {

// Whether the two files hold the same bytes, read a piece at a time: the removed bets take hundreds of MB.
bool sameBytes(const QString& a, const QString& b)
{
    QFile fileA(a);
    QFile fileB(b);
    if (!fileA.open(QIODevice::ReadOnly) || !fileB.open(QIODevice::ReadOnly) || fileA.size() != fileB.size())
        return false;
    while (!fileA.atEnd()) {
        if (fileA.read(1 << 20) != fileB.read(1 << 20))
            return false;
    }
    return true;
}

// The tail as the window did it on its own thread: one plain loop over the strict marks, then the file.
double plainTail(const BetList& bets, const std::vector<std::uint16_t>& marks, const QString& path)
{
    const auto start = Clock::now();
    std::vector<Bet> kept;
    std::vector<Bet> removed;
    for (qint64 i = 0; i < bets.count(); ++i)
        (marks[std::size_t(i)] == 1 ? removed : kept).push_back(bets.at(i));
    writeBetListFile(path, removed.data(), removed.data() + removed.size());
    return secondsSince(start);
}

void batchFilterTail(benchmark::State& bm)
{
    BenchMainWindow window;
    if (window.error) {
        bm.SkipWithError(window.error);
        return;
    }
    window.frm->resize(1280, 1024);
    auto* page = window.frm->findChild<BetFilterPage*>();
    auto* open = window.frm->findChild<QAction*>(QStringLiteral("PopM_ComArea"));
    if (!page || !open) {
        bm.SkipWithError("no bet page");
        return;
    }
    const std::vector<BatchCondition> conditions =
        bm.range(0) == 0 ? twentyConditions()
                         : std::vector<BatchCondition>{{QStringLiteral("01 02 03 04 05 06"), QStringLiteral("0 1 2")},
                                                       {QStringLiteral("07 08 09 10"), QStringLiteral("0 1")}};
    const BatchMarking strict{false, 1};
    std::vector<std::uint16_t> marks = batchStartMarks(fullCast().count(), strict);
    BatchChecks(conditions).markRange(fullCast().begin(), marks.data(), 0, fullCast().count(), strict);
    const QString referencePath = window.dir.filePath(QStringLiteral("plainKilled.txt"));

    double stalls = 0;
    double tails = 0;
    double references = 0;
    for (auto _ : bm) {
        page->setBetList(fullCast());
        page->ResetUndoHistory();
        settle();
        open->trigger();
        TComAreaFilterFrm* batch = TComAreaFilterFrm::ComAreaFilterFrm;
        if (!batch) {
            bm.SkipWithError("the batch window did not open");
            break;
        }
        batch->setConditions(conditions);
        settle();

        // Every run of the event loop; the longest gap counts from the end of the marking.
        bool inTail = false;
        Clock::time_point last;
        Clock::time_point tailStart;
        double longest = 0;
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const auto now = Clock::now();
            if (inTail) {
                longest = std::max(longest, std::chrono::duration<double>(now - last).count());
            } else if (window.frm->statusText() == FilterTexts::Regenerating) {
                inTail = true;
                tailStart = now;
            }
            last = now;
        });
        probe.start();
        batch->findChild<QPushButton*>(QStringLiteral("Btn_filter"))->click();
        while (batch->writingKilledBets())
            QApplication::processEvents();
        QApplication::processEvents();
        probe.stop();
        const double tail = secondsSince(tailStart);
        if (!inTail || page->betList().count() == fullCast().count())
            bm.SkipWithError("the run did not reach its tail");
        batch->close();
        delete batch;
        settle();

        const double reference = plainTail(fullCast(), marks, referencePath);
        if (!sameBytes(window.env.appDir + QStringLiteral("/temp/Killed.txt"), referencePath))
            bm.SkipWithError("temp/Killed.txt differs from the plain tail's file");
        QFile::remove(referencePath);
        bm.SetIterationTime(longest);
        stalls += longest;
        tails += tail;
        references += reference;
    }
    bm.counters["kept"] = double(page->betList().count());
    bm.counters["tail_ms"] = tails * 1e3 / double(bm.iterations());
    bm.counters["plain_tail_ms"] = references * 1e3 / double(bm.iterations());
    bm.counters["vs_plain_tail"] = stalls / references;
}

} // namespace

int main(int argc, char** argv)
{
    withSpread(benchmark::RegisterBenchmark("batchFilterTail", batchFilterTail)->Arg(0)->Arg(1), 3)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2)
        ->UseManualTime();
    return runWidgetBenchmarks(argc, argv);
}
