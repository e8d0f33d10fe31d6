#pragma once

#include "EngineFixture.h"
#include "expr/classes/VclClasses.h"
#include "expr/parse/EngineComponent.h"

// A function set with the class registry, as a form wires it, and a script over it.
struct Scripts
{
    expr::TEngineComponent form;
    expr::TEPRegFuncs* set = new expr::TEPRegFuncs(&form);
    expr::TEPVCLClasses* classes = new expr::TEPVCLClasses(&form);
    expr::TVarsList variables;
    expr::TEvalObj object;
    Scripts()
    {
        set->SetRegClasses(classes);
        object.environment().functions = &set->FuncList();
        object.environment().classRegistry = classes;
        object.environment().variables = &variables;
        // Script variables keep their values from one text to the next.
        for (const char* name : {"L", "M", "N", "T", "C", "F", "K", "A", "B", "I", "ID", "P", "S", "W", "Z", "E", "H",
                                 "X", "G", "Found", "First", "K2"})
            variables.Add(name);
    }
    expr::Value evaluate(const QString& text)
    {
        object.SetText(text);
        return object.Evaluate();
    }
    QString show(const QString& text) { return displayOf(evaluate(text)); }
    QString errorOf(const QString& text)
    {
        try {
            evaluate(text);
        } catch (const expr::Exception& e) {
            return e.text();
        }
        return QString();
    }
    expr::Value variable(const char* name) { return variables.Find(name)->Cell()->deref(); }
};
