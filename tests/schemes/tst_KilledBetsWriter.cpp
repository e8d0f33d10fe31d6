/*
 * Checks KilledBetsWriter, which writes a bet list to temp/Killed.txt under an application folder
 * in the background and reports through the written signal with an error text that is empty on
 * success. start begins a write, and busy stays true until the write has finished. wait blocks,
 * calling the given callback while it waits. A second start during a running write follows the
 * first, and destroying the writer waits for the write. init gives every test a fresh temporary
 * folder.
 */
#include "schemes/batch/KilledBetsWriter.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/TestMain.h"
#include "tests/support/makeBet.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Bets k = 1..n: the reds k .. k+5, blue k.
BetList killedBets(int n)
{
    // Bet 1 has reds 1..6 and blue 1, which prints as "01-02-03-04-05-06+01".
    std::vector<Bet> list;
    for (int k = 1; k <= n; ++k)
        list.push_back(makeBet({k, k + 1, k + 2, k + 3, k + 4, k + 5}, k));
    return BetList(std::move(list));
}

} // namespace

class tst_KilledBetsWriter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writesTheBets_data();
    void writesTheBets();
    void failureIsReported();
    void aSecondWriteFollowsTheFirst();
    void destroyingWaitsForTheWrite();

private:
    QString appDir() const { return m_dir->path() + u'/'; }
    QByteArray killedFile() const;
    // Processes events while waiting, so signals queued from the write reach the spy before the
    // checks.
    void waitFor(KilledBetsWriter& writer) { writer.wait([] { QCoreApplication::processEvents(); }); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_KilledBetsWriter::init()
{
    // init runs before each test function and each data row, so no test sees another's files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QByteArray tst_KilledBetsWriter::killedFile() const
{
    QFile file(appDir() + QStringLiteral("temp/Killed.txt"));
    // "missing" cannot be confused with an empty file, which the zero-bet row expects.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

void tst_KilledBetsWriter::writesTheBets_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("bytes");
    // Zero bets still produce a file, but an empty one.
    QTest::newRow("none: an empty file") << 0 << QByteArray();
    // Each line holds two-digit reds joined by '-', then '+', the two-digit blue and CR LF.
    QTest::newRow("two") << 2 << QByteArray("01-02-03-04-05-06+01\r\n02-03-04-05-06-07+02\r\n");
}

// temp is made when missing; the file replaces the last one, also with no bet.
void tst_KilledBetsWriter::writesTheBets()
{
    QFETCH(int, count);
    QFETCH(QByteArray, bytes);
    // For the empty row, an existing file with content is placed first, to show it is replaced and
    // not appended to.
    if (count == 0) {
        QVERIFY(QDir().mkpath(appDir() + QStringLiteral("temp")));
        QFile old(appDir() + QStringLiteral("temp/Killed.txt"));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old\r\n") == 5);
    }
    KilledBetsWriter writer;
    QSignalSpy written(&writer, &KilledBetsWriter::written);
    writer.start(appDir(), killedBets(count));
    // The write has not finished when start returns.
    QVERIFY(writer.busy());
    waitFor(writer);
    QVERIFY(!writer.busy());
    QCOMPARE(written.size(), 1);
    // written's one argument is the error text.
    QCOMPARE(written.at(0).at(0).toString(), QString());
    QCOMPARE(killedFile(), bytes);
}

void tst_KilledBetsWriter::failureIsReported()
{
    // A plain file named temp stops the folder from being made; the error text must name the file
    // path.
    QFile blocker(appDir() + QStringLiteral("temp"));
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    KilledBetsWriter writer;
    QSignalSpy written(&writer, &KilledBetsWriter::written);
    writer.start(appDir(), killedBets(3));
    QVERIFY(written.wait(ArrivalWaitMs));
    QVERIFY(written.at(0).at(0).toString().contains(QStringLiteral("temp/Killed.txt")));
    QVERIFY(!writer.busy());
}

// A write started while one is under way waits for it: only the second reports, and its bets stand in the file.
void tst_KilledBetsWriter::aSecondWriteFollowsTheFirst()
{
    KilledBetsWriter writer;
    QSignalSpy written(&writer, &KilledBetsWriter::written);
    // The 1000-bet write is still under way when the 1-bet write starts; afterwards the file holds
    // only the single bet and written has fired once.
    writer.start(appDir(), killedBets(1000));
    writer.start(appDir(), killedBets(1));
    waitFor(writer);
    QCOMPARE(written.size(), 1);
    QCOMPARE(killedFile(), QByteArray("01-02-03-04-05-06+01\r\n"));
    // Further event processing must not deliver a late second signal.
    QCoreApplication::processEvents();
    QCOMPARE(written.size(), 1);
}

void tst_KilledBetsWriter::destroyingWaitsForTheWrite()
{
    {
        // The writer leaves scope straight after start; the file still has three complete lines,
        // so the destructor finished the write.
        KilledBetsWriter writer;
        writer.start(appDir(), killedBets(3));
    }
    QCOMPARE(killedFile().count('\n'), 3);
}

TAVRIN_TEST_GUILESS_MAIN(tst_KilledBetsWriter)
#include "tst_KilledBetsWriter.moc"
