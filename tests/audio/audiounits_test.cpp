/*
 * Checks the conversions from the player's control values to audio quantities (tempo, volume, band
 * gain and reverb) against worked values; the functions are called with a value and judged by
 * their result alone.
 */
#include "audio/audiounits.h"

#include <gtest/gtest.h>

namespace {

// The percentage is (factor - 1) * 150, so 1.2 gives 30 and 0.802 gives -0.198 * 150 = -29.7. The
// ratio is the same change as a multiplier: 1.3 and 0.703.
TEST(AudioUnits, TempoPercentKeepsTheFactor150)
{
    struct Case {
        double factor; // the tempo slider's ends, its middle and two steps between
        double percent;
    };
    const Case cases[] = {{1.2, 30.0}, {0.802, -29.7}, {1.0, 0.0}, {1.1, 15.0}, {0.9, -15.0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(AudioUnits::tempoPercent(c.factor), c.percent, 1e-9) << c.factor;
        EXPECT_NEAR(AudioUnits::tempoRatio(c.factor), 1.0 + c.percent / 100.0, 1e-9) << c.factor;
    }
}

// The value is moved up by 4000 and divided by 40 to give hundredths, which are rounded and then
// scaled to 0..1. For -3979 that is 21 / 40 = 0.525, which rounds to 1 and gives 0.01.
TEST(AudioUnits, VolumeIsHundredthsWithHalvesToEven)
{
    struct Case {
        int value;
        float linear;
    };
    const Case cases[] = {
        {-4000, 0.0f},  {0, 1.0f},     {-2000, 0.5f}, {-3980, 0.0f}, // 0.5 -> 0
        {-3940, 0.02f},                                              // 1.5 -> 2
        {-3900, 0.02f},                                              // 2.5 -> 2
        {-3860, 0.04f},                                              // 3.5 -> 4
        {-3979, 0.01f}, {-3981, 0.0f}, {-20, 1.0f},                  // 99.5 -> 100
        {-5000, 0.0f},  {300, 1.0f},                                 // held to the slider's range
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(AudioUnits::volumeLinear(c.value), c.linear) << c.value;
}

// Band gain runs against the slider: 10 - s, so 0 is the strongest boost. Reverb is 3 - s/7, but
// anything below 0.2 counts as none: 20 would give 0.143 and yields 0, while 19 gives 0.286 and is
// kept.
TEST(AudioUnits, ToneSliders)
{
    EXPECT_FLOAT_EQ(AudioUnits::bandGainDb(10), 0.0f);
    EXPECT_FLOAT_EQ(AudioUnits::bandGainDb(0), 10.0f);
    EXPECT_FLOAT_EQ(AudioUnits::bandGainDb(20), -10.0f);
    EXPECT_FLOAT_EQ(AudioUnits::reverbWet(20), 0.0f);
    EXPECT_NEAR(AudioUnits::reverbWet(19), 0.2857f, 1e-4);
    EXPECT_FLOAT_EQ(AudioUnits::reverbWet(0), 3.0f);
    // 3 - s/7 < 0.2 from s = 19.6 on: 19 is the last slider value with reverb.
    for (int s = 0; s <= 19; ++s)
        EXPECT_GT(AudioUnits::reverbWet(s), 0.2f) << s;
}

} // namespace
