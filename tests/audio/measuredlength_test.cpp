// Lengths that the file's header only estimates (WMA, MP3 without an exact
// frame count): the engine loads with the estimate, measures on its decode
// thread and settles on the frames its decoder delivers.
#include "audio/ffmpegsource.h"
#include "audio/playerengine.h"
#include "audio/virtualoutput.h"
#include "support/audiofixtures.h"
#include "support/enginerig.h"
#include "support/fixedaudiohost.h"
#include "support/tempprogramdir.h"

#include <QFile>

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int Rate = 44100;

struct Rig : EngineRig {
    // The measurement runs while the decode thread idles, as it does with the
    // ring full before play. A deadline, not a timing: it fails only when stuck.
    bool waitUntilSettled()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!engine->durationSettled()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    qint64 durationFrames() const { return std::llround(engine->duration() * Rate); }
    qint64 positionFrames() const { return std::llround(engine->position() * Rate); }
};

// What the engine's decoder delivers from the first frame to the end: the exact length.
qint64 decodedFrames(const QString& path)
{
    auto source = FfmpegSource::openFile(path, FfmpegSource::Probe::Any);
    if (!source)
        return -1;
    std::vector<float> buffer(8192 * 2);
    qint64 total = 0;
    int n = 0;
    while ((n = source->read(buffer.data(), 8192)) > 0)
        total += n;
    return n == 0 ? total : -1;
}

AudioFileEncoder::Options vbrWithoutTag()
{
    AudioFileEncoder::Options o;
    o.mp3Mode = AudioFileEncoder::Mp3Mode::Vbr;
    o.mp3InfoTag = false;
    return o;
}

struct Case {
    const char* name;
    AudioFileEncoder::Options options;
};
// WMA headers are tens of milliseconds off; a VBR MP3 without an info frame
// is estimated from its first frame's bitrate; a tagged CBR MP3 still counts
// the encoder's padding in its header.
const Case Estimated[] = {{"a.wma", {}}, {"vbr-notag.mp3", vbrWithoutTag()}, {"cbr.mp3", {}}};

class MeasuredLengthTest : public ::testing::Test {
protected:
    TempProgramDir dir;
    Rig rig;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(MeasuredLengthTest, SettlesOnTheDecodedFramesBeforePlayAndEndsThere)
{
    const std::vector<float> tune = AudioFixtures::tune(12.0);
    for (const Case& c : Estimated) {
        const QString file = path(QString::fromLatin1(c.name));
        ASSERT_TRUE(AudioFixtures::writeBuffer(file, tune, Rate, c.options)) << c.name;
        const qint64 exact = decodedFrames(file);
        ASSERT_GT(exact, 11 * Rate) << c.name;

        rig.load(file);
        // The first frame's bitrate can be far from the average one: only roughly right.
        EXPECT_NEAR(rig.engine->duration(), 12.0, 12.0 * 0.1) << "a usable estimate at once: " << c.name;
        ASSERT_TRUE(rig.waitUntilSettled()) << c.name;
        EXPECT_EQ(rig.durationFrames(), exact) << c.name;

        rig.engine->play();
        qint64 rendered = 0;
        while (rig.engine->activity() != AudioEngine::Activity::Stopped && rendered < 20 * Rate) {
            rig.engine->waitForDecoder();
            rig.output->render(1024);
            rendered += 1024;
            ASSERT_EQ(rig.durationFrames(), exact) << "the settled length moved: " << c.name;
        }
        EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Stopped) << c.name;
        EXPECT_DOUBLE_EQ(rig.engine->position(), rig.engine->duration()) << c.name;
    }
}

TEST_F(MeasuredLengthTest, PlayedAtOnceTheLengthIsExactBeforeTheEndIsPlayed)
{
    // No idle time before play: the measurement or the decoder reaching the
    // end settles the length, either way before the callback plays the end.
    const std::vector<float> tune = AudioFixtures::tune(6.0);
    for (const Case& c : Estimated) {
        const QString file = path(QString::fromLatin1(c.name));
        ASSERT_TRUE(AudioFixtures::writeBuffer(file, tune, Rate, c.options)) << c.name;
        const qint64 exact = decodedFrames(file);
        rig.load(file);
        rig.engine->play();
        qint64 settledAt = -1;
        qint64 rendered = 0;
        while (rig.engine->activity() != AudioEngine::Activity::Stopped && rendered < 20 * Rate) {
            rig.engine->waitForDecoder();
            if (settledAt < 0 && rig.engine->durationSettled())
                settledAt = rig.positionFrames();
            rig.output->render(1024);
            rendered += 1024;
        }
        EXPECT_EQ(rig.durationFrames(), exact) << c.name;
        EXPECT_GE(settledAt, 0) << "still an estimate when the end was played: " << c.name;
        EXPECT_LT(settledAt, exact - Rate / 4) << c.name;
        EXPECT_DOUBLE_EQ(rig.engine->position(), rig.engine->duration()) << c.name;
    }
}

TEST_F(MeasuredLengthTest, AReloadAtTheMarkerHasTheExactLengthAtOnceUntilTheFileChanges)
{
    // The VBR estimate is off by seconds: seeking by a fraction of it would miss the marker.
    const QString file = path("dance.mp3");
    ASSERT_TRUE(AudioFixtures::writeBuffer(file, AudioFixtures::tune(20.0), Rate, vbrWithoutTag()));
    const qint64 exact = decodedFrames(file);
    rig.host.lastStarted = file;
    rig.load(file);
    ASSERT_TRUE(rig.waitUntilSettled());
    rig.engine->play();
    rig.engine->waitForDecoder();
    rig.output->render(4096);

    rig.host.fraction = 0.5; // half way
    rig.engine->pauseAndRewindToMarker();
    ASSERT_TRUE(rig.engine->waitForLoad());
    EXPECT_TRUE(rig.engine->durationSettled());
    EXPECT_EQ(rig.durationFrames(), exact);
    EXPECT_NEAR(rig.engine->position(), 0.5 * double(exact) / Rate, 1e-4);

    // The same path with other contents is measured again.
    ASSERT_TRUE(AudioFixtures::writeBuffer(file, AudioFixtures::tune(15.0), Rate, vbrWithoutTag()));
    const qint64 changed = decodedFrames(file);
    ASSERT_NE(changed, exact);
    rig.engine->stopAndReloadAtMarker();
    ASSERT_TRUE(rig.engine->waitForLoad());
    ASSERT_TRUE(rig.waitUntilSettled());
    EXPECT_EQ(rig.durationFrames(), changed);
}

} // namespace
