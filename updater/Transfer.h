#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

class LimitClock;
class LimitTimer;
class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

// One GET of an http or https address. Ends when the answer is whole, or fails: a transfer error, a status
// other than 200, an answer shorter than it announced, a redirect that leaves http and https or goes from
// https to http, no data for the stall time, not whole by the deadline, a body longer than the limit (as soon
// as it announces or passes it), or a failed write to the file. A body that goes to a file streams there: the
// transfer holds no more than ReadBufferSize of it at a time, whatever its size.
class Transfer : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultStallMs = 30000;
    // The most of an answer the reply keeps before it is read; what follows waits in the network meanwhile.
    static constexpr qint64 ReadBufferSize = 64 * 1024;

    Transfer(QNetworkAccessManager& network, const QUrl& url, QObject* parent = nullptr);
    ~Transfer() override;

    void setStallTime(int milliseconds) { m_stallMs = milliseconds; }
    // The whole transfer, redirects included, ends within this time from start(); 0 for no deadline.
    void setDeadline(int milliseconds) { m_deadlineMs = milliseconds; }
    // The body goes to this open device instead of memory, its SHA-256 worked out on the way. An unbuffered file
    // fails its write at once, and sinkFailed() then holds the system's error.
    void setSink(QIODevice* sink) { m_sink = sink; }
    // A body longer than this fails the transfer; -1 for no limit.
    void setBodyLimit(qint64 bytes) { m_bodyLimit = bytes; }
    // The clock of the stall time and the deadline, set before start(); the event loop's timers without one.
    void setClock(LimitClock* clock);

    void start();
    // Ends the transfer without finished().
    void abort();

    bool succeeded() const { return m_succeeded; }
    QString errorText() const { return m_errorText; }
    // The sink refused a write; sinkError() is the system's error then (0 when it set none).
    bool sinkFailed() const { return m_sinkFailed; }
    int sinkError() const { return m_sinkError; }
    const QByteArray& body() const { return m_body; }
    QByteArray contentType() const { return m_contentType; }
    // The SHA-256 of what went to the sink.
    QByteArray sinkDigest() const { return m_sinkHash.result(); }
    // The most bytes the reply held at once: the memory a download takes does not grow with its size.
    qint64 largestHeld() const { return m_largestHeld; }

signals:
    // The answer's headers are in: the size it announces, 0 when it announces none.
    void begun(qint64 total);
    void progress(qint64 received);
    // Once, whether it succeeded or failed.
    void finished();

private:
    void onReadyRead();
    // False when the chunk failed the transfer.
    bool take(const QByteArray& chunk);
    void onFinished();
    void onRedirected(const QUrl& url);
    void onHeaders();
    void failWith(const QString& text);
    QString tooLong() const;
    void release();

    QNetworkAccessManager& m_network;
    QUrl m_url;
    int m_stallMs = DefaultStallMs;
    int m_deadlineMs = 0;
    QIODevice* m_sink = nullptr;
    qint64 m_bodyLimit = -1;
    QPointer<QNetworkReply> m_reply;
    LimitTimer* m_stall = nullptr;
    LimitTimer* m_deadline = nullptr;
    QByteArray m_body;
    QByteArray m_contentType;
    QCryptographicHash m_sinkHash{QCryptographicHash::Sha256};
    qint64 m_received = 0;
    qint64 m_largestHeld = 0;
    int m_status = 0; // the HTTP status of the answer (after redirects)
    bool m_begun = false;
    bool m_done = false; // finished() was emitted
    bool m_succeeded = false;
    bool m_sinkFailed = false;
    int m_sinkError = 0;
    QString m_errorText;
};
