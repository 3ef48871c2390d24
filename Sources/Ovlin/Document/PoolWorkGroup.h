#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

// The pool work of one owner that must have ended before the owner goes (a window's exports and
// printouts): waitForAll() blocks until every piece started in the group has run and let go of
// what it captured. The owner asks its work to stop first, so that the wait is short.
class PoolWorkGroup {
public:
    PoolWorkGroup() = default;
    ~PoolWorkGroup() { waitForAll(); }
    PoolWorkGroup(const PoolWorkGroup&) = delete;
    PoolWorkGroup& operator=(const PoolWorkGroup&) = delete;

    // Counts one piece of work from now until the last copy of the ticket goes.
    using Ticket = std::shared_ptr<void>;
    Ticket enter()
    {
        {
            const std::lock_guard lock(m_state->mutex);
            ++m_state->running;
        }
        return Ticket(nullptr, [state = m_state](void*) {
            const std::lock_guard lock(state->mutex);
            if (--state->running == 0)
                state->ended.notify_all();
        });
    }

    bool isIdle() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->running == 0;
    }

    void waitForAll() const
    {
        std::unique_lock lock(m_state->mutex);
        m_state->ended.wait(lock, [this] { return m_state->running == 0; });
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable ended;
        int running = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
