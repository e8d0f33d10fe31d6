#pragma once

#include "betting/FilterRun.h"
#include "betting/filterTexts.h"

// An evaluator whose every result is "Error!": the expression condition removes nothing, for runs whose
// expression does not matter.
class ErrorExpressionEvaluator : public ExpressionEvaluator
{
public:
    void setExpression(const QString&) override {}
    QString evaluate(const ExpressionTokens&) override { return FilterTexts::ErrorResult; }
};
