#pragma once

#include <QValidator>

// The hot/cold edits take digits only, typed or pasted, so that a text they hold always reads as a number.
class HotColdEditValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
