#include "tests/support/PageServer.h"
#include "updater/Transfer.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QtTest>

class TestTransfer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void streamsToTheSink();

private:
    QNetworkAccessManager m_network;
};

void TestTransfer::initTestCase()
{
    m_network.setProxy(QNetworkProxy::NoProxy);
}

void TestTransfer::answers_data()
{
    QTest::addColumn<QByteArray>("head"); // status line and headers after HTTP/1.1, empty: silence
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<qint64>("announced");
    QTest::newRow("whole") << QByteArray("200 OK\r\nContent-Length: 5") << QByteArray("hello") << qint64(0) << true
                           << qint64(5);
    QTest::newRow("no length") << QByteArray("200 OK") << QByteArray("hello") << qint64(0) << true << qint64(0);
    QTest::newRow("404") << QByteArray("404 Not Found\r\nContent-Length: 2") << QByteArray("no") << qint64(0) << false
                         << qint64(2);
    QTest::newRow("broken off") << QByteArray("200 OK\r\nContent-Length: 50") << QByteArray("hello") << qint64(0)
                                << false << qint64(50);
    QTest::newRow("over the limit") << QByteArray("200 OK") << QByteArray(11, 'x') << qint64(10) << false << qint64(0);
    QTest::newRow("at the limit") << QByteArray("200 OK") << QByteArray(10, 'x') << qint64(10) << true << qint64(0);
    QTest::newRow("redirect to file:") << QByteArray("302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0")
                                       << QByteArray() << qint64(0) << false << qint64(-1);
    QTest::newRow("redirect to ftp:") << QByteArray("302 Found\r\nLocation: ftp://127.0.0.1/x\r\nContent-Length: 0")
                                      << QByteArray() << qint64(0) << false << qint64(-1);
    QTest::newRow("silence") << QByteArray() << QByteArray() << qint64(0) << false << qint64(-1);
}

void TestTransfer::answers()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, body);
    QFETCH(qint64, limit);
    QFETCH(bool, succeeds);
    QFETCH(qint64, announced);
    // A raw server: the headers are the test's.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    connect(&server, &QTcpServer::newConnection, this, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket, head, body] {
            if (!socket->readAll().contains("\r\n\r\n") || head.isEmpty())
                return;
            socket->write("HTTP/1.1 " + head + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
    });
    Transfer transfer(m_network, QUrl(QStringLiteral("http://127.0.0.1:%1/page").arg(server.serverPort())));
    transfer.setStallTime(300);
    transfer.setBodyLimit(limit);
    QSignalSpy begun(&transfer, &Transfer::begun);
    QSignalSpy finished(&transfer, &Transfer::finished);
    transfer.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(transfer.succeeded(), succeeds);
    QCOMPARE(transfer.errorText().isEmpty(), succeeds);
    if (succeeds)
        QCOMPARE(transfer.body(), body);
    QCOMPARE(begun.size(), announced < 0 ? 0 : 1);
    if (announced >= 0)
        QCOMPARE(begun.first().first().toLongLong(), announced);
    QCoreApplication::processEvents();
    QCOMPARE(finished.size(), 1);
}

void TestTransfer::streamsToTheSink()
{
    PageServer server;
    PageServer::Answer file;
    file.body = QByteArray(200000, 'z');
    file.withLength = false;
    server.setAnswer(QStringLiteral("/f"), file);
    QBuffer sink;
    QVERIFY(sink.open(QIODevice::WriteOnly));
    Transfer transfer(m_network, QUrl(server.base() + QStringLiteral("f")));
    transfer.setSink(&sink);
    QSignalSpy finished(&transfer, &Transfer::finished);
    QSignalSpy progress(&transfer, &Transfer::progress);
    transfer.start();
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(transfer.succeeded());
    QCOMPARE(sink.data(), file.body);
    QVERIFY(transfer.body().isEmpty());
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().first().toLongLong(), qint64(file.body.size()));
}

TAVRIN_TEST_GUILESS_MAIN(TestTransfer)
#include "tst_Transfer.moc"
