#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// An HTTP server on 127.0.0.1 for tests: answers every request with one canned page (GBK), or keeps every
// connection open without answering. The answer can carry another status, or break off after part of the
// body although the whole length was declared. A path can have an answer of its own, which can also come one
// byte at a time, announce a length of its choosing, go in chunks, leave the connection open after its body, or
// send the client elsewhere.
// Records the requested paths.
class PageServer : public QObject
{
public:
    struct Answer
    {
        QByteArray body;
        QByteArray status = QByteArrayLiteral("200 OK");
        QByteArray contentType = QByteArrayLiteral("text/plain");
        bool withLength = true; // false: no Content-Length, the body ends when the connection closes
        bool silent = false;    // the request is never answered
        qint64 length = -1;     // the Content-Length announced when not the body's
        int dripMs = 0;         // above 0: the body is sent one byte at a time, this many milliseconds apart
        bool keepOpen = false;  // the connection stays open after the body: the answer never ends
        QByteArray version = QByteArrayLiteral("HTTP/1.1");
        // The body goes as one chunk announced as length bytes (the body's size when length is -1), with no
        // Content-Length; the closing chunk follows only when the body is as long as announced.
        bool chunked = false;
        QByteArray location = {}; // a Location header, for a redirect
    };

    PageServer();

    // The answer to requests for this path ("/Uinfo.html"), instead of the canned page.
    void setAnswer(const QString& path, const Answer& answer) { m_answers.insert(path, answer); }

    void setPage(const QString& text);
    static QByteArray encoded(const QString& text);
    void setBody(const QByteArray& body) { m_body = body; }
    void setStatus(int code, const QByteArray& reason) { m_status = QByteArray::number(code) + ' ' + reason; }
    // Sends only this many bytes of the body, then closes; -1 sends it whole.
    void setCutAfter(qsizetype bytes) { m_cutAfter = bytes; }
    void setSilent(bool silent) { m_silent = silent; }
    // "http://127.0.0.1:<port>/"
    QString base() const;
    int connections() const { return m_connections; }
    const QStringList& paths() const { return m_paths; }

private:
    void accept();
    void read(QTcpSocket* socket);
    void send(QTcpSocket* socket, const Answer& answer);

    QTcpServer m_server;
    QByteArray m_body;
    QByteArray m_status = QByteArrayLiteral("200 OK");
    qsizetype m_cutAfter = -1;
    bool m_silent = false;
    int m_connections = 0;
    QStringList m_paths;
    QHash<QTcpSocket*, QByteArray> m_requests;
    QHash<QString, Answer> m_answers;
};
