#pragma once

#include "analysis/groups/numberAnalysis.h"
#include "betting/filter/FilterRun.h"
#include "schemes/expression/CompiledExpressionEvaluator.h"

#include <QString>

#include <memory>
#include <vector>

// 表达式分析: the user's expression (range.parameters.expression, named range.parameters.expressionName)
// evaluated for every row of the number-analysis grid with the row's draw in place of its tokens: the
// substituted text, the value and its amplitude, and the averages of both in the summary row. The row before
// the first compares with the draw before the range.
inline const QString ExpressionTitlePrefix = QStringLiteral("统计数据|红球分析|表达式分析|");
inline constexpr int ExpressionGroupColumnCount = 3;
// The most a long substituted expression widens its column (in pixels), so that its value and amplitude stay in
// view; the text shows whole as the cell's tooltip.
inline constexpr int SubstitutionMostWidth = 200;
inline const QString NoExpressionMessage = QStringLiteral("没有任何可用的“表达式”！请先设置");
// The expression columns' evaluations ran out of their time.
inline const QString ExpressionAnalysisTimedOutMessage =
    QStringLiteral("表达式计算超时，本次分析已停止，请检查表达式是否正确！");

std::vector<AnalysisColumn> ExpressionGroupColumns(const AnalysisParameters& parameters);
// On the compiled form of the expression, under range.budget: a group that runs out of it comes back stopped, and
// so does one whose expression the engine refuses to compile (refused), at once.
AnalysisGroupResult ComputeExpressionGroup(const AnalysisRange& range);

// A result text cut after two decimals, not rounded: up to the second character after the first "."
// ("3.14159" gives "3.14", "-0.125" gives "-0.12"); a text without "." is trimmed. A number in exponent
// form keeps its exponent and has its mantissa cut ("1.23456E-7" gives "1.23E-7").
QString CutAfterTwoDecimals(const QString& value);

// The tokens of stored draw drawIndex: its period and numbers as plain decimals, the omissions before it (0
// unless withOmissions: an expression without their tokens need not look them up), and its AC value when withAC.
ExpressionTokens DrawExpressionTokens(const DrawHistoryData& history, int drawIndex, bool withAC,
                                      bool withOmissions = true);
// Whether the expression holds an omission token (⑴ … ⑹, ★).
bool UsesOmissionTokens(const QString& expression);

// The expression with the draw's tokens in place, trimmed, as its cell shows it: whole up to this many characters,
// which any text the expression file keeps stays within; the beginning of a longer one, followed by "…", so that a
// grid of thousands of rows does not keep a copy of such a text in each.
inline constexpr qsizetype ShownSubstitutionLength = 16384;
QString ShownSubstitution(const QString& expression, const ExpressionTokens& tokens);

// What the group asks of the expression engine.
class ExpressionGroupEvaluator
{
public:
    virtual ~ExpressionGroupEvaluator() = default;
    virtual void setExpression(const QString& expression) = 0;
    // The expression's result for a draw, as evaluating the expression with the draw's tokens in place gives it.
    virtual QString value(const ExpressionTokens& tokens) = 0;
    // After a value: the engine refused to compile the expression on the memory one evaluation may hold, which it
    // would for every draw, as their texts differ only in the digits of their tokens.
    virtual bool compileRefused() const { return false; }
    // The engine's results of a + "+" + b and of "ABS(" + a + "-" + b + ")" for result texts a and b.
    virtual QString addResults(const QString& a, const QString& b) = 0;
    virtual QString absoluteDifference(const QString& a, const QString& b) = 0;
    // The engine's result of a text as it stands.
    virtual QString evaluate(const QString& text) = 0;
    // sum = addResults(sum, value) unless that gives "Error!", which leaves the sum as it was.
    using Sum = CompiledExpressionEvaluator::ResultSum;
    virtual void addToSum(Sum& sum, const QString& value);
    // The time budget the next evaluations share, as ExpressionEvaluator::setBudget.
    virtual void setBudget(EvaluationBudget*) {}
};

// Every value by evaluating its text afresh, as the main entry is called for each.
class PerCallExpressionEvaluator : public ExpressionGroupEvaluator
{
public:
    PerCallExpressionEvaluator();
    ~PerCallExpressionEvaluator() override;
    void setExpression(const QString& expression) override { m_expression = expression; }
    QString value(const ExpressionTokens& tokens) override;
    bool compileRefused() const override;
    QString addResults(const QString& a, const QString& b) override;
    QString absoluteDifference(const QString& a, const QString& b) override;
    QString evaluate(const QString& text) override;
    void setBudget(EvaluationBudget* budget) override;

private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
    QString m_expression;
};

// The compile-once evaluator behind ComputeExpressionGroup.
std::unique_ptr<ExpressionGroupEvaluator> MakeCompiledGroupEvaluator();

// The group's columns on the given evaluator, under range.budget (none: a budget without an end of its own,
// so that an evaluation that runs out of its time stops the group too). A compile the evaluator refuses stops the
// group at the first value, refused.
AnalysisGroupResult ComputeExpressionColumns(const AnalysisRange& range, ExpressionGroupEvaluator& evaluator);
