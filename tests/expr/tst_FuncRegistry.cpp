/*
 * Tests the function registry, where TFuncStringList owns TFuncObj entries whose names must be
 * unique without regard to case. Each slot builds its own table, or an EngineFixture whose
 * compiled expression is checked after its functions change. Together the slots cover refused
 * duplicates on add and rename, re-sorting on rename, checks on parameter and result type codes,
 * clearing a handler, method handlers with data, unique renaming on a change of owner, and
 * removal.
 */
#include "EngineFixture.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace expr;

namespace {

// Plain handler that ignores its operands, so any call of it yields 7.
void returnSeven(TParserOperation& op)
{
    *op.result = Value::fromInt(7);
}

// Adds the int that data points at to the first operand: with data 40 and argument 2 the result is
// 42.
void addData(void* data, TParserOperation& op)
{
    *op.result = Value::fromInt(*static_cast<int*>(data) + toInt32(*op.operand1));
}

// Gives 100 when data is set, plus the instance's int or -1 without one: data set and instance 5
// give 105.
void instanceMember(void* data, Value* instance, TParserOperation& op)
{
    *op.result = Value::fromInt((data ? 100 : 0) + (instance ? toInt32(*instance) : -1));
}

} // namespace

class tst_FuncRegistry : public QObject
{
    Q_OBJECT

private slots:
    // A refused add or rename changes nothing, so the count stays 1 and the name stays "Other".
    // The final count of 3 is ABS, Other and new.
    void duplicateNames()
    {
        TFuncStringList table;
        table.AddFunction("ABS", &returnSeven, fct_Arithm, "", 1);
        try {
            table.AddFunction("abs", &returnSeven, fct_Arithm, "", 1);
            QFAIL("no error");
        } catch (const EBadName& e) {
            QCOMPARE(e.text(), QString("Duplicated identifier. Registered function: abs"));
        }
        QCOMPARE(table.Count(), 1);
        TFuncObj* other = table.AddFunction("Other", &returnSeven, fct_Custom, "", 0);
        try {
            other->SetName("Abs");
            QFAIL("no error");
        } catch (const EBadName& e) {
            QCOMPARE(e.text(), QString("Duplicated identifier. Registered function: Abs"));
        }
        QCOMPARE(other->Name(), std::string("Other"));
        QVERIFY(!table.AddFunctionIfAbsent("abs", &returnSeven, fct_Custom, "", 0));
        QVERIFY(table.AddFunctionIfAbsent("new", &returnSeven, fct_Custom, "", 0));
        QCOMPARE(table.Count(), 3);
    }

    // Renaming "a" to "z" moves it behind "m" to index 1; lookup by the new name works in any
    // case, and the old name finds nothing.
    void renameKeepsTableSorted()
    {
        TFuncStringList table;
        TFuncObj* a = table.AddFunction("a", &returnSeven, fct_Custom, "", 0);
        table.AddFunction("m", &returnSeven, fct_Custom, "", 0);
        a->SetName("z");
        QCOMPARE(table.Name(1), std::string("z"));
        QCOMPARE(table.FindFunction("Z"), a);
        QCOMPARE(table.FindFunction("a"), nullptr);
    }

    // ParamCountOfCodes gives 0 for {0}, -1 for {10} and 2 for {5, 7}; SetParamTypes stores {0} as
    // an empty list, keeps {10} alone, but refuses 10 after another code.
    void parameterTypes()
    {
        QCOMPARE(TFuncObj::ParamCountOfCodes({0}), 0);
        QCOMPARE(TFuncObj::ParamCountOfCodes({10}), -1);
        QCOMPARE(TFuncObj::ParamCountOfCodes({5, 7}), 2);
        TFuncStringList table;
        TFuncObj* f = table.AddFunction("f", &returnSeven, fct_Custom, "", 2);
        f->SetParamTypes({0});
        QVERIFY(f->ParamTypes().empty());
        f->SetParamTypes({10});
        QCOMPARE(f->ParamTypes().size(), size_t(1));
        try {
            f->SetParamTypes({5, 10});
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), QString("Invalid parameter types in registered function: f"));
        }
        try {
            f->SetResultType(10);
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), QString("Invalid result type in registered function: f"));
        }
        f->SetResultType(7);
        QCOMPARE(f->ResultType(), uint8_t(7));
        // A handler function answers "variant" for each of its parameters.
        QCOMPARE(f->ParamType(1), uint8_t(9));
        // Index 2 of a function registered with two parameters answers 0.
        QCOMPARE(f->ParamType(2), uint8_t(0));
        // Registered with -1 parameters, every index answers 9, from 0 to 50.
        TFuncObj* any = table.AddFunction("any", &returnSeven, fct_Custom, "", -1);
        QCOMPARE(any->ParamType(0), uint8_t(9));
        QCOMPARE(any->ParamType(50), uint8_t(9));
    }

    // Clearing the handler keeps the name, resets call kind and parameter count to 0, and leaves
    // the fixture's object uncompiled.
    void clearedHandlerDoesNothing()
    {
        EngineFixture engine;
        TFuncObj* f = engine.functions.AddFunction("f", &returnSeven, fct_Custom, "", 0);
        QVERIFY(f->IsAssigned());
        QCOMPARE(engine.evaluate("f() + 1").intValue(), 8);
        f->ClearHandler();
        QVERIFY(!f->IsAssigned());
        QVERIFY(!engine.object.Compiled()); // the expression using it was invalidated
        QCOMPARE(f->CallKind(), uint8_t(0));
        QCOMPARE(f->ParamCount(), 0);
        QCOMPARE(f->Name(), std::string("f"));
        // Calling it leaves the result cell as it was.
        engine.object.SetText("f()");
        engine.object.Validate();
        TParserOperation* call = engine.object.Chain();
        *call->result = Value::fromText("kept");
        // With no handler the operation leaves the preset "kept" in the result cell untouched.
        RunOperation(*call);
        QCOMPARE(displayOf(*call->result), QString("kept"));
    }

    // A method with data has call kind 3, and its compiled call operation has kind 30.
    void methodFunctions()
    {
        EngineFixture engine;
        int data = 40;
        TFuncObj* f = engine.functions.AddMethodFunction("plus", &addData, fct_Custom, "", 1, &data);
        QCOMPARE(f->CallKind(), uint8_t(3));
        QCOMPARE(engine.evaluate("plus(2)").intValue(), 42);
        QCOMPARE(engine.object.Chain()->kind, uint8_t(30));
        // A method without data is called as a plain routine.
        TFuncObj* g = engine.functions.AddFunction("g", nullptr, fct_Custom, "", 0);
        g->DefineHandler(&addData, nullptr, 1);
        QCOMPARE(g->CallKind(), uint8_t(0));
        // With the last argument true, HandlerData becomes the TFuncObj itself and the data moves
        // to NativeObject, so the direct call sees data set and instance 5 and gives 105.
        f->DefineHandler(&instanceMember, &data, 0, true);
        QCOMPARE(f->CallKind(), uint8_t(3));
        QCOMPARE(f->HandlerData(), static_cast<void*>(f));
        QCOMPARE(f->NativeObject(), static_cast<void*>(&data));
        TParserOperation op;
        Value instance = Value::fromInt(5);
        Value result;
        op.object = &instance;
        op.result = &result;
        f->Method()(f->HandlerData(), op);
        QCOMPARE(result.intValue(), 105);
    }

    // Moving into a table that already holds the name appends 1, then 2; a name beginning with a
    // digit also gets "FuncObj" before it. A moved function leaves its old table.
    void uniqueNamesWhenMoving()
    {
        TFuncStringList first;
        TFuncStringList second;
        second.AddFunction("Max", &returnSeven, fct_Custom, "", 0);
        TFuncObj* a = first.AddFunction("Max", &returnSeven, fct_Custom, "", 0);
        a->SetOwner(&second);
        QCOMPARE(a->Name(), std::string("Max1"));
        QCOMPARE(first.Count(), 0);
        QCOMPARE(a->Owner(), &second);
        TFuncObj* b = first.AddFunction("Max", &returnSeven, fct_Custom, "", 0);
        b->SetOwner(&second);
        QCOMPARE(b->Name(), std::string("Max2"));
        second.AddFunction("2x", &returnSeven, fct_Custom, "", 0);
        TFuncObj* c = first.AddFunction("2x", &returnSeven, fct_Custom, "", 0);
        c->SetOwner(&second);
        QCOMPARE(c->Name(), std::string("FuncObj2x1"));
    }

    // Removal matches "F" to "f", uncompiles the object and empties its link's uses; an unknown
    // name raises nothing.
    void removingInvalidatesCallers()
    {
        EngineFixture engine;
        engine.functions.AddFunction("f", &returnSeven, fct_Custom, "", 0);
        QCOMPARE(engine.evaluate("f()").intValue(), 7);
        engine.functions.RemoveFunction("F");
        QCOMPARE(engine.functions.Count(), 0);
        QVERIFY(!engine.object.Compiled());
        QVERIFY(engine.object.Link().Uses().empty());
        engine.functions.RemoveFunction("none");
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_FuncRegistry)
#include "tst_FuncRegistry.moc"
