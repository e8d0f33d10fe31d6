#include "platform/QueuedCalls.h"

#include <QCoreApplication>
#include <QEvent>

#include <atomic>

namespace {

QEvent::Type callEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

class CallEvent : public QEvent
{
public:
    explicit CallEvent(std::function<void()> call) : QEvent(callEventType()), m_call(std::move(call))
    {
        m_built.store(true, std::memory_order_release);
    }
    // Events still waiting when the receiver goes are deleted without passing through event().
    ~CallEvent() override { m_built.load(std::memory_order_acquire); }

    void run() { m_call(); }

private:
    std::function<void()> m_call;
    std::atomic<bool> m_built{false};
};

} // namespace

QueuedCalls::QueuedCalls(QObject* parent) : QObject(parent) {}

void QueuedCalls::post(std::function<void()> call)
{
    auto* event = new CallEvent(std::move(call));
    m_posts.fetch_add(1, std::memory_order_release);
    QCoreApplication::postEvent(this, event);
}

bool QueuedCalls::event(QEvent* event)
{
    // Before the event is looked at: it may have been built on another thread.
    m_posts.load(std::memory_order_acquire);
    if (event->type() != callEventType())
        return QObject::event(event);
    static_cast<CallEvent*>(event)->run();
    return true;
}
