#include "audio/peakingeq.h"
#include "support/audiofixtures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using AudioFixtures::toDb;
using AudioFixtures::toneAmplitude;

constexpr int Rate = 44100;

// Gain in dB that the band gives a steady sine of `frequency` (measured after
// the filter has settled, on both channels).
double measuredGainDb(PeakingEq& eq, double frequency)
{
    std::vector<float> signal = AudioFixtures::sine(frequency, 1.0, Rate, 2, 0.25f);
    const std::vector<float> input = signal;
    eq.process(signal.data(), int(signal.size() / 2));
    const qint64 from = Rate / 2;
    const double left =
        toDb(toneAmplitude(signal, frequency, Rate, 2, 0, from) / toneAmplitude(input, frequency, Rate, 2, 0, from));
    const double right =
        toDb(toneAmplitude(signal, frequency, Rate, 2, 1, from) / toneAmplitude(input, frequency, Rate, 2, 1, from));
    EXPECT_NEAR(left, right, 1e-6) << "both channels are filtered alike";
    return left;
}

TEST(PeakingEq, GivesItsGainAtTheCentreAndNothingFarAway)
{
    struct Case {
        double centre;
        float gainDb;
        double farAway; // more than 4 octaves from the centre
    };
    const Case cases[] = {
        {350.0, 10.0f, 8000.0}, {350.0, -10.0f, 8000.0}, {1000.0, 10.0f, 40.0},   {1000.0, -10.0f, 18000.0},
        {5000.0, 10.0f, 150.0}, {5000.0, -10.0f, 150.0}, {1000.0, 3.0f, 18000.0}, {350.0, -7.0f, 10000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre << " Hz, " << c.gainDb << " dB");
        PeakingEq eq;
        eq.setGainDb(c.gainDb);
        eq.prepare(Rate, 2, c.centre, 2.5);
        EXPECT_NEAR(measuredGainDb(eq, c.centre), c.gainDb, 0.05);
        eq.reset();
        EXPECT_NEAR(measuredGainDb(eq, c.farAway), 0.0, 0.5);
    }
}

// The frequency between `low` and `high` where the response crosses `db`.
double crossing(const PeakingEq::Coefficients& c, double low, double high, double db)
{
    const bool risingAtLow = PeakingEq::responseDb(c, Rate, low) < db;
    for (int i = 0; i < 60; ++i) {
        const double middle = std::sqrt(low * high);
        if ((PeakingEq::responseDb(c, Rate, middle) < db) == risingAtLow)
            low = middle;
        else
            high = middle;
    }
    return std::sqrt(low * high);
}

TEST(PeakingEq, BandwidthIsInOctavesBetweenTheHalfGainPoints)
{
    // The width in octaves is measured where the boost (or cut) is half its dB
    // value. Near the Nyquist frequency the digital band leans lower and comes
    // out a little narrower than its analogue prototype (the cookbook's warping
    // correction is exact only for the band's centre).
    for (double centre : {350.0, 1000.0, 5000.0}) {
        for (double gain : {10.0, -10.0}) {
            SCOPED_TRACE(testing::Message() << centre << " Hz, " << gain << " dB");
            const PeakingEq::Coefficients c = PeakingEq::coefficients(Rate, centre, 2.5, gain);
            EXPECT_NEAR(PeakingEq::responseDb(c, Rate, centre), gain, 1e-9);
            const double lowEdge = crossing(c, 10.0, centre, gain / 2);
            const double highEdge = crossing(c, centre, Rate / 2.0 - 1.0, gain / 2);
            EXPECT_NEAR(std::log2(highEdge / lowEdge), 2.5, centre < 2000.0 ? 0.02 : 0.1);
        }
    }
    // On real samples too, at one of the edges of the midrange band.
    const PeakingEq::Coefficients c = PeakingEq::coefficients(Rate, 1000.0, 2.5, -10.0);
    const double highEdge = crossing(c, 1000.0, Rate / 2.0 - 1.0, -5.0);
    PeakingEq eq;
    eq.setGainDb(-10.0f);
    eq.prepare(Rate, 2, 1000.0, 2.5);
    EXPECT_NEAR(measuredGainDb(eq, highEdge), -5.0, 0.05);
}

TEST(PeakingEq, ZeroDbIsExactPassThrough)
{
    PeakingEq eq;
    eq.prepare(Rate, 2, 1000.0, 2.5);
    const std::vector<float> input = AudioFixtures::noise(0.5);
    std::vector<float> signal = input;
    eq.process(signal.data(), int(signal.size() / 2));
    EXPECT_EQ(signal, input);

    // Back to 0 dB after a boost: exact again from the next block on.
    eq.setGainDb(6.0f);
    eq.process(signal.data(), 512);
    eq.setGainDb(0.0f);
    std::vector<float> again = input;
    eq.process(again.data(), int(again.size() / 2));
    EXPECT_EQ(again, input);
}

TEST(PeakingEq, AGainChangeTakesEffectAtTheNextBlock)
{
    PeakingEq eq;
    eq.prepare(Rate, 2, 1000.0, 2.5);
    EXPECT_NEAR(measuredGainDb(eq, 1000.0), 0.0, 1e-6);
    eq.setGainDb(10.0f);
    EXPECT_FLOAT_EQ(eq.gainDb(), 10.0f);
    EXPECT_NEAR(measuredGainDb(eq, 1000.0), 10.0, 0.05);
    // The gain set before prepare() (the tone of the previous dance) is kept.
    eq.prepare(Rate, 2, 1000.0, 2.5);
    EXPECT_NEAR(measuredGainDb(eq, 1000.0), 10.0, 0.05);
}

TEST(PeakingEq, BlockSizeDoesNotChangeTheResult)
{
    // The filter's memory crosses block boundaries, also while it passes the
    // samples through at 0 dB and then starts to boost.
    const std::vector<float> input = AudioFixtures::twoTone(440.0, 3000.0, 0.2);
    const int frames = int(input.size() / 2);
    auto run = [&input, frames](int blockFrames) {
        PeakingEq eq;
        eq.prepare(Rate, 2, 1000.0, 2.5);
        std::vector<float> out = input;
        const int half = frames / 2;
        int start = 0;
        while (start < frames) {
            int end = std::min(start + blockFrames, frames);
            if (start < half && end > half)
                end = half;
            eq.setGainDb(start < half ? 0.0f : 8.0f);
            eq.process(out.data() + start * 2, end - start);
            start = end;
        }
        return out;
    };
    const std::vector<float> whole = run(frames);
    for (int block : {1, 7, 256}) {
        SCOPED_TRACE(block);
        EXPECT_EQ(run(block), whole);
    }
}

TEST(PeakingEq, AChainFiltersAsItsBandsInTurnWhateverBandsAreFlat)
{
    // Gains for the three bands, block after block: bands going flat and
    // coming back in every place of the chain, so each band's memory must
    // follow the signal at its own place while the chain passes it over.
    const float steps[][3] = {{5, -3, 4}, {0, -3, 0}, {5, 0, 4}, {0, 0, 0}, {0, 0, 4}, {-10, 10, -10}, {5, -3, 4}};
    const std::vector<float> input = AudioFixtures::noise(0.5, 3);
    const int frames = int(input.size() / 2);
    const double centres[] = {350.0, 1000.0, 5000.0};
    for (const int block : {1, 333, 1024}) {
        SCOPED_TRACE(block);
        PeakingEq chain[3];
        PeakingEq single[3];
        for (int b = 0; b < 3; ++b) {
            chain[b].prepare(Rate, 2, centres[b], 2.5);
            single[b].prepare(Rate, 2, centres[b], 2.5);
        }
        std::vector<float> viaChain = input;
        std::vector<float> inTurn = input;
        int step = 0;
        for (int start = 0; start < frames; start += block, ++step) {
            const int n = std::min(block, frames - start);
            // A new line of gains about every 150 frames, whatever the block size.
            const float* gains = steps[(step * 7 / std::max(1, 1024 / block)) % 7];
            for (int b = 0; b < 3; ++b) {
                chain[b].setGainDb(gains[b]);
                single[b].setGainDb(gains[b]);
            }
            PeakingEq::processChain(chain, viaChain.data() + 2 * start, n);
            for (PeakingEq& band : single)
                band.process(inTurn.data() + 2 * start, n);
        }
        float worst = 0;
        for (size_t i = 0; i < input.size(); ++i)
            worst = std::max(worst, std::abs(viaChain[i] - inTurn[i]));
        EXPECT_LT(worst, 2e-6f) << "beyond the rounding between bands";
        EXPECT_GT(AudioFixtures::rms(viaChain), 0.1);
    }
}

TEST(PeakingEq, ChannelsKeepTheirOwnHistory)
{
    // Left and right carry different signals; each must come out as it would alone.
    const std::vector<float> left = AudioFixtures::sine(300.0, 0.2, Rate, 1);
    const std::vector<float> right = AudioFixtures::sine(2500.0, 0.2, Rate, 1);
    std::vector<float> stereo(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i) {
        stereo[2 * i] = left[i];
        stereo[2 * i + 1] = right[i];
    }
    auto filtered = [](std::vector<float> samples, int channels) {
        PeakingEq eq;
        eq.setGainDb(9.0f);
        eq.prepare(Rate, channels, 1000.0, 2.5);
        eq.process(samples.data(), int(samples.size()) / channels);
        return samples;
    };
    const std::vector<float> both = filtered(stereo, 2);
    const std::vector<float> leftAlone = filtered(left, 1);
    const std::vector<float> rightAlone = filtered(right, 1);
    for (size_t i = 0; i < left.size(); ++i) {
        ASSERT_EQ(both[2 * i], leftAlone[i]) << i;
        ASSERT_EQ(both[2 * i + 1], rightAlone[i]) << i;
    }
}

TEST(PeakingEq, OddSettingsNeverMakeNoiseOrNaN)
{
    const std::vector<float> input = AudioFixtures::noise(0.2);
    struct Case {
        const char* name;
        double rate;
        double centre;
        float gainDb;
        bool passThrough;
    };
    const Case cases[] = {
        {"NaN gain", Rate, 1000.0, std::nanf(""), true},
        {"centre above Nyquist", 8000.0, 5000.0, 10.0f, true},
        {"huge gain is held to 30 dB", Rate, 1000.0, 1e6f, false},
        {"infinite cut", Rate, 1000.0, -INFINITY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeakingEq eq;
        eq.setGainDb(c.gainDb);
        eq.prepare(c.rate, 2, c.centre, 2.5);
        std::vector<float> out = input;
        eq.process(out.data(), int(out.size() / 2));
        if (c.passThrough) {
            EXPECT_EQ(out, input);
        }
        for (float v : out)
            ASSERT_TRUE(std::isfinite(v) && std::abs(v) < 40.0f) << v;
    }
    // Before prepare() there is nothing to filter.
    PeakingEq unprepared;
    std::vector<float> out = input;
    unprepared.process(out.data(), int(out.size() / 2));
    EXPECT_EQ(out, input);
}

} // namespace
