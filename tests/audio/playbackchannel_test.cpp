// How a channel's estimated length settles, with a source of known length and
// a measurer the test finishes when it chooses.
#include "audio/playbackchannel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

// `frames` frames of a constant; seeks anywhere.
class CountedSource final : public AudioSource {
public:
    explicit CountedSource(qint64 frames)
        : m_frames(frames)
    {
    }
    qint64 lengthFrames() const override { return -1; }
    int read(float* out, int maxFrames) override
    {
        const int n = static_cast<int>(std::clamp<qint64>(m_frames - m_next, 0, maxFrames));
        std::fill(out, out + 2 * n, 0.25f);
        m_next += n;
        return n;
    }
    bool seekFrame(qint64 frame) override
    {
        m_next = frame;
        return true;
    }

private:
    qint64 m_frames;
    qint64 m_next = 0;
};

// Works until the test lets it finish (or fail).
struct Control {
    std::atomic<int> outcome{0}; // 0 working, 1 done, 2 failed
    std::atomic<int> steps{0};
};

class HeldMeasurer final : public LengthMeasurer {
public:
    HeldMeasurer(Control& control, qint64 frames)
        : m_control(control)
        , m_frames(frames)
    {
    }
    Step step() override
    {
        ++m_control.steps;
        switch (m_control.outcome.load()) {
        case 1:
            return Step::Done;
        case 2:
            return Step::Failed;
        default:
            return Step::More;
        }
    }
    qint64 lengthFrames() const override { return m_frames; }

private:
    Control& m_control;
    qint64 m_frames;
};

constexpr qint64 Exact = 100'000;

// Renders until the channel ends (at most 10 s of output); true when it ended.
bool playOut(PlaybackChannel& channel)
{
    std::vector<float> buffer(1024 * 2);
    for (int i = 0; i < 430 && channel.state() != PlaybackChannel::State::Ended; ++i) {
        channel.waitForDecoder(5000);
        channel.render(buffer.data(), 1024);
    }
    return channel.state() == PlaybackChannel::State::Ended;
}

TEST(PlaybackChannelLength, AMeasurerSettlesItWhileTheDecoderIdles)
{
    Control control;
    PlaybackChannel channel(std::make_unique<CountedSource>(Exact), Exact + 4000,
                            std::make_unique<HeldMeasurer>(control, Exact));
    EXPECT_FALSE(channel.lengthSettled());
    EXPECT_EQ(channel.lengthFrames(), Exact + 4000);
    channel.seekFrame(50'000); // a stopped dance stays where it was put when the length settles
    ASSERT_TRUE(channel.waitForDecoder(5000));
    control.outcome = 1;
    for (int i = 0; i < 5000 && !channel.lengthSettled(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(channel.lengthSettled());
    EXPECT_EQ(channel.lengthFrames(), Exact);
    EXPECT_EQ(channel.positionFrames(), 50'000);
}

TEST(PlaybackChannelLength, TheEndSettlesItWhenTheMeasurerIsSlowOrFails)
{
    // The estimate too long and too short; the measurer never done or failed.
    struct Case {
        qint64 estimate;
        int outcome;
    };
    for (const Case c : {Case{Exact + 3000, 0}, Case{Exact - 3000, 0}, Case{Exact - 3000, 2}, Case{-1, 0}}) {
        Control control;
        control.outcome = c.outcome;
        PlaybackChannel channel(std::make_unique<CountedSource>(Exact), c.estimate,
                                std::make_unique<HeldMeasurer>(control, Exact + 1));
        channel.play();
        ASSERT_TRUE(playOut(channel)) << c.estimate;
        EXPECT_TRUE(channel.lengthSettled()) << c.estimate;
        EXPECT_EQ(channel.lengthFrames(), Exact) << c.estimate;
        EXPECT_EQ(channel.positionFrames(), Exact) << c.estimate;
    }
}

TEST(PlaybackChannelLength, AfterASeekTheEndWaitsForTheMeasurementAndThePositionFollowsIt)
{
    // Decoding from the middle does not count the frames before it: the
    // measurer's answer is the one that counts, and it may come after the end.
    Control control;
    PlaybackChannel channel(std::make_unique<CountedSource>(Exact), Exact + 3000,
                            std::make_unique<HeldMeasurer>(control, Exact));
    channel.seekFrame(90'000);
    channel.play();
    ASSERT_TRUE(playOut(channel));
    EXPECT_FALSE(channel.lengthSettled());
    EXPECT_EQ(channel.positionFrames(), channel.lengthFrames()) << "ended: at the end";
    control.outcome = 1;
    for (int i = 0; i < 5000 && !channel.lengthSettled(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(channel.lengthSettled());
    EXPECT_EQ(channel.lengthFrames(), Exact);
    EXPECT_EQ(channel.positionFrames(), Exact);
    EXPECT_GT(control.steps.load(), 0);
}

} // namespace
