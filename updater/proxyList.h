#pragma once

#include <QString>

// The proxy list of the system's internet settings: the http proxy the system names, as "host:port"; empty
// when it names none (direct access).
QString GetSystemProxyList();

// Host and port of the proxy for the scheme in the system's list (see proxyFromList).
void GetProxyForScheme(const QString& scheme, QString& host, int& port);

// Host and port for the scheme in a proxy list: the entry after "scheme=" up to the next ";" when the list
// has one, else the whole list; split at its first ":" into host and decimal port (0 when not a number or
// out of range). Without a ":" there is no proxy: host empty, port 0.
void proxyFromList(const QString& list, const QString& scheme, QString& host, int& port);
