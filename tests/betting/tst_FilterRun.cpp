#include "betting/filter/FilterChain.h"
#include "betting/filter/FilterRun.h"
#include "betting/filter/UndoHistory.h"
#include "betting/filter/filterTexts.h"
#include "core/DrawHistory.h"
#include "core/EvaluationBudget.h"
#include "core/SchemeRecords.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/EmptyConditionSnapshots.h"
#include "tests/support/ErrorExpressionEvaluator.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestMain.h"
#include "tests/support/makeBet.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <variant>

namespace {

// Bet i has reds 1 … 5 and 6 + i % 28, and its blue is the mark a fake marker gives it plus 1.
BetList numbered(int count, const std::function<int(int)>& markOf)
{
    std::vector<Bet> bets;
    for (int i = 0; i < count; ++i)
        bets.push_back(makeBet({1, 2, 3, 4, 5, 6 + i % 28}, markOf(i) + 1));
    return BetList(std::move(bets));
}

// Marks every bet with its blue minus 1; can stop after some bets until it is asked to stop, as a worker the time
// limit catches, and says whether it still runs.
class FakeMarker : public BetMarker
{
public:
    bool isTolerant = false;
    qint64 pauseAt = -1; // marks this many bets, then waits for the stop flag
    mutable std::atomic<int> active{0};
    mutable std::atomic<qint64> marked{0};

    bool tolerant() const override { return isTolerant; }
    std::int64_t markRange(const Bet* bets, std::int32_t* marks, std::int64_t first, std::int64_t last,
                           const std::atomic<bool>* stop) const override
    {
        ++active;
        std::int64_t i = first;
        for (; i < last; ++i) {
            if (marked.load() == pauseAt && stop)
                stop->wait(false);
            if (stop && stop->load())
                break;
            marks[i] = bets[i].blue - 1;
            ++marked;
        }
        --active;
        return i;
    }
};

class FakeHost : public FilterRunHost
{
public:
    QStringList statuses;
    QList<FilterMessage> timeOuts;
    QList<FilterMessage> expressionErrors;
    std::function<void()> onTimeOut;
    std::function<void()> onProcessEvents;
    void showStatus(const QString& text) override { statuses << text; }
    void processEvents() override
    {
        if (onProcessEvents)
            onProcessEvents();
    }
    void showTimeOut(const FilterMessage& message) override
    {
        timeOuts << message;
        if (onTimeOut)
            onTimeOut();
    }
    void showExpressionError(const FilterMessage& message) override { expressionErrors << message; }
};

// Returns scripted results by the first red text and records what it was given.
class FakeEvaluator : public ExpressionEvaluator
{
public:
    QString expression;
    int expressionsSet = 0;
    QList<ExpressionTokens> seen;
    std::function<QString(const ExpressionTokens&)> result;
    QString notCompiling; // the compile message for every bet
    QList<ExpressionTokens> compiled;
    void setExpression(const QString& e) override
    {
        expression = e;
        ++expressionsSet;
    }
    QString evaluate(const ExpressionTokens& t) override
    {
        seen << t;
        return result(t);
    }
    QString compileError(const ExpressionTokens& t) override
    {
        compiled << t;
        return notCompiling;
    }
};

// Stands for the engine on a slow expression: every evaluation takes `took` by the clock and looks at it, as the
// engine does; the evaluation numbered stopAt is stopped on time, the budget marked spent. Every result is 2.
class TimedEvaluator : public ExpressionEvaluator
{
public:
    explicit TimedEvaluator(FakeClock& clock) : m_clock(clock) {}
    std::chrono::milliseconds took{0};
    int stopAt = -1;
    int evaluations = 0;
    QString result = QStringLiteral("2"); // of every evaluation not stopped
    QList<EvaluationBudget*> budgets;
    void setExpression(const QString&) override {}
    void setBudget(EvaluationBudget* budget) override { budgets << budget; }
    QString evaluate(const ExpressionTokens&) override
    {
        EvaluationBudget* budget = budgets.last();
        ++evaluations;
        m_clock.advance(took);
        budget->looked();
        if (evaluations == stopAt) {
            // The engine reads the clock and stops the run when the time is over.
            (void)budget->now();
            budget->markSpent();
            return FilterTexts::ErrorResult;
        }
        return result;
    }

private:
    FakeClock& m_clock;
};

// Gives bet i of numbered() (sixth red 6 + i) the number or the failure scripted for it, as the engine would.
class FailingEvaluator : public ExpressionEvaluator
{
public:
    // Scripted outcomes by bet; a bet past the end gives 2.
    QList<std::variant<int, ExpressionFailure>> outcomes;
    void setExpression(const QString&) override {}
    QString evaluate(const ExpressionTokens&) override { return FilterTexts::ErrorResult; }
    bool evaluateRoundedTo(const ExpressionTokens& tokens, int& value) override
    {
        const int i = tokens.reds[5] - 6;
        if (i >= outcomes.size()) {
            value = 2;
            return true;
        }
        if (const int* number = std::get_if<int>(&outcomes[i])) {
            value = *number;
            return true;
        }
        m_last = std::get<ExpressionFailure>(outcomes[i]);
        return false;
    }
    ExpressionFailure lastFailure() const override { return m_last; }

private:
    ExpressionFailure m_last;
};

// The expression pass over 40 kept bets with the expression ① and "奇": every result 2 removes its bet.
struct ParityPass
{
    FilterParams params;
    ExpressionSettings settings;
    std::vector<Bet> kept;
};

ParityPass parityPass()
{
    ParityPass pass;
    pass.params.FilterExpression = QStringLiteral("①");
    pass.settings.on = true;
    pass.settings.parity = true;
    for (int i = 0; i < 40; ++i)
        pass.kept.push_back(makeBet({1, 2, 3, 4, 5, 6 + i % 28}, 1));
    return pass;
}

const DrawHistoryData& history()
{
    static const DrawHistoryData h = DrawHistoryData::build({
        DrawRecord{2024001, 1, 5, 12, 20, 28, 33, 3},
        DrawRecord{2024002, 2, 6, 13, 21, 29, 30, 4},
        DrawRecord{2024003, 5, 12, 16, 24, 27, 33, 7},
    });
    return h;
}

struct Run
{
    QTemporaryDir dir;
    EmptyConditionSnapshots snapshots;
    UndoHistory undo{snapshots};
    FakeHost host;
    ErrorExpressionEvaluator errorEvaluator;
    CollectedConditions conditions;

    FilterRunOutcome operator()(BetList& list, const BetMarker& marker, ExpressionEvaluator* evaluator = nullptr,
                                std::chrono::milliseconds limit = FilterTimeLimit,
                                const EvaluationBudget::Now& expressionClock = {})
    {
        undo.ResetUndoHistory(list);
        return runFilter(list, marker, conditions, history(), evaluator ? *evaluator : errorEvaluator, undo,
                         dir.path() + u'/', host, limit, expressionClock);
    }
    QByteArray killed() const
    {
        QFile f(dir.path() + QStringLiteral("/temp/Killed.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

} // namespace

class tst_FilterRun : public QObject
{
    Q_OBJECT

private slots:
    void workerPlan_data();
    void workerPlan();
    void slices();
    void tolerance_data();
    void tolerance();
    void strictRunWritesKilledAndUndoPoint();
    void nothingRemoved();
    void everythingRemoved();
    void killedWriteFailureIsReported();
    void slowWorkersTimeOut();
    void slowExpressionTimesOut();
    void expressionPassSharesItsBudget_data();
    void expressionPassSharesItsBudget();
    void expressionTimeOutMessages_data();
    void expressionTimeOutMessages();
    void tokens();
    void expressionResults_data();
    void expressionResults();
    void removedOrder();
    void errorEvaluatorKeepsEveryBet();
    void unjudgedBetsAreCounted_data();
    void unjudgedBetsAreCounted();
    void unjudgedBetsBeforeAStop_data();
    void unjudgedBetsBeforeAStop();
    void notCompilingWarnsOnce();
    void realChainOverWorkers();
};

void tst_FilterRun::workerPlan_data()
{
    QTest::addColumn<qint64>("bets");
    QTest::addColumn<int>("workers");
    QTest::newRow("1000") << qint64(1000) << 1;
    QTest::newRow("1001") << qint64(1001) << 5;
    QTest::newRow("30000") << qint64(30000) << 5;
    QTest::newRow("30001") << qint64(30001) << 8;
    QTest::newRow("60000") << qint64(60000) << 8;
    QTest::newRow("60001") << qint64(60001) << 10;
}

void tst_FilterRun::workerPlan()
{
    QFETCH(qint64, bets);
    QFETCH(int, workers);
    QCOMPARE(filterWorkerCount(bets), workers);
    // Slices cover the list once, in order.
    const auto s = filterSlices(bets, workers);
    QCOMPARE(int(s.size()), workers);
    QCOMPARE(s.front().first, qint64(0));
    QCOMPARE(s.back().second, bets);
    for (std::size_t k = 1; k < s.size(); ++k)
        QCOMPARE(s[k].first, s[k - 1].second);
}

void tst_FilterRun::slices()
{
    const auto s = filterSlices(1001, 5);
    QCOMPARE(s, (std::vector<std::pair<qint64, qint64>>{{0, 200}, {200, 400}, {400, 600}, {600, 800}, {800, 1001}}));
}

void tst_FilterRun::tolerance_data()
{
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QList<int>>("keptMarks");
    QTest::newRow("2 and 0") << "2"
                             << "0" << QList<int>{0, 1, 2};
    QTest::newRow("blanks trimmed") << " 1 "
                                    << " 3" << QList<int>{1, 2, 3};
    QTest::newRow("empty") << ""
                           << "4" << QList<int>{0};
    QTest::newRow("not a number") << "1"
                                  << "x" << QList<int>{0};
}

void tst_FilterRun::tolerance()
{
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(QList<int>, keptMarks);
    Run run;
    run.conditions.toleranceMin = low;
    run.conditions.toleranceMax = high;
    FakeMarker marker;
    marker.isTolerant = true;
    BetList list = numbered(50, [](int i) { return i % 5; });
    run(list, marker);
    QList<int> marks;
    for (const Bet& b : list)
        if (!marks.contains(b.blue - 1))
            marks << b.blue - 1;
    std::sort(marks.begin(), marks.end());
    QCOMPARE(marks, keptMarks);
    QCOMPARE(list.count(), qint64(10 * keptMarks.size()));
}

void tst_FilterRun::strictRunWritesKilledAndUndoPoint()
{
    Run run;
    FakeMarker marker;
    BetList list = numbered(5000, [](int i) { return i % 3 == 0 ? 1 : 2; }); // 1667 removed
    const FilterRunOutcome out = run(list, marker);
    QCOMPARE(out.before, qint64(5000));
    QCOMPARE(out.kept, qint64(3333));
    QCOMPARE(list.count(), qint64(3333));
    QVERIFY(out.undoPointTaken);
    QCOMPARE(run.undo.pointCount(), 2);
    QCOMPARE(run.undo.killedBetsAt(1).count(), qint64(1667));
    QCOMPARE(out.removed.at(0).reds[5], std::uint8_t(6));
    QCOMPARE(out.removed.at(1).reds[5], std::uint8_t(9));
    const QByteArray killed = run.killed();
    QCOMPARE(killed.count('\n'), 1667);
    QVERIFY(killed.startsWith("01-02-03-04-05-06+02\r\n01-02-03-04-05-09+02\r\n"));
    QCOMPARE(run.host.statuses.first(), FilterTexts::Filtering);
    QCOMPARE(run.host.statuses.last(),
             QStringLiteral("过滤完成...剩余：3333注,共需：6666元。过滤后/前比例：3333/5000"));
    QVERIFY(run.host.statuses.contains(QStringLiteral("剩余符合条件的投注：3333")));
    QVERIFY(run.host.statuses.contains(FilterTexts::Regenerating));
    QVERIFY(run.host.timeOuts.isEmpty());
}

void tst_FilterRun::nothingRemoved()
{
    Run run;
    FakeMarker marker;
    BetList list = numbered(120, [](int) { return 2; });
    const FilterRunOutcome out = run(list, marker);
    QCOMPARE(out.kept, qint64(120));
    QVERIFY(!out.undoPointTaken && !out.listEmptied);
    QCOMPARE(run.undo.pointCount(), 1);
    QCOMPARE(run.killed(), QByteArray());
    QVERIFY(run.host.statuses.last().endsWith(QStringLiteral("120/120")));
}

void tst_FilterRun::everythingRemoved()
{
    Run run;
    FakeMarker marker;
    BetList list = numbered(30, [](int) { return 1; });
    const FilterRunOutcome out = run(list, marker);
    QVERIFY(list.isEmpty());
    QVERIFY(out.listEmptied);
    // The emptied list is a point of its own, whose removed bets are the whole list before it.
    QVERIFY(out.undoPointTaken);
    QCOMPARE(run.undo.pointCount(), 2);
    QVERIFY(run.undo.undoButtonEnabled());
    QVERIFY(run.undo.betListAt(1).isEmpty());
    QCOMPARE(run.undo.killedBetsAt(1).count(), qint64(30));
    QCOMPARE(run.undo.rollback(0, false, false).betList.count(), qint64(30));
    QCOMPARE(run.killed().count('\n'), 30);
}

void tst_FilterRun::killedWriteFailureIsReported()
{
    Run run;
    QFile blocker(run.dir.path() + QStringLiteral("/temp"));
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    FakeMarker marker;
    BetList list = numbered(10, [](int i) { return i % 2 ? 1 : 2; });
    const FilterRunOutcome out = run(list, marker);
    QVERIFY(out.killedWriteFailure.contains(QStringLiteral("Killed.txt")));
    QCOMPARE(list.count(), qint64(5)); // the run itself stands
}

void tst_FilterRun::slowWorkersTimeOut()
{
    Run run;
    FakeMarker marker;
    // 1000 bets, one worker that marks 5 and then goes on only when asked to stop: the time limit catches it
    // there, whatever the machine's speed. The run's wait looks at the time only once the 5 are marked. Every
    // marked bet is removed.
    marker.pauseAt = 5;
    run.host.onProcessEvents = [&marker] {
        QDeadlineTimer bound(ArrivalWaitMs);
        while (marker.marked.load() < 5 && !bound.hasExpired())
            QThread::yieldCurrentThread();
    };
    BetList list = numbered(1000, [](int) { return 1; });
    int activeAtWarning = -1;
    qint64 markedAtWarning = -1;
    run.host.onTimeOut = [&] {
        activeAtWarning = marker.active.load();
        markedAtWarning = marker.marked.load();
    };
    const FilterRunOutcome out = run(list, marker, nullptr, std::chrono::milliseconds(150));
    QVERIFY(out.timedOut);
    QCOMPARE(marker.active.load(), 0); // joined before the split
    // ... and before the warning, so that what is marked does not depend on how long it stays open.
    QCOMPARE(activeAtWarning, 0);
    const qint64 marked = marker.marked.load();
    QCOMPARE(markedAtWarning, marked);
    QCOMPARE(marked, qint64(5));
    QCOMPARE(out.removed.count(), marked);
    QCOMPARE(list.count(), 1000 - marked); // the bets no worker reached keep their start mark
    QCOMPARE(run.host.timeOuts.size(), 1);
    QCOMPARE(run.host.timeOuts[0].text,
             QStringLiteral("1个过滤线程超时结束，本次过滤完成后请再过滤一次，确保结果正确！"));
    QCOMPARE(run.host.timeOuts[0].caption, QStringLiteral("Tavrin - 抱歉"));
    QVERIFY(run.host.statuses.contains(FilterTexts::EndingTimedOut));
    QThread::msleep(50);
    QCOMPARE(marker.marked.load(), marked); // nothing is marked after the run
}

// The expression pass over 1000 bets the workers keep, on a clock that moves 100 ms an evaluation, stops at the run's
// 30 s: it shows no message of its own, and its end tells the bets it judged and the ones it did not reach.
void tst_FilterRun::slowExpressionTimesOut()
{
    Run run;
    run.conditions.expression.on = true;
    run.conditions.expression.parity = true; // "奇": the even result 2 removes every bet it reaches
    run.conditions.params.FilterExpression = QStringLiteral("①");
    FakeClock clock;
    TimedEvaluator evaluator(clock);
    evaluator.took = std::chrono::milliseconds(100);
    FakeMarker marker;
    BetList list = numbered(1000, [](int) { return 2; });
    const BetList before = list;
    const FilterRunOutcome out = run(list, marker, &evaluator, FilterTimeLimit, clock.now());
    QVERIFY(out.timedOut);
    // The pass looks at the clock after each evaluation: the 300th passes the 30 s.
    QCOMPARE(evaluator.evaluations, 300);
    QCOMPARE(out.removed.count(), 300);
    // The pass goes from the last bet: the bets before the ones it reached stay, in their order.
    QCOMPARE(list.count(), 700);
    for (qint64 i = 0; i < list.count(); ++i)
        QCOMPARE(list.text(i), before.text(i));
    QVERIFY(run.host.timeOuts.isEmpty());
    QCOMPARE(out.expression.stop, ExpressionPassEnd::Stop::TimeOut);
    QCOMPARE(out.expression.message(), QStringLiteral("表达式过滤超时结束：共1000注，已判断300注（保留0注，删除300注），"
                                                      "700注未判断到。未判断到的投注已保留在列表中，可再过滤一次继续判断！"));
    QVERIFY(out.undoPointTaken);
}

void tst_FilterRun::expressionPassSharesItsBudget_data()
{
    QTest::addColumn<int>("tookMs");
    QTest::addColumn<int>("passMs");
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<int>("evaluated");
    QTest::addColumn<int>("breaths");
    QTest::addColumn<bool>("timedOut");
    QTest::newRow("quick") << 0 << 1000 << -1 << 40 << 1 << false;
    // The window breathes between every two evaluations that take longer than the interval.
    QTest::newRow("slow, within the time") << 60 << 3000 << -1 << 40 << 40 << false;
    QTest::newRow("the pass's end") << 100 << 1000 << -1 << 10 << 10 << true;
    QTest::newRow("stopped in an evaluation") << 10 << 1000 << 3 << 3 << 1 << true;
}

// The pass hands its budget to the evaluator and takes it back; it stops before the next bet once the budget
// is spent, keeps the bet whose evaluation was stopped, and leaves its end to the run's one message.
void tst_FilterRun::expressionPassSharesItsBudget()
{
    QFETCH(int, tookMs);
    QFETCH(int, passMs);
    QFETCH(int, stopAt);
    QFETCH(int, evaluated);
    QFETCH(int, breaths);
    QFETCH(bool, timedOut);
    const auto [params, settings, kept] = parityPass();
    FakeClock clock;
    EvaluationBudget budget(std::chrono::milliseconds(passMs), clock.now());
    TimedEvaluator evaluator(clock);
    evaluator.took = std::chrono::milliseconds(tookMs);
    evaluator.stopAt = stopAt;
    FakeHost host;
    ExpressionPassEnd end;
    const std::vector<qint64> removed =
        expressionRemovals(kept, params, settings, history(), evaluator, host, budget, &end);
    QCOMPARE(evaluator.evaluations, evaluated);
    QCOMPARE(evaluator.budgets, (QList<EvaluationBudget*>{&budget, nullptr}));
    std::vector<qint64> expected;
    for (int k = 0; k < (stopAt > 0 ? stopAt - 1 : evaluated); ++k)
        expected.push_back(39 - k);
    QCOMPARE(removed, expected);
    QCOMPARE(end.stopped(), timedOut);
    QCOMPARE(end.judged, qint64(expected.size()));
    QCOMPARE(end.removed, qint64(expected.size()));
    QVERIFY(host.timeOuts.isEmpty());
    const QStringList breathTexts = host.statuses.filter(QStringLiteral("正在单独进行表达式过滤，剩余"));
    QCOMPARE(breathTexts.size(), breaths);
    QCOMPARE(breathTexts.first(), QStringLiteral("正在单独进行表达式过滤，剩余39注..."));
    // The pass's breath went with it: a later look of the caller's budget shows nothing.
    const qsizetype shown = host.statuses.size();
    clock.advance(EvaluationBudget::BreathInterval);
    budget.looked();
    (void)budget.next();
    QCOMPARE(host.statuses.size(), shown);
}

void tst_FilterRun::expressionTimeOutMessages_data()
{
    QTest::addColumn<int>("tookMs");
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<int>("stop");
    const int tooSlow = int(ExpressionPassEnd::Stop::TooSlow);
    const int timeOut = int(ExpressionPassEnd::Stop::TimeOut);
    // One evaluation ran longer than one may, well within the pass's time: filtering again stops there again.
    QTest::newRow("stopped in an evaluation") << 10 << 3 << tooSlow;
    QTest::newRow("stopped in the first evaluation") << 0 << 1 << tooSlow;
    // The pass's time ran out between bets, or in an evaluation as it ran out: another pass goes on from there.
    QTest::newRow("the pass's end") << 100 << -1 << timeOut;
    QTest::newRow("stopped at the pass's end") << 100 << 10 << timeOut;
}

// The pass's end tells the two stops apart by the clock at the stop.
void tst_FilterRun::expressionTimeOutMessages()
{
    QFETCH(int, tookMs);
    QFETCH(int, stopAt);
    QFETCH(int, stop);
    const auto [params, settings, kept] = parityPass();
    FakeClock clock;
    EvaluationBudget budget(std::chrono::milliseconds(1000), clock.now());
    TimedEvaluator evaluator(clock);
    evaluator.took = std::chrono::milliseconds(tookMs);
    evaluator.stopAt = stopAt;
    FakeHost host;
    ExpressionPassEnd end;
    (void)expressionRemovals(kept, params, settings, history(), evaluator, host, budget, &end);
    QCOMPARE(int(end.stop), stop);
    QVERIFY(host.timeOuts.isEmpty());
}

void tst_FilterRun::tokens()
{
    ExpressionTokens t;
    t.nextPeriod = 2024004;
    t.reds = {1, 5, 12, 20, 28, 33};
    t.blue = 7;
    t.redOmission = {1, 0, 0, 1, 2, 0};
    t.blueOmission = 9;
    QCOMPARE(substituteTokens(QStringLiteral("<T>%①+⑥*○-⑴+★<AC>"), t),
             QStringLiteral(" 2024004  mod  01 + 33 * 07 - 1 + 9 <AC>"));
    t.ac = 6;
    QCOMPARE(substituteTokens(QStringLiteral("②③④⑤⑵⑶⑷⑸⑹<AC>"), t),
             QStringLiteral(" 05  12  20  28  0  0  1  2  0  6 "));

    // The run gives the values of each kept bet, <AC> only when the expression holds it.
    Run run;
    run.conditions.expression.on = true;
    run.conditions.params.FilterExpression = QStringLiteral("①+<AC>");
    FakeEvaluator evaluator;
    evaluator.result = [](const ExpressionTokens&) { return QStringLiteral("1"); };
    FakeMarker marker;
    BetList list(std::vector<Bet>{makeBet({1, 5, 12, 20, 28, 3}, 7), makeBet({2, 3, 4, 5, 6, 7}, 16)});
    run(list, marker, &evaluator);
    QCOMPARE(evaluator.expressionsSet, 1);
    QCOMPARE(evaluator.expression, QStringLiteral("①+<AC>"));
    QCOMPARE(evaluator.seen.size(), 2);
    const ExpressionTokens& last = evaluator.seen[0]; // from the last bet
    QCOMPARE(last.reds[0], 2);
    QCOMPARE(last.blue, 16);
    const ExpressionTokens& first = evaluator.seen[1];
    QCOMPARE(first.nextPeriod, 2024004);
    QCOMPARE(first.reds, (std::array<int, 6>{1, 5, 12, 20, 28, 3}));
    QCOMPARE(first.blue, 7);
    QCOMPARE(first.redOmission, (std::array<int, 6>{2, 0, 0, 2, 2, 3}));
    QCOMPARE(first.blueOmission, 0);
    QVERIFY(first.ac.has_value());
    run.conditions.params.FilterExpression = QStringLiteral("①");
    evaluator.seen.clear();
    run(list, marker, &evaluator);
    QVERIFY(!evaluator.seen[0].ac.has_value());
}

void tst_FilterRun::expressionResults_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("subCondition");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("kept");
    QTest::newRow("2.5 is 2: even kept") << "2.5"
                                         << "parity" << 1 << true;
    QTest::newRow("2.5 is 2: odd removed") << "2.5"
                                           << "parity" << 0 << false;
    QTest::newRow("3.5 is 4: odd removed") << "3.5"
                                           << "parity" << 0 << false;
    QTest::newRow("-3 is odd") << "-3"
                               << "parity" << 0 << true;
    QTest::newRow("-3 is not even") << "-3"
                                    << "parity" << 1 << false;
    QTest::newRow("0 is even") << "0"
                               << "parity" << 1 << true;
    QTest::newRow("3.5 is 4: not prime") << "3.5"
                                         << "prime" << 0 << false;
    QTest::newRow("2.5 is 2: prime") << "2.5"
                                     << "prime" << 0 << true;
    QTest::newRow("2.5 is 2: composite wanted") << "2.5"
                                                << "prime" << 1 << false;
    QTest::newRow("between lower edge") << "-3"
                                        << "between" << 0 << true;
    QTest::newRow("between upper edge") << "4.4"
                                        << "between" << 0 << true;
    QTest::newRow("above") << "4.5"
                           << "between" << 0 << true; // 4.5 is 4
    QTest::newRow("well above") << "5.5"
                                << "between" << 0 << false;
    QTest::newRow("listed") << "7"
                            << "list" << 0 << false;
    QTest::newRow("not listed") << "8"
                                << "list" << 0 << true;
    QTest::newRow("Error!") << "Error!"
                            << "parity" << 0 << true;
    QTest::newRow("abc") << "abc"
                         << "parity" << 0 << true;
    QTest::newRow("no sub-condition") << "2"
                                      << "none" << 0 << true;
    QTest::newRow("2147483647.4 is odd") << "2147483647.4"
                                         << "parity" << 1 << false;
    QTest::newRow("2147483647.5 is no Integer") << "2147483647.5"
                                                << "parity" << 0 << true;
    QTest::newRow("-2147483648.5 is even") << "-2147483648.5"
                                           << "parity" << 0 << false;
    QTest::newRow("-2147483648.6 is no Integer") << "-2147483648.6"
                                                 << "parity" << 0 << true;
}

void tst_FilterRun::expressionResults()
{
    QFETCH(QString, result);
    QFETCH(QString, subCondition);
    QFETCH(int, choice);
    QFETCH(bool, kept);
    Run run;
    ExpressionSettings& e = run.conditions.expression;
    e.on = true;
    e.parity = subCondition == u"parity";
    e.parityIndex = choice;
    e.prime = subCondition == u"prime";
    e.primeIndex = choice;
    e.between = subCondition == u"between";
    e.inList = subCondition == u"list";
    run.conditions.params.FilterExpression = QStringLiteral("x");
    run.conditions.params.ExpressionRange = {-3, 4};
    run.conditions.params.ExpressionValues.Items = {3, 7};
    FakeEvaluator evaluator;
    evaluator.result = [&](const ExpressionTokens&) { return result; };
    FakeMarker marker;
    BetList list(std::vector<Bet>{makeBet({1, 2, 3, 4, 5, 6}, 3)});
    const FilterRunOutcome out = run(list, marker, &evaluator);
    QCOMPARE(list.count(), qint64(kept ? 1 : 0));
    QCOMPARE(out.removed.count(), qint64(kept ? 0 : 1));
}

void tst_FilterRun::removedOrder()
{
    Run run;
    run.conditions.expression.on = true;
    run.conditions.expression.inList = true;
    run.conditions.params.FilterExpression = QStringLiteral("⑥");
    run.conditions.params.ExpressionValues.Items = {8, 11, 13};
    FakeEvaluator evaluator;
    evaluator.result = [](const ExpressionTokens& t) { return QString::number(t.reds[5]); };
    FakeMarker marker;
    // Reds end in 6 … 15; the workers remove 7, 9, 10; the expression 8, 11 and 13.
    BetList list = numbered(10, [](int i) { return (i == 1 || i == 3 || i == 4) ? 1 : 2; });
    const FilterRunOutcome out = run(list, marker, &evaluator);
    QList<int> order;
    for (const Bet& b : out.removed)
        order << b.reds[5];
    QCOMPARE(order, (QList<int>{7, 9, 10, 13, 11, 8}));
    QList<int> keptReds;
    for (const Bet& b : list)
        keptReds << b.reds[5];
    QCOMPARE(keptReds, (QList<int>{6, 12, 14, 15}));
    QVERIFY(run.killed().startsWith("01-02-03-04-05-07+02\r\n"));
    QVERIFY(run.host.statuses.contains(FilterTexts::ExpressionPass));
    QVERIFY(run.host.statuses.contains(QStringLiteral("正在单独进行表达式过滤，剩余6注...")));
}

void tst_FilterRun::errorEvaluatorKeepsEveryBet()
{
    Run run;
    run.conditions.expression.on = true;
    run.conditions.expression.parity = true;
    run.conditions.params.FilterExpression = QStringLiteral("①");
    FakeMarker marker;
    BetList list = numbered(40, [](int) { return 2; });
    run(list, marker);
    QCOMPARE(list.count(), qint64(40));
}

void tst_FilterRun::unjudgedBetsAreCounted_data()
{
    // By bet: a number, or a failure "L words" (a limit), "E words" (an error), "N text" (no Integer).
    QTest::addColumn<QStringList>("outcomes");
    QTest::addColumn<qint64>("kept");
    QTest::addColumn<QString>("message");
    QTest::newRow("every bet judged") << QStringList{"3", "2", "5", "7"} << qint64(3) << QString();
    QTest::newRow("the limit of every evaluation")
        << QStringList(4, "L 运算次数超出限制") << qint64(4)
        << "表达式有4注无法判断（运算次数超出限制），这些投注已保留在列表中，"
           "再过滤一次也不会改变，请检查表达式是否正确！";
    // The pass goes from the last bet: its failure is the first.
    QTest::newRow("the first error's words") << QStringList{"E Division by zero", "3", "2", "E Invalid argument"}
                                             << qint64(3)
                                             << "表达式有2注无法判断（计算出错：Invalid argument），这些投注已保留在列表中，"
                                                "再过滤一次也不会改变，请检查表达式是否正确！";
    QTest::newRow("each kind with its count")
        << QStringList{"N x01", "L 计算时间超出限制", "E", "L 运算次数超出限制"} << qint64(4)
        << "表达式有4注无法判断（2注运算次数超出限制；1注计算出错；1注结果不是整数：“x01”），"
           "这些投注已保留在列表中，再过滤一次也不会改变，请检查表达式是否正确！";
    QTest::newRow("long words are cut") << QStringList{"E " + QString(200, u'x'), "3", "3", "3"} << qint64(4)
                                        << "表达式有1注无法判断（计算出错：" + QString(80, u'x') +
                                               "…），这些投注已保留在列表中，再过滤一次也不会改变，请检查表达式是否正确！";
}

// A bet the expression could not judge stays, and the run's outcome says how many and why.
void tst_FilterRun::unjudgedBetsAreCounted()
{
    QFETCH(QStringList, outcomes);
    QFETCH(qint64, kept);
    QFETCH(QString, message);
    Run run;
    run.conditions.expression.on = true;
    run.conditions.expression.parity = true; // "奇": even results go
    run.conditions.params.FilterExpression = QStringLiteral("①");
    FailingEvaluator evaluator;
    for (const QString& o : std::as_const(outcomes)) {
        const QString words = o.mid(2);
        if (o.startsWith(u'L'))
            evaluator.outcomes << ExpressionFailure{ExpressionFailure::Kind::Limit, words};
        else if (o.startsWith(u'E'))
            evaluator.outcomes << ExpressionFailure{ExpressionFailure::Kind::Error, words};
        else if (o.startsWith(u'N'))
            evaluator.outcomes << ExpressionFailure{ExpressionFailure::Kind::NotInteger, words};
        else
            evaluator.outcomes << o.toInt();
    }
    FakeMarker marker;
    BetList list = numbered(int(outcomes.size()), [](int) { return 2; });
    const FilterRunOutcome out = run(list, marker, &evaluator);
    QCOMPARE(list.count(), kept);
    QCOMPARE(out.expression.failures.isEmpty(), message.isEmpty());
    QCOMPARE(out.expression.message(), message);
    QVERIFY(run.host.timeOuts.isEmpty());
}

void tst_FilterRun::unjudgedBetsBeforeAStop_data()
{
    QTest::addColumn<int>("tookMs");
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<QString>("message");
    const QString timedOutAdvice = QStringLiteral(
        "无法判断和未判断到的投注都已保留在列表中；无法判断的投注再过滤一次也不会改变，请检查表达式是否正确！");
    QTest::newRow("the pass's end")
        << 100 << -1
        << "表达式过滤超时结束：共40注，已判断0注（保留0注，删除0注），10注无法判断（计算出错），30注未判断到。" +
               timedOutAdvice;
    // The bet whose evaluation was stopped stays with the ones not reached: another pass may judge it.
    QTest::newRow("stopped at the pass's end")
        << 100 << 10
        << "表达式过滤超时结束：共40注，已判断0注（保留0注，删除0注），9注无法判断（计算出错），31注未判断到。" +
               timedOutAdvice;
    QTest::newRow("stopped in an evaluation")
        << 10 << 3
        << QStringLiteral("表达式计算每注耗时过长，表达式过滤已停止：共40注，已判断0注（保留0注，删除0注），"
                          "2注无法判断（计算出错），38注未判断到。无法判断和未判断到的投注都已保留在列表中，"
                          "请检查表达式是否正确！");
}

// A pass that stops on time ends with one message: the failures of the evaluations it finished and the bets it did
// not reach, which stay.
void tst_FilterRun::unjudgedBetsBeforeAStop()
{
    QFETCH(int, tookMs);
    QFETCH(int, stopAt);
    QFETCH(QString, message);
    const auto [params, settings, kept] = parityPass();
    FakeClock clock;
    EvaluationBudget budget(std::chrono::milliseconds(1000), clock.now());
    TimedEvaluator evaluator(clock);
    evaluator.took = std::chrono::milliseconds(tookMs);
    evaluator.stopAt = stopAt;
    evaluator.result = FilterTexts::ErrorResult;
    FakeHost host;
    ExpressionPassEnd end;
    const std::vector<qint64> removed =
        expressionRemovals(kept, params, settings, history(), evaluator, host, budget, &end);
    QVERIFY(removed.empty());
    QVERIFY(host.timeOuts.isEmpty());
    QCOMPARE(end.failures.count(ExpressionFailure::Kind::Error), end.failures.count());
    QCOMPARE(end.message(), message);
}

// A text that does not compile is reported once, before any bet is evaluated, and removes nothing.
void tst_FilterRun::notCompilingWarnsOnce()
{
    Run run;
    run.conditions.expression.on = true;
    run.conditions.expression.parity = true;
    run.conditions.params.FilterExpression = QStringLiteral("①+");
    FakeEvaluator evaluator;
    evaluator.notCompiling = QStringLiteral("Syntax error");
    evaluator.result = [](const ExpressionTokens&) { return QStringLiteral("2"); };
    FakeMarker marker;
    BetList list = numbered(40, [](int i) { return i < 5 ? 1 : 2; });
    const FilterRunOutcome out = run(list, marker, &evaluator);
    QCOMPARE(run.host.expressionErrors.size(), 1);
    QCOMPARE(run.host.expressionErrors[0],
             (FilterMessage{QStringLiteral("Syntax error"), QStringLiteral("Tavrin"), true}));
    QCOMPARE(evaluator.compiled.size(), 1);
    QCOMPARE(evaluator.compiled[0].reds[5], 6 + 39 % 28); // the last kept bet
    QVERIFY(evaluator.seen.isEmpty());
    QCOMPARE(list.count(), qint64(35)); // the workers' removals stand
    QCOMPARE(out.removed.count(), qint64(5));

    // The same expression once it compiles removes the even results.
    evaluator.notCompiling.clear();
    list = numbered(40, [](int i) { return i < 5 ? 1 : 2; });
    run(list, marker, &evaluator);
    QCOMPARE(list.count(), qint64(0));
    QCOMPARE(run.host.expressionErrors.size(), 1);
}

void tst_FilterRun::realChainOverWorkers()
{
    // Ten workers over 70,000 bets give the marks one chain gives alone.
    FilterParams p;
    p.SumRange = {110, 120};
    FilterControls f;
    f.enabled.set(std::size_t(FilterCondition::Sum));
    const FilterChain chain(p, f, history(), UserSchemes());
    std::vector<Bet> bets;
    qint64 expectedKept = 0;
    for (int i = 0; i < 70000; ++i) {
        const Bet b = makeBet({1 + i % 7, 8 + i % 5, 13 + i % 11, 24 + i % 3, 27 + i % 4, 31 + i % 3}, 1 + i % 16);
        bets.push_back(b);
        expectedKept += chain.mark(b) == 2;
    }
    BetList list(std::move(bets));
    Run run;
    const FilterRunOutcome out = run(list, chain);
    QCOMPARE(out.kept, expectedKept);
    QVERIFY(expectedKept > 0 && expectedKept < 70000);
}

TAVRIN_TEST_GUILESS_MAIN(tst_FilterRun)
#include "tst_FilterRun.moc"
