/*
 * Checks the bridge that lets expressions call plain C++ routines. Bridge registers routines of
 * many result and parameter types on the fixture's function table, and calls evaluates expressions
 * through them, comparing the shown value and its type. Other slots drive a routine's handler
 * directly through DirectCall, so they can set the argument, object and result cells themselves
 * and see what a failing call leaves behind. callForms registers signatures with
 * native::RegisterSignature before DefineNative uses them, and it removes the object and class
 * handles it adds before it returns.
 */
#include "EngineFixture.h"
#include "expr/run/NativeBridge.h"
#include "expr/value/ObjectHandles.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace expr;

namespace {

std::string joinIntText(int32_t n, const std::string& s)
{
    return std::to_string(n) + "|" + s;
}
int32_t echo(int32_t n)
{
    return n;
}
bool yes()
{
    return true;
}
uint16_t word()
{
    return 65535;
}
int16_t small()
{
    return -11;
}
// Keeps only the low 8 bits: LOWBYTE(300) gives 300 - 256 = 44.
uint8_t lowByte(int32_t n)
{
    return uint8_t(n);
}
// Weights each argument by its position so their order shows in the digits: MIX("1", 2, 3) gives
// 100 + 20 + 3 = 123.
double mix(double a, double b, int32_t c)
{
    return a * 100 + b * 10 + c;
}
long double half(long double x)
{
    return x / 2;
}
// Returns nothing and changes its argument in place, so it only has an effect when the bridge
// hands it the caller's own cell.
void bump(Value& v)
{
    v = arithmetic(ArithOp::Add, v, Value::fromInt(1));
}
// Gets the argument array and the index of its last element, not a count: HIGHEST() gets -1 and
// HIGHEST(1, "a", 3) gets 2.
int32_t highest(const Value*, int high)
{
    return high;
}
// Starts from the int the object pointer points at and adds every argument up to and including
// index high; with Bridge::base of 7, SUMALL(1, 2, 3) gives 7 + 1 + 2 + 3 = 13.
Value sumAll(void* object, const Value* args, int high)
{
    Value sum = Value::fromInt(*static_cast<int*>(object));
    for (int i = 0; i <= high; ++i)
        sum = arithmetic(ArithOp::Add, sum, args[i]);
    return sum;
}
QString upper(const QString& s)
{
    return s.toUpper();
}
int32_t plusObject(void* object, int32_t x)
{
    return *static_cast<int*>(object) + x;
}
// Throws every time, so a caller can see what the result cell holds after a failing routine.
std::string thrower(const std::string& s, int32_t)
{
    throw EMathError("failed with " + s);
}
int32_t member(void* instance, int32_t x)
{
    return *static_cast<int*>(instance) * x;
}
// Puts each input in its own decimal place: a class value of 4, create of 1 and x of 2 give 4000 +
// 100 + 2 = 4102.
uint32_t construct(void* classRef, uint8_t create, int32_t x)
{
    return uint32_t(*static_cast<int*>(classRef) * 1000 + create * 100 + x);
}
// object, instance and x land in the hundreds, tens and units: 9, 3 and 1 give 931.
int32_t objectMember(void* object, void* instance, int32_t x)
{
    return *static_cast<int*>(object) * 100 + *static_cast<int*>(instance) * 10 + x;
}

// Each AddNative call lists the routine's result code first, then one code per parameter, as J's
// three codes match its string result and its two parameters, and YES has a single code for a
// routine with no parameters.
struct Bridge : EngineFixture
{
    // Handed as the object pointer to PLUSOBJ and SUMALL, so their results include 7.
    int base = 7;
    Bridge()
    {
        AddNative<11, 5, 11>(functions, "J", &joinIntText, fct_Custom, "");
        AddNative<5, 5>(functions, "ECHO", &echo, fct_Custom, "");
        AddNative<2>(functions, "YES", &yes, fct_Custom, "");
        AddNative<3>(functions, "WORD", &word, fct_Custom, "");
        AddNative<4>(functions, "SMALL", &small, fct_Custom, "");
        AddNative<1, 5>(functions, "LOWBYTE", &lowByte, fct_Custom, "");
        AddNative<7, 7, 7, 5>(functions, "MIX", &mix, fct_Custom, "");
        AddNative<8, 8>(functions, "HALF", &half, fct_Custom, "");
        AddNative<0, 9>(functions, "BUMP", &bump, fct_Custom, "");
        AddNative<13, 13>(functions, "UPPER", &upper, fct_Custom, "");
        AddNative<5, 5>(functions, "PLUSOBJ", &plusObject, fct_Custom, "", &base);
        AddNative<11, 11, 5>(functions, "THROWER", &thrower, fct_Custom, "");
        // Registered without the template, so the routine goes in as a raw pointer with its result
        // code and a parameter list holding only the code both variadic routines share.
        functions.AddNativeFunction("HIGHEST", reinterpret_cast<void*>(&highest), fct_Custom, "", 5, {10}, nullptr);
        functions.AddNativeFunction("SUMALL", reinterpret_cast<void*>(&sumAll), fct_Custom, "", 9, {10}, &base);
    }
};

// An operation calling the function directly, with the given argument cells and object cell.
struct DirectCall
{
    // Argument values; the pointers in op.operands point into this vector, which is filled by the
    // move before they are taken and never resized after.
    std::vector<Value> cells;
    // Starts at 77 so a caller can tell whether a call wrote the result cell.
    Value result = Value::fromInt(77);
    Value object;
    TParserOperation op;
    DirectCall(TFuncObj* function, std::vector<Value> arguments) : cells(std::move(arguments))
    {
        op.operandCount = int(cells.size());
        // One slot more than there are arguments; make_unique value-initialises the array, so the
        // extra slot holds null.
        op.operands = std::make_unique<Value*[]>(cells.size() + 1);
        for (size_t i = 0; i < cells.size(); ++i)
            op.operands[i] = &cells[i];
        op.operand1 = cells.empty() ? nullptr : &cells[0];
        op.result = &result;
        op.object = &object;
        op.function = function;
        // Hands the handler the object pointer the function was defined with.
        op.handlerData = function->NativeObject();
    }
    // Runs the function's handler on op alone; the handler reads the arguments, object and result
    // through op's pointers.
    void run() { static_cast<TFuncObj*>(op.function)->Handler()(op); }
};

} // namespace

class tst_NativeBridge : public QObject
{
    Q_OBJECT

private slots:
    void calls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("type");
        // 3.5 becomes 4 for the int parameter, and 42 becomes the text "42".
        QTest::newRow("integer and text in, text out") << "J(3.5, 42)"
                                                       << "4|42"
                                                       << "String";
        // Halves go to the even neighbour: 2.5 gives 2 here, and 3.5 gives 4 in the next row.
        QTest::newRow("double 2.5 to integer") << "ECHO(5 / 2)"
                                               << "2"
                                               << "Integer";
        QTest::newRow("double 3.5 to integer") << "ECHO(7 / 2)"
                                               << "4"
                                               << "Integer";
        // (1 > 0) * 12.5 makes a currency value, and its half also rounds to the even 12.
        QTest::newRow("currency 12.5 to integer") << "ECHO((1 > 0) * 12.5)"
                                                  << "12"
                                                  << "Integer";
        // TRUE converts to -1 for an int parameter.
        QTest::newRow("Boolean to integer") << "ECHO(TRUE)"
                                            << "-1"
                                            << "Integer";
        QTest::newRow("numeric text to integer") << "ECHO(\"17\")"
                                                 << "17"
                                                 << "Integer";
        // A C++ true comes back as the Integer 1, not as a Boolean.
        QTest::newRow("Boolean result") << "YES()"
                                        << "1"
                                        << "Integer";
        QTest::newRow("word result") << "WORD()"
                                     << "65535"
                                     << "Integer";
        QTest::newRow("small integer result") << "SMALL()"
                                              << "-11"
                                              << "Integer";
        QTest::newRow("byte result low 8 bits") << "LOWBYTE(300)"
                                                << "44"
                                                << "Integer";
        QTest::newRow("doubles and integer in order") << "MIX(\"1\", 2, 3)"
                                                      << "123"
                                                      << "Double";
        QTest::newRow("extended") << "HALF(5)"
                                  << "2.5"
                                  << "Double";
        QTest::newRow("wide text") << "UPPER(\"ab\")"
                                   << "AB"
                                   << "OleStr";
        QTest::newRow("null text is empty") << "J(1, NULL)"
                                            << "1|"
                                            << "String";
        QTest::newRow("object first") << "PLUSOBJ(5)"
                                      << "12"
                                      << "Integer";
        QTest::newRow("empty variadic") << "HIGHEST()"
                                        << "-1"
                                        << "Integer";
        QTest::newRow("variadic") << "HIGHEST(1, \"a\", 3)"
                                  << "2"
                                  << "Integer";
        QTest::newRow("variadic with object") << "SUMALL(1, 2, 3)"
                                              << "13"
                                              << "Integer";
        // BUMP returns nothing, so the expression's result cell stays as it was, which shows as a
        // Byte 0.
        QTest::newRow("no result leaves the cell") << "BUMP(1)"
                                                   << "0"
                                                   << "Byte";
    }
    void calls()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QString, type);
        Bridge bridge;
        const Value v = bridge.evaluate(text);
        QCOMPARE(displayOf(v), value);
        QCOMPARE(typeOf(v), type);
    }

    void conversionErrors()
    {
        Bridge bridge;
        // Text that is not a number, a double beyond the int range and a missing argument each
        // fail with a different exception type.
        QVERIFY_THROWS_EXCEPTION(EVariantError, bridge.evaluate("ECHO(\"abc\")"));
        QVERIFY_THROWS_EXCEPTION(EMathError, bridge.evaluate("ECHO(1E10)"));
        QVERIFY_THROWS_EXCEPTION(EFuncParamsError, bridge.evaluate("ECHO()"));
    }

    void variantParameterByReference()
    {
        Bridge bridge;
        TVariable* x = bridge.variables.Add("x");
        *x->Cell() = Value::fromInt(5);
        // x is passed by reference, so BUMP raises it from 5 to 6.
        bridge.evaluate("BUMP(x)");
        QCOMPARE(displayOf(x->value()), QString("6"));
        // A literal is passed as a copy: the constant keeps its value on every run.
        bridge.object.SetText("BUMP(5); RESULT := 5");
        // Evaluated twice to show that the literal 5 still reads 5 after BUMP ran on it the first
        // time.
        QCOMPARE(displayOf(bridge.object.Evaluate()), QString("5"));
        QCOMPARE(displayOf(bridge.object.Evaluate()), QString("5"));
    }

    void throwingRoutineLeavesTheResult()
    {
        Bridge bridge;
        // "1" converts for the int parameter, so the routine itself runs and throws.
        DirectCall call(bridge.functions.FindFunction("THROWER"), {Value::fromText("x"), Value::fromText("1")});
        QVERIFY_THROWS_EXCEPTION(EMathError, call.run());
        QCOMPARE(call.result.intValue(), 77);
        // A failing conversion of a later argument leaves it as well.
        DirectCall bad(bridge.functions.FindFunction("THROWER"), {Value::fromText("x"), Value::fromText("zz")});
        // "zz" cannot become an int, so the call fails in conversion, with a different exception
        // type, before the routine runs.
        QVERIFY_THROWS_EXCEPTION(EVariantError, bad.run());
        QCOMPARE(bad.result.intValue(), 77);
    }

    void callForms()
    {
        // Registers the shapes of member and construct so that DefineNative below accepts them.
        native::RegisterSignature<5, 5>();
        native::RegisterSignature<6, 5>();
        int instance = 3;
        int classValue = 4;
        int object = 9;
        const uint32_t instanceHandle = ObjectHandles::instance().add(&instance, ObjectHandles::Kind::Object);
        const uint32_t classHandle = ObjectHandles::instance().add(&classValue, ObjectHandles::Kind::Class);

        TFuncObj f;
        // No object pointer: the instance comes from the operation's object cell, so the call
        // gives 3 * 5 = 15.
        f.DefineNative(reinterpret_cast<void*>(&member), nullptr, 5, {5}, 2);
        QCOMPARE(int(f.CallKind()), 4);
        DirectCall byInstance(&f, {Value::fromInt(5)});
        byInstance.object = ObjectHandles::toValue(instanceHandle);
        byInstance.run();
        QCOMPARE(byInstance.result.intValue(), 15);

        // construct gets the value 4 behind the class handle; the result 4102 shows that create
        // arrived as 1 and x as 2.
        f.DefineNative(reinterpret_cast<void*>(&construct), nullptr, 6, {5}, 1);
        QCOMPARE(int(f.CallKind()), 4);
        DirectCall creating(&f, {Value::fromInt(2)});
        creating.object = ObjectHandles::toValue(classHandle);
        creating.run();
        QCOMPARE(creating.result.intValue(), 4102);

        // Now with an object pointer as well, which the routine gets first and the instance
        // second, and the call kind changes.
        f.DefineNative(reinterpret_cast<void*>(&objectMember), &object, 5, {5}, 2);
        QCOMPARE(int(f.CallKind()), 5);
        DirectCall both(&f, {Value::fromInt(1)});
        both.object = ObjectHandles::toValue(instanceHandle);
        both.run();
        QCOMPARE(both.result.intValue(), 931);

        // A forged instance is refused before the routine runs.
        DirectCall forged(&f, {Value::fromInt(1)});
        // A number that was never added to ObjectHandles.
        forged.object = Value::fromInt(123456789);
        QVERIFY_THROWS_EXCEPTION(EMathParserError, forged.run());
        QCOMPARE(forged.result.intValue(), 77);
        // Removes both handles so the shared table keeps nothing that points at these stack ints
        // once the slot returns.
        ObjectHandles::instance().remove(instanceHandle);
        ObjectHandles::instance().remove(classHandle);
    }

    void definitionErrors()
    {
        TFuncObj f;
        f.SetName("F");
        try {
            // Five parameters are refused with a message that names the function, and the function
            // stays unassigned.
            f.DefineNative(reinterpret_cast<void*>(&echo), nullptr, 5, {7, 7, 7, 7, 7}, 0);
            QFAIL("no error");
        } catch (const EMathParserError& e) {
            QCOMPARE(e.text(), QString("Invalid parameter types in registered function: F"));
        }
        QVERIFY(!f.IsAssigned());
        // The code the variadic routines use alone as their parameter list is refused as a result
        // code.
        QVERIFY_THROWS_EXCEPTION(EMathParserError, f.DefineNative(reinterpret_cast<void*>(&echo), nullptr, 10, {5}, 0));
        QVERIFY(!f.IsAssigned());
        TFuncStringList table;
        // The same code after another parameter is refused as well, and the table gets no entry.
        QVERIFY_THROWS_EXCEPTION(EMathParserError, table.AddNativeFunction("G", reinterpret_cast<void*>(&echo),
                                                                           fct_Custom, "", 5, {5, 10}, nullptr));
        QVERIFY(!table.FindFunction("G"));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_NativeBridge)
#include "tst_NativeBridge.moc"
