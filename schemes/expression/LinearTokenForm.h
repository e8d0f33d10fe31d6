#pragma once

#include "betting/filter/FilterRun.h"
#include "schemes/expression/CompiledExpressionEvaluator.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

// An expression that only adds and subtracts products of tokens and whole numbers ("①+②+③+④+⑤+⑥",
// "2*○-⑴+10"). Its value for a draw is the same whole number the engine computes, worked out on the token
// values without any text; where the engine could come to something else (a token below 0 writes a sign, a
// step beyond the Integer range) it gives nothing and the engine has to answer.
class LinearTokenForm
{
public:
    // Nothing when the expression is not of that form.
    static std::optional<LinearTokenForm> parse(const QString& expression);

    // False where the engine has to answer. (A flag and an out value: an optional returned from here costs a
    // stall per call that the sums of a whole history add up.)
    bool value(const ExpressionTokens& tokens, int& result) const;

    // The engine's result of ABS(a-b) for result texts that are whole numbers of up to nine digits (as a linear
    // form's results are); false for any other text.
    static bool absoluteDifference(const QString& a, const QString& b, int& result);

private:
    enum Slot { Constant = -1, Period, Red1, Blue = Red1 + 6, RedOmission1, BlueOmission = RedOmission1 + 6, AC };
    struct Factor
    {
        int slot = Constant;
        int constant = 0;
        bool startsTerm = false; // the first factor of a term
        bool subtract = false;   // of a term: it is subtracted
    };
    static int tokenValue(const ExpressionTokens& tokens, int slot);

    std::vector<Factor> m_factors;
    // A plain sum ("①+②+10"): the reds and red omissions it adds (by position), how often it adds the period,
    // the blue, the blue's omission and <AC>, and the sum of its whole numbers.
    bool m_sumOnly = false;
    std::vector<int> m_sumReds;
    std::vector<int> m_sumOmissions;
    std::array<int, 4> m_sumScalars{};
    qint64 m_constantSum = 0;
    bool m_usesAC = false;
};

// The compile-once evaluator with a shortcut for linear forms: those are worked out on the numbers, and the
// engine is only made when a value needs it.
class LinearShortcutEvaluator : public ExpressionEvaluator
{
public:
    LinearShortcutEvaluator();
    ~LinearShortcutEvaluator() override;

    void setExpression(const QString& expression) override;
    QString evaluate(const ExpressionTokens& tokens) override;
    std::optional<int> evaluateRounded(const ExpressionTokens& tokens) override;
    bool evaluateRoundedTo(const ExpressionTokens& tokens, int& value) override;
    QString compileError(const ExpressionTokens& tokens) override;
    void setBudget(EvaluationBudget* budget) override;
    // A linear form always gives a number: a failure is the engine's.
    ExpressionFailure lastFailure() const override;

    bool linear() const { return m_form.has_value(); }

private:
    CompiledExpressionEvaluator& engine();

    QString m_expression;
    EvaluationBudget* m_budget = nullptr;
    std::optional<LinearTokenForm> m_form;
    std::unique_ptr<CompiledExpressionEvaluator> m_engine;
};
