/*
 * Checks when a QtTimers timer fires and when it stays quiet. A timer runs while it is enabled and
 * its interval is above zero; enabling it again leaves the countdown alone, while setting the
 * interval starts it over. The tests give their timers a counting handler, pump events through
 * runUntil or runFor, and compare the counts.
 */
#include "platform/timers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Real timers on a real event loop. The tests only ask "did it fire" and "did
// it stay quiet"; waits end as soon as the answer is known.
class QtTimersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Qt timers need an application object and a process can have only one, so an existing one
        // is reused. The arguments are static because QCoreApplication keeps referring to them for
        // as long as it lives.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "platform_timers_test";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }

    // Runs the event loop until `done` or `maxMs` elapsed; returns `done()`.
    static bool runUntil(const std::function<bool()>& done, int maxMs)
    {
        QDeadlineTimer deadline(maxMs);
        QTimer wake; // keeps the loop from sleeping past the deadline
        wake.start(5);
        // A condition that already holds returns without waiting. It is asked once more after the
        // loop, so one that came true in the last round still counts.
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return done();
    }
    static void runFor(int ms)
    {
        // The condition is never met, so the loop runs for the full time.
        runUntil([] { return false; }, ms);
    }

    QtTimers m_timers;
};

TEST_F(QtTimersTest, ANewTimerIsDisabledWithIntervalZero)
{
    const auto timer = m_timers.create("t");
    EXPECT_FALSE(timer->isEnabled());
    EXPECT_EQ(timer->interval(), 0);
    int fired = 0;
    timer->setOnTimeout([&] { ++fired; });
    timer->setInterval(5);
    // Eight intervals long, so a timer that started without being enabled would show.
    runFor(40);
    EXPECT_EQ(fired, 0);
}

TEST_F(QtTimersTest, AnEnabledTimerFiresRepeatedlyUntilDisabled)
{
    const auto timer = m_timers.create("t");
    int fired = 0;
    timer->setOnTimeout([&] { ++fired; });
    timer->setInterval(5);
    timer->setEnabled(true);
    ASSERT_TRUE(runUntil([&] { return fired >= 3; }, 5000));
    timer->setEnabled(false);
    // Read after disabling and not taken to be 3, since more than one firing can happen in a
    // single round of the event loop.
    const int atStop = fired;
    runFor(40);
    EXPECT_EQ(fired, atStop);
    EXPECT_FALSE(timer->isEnabled());
}

TEST_F(QtTimersTest, IntervalZeroNeverFires)
{
    const auto timer = m_timers.create("t");
    int fired = 0;
    timer->setOnTimeout([&] { ++fired; });
    timer->setEnabled(true);
    runFor(40);
    EXPECT_EQ(fired, 0);
    // Being enabled is a setting of its own: it stays true although interval 0 keeps the timer
    // from running.
    EXPECT_TRUE(timer->isEnabled());

    // Setting the interval of an enabled timer starts it; setting 0 stops it.
    timer->setInterval(5);
    ASSERT_TRUE(runUntil([&] { return fired > 0; }, 5000));
    timer->setInterval(0);
    const int atStop = fired;
    runFor(40);
    EXPECT_EQ(fired, atStop);
}

TEST_F(QtTimersTest, EnablingARunningTimerDoesNotRestartIt)
{
    // Re-enabling every few ms would starve a timer that restarted each time.
    const auto timer = m_timers.create("t");
    int fired = 0;
    timer->setOnTimeout([&] { ++fired; });
    timer->setInterval(150);
    timer->setEnabled(true);
    QTimer poke;
    QObject::connect(&poke, &QTimer::timeout, [&] { timer->setEnabled(true); });
    poke.start(5);
    EXPECT_TRUE(runUntil([&] { return fired > 0; }, 5000));
}

TEST_F(QtTimersTest, SettingTheIntervalOfARunningTimerRestartsIt)
{
    const auto timer = m_timers.create("t");
    int fired = 0;
    timer->setOnTimeout([&] { ++fired; });
    timer->setInterval(400);
    timer->setEnabled(true);
    QTimer poke;
    QObject::connect(&poke, &QTimer::timeout, [&] { timer->setInterval(400); });
    poke.start(5);
    // Long enough for two firings at 400 ms. Each poke, about 5 ms after the last, puts the next
    // firing off by another 400 ms, so none is reached.
    runFor(1000);
    EXPECT_EQ(fired, 0);
}

TEST_F(QtTimersTest, AHandlerMayDisableOrDestroyItsOwnTimer)
{
    auto oneShot = m_timers.create("one-shot");
    auto selfDestroying = m_timers.create("self-destroying");
    int oneShotFired = 0;
    int destroyedFired = 0;
    oneShot->setOnTimeout([&] {
        ++oneShotFired;
        oneShot->setEnabled(false);
    });
    // The count goes up before the reset, so the handler does nothing more once its own timer is
    // gone.
    selfDestroying->setOnTimeout([&] {
        ++destroyedFired;
        selfDestroying.reset();
    });
    oneShot->setInterval(5);
    oneShot->setEnabled(true);
    selfDestroying->setInterval(5);
    selfDestroying->setEnabled(true);
    ASSERT_TRUE(runUntil([&] { return oneShotFired > 0 && destroyedFired > 0; }, 5000));
    // Gives a second firing time to show up; both counts must still be 1.
    runFor(40);
    EXPECT_EQ(oneShotFired, 1);
    EXPECT_EQ(destroyedFired, 1);
    EXPECT_EQ(selfDestroying, nullptr);
}

} // namespace
