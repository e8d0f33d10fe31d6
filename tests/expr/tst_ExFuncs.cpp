/*
 * Qt Test cases for the function set TEPRegFuncs and the event functions TEPEventFunc attached to
 * it. They cover registration, naming, teardown from either side, ExecScript and the errors of
 * object functions. FunctionScripts ties a TEvalObj to the set's function list so that scripts can
 * call what the tests register. An event function joins a set through ReadState, after which its
 * name is in the set's FuncList and calls reach its SetOnEvaluate handler.
 */
#include "EngineFixture.h"
#include "expr/classes/ExFuncs.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace expr;

namespace {

// Pairs a form, a function set created with that form as owner, and a script object whose
// environment uses the set's function list. evaluate replaces the text and runs it once.
struct FunctionScripts
{
    TEngineComponent form;
    TEPRegFuncs* set = new TEPRegFuncs(&form);
    TEvalObj object;
    FunctionScripts() { object.environment().functions = &set->FuncList(); }
    Value evaluate(const QString& text)
    {
        object.SetText(text);
        return object.Evaluate();
    }
};

// Subclass that only inherits the constructors, so the tests can create registries on a form or on
// the stack.
class Registry : public TEPCustomRegClasses
{
public:
    using TEPCustomRegClasses::TEPCustomRegClasses;
};

} // namespace

class tst_ExFuncs : public QObject
{
    Q_OBJECT

private slots:
    // ReadState attaches f to the set and registers "Total", which is then found as "TOTAL";
    // without a handler, a call yields 0. With a handler, all arguments arrive as one vector of
    // any length, including none, and the handler's sum is the result. Clearing the handler brings
    // back 0.
    void eventFunctionGetsAllArguments()
    {
        FunctionScripts s;
        auto* f = new TEPEventFunc(&s.form);
        f->ReadState(s.set);
        f->SetFuncName("Total");
        f->SetFuncDescr("Adds");
        QCOMPARE(s.set->EventFuncs(), std::vector<TEPEventFunc*>{f});
        QCOMPARE(s.set->FuncList().FindFunction("TOTAL"), f->Function());
        QCOMPARE(QString::fromStdString(f->FuncDescr()), QString("Adds"));
        QCOMPARE(displayOf(s.evaluate("Total(1, 2)")), QString("0")); // no handler yet
        QList<int> seen;
        f->SetOnEvaluate([&](const std::vector<Value>& args) {
            seen << int(args.size());
            Value sum = Value::fromInt(0);
            for (const Value& v : args)
                sum = arithmetic(ArithOp::Add, sum, v);
            return sum;
        });
        QCOMPARE(displayOf(s.evaluate("Total(1, 2, 3)")), QString("6"));
        QCOMPARE(displayOf(s.evaluate("Total()")), QString("0"));
        QCOMPARE(seen, (QList<int>{3, 0}));
        f->SetOnEvaluate(nullptr);
        QCOMPARE(displayOf(s.evaluate("Total(5)")), QString("0"));
    }

    // A second event function asking for a name already taken receives it with a number appended
    // ("Twice1"). The name of a built-in function such as SQRT is refused with EBadName, and the
    // old name stays.
    void eventFunctionNames()
    {
        FunctionScripts s;
        auto* a = new TEPEventFunc(&s.form);
        a->SetFuncName("Twice");
        a->ReadState(s.set);
        auto* b = new TEPEventFunc(&s.form);
        b->SetFuncName("Twice");
        b->ReadState(s.set);
        QCOMPARE(QString::fromStdString(b->FuncName()), QString("Twice1"));
        QVERIFY_THROWS_EXCEPTION(EBadName, b->SetFuncName("SQRT"));
        QCOMPARE(QString::fromStdString(b->FuncName()), QString("Twice1"));
    }

    // Deleting an event function removes its entry from the function list and invalidates scripts
    // that use it. Removing an entry from the list deletes the event function behind it, which
    // leaves only the set on the form and the list back at its starting count.
    void freeingEitherSideFreesTheOther()
    {
        FunctionScripts s;
        const int before = s.set->FuncList().Count();
        auto* a = new TEPEventFunc(&s.form);
        a->SetFuncName("A");
        a->ReadState(s.set);
        auto* b = new TEPEventFunc(&s.form);
        b->SetFuncName("B");
        b->ReadState(s.set);
        QCOMPARE(s.set->FuncList().Count(), before + 2);
        QCOMPARE(displayOf(s.evaluate("A(1)")), QString("0"));
        delete a;
        QVERIFY(!s.set->FuncList().FindFunction("A"));
        QVERIFY(!s.object.Compiled());
        QCOMPARE(s.set->EventFuncs(), std::vector<TEPEventFunc*>{b});
        s.set->FuncList().RemoveFunction("B");
        QVERIFY(s.set->EventFuncs().empty());
        QCOMPARE(s.form.componentCount(), 1); // only the set is left
        QCOMPARE(s.set->FuncList().Count(), before);
    }

    // Deleting the set also deletes the event function attached to it (f), but not one that was
    // never attached (other), which is left with no set. GetChildren reports only attached
    // functions.
    void destroyingTheSetFreesItsEventFunctions()
    {
        TEngineComponent form;
        auto* set = new TEPRegFuncs(&form);
        auto* f = new TEPEventFunc(&form);
        f->ReadState(set);
        auto* other = new TEPEventFunc(&form);
        QCOMPARE(form.componentCount(), 3);
        QList<TEngineComponent*> children;
        set->GetChildren([&](TEngineComponent* c) { children << c; }, &form);
        QCOMPARE(children, QList<TEngineComponent*>{f});
        delete set;
        QCOMPARE(form.componentCount(), 1);
        QCOMPARE(form.componentAt(0), other);
        QVERIFY(!other->FuncSet());
    }

    // Renaming the set rewrites the component names of its event functions that begin with the old
    // set name (EPRegFuncs1Total becomes FuncsTotal). A name without that prefix is left as it is.
    void renamingTheSetRenamesItsEventFunctions()
    {
        TEngineComponent form;
        auto* set = new TEPRegFuncs(&form);
        set->SetName("EPRegFuncs1");
        auto* f = new TEPEventFunc(&form);
        f->SetName("EPRegFuncs1Total");
        f->ReadState(set);
        auto* g = new TEPEventFunc(&form);
        g->SetName("Other");
        g->ReadState(set);
        set->SetName("Funcs");
        QCOMPARE(QString::fromStdString(f->componentName()), QString("FuncsTotal"));
        QCOMPARE(QString::fromStdString(g->componentName()), QString("Other"));
    }

    // ExecScript compiles its first argument as a script and passes the rest as %0, %1, and so on:
    // "%0+%1" with 2 and 3 gives 5, and x := 3 then x * SQR(2) gives 12. A call with no arguments
    // leaves x at 9. Compile and run errors of the inner script come out as ESyntaxError and
    // EMathError.
    void execScript()
    {
        FunctionScripts s;
        QCOMPARE(displayOf(s.evaluate("ExecScript(\"%0+%1\", 2, 3)")), QString("5"));
        QCOMPARE(displayOf(s.evaluate("ExecScript(\"x := %0; RESULT := x * SQR(2)\", 3)")), QString("12"));
        QCOMPARE(displayOf(s.evaluate("x := 9; x := ExecScript(); RESULT := x")), QString("9"));
        QCOMPARE(displayOf(s.set->ExecScript("%0 * 2", {Value::fromInt(21)})), QString("42"));
        QVERIFY_THROWS_EXCEPTION(ESyntaxError, s.evaluate("ExecScript(\"1 +\")"));
        QVERIFY_THROWS_EXCEPTION(EMathError, s.evaluate("ExecScript(\"1 DIV %0\", 0)"));
    }

    // FunctionScripts running scripts stop with "Stack overflow" instead of exhausting the stack.
    void nestedExecScriptStops()
    {
        FunctionScripts s;
        try {
            // The inner script calls ExecScript with its own text as both script and argument, so
            // each level starts another until the run depth limit throws.
            s.evaluate("ExecScript(\"ExecScript(%0, %0)\", \"ExecScript(%0, %0)\")");
            QFAIL("no error");
        } catch (const Exception& e) {
            QCOMPARE(e.text(), QString("Stack overflow"));
        }
    }

    void objectFunctionsMeetNoObject()
    {
        // The list outlives the script that makes its variables.
        TVarsList automatic;
        FunctionScripts s;
        s.object.environment().automaticVariables = &automatic;
        // With no object registry, member reads, member writes and the object functions fail with
        // an object reference error, and CreateObject fails with a class reference error.
        const QString messages[][2] = {
            {"x.Caption", "Invalid object reference"},        {"x.Caption := 1", "Invalid object reference"},
            {"ExecObjMethod(1)", "Invalid object reference"}, {"SetObjProp(1, 2)", "Invalid object reference"},
            {"CreateObject(1)", "Invalid class reference"},
        };
        for (const auto& m : messages) {
            try {
                s.evaluate(m[0]);
                QFAIL(qPrintable(m[0]));
            } catch (const Exception& e) {
                QCOMPARE(e.text(), m[1]);
            }
        }
        // The name is checked before registering, and the second call repeats the attempt to
        // compare the message text.
        QVERIFY_THROWS_EXCEPTION(EBadName,
                                 s.set->RegisterObjectFunction("1bad", -1, fct_Internal, "", nullptr, nullptr));
        try {
            s.set->RegisterObjectFunction("1bad", -1, fct_Internal, "", nullptr, nullptr);
        } catch (const EBadName& e) {
            QCOMPARE(e.text(), QString("Invalid identifier name: 1bad"));
        }
    }

    // ExecObjMethod(1) compiles but fails at run time, so the object stays compiled until the
    // registry changes. Setting the first registry back and then deleting it clears the set's
    // pointer.
    void changingTheClassRegistryRecompilesMemberCalls()
    {
        FunctionScripts s;
        auto* first = new Registry(&s.form);
        s.set->SetRegClasses(first);
        s.object.SetText("ExecObjMethod(1)");
        QVERIFY_THROWS_EXCEPTION(EMathParserError, s.object.Evaluate());
        QVERIFY(s.object.Compiled());
        Registry second;
        s.set->SetRegClasses(&second);
        QVERIFY(!s.object.Compiled());
        QCOMPARE(s.set->RegClasses(), &second);
        s.set->SetRegClasses(first);
        delete first;
        QVERIFY(!s.set->RegClasses());
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_ExFuncs)
#include "tst_ExFuncs.moc"
