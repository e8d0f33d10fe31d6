#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLockFile;
class QLocalServer;

// One running instance per key (the main-window caption): a lock file plus a local socket over which a
// second start asks the first to come to the front.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the only instance (and listens for activation requests).
    // False when another instance holds the key; that instance has then been asked to come to the front.
    bool acquire();
    // Whether some process holds the key right now (the updater's check).
    static bool isRunning(const QString& key);

signals:
    void activationRequested();

private:
    static QString lockPath(const QString& key);
    static QString serverName(const QString& key);

    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
