/*
 * Builds two comparable forms of the class binding table: one read from bindings.txt in the test
 * data directory, one produced by walking a class registry from its root class down through its
 * children. Both fill a BindingLines. The map keys are "class <name> <parent>" header lines and
 * the values are member lines, sorted within each class so that a test can compare the two tables
 * with ==. The class and member counts are tallied as lines are added, so totals can be checked
 * next to contents.
 */
#pragma once

#include "expr/classes/ClassRegistry.h"
#include "expr/parse/FuncRegistry.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

// The binding table as lines ("class <name> <parent>", then one line per member, see tests/data/bindings.txt),
// grouped by class with the members sorted: registration order within a class has no effect.
struct BindingLines
{
    // A header seen twice shares one map entry but is counted twice in classes, so classes can
    // exceed byClass.size().
    std::map<QString, QStringList> byClass; // "class <name> <parent>" -> member lines
    int classes = 0;
    int members = 0;
};

// The class lists as transcribed by hand.
inline BindingLines ExpectedBindings()
{
    BindingLines out;
    // A file that fails to open returns an empty table with zero counts, which fails any
    // comparison against a registry that holds classes.
    QFile file(QStringLiteral(TAVRIN_TEST_DATA) + "/bindings.txt");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    // Holds the most recent header line; a member line that comes before any header is filed under
    // an empty key.
    QString current;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith("class ")) {
            current = line;
            // operator[] creates the entry, so a class with no member lines still appears in the
            // map.
            out.byClass[current];
            ++out.classes;
        } else {
            out.byClass[current] << line;
            ++out.members;
        }
    }
    // Sorting after reading mirrors the per-class sort in RegisteredBindings, so the order of
    // lines in the file does not matter.
    for (auto& [name, list] : out.byClass)
        list.sort();
    return out;
}

// What a registry holds, walked from its root.
inline BindingLines RegisteredBindings(expr::TEPCustomRegClasses& registry)
{
    using namespace expr;
    auto text = [](const std::string& s) { return QString::fromStdString(s); };
    // Joins a function's parameter type codes with commas, e.g. codes 5 and 11 give "5,11"; a
    // function without parameters gives "0".
    auto codes = [](const TFuncObj& f) {
        QStringList list;
        for (uint8_t c : f.ParamTypes())
            list << QString::number(c);
        return list.isEmpty() ? QString("0") : list.join(',');
    };
    BindingLines out;
    // The recursive lambda is held in a std::function because a lambda cannot otherwise call
    // itself by name.
    std::function<void(TEPClass*)> walk = [&](TEPClass* klass) {
        // The root class, which has no parent, is written with "-" in the parent position.
        const QString parent = klass->Parent() ? text(klass->Parent()->Name()) : QString("-");
        QStringList& own = out.byClass["class " + text(klass->Name()) + " " + parent];
        ++out.classes;
        for (int i = 0; i < klass->Members().Count(); ++i) {
            TEPClassMember* m = klass->Members().Member(i);
            ++out.members;
            // The constructor test must come before the method branches, because a constructor is
            // also handled as a TEPClassMethod and would otherwise be written as a method or
            // handler.
            if (auto* prop = dynamic_cast<TEPClassProp*>(m)) {
                own << QString("prop %1 %2 %3 %4")
                           .arg(text(m->Name()), codes(prop->Getter()))
                           .arg(prop->ResultType())
                           .arg(prop->Setter().IsAssigned() ? "rw" : "ro");
            } else if (dynamic_cast<TEPClassConstructor*>(m)) {
                own << QString("ctor %1 %2 %3")
                           .arg(text(m->Name()), codes(static_cast<TEPClassMethod*>(m)->Func()))
                           .arg(m->ResultType());
            } else if (auto* method = dynamic_cast<TEPClassMethod*>(m); method->Func().CallKind() == 3) {
                own << QString("handler %1 %2").arg(text(m->Name())).arg(m->ParamCount());
            } else {
                own << QString("method %1 %2 %3").arg(text(m->Name()), codes(method->Func())).arg(m->ResultType());
            }
        }
        // Each class is sorted before its children are walked; each child gets its own list under
        // its own header.
        own.sort();
        for (TEPClass* child : klass->Children())
            walk(child);
    };
    // A registry without a root class gives an empty table with zero counts.
    if (registry.RootClass())
        walk(registry.RootClass());
    return out;
}
