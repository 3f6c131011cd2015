/*
 * Checks the tone stage by running generated stereo signals through process() and measuring what
 * comes out. Gains are read as the level of one sine before and after the stage, while the flat,
 * reverse and reverb cases compare samples or the level left after a burst. Settings may be made
 * before or after prepare(), but sound is changed only once prepare() has given the rate and
 * channel count. The last test moves the settings from a second thread during processing, as
 * happens when sliders are dragged while a dance plays.
 */
#include "audio/audiounits.h"
#include "audio/tonestage.h"
#include "support/audiofixtures.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using AudioFixtures::toDb;
using AudioFixtures::toneAmplitude;

// Frames per second, also used to turn times into frame positions: Rate / 4 is 0.25 s.
constexpr int Rate = 44100;

// Gain in dB of the stage for a steady sine (settled part, left channel).
double gainAt(ToneStage& stage, double frequency)
{
    // The vectors hold left and right samples in turn, so process() is given half their size as
    // its frame count.
    std::vector<float> signal = AudioFixtures::sine(frequency, 0.6, Rate, 2, 0.25f);
    const std::vector<float> input = signal;
    // The same stage is measured at several frequencies in a row; the reset keeps the end of one
    // tone out of the next reading.
    stage.reset();
    stage.process(signal.data(), int(signal.size() / 2));
    // Skips the first third of a second (14700 of 26460 frames), where the filters are still
    // settling. Input and output are measured over the same stretch, so the ratio holds the
    // stage's gain alone.
    const qint64 from = Rate / 3;
    return toDb(toneAmplitude(signal, frequency, Rate, 2, 0, from) / toneAmplitude(input, frequency, Rate, 2, 0, from));
}

TEST(ToneStage, FlatAndDryIsExactPassThrough)
{
    // No setting is touched, so this also fixes the defaults: flat bands and no reverb. The
    // comparison is exact, which a filter that merely computes a gain of 1 with rounding might not
    // pass.
    ToneStage stage;
    stage.prepare(Rate, 2);
    const std::vector<float> input = AudioFixtures::noise(0.5);
    std::vector<float> out = input;
    stage.process(out.data(), int(out.size() / 2));
    EXPECT_EQ(out, input);
}

TEST(ToneStage, EachBandBoostsItsOwnCentre)
{
    // The tone sliders as the user sets them: one band at its right end (0 ->
    // +10 dB), the others in the middle (10 -> 0 dB).
    for (int band = 0; band < ToneStage::BandCount; ++band) {
        SCOPED_TRACE(band);
        ToneStage stage;
        stage.prepare(Rate, 2);
        for (int other = 0; other < ToneStage::BandCount; ++other)
            stage.setBandGainDb(other, AudioUnits::bandGainDb(other == band ? 0 : 10));
        // For band 1 the sliders stand at 10, 0, 10. Its own centre must show the full 10 dB; the
        // other centres lie on its skirt and may rise, but have to stay below 8 dB.
        for (int centre = 0; centre < ToneStage::BandCount; ++centre) {
            const double gain = gainAt(stage, ToneStage::BandCentresHz[size_t(centre)]);
            if (centre == band) {
                EXPECT_NEAR(gain, 10.0, 0.05);
            } else {
                EXPECT_LT(gain, 8.0) << "at the centre of band " << centre;
            }
        }
    }
}

TEST(ToneStage, BandsAddUpAndACutUndoesABoost)
{
    ToneStage stage;
    stage.prepare(Rate, 2);
    stage.setBandGainDb(0, -10.0f);
    stage.setBandGainDb(2, -10.0f);
    // Band 0 alone would give about -10 dB here. The far skirt of band 2 takes it slightly lower,
    // so the result must lie between -11 and -10.1 dB.
    const double cutBass = gainAt(stage, 350.0);
    EXPECT_LT(cutBass, -10.1) << "the treble band's skirt adds to the bass cut";
    EXPECT_GT(cutBass, -11.0);

    ToneStage boost;
    boost.prepare(Rate, 2);
    boost.setBandGainDb(1, 7.0f);
    ToneStage cut;
    cut.prepare(Rate, 2);
    cut.setBandGainDb(1, -7.0f);
    std::vector<float> signal = AudioFixtures::tune(0.5);
    const std::vector<float> input = signal;
    // Two stages in series, both starting from rest, so the match has to hold from the first
    // sample on and not just after settling. The tolerance covers float rounding.
    boost.process(signal.data(), int(signal.size() / 2));
    cut.process(signal.data(), int(signal.size() / 2));
    // A peaking band of -g dB is the exact inverse filter of +g dB.
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR(signal[i], input[i], 1e-5) << i;
}

TEST(ToneStage, ReverbFollowsItsSlider)
{
    struct Case {
        int slider;
        bool tail;
    };
    // The slider runs backwards: 20 is dry and 0 is the most reverb. The pair 20 and 19 pins the
    // edge, where a single step must already give a tail.
    const Case cases[] = {{20, false}, {19, true}, {10, true}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        ToneStage stage;
        stage.prepare(Rate, 2);
        stage.setReverbWet(AudioUnits::reverbWet(c.slider));
        // A silent block goes first so that the stage has taken up the reverb setting before the
        // burst arrives.
        std::vector<float> silence(1024 * 2, 0.0f);
        stage.process(silence.data(), 1024);
        std::vector<float> burst = AudioFixtures::sine(440.0, 0.2);
        burst.resize(size_t(Rate) * 2, 0.0f); // then 0.8 s of silence
        stage.process(burst.data(), Rate);
        // The burst ends at 0.2 s and the measuring starts at 0.25 s for half a second, so
        // anything heard is tail. With the slider at 20 the result must be exactly zero.
        const double afterBurst = AudioFixtures::rms(burst, 2, 0, Rate / 4, Rate / 2);
        if (c.tail) {
            EXPECT_GT(afterBurst, 1e-3);
        } else {
            EXPECT_EQ(afterBurst, 0.0);
        }
    }
}

TEST(ToneStage, SettingsSurviveANewDanceAndOddArgumentsAreHarmless)
{
    ToneStage stage;
    stage.setBandGainDb(0, 4.0f);
    stage.setReverbWet(1.0f);
    stage.setBandGainDb(3, 9.0f);  // no such band
    stage.setBandGainDb(-1, 9.0f); // nor this
    std::vector<float> untouched = AudioFixtures::noise(0.05);
    const std::vector<float> input = untouched;
    stage.process(untouched.data(), int(untouched.size() / 2));
    EXPECT_EQ(untouched, input) << "nothing to do before prepare()";

    stage.prepare(Rate, 2);
    // A second prepare() at another rate must keep the gains in dB and the reverb amount. Reading
    // band 3 gives 0, not the 9 dB that was offered to it.
    stage.prepare(48000, 2); // the next dance
    EXPECT_FLOAT_EQ(stage.bandGainDb(0), 4.0f);
    EXPECT_FLOAT_EQ(stage.bandGainDb(1), 0.0f);
    EXPECT_FLOAT_EQ(stage.bandGainDb(3), 0.0f);
    EXPECT_FLOAT_EQ(stage.reverbWet(), 1.0f);
}

TEST(ToneStage, ChangesFromAnotherThreadWhileProcessingStayFinite)
{
    // The UI thread moves the sliders while the device callback runs; every
    // block must come out finite, and the last setting wins.
    ToneStage stage;
    stage.prepare(Rate, 2);
    std::atomic<bool> running{true};
    std::thread ui([&stage, &running] {
        int step = 0;
        while (running.load()) {
            // Slider values run through 0 to 20, the whole range. The bands are 7 steps apart, so
            // at slider 20 they get 20, 6 and 13 and move differently from one another.
            const int slider = step++ % 21;
            for (int band = 0; band < ToneStage::BandCount; ++band)
                stage.setBandGainDb(band, AudioUnits::bandGainDb((slider + band * 7) % 21));
            stage.setReverbWet(AudioUnits::reverbWet(slider));
        }
    });
    std::vector<float> block(512 * 2);
    for (int i = 0; i < 400; ++i) {
        block = AudioFixtures::noise(512.0 / Rate, unsigned(i));
        stage.process(block.data(), 512);
        for (float v : block)
            ASSERT_TRUE(std::isfinite(v) && std::abs(v) < 20.0f);
    }
    // The flag must be cleared before join(), because the loop ends on nothing else. The final
    // settings come after join(), so the thread can't overwrite them.
    running = false;
    ui.join();
    stage.setBandGainDb(1, 10.0f);
    stage.setBandGainDb(0, 0.0f);
    stage.setBandGainDb(2, 0.0f);
    stage.setReverbWet(0.0f);
    std::vector<float> settle(512 * 2, 0.0f);
    stage.process(settle.data(), 512); // the reverb fades out
    EXPECT_NEAR(gainAt(stage, 1000.0), 10.0, 0.05);
}

} // namespace
