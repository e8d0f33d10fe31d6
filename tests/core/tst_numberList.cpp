/*
 * Checks how ParseNumberList reads free text. Each run of ASCII digits becomes one decimal value,
 * and every other character only separates runs, including signs, points, full-width digits, other
 * digits and Chinese punctuation. A value is kept when it lies between the two bounds inclusive,
 * in either order. The expected lists keep duplicates and text order, and parse compares both
 * Count and Items with them.
 */
#include "core/numberList.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <climits>

using Numbers = QList<int>;

class tst_numberList : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("boundA");
        QTest::addColumn<int>("boundB");
        QTest::addColumn<Numbers>("values");
        // In this row 34 lies above the upper bound 33 and is dropped, while 01 and 03 lose their
        // leading zeros to become 1 and 3.
        QTest::newRow("example") << QStringLiteral("01,2-03 33 34") << 1 << 33 << Numbers{1, 2, 3, 33};
        QTest::newRow("bounds reversed") << QStringLiteral("01,2-03 33 34") << 33 << 1 << Numbers{1, 2, 3, 33};
        QTest::newRow("duplicates kept") << QStringLiteral("7 7") << 1 << 33 << Numbers{7, 7};
        QTest::newRow("text order") << QStringLiteral("30 4 17") << 1 << 33 << Numbers{30, 4, 17};
        QTest::newRow("empty") << QString() << 1 << 33 << Numbers{};
        QTest::newRow("blanks") << QStringLiteral("   \t ") << 1 << 33 << Numbers{};
        QTest::newRow("letters") << QStringLiteral("abc") << 1 << 33 << Numbers{};
        // A minus sign only separates, so -5 yields 5.
        QTest::newRow("no sign") << QStringLiteral("-5") << 0 << 99 << Numbers{5};
        QTest::newRow("no fraction") << QStringLiteral("2.5") << 0 << 99 << Numbers{2, 5};
        QTest::newRow("plus") << QStringLiteral("1+2") << 0 << 99 << Numbers{1, 2};
        QTest::newRow("zero below lower bound") << QStringLiteral("0 1") << 1 << 33 << Numbers{1};
        // The bounds 6 and 0 are reversed and both ends count, so 0 and 6 stay and 7 is dropped.
        QTest::newRow("inclusive bounds") << QStringLiteral("0 6 7") << 6 << 0 << Numbers{0, 6};
        QTest::newRow("negative bound") << QStringLiteral("5") << -10 << 10 << Numbers{5};
        QTest::newRow("chinese separators")
            << QStringLiteral("1，2、3；4。5 号码6") << 1 << 33 << Numbers{1, 2, 3, 4, 5, 6};
        QTest::newRow("full-width digits separate") << QStringLiteral("1２3") << 0 << 99 << Numbers{1, 3};
        QTest::newRow("other digits separate") << QStringLiteral("4٣5") << 0 << 99 << Numbers{4, 5};
        // A run whose value doesn't fit in an int is skipped rather than clipped, and the runs
        // around it still count.
        QTest::newRow("too long for 32 bits") << QStringLiteral("99999999999") << 0 << INT_MAX << Numbers{};
        QTest::newRow("too long among others")
            << QStringLiteral("1 99999999999999999999999 2") << 0 << INT_MAX << Numbers{1, 2};
        QTest::newRow("largest int") << QStringLiteral("2147483647") << 0 << INT_MAX << Numbers{INT_MAX};
        QTest::newRow("above largest int") << QStringLiteral("2147483648") << 0 << INT_MAX << Numbers{};
        // Sixteen digits still give 12, so leading zeros don't count toward the overflow limit.
        QTest::newRow("long run of leading zeros") << QStringLiteral("0000000000000012") << 1 << 33 << Numbers{12};
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, boundA);
        QFETCH(int, boundB);
        QFETCH(Numbers, values);
        const MyStrToInt result = ParseNumberList(text, boundA, boundB);
        // Count is compared with the list size on its own, so it must agree with Items.
        QCOMPARE(result.Count, values.size());
        QCOMPARE(result.Items, values);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_numberList)
#include "tst_numberList.moc"
