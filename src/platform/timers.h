#pragma once

#include <QString>

#include <functional>
#include <memory>

// A timer with the semantics of the old toolkit's timer control: it fires every
// `interval` ms while enabled. Enabling a running timer does not restart it;
// setting the interval of a running timer (even to the same value) restarts its
// count. An interval of 0 never fires. A new timer is disabled with interval 0.
// All callbacks run on the UI thread; a handler may change or destroy its own
// timer.
//
// The rules live here, once; an implementation only schedules and cancels.
class Timer {
public:
    virtual ~Timer() = default;

    void setInterval(int ms)
    {
        m_interval = ms;
        if (m_enabled)
            schedule();
    }
    int interval() const { return m_interval; }

    void setEnabled(bool enabled)
    {
        if (enabled == m_enabled)
            return;
        m_enabled = enabled;
        if (enabled)
            schedule();
        else
            cancel();
    }
    bool isEnabled() const { return m_enabled; }

    void setOnTimeout(std::function<void()> handler) { m_onTimeout = std::move(handler); }

protected:
    // Starts the count of interval() ms afresh; with an interval of 0, cancels.
    virtual void schedule() = 0;
    // Stops the count: nothing fires until the next schedule().
    virtual void cancel() = 0;

    void fire()
    {
        if (!m_onTimeout)
            return;
        // A copy, so the handler survives when it destroys or rearms its timer.
        const std::function<void()> handler = m_onTimeout;
        handler();
    }

private:
    std::function<void()> m_onTimeout;
    int m_interval = 0;
    bool m_enabled = false;
};

// Makes timers. The product uses QTimer; tests use virtual time.
class Timers {
public:
    virtual ~Timers() = default;
    // `name` is for diagnostics only.
    virtual std::unique_ptr<Timer> create(const QString& name) = 0;
};

class QtTimers final : public Timers {
public:
    std::unique_ptr<Timer> create(const QString& name) override;
};
