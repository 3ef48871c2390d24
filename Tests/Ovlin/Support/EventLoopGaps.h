#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

// How long the GUI thread's event loop goes without turning while a test runs work through it:
// a precise timer ticks every few milliseconds, and the longest time between two ticks (or from
// the start to the first one) is the longest the window would not have answered.
class EventLoopGaps {
public:
    static constexpr int tickMilliseconds = 5;
    // The window answers within 100 ms. Under the sanitizers the same code runs two to three
    // times slower, and the limit is scaled alike.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr qint64 answerLimitMilliseconds = 300;
#else
    static constexpr qint64 answerLimitMilliseconds = 100;
#endif

    EventLoopGaps()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(tickMilliseconds);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_clock.start();
        m_timer.start();
    }

    // The longest gap so far, in milliseconds, counting the time since the last tick.
    qint64 longestMilliseconds() const { return std::max(m_longest, m_clock.elapsed() - m_last); }

private:
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};
