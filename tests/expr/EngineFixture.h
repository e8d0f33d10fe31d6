#pragma once

#include "expr/EvalObj.h"
#include "expr/VariantOps.h"
#include "platform/Gbk.h"

#include <QString>

// A compiled object wired like a parser's expression: a function table, a variables list and automatic
// variables for unknown names.
struct EngineFixture
{
    expr::TFuncStringList functions;
    expr::TVarsList variables;
    expr::TVarsList automatic;
    expr::TEvalObj object;

    explicit EngineFixture(bool automaticVariables = true)
    {
        object.environment().functions = &functions;
        object.environment().variables = &variables;
        if (automaticVariables)
            object.environment().automaticVariables = &automatic;
    }

    expr::Value evaluate(const QString& text)
    {
        object.SetText(text);
        return object.Evaluate();
    }
};

inline QString displayOf(const expr::Value& v)
{
    return Gbk::decode(QByteArray::fromStdString(expr::displayText(v)));
}

inline QString typeOf(const expr::Value& v)
{
    return QString::fromLatin1(expr::typeName(v.type()));
}
