/*
 * Tests LimitTimer against a ManualClock that the tests move by hand. The first test replays each
 * data row's scripted steps (start, stop, clock moves, checks of the timeout count and of the
 * active state) on a timer attached to the clock, so timeouts come only from clock moves. The
 * second test detaches the clock and checks that the timer then fires on its own through the event
 * loop, and never again from the detached clock.
 */
#include "platform/LimitTimer.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestMain.h"

#include <QSignalSpy>
#include <QtTest>

class tst_LimitTimer : public QObject
{
    Q_OBJECT

private slots:
    void firesWhenItsClockReachesItsTime_data();
    void firesWhenItsClockReachesItsTime();
    void runsOnTheEventLoopsTimersWithoutAClock();
};

void tst_LimitTimer::firesWhenItsClockReachesItsTime_data()
{
    // In order: "start N", "stop", "+N" (the clock moves on), "=N" (the timeouts so far), "on" and "off" (whether
    // the timer is active).
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("due to the millisecond") << QStringList{"start 100", "+99", "=0", "on", "+1", "=1", "off"};
    QTest::newRow("fires once") << QStringList{"start 100", "+500", "=1", "+500", "=1"};
    // The restart at 60 pushes the due time to 160 from the first start, so nothing fires at 120
    // and one timeout comes at 160.
    QTest::newRow("a restart puts it off") << QStringList{"start 100", "+60", "start 100", "+60", "=0", "+40", "=1"};
    QTest::newRow("stopped") << QStringList{"start 100", "stop", "off", "+200", "=0"};
    QTest::newRow("started again after firing")
        << QStringList{"start 10", "+10", "start 10", "on", "+9", "=1", "+1", "=2"};
    QTest::newRow("0: at the next move") << QStringList{"start 0", "=0", "+0", "=1"};
}

void tst_LimitTimer::firesWhenItsClockReachesItsTime()
{
    QFETCH(QStringList, steps);
    ManualClock clock;
    // The clock is moved off zero before the timer is attached, so every step runs from a nonzero
    // time.
    clock.advance(1000);
    LimitTimer timer;
    timer.setClock(&clock);
    QSignalSpy fired(&timer, &LimitTimer::timeout);
    for (const QString& step : steps) {
        // Takes the last space-separated word and strips + and =, so "start 100" gives 100, "+99"
        // gives 99 and "=1" gives 1; "stop", "on" and "off" give 0, which is unused.
        const int n = step.section(u' ', -1).remove(u'+').remove(u'=').toInt();
        if (step.startsWith(QLatin1String("start")))
            timer.start(n);
        else if (step == QLatin1String("stop"))
            timer.stop();
        else if (step.startsWith(u'+'))
            clock.advance(n);
        else if (step == QLatin1String("on") || step == QLatin1String("off"))
            QVERIFY2(timer.isActive() == (step == QLatin1String("on")), qPrintable(step));
        else
            QVERIFY2(fired.size() == n, qPrintable(step + QStringLiteral(": %1").arg(fired.size())));
    }
    // Nothing of it waits on the event loop.
    QCoreApplication::processEvents();
    // The final count must still equal the last "=N" step, for example 2 from "=2", because
    // processing events must add no timeout.
    QCOMPARE(fired.size(), steps.filter(QRegularExpression(QStringLiteral("^="))).last().mid(1).toInt());
}

void tst_LimitTimer::runsOnTheEventLoopsTimersWithoutAClock()
{
    ManualClock clock;
    LimitTimer timer;
    timer.setClock(&clock);
    timer.start(100000);
    // Leaving the clock stops the timer: a time on one clock means nothing on the other.
    timer.setClock(nullptr);
    QVERIFY(!timer.isActive());
    QSignalSpy fired(&timer, &LimitTimer::timeout);
    timer.start(10);
    QVERIFY(timer.isActive());
    // With no clock, the 10 ms start fires through the event loop within ArrivalWaitMs.
    QVERIFY(fired.wait(ArrivalWaitMs));
    QVERIFY(!timer.isActive());
    // Moving the detached clock far past any due time must not add a second timeout.
    clock.advance(200000);
    QCOMPARE(fired.size(), 1);
    QCOMPARE(limitNow(&clock), clock.now());
}

TAVRIN_TEST_GUILESS_MAIN(tst_LimitTimer)
#include "tst_LimitTimer.moc"
