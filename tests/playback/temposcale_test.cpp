/*
 * Checks the conversions between a dance's speed factor, the tempo slider's whole steps and the
 * percent label. One step is 0.002 of speed or 0.2 percent, so speed to slider can lose precision,
 * while speed to label and back must not.
 */
#include "playback/temposcale.h"
#include "support/qtprinters.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(TempoScale, SpeedToSliderRoundsOnceToTheNearestStepWithinTheSlider)
{
    struct Case {
        double speed;
        int slider;
    };
    // The step is (speed - 1) * 500, rounded and then held within the ends. 1.0731 gives 36.55 and
    // so 37; 1.125 gives 62.5 and goes to 62, while 1.127 gives 63.5 and goes to 64. 0.8001 would
    // round to -100 but is held at -99, and a NaN counts as normal tempo.
    const Case cases[] = {
        {1.0, 0},      {1.2, 100},
        {0.802, -99},  {1.0731, 37},
        {1.074, 37},   {0.85, -75},
        {1.125, 62},   {0.875, -62}, // halves go to the even step
        {1.127, 64},   {1.25, 100},
        {0.8001, -99}, // held to the slider's ends
        {0.75, -99},   {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TempoScale::sliderOf(c.speed), c.slider) << c.speed;
}

TEST(TempoScale, EverySliderStepHasAPlainLabelThatSavesBackToItsOwnSpeed)
{
    // Both ends are included, so every position a user can set is shown to survive the round trip.
    for (int slider = TempoScale::SliderMin; slider <= TempoScale::SliderMax; ++slider) {
        SCOPED_TRACE(slider);
        const double speed = TempoScale::speedOf(slider);
        EXPECT_DOUBLE_EQ(speed, 1.0 + slider / 500.0);
        EXPECT_EQ(TempoScale::sliderOf(speed), slider);
        // The label is the change in percent, slider / 5, without binary noise.
        const QString label = TempoScale::labelOf(speed);
        EXPECT_EQ(label, QString::number(slider / 5.0)) << label.toStdString();
        const std::optional<double> saved = TempoScale::speedOfLabel(label);
        ASSERT_TRUE(saved.has_value());
        EXPECT_DOUBLE_EQ(*saved, speed);
    }
}

TEST(TempoScale, ASpeedBetweenStepsKeepsItsOwnLabel)
{
    struct Case {
        double speed;
        const char* label;
    };
    // These labels come from the speed itself and not from the slider: going through step 37 would
    // turn 7.31 into 7.4.
    const Case cases[] = {{1.0731, "7.31"}, {0.85, "-15"},     {1.2, "20"},
                          {1.0, "0"},       {0.9999, "-0.01"}, {1.1234, "12.34"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(TempoScale::labelOf(c.speed), QString::fromLatin1(c.label));
        const std::optional<double> saved = TempoScale::speedOfLabel(QString::fromLatin1(c.label));
        ASSERT_TRUE(saved.has_value());
        EXPECT_DOUBLE_EQ(*saved, c.speed);
    }
    // Text that is no number, the empty one included, gives no value, which keeps it apart from
    // "0", a valid label for speed 1.0.
    EXPECT_FALSE(TempoScale::speedOfLabel(QStringLiteral("abc")).has_value());
    EXPECT_FALSE(TempoScale::speedOfLabel(QString()).has_value());
}

} // namespace
