#pragma once

#include "platform/timers.h"

// Timers that keep their settings but never fire: unattended runs have no
// event loop, and nothing they measure may depend on a timer.
class IdleTimers final : public Timers {
public:
    std::unique_ptr<Timer> create(const QString&) override { return std::make_unique<IdleTimer>(); }

private:
    class IdleTimer final : public Timer {
    public:
        void setInterval(int ms) override { m_interval = ms; }
        int interval() const override { return m_interval; }
        void setEnabled(bool enabled) override { m_enabled = enabled; }
        bool isEnabled() const override { return m_enabled; }

    private:
        int m_interval = 0;
        bool m_enabled = false;
    };
};
