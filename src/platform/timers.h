#pragma once

#include <QString>

#include <functional>
#include <memory>

// A timer with the semantics of the old toolkit's timer control: it fires every
// `interval` ms while enabled. Enabling a running timer does not restart it;
// changing the interval of a running timer restarts its count. An interval of
// 0 never fires. All callbacks run on the UI thread.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    void setOnTimeout(std::function<void()> handler) { m_onTimeout = std::move(handler); }

protected:
    void fire() {
        if (m_onTimeout)
            m_onTimeout();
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
