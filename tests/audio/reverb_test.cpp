#include "audio/reverb.h"
#include "support/audiofixtures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr int Rate = 44100;

// A prepared reverb whose mix has already glided to `wet` (on a block of silence).
void settle(Reverb& reverb, float wet, double rate = Rate)
{
    reverb.prepare(rate, 2);
    reverb.setWetMix(wet);
    std::vector<float> silence(1024 * 2, 0.0f);
    reverb.process(silence.data(), 1024);
}

// An impulse on the left channel, followed by silence.
std::vector<float> impulse(double seconds, double rate = Rate)
{
    std::vector<float> out(size_t(AudioFixtures::framesFor(seconds, int(rate)) * 2), 0.0f);
    out[0] = 1.0f;
    return out;
}

// The wet part of the output: output minus the dry input (dry mix 1.0).
std::vector<float> wetPart(const std::vector<float>& out, const std::vector<float>& in)
{
    std::vector<float> wet(out.size());
    for (size_t i = 0; i < out.size(); ++i)
        wet[i] = out[i] - in[i];
    return wet;
}

double rmsBetween(const std::vector<float>& samples, double fromSeconds, double toSeconds)
{
    const qint64 first = AudioFixtures::framesFor(fromSeconds, Rate);
    return AudioFixtures::rms(samples, 2, 0, first, AudioFixtures::framesFor(toSeconds, Rate) - first);
}

TEST(Reverb, OffLeavesTheSignalUntouched)
{
    const std::vector<float> input = AudioFixtures::noise(0.5);
    Reverb reverb;
    reverb.prepare(Rate, 2);
    std::vector<float> out = input;
    reverb.process(out.data(), int(out.size() / 2));
    EXPECT_EQ(out, input) << "off from the start";

    // On, then off: after the block in which it fades out, exact again.
    reverb.setWetMix(1.5f);
    reverb.process(out.data(), int(out.size() / 2));
    reverb.setWetMix(0.0f);
    std::vector<float> fading = input;
    reverb.process(fading.data(), 512);
    out = input;
    reverb.process(out.data(), int(out.size() / 2));
    EXPECT_EQ(out, input) << "switched off";
}

TEST(Reverb, AnImpulseLeavesADecayingTailTheSameOnBothSides)
{
    Reverb reverb;
    settle(reverb, 1.0f);
    const std::vector<float> input = impulse(4.0);
    std::vector<float> out = input;
    reverb.process(out.data(), int(out.size() / 2));
    const std::vector<float> wet = wetPart(out, input);

    // The dry impulse is kept at full level (dry mix 1.0), and nothing wet
    // comes before the shortest comb delay.
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_EQ(AudioFixtures::rms(wet, 2, 0, 0, 1116), 0.0);
    const double early = rmsBetween(wet, 0.05, 0.25);
    const double middle = rmsBetween(wet, 1.0, 1.2);
    const double late = rmsBetween(wet, 3.0, 3.2);
    EXPECT_GT(early, 1e-4);
    // Room size 0.5 (comb feedback 0.84) dies away by 60 dB in roughly 1.2 s.
    EXPECT_LT(middle, early / 10);
    EXPECT_LT(late, early / 1000);
    // Width 0: the wet signal is the same on both sides, though the impulse was on the left.
    for (size_t i = 0; i < wet.size(); i += 2)
        ASSERT_EQ(wet[i], wet[i + 1]) << "frame " << i / 2;
}

TEST(Reverb, TheWetMixScalesTheTail)
{
    auto tail = [](float mix) {
        Reverb reverb;
        settle(reverb, mix);
        const std::vector<float> input = impulse(0.5);
        std::vector<float> out = input;
        reverb.process(out.data(), int(out.size() / 2));
        return rmsBetween(wetPart(out, input), 0.03, 0.5);
    };
    const double unit = tail(1.0f);
    EXPECT_NEAR(tail(3.0f) / unit, 3.0, 1e-4);
    EXPECT_NEAR(tail(0.2857f) / unit, 0.2857, 1e-4);
    EXPECT_NEAR(tail(7.0f) / unit, 3.0, 1e-4) << "held to the top of the range";
}

TEST(Reverb, DelaysFollowTheSampleRate)
{
    // The first echo comes after the shortest comb (1116 samples at 44.1 kHz, 25.3 ms).
    for (double rate : {44100.0, 48000.0, 22050.0}) {
        SCOPED_TRACE(rate);
        Reverb reverb;
        settle(reverb, 1.0f, rate);
        const std::vector<float> input = impulse(0.1, rate);
        std::vector<float> out = input;
        reverb.process(out.data(), int(out.size() / 2));
        const std::vector<float> wet = wetPart(out, input);
        size_t first = 0;
        while (first < wet.size() && wet[first] == 0.0f)
            first += 2;
        EXPECT_EQ(qint64(first / 2), std::lround(1116 * rate / 44100.0));
    }
}

TEST(Reverb, BlockSizeDoesNotChangeTheResult)
{
    // The delay lines wrap around at different places inside blocks of any size.
    const std::vector<float> input = AudioFixtures::tune(0.5);
    const int frames = int(input.size() / 2);
    auto run = [&input, frames](int blockFrames) {
        Reverb reverb;
        settle(reverb, 2.0f);
        std::vector<float> out = input;
        for (int start = 0; start < frames; start += blockFrames)
            reverb.process(out.data() + start * 2, std::min(blockFrames, frames - start));
        return out;
    };
    const std::vector<float> whole = run(frames);
    for (int block : {1, 3, 255, 257, 1024}) {
        SCOPED_TRACE(block);
        EXPECT_EQ(run(block), whole);
    }
}

TEST(Reverb, StaysStableOnLongLoudInputAndFallsSilentAfterIt)
{
    Reverb reverb;
    settle(reverb, Reverb::MaxWetMix);
    std::vector<float> block = AudioFixtures::noise(20.0, 7, Rate, 2, 1.0f);
    reverb.process(block.data(), int(block.size() / 2));
    for (float v : block)
        ASSERT_TRUE(std::isfinite(v) && std::abs(v) < 10.0f) << v;
    // The level settles within a second and does not creep up.
    const double settled = rmsBetween(block, 2.0, 4.0);
    EXPECT_LT(rmsBetween(block, 18.0, 20.0), settled * 1.05);
    EXPECT_GT(rmsBetween(block, 18.0, 20.0), settled * 0.95);

    // After the music stops the room empties to exact zeros well before the
    // tail would sink through the denormal numbers by itself (which costs the
    // CPU dearly in the device callback).
    std::vector<float> silence(size_t(Rate) * 2 * 13, 0.0f);
    reverb.process(silence.data(), int(silence.size() / 2));
    const std::vector<float> lastSecond(silence.end() - Rate * 2, silence.end());
    EXPECT_EQ(AudioFixtures::rms(lastSecond, 2, 0), 0.0);
    EXPECT_EQ(AudioFixtures::rms(lastSecond, 2, 1), 0.0);
}

TEST(Reverb, SwitchedOnAgainItStartsWithAnEmptyRoom)
{
    Reverb reverb;
    settle(reverb, 2.0f);
    std::vector<float> loud = AudioFixtures::noise(0.5);
    reverb.process(loud.data(), int(loud.size() / 2));
    reverb.setWetMix(0.0f);
    std::vector<float> silence(4096 * 2, 0.0f);
    reverb.process(silence.data(), 4096); // fades out, the room still rings
    reverb.setWetMix(2.0f);
    std::fill(silence.begin(), silence.end(), 0.0f);
    reverb.process(silence.data(), 4096);
    EXPECT_EQ(AudioFixtures::rms(silence, 2, 0), 0.0) << "the old dance's tail must not come back";

    // reset() empties it as well.
    reverb.process(loud.data(), int(loud.size() / 2));
    reverb.reset();
    std::fill(silence.begin(), silence.end(), 0.0f);
    reverb.process(silence.data(), 4096);
    EXPECT_EQ(AudioFixtures::rms(silence, 2, 0), 0.0);
}

TEST(Reverb, MonoAndUnpreparedAreHandled)
{
    Reverb unprepared;
    unprepared.setWetMix(3.0f);
    std::vector<float> input = AudioFixtures::noise(0.1);
    std::vector<float> out = input;
    unprepared.process(out.data(), int(out.size() / 2));
    EXPECT_EQ(out, input);

    Reverb mono;
    mono.prepare(Rate, 1);
    mono.setWetMix(1.0f);
    std::vector<float> monoImpulse(size_t(Rate), 0.0f);
    monoImpulse[0] = 1.0f;
    mono.process(monoImpulse.data(), Rate);
    EXPECT_FLOAT_EQ(monoImpulse[0], 1.0f);
    EXPECT_GT(AudioFixtures::rms(monoImpulse, 1, 0, 2000, 8000), 1e-4);
}

} // namespace
