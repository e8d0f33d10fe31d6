/*
 * Serves canned HTTP answers on the loopback for tests. The constructor listens on a port the
 * system picks, and accept adopts and counts each new socket. read gathers a socket's bytes until
 * the blank line that ends the head, records the path and answers it. A path given to setAnswer
 * goes through send, which builds its head from that Answer's fields. Any other path gets m_body
 * under m_status, unless the server is silent.
 */
#include "tests/support/PageServer.h"

#include "platform/Gbk.h"

#include <QTcpSocket>
#include <QTimer>

PageServer::PageServer()
{
    // No port is given, so the system picks a free one, which base() reads back.
    if (!m_server.listen(QHostAddress::LocalHost))
        qWarning("PageServer: %s", qPrintable(m_server.errorString()));
    connect(&m_server, &QTcpServer::newConnection, this, &PageServer::accept);
}

void PageServer::setPage(const QString& text)
{
    m_body = encoded(text);
}

QByteArray PageServer::encoded(const QString& text)
{
    return Gbk::encode(text);
}

QString PageServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
}

void PageServer::accept()
{
    // One newConnection signal can stand for several connections, so all pending ones are taken
    // here. Parenting each socket to the server deletes it with the server.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
    }
}

void PageServer::read(QTcpSocket* socket)
{
    // Bytes are kept per socket, since one request can arrive over several readyRead signals.
    QByteArray& request = m_requests[socket];
    request += socket->readAll();
    if (!request.contains("\r\n\r\n"))
        return;
    // The path is the second space-separated word of the request line: "GET /Uinfo.html HTTP/1.1"
    // gives "/Uinfo.html", and a query string stays part of it.
    const QString path = QString::fromLatin1(request.split(' ').value(1));
    m_paths << path;
    // Cleared so that a later request on the same socket starts afresh.
    request.clear();
    if (m_answers.contains(path)) {
        send(socket, m_answers[path]);
        return;
    }
    if (m_silent)
        return;
    // Content-Length still names the whole body. With m_cutAfter 10 and a 100-byte body, the
    // client gets 10 bytes and then the close, 90 bytes short.
    const QByteArray body = m_cutAfter >= 0 ? m_body.left(m_cutAfter) : m_body;
    socket->write("HTTP/1.1 " + m_status + "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                  QByteArray::number(m_body.size()) + "\r\n\r\n" + body);
    socket->disconnectFromHost();
}

void PageServer::send(QTcpSocket* socket, const Answer& answer)
{
    if (answer.silent)
        return;
    QByteArray head =
        answer.version + ' ' + answer.status + "\r\nContent-Type: " + answer.contentType + "\r\nConnection: close\r\n";
    if (!answer.location.isEmpty())
        head += "Location: " + answer.location + "\r\n";
    const qint64 announced = answer.length >= 0 ? answer.length : answer.body.size();
    if (answer.chunked) {
        // The chunk size goes in hex: an announced length of 300 is written "12c".
        QByteArray chunk = QByteArray::number(announced, 16) + "\r\n" + answer.body;
        // When the announced length differs from the body's size, no closing chunk follows. The
        // client then sees a chunk cut short or overlong, and then the close.
        if (announced == answer.body.size())
            chunk += "\r\n0\r\n\r\n";
        socket->write(head + "Transfer-Encoding: chunked\r\n\r\n" + chunk);
        socket->disconnectFromHost();
        return;
    }
    if (answer.withLength)
        head += "Content-Length: " + QByteArray::number(announced) + "\r\n";
    if (answer.dripMs <= 0) {
        socket->write(head + "\r\n" + answer.body);
        if (!answer.keepOpen)
            socket->disconnectFromHost();
        return;
    }
    socket->write(head + "\r\n");
    auto* timer = new QTimer(socket);
    // The lambda holds its own copy of the answer and its own byte counter, and the timer is a
    // child of the socket. Each tick writes one byte; the tick after the last byte stops the timer
    // and closes unless keepOpen is set.
    connect(timer, &QTimer::timeout, socket, [socket, timer, answer, sent = qsizetype(0)]() mutable {
        if (sent < answer.body.size()) {
            socket->write(answer.body.mid(sent++, 1));
            return;
        }
        timer->stop();
        if (!answer.keepOpen)
            socket->disconnectFromHost();
    });
    timer->start(answer.dripMs);
}
