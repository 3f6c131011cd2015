#pragma once

#include <QDate>
#include <QDateTime>

// Wall-clock time as the program sees it. Injected so tests can set it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    // True when clock texts use the 24-hour format.
    virtual bool uses24HourFormat() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    bool uses24HourFormat() const override;
    // True when a QLocale time format has no AM/PM marker outside quotes.
    static bool is24HourFormat(const QString& timeFormat);
};
