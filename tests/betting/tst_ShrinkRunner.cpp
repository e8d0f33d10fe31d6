/*
 * Tests ShrinkRunner, which runs a list shrink or a cast shrink in the background and reports
 * through signals. Each test starts a run, waits for the finished signal and compares the result
 * with the synchronous shrinkBetList or castShrunk on the same input. Only one run may be active:
 * a start of either kind during a run is refused, and runningChanged fires true and then false
 * around each run.
 */
#include "betting/shrink/ShrinkRunner.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/TestMain.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds picks with reds 1 to r and the given blues; for r = 3 the reds are {1, 2, 3}.
CastPicks firstReds(int r, std::vector<int> blues)
{
    CastPicks picks;
    for (int n = 1; n <= r; ++n)
        picks.reds.push_back(n);
    picks.blues = std::move(blues);
    return picks;
}

} // namespace

class tst_ShrinkRunner : public QObject
{
    Q_OBJECT
private slots:
    void listShrinkOnASnapshot();
    void castShrink();
    void castProgressComesFirst();
};

void tst_ShrinkRunner::listShrinkOnASnapshot()
{
    ShrinkRunner runner;
    QSignalSpy running(&runner, &ShrinkRunner::runningChanged);
    QSignalSpy finished(&runner, &ShrinkRunner::listShrinkFinished);
    QSignalSpy castFinished(&runner, &ShrinkRunner::castShrinkFinished);

    BetList list = castFull(firstReds(14, {1, 2})).betList;
    const BetList before = list;
    QVERIFY(runner.startListShrink(list, 5));
    QVERIFY(runner.isRunning());
    // Both kinds of start must be refused while the first run is still active.
    QVERIFY(!runner.startListShrink(list, 4));
    QVERIFY(!runner.startCastShrink(firstReds(8, {1}), 4));
    // The list may change meanwhile: the run works on what it was given.
    list.clear();

    QVERIFY(finished.wait(ArrivalWaitMs));
    QVERIFY(!runner.isRunning());
    QCOMPARE(running.size(), 2);
    QCOMPARE(running.at(0).at(0).toBool(), true);
    QCOMPARE(running.at(1).at(0).toBool(), false);
    QCOMPARE(castFinished.size(), 0);

    // The result is compared with shrinkBetList on the saved copy, which proves the run used the
    // list as it was when the run started.
    const ListShrink result = finished.at(0).at(0).value<ListShrink>();
    const ListShrink expected = shrinkBetList(before, 5);
    QCOMPARE(result.countBefore, before.count());
    QCOMPARE(result.betList.toText(), expected.betList.toText());
    QCOMPARE(result.RemovedBets.toText(), expected.RemovedBets.toText());

    // An empty list is accepted and yields an empty result.
    QVERIFY(runner.startListShrink(BetList(), 4));
    QVERIFY(finished.wait(ArrivalWaitMs));
    QVERIFY(finished.at(1).at(0).value<ListShrink>().betList.isEmpty());
}

void tst_ShrinkRunner::castShrink()
{
    ShrinkRunner runner;
    QSignalSpy finished(&runner, &ShrinkRunner::castShrinkFinished);
    QVERIFY(runner.startCastShrink(firstReds(12, {5, 6}), 4));
    QVERIFY(finished.wait(ArrivalWaitMs));
    const CastOutcome outcome = finished.at(0).at(0).value<CastOutcome>();
    QCOMPARE(outcome.betList.count(), 2 * 22);
    // The status text must match that of the synchronous castShrunk on the same picks and number.
    QCOMPARE(outcome.statusText, castShrunk(firstReds(12, {5, 6}), 4).statusText);
}

// The cast's status text crosses to the runner's thread while it works, before the result.
void tst_ShrinkRunner::castProgressComesFirst()
{
    ShrinkRunner runner;
    QStringList arrived;
    connect(&runner, &ShrinkRunner::progress, this, [&arrived](const QString& text) { arrived << text; });
    connect(&runner, &ShrinkRunner::castShrinkFinished, this, [&arrived] { arrived << QStringLiteral("finished"); });
    QSignalSpy finished(&runner, &ShrinkRunner::castShrinkFinished);
    QVERIFY(runner.startCastShrink(firstReds(12, {5, 6}), 4));
    QVERIFY(finished.wait(ArrivalWaitMs));
    // At least one progress text, then the finished marker: the first progress is the
    // list-building text, and the result arrives last.
    QVERIFY(arrived.size() >= 2);
    QCOMPARE(arrived.first(), QStringLiteral("生成投注列表..."));
    QCOMPARE(arrived.last(), QStringLiteral("finished"));
}

TAVRIN_TEST_GUILESS_MAIN(tst_ShrinkRunner)
#include "tst_ShrinkRunner.moc"
