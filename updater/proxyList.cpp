/*
 * Asks the system for the proxy it uses for the web host, and reduces the answer to a "host:port"
 * text. proxyFromList then splits such a text into a host and a port for a scheme. Only the first
 * HTTP proxy with a host counts; any other answer gives an empty text, which means no proxy.
 */
#include "updater/proxyList.h"

#include "core/Constants.h"

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QUrl>

QString GetSystemProxyList()
{
    const QNetworkProxyQuery query(QUrl(QStringLiteral("http://") + Tavrin::WebHost + u'/'));
    for (const QNetworkProxy& proxy : QNetworkProxyFactory::systemProxyForQuery(query)) {
        if (proxy.type() == QNetworkProxy::HttpProxy && !proxy.hostName().isEmpty())
            return proxy.hostName() + u':' + QString::number(proxy.port());
    }
    return QString();
}

void GetProxyForScheme(const QString& scheme, QString& host, int& port)
{
    proxyFromList(GetSystemProxyList(), scheme, host, port);
}

void proxyFromList(const QString& list, const QString& scheme, QString& host, int& port)
{
    host.clear();
    port = 0;
    if (list.isEmpty())
        return;
    QString entry = list;
    const QString marker = scheme + u'=';
    // For "http=p:8080;https=q:443" and scheme "http", the entry is "p:8080", which gives host "p"
    // and port 8080.
    const qsizetype at = list.indexOf(marker);
    if (at >= 0) {
        entry = list.mid(at + marker.size());
        const qsizetype end = entry.indexOf(u';');
        if (end >= 0)
            entry.truncate(end);
    }
    const qsizetype colon = entry.indexOf(u':');
    if (colon < 0)
        return;
    host = entry.left(colon);
    bool ok = false;
    const int value = entry.mid(colon + 1).toInt(&ok, 10);
    port = ok && value >= 0 && value <= 65535 ? value : 0;
}
