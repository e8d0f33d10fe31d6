/*
 * Tests the built-in function set through a compiled evaluation object. Data-driven slots run each
 * text in a fresh Library and compare either the displayed value with its type name, or the engine
 * message of the exception it throws. Other slots check that writes made through arguments reach
 * only variables, exception handles, row counts and signatures, and switching function groups off
 * and on. They also cover removals deferred between BeginLoading and EndLoading (recorded by
 * RecordingSet), duplicate registration failures, and recompilation once a group that a compiled
 * text uses is removed.
 */
#include "EngineFixture.h"
#include "expr/classes/ExFuncs.h"
#include "expr/value/ObjectHandles.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace expr;

namespace {

// Records the groups the set adds or removes.
class RecordingSet : public TEPRegFuncs
{
public:
    // Group numbers passed to applyGroup with on false, in call order.
    QList<int> removed;

protected:
    // Records the group before passing it to the base, so the list shows each removal request in
    // call order; calls that switch a group on are not recorded.
    void applyGroup(int group, bool on) override
    {
        if (!on)
            removed << group;
        TEPRegFuncs::applyGroup(group, on);
    }
};

} // namespace

class tst_BuiltinFunctions : public QObject
{
    Q_OBJECT

private slots:
    // The expected type name varies from function to function, and for SIGN it varies with the
    // value, so each row pins both the display text and the type.
    void rows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("type");
        QTest::newRow("SQR") << "SQR(3)"
                             << "9"
                             << "Double";
        QTest::newRow("SQRT") << "SQRT(16)"
                              << "4"
                              << "Double";
        QTest::newRow("ABS") << "ABS(-2)"
                             << "2"
                             << "Double";
        QTest::newRow("TRUNC negative") << "TRUNC(-2.7)"
                                        << "-2"
                                        << "Double";
        QTest::newRow("INT") << "INT(2.7)"
                             << "2"
                             << "Double";
        QTest::newRow("FRAC keeps the sign") << "FRAC(-2.75)"
                                             << "-0.75"
                                             << "Double";
        // ROUND takes halves away from zero: 2.5 gives 3, -2.5 gives -3 and 0.5 gives 1, while 2.4
        // gives 2.
        QTest::newRow("ROUND 2.5") << "ROUND(2.5)"
                                   << "3"
                                   << "Double";
        QTest::newRow("ROUND -2.5") << "ROUND(-2.5)"
                                    << "-3"
                                    << "Double";
        QTest::newRow("ROUND 0.5") << "ROUND(0.5)"
                                   << "1"
                                   << "Double";
        QTest::newRow("ROUND 2.4") << "ROUND(2.4)"
                                   << "2"
                                   << "Double";
        QTest::newRow("CEIL") << "CEIL(2.1)"
                              << "3"
                              << "Integer";
        QTest::newRow("FLOOR") << "FLOOR(-2.1)"
                               << "-3"
                               << "Integer";
        // SIGN's result type follows the value: -1 comes back as ShortInt, while 0 and 1 come back
        // as Currency.
        QTest::newRow("SIGN negative") << "SIGN(-5)"
                                       << "-1"
                                       << "ShortInt";
        QTest::newRow("SIGN zero") << "SIGN(0)"
                                   << "0"
                                   << "Currency";
        QTest::newRow("SIGN positive") << "SIGN(7)"
                                       << "1"
                                       << "Currency";
        QTest::newRow("ZERO 0") << "ZERO(0)"
                                << "0"
                                << "Currency";
        QTest::newRow("ZERO small") << "ZERO(0.001)"
                                    << "1"
                                    << "Currency";
        QTest::newRow("DEC") << "DEC(5)"
                             << "4"
                             << "Integer";
        QTest::newRow("RADIUS") << "RADIUS(3, 4)"
                                << "5"
                                << "Double";
        // The angle is measured past pi instead of as a negative angle: (-1, -1) gives 5*pi/4 =
        // 3.92699. At the origin the result is -pi/2, and on the positive y axis it is pi/2.
        QTest::newRow("ARG third quadrant") << "ARG(-1, -1)"
                                            << "3.92699081698724"
                                            << "Double";
        QTest::newRow("ARG origin") << "ARG(0, 0)"
                                    << "-1.5707963267949"
                                    << "Double";
        QTest::newRow("ARG on the axis") << "ARG(0, 2)"
                                         << "1.5707963267949"
                                         << "Double";
        QTest::newRow("AVG") << "AVG(1, 2)"
                             << "1.5"
                             << "Double";
        // With no arguments AVG, SUM and PROD all give 0 of type Byte; PROD() is 0, not 1.
        QTest::newRow("AVG none") << "AVG()"
                                  << "0"
                                  << "Byte";
        QTest::newRow("SUM") << "SUM(1, 2)"
                             << "3"
                             << "Integer";
        QTest::newRow("SUM none") << "SUM()"
                                  << "0"
                                  << "Byte";
        QTest::newRow("PROD none") << "PROD()"
                                   << "0"
                                   << "Byte";
        QTest::newRow("PROD") << "PROD(2, 3)"
                              << "6"
                              << "Integer";
        // Among equal maxima MAX keeps the first, so the Integer 7 wins over the later 7.0.
        QTest::newRow("MAX first of equals") << "MAX(3, 7, 7.0)"
                                             << "7"
                                             << "Integer";
        QTest::newRow("MIN of strings") << "MIN(\"b\", \"a\", \"c\")"
                                        << "a"
                                        << "String";
        QTest::newRow("POWER") << "POWER(2, 0.1)"
                               << "1.0717734636433"
                               << "Double";
        // 2 to the power 3.9 would be about 14.9, but IPOWER gives 8, so the exponent is cut to 3
        // before raising.
        QTest::newRow("IPOWER") << "IPOWER(2, 3.9)"
                                << "8"
                                << "Double";
        QTest::newRow("IIF false") << "IIF(0, 1, 2)"
                                   << "2"
                                   << "Integer";
        QTest::newRow("IIF true") << "IIF(3 > 2, 10, 20)"
                                  << "10"
                                  << "Integer";
        // SETOF sets one bit per argument: bits 0 and 3 give 1 + 8 = 9. Argument 32 gives 1, the
        // same bit as 0.
        QTest::newRow("SETOF") << "SETOF(0, 3)"
                               << "9"
                               << "Integer";
        QTest::newRow("SETOF 32") << "SETOF(32)"
                                  << "1"
                                  << "Integer";
        // Outside an EXCEPT block there is no current exception, so ExceptObject gives 0.
        QTest::newRow("ExceptObject outside") << "ExceptObject()"
                                              << "0"
                                              << "Integer";
        QTest::newRow("EXP") << "EXP(0)"
                             << "1"
                             << "Double";
        QTest::newRow("LN") << "LN(1)"
                            << "0"
                            << "Double";
        QTest::newRow("LG") << "LG(1000)"
                            << "3"
                            << "Double";
        // LOG(8) giving 3 shows LOG works in base 2, while LG(1000) giving 3 shows LG works in
        // base 10.
        QTest::newRow("LOG") << "LOG(8)"
                             << "3"
                             << "Double";
        QTest::newRow("SIN") << "SIN(0)"
                             << "0"
                             << "Double";
        QTest::newRow("COS") << "COS(0)"
                             << "1"
                             << "Double";
        QTest::newRow("TAN") << "TAN(0)"
                             << "0"
                             << "Double";
        // cos(1) / sin(1) = 0.5403 / 0.8415 = 0.642092615934331.
        QTest::newRow("COTAN") << "COTAN(1)"
                               << "0.642092615934331"
                               << "Double";
        QTest::newRow("ASIN") << "ASIN(1)"
                              << "1.5707963267949"
                              << "Double";
        QTest::newRow("ACOS") << "ACOS(1)"
                              << "0"
                              << "Double";
        QTest::newRow("ATAN") << "ATAN(1)"
                              << "0.785398163397448"
                              << "Double";
        QTest::newRow("SINH") << "SINH(0)"
                              << "0"
                              << "Double";
        QTest::newRow("COSH") << "COSH(0)"
                              << "1"
                              << "Double";
        QTest::newRow("TANH") << "TANH(0)"
                              << "0"
                              << "Double";
        // Function names are found in any case: sqrt(4) + Max(1, 2) is 2 + 2 = 4, and the sum
        // takes SQRT's Double type.
        QTest::newRow("names in any case") << "sqrt(4) + Max(1, 2)"
                                           << "4"
                                           << "Double";
    }
    // A fresh Library per row keeps automatic variables made by one row from reaching the next.
    void rows()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QString, type);
        Library lib;
        const Value v = lib.evaluate(text);
        QCOMPARE(displayOf(v), value);
        QCOMPARE(typeOf(v), type);
    }

    // Failing math calls report floating point class messages: domain errors give "Invalid
    // floating point operation", poles give division by zero, and EXP(1000) gives an overflow.
    void errors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("SQRT negative") << "SQRT(-1)"
                                       << "Invalid floating point operation";
        QTest::newRow("LN 0") << "LN(0)"
                              << "Floating point division by zero";
        QTest::newRow("LN negative") << "LN(-1)"
                                     << "Invalid floating point operation";
        QTest::newRow("LG 0") << "LG(0)"
                              << "Floating point division by zero";
        QTest::newRow("LOG negative") << "LOG(-2)"
                                      << "Invalid floating point operation";
        QTest::newRow("ASIN beyond 1") << "ASIN(2)"
                                       << "Invalid floating point operation";
        QTest::newRow("ACOS beyond -1") << "ACOS(-1.5)"
                                        << "Invalid floating point operation";
        QTest::newRow("COTAN 0") << "COTAN(0)"
                                 << "Floating point division by zero";
        QTest::newRow("EXP large") << "EXP(1000)"
                                   << "Floating point overflow";
        QTest::newRow("not a number") << "SQR(\"ab\")"
                                      << "Could not convert variant of type (String) into type (Double)";
        // IIF evaluates every argument before choosing, so the unused 1 DIV 0 still raises its
        // error.
        QTest::newRow("IIF evaluates both") << "IIF(1, 2, 1 DIV 0)"
                                            << "Division by zero";
        // 1E30 is beyond the 64-bit integer range that CEIL returns into, so it fails instead of
        // giving an Int64.
        QTest::newRow("CEIL beyond 64 bits") << "CEIL(1E30)"
                                             << "Invalid floating point operation";
        // The mismatch message repeats the function name and the number of arguments given.
        QTest::newRow("arguments") << "RADIUS(1)"
                                   << "Arguments mismatching RADIUS(1)";
    }
    void errors()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        Library lib;
        try {
            lib.evaluate(text);
            // Reached only when the text ran without throwing.
            QFAIL("no error");
        } catch (const Exception& e) {
            QCOMPARE(e.text(), message);
        }
    }

    // A literal argument keeps its value: INC(5) gives 6 on every run.
    void writesReachOnlyVariables()
    {
        Library lib;
        // The same compiled text runs twice; both runs give 6, so INC never wrote its result back
        // into the literal 5.
        lib.object.SetText("INC(5)");
        QCOMPARE(displayOf(lib.object.Evaluate()), QString("6"));
        QCOMPARE(displayOf(lib.object.Evaluate()), QString("6"));
        // The variable is added after the first compile; the next evaluate sets new text, and that
        // text sees x.
        TVariable* x = lib.variables.Add("x");
        *x->Cell() = Value::fromInt(5);
        // INC on a variable writes back, so x holds 6 after the call.
        QCOMPARE(displayOf(lib.evaluate("INC(x)")), QString("6"));
        QCOMPARE(displayOf(x->value()), QString("6"));
        // x starts at 6: the first DEC writes 5 and gives 5, the second DEC writes 4 and gives 4,
        // so the sum is 9.
        QCOMPARE(displayOf(lib.evaluate("DEC(x) + DEC(x)")), QString("9"));
        // DECLARESET numbers its arguments by position and fills only names, which become
        // automatic variables: a gets 0, b gets 1, the literal 7 takes position 2 without being
        // written, and c gets 3.
        lib.evaluate("DECLARESET(a, b, 7, c)");
        QCOMPARE(displayOf(lib.automatic.Find("a")->value()), QString("0"));
        QCOMPARE(displayOf(lib.automatic.Find("b")->value()), QString("1"));
        QCOMPARE(displayOf(lib.automatic.Find("c")->value()), QString("3"));
        // With only literal arguments DECLARESET writes nothing, so 7 + 8 still gives 15.
        lib.object.SetText("DECLARESET(7, 8); RESULT := 7 + 8");
        QCOMPARE(displayOf(lib.object.Evaluate()), QString("15"));
    }

    // CEIL and FLOOR beyond 32 bits give the exact value.
    void ceilAndFloorBeyond32Bits()
    {
        Library lib;
        // ceil(10000000000.5) = 10000000001 is past 32 bits, so the result is typed Int64 and
        // holds the exact value.
        Value v = lib.evaluate("CEIL(1E10 + 0.5)");
        QCOMPARE(typeOf(v), QString("Int64"));
        QCOMPARE(v.int64Value(), int64_t(10000000001));
        // floor(-3000000000.5) = -3000000001, also exact beyond 32 bits.
        v = lib.evaluate("FLOOR(-3000000000.5)");
        QCOMPARE(v.int64Value(), int64_t(-3000000001));
    }

    // ExceptObject gives a handle; RaiseExcept of anything else is refused.
    void exceptionHandles()
    {
        Library lib;
        // Inside the EXCEPT block ExceptObject gives a nonzero handle; h keeps that number after
        // the block ends.
        const Value h = lib.evaluate("TRY x := 1 DIV 0; EXCEPT h := ExceptObject(); END; RESULT := h");
        QVERIFY(h.intValue() != 0);
        // Raising the current exception's own handle inside its EXCEPT block throws it again as
        // its original class, EMathError.
        QVERIFY_THROWS_EXCEPTION(
            EMathError, lib.evaluate("TRY x := 1 DIV 0; EXCEPT RaiseExcept(ExceptObject()); END; RESULT := 1"));
        // The handle is stale once its EXCEPT block ends; a forged number, 0 and an object's handle are no
        // exception handles.
        int object = 0;
        // A handle of the Object kind, registered so the last text below can pass a real handle
        // that does not refer to an exception; it is removed from the shared table at the end.
        const uint32_t objectHandle = ObjectHandles::instance().add(&object, ObjectHandles::Kind::Object);
        // Four texts, each expected to fail with "Invalid object reference": the stale handle
        // saved in h, a forged number, ExceptObject() outside a block (which is 0), and the object
        // handle.
        for (const QString& text :
             {QString("RaiseExcept(%1)").arg(h.intValue()), QString("RaiseExcept(12345)"),
              QString("RaiseExcept(ExceptObject())"), QString("RaiseExcept(%1)").arg(objectHandle)}) {
            try {
                lib.evaluate(text);
                QFAIL("no error");
            } catch (const Exception& e) {
                QCOMPARE(e.text(), QString("Invalid object reference"));
            }
        }
        ObjectHandles::instance().remove(objectHandle);
    }

    void freshSetHoldsCoreAndGroups()
    {
        TEPRegFuncs set;
        // 198 rows from the core and the eight groups, plus the 4 object and script functions
        // checked below. The group sizes sum to 171, which leaves 27 core rows.
        QCOMPARE(set.FuncList().Count(), 198 + 4);
        for (const TFuncRegRow& row : CoreFunctionRows())
            QVERIFY2(set.FuncList().FindFunction(row.name), row.name);
        // Indexed by group number; entry 0 is unused because groups run from 1 to 8.
        const int sizes[9] = {0, 15, 4, 10, 8, 49, 26, 39, 20};
        for (int group = 1; group <= 8; ++group) {
            QCOMPARE(int(FunctionGroupRows(group).size()), sizes[group]);
            for (const TFuncRegRow& row : FunctionGroupRows(group))
                QVERIFY2(set.FuncList().FindFunction(row.name), row.name);
        }
        for (const char* name : {"CreateObject", "ExecObjMethod", "SetObjProp", "ExecScript"})
            QVERIFY2(set.FuncList().FindFunction(name), name);
        // Looked up in lower case, which works because names are found in any case.
        TFuncObj* round = set.FuncList().FindFunction("round");
        QCOMPARE(round->Category(), fct_Arithm);
        QCOMPARE(QString::fromStdString(round->Description()), QString("Rounds x to the nearest integer value"));
        // ExceptObject and ExecScript are registered with different call kinds, 1 and 3.
        QCOMPARE(int(set.FuncList().FindFunction("ExceptObject")->CallKind()), 1);
        QCOMPARE(int(set.FuncList().FindFunction("ExecScript")->CallKind()), 3);
    }

    void fileGroupOffAtLoad()
    {
        TEPRegFuncs set;
        // The switch is made inside a load, and EndLoading applies it. The count drops by the 39
        // rows of the file group, from 198 + 4 to 159 + 4.
        set.BeginLoading();
        set.SetFileFuncs(false);
        set.EndLoading();
        QCOMPARE(set.FuncList().Count(), 159 + 4);
        for (const char* name : {"ExcludeTrailingPathDelimiter", "IncludeTrailingPathDelimiter", "FileOpen"})
            QVERIFY2(!set.FuncList().FindFunction(name), name);
    }

    // Each row as its table gives it: category, form (handler with its argument count, or the native codes).
    void rowForms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("paramCount");
        // Each row gives the expected category, parameter count and type codes. Concat, VarArrayOf
        // and Format are expected to report a parameter count of -1.
        QTest::addColumn<QList<int>>("codes"); // result code first; empty for an operation handler
        QTest::newRow("DATE") << "DATE" << int(fct_Date) << 0 << QList<int>{};
        QTest::newRow("DecodeTime") << "DecodeTime" << int(fct_Date) << 5 << QList<int>{};
        QTest::newRow("EncodeTime") << "EncodeTime" << int(fct_Date) << 4 << QList<int>{12, 3, 3, 3, 3};
        QTest::newRow("Now") << "Now" << int(fct_Date) << 0 << QList<int>{12};
        QTest::newRow("DNEXT") << "DNEXT" << int(fct_DBFunc) << 1 << QList<int>{};
        QTest::newRow("AnsiPos") << "AnsiPos" << int(fct_String) << 2 << QList<int>{5, 11, 11};
        QTest::newRow("Concat") << "Concat" << int(fct_String) << -1 << QList<int>{};
        QTest::newRow("StringReplace") << "StringReplace" << int(fct_String) << 4 << QList<int>{11, 11, 11, 11, 5};
        QTest::newRow("VarArrayOf") << "VarArrayOf" << int(fct_Variant) << -1 << QList<int>{12, 10};
        QTest::newRow("VarType") << "VarType" << int(fct_Variant) << 1 << QList<int>{3, 12};
        QTest::newRow("Format") << "Format" << int(fct_Convert) << -1 << QList<int>{11, 10};
        QTest::newRow("FloatToStrF") << "FloatToStrF" << int(fct_Convert) << 4 << QList<int>{11, 8, 5, 5, 5};
        QTest::newRow("TextToFloat") << "TextToFloat" << int(fct_Convert) << 3 << QList<int>{};
        QTest::newRow("FileRead") << "FileRead" << int(fct_File) << 3 << QList<int>{5, 5, 6, 5};
        QTest::newRow("GetDir") << "GetDir" << int(fct_File) << 1 << QList<int>{11, 1};
        QTest::newRow("MessageDlg") << "MessageDlg" << int(fct_System) << 4 << QList<int>{3, 11, 5, 5, 6};
        QTest::newRow("FreeMem") << "FreeMem" << int(fct_System) << 2 << QList<int>{};
        // Randomize has no parameters, so its list holds only the result code 0.
        QTest::newRow("Randomize") << "Randomize" << int(fct_System) << 0 << QList<int>{0};
    }
    void rowForms()
    {
        QFETCH(QString, name);
        QFETCH(int, category);
        QFETCH(int, paramCount);
        QFETCH(QList<int>, codes);
        TEPRegFuncs set;
        const TFuncObj* f = set.FuncList().FindFunction(name.toStdString());
        QVERIFY(f);
        QCOMPARE(int(f->Category()), category);
        QCOMPARE(f->ParamCount(), paramCount);
        // A row given without codes is an operation handler, checked only for having no native
        // routine.
        if (codes.isEmpty()) {
            QVERIFY(!f->NativeRoutine());
            return;
        }
        // The result type goes first, so the list lines up with the codes column.
        QList<int> actual{f->ResultType()};
        for (uint8_t code : f->ParamTypes())
            actual << code;
        QCOMPARE(actual, codes);
    }

    void switchingAGroupOffAndOn_data()
    {
        QTest::addColumn<int>("group");
        for (int group = 1; group <= 8; ++group)
            QTest::newRow(qPrintable(QString("group %1").arg(group))) << group;
    }
    void switchingAGroupOffAndOn()
    {
        QFETCH(int, group);
        TEPRegFuncs set;
        // Lists the function names in table index order, so the comparisons below check order as
        // well as membership.
        auto names = [&set] {
            QStringList all;
            for (int i = 0; i < set.FuncList().Count(); ++i)
                all << QString::fromStdString(set.FuncList().Name(i));
            return all;
        };
        const QStringList before = names();
        // Maps a group number to its switch; a group that matches no case, the eighth group, goes
        // to the system switch.
        auto setSwitch = [&set](int g, bool on) {
            switch (g) {
            case fgDate:
                return set.SetDateFuncs(on);
            case fgExpLogarithm:
                return set.SetExpLogarithmFuncs(on);
            case fgTrigonom:
                return set.SetTrigonomFuncs(on);
            case fgDB:
                return set.SetDBFuncs(on);
            case fgVariantAndString:
                return set.SetVariantAndStringFuncs(on);
            case fgConvert:
                return set.SetConvertFuncs(on);
            case fgFile:
                return set.SetFileFuncs(on);
            default:
                return set.SetSystemFuncs(on);
            }
        };
        setSwitch(group, false);
        // Switching a group off must remove exactly that group's rows and keep the order of all
        // the others.
        QStringList expected = before;
        for (const TFuncRegRow& row : FunctionGroupRows(group))
            expected.removeOne(QString::fromLatin1(row.name));
        QCOMPARE(names(), expected);
        // Switching off an already removed group changes nothing. Switching it back on restores
        // the same names in the same order as before.
        setSwitch(group, false);
        setSwitch(group, true);
        QCOMPARE(names(), before);
        // Add-if-absent rows register again without the duplicate failure; out-of-range groups do nothing.
        RegisterFunctionGroup(set.FuncList(), fgTrigonom);
        RegisterFunctionGroup(set.FuncList(), fgDB);
        RegisterFunctionGroup(set.FuncList(), 9);
        UnregisterFunctionGroup(set.FuncList(), 0);
        QCOMPARE(names(), before);
    }

    // The first six date rows are added only when absent; the seventh is the first to fail.
    void dateGroupTwiceFailsAtTheFirstAddedRow()
    {
        TEPRegFuncs set;
        try {
            // With every group already registered, adding the date group again throws at its
            // seventh row.
            RegisterFunctionGroup(set.FuncList(), fgDate);
            QFAIL("no error");
        } catch (const EBadName& e) {
            QCOMPARE(e.text(), QString("Duplicated identifier. Registered function: DecodeDate"));
        }
    }

    void coreRowsTwiceFail()
    {
        TEPRegFuncs set;
        try {
            // Core rows have no add-if-absent form, so the very first core row, SQR, throws as a
            // duplicate.
            RegisterCoreFunctions(set.FuncList());
            QFAIL("no error");
        } catch (const EBadName& e) {
            QCOMPARE(e.text(), QString("Duplicated identifier. Registered function: SQR"));
        }
    }

    void loadedRemovesFalseGroupsInOrder()
    {
        RecordingSet set;
        set.BeginLoading();
        // While loading, each false switch is only stored; the recorded list stays empty and SIN
        // is still present until EndLoading.
        set.SetSystemFuncs(false);
        set.SetTrigonomFuncs(false);
        set.SetDateFuncs(false);
        set.SetVariantAndStringFuncs(false);
        set.SetExpLogarithmFuncs(false);
        set.SetDBFuncs(false);
        QVERIFY(set.removed.isEmpty());
        QVERIFY(set.FuncList().FindFunction("SIN"));
        set.EndLoading();
        // EndLoading removes the stored groups in the order 1, 4, 2, 3, 5, 8, not in the order the
        // switches were called.
        QCOMPARE(set.removed, (QList<int>{1, 4, 2, 3, 5, 8}));
        QVERIFY(!set.FuncList().FindFunction("SIN"));
        QVERIFY(!set.FuncList().FindFunction("EXP"));
        // What remains is the 27 core rows, the two groups left on with 26 and 39 rows, and the 4
        // object and script functions.
        QCOMPARE(set.FuncList().Count(), 27 + 26 + 39 + 4);
    }

    void removedGroupRecompilesItsUsers()
    {
        Library lib;
        QCOMPARE(displayOf(lib.evaluate("LG(100)")), QString("2"));
        // Removing the group marks the compiled object that uses LG as no longer compiled, so the
        // next Evaluate compiles the text again.
        lib.set.SetExpLogarithmFuncs(false);
        QVERIFY(!lib.object.Compiled());
        // Without the row the name is an event call, which gives 0.
        QCOMPARE(displayOf(lib.object.Evaluate()), QString("0"));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_BuiltinFunctions)
#include "tst_BuiltinFunctions.moc"
