/*
 * Tests the order compareVersions gives and the offersUpdate decision built on it. Plain dotted
 * numbers compare field by field as numbers, with missing fields as 0. Anything else compares by
 * GBK bytes. order checks each row both ways, so the order must reverse when the arguments do.
 */
#include "updater/versionRule.h"
#include "tests/support/TestMain.h"

#include <QtTest>

class tst_versionRule : public QObject
{
    Q_OBJECT

private slots:
    void order_data();
    void order();
    void unknownServerVersion();
};

void tst_versionRule::order_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("equal") << "3.1.4.0" << "3.1.4.0" << 0;
    QTest::newRow("2.9 before 2.10") << "2.9.0.0" << "2.10.0.0" << -1;
    QTest::newRow("last field") << "3.1.4.1" << "3.1.4.0" << 1;
    QTest::newRow("missing fields are 0") << "3.1" << "3.1.0.0" << 0;
    QTest::newRow("missing field before 1") << "3.1" << "3.1.0.1" << -1;
    QTest::newRow("leading zero") << "3.01" << "3.1" << 0;
    QTest::newRow("nine digits") << "1.999999999" << "1.999999998" << 1;
    // Not plain dotted numbers: GBK bytes, a prefix before the longer text.
    QTest::newRow("ten digits: bytes") << "1.1000000000" << "1.999999999" << -1;
    QTest::newRow("suffix: bytes") << "2.9b" << "2.10" << 1;
    QTest::newRow("prefix") << "2.9b" << "2.9b1" << -1;
    // The bytes decide here too: '.' comes before '0'.
    QTest::newRow("empty field: bytes") << "3..1" << "3.0.1" << -1;
    QTest::newRow("empty before text") << "" << "1" << -1;
    QTest::newRow("Chinese by GBK bytes") << "版本二" << "版本一" << -1;
}

void tst_versionRule::order()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    // Only the sign of compareVersions is checked, not its size.
    const auto signOf = [](int v) { return (v > 0) - (v < 0); };
    QCOMPARE(signOf(compareVersions(a, b)), sign);
    QCOMPARE(signOf(compareVersions(b, a)), -sign);
}

void tst_versionRule::unknownServerVersion()
{
    // "[" is after every digit as a byte: without the rule for it an unknown version would look newer.
    QVERIFY(compareVersions(QStringLiteral("[未知]"), QStringLiteral("3.1.4.0")) > 0);
    // An unknown server version is never offered as an update. Equal versions are not offered
    // either, and 2.10 beats 2.9 as numbers.
    QVERIFY(!offersUpdate(QStringLiteral("[未知]"), QStringLiteral("3.1.4.0")));
    QVERIFY(offersUpdate(QStringLiteral("2.10.0.0"), QStringLiteral("2.9.0.0")));
    QVERIFY(!offersUpdate(QStringLiteral("3.1.4.0"), QStringLiteral("3.1.4.0")));
}

TAVRIN_TEST_GUILESS_MAIN(tst_versionRule)
#include "tst_versionRule.moc"
