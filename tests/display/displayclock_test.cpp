/*
 * Tests two helpers of the hall display: the calculation of clock text and progress bar width, and
 * the small file that remembers a window position. The calculations need no window. The file tests
 * write into a temporary folder and expect no position, instead of a guessed one, whenever the
 * content is not exactly two whole numbers.
 */
#include "display/displayclock.h"
#include "display/monitorpositionfile.h"
#include "support/qtprinters.h"
#include "support/tempprogramdir.h"

#include <gtest/gtest.h>

namespace {
TEST(DisplayClockTest, ClockTexts)
{
    struct Case {
        QTime time;
        const char* twelveHour;
        const char* twentyFourHour;
    };
    // Midnight and noon both show as 12, and seconds are cut off, not rounded: 9:07:59 stays 9:07.
    // Setting the flag only shortens the suffix, so 13:45 gives 1:45p.
    const Case cases[] = {
        {QTime(13, 45, 12), "1:45pm", "1:45p"}, {QTime(0, 5), "12:05am", "12:05a"},
        {QTime(12, 0), "12:00pm", "12:00p"},    {QTime(9, 7, 59), "9:07am", "9:07a"},
        {QTime(23, 59), "11:59pm", "11:59p"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayClock::clockText(c.time, false), QString::fromLatin1(c.twelveHour));
        EXPECT_EQ(DisplayClock::clockText(c.time, true), QString::fromLatin1(c.twentyFourHour));
    }
}

TEST(DisplayClockTest, ProgressWidthSpansTheWindow)
{
    // The full width is scaled by the ratio of the other two values: 20000 * 1950 / 3900 = 10000.
    EXPECT_EQ(DisplayClock::progressWidth(20000, 1950, 3900), 10000);
    EXPECT_EQ(DisplayClock::progressWidth(20000, 3900, 3900), 20000);
    EXPECT_EQ(DisplayClock::progressWidth(20000, 0, 3900), 0);
    // A zero divisor gives no value at all, which differs from the valid width 0 above.
    EXPECT_FALSE(DisplayClock::progressWidth(20000, 100, 0).has_value()) << "a bar without width";
    EXPECT_FALSE(DisplayClock::progressWidth(20000, -5, 3900).has_value()) << "a negative width";
}

TEST(MonitorPositionFileTest, WritesOneLineAndReadsItBack)
{
    TempProgramDir dir;
    // Negative coordinates are valid, as a screen to the left of the main one has them.
    ASSERT_TRUE(MonitorPositionFile::write(dir.path(), QPoint(-1440, 345)));
    EXPECT_EQ(dir.readBytes(QStringLiteral("mon2.txt")), QByteArray("-1440,345\r\n"));
    EXPECT_EQ(MonitorPositionFile::read(dir.path()), QPoint(-1440, 345));
    // The second write must replace the first line, so that reading gives the new position.
    EXPECT_TRUE(MonitorPositionFile::write(dir.path(), QPoint(20490, 0)));
    EXPECT_EQ(MonitorPositionFile::read(dir.path()), QPoint(20490, 0));
}

TEST(MonitorPositionFileTest, UnusableFilesGiveNoPosition)
{
    // A third number or a fraction makes the whole line unusable; nothing is cut off or rounded to
    // save it.
    const std::pair<const char*, QByteArray> cases[] = {
        {"garbage", QByteArray(12, '\0')},          {"empty", QByteArray()},
        {"one number", QByteArray("1500\r\n")},     {"words", QByteArray("left,top\r\n")},
        {"three numbers", QByteArray("1,2,3\r\n")}, {"a fraction", QByteArray("1.5,2\r\n")},
    };
    for (const auto& [what, bytes] : cases) {
        TempProgramDir dir;
        dir.writeBytes(QStringLiteral("mon2.txt"), bytes);
        EXPECT_FALSE(MonitorPositionFile::read(dir.path()).has_value()) << what;
    }
    TempProgramDir empty;
    EXPECT_FALSE(MonitorPositionFile::read(empty.path()).has_value()) << "missing";
    // Missing folders are not created, and the failure is reported through the return value.
    EXPECT_FALSE(MonitorPositionFile::write(empty.filePath(QStringLiteral("no/such/dir")), QPoint(1, 2)));
}
} // namespace
