#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// An HTTP server on 127.0.0.1 for tests: answers every request with one canned page (GBK), or keeps every
// connection open without answering. Records the requested paths.
class PageServer : public QObject
{
public:
    PageServer();

    void setPage(const QString& text);
    void setSilent(bool silent) { m_silent = silent; }
    // "http://127.0.0.1:<port>/"
    QString base() const;
    int connections() const { return m_connections; }
    const QStringList& paths() const { return m_paths; }

private:
    void accept();
    void read(QTcpSocket* socket);

    QTcpServer m_server;
    QByteArray m_body;
    bool m_silent = false;
    int m_connections = 0;
    QStringList m_paths;
    QHash<QTcpSocket*, QByteArray> m_requests;
};
