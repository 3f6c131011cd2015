#include "support/fixedaudiohost.h"
#include "support/scriptedaudioengine.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptedAudioEngine, PlaysScriptedDancesInVirtualTimeAtTheTempoRatio)
{
    FixedAudioHost host;
    ScriptedAudioEngine engine(&host);
    engine.setDuration("/m/a.mp3", 130.0);
    engine.dance_name("/m/a.mp3");
    EXPECT_EQ(engine.dance_duration(), 130.0);
    EXPECT_EQ(engine.is_playing(), AudioEngine::Stopped);
    engine.dance_tempo(1.2); // +30 %: 130 s of music in 100 s
    engine.play();
    engine.advance(50.0);
    EXPECT_EQ(engine.is_playing(), AudioEngine::Playing);
    EXPECT_DOUBLE_EQ(engine.dance_position(), 65.0);
    engine.advance(60.0);
    EXPECT_EQ(engine.is_playing(), AudioEngine::Stopped);
    EXPECT_DOUBLE_EQ(engine.dance_position(), 130.0);
    EXPECT_EQ(engine.calls(), QStringList({"dance_name(/m/a.mp3)", "dance_tempo(1.2)", "play()"}));
}

TEST(ScriptedAudioEngine, UnscriptedPathsAndALostDeviceLoadNothing)
{
    ScriptedAudioEngine engine;
    engine.dance_name("/m/unknown.mp3");
    EXPECT_LT(engine.dance_duration(), 0);
    engine.play();
    EXPECT_EQ(engine.errorCode(), AudioEngine::ErrorHandle);
    engine.setDuration("/m/a.mp3", 10.0);
    engine.setDeviceLost(true);
    engine.dance_name("/m/a.mp3");
    EXPECT_LT(engine.dance_duration(), 0);
    EXPECT_EQ(engine.reinitOutput(), AudioEngine::ErrorDevice);
    engine.setDeviceLost(false);
    EXPECT_EQ(engine.reinitOutput(), AudioEngine::ErrorNone);
    engine.dance_name("/m/a.mp3");
    EXPECT_EQ(engine.dance_duration(), 10.0);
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
    engine.dance_name("/m/a.mp3");
    engine.play();
    engine.advance(10.0);
    engine.pause(-1);
    EXPECT_EQ(engine.get_file_name(), "/m/b.mp3");
    EXPECT_EQ(engine.is_playing(), AudioEngine::Stopped);
    EXPECT_DOUBLE_EQ(engine.dance_position(), 100.0);
    EXPECT_DOUBLE_EQ(engine.tempoFactor(), 1.1);
    EXPECT_EQ(engine.volumeValue(), -800);
    engine.pause(0);
    EXPECT_EQ(engine.is_playing(), AudioEngine::Playing);
    engine.stopdance(1);
    EXPECT_EQ(engine.is_playing(), AudioEngine::Stopped);
    EXPECT_DOUBLE_EQ(engine.dance_position(), 100.0);
}

} // namespace
