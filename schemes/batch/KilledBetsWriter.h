#pragma once

#include "betting/list/BetList.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class QueuedCalls;

// Writes a run's removed bets to temp/Killed.txt on a thread of its own: a list of millions of bets takes
// seconds to write, and the window goes on meanwhile. written() follows on this object's thread. Destroying the
// writer waits for the write under way.
class KilledBetsWriter : public QObject
{
    Q_OBJECT
public:
    explicit KilledBetsWriter(QObject* parent = nullptr);
    ~KilledBetsWriter() override;

    // Writes the bets, one bet text a line, to temp/Killed.txt of appDir (ends in "/"; temp is created),
    // replacing the file, also with no bet. A write still under way is waited for first, without its report.
    void start(const QString& appDir, const BetList& bets);
    // From start() until written() has been emitted.
    bool busy() const { return m_thread.joinable(); }
    // Until the write under way has ended and written() has been emitted, processEvents is called again and
    // again (written() comes from there); between the calls it waits at most 10 ms for the write's end.
    void wait(const std::function<void()>& processEvents);

signals:
    // The write has ended; failure is the failed-write text, empty when the file was written.
    void written(const QString& failure);

private:
    void join();

    QueuedCalls* m_calls; // brings the write's report to this object's thread
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_endedChanged;
    bool m_ended = false; // the thread has done its write (under m_mutex)
    int m_generation = 0; // read and written on this object's thread only
};
