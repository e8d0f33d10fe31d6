/*
 * Checks the linkage search. Search filters a history's draws by red selectors, a blue, and two
 * conditions that compare a kind's value or an expression's result with a typed number. It returns
 * the matching draw indices together with the query and any error. Most cases run on five fixed
 * draws. Expressions go through evaluators made by a factory: fakes that record tokens and count
 * compilations, and a per-call evaluator that evaluates the substituted text afresh on each draw.
 * On the real history, the search without a factory must give the same matches as per-call
 * evaluation, and a search that runs out of its budget must list nothing.
 */
#include "analysis/groups/expressionGroup.h"
#include "analysis/linkage/linkageSearch.h"
#include "betting/filter/FilterRun.h"
#include "core/DrawHistory.h"
#include "core/linkConditions.h"
#include "expr/MainEvaluator.h"

#include "core/EvaluationBudget.h"
#include "tests/analysis/budgetCases.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/drawFixtures.h"

#include <QTest>

using namespace Linkage;

namespace {

// Five draws; draws 1, 2 and 3 hold both 5 and 20, draws 1 and 3 have the blue 9.
const DrawHistoryData& linkageDraws()
{
    // Built once and shared by every test; indices 0..4 are the draws 2020001..2020005.
    static const DrawHistoryData history = DrawHistoryData::build(
        {draw(2020001, {1, 2, 3, 4, 5, 6}, 7), draw(2020002, {5, 9, 20, 25, 30, 33}, 9),
         draw(2020003, {2, 5, 20, 21, 22, 23}, 1), draw(2020004, {5, 10, 11, 20, 30, 31}, 9),
         draw(2020005, {3, 7, 12, 18, 25, 33}, 16)});
    return history;
}

// Gives fixed result texts and records the tokens it was given.
class FakeEvaluator : public ExpressionEvaluator
{
public:
    // Both pointers are optional. With null ones the fake neither records tokens nor counts
    // compilations.
    explicit FakeEvaluator(QString result, std::vector<ExpressionTokens>* seen = nullptr, int* compiled = nullptr)
        : m_result(std::move(result)), m_seen(seen), m_compiled(compiled)
    {
    }
    void setExpression(const QString&) override
    {
        // Each setExpression call counts as one compilation.
        if (m_compiled)
            ++*m_compiled;
    }
    QString evaluate(const ExpressionTokens& tokens) override
    {
        if (m_seen)
            m_seen->push_back(tokens);
        return m_result;
    }

private:
    QString m_result;
    std::vector<ExpressionTokens>* m_seen;
    int* m_compiled;
};

EvaluatorFactory fakes(const QString& result, std::vector<ExpressionTokens>* seen = nullptr, int* compiled = nullptr)
{
    // The lambda copies the text and the pointers, so every evaluator the search makes writes to
    // the same vector and counter.
    return [=] { return std::make_unique<FakeEvaluator>(result, seen, compiled); };
}

// Substitutes the tokens and evaluates the text afresh for every draw, as the main entry is called.
class PerCallEvaluator : public ExpressionEvaluator
{
public:
    // Keeps the raw text; nothing is prepared ahead of the draws.
    void setExpression(const QString& expression) override { m_expression = expression; }
    QString evaluate(const ExpressionTokens& tokens) override
    {
        // Replaces the tokens with this draw's values and hands the whole text to the main
        // evaluator, one full evaluation per draw.
        return m_main.EvaluateExpression(substituteTokens(m_expression, tokens));
    }

private:
    QString m_expression;
    expr::MainEvaluator m_main;
};

// By default every red and the blue are 0, meaning ALL, and reds are matched by position.
Query query(std::array<int, 6> reds = {}, int blue = 0, bool byPosition = true)
{
    Query q;
    q.reds = reds;
    q.blue = blue;
    q.byPosition = byPosition;
    return q;
}

using Matches = QList<int>;

Matches matchesOf(const Result& result)
{
    return Matches(result.matches.begin(), result.matches.end());
}

// A single expression text, the one FirstExpression names in a condition.
const QStringList OneExpression{QStringLiteral("①+②")};

} // namespace

class tst_linkageSearch : public QObject
{
    Q_OBJECT

private slots:
    void search_data();
    void search();
    void kindValues_data();
    void kindValues();
    void expressionResults_data();
    void expressionResults();
    void expressionTokensIgnorePosition();
    void queryIsKept();
    void rows();
    void realHistoryExpressionsEqualPerCall_data();
    void realHistoryExpressionsEqualPerCall();
    void expressionsShareTheBudget_data() { addBudgetRows(); }
    void expressionsShareTheBudget();
};

void tst_linkageSearch::search_data()
{
    QTest::addColumn<QList<int>>("reds");
    QTest::addColumn<int>("blue");
    QTest::addColumn<bool>("byPosition");
    QTest::addColumn<int>("kind1");
    QTest::addColumn<int>("op1");
    QTest::addColumn<QString>("value1");
    QTest::addColumn<int>("kind2");
    QTest::addColumn<int>("op2");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<Matches>("expected");
    QTest::addColumn<int>("failedCondition"); // -2: no failure

    const QList<int> all{0, 0, 0, 0, 0, 0};
    const QList<int> descending{20, 5, 0, 0, 0, 0};
    // Matches are draw indices into the history; with every selector ALL, all five draws match.
    QTest::newRow("all ALL") << all << 0 << true << 0 << 0 << "" << 0 << 0 << "" << Matches{0, 1, 2, 3, 4} << -2;
    // By position the reds must rise, so 20 before 5 matches no draw.
    QTest::newRow("by position, not ascending")
        << descending << 0 << true << 0 << 0 << "" << 0 << 0 << "" << Matches{} << -2;
    // Free reds only need to be in the draw: 5 and 20 are both in draws 1, 2 and 3.
    QTest::newRow("free, both numbers") << descending << 0 << false << 0 << 0 << "" << 0 << 0 << ""
                                        << Matches{1, 2, 3} << -2;
    // A number given twice counts once, so any draw holding 5 matches.
    QTest::newRow("free, a number twice") << QList<int>{5, 5, 0, 0, 0, 0} << 0 << false << 0 << 0 << "" << 0 << 0
                                          << "" << Matches{0, 1, 2, 3} << -2;
    // Only draw 1 has 5 first and 20 third; draw 3 has 5 second.
    QTest::newRow("by position") << QList<int>{5, 0, 20, 0, 0, 0} << 0 << true << 0 << 0 << "" << 0 << 0 << ""
                                 << Matches{1} << -2;
    QTest::newRow("blue") << all << 9 << true << 0 << 0 << "" << 0 << 0 << "" << Matches{1, 3} << -2;
    // A kind with a blank value and a value with no kind are both ignored.
    QTest::newRow("kind with an empty value") << all << 0 << true << int(Sum) << 0 << "  " << 0 << 0 << ""
                                              << Matches{0, 1, 2, 3, 4} << -2;
    QTest::newRow("value without a kind") << all << 0 << true << 0 << 0 << "21" << 0 << 0 << "x"
                                          << Matches{0, 1, 2, 3, 4} << -2;
    // Sum above 100 with blue 9 keeps draw 1, summing 122, and draw 3, summing 107.
    QTest::newRow("sum above, blue") << all << 9 << true << int(Sum) << int(Greater) << "100" << 0 << 0 << ""
                                     << Matches{1, 3} << -2;
    QTest::newRow("both conditions") << all << 0 << true << int(Sum) << int(GreaterOrEqual) << "93" << int(Linkage::GapSum)
                                     << int(LessOrEqual) << "28" << Matches{1, 2, 3} << -2;
    QTest::newRow("amplitude of the first draw") << all << 0 << true << int(AmplitudeSum) << int(Equal) << "21" << 0
                                                 << 0 << "" << Matches{0} << -2;
    QTest::newRow("spacing 0") << all << 0 << true << int(Spacing) << int(Equal) << "0" << 0 << 0 << ""
                               << Matches{0, 1, 2, 3, 4} << -2;
    QTest::newRow("spacing 2") << all << 0 << true << int(Spacing) << int(Equal) << "2" << 0 << 0 << ""
                               << Matches{1, 4} << -2;
    QTest::newRow("spacing 2 with less") << all << 9 << true << int(Spacing) << int(Less) << "2" << 0 << 0 << ""
                                         << Matches{1, 3} << -2;
    QTest::newRow("spacing of the largest Integer")
        << all << 0 << true << int(Spacing) << int(Equal) << "2147483647" << 0 << 0 << "" << Matches{4} << -2;
    // A negative spacing value fails at condition 0 and lists nothing.
    QTest::newRow("spacing below 0") << all << 0 << true << int(Spacing) << int(Equal) << "-1" << 0 << 0 << ""
                                     << Matches{} << 0;
    QTest::newRow("not an integer") << all << 0 << true << int(Sum) << 0 << "2a" << 0 << 0 << "" << Matches{} << 0;
    // A whole number no Integer holds is said to be out of range.
    QTest::newRow("beyond 32 bits") << all << 0 << true << int(Spacing) << 0 << "2147483648" << 0 << 0 << ""
                                    << Matches{} << 0;
    // The failure index names the condition that failed, here the second one.
    QTest::newRow("below 32 bits") << all << 0 << true << int(Sum) << 0 << "21" << int(Sum) << 0 << "-2147483649"
                                   << Matches{} << 1;
    QTest::newRow("second value bad") << all << 0 << true << int(Sum) << 0 << "21" << int(AC) << 0 << "1.5"
                                      << Matches{} << 1;
    // A bad value fails the search even when no selector matches any draw.
    QTest::newRow("bad value, no selector matches")
        << descending << 0 << true << int(Sum) << 0 << "x" << 0 << 0 << "" << Matches{} << 0;
}

void tst_linkageSearch::search()
{
    QFETCH(QList<int>, reds);
    QFETCH(int, blue);
    QFETCH(bool, byPosition);
    QFETCH(int, kind1);
    QFETCH(int, op1);
    QFETCH(QString, value1);
    QFETCH(int, kind2);
    QFETCH(int, op2);
    QFETCH(QString, value2);
    QFETCH(Matches, expected);
    QFETCH(int, failedCondition);

    Query q = query({reds[0], reds[1], reds[2], reds[3], reds[4], reds[5]}, blue, byPosition);
    q.conditions = {Condition{kind1, op1, value1}, Condition{kind2, op2, value2}};
    const Result result = Search(linkageDraws(), q, {});
    QCOMPARE(matchesOf(result), expected);
    QCOMPARE(result.failed(), failedCondition != -2);
    if (result.failed()) {
        const QString failing = failedCondition == 0 ? value1 : value2;
        // The two values just outside the 32-bit range get the out-of-range message; any other bad
        // value gets the generic one.
        const bool outOfRange = failing == QLatin1String("2147483648") || failing == QLatin1String("-2147483649");
        QCOMPARE(result.error, outOfRange ? OutOfRangeValueMessage : BadValueMessage);
        QCOMPARE(result.failedCondition, failedCondition);
    }
}

void tst_linkageSearch::kindValues_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value"); // of draw 1: 05 09 20 25 30 33
    QTest::newRow("和值") << int(Sum) << 122;
    QTest::newRow("AC值") << int(AC) << 9;
    QTest::newRow("奇和") << int(OddSum) << 72;
    QTest::newRow("偶和") << int(EvenSum) << 50;
    QTest::newRow("质和") << int(PrimeSum) << 5;
    QTest::newRow("尾和") << int(TailSum) << 22;
    // The gaps telescope to the largest red minus the smallest: 33-5 = 28.
    QTest::newRow("间距和") << int(Linkage::GapSum) << 28;
    QTest::newRow("遗漏和: one draw absent") << int(OmissionSum) << 5;
    // Amplitude sums the place-by-place distance from draw 0: 4+7+17+21+25+27 = 101.
    QTest::newRow("振幅和") << int(AmplitudeSum) << 101;
    // Remainders by 3 are 2 0 2 1 0 0, summing to 5; by 11 they are 5 9 9 3 8 0, summing to 34.
    QTest::newRow("余数和/3") << int(RemainderSum3) << 5;
    QTest::newRow("余数和/11") << int(RemainderSum11) << 34;
    QTest::newRow("散度一") << int(Dispersion1) << 5;
    QTest::newRow("散度二") << int(Linkage::Dispersion2) << 5;
}

void tst_linkageSearch::kindValues()
{
    QFETCH(int, kind);
    QFETCH(int, value);
    QCOMPARE(KindValue(linkageDraws(), 1, kind), value);
    // The condition kinds list must hold exactly as many entries as Dispersion2's value.
    QCOMPARE(LinkConditions::Kinds.size(), qsizetype(Linkage::Dispersion2));
}

void tst_linkageSearch::expressionResults_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("matchesAll");
    QTest::addColumn<bool>("fails");
    // Results are rounded before the comparison, with halves going to the even neighbour: 7.5
    // equals 8, and 6.5 equals 6 but not 7.
    QTest::newRow("7.5 is 8") << "7.5" << int(Equal) << "8" << true << false;
    QTest::newRow("6.5 is 6") << "6.5" << int(Equal) << "6" << true << false;
    QTest::newRow("6.5 is not 7") << "6.5" << int(Equal) << "7" << false << false;
    QTest::newRow("negative") << "-3" << int(Less) << "0" << true << false;
    // A result that is not a number, a truth value included, fails the whole search.
    QTest::newRow("Error!") << "Error!" << int(Equal) << "1" << false << true;
    QTest::newRow("a string") << "abc" << int(Equal) << "1" << false << true;
    QTest::newRow("a truth value") << "True" << int(Equal) << "1" << false << true;
}

void tst_linkageSearch::expressionResults()
{
    QFETCH(QString, result);
    QFETCH(int, op);
    QFETCH(QString, value);
    QFETCH(bool, matchesAll);
    QFETCH(bool, fails);
    Query q = query();
    q.conditions[1] = Condition{FirstExpression, op, value};
    int compiled = 0;
    const Result r = Search(linkageDraws(), q, OneExpression, fakes(result, nullptr, &compiled));
    // The search compiles its one expression once, not once per draw.
    QCOMPARE(compiled, 1);
    QCOMPARE(r.failed(), fails);
    if (fails) {
        QCOMPARE(r.error, ExpressionFailedMessage);
        // An expression failure reports -1 rather than a condition index.
        QCOMPARE(r.failedCondition, -1);
    }
    QCOMPARE(matchesOf(r), (matchesAll ? Matches{0, 1, 2, 3, 4} : Matches{}));
}

// An expression condition that runs out of the search's budget ends the search timed out, with nothing listed
// and its own message; a budget that lasts changes nothing.
void tst_linkageSearch::expressionsShareTheBudget()
{
    QFETCH(QString, expression);
    QFETCH(int, passMs);
    QFETCH(bool, stops);
    Query q = query();
    // Keeps draws whose first red is above 2.
    q.conditions[0] = Condition{FirstExpression, int(Greater), QStringLiteral("2")};
    FakeClock clock(std::chrono::milliseconds(1));
    EvaluationBudget budget(std::chrono::milliseconds(passMs), clock.now());
    const Result r = Search(linkageDraws(), q, {expression}, compiledEvaluators(), &budget);
    QCOMPARE(r.timedOut, stops);
    QCOMPARE(budget.spent(), stops);
    if (stops) {
        QCOMPARE(r.error, ExpressionTimedOutMessage);
        QCOMPARE(matchesOf(r), Matches{});
    } else {
        QVERIFY(!r.failed());
        // A budget that lasts must give the same matches as a search with no budget at all.
        QCOMPARE(matchesOf(r), matchesOf(Search(linkageDraws(), q, {expression})));
        QCOMPARE(matchesOf(r), (Matches{1, 3, 4})); // red 1 above 2
    }
}

void tst_linkageSearch::expressionTokensIgnorePosition()
{
    std::vector<ExpressionTokens> byPosition, free;
    // Runs the same query by position and free. The reds 20, 5 match nothing by position, yet
    // tokens come back for every draw either way.
    for (auto [mode, seen] : {std::pair{true, &byPosition}, std::pair{false, &free}}) {
        Query q = query({20, 5, 0, 0, 0, 0}, 0, mode);
        // FirstExpression + 1 names the second expression. One recorded call per draw means only
        // that expression is evaluated.
        q.conditions[0] = Condition{FirstExpression + 1, int(Greater), QStringLiteral("0")};
        Search(linkageDraws(), q, {QStringLiteral("①"), QStringLiteral("<AC>+⑴+★")}, fakes("1", seen));
    }
    QCOMPARE(int(byPosition.size()), linkageDraws().count());
    QCOMPARE(int(free.size()), linkageDraws().count());
    for (int i = 0; i < linkageDraws().count(); ++i) {
        // Tokens are compared through the text they produce over every token kind, against
        // DrawExpressionTokens with its last argument true.
        const ExpressionTokens expected = DrawExpressionTokens(linkageDraws(), i, true);
        for (const ExpressionTokens& t : {byPosition[std::size_t(i)], free[std::size_t(i)]}) {
            QCOMPARE(substituteTokens(QStringLiteral("<T>①②③④⑤⑥○<AC>⑴⑵⑶⑷⑸⑹★"), t),
                     substituteTokens(QStringLiteral("<T>①②③④⑤⑥○<AC>⑴⑵⑶⑷⑸⑹★"), expected));
        }
    }
    // The values go in as plain decimals: the reds of draw 1 and the omission of its blue.
    QCOMPARE(substituteTokens(QStringLiteral("①○★"), byPosition[1]), QStringLiteral(" 5  9  1 "));
}

void tst_linkageSearch::queryIsKept()
{
    Query q = query({3, 0, 0, 0, 0, 0}, 16, false);
    // The value text keeps its spaces in the result, and an empty spacing value is kept but
    // ignored.
    q.conditions = {Condition{Sum, LessOrEqual, QStringLiteral(" 100 ")}, Condition{Spacing, Equal, QString()}};
    const Result r = Search(linkageDraws(), q, {});
    QCOMPARE(r.query.reds, q.reds);
    QCOMPARE(r.query.blue, 16);
    QCOMPARE(r.query.byPosition, false);
    QCOMPARE(r.query.conditions[0].op, int(LessOrEqual));
    QCOMPARE(r.query.conditions[0].valueText, QStringLiteral(" 100 "));
    QCOMPARE(r.query.conditions[1].kind, int(Spacing));
    // Only draw 4 holds 3 with blue 16, and its sum of 98 is within 100.
    QCOMPARE(matchesOf(r), Matches{4});
}

void tst_linkageSearch::rows()
{
    // Each row pairs a listed draw with the next one in the history, with the numbers written as
    // two digits.
    const std::vector<QStringList> rows = Rows(linkageDraws(), {1, 4});
    QCOMPARE(int(rows.size()), 2);
    QCOMPARE(rows[0], (QStringList{"2020002", "05", "09", "20", "25", "30", "33", "09", "2020003", "02", "05", "20",
                                   "21", "22", "23", "01"}));
    // Draw 4 is the last one, so its next period is 2020006 and the next numbers are empty.
    QCOMPARE(rows[1], (QStringList{"2020005", "03", "07", "12", "18", "25", "33", "16", "2020006", "", "", "", "", "",
                                   "", ""}));
    QCOMPARE(BaseTitles().size(), BaseColumns);
    QCOMPARE(BaseTitles().at(9), QStringLiteral("下期奖号|红球|1"));
}

void tst_linkageSearch::realHistoryExpressionsEqualPerCall_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("value");
    QTest::newRow("sum") << "①+②+③+④+⑤+⑥" << int(Greater) << "100";
    QTest::newRow("mean rounded") << "(①+②+③+④+⑤+⑥)/6" << int(Equal) << "17";
    QTest::newRow("omissions and AC") << "<AC>+⑴+⑵-★" << int(GreaterOrEqual) << "12";
    QTest::newRow("mod and blue") << "(① * ○) % 7" << int(Equal) << "3";
    QTest::newRow("halves") << "(①+②)/2" << int(LessOrEqual) << "6";
    QTest::newRow("period") << "<T> % 10" << int(Equal) << "4";
    QTest::newRow("linear form") << "①+②*2-⑴+○-★" << int(GreaterOrEqual) << "30";
    QTest::newRow("linear form with the period") << "<T>-2010000+<AC>" << int(Greater) << "15000";
    // Scripts run compiled once: each draw starts from fresh variables, as its own text compiled afresh does.
    QTest::newRow("script") << "x := ①+②+③; IF x > 0 THEN x := x + ④; RESULT := x+⑤+⑥" << int(Greater) << "100";
    QTest::newRow("script with a loop") << "i := ①; WHILE i < ⑥ DO BEGIN n := n + 1; i := i + ②; END; RESULT := n"
                                        << int(GreaterOrEqual) << "3";
}

void tst_linkageSearch::realHistoryExpressionsEqualPerCall()
{
    QFETCH(QString, expression);
    QFETCH(int, op);
    QFETCH(QString, value);
    // Loaded once and shared by every data row.
    static const DrawHistoryData history = DrawHistoryData::build(loadRealDraws());
    QVERIFY(history.count() > 100);
    Query q = query();
    q.conditions[0] = Condition{FirstExpression, op, value};
    const Result compiled = Search(history, q, {expression});
    const Result perCall =
        Search(history, q, {expression}, [] { return std::make_unique<PerCallEvaluator>(); });
    QVERIFY(!compiled.failed());
    // With no match the comparison would prove nothing, so at least one draw must match.
    QVERIFY(!compiled.matches.empty());
    QCOMPARE(compiled.matches, perCall.matches);
    // For the sum text, the expression must also match the built-in sum kind draw for draw.
    if (QTest::currentDataTag() == QLatin1String("sum")) {
        q.conditions[0] = Condition{Sum, op, value};
        QCOMPARE(Search(history, q, {}).matches, compiled.matches);
    }
}

TAVRIN_TEST_GUILESS_MAIN(tst_linkageSearch)
#include "tst_linkageSearch.moc"
