/*
 * Checks the expression compiler end to end. Most tests build an EngineFixture, pass it text
 * through evaluate, SetText or SetLines, and then inspect one of three things: the value, the
 * thrown exception with its row and column, or the compiled chain of TParserOperation nodes. The
 * helpers in the anonymous namespace act as the engine's outside world. The call functions record
 * their order in callLog, and KnownComponents and KnownMembers answer name lookups once assigned
 * into the object's environment. A few tests drive CompileExpression, RunChain and FreeChain
 * directly with a hand-built TCompileContext, and each one frees the chain it compiled.
 */
#include "EngineFixture.h"
#include "expr/value/ObjectHandles.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace expr;

namespace {

// Shared by every call helper and never reset by them, so a test clears it right before the
// expression whose call order it checks.
std::string callLog;

// Appends name to the log, then passes the first argument through as the result, so f(1) yields 1.
// It reads operand1 without looking at operandCount, and every registration in this file gives
// these helpers exactly one parameter.
void logAndReturn(TParserOperation& op, char name)
{
    callLog += name;
    *op.result = *op.operand1;
}
void callF(TParserOperation& op)
{
    logAndReturn(op, 'f');
}
void callG(TParserOperation& op)
{
    logAndReturn(op, 'g');
}
void callH(TParserOperation& op)
{
    logAndReturn(op, 'h');
}

// Knows exactly two component names, Button1 and Form1.DS2, and both resolve to the integer 4242.
// Any other bracketed name makes the compile fail with "Wrong component".
class KnownComponents : public ComponentResolver
{
public:
    bool findComponent(std::string_view name, Value& reference) const override
    {
        if (name != "Button1" && name != "Form1.DS2")
            return false;
        reference = Value::fromInt(4242);
        return true;
    }
    bool findDataField(std::string_view source, std::string_view field) const override
    {
        // A field is accepted only as F of DS or of Form1.DS2. findComponent rejects DS, so [DS].F
        // still fails on its source, as the wrong data source row expects.
        return (source == "DS" || source == "Form1.DS2") && field == "F";
    }
};

class KnownMembers : public ClassRegistryLookup
{
public:
    int findMember(std::string_view name, bool& isConstructor) const override
    {
        // Names are compared with sameTextAscii. Create is the only constructor and maps to member
        // index 5, Caption maps to 2, and every other name maps to -1.
        isConstructor = sameTextAscii(name, "Create");
        return isConstructor ? 5 : sameTextAscii(name, "Caption") ? 2 : -1;
    }
};

// data is the int handed to AddMethodFunction, so the result is that int plus the member index:
// 100 + 5 = 105 for x.Create in memberAccess.
void objectFunction(void* data, TParserOperation& op)
{
    *op.result = Value::fromInt(*static_cast<int*>(data) + op.memberIndex);
}

} // namespace

// Qt runs each *_data slot to fill rows, then runs its partner slot once per row; the other slots
// run once each.
class tst_ExprCompiler : public QObject
{
    Q_OBJECT

private slots:
    void values_data()
    {
        // Each row holds the text to evaluate, the expected typeOf name and the expected displayOf
        // text. Grouping rows are worked traces: 10-4-3 is (10-4)-3 = 3 rather than 10-(4-3) = 9,
        // and 100/10/5 is (100/10)/5 = 2 rather than 50.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        // Precedence and grouping: the tree shape decides the result.
        QTest::newRow("1+2*3") << "1+2*3"
                               << "Integer"
                               << "7";
        QTest::newRow("10-4-3") << "10-4-3"
                                << "Integer"
                                << "3";
        QTest::newRow("100/10/5") << "100/10/5"
                                  << "Double"
                                  << "2";
        QTest::newRow("7 DIV 2 * 2") << "7 DIV 2 * 2"
                                     << "Integer"
                                     << "6";
        // The expected 4 is 2 * (5 MOD 3) = 2 * 2; the other grouping, (2 * 5) MOD 3, would give
        // 1.
        QTest::newRow("2 * 5 MOD 3") << "2 * 5 MOD 3"
                                     << "Integer"
                                     << "4";
        QTest::newRow("7 / 2 MOD 2") << "7 / 2 MOD 2"
                                     << "Integer"
                                     << "1";
        // Right grouping adds 2 + -2 = 0 first, so no step leaves the integer range. In the minus
        // row, left grouping computes 2147483646 - -2 = 2147483648 first, which is past the 32-bit
        // range, so the final result stays Double even after subtracting 2.
        QTest::newRow("+ groups right") << "2147483646 + 2 + -2"
                                        << "Integer"
                                        << "2147483646";
        QTest::newRow("- groups left") << "2147483646 - -2 - 2"
                                       << "Double"
                                       << "2147483646";
        // 1 SHL (2 + 1) = 8, whereas (1 SHL 2) + 1 would give 5.
        QTest::newRow("SHL looser than +") << "1 SHL 2 + 1"
                                           << "Integer"
                                           << "8";
        QTest::newRow("comparison and AND") << "5 + 1 > 2 * 2 AND 3 = 3"
                                            << "Integer"
                                            << "1";
        QTest::newRow("mod lower case") << "7 mod 4"
                                        << "Integer"
                                        << "3";
        // 5 + 12 + 23 = 40, and 40 mod 3 = 1.
        QTest::newRow("bench text") << "( 05 + 12 + 23 ) mod 3"
                                    << "Integer"
                                    << "1";
        // Negation and powers.
        QTest::newRow("-2^2") << "-2^2"
                              << "Double"
                              << "-4";
        // Negation applies after the power, so -2^2 is -(2^2) = -4, while bracketed (-2)^2 is 4.
        // Every power row expects Double. Chained powers need brackets, because 2^3^2 without them
        // is a syntax error in compileErrors.
        QTest::newRow("(-2)^2") << "(-2)^2"
                                << "Double"
                                << "4";
        QTest::newRow("2^-1") << "2^-1"
                              << "Double"
                              << "0.5";
        QTest::newRow("(2^3)^2") << "(2^3)^2"
                                 << "Double"
                                 << "64";
        QTest::newRow("2^(3^2)") << "2^(3^2)"
                                 << "Double"
                                 << "512";
        // a is unknown and reads as 0. A minus may follow + when a number comes next, but before a
        // name it needs brackets (a + -b is a syntax error) unless it starts the text, as in -b +
        // a.
        QTest::newRow("a + -5") << "a + -5"
                                << "Integer"
                                << "-5";
        QTest::newRow("a + (-b)") << "a + (-b)"
                                  << "Integer"
                                  << "0";
        QTest::newRow("-b + a") << "-b + a"
                                << "Integer"
                                << "0";
        QTest::newRow("-(a)") << "-(a)"
                              << "Smallint"
                              << "0";
        // Constants.
        QTest::newRow("1E+5*2") << "1E+5*2"
                                << "Integer"
                                << "200000";
        QTest::newRow("$FF") << "$FF"
                             << "Integer"
                             << "255";
        // Hex constants fill 32 bits, so $FFFFFFFF reads as -1; a ninth digit, as in $123456789,
        // is a syntax error.
        QTest::newRow("$FFFFFFFF") << "$FFFFFFFF"
                                   << "Integer"
                                   << "-1";
        QTest::newRow("3000000000") << "3000000000"
                                    << "Double"
                                    << "3000000000";
        // 2147483647 comes back as Double, while 2147483646 one below it stays Integer;
        // -2147483647 is Double too.
        QTest::newRow("2147483647") << "2147483647"
                                    << "Double"
                                    << "2147483647";
        QTest::newRow("2147483646") << "2147483646"
                                    << "Integer"
                                    << "2147483646";
        QTest::newRow("-2147483647") << "-2147483647"
                                     << "Double"
                                     << "-2147483647";
        // A decimal point gives Double even for a whole value, while an exponent without a
        // fraction, as in 1e2 or 1E+5, stays Integer.
        QTest::newRow("2.0") << "2.0"
                             << "Double"
                             << "2";
        QTest::newRow("2") << "2"
                           << "Integer"
                           << "2";
        QTest::newRow("1e2") << "1e2"
                             << "Integer"
                             << "100";
        // PI matches in either case and displays with 15 significant digits.
        QTest::newRow("PI") << "PI"
                            << "Double"
                            << "3.14159265358979";
        QTest::newRow("pi") << "pi"
                            << "Double"
                            << "3.14159265358979";
        QTest::newRow("-PI") << "-PI"
                             << "Double"
                             << "-3.14159265358979";
        QTest::newRow("TRUE") << "true"
                              << "Boolean"
                              << "True";
        // Null and UNASSIGNED both display as empty text but report different types.
        QTest::newRow("NULL") << "Null"
                              << "Null"
                              << "";
        QTest::newRow("UNASSIGNED") << "UNASSIGNED"
                                    << "Empty"
                                    << "";
        QTest::newRow("date") << "'2024/1/5' + 1"
                              << "Date"
                              << "2024/1/6";
        // Inside double quotes a doubled quote stands for one quote character. An operator inside
        // quotes, as in the next row's a+b, stays text and is not split on.
        QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\""
                                        << "String"
                                        << "say \"hi\"";
        QTest::newRow("quoted operator") << "\"a+b\" + \"c\""
                                         << "String"
                                         << "a+bc";
        QTest::newRow("GBK string") << "\"中文\" + \"字\""
                                    << "String"
                                    << "中文字";
        // Names.
        QTest::newRow("abc+1") << "abc+1"
                               << "Integer"
                               << "1";
        // Keywords match only as whole words, so DIVX is a fresh name reading 0, and 0 + 1 = 1.
        QTest::newRow("DIVX is a name") << "DIVX + 1"
                                        << "Integer"
                                        << "1";
        QTest::newRow("Chinese name") << "中文 + 2"
                                      << "Integer"
                                      << "2";
        // Operators of the table.
        QTest::newRow("7.9 MOD 2.5") << "7.9 MOD 2.5"
                                     << "Integer"
                                     << "1";
        // Comparisons yield Currency 1 or 0, and dividing that Currency keeps the type, shown with
        // four decimals: 1 / 3 = 0.3333.
        QTest::newRow("(2 > 1) / 3") << "(2 > 1) / 3"
                                     << "Currency"
                                     << "0.3333";
        // NOT is logical here: Currency 1 for 0, and 0 for 5 and for Null. The ~ operator flips
        // bits instead, so ~0 = -1.
        QTest::newRow("NOT 0") << "NOT 0"
                               << "Currency"
                               << "1";
        QTest::newRow("not 5") << "not 5"
                               << "Currency"
                               << "0";
        QTest::newRow("~0") << "~0"
                            << "Integer"
                            << "-1";
        // 6 XOR 3 is binary 110 ^ 011 = 101 = 5, and 4 OR 1 is 100 | 001 = 101 = 5.
        QTest::newRow("XOR") << "6 XOR 3"
                             << "Integer"
                             << "5";
        QTest::newRow("OR") << "4 OR 1"
                            << "Integer"
                            << "5";
        QTest::newRow("<>") << "1 <> 2"
                            << "Currency"
                            << "1";
        QTest::newRow("<=") << "2 <= 2"
                            << "Currency"
                            << "1";
        QTest::newRow(">=") << "1 >= 2"
                            << "Currency"
                            << "0";
        // SHR shifts in zeros over 32 bits: -1 is 0xFFFFFFFF, and shifting right by 28 leaves 0xF
        // = 15.
        QTest::newRow("SHR") << "-1 SHR 28"
                             << "Integer"
                             << "15";
        // Null compares equal to Null and below 5, yet arithmetic with Null gives Null.
        QTest::newRow("Null = Null") << "NULL = NULL"
                                     << "Currency"
                                     << "1";
        QTest::newRow("Null < 5") << "NULL < 5"
                                  << "Currency"
                                  << "1";
        QTest::newRow("Null + 5") << "NULL + 5"
                                  << "Null"
                                  << "";
        QTest::newRow("NOT Null") << "NOT NULL"
                                  << "Currency"
                                  << "0";
    }
    void values()
    {
        QFETCH(QString, text);
        QFETCH(QString, type);
        QFETCH(QString, value);
        // A fresh fixture per row means a name that one text turns into a variable does not exist
        // for the next row.
        EngineFixture engine;
        const Value v = engine.evaluate(text);
        QCOMPARE(typeOf(v), type);
        QCOMPARE(displayOf(v), value);
    }

    void compileErrors_data()
    {
        // message is the full exception text. row and column must match in both the exception and
        // the object. A fault in one-line text reports row 2, and the second line row expects 3;
        // every row expects column 1.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // A syntax message appends the blamed text after the line break: only -b for a + -b, but
        // the whole text for 2^3^2.
        const QString syntax = "Syntax error in expression:\r\n";
        QTest::newRow("a + -b") << "a + -b" << syntax + "-b" << 2 << 1;
        QTest::newRow("2^3^2") << "2^3^2" << syntax + "2^3^2" << 2 << 1;
        // Empty text is a syntax error with nothing after the line break.
        QTest::newRow("empty") << "" << syntax << 2 << 1;
        QTest::newRow("$123456789") << "$123456789" << syntax + "$123456789" << 2 << 1;
        QTest::newRow("lone quote") << "\"a\"b\"c\"" << syntax + "\"a\"b\"c\"" << 2 << 1;
        QTest::newRow("(1+2") << "(1+2"
                              << "Missing brackets in expression. Expression: (1+2" << 2 << 1;
        QTest::newRow(")(") << ")("
                            << "Missing brackets in expression. Expression: )(" << 2 << 1;
        // Lines are joined with a space in the message, so 1 +\n(2 is quoted as 1 + (2.
        QTest::newRow("second line") << "1 +\n(2"
                                     << "Missing brackets in expression. Expression: 1 + (2" << 3 << 1;
        QTest::newRow("open string") << "1 + \"abc"
                                     << "The string exceeds the end of the script. Expression: " << 2 << 1;
        QTest::newRow("wrong component") << "[Button2] + 1"
                                         << "Wrong component: Button2" << 2 << 1;
        QTest::newRow("wrong form component") << "[Form1.Edit1]"
                                              << "Wrong component: Form1.Edit1" << 2 << 1;
        // DS passes findDataField but not findComponent, and the message names the source as a
        // wrong DataSource.
        QTest::newRow("wrong data source") << "[DS].F"
                                           << "Wrong DataSource component: DS" << 2 << 1;
        QTest::newRow("arguments") << "one(1, 2) + 1"
                                   << "Arguments mismatching one(1, 2)" << 2 << 1;
        // The highest accepted argument index is %1023 (see arguments), so %1024 is rejected.
        QTest::newRow("argument index too high") << "%1024 + 1" << syntax + "%1024" << 2 << 1;
    }
    void compileErrors()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(int, row);
        QFETCH(int, column);
        EngineFixture engine;
        KnownComponents components;
        // The resolver is installed before evaluate so the bracket rows reach KnownComponents; one
        // is registered with one parameter, so one(1, 2) mismatches.
        engine.object.environment().components = &components;
        engine.functions.AddFunction("one", &callF, fct_Custom, "", 1);
        try {
            engine.evaluate(text);
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), message);
            QCOMPARE(e.row(), row);
            QCOMPARE(e.column(), column);
        }
        // After the throw the object still reports the compile error with the same position, and
        // keeps no reference variables from the failed text.
        QVERIFY(engine.object.CompileError());
        QCOMPARE(engine.object.ErrorRow(), row);
        QCOMPARE(engine.object.ErrorColumn(), column);
        QCOMPARE(engine.object.ReferenceVariables().Count(), 0);
    }

    void errorClasses()
    {
        EngineFixture engine;
        engine.functions.AddFunction("one", &callF, fct_Custom, "", 1);
        // Each failure kind throws its own exception class, which the tests catch by type: missing
        // bracket, syntax error, and wrong argument count.
        QVERIFY_THROWS_EXCEPTION(EMissMatchingBracket, engine.evaluate("(1"));
        QVERIFY_THROWS_EXCEPTION(ESyntaxError, engine.evaluate("1 +"));
        QVERIFY_THROWS_EXCEPTION(EFuncParamsError, engine.evaluate("one()"));
    }

    void runErrorPosition()
    {
        EngineFixture engine;
        // Division by zero surfaces only when the chain runs, so it is flagged as a runtime error,
        // and the position reports row 3 for the second line.
        QVERIFY_THROWS_EXCEPTION(EMathError, engine.evaluate("1 +\n 5 MOD 0"));
        QVERIFY(engine.object.RuntimeError());
        QCOMPARE(engine.object.ErrorRow(), 3);
        QCOMPARE(engine.object.ErrorColumn(), 1);
        QCOMPARE(QString::fromStdString(engine.object.LastError()), QString("Division by zero"));
    }

    void componentReference()
    {
        // Bracketed names need a resolver; without one even [X] fails at compile.
        EngineFixture bare; // no component resolver yet: every bracketed name is unknown
        try {
            bare.evaluate("[X]");
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), QString("Wrong component: X"));
        }
        EngineFixture engine;
        KnownComponents components;
        engine.object.environment().components = &components;
        const Value v = engine.evaluate("[Button1] + 0");
        QCOMPARE(v.intValue(), 4242);
        // A resolved component becomes one reference variable named with a __ prefix, and its
        // value 4242 enters the sum.
        QCOMPARE(engine.object.ReferenceVariables().Count(), 1);
        QVERIFY(engine.object.ReferenceVariables().Find("__Button1"));
        // A data-field reference: a field variable named by the source and field, linked as a dependency.
        engine.evaluate("[Form1.DS2].F");
        // The field variable's name joins source and field with the dot dropped: Form1.DS2 and F
        // give Form1DS2F.
        TVariable* field = engine.object.ReferenceVariables().Find("Form1DS2F");
        QVERIFY(field);
        QCOMPARE(engine.object.Link().Uses().front(), &field->Link());
    }

    void callOrder()
    {
        EngineFixture engine;
        engine.functions.AddFunction("f", &callF, fct_Custom, "", 1);
        engine.functions.AddFunction("g", &callG, fct_Custom, "", 1);
        engine.functions.AddFunction("h", &callH, fct_Custom, "", 1);
        callLog.clear();
        // The log reads hfg: h(2) runs before f(1) and g, not in the text order f, g, h. Each call
        // passes its argument on, so the sum is 1 + 2 = 3.
        const Value v = engine.evaluate("f(1) + g(h(2))");
        QCOMPARE(v.intValue(), 3);
        QCOMPARE(callLog, std::string("hfg"));
        // Every operation runs each time: no short cut for AND and OR.
        callLog.clear();
        engine.evaluate("f(0) AND g(1)");
        QCOMPARE(callLog, std::string("fg"));
    }

    void functionsLinkedAsDependencies()
    {
        EngineFixture engine;
        TFuncObj* f = engine.functions.AddFunction("f", &callF, fct_Custom, "", 1);
        engine.evaluate("f(1)");
        // Each function the expression calls is listed once in Link().Uses(); this link is how the
        // rename below reaches the compiled expression.
        QCOMPARE(engine.object.Link().Uses().size(), size_t(1));
        QCOMPARE(engine.object.Link().Uses().front(), &f->Link());
        // Renaming the function invalidates the expression; it compiles again, against the new name.
        f->SetName("f2");
        QVERIFY(!engine.object.Compiled());
        QVERIFY(engine.object.Link().Uses().empty());
        callLog.clear();
        QCOMPARE(engine.object.Evaluate().intValue(), 0); // f is now an event call without a handler
        QCOMPARE(callLog, std::string());
    }

    void variablesAndStrings()
    {
        EngineFixture engine;
        TVariable* x = engine.variables.Add("x");
        *x->Cell() = Value::fromBytes("a+b");
        // X finds the variable added as x, and comparing its cell holding a+b with the string
        // gives 1.
        QCOMPARE(displayOf(engine.evaluate("X = \"a+b\"")), QString("1"));
        QCOMPARE(engine.object.UsedVariables().Count(), 1);
        // The variable is linked as a dependency, just like a called function.
        QCOMPARE(engine.object.Link().Uses().front(), &x->Link());
        // The chain reads the cell: a new value counts at the next run without compiling again.
        *x->Cell() = Value::fromBytes("c");
        QCOMPARE(displayOf(engine.object.Evaluate()), QString("0"));
    }

    void automaticVariables()
    {
        EngineFixture engine;
        engine.evaluate("abc + 1");
        // Compiling an unknown name created an automatic variable holding a varByte value, found
        // here under ABC.
        TVariable* abc = engine.automatic.Find("ABC");
        QVERIFY(abc);
        QCOMPARE(abc->value().type(), uint16_t(varByte));
        // Without automatic variables an unknown name is a syntax error.
        EngineFixture strict(false);
        try {
            strict.evaluate("abc + 1");
            QFAIL("no error");
        } catch (const ESyntaxError& e) {
            // The syntax message names only the unknown operand, abc.
            QCOMPARE(e.text(), QString("Syntax error in expression:\r\nabc"));
        }
    }

    void arguments()
    {
        EngineFixture engine;
        engine.object.SetText("%1 * 10");
        Value v;
        // %n reads the argument at zero-based index n, so %1 with 3, 2, 4 is 2 * 10 = 20.
        engine.object.Execute({Value::fromInt(3), Value::fromInt(2), Value::fromInt(4)}, v);
        QCOMPARE(v.intValue(), 20);
        // ArgumentCount is the highest index used plus one, not the number of values passed: 2
        // here, and 1024 for %1023.
        QCOMPARE(engine.object.ArgumentCount(), 2);
        engine.object.SetText("%1023");
        engine.object.Validate();
        QCOMPARE(engine.object.ArgumentCount(), 1024);
    }

    void noLinesGiveZero()
    {
        TEvalObj object;
        // An object with no lines evaluates to byte 0, while evaluate with empty text raises a
        // syntax error in compileErrors.
        object.SetLines({});
        const Value v = object.Evaluate();
        QCOMPARE(v.type(), uint16_t(varByte));
        QCOMPARE(v.byteValue(), uint8_t(0));
    }

    void singleOperandChain()
    {
        // Without a target the one-operation chain's result is the operand's own cell.
        TVarsList variables;
        TVariable* x = variables.Add("x");
        *x->Cell() = Value::fromInt(7);
        std::vector<std::unique_ptr<Value>> constants;
        TCompileContext context;
        context.variables = &variables;
        context.constants = &constants;
        std::string text = "  ( x )  ";
        // With a null target the compile leaves the result pointing at the operand's cell.
        TParserOperation* chain = CompileExpression(text, nullptr, nullptr, context);
        // CompileExpression trims the surrounding spaces in place but keeps the brackets.
        QCOMPARE(text, std::string("( x )"));
        QVERIFY(!chain->next);
        QCOMPARE(chain->kind, uint8_t(37));
        Value v;
        RunChain(chain, v);
        // No copy is made: the result pointer is x's own cell, so RunChain reads the live value 7.
        QCOMPARE(chain->result, x->Cell());
        QCOMPARE(v.intValue(), 7);
        FreeChain(chain);
    }

    void isValidOperandStripsBrackets()
    {
        std::vector<std::unique_ptr<Value>> constants;
        TCompileContext context;
        context.constants = &constants;
        std::string text = "((1 + 2))";
        // A valid operand has every enclosing bracket pair removed in place, leaving 1 + 2; a
        // dangling operator makes the check false.
        QVERIFY(IsValidOperand(text, context));
        QCOMPARE(text, std::string("1 + 2"));
        text = "1 +";
        QVERIFY(!IsValidOperand(text, context));
    }

    void preparedAssignmentTarget()
    {
        // An element store compiled from its prepared target: the value text becomes the last operand.
        TVarsList variables;
        TVariable* arr = variables.Add("arr");
        *arr->Cell() = Value::makeArray(varVariant, {{1, 3}});
        std::vector<std::unique_ptr<Value>> constants;
        TCompileContext context;
        context.variables = &variables;
        context.constants = &constants;
        TParseNode target;
        target.code = 36;
        target.name = "arr";
        target.operandTexts = {"arr", "2"};
        std::string text = "3 * 4";
        TParserOperation* chain = CompileExpression(text, nullptr, &target, context);
        // The product is computed by the first operation and the store follows it, so one RunChain
        // writes 3 * 4 = 12.
        QCOMPARE(chain->kind, uint8_t(5));
        QCOMPARE(chain->next->kind, uint8_t(36));
        QCOMPARE(chain->next->operandCount, 3);
        Value v;
        RunChain(chain, v);
        QCOMPARE(arr->Cell()->arrayData()->items[1].intValue(), 12);
        FreeChain(chain);
    }

    void memberAccess()
    {
        EngineFixture engine;
        KnownMembers members;
        engine.object.environment().classRegistry = &members;
        int base = 100;
        // &base is passed as the data pointer that objectFunction receives, so base must outlive
        // every Evaluate below.
        engine.functions.AddMethodFunction("CreateObject", &objectFunction, fct_Internal, "", -1, &base);
        engine.object.SetText("x.Create(1, 2)");
        engine.object.Validate();
        TParserOperation* op = engine.object.Chain();
        QCOMPARE(op->kind, uint8_t(34));
        QCOMPARE(op->memberIndex, 5);
        QCOMPARE(op->name, std::string("Create"));
        QCOMPARE(op->operandCount, 2);
        // x is unknown, so compiling created it as an automatic variable, and the call's object is
        // that variable's cell.
        QCOMPARE(op->object, engine.automatic.Find("x")->Cell());
        QCOMPARE(op->ownerLink, &engine.object.Link());
        // objectFunction adds base 100 to member index 5.
        QCOMPARE(engine.object.Evaluate().intValue(), 105);
        // Without "ExecObjMethod" a member read keeps kind 31 and only checks the object.
        engine.object.SetText("x.Caption");
        engine.object.Validate();
        QCOMPARE(engine.object.Chain()->kind, uint8_t(31));
        QCOMPARE(engine.object.Chain()->memberIndex, 2);
        QCOMPARE(engine.object.Chain()->operandCount, 0);
    }

    // Texts at the nesting limits run; one level deeper fails with a message naming the limit.
    void nestingLimit_data()
    {
        // Function calls and [ ] indexes count toward the same 256-bracket limit as plain
        // brackets. NOT and member dots count toward the 1024-operator limit like +. The 1024
        // additions of 1 to 1 give 1025.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("outcome"); // the value's text, or the error
        const auto brackets = [](int n) { return QString("(").repeated(n) + "1" + QString(")").repeated(n); };
        const auto calls = [](int n) { return QString("f(").repeated(n) + "1" + QString(")").repeated(n); };
        const auto sum = [](int n) { return QString("1+").repeated(n) + "1"; };
        const auto negations = [](int n) { return QString("NOT ").repeated(n) + "1"; };
        const QString tooManyBrackets = "Expression nested deeper than 256 brackets:\r\n";
        const QString tooManyOperators = "Expression nested deeper than 1024 operators:\r\n";
        QTest::newRow("256 brackets") << brackets(256) << "1";
        QTest::newRow("257 brackets") << brackets(257) << tooManyBrackets + brackets(257);
        QTest::newRow("257 calls") << calls(257) << tooManyBrackets + calls(257);
        QTest::newRow("index in index") << "x[" + QString("x[").repeated(256) + "1" + QString("]").repeated(257)
                                        << tooManyBrackets + "x[" + QString("x[").repeated(256) + "1" +
                                               QString("]").repeated(257);
        QTest::newRow("1024 additions") << sum(1024) << "1025";
        QTest::newRow("1025 additions") << sum(1025) << tooManyOperators + sum(1025);
        QTest::newRow("1024 negations") << negations(1024) << "1";
        QTest::newRow("1025 negations") << negations(1025) << tooManyOperators + negations(1025);
        QTest::newRow("1100 members") << "x" + QString(".a").repeated(1100)
                                      << tooManyOperators + "x" + QString(".a").repeated(1100);
    }
    void nestingLimit()
    {
        QFETCH(QString, text);
        QFETCH(QString, outcome);
        EngineFixture engine;
        engine.functions.AddFunction("f", &callF, fct_Custom, "", 1);
        // A row that expects an error fails here if evaluate returns, since the displayed value
        // never equals the error text. A row that expects a value fails if ESyntaxError is thrown
        // instead.
        try {
            QCOMPARE(displayOf(engine.evaluate(text)), outcome);
        } catch (const ESyntaxError& e) {
            QCOMPARE(e.text(), outcome);
        }
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_ExprCompiler)
#include "tst_ExprCompiler.moc"
