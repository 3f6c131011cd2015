/*
 * Checks the state behind a notice frame: its text and sizes, whether the frame and its OK button
 * show, and whether the pointer is busy. noticeOn() sets up a notice; noticeOff(), pressOk() or
 * the notice timer takes it down, and they differ in which sizes they put back. noticeText()
 * changes the text without resizing. The fixture counts the signals, and time comes from
 * VirtualTimers, moved on by advance(), so the six seconds need no real waiting.
 */
#include "platform/notices.h"
#include "support/virtualtimers.h"

#include <gtest/gtest.h>

namespace {

struct Sizes {
    int frameWidth;
    int frameHeight;
    int textWidth;
    int textHeight;
    // The defaulted comparison covers each field, so one added later is compared too, but
    // PrintTo() has to be extended by hand.
    bool operator==(const Sizes&) const = default;
};

// GoogleTest finds this through the namespace of Sizes, so it must stay beside the type; without
// it a failed comparison would print raw bytes.
void PrintTo(const Sizes& s, std::ostream* os)
{
    *os << "frame " << s.frameWidth << " x " << s.frameHeight << ", text " << s.textWidth << " x " << s.textHeight;
}

Sizes sizesOf(const Notices& n)
{
    return {n.frameWidth(), n.frameHeight(), n.textWidth(), n.textHeight()};
}

// Width x height, twips.
constexpr Sizes Resting = {5865, 2385, 5500, 1785};
// The frame is 365 twips wider than its text, the same margin as at rest: 5000 - 4635 = 5865 -
// 5500.
constexpr Sizes NoticeWithoutOk = {5000, 900, 4635, 500};
// The OK button takes its room from the frame only, 5865 - 5000 = 865 twips more, while the text
// keeps its size.
constexpr Sizes NoticeWithOk = {5865, 900, 4635, 500};

class NoticesTest : public ::testing::Test {
protected:
    NoticesTest()
    {
        QObject::connect(&m_notices, &Notices::changed, [this] { ++m_changed; });
        QObject::connect(&m_notices, &Notices::paintRequested, [this] { ++m_paints; });
        QObject::connect(&m_notices, &Notices::noticeTimerFired, [this] { ++m_timerFired; });
    }

    // Declared before m_notices, which is built from it; members are destroyed in reverse order,
    // so the timers also outlive the notices.
    VirtualTimers m_timers;
    Notices m_notices{m_timers};
    int m_changed = 0;
    int m_paints = 0;
    int m_timerFired = 0;
};

TEST_F(NoticesTest, StartsHiddenAtRestingSize)
{
    EXPECT_FALSE(m_notices.visible());
    EXPECT_TRUE(m_notices.okVisible());
    EXPECT_FALSE(m_notices.busy());
    EXPECT_EQ(sizesOf(m_notices), Resting);
    EXPECT_FALSE(m_notices.noticeTimerRunning());
}

TEST_F(NoticesTest, ANoticeWithoutOkShowsTheBusyPointerAndOffRestoresEverything)
{
    m_notices.noticeOn(Notices::ThinkingText, false);
    EXPECT_TRUE(m_notices.visible());
    EXPECT_EQ(m_notices.text(), "... Thinking ... thinking ...");
    EXPECT_EQ(sizesOf(m_notices), NoticeWithoutOk);
    EXPECT_FALSE(m_notices.okVisible());
    EXPECT_TRUE(m_notices.busy());
    EXPECT_EQ(m_paints, 1);
    // Only a lower bound: how many changes one notice signals is left open, while the paint
    // request must come exactly once.
    EXPECT_GE(m_changed, 1);

    m_notices.noticeOff();
    EXPECT_FALSE(m_notices.visible());
    EXPECT_FALSE(m_notices.busy());
    EXPECT_TRUE(m_notices.okVisible());
    EXPECT_EQ(sizesOf(m_notices), Resting);
}

TEST_F(NoticesTest, ANoticeWithOkIsWiderAndLeavesThePointerAlone)
{
    m_notices.noticeOn("Saved", true);
    EXPECT_TRUE(m_notices.visible());
    EXPECT_EQ(sizesOf(m_notices), NoticeWithOk);
    EXPECT_TRUE(m_notices.okVisible());
    EXPECT_FALSE(m_notices.busy());
    EXPECT_EQ(m_paints, 1);
}

TEST_F(NoticesTest, OffRestoresOnlyARememberedHeightAbove20)
{
    struct Case {
        Sizes before;
        Sizes afterOff;
    };
    // The frame height alone decides about all four sizes. At 21 the whole earlier set comes back;
    // at 20 the notice's own 5000 x 900 stays, even though the earlier width was 3000.
    const Case cases[] = {
        {{3000, 21, 2000, 10}, {3000, 21, 2000, 10}},
        {{3000, 20, 2000, 10}, NoticeWithoutOk},
        {{3000, 0, 2000, 0}, NoticeWithoutOk},
    };
    for (const Case& c : cases) {
        Notices notices(m_timers);
        notices.setFrameSize(c.before.frameWidth, c.before.frameHeight, c.before.textWidth, c.before.textHeight);
        notices.noticeOn("x", false);
        notices.noticeOff();
        EXPECT_EQ(sizesOf(notices), c.afterOff) << "remembered height " << c.before.frameHeight;
    }
}

TEST_F(NoticesTest, OkSetsTheRestingHeightsAndEmptiesTheText)
{
    m_notices.noticeOn("Backup file created", true);
    m_notices.pressOk();
    EXPECT_FALSE(m_notices.visible());
    EXPECT_TRUE(m_notices.text().isEmpty());
    // Only the heights are set; the widths stay as the notice left them.
    EXPECT_EQ(sizesOf(m_notices), (Sizes{5865, 2385, 4635, 1785}));
}

TEST_F(NoticesTest, NoticeTextReplacesTheTextOnly)
{
    m_notices.noticeOn("Loading", false);
    m_notices.noticeOff();
    // noticeOff() has cleared the busy pointer, so it is set again here to show that noticeText()
    // leaves it alone.
    m_notices.setBusy(true);
    m_notices.noticeText("Still loading");
    EXPECT_TRUE(m_notices.visible());
    EXPECT_EQ(m_notices.text(), "Still loading");
    EXPECT_EQ(sizesOf(m_notices), Resting);
    EXPECT_TRUE(m_notices.busy());
    EXPECT_TRUE(m_notices.okVisible());
}

TEST_F(NoticesTest, WhileTheOtherScreenShowsItsNoticeTheFrameStaysHidden)
{
    m_notices.setOtherScreenNoticeShowing(true);
    m_notices.noticeOn("Working", false);
    EXPECT_FALSE(m_notices.visible());
    EXPECT_EQ(m_notices.text(), "Working");
    EXPECT_TRUE(m_notices.busy());
    m_notices.noticeText("Still working");
    EXPECT_FALSE(m_notices.visible());

    // Off keeps the busy pointer that belongs to the other screen's notice.
    m_notices.noticeOff();
    EXPECT_TRUE(m_notices.busy());
    EXPECT_EQ(sizesOf(m_notices), Resting);

    m_notices.setOtherScreenNoticeShowing(false);
    m_notices.noticeOn("Back", true);
    EXPECT_TRUE(m_notices.visible());
}

TEST_F(NoticesTest, TheNoticeTimerHidesTheNoticeAfterSixSecondsOnce)
{
    m_notices.noticeOn("  Backup file created (dance_data_int_bu.txt)", true);
    m_notices.startNoticeTimer();
    EXPECT_TRUE(m_notices.noticeTimerRunning());
    // One millisecond short of the limit, so that this step and the next pin it from both sides.
    m_timers.advance(Notices::NoticeTimerMs - 1);
    EXPECT_TRUE(m_notices.visible());
    EXPECT_EQ(m_timerFired, 0);

    m_timers.advance(1);
    EXPECT_FALSE(m_notices.visible());
    // Unlike pressOk(), which leaves the text width at 4635, the timer brings back all four sizes.
    EXPECT_EQ(sizesOf(m_notices), Resting);
    EXPECT_EQ(m_timerFired, 1);
    EXPECT_FALSE(m_notices.noticeTimerRunning());

    // Time for ten more periods, in which a repeating timer would have raised the count.
    m_timers.advance(60000);
    EXPECT_EQ(m_timerFired, 1);
}

TEST_F(NoticesTest, StartingTheTimerAgainGivesTheFullSixSeconds)
{
    m_notices.noticeOn("first", true);
    m_notices.startNoticeTimer();
    m_timers.advance(4000);
    m_notices.noticeOn("second", true);
    m_notices.startNoticeTimer();
    // Now 8000 ms after the first start but only 4000 after the second. A deadline left over from
    // the first, at 6000, would already have fired.
    m_timers.advance(4000);
    EXPECT_TRUE(m_notices.visible());
    EXPECT_EQ(m_timerFired, 0);
    m_timers.advance(2000);
    EXPECT_FALSE(m_notices.visible());
    EXPECT_EQ(m_timerFired, 1);
}

TEST_F(NoticesTest, TheTimerSignalsEvenWithNoNoticeShowing)
{
    // Other screens hide their notices on this signal.
    m_notices.startNoticeTimer();
    // The signal must not depend on a visible notice: noticeOn() was not called here, and the
    // count still goes to 1.
    m_timers.advance(Notices::NoticeTimerMs);
    EXPECT_EQ(m_timerFired, 1);
    EXPECT_FALSE(m_notices.visible());
}

} // namespace
