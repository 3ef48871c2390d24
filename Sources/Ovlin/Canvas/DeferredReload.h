#pragma once

#include <functional>
#include <utility>

// Holds a view's reloads back while one of its own handlers runs (an event, a gesture's report,
// a drop). The handler's writes make the view's owner ask for a reload, and reading the inputs
// at once would replace parts (child views, callbacks) that the handler is still using; the
// reload runs instead when the outermost handler returns, once for every run of requests.
class DeferredReload {
public:
    explicit DeferredReload(std::function<void()> reload) : m_reload(std::move(reload)) { }

    // Marks a stretch of the view's own handling: reloads asked for inside it wait until the
    // outermost one ends.
    class Scope {
    public:
        explicit Scope(DeferredReload& reloads) : m_reloads(reloads) { ++reloads.m_depth; }
        ~Scope()
        {
            if (--m_reloads.m_depth == 0)
                m_reloads.applyPending();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DeferredReload& m_reloads;
    };

    // Whether a handler runs, so that a reload asked for now waits.
    bool isHeld() const { return m_depth > 0; }
    // Asks for a reload; it runs with the next applyPending().
    void request() { m_requested = true; }
    // Runs the reload asked for, unless a handler runs. The reload itself counts as a handler:
    // what it asks for (it may end a gesture whose edit makes the owner ask again) is read in
    // the next round, not inside this one.
    void applyPending()
    {
        if (m_depth > 0)
            return;
        ++m_depth;
        while (std::exchange(m_requested, false))
            m_reload();
        --m_depth;
    }

private:
    std::function<void()> m_reload;
    int m_depth = 0;
    bool m_requested = false;
};
