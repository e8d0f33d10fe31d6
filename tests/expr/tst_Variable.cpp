/*
 * Exercises the variables of the expression engine: a TEPVars holds named TVariable objects in its
 * VarList, and SetValueType picks whether a variable's value is stored, read from a data field,
 * computed from its expression or returned by an event handler. Variables are added through
 * AddVariable or attached with SetOwnerVars, and the tests then check how values are calculated
 * and kept, how renames and clashing names are handled, and how deletion, Assign and streaming
 * change the list. They also check how BeginUpdate and EndUpdate hold calculation back. Engine
 * tests point an EngineFixture at the same list, so compiled scripts read these variables.
 */
#include "EngineFixture.h"
#include "expr/classes/ExFuncs.h"
#include "expr/run/Vars.h"
#include "expr/value/PropertyStream.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace expr;

namespace {

// Gives the message text of a caught exception, so the error rows can compare it with QCOMPARE.
QString variableText(const Exception& e)
{
    return e.text();
}

// A stored A of 2 and an X computed as A * 3.
struct VariablesWithComputedX
{
    // The function registry is handed to vars before any variable is added, and the struct keeps
    // it alive for as long as the variables.
    TEPRegFuncs functions;
    TEPVars vars;
    TVariable* a = nullptr;
    TVariable* x = nullptr;
    VariablesWithComputedX()
    {
        vars.SetRegFuncs(&functions);
        a = vars.AddVariable(nullptr, "A", "");
        a->SetValue(Value::fromInt(2));
        x = vars.AddVariable(nullptr, "X", "");
        // The expression is set before the value type. Switching to vvExpression is the point
        // where calculation happens; selfUseIsCircular shows the switch itself throwing.
        x->SetExpression({"A * 3"});
        x->SetValueType(vvExpression);
    }
};

} // namespace

class tst_Variable : public QObject
{
    Q_OBJECT

private slots:
    void valueTypes_data()
    {
        // Each row sets one value type for X while X also holds a stored 7, a data field and
        // possibly an expression or handler, so only the chosen source may decide the result.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("handler");
        QTest::addColumn<QString>("expected");
        QTest::newRow("stored value") << int(vvValue) << "" << false << "7";
        QTest::newRow("data field without data") << int(vvDBField) << "" << false << "<Null>";
        // A is 2, so 2 * 3 + SQRT(16) = 6 + 4 = 10.
        QTest::newRow("expression") << int(vvExpression) << "A * 3 + SQRT(16)" << false << "10";
        QTest::newRow("event") << int(vvOnEvent) << "" << true << "42";
        // vvOnEvent with no handler set gives Null rather than falling back to the stored 7.
        QTest::newRow("event without handler") << int(vvOnEvent) << "" << false << "<Null>";
    }

    void valueTypes()
    {
        QFETCH(int, type);
        QFETCH(QString, expression);
        QFETCH(bool, handler);
        QFETCH(QString, expected);
        TEPRegFuncs functions;
        TEPVars vars;
        vars.SetRegFuncs(&functions);
        vars.AddVariable(nullptr, "A", "")->SetValue(Value::fromInt(2));
        TVariable* x = vars.AddVariable(nullptr, "X", "");
        x->SetValue(Value::fromInt(7));
        x->SetDataField("Price");
        if (!expression.isEmpty())
            x->SetExpression({expression.toStdString()});
        if (handler)
            x->SetOnCalcValue([](TVariable*) { return Value::fromInt(42); });
        x->SetValueType(TVarValueType(type));
        const Value value = x->GetValue();
        // Null is mapped to the marker text here, so the expected column never depends on how a
        // Null value would be displayed.
        QCOMPARE(value.isNull() ? QString("<Null>") : displayOf(value), expected);
        // Every row, Null results included, must leave X marked as calculated after the read.
        QVERIFY(x->Calculated());
    }

    void expressionFollowsWhatItUses()
    {
        VariablesWithComputedX v;
        // A is 2, so X = 2 * 3 = 6. After A becomes 5, the next read recalculates X as 15 without
        // any explicit reset.
        QCOMPARE(displayOf(v.x->GetValue()), QString("6"));
        v.a->SetValue(Value::fromInt(5));
        QCOMPARE(displayOf(v.x->GetValue()), QString("15"));
        // A stored value survives a reset; a computed one is computed again.
        v.vars.VarList().ResetAll();
        QCOMPARE(displayOf(v.a->GetValue()), QString("5"));
        // ResetAll keeps A's stored 5 and only marks X for recalculation, which gives 5 * 3 = 15
        // again.
        QCOMPARE(displayOf(v.x->GetValue()), QString("15"));
    }

    void selfUseIsCircular()
    {
        TEPRegFuncs functions;
        TEPVars vars;
        vars.SetRegFuncs(&functions);
        TVariable* x = vars.AddVariable(nullptr, "X", "");
        x->SetExpression({"X + 1"});
        try {
            // X uses itself, so the switch to vvExpression already calculates it and throws the
            // circular-reference error.
            x->SetValueType(vvExpression);
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(variableText(e), QString("Circular reference: X"));
        }
        // The failed calculation leaves Null and fails again on the next read.
        QVERIFY(x->value().isNull());
        // No value is cached after the failure; every later read repeats the calculation and
        // throws the same error.
        QVERIFY_THROWS_EXCEPTION(EMathParserError, x->GetValue());
    }

    void rename_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("after");
        // Name comparison ignores case. Renaming X to "x" is accepted, but the stored name stays
        // "X", as the after column expects.
        QTest::newRow("same name in another case") << "x"
                                                   << ""
                                                   << "X";
        // "y" matches the existing Y without regard to case, so the rename throws and X keeps its
        // name.
        QTest::newRow("taken name") << "y"
                                    << "Duplicated identifier"
                                    << "X";
        QTest::newRow("free name") << "Z"
                                   << ""
                                   << "Z";
    }

    void rename()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        QFETCH(QString, after);
        TEPVars vars;
        TVariable* x = vars.AddVariable(nullptr, "X", "");
        vars.AddVariable(nullptr, "Y", "");
        try {
            x->SetVarName(name.toStdString());
            QVERIFY(error.isEmpty());
        } catch (const EBadName& e) {
            QCOMPARE(variableText(e), error);
        }
        QCOMPARE(QString::fromStdString(x->VarName()), after);
        // Whatever happens, the list still finds X under its final name and holds exactly the two
        // variables.
        QCOMPARE(vars.VarList().Find(after.toStdString()), x);
        QCOMPARE(vars.VarList().Count(), 2);
    }

    void renameRecompilesUsers()
    {
        TEPVars vars;
        TVariable* x = vars.AddVariable(nullptr, "X", "");
        x->SetValue(Value::fromInt(4));
        EngineFixture engine(false);
        engine.object.environment().variables = &vars.VarList();
        QCOMPARE(displayOf(engine.evaluate("X * 2")), QString("8"));
        // Renaming a variable drops the compiled state of the engine that used it. The script
        // still says X, so evaluating again throws.
        x->SetVarName("W");
        QVERIFY(!engine.object.Compiled());
        QVERIFY_THROWS_EXCEPTION(EMathParserError, engine.object.Evaluate());
    }

    // Every run brings what it reads up to date first: a computed variable whose input changed since the last
    // run, and one whose event gives a new value once reset; a stored value is read as it stands.
    void runsReadUsedVariablesUpToDate()
    {
        VariablesWithComputedX v;
        int calls = 0;
        TVariable* e = v.vars.AddVariable(nullptr, "E", "");
        e->SetOnCalcValue([&calls](TVariable*) { return Value::fromInt(++calls); });
        e->SetValueType(vvOnEvent);
        EngineFixture engine(false);
        engine.object.environment().variables = &v.vars.VarList();
        // X = 6, A = 2 and the first event call returns 1, giving 600 + 20 + 1 = 621. The repeat
        // run reuses E's value, so calls stays at 1.
        QCOMPARE(displayOf(engine.evaluate("X * 100 + A * 10 + E")), QString("621"));
        QCOMPARE(displayOf(engine.object.Evaluate()), QString("621"));
        v.a->SetValue(Value::fromInt(5));
        // A = 5 makes X = 15, so the run gives 1500 + 50 + 1 = 1551 while E keeps its first value.
        QCOMPARE(displayOf(engine.object.Evaluate()), QString("1551"));
        e->ResetCalculated();
        // Only after ResetCalculated does the handler run again (calls becomes 2), giving 1552.
        // The next run reuses it, so calls ends at 2.
        QCOMPARE(displayOf(engine.object.Evaluate()), QString("1552"));
        QCOMPARE(displayOf(engine.object.Evaluate()), QString("1552"));
        QCOMPARE(calls, 2);
    }

    void insertedNamesAreMadeUnique_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("second X") << QStringList{"X", "X"} << QStringList{"X", "X1"};
        // Clashes are found without regard to case, and the numeric suffix keeps counting: the
        // third name, "x", becomes "x2", not "x1".
        QTest::newRow("third X") << QStringList{"X", "X", "x"} << QStringList{"X", "X1", "x2"};
        QTest::newRow("empty name") << QStringList{""} << QStringList{"Variable1"};
        // A second "1" is not made into "11" but is renamed to "Variable11".
        QTest::newRow("leading digit taken") << QStringList{"1", "1"} << QStringList{"1", "Variable11"};
    }

    void insertedNamesAreMadeUnique()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        TEPVars vars;
        QStringList got;
        for (const QString& name : names) {
            auto* variable = new TVariable(name.toStdString());
            // Attaching through SetOwnerVars is what places the variable in the list and renames
            // it on a clash. The count check below relies on this.
            variable->SetOwnerVars(&vars);
            QCOMPARE(variable->OwnerVars(), &vars);
            got << QString::fromStdString(variable->VarName());
        }
        QCOMPARE(got, expected);
        QCOMPARE(vars.VarList().Count(), names.size());
    }

    void destroyedVariableLeavesItsList()
    {
        TEngineComponent form;
        TEPVars vars(&form);
        vars.SetName("EPVars1");
        TVariable* x = vars.AddVariable(&form, "X", "price");
        // The component name joins the TEPVars name and the variable name, here "EPVars1" + "X".
        QCOMPARE(QString::fromStdString(x->componentName()), QString("EPVars1X"));
        QCOMPARE(x->Owner(), &form);
        // A name that is no identifier gives the component a numbered name.
        TVariable* odd = vars.AddVariable(&form, "a b", "");
        QCOMPARE(QString::fromStdString(odd->componentName()), QString("EPVars1Variable1"));
        // Deleting a variable directly removes it from its list, both inside a TEPVars and in a
        // standalone TVarsList.
        delete x;
        QCOMPARE(vars.VarList().Count(), 1);
        QVERIFY(!vars.VarList().Find("X"));
        TVarsList plain;
        TVariable* p = plain.Add("P");
        delete p;
        QCOMPARE(plain.Count(), 0);
    }

    void listAssignCopiesVariables()
    {
        TEPVars source;
        TVariable* a = source.AddVariable(nullptr, "A", "first");
        a->SetValue(Value::fromInt(3));
        source.AddVariable(nullptr, "B", "")->SetExpression({"A + 1"});
        source.VarList().At(1)->SetValueType(vvExpression);
        TEPVars target;
        target.AddVariable(nullptr, "Old", "");
        // Assign replaces the target's contents: "Old" is gone, A keeps its description, and B
        // keeps its expression, so it computes 3 + 1 = 4 from the copied A.
        target.VarList().Assign(source.VarList());
        QCOMPARE(target.VarList().Count(), 2);
        QVERIFY(!target.VarList().Find("Old"));
        QCOMPARE(QString::fromStdString(target.VarList().Find("A")->Descr()), QString("first"));
        QCOMPARE(displayOf(target.VarList().Find("B")->GetValue()), QString("4"));
        // Copied variables belong to the target, not to the source they came from.
        QCOMPARE(target.VarList().Find("B")->OwnerVars(), &target);
    }

    void streamedList()
    {
        TEPVars vars;
        vars.AddVariable(nullptr, "N", "")->SetValue(Value::fromInt(12));
        vars.AddVariable(nullptr, "S", "")->SetValue(Value::fromText("中文"));
        vars.AddVariable(nullptr, "R", "")->SetValue(Value::fromDouble(0.25));
        TPropertyWriter writer;
        vars.VarList().WriteVariables(writer);
        TEPVars copy;
        copy.AddVariable(nullptr, "Gone", "");
        TPropertyReader reader(writer.data());
        // Reading replaces what the list held, so "Gone" disappears and only the three streamed
        // variables remain.
        copy.VarList().ReadVariables(reader, nullptr);
        QCOMPARE(copy.VarList().Count(), 3);
        QVERIFY(!copy.VarList().Find("Gone"));
        // The integer must come back as an integer type, not just as text that displays as 12.
        QCOMPARE(typeOf(copy.VarList().Find("N")->GetValue()), typeOf(Value::fromInt(0)));
        QCOMPARE(displayOf(copy.VarList().Find("S")->GetValue()), QString("中文"));
        QCOMPARE(displayOf(copy.VarList().Find("R")->GetValue()), QString("0.25"));
        // A cut stream fails instead of reading past its end.
        TPropertyReader cut(writer.data().left(writer.data().size() - 3));
        QVERIFY_THROWS_EXCEPTION(EReadError, copy.VarList().ReadVariables(cut, nullptr));
    }

    void updateHoldsCalculation()
    {
        TEPRegFuncs functions;
        TEPVars vars;
        vars.SetRegFuncs(&functions);
        TVariable* x = vars.AddVariable(nullptr, "X", "");
        vars.BeginUpdate();
        x->SetExpression({"2 + 2"});
        x->SetValueType(vvExpression);
        // While an update is open, switching the type neither calculates the value nor compiles
        // the expression.
        QVERIFY(!x->Calculated());
        QVERIFY(!x->Expr()->Compiled());
        vars.EndUpdate();
        // After EndUpdate, the first read compiles and calculates the expression: 2 + 2 = 4.
        QCOMPARE(displayOf(x->GetValue()), QString("4"));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_Variable)
#include "tst_Variable.moc"
