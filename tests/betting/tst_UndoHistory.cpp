/*
 * Tests UndoHistory, which keeps one point per filter step: the bet list, the bets that step
 * removed, and a snapshot of the conditions. It also tests PartialRestore and the free checks that
 * pick bets from an earlier point to add back to the present list. FakeSnapshots numbers each
 * snapshot "0", "1", … and records every snapshot that a rollback asks it to restore, so each case
 * can see which point's conditions came back. ResetUndoHistory starts the history at one point,
 * PushUndoPoint appends further points, and rollback reads any point without dropping the later
 * ones.
 */
#include "betting/betTexts.h"
#include "betting/filter/UndoHistory.h"
#include "tests/support/EmptyConditionSnapshots.h"
#include "tests/support/TestMain.h"

#include <QtTest>

namespace {

// Writes i in base 33 into the first three reds and i / 35937 (33³) modulo 16 into the blue, so
// distinct indexes below 35937 × 16 give distinct bets. For example, i = 34 gives reds 2, 2, 1, 4,
// 5, 6 and blue 1.
Bet nthBet(int i)
{
    return Bet{{std::uint8_t(1 + i % 33), std::uint8_t(1 + (i / 33) % 33), std::uint8_t(1 + (i / 1089) % 33), 4, 5, 6},
               std::uint8_t(1 + (i / 35937) % 16),
               0};
}

// Builds the list from consecutive nthBet values, so betRange(0, k) is a prefix of betRange(0, n)
// whenever k ≤ n, and slices of one range can be compared by their text.
BetList betRange(int first, int count)
{
    BetList list;
    for (int i = first; i < first + count; ++i)
        list.append(nthBet(i));
    return list;
}

// Numbers each snapshot and remembers what it was asked to restore; can be told to fail.
class FakeSnapshots : public ConditionSnapshots
{
public:
    int taken = 0;
    QList<QByteArray> restored;
    bool fail = false;

    // Returns the running count as text, so the reset takes snapshot "0" and the first push takes
    // "1".
    QByteArray TakeConditionSnapshot() override { return QByteArray::number(taken++); }
    bool restoreConditionSnapshot(const QByteArray& snapshot) override
    {
        restored.append(snapshot);
        // When fail is set, every restore fails, but its bytes are still recorded.
        return !fail;
    }
};

} // namespace

class tst_UndoHistory : public QObject
{
    Q_OBJECT

private slots:
    void resetPushRollback()
    {
        FakeSnapshots conditions;
        UndoHistory history(conditions);
        QCOMPARE(history.pointCount(), 0);
        QVERIFY(!history.undoButtonEnabled());

        BetList list = betRange(0, 40);
        // The reset makes point 0 from the list itself, sharing its storage. Point 0 has no killed
        // bets, and undo stays disabled while there is only this point.
        history.ResetUndoHistory(list);
        QCOMPARE(history.pointCount(), 1);
        QVERIFY(!history.undoButtonEnabled());
        QVERIFY(history.betListAt(0).sharesStorageWith(list));
        QVERIFY(history.killedBetsAt(0).isEmpty());
        QCOMPARE(history.conditionsAt(0), QByteArray("0"));

        // Three steps, each keeping the first part of the list.
        for (int kept : {30, 20, 10}) {
            // The removed bets are the tail past kept of the previous list, so 40 → 30 removes
            // nthBet(30..39) and 30 → 20 removes nthBet(20..29).
            const BetList removed = betRange(kept, list.count() - kept);
            list = betRange(0, kept);
            history.PushUndoPoint(list, removed);
        }
        QVERIFY(history.undoButtonEnabled());
        QCOMPARE(history.pointCount(), 4);
        // The first line describes the unfiltered point and each push adds one line, each showing
        // the bet count at its point.
        QCOMPARE(history.chooserLines(), (QStringList{"未执行任何过滤 [40]注", "第1次过滤后 [30]注",
                                                      "第2次过滤后 [20]注", "第3次过滤后 [10]注"}));

        // The second argument false asks for the point's list rather than its killed bets, and
        // true asks for its conditions. Point 1's snapshot "1" is therefore restored, and the list
        // returned is point 1's own storage.
        const UndoHistory::Rollback back = history.rollback(1, false, true);
        QVERIFY(back.betList.sharesStorageWith(history.betListAt(1)));
        QCOMPARE(back.betList.count(), 30);
        QVERIFY(back.conditionsLoaded);
        QVERIFY(!back.conditionsFailed);
        QCOMPARE(conditions.restored, (QList<QByteArray>{"1"}));
        QCOMPARE(history.pointCount(), 4);
        QVERIFY(history.undoButtonEnabled());

        // The next step after the rollback appends point 4.
        list = back.betList;
        // This push does not pass list. Its 25 bets and 5 removed bets are what point 4 records.
        history.PushUndoPoint(betRange(0, 25), betRange(25, 5));
        QCOMPARE(history.pointCount(), 5);
        QCOMPARE(history.chooserLines().last(), QStringLiteral("第4次过滤后 [25]注"));

        // A reset cuts back to one point.
        history.ResetUndoHistory(list);
        // The reset was given list, which still holds the 30 bets of back.betList, so the one line
        // left shows [30].
        QCOMPARE(history.pointCount(), 1);
        QVERIFY(!history.undoButtonEnabled());
        QCOMPARE(history.chooserLines(), QStringList{"未执行任何过滤 [30]注"});
    }

    void loadKilled()
    {
        FakeSnapshots conditions;
        UndoHistory history(conditions);
        history.ResetUndoHistory(betRange(0, 10));
        history.PushUndoPoint(betRange(0, 6), betRange(6, 4));
        // A true second argument asks for the bets killed at that point. Point 0 has none, so the
        // list comes back empty.
        QVERIFY(history.rollback(0, true, false).betList.isEmpty());
        // Point 1's killed bets are the four its push removed. The false third argument leaves the
        // conditions alone, so nothing is restored.
        const UndoHistory::Rollback killed = history.rollback(1, true, false);
        QCOMPARE(killed.betList.toText(), betRange(6, 4).toText());
        QVERIFY(!killed.conditionsLoaded);
        QVERIFY(conditions.restored.isEmpty());
    }

    void failedConditionRestoreKeepsTheList()
    {
        FakeSnapshots conditions;
        conditions.fail = true;
        UndoHistory history(conditions);
        history.ResetUndoHistory(betRange(0, 10));
        history.PushUndoPoint(betRange(0, 6), betRange(6, 4));
        // The restore fails, yet the rollback still returns point 0's ten bets and only sets
        // conditionsFailed.
        const UndoHistory::Rollback back = history.rollback(0, false, true);
        QVERIFY(back.conditionsFailed);
        QCOMPARE(back.betList.count(), 10);
        // Pins the text shown when a condition restore fails.
        QCOMPARE(BetTexts::ConditionRestoreFailed, QStringLiteral("所选择的文件格式可能不正确，请检查!"));
    }

    void emptySnapshots()
    {
        // Every snapshot comes back empty, and restoring an empty snapshot is not reported as a
        // failure.
        EmptyConditionSnapshots conditions;
        UndoHistory history(conditions);
        history.ResetUndoHistory(betRange(0, 3));
        QVERIFY(history.conditionsAt(0).isEmpty());
        QVERIFY(!history.rollback(0, false, true).conditionsFailed);
    }

    void partialRestoreLimits_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("pointBets");
        QTest::addColumn<int>("listBets");
        QTest::addColumn<int>("result");
        // k is the chosen chooser line (-1 for none), points is the history's size, pointBets is
        // the bet count at that point and listBets is the present list's. A missing line, the last
        // point or a lone point gives Nothing. A gap of 15000 − 5000 = 10000 is still Ok, while
        // 15001 − 5000 = 10001 is TooFar.
        const int nothing = int(PartialRestoreCheck::Nothing);
        const int tooFar = int(PartialRestoreCheck::TooFar);
        const int ok = int(PartialRestoreCheck::Ok);
        QTest::newRow("no line") << -1 << 3 << 100 << 50 << nothing;
        QTest::newRow("last point") << 2 << 3 << 100 << 50 << nothing;
        QTest::newRow("only point") << 0 << 1 << 100 << 100 << nothing;
        QTest::newRow("10000 apart") << 0 << 3 << 15000 << 5000 << ok;
        QTest::newRow("10001 apart") << 0 << 3 << 15001 << 5000 << tooFar;
        QTest::newRow("nearer point") << 1 << 3 << 120 << 100 << ok;
    }

    void partialRestoreLimits()
    {
        QFETCH(int, k);
        QFETCH(int, points);
        QFETCH(int, pointBets);
        QFETCH(int, listBets);
        QFETCH(int, result);
        QCOMPARE(int(partialRestoreCheck(k, points, pointBets, listBets)), result);
    }

    void partialRestoreButton()
    {
        // The bound for the button lies between 5000, which enables it, and 5001, which does not.
        QVERIFY(partialRestoreEnabled(5000));
        QVERIFY(!partialRestoreEnabled(5001));
    }

    void candidatePages_data()
    {
        QTest::addColumn<int>("candidates");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("controls");
        QTest::newRow("none") << 0 << 0 << false;
        QTest::newRow("100") << 100 << 1 << false;
        QTest::newRow("101") << 101 << 2 << true;
    }

    void candidatePages()
    {
        QFETCH(int, candidates);
        QFETCH(int, pages);
        QFETCH(bool, controls);
        // The first 50 bets are in both lists, so the candidates are the extra ones. At 100 per
        // page, 0 candidates give no page, 100 fill one page without controls, and 101 need two
        // pages with controls.
        const PartialRestore restore(betRange(0, 50 + candidates), betRange(0, 50));
        QCOMPARE(restore.candidateCount(), candidates);
        QCOMPARE(restore.pageCount(), pages);
        QCOMPARE(restore.pageControlsEnabled(), controls);
        QCOMPARE(restore.candidatesLabel(), QStringLiteral("可恢复注数：%1").arg(candidates));
    }

    void candidatesDropFirstEqualOnly()
    {
        // Each bet of the list removes only the first equal bet of the point, so a, b, a, a, b
        // minus a, b leaves a, a, b in their order.
        const Bet a = nthBet(1);
        const Bet b = nthBet(2);
        BetList point;
        for (const Bet& bet : {a, b, a, a, b})
            point.append(bet);
        BetList list;
        list.append(a);
        list.append(b);
        const PartialRestore restore(point, list);
        std::vector<Bet> expected{a, a, b};
        QCOMPARE(restore.candidates().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            QVERIFY(sameBet(restore.candidates()[i], expected[i]));
    }

    void marksAcrossPages()
    {
        const BetList list = betRange(0, 10);
        // 260 − 10 leaves 250 candidates, nthBet(10..259). Page 1 starts at candidate 100, which
        // is nthBet(110), and page 2 holds the last 50.
        PartialRestore restore(betRange(0, 260), list);
        QCOMPARE(restore.candidateCount(), 250);
        QCOMPARE(restore.pageLines(2).size(), 50);
        QCOMPARE(restore.pageLines(1).first(), formatBetLine(nthBet(110)));

        // Page 0 ticks nthBet(10) and nthBet(109), SelectAll ticks all 50 of page 2, and Invert
        // then ClearAll leaves page 1 empty, for 2 + 50 = 52 chosen.
        QList<bool> ticks(100, false);
        ticks[0] = ticks[99] = true;
        restore.setPageTicks(0, ticks);
        restore.applyPageCommand(2, PartialRestore::PageCommand::SelectAll);
        restore.applyPageCommand(1, PartialRestore::PageCommand::Invert);
        restore.applyPageCommand(1, PartialRestore::PageCommand::ClearAll);
        QCOMPARE(restore.pageTicks(0), ticks);
        QCOMPARE(restore.pageTicks(1), QList<bool>(100, false));
        QCOMPARE(restore.chosenCount(), 52);
        QCOMPARE(restore.chosenLabel(), QStringLiteral("选定要恢复注数：52"));

        // false appends the chosen bets after the list in candidate order: nthBet(10),
        // nthBet(109), then page 2's first bet nthBet(210). The result is a new list, and list
        // keeps its 10 bets.
        const BetList appended = restore.restore(list, false);
        QCOMPARE(appended.count(), 62);
        QCOMPARE(appended.text(10), formatBetLine(nthBet(10)));
        QCOMPARE(appended.text(11), formatBetLine(nthBet(109)));
        QCOMPARE(appended.text(12), formatBetLine(nthBet(210)));
        QCOMPARE(list.count(), 10);

        // true returns the chosen bets alone, without the list.
        const BetList alone = restore.restore(list, true);
        QCOMPARE(alone.count(), 52);
        QCOMPARE(alone.text(0), formatBetLine(nthBet(10)));

        // Nothing chosen: the list stays as it is, storage and all.
        const PartialRestore none(betRange(0, 20), list);
        QVERIFY(none.restore(list, false).sharesStorageWith(list));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_UndoHistory)
#include "tst_UndoHistory.moc"
