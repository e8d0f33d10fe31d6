#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// One GET of an http or https address. Ends when the answer is whole, or fails: a transfer error, a status
// other than 200, an answer shorter than it announced, a redirect that leaves http and https or goes from
// https to http, no data for the stall time, not whole by the deadline, a body longer than the limit (as soon
// as it announces or passes it), or a failed write to the file.
class Transfer : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultStallMs = 30000;

    Transfer(QNetworkAccessManager& network, const QUrl& url, QObject* parent = nullptr);
    ~Transfer() override;

    void setStallTime(int milliseconds) { m_stallMs = milliseconds; }
    // The whole transfer, redirects included, ends within this time from start(); 0 for no deadline.
    void setDeadline(int milliseconds) { m_deadlineMs = milliseconds; }
    // The body goes to this open device instead of memory.
    void setSink(QIODevice* sink) { m_sink = sink; }
    // A body longer than this fails the transfer; -1 for no limit.
    void setBodyLimit(qint64 bytes) { m_bodyLimit = bytes; }

    void start();
    // Ends the transfer without finished().
    void abort();

    bool succeeded() const { return m_succeeded; }
    QString errorText() const { return m_errorText; }
    const QByteArray& body() const { return m_body; }
    QByteArray contentType() const { return m_contentType; }

signals:
    // The answer's headers are in: the size it announces, 0 when it announces none.
    void begun(qint64 total);
    void progress(qint64 received);
    // Once, whether it succeeded or failed.
    void finished();

private:
    void onReadyRead();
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
    QTimer* m_stall = nullptr;
    QTimer* m_deadline = nullptr;
    QByteArray m_body;
    QByteArray m_contentType;
    qint64 m_received = 0;
    int m_status = 0; // the HTTP status of the answer (after redirects)
    bool m_begun = false;
    bool m_done = false; // finished() was emitted
    bool m_succeeded = false;
    QString m_errorText;
};
