/*
 * Checks how a proxy list is read for one scheme and how the system's list comes from the
 * environment. fromList feeds each row of fromList_data to proxyFromList, and systemList sets and
 * clears http_proxy and reads it back through GetSystemProxyList and GetProxyForScheme.
 */
#include "updater/proxyList.h"
#include "tests/support/TestMain.h"

#include <QtTest>

class tst_proxyList : public QObject
{
    Q_OBJECT

private slots:
    void fromList_data();
    void fromList();
    void systemList();
};

void tst_proxyList::fromList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("host:port") << "proxy.example:8080" << "proxy.example" << 8080;
    QTest::newRow("http entry first") << "http=h:1;https=h:2" << "h" << 1;
    QTest::newRow("http entry later") << "https=s:2;http=h:3;ftp=f:4" << "h" << 3;
    QTest::newRow("http entry without port") << "http=h" << "" << 0;
    // A port that is not a number or is out of range keeps the host with port 0, while an entry
    // with no colon empties the host too.
    QTest::newRow("port not a number") << "h:x" << "h" << 0;
    QTest::newRow("port out of range") << "h:70000" << "h" << 0;
    QTest::newRow("no port at all") << "proxy.example" << "" << 0;
    QTest::newRow("empty: direct") << "" << "" << 0;
}

void tst_proxyList::fromList()
{
    QFETCH(QString, list);
    QFETCH(QString, host);
    QFETCH(int, port);
    // Neither start value is expected by any row, so a row passes only if both outputs are
    // written, even for the empty list.
    QString gotHost = QStringLiteral("left over");
    int gotPort = -1;
    proxyFromList(list, QStringLiteral("http"), gotHost, gotPort);
    QCOMPARE(gotHost, host);
    QCOMPARE(gotPort, port);
}

void tst_proxyList::systemList()
{
    qunsetenv("HTTP_PROXY");
    qunsetenv("no_proxy");
    qputenv("http_proxy", "http://proxy.example:3128");
    QCOMPARE(GetSystemProxyList(), QStringLiteral("proxy.example:3128"));
    QString host;
    int port = 0;
    GetProxyForScheme(QStringLiteral("http"), host, port);
    QCOMPARE(host, QStringLiteral("proxy.example"));
    QCOMPARE(port, 3128);
    qunsetenv("http_proxy");
    QCOMPARE(GetSystemProxyList(), QString());
}

TAVRIN_TEST_GUILESS_MAIN(tst_proxyList)
#include "tst_proxyList.moc"
