/*
 * Table-driven test of isOwnWebAddress. Each row pairs an address string with whether it must
 * count as one of the program's own web addresses, and ownAddresses checks the function against
 * every row.
 */
#include "core/Constants.h"
#include "core/webAddress.h"

#include <QtTest>

class TestWebAddress : public QObject
{
    Q_OBJECT

private slots:
    void ownAddresses_data();
    void ownAddresses();
};

void TestWebAddress::ownAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("own");
    QTest::newRow("update page") << Tavrin::DefaultUpdatePage << true;
    QTest::newRow("bare host") << "https://tavrin.example/" << true;
    QTest::newRow("sub-host, blanks") << "  http://update.tavrin.example/u.html " << true;
    QTest::newRow("upper case") << "HTTP://WWW.TAVRIN.EXAMPLE/x" << true;
    QTest::newRow("other host") << "http://example.org/" << false;
    // A host that merely ends in the own name, or begins with it and carries a longer suffix, is a
    // different host and must be refused.
    QTest::newRow("host that only ends alike") << "http://eviltavrin.example/" << false;
    QTest::newRow("own name as a prefix") << "http://tavrin.example.org/" << false;
    // Everything before the @ is user info, so the real host here is example.org even though the
    // own name comes first.
    QTest::newRow("user part") << "http://tavrin.example@example.org/" << false;
    // User info is refused even when the host itself is one of the own hosts.
    QTest::newRow("user info on own host") << "http://me@tavrin.example/" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("mail") << "mailto:support@tavrin.example" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("not an address") << "YarvUpdate" << false;
}

void TestWebAddress::ownAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, own);
    QCOMPARE(Tavrin::isOwnWebAddress(address), own);
}

QTEST_GUILESS_MAIN(TestWebAddress)
#include "tst_webAddress.moc"
