#include "betting/shrink/ShrinkRunner.h"

#include "platform/ProgressThrottle.h"

#include <new>
#include <system_error>

ShrinkRunner::ShrinkRunner(QObject* parent) : QObject(parent), m_calls(new QueuedCalls(this)) {}

ShrinkRunner::~ShrinkRunner()
{
    if (m_thread.joinable())
        m_thread.join();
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
        ProgressThrottle shown([this](const QString& text) { m_calls->post([this, text] { emit progress(text); }); });
        m_castResult = castShrunk(picks, M, threads, std::ref(shown));
    });
}

bool ShrinkRunner::start(std::function<void()> work)
{
    if (m_running)
        return false;
    m_listResult.reset();
    m_castResult.reset();
    m_failed = false;
    m_running = true;
    // A failure of the worker (no memory for the result) ends the run without a result instead of the program.
    // Its end comes as a call after its last progress text; joining the thread there makes its results
    // visible in a way the thread checker sees too.
    auto run = [this, work = std::move(work)] {
        try {
            work();
        } catch (const std::bad_alloc&) {
            m_failed = true;
        }
        m_calls->post([this] { onWorkEnded(); });
    };
    try {
        m_thread = std::thread(std::move(run));
    } catch (const std::system_error&) {
        // No thread to be had: the run ends at once without a result.
        m_failed = true;
        m_calls->post([this] { onWorkEnded(); });
    }
    emit runningChanged(true);
    return true;
}

void ShrinkRunner::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void ShrinkRunner::onWorkEnded()
{
    if (m_thread.joinable())
        m_thread.join(); // its last act was posting this call
    m_running = false;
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
