#pragma once

#include <QString>
#include <QUrl>

// A web address the program may open or fetch: http or https with a host.
bool isWebAddress(const QUrl& url);
inline bool isWebAddress(const QString& address)
{
    return isWebAddress(QUrl(address.trimmed(), QUrl::StrictMode));
}
