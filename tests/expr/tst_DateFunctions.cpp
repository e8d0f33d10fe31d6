/*
 * Checks the date and time functions through compiled scripts, with the host clock fixed by
 * initTestCase and released by cleanupTestCase. Table rows compare the displayed value and type
 * name of each expression through compareRun, and error rows compare messages through
 * compareError. Further cases check that literal arguments of DecodeDate stay unchanged, that NaN
 * and infinity raise errors when the C++ functions are called directly, and that file dates pack
 * and unpack as expected.
 */
#include "EngineFixture.h"
#include "expr/run/EngineHost.h"
#include "expr/value/DateTime.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace expr;

// The date and time functions through compiled scripts, on a fixed clock (Thursday 29 February 2024,
// 13:45:30.250).
class tst_DateFunctions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every call to the clock returns this instant, so DATE, Now and Time give the same answer
        // in every row.
        SetHostClock([] { return QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30, 250)); });
    }
    void cleanupTestCase() { SetHostClock({}); }

    void rows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("type");
        QTest::newRow("DATE") << "DATE()"
                              << "2024/2/29"
                              << "Date";
        QTest::newRow("Now") << "Now()"
                             << "2024/2/29 13:45:30"
                             << "Date";
        QTest::newRow("Time") << "Time()"
                              << "13:45:30"
                              << "Date";
        QTest::newRow("ENCODEDATE") << "ENCODEDATE(2004, 8, 1)"
                                    << "2004/8/1"
                                    << "Date";
        QTest::newRow("EXTRACTYEAR") << "EXTRACTYEAR(ENCODEDATE(2004, 8, 1))"
                                     << "2004"
                                     << "Word";
        // Adding 1 to a Word result gives an Int64, not another Word.
        QTest::newRow("Word plus 1 is Int64") << "EXTRACTYEAR(ENCODEDATE(2004, 8, 1)) + 1"
                                              << "2005"
                                              << "Int64";
        QTest::newRow("EXTRACTMONTH") << "EXTRACTMONTH(ENCODEDATE(2004, 8, 1))"
                                      << "8"
                                      << "Word";
        QTest::newRow("EXTRACTDAY") << "EXTRACTDAY(ENCODEDATE(2004, 8, 1))"
                                    << "1"
                                    << "Word";
        QTest::newRow("DAYOFWEEK Sunday") << "DAYOFWEEK(ENCODEDATE(2004, 8, 1))"
                                          << "1"
                                          << "Word";
        // Serial 0 falls on a Saturday, so DAYOFWEEK gives 7; serial -1 is the Friday before, 6,
        // so counting goes on correctly below zero.
        QTest::newRow("DAYOFWEEK Saturday of day 0") << "DAYOFWEEK(0)"
                                                     << "7"
                                                     << "Word";
        QTest::newRow("DAYOFWEEK before day 0") << "DAYOFWEEK(-1)"
                                                << "6"
                                                << "Word";
        QTest::newRow("date from a string") << "EXTRACTMONTH(\"2024/3/5\")"
                                            << "3"
                                            << "Word";
        QTest::newRow("EncodeTime") << "EncodeTime(12, 30, 15, 500)"
                                    << "12:30:15"
                                    << "Date";
        // Day 31 does not exist in February, so IncMonth clamps to the month's last day: 29 in
        // 2024 and 28 in 2023.
        QTest::newRow("IncMonth to February end") << "IncMonth(ENCODEDATE(2024, 1, 31), 1)"
                                                  << "2024/2/29"
                                                  << "Date";
        QTest::newRow("IncMonth non-leap") << "IncMonth(ENCODEDATE(2023, 1, 31), 1)"
                                           << "2023/2/28"
                                           << "Date";
        // Thirteen months back from January 2024 crosses a year: 2024/1 minus 13 months is
        // 2022/12, with the day kept at 15.
        QTest::newRow("IncMonth back over a year") << "IncMonth(ENCODEDATE(2024, 1, 15), -13)"
                                                   << "2022/12/15"
                                                   << "Date";
        QTest::newRow("IncMonth keeps the time") << "IncMonth(ENCODEDATE(2024, 1, 31) + 0.5, 1)"
                                                 << "2024/2/29 12:00:00"
                                                 << "Date";
        QTest::newRow("IsLeapYear 2000") << "IsLeapYear(2000)"
                                         << "1"
                                         << "Integer";
        QTest::newRow("IsLeapYear 1900") << "IsLeapYear(1900)"
                                         << "0"
                                         << "Integer";
        // y, m and d need no declaration; DecodeDate writes them, giving 2024 * 10000 + 2 * 100 +
        // 29 = 20240229.
        QTest::newRow("DecodeDate writes its arguments")
            << "DecodeDate(ENCODEDATE(2024, 2, 29), y, m, d); RESULT := y * 10000 + m * 100 + d"
            << "20240229"
            << "Int64";
        QTest::newRow("DecodeTime writes its arguments")
            << "DecodeTime(EncodeTime(1, 2, 3, 4), h, n, s, z); RESULT := Concat(h, \":\", n, \":\", s, \".\", z)"
            << "1:2:3.4"
            << "String";
        // Only the fraction of -1.25 counts as the time: 0.25 of a day is 6 hours.
        QTest::newRow("DecodeTime of a negative date") << "DecodeTime(-1.25, h, n, s, z); RESULT := h"
                                                       << "6"
                                                       << "Word";
        QTest::newRow("ReplaceDate") << "x := ENCODEDATE(2000, 1, 1) + 0.25; ReplaceDate(x, ENCODEDATE(2024, 5, 6)); "
                                        "RESULT := x"
                                     << "2024/5/6 6:00:00"
                                     << "Date";
        QTest::newRow("ReplaceTime") << "x := ENCODEDATE(2000, 1, 1) + 0.25; ReplaceTime(x, 0.5); RESULT := x"
                                     << "2000/1/1 12:00:00"
                                     << "Date";
        // On the negative serial -2.0 the day part stays 1899/12/28 and 0.25 adds 6:00, so the
        // time does not pull the date back across zero.
        QTest::newRow("ReplaceTime before day 0") << "x := -2.0; ReplaceTime(x, 0.25); RESULT := x"
                                                  << "1899/12/28 6:00:00"
                                                  << "Date";
        QTest::newRow("first day of year 1") << "EXTRACTYEAR(ENCODEDATE(1, 1, 1))"
                                             << "1"
                                             << "Word";
        // A fraction of 0.99 added to the last valid day must not push the day past the 31st.
        QTest::newRow("last day of year 9999") << "EXTRACTDAY(ENCODEDATE(9999, 12, 31) + 0.99)"
                                               << "31"
                                               << "Word";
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
        const QString range = "Range check error";
        QTest::newRow("30 February") << "ENCODEDATE(2024, 2, 30)"
                                     << "Invalid argument to date encode";
        QTest::newRow("year 0") << "ENCODEDATE(0, 1, 1)"
                                << "Invalid argument to date encode";
        QTest::newRow("year 10000") << "ENCODEDATE(10000, 1, 1)"
                                    << "Invalid argument to date encode";
        QTest::newRow("hour 24") << "EncodeTime(24, 0, 0, 0)"
                                 << "Invalid argument to time encode";
        QTest::newRow("millisecond 1000") << "EncodeTime(0, 0, 0, 1000)"
                                          << "Invalid argument to time encode";
        QTest::newRow("IncMonth past 9999") << "IncMonth(ENCODEDATE(9999, 12, 1), 1)"
                                            << "Invalid argument to date encode";
        // Serials outside years 1 to 9999, and values far too large to be a date, raise a range
        // error instead of a wrong date.
        QTest::newRow("before year 1") << "EXTRACTYEAR(-693594)" << range;
        QTest::newRow("after year 9999") << "EXTRACTDAY(2958466)" << range;
        QTest::newRow("huge") << "DecodeDate(1E300, y, m, d)" << range;
        QTest::newRow("huge time") << "DecodeTime(-1E300, h, n, s, z)" << range;
        // A string that is no date gives a conversion error from String to Double.
        QTest::newRow("no number") << "EXTRACTDAY(\"abc\")"
                                   << "Could not convert variant of type (String) into type (Double)";
    }
    void errors()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        compareError(text, message);
    }

    // A literal argument is never written: the same compiled text decodes again with its constant intact.
    void decodeIntoLiteralsLeavesThem()
    {
        Library lib;
        // The literals 1, 2 and 3 stand where DecodeDate writes its results; a second Evaluate of
        // the same compiled text still gives 1 + 2 + 3 = 6.
        lib.object.SetText("DecodeDate(45000, 1, 2, 3); RESULT := 1 + 2 + 3");
        QCOMPARE(displayOf(lib.object.Evaluate()), QString("6"));
        QCOMPARE(displayOf(lib.object.Evaluate()), QString("6"));
    }

    // NaN reaches the date functions only from outside the scripts' arithmetic.
    void notANumberIsOutOfRange()
    {
        // These direct C++ calls reach the functions with values that scripts cannot produce.
        QVERIFY_THROWS_EXCEPTION(EMathError, DecodeDate(std::nan("")));
        QVERIFY_THROWS_EXCEPTION(EMathError, DayOfWeek(std::numeric_limits<double>::infinity()));
    }

    void fileDates_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("fileDate");
        // The layout follows the shifts in the rows below: year minus 1980 from bit 25, month from
        // bit 21, day from bit 16, hour from bit 11, minute from bit 5, then seconds halved.
        // 1980/1/1 packs as 1 << 21 | 1 << 16, which is 0x00210000.
        QTest::newRow("1980 start") << "1980/1/1 0:00:00" << int(0x00210000);
        // Seconds are stored halved, so second 31 becomes 15, the same as 30 would.
        QTest::newRow("odd second drops")
            << "2024/2/29 13:45:31" << int((44u << 25 | 2u << 21 | 29u << 16 | 13u << 11 | 45u << 5 | 15u));
        // 2107 is year offset 127, the largest that seven bits hold, and 58 seconds is stored as
        // 29.
        QTest::newRow("2107 end") << "2107/12/31 23:59:58"
                                  << int(127u << 25 | 12u << 21 | 31u << 16 | 23u << 11 | 59u << 5 | 29u);
        // Dates outside 1980 to 2107 pack to 0, and the round trip below is skipped for them.
        QTest::newRow("before 1980") << "1979/12/31 23:59:59" << 0;
        QTest::newRow("after 2107") << "2108/1/1 0:00:00" << 0;
    }
    void fileDates()
    {
        QFETCH(QString, date);
        QFETCH(int, fileDate);
        double serial = 0;
        QVERIFY(TryTextToDateTime(date.toStdString(), serial));
        QCOMPARE(DateTimeToFileDate(serial), int32_t(fileDate));
        if (fileDate) {
            const double back = FileDateToDateTime(fileDate);
            // Unpacking and packing again must give the same number, and the unpacked serial may
            // differ from the parsed one by less than two seconds because the odd second is lost.
            QCOMPARE(DateTimeToFileDate(back), int32_t(fileDate));
            QVERIFY(std::fabs(back - serial) < 2.0 / 86400);
        }
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_DateFunctions)
#include "tst_DateFunctions.moc"
