#pragma once

#include "betting/filter/FilterRun.h"
#include "betting/filter/filterTexts.h"

// An evaluator whose every result is "Error!": the expression condition removes nothing, for runs whose
// expression does not matter.
class ErrorExpressionEvaluator : public ExpressionEvaluator
{
public:
    void setExpression(const QString&) override {}
    QString evaluate(const ExpressionTokens&) override { return FilterTexts::ErrorResult; }
};
