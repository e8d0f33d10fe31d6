/*
 * Tests the red and blue selection workers, which score a range of backtest indexes into a shared
 * SmartSelectionRun and emit SelectDone when they end. Visits uses the run's beforeIndex hook to
 * count how often each colour reached each index. runShares starts two workers per share, waits on
 * this thread for their SelectDone, then joins them. The cases check full and reversed ranges
 * against direct scoring, a stop between indexes, the thread that receives SelectDone, and that a
 * worker keeps its run alive.
 */
#include "stats/smart/TautoSelectThread.h"
#include "stats/smart/smartBacktest.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

#include <array>
#include <atomic>
#include <memory>

namespace {

// Reds cycle with short periods yet stay strictly ascending, because each red's largest value is
// below the next red's smallest. Draw 0 has reds 1 9 15 20 26 30 and blue 1, and blue cycles
// through 1 to 16.
std::shared_ptr<const DrawHistoryData> history(int draws)
{
    std::vector<DrawRecord> list;
    for (int i = 0; i < draws; ++i)
        list.push_back({2010001 + i, 1 + i % 7, 9 + i % 5, 15 + i % 3, 20 + i % 4, 26 + i % 2, 30 + i % 4, 1 + i % 16});
    return std::make_shared<const DrawHistoryData>(DrawHistoryData::build(list));
}

// How often the workers of each colour came to each index.
struct Visits
{
    // Row 0 is red and row 1 is blue, with room for indexes 0 to 63. The counts are atomic because
    // workers call the hook concurrently, and the empty braces start every count at 0.
    std::array<std::array<std::atomic<int>, 64>, 2> count{};

    void attach(SmartSelectionRun& run)
    {
        // This replaces any hook already set and captures this, so the Visits must outlive every
        // worker that runs the hook.
        run.beforeIndex = [this](const SmartSelectionRun&, SmartColour colour, int index) {
            count[colour == SmartColour::Red ? 0 : 1][std::size_t(index)].fetch_add(1);
        };
    }
};

// Starts a red and a blue worker per share and waits until every one has reported on this thread.
void runShares(const std::shared_ptr<SmartSelectionRun>& run, const std::vector<DrawShare>& shares)
{
    std::vector<std::unique_ptr<JoinableThread>> workers;
    // Only touched on this thread: the slots take receiver, which lives here, as context, so the
    // workers' signals are queued and run only while QTRY_COMPARE spins the event loop.
    int reported = 0;
    QObject receiver;
    for (const DrawShare& share : shares) {
        auto red = std::make_unique<TautoSelectRed>(run, share.first, share.last);
        QObject::connect(red.get(), &TautoSelectRed::SelectDone, &receiver, [&reported] { ++reported; });
        auto blue = std::make_unique<TautoSelectBlue>(run, share.first, share.last);
        QObject::connect(blue.get(), &TautoSelectBlue::SelectDone, &receiver, [&reported] { ++reported; });
        workers.push_back(std::move(red));
        workers.push_back(std::move(blue));
    }
    for (auto& worker : workers)
        worker->start();
    QTRY_COMPARE_WITH_TIMEOUT(reported, int(workers.size()), ArrivalWaitMs);
    // Joining after every report means no worker is still running when the run is checked;
    // endedWorkers must then equal two per share.
    for (auto& worker : workers)
        worker->join();
    QCOMPARE(run->endedWorkers(), int(workers.size()));
}

} // namespace

class tst_TautoSelectThread : public QObject
{
    Q_OBJECT

private slots:
    void sharesScoreEveryIndexOnce_data();
    void sharesScoreEveryIndexOnce();
    void reversedRangeScoresTheSameIndexes();
    void stopEndsTheWorkerBetweenIndexes();
    void doneArrivesQueuedOnTheReceiversThread();
    void runOutlivesItsStarter();
};

void tst_TautoSelectThread::sharesScoreEveryIndexOnce_data()
{
    QTest::addColumn<int>("D");
    for (int D : {0, 1, 2, 3, 4, 10})
        QTest::addRow("%d draws", D) << D;
}

void tst_TautoSelectThread::sharesScoreEveryIndexOnce()
{
    QFETCH(int, D);
    const auto h = history(D);
    // Indexes run from 0 to D, so D draws need D + 1 slots, and zero draws still score index 0.
    auto run = std::make_shared<SmartSelectionRun>(h, D + 1);
    Visits visits;
    visits.attach(*run);
    runShares(run, backtestShares(D));
    // One visit per colour per index shows the shares neither overlap nor leave gaps, and the
    // stored numbers and scores must match scoreRed and scoreBlue run directly.
    for (int a = 0; a <= D; ++a) {
        QCOMPARE(visits.count[0][std::size_t(a)].load(), 1);
        QCOMPARE(visits.count[1][std::size_t(a)].load(), 1);
        QVERIFY(run->results.RedScored[std::size_t(a)]);
        QVERIFY(run->results.BlueScored[std::size_t(a)]);
        const RedScoreRec red = scoreRed(*h, a);
        const BlueScoreRec blue = scoreBlue(*h, a);
        QCOMPARE(run->results.RedResults[std::size_t(a)].Numbers, red.Numbers);
        QCOMPARE(run->results.RedResults[std::size_t(a)].Scores, red.Scores);
        QCOMPARE(run->results.BlueResults[std::size_t(a)].Numbers, blue.Numbers);
        QCOMPARE(run->results.BlueResults[std::size_t(a)].Scores, blue.Scores);
    }
}

void tst_TautoSelectThread::reversedRangeScoresTheSameIndexes()
{
    const auto h = history(20);
    auto run = std::make_shared<SmartSelectionRun>(h, 21);
    Visits visits;
    visits.attach(*run);
    // With first 9 and last 4, only 4 to 9 are scored, both ends included, and the other 15 of the
    // 21 indexes stay untouched.
    runShares(run, {DrawShare{9, 4}});
    for (int a = 0; a <= 20; ++a) {
        const int expected = a >= 4 && a <= 9 ? 1 : 0;
        QCOMPARE(visits.count[0][std::size_t(a)].load(), expected);
        QCOMPARE(int(run->results.RedScored[std::size_t(a)]), expected);
        QCOMPARE(int(run->results.BlueScored[std::size_t(a)]), expected);
    }
    QCOMPARE(run->results.RedResults[9].Numbers, scoreRed(*h, 9).Numbers);
    QCOMPARE(run->results.BlueResults[4].Numbers, scoreBlue(*h, 4).Numbers);
}

void tst_TautoSelectThread::stopEndsTheWorkerBetweenIndexes()
{
    auto run = std::make_shared<SmartSelectionRun>(history(30), 31);
    // The worker asks to stop when it comes to index 5 and is held there until the flag is seen set.
    std::weak_ptr<SmartSelectionRun> weak = run;
    // The run owns this hook, so the hook holds only a weak_ptr; a shared_ptr here would keep the
    // run alive through itself.
    run->beforeIndex = [weak](const SmartSelectionRun& r, SmartColour, int index) {
        if (index == 5) {
            if (auto own = weak.lock())
                own->requestStop();
            r.waitForStop();
        }
    };
    TautoSelectRed worker(run, 0, 30);
    QSignalSpy done(&worker, &TautoSelectRed::SelectDone);
    worker.start();
    QVERIFY(worker.join(QDeadlineTimer(60000)));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, ArrivalWaitMs);
    // Indexes 0 to 4 were scored; 5 reached the hook but was not scored, and the worker ended
    // there yet still emitted SelectDone once.
    for (int a = 0; a <= 30; ++a)
        QCOMPARE(int(run->results.RedScored[std::size_t(a)]), a < 5 ? 1 : 0);
}

void tst_TautoSelectThread::doneArrivesQueuedOnTheReceiversThread()
{
    auto run = std::make_shared<SmartSelectionRun>(history(3), 4);
    TautoSelectBlue worker(run, 3, 3);
    QThread* seenOn = nullptr;
    QObject receiver;
    connect(&worker, &TautoSelectBlue::SelectDone, &receiver, [&seenOn] { seenOn = QThread::currentThread(); });
    worker.start();
    QVERIFY(worker.join(QDeadlineTimer(60000)));
    // The worker has ended but the slot has not run yet, because SelectDone is queued to this
    // thread and waits for its event loop.
    QVERIFY(!seenOn);
    QTRY_VERIFY_WITH_TIMEOUT(seenOn, ArrivalWaitMs);
    QCOMPARE(seenOn, QThread::currentThread());
    QVERIFY(run->results.BlueScored[3]);
}

void tst_TautoSelectThread::runOutlivesItsStarter()
{
    std::atomic<bool> release{false};
    auto run = std::make_shared<SmartSelectionRun>(history(40), 41);
    // Every index blocks here until release is set, so the worker is surely still running when the
    // test drops its own reference.
    run->beforeIndex = [&release](const SmartSelectionRun&, SmartColour, int) { release.wait(false); };
    std::weak_ptr<SmartSelectionRun> weak = run;
    TautoSelectRed worker(run, 0, 40);
    worker.start();
    run.reset();
    QVERIFY(!weak.expired());
    release.store(true);
    release.notify_all();
    QVERIFY(worker.join(QDeadlineTimer(60000)));
    QVERIFY(!weak.expired()); // the worker object still holds it until it goes
}

TAVRIN_TEST_GUILESS_MAIN(tst_TautoSelectThread)
#include "tst_TautoSelectThread.moc"
