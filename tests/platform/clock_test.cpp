/*
 * Checks that time formats with an AP or A marker, in either letter case, count as 12-hour, while
 * an h or a inside quotes does not, so "H'at'mm" stays 24-hour.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemClock, TellsTwelveFromTwentyFourHourFormats)
{
    struct Case {
        const char* format;
        bool is24Hour;
    };
    const Case cases[] = {
        {"HH:mm", true},       {"H:mm", true},    {"h:mm AP", false}, {"h:mm ap", false},
        {"h:mm A", false},     {"h:mm a", false}, {"AP h:mm", false}, {"H' h 'mm", true},
        {"HH 'Uhr' mm", true}, {"H'at'mm", true}, {"h:mm Ap", false}, {"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemClock::is24HourFormat(QString::fromLatin1(c.format)), c.is24Hour) << c.format;
}

} // namespace
