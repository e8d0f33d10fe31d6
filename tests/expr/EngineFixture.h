#pragma once

#include "expr/classes/ExFuncs.h"
#include "expr/run/EvalObj.h"
#include "expr/value/VariantOps.h"
#include "platform/Gbk.h"

#include <QString>
#include <QtTest>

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

// A compiled object over a whole function set (the built-in library with every group).
struct Library
{
    expr::TEPRegFuncs set;
    expr::TVarsList variables;
    expr::TVarsList automatic;
    expr::TEvalObj object;
    Library()
    {
        object.environment().functions = &set.FuncList();
        object.environment().variables = &variables;
        object.environment().automaticVariables = &automatic;
    }
    expr::Value evaluate(const QString& text)
    {
        object.SetText(text);
        return object.Evaluate();
    }
    // The value, or none and the engine message of a failing text.
    expr::Value run(const QString& text, QString& error)
    {
        try {
            error.clear();
            return evaluate(text);
        } catch (const expr::Exception& e) {
            error = e.text();
        }
        return expr::Value();
    }
    // The engine message of a failing text, empty when it runs.
    QString errorOf(const QString& text)
    {
        try {
            evaluate(text);
        } catch (const expr::Exception& e) {
            return e.text();
        }
        return QString();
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

// Runs the text in a fresh library and compares the value's text and, when given, its type name.
inline void compareRun(const QString& text, const QString& value, const QString& type = QString())
{
    Library lib;
    QString error;
    const expr::Value v = lib.run(text, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(displayOf(v), value);
    if (!type.isEmpty())
        QCOMPARE(typeOf(v), type);
}

// Runs the text in a fresh library and compares the engine message it fails with.
inline void compareError(const QString& text, const QString& message)
{
    Library lib;
    QCOMPARE(lib.errorOf(text), message);
}
