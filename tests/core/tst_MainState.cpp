/*
 * Tests MainState as the holder of draw history, ball picks, schemes and the shown draw, checking
 * which setter emits which signal. History comes in as a shared pointer to const data, so a
 * snapshot taken from it outlives later reloads. Pick setters signal only on a real change to a
 * number in range, and announcements carry their arguments in the signal.
 */
#include "core/MainState.h"
#include "tests/support/TestMain.h"

#include <QSignalSpy>
#include <QtTest>

class tst_MainState : public QObject
{
    Q_OBJECT

private slots:
    void historyIsASnapshot()
    {
        MainState state;
        QVERIFY(state.history().empty());
        // Counts historyReloaded. Every setHistory call below adds one, even for an empty history
        // or a null pointer.
        QSignalSpy reloaded(&state, &MainState::historyReloaded);
        state.setHistory(std::make_shared<const DrawHistoryData>(
            DrawHistoryData::build({{2005001, 1, 2, 3, 4, 5, 6, 7}, {2005002, 8, 9, 10, 11, 12, 13, 14}})));
        QCOMPARE(reloaded.count(), 1);
        QCOMPARE(state.periodTexts(), (QStringList{"2005001", "2005002"}));
        const std::shared_ptr<const DrawHistoryData> kept = state.historySnapshot();
        QCOMPARE(kept->count(), 2);

        // A reload replaces the state's history; a holder of the old snapshot keeps what it had.
        state.setHistory(std::make_shared<const DrawHistoryData>(DrawHistoryData::build({})));
        QCOMPARE(reloaded.count(), 2);
        QVERIFY(state.history().empty());
        QVERIFY(state.periodTexts().isEmpty());
        QCOMPARE(kept->count(), 2);
        QCOMPARE(kept->DrawHistory[1][0], 2005002);

        // A null pointer is taken as no history: history() reads empty and the reload signal still
        // fires.
        state.setHistory(nullptr);
        QVERIFY(state.history().empty());
        QCOMPARE(reloaded.count(), 3);
    }

    void picks()
    {
        MainState state;
        QSignalSpy changed(&state, &MainState::picksChanged);
        state.setRedPicked(33, true);
        state.setBluePicked(16, true);
        QVERIFY(state.isRedPicked(33));
        QVERIFY(state.isBluePicked(16));
        QCOMPARE(changed.count(), 2);
        // Blue 16 is kept apart from the reds, so pickedReds holds only red 33.
        QCOMPARE(state.pickedReds().count(), std::size_t(1));

        // Setting what stands already, or a number outside the balls, changes nothing and tells nobody.
        state.setRedPicked(33, true);
        // 0 and 34 lie just outside the red range 1–33, and -1 tests a negative; like blue 17
        // below, none is stored or signalled.
        for (int n : {0, 34, -1})
            state.setRedPicked(n, true);
        state.setBluePicked(17, true);
        QCOMPARE(changed.count(), 2);
        QVERIFY(!state.isRedPicked(34));
        QVERIFY(!state.isBluePicked(0));

        state.setRedPicked(33, false);
        QVERIFY(!state.isRedPicked(33));
        QCOMPARE(changed.count(), 3);
    }

    void announcements()
    {
        MainState state;
        QSignalSpy schemes(&state, &MainState::schemesReloaded);
        // Names are written into the loading copy first; after announceSchemes, schemes() reads
        // them and the signal carries kind and count.
        state.schemesForLoading().ExpressionNames = QStringList{QStringLiteral("a")};
        state.announceSchemes(MainState::SchemeKind::Expressions, 1, true);
        QCOMPARE(schemes.count(), 1);
        QCOMPARE(schemes.first().at(0).value<MainState::SchemeKind>(), MainState::SchemeKind::Expressions);
        QCOMPARE(schemes.first().at(1).toInt(), 1);
        QCOMPARE(state.schemes().ExpressionNames, QStringList{QStringLiteral("a")});

        QSignalSpy shown(&state, &MainState::shownDrawChanged);
        state.setShownDraw(2005002, {8, 9, 10, 11, 12, 13, 14});
        QCOMPARE(shown.count(), 1);
        QCOMPARE(state.ShownPeriod, 2005002);
        QCOMPARE(state.ShownDraw[6], 14);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_MainState)
#include "tst_MainState.moc"
