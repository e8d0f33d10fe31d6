#pragma once

#include "EngineFixture.h"
#include "expr/classes/ComponentClasses.h"
#include "expr/classes/ExFuncs.h"
#include "expr/classes/VclClasses.h"
#include "expr/run/ExPars.h"

#include <QStringList>
#include <stdexcept>

// A window of the program with a function set and the class registry, and scripts compiled against it: bracketed
// names resolve around the window ("Form1").

// A statement list takes calls of members without a result only as assignments: "A; B.Open" runs as
// "A; X := B.Open".
inline QString statements(const QString& text)
{
    QStringList parts;
    QString current;
    bool quoted = false;
    for (QChar c : text) {
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            parts << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current.trimmed();
    if (parts.size() == 1)
        return text;
    for (QString& part : parts)
        if (!part.contains(":="))
            part = "X := " + part;
    return parts.join("; ");
}

struct FormScripts
{
    expr::FormObject* form = static_cast<expr::FormObject*>(expr::FormClass().factory(expr::FormClass()));
    expr::TEPRegFuncs* set = new expr::TEPRegFuncs(form);
    expr::TEPVCLClasses* classes = new expr::TEPVCLClasses(form);
    expr::TComponentPathResolver resolver{form};
    expr::TVarsList variables;
    expr::TEvalObj object;
    FormScripts()
    {
        form->kept = true;
        form->SetName("Form1");
        set->SetRegClasses(classes);
        object.environment().functions = &set->FuncList();
        object.environment().classRegistry = classes;
        object.environment().variables = &variables;
        object.environment().components = &resolver;
        for (const char* name : {"Q", "S", "F", "B", "C", "K", "M", "N", "X", "Y", "Z", "P", "R", "L", "E", "G", "V"})
            variables.Add(name);
    }
    ~FormScripts()
    {
        object.Invalidate();
        delete form;
    }
    FormScripts(const FormScripts&) = delete;
    FormScripts& operator=(const FormScripts&) = delete;
    // The value; a failure names the text that failed.
    expr::Value evaluate(const QString& text)
    {
        try {
            object.SetText(statements(text));
            return object.Evaluate();
        } catch (const expr::Exception& e) {
            throw std::runtime_error((text + " -> " + e.text()).toStdString());
        }
    }
    QString show(const QString& text) { return displayOf(evaluate(text)); }
    QString errorOf(const QString& text)
    {
        try {
            object.SetText(statements(text));
            object.Evaluate();
        } catch (const expr::Exception& e) {
            return e.text();
        }
        return QString();
    }
};
