/*
 * Runs the script language's conversion and formatting functions through compiled scripts. Each
 * row's result is compared by text and by type name; each error row is compared by the exact
 * message it raises. initTestCase pins the host clock to one fixed moment, so rows that take the
 * year or time from the present give fixed answers. Rows go through compareRun and error rows
 * through compareError, both from the engine fixture.
 */
#include "EngineFixture.h"
#include "expr/run/EngineHost.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace expr;

// The conversion functions through compiled scripts, under the fixed settings and a fixed clock (2024).
class tst_ConvertFunctions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Rows whose answer depends on the present, such as a date with no year, read this clock.
        SetHostClock([] { return QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30)); });
    }
    // An empty clock function is handed back when the tests end.
    void cleanupTestCase() { SetHostClock({}); }

    void rows_data()
    {
        // Each row gives the script text, the expected result as text and the expected result type
        // name.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("type");
        // The first day of 1980 gives 2162688. A day earlier gives 0, so dates before 1980 have no
        // file date.
        QTest::newRow("DateTimeToFileDate") << "DateTimeToFileDate(ENCODEDATE(1980, 1, 1))"
                                            << "2162688"
                                            << "Integer";
        QTest::newRow("DateTimeToFileDate before 1980") << "DateTimeToFileDate(ENCODEDATE(1979, 12, 31))"
                                                        << "0"
                                                        << "Integer";
        // The round trip turns 13:45:31 into 13:45:30, so the file date does not keep an odd
        // second.
        QTest::newRow("FileDateToDateTime") << "FileDateToDateTime(DateTimeToFileDate(ENCODEDATE(2024, 2, 29) + "
                                               "EncodeTime(13, 45, 31, 0)))"
                                            << "2024/2/29 13:45:30"
                                            << "Date";
        // CurrToStr keeps four decimals, rounding 1.23456 to 1.2346, and shows no decimals for a
        // whole value.
        QTest::newRow("CurrToStr") << "CurrToStr(1.23456)"
                                   << "1.2346"
                                   << "String";
        QTest::newRow("CurrToStr whole") << "CurrToStr(2)"
                                         << "2"
                                         << "String";
        // DateToStr drops the day fraction. DateTimeToStr leaves the time out at exactly midnight
        // and shows it otherwise, with 0.75 of a day giving 18:00:00.
        QTest::newRow("DateToStr") << "DateToStr(ENCODEDATE(2024, 2, 9) + 0.5)"
                                   << "2024/2/9"
                                   << "String";
        QTest::newRow("DateTimeToStr at midnight") << "DateTimeToStr(ENCODEDATE(2024, 2, 9))"
                                                   << "2024/2/9"
                                                   << "String";
        QTest::newRow("DateTimeToStr") << "DateTimeToStr(ENCODEDATE(2024, 2, 9) + 0.75)"
                                       << "2024/2/9 18:00:00"
                                       << "String";
        // 0.5 of a day is noon and 1 / 86400 is one second, which gives 12:00:01.
        QTest::newRow("TimeToStr") << "TimeToStr(0.5 + 1 / 86400)"
                                   << "12:00:01"
                                   << "String";
        // FloatToStr shows 15 significant digits for 1/3. It switches to exponent form for 1E15
        // and 0.000001, with no plus sign and no leading zeros in the exponent.
        QTest::newRow("FloatToStr") << "FloatToStr(1 / 3)"
                                    << "0.333333333333333"
                                    << "String";
        QTest::newRow("FloatToStr large") << "FloatToStr(1E15)"
                                          << "1E15"
                                          << "String";
        QTest::newRow("FloatToStr small") << "FloatToStr(0.000001)"
                                          << "1E-6"
                                          << "String";
        // As the row names give, the second argument selects general (0), exponent (1), fixed (2),
        // number (3) or currency (4). Precision 6 rounds 1234.5678 to 1234.57; in exponent form,
        // precision 4 and digits 2 give 1.235E+03.
        QTest::newRow("FloatToStrF general") << "FloatToStrF(1234.5678, 0, 6, 0)"
                                             << "1234.57"
                                             << "String";
        QTest::newRow("FloatToStrF exponent") << "FloatToStrF(1234.5678, 1, 4, 2)"
                                              << "1.235E+03"
                                              << "String";
        QTest::newRow("FloatToStrF fixed") << "FloatToStrF(1234.5678, 2, 15, 2)"
                                           << "1234.57"
                                           << "String";
        // The number form adds thousands separators, and the currency form puts the settings'
        // currency sign before the minus.
        QTest::newRow("FloatToStrF number") << "FloatToStrF(1234.5678, 3, 15, 2)"
                                            << "1,234.57"
                                            << "String";
        QTest::newRow("FloatToStrF currency") << "FloatToStrF(-1234.5678, 4, 15, 2)"
                                              << "￥-1,234.57"
                                              << "String";
        QTest::newRow("Format") << "Format(\"%d\", 5)"
                                << "5"
                                << "String";
        // %5.1f pads 3.1 to width 5, %-4d pads 7 on the right to width 4, and %x writes 255 in
        // upper-case hex.
        QTest::newRow("Format several") << "Format(\"%5.1f|%-4d|%x|%s\", 3.14159, 7, 255, \"ab\")"
                                        << "  3.1|7   |FF|ab"
                                        << "String";
        // The result of EXTRACTYEAR, and that result plus 1, are both accepted by %d, and
        // EXTRACTMONTH's result by %x. The output is 2004, 2005 and 8.
        QTest::newRow("Format a word and an Int64")
            << "Format(\"%d|%d|%x\", EXTRACTYEAR(ENCODEDATE(2004, 8, 1)), EXTRACTYEAR(ENCODEDATE(2004, 8, 1)) + 1, "
               "EXTRACTMONTH(ENCODEDATE(2004, 8, 1)))"
            << "2004|2005|8"
            << "String";
        // Format with no arguments and FmtLoadStr both give an empty string.
        QTest::newRow("Format no arguments") << "Format()"
                                             << ""
                                             << "String";
        QTest::newRow("FmtLoadStr") << "FmtLoadStr(1, 2)"
                                    << ""
                                    << "String";
        QTest::newRow("FormatCurr") << "FormatCurr(\"#,##0.00\", 1234.5)"
                                    << "1,234.50"
                                    << "String";
        QTest::newRow("FormatDateTime") << "FormatDateTime(\"yyyy-mm-dd hh:nn:ss\", ENCODEDATE(2024, 2, 9) + 0.5)"
                                        << "2024-02-09 12:00:00"
                                        << "String";
        // 0.125 shown with two decimals rounds up to 0.13.
        QTest::newRow("FormatFloat") << "FormatFloat(\"0.00\", 0.125)"
                                     << "0.13"
                                     << "String";
        // The mask places a hyphen after the first three of the seven digits.
        QTest::newRow("FormatMaskText") << "FormatMaskText(\"000-0000;0;_\", \"1234567\")"
                                        << "123-4567"
                                        << "String";
        QTest::newRow("IntToHex") << "IntToHex(255, 4)"
                                  << "00FF"
                                  << "String";
        // The width of 2 is a minimum: -1 still shows all eight digits, FFFFFFFF.
        QTest::newRow("IntToHex negative") << "IntToHex(-1, 2)"
                                           << "FFFFFFFF"
                                           << "String";
        QTest::newRow("IntToStr") << "IntToStr(-12)"
                                  << "-12"
                                  << "String";
        // 2.5 goes to 2, its even neighbour, not to 3.
        QTest::newRow("IntToStr rounds halves to even") << "IntToStr(2.5)"
                                                        << "2"
                                                        << "String";
        // Surrounding spaces are accepted, and 12.34565 comes back as 12.3456 at four decimals.
        // The largest currency value, 922337203685477.5807, passes through exactly.
        QTest::newRow("StrToCurr") << "StrToCurr(\" 12.34565 \")"
                                   << "12.3456"
                                   << "Currency";
        QTest::newRow("StrToCurr exact") << "StrToCurr(\"922337203685477.5807\")"
                                         << "922337203685477.5807"
                                         << "Currency";
        // StrToDate accepts slashes or dashes. A two-digit year of 24 gives 2024 while 80 gives
        // 1980, and a month and day alone take the clock's year.
        QTest::newRow("StrToDate") << "StrToDate(\"2024/2/29\")"
                                   << "2024/2/29"
                                   << "Date";
        QTest::newRow("StrToDate with dashes") << "StrToDate(\"2024-2-29\")"
                                               << "2024/2/29"
                                               << "Date";
        QTest::newRow("StrToDate two-digit year") << "StrToDate(\"24/2/29\")"
                                                  << "2024/2/29"
                                                  << "Date";
        QTest::newRow("StrToDate two-digit year last century") << "StrToDate(\"80/2/29\")"
                                                               << "1980/2/29"
                                                               << "Date";
        QTest::newRow("StrToDate month and day") << "StrToDate(\"3/5\")"
                                                 << "2024/3/5"
                                                 << "Date";
        QTest::newRow("StrToDateTime") << "StrToDateTime(\"2024/2/29 13:45\")"
                                       << "2024/2/29 13:45:00"
                                       << "Date";
        // A time on its own is shown as the time only, 13:45:00.
        QTest::newRow("StrToDateTime time only") << "StrToDateTime(\"13:45\")"
                                                 << "13:45:00"
                                                 << "Date";
        // The hour is shown without a leading zero.
        QTest::newRow("StrToTime") << "StrToTime(\"1:30:15\")"
                                   << "1:30:15"
                                   << "Date";
        // The marker in the afternoon row turns 1:30 into 13:30:00, and am on 12:30 gives 0:30:00.
        QTest::newRow("StrToTime afternoon") << "StrToTime(\"下午1:30\")"
                                             << "13:30:00"
                                             << "Date";
        QTest::newRow("StrToTime PM") << "StrToTime(\"12:30 am\")"
                                      << "0:30:00"
                                      << "Date";
        QTest::newRow("StrToFloat") << "StrToFloat(\"1.5e3\")"
                                    << "1500"
                                    << "Double";
        QTest::newRow("StrToInt") << "StrToInt(\"-42\")"
                                  << "-42"
                                  << "Integer";
        // A $ prefix reads the rest as hex, so $FF gives 255. StrToIntDef returns its second
        // argument, 7, for text that is not a number.
        QTest::newRow("StrToInt hex") << "StrToInt(\"$FF\")"
                                      << "255"
                                      << "Integer";
        QTest::newRow("StrToIntDef") << "StrToIntDef(\"abc\", 7)"
                                     << "7"
                                     << "Integer";
        // TextToFloat writes the number into v and returns whether it read one. With a third
        // argument of 1, v comes back as a Currency; on failure v keeps its 7.
        QTest::newRow("TextToFloat") << "ok := TextToFloat(\"2.5\", v, 0); RESULT := Concat(ok, \"|\", v)"
                                     << "True|2.5"
                                     << "String";
        QTest::newRow("TextToFloat currency") << "ok := TextToFloat(\"2.5\", v, 1); RESULT := v"
                                              << "2.5"
                                              << "Currency";
        QTest::newRow("TextToFloat no number")
            << "v := 7; ok := TextToFloat(\"abc\", v, 0); RESULT := Concat(ok, \"|\", v)"
            << "False|7"
            << "String";
        // Unlike StrToFloat and StrToInt, these casts give 0 for text that is not a number.
        // Integer also gives 0 for 3E9, which IntToStr rejects with a range error, and it turns
        // 2.5 into 2.
        QTest::newRow("Extended") << "Extended(\"2.5\")"
                                  << "2.5"
                                  << "Double";
        QTest::newRow("Extended of no number") << "Extended(\"abc\")"
                                               << "0"
                                               << "Double";
        QTest::newRow("Integer") << "Integer(2.5)"
                                 << "2"
                                 << "Integer";
        QTest::newRow("Integer of no number") << "Integer(\"abc\")"
                                              << "0"
                                              << "Integer";
        QTest::newRow("Integer beyond 32 bits") << "Integer(3E9)"
                                                << "0"
                                                << "Integer";
    }
    // Each row goes to compareRun together with its expected text and type name.
    void rows()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QString, type);
        compareRun(text, value, type);
    }

    // Each row gives the script text and the exact message of the error it must raise.
    void errors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Both are rejected: %d with no argument, and %s given an integer.
        QTest::newRow("Format missing argument") << "Format(\"%d\")"
                                                 << "No argument for format '%d'";
        QTest::newRow("Format wrong kind") << "Format(\"x%sy\", 5)"
                                           << "Format 'x%sy' invalid or incompatible with argument";
        // A file date of 0 cannot be turned into a date.
        QTest::newRow("FileDateToDateTime of 0") << "FileDateToDateTime(0)"
                                                 << "Invalid argument to date encode";
        QTest::newRow("StrToCurr") << "StrToCurr(\"x\")"
                                   << "'x' is not a valid floating point value";
        // 1E20 is beyond the currency range, whose top value, 922337203685477.5807, the rows above
        // accept.
        QTest::newRow("StrToCurr beyond the range") << "StrToCurr(\"1E20\")"
                                                    << "'1E20' is not a valid floating point value";
        // The 30th of February is rejected, and so is a valid date followed by a time.
        QTest::newRow("StrToDate") << "StrToDate(\"2024/2/30\")"
                                   << "'2024/2/30' is not a valid date";
        QTest::newRow("StrToDate with a time") << "StrToDate(\"2024/2/3 1:00\")"
                                               << "'2024/2/3 1:00' is not a valid date";
        QTest::newRow("StrToDateTime") << "StrToDateTime(\"bad\")"
                                       << "'bad' is not a valid date and time";
        QTest::newRow("StrToTime") << "StrToTime(\"25:00\")"
                                   << "'25:00' is not a valid time";
        // A 12-hour marker after an hour above 12 is rejected.
        QTest::newRow("StrToTime marker on 13") << "StrToTime(\"13:00 PM\")"
                                                << "'13:00 PM' is not a valid time";
        // A comma is not taken as the decimal point under the fixed settings.
        QTest::newRow("StrToFloat") << "StrToFloat(\"1,5\")"
                                    << "'1,5' is not a valid floating point value";
        QTest::newRow("StrToInt") << "StrToInt(\"abc\")"
                                  << "'abc' is not a valid integer value";
        // 2147483648 is one more than the largest 32-bit signed integer.
        QTest::newRow("StrToInt beyond 32 bits") << "StrToInt(\"2147483648\")"
                                                 << "'2147483648' is not a valid integer value";
        // Out-of-range values raise Range check error instead of a conversion message.
        QTest::newRow("DateToStr out of range") << "DateToStr(3000000)"
                                                << "Range check error";
        QTest::newRow("IntToStr beyond 32 bits") << "IntToStr(3E9)"
                                                 << "Range check error";
    }
    void errors()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        compareError(text, message);
    }
};

// The .moc include is needed because the class with Q_OBJECT is declared in this .cpp file.
TAVRIN_TEST_GUILESS_MAIN(tst_ConvertFunctions)
#include "tst_ConvertFunctions.moc"
