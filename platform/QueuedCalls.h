#pragma once

#include <QObject>

#include <atomic>
#include <functional>

// Calls posted from any thread and run on the thread this object lives in, from its event loop, in the order
// they were posted (and in order with the queued signals posted to that thread); calls still waiting when the
// object is destroyed are dropped. A queued QMetaObject::invokeMethod, but each call, once built, is also
// released through an atomic that the receiving side acquires before it touches the call: the event queue's own
// locks lie in the uninstrumented Qt library, where the thread checker cannot see that they order the call.
class QueuedCalls : public QObject
{
public:
    explicit QueuedCalls(QObject* parent = nullptr);

    void post(std::function<void()> call);

protected:
    bool event(QEvent* event) override;

private:
    std::atomic<unsigned> m_posts{0};
};
