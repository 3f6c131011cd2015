/*
 * Drives the scripted engine through loading, playing, pausing and device loss without real audio.
 * A path must be given a duration before it can be loaded, and time passes only through advance().
 * Tempo, volume, marker and last started dance for a pause come from the host.
 */
#include "support/fixedaudiohost.h"
#include "support/scriptedaudioengine.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptedAudioEngine, PlaysScriptedDancesInVirtualTimeAtTheTempoRatio)
{
    FixedAudioHost host;
    ScriptedAudioEngine engine(&host);
    engine.setDuration("/m/a.mp3", 130.0);
    engine.load("/m/a.mp3");
    EXPECT_EQ(engine.duration(), 130.0);
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Stopped);
    engine.setTempo(1.2); // +30 %: 130 s of music in 100 s
    engine.play();
    engine.advance(50.0);
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);
    // 50 s at ratio 1.3 gives 65 s of music.
    EXPECT_DOUBLE_EQ(engine.position(), 65.0);
    // Another 60 s would reach 65 + 78 = 143 s, so the position is held at the 130 s duration and
    // playback stops.
    engine.advance(60.0);
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Stopped);
    EXPECT_DOUBLE_EQ(engine.position(), 130.0);
    EXPECT_EQ(engine.calls(), QStringList({"load(/m/a.mp3)", "setTempo(1.2)", "play()"}));
}

TEST(ScriptedAudioEngine, UnscriptedPathsAndALostDeviceLoadNothing)
{
    ScriptedAudioEngine engine;
    engine.load("/m/unknown.mp3");
    // A negative duration means that nothing is loaded, and play() then reports a Handle error.
    EXPECT_LT(engine.duration(), 0);
    engine.play();
    EXPECT_EQ(engine.lastError(), AudioEngine::Error::Handle);
    engine.setDuration("/m/a.mp3", 10.0);
    engine.setDeviceLost(true);
    // The path is scripted by now, so only the lost device can make this load fail.
    engine.load("/m/a.mp3");
    EXPECT_LT(engine.duration(), 0);
    EXPECT_EQ(engine.reopenOutput(), AudioEngine::Error::Device);
    engine.setDeviceLost(false);
    EXPECT_EQ(engine.reopenOutput(), AudioEngine::Error::None);
    engine.load("/m/a.mp3");
    EXPECT_EQ(engine.duration(), 10.0);
}

TEST(ScriptedAudioEngine, PauseReloadsTheLastStartedDanceAtTheMarker)
{
    FixedAudioHost host;
    host.lastStarted = "/m/b.mp3";
    host.fraction = 0.5;
    host.speed = 1.1;
    host.volume = -800;
    ScriptedAudioEngine engine(&host);
    engine.setDuration("/m/a.mp3", 100.0);
    engine.setDuration("/m/b.mp3", 200.0);
    engine.load("/m/a.mp3");
    engine.play();
    engine.advance(10.0);
    // The host names b.mp3 as last started, so it replaces the loaded a.mp3. Its marker is 0.5 of
    // 200 s, hence position 100.
    engine.pauseAndRewindToMarker();
    EXPECT_EQ(engine.fileName(), "/m/b.mp3");
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Stopped);
    EXPECT_DOUBLE_EQ(engine.position(), 100.0);
    EXPECT_DOUBLE_EQ(engine.tempoFactor(), 1.1);
    EXPECT_EQ(engine.volumeValue(), -800);
    engine.play();
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);
    engine.stop();
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Stopped);
    EXPECT_DOUBLE_EQ(engine.position(), 100.0);
}

} // namespace
