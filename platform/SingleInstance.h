#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running instance per key (the main-window caption) and user: a locked lock file plus a local socket
// over which a second start asks the first to come to the front. The kernel drops the lock of a process
// that ended, however it ended.
// Both live in a folder only the user can write (the runtime folder, else tavrin-<uid> under the temporary
// folder, mode 0700, or when something not ours stands there, tavrin-<uid> under the user's cache folder); a
// lock file there that the user does not own, or that is no plain file, is not taken for one of ours: it is
// removed, and what cannot be removed (a folder with something in it) makes the lock take the next name.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override; // releases

    // True when this process is now the only instance (and listens for activation requests); also true
    // when no lock can be made at all (no private folder can be had), so the program still starts.
    // False when another instance holds the key; that instance has then been asked to come to the front.
    bool acquire();
    // Gives the key up so that another process can acquire it.
    void release();
    bool isAcquired() const;

    // Whether a live process holds the key right now (the updater's check). Takes no lock itself, so
    // asking never makes a starting instance fail.
    static bool isRunning(const QString& key);
    // Where the instance that holds the key listens for another start's request to come to the front.
    static QString serverName(const QString& key);

signals:
    void activationRequested();

private:
    static QString baseName(const QString& key);
    // The lock file's name; a further index names the one taken while something not ours blocks the ones before.
    static QString lockPath(const QString& key, int index);
    // Asks the instance that listens for the key to come to the front; false when none answers.
    bool askToActivate() const;
    void onNewConnection();

    QString m_key;
    int m_lockFd = -1; // the locked lock file, -1 when not held
    QString m_lockPath;
    QLocalServer* m_server = nullptr;
};
