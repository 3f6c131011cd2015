/*
 * Checks VirtualTimers, whose clock moves only when a test calls advance or advanceToNext.
 * Advancing fires the timers that fall due in time order, with the clock standing at each due time
 * while its handler runs, and takes in changes that handlers make on the way. Most handlers here
 * append a name and the virtual time to m_log, so whole sequences can be compared exactly without
 * real waiting.
 */
#include "support/virtualtimers.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using Firing = std::pair<QString, qint64>; // timer name, virtual time

class VirtualTimersTest : public ::testing::Test {
protected:
    std::unique_ptr<Timer> make(const QString& name, int interval, bool enabled = true)
    {
        auto timer = m_timers.create(name);
        // The time is read when the handler runs, so the log shows when a timer was due and not
        // where advance was heading: advance(59) logs b at 20.
        timer->setOnTimeout([this, name] { m_log.emplace_back(name, m_timers.nowMs()); });
        timer->setInterval(interval);
        timer->setEnabled(enabled);
        return timer;
    }

    VirtualTimers m_timers;
    std::vector<Firing> m_log;
};

TEST_F(VirtualTimersTest, FiresDueTimersInTimeOrder)
{
    const auto a = make("a", 30);
    const auto b = make("b", 20);
    // Stops 1 ms short of 60, when both are due again. The clock goes on to 59 although the last
    // firing was at 40.
    m_timers.advance(59);
    EXPECT_EQ(m_log, (std::vector<Firing>{{"b", 20}, {"a", 30}, {"b", 40}}));
    EXPECT_EQ(m_timers.nowMs(), 59);
    // Both due at 60: a was rearmed (at 30) before b (at 40).
    m_timers.advance(1);
    EXPECT_EQ(m_log, (std::vector<Firing>{{"b", 20}, {"a", 30}, {"b", 40}, {"a", 60}, {"b", 60}}));
    EXPECT_EQ(m_timers.firedCount("a"), 2);
    EXPECT_EQ(m_timers.firedCount("b"), 3);
}

TEST_F(VirtualTimersTest, FollowsTheOldTimerRules)
{
    const auto timer = make("t", 100, false);
    m_timers.advance(500);
    EXPECT_TRUE(m_log.empty()) << "a disabled timer stays quiet";

    timer->setEnabled(true); // armed at 500
    m_timers.advance(60);
    timer->setEnabled(true); // no restart
    // Now at 500 + 60 + 40 = 600, which is 100 after arming. Had the second setEnabled restarted
    // the timer at 560, it would not be due until 660.
    m_timers.advance(40);
    ASSERT_EQ(m_log, (std::vector<Firing>{{"t", 600}}));

    m_timers.advance(60);
    timer->setInterval(100); // restart at 660, even with the same interval
    // Without the restart the timer would be due at 700. Instead 99 ms lead to 759, still quiet,
    // and one more to 760.
    m_timers.advance(99);
    EXPECT_EQ(m_log.size(), 1u);
    m_timers.advance(1);
    EXPECT_EQ(m_log.back(), Firing("t", 760));

    timer->setInterval(0);
    m_timers.advance(1000);
    EXPECT_EQ(m_log.size(), 2u) << "interval 0 never fires";
    EXPECT_TRUE(timer->isEnabled());
    // Enabled but not armed: interval 0 gives no due time, so the optional is empty.
    EXPECT_FALSE(m_timers.nextDueMs().has_value());

    timer->setEnabled(false);
    timer->setInterval(50); // a disabled timer does not start
    m_timers.advance(1000);
    EXPECT_EQ(m_log.size(), 2u);
}

TEST_F(VirtualTimersTest, HandlersMayChangeTimersWhileTimeAdvances)
{
    auto oneShot = make("one-shot", 10);
    auto later = make("later", 1000);
    std::unique_ptr<Timer> created;
    auto selfDestroying = make("self-destroying", 15);

    oneShot->setOnTimeout([&] {
        m_log.emplace_back("one-shot", m_timers.nowMs());
        oneShot->setEnabled(false);
        later->setInterval(5);        // rearmed from 10: due at 15, then every 5
        created = make("created", 3); // due at 13
    });
    selfDestroying->setOnTimeout([&] {
        m_log.emplace_back("self-destroying", m_timers.nowMs());
        selfDestroying.reset();
    });
    later->setOnTimeout([&] {
        m_log.emplace_back("later", m_timers.nowMs());
        if (m_timers.nowMs() >= 20)
            later->setEnabled(false);
    });

    m_timers.advance(21);
    // Two timers are due at 15: self-destroying was armed at 0 and later at 10, so the earlier
    // armed goes first. The timer made inside a handler joins the same advance at 13, 16 and 19,
    // and its next time, 22, lies past the 21 reached.
    const std::vector<Firing> expected = {
        {"one-shot", 10}, {"created", 13}, {"self-destroying", 15}, {"later", 15},
        {"created", 16},  {"created", 19}, {"later", 20},
    };
    EXPECT_EQ(m_log, expected);
    EXPECT_EQ(selfDestroying, nullptr);
    EXPECT_EQ(m_timers.armedNames(), QStringList({"created"}));
    EXPECT_EQ(m_timers.nextDueMs(), 22);
}

TEST_F(VirtualTimersTest, AdvanceToNextJumpsToTheNextFiring)
{
    const auto timer = make("t", 250);
    EXPECT_TRUE(m_timers.advanceToNext());
    EXPECT_EQ(m_timers.nowMs(), 250);
    EXPECT_EQ(m_log.size(), 1u);
    timer->setEnabled(false);
    // With nothing armed there is nowhere to jump to: the call returns false and the clock stays
    // at 250.
    EXPECT_FALSE(m_timers.advanceToNext());
    EXPECT_EQ(m_timers.nowMs(), 250);
}

TEST(VirtualTimers, ATimerMayOutliveItsFactory)
{
    std::unique_ptr<Timer> timer;
    {
        VirtualTimers timers;
        timer = timers.create("t");
        timer->setInterval(10);
        timer->setEnabled(true);
    }
    // Setting the interval of an enabled timer normally rearms it on its factory's clock, and here
    // the factory is already destroyed. The timer has to cope alone and still remember its
    // interval.
    timer->setInterval(20);
    EXPECT_EQ(timer->interval(), 20);
}

} // namespace
