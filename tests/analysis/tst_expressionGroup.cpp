/*
 * Tests the expression analysis group against three fixed draws and a history of real draws. Each
 * draw row shows the substituted text, the value and the amplitude, and a summary row follows. The
 * tests check the two-decimal cut, the column titles and the tokens taken from a stored draw. They
 * also check that the compiled evaluator matches the per-call one and that a shared time budget
 * stops the group. A refused compile must end the group after one value, and a long substitution
 * must be shortened for display. CountedEvaluator wraps either evaluator so a test can count how
 * many values the group asked for.
 */
#include "analysis/groups/expressionGroup.h"
#include "core/EvaluationBudget.h"
#include "core/metrics.h"
#include "tests/analysis/budgetCases.h"
#include "tests/support/FakeClock.h"

#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/drawFixtures.h"
#include "tests/support/slowExpression.h"

#include <QTest>

#include <memory>

namespace {

// Sums 21, 27 and 77.
const std::vector<DrawRecord> ThreeDraws{draw(2020001, {1, 2, 3, 4, 5, 6}, 7), draw(2020002, {2, 3, 4, 5, 6, 7}, 8),
                                         draw(2020003, {10, 11, 12, 13, 15, 16}, 1)};

// Builds a range over draws first to last with the given expression and a fixed name, then runs
// the whole group. The cases read its result through row(); last is always 2 in the callers.
AnalysisGroupResult expressionColumns(const DrawHistoryData& history, int first, int last, const QString& expression)
{
    AnalysisParameters parameters;
    parameters.expression = expression;
    parameters.expressionName = QStringLiteral("式");
    return ComputeExpressionGroup(MakeAnalysisRange(history, first, last, parameters));
}

// Row 0 is not read by any case: draw rows start at 1 and the summary sits at drawRows + 1. Column
// 0 is the substituted text, column 1 the value and column 2 the amplitude.
QStringList row(const AnalysisGroupResult& result, int r)
{
    return {result.cell(0, r), result.cell(1, r), result.cell(2, r)};
}

// Another evaluator, its values counted.
class CountedEvaluator : public ExpressionGroupEvaluator
{
public:
    // Owns the wrapped evaluator; every override forwards to it unchanged.
    explicit CountedEvaluator(std::unique_ptr<ExpressionGroupEvaluator> inner) : m_inner(std::move(inner)) {}
    void setExpression(const QString& expression) override { m_inner->setExpression(expression); }
    QString value(const ExpressionTokens& tokens) override
    {
        // Counted before forwarding, so a refused compile can be seen to have asked for exactly
        // one value.
        ++values;
        return m_inner->value(tokens);
    }
    bool compileRefused() const override { return m_inner->compileRefused(); }
    QString addResults(const QString& a, const QString& b) override { return m_inner->addResults(a, b); }
    QString absoluteDifference(const QString& a, const QString& b) override
    {
        return m_inner->absoluteDifference(a, b);
    }
    QString evaluate(const QString& text) override { return m_inner->evaluate(text); }
    void addToSum(Sum& sum, const QString& value) override { m_inner->addToSum(sum, value); }
    void setBudget(EvaluationBudget* budget) override { m_inner->setBudget(budget); }

    // Public so a test can read the count after ComputeExpressionColumns returns.
    int values = 0;

private:
    std::unique_ptr<ExpressionGroupEvaluator> m_inner;
};

} // namespace

class tst_expressionGroup : public QObject
{
    Q_OBJECT

private slots:
    void cutAfterTwoDecimals_data();
    void cutAfterTwoDecimals();
    void titles();
    void rows_data();
    void rows();
    void aFailedSumLeavesTheSum();
    void tokensOfAStoredDraw();
    void compiledEqualsPerCall_data();
    void compiledEqualsPerCall();
    void evaluationsShareTheBudget_data() { addBudgetRows(); }
    void evaluationsShareTheBudget();
    void refusedCompileEndsTheGroupAtOnce_data();
    void refusedCompileEndsTheGroupAtOnce();
    void shownSubstitution_data();
    void shownSubstitution();
};

void tst_expressionGroup::cutAfterTwoDecimals_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("cut");
    QTest::newRow("decimals") << "3.14159" << "3.14";
    QTest::newRow("one decimal") << "2.5" << "2.5";
    QTest::newRow("negative") << "-0.125" << "-0.12";
    // Extra digits are dropped, never rounded up: 41.666666 gives 41.66, and -0.125 gives -0.12
    // rather than -0.13.
    QTest::newRow("not rounded") << "41.666666" << "41.66";
    QTest::newRow("integer") << "21" << "21";
    QTest::newRow("integer exponent") << "1E20" << "1E20";
    // With an exponent only the mantissa is cut, so 1.23456 becomes 1.23 and E-7 stays; a mantissa
    // already at one decimal is left alone.
    QTest::newRow("exponent keeps its exponent") << "1.23456E-7" << "1.23E-7";
    QTest::newRow("short mantissa") << "-1.5E-7" << "-1.5E-7";
    QTest::newRow("error") << "Error!" << "Error!";
    // Text without a point comes back trimmed; text with one is cut two characters after the
    // point, like a number.
    QTest::newRow("text without a point") << " a b " << "a b";
    QTest::newRow("text with a point") << "a.bcde" << "a.bc";
}

void tst_expressionGroup::cutAfterTwoDecimals()
{
    QFETCH(QString, value);
    QFETCH(QString, cut);
    QCOMPARE(CutAfterTwoDecimals(value), cut);
}

void tst_expressionGroup::titles()
{
    AnalysisParameters parameters;
    parameters.expressionName = QStringLiteral("和|值");
    const std::vector<AnalysisColumn> columns = ExpressionGroupColumns(parameters);
    // The name's '|' appears in the title as the full-width '｜', so it does not add a level to the
    // '|'-separated title path. Only columns 0 and 2 are checked.
    QCOMPARE(int(columns.size()), ExpressionGroupColumnCount);
    QCOMPARE(columns[0].title, QStringLiteral("统计数据|红球分析|表达式分析|和｜值|变量替换后"));
    QCOMPARE(columns[0].width, 150);
    QCOMPARE(columns[2].title, QStringLiteral("统计数据|红球分析|表达式分析|和｜值|振幅"));
    QCOMPARE(columns[2].width, 40);
}

void tst_expressionGroup::rows_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("first");
    QTest::addColumn<QStringList>("row1");
    QTest::addColumn<QStringList>("row2");
    // The summary holds the averages of the value and amplitude columns. An error row adds nothing
    // but still counts: in the error-row case, (-10 + 1.25) / 3 gives -2.91, and the amplitudes
    // give 10 / 3 = 3.33.
    QTest::addColumn<QStringList>("summary");
    // Row 1 is the first draw: its amplitude is its value. The averages are cut, not rounded (125 / 3).
    QTest::newRow("sum of the reds")
        << "①+②+③+④+⑤+⑥" << 0 << QStringList{"1 + 2 + 3 + 4 + 5 + 6", "21", "21"}
        << QStringList{"2 + 3 + 4 + 5 + 6 + 7", "27", "6"} << QStringList{"", "41.66", "25.66"};
    // Values 1, 2 and 10 mod 3 = 1 average 4 / 3 = 1.33. The amplitudes are 1, then |2 - 1| = 1,
    // then |1 - 2| = 1, which average 1.
    QTest::newRow("% is mod") << "① % 3" << 0 << QStringList{"1   mod  3", "1", "1"}
                              << QStringList{"2   mod  3", "2", "1"} << QStringList{"", "1.33", "1"};
    // Row 1 compares with the draw before the range.
    QTest::newRow("range starting later") << "①-⑥" << 1 << QStringList{"2 - 7", "-5", "0"}
                                          << QStringList{"10 - 16", "-6", "1"} << QStringList{"", "-5.5", "0.5"};
    // An error adds nothing; the amplitudes of its row and the next are errors too.
    QTest::newRow("error row") << "10/(①-2)" << 0 << QStringList{"10/( 1 -2)", "-10", "10"}
                               << QStringList{"10/( 2 -2)", "Error!", "Error!"} << QStringList{"", "-2.91", "3.33"};
    // Red 2 was drawn the draw before, blue 8 not yet; row 1 compares with 2020001 - 7000.
    QTest::newRow("period, blue and omissions") << "<T>-○*1000+⑴+★" << 1
                                                << QStringList{"2020002 - 8 *1000+ 0 + 1", "2012003", "998"}
                                                << QStringList{"2020003 - 1 *1000+ 2 + 2", "2019007", "7004"}
                                                << QStringList{"", "2015505", "4001"};
    // Draw 3's AC is 1, so its value is 10 while the first two rows give 0. Both averages are
    // therefore 10 / 3 = 3.33.
    QTest::newRow("AC value") << "<AC>*10" << 0 << QStringList{"0 *10", "0", "0"} << QStringList{"0 *10", "0", "0"}
                              << QStringList{"", "3.33", "3.33"};
}

void tst_expressionGroup::rows()
{
    QFETCH(QString, expression);
    QFETCH(int, first);
    QFETCH(QStringList, row1);
    QFETCH(QStringList, row2);
    QFETCH(QStringList, summary);
    const DrawHistoryData history = DrawHistoryData::build(ThreeDraws);
    const AnalysisGroupResult result = expressionColumns(history, first, 2, expression);
    QCOMPARE(row(result, 1), row1);
    QCOMPARE(row(result, 2), row2);
    // With last fixed at 2, drawRows is 3 when first is 0 and 2 when first is 1. The summary is
    // read wherever it lands.
    QCOMPARE(row(result, result.drawRows + 1), summary);
}

// 1E308 + 1E308 does not fit a real: the sums stay as they were, the averages are still numbers.
void tst_expressionGroup::aFailedSumLeavesTheSum()
{
    const DrawHistoryData history = DrawHistoryData::build(ThreeDraws);
    const AnalysisGroupResult result = expressionColumns(history, 0, 2, QStringLiteral("1E308"));
    QCOMPARE(row(result, 2), (QStringList{"1E308", "1E308", "0"}));
    // Row 4 is the summary of the three draws. Both averages are 1E308 / 3, so the sum kept its
    // first term when the second and third additions failed.
    QCOMPARE(row(result, 4), (QStringList{"", "3.33E307", "3.33E307"}));
}

void tst_expressionGroup::tokensOfAStoredDraw()
{
    const DrawHistoryData history = DrawHistoryData::build(ThreeDraws);
    // The last argument asks for the AC value; with false the optional stays empty, as the final
    // check shows.
    const ExpressionTokens tokens = DrawExpressionTokens(history, 2, true);
    QCOMPARE(tokens.nextPeriod, 2020003);
    QCOMPARE(tokens.reds, (std::array<int, 6>{10, 11, 12, 13, 15, 16}));
    // Reds 10 to 16 and blue 1 appear in neither of the two earlier draws; each omission reads 2.
    QCOMPARE(tokens.redOmission, (std::array<int, 6>{2, 2, 2, 2, 2, 2}));
    QCOMPARE(tokens.blueOmission, 2);
    QCOMPARE(tokens.ac.value_or(-1), 1);
    QVERIFY(!tokens.twoDigitNumbers);
    QVERIFY(!DrawExpressionTokens(history, 2, false).ac);
}

// The compiled form and the sums on it give, cell by cell, what evaluating every text afresh gives.
void tst_expressionGroup::compiledEqualsPerCall_data()
{
    QTest::addColumn<QString>("expression");
    // The whole history as well where sums of reals run long: every row's texts, the averages on thousands.
    QTest::addColumn<bool>("wholeHistory");
    QTest::newRow("mean and omission") << "(①+②+③+④+⑤+⑥)/6+⑴*0.5" << true;
    QTest::newRow("exponents") << "①*1E-9+⑥*1.5E20" << false;
    QTest::newRow("errors") << "10/(①-3)" << false;
    QTest::newRow("negative values") << "①-⑥*2-○" << false;
    QTest::newRow("strings") << "\"a\"+\"①\"" << false;
    QTest::newRow("Booleans") << "① > ②-3" << false;
    QTest::newRow("AC and mod") << "<AC> % 4 + ★/7" << false;
    QTest::newRow("omissions") << "⑴+⑵+⑶+⑷+⑸+⑹-★" << false;
    QTest::newRow("period") << "<T> % 1000 / 3" << false;
    QTest::newRow("sevenths") << "①/7-⑥*0.35+⑴/3" << true;
    QTest::newRow("script") << "x := x + ①; IF x > 10 THEN RESULT := x / 4 ELSE RESULT := ⑥ DIV (① - 1)" << true;
    QTest::newRow("script with a string") << "s := \"①\"; RESULT := Length(s) + ②" << false;
}

void tst_expressionGroup::compiledEqualsPerCall()
{
    QFETCH(QString, expression);
    QFETCH(bool, wholeHistory);
    // Static, so the real draws are loaded and built once for all data rows.
    static const DrawHistoryData history = DrawHistoryData::build(loadRealDraws());
    AnalysisParameters parameters;
    parameters.expression = expression;
    // The first 41 draws and the last 300 are always compared. The whole history is added only for
    // cases flagged for it.
    std::vector<std::pair<int, int>> ranges{{0, 40}, {history.count() - 300, history.count() - 1}};
    if (wholeHistory)
        ranges.emplace_back(0, history.count() - 1);
    for (const auto& [first, last] : ranges) {
        const AnalysisRange range = MakeAnalysisRange(history, first, last, parameters);
        // The per-call evaluator evaluates each text afresh and serves as the reference.
        // ComputeExpressionGroup runs the group with its own evaluator.
        PerCallExpressionEvaluator perCall;
        const AnalysisGroupResult expected = ComputeExpressionColumns(range, perCall);
        const AnalysisGroupResult compiled = ComputeExpressionGroup(range);
        for (int r = 1; r <= range.summaryRow(); ++r)
            QCOMPARE(row(compiled, r), row(expected, r));
    }
}

// An evaluation or a pass that runs out of the range's budget stops the group: nothing of it is to be shown. A
// budget that lasts changes no cell.
void tst_expressionGroup::evaluationsShareTheBudget()
{
    QFETCH(QString, expression);
    QFETCH(int, passMs);
    QFETCH(bool, stops);
    const DrawHistoryData history = DrawHistoryData::build(ThreeDraws);
    AnalysisParameters parameters;
    parameters.expression = expression;
    AnalysisRange range = MakeAnalysisRange(history, 1, 2, parameters);
    // The budget starts at the fake clock's current time and lasts passMs.
    FakeClock clock(std::chrono::milliseconds(1));
    EvaluationBudget budget(std::chrono::milliseconds(passMs), clock.now());
    range.budget = &budget;
    const AnalysisGroupResult result = ComputeExpressionGroup(range);
    QCOMPARE(result.stopped, stops);
    // The budget reports itself spent exactly when the group stopped. A stopped group carries no
    // columns.
    QCOMPARE(budget.spent(), stops);
    if (stops) {
        QCOMPARE(result.columnCount, 0);
        return;
    }
    // Runs the same range again without a budget so every cell of the bounded run can be compared
    // with it.
    range.budget = nullptr;
    const AnalysisGroupResult unbounded = ComputeExpressionGroup(range);
    for (int r = 1; r <= range.summaryRow(); ++r)
        QCOMPARE(row(result, r), row(unbounded, r));
    QCOMPARE(result.cell(1, 1), QStringLiteral("2"));
}

// A text the engine refuses to compile for one draw it refuses for all: the group ends at its first value,
// refused, on either evaluator, and shows nothing. A text that does not compile for a fault of its own is an
// error of each row.
void tst_expressionGroup::refusedCompileEndsTheGroupAtOnce_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("refused");
    QTest::newRow("refused") << refusedExpression() << 0 << true;
    QTest::newRow("refused for the draw before the range") << refusedExpression() << 1 << true;
    QTest::newRow("a fault of its own") << QStringLiteral("①+") << 0 << false;
}

void tst_expressionGroup::refusedCompileEndsTheGroupAtOnce()
{
    QFETCH(QString, expression);
    QFETCH(int, first);
    QFETCH(bool, refused);
    const DrawHistoryData history = DrawHistoryData::build(ThreeDraws);
    AnalysisParameters parameters;
    parameters.expression = expression;
    const AnalysisRange range = MakeAnalysisRange(history, first, 2, parameters);
    // Both evaluators must behave alike, so the same checks run on the compiled one and then the
    // per-call one.
    for (bool compiled : {true, false}) {
        CountedEvaluator counted(compiled ? MakeCompiledGroupEvaluator()
                                          : std::unique_ptr<ExpressionGroupEvaluator>(new PerCallExpressionEvaluator));
        const AnalysisGroupResult result = ComputeExpressionColumns(range, counted);
        QCOMPARE(result.stopped, refused);
        QCOMPARE(result.refused, refused);
        if (refused) {
            QCOMPARE(result.columnCount, 0);
            // The refusal is seen on the first value and nothing more is evaluated, even when
            // first is 1 and that value is for the draw before the range.
            QCOMPARE(counted.values, 1);
        } else {
            // "①+" is a fault of the text itself: the row still shows its substitution "1 +", and
            // both value and amplitude are errors.
            QCOMPARE(row(result, 1),
                     (QStringList{QStringLiteral("1 +"), QStringLiteral("Error!"), QStringLiteral("Error!")}));
        }
    }
    // The group's own entry point reports the refusal the same way.
    QCOMPARE(ComputeExpressionGroup(range).refused, refused);
}

// The cell shows the substituted text whole up to its length; a longer one is cut there, with "…".
void tst_expressionGroup::shownSubstitution_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("whole");
    QTest::newRow("an expression") << QStringLiteral("(①+②)%3+<AC>") << true;
    // Exactly ShownSubstitutionLength characters are shown whole; one more is cut.
    QTest::newRow("at the length") << QString(ShownSubstitutionLength, u'1') << true;
    QTest::newRow("past it") << QString(ShownSubstitutionLength + 1, u'1') << false;
    // The source text can be long enough that the substitution exceeds the length.
    QTest::newRow("past it by its tokens") << QStringLiteral("①+").repeated(5000) << false;
    // The beginning of a text too long to substitute whole: "<AC>" gives " 7 ", the most a token shrinks.
    QTest::newRow("much longer") << QStringLiteral("<AC>").repeated(20000) << false;
}

void tst_expressionGroup::shownSubstitution()
{
    QFETCH(QString, expression);
    QFETCH(bool, whole);
    ExpressionTokens tokens;
    tokens.reds = {5, 12, 23, 24, 30, 33};
    tokens.blue = 7;
    tokens.ac = 7;
    // The reference is the full substitution, trimmed. A cut one is its first
    // ShownSubstitutionLength characters followed by the ellipsis U+2026.
    const QString substituted = substituteTokens(expression, tokens).trimmed();
    QCOMPARE(ShownSubstitution(expression, tokens),
             whole ? substituted : substituted.left(ShownSubstitutionLength) + QChar(0x2026));
}

TAVRIN_TEST_GUILESS_MAIN(tst_expressionGroup)
#include "tst_expressionGroup.moc"
