/*
 * Checks, one data row at a time, that isWebAddress accepts http and https addresses in any letter
 * case and with surrounding blanks, and refuses other schemes, a scheme with an empty host, an
 * empty text and a plain word.
 */
#include "platform/WebAddress.h"
#include "tests/support/TestMain.h"

#include <QtTest>

class tst_WebAddress : public QObject
{
    Q_OBJECT

private slots:
    void webAddresses_data();
    void webAddresses();
};

void tst_WebAddress::webAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("web");
    QTest::newRow("http") << "http://www.tavrin.example/update.html" << true;
    QTest::newRow("https, blanks") << "  https://example.org/u.html " << true;
    QTest::newRow("upper case") << "HTTP://WWW.TAVRIN.EXAMPLE/x" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("mail") << "mailto:support@tavrin.example" << false;
    // Three slashes leave the host part empty, so the row expects refusal even though the scheme
    // is http.
    QTest::newRow("no host") << "http:///x" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("not an address") << "YarvUpdate" << false;
}

void tst_WebAddress::webAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, web);
    QCOMPARE(isWebAddress(address), web);
}

TAVRIN_TEST_GUILESS_MAIN(tst_WebAddress)
#include "tst_WebAddress.moc"
