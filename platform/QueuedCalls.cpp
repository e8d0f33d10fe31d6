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
    // Dropped events are deleted on the receiver's thread as well.
    ~CallEvent() override { m_built.load(std::memory_order_acquire); }

    void run()
    {
        m_built.load(std::memory_order_acquire);
        m_call();
    }

private:
    std::function<void()> m_call;
    std::atomic<bool> m_built{false};
};

} // namespace

QueuedCalls::QueuedCalls(QObject* parent) : QObject(parent) {}

void QueuedCalls::post(std::function<void()> call)
{
    QCoreApplication::postEvent(this, new CallEvent(std::move(call)));
}

bool QueuedCalls::event(QEvent* event)
{
    if (event->type() != callEventType())
        return QObject::event(event);
    static_cast<CallEvent*>(event)->run();
    return true;
}
