#pragma once

#include "platform/clock.h"

// A clock that shows what the test sets. It starts at Friday 2024-03-15
// 20:00:00 local time with the 24-hour format.
class SettableClock final : public Clock {
public:
    SettableClock();
    explicit SettableClock(const QDateTime& now);

    QDateTime now() const override { return m_now; }
    bool uses24HourFormat() const override { return m_24Hour; }

    void set(const QDateTime& now) { m_now = now; }
    void set24Hour(bool on) { m_24Hour = on; }
    void advanceSeconds(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
    bool m_24Hour = true;
};
