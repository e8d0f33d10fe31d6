/*
 * Tests the script string functions by running them inside compiled scripts. Rows go through the
 * fixture's compareRun and compareError, and Library objects are used for byte-level and limit
 * checks. Rows cover index edges, writes back into variable arguments, and byte pairs whose trail
 * byte equals an ASCII letter. Locale-based comparisons and the refusal of strings that would grow
 * too long are also tested. The two helpers decode fixed byte pairs into QStrings so rows can
 * place those characters inside quoted script text.
 */
#include "EngineFixture.h"
#include "expr/run/EvalObj.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace expr;

namespace {

// A GBK character whose trail byte is "A" (0x81 0x41), and one whose trail byte is "a" (0x81 0x61).
QString trailA()
{
    // Returned as a QString so it can be spliced between the quotes of script source.
    return Gbk::decode(QByteArray("\x81\x41", 2));
}
QString trailLowerA()
{
    return Gbk::decode(QByteArray("\x81\x61", 2));
}

} // namespace

// The string functions through compiled scripts.
class tst_StringFunctions : public QObject
{
    Q_OBJECT

private slots:
    // Indexes are 1-based: Copy("abcdef", 3, 2) takes characters 3 and 4, "cd". An index of 0 or
    // below is treated as 1, a negative count or a start past the end gives "", and a count past
    // the end stops at the end.
    void rows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("type");
        const QString a = trailA();
        // Copy, Delete, Insert at 0, past the end, negative counts.
        QTest::newRow("Copy") << "Copy(\"abcdef\", 3, 2)"
                              << "cd"
                              << "String";
        QTest::newRow("Copy past the end") << "Copy(\"abcdef\", 10, 2)"
                                           << ""
                                           << "String";
        QTest::newRow("Copy at 0") << "Copy(\"abcdef\", 0, 2)"
                                   << "ab"
                                   << "String";
        QTest::newRow("Copy negative index") << "Copy(\"abcdef\", -5, 2)"
                                             << "ab"
                                             << "String";
        QTest::newRow("Copy negative count") << "Copy(\"abcdef\", 2, -1)"
                                             << ""
                                             << "String";
        QTest::newRow("Copy beyond the end") << "Copy(\"abcdef\", 5, 100)"
                                             << "ef"
                                             << "String";
        // The number is first converted to "12345", then characters 2 to 4 are taken.
        QTest::newRow("Copy of a number") << "Copy(12345, 2, 3)"
                                          << "234"
                                          << "String";
        QTest::newRow("Delete") << "s := \"abcdef\"; Delete(s, 2, 2); RESULT := s"
                                << "adef"
                                << "String";
        QTest::newRow("Delete at 0") << "s := \"abcdef\"; Delete(s, 0, 2); RESULT := s"
                                     << "cdef"
                                     << "String";
        QTest::newRow("Delete past the end") << "s := \"abcdef\"; Delete(s, 7, 2); RESULT := s"
                                             << "abcdef"
                                             << "String";
        QTest::newRow("Delete negative count") << "s := \"abc\"; Delete(s, 1, -2); RESULT := s"
                                               << "abc"
                                               << "String";
        // A literal is accepted as the written argument; the call raises no error, and RESULT
        // stays an Integer.
        QTest::newRow("Delete on a literal") << "Delete(\"abcdef\", 1, 2); RESULT := 1"
                                             << "1"
                                             << "Integer";
        QTest::newRow("Insert") << "s := \"abc\"; Insert(\"XY\", s, 2); RESULT := s"
                                << "aXYbc"
                                << "String";
        QTest::newRow("Insert at 0") << "s := \"abc\"; Insert(\"XY\", s, 0); RESULT := s"
                                     << "XYabc"
                                     << "String";
        QTest::newRow("Insert past the end") << "s := \"abc\"; Insert(\"XY\", s, 10); RESULT := s"
                                             << "abcXY"
                                             << "String";
        QTest::newRow("Insert on a literal") << "Insert(\"XY\", \"abc\", 1); RESULT := 1"
                                             << "1"
                                             << "Integer";
        // The extra length is filled with spaces; the "|" makes the two trailing spaces visible.
        QTest::newRow("SetLength longer") << "s := \"abc\"; SetLength(s, 5); RESULT := s + \"|\""
                                          << "abc  |"
                                          << "String";
        QTest::newRow("SetLength shorter") << "s := \"abc\"; SetLength(s, 1); RESULT := s"
                                           << "a"
                                           << "String";
        QTest::newRow("SetLength negative") << "s := \"abc\"; SetLength(s, -1); RESULT := Length(s)"
                                            << "0"
                                            << "Integer";
        // VarArrayOf(1, 2, 3) starts at index 0, and SetLength(x, 2) keeps elements 0 and 1. The
        // high bound becomes 1 and x[1] is 2, so RESULT is 1*10 + 2 = 12.
        QTest::newRow("SetLength of an array")
            << "x := VarArrayOf(1, 2, 3); SetLength(x, 2); RESULT := VarArrayHighBound(x, 1) * 10 + x[1]"
            << "12"
            << "Integer";
        QTest::newRow("SetLength of an array grows with Empty")
            << "x := VarArrayCreate(1, 1, 3); SetLength(x, 3); RESULT := VarType(x[3]) * 100 + VarType(x)"
            << "8204"
            << "Integer";
        // Without a width the text has a sign column, 15 significant digits and a four-digit
        // exponent.
        QTest::newRow("Str") << "Str(1.5)"
                             << " 1.50000000000000E+0000"
                             << "String";
        QTest::newRow("Str negative") << "Str(-0.00123)"
                                      << "-1.23000000000000E-0003"
                                      << "String";
        // Width 12 shortens the mantissa so the whole text is exactly 12 characters. Width 3
        // cannot fit, and the text stops at " 1.5E+0000".
        QTest::newRow("Str width") << "Str(1.5, 12)"
                                   << " 1.500E+0000"
                                   << "String";
        QTest::newRow("Str narrow") << "Str(1.5, 3)"
                                    << " 1.5E+0000"
                                    << "String";
        QTest::newRow("Str width and decimals") << "Str(3.14159, 8, 2)"
                                                << "    3.14"
                                                << "String";
        // With zero decimals, -2.5 rounds away from zero to -3, unlike the half-to-even FOR
        // bounds.
        QTest::newRow("Str halves away from zero") << "Str(-2.5, 0, 0)"
                                                   << "-3"
                                                   << "String";
        // A width of 1000 still yields 255 characters.
        QTest::newRow("Str width capped") << "Length(Str(1, 1000, 1))"
                                          << "255"
                                          << "Integer";
        QTest::newRow("Concat") << "Concat(\"a\", 1, 2.5)"
                                << "a12.5"
                                << "String";
        QTest::newRow("Concat none") << "Concat()"
                                     << ""
                                     << "String";
        // Length counts bytes: the two characters take two bytes each.
        QTest::newRow("Length in bytes") << "Length(\"中文\")"
                                         << "4"
                                         << "Integer";
        QTest::newRow("Length of a number") << "Length(12345)"
                                            << "5"
                                            << "Integer";
        QTest::newRow("Pos") << "Pos(\"cd\", \"abcdef\")"
                             << "3"
                             << "Integer";
        QTest::newRow("Pos absent") << "Pos(\"z\", \"abc\")"
                                    << "0"
                                    << "Integer";
        QTest::newRow("Pos of empty") << "Pos(\"\", \"abc\")"
                                      << "0"
                                      << "Integer";
        // Pos compares bytes and finds "A" as the pair's second byte. AnsiPos steps over whole
        // pairs, so it finds nothing there and finds the "A" after the pair at byte 3.
        QTest::newRow("Pos finds a trail byte") << "Pos(\"A\", \"" + a + "\")"
                                                << "2"
                                                << "Integer";
        QTest::newRow("AnsiPos skips a trail byte") << "AnsiPos(\"A\", \"" + a + "\")"
                                                    << "0"
                                                    << "Integer";
        QTest::newRow("AnsiPos after a pair") << "AnsiPos(\"A\", \"" + a + "A\")"
                                              << "3"
                                              << "Integer";
        QTest::newRow("AnsiPos of a pair") << "AnsiPos(\"文\", \"中文\")"
                                           << "3"
                                           << "Integer";
        // The case functions change the letters outside the pair but leave its trail byte, so the
        // pair decodes back unchanged.
        QTest::newRow("LowerCase keeps the pair") << "LowerCase(\"" + a + "AB\")" << a + "ab"
                                                  << "String";
        QTest::newRow("UpperCase keeps the pair") << "UpperCase(\"" + trailLowerA() + "ab\")" << trailLowerA() + "AB"
                                                  << "String";
        // LowerCase changes only ASCII letters, so the full-width letter stays; AnsiLowerCase
        // converts it too.
        QTest::newRow("LowerCase ASCII only") << "LowerCase(\"ＡB\")"
                                              << "Ａb"
                                              << "String";
        QTest::newRow("AnsiLowerCase full width") << "AnsiLowerCase(\"ＡB\")"
                                                  << "ａb"
                                                  << "String";
        QTest::newRow("AnsiUpperCase Greek") << "AnsiUpperCase(\"αβx\")"
                                             << "ΑΒX"
                                             << "String";
        QTest::newRow("AnsiLowerCase keeps the pair") << "AnsiLowerCase(\"" + a + "\")" << a << "String";
        // CompareStr returns byte differences: 'a' (97) minus 'B' (66) is 31. With an equal
        // prefix, it returns the length difference, 2 - 4 = -2. CompareText ignores case, and 'c'
        // - 'd' gives -1.
        QTest::newRow("CompareStr") << "CompareStr(\"a\", \"B\")"
                                    << "31"
                                    << "Integer";
        QTest::newRow("CompareStr by length") << "CompareStr(\"ab\", \"abcd\")"
                                              << "-2"
                                              << "Integer";
        QTest::newRow("CompareText") << "CompareText(\"abc\", \"ABD\")"
                                     << "-1"
                                     << "Integer";
        // The locale-based comparisons are checked only by sign. The comparison's result displays
        // 1 with type Currency.
        QTest::newRow("AnsiCompareStr by the locale") << "AnsiCompareStr(\"a\", \"B\") < 0"
                                                      << "1"
                                                      << "Currency";
        QTest::newRow("AnsiCompareStr case") << "AnsiCompareStr(\"a\", \"A\") <> 0"
                                             << "1"
                                             << "Currency";
        QTest::newRow("AnsiCompareText") << "AnsiCompareText(\"abc\", \"ABC\")"
                                         << "0"
                                         << "Integer";
        QTest::newRow("AnsiSameText") << "AnsiSameText(\"abc\", \"ABC\")"
                                      << "1"
                                      << "Integer";
        QTest::newRow("AnsiSameStr") << "AnsiSameStr(\"abc\", \"ABC\")"
                                     << "0"
                                     << "Integer";
        QTest::newRow("pinyin order") << "AnsiCompareStr(\"啊\", \"吧\") < 0"
                                      << "1"
                                      << "Currency";
        // Inner single quotes are doubled and the text is wrapped in them. AnsiQuotedStr does the
        // same with the quote character given, and an empty quote argument returns the text
        // unchanged.
        QTest::newRow("QuotedStr") << "QuotedStr(\"it's\")"
                                   << "'it''s'"
                                   << "String";
        QTest::newRow("AnsiQuotedStr") << "AnsiQuotedStr(\"a\"\"b\", \"\"\"\")"
                                       << "\"a\"\"b\""
                                       << "String";
        QTest::newRow("AnsiQuotedStr with no quote") << "AnsiQuotedStr(\"ab\", \"\")"
                                                     << "ab"
                                                     << "String";
        // The quoted part is taken out of s with doubled quotes undoubled, and s keeps the rest.
        // An unclosed quote takes everything and leaves s empty. A text not starting with the
        // quote returns "" and leaves s as it was.
        QTest::newRow("AnsiExtractQuotedStr")
            << "s := \"'ab''c'rest\"; RESULT := AnsiExtractQuotedStr(s, \"'\") + \"|\" + s"
            << "ab'c|rest"
            << "String";
        QTest::newRow("AnsiExtractQuotedStr unclosed")
            << "s := \"'ab\"; RESULT := AnsiExtractQuotedStr(s, \"'\") + \"|\" + s"
            << "ab|"
            << "String";
        QTest::newRow("AnsiExtractQuotedStr unquoted")
            << "s := \"ab\"; RESULT := AnsiExtractQuotedStr(s, \"'\") + \"|\" + s"
            << "|ab"
            << "String";
        // Position 2 of "a,b" is ",". Position 0 is outside the text and gives 0.
        QTest::newRow("IsDelimiter") << "IsDelimiter(\",;\", \"a,b\", 2)"
                                     << "1"
                                     << "Integer";
        QTest::newRow("IsDelimiter outside") << "IsDelimiter(\",;\", \"a,b\", 0)"
                                             << "0"
                                             << "Integer";
        // The last of "." or "/" in "a/b.c" is the "." at position 4; none found gives 0.
        QTest::newRow("LastDelimiter") << "LastDelimiter(\"./\", \"a/b.c\")"
                                       << "4"
                                       << "Integer";
        QTest::newRow("LastDelimiter none") << "LastDelimiter(\"./\", \"abc\")"
                                            << "0"
                                            << "Integer";
        // Flag 0 replaces only the first match, 1 replaces all, and 3 replaces all while ignoring
        // case. An empty Old text leaves the string unchanged.
        QTest::newRow("StringReplace first") << "StringReplace(\"aXbXc\", \"X\", \"-\", 0)"
                                             << "a-bXc"
                                             << "String";
        QTest::newRow("StringReplace all") << "StringReplace(\"aXbXc\", \"X\", \"--\", 1)"
                                           << "a--b--c"
                                           << "String";
        QTest::newRow("StringReplace ignoring case") << "StringReplace(\"aXbxc\", \"x\", \"-\", 3)"
                                                     << "a-b-c"
                                                     << "String";
        QTest::newRow("StringReplace with empty Old") << "StringReplace(\"abc\", \"\", \"-\", 1)"
                                                      << "abc"
                                                      << "String";
        // Only the standalone "A" is replaced, not the pair's trail byte.
        QTest::newRow("StringReplace skips a trail byte") << "StringReplace(\"" + a + "A\", \"A\", \"-\", 1)" << a + "-"
                                                          << "String";
        QTest::newRow("Trim") << "Trim(\"  a b  \")"
                              << "a b"
                              << "String";
        QTest::newRow("TrimLeft") << "TrimLeft(\"  a \")"
                                  << "a "
                                  << "String";
        QTest::newRow("TrimRight") << "TrimRight(\"  a \")"
                                   << "  a"
                                   << "String";
    }
    void rows()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QString, type);
        // The fixture's compareRun checks both the displayed value and the type name.
        compareRun(text, value, type);
    }

    // Control characters reach the functions only as arguments: the scripts' strings have no escapes.
    void lineBreaksAndControlCharacters_data()
    {
        QTest::addColumn<QByteArray>("argument");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("lone LF") << QByteArray("a\nb") << "AdjustLineBreaks(%0)" << QByteArray("a\r\nb");
        QTest::newRow("lone CR") << QByteArray("a\rb") << "AdjustLineBreaks(%0)" << QByteArray("a\r\nb");
        QTest::newRow("pair kept") << QByteArray("a\r\nb\n") << "AdjustLineBreaks(%0)" << QByteArray("a\r\nb\r\n");
        // Trim also removes tab, CR, LF and \x01 at both ends, not only spaces.
        QTest::newRow("Trim control") << QByteArray("\t\r\na\x01 ") << "Trim(%0)" << QByteArray("a");
    }
    void lineBreaksAndControlCharacters()
    {
        QFETCH(QByteArray, argument);
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        // The argument is passed as %0 through Execute, and the result is read back as raw bytes,
        // so the CR and LF bytes are compared exactly.
        Library lib;
        lib.object.SetText(text);
        Value result;
        lib.object.Execute({Value::fromBytes(argument.toStdString())}, result);
        QCOMPARE(QByteArray::fromStdString(result.bytes()), expected);
    }

    // The argument the function writes is a variable given as an argument of the run too.
    void writesReachArgumentCells()
    {
        Library lib;
        // Delete(%0, 1, 2) removes "ab" from the run's own argument, and RESULT then reads the
        // changed "cdef".
        lib.object.SetText("Delete(%0, 1, 2); RESULT := %0");
        Value result;
        lib.object.Execute({Value::fromBytes("abcdef")}, result);
        QCOMPARE(displayOf(result), QString("cdef"));
    }

    void errors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Conversion errors name both the source and the target type. Too few arguments gives a
        // message that echoes the call text.
        QTest::newRow("Copy index no number") << "Copy(\"abc\", \"x\", 1)"
                                              << "Could not convert variant of type (String) into type (Double)";
        QTest::newRow("Concat of Null") << "Concat(\"a\", NULL)"
                                        << "Could not convert variant of type (Null) into type (String)";
        QTest::newRow("Str without arguments") << "Str()"
                                               << "Invalid argument";
        QTest::newRow("Length of an array") << "Length(VarArrayOf(1))"
                                            << "Could not convert variant of type (Array) into type (String)";
        QTest::newRow("arguments") << "Copy(\"abc\", 1)"
                                   << "Arguments mismatching Copy(\"abc\", 1)";
    }
    void errors()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        compareError(text, message);
    }

    // Texts that would grow past the limit are refused before they are made, with the single-value limit's
    // error of their kind (the run's memory total is far off).
    void growthIsSizedFirst_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString string = "String too long";
        // Str(1, 255, 0) gives 255 characters, so five copies in Concat, or t inserted four times,
        // give 1275. Replacing the 199 spaces of a 200-character text with 12 x's gives 2389. The
        // QuotedStr argument is 1022 characters, but quoting adds two doubled quotes and the
        // enclosing pair, making 1026 and crossing 1024.
        QTest::newRow("SetLength") << "s := \"a\"; SetLength(s, 2000); RESULT := 1" << string;
        QTest::newRow("Insert") << "s := Str(1, 255, 0); t := s; FOR i := 1 TO 4 DO Insert(t, s, 1); RESULT := s"
                                << string;
        QTest::newRow("StringReplace") << "StringReplace(Str(1, 200, 0), \" \", \"xxxxxxxxxxxx\", 1)" << string;
        QTest::newRow("Concat") << "s := Str(1, 255, 0); RESULT := Concat(s, s, s, s, s)" << string;
        QTest::newRow("QuotedStr") << "s := Str(1, 255, 0); RESULT := QuotedStr(s + s + s + s + \"''\")" << string;
        // An array grown too far reports "Out of memory" rather than the string error.
        QTest::newRow("SetLength of an array") << "x := VarArrayOf(1); SetLength(x, 1000); RESULT := 1"
                                               << "Out of memory";
    }
    void growthIsSizedFirst()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        Library lib;
        // The limits apply only while this scope lives, so each row's Library evaluates under
        // them.
        RunLimits limits{1000000, 1024, false};
        RunLimitsScope scope(limits);
        QCOMPARE(lib.errorOf(text), message);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_StringFunctions)
#include "tst_StringFunctions.moc"
