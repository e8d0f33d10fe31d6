/*
 * Runs the variant and variant-array script functions through the engine fixture and checks either
 * the result and its type name, or the error message raised. Table rows cover array creation with
 * one or two dimensions, bounds, resizing with VarArrayRedim, VarArrayRef, conversions with
 * VarAsType, VarCast and the date functions, and the VarIs and VarType queries. A second group
 * locks an array with VarArrayLock, fills the lent memory block with FillChar and unlocks it,
 * checking how the bytes land in typed elements. The last group covers the rules a locked array
 * and its block must keep.
 */
#include "EngineFixture.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace expr;

// The variant and variant-array functions through compiled scripts.
class tst_VariantFunctions : public QObject
{
    Q_OBJECT

private slots:
    void rows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("type");
        // With only a pair of bounds and no element type, VarArrayCreate returns Null instead of
        // failing; the same holds for four bounds with no type.
        QTest::newRow("VarArrayCreate with two arguments") << "VarIsNull(VarArrayCreate(1, 3))"
                                                           << "1"
                                                           << "Integer";
        QTest::newRow("VarArrayCreate even count") << "VarIsNull(VarArrayCreate(1, 3, 0, 2))"
                                                   << "1"
                                                   << "Integer";
        // The bounds are 1..3, so the result is low * 10 + high = 1 * 10 + 3 = 13.
        QTest::newRow("VarArrayCreate 1 to 3") << "x := VarArrayCreate(1, 3, 12); RESULT := "
                                                  "VarArrayLowBound(x, 1) * 10 + VarArrayHighBound(x, 1)"
                                               << "13"
                                               << "Integer";
        QTest::newRow("VarArrayCreate element type") << "VarType(VarArrayCreate(1, 3, 5))"
                                                     << "8197"
                                                     << "Integer";
        // The elements of a new array with an element type already hold zero before anything is
        // written.
        QTest::newRow("typed elements start at zero") << "x := VarArrayCreate(0, 1, 3); RESULT := x[1]"
                                                      << "0"
                                                      << "Integer";
        // The first dimension is 0..1 and the second 5..7, so the result is 2 dimensions * 100 +
        // high bound 7 = 207.
        QTest::newRow("two dimensions") << "x := VarArrayCreate(0, 1, 5, 7, 12); RESULT := "
                                           "VarArrayDimCount(x) * 100 + VarArrayHighBound(x, 2)"
                                        << "207"
                                        << "Integer";
        // The bounds 0..-1 give an empty array whose high bound reads -1. The errors table shows
        // that a high bound of -2 is refused.
        QTest::newRow("empty array") << "VarArrayHighBound(VarArrayCreate(0, -1, 12), 1)"
                                     << "-1"
                                     << "Integer";
        QTest::newRow("DimCount of a number") << "VarArrayDimCount(5)"
                                              << "0"
                                              << "Integer";
        QTest::newRow("VarArrayOf") << "x := VarArrayOf(1, \"a\", 2.5); RESULT := Concat(x[0], x[1], x[2])"
                                    << "1a2.5"
                                    << "String";
        // VarArrayOf always starts at index 0. With no arguments it gives an empty array whose
        // high bound is -1.
        QTest::newRow("VarArrayOf low bound") << "VarArrayLowBound(VarArrayOf(7), 1)"
                                              << "0"
                                              << "Integer";
        QTest::newRow("VarArrayOf none") << "VarArrayHighBound(VarArrayOf(), 1)"
                                         << "-1"
                                         << "Integer";
        // VarArrayOf(1, 2) has bounds 0..1. Redim to 3 gives a high bound of 3, and the new x[3]
        // is empty: 3 * 10 + 1 = 31.
        QTest::newRow("VarArrayRedim grows") << "x := VarArrayOf(1, 2); VarArrayRedim(x, 3); RESULT := "
                                                "VarArrayHighBound(x, 1) * 10 + VarIsEmpty(x[3])"
                                             << "31"
                                             << "Integer";
        // Shrinking to a high bound of 0 keeps x[0] = 9: 0 * 10 + 9 = 9.
        QTest::newRow("VarArrayRedim shrinks") << "x := VarArrayCreate(0, 4, 3); x[0] := 9; VarArrayRedim(x, 0); "
                                                  "RESULT := VarArrayHighBound(x, 1) * 10 + x[0]"
                                               << "9"
                                               << "Integer";
        // Redim changes only the last dimension, from 0..1 to 0..2, and keeps x[1, 1] = 5: 5 * 10
        // + 2 = 52.
        QTest::newRow("VarArrayRedim last dimension")
            << "x := VarArrayCreate(0, 1, 0, 1, 3); x[1, 1] := 5; VarArrayRedim(x, 2); RESULT := x[1, 1] * 10 + "
               "VarArrayHighBound(x, 2)"
            << "52"
            << "Integer";
        QTest::newRow("VarArrayRef") << "x := VarArrayOf(4, 5); RESULT := VarArrayRef(x)[1]"
                                     << "5"
                                     << "Integer";
        QTest::newRow("VarAsType to Integer") << "VarAsType(\"12\", 3)"
                                              << "12"
                                              << "Integer";
        // Halves round to the even neighbour, so 2.5 becomes 2.
        QTest::newRow("VarAsType rounds halves to even") << "VarAsType(2.5, 3)"
                                                         << "2"
                                                         << "Integer";
        QTest::newRow("VarAsType to OleStr") << "VarAsType(1, 8)"
                                             << "1"
                                             << "OleStr";
        QTest::newRow("VarAsType to Null") << "VarIsNull(VarAsType(1, 1))"
                                           << "1"
                                           << "Integer";
        QTest::newRow("VarAsType to Empty") << "VarIsEmpty(VarAsType(1, 0))"
                                            << "1"
                                            << "Integer";
        // Currency keeps four decimals, so 1.23456 is rounded to 1.2346.
        QTest::newRow("VarAsType to Currency") << "VarAsType(1.23456, 6)"
                                               << "1.2346"
                                               << "Currency";
        // VarCast and VarCopy write into x even though x was never assigned before the call.
        QTest::newRow("VarCast") << "VarCast(x, \"2.5\", 5); RESULT := x"
                                 << "2.5"
                                 << "Double";
        QTest::newRow("VarClear") << "x := 5; VarClear(x); RESULT := VarIsEmpty(x)"
                                  << "1"
                                  << "Integer";
        QTest::newRow("VarCopy") << "VarCopy(x, \"abc\"); RESULT := x"
                                 << "abc"
                                 << "String";
        QTest::newRow("VarFromDateTime") << "VarFromDateTime(45000)"
                                         << "2023/3/15"
                                         << "Date";
        QTest::newRow("VarToDateTime of a text") << "VarToDateTime(\"2024/1/2 3:04:05\")"
                                                 << "2024/1/2 3:04:05"
                                                 << "Date";
        // The whole part of the number counts days and the fraction a part of a day, so 1.5 shows
        // as noon on the first day.
        QTest::newRow("VarToDateTime of a number") << "VarToDateTime(1.5)"
                                                   << "1899/12/31 12:00:00"
                                                   << "Date";
        QTest::newRow("VarIsArray") << "VarIsArray(VarArrayOf(1))"
                                    << "1"
                                    << "Integer";
        QTest::newRow("VarIsArray of a number") << "VarIsArray(1)"
                                                << "0"
                                                << "Integer";
        QTest::newRow("VarIsEmpty") << "VarIsEmpty(UNASSIGNED)"
                                    << "1"
                                    << "Integer";
        QTest::newRow("VarIsNull") << "VarIsNull(NULL)"
                                   << "1"
                                   << "Integer";
        // Null converts to an empty string rather than an error.
        QTest::newRow("VarToStr of Null") << "VarToStr(NULL)"
                                          << ""
                                          << "String";
        QTest::newRow("VarToStr of a number") << "VarToStr(2.5)"
                                              << "2.5"
                                              << "String";
        QTest::newRow("VarType of a byte string") << "VarType(\"a\")"
                                                  << "256"
                                                  << "Integer";
        QTest::newRow("VarType of an integer") << "VarType(1)"
                                               << "3"
                                               << "Integer";
        QTest::newRow("VarType of an array") << "VarType(VarArrayOf(1))"
                                             << "8204"
                                             << "Integer";
    }
    void rows()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QString, type);
        compareRun(text, value, type);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString invalid = "Invalid argument";
        // Dimensions count from 1, so both dimension 2 of a one-dimensional array and dimension 0
        // are invalid.
        QTest::newRow("bound of a missing dimension") << "VarArrayHighBound(VarArrayOf(1), 2)" << invalid;
        QTest::newRow("bound of dimension 0") << "VarArrayLowBound(VarArrayOf(1), 0)" << invalid;
        QTest::newRow("bound of a number") << "VarArrayLowBound(5, 1)" << invalid;
        // A high bound two below the low bound would mean a negative element count. One below, as
        // in the empty-array row, is allowed.
        QTest::newRow("negative count") << "VarArrayCreate(0, -2, 12)" << invalid;
        QTest::newRow("byte-string elements") << "VarArrayCreate(0, 1, 256)" << invalid;
        QTest::newRow("no element type") << "VarArrayCreate(0, 1, 99)" << invalid;
        QTest::newRow("VarArrayRef of a number") << "VarArrayRef(5)" << invalid;
        QTest::newRow("VarArrayRedim of a number") << "x := 5; VarArrayRedim(x, 3);" << invalid;
        // VarArrayOf(1) has a low bound of 0, so a new high bound of -2 is refused.
        QTest::newRow("VarArrayRedim below the low bound") << "x := VarArrayOf(1); VarArrayRedim(x, -2);" << invalid;
        QTest::newRow("VarToDateTime of no date") << "VarToDateTime(\"abc\")"
                                                  << "Could not convert variant of type (String) into type (Date)";
        QTest::newRow("VarAsType to no type") << "VarAsType(1, 99)"
                                              << "Could not convert variant of type (Integer) into type (Unknown)";
        // Refused before it is made an integer, which a value past the range cannot become.
        QTest::newRow("VarAsType past the currency range") << "VarAsType(1E20, 6)"
                                                           << "Floating point overflow";
        QTest::newRow("VarAsType of a text past the currency range") << "VarAsType(\"11232345045000000\", 6)"
                                                                     << "Floating point overflow";
        // After the redim the bounds are 0..0, so x[1] fails, and the message names the variable
        // that was indexed.
        QTest::newRow("index past a redim") << "x := VarArrayOf(1, 2); VarArrayRedim(x, 0); RESULT := x[1]"
                                            << "Index in variant array is out of bounds: x";
    }
    void errors()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        compareError(text, message);
    }

    // The locked block holds the packed elements; writes into it reach the elements when unlocked.
    void lockFillUnlock_data()
    {
        QTest::addColumn<int>("elementType");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("element");
        // FillChar sets every byte to 1 across all four elements. For Integer, 16 bytes are 4 per
        // element, so x[3] reads 0x01010101 = 16843009.
        QTest::newRow("Integer") << 3 << 16 << "16843009";
        QTest::newRow("Byte") << 17 << 4 << "1";
        // SmallInt uses 8 bytes, 2 per element, so x[3] is 0x0101 = 257. For Boolean, the nonzero
        // bytes read as True.
        QTest::newRow("SmallInt") << 2 << 8 << "257";
        QTest::newRow("Boolean") << 11 << 8 << "True";
        // Int64 uses 32 bytes, 8 per element, so x[3] is 0x0101010101010101 = 72340172838076673.
        QTest::newRow("Int64") << 20 << 32 << "72340172838076673";
    }
    void lockFillUnlock()
    {
        QFETCH(int, elementType);
        QFETCH(int, bytes);
        QFETCH(QString, element);
        Library lib;
        // The byte count fills exactly the four elements, 0..3, so x[3] is the last byte range
        // written.
        const QString script = QString("x := VarArrayCreate(0, 3, %1); p := VarArrayLock(x); FillChar(p, %2, 1); "
                                       "VarArrayUnlock(x); RESULT := x[3]")
                                   .arg(elementType)
                                   .arg(bytes);
        QCOMPARE(displayOf(lib.evaluate(script)), element);
    }

    void lockRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Only arrays with packed, fixed-size elements can be locked. Arrays of variants and of
        // strings give Invalid argument.
        QTest::newRow("variant elements") << "x := VarArrayOf(1); p := VarArrayLock(x);"
                                          << "Invalid argument";
        QTest::newRow("string elements") << "x := VarArrayCreate(0, 1, 8); p := VarArrayLock(x);"
                                         << "Invalid argument";
        // Unlocking needs a matching earlier lock.
        QTest::newRow("unlock without lock") << "x := VarArrayCreate(0, 1, 3); VarArrayUnlock(x);"
                                             << "Invalid argument";
        // While a lock is held, both VarArrayRedim and SetLength refuse to resize the array.
        QTest::newRow("redim while locked")
            << "x := VarArrayCreate(0, 1, 3); p := VarArrayLock(x); VarArrayRedim(x, 5);"
            << "Variant array is locked";
        QTest::newRow("SetLength while locked")
            << "x := VarArrayCreate(0, 1, 3); p := VarArrayLock(x); SetLength(x, 5);"
            << "Variant array is locked";
        // Two Integer elements make an 8-byte block, so a 9-byte fill is refused as a range error.
        QTest::newRow("write past the block")
            << "x := VarArrayCreate(0, 1, 3); p := VarArrayLock(x); FillChar(p, 9, 0);"
            << "Range check error";
        // After the last unlock the pointer no longer refers to a usable block, and a lent block
        // can never be reallocated.
        QTest::newRow("block gone after unlock")
            << "x := VarArrayCreate(0, 1, 3); p := VarArrayLock(x); VarArrayUnlock(x); FillChar(p, 1, 0);"
            << "Invalid object reference";
        QTest::newRow("lent block is not resizable")
            << "x := VarArrayCreate(0, 1, 3); p := VarArrayLock(x); ReallocMem(p, 100);"
            << "Invalid object reference";
        // Both locks lend the same block, so p - q is 0, and one unlock still leaves it valid.
        // Filling 8 bytes with 2 sets x[0] to 0x02020202, and the row expects an empty message.
        QTest::newRow("second lock, same block, one unlock keeps it")
            << "x := VarArrayCreate(0, 1, 3); p := VarArrayLock(x); q := VarArrayLock(x); VarArrayUnlock(x); "
               "FillChar(q, 8, 2); VarArrayUnlock(x); RESULT := x[0] - (p - q)"
            << "";
    }
    void lockRules()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        compareError(text, message);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_VariantFunctions)
#include "tst_VariantFunctions.moc"
