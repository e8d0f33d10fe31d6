#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>

// Hands progress texts on to show at most once per interval: the first at once, a later one only when the
// interval has passed since the last one shown. The texts in between are dropped, so a loop may report every
// step and the user sees the newest text a few times a second, not a queue of stale ones.
class ProgressThrottle
{
public:
    static constexpr qint64 DefaultIntervalMs = 50;

    // now: milliseconds on any steady clock; none: the throttle's own.
    explicit ProgressThrottle(std::function<void(const QString&)> show, qint64 intervalMs = DefaultIntervalMs,
                              std::function<qint64()> now = {});

    // True when a text reported now is shown.
    bool due() const;
    void report(const QString& text);
    void operator()(const QString& text) { report(text); }
    // The text is made only when it is shown.
    template <typename MakeText> void reportWith(MakeText&& makeText)
    {
        if (due())
            show(makeText());
    }

private:
    qint64 now() const;
    void show(const QString& text);

    std::function<void(const QString&)> m_show;
    qint64 m_intervalMs;
    std::function<qint64()> m_now;
    QElapsedTimer m_timer;
    bool m_shownOnce = false;
    qint64 m_lastShown = 0;
};
