#include "updater/Transfer.h"

#include "platform/AtomicFile.h"
#include "platform/LimitTimer.h"
#include "platform/WebAddress.h"
#include "updater/updateTexts.h"

#include "Version.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <cerrno>

namespace {

bool isRedirectStatus(int status)
{
    return status >= 300 && status < 400;
}

QString seconds(int milliseconds)
{
    return QString::number((milliseconds + 999) / 1000);
}

// The body comes as it is sent: its announced length is the length of what arrives.
bool isPlain(const QNetworkReply& reply)
{
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    return encoding.isEmpty() || encoding == "identity";
}

} // namespace

Transfer::Transfer(QNetworkAccessManager& network, const QUrl& url, QObject* parent)
    : QObject(parent), m_network(network), m_url(url), m_stall(new LimitTimer(this)), m_deadline(new LimitTimer(this))
{
    connect(m_stall, &LimitTimer::timeout, this,
            [this] { failWith(QStringLiteral("超过%1秒没有收到数据").arg(m_stallMs / 1000)); });
    connect(m_deadline, &LimitTimer::timeout, this,
            [this] { failWith(QStringLiteral("%1秒内未能下载完成").arg(seconds(m_deadlineMs))); });
}

Transfer::~Transfer()
{
    release();
}

void Transfer::setClock(LimitClock* clock)
{
    m_stall->setClock(clock);
    m_deadline->setClock(clock);
}

void Transfer::start()
{
    if (!isWebAddress(m_url)) {
        // Reported after the caller has connected, like any other failure.
        QTimer::singleShot(0, this, [this] { failWith(QStringLiteral("不是网址：%1").arg(m_url.toString())); });
        return;
    }
    QNetworkRequest request(m_url);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      UpdateTexts::UpdaterProgram + QStringLiteral("/") + QStringLiteral(TAVRIN_VERSION_TEXT));
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/html"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    m_reply = m_network.get(request);
    // Without a bound the network thread reads as fast as the answer comes and queues it all for this thread,
    // which writes it to disk more slowly: a large file would sit in memory whole, and more.
    m_reply->setReadBufferSize(ReadBufferSize);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &Transfer::onHeaders);
    connect(m_reply, &QNetworkReply::readyRead, this, &Transfer::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        m_stall->start(m_stallMs);
        emit progress(received);
    });
    connect(m_reply, &QNetworkReply::redirected, this, &Transfer::onRedirected);
    connect(m_reply, &QNetworkReply::finished, this, &Transfer::onFinished);
    m_stall->start(m_stallMs);
    if (m_deadlineMs > 0)
        m_deadline->start(m_deadlineMs);
}

void Transfer::abort()
{
    m_done = true;
    release();
}

void Transfer::onHeaders()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_begun || isRedirectStatus(status))
        return;
    m_begun = true;
    m_status = status;
    m_contentType = m_reply->rawHeader("Content-Type");
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    const qint64 total = length.isValid() ? length.toLongLong() : 0;
    // An answer that announces more than may come is refused before any of it arrives.
    if (status == 200 && m_bodyLimit >= 0 && total > m_bodyLimit && isPlain(*m_reply)) {
        failWith(tooLong());
        return;
    }
    emit begun(total > 0 ? total : 0);
}

void Transfer::onReadyRead()
{
    m_stall->start(m_stallMs);
    while (m_reply && m_reply->bytesAvailable() > 0) {
        m_largestHeld = std::max(m_largestHeld, m_reply->bytesAvailable());
        const QByteArray chunk = m_reply->read(ReadBufferSize);
        if (chunk.isEmpty() || !take(chunk))
            return;
    }
}

bool Transfer::take(const QByteArray& chunk)
{
    m_received += chunk.size();
    // Checked before the chunk is kept: nothing beyond the limit is written or held.
    if (m_bodyLimit >= 0 && m_received > m_bodyLimit && (m_sink == nullptr || m_status == 200)) {
        failWith(tooLong());
        return false;
    }
    if (m_sink) {
        // An error page is no part of the file.
        if (m_status != 200)
            return true;
        // A write cut short by a full disk is tried on until the system says why it took no more.
        errno = 0;
        qint64 written = 0;
        while (written < chunk.size()) {
            const qint64 step = m_sink->write(chunk.constData() + written, chunk.size() - written);
            if (step <= 0)
                break;
            written += step;
        }
        if (written != chunk.size()) {
            m_sinkFailed = true;
            m_sinkError = errno;
            failWith(m_sinkError != 0 ? writeFailureCause(m_sinkError) : m_sink->errorString());
            return false;
        }
        m_sinkHash.addData(chunk);
        return true;
    }
    m_body += chunk;
    return true;
}

QString Transfer::tooLong() const
{
    return QStringLiteral("数据超过%1字节").arg(m_bodyLimit);
}

void Transfer::onRedirected(const QUrl& url)
{
    const bool downgrade =
        m_url.scheme().toLower() == QLatin1String("https") && url.scheme().toLower() != QLatin1String("https");
    if (!isWebAddress(url) || downgrade) {
        failWith(QStringLiteral("拒绝转向：%1").arg(url.toString()));
        return;
    }
    m_url = url;
    emit m_reply->redirectAllowed();
}

void Transfer::onFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    onReadyRead();
    if (!m_reply)
        return; // the last data failed the transfer
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool plain = isPlain(*reply);
    if (reply->error() != QNetworkReply::NoError) {
        failWith(reply->errorString());
    } else if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        failWith(QString::number(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()) + u' ' +
                 reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else if (plain && length.isValid() && m_received < length.toLongLong()) {
        failWith(QStringLiteral("传输中断"));
    } else {
        release();
        m_done = true;
        m_succeeded = true;
        emit finished();
    }
}

void Transfer::failWith(const QString& text)
{
    if (m_done)
        return;
    m_done = true;
    release();
    m_errorText = text;
    emit finished();
}

void Transfer::release()
{
    m_stall->stop();
    m_deadline->stop();
    if (QNetworkReply* reply = m_reply) {
        m_reply = nullptr;
        reply->disconnect(this);
        if (reply->isRunning())
            reply->abort();
        reply->deleteLater();
    }
}
