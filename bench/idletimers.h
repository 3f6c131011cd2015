#pragma once

#include "platform/timers.h"

// Timers that keep their settings but never fire: unattended runs have no
// event loop, and nothing they measure may depend on a timer.
class IdleTimers final : public Timers {
public:
    std::unique_ptr<Timer> create(const QString&) override { return std::make_unique<IdleTimer>(); }

private:
    class IdleTimer final : public Timer {
    private:
        void schedule() override {}
        void cancel() override {}
    };
};
