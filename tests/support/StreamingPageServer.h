#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// An HTTP/1.1 server on 127.0.0.1 in a child process of its own, answering one request with a chunked body of
// ChunkBytes pieces sent as fast as the loopback takes them: the test's event loop, which also runs the client,
// cannot feed an answer that fast. The body begins with the given bytes and goes on with blanks up to its size,
// or without end; then the closing chunk follows and the connection is closed. The child sends until the body is
// whole or the client closes the connection, and then reports how many bytes of body it sent.
class StreamingPageServer
{
public:
    static constexpr qint64 ChunkBytes = 64 * 1024;
    static constexpr qint64 Endless = -1;

    // bodyBytes: the body's size, or Endless.
    StreamingPageServer(const QByteArray& head, qint64 bodyBytes);
    // Ends the child, by its id, when it still runs.
    ~StreamingPageServer();
    StreamingPageServer(const StreamingPageServer&) = delete;
    StreamingPageServer& operator=(const StreamingPageServer&) = delete;

    bool isListening() const { return m_child > 0; }
    // "http://127.0.0.1:<port>/"
    QString base() const;
    // Waits up to the given time for the child to end its answer, running the caller's events: the bytes of body it
    // sent, -1 when it has not ended by then.
    qint64 waitForSent(int milliseconds);

private:
    [[noreturn]] void serve(int listener, int report) const;

    qint64 m_bodyBytes = 0;
    QByteArray m_answerHead;
    QByteArray m_first;
    qint64 m_firstBytes = 0;
    QByteArray m_middle;
    qint64 m_middles = 0;
    QByteArray m_last; // with the closing chunk
    qint64 m_lastBytes = 0;
    quint16 m_port = 0;
    pid_t m_child = -1;
    int m_report = -1; // the reading end of the child's report
    qint64 m_sent = -1;
};
