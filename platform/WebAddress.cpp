/*
 * Accepts a URL only when it is valid, has a host, and its scheme is http or https in any case.
 */
#include "platform/WebAddress.h"

bool isWebAddress(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
