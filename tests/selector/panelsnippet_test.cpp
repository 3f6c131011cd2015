#include "database/dancetable.h"
#include "platform/pathmapper.h"
#include "selector/panelsnippet.h"
#include "support/fixedaudiohost.h"
#include "support/qtprinters.h"
#include "support/scriptedaudioengine.h"

#include <gtest/gtest.h>

namespace {

class PanelSnippetTest : public ::testing::Test {
protected:
    PanelSnippetTest()
    {
        DanceRecord hora;
        hora.DisplayName = QStringLiteral("Hora");
        hora.Folder = QStringLiteral("\\music");
        hora.Filename = QStringLiteral("hora.mp3");
        hora.Volume = -800;
        hora.Speed = 1.04;
        hora.Duration = -1;
        table.append(hora);
        host.lastStarted = QStringLiteral("/music/before.mp3");
        host.fraction = 0.5;
        engine.setDuration(horaPath, 185.4);
        engine.setDuration(host.lastStarted, 200);
    }

    const QString horaPath = QStringLiteral("/music/hora.mp3");
    DanceTable table;
    PathMapper paths;
    FixedAudioHost host;
    ScriptedAudioEngine engine{&host};
    PanelSnippet snippet{engine, paths, table};
};

TEST_F(PanelSnippetTest, PlaysAtTheSavedVolumeAndSpeedAndKeepsTheLength)
{
    const std::optional<double> length = snippet.press(table[0]);
    ASSERT_TRUE(length.has_value());
    EXPECT_DOUBLE_EQ(*length, 185.4);
    EXPECT_DOUBLE_EQ(table[0].Duration, 185.4);
    EXPECT_EQ(engine.calls(),
              (QStringList{QStringLiteral("dance_name(/music/hora.mp3)"), QStringLiteral("dance_volume(-800)"),
                           QStringLiteral("dance_tempo(1.04)"), QStringLiteral("play()")}));
    EXPECT_EQ(engine.is_playing(), AudioEngine::Playing);
    EXPECT_TRUE(snippet.playing());

    engine.clearCalls();
    snippet.release();
    // The dance loaded before comes back at the marker, unstarted.
    EXPECT_EQ(engine.calls(), QStringList{QStringLiteral("stopdance(0)")});
    EXPECT_EQ(engine.get_file_name(), host.lastStarted);
    EXPECT_DOUBLE_EQ(engine.dance_position(), 100);
    EXPECT_EQ(engine.is_playing(), AudioEngine::Stopped);
    EXPECT_FALSE(snippet.playing());
    snippet.release(); // a second release does nothing
    EXPECT_EQ(engine.calls().size(), 1);
}

TEST_F(PanelSnippetTest, TheRecordKeepsTheExactLengthMeasuredWhileTheButtonWasHeld)
{
    engine.setEstimatedDuration(horaPath, 190.2);
    EXPECT_DOUBLE_EQ(snippet.press(table[0]).value_or(0), 190.2);
    engine.settleDuration();
    snippet.release();
    EXPECT_DOUBLE_EQ(table[0].Duration, 185.4);

    // Released before the measurement ended: the estimate stays.
    table[0].Duration = -1;
    snippet.press(table[0]);
    snippet.release();
    EXPECT_DOUBLE_EQ(table[0].Duration, 190.2);
}

TEST_F(PanelSnippetTest, NothingHappensWhileADanceIsPlaying)
{
    engine.dance_name(host.lastStarted);
    engine.play();
    engine.clearCalls();
    EXPECT_FALSE(snippet.press(table[0]).has_value());
    snippet.release();
    EXPECT_TRUE(engine.calls().isEmpty());
    EXPECT_EQ(engine.is_playing(), AudioEngine::Playing);
    EXPECT_DOUBLE_EQ(table[0].Duration, -1);
}

TEST_F(PanelSnippetTest, AFileThatDoesNotLoadKeepsTheStoredLength)
{
    table[0].Duration = 190;
    engine.removeDuration(horaPath);
    EXPECT_FALSE(snippet.press(table[0]).has_value());
    EXPECT_DOUBLE_EQ(table[0].Duration, 190);
    // The attempt released what was loaded: the release still restores it.
    engine.clearCalls();
    snippet.release();
    EXPECT_EQ(engine.calls(), QStringList{QStringLiteral("stopdance(0)")});
    EXPECT_EQ(engine.get_file_name(), host.lastStarted);
}

TEST_F(PanelSnippetTest, ADanceStartedDuringTheSnippetIsNotStopped)
{
    snippet.press(table[0]);
    // The pause between dances ended while the button was held.
    engine.dance_name(host.lastStarted);
    engine.play();
    engine.clearCalls();
    snippet.release();
    EXPECT_TRUE(engine.calls().isEmpty());
    EXPECT_EQ(engine.is_playing(), AudioEngine::Playing);
}

} // namespace
