/*
 * Drives PanelSnippet against a scripted audio engine to check what pressing and releasing on a
 * dance does to the engine and to the dance's record. press() loads the file and starts it, and
 * the measured length goes both to the callback and into the table row. release() brings back what
 * was loaded before, using the file and marker kept by the host that the engine shares. The engine
 * logs its calls, and clearCalls() between the two steps separates what the release did from what
 * the press did.
 */
#include "database/dancetable.h"
#include "platform/pathmapper.h"
#include "selector/panelsnippet.h"
#include "support/fixedaudiohost.h"
#include "support/qtprinters.h"
#include "support/scriptedaudioengine.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

class PanelSnippetTest : public ::testing::Test {
protected:
    PanelSnippetTest()
    {
        DanceRecord hora;
        hora.DisplayName = QStringLiteral("Hora");
        // Folder and file name together must map to horaPath, the key under which the engine knows
        // the length; otherwise the load would fail.
        hora.Folder = QStringLiteral("\\music");
        hora.Filename = QStringLiteral("hora.mp3");
        hora.Volume = -800;
        hora.Speed = 1.04;
        // The length starts out unknown, so any other value found in the row later was written by
        // the snippet.
        hora.Duration = -1;
        table.append(hora);
        host.lastStarted = QStringLiteral("/music/before.mp3");
        // Half of the 200 seconds set for the earlier dance puts the marker at 100, the position
        // expected after a release.
        host.fraction = 0.5;
        engine.setDuration(horaPath, 185.4);
        engine.setDuration(host.lastStarted, 200);
    }

    // Presses on Hora; the length the snippet reports once the dance has loaded, if any.
    std::optional<double> press()
    {
        // Stays empty when no length was reported by the time press returns, as with a refused
        // press, a failed load or one still under way.
        std::optional<double> measured;
        snippet.press(table[0], [&measured](double length) { measured = length; });
        return measured;
    }

    const QString horaPath = QStringLiteral("/music/hora.mp3");
    DanceTable table;
    PathMapper paths;
    FixedAudioHost host;
    // Members are constructed in the order declared: the engine needs the address of host, and the
    // snippet refers to engine, paths and table, so it comes last.
    ScriptedAudioEngine engine{&host};
    PanelSnippet snippet{engine, paths, table};
};

TEST_F(PanelSnippetTest, PlaysAtTheSavedVolumeAndSpeedAndKeepsTheLength)
{
    const std::optional<double> length = press();
    ASSERT_TRUE(length.has_value());
    EXPECT_DOUBLE_EQ(*length, 185.4);
    EXPECT_DOUBLE_EQ(table[0].Duration, 185.4);
    // Volume and tempo are set after the load and before play(), so the dance is heard with its
    // saved settings from the first moment.
    EXPECT_EQ(engine.calls(), (QStringList{QStringLiteral("load(/music/hora.mp3)"), QStringLiteral("setVolume(-800)"),
                                           QStringLiteral("setTempo(1.04)"), QStringLiteral("play()")}));
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);
    EXPECT_TRUE(snippet.playing());

    engine.clearCalls();
    snippet.release();
    // The dance loaded before comes back at the marker, unstarted.
    EXPECT_EQ(engine.calls(), QStringList{QStringLiteral("stopAndReloadAtMarker()")});
    EXPECT_EQ(engine.fileName(), host.lastStarted);
    EXPECT_DOUBLE_EQ(engine.position(), 100);
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Stopped);
    EXPECT_FALSE(snippet.playing());
    snippet.release(); // a second release does nothing
    EXPECT_EQ(engine.calls().size(), 1);
}

TEST_F(PanelSnippetTest, TheRecordKeepsTheExactLengthMeasuredWhileTheButtonWasHeld)
{
    // The press reports the estimate, 190.2. Once the exact length is settled, the release
    // replaces the stored estimate with 185.4.
    engine.setEstimatedDuration(horaPath, 190.2);
    EXPECT_DOUBLE_EQ(press().value_or(0), 190.2);
    engine.settleDuration();
    snippet.release();
    EXPECT_DOUBLE_EQ(table[0].Duration, 185.4);

    // Released before the measurement ended: the estimate stays.
    table[0].Duration = -1;
    press();
    snippet.release();
    EXPECT_DOUBLE_EQ(table[0].Duration, 190.2);
}

TEST_F(PanelSnippetTest, NothingHappensWhileADanceIsPlaying)
{
    engine.load(host.lastStarted);
    engine.play();
    engine.clearCalls();
    EXPECT_FALSE(press().has_value());
    snippet.release();
    EXPECT_TRUE(engine.calls().isEmpty());
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);
    EXPECT_DOUBLE_EQ(table[0].Duration, -1);
}

TEST_F(PanelSnippetTest, AFileThatDoesNotLoadKeepsTheStoredLength)
{
    table[0].Duration = 190;
    // Without a duration the engine cannot load the file. The stored 190 must then survive rather
    // than be overwritten by an unknown length.
    engine.removeDuration(horaPath);
    EXPECT_FALSE(press().has_value());
    EXPECT_DOUBLE_EQ(table[0].Duration, 190);
    // The attempt released what was loaded: the release still restores it.
    engine.clearCalls();
    snippet.release();
    EXPECT_EQ(engine.calls(), QStringList{QStringLiteral("stopAndReloadAtMarker()")});
    EXPECT_EQ(engine.fileName(), host.lastStarted);
}

TEST_F(PanelSnippetTest, ReleasedBeforeTheDanceArrivedNothingPlaysAndNoLoadIsDisturbed)
{
    engine.setLoadDelay(500);
    table[0].Duration = 190;
    EXPECT_FALSE(press().has_value()) << "no length before the dance has loaded";
    EXPECT_TRUE(snippet.playing());
    snippet.release();
    // Lets the delayed loads run out. If the release had not cancelled the snippet, Hora would
    // show up now as the loaded file, a play() call or a changed length.
    engine.advance(1.0);
    EXPECT_EQ(engine.fileName(), host.lastStarted) << "the dance held before is back";
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Stopped);
    EXPECT_FALSE(engine.calls().contains(QStringLiteral("play()")));
    EXPECT_DOUBLE_EQ(table[0].Duration, 190);

    // A load on its way (the sequencer starting a dance) is left alone.
    engine.load(host.lastStarted);
    // The load delay still applies, so the load just requested is pending when the press comes.
    // The press must recognise that although nothing is playing yet.
    engine.clearCalls();
    EXPECT_FALSE(snippet.press(table[0]));
    snippet.release();
    EXPECT_TRUE(engine.calls().isEmpty());
}

TEST_F(PanelSnippetTest, ADanceStartedDuringTheSnippetIsNotStopped)
{
    press();
    // The pause between dances ended while the button was held.
    engine.load(host.lastStarted);
    engine.play();
    engine.clearCalls();
    // The release has to notice that the engine no longer holds the snippet; stopping here would
    // cut off the dance that has just started.
    snippet.release();
    EXPECT_TRUE(engine.calls().isEmpty());
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);
}

} // namespace
