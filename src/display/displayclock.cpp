/*
 * Formats the clock text and scales the progress marker to the window's width, both computed from
 * the arguments alone.
 */
#include "display/displayclock.h"

#include <cmath>

namespace DisplayClock {
QString clockText(QTime time, bool uses24HourFormat)
{
    const int hour = time.hour();
    const QString minutes = QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
    if (!uses24HourFormat) {
        // Hours 0 and 12 both leave remainder 0 and show as 12: 00:07 gives "12:07am", 12:07
        // "12:07pm".
        const int shown = hour % 12 == 0 ? 12 : hour % 12;
        return QStringLiteral("%1:%2%3").arg(shown).arg(minutes,
                                                        hour >= 12 ? QStringLiteral("pm") : QStringLiteral("am"));
    }
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1:%2%3").arg(shown).arg(minutes, hour >= 12 ? QStringLiteral("p") : QStringLiteral("a"));
}

std::optional<int> progressWidth(int windowWidth, double markerPosition, double barWidth)
{
    // Written as a negation so that NaN is refused too.
    if (!(barWidth > 0)) {
        return std::nullopt;
    }
    const double width = windowWidth * (markerPosition / barWidth);
    // The upper bound keeps the rounded value within int.
    if (!(width >= 0) || width > 1e9) {
        return std::nullopt;
    }
    return static_cast<int>(std::lround(width));
}
} // namespace DisplayClock
