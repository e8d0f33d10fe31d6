/*
 * Writes the bets on a std::thread and hands the outcome to this object's thread through
 * QueuedCalls, where the thread is joined and written() is emitted, so busy() stays true until
 * then. m_generation tags each start, and m_ended with m_endedChanged lets wait() sleep briefly
 * between event passes instead of spinning.
 */
#include "schemes/batch/KilledBetsWriter.h"

#include "betting/list/betListFile.h"
#include "platform/QueuedCalls.h"

#include <QDir>

#include <chrono>

KilledBetsWriter::KilledBetsWriter(QObject* parent) : QObject(parent), m_calls(new QueuedCalls(this)) {}

KilledBetsWriter::~KilledBetsWriter()
{
    join();
}

void KilledBetsWriter::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void KilledBetsWriter::start(const QString& appDir, const BetList& bets)
{
    join();
    {
        const std::lock_guard lock(m_mutex);
        // Cleared before the new thread exists, so wait() cannot take the previous write's end for
        // this one.
        m_ended = false;
    }
    const int generation = ++m_generation;
    m_thread = std::thread([this, appDir, bets, generation] {
        const QString path = appDir + QStringLiteral("temp/Killed.txt");
        QDir().mkpath(appDir + QStringLiteral("temp"));
        const QString failure = writeBetListFile(path, bets) ? QString() : writeFailedMessage(path);
        {
            const std::lock_guard lock(m_mutex);
            m_ended = true;
        }
        m_endedChanged.notify_all();
        // A write started meanwhile has joined this one already and reports only its own.
        m_calls->post([this, failure, generation] {
            if (generation != m_generation || !m_thread.joinable())
                return;
            m_thread.join();
            emit written(failure);
        });
    });
}

void KilledBetsWriter::wait(const std::function<void()>& processEvents)
{
    while (busy()) {
        processEvents();
        // The report may have run inside processEvents and joined the thread; then no sleep is
        // needed.
        if (!busy())
            return;
        std::unique_lock lock(m_mutex);
        m_endedChanged.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_ended; });
    }
}
