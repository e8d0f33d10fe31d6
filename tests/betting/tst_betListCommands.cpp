/*
 * Tests the commands that apply a bet-list file to the present list and its UndoHistory.
 * applyBetListLoad replaces the list and resets the history to one point, and applyBetListMerge
 * adds the file's bets. On a file with no bet or with a bad line, both return false and leave the
 * list and every point as they were. A merge that drops duplicates writes them to temp/Deleted.txt
 * under the application folder it is given.
 */
#include "betting/list/betListCommands.h"
#include "tests/support/EmptyConditionSnapshots.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Two distinct bets, used both as a list and as the killed bets of a second point.
BetList twoBets()
{
    BetList list;
    list.append(Bet{{1, 2, 3, 4, 5, 6}, 7, 0});
    list.append(Bet{{8, 9, 10, 11, 12, 13}, 1, 0});
    return list;
}

} // namespace

class tst_betListCommands : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString fileWith(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        return path;
    }

    // A history of two points over the given list.
    static void twoPoints(UndoHistory& history, const BetList& list)
    {
        history.ResetUndoHistory(list);
        // Pushing the same list with twoBets as its removed bets makes a second point, so a later
        // reset shows up as a count of 1.
        history.PushUndoPoint(list, twoBets());
    }

private slots:
    void loadReplacesListAndResetsHistory()
    {
        EmptyConditionSnapshots conditions;
        UndoHistory history(conditions);
        BetList list = twoBets();
        twoPoints(history, list);
        const BetListLoad load = loadBetListFile(fileWith(QStringLiteral("one.txt"), "6 5 4 3 2 1 9\r\n"));
        // The load replaces the list, and the history is reset to a single point that shares the
        // new list's storage.
        QVERIFY(applyBetListLoad(load, list, history));
        QCOMPARE(list.toText(), QStringLiteral("06-05-04-03-02-01+09\n"));
        QCOMPARE(history.pointCount(), 1);
        QVERIFY(history.betListAt(0).sharesStorageWith(list));
        QVERIFY(!history.undoButtonEnabled());
    }

    // An empty file changes nothing: the list and every undo point stay.
    void fileWithoutLinesChangesNothing()
    {
        EmptyConditionSnapshots conditions;
        UndoHistory history(conditions);
        BetList list = twoBets();
        twoPoints(history, list);
        const BetList before = list;
        const QString path = fileWith(QStringLiteral("none.txt"), QByteArray());
        QVERIFY(!applyBetListLoad(loadBetListFile(path), list, history));
        QVERIFY(!applyBetListMerge(mergeBetListFile(list, path, true), list, history, m_dir.path() + u'/'));
        QVERIFY(list.sharesStorageWith(before));
        QCOMPARE(history.pointCount(), 2);
    }

    void badLineChangesNothing()
    {
        EmptyConditionSnapshots conditions;
        UndoHistory history(conditions);
        BetList list = twoBets();
        twoPoints(history, list);
        const BetList before = list;
        // The second line has only three numbers, so the whole file is refused even though its
        // first line is a good bet.
        const QString path = fileWith(QStringLiteral("bad.txt"), "1 2 3 4 5 6\r\n1 2 3\r\n");
        QVERIFY(!applyBetListLoad(loadBetListFile(path), list, history));
        QVERIFY(!applyBetListMerge(mergeBetListFile(list, path, true), list, history, m_dir.path() + u'/'));
        QVERIFY(list.sharesStorageWith(before));
        QCOMPARE(history.pointCount(), 2);
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("temp/Deleted.txt"))));
    }

    void mergeTwiceWritesDeleted()
    {
        EmptyConditionSnapshots conditions;
        UndoHistory history(conditions);
        BetList list;
        const QString app = m_dir.path() + QStringLiteral("/app/");
        const QString path = fileWith(QStringLiteral("merge.txt"), "1 2 3 4 5 6 7\r\n8 9 10 11 12 13\r\n");
        QString problem = QStringLiteral("x");
        // problem starts as "x" so the test can see that the merge clears it. The first merge adds
        // both bets to the empty list and drops nothing, so no Deleted.txt appears.
        QVERIFY(applyBetListMerge(mergeBetListFile(list, path, true), list, history, app, &problem));
        QVERIFY(problem.isEmpty());
        QVERIFY(!QFile::exists(app + QStringLiteral("temp/Deleted.txt")));
        // Both bets are already in the list, so the second merge drops both, the list stays at 2
        // and the history is left with one point.
        QVERIFY(applyBetListMerge(mergeBetListFile(list, path, true), list, history, app, &problem));
        QCOMPARE(list.count(), 2);
        QCOMPARE(history.pointCount(), 1);
        QFile deleted(app + QStringLiteral("temp/Deleted.txt"));
        QVERIFY(deleted.open(QIODevice::ReadOnly));
        // The dropped bets are written in their canonical form with CR LF, in file order.
        QCOMPARE(deleted.readAll(), QByteArray("01-02-03-04-05-06+07\r\n08-09-10-11-12-13+01\r\n"));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_betListCommands)
#include "tst_betListCommands.moc"
