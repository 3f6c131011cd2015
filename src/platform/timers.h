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
class Timer {
public:
    virtual ~Timer() = default;
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    void setOnTimeout(std::function<void()> handler) { m_onTimeout = std::move(handler); }

protected:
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
