/*
 * Starts the clock at a fixed moment or a given one.
 */
#include "support/settableclock.h"

SettableClock::SettableClock()
    : m_now(QDate(2024, 3, 15), QTime(20, 0, 0))
{
}

SettableClock::SettableClock(const QDateTime& now)
    : m_now(now)
{
}
