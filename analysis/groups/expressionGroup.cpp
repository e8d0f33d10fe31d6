/*
 * Evaluates the user's expression once per draw row of the analysis grid. DrawExpressionTokens
 * turns a stored draw into tokens, and an ExpressionGroupEvaluator turns the tokens into a result
 * text. ComputeExpressionColumns then fills the substituted text, the value cut after two decimals
 * and its amplitude against the draw before, and averages both into the summary row.
 * CompiledGroupEvaluator answers linear expressions from LinearTokenForm and builds its compiled
 * engine only on first need, while PerCallExpressionEvaluator substitutes and evaluates the whole
 * text on each call. An evaluator gets its expression, then its budget, before any value is asked,
 * and the budget is withdrawn when the group ends.
 */
#include "analysis/groups/expressionGroup.h"

#include "analysis/groups/userAnalysisGroups.h"
#include "core/EvaluationBudget.h"
#include "core/metrics.h"
#include "core/numberText.h"
#include "expr/MainEvaluator.h"
#include "schemes/expression/CompiledExpressionEvaluator.h"
#include "schemes/expression/LinearTokenForm.h"

#include <QScopeGuard>

#include <algorithm>
#include <memory>

namespace {

// The engine's error text; rows compare results against it so that failed values stay out of sums
// and amplitudes.
const QString ErrorResult = QString::fromLatin1(expr::EvaluationErrorText);

// "1.23456E-7": digits, ".", digits, "E", an optional "-" and digits.
bool isExponentNumber(const QString& text, qsizetype point, qsizetype exponent)
{
    // An empty run does not count as digits, so "1.E5" or "-.5E3" fail here and get the plain cut.
    const auto allDigits = [&text](qsizetype from, qsizetype to) {
        if (from >= to)
            return false;
        for (qsizetype i = from; i < to; ++i) {
            if (text.at(i) < u'0' || text.at(i) > u'9')
                return false;
        }
        return true;
    };
    const qsizetype start = text.startsWith(u'-') ? 1 : 0;
    // One "-" may follow the "E": in "1.23456E-7" point is 1 and exponent is 7, and the exponent
    // digits start at 9, past the minus at 8.
    qsizetype exponentDigits = exponent + 1;
    if (exponentDigits < text.size() && text.at(exponentDigits) == u'-')
        ++exponentDigits;
    return allDigits(start, point) && allDigits(point + 1, exponent) && allDigits(exponentDigits, text.size());
}

// Linear forms of the tokens and the amplitudes of whole numbers are worked out on the numbers, the rest on the
// compiled expression. The engine, whose function and class tables take longer to set up than a linear form
// takes over thousands of rows, is made when a value first needs it.
class CompiledGroupEvaluator : public ExpressionGroupEvaluator
{
public:
    void setExpression(const QString& expression) override
    {
        m_expression = expression;
        m_expressionSet = true;
        m_form = LinearTokenForm::parse(expression);
        if (m_compiled)
            m_compiled->setExpression(expression);
    }
    QString value(const ExpressionTokens& tokens) override
    {
        int v = 0;
        // An integer result of the linear form needs no engine; when the form declines, the draw
        // falls through to the compiled expression.
        if (m_form && m_form->value(tokens, v))
            return NumberText(v);
        // Refused as compiled once: the text of a draw, refused as well, is not compiled again.
        CompiledExpressionEvaluator& engine = compiled();
        return engine.compileRefused() ? ErrorResult : engine.evaluate(tokens);
    }
    bool compileRefused() const override { return m_compiled && m_compiled->compileRefused(); }
    QString addResults(const QString& a, const QString& b) override { return compiled().addResults(a, b); }
    QString absoluteDifference(const QString& a, const QString& b) override
    {
        int v = 0;
        // Texts that LinearTokenForm accepts are subtracted without the engine; the engine is made
        // or used only for the rest.
        if (LinearTokenForm::absoluteDifference(a, b, v))
            return NumberText(v);
        return compiled().absoluteDifference(a, b);
    }
    QString evaluate(const QString& text) override { return compiled().mainEvaluator().EvaluateExpression(text); }
    void addToSum(Sum& sum, const QString& value) override { compiled().addToSum(sum, value); }
    void setBudget(EvaluationBudget* budget) override
    {
        m_budget = budget;
        if (m_compiled)
            m_compiled->setBudget(budget);
    }

private:
    CompiledExpressionEvaluator& compiled()
    {
        // Made on first use, with the stored expression passed before the budget; m_expressionSet
        // lets an empty expression set earlier still be passed, while no expression at all is not.
        if (!m_compiled) {
            m_compiled = std::make_unique<CompiledExpressionEvaluator>();
            if (m_expressionSet)
                m_compiled->setExpression(m_expression);
            m_compiled->setBudget(m_budget);
        }
        return *m_compiled;
    }

    QString m_expression;
    bool m_expressionSet = false;
    EvaluationBudget* m_budget = nullptr;
    std::unique_ptr<CompiledExpressionEvaluator> m_compiled;
    std::optional<LinearTokenForm> m_form;
};

} // namespace

std::vector<AnalysisColumn> ExpressionGroupColumns(const AnalysisParameters& parameters)
{
    // The titles are "|"-separated header paths under the group prefix and the expression's name;
    // their order matches TextCol, ValueCol and AmplitudeCol in ComputeExpressionColumns.
    const QString prefix = ExpressionTitlePrefix + AnalysisTitleName(parameters.expressionName) + QLatin1Char('|');
    AnalysisColumn substituted{prefix + QStringLiteral("变量替换后"), 150};
    substituted.mostWidth = SubstitutionMostWidth;
    return {substituted, {prefix + QStringLiteral("值"), 40}, {prefix + QStringLiteral("振幅"), 40}};
}

QString CutAfterTwoDecimals(const QString& value)
{
    const qsizetype point = value.indexOf(u'.');
    if (point < 0)
        return value.trimmed();
    const qsizetype exponent = value.indexOf(u'E', point);
    // The mantissa keeps at most two decimals, and fewer if it has fewer: for "1.2E5" point is 1
    // and exponent is 3, so min(4, 3) keeps "1.2" and "E5" is added back.
    if (exponent > point && isExponentNumber(value, point, exponent))
        return value.left(std::min(point + 3, exponent)) + value.mid(exponent);
    return value.left(point + 3);
}

ExpressionTokens DrawExpressionTokens(const DrawHistoryData& history, int drawIndex, bool withAC, bool withOmissions)
{
    // A stored draw holds the period at 0, the six reds at 1 … 6 and the blue at 7.
    const DrawRecord& draw = history.DrawHistory[std::size_t(drawIndex)];
    ExpressionTokens tokens;
    tokens.twoDigitNumbers = false;
    tokens.nextPeriod = draw[0];
    for (int k = 0; k < 6; ++k)
        tokens.reds[std::size_t(k)] = draw[std::size_t(k + 1)];
    tokens.blue = draw[7];
    if (withOmissions) {
        // These are the omissions stored for this draw index; a red outside 1 … 33 or a blue
        // outside 1 … 16 gets 0 instead of a column of the table.
        const auto& omissions = history.OmissionTable[std::size_t(drawIndex)];
        for (int k = 0; k < 6; ++k) {
            const int red = tokens.reds[std::size_t(k)];
            tokens.redOmission[std::size_t(k)] =
                red >= 1 && red <= 33 ? omissions[std::size_t(DrawHistoryData::redOmissionColumn(red))] : 0;
        }
        tokens.blueOmission =
            draw[7] >= 1 && draw[7] <= 16 ? omissions[std::size_t(DrawHistoryData::blueOmissionColumn(draw[7]))] : 0;
    }
    // The AC value comes from the six reds, and is worked out only when the caller asks for it.
    if (withAC)
        tokens.ac = ComputeAC(tokens.reds);
    return tokens;
}

QString ShownSubstitution(const QString& expression, const ExpressionTokens& tokens)
{
    // No value put in is shorter than its token by more than a quarter ("<AC>" gives " 7 "): this much of a long
    // text gives more than is shown.
    constexpr qsizetype Taken = ShownSubstitutionLength / 3 * 4 + 8;
    // With Taken = 16384 / 3 * 4 + 8 = 21852, a longer expression is cut before substitution; even
    // shrunk by a quarter, the rest still exceeds the 16384 characters shown.
    const bool whole = expression.size() <= Taken;
    QString shown = substituteTokens(whole ? expression : expression.first(Taken), tokens).trimmed();
    // The text is returned as it is only when nothing was cut; a whole text that substitutes to
    // more than 16384 characters, or any cut one, ends in "…".
    if (whole && shown.size() <= ShownSubstitutionLength)
        return shown;
    shown.truncate(ShownSubstitutionLength);
    return shown + QChar(0x2026);
}

bool UsesOmissionTokens(const QString& expression)
{
    for (const QChar c : expression) {
        if ((c >= u'⑴' && c <= u'⑹') || c == u'★')
            return true;
    }
    return false;
}

void ExpressionGroupEvaluator::addToSum(Sum& sum, const QString& value)
{
    const QString added = addResults(CompiledExpressionEvaluator::sumText(sum), value);
    if (added != ErrorResult) {
        sum.text = added;
        sum.held = false;
    }
}

struct PerCallExpressionEvaluator::Engine
{
    expr::MainEvaluator main;
};

PerCallExpressionEvaluator::PerCallExpressionEvaluator() : m_engine(std::make_unique<Engine>()) {}

PerCallExpressionEvaluator::~PerCallExpressionEvaluator() = default;

QString PerCallExpressionEvaluator::value(const ExpressionTokens& tokens)
{
    // The tokens are written into the expression's text, and the whole text is parsed and
    // evaluated on each call.
    return m_engine->main.EvaluateExpression(substituteTokens(m_expression, tokens).trimmed());
}

bool PerCallExpressionEvaluator::compileRefused() const
{
    const expr::TEvalObj& text = m_engine->main.Expression();
    // Only a compile error carrying the memory-limit text counts as refused; other compile errors
    // do not stop the group.
    return text.CompileError() && text.LastError() == expr::MemoryLimitText;
}

QString PerCallExpressionEvaluator::addResults(const QString& a, const QString& b)
{
    return m_engine->main.EvaluateExpression(a + u'+' + b);
}

QString PerCallExpressionEvaluator::absoluteDifference(const QString& a, const QString& b)
{
    return m_engine->main.EvaluateExpression(QStringLiteral("ABS(") + a + u'-' + b + u')');
}

QString PerCallExpressionEvaluator::evaluate(const QString& text)
{
    return m_engine->main.EvaluateExpression(text);
}

void PerCallExpressionEvaluator::setBudget(EvaluationBudget* budget)
{
    m_engine->main.setBudget(budget);
}

AnalysisGroupResult ComputeExpressionColumns(const AnalysisRange& range, ExpressionGroupEvaluator& evaluator)
{
    constexpr int TextCol = 0, ValueCol = 1, AmplitudeCol = 2;
    const DrawHistoryData& history = *range.history;
    const QString& expression = range.parameters.expression;
    const bool withAC = expression.contains(QLatin1String("<AC>"));
    evaluator.setExpression(expression);
    EvaluationBudget endless;
    // Without a budget in the range, a local one with no end of its own is used so that next() and
    // spent() can always be asked; the guard below withdraws it from the evaluator before it goes
    // out of scope.
    EvaluationBudget& budget = range.budget != nullptr ? *range.budget : endless;
    evaluator.setBudget(&budget);
    const auto takeBack = qScopeGuard([&evaluator] { evaluator.setBudget(nullptr); });
    // A stopped result holds no cells; refused marks the stop as the engine's compile refusal
    // rather than a lack of time.
    const auto stopped = [](bool refused = false) {
        AnalysisGroupResult nothing;
        nothing.stopped = true;
        nothing.refused = refused;
        return nothing;
    };
    const auto tokensOf = [&](int drawIndex) { return DrawExpressionTokens(history, drawIndex, withAC); };

    const int rows = range.rows();
    // The value before the first row: the draw before the range, none before the first draw.
    QString previous = QStringLiteral("0");
    // At the very first stored draw the amplitude is taken against "0", so a first value of 5
    // gives an amplitude of 5.
    if (range.first > 0) {
        previous = evaluator.value(tokensOf(range.first - 1));
        if (evaluator.compileRefused())
            return stopped(true);
    }
    AnalysisGroupResult result(ExpressionGroupColumnCount, rows);
    // Running sums, as the engine's texts would keep them; a sum that fails leaves them as they were.
    ExpressionGroupEvaluator::Sum valueSum;
    ExpressionGroupEvaluator::Sum amplitudeSum;
    const auto addTo = [&evaluator](ExpressionGroupEvaluator::Sum& sum, const QString& value) {
        evaluator.addToSum(sum, value);
    };
    for (int row = 1; row <= rows; ++row) {
        // next() is asked before each row and spent() after it, so a budget that runs out partway
        // through a row still stops the group.
        if (!budget.next())
            return stopped();
        const ExpressionTokens tokens = tokensOf(range.drawIndex(row));
        const QString value = evaluator.value(tokens);
        // What it refuses for one draw it refuses for every draw: the group ends rather than show "Error!" rows.
        if (evaluator.compileRefused())
            return stopped(true);
        result.cell(TextCol, row) = ShownSubstitution(expression, tokens);
        if (value != ErrorResult)
            addTo(valueSum, value);
        result.cell(ValueCol, row) = CutAfterTwoDecimals(value);
        // An error on either side gives an error amplitude; because previous takes the error value
        // too, the row after an error row also has one.
        const QString amplitude = value != ErrorResult && previous != ErrorResult
                                      ? evaluator.absoluteDifference(value, previous)
                                      : ErrorResult;
        result.cell(AmplitudeCol, row) = CutAfterTwoDecimals(amplitude);
        if (amplitude != ErrorResult)
            addTo(amplitudeSum, amplitude);
        previous = value;
        if (budget.spent())
            return stopped();
    }
    // The divisor text is "/(rows+1-1)", so 30 rows give "/(31-1)", a division by 30; rows whose
    // values failed add nothing to the sum but still count.
    const QString divisor = QStringLiteral("/(") + QString::number(rows + 1) + QStringLiteral("-1)");
    result.cell(ValueCol, range.summaryRow()) = CutAfterTwoDecimals(
        evaluator.evaluate(CompiledExpressionEvaluator::sumText(valueSum) + divisor));
    result.cell(AmplitudeCol, range.summaryRow()) = CutAfterTwoDecimals(
        evaluator.evaluate(CompiledExpressionEvaluator::sumText(amplitudeSum) + divisor));
    // The two summary evaluations draw on the budget too, so running out there also returns a
    // stopped result.
    return budget.spent() ? stopped() : result;
}

std::unique_ptr<ExpressionGroupEvaluator> MakeCompiledGroupEvaluator()
{
    return std::make_unique<CompiledGroupEvaluator>();
}

AnalysisGroupResult ComputeExpressionGroup(const AnalysisRange& range)
{
    CompiledGroupEvaluator evaluator;
    return ComputeExpressionColumns(range, evaluator);
}
