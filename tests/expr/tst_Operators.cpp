/*
 * Checks the expression engine's operator layer with Qt data-driven tests. A small code language
 * (make) builds typed Values. These go either straight to arithmetic, compareValues, negate and
 * the conversion helpers, or as source text through EngineFixture::evaluate. Each row names both
 * the expected type name and display text, so it pins the type an operand mix promotes to as well
 * as the value. Error rows check the exact message and that the engine records a runtime error,
 * not a compile error, at a fixed row and column. The array tests cover element reads and stores,
 * including that a store does not reach other holders of the array.
 */
#include "EngineFixture.h"
#include "expr/parse/Operators.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace expr;

namespace {

// "i:5" Integer, "sm:" Smallint, "sh:" ShortInt, "by:" Byte, "w:" Word, "lw:" LongWord, "l:" Int64,
// "f:" Single, "d:" Double, "c:" Currency, "t:" Date, "b:1"/"b:0" Boolean, "s:" string, "o:" wide string,
// "e" Empty, "n" Null.
Value make(const QString& code)
{
    // section(':', 0, 0) takes the text before the first colon as the kind; "e" and "n" have no
    // colon, so the whole code is the kind and text is empty.
    const QString kind = code.section(':', 0, 0);
    // section(':', 1) keeps everything after the first colon, so a string code such as "s:a:b"
    // keeps its own later colons.
    const QString text = code.section(':', 1);
    if (kind == "e")
        return {};
    if (kind == "n")
        return Value::makeNull();
    if (kind == "i")
        return Value::fromInt(text.toInt());
    if (kind == "sm")
        return Value::fromSmallInt(int16_t(text.toInt()));
    if (kind == "sh")
        return Value::fromShortInt(int8_t(text.toInt()));
    if (kind == "by")
        return Value::fromByte(uint8_t(text.toUInt()));
    if (kind == "w")
        return Value::fromWord(uint16_t(text.toUInt()));
    if (kind == "lw")
        return Value::fromLongWord(text.toUInt());
    if (kind == "l")
        return Value::fromInt64(text.toLongLong());
    if (kind == "f")
        return Value::fromSingle(text.toFloat());
    if (kind == "d")
        return Value::fromDouble(text.toDouble());
    if (kind == "c")
        return Value::fromCurrencyScaled(qRound64(text.toDouble() * 10000));
    if (kind == "t")
        return Value::fromDate(text.toDouble());
    // Only the exact text "1" gives true; "b:0" or any other text gives false.
    if (kind == "b")
        return Value::fromBool(text == "1");
    if (kind == "s")
        return Value::fromText(text);
    if (kind == "o")
        return ValueFromWideString(text);
    // qFatal stops the run on an unknown kind, so a mistyped data row fails loudly instead of
    // yielding Empty.
    qFatal("bad value code");
}

ArithOp arithOp(const QString& op)
{
    // Any text other than "+", "-" or "*" maps to Div, which is how "/" is handled.
    return op == "+" ? ArithOp::Add : op == "-" ? ArithOp::Sub : op == "*" ? ArithOp::Mul : ArithOp::Div;
}

Value arrayOf(uint16_t elementType, std::vector<ArrayBound> bounds)
{
    return Value::makeArray(elementType, bounds);
}

} // namespace

// Data rows pair make() codes or expression text with the type name from typeOf and the text from
// displayOf, and each test checks both.
class tst_Operators : public QObject
{
    Q_OBJECT

private slots:
    // left and right are make() codes, op is one of + - * /, and type and value are the expected
    // typeOf and displayOf results; Empty and Null results display as empty text.
    void arithmeticClasses_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        // empty
        QTest::newRow("e+e") << "e"
                             << "+"
                             << "e"
                             << "Empty"
                             << "";
        QTest::newRow("e-e") << "e"
                             << "-"
                             << "e"
                             << "Empty"
                             << "";
        QTest::newRow("e*e") << "e"
                             << "*"
                             << "e"
                             << "Empty"
                             << "";
        // null
        QTest::newRow("n+i") << "n"
                             << "+"
                             << "i:5"
                             << "Null"
                             << "";
        // Null on the left, the right or both sides makes the result Null for each of the four
        // operators.
        QTest::newRow("i-n") << "i:5"
                             << "-"
                             << "n"
                             << "Null"
                             << "";
        QTest::newRow("n*n") << "n"
                             << "*"
                             << "n"
                             << "Null"
                             << "";
        QTest::newRow("n/i") << "n"
                             << "/"
                             << "i:5"
                             << "Null"
                             << "";
        // integer
        QTest::newRow("i+i") << "i:5"
                             << "+"
                             << "i:3"
                             << "Integer"
                             << "8";
        QTest::newRow("sm-by") << "sm:5"
                               << "-"
                               << "by:3"
                               << "Integer"
                               << "2";
        // Boolean true counts as -1 in integer arithmetic, so 5 * true is -5 and the result stays
        // Integer.
        QTest::newRow("i*b") << "i:5"
                             << "*"
                             << "b:1"
                             << "Integer"
                             << "-5";
        // / on two Integers still gives Double: 7 / 2 is 3.5, not 3.
        QTest::newRow("i/i") << "i:7"
                             << "/"
                             << "i:2"
                             << "Double"
                             << "3.5";
        // Empty acts as zero and the result takes Integer, not the other operand's ShortInt: Empty
        // + -3 is Integer -3.
        QTest::newRow("e+sh") << "e"
                              << "+"
                              << "sh:-3"
                              << "Integer"
                              << "-3";
        // Integer overflow widens instead of wrapping: 2147483647 + 1 leaves the 32-bit range and
        // comes back as Double 2147483648.
        QTest::newRow("i+i overflow") << "i:2147483647"
                                      << "+"
                                      << "i:1"
                                      << "Double"
                                      << "2147483648";
        // 65536 * 65536 = 4294967296 also widens to Double rather than wrapping to 0.
        QTest::newRow("i*i overflow") << "i:65536"
                                      << "*"
                                      << "i:65536"
                                      << "Double"
                                      << "4294967296";
        // real
        QTest::newRow("d+i") << "d:1.5"
                             << "+"
                             << "i:1"
                             << "Double"
                             << "2.5";
        // Single mixed with Double gives Double, and the f+f row shows two Singles add to Double
        // too.
        QTest::newRow("f-d") << "f:1.5"
                             << "-"
                             << "d:0.5"
                             << "Double"
                             << "1";
        // A numeric string under * converts to a number: 2 * "1.5" is Double 3.
        QTest::newRow("i*s") << "i:2"
                             << "*"
                             << "s:1.5"
                             << "Double"
                             << "3";
        QTest::newRow("d/d") << "d:1"
                             << "/"
                             << "d:4"
                             << "Double"
                             << "0.25";
        QTest::newRow("f+f") << "f:1.5"
                             << "+"
                             << "f:1.5"
                             << "Double"
                             << "3";
        // currency
        QTest::newRow("c+i") << "c:2"
                             << "+"
                             << "i:1"
                             << "Currency"
                             << "3";
        // Currency wins over Double and Integer: Currency 2 - 0.5 stays Currency 1.5.
        QTest::newRow("c-d") << "c:2"
                             << "-"
                             << "d:0.5"
                             << "Currency"
                             << "1.5";
        QTest::newRow("c*c") << "c:2"
                             << "*"
                             << "c:3"
                             << "Currency"
                             << "6";
        QTest::newRow("i*c") << "i:3"
                             << "*"
                             << "c:2.5"
                             << "Currency"
                             << "7.5";
        // Currency division keeps four decimal places: 1 / 3 displays 0.3333 and 2 / 3 rounds up
        // to 0.6667.
        QTest::newRow("c/i") << "c:1"
                             << "/"
                             << "i:3"
                             << "Currency"
                             << "0.3333";
        QTest::newRow("c/c") << "c:2"
                             << "/"
                             << "c:3"
                             << "Currency"
                             << "0.6667";
        // With Currency only on the right, / gives Double instead: 1 / Currency 4 is Double 0.25.
        QTest::newRow("i/c") << "i:1"
                             << "/"
                             << "c:4"
                             << "Double"
                             << "0.25";
        // String + Currency converts the string and keeps Currency: "1.25" + 1 is 2.25.
        QTest::newRow("s+c") << "s:1.25"
                             << "+"
                             << "c:1"
                             << "Currency"
                             << "2.25";
        // string
        QTest::newRow("s+s") << "s:3"
                             << "+"
                             << "s:4"
                             << "String"
                             << "34";
        // Only + joins two strings ("3" + "4" is "34"); -, * and / convert both sides to Double,
        // so "3" - "4" is -1.
        QTest::newRow("s-s") << "s:3"
                             << "-"
                             << "s:4"
                             << "Double"
                             << "-1";
        QTest::newRow("s*s") << "s:3"
                             << "*"
                             << "s:4"
                             << "Double"
                             << "12";
        QTest::newRow("s/s") << "s:3"
                             << "/"
                             << "s:4"
                             << "Double"
                             << "0.75";
        // Two wide strings join to OleStr, not String.
        QTest::newRow("o+o") << "o:x"
                             << "+"
                             << "o:y"
                             << "OleStr"
                             << "xy";
        // Empty + string joins as an empty string, giving "ab" of type String.
        QTest::newRow("e+s") << "e"
                             << "+"
                             << "s:ab"
                             << "String"
                             << "ab";
        // String + number is numeric, not a join: "3" + 4 is Double 7, not "34".
        QTest::newRow("s+i") << "s:3"
                             << "+"
                             << "i:4"
                             << "Double"
                             << "7";
        // boolean
        QTest::newRow("b+b") << "b:1"
                             << "+"
                             << "b:1"
                             << "Double"
                             << "-2";
        // Booleans in arithmetic give Double with true as -1: true + true is -2 and true - false
        // is -1.
        QTest::newRow("b-b") << "b:1"
                             << "-"
                             << "b:0"
                             << "Double"
                             << "-1";
        QTest::newRow("b*b") << "b:1"
                             << "*"
                             << "b:1"
                             << "Double"
                             << "1";
        QTest::newRow("b/b") << "b:1"
                             << "/"
                             << "b:1"
                             << "Double"
                             << "1";
        // date
        QTest::newRow("t+i") << "t:45000"
                             << "+"
                             << "i:1"
                             << "Date"
                             << "2023/3/16";
        // A Date plus or minus an Integer stays Date and moves by whole days here: 45000 + 1 and
        // 45000 - 1 display the day after and the day before.
        QTest::newRow("t-i") << "t:45000"
                             << "-"
                             << "i:1"
                             << "Date"
                             << "2023/3/14";
        // Date - Date gives a plain Double difference, 45000 - 44990 = 10; * and / on a Date also
        // drop to Double.
        QTest::newRow("t-t") << "t:45000"
                             << "-"
                             << "t:44990"
                             << "Double"
                             << "10";
        QTest::newRow("t*i") << "t:2"
                             << "*"
                             << "i:2"
                             << "Double"
                             << "4";
        QTest::newRow("t/i") << "t:3"
                             << "/"
                             << "i:2"
                             << "Double"
                             << "1.5";
        // int64
        QTest::newRow("l+i") << "l:5"
                             << "+"
                             << "i:1"
                             << "Int64"
                             << "6";
        // Word and LongWord operands promote to Int64 even when the value fits, so Word 5 - 6 is
        // Int64 -1 instead of wrapping as unsigned.
        QTest::newRow("w-i") << "w:5"
                             << "-"
                             << "i:6"
                             << "Int64"
                             << "-1";
        QTest::newRow("lw*b") << "lw:5"
                              << "*"
                              << "b:1"
                              << "Int64"
                              << "-5";
        // Int64 / Integer still gives Double, and Int64 + Double gives Double.
        QTest::newRow("l/i") << "l:5"
                             << "/"
                             << "i:2"
                             << "Double"
                             << "2.5";
        QTest::newRow("l+d") << "l:5"
                             << "+"
                             << "d:0.5"
                             << "Double"
                             << "5.5";
    }
    // Calls arithmetic() directly, without the parser; checking type and display separately means
    // a right number in the wrong type still fails.
    void arithmeticClasses()
    {
        QFETCH(QString, left);
        QFETCH(QString, op);
        QFETCH(QString, right);
        QFETCH(QString, type);
        QFETCH(QString, value);
        const Value v = arithmetic(arithOp(op), make(left), make(right));
        QCOMPARE(typeOf(v), type);
        QCOMPARE(displayOf(v), value);
    }

    // order is the result compareValues must return: -1 when left is below right, 0 when equal, 1
    // when above.
    void comparisons_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("order");
        QTest::newRow("i<i") << "i:1"
                             << "i:2" << -1;
        // Mixed types compare by value after conversion: Integer 5 equals String "5", true equals
        // Integer -1, and "TRUE" equals true.
        QTest::newRow("i=s") << "i:5"
                             << "s:5" << 0;
        QTest::newRow("b=i") << "b:1"
                             << "i:-1" << 0;
        QTest::newRow("false<true") << "b:0"
                                    << "b:1" << -1;
        QTest::newRow("s=b") << "s:TRUE"
                             << "b:1" << 0;
        QTest::newRow("c>d") << "c:1.5"
                             << "d:1.25" << 1;
        // Empty equals both the empty string and Integer 0.
        QTest::newRow("e=s empty") << "e"
                                   << "s:" << 0;
        QTest::newRow("e=i") << "e"
                             << "i:0" << 0;
        QTest::newRow("e=e") << "e"
                             << "e" << 0;
        QTest::newRow("s<s") << "s:a"
                             << "s:b" << -1;
        // String order is case-sensitive: "B" sorts before "a", and a prefix sorts before the
        // longer string.
        QTest::newRow("case-sensitive") << "s:B"
                                        << "s:a" << -1;
        QTest::newRow("prefix") << "s:ab"
                                << "s:abc" << -1;
        // Null equals Null and sorts below the other value tried here, even -5, from either side.
        QTest::newRow("n=n") << "n"
                             << "n" << 0;
        QTest::newRow("n<i") << "n"
                             << "i:-5" << -1;
        QTest::newRow("i>n") << "i:-5"
                             << "n" << 1;
        // An Int64 below the 32-bit range still compares below Integer 0.
        QTest::newRow("l<i") << "l:-3000000000"
                             << "i:0" << -1;
        QTest::newRow("t<t") << "t:1"
                             << "t:2" << -1;
    }
    void comparisons()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, order);
        QCOMPARE(compareValues(make(left), make(right)), order);
    }

    // Negation can widen: Byte goes to Smallint, Word and LongWord to Integer, a LongWord above
    // the Integer range to Int64, and Boolean and Empty to Smallint.
    void negation_data()
    {
        QTest::addColumn<QString>("operand");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::newRow("Byte") << "by:5"
                              << "Smallint"
                              << "-5";
        QTest::newRow("Word") << "w:5"
                              << "Integer"
                              << "-5";
        QTest::newRow("LongWord") << "lw:5"
                                  << "Integer"
                                  << "-5";
        QTest::newRow("big LongWord") << "lw:3000000000"
                                      << "Int64"
                                      << "-3000000000";
        QTest::newRow("Boolean") << "b:1"
                                 << "Smallint"
                                 << "-1";
        // A numeric String negates to Double, and Null stays Null.
        QTest::newRow("String") << "s:2"
                                << "Double"
                                << "-2";
        QTest::newRow("Empty") << "e"
                               << "Smallint"
                               << "0";
        QTest::newRow("Null") << "n"
                              << "Null"
                              << "";
        // ShortInt, Single, Currency, Date and Int64 keep their own type when negated.
        QTest::newRow("ShortInt") << "sh:5"
                                  << "ShortInt"
                                  << "-5";
        QTest::newRow("Single") << "f:1.5"
                                << "Single"
                                << "-1.5";
        QTest::newRow("Currency") << "c:1.5"
                                  << "Currency"
                                  << "-1.5";
        // Date 1 negated is -1, which displays as 1899/12/29.
        QTest::newRow("Date") << "t:1"
                              << "Date"
                              << "1899/12/29";
        QTest::newRow("Int64") << "l:5"
                               << "Int64"
                               << "-5";
    }
    void negation()
    {
        QFETCH(QString, operand);
        QFETCH(QString, type);
        QFETCH(QString, value);
        const Value v = negate(make(operand));
        QCOMPARE(typeOf(v), type);
        QCOMPARE(displayOf(v), value);
    }

    // No integer result wraps: the exact value comes in a wider type.
    void noIntegerWraps_data()
    {
        // text is a whole expression for EngineFixture, so these rows also reach DIV, MOD and ^,
        // which arithmetic() is not given.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::newRow("DIV beyond 32 bits") << "3000000000 DIV 1"
                                            << "Int64"
                                            << "3000000000";
        // MOD takes the sign of the left operand: -3000000000 MOD 4000000000 is -3000000000.
        QTest::newRow("MOD beyond 32 bits") << "-3000000000 MOD 4000000000"
                                            << "Int64"
                                            << "-3000000000";
        // -2147483646 - 2 reaches the Integer minimum without overflow; negating it gives
        // 2147483648, which needs Int64.
        QTest::newRow("negate Integer minimum") << "-(-2147483646 - 2)"
                                                << "Int64"
                                                << "2147483648";
        // 4611686018427387904 * 2 leaves the Int64 range, so the product becomes Double, displayed
        // with 15 significant digits.
        QTest::newRow("Int64 product") << "(4611686018427387904 DIV 1) * 2"
                                       << "Double"
                                       << "9.22337203685478E18";
        QTest::newRow("Int64 sum") << "(9223372036854775000 DIV 1) + 100000"
                                   << "Double"
                                   << "9.22337203685487E18";
        // The Int64 minimum DIV -1 has no Int64 result and becomes Double, while the same MOD -1
        // is 0 and fits Integer.
        QTest::newRow("DIV of the minimum by -1") << "-9223372036854775808 DIV -1"
                                                  << "Double"
                                                  << "9.22337203685478E18";
        QTest::newRow("MOD of the minimum by -1") << "-9223372036854775808 MOD -1"
                                                  << "Integer"
                                                  << "0";
        // 3 ^ 3 = 27 stays Integer, while 2000 ^ 3 = 8000000000 leaves the Integer range and comes
        // out Double.
        QTest::newRow("cube stays Integer") << "3 ^ 3"
                                            << "Integer"
                                            << "27";
        QTest::newRow("cube overflows to Double") << "2000 ^ 3"
                                                  << "Double"
                                                  << "8000000000";
    }
    void noIntegerWraps()
    {
        QFETCH(QString, text);
        QFETCH(QString, type);
        QFETCH(QString, value);
        // A new EngineFixture for each row, so no engine state carries from one row to the next.
        EngineFixture engine;
        const Value v = engine.evaluate(text);
        QCOMPARE(typeOf(v), type);
        QCOMPARE(displayOf(v), value);
    }

    // The most negative Smallint and ShortInt have no positive value in their own type: -(-32768)
    // becomes Integer 32768 and -(-128) reads back as Smallint 128; negating INT64_MIN, as Int64
    // or as scaled Currency, falls back to Double.
    void negateSmallestValues()
    {
        QCOMPARE(typeOf(negate(Value::fromSmallInt(-32768))), QString("Integer"));
        QCOMPARE(negate(Value::fromSmallInt(-32768)).intValue(), 32768);
        QCOMPARE(negate(Value::fromShortInt(-128)).smallIntValue(), int16_t(128));
        QCOMPARE(typeOf(negate(Value::fromInt64(INT64_MIN))), QString("Double"));
        QCOMPARE(typeOf(negate(Value::fromCurrencyScaled(INT64_MIN))), QString("Double"));
    }

    void operatorsThroughEngine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::newRow("7 / 2") << "7 / 2"
                               << "Double"
                               << "3.5";
        QTest::newRow("7 DIV 2") << "7 DIV 2"
                                 << "Integer"
                                 << "3";
        QTest::newRow("overflow") << "2147483646 + 2"
                                  << "Double"
                                  << "2147483648";
        QTest::newRow("3 * 4") << "3 * 4"
                               << "Integer"
                               << "12";
        // DIV truncates toward zero, so -7 DIV 2 is -3, and MOD matches it with -7 MOD 2 = -1.
        QTest::newRow("-7 DIV 2") << "-7 DIV 2"
                                  << "Integer"
                                  << "-3";
        QTest::newRow("-7 MOD 2") << "-7 MOD 2"
                                  << "Integer"
                                  << "-1";
        // Through the engine a true comparison evaluates to Currency 1, so (2 > 1) + (3 > 1) sums
        // to Currency 2 and 1 / (2 > 1) is Double 1.
        QTest::newRow("2 > 1") << "2 > 1"
                               << "Currency"
                               << "1";
        QTest::newRow("sum of truths") << "(2 > 1) + (3 > 1)"
                                       << "Currency"
                                       << "2";
        QTest::newRow("1 / truth") << "1 / (2 > 1)"
                                   << "Double"
                                   << "1";
        // AND and OR are bitwise on integers: 1 AND 2 is 0; real operands are first rounded half
        // to even, 2.5 to 2 and 3.5 to 4, as in toInt32.
        QTest::newRow("1 AND 2") << "1 AND 2"
                                 << "Integer"
                                 << "0";
        QTest::newRow("2.5 AND 3") << "2.5 AND 3"
                                   << "Integer"
                                   << "2";
        QTest::newRow("3.5 OR 0") << "3.5 OR 0"
                                  << "Integer"
                                  << "4";
        // The string rows repeat the arithmeticClasses cases through the parser: + joins two
        // strings but adds when one side is a number.
        QTest::newRow("strings +") << "\"3\" + \"4\""
                                   << "String"
                                   << "34";
        QTest::newRow("strings -") << "\"3\" - \"4\""
                                   << "Double"
                                   << "-1";
        QTest::newRow("string + number") << "\"3\" + 4"
                                         << "Double"
                                         << "7";
        QTest::newRow("a < b") << "\"a\" < \"b\""
                               << "Currency"
                               << "1";
        // "B" < "a" is true, the engine-level form of the case-sensitive comparison row.
        QTest::newRow("B < a") << "\"B\" < \"a\""
                               << "Currency"
                               << "1";
        // These ^ rows with Integer operands give Double, including 2 ^ 0 = 1 and 2 ^ -2 = 0.25.
        QTest::newRow("2 ^ 2") << "2 ^ 2"
                               << "Double"
                               << "4";
        QTest::newRow("2 ^ 10") << "2 ^ 10"
                                << "Double"
                                << "1024";
        QTest::newRow("2 ^ 4") << "2 ^ 4"
                               << "Double"
                               << "16";
        QTest::newRow("2 ^ 0") << "2 ^ 0"
                               << "Double"
                               << "1";
        QTest::newRow("2 ^ -2") << "2 ^ -2"
                                << "Double"
                                << "0.25";
        QTest::newRow("0 ^ 0.5") << "0 ^ 0.5"
                                 << "Double"
                                 << "0";
        // x ^ (1 + 2) gives Double 0, so the fixture's x acts as zero here.
        QTest::newRow("x ^ y") << "x ^ (1 + 2)"
                               << "Double"
                               << "0";
        // Only the low five bits of the shift count are used: 33 shifts by 1, giving 2, and 1 SHL
        // 31 sets the sign bit and reads as the Integer minimum.
        QTest::newRow("1 SHL 33") << "1 SHL 33"
                                  << "Integer"
                                  << "2";
        QTest::newRow("SHL to sign") << "1 SHL 31"
                                     << "Integer"
                                     << "-2147483648";
    }
    void operatorsThroughEngine()
    {
        QFETCH(QString, text);
        QFETCH(QString, type);
        QFETCH(QString, value);
        EngineFixture engine;
        const Value v = engine.evaluate(text);
        QCOMPARE(typeOf(v), type);
        QCOMPARE(displayOf(v), value);
    }

    void powersInSinglePrecision()
    {
        EngineFixture engine;
        // QCOMPARE on doubles uses Qt's fuzzy comparison, so these pin 2 ^ 0.1 and 2 ^ 0.5 closely
        // but not bit for bit.
        QCOMPARE(engine.evaluate("2 ^ 0.1").doubleValue(), 1.0717734636432956);
        QCOMPARE(engine.evaluate("2 ^ 0.5").doubleValue(), 1.4142135623730951);
    }

    // Each row must throw with exactly this text; runErrors first stores arr, an array with bounds
    // {1, 3}, so the array rows have something to index.
    void runErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Integer DIV and MOD by zero report "Division by zero"; DIV by 0.5 counts too, since 0.5
        // rounds half to even to 0 before dividing.
        QTest::newRow("MOD by zero") << "5 MOD 0"
                                     << "Division by zero";
        QTest::newRow("DIV by 0.5") << "5 DIV 0.5"
                                    << "Division by zero";
        // Real division by zero, 0 ^ -1 and Empty / Empty give the floating-point division
        // message.
        QTest::newRow("1/0") << "1/0"
                             << "Floating point division by zero";
        QTest::newRow("0 ^ -1") << "0 ^ -1"
                                << "Floating point division by zero";
        QTest::newRow("empty / empty") << "UNASSIGNED / UNASSIGNED"
                                       << "Floating point division by zero";
        // 0/0 and a fractional power of a negative number are invalid operations instead.
        QTest::newRow("0/0") << "0/0"
                             << "Invalid floating point operation";
        QTest::newRow("(-8)^0.5") << "(-8) ^ 0.5"
                                  << "Invalid floating point operation";
        // 1E30 lies outside Int64, so DIV cannot convert it and fails as an invalid operation.
        QTest::newRow("DIV beyond 64 bits") << "1E30 DIV 1"
                                            << "Invalid floating point operation";
        QTest::newRow("overflow") << "1E300 * 1E300"
                                  << "Floating point overflow";
        // 3000000000 is beyond the 32-bit range that AND converts to, so it raises a range check
        // error.
        QTest::newRow("range") << "3000000000 AND 1"
                               << "Range check error";
        // A non-numeric string with a number fails conversion to Double, and Null under AND fails
        // conversion to Integer; both messages name the types.
        QTest::newRow("string") << "\"ab\" + 4"
                                << "Could not convert variant of type (String) into type (Double)";
        QTest::newRow("Null AND") << "NULL AND 1"
                                  << "Could not convert variant of type (Null) into type (Integer)";
        // arr + 1 rejects an array operand, x[1] indexes a non-array, arr[1, 1] gives two indices
        // to a one-dimensional array, and arr[0] and arr[4] fall outside its bounds.
        QTest::newRow("array operand") << "arr + 1"
                                       << "Invalid variant operation";
        QTest::newRow("not an array") << "x[1]"
                                      << "Returned result is not a variant array: x";
        QTest::newRow("dimensions") << "arr[1, 1]"
                                    << "Returned variant array has dimensions that do not match required: arr";
        QTest::newRow("below bounds") << "arr[0]"
                                      << "Index in variant array is out of bounds: arr";
        QTest::newRow("above bounds") << "arr[4]"
                                      << "Index in variant array is out of bounds: arr";
    }
    void runErrors()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        EngineFixture engine;
        *engine.variables.Add("arr")->Cell() = arrayOf(varVariant, {{1, 3}});
        // evaluate must throw; reaching QFAIL means the expression ran to a result.
        try {
            engine.evaluate(text);
            QFAIL("no error");
        } catch (const Exception& e) {
            QCOMPARE(e.text(), message);
        }
        // After the throw the engine reports a runtime error and no compile error; every row
        // expects row 2, column 1, whatever the expression.
        QVERIFY(!engine.object.CompileError());
        QVERIFY(engine.object.RuntimeError());
        QCOMPARE(engine.object.ErrorRow(), 2);
        QCOMPARE(engine.object.ErrorColumn(), 1);
    }

    void arrayMessagesAreSyntaxErrors()
    {
        EngineFixture engine;
        // x[1] throws ESyntaxError, which runErrors also catches through its Exception handler.
        QVERIFY_THROWS_EXCEPTION(ESyntaxError, engine.evaluate("x[1]"));
    }

    void elementRead()
    {
        EngineFixture engine;
        // With bounds {0, 2} and {1, 3}, grid holds six items; grid[1, 3] is item (1 - 0) + (3 -
        // 1) * 2 = 5, the one set to 42.
        Value grid = arrayOf(varInteger, {{0, 2}, {1, 3}});
        // First index varies fastest: [i, j] is item (i - 0) + (j - 1) * 2.
        grid.detachArray()->items[5] = Value::fromInt(42);
        *engine.variables.Add("grid")->Cell() = grid;
        const Value v = engine.evaluate("grid[1, 3]");
        QCOMPARE(typeOf(v), QString("Integer"));
        QCOMPARE(v.intValue(), 42);
        // A string index is converted: grid[0, "1"] reads item 0, which was never set and reads as
        // Integer 0.
        QCOMPARE(engine.evaluate("grid[0, \"1\"]").intValue(), 0);
    }

    void elementStore()
    {
        // Calls operation handler 36 directly on a hand-built TParserOperation whose operands are
        // the array, the index and the value to store, in that order.
        Value array = arrayOf(varSmallint, {{1, 3}});
        Value shared = array; // another holder must not see the store
        Value index = Value::fromInt(2);
        Value stored = Value::fromDouble(7.5);
        Value result;
        TParserOperation op;
        op.operandCount = 3;
        op.operands = std::make_unique<Value*[]>(3);
        op.setOperand(0, &array);
        op.setOperand(1, &index);
        op.setOperand(2, &stored);
        op.result = &result;
        op.name.assign(1, 'a');
        // Index 2 in an array starting at 1 lands on items[1]; Double 7.5 is converted to the
        // Smallint element type with round half to even, giving 8, and shared still reads 0.
        OperationHandlerFor(36)(op);
        QCOMPARE(typeOf(array.arrayData()->items[1]), QString("Smallint"));
        QCOMPARE(array.arrayData()->items[1].smallIntValue(), int16_t(8)); // 7.5 rounds to even
        QCOMPARE(shared.arrayData()->items[1].smallIntValue(), int16_t(0));
        // A failing store writes nothing.
        index = Value::fromInt(9);
        // Index 9 lies outside the three elements, so the handler throws ESyntaxError.
        QVERIFY_THROWS_EXCEPTION(ESyntaxError, OperationHandlerFor(36)(op));
        // Wide-string arrays get the value's string form.
        Value texts = arrayOf(varOleStr, {{0, 1}});
        index = Value::fromInt(0);
        // Only operand 0 is replaced; the index and value slots still point at index and stored,
        // so 7.5 is stored again.
        op.setOperand(0, &texts);
        OperationHandlerFor(36)(op);
        QCOMPARE(typeOf(texts.arrayData()->items[0]), QString("OleStr"));
        QCOMPARE(displayOf(texts.arrayData()->items[0]), QString("7.5"));
    }

    void conversions()
    {
        // toInt32 rounds half to even for Double and scaled Currency (2.5 to 2, 3.5 to 4), trims
        // blanks around numeric text, maps Empty to 0 and throws EMathError past the 32-bit range.
        QCOMPARE(toInt32(Value::fromDouble(2.5)), 2);
        QCOMPARE(toInt32(Value::fromDouble(3.5)), 4);
        QCOMPARE(toInt32(Value::fromCurrencyScaled(25000)), 2);
        QCOMPARE(toInt32(Value::fromCurrencyScaled(35000)), 4);
        QCOMPARE(toInt32(Value::fromText(" 12 ")), 12);
        QCOMPARE(toInt32(Value()), 0);
        QVERIFY_THROWS_EXCEPTION(EMathError, toInt32(Value::fromDouble(3e9)));
        // toReal rejects Null with EVariantError and maps true to -1.0.
        QVERIFY_THROWS_EXCEPTION(EVariantError, toReal(Value::makeNull()));
        QCOMPARE(toReal(Value::fromBool(true)), -1.0);
        // toBoolean reads "true" as true and "0" and Empty as false, but throws EVariantError for
        // text that is neither.
        QVERIFY(toBoolean(Value::fromText("true")));
        QVERIFY(!toBoolean(Value::fromText("0")));
        QVERIFY(!toBoolean(Value()));
        QVERIFY_THROWS_EXCEPTION(EVariantError, toBoolean(Value::fromText("maybe")));
        // truncToInt64 cuts toward zero, -7.9 to -7, and throws EMathError once the value leaves
        // Int64, as 1e19 does.
        QCOMPARE(truncToInt64(-7.9), int64_t(-7));
        QVERIFY_THROWS_EXCEPTION(EMathError, truncToInt64(1e19));
    }

    void numberTexts_data()
    {
        // formatDouble writes up to 15 significant digits and drops trailing zeros, switching to E
        // notation below 0.0001 and from 1E15 upward: 123456789012345 stays plain, 1e15 becomes
        // 1E15.
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("integral") << 1024.0 << "1024";
        QTest::newRow("fraction") << 0.1 << "0.1";
        QTest::newRow("small") << 0.0001 << "0.0001";
        QTest::newRow("smaller") << 0.00001 << "1E-5";
        QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("large") << 1e15 << "1E15";
        QTest::newRow("negative") << -2.5 << "-2.5";
        QTest::newRow("rounded") << 2.0 / 3 << "0.666666666666667";
    }
    void numberTexts()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(formatDouble(number)), text);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_Operators)
#include "tst_Operators.moc"
