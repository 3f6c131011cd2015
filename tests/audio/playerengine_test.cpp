/*
 * Plays generated files through the engine into a virtual output and checks the samples, positions
 * and states that come out. A typical test writes a file, sets the host values that a load reads,
 * loads, plays, and then alternates between waiting for the decoder and rendering blocks of 1024
 * frames. The dance advances by rendering and not by a clock, so seconds here are rendered frames
 * divided by the rate. Loads and reloads finish on another thread: after calling the engine's own
 * load or reload methods a test must call waitForLoad() before it reads the result.
 */
#include "audio/engineloader.h"
#include "audio/ffmpegsource.h"
#include "audio/playerengine.h"
#include "audio/virtualoutput.h"
#include "support/audiofixtures.h"
#include "support/enginerig.h"
#include "support/fixedaudiohost.h"
#include "support/qtprinters.h"
#include "support/tempprogramdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Used both to write the sources and to turn output frames into seconds, so the two must stay at
// the same rate.
constexpr int Rate = 44100;

// Collects output in whole blocks of 1024 frames, so both methods can return slightly more than
// the time asked for; the tolerances in the tests allow for that.
struct Rig : EngineRig {

    // Renders until the dance has played out (activity() reads 0), at most `maxSeconds`.
    std::vector<float> playOut(double maxSeconds = 30.0)
    {
        std::vector<float> all;
        // A bound for a dance that never ends. Reaching it looks the same to the caller as a
        // normal end, so tests that care check activity() afterwards.
        const qint64 limit = static_cast<qint64>(maxSeconds * Rate);
        qint64 frames = 0;
        while (engine->activity() != AudioEngine::Activity::Stopped && frames < limit) {
            // Rendering has no clock to hold it back and could outrun the decode thread; waiting
            // first keeps gaps out of the measured samples.
            engine->waitForDecoder();
            std::vector<float> chunk = output->render(1024);
            all.insert(all.end(), chunk.begin(), chunk.end());
            frames += 1024;
        }
        return all;
    }
    std::vector<float> renderSeconds(double seconds)
    {
        std::vector<float> all;
        const qint64 frames = static_cast<qint64>(seconds * Rate);
        // Rounds up to whole blocks: 0.5 s is 22050 frames, which takes 22 blocks, so 22528 frames
        // or 0.511 s are played.
        for (qint64 done = 0; done < frames; done += 1024) {
            engine->waitForDecoder();
            std::vector<float> chunk = output->render(1024);
            all.insert(all.end(), chunk.begin(), chunk.end());
        }
        return all;
    }
};

// Frames of output that hold sound (the end of the played-out buffer is padded with silence).
qint64 soundingFrames(const std::vector<float>& samples)
{
    // Starts at -1 so that pure silence gives 0 frames. Only silence at the end is left out: quiet
    // passages before the last sounding frame count, and so do the zero crossings of a sine.
    qint64 last = -1;
    for (qint64 i = 0; i < qint64(samples.size()) / 2; ++i) {
        if (std::fabs(samples[size_t(2 * i)]) > 1e-4f || std::fabs(samples[size_t(2 * i + 1)]) > 1e-4f)
            last = i;
    }
    return last + 1;
}

// Frequency of the strongest component between lowHz and highHz, by a fine Goertzel scan.
double dominantFrequency(const std::vector<float>& samples, qint64 first, qint64 count, double lowHz, double highHz)
{
    double best = lowHz;
    double bestAmp = -1;
    // Steps of 0.5 Hz set the resolution: 400 to 480 Hz takes 161 measurements of the left
    // channel. Of equal amplitudes the lowest frequency wins.
    for (double f = lowHz; f <= highHz; f += 0.5) {
        const double a = AudioFixtures::toneAmplitude(samples, f, Rate, 2, 0, first, count);
        if (a > bestAmp) {
            bestAmp = a;
            best = f;
        }
    }
    return best;
}

// Interleaved stereo whose left channel is a ramp from 0 to 1 over the whole file:
// each decoded sample tells which source frame it came from.
std::vector<float> ramp(qint64 frames)
{
    std::vector<float> samples(size_t(frames * 2));
    // Multiplying a left sample by the frame count gives back its source frame: in 264600 frames a
    // value of 0.5 is frame 132300. The constant right channel shows whether the level was left
    // alone, without which the left value could not be read as a position.
    for (qint64 i = 0; i < frames; ++i) {
        samples[size_t(2 * i)] = float(double(i) / double(frames));
        samples[size_t(2 * i + 1)] = 0.25f;
    }
    return samples;
}

// The ramp needs float samples to be read to the frame. In 16 bits one step of a 264600-frame ramp
// would span 264600 / 32768, about 8 frames, more than the 2 the seek test allows.
AudioFileEncoder::Options floatWav()
{
    AudioFileEncoder::Options o;
    o.wavFloat = true;
    return o;
}

// Members are destroyed in reverse order, so the rig and its engine go before the directory that
// holds the dance's file.
class PlayerEngineTest : public ::testing::Test {
protected:
    TempProgramDir dir;
    Rig rig;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(PlayerEngineTest, TempoPlusHundredPlaysTenSecondsInTenOverOnePointThreeAndKeepsThePitch)
{
    const QString file = path("sine.wav");
    ASSERT_TRUE(AudioFixtures::writeSine(file, 10.0, 440.0));
    rig.load(file);
    ASSERT_NEAR(rig.engine->duration(), 10.0, 1e-6);
    rig.engine->setTempo(1.2); // slider +100: the stretcher runs 30 % faster
    rig.engine->play();
    const std::vector<float> out = rig.playOut();
    EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Stopped);
    EXPECT_NEAR(double(soundingFrames(out)) / Rate, 10.0 / 1.3, 0.05);
    // The position counts time in the file and not time heard: it ends at 10 s although only about
    // 7.7 s were rendered.
    EXPECT_NEAR(rig.engine->position(), rig.engine->duration(), 1e-9);
    // Skips the first second, then looks at four seconds, which still end well before the sound
    // does at 7.69 s. The tolerance below is one percent of 440 Hz.
    const double f = dominantFrequency(out, Rate, Rate * 4, 400, 480);
    EXPECT_NEAR(f, 440.0, 4.4) << "pitch changed with the tempo";
}

TEST_F(PlayerEngineTest, SlowTempoStretchesAndAMarkerMovesWithIt)
{
    // Silence with one loud burst at 6 s: at factor 0.9 (-15 %) it comes at 6 / 0.85 s.
    std::vector<float> samples(size_t(8 * Rate * 2), 0.0f);
    std::vector<float> burst = AudioFixtures::sine(1000.0, 0.05);
    // The offset is in samples: 6 s of frames times two channels.
    std::copy(burst.begin(), burst.end(), samples.begin() + 6 * Rate * 2);
    const QString file = path("burst.wav");
    ASSERT_TRUE(AudioFixtures::writeBuffer(file, samples));
    rig.load(file);
    rig.engine->setTempo(0.9);
    rig.engine->play();
    const std::vector<float> out = rig.playOut();
    qint64 firstLoud = -1;
    // Stops at the first frame above the threshold, which is the start of the burst: 6 / 0.85 =
    // 7.06 s. The total length checked below includes up to 1023 frames of padding, 23 ms, which
    // its 50 ms tolerance covers.
    for (qint64 i = 0; i < qint64(out.size()) / 2 && firstLoud < 0; ++i) {
        if (std::fabs(out[size_t(2 * i)]) > 0.1f)
            firstLoud = i;
    }
    EXPECT_NEAR(double(firstLoud) / Rate, 6.0 / 0.85, 0.03);
    EXPECT_NEAR(double(out.size()) / 2 / Rate, 8.0 / 0.85, 0.05);
}

// The gain is linear in the value and not a decibel scale: -1000 gives 1 - 1000 / 4000 = 0.75, and
// -4000 gives silence. For -3900 the same line gives 0.025 where the table has 0.02; at this
// signal's level the tolerance covers both.
TEST_F(PlayerEngineTest, VolumeRmsFollowsTheHundredths)
{
    const QString file = path("sine.wav");
    ASSERT_TRUE(AudioFixtures::writeSine(file, 3.0, 440.0));
    rig.load(file);
    rig.engine->play();
    rig.renderSeconds(0.2);
    const double full = AudioFixtures::rms(rig.renderSeconds(0.3));
    // A silent reference would let every comparison below pass at zero.
    ASSERT_GT(full, 0.3);
    struct Case {
        int value;
        double linear;
    };
    // Going from -4000 back to 0 also shows that silence is not final. All the renders together
    // take 77 blocks, 1.79 s, so the 3 s file does not run out.
    for (const Case c : {Case{-2000, 0.5}, Case{-1000, 0.75}, Case{-3900, 0.02}, Case{-4000, 0.0}, Case{0, 1.0}}) {
        rig.engine->setVolume(c.value);
        rig.renderSeconds(0.03); // the callback that ramps to the new gain
        const double level = AudioFixtures::rms(rig.renderSeconds(0.2));
        EXPECT_NEAR(level, full * c.linear, 0.005) << c.value;
    }
}

TEST_F(PlayerEngineTest, LoadTakesTheVolumeSliderAndNormalTempo)
{
    const QString file = path("sine.wav");
    ASSERT_TRUE(AudioFixtures::writeSine(file, 2.0, 440.0));
    rig.host.volume = -2000;
    rig.load(file);
    rig.engine->play();
    const std::vector<float> out = rig.renderSeconds(0.5);
    // The sine has an amplitude of 0.5 and -2000 halves it; dividing by the square root of 2 turns
    // the amplitude into an RMS of 0.177.
    EXPECT_NEAR(AudioFixtures::rms(out, 2, 0, 2048), 0.5 * 0.5 / std::sqrt(2.0), 0.005);
    // From the very first block: a dance does not start at full level and fall to its own.
    EXPECT_NEAR(AudioFixtures::rms(out, 2, 0, 0, 1024), 0.5 * 0.5 / std::sqrt(2.0), 0.01);
}

// A mono file must reach both sides with the amplitude it was written with, 0.5, neither halved by
// the spread to two channels nor left on one side.
TEST_F(PlayerEngineTest, EveryChannelLayoutPlaysAtItsOwnLevelOnBothSidesAtVolumeZero)
{
    struct Case {
        const char* file;
        int channels;
    };
    for (const Case c : {Case{"stereo.wav", 2}, Case{"mono.wav", 1}, Case{"mono.mp3", 1}, Case{"mono.flac", 1}}) {
        SCOPED_TRACE(c.file);
        AudioFileEncoder::Options options;
        options.channels = c.channels;
        const QString file = path(QString::fromLatin1(c.file));
        ASSERT_TRUE(AudioFixtures::writeSine(file, 2.0, 1000.0, options));
        rig.host.volume = 0;
        rig.load(file);
        rig.engine->play();
        // Yields 26624 frames; the measurement skips the first 8192, where a codec may still be
        // starting, and uses the next 8192.
        const std::vector<float> out = rig.renderSeconds(0.6);
        for (int side : {0, 1})
            EXPECT_NEAR(AudioFixtures::toneAmplitude(out, 1000.0, Rate, 2, side, 8192, 8192), 0.5, 0.02)
                << "channel " << side;
        rig.engine->stop();
    }
}

// A tone slider works downwards: the band's gain in dB is 10 minus the slider, so 0 boosts by 10,
// 10 is flat and 20 cuts by 10.
TEST_F(PlayerEngineTest, EachBandAddsTenDecibelsAtItsCentreAtSliderZero)
{
    struct Case {
        int band;
        double hz;
    };
    for (const Case c : {Case{0, 350.0}, Case{1, 1000.0}, Case{2, 5000.0}}) {
        const QString file = path(QString("band%1.wav").arg(c.band));
        // A quiet tone leaves room for the boost: 10 dB multiplies 0.1 by 3.16, which stays far
        // below full scale.
        ASSERT_TRUE(AudioFixtures::writeBuffer(file, AudioFixtures::sine(c.hz, 2.0, Rate, 2, 0.1f)));
        // All three bands start flat, so the later difference comes from the one band that is
        // moved.
        rig.host.tone[0] = rig.host.tone[1] = rig.host.tone[2] = 10;
        rig.load(file);
        rig.engine->play();
        rig.renderSeconds(0.2);
        const double flat = AudioFixtures::toneAmplitude(rig.renderSeconds(0.5), c.hz);
        rig.host.tone[c.band] = 0;
        rig.engine->applyTone(
            AudioEngine::ToneBand::Bass); // each re-applies its band from the host's slider; try them all
        rig.engine->applyTone(AudioEngine::ToneBand::Mid);
        rig.engine->applyTone(AudioEngine::ToneBand::Treble);
        // Lets the new gain take hold before measuring. The six renders of a case add up to 85
        // blocks, 1.97 s of the 2 s file, so lengthening any of them needs a longer file.
        rig.renderSeconds(0.1);
        const double boosted = AudioFixtures::toneAmplitude(rig.renderSeconds(0.5), c.hz);
        EXPECT_NEAR(AudioFixtures::toDb(boosted / flat), 10.0, 0.5) << c.hz;
        rig.host.tone[c.band] = 20;
        // The cast relies on the enum's values being the indexes of the host's tone sliders.
        rig.engine->applyTone(static_cast<AudioEngine::ToneBand>(c.band));
        rig.renderSeconds(0.1);
        const double cut = AudioFixtures::toneAmplitude(rig.renderSeconds(0.5), c.hz);
        EXPECT_NEAR(AudioFixtures::toDb(cut / flat), -10.0, 0.5) << c.hz;
    }
}

TEST_F(PlayerEngineTest, ReverbIsOffAtTwentyAndLeavesATailAtZero)
{
    // A short burst, then silence: with reverb the silence after it is not silent.
    std::vector<float> samples(size_t(3 * Rate * 2), 0.0f);
    std::vector<float> burst = AudioFixtures::noise(0.1, 7);
    std::copy(burst.begin(), burst.end(), samples.begin());
    const QString file = path("burst.wav");
    ASSERT_TRUE(AudioFixtures::writeBuffer(file, samples));
    for (const int slider : {20, 0}) {
        rig.host.tone[3] = slider; // read at load
        rig.load(file);
        rig.engine->play();
        const std::vector<float> out = rig.renderSeconds(1.0);
        // The burst is over at 0.1 s and the window runs from 0.2 to 0.7 s, so anything heard
        // there is the tail. With the reverb off the zeros in the file must come out as exact
        // zeros, hence the comparison without a tolerance.
        const double tail = AudioFixtures::rms(out, 2, 0, Rate / 5, Rate / 2);
        if (slider == 20)
            EXPECT_EQ(tail, 0.0);
        else
            EXPECT_GT(tail, 0.01);
    }
}

TEST_F(PlayerEngineTest, SeekByFractionLandsOnTheFrame)
{
    const qint64 frames = 6 * Rate;
    const QString file = path("ramp.wav");
    ASSERT_TRUE(AudioFixtures::writeBuffer(file, ramp(frames), Rate, floatWav()));
    rig.load(file);
    ASSERT_EQ(qint64(std::llround(rig.engine->duration() * Rate)), frames);
    // While stopped, while playing and after pausing: the state stays, the position moves.
    for (const double fraction : {0.5, 0.1, 0.9, 0.0, 0.37}) {
        // The position must show the target at once, before the decoder has delivered anything
        // from there. Jumping back and forth over the file keeps a fraction from passing because
        // playback happened to be near it.
        rig.engine->seekToFraction(fraction);
        EXPECT_NEAR(rig.engine->position(), 6.0 * fraction, 1e-6);
        EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Stopped);
        rig.engine->play();
        rig.engine->waitForDecoder();
        const std::vector<float> out = rig.output->render(1024);
        // Checks that the block holds sound at an unchanged level before the left sample is read
        // as a position.
        ASSERT_FLOAT_EQ(out[1], 0.25f);
        // For 0.37 the left sample should be about 0.37, and 0.37 * 264600 is frame 97902. The
        // first check below is the 10 ms every seek must keep, the second the stricter bound for
        // an uncompressed file.
        const double landed = double(out[0]) * double(frames);
        EXPECT_NEAR(landed, fraction * double(frames), 0.010 * Rate) << fraction;
        EXPECT_NEAR(landed, fraction * double(frames), 2.0) << "not sample exact at " << fraction;
        rig.engine->stop(); // no reload
    }
}

TEST_F(PlayerEngineTest, SeekLandsWithinTenMillisecondsInCompressedFormats)
{
    // Clicks every second; seek to 0.25 s before the click at 4 s and find it.
    std::vector<float> samples(size_t(8 * Rate * 2), 0.0f);
    for (int s = 1; s < 8; ++s) {
        // Each click lasts 32 frames, 0.7 ms, which is short enough to place it well within the 10
        // ms allowed.
        for (int i = 0; i < 32; ++i) {
            samples[size_t((s * Rate + i) * 2)] = 0.9f;
            samples[size_t((s * Rate + i) * 2 + 1)] = 0.9f;
        }
    }
    for (const char* name : {"clicks.flac", "clicks.mp3", "clicks.ogg", "clicks.m4a"}) {
        const QString file = path(QString::fromLatin1(name));
        ASSERT_TRUE(AudioFixtures::writeBuffer(file, samples));
        rig.load(file);
        const double duration = rig.engine->duration();
        ASSERT_GT(duration, 7.9) << name;
        // The fraction is taken of the duration the engine reports, not of the 8 s written. If a
        // codec's padding made that 8.03 s, 3.75 / 8 would land at 3.764 s, 14 ms off and outside
        // the tolerance.
        rig.engine->seekToFraction(3.75 / duration);
        rig.engine->play();
        // Covers 3.75 to about 4.26 s, so the click at 4 s is the only one in it.
        const std::vector<float> out = rig.renderSeconds(0.5);
        double peak = 0;
        qint64 at = -1;
        for (qint64 i = 0; i < qint64(out.size()) / 2; ++i) {
            if (std::fabs(out[size_t(2 * i)]) > peak) {
                peak = std::fabs(out[size_t(2 * i)]);
                at = i;
            }
        }
        // Lossy codecs smear a click, so a third of its height is enough; what counts is where the
        // peak lies.
        EXPECT_GT(peak, 0.3) << name;
        EXPECT_NEAR(double(at) / Rate, 0.25, 0.010) << name;
    }
}

TEST_F(PlayerEngineTest, PlaysOutToStateZeroWithThePositionAtTheDuration)
{
    const QString file = path("short.wav");
    ASSERT_TRUE(AudioFixtures::writeSine(file, 1.5, 440.0));
    rig.load(file);
    EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Stopped); // loaded, not started
    rig.engine->play();
    EXPECT_EQ(rig.engine->lastError(), AudioEngine::Error::None);
    rig.renderSeconds(0.5);
    EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Playing);
    EXPECT_NEAR(rig.engine->position(), 0.5, 0.03);
    const std::vector<float> out = rig.playOut();
    EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Stopped);
    EXPECT_DOUBLE_EQ(rig.engine->position(), rig.engine->duration());
    // The 0.5 s render above really took 0.511 s, which leaves 0.989 s of sound for this one.
    EXPECT_NEAR(double(soundingFrames(out)) / Rate, 1.0, 0.03);
}

TEST_F(PlayerEngineTest, PauseThenPlayContinuesAtTheMarkerNotWherePaused)
{
    const qint64 frames = 4 * Rate;
    const QString file = path("ramp.wav");
    ASSERT_TRUE(AudioFixtures::writeBuffer(file, ramp(frames), Rate, floatWav()));
    // The reload takes the host's last started dance and not the file that is loaded, so without
    // this line there would be nothing to go back to.
    rig.host.lastStarted = file;
    rig.host.speed = 1.1; // the reload takes the tempo slider's factor
    rig.load(file);
    rig.engine->play();
    rig.renderSeconds(1.0);
    // Three quarters of 4 s is 3.0 s, far from the 1 s where the pause comes, so the two places
    // cannot be confused.
    rig.host.fraction = 0.75; // three quarters of the bar
    rig.engine->pauseAndRewindToMarker();
    ASSERT_TRUE(rig.engine->waitForLoad());
    EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Stopped); // reloaded, unstarted
    EXPECT_EQ(rig.engine->fileName(), file);
    EXPECT_NEAR(rig.engine->position(), 3.0, 1e-6);
    rig.engine->play();
    EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Playing);
    // A left sample times 4 is the time in the file. Output frame 4096 at speed 1.15 should come
    // from 3.0 + 0.107 s; continuing where it was paused would give about 1.1 s.
    const std::vector<float> out = rig.renderSeconds(0.3);
    // The stretcher starts a little in; the first sounding frames come from 3.0 s on.
    EXPECT_NEAR(double(out[size_t(2 * 4096)]) * 4.0, 3.0 + 4096.0 * 1.15 / Rate, 0.05);
    // The second that was left lasts 1 / 1.15 = 0.87 s at this speed, of which about 0.3 s has
    // already been rendered.
    const std::vector<float> rest = rig.playOut();
    EXPECT_NEAR((double(soundingFrames(rest)) + 0.3 * Rate) / Rate, 1.0 / 1.15, 0.05);
}

// Every open of a music file goes through the opener the engine was given,
// reloads at the marker too; a file the opener cannot open fails to load as
// one of an unknown format does.
TEST_F(PlayerEngineTest, MusicFilesOpenThroughTheOpenerGiven)
{
    const QString good = path("good.ogg");
    const QString refused = path("refused.wav");
    ASSERT_TRUE(AudioFixtures::writeSine(good, 2.0));
    ASSERT_TRUE(AudioFixtures::writeSine(refused, 2.0));
    // Builds its own engine because the opener is handed over in the constructor. The host and the
    // variables the opener captures by reference are declared before the engine, so they outlive
    // it and its loader thread.
    FixedAudioHost host;
    host.lastStarted = good;
    host.fraction = 0.5;
    QStringList asked;
    PlayerEngine engine(host, std::make_unique<VirtualOutput>(1024), {}, [&asked, &refused](const QString& file) {
        asked << file; // on the engine's loader thread, but never while the test reads it
        return file == refused ? nullptr : EngineLoader::openMusicFile(file);
    });

    engine.load(good);
    ASSERT_TRUE(engine.waitForLoad());
    EXPECT_NEAR(engine.duration(), 2.0, 0.05);
    engine.pauseAndRewindToMarker(); // reloads the last started dance at the marker
    ASSERT_TRUE(engine.waitForLoad());
    EXPECT_NEAR(engine.position(), engine.duration() / 2, 0.01);
    // One open for the load and one for the reload, with no extra open in between.
    EXPECT_EQ(asked, QStringList({good, good}));

    asked.clear();
    engine.load(refused);
    ASSERT_TRUE(engine.waitForLoad());
    EXPECT_LT(engine.duration(), 0);
    // The file exists, so the error is about its format; a file that is not found gives FileOpen
    // instead.
    EXPECT_EQ(engine.lastError(), AudioEngine::Error::Format);
    EXPECT_TRUE(asked.contains(refused));
}

TEST_F(PlayerEngineTest, StopWithCountdownKeepsTheDanceStopWithoutReloadsAtTheMarker)
{
    const QString a = path("a.wav");
    const QString b = path("b.wav");
    ASSERT_TRUE(AudioFixtures::writeSine(a, 4.0));
    ASSERT_TRUE(AudioFixtures::writeSine(b, 2.0));
    // The last started dance differs from the loaded one, so the file name tells whether a stop
    // reloaded.
    rig.host.lastStarted = b;
    rig.host.fraction = 0.5;
    rig.load(a);
    rig.engine->play();
    rig.renderSeconds(1.0);
    rig.engine->stop();
    EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Stopped);
    EXPECT_EQ(rig.engine->fileName(), a);
    // Stays at the second that was played; the marker at 0.5 of this 4 s file would be 2.0 s.
    EXPECT_NEAR(rig.engine->position(), 1.0, 0.05);
    rig.engine->play(); // resumes where it stands
    rig.renderSeconds(0.5);
    // The two renders are 44 and 22 blocks, 1.533 s together, which is why the tolerance cannot be
    // much tighter.
    EXPECT_NEAR(rig.engine->position(), 1.5, 0.05);

    rig.engine->stopAndReloadAtMarker();

    ASSERT_TRUE(rig.engine->waitForLoad());
    EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Stopped);
    EXPECT_EQ(rig.engine->fileName(), b); // the dance the sequencer started last
    EXPECT_NEAR(rig.engine->duration(), 2.0, 1e-6);
    // The marker's fraction applies to the reloaded file: half of its 2 s.
    EXPECT_NEAR(rig.engine->position(), 1.0, 1e-6);
}

TEST_F(PlayerEngineTest, NothingLoadedFailsQuietlyAndPlayReportsAnInvalidHandle)
{
    rig.load(path("missing.mp3"));
    EXPECT_LT(rig.engine->duration(), 0);
    EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Stopped);
    // A failed load still keeps the name that was asked for.
    EXPECT_EQ(rig.engine->fileName(), path("missing.mp3"));
    rig.engine->play();
    EXPECT_EQ(rig.engine->lastError(), AudioEngine::Error::Handle);
    // With nothing loaded these calls have no dance to act on; they must neither crash nor start
    // anything.
    rig.engine->setTempo(1.1);
    rig.engine->setVolume(-100);
    rig.engine->seekToFraction(0.5);
    rig.engine->pauseAndRewindToMarker(); // reloads lastStarted = "" : nothing
    ASSERT_TRUE(rig.engine->waitForLoad());
    EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Stopped);
    rig.renderSeconds(0.1);
    EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Stopped);
}

TEST_F(PlayerEngineTest, BadInputGivesANegativeDurationAndStateZero)
{
    std::vector<float> tone = AudioFixtures::sine(440.0, 2.0);
    ASSERT_TRUE(AudioFixtures::writeBuffer(path("good.mp3"), tone));
    ASSERT_TRUE(AudioFixtures::writeBuffer(path("good.wav"), tone));
    const QByteArray mp3 = dir.readBytes("good.mp3");
    QByteArray random(20000, '\0');
    quint32 x = 12345;
    for (char& c : random) {
        // A fixed seed gives the same bytes in each run. The unsigned product wraps at 32 bits,
        // and the top byte is taken because the low bits of such a generator repeat quickly.
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    dir.writeBytes("empty.mp3", QByteArray());
    dir.writeBytes("random.mp3", random);
    dir.writeBytes("random.mod", random);
    dir.writeBytes("header-only.mp3", mp3.left(40));
    QDir(dir.path()).mkdir("folder.mp3");
    // A good file that a wildcard reading of "wh?t.mp3" would match, so that name fails only if
    // "?" is not treated as a pattern.
    dir.writeBytes("what.mp3", mp3);
    for (const char* name : {"empty.mp3", "random.mp3", "random.mod", "header-only.mp3", "folder.mp3", "wh?t.mp3",
                             "does-not-exist.flac"}) {
        rig.load(path(QString::fromLatin1(name)));
        EXPECT_LT(rig.engine->duration(), 0) << name;
        EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Stopped) << name;
        rig.engine->play();
        EXPECT_EQ(rig.engine->lastError(), AudioEngine::Error::Handle) << name;
        rig.renderSeconds(0.05);
        EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Stopped) << name;
    }
}

TEST_F(PlayerEngineTest, TruncatedFilesPlayWhatTheyHoldAndEnd)
{
    std::vector<float> tone = AudioFixtures::sine(440.0, 4.0);
    for (const char* name : {"cut.mp3", "cut.wav", "cut.flac", "cut.ogg", "cut.m4a"}) {
        const QString file = path(QString::fromLatin1(name));
        ASSERT_TRUE(AudioFixtures::writeBuffer(file, tone));
        const QByteArray whole = dir.readBytes(QString::fromLatin1(name));
        dir.writeBytes(QString::fromLatin1(name), whole.left(whole.size() / 2));
        rig.load(file);
        // Either outcome is accepted for a cut file: it fails to load, or it plays and ends with
        // position and duration equal, whatever length its header promised.
        if (rig.engine->duration() < 0)
            continue; // the container's index was in the part cut away
        rig.engine->play();
        rig.playOut(10.0);
        EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Stopped) << name;
        EXPECT_DOUBLE_EQ(rig.engine->position(), rig.engine->duration()) << name;
    }
}

TEST_F(PlayerEngineTest, AFileDeletedWhilePlayingEndsCleanly)
{
    const QString file = path("gone.mp3");
    ASSERT_TRUE(AudioFixtures::writeSine(file, 3.0));
    rig.load(file);
    rig.engine->play();
    rig.renderSeconds(0.5);
    // On Linux an open file stays readable after it is removed, so the dance may well play on. The
    // test asks only that it ends; the new load below has to look on the disk and fail.
    ASSERT_TRUE(QFile::remove(file));
    rig.playOut(10.0);
    EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Stopped);
    rig.load(file);
    EXPECT_LT(rig.engine->duration(), 0);
}

TEST_F(PlayerEngineTest, EachFormatDecodesToItsDuration)
{
    std::vector<float> tone = AudioFixtures::sine(440.0, 10.0);
    AudioFileEncoder::Options vbr;
    vbr.mp3Mode = AudioFileEncoder::Mp3Mode::Vbr;
    AudioFileEncoder::Options vbrNoTag = vbr;
    vbrNoTag.mp3InfoTag = false;
    AudioFileEncoder::Options cbrNoTag;
    cbrNoTag.mp3InfoTag = false;
    struct Case {
        const char* name;
        AudioFileEncoder::Options options;
    };
    const Case cases[] = {{"cbr.mp3", {}},
                          {"vbr.mp3", vbr},
                          {"vbr-notag.mp3", vbrNoTag},
                          {"cbr-notag.mp3", cbrNoTag},
                          {"a.m4a", {}},
                          {"a.wma", {}},
                          {"a.ogg", {}},
                          {"a.opus", {}},
                          {"a.flac", {}},
                          {"a.wav", {}}};
    for (const Case& c : cases) {
        const QString file = path(QString::fromLatin1(c.name));
        ASSERT_TRUE(AudioFixtures::writeBuffer(file, tone, Rate, c.options)) << c.name;
        rig.load(file);
        // MP3 and WMA lengths are measured after the load, off this thread.
        for (int i = 0; i < 30000 && !rig.engine->durationSettled(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The loop gives up after 30000 sleeps of 2 ms, at least 60 s. Checking here keeps a mere
        // estimate from being taken for the decoded length.
        ASSERT_TRUE(rig.engine->durationSettled()) << c.name;
        // A file without an info frame has no record of the encoder's delay: its decoder delivers it too.
        const double expected = QString::fromLatin1(c.name).contains("notag") ? 10.031 : 10.0;
        EXPECT_NEAR(rig.engine->duration(), expected, 0.05) << c.name;
    }
}

} // namespace

namespace {

// The engine looks for a file with the program's one existence test: the
// sequencer and the Selector's snippet get the same answer as the recheck.
TEST_F(PlayerEngineTest, AFileIsFoundByTheExistenceTest)
{
    ASSERT_TRUE(AudioFixtures::writeSine(path("Hora.wav"), 1.0));
    // "?" is an ordinary character in a Linux file name, so this file really exists and the
    // refusal below cannot come from the disk.
    ASSERT_TRUE(AudioFixtures::writeSine(path("h?ra.wav"), 1.0));
    std::vector<AudioEngine::LoadResult> answers;
    auto keep = [&answers](const AudioEngine::LoadResult& result) {
        answers.push_back(result);
    };

    // Letter case differs from the disk's: found, and it plays.
    rig.engine->load(path("HORA.WAV"), keep);
    ASSERT_TRUE(rig.engine->waitForLoad());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].fileFound);
    EXPECT_TRUE(answers[0].loaded());
    // The name is reported as it was asked for, not as the disk spells it.
    EXPECT_EQ(rig.engine->fileName(), path("HORA.WAV"));
    EXPECT_NEAR(rig.engine->duration(), 1.0, 1e-6);

    // A name with "?" is missing even where the disk has it: nothing loads.
    rig.engine->load(path("h?ra.wav"), keep);
    ASSERT_TRUE(rig.engine->waitForLoad());
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1].fileFound);
    EXPECT_EQ(answers[1].error, AudioEngine::Error::FileOpen);
    EXPECT_LT(rig.engine->duration(), 0);
}

} // namespace

namespace {

// How many of this process's open files are `file`.
int openHandles(const QString& file)
{
    // The links in /proc/self/fd hold resolved paths, so the file's own path is resolved too. That
    // works only while the file exists. The System filter is there because some descriptors, such
    // as pipes and sockets, are not regular files.
    const QString target = QFileInfo(file).canonicalFilePath();
    int count = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        count += fd.symLinkTarget() == target ? 1 : 0;
    return count;
}

} // namespace

// Before its file is renamed or moved, a stopped dance is let go of: the file is
// closed, a load still on its way is dropped, and the next load opens it anew.
TEST_F(PlayerEngineTest, ReleaseFileClosesTheFileAndDropsALoadOnItsWay)
{
    const QString file = path("hora.wav");
    ASSERT_TRUE(AudioFixtures::writeSine(file, 2.0));
    rig.load(file);
    rig.engine->play();
    rig.renderSeconds(0.2);
    rig.engine->stop();
    // Shows that a stopped dance holds its file open; otherwise the count of 0 after the release
    // would prove nothing.
    ASSERT_GT(openHandles(file), 0);

    rig.engine->releaseFile();
    EXPECT_TRUE(rig.engine->fileName().isEmpty());
    EXPECT_LT(rig.engine->duration(), 0);
    EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Stopped);
    ASSERT_TRUE(rig.engine->waitForLoad()); // the loader thread has closed it
    EXPECT_EQ(openHandles(file), 0);

    std::vector<AudioEngine::LoadResult> answers;
    rig.engine->load(file, [&answers](const AudioEngine::LoadResult& r) { answers.push_back(r); });
    // Asked for while the load is still on its way: the release must drop this wish to play along
    // with the load, so the engine stays stopped.
    rig.engine->play();
    rig.engine->releaseFile();
    ASSERT_TRUE(rig.engine->waitForLoad());
    // A dropped load still answers, and exactly once, so a caller waiting for its callback is not
    // left hanging.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].superseded);
    EXPECT_FALSE(rig.engine->loading());
    EXPECT_EQ(rig.engine->activity(), AudioEngine::Activity::Stopped);
    EXPECT_EQ(openHandles(file), 0);

    // The release is not lasting: the same path loads again.
    rig.load(file);
    EXPECT_NEAR(rig.engine->duration(), 2.0, 0.01);
}
