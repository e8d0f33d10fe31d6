/*
 * Accepts only a strictly parsed http or https address with no user info, whose lower-cased host
 * is the own host or a sub-host of it.
 */
#include "core/webAddress.h"

#include <QUrl>

namespace Tavrin {

bool isOwnWebAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    const QString host = url.host().toLower();
    const QString own = QStringLiteral("tavrin.example");
    // The dot is required before the suffix, so a host that merely ends in the same letters does
    // not match.
    return host == own || host.endsWith(QLatin1Char('.') + own);
}

} // namespace Tavrin
