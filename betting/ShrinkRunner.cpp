#include "betting/ShrinkRunner.h"

#include "platform/ProgressThrottle.h"

#include <QThread>

#include <new>

ShrinkRunner::ShrinkRunner(QObject* parent) : QObject(parent) {}

ShrinkRunner::~ShrinkRunner()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

bool ShrinkRunner::startListShrink(const BetList& snapshot, int M, int threads)
{
    return start([this, snapshot, M, threads] { m_listResult = shrinkBetList(snapshot, M, threads); });
}

bool ShrinkRunner::startCastShrink(const CastPicks& picks, int M, int threads)
{
    return start([this, picks, M, threads] {
        // The texts reach the runner's thread as queued calls, a few a second at most; the finished signal
        // comes after the last of them.
        ProgressThrottle shown([this](const QString& text) {
            QMetaObject::invokeMethod(
                this, [this, text] { emit progress(text); }, Qt::QueuedConnection);
        });
        m_castResult = castShrunk(picks, M, threads, std::ref(shown));
    });
}

bool ShrinkRunner::start(std::function<void()> work)
{
    if (m_thread)
        return false;
    m_listResult.reset();
    m_castResult.reset();
    m_failed = false;
    // A failure of the worker (no memory for the result) ends the run without a result instead of the program.
    m_thread = QThread::create([this, work = std::move(work)] {
        try {
            work();
        } catch (const std::bad_alloc&) {
            m_failed = true;
        }
    });
    connect(m_thread, &QThread::finished, this, &ShrinkRunner::onThreadFinished);
    m_thread->start();
    emit runningChanged(true);
    return true;
}

void ShrinkRunner::wait()
{
    if (m_thread)
        m_thread->wait();
}

void ShrinkRunner::onThreadFinished()
{
    m_thread->deleteLater();
    m_thread = nullptr;
    // The result is handed over before the commands come back, so that none can act on the old list.
    if (m_listResult) {
        const ListShrink result = std::move(*m_listResult);
        m_listResult.reset();
        emit listShrinkFinished(result);
    }
    if (m_castResult) {
        const CastOutcome result = std::move(*m_castResult);
        m_castResult.reset();
        emit castShrinkFinished(result);
    }
    if (m_failed)
        emit failed();
    emit runningChanged(false);
}
