#include "core/EvaluationBudget.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace std::chrono_literals;

class tst_EvaluationBudget : public QObject
{
    Q_OBJECT

private slots:
    // The coarse reading is the steady clock as of its last tick: never ahead of it, and behind a reading taken
    // before it by less than a tick (a few milliseconds), however long the thread waits between the readings.
    void coarseClockFollowsTheSteadyClock()
    {
        const auto before = EvaluationBudget::Clock::now();
        const auto coarse = EvaluationBudget::coarseNow();
        const auto after = EvaluationBudget::Clock::now();
        QVERIFY(coarse <= after);
        QVERIFY(before - coarse < 50ms);
    }

    // Quick evaluations: the clock is read once in ClockStride calls; after an evaluation that looked at it
    // (the engine's looked()) at the next call.
    void looksAtTheClockNowAndThen()
    {
        FakeClock clock;
        EvaluationBudget budget(1s, clock.now());
        const int atStart = clock.readings();
        for (unsigned k = 0; k < 3 * EvaluationBudget::ClockStride + 1; ++k)
            QVERIFY(budget.next());
        QCOMPARE(clock.readings() - atStart, 4);
        budget.looked();
        QVERIFY(budget.next());
        QCOMPARE(clock.readings() - atStart, 5);
        QVERIFY(budget.next());
        QCOMPARE(clock.readings() - atStart, 5);
    }

    // The window breathes at the first look, then again only once the interval has passed.
    void breathesAtMostEveryInterval()
    {
        FakeClock clock;
        EvaluationBudget budget(1s, clock.now());
        int breaths = 0;
        budget.setBreath([&breaths] { ++breaths; });
        const auto evaluation = [&](std::chrono::milliseconds took) {
            clock.advance(took);
            budget.looked();
            return budget.next();
        };
        QVERIFY(budget.next());
        QCOMPARE(breaths, 1);
        QVERIFY(evaluation(EvaluationBudget::BreathInterval - 1ms));
        QCOMPARE(breaths, 1);
        QVERIFY(evaluation(1ms));
        QCOMPARE(breaths, 2);
        QVERIFY(evaluation(3 * EvaluationBudget::BreathInterval));
        QCOMPARE(breaths, 3);
    }

    // Past its end the pass stops, and stays stopped; a budget marked spent by the engine stops it at once.
    void stopsOnceSpent()
    {
        FakeClock clock;
        EvaluationBudget budget(100ms, clock.now());
        budget.looked();
        clock.advance(99ms);
        QVERIFY(budget.next());
        budget.looked();
        clock.advance(1ms);
        QVERIFY(!budget.next());
        QVERIFY(budget.spent());
        clock.advance(-50ms);
        QVERIFY(!budget.next());

        EvaluationBudget endless;
        QCOMPARE(endless.end(), EvaluationBudget::Clock::time_point::max());
        QVERIFY(endless.next());
        endless.markSpent();
        QVERIFY(!endless.next());
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_EvaluationBudget)
#include "tst_EvaluationBudget.moc"
