#include "clock.h"

#include <QLocale>

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

bool SystemClock::uses24HourFormat() const
{
    return is24HourFormat(QLocale::system().timeFormat(QLocale::ShortFormat));
}

bool SystemClock::is24HourFormat(const QString& timeFormat)
{
    // 12-hour formats carry an AM/PM marker ("a", "A", "ap", "AP"); quoted
    // text is literal and does not count.
    bool quoted = false;
    for (const QChar c : timeFormat) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'a' || c == u'A'))
            return false;
    }
    return true;
}
