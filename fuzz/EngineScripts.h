#pragma once

// Scripts of the expression engine as a target runs them: a compiled object over the whole function set, with
// the class registry when asked, and variables of the given names that keep their values from one text to the
// next.
#include "expr/classes/ExFuncs.h"
#include "expr/classes/VclClasses.h"
#include "expr/run/EvalObj.h"
#include "expr/value/VariantOps.h"

#include <QString>

#include <initializer_list>
#include <string>

namespace fuzz {

class EngineScripts
{
public:
    EngineScripts(std::initializer_list<const char*> variables, bool classes)
    {
        if (classes) {
            m_classes = new expr::TEPVCLClasses(&m_form);
            m_set->SetRegClasses(m_classes);
            m_object.environment().classRegistry = m_classes;
        }
        m_object.environment().functions = &m_set->FuncList();
        m_object.environment().variables = &m_variables;
        for (const char* name : variables)
            m_variables.Add(name);
    }
    EngineScripts(const EngineScripts&) = delete;
    EngineScripts& operator=(const EngineScripts&) = delete;

    // The text's value; an engine error is raised.
    expr::Value run(const QString& text)
    {
        m_object.SetText(text);
        return m_object.Evaluate().deref();
    }
    // The engine's message, empty when the text runs.
    QString errorOf(const QString& text)
    {
        try {
            run(text);
        } catch (const expr::Exception& e) {
            return e.text();
        }
        return QString();
    }
    int number(const QString& text) { return expr::toInt32(run(text)); }
    bool truth(const QString& text) { return expr::toBoolean(run(text)); }
    std::string bytes(const QString& text) { return expr::toStringBytes(run(text)); }
    expr::Value& cell(const char* name) { return *m_variables.Find(name)->Cell(); }

private:
    expr::TEngineComponent m_form;
    expr::TEPRegFuncs* m_set = new expr::TEPRegFuncs(&m_form);
    expr::TEPVCLClasses* m_classes = nullptr;
    expr::TVarsList m_variables;
    expr::TEvalObj m_object;
};

} // namespace fuzz
