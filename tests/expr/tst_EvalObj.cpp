/*
 * Qt Test cases for TEvalObj, the object that holds expression text, compiles it and runs it,
 * mostly driven through EngineFixture's object and function list. The free functions serve as
 * custom function handlers: one doubles its operand, and the other clears its own handler mid-run
 * through the shared clearingFunction pointer, which must be set before a script calls it.
 * AliasLibrary is a user-function lookup whose list, referenced item and name search the tests set
 * by hand to drive alias expansion and the rename checks. Each slot builds its own objects, so
 * clearingFunction is the only state shared between tests.
 */
#include "EngineFixture.h"
#include "expr/parse/EngineComponent.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace expr;

namespace {

// clearsItself reads this pointer, so it must point at the registered function before any script
// calls that function.
TFuncObj* clearingFunction = nullptr;

// Clears the handler of the very function being run, then still writes 5, so the current call
// finishes with a value while its users are marked for recompiling.
void clearsItself(TParserOperation& op)
{
    clearingFunction->ClearHandler();
    *op.result = Value::fromInt(5);
}

// Handler that multiplies operand1 by 2, so f(4) gives 8.
void twice(TParserOperation& op)
{
    *op.result = arithmetic(ArithOp::Mul, *op.operand1, Value::fromInt(2));
}

// Lookup filled by hand. aliases() exposes list, and isReferenced is true only for the item stored
// in referenced. hasItem compares names with sameTextAscii and skips except, so renaming an item
// to its own name in another case is not a duplicate, while "BEE" clashes with "Bee".
class AliasLibrary : public UserFunctionLookup
{
public:
    std::vector<TEvalObj*> list;
    const TEvalObj* referenced = nullptr;
    std::vector<TEvalObj*> aliases() const override { return list; }
    bool isReferenced(const TEvalObj* item) const override { return item == referenced; }
    bool hasItem(std::string_view name, const TEvalObj* except) const override
    {
        for (const TEvalObj* item : list)
            if (item != except && sameTextAscii(item->Name(), name))
                return true;
        return false;
    }
};

} // namespace

class tst_EvalObj : public QObject
{
    Q_OBJECT

private slots:
    // A compile error is not kept as a compiled state: each Evaluate compiles again and throws the
    // same ESyntaxError. Row 2, column 7 is the ';' of " y := ;", counting the leading space from
    // 1.
    void compileErrorRecursOnEachExecute()
    {
        EngineFixture engine;
        engine.object.SetText("x := 1;\n y := ;");
        for (int run = 0; run < 2; ++run) {
            try {
                engine.object.Evaluate();
                QFAIL("no error");
            } catch (const ESyntaxError& e) {
                QCOMPARE(e.text(), QString("Invalid assignment. Statement: y :="));
            }
            QVERIFY(engine.object.CompileError());
            QVERIFY(!engine.object.Compiled());
            QCOMPARE(engine.object.ErrorRow(), 2);
            QCOMPARE(engine.object.ErrorColumn(), 7);
            QCOMPARE(QString::fromStdString(engine.object.LastError()), QString("Invalid assignment. Statement: y :="));
        }
    }

    // Row 2, column 14 is the ';' that ends "y := 5 DIV 0 ;", not the DIV operator.
    void runErrorPosition()
    {
        EngineFixture engine;
        engine.object.SetText("x := 1;\ny := 5 DIV 0 ; z := 1");
        QVERIFY_THROWS_EXCEPTION(EMathError, engine.object.Evaluate());
        QVERIFY(engine.object.RuntimeError());
        QVERIFY(!engine.object.CompileError());
        QCOMPARE(engine.object.ErrorRow(), 2);
        QCOMPARE(engine.object.ErrorColumn(), 14);
        // The flag stays set after a good run.
        engine.object.SetText("1");
        engine.object.Evaluate();
        QVERIFY(engine.object.RuntimeError());
    }

    // With arguments 3, 2 and 4, "%1 * 10 + %0" gives 2*10+3 = 23. The third argument is unused,
    // and ArgumentCount is 2, the highest index used plus one.
    void argumentsBeyondTheHighestAreIgnored()
    {
        EngineFixture engine;
        engine.object.SetText("%1 * 10 + %0");
        Value v;
        engine.object.Execute({Value::fromInt(3), Value::fromInt(2), Value::fromInt(4)}, v);
        QCOMPARE(displayOf(v), QString("23"));
        QCOMPARE(engine.object.ArgumentCount(), 2);
    }

    // An empty line list still counts as compiled with no statements, and it evaluates to a Byte 0
    // rather than Null.
    void noLinesGivesZero()
    {
        TEvalObj object;
        object.SetLines({});
        const Value v = object.Evaluate();
        QCOMPARE(typeOf(v), QString("Byte"));
        QCOMPARE(v.byteValue(), uint8_t(0));
        QVERIFY(object.Compiled());
        QVERIFY(object.Statements().empty());
    }

    // A text that fails to compile throws from SetText and leaves the previous lines and compiled
    // form untouched, so Evaluate still gives 3. Once the owner is loading, the same bad text is
    // stored without error, and Evaluate returns Null instead of throwing.
    void failedSetLinesKeepsTheOldForm()
    {
        TEngineComponent owner;
        TEvalObj object(&owner);
        object.SetText("1 + 2");
        QVERIFY(object.Compiled()); // an owner that is not loading compiles at once
        QVERIFY_THROWS_EXCEPTION(ESyntaxError, object.SetText("1 +"));
        QCOMPARE(object.Lines(), std::vector<std::string>{"1 + 2"});
        QCOMPARE(object.GetText(), std::string("1 + 2"));
        QVERIFY(object.Compiled());
        QCOMPARE(displayOf(object.Evaluate()), QString("3"));

        owner.BeginLoading();
        object.SetText("1 +");
        QVERIFY(!object.Compiled()); // nothing compiles while the owner loads
        QCOMPARE(typeOf(object.Evaluate()), QString("Null"));
    }

    // GetText joins the lines with a single space, so the newline in the input comes back as ' '.
    void textJoinsLines()
    {
        TEvalObj object;
        object.SetText("x := 1;\nRESULT := x");
        QCOMPARE(object.GetText(), std::string("x := 1; RESULT := x"));
    }

    // ClearHandler, DefineHandler and SetName each invalidate users of the function, and the next
    // Evaluate recompiles. After the rename to h, the text still calls f, which no longer exists,
    // so compiling fails with ESyntaxError.
    void renamingOrClearingAFunctionRecompilesItsUsers()
    {
        EngineFixture engine(false);
        TFuncObj* f = engine.functions.AddFunction("f", &twice, fct_Custom, "", 1);
        QCOMPARE(displayOf(engine.evaluate("f(4)")), QString("8"));
        QVERIFY(engine.object.Compiled());
        f->ClearHandler();
        QVERIFY(!engine.object.Compiled());
        // Compiled again: a cleared function takes no arguments.
        QVERIFY_THROWS_EXCEPTION(EFuncParamsError, engine.object.Evaluate());
        f->DefineHandler(&twice, 1);
        QVERIFY(!engine.object.Compiled());
        QCOMPARE(displayOf(engine.object.Evaluate()), QString("8"));
        f->SetName("h");
        QVERIFY(!engine.object.Compiled());
        QVERIFY_THROWS_EXCEPTION(ESyntaxError, engine.object.Evaluate());
    }

    // Both calls run their cleared handler to the end and return 5, giving 5 + 5 = 10. The object
    // becomes uncompiled only after the run, so the next Evaluate compiles against the cleared
    // function and fails.
    void invalidationDuringARunWaitsForItsEnd()
    {
        EngineFixture engine(false);
        clearingFunction = engine.functions.AddFunction("f", &clearsItself, fct_Custom, "", 1);
        QCOMPARE(displayOf(engine.evaluate("x := f(1); RESULT := x + f(2)")), QString("10"));
        QVERIFY(!engine.object.Compiled());
        QVERIFY_THROWS_EXCEPTION(EFuncParamsError, engine.object.Evaluate());
    }

    // An alias name in the text is matched case-insensitively ('two' for 'Two') and replaced by
    // the alias's own text. ExpandedLines splits around the replacement, while Lines keeps what
    // was written. Text without an alias expands to itself, renaming the alias invalidates its
    // users, and a reserved word as a name throws EBadName.
    void aliasesExpandInPlace()
    {
        AliasLibrary library;
        TEvalObj alias;
        alias.SetName("Two");
        alias.SetText("2");
        library.list = {&alias};
        EngineFixture engine;
        engine.object.environment().userLibrary = &library;
        QCOMPARE(displayOf(engine.evaluate("two * 3")), QString("6"));
        QCOMPARE(engine.object.ExpandedLines(), (std::vector<std::string>{"2", " * 3"}));
        QCOMPARE(engine.object.Lines(), std::vector<std::string>{"two * 3"});
        QCOMPARE(displayOf(engine.evaluate("4 * 3")), QString("12"));
        QCOMPARE(engine.object.ExpandedLines(), std::vector<std::string>{"4 * 3"});
        QCOMPARE(displayOf(engine.evaluate("two + 1")), QString("3"));
        QCOMPARE(engine.object.ExpandedLines(), (std::vector<std::string>{"2", " + 1"}));
        alias.SetName("Three");
        QVERIFY(!engine.object.Compiled());
        QVERIFY_THROWS_EXCEPTION(EBadName, alias.SetName("BEGIN"));
    }

    // The first SetName is taken unchecked. Later names must be valid identifiers, must not be
    // reserved words and must not match another library item case-insensitively. A referenced item
    // cannot be renamed at all, and every refused rename leaves the name "A".
    void renameRules()
    {
        AliasLibrary library;
        TEvalObj a;
        TEvalObj b;
        a.environment().userLibrary = &library;
        b.environment().userLibrary = &library;
        a.SetName("A");
        b.SetName("Bee");
        TEvalObj fresh;
        fresh.environment().userLibrary = &library;
        fresh.SetName("3 not checked"); // a first name is taken as it is
        QCOMPARE(fresh.Name(), std::string("3 not checked"));
        library.list = {&a, &b};
        a.SetName("a"); // the same name in another case changes nothing
        const std::pair<std::string, QString> cases[] = {
            {"2x", "Invalid identifier name: 2x"},
            {"THEN", "Invalid identifier name: THEN"},
            {"BEE", "Duplicated identifier"},
        };
        for (const auto& [name, message] : cases) {
            try {
                a.SetName(name);
                QFAIL(name.c_str());
            } catch (const EMathParserError& e) {
                QCOMPARE(e.text(), message);
            }
        }
        // Once a is reported as referenced, even a valid, unused name is refused.
        library.referenced = &a;
        try {
            a.SetName("C");
            QFAIL("renamed");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), QString("This item is referenced by another!"));
        }
        QCOMPARE(a.Name(), std::string("A"));
    }

    // The alias X uses X in its own text, so expanding it would never end; evaluation throws
    // "Circular reference: X" instead.
    void circularAliasStops()
    {
        AliasLibrary library;
        TVarsList automatic;
        TEvalObj alias;
        alias.SetName("X");
        alias.environment().automaticVariables = &automatic;
        alias.SetText("X + 1");
        library.list = {&alias};
        EngineFixture engine;
        engine.object.environment().userLibrary = &library;
        try {
            engine.evaluate("X");
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), QString("Circular reference: X"));
        }
    }

    // Calling Validate from OnValidating re-enters the compile of the same object, which is
    // reported as a circular reference under the object's name.
    void validateInsideItsOwnCompile()
    {
        EngineFixture engine;
        engine.object.SetName("Self");
        engine.object.OnValidating = [&](TEvalObj* o) { o->Validate(); };
        try {
            engine.evaluate("1");
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), QString("Circular reference: Self"));
        }
    }

    // OnFunction answers the unknown call again(1) by evaluating the same object, nesting runs.
    // The handler runs exactly MaxRunDepth times before "Stack overflow" is thrown, and the object
    // evaluates normally afterwards, so the depth count is unwound.
    void deepRunsGiveStackOverflow()
    {
        EngineFixture engine;
        int calls = 0;
        engine.object.OnFunction = [&](void*, const std::string&, const std::vector<Value>&) {
            ++calls;
            return engine.object.Evaluate();
        };
        try {
            engine.evaluate("again(1) + 1");
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), QString("Stack overflow"));
        }
        QCOMPARE(calls, MaxRunDepth);
        QCOMPARE(displayOf(engine.evaluate("2")), QString("2"));
    }

    // Errors are routed to OnCompileError or OnRuntimeError by kind, and the exception still
    // propagates after the event. The compile message puts a CR LF before the failing text.
    void errorEvents()
    {
        EngineFixture engine;
        QStringList seen;
        engine.object.OnCompileError = [&](TEvalObj*, const Exception& e) { seen << "compile: " + e.text(); };
        engine.object.OnRuntimeError = [&](TEvalObj*, const Exception& e) { seen << "run: " + e.text(); };
        QVERIFY_THROWS_EXCEPTION(EMathParserError, engine.evaluate("1 +"));
        QVERIFY_THROWS_EXCEPTION(EMathError, engine.evaluate("1 DIV 0"));
        QCOMPARE(seen, (QStringList{"compile: Syntax error in expression:\r\n1 +", "run: Division by zero"}));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_EvalObj)
#include "tst_EvalObj.moc"
