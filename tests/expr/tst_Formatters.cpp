/*
 * Exercises the engine's number, currency, date, mask and printf-style formatters directly, below
 * the script layer. They take and return GBK byte strings, so textOf and bytes convert at the
 * edges and every table can be written in Unicode. Format reads its arguments as a TVarRecArray
 * built from Values by ArgsFromValues. The formatted helper turns an engine Exception into its
 * message, so errors are compared like results. Data-driven tables fix exact outputs. A seeded
 * fuzz loop checks that arbitrary input stays within the run limit or fails with an engine
 * exception. The last tests check widths and precisions against the string limit installed by
 * RunLimitsScope.
 */
#include "expr/run/EvalObj.h"
#include "expr/value/DateTime.h"
#include "expr/value/Formatters.h"
#include "expr/value/VariantOps.h"
#include "platform/Gbk.h"
#include "tests/support/TestMain.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace expr;

namespace {

// Turns the engine's GBK bytes into a QString for comparison.
QString textOf(const std::string& bytes)
{
    return Gbk::decode(QByteArray::fromStdString(bytes));
}

// Encodes a test's Unicode text into the GBK bytes the formatters take.
std::string bytes(const QString& text)
{
    return Gbk::encode(text).toStdString();
}

// Whole days from the QDate named below, plus the time of day as a fraction of 86400000
// milliseconds; for example, six hours adds 21600000 / 86400000 = 0.25.
double serialOf(int y, int m, int d, int h = 0, int n = 0, int s = 0, int z = 0)
{
    const QDate date(y, m, d);
    return double(date.toJulianDay() - QDate(1899, 12, 30).toJulianDay()) +
           (((h * 60 + n) * 60 + s) * 1000 + z) / 86400000.0;
}

// Format's result, or its message. Integers as Integer, reals as Double, long longs as Currency
// (ten-thousandths), texts as strings.
QString formatted(const QString& format, const QVariantList& arguments)
{
    // A literal 5 in a row is an Int and 2.5 is a Double, so rows choose the argument kind by how
    // the number is written. Any type not matched, strings included, becomes text through
    // toString.
    std::vector<Value> values;
    for (const QVariant& a : arguments) {
        if (a.typeId() == QMetaType::Int)
            values.push_back(Value::fromInt(a.toInt()));
        else if (a.typeId() == QMetaType::Double)
            values.push_back(Value::fromDouble(a.toDouble()));
        else if (a.typeId() == QMetaType::LongLong)
            values.push_back(Value::fromCurrencyScaled(a.toLongLong()));
        else
            values.push_back(Value::fromText(a.toString()));
    }
    // Converts the whole list, from index 0 for its full size, into the records Format reads by
    // pointer and count; the records stay alive as a local until Format returns.
    const TVarRecArray records = ArgsFromValues(values, 0, int(values.size()));
    try {
        return textOf(formats::Format(bytes(format), records.records.data(), int(records.records.size())));
    } catch (const Exception& e) {
        // Returning the message lets rows give an error text in the expected column.
        return e.text();
    }
}

} // namespace

// The formatters as plain functions: a table each, then fuzzing with a fixed seed.
class tst_Formatters : public QObject
{
    Q_OBJECT

private slots:
    void formatFloat_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Halves round away from zero on the decimal value: 0.125 gives 0.13 and -0.125 gives
        // -0.13. 1.005, stored in binary just below that value, still gives 1.01.
        QTest::newRow("halves away from zero") << "0.00" << 0.125 << "0.13";
        QTest::newRow("negative half") << "0.00" << -0.125 << "-0.13";
        QTest::newRow("decimal value, not binary") << "0.00" << 1.005 << "1.01";
        QTest::newRow("hashes drop zeros") << "#.##" << 1.0 << "1";
        QTest::newRow("hash below one") << "#.##" << 0.5 << ".5";
        QTest::newRow("zero before the point") << "0.##" << 0.5 << "0.5";
        QTest::newRow("thousands") << "#,##0.00" << 1234567.891 << "1,234,567.89";
        QTest::newRow("thousands small") << "#,##0" << 12.0 << "12";
        QTest::newRow("leading zeros") << "0000" << 42.0 << "0042";
        QTest::newRow("extra digits go first") << "0" << 12345.0 << "12345";
        QTest::newRow("literal between digits") << "00-00" << 1234.0 << "12-34";
        // Quoted text in either quote style is copied as written, and 3.25 shown with one decimal
        // rounds up to 3.3.
        QTest::newRow("quoted text") << "'价格 '0.0\"元\"" << 3.25 << "价格 3.3元";
        // In the exponent, E+ always prints a sign and E- prints only a minus. The exponent has at
        // least as many digits as the zeros after it: 0.00012 with E-0 gives E-4, and 1200 with
        // E-00 gives E03.
        QTest::newRow("scientific") << "0.00E+00" << 1234.5 << "1.23E+03";
        QTest::newRow("scientific negative exponent") << "0.0E-0" << 0.00012 << "1.2E-4";
        QTest::newRow("scientific E- positive") << "0.0E-00" << 1200.0 << "1.2E03";
        QTest::newRow("scientific two whole digits") << "00.0E+0" << 12345.0 << "12.3E+3";
        QTest::newRow("scientific zero") << "0.0E+00" << 0.0 << "0.0E+00";
        // Semicolons outside quotes split sections. The second section formats negatives and adds
        // no sign of its own. An empty second section falls back to the first section with a
        // minus. The third section is used when the value rounds to zero under the first, as 0.04
        // does with one decimal. A negative that rounds to zero prints without a minus.
        QTest::newRow("negative section has no sign") << "0.0;(0.0)" << -2.5 << "(2.5)";
        QTest::newRow("positive section for negative") << "0.0;;" << -2.5 << "-2.5";
        QTest::newRow("zero section") << "0.0;-0.0;'zero'" << 0.0 << "zero";
        QTest::newRow("rounds to zero uses zero section") << "0.0;-0.0;'zero'" << 0.04 << "zero";
        QTest::newRow("negative rounds to zero") << "0.0" << -0.04 << "0.0";
        QTest::newRow("empty zero section") << "0.0;-0.0;" << 0.0 << "0.0";
        // An empty picture, or an empty first section, prints the general form with up to 15
        // significant digits, as the 1/3 row shows.
        QTest::newRow("empty picture") << "" << 2.5 << "2.5";
        QTest::newRow("empty positive section") << ";0" << 1.0 / 3 << "0.333333333333333";
        // A single 0 does not limit the whole digits, so 1e20 prints in full.
        QTest::newRow("beyond fifteen digits") << "0" << 1e20 << "100000000000000000000";
        QTest::newRow("semicolon in quotes") << "'a;b'0" << 1.0 << "a;b1";
        // NaN and infinities print as words, whatever the picture.
        QTest::newRow("not a number") << "0.00" << std::numeric_limits<double>::quiet_NaN() << "NAN";
        QTest::newRow("minus infinity") << "0.00" << -std::numeric_limits<double>::infinity() << "-INF";
    }
    void formatFloat()
    {
        QFETCH(QString, picture);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(textOf(formats::FormatFloat(bytes(picture), value)), expected);
    }

    void formatCurr_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<qlonglong>("scaled");
        QTest::addColumn<QString>("expected");
        // The value is a count of ten-thousandths, so 12345 is 1.2345. Both ends of the 64-bit
        // range format correctly, including the smallest, whose magnitude has no positive 64-bit
        // counterpart.
        QTest::newRow("exact four decimals") << "0.0000" << qlonglong(12345) << "1.2345";
        QTest::newRow("halves away from zero") << "0.000" << qlonglong(-12345) << "-1.235";
        QTest::newRow("largest") << "#,##0.0000" << std::numeric_limits<qlonglong>::max() << "922,337,203,685,477.5807";
        QTest::newRow("smallest") << "0.0000" << std::numeric_limits<qlonglong>::min() << "-922337203685477.5808";
        QTest::newRow("empty picture") << "" << qlonglong(12500) << "1.25";
    }
    void formatCurr()
    {
        QFETCH(QString, picture);
        QFETCH(qlonglong, scaled);
        QFETCH(QString, expected);
        QCOMPARE(textOf(formats::FormatCurr(bytes(picture), scaled)), expected);
    }

    void floatToStrF_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("precision");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("expected");
        // format picks the kind: 0 general, 1 exponent, 2 fixed, 3 number with thousands, 4
        // currency. Any other value, 9 below, falls back to general. precision counts significant
        // digits. digits counts decimals, or for the exponent kind its minimum digit count.
        QTest::newRow("general") << 1234.5678 << 0 << 6 << 0 << "1234.57";
        QTest::newRow("general to exponent") << 1234.5678 << 0 << 3 << 0 << "1.23E3";
        QTest::newRow("general exponent digits") << 1e-7 << 0 << 15 << 2 << "1E-07";
        QTest::newRow("general zero") << 0.0 << 0 << 15 << 0 << "0";
        QTest::newRow("exponent") << 1234.5678 << 1 << 4 << 2 << "1.235E+03";
        QTest::newRow("exponent negative") << -0.00012 << 1 << 3 << 0 << "-1.20E-4";
        QTest::newRow("exponent one digit") << 5.0 << 1 << 1 << 1 << "5E+0";
        QTest::newRow("fixed") << 1234.5678 << 2 << 15 << 2 << "1234.57";
        QTest::newRow("fixed halves away from zero") << 0.125 << 2 << 15 << 2 << "0.13";
        QTest::newRow("fixed no decimals") << 2.5 << 2 << 15 << 0 << "3";
        // Fixed switches to exponent form when the whole part has more digits than precision
        // allows: 123456 with precision 4 gives 1.235E+5.
        QTest::newRow("fixed too many whole digits") << 123456.0 << 2 << 4 << 2 << "1.235E+5";
        QTest::newRow("fixed no negative zero") << -0.001 << 2 << 15 << 2 << "0.00";
        QTest::newRow("number") << 1234567.5 << 3 << 15 << 1 << "1,234,567.5";
        QTest::newRow("number negative") << -1234.0 << 3 << 15 << 0 << "-1,234";
        QTest::newRow("currency") << 1.0 << 4 << 15 << 2 << "￥1.00";
        QTest::newRow("currency negative") << -1.0 << 4 << 15 << 2 << "￥-1.00";
        QTest::newRow("currency thousands") << 1234.5 << 4 << 15 << 2 << "￥1,234.50";
        QTest::newRow("unknown kind is general") << 2.5 << 9 << 15 << 0 << "2.5";
        // A request for 40 decimals yields 18.
        QTest::newRow("digits capped") << 1.0 << 2 << 15 << 40 << "1.000000000000000000";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 2 << 15 << 2 << "INF";
    }
    void floatToStrF()
    {
        QFETCH(double, value);
        QFETCH(int, format);
        QFETCH(int, precision);
        QFETCH(int, digits);
        QFETCH(QString, expected);
        QCOMPARE(textOf(formats::FloatToStrF(value, format, precision, digits)), expected);
    }

    // The text the main evaluation entry gives for a real.
    void floatToStr_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // The plain form is used up to 15 whole digits and down to 0.00001; past either bound, the
        // exponent form is used. In the carry row, a value just under 1 rounds at 15 digits up to
        // 1.
        QTest::newRow("third") << 1.0 / 3 << "0.333333333333333";
        QTest::newRow("1E15") << 1e15 << "1E15";
        QTest::newRow("below 1E15") << 999999999999999.0 << "999999999999999";
        QTest::newRow("0.00001") << 0.00001 << "0.00001";
        QTest::newRow("0.000009") << 0.000009 << "9E-6";
        QTest::newRow("negative") << -1.5e-7 << "-1.5E-7";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("carry") << 0.9999999999999999 << "1";
    }
    void floatToStr()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(textOf(formats::FloatToStr(value)), expected);
    }

    void format_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("expected"); // or the message
        QTest::newRow("integer") << "%d" << QVariantList{5} << "5";
        QTest::newRow("precision pads digits") << "%.4d" << QVariantList{-5} << "-0005";
        QTest::newRow("width") << "[%5d]" << QVariantList{42} << "[   42]";
        QTest::newRow("left") << "[%-5d]" << QVariantList{42} << "[42   ]";
        // %u reads the 32-bit pattern of -1 as unsigned, and %p prints 8 hex digits.
        QTest::newRow("unsigned") << "%u" << QVariantList{-1} << "4294967295";
        QTest::newRow("hex") << "%x" << QVariantList{255} << "FF";
        QTest::newRow("hex precision") << "%.4x" << QVariantList{255} << "00FF";
        QTest::newRow("pointer") << "%p" << QVariantList{255} << "000000FF";
        QTest::newRow("string") << "%s!" << QVariantList{"abc"} << "abc!";
        QTest::newRow("string precision") << "%.2s" << QVariantList{"abc"} << "ab";
        // Precision on a string counts bytes but never splits a double-byte character. A 3-byte
        // cut of two such characters would halve the second, so only the first is kept.
        QTest::newRow("string precision keeps pairs") << "%.3s" << QVariantList{"中文"} << "中";
        QTest::newRow("fixed") << "%.3f" << QVariantList{2.0005} << "2.001";
        // %f and %n without a precision print 2 decimals; %e prints 15 significant digits and a
        // three-digit exponent.
        QTest::newRow("fixed default") << "%f" << QVariantList{2.0} << "2.00";
        QTest::newRow("exponent") << "%e" << QVariantList{1234.5} << "1.23450000000000E+003";
        QTest::newRow("exponent precision") << "%.3e" << QVariantList{1234.5} << "1.23E+003";
        QTest::newRow("general") << "%g" << QVariantList{0.5} << "0.5";
        QTest::newRow("number") << "%n" << QVariantList{1234.5} << "1,234.50";
        QTest::newRow("money") << "%m" << QVariantList{-2.0} << "￥-2.00";
        QTest::newRow("upper-case type") << "%D" << QVariantList{3} << "3";
        QTest::newRow("percent") << "100%%" << QVariantList{} << "100%";
        // An index picks the argument, and the next plain directive takes the argument after it:
        // %1:s gives b, %0:s gives a, then %s takes index 1 again, which is b.
        QTest::newRow("index") << "%1:s %0:s %s" << QVariantList{"a", "b"} << "b a b";
        // A star takes the width or precision from the next argument. A negative width
        // left-justifies, as the minus flag does.
        QTest::newRow("star width") << "[%*d]" << QVariantList{4, 7} << "[   7]";
        QTest::newRow("star precision") << "%.*f" << QVariantList{1, 2.25} << "2.3";
        QTest::newRow("negative star width") << "[%*d]" << QVariantList{-3, 7} << "[7  ]";
        // A LongLong becomes a currency, which %f accepts: 12345 ten-thousandths prints as 1.2345.
        QTest::newRow("currency argument") << "%.4f" << QVariantList{QVariant::fromValue(qlonglong(12345))} << "1.2345";
        // Too few arguments give their own message. Type mismatches, unknown letters, a format
        // ending inside a directive and a star fed a non-integer all share one message that quotes
        // the whole format.
        QTest::newRow("missing") << "%d %d" << QVariantList{1} << "No argument for format '%d %d'";
        QTest::newRow("integer as string")
            << "%s" << QVariantList{5} << "Format '%s' invalid or incompatible with argument";
        QTest::newRow("string as integer")
            << "%d" << QVariantList{"5"} << "Format '%d' invalid or incompatible with argument";
        QTest::newRow("real as integer") << "%d" << QVariantList{2.5}
                                         << "Format '%d' invalid or incompatible with argument";
        QTest::newRow("integer as real") << "%f" << QVariantList{2}
                                         << "Format '%f' invalid or incompatible with argument";
        QTest::newRow("unknown type") << "%k" << QVariantList{2} << "Format '%k' invalid or incompatible with argument";
        QTest::newRow("ends in a directive")
            << "%5" << QVariantList{2} << "Format '%5' invalid or incompatible with argument";
        QTest::newRow("star without integer")
            << "%*d" << QVariantList{"x", 1} << "Format '%*d' invalid or incompatible with argument";
    }
    void format()
    {
        QFETCH(QString, format);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, expected);
        QCOMPARE(formatted(format, arguments), expected);
    }

    void formatDateTime_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("serial");
        QTest::addColumn<QString>("expected");
        const double morning = serialOf(2024, 2, 9, 8, 5, 3, 7);
        const double evening = serialOf(2024, 12, 25, 20, 45, 30);
        // c prints the short date followed by the long time, and drops the time when it is
        // midnight; an empty format acts as c.
        QTest::newRow("c") << "c" << morning << "2024/2/9 8:05:03";
        QTest::newRow("c at midnight") << "c" << serialOf(2024, 2, 9) << "2024/2/9";
        QTest::newRow("empty is c") << "" << evening << "2024/12/25 20:45:30";
        QTest::newRow("days") << "d dd ddd dddd" << morning << "9 09 周五 星期五";
        QTest::newRow("short date") << "ddddd" << morning << "2024/2/9";
        QTest::newRow("long date") << "dddddd" << morning << "2024年2月9日";
        QTest::newRow("months") << "m mm mmm mmmm" << morning << "2 02 2月 二月";
        QTest::newRow("December") << "mmmm" << evening << "十二月";
        QTest::newRow("years") << "yy yyyy" << morning << "24 2024";
        QTest::newRow("hours") << "h hh" << morning << "8 08";
        QTest::newRow("minutes") << "n nn" << morning << "5 05";
        QTest::newRow("seconds") << "s ss" << morning << "3 03";
        QTest::newRow("milliseconds") << "z zzz" << morning << "7 007";
        // m means the minute right after an h, and the month otherwise.
        QTest::newRow("m after h is the minute") << "hh:mm" << morning << "08:05";
        QTest::newRow("m after a date is the month") << "hh:mm dd/mm" << morning << "08:05 09/02";
        QTest::newRow("short time") << "t" << evening << "20:45";
        QTest::newRow("long time") << "tt" << evening << "20:45:30";
        // am/pm switches h to the 12-hour clock and keeps the letter case as written, while ampm
        // prints the locale's words. On the 12-hour clock, h shows 12 at both noon and midnight.
        QTest::newRow("am/pm") << "h:nn am/pm" << evening << "8:45 pm";
        QTest::newRow("AM/PM keeps the case") << "h AM/PM" << morning << "8 AM";
        QTest::newRow("a/p") << "h a/p" << evening << "8 p";
        QTest::newRow("ampm") << "ampm h" << evening << "下午 8";
        QTest::newRow("twelve at noon") << "h ampm" << serialOf(2024, 1, 1, 12) << "12 下午";
        QTest::newRow("twelve at midnight") << "h ampm" << serialOf(2024, 1, 1) << "12 上午";
        QTest::newRow("quoted") << "'d' \"m\" d" << morning << "d m 9";
        QTest::newRow("separators") << "yyyy/m/d h:n" << morning << "2024/2/9 8:5";
        // Letters with no meaning are copied as written, but a single y prints the two-digit year
        // and z the milliseconds, so xyz gives x, 24 and 7.
        QTest::newRow("other letters are literal") << "xyz" << morning << "x247";
        QTest::newRow("Chinese text kept") << "yyyy年" << morning << "2024年";
        // A negative serial takes its day from the integer part and its time from the size of the
        // fraction. So -1.25 is one day before day 0 at 06:00, not two days before at 18:00.
        QTest::newRow("before day 0") << "yyyy-mm-dd hh:nn" << -1.25 << "1899-12-29 06:00";
    }
    void formatDateTime()
    {
        QFETCH(QString, format);
        QFETCH(double, serial);
        QFETCH(QString, expected);
        QCOMPARE(textOf(formats::FormatDateTime(bytes(format), serial)), expected);
    }

    void formatDateTimeRange()
    {
        // A serial outside the supported range, or NaN, throws EMathError even when the format
        // prints no date field.
        QVERIFY_THROWS_EXCEPTION(EMathError, formats::FormatDateTime("yyyy", 1e9));
        QVERIFY_THROWS_EXCEPTION(EMathError, formats::FormatDateTime("'x'", std::nan("")));
    }

    void formatMaskText_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // A mask has up to three sections. The first is the pattern. In the second, 0 means the
        // value holds only the field characters and 1 means it holds the literals as well. The
        // third is the blank character, which is a space when left out.
        QTest::newRow("phone, literals not saved") << "000-0000;0;_"
                                                   << "1234567"
                                                   << "123-4567";
        QTest::newRow("literals saved") << "000-0000;1;_"
                                        << "123-4567"
                                        << "123-4567";
        QTest::newRow("short value blanks") << "000-0000;0;_"
                                            << "12"
                                            << "12_-____";
        // ! puts the blanks at the start instead of the end.
        QTest::newRow("blanks first") << "!000;0;_"
                                      << "12"
                                      << "_12";
        QTest::newRow("default blank is a space") << "000;0"
                                                  << "1"
                                                  << "1  ";
        // > and < switch what follows to upper or lower case, and <> turns case changing off.
        QTest::newRow("upper") << ">LL<ll;0"
                               << "abCD"
                               << "ABcd";
        QTest::newRow("case off") << ">L<>L;0"
                                  << "ab"
                                  << "Ab";
        // A character the field refuses becomes the blank.
        QTest::newRow("wrong character gives a blank") << "00;0;*"
                                                       << "1a"
                                                       << "1*";
        QTest::newRow("escaped literal") << "\\A00;0"
                                         << "12"
                                         << "A12";
        QTest::newRow("separators") << "00:00;0"
                                    << "1230"
                                    << "12:30";
        QTest::newRow("date separator") << "0000/00;0"
                                        << "202402"
                                        << "2024/02";
        QTest::newRow("underscore inserts a blank") << "0_0;0"
                                                    << "12"
                                                    << "1 2";
        QTest::newRow("sign") << "#00;0"
                              << "-12"
                              << "-12";
        // c takes a double-byte character as one position. L refuses that character and leaves a
        // blank, then takes a in the second position.
        QTest::newRow("any character takes a pair") << "cc;0"
                                                    << "中a"
                                                    << "中a";
        QTest::newRow("letters refuse a pair") << "LL;0;_"
                                               << "中a"
                                               << "_a";
        // A mask without sections behaves like flag 0 with a space blank, and an empty mask gives
        // an empty text whatever the value.
        QTest::newRow("no fields") << "00"
                                   << "1"
                                   << "1 ";
        QTest::newRow("empty mask") << ""
                                    << "abc"
                                    << "";
    }
    void formatMaskText()
    {
        QFETCH(QString, mask);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(textOf(formats::FormatMaskText(bytes(mask), bytes(value))), expected);
    }

    void str_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        // Width -1 and decimals -1 select the defaults: a 23-character exponent form with four
        // exponent digits.
        QTest::newRow("default width") << 1.5 << -1 << -1 << " 1.50000000000000E+0000";
        QTest::newRow("zero") << 0.0 << -1 << -1 << " 0.00000000000000E+0000";
        // A wider width shows more digits, up to 18 significant ones, and pads the rest on the
        // left.
        QTest::newRow("wide, 18 digits at most") << 1.5 << 30 << -1 << "     1.50000000000000000E+0000";
        QTest::newRow("fixed") << 3.14159 << 8 << 2 << "    3.14";
        // A fixed result longer than the width is not cut.
        QTest::newRow("fixed wider than width") << 12345.678 << 3 << 1 << "12345.7";
        // A narrow width keeps all four exponent digits and drops mantissa digits instead.
        QTest::newRow("large exponent") << 1e300 << 10 << -1 << " 1.0E+0300";
        QTest::newRow("not a number") << std::nan("") << 5 << 2 << "  NAN";
    }
    void str()
    {
        QFETCH(double, value);
        QFETCH(int, width);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(textOf(formats::Str(value, width, decimals)), expected);
    }

    // Random pictures, formats, masks and numbers: every call ends, gives at most the limit, and fails
    // only with engine exceptions.
    void fuzz()
    {
        // A fixed seed makes each run draw the same inputs, so a failing picture can be
        // reproduced.
        QRandomGenerator random(20240229);
        const size_t limit = 4096;
        RunLimits limits{std::numeric_limits<int64_t>::max(), limit, false};
        // The scope installs these limits for the loop, and limit is the bound checked on every
        // result.
        RunLimitsScope scope(limits);
        // Picture, directive, date and mask letters, so most random texts contain meaningful
        // syntax; sizeof - 1 below leaves out the terminating NUL.
        static const char alphabet[] = "0#.,;Ee+-'\"%*:dDuUeEfFgGnNmMpPsSxXcyYhHnNsSzZtTaAmMpP/\\!<>LlAaCc9_ 123456789";
        auto randomText = [&](int maxLength) {
            std::string s;
            const int n = random.bounded(maxLength + 1);
            for (int i = 0; i < n; ++i) {
                // About one pick in 20 is a lead byte that may lack its trail, and one in 20 is
                // any byte at all; the rest come from the alphabet.
                const int pick = random.bounded(20);
                if (pick == 0)
                    s += char(0x81 + random.bounded(0x7E)); // GBK lead bytes, with or without a trail
                else if (pick == 1)
                    s += char(random.bounded(256));
                else
                    s += alphabet[random.bounded(int(sizeof alphabet - 1))];
            }
            return s;
        };
        auto randomNumber = [&]() {
            // Cases cover zero, whole numbers, magnitudes from subnormal up past the double range
            // (which become infinity), NaN, an infinity or a large negative, and numbers with a
            // fraction.
            switch (random.bounded(6)) {
            case 0:
                return 0.0;
            case 1:
                return double(random.bounded(2000000)) - 1000000;
            case 2:
                return (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-320, 320));
            case 3:
                return std::numeric_limits<double>::quiet_NaN();
            case 4:
                return random.bounded(2) ? std::numeric_limits<double>::infinity() : -1e308;
            default:
                return double(random.bounded(3000000)) - 700000 + random.generateDouble();
            }
        };
        int failures = 0;
        for (int round = 0; round < 20000; ++round) {
            const std::string a = randomText(40);
            const std::string b = randomText(12);
            const double x = randomNumber();
            std::vector<Value> values;
            // Zero to three arguments of random kinds, so Format also meets missing and mismatched
            // arguments.
            for (int i = random.bounded(4); i > 0; --i) {
                switch (random.bounded(4)) {
                case 0:
                    values.push_back(Value::fromInt(int32_t(random.generate())));
                    break;
                case 1:
                    values.push_back(Value::fromDouble(randomNumber()));
                    break;
                case 2:
                    values.push_back(Value::fromCurrencyScaled(int64_t(random.generate64())));
                    break;
                default:
                    values.push_back(Value::fromBytes(randomText(8)));
                    break;
                }
            }
            const TVarRecArray records = ArgsFromValues(values, 0, int(values.size()));
            // Cycles through the eight formatter calls, so each one gets 2500 of the 20000 rounds.
            const int which = round % 8;
            try {
                std::string result;
                switch (which) {
                case 0:
                    result = formats::FormatFloat(a, x);
                    break;
                case 1:
                    result = formats::FormatCurr(a, int64_t(random.generate64()));
                    break;
                case 2:
                    result = formats::Format(a, records.records.data(), int(records.records.size()));
                    break;
                case 3:
                    result = formats::FormatDateTime(a, x);
                    break;
                case 4:
                    result = formats::FormatMaskText(a, b);
                    break;
                case 5:
                    result =
                        formats::FloatToStrF(x, random.bounded(-2, 7), random.bounded(-5, 40), random.bounded(-5, 40));
                    break;
                case 6: {
                    // Date and time texts read back into dates the formatters take.
                    static const char dateAlphabet[] = "0123456789/-:. APMapm";
                    std::string text;
                    for (int i = random.bounded(24); i > 0; --i)
                        text += dateAlphabet[random.bounded(int(sizeof dateAlphabet - 1))];
                    double serial = 0;
                    // Short-circuit order: the random date-time text is tried first, then a as a
                    // date, then b as a time. If none parses, nothing is formatted and result
                    // stays empty.
                    if (TryTextToDateTime(text, serial) || TryTextToDate(a, serial) || TryTextToTime(b, serial))
                        result = formats::FormatDateTime("c", serial);
                    break;
                }
                default:
                    result = formats::Str(x, random.bounded(-5, 300), random.bounded(-3, 3000));
                    break;
                }
                // The picture is printed with the failure when a result runs past the limit.
                QVERIFY2(result.size() <= limit, a.c_str());
            } catch (const Exception&) {
                ++failures;
            }
        }
        // Some inputs fail (bad directives, dates out of range); most format.
        QVERIFY(failures > 0);
        QVERIFY(failures < 15000);
    }

    // Widths and precisions beyond the limit are refused before the text is made, with the error of a string
    // past it; up to the limit they are kept.
    void hugeWidthsAreRefused_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("arguments");
        const QVariantList one{1};
        QTest::newRow("width") << "%2000000d" << one;
        QTest::newRow("left width") << "%-2000000d" << one;
        QTest::newRow("width one past the limit") << "%1048577d" << one;
        QTest::newRow("star width") << "%*d" << QVariantList{2000000, 1};
        QTest::newRow("negative star width") << "%*d" << QVariantList{-2000000, 1};
        QTest::newRow("precision of digits") << "%.2000000d" << one;
        QTest::newRow("precision of a string") << "%.2000000s" << QVariantList{"abc"};
        QTest::newRow("precision of a real") << "%.2000000f" << QVariantList{2.5};
        QTest::newRow("width of a real") << "%2000000.2f" << QVariantList{2.5};
        QTest::newRow("width past any limit") << "%99999999999999999999d" << one;
    }
    void hugeWidthsAreRefused()
    {
        QFETCH(QString, format);
        QFETCH(QVariantList, arguments);
        // Every row asks for a width or precision above 1024 * 1024 = 1048576 and must fail with
        // StringLimitText. The last row's number is too large for any integer type.
        RunLimits limits{1000, 1024 * 1024, false};
        RunLimitsScope scope(limits);
        QCOMPARE(formatted(format, arguments), QString::fromLatin1(StringLimitText));
    }
    void widthsUpToTheLimit()
    {
        RunLimits limits{1000, 1024 * 1024, false};
        RunLimitsScope scope(limits);
        // A width of exactly the limit is allowed and gives 1048576 characters. A precision longer
        // than the string keeps the whole string, and a huge precision on a real still stops at 18
        // decimals.
        QCOMPARE(formatted("%1048576d", {1}).size(), 1048576);
        QCOMPARE(formatted("%.1048576s", {"abc"}), QStringLiteral("abc"));
        QCOMPARE(formatted("%.1048576f", {2.5}), QStringLiteral("2.500000000000000000"));
        // Str raises an exception when asked for 2000000 decimals.
        QVERIFY_THROWS_EXCEPTION(Exception, formats::Str(1, 10, 2000000));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_Formatters)
#include "tst_Formatters.moc"
