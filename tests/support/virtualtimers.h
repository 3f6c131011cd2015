#pragma once

#include "platform/timers.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Timers on virtual time. Nothing fires until the test calls advance(ms), which
// moves the virtual clock forward and fires every due timer in time order (ties
// in the order they were armed). A handler may enable, disable, re-interval,
// create or destroy timers, its own included; the changes count from the
// handler's moment in virtual time. Timers may outlive the VirtualTimers.
class VirtualTimers final : public Timers {
public:
    VirtualTimers();
    ~VirtualTimers() override;

    std::unique_ptr<Timer> create(const QString& name) override;

    // Fires what falls due within the next `ms` milliseconds, then sets the
    // clock to now + ms.
    void advance(qint64 ms);
    // Advances to the next due timer and fires it (and any due with it);
    // returns false when no timer is armed.
    bool advanceToNext();
    qint64 nowMs() const;

    // Time of the next firing, if any timer is armed.
    std::optional<qint64> nextDueMs() const;
    // Names of the enabled timers with an interval above 0, in creation order.
    QStringList armedNames() const;
    // How often timers of this name have fired.
    int firedCount(const QString& name) const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};
