/*
 * Tests the rounding helpers. Round turns a double into an int with ties going to the even
 * neighbour. decimalDigits must match formattedDecimalDigits in digits, exponent and sign across a
 * large generated set of values. formatFixed writes fixed-point text in which halves go away from
 * zero. Each _data slot feeds rows to the slot of the same name through QFETCH, and non-finite
 * input gets its own slot because it yields words rather than digits.
 */
#include "platform/Rounding.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

class tst_Rounding : public QObject
{
    Q_OBJECT

private slots:
    // Ties go to the even integer on both sides of zero: 0.5 and -0.5 give 0, 2.5 gives 2, 3.5
    // gives 4. Values a little off the half, such as 2.4999 and 2.5001, round to the nearest
    // integer.
    void round_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("3.5") << 3.5 << 4;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("-1.5") << -1.5 << -2;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("2.4999") << 2.4999 << 2;
        QTest::newRow("2.5001") << 2.5001 << 3;
        QTest::newRow("-2.6") << -2.6 << -3;
        QTest::newRow("integer") << 7.0 << 7;
        // 35442176.5 is exactly representable as a double, so it is a true tie and goes to the
        // even 35442176.
        QTest::newRow("large") << 35442176.5 << 35442176;
    }
    void round()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(Round(value), expected);
    }

    // Values of every size, sums of sixths as expression sums make them, halves at the last digit and powers
    // of ten and their neighbours give the general formatter's digits.
    void decimalDigitsEqualTheFormatter()
    {
        std::vector<double> values{0.1 + 0.2, 1000000000000005.0, 100000000000000.5, 2.675, 1.005, 0.5, 1.0, 9.5,
                                   99999999999999.95, 999999999999999.0, 1e15, 1e-7, 1.5e-7, 9.999999999999999e-8,
                                   4.35, 66296.9999999993, 123456789012345.6, 2147483647.0, 0.3};
        // For each power of ten from 1e-9 to 1e17, the power and its adjacent doubles toward zero
        // and upward are added, so digit counts that change at a decade boundary are exercised.
        for (int p = -9; p <= 17; ++p) {
            const double power = std::pow(10.0, p);
            values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300)});
        }
        // The fixed seed gives the same 20000 values on every run, so a failure can be reproduced.
        // Exponents are uniform over the same -9 to 17 range as the powers above.
        std::mt19937_64 random(34);
        std::uniform_real_distribution<double> logarithm(-9, 17);
        for (int k = 0; k < 20000; ++k)
            values.push_back(std::pow(10.0, logarithm(random)));
        double sum = 0;
        // The running sum carries its rounding error forward step by step, while the second value
        // mixes sixths and quarters without carrying anything.
        for (int k = 0; k < 20000; ++k) {
            sum += double(k * 37 % 101) / 6 + (k % 13) * 0.5;
            values.push_back(sum);
            values.push_back(double(k % 200) / 6 + double(k % 7) * 0.25);
        }
        for (const double value : values) {
            // Each value is checked at eight precisions and with both signs. A mismatch prints the
            // input to 17 significant digits so that the exact double can be fed back.
            for (const int significant : {15, 14, 10, 6, 4, 3, 2, 1}) {
                for (const double signed_ : {value, -value}) {
                    const DecimalDigits got = decimalDigits(signed_, significant);
                    const DecimalDigits expected = formattedDecimalDigits(signed_, significant);
                    if (got.digits != expected.digits || got.exponent != expected.exponent ||
                        got.negative != expected.negative)
                        QFAIL(qPrintable(QStringLiteral("%1 to %2 digits: %3e%4, expected %5e%6")
                                             .arg(signed_, 0, 'g', 17)
                                             .arg(significant)
                                             .arg(QString::fromStdString(got.digits))
                                             .arg(got.exponent)
                                             .arg(QString::fromStdString(expected.digits))
                                             .arg(expected.exponent)));
                }
            }
        }
    }

    // Unlike Round, halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The half is judged on
    // the decimal value, so 1.005 and 2.675 give 1.01 and 2.68.
    void formatFixed_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0.125 to 2") << 0.125 << 2 << "0.13";
        QTest::newRow("-0.125 to 2") << -0.125 << 2 << "-0.13";
        QTest::newRow("2.5 to 0") << 2.5 << 0 << "3";
        QTest::newRow("3.5 to 0") << 3.5 << 0 << "4";
        QTest::newRow("-2.5 to 0") << -2.5 << 0 << "-3";
        QTest::newRow("0.5 to 0") << 0.5 << 0 << "1";
        QTest::newRow("0.4 to 0") << 0.4 << 0 << "0";
        QTest::newRow("1.005 to 2") << 1.005 << 2 << "1.01";
        QTest::newRow("2.675 to 2") << 2.675 << 2 << "2.68";
        QTest::newRow("1.45 to 1") << 1.45 << 1 << "1.5";
        QTest::newRow("0.05 to 1") << 0.05 << 1 << "0.1";
        QTest::newRow("0.15 to 1") << 0.15 << 1 << "0.2";
        // Results of arithmetic round as their decimal results would: 14.5/100 gives 0.15 and
        // 0.7*0.35 gives 0.25.
        QTest::newRow("computed 0.1+0.2") << 0.1 + 0.2 << 2 << "0.30";
        QTest::newRow("computed 14.5/100") << 14.5 / 100 << 2 << "0.15";
        QTest::newRow("computed 0.7*0.35") << 0.7 * 0.35 << 2 << "0.25";
        QTest::newRow("computed 1.15*100") << 1.15 * 100 << 0 << "115";
        QTest::newRow("percentage") << 100.0 * 1 / 3 << 2 << "33.33";
        QTest::newRow("two thirds") << 2.0 / 3 << 1 << "0.7";
        QTest::newRow("pads zeros") << 3.0 << 2 << "3.00";
        QTest::newRow("zero") << 0.0 << 2 << "0.00";
        QTest::newRow("negative zero") << -0.0 << 1 << "0.0";
        // A negative value that rounds to zero prints without a minus sign, as -0.0 does, while
        // -0.005 reaches the half and gives -0.01.
        QTest::newRow("tiny negative") << -0.001 << 2 << "0.00";
        QTest::newRow("tiny negative rounds up") << -0.005 << 2 << "-0.01";
        // Carries run through every digit: 9.995 becomes 10.00, and 99.96 gains a third integer
        // digit to give 100.0.
        QTest::newRow("carry into integer") << 9.995 << 2 << "10.00";
        QTest::newRow("carry new digit") << 99.96 << 1 << "100.0";
        QTest::newRow("small below half") << 0.0049 << 2 << "0.00";
        QTest::newRow("very small") << 1e-20 << 2 << "0.00";
        QTest::newRow("large") << 17721088.0 << 1 << "17721088.0";
        QTest::newRow("large half") << 1234567.25 << 1 << "1234567.3";
        // Places beyond what a double holds are filled with zeros: 1e17 prints all eighteen
        // digits, and 0.1 to 20 places is 0.1 followed by zeros.
        QTest::newRow("beyond 15 digits") << 1e17 << 0 << "100000000000000000";
        QTest::newRow("many decimals") << 0.1 << 20 << "0.10000000000000000000";
        QTest::newRow("negative decimals") << -12.345 << 1 << "-12.3";
    }
    void formatFixed()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(::formatFixed(value, decimals), expected);
    }

    void formatFixedNonFinite()
    {
        // Non-finite values give upper-case words, with a sign only for negative infinity, and the
        // decimals argument has no effect on them.
        QCOMPARE(::formatFixed(std::numeric_limits<double>::quiet_NaN(), 2), QStringLiteral("NAN"));
        QCOMPARE(::formatFixed(std::numeric_limits<double>::infinity(), 2), QStringLiteral("INF"));
        QCOMPARE(::formatFixed(-std::numeric_limits<double>::infinity(), 2), QStringLiteral("-INF"));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_Rounding)
#include "tst_Rounding.moc"
