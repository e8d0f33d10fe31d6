#include "betting/filter/batchFilterFile.h"
#include "betting/filter/filterTexts.h"
#include "schemes/batch/TComAreaFilterThread.h"
#include "schemes/batch/batchFilterRun.h"
#include "tests/support/TestMain.h"
#include "tests/support/makeBet.h"

#include <QtTest>

namespace {

// Bet i holds the reds i+1 … i+6 of a cycle through 1..33.
BetList bets(int n)
{
    std::vector<Bet> list;
    for (int i = 0; i < n; ++i)
        list.push_back(makeBet({i % 33 + 1, (i + 1) % 33 + 1, (i + 2) % 33 + 1, (i + 3) % 33 + 1, (i + 4) % 33 + 1,
                            (i + 5) % 33 + 1}));
    return BetList(std::move(list));
}

struct Host : BatchRunHost
{
    QStringList statuses;
    QStringList timeOuts;
    std::function<void()> onProcess;
    std::function<void()> onTimeOut;
    void showStatus(const QString& text) override { statuses << text; }
    void processEvents() override
    {
        if (onProcess)
            onProcess();
        QCoreApplication::processEvents();
    }
    void showTimeOut(const QString& text) override
    {
        timeOuts << text;
        if (onTimeOut)
            onTimeOut();
    }
};

BatchRunSettings settings(std::vector<BatchCondition> conditions, bool tolerant = false, QString lo = {},
                          QString hi = {})
{
    return {std::move(conditions), tolerant, std::move(lo), std::move(hi)};
}

// Conditions k = 0..4: "the bet holds red k+1" (group {k+1}, count 1). Bet i, i = 0..32, fails those
// whose red is not among its six.
std::vector<BatchCondition> fiveReds()
{
    std::vector<BatchCondition> c;
    for (int k = 1; k <= 5; ++k)
        c.push_back({QString::number(k), QStringLiteral("1")});
    return c;
}

} // namespace

class tst_batchFilterRun : public QObject
{
    Q_OBJECT

private slots:
    void nothingRemoved();
    void everythingRemoved();
    void tolerance_data();
    void tolerance();
    void toleranceRefusal_data();
    void toleranceRefusal();
    void timeOutStopsTheWorkers();
    void reversedSlice();
    void checkRun();
    void checkRunWithoutDraws();
};

void tst_batchFilterRun::nothingRemoved()
{
    const BetList list = bets(2000);
    Host host;
    const BatchFilterOutcome out =
        runBatchFilter(list, settings({{QStringLiteral("1-33"), QStringLiteral("0 1 2 3 4 5 6")}}), host);
    QCOMPARE(out.kept, qint64(2000));
    QVERIFY(!out.wantsUndoPoint());
    QVERIFY(!out.listEmptied());
    QVERIFY(out.removed.isEmpty());
    QVERIFY(out.doneText().endsWith(QStringLiteral("2000/2000")));
    QCOMPARE(out.keptBets.toText(), list.toText());
    QVERIFY(host.timeOuts.isEmpty());
}

void tst_batchFilterRun::everythingRemoved()
{
    Host host;
    const BatchFilterOutcome out =
        runBatchFilter(bets(40), settings({{QStringLiteral("1"), QStringLiteral("x")}}), host);
    QVERIFY(out.listEmptied());
    QVERIFY(out.wantsUndoPoint());
    QCOMPARE(out.removed.count(), qint64(40));
    QCOMPARE(out.removed.text(0), QStringLiteral("01-02-03-04-05-06+01"));
}

void tst_batchFilterRun::tolerance_data()
{
    QTest::addColumn<bool>("tolerant");
    QTest::addColumn<QString>("lo");
    QTest::addColumn<QString>("hi");
    QTest::addColumn<QList<int>>("keptFailures"); // the failure counts (of the five conditions) that stay

    QTest::newRow("strict") << false << "" << "" << QList<int>{0};
    QTest::newRow("tolerant, empty edits") << true << "" << "" << QList<int>{0};
    QTest::newRow("tolerant, unreadable edit") << true << "1" << "x" << QList<int>{0};
    QTest::newRow("tolerant, 3 and 1") << true << " 3" << "1 " << QList<int>{1, 2, 3};
    // An upper bound at or past the five conditions keeps what five keeps, however large.
    for (const char* hi : {"5", "6", "30", "99999999", "2147483646", "2147483647"})
        QTest::addRow("tolerant, 2 and %s", hi) << true << "2" << hi << QList<int>{2, 3, 4, 5};
    QTest::newRow("tolerant, 2147483647 and 2") << true << "2147483647"
                                                << "2" << QList<int>{2, 3, 4, 5};
}

void tst_batchFilterRun::toleranceRefusal_data()
{
    QTest::addColumn<bool>("tolerant");
    QTest::addColumn<QString>("lo");
    QTest::addColumn<QString>("hi");
    QTest::addColumn<QString>("field"); // the bound refused; none: the run may start

    QTest::newRow("strict ignores the bounds") << false << "" << "x" << QString();
    QTest::newRow("both integers, blanks around") << true << " 3" << "1 " << QString();
    QTest::newRow("upper empty") << true << "1" << "" << BatchFilterFields::ToleranceMax;
    QTest::newRow("lower no integer") << true << "1x" << "" << BatchFilterFields::ToleranceMin;
    QTest::newRow("upper blanks") << true << "0" << "  " << BatchFilterFields::ToleranceMax;
    QTest::newRow("lower past the Integer") << true << " 2147483648" << "1" << BatchFilterFields::ToleranceMin;
    QTest::newRow("upper below the Integer") << true << "1" << "-2147483649" << BatchFilterFields::ToleranceMax;
}

void tst_batchFilterRun::toleranceRefusal()
{
    QFETCH(bool, tolerant);
    QFETCH(QString, lo);
    QFETCH(QString, hi);
    QFETCH(QString, field);
    const BatchRunSettings s = settings(fiveReds(), tolerant, lo, hi);
    if (field.isEmpty()) {
        QCOMPARE(batchToleranceRefusal(s, false), QString());
        QCOMPARE(batchToleranceRefusal(s, true), QString());
        return;
    }
    const QString text = field == BatchFilterFields::ToleranceMin ? lo : hi;
    // A whole number no Integer holds is out of range, not "no integer".
    const bool outOfRange = text.contains(QLatin1String("214748364"));
    QCOMPARE(batchToleranceRefusal(s, false),
             (outOfRange ? FilterTexts::OutOfRange : FilterTexts::NotAnInteger).arg(field, text));
    QCOMPARE(batchToleranceRefusal(s, true),
             (outOfRange ? BatchTexts::CheckOutOfRange : BatchTexts::CheckNotAnInteger).arg(field, text));
}

void tst_batchFilterRun::tolerance()
{
    QFETCH(bool, tolerant);
    QFETCH(QString, lo);
    QFETCH(QString, hi);
    QFETCH(QList<int>, keptFailures);
    // Bet k (k = 0..5) holds k of the reds 1..5 and fails 5 - k conditions; the last bet is unreadable.
    std::vector<Bet> list;
    for (int k = 0; k <= 5; ++k) {
        std::array<int, 6> reds{10, 11, 12, 13, 14, 15};
        for (int i = 0; i < k; ++i)
            reds[std::size_t(i)] = i + 1;
        list.push_back(makeBet(reds));
    }
    list.push_back(makeBet({1, 2, 3, 4, 5, 6}, 0));
    Host host;
    const BatchFilterOutcome out = runBatchFilter(BetList(std::vector<Bet>(list)), settings(fiveReds(), tolerant, lo, hi), host);
    std::vector<Bet> expected;
    for (int k = 0; k <= 5; ++k) {
        if (keptFailures.contains(5 - k))
            expected.push_back(list[std::size_t(k)]);
    }
    if (tolerant && keptFailures.contains(1))
        expected.push_back(list.back()); // unreadable: one failure
    QCOMPARE(out.keptBets.toText(), BetList(std::move(expected)).toText());
    QCOMPARE(out.kept + out.removed.count(), qint64(list.size()));
}

void tst_batchFilterRun::timeOutStopsTheWorkers()
{
    // 1,001 bets: five workers. The first is held until the run asks the workers to stop; the others end first.
    const BetList list = bets(1001);
    std::atomic<int> done{0};
    int doneAtWarning = -1;
    Host host;
    host.onProcess = [&] {
        while (done.load() < 4)
            QThread::yieldCurrentThread();
    };
    host.onTimeOut = [&] { doneAtWarning = done.load(); };
    BatchRunOptions options;
    options.timeLimit = std::chrono::milliseconds(0);
    options.workerMade = [&](TComAreaFilter& w) {
        if (w.startIndex() == 0)
            w.onStart = [&w] { w.stopFlag()->wait(false); };
        QObject::connect(&w, &TComAreaFilter::FilterDone, &w, [&] { ++done; }, Qt::DirectConnection);
    };
    const BatchFilterOutcome out =
        runBatchFilter(list, settings({{QStringLiteral("1"), QStringLiteral("9")}}), host, options);
    QVERIFY(out.timedOut);
    QCOMPARE(host.timeOuts, QStringList{QStringLiteral("1个过滤线程超时结束，本次过滤完成后请再过滤一次，确保结果正确！")});
    // Every worker had ended when the warning showed, the held one stopped by the run.
    QCOMPARE(doneAtWarning, 5);
    QVERIFY(host.statuses.contains(FilterTexts::EndingTimedOut));
    // The held slice (0..199) was never examined: its bets keep their start mark and stay.
    QCOMPARE(out.kept, qint64(200));
    QCOMPARE(out.keptBets.toText(), BetList(std::vector<Bet>(list.begin(), list.begin() + 200)).toText());
}

void tst_batchFilterRun::reversedSlice()
{
    const BetList list = bets(30);
    const BatchChecks checks({{QStringLiteral("1 2 3"), QStringLiteral("1 2 3")}});
    std::vector<std::uint16_t> inOrder(30, 2), reversed(30, 2);
    std::atomic<bool> stop{false};
    for (auto [marks, a, b] : {std::tuple{&inOrder, 5, 20}, std::tuple{&reversed, 20, 5}}) {
        TComAreaFilter w(a, b, checks, {false, 1}, list.begin(), marks->data(), &stop);
        w.start();
        QVERIFY(w.join());
    }
    QCOMPARE(reversed, inOrder);
    QCOMPARE(inOrder[4], std::uint16_t(2));
    QCOMPARE(inOrder[5], std::uint16_t(1)); // 06..11: none of 1..3
    QCOMPARE(inOrder[20], std::uint16_t(1));
    QCOMPARE(inOrder[21], std::uint16_t(2)); // outside the slice
}

void tst_batchFilterRun::checkRun()
{
    std::vector<Bet> draws;
    for (int i = 0; i < 33; ++i)
        draws.push_back(bets(33).at(i));
    Host host;
    const BatchCheckOutcome all = runBatchCheck(
        draws, settings({{QStringLiteral("1 2"), QStringLiteral("0 1 2 3 4 5 6")}, {QStringLiteral("3"), QStringLiteral("0 1")}}), host);
    QVERIFY(all.ran);
    QCOMPARE(all.hitRates, (std::vector<QString>{QStringLiteral("100.00%"), QStringLiteral("100.00%")}));
    QCOMPARE(all.total.hits, qint64(33));
    QCOMPARE(all.message(), QStringLiteral("校验完成全部历史开奖号码，按当前设置：\r\n\r\n　　命中：33\r\n　　失败：0"));

    // "holds red k" for k = 1..5: draw i holds red k for six draws each. Strict: a hit passes all five.
    const BatchCheckOutcome strict = runBatchCheck(draws, settings(fiveReds()), host);
    QCOMPARE(strict.hitRates.front(), QStringLiteral("18.18%"));
    QCOMPARE(strict.total.hits, qint64(2)); // the draws holding 1..5: starting at red 1 and at red 33
    const BatchCheckOutcome tolerant = runBatchCheck(draws, settings(fiveReds(), true, QStringLiteral("5"), QStringLiteral("5")), host);
    QCOMPARE(tolerant.total.hits, qint64(33 - 10)); // fail all five: no red of 1..5
    // Any upper bound at or past the number of conditions counts as that number.
    const BatchCheckOutcome upToFive =
        runBatchCheck(draws, settings(fiveReds(), true, QStringLiteral("2"), QStringLiteral("5")), host);
    QVERIFY(upToFive.total.hits > 0);
    for (const char* hi : {"30", "99999999", "2147483646", "2147483647"}) {
        const BatchCheckOutcome wide =
            runBatchCheck(draws, settings(fiveReds(), true, QStringLiteral("2"), QString::fromLatin1(hi)), host);
        QCOMPARE(wide.total.hits, upToFive.total.hits);
        QCOMPARE(wide.total.misses, upToFive.total.misses);
    }
}

void tst_batchFilterRun::checkRunWithoutDraws()
{
    Host host;
    const BatchCheckOutcome out = runBatchCheck({}, settings(fiveReds()), host);
    QVERIFY(!out.ran);
    QCOMPARE(out.hitRates.size(), std::size_t(5));
    QCOMPARE(out.hitRates.front(), QStringLiteral("?"));
    QCOMPARE(out.total.hits + out.total.misses, qint64(0));
}

TAVRIN_TEST_GUILESS_MAIN(tst_batchFilterRun)
#include "tst_batchFilterRun.moc"
