#include "platform/WebAddress.h"
#include "tests/support/TestMain.h"

#include <QtTest>

class TestWebAddress : public QObject
{
    Q_OBJECT

private slots:
    void webAddresses_data();
    void webAddresses();
};

void TestWebAddress::webAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("web");
    QTest::newRow("http") << "http://www.tavrin.example/update.html" << true;
    QTest::newRow("https, blanks") << "  https://example.org/u.html " << true;
    QTest::newRow("upper case") << "HTTP://WWW.TAVRIN.EXAMPLE/x" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("mail") << "mailto:support@tavrin.example" << false;
    QTest::newRow("no host") << "http:///x" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("not an address") << "YarvUpdate" << false;
}

void TestWebAddress::webAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, web);
    QCOMPARE(isWebAddress(address), web);
}

TAVRIN_TEST_GUILESS_MAIN(TestWebAddress)
#include "tst_WebAddress.moc"
