#include "tests/support/ManualClock.h"
#include "tests/support/PageServer.h"
#include "tests/support/StreamingPageServer.h"
#include "tests/support/TestMain.h"
#include "updater/Transfer.h"
#include "updater/UpdateRun.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

Q_DECLARE_METATYPE(PageServer::Answer)

namespace {

constexpr qint64 LargeFileSize = 512 * Transfer::ReadBufferSize;

// The address of the body served at /f, with or without its length announced.
QUrl serveFile(PageServer& server, const QByteArray& body, bool withLength)
{
    PageServer::Answer file;
    file.body = body;
    file.withLength = withLength;
    server.setAnswer(QStringLiteral("/f"), file);
    return QUrl(server.base() + QStringLiteral("f"));
}

// Keeps only the count of what is written. Its first write takes a while, as a disk may: meanwhile the answer
// keeps coming, and whatever the transfer lets the reply hold piles up.
class SlowCountingSink : public QIODevice
{
public:
    qint64 written = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        if (written == 0)
            QThread::msleep(200);
        written += size;
        return size;
    }
};

} // namespace

class tst_Transfer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void stallsOnTheEventLoopsTimers();
    void streamsToTheSink();
    void aLargeDownloadIsNeverHeldWhole_data();
    void aLargeDownloadIsNeverHeldWhole();
    void endsAsSoonAsALimitIsPassed_data();
    void endsAsSoonAsALimitIsPassed();
    void aStreamPastTheLimitIsNeverHeld_data();
    void aStreamPastTheLimitIsNeverHeld();

private:
    QNetworkAccessManager m_network;
};

void tst_Transfer::initTestCase()
{
    m_network.setProxy(QNetworkProxy::NoProxy);
}

void tst_Transfer::answers_data()
{
    QTest::addColumn<QByteArray>("head"); // status line and headers after HTTP/1.1, empty: silence until the stall
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<qint64>("announced");
    QTest::newRow("whole") << QByteArray("200 OK\r\nContent-Length: 5") << QByteArray("hello") << qint64(-1) << true
                           << qint64(5);
    QTest::newRow("no length") << QByteArray("200 OK") << QByteArray("hello") << qint64(-1) << true << qint64(0);
    QTest::newRow("404") << QByteArray("404 Not Found\r\nContent-Length: 2") << QByteArray("no") << qint64(-1) << false
                         << qint64(2);
    QTest::newRow("broken off") << QByteArray("200 OK\r\nContent-Length: 50") << QByteArray("hello") << qint64(-1)
                                << false << qint64(50);
    QTest::newRow("over the limit") << QByteArray("200 OK") << QByteArray(11, 'x') << qint64(10) << false << qint64(0);
    QTest::newRow("at the limit") << QByteArray("200 OK") << QByteArray(10, 'x') << qint64(10) << true << qint64(0);
    QTest::newRow("announced over the limit")
        << QByteArray("200 OK\r\nContent-Length: 11") << QByteArray(11, 'x') << qint64(10) << false << qint64(-1);
    QTest::newRow("empty at limit 0") << QByteArray("200 OK\r\nContent-Length: 0") << QByteArray() << qint64(0) << true
                                      << qint64(0);
    QTest::newRow("redirect to file:") << QByteArray("302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0")
                                       << QByteArray() << qint64(-1) << false << qint64(-1);
    QTest::newRow("redirect to ftp:") << QByteArray("302 Found\r\nLocation: ftp://127.0.0.1/x\r\nContent-Length: 0")
                                      << QByteArray() << qint64(-1) << false << qint64(-1);
    QTest::newRow("silence") << QByteArray() << QByteArray() << qint64(-1) << false << qint64(-1);
}

void tst_Transfer::answers()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, body);
    QFETCH(qint64, limit);
    QFETCH(bool, succeeds);
    QFETCH(qint64, announced);
    // A raw server: the headers are the test's.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    bool requested = false;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket, head, body, &requested] {
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            requested = true;
            if (head.isEmpty())
                return;
            socket->write("HTTP/1.1 " + head + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
    });
    // The stall time passes only when the test says: an answer is never outrun by it, however slow the machine.
    ManualClock clock;
    Transfer transfer(m_network, QUrl(QStringLiteral("http://127.0.0.1:%1/page").arg(server.serverPort())));
    transfer.setClock(&clock);
    transfer.setBodyLimit(limit);
    QSignalSpy begun(&transfer, &Transfer::begun);
    QSignalSpy finished(&transfer, &Transfer::finished);
    transfer.start();
    if (head.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(requested, ArrivalWaitMs);
        QCOMPARE(finished.size(), 0);
        clock.advance(Transfer::DefaultStallMs);
    }
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, ArrivalWaitMs);
    QCOMPARE(transfer.succeeded(), succeeds);
    QCOMPARE(transfer.errorText().isEmpty(), succeeds);
    if (head.isEmpty())
        QCOMPARE(transfer.errorText(), QStringLiteral("超过30秒没有收到数据"));
    if (succeeds)
        QCOMPARE(transfer.body(), body);
    QCOMPARE(begun.size(), announced < 0 ? 0 : 1);
    if (announced >= 0)
        QCOMPARE(begun.first().first().toLongLong(), announced);
    QCoreApplication::processEvents();
    QCOMPARE(finished.size(), 1);
}

// On the event loop's timers, as the program runs: a server that never answers ends by the stall time, whether it
// comes before or after the connection is made.
void tst_Transfer::stallsOnTheEventLoopsTimers()
{
    PageServer server;
    server.setSilent(true);
    Transfer transfer(m_network, QUrl(server.base() + QStringLiteral("page")));
    transfer.setStallTime(1000);
    QSignalSpy finished(&transfer, &Transfer::finished);
    transfer.start();
    QVERIFY(finished.wait(ArrivalWaitMs));
    QVERIFY(!transfer.succeeded());
    QCOMPARE(transfer.errorText(), QStringLiteral("超过1秒没有收到数据"));
}

void tst_Transfer::streamsToTheSink()
{
    PageServer server;
    const QByteArray body(200000, 'z');
    QBuffer sink;
    QVERIFY(sink.open(QIODevice::WriteOnly));
    ManualClock clock;
    Transfer transfer(m_network, serveFile(server, body, false));
    transfer.setClock(&clock);
    transfer.setSink(&sink);
    QSignalSpy finished(&transfer, &Transfer::finished);
    QSignalSpy progress(&transfer, &Transfer::progress);
    transfer.start();
    QVERIFY(finished.wait(ArrivalWaitMs));
    QVERIFY(transfer.succeeded());
    QCOMPARE(sink.data(), body);
    QVERIFY(transfer.body().isEmpty());
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().first().toLongLong(), qint64(body.size()));
}

void tst_Transfer::aLargeDownloadIsNeverHeldWhole_data()
{
    QTest::addColumn<bool>("withLength");
    QTest::addColumn<qint64>("bound"); // of what the reply holds at once
    // The network thread hands on no more than the buffer before it is read; what it passes over that is less
    // than a block.
    QTest::newRow("announced") << true << 2 * Transfer::ReadBufferSize;
    // When the server closes the connection to end the answer, Qt reads at once what the system had buffered of
    // it: some MB at most on any machine's loopback, never the whole file.
    QTest::newRow("not announced") << false << LargeFileSize / 2;
}

// A file many times the reply's buffer streams to the sink whole, with its digest worked out on the way, and the
// reply never holds the file: the memory a download takes does not grow with its size.
void tst_Transfer::aLargeDownloadIsNeverHeldWhole()
{
    QFETCH(bool, withLength);
    QFETCH(qint64, bound);
    QByteArray body(LargeFileSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = char(i * 7 + i / 4099);
    PageServer server;
    SlowCountingSink sink;
    QVERIFY(sink.open(QIODevice::WriteOnly));
    ManualClock clock;
    Transfer transfer(m_network, serveFile(server, body, withLength));
    transfer.setClock(&clock);
    transfer.setSink(&sink);
    transfer.setBodyLimit(body.size());
    QSignalSpy finished(&transfer, &Transfer::finished);
    transfer.start();
    QVERIFY(finished.wait(ArrivalWaitMs));
    QVERIFY2(transfer.succeeded(), qPrintable(transfer.errorText()));
    QCOMPARE(sink.written, qint64(body.size()));
    QCOMPARE(transfer.sinkDigest(), QCryptographicHash::hash(body, QCryptographicHash::Sha256));
    QVERIFY(transfer.body().isEmpty());
    QVERIFY(transfer.largestHeld() > 0);
    QVERIFY2(transfer.largestHeld() <= bound, qPrintable(QString::number(transfer.largestHeld())));
}

void tst_Transfer::endsAsSoonAsALimitIsPassed_data()
{
    QTest::addColumn<PageServer::Answer>("answer"); // never ends: only a limit can end the transfer
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("deadline");
    QTest::addColumn<int>("passes"); // the time that passes once the server has the request
    QTest::addColumn<QString>("error");
    PageServer::Answer growing;
    growing.body = QByteArray(5000, 'z');
    growing.withLength = false;
    growing.keepOpen = true;
    QTest::newRow("grows past the limit") << growing << qint64(1000) << 0 << 0 << QStringLiteral("数据超过1000字节");
    PageServer::Answer announcing;
    announcing.body = "0123456789";
    announcing.length = 5000;
    announcing.keepOpen = true;
    QTest::newRow("announces more") << announcing << qint64(1000) << 0 << 0 << QStringLiteral("数据超过1000字节");
    QTest::newRow("past the deadline") << announcing << qint64(-1) << 300 << 300 << QStringLiteral("1秒内未能下载完成");
    QTest::newRow("stalls") << announcing << qint64(-1) << 0 << 60000 << QStringLiteral("超过60秒没有收到数据");
    QTest::newRow("stalls before the deadline")
        << announcing << qint64(-1) << 60001 << 60000 << QStringLiteral("超过60秒没有收到数据");
}

void tst_Transfer::endsAsSoonAsALimitIsPassed()
{
    QFETCH(PageServer::Answer, answer);
    QFETCH(qint64, limit);
    QFETCH(int, deadline);
    QFETCH(int, passes);
    QFETCH(QString, error);
    PageServer server;
    server.setAnswer(QStringLiteral("/f"), answer);
    QBuffer sink;
    QVERIFY(sink.open(QIODevice::WriteOnly));
    ManualClock clock;
    Transfer transfer(m_network, QUrl(server.base() + QStringLiteral("f")));
    transfer.setClock(&clock);
    transfer.setSink(&sink);
    transfer.setBodyLimit(limit);
    transfer.setDeadline(deadline);
    transfer.setStallTime(60000);
    QSignalSpy finished(&transfer, &Transfer::finished);
    transfer.start();
    if (passes > 0) {
        // The time passes once all that the server sends is in: data coming later would start the stall anew.
        QTRY_COMPARE_WITH_TIMEOUT(sink.size(), qint64(answer.body.size()), ArrivalWaitMs);
        clock.advance(passes - 1);
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 0);
        clock.advance(1);
    }
    QVERIFY(finished.size() == 1 || finished.wait(ArrivalWaitMs));
    QVERIFY(!transfer.succeeded());
    QCOMPARE(transfer.errorText(), error);
    QVERIFY(limit < 0 || sink.size() <= limit);
    QVERIFY(sink.size() < std::max<qint64>(answer.body.size(), answer.length));
}

void tst_Transfer::aStreamPastTheLimitIsNeverHeld_data()
{
    QTest::addColumn<qint64>("bodyBytes");
    QTest::addColumn<bool>("toSink");
    QTest::addColumn<qint64>("limit");
    const qint64 huge = qint64(256) << 20;
    QTest::newRow("endless page") << StreamingPageServer::Endless << false << UpdateRun::InfoPageLimit;
    QTest::newRow("huge page") << huge << false << UpdateRun::InfoPageLimit;
    QTest::newRow("endless file") << StreamingPageServer::Endless << true << 4 * UpdateRun::InfoPageLimit;
    QTest::newRow("huge file") << huge << true << 4 * UpdateRun::InfoPageLimit;
}

// An answer in chunks sent as fast as the loopback takes them ends at the body's limit, and the transfer kept no
// more than the limit: the page in memory, the file in its sink. (How much the network thread buffers meanwhile
// rests on how the machine schedules the two threads, a few MB at most on a loaded one; bench_onlinePage measures
// it.)
void tst_Transfer::aStreamPastTheLimitIsNeverHeld()
{
    QFETCH(qint64, bodyBytes);
    QFETCH(bool, toSink);
    QFETCH(qint64, limit);
    // A network thread of the row's own: the one before may still be draining its aborted stream, which a loaded
    // machine's network thread does before it turns to anything else. The server goes first, ending that stream.
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    StreamingPageServer server("Version=1\r\n", bodyBytes);
    QVERIFY(server.isListening());
    QBuffer sink;
    QVERIFY(sink.open(QIODevice::WriteOnly));
    ManualClock clock;
    Transfer transfer(network, QUrl(server.base() + QStringLiteral("f")));
    transfer.setClock(&clock);
    if (toSink)
        transfer.setSink(&sink);
    transfer.setBodyLimit(limit);
    QSignalSpy finished(&transfer, &Transfer::finished);
    transfer.start();
    QVERIFY(finished.wait(ArrivalWaitMs));
    QVERIFY(!transfer.succeeded());
    // Told only once more than the limit came. The server is not waited for: it ends when the connection closes,
    // which the network thread of a loaded machine may do a good while after the abort.
    QCOMPARE(transfer.errorText(), QStringLiteral("数据超过%1字节").arg(limit));
    QVERIFY(transfer.body().size() <= limit);
    QVERIFY(sink.size() <= limit);
}

TAVRIN_TEST_GUILESS_MAIN(tst_Transfer)
#include "tst_Transfer.moc"
