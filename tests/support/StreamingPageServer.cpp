/*
 * Builds every chunk of a chunked HTTP answer in the parent, then forks a child that accepts one
 * connection on a loopback listener. The child waits for the request head, writes the chunks and
 * reports through a pipe how many body bytes it sent. The parent keeps only the pipe's reading
 * end. waitForSent polls that end while running the caller's events, then reaps the child; the
 * destructor kills a child that has not been reaped.
 */
#include "tests/support/StreamingPageServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray chunk(const QByteArray& payload)
{
    // Frames one chunk as its size in hex, the payload and a line end: 65536 bytes get the size
    // line "10000".
    return QByteArray::number(payload.size(), 16) + "\r\n" + payload + "\r\n";
}

bool sendAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE that would end
        // the child.
        const ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        // A send of zero bytes or any other error ends the answer; the caller counts only pieces
        // sent whole.
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

bool sendAll(int fd, const QByteArray& bytes)
{
    return sendAll(fd, bytes.constData(), bytes.size());
}

// Closes every descriptor past the standard ones but the two kept: the child must not hold a connection of the
// test open.
void closeOthers(int keptA, int keptB)
{
    const int low = std::min(keptA, keptB);
    const int high = std::max(keptA, keptB);
    const auto closeRange = [](int first, int last) {
        if (first <= last)
            ::close_range(unsigned(first), unsigned(last), 0);
    };
    closeRange(3, low - 1);
    closeRange(low + 1, high - 1);
    // The three ranges spare the standard descriptors and the two kept ones; the last reaches
    // INT_MAX, so every descriptor above high is closed.
    closeRange(high + 1, INT_MAX);
}

} // namespace

StreamingPageServer::StreamingPageServer(const QByteArray& head, qint64 bodyBytes) : m_bodyBytes(bodyBytes)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int report[2] = {-1, -1};
    // The address's port is 0, so bind picks a free port, and getsockname reads it back into
    // address.
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 4) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(report, O_CLOEXEC) != 0) {
        qWarning("StreamingPageServer: %s", strerror(errno));
        if (listener >= 0)
            ::close(listener);
        return;
    }
    m_port = ntohs(address.sin_port);
    // The body as chunks: the first holds the head, then blanks; the rest blanks, the last one shorter.
    m_firstBytes = bodyBytes == Endless ? std::max<qint64>(ChunkBytes, head.size()) : std::min(ChunkBytes, bodyBytes);
    // The head is cut or padded with blanks to exactly m_firstBytes.
    m_first = chunk(head.left(m_firstBytes).leftJustified(m_firstBytes, ' '));
    m_middle = chunk(QByteArray(ChunkBytes, ' '));
    if (bodyBytes != Endless) {
        const qint64 rest = bodyBytes - m_firstBytes;
        m_middles = rest / ChunkBytes;
        m_lastBytes = rest % ChunkBytes;
        m_last = (m_lastBytes > 0 ? chunk(QByteArray(m_lastBytes, ' ')) : QByteArray()) + "0\r\n\r\n";
    }
    m_answerHead = QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n"
                                     "Transfer-Encoding: chunked\r\n\r\n");
    // Every piece is built before the fork, so the child only sends bytes that already exist.
    m_child = ::fork();
    if (m_child == 0) {
        ::close(report[0]);
        closeOthers(listener, report[1]);
        // serve never returns, so the child never reaches the lines below.
        serve(listener, report[1]);
    }
    ::close(listener);
    ::close(report[1]);
    if (m_child < 0) {
        qWarning("StreamingPageServer: %s", strerror(errno));
        ::close(report[0]);
        return;
    }
    m_report = report[0];
}

StreamingPageServer::~StreamingPageServer()
{
    if (m_child > 0) {
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
    }
    if (m_report >= 0)
        ::close(m_report);
}

QString StreamingPageServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

qint64 StreamingPageServer::waitForSent(int milliseconds)
{
    // Without a running child, this returns the count already read, or -1 when the server never
    // started.
    if (m_child <= 0)
        return m_sent;
    // The caller's events go on meanwhile: a reply it aborted is deleted, and what the network thread still sends
    // it is dropped rather than queued for a thread that does not run.
    const QDeadlineTimer deadline(milliseconds);
    pollfd ready{m_report, POLLIN, 0};
    int polled = 0;
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Each round waits at most 10 ms in poll after running events; an interrupted poll counts
        // as nothing ready.
        polled = ::poll(&ready, 1, 10);
    } while ((polled == 0 || (polled < 0 && errno == EINTR)) && !deadline.hasExpired());
    qint64 sent = -1;
    // A poll error or a report cut short counts as no report, and the child is left to the
    // destructor.
    if (polled != 1 || ::read(m_report, &sent, sizeof sent) != ssize_t(sizeof sent))
        return -1;
    ::waitpid(m_child, nullptr, 0);
    // Marking the child gone keeps the destructor from killing it and waiting on it again; later
    // calls return the stored count.
    m_child = -1;
    m_sent = sent;
    return m_sent;
}

// The child's whole life, on what the parent made: it allocates nothing, and ends by _exit.
void StreamingPageServer::serve(int listener, int report) const
{
    qint64 sent = 0;
    // Only one connection is taken. A failed accept leaves sent at 0 and goes straight to the
    // report.
    const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    char request[16 * 1024];
    size_t got = 0;
    bool whole = false;
    // The request head must end within 16 KiB. A larger head, an error or a close leaves whole
    // false, and nothing is answered.
    while (client >= 0 && !whole && got < sizeof request) {
        const ssize_t n = ::recv(client, request + got, sizeof request - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
        whole = ::memmem(request, got, "\r\n\r\n", 4) != nullptr;
    }
    if (whole && sendAll(client, m_answerHead) && sendAll(client, m_first)) {
        sent = m_firstBytes;
        // With Endless, middle chunks go until a send fails, as when the client closes the
        // connection.
        for (qint64 i = 0; (m_bodyBytes == Endless || i < m_middles) && sendAll(client, m_middle); ++i)
            sent += ChunkBytes;
        // sent equals m_bodyBytes - m_lastBytes only when every middle chunk went out; only then
        // does the last piece complete the body.
        if (m_bodyBytes != Endless && sent == m_bodyBytes - m_lastBytes && sendAll(client, m_last))
            sent = m_bodyBytes;
        ::shutdown(client, SHUT_WR);
    }
    // If the report cannot be written, the child exits with 1, and waitForSent reads no count.
    if (::write(report, &sent, sizeof sent) != ssize_t(sizeof sent))
        ::_exit(1);
    ::_exit(0);
}
