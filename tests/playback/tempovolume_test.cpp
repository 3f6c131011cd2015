/*
 * Exercises the tempo and volume controls against a scripted engine and a small dance table, and
 * the pause box on its own. Slider changes go to the engine at once. The record to change is found
 * through the text of the now-playing line, and volume is written there immediately, while tempo
 * waits for saveTempo. The pause box corrects its text by the same limits whether it is typed or
 * set by the program, but only typing reaches the stored setting.
 */
#include "database/dancetable.h"
#include "playback/pausebox.h"
#include "playback/tempovolume.h"
#include "support/qtprinters.h"
#include "support/scriptedaudioengine.h"

#include <gtest/gtest.h>

namespace {

// The volume is narrowed to the record's 16-bit field, so it has to fit that range; the slider's
// -4000 to 0 does.
DanceRecord dance(const QString& name, double speed = 1.0, int volume = -1200)
{
    DanceRecord r;
    r.DisplayName = name;
    r.Filename = name + QStringLiteral(".mp3");
    r.Folder = QStringLiteral("\\m");
    r.Speed = speed;
    r.Volume = static_cast<std::int16_t>(volume);
    return r;
}

// Hora is row 0 and Misirlou row 1, which the tests rely on when they index the table. Hora is
// loaded in the engine but not playing.
class TempoVolumeTest : public ::testing::Test {
protected:
    TempoVolumeTest()
    {
        table.append(dance(QStringLiteral("Hora")));
        table.append(dance(QStringLiteral("Misirlou")));
        engine.setDuration(QStringLiteral("/m/Hora.mp3"), 180);
        engine.load(QStringLiteral("/m/Hora.mp3"));
        engine.clearCalls();
    }

    DanceTable table;
    ScriptedAudioEngine engine;
    QString nowPlaying = QStringLiteral("Hora");
    // The line is asked for at each use, so a test switches dances just by assigning nowPlaying.
    // Declared last because it is built from the table and the engine; the rows are appended
    // afterwards and are still found.
    TempoVolume tv{table, engine, [this] {
                       return nowPlaying;
                   }};
};

} // namespace

TEST_F(TempoVolumeTest, StartsAtNormalTempoAndTheStartUpVolume)
{
    EXPECT_EQ(tv.tempo(), 0);
    EXPECT_EQ(tv.tempoLabel(), QStringLiteral("0"));
    EXPECT_EQ(tv.volume(), -780);
}

TEST_F(TempoVolumeTest, TempoSliderSetsEngineAndLabelAndSaveKeepsTheLabelsSpeed)
{
    struct Case {
        int slider;
        const char* label;
        double factor;
    };
    // The range is not symmetric: 250 is held to 100, which is 20 percent, but -300 to -99, which
    // is -19.8 percent and factor 0.802.
    const Case cases[] = {
        {100, "20", 1.2},    {-99, "-19.8", 0.802}, {7, "1.4", 1.014}, {1, "0.2", 1.002},
        {-1, "-0.2", 0.998}, {0, "0", 1.0},         {250, "20", 1.2},  {-300, "-19.8", 0.802},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        tv.setTempo(c.slider);
        EXPECT_EQ(tv.tempoLabel(), QString::fromLatin1(c.label));
        EXPECT_DOUBLE_EQ(engine.tempoFactor(), c.factor);
        tv.saveTempo();
        EXPECT_DOUBLE_EQ(table[0].Speed, c.factor);
        EXPECT_DOUBLE_EQ(table[1].Speed, 1.0) << "only the dance on the now-playing line";
    }
}

TEST_F(TempoVolumeTest, TempoKeysStepByFiveWithinTheRange)
{
    struct Case {
        int from;
        int slowed; // F6
        int sped;   // F7
    };
    // A step that would pass an end stops on it: 96 + 5 gives 100, and -96 - 5 gives -99.
    const Case cases[] = {
        {0, -5, 5}, {96, 91, 100}, {95, 90, 100}, {100, 95, 100}, {-96, -99, -91}, {-95, -99, -90}, {-99, -99, -94},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        tv.setTempo(c.from);
        tv.slowDown();
        EXPECT_EQ(tv.tempo(), c.slowed);
        // Goes back to the starting value, so the second key is measured from there and not from
        // the slowed tempo.
        tv.setTempo(c.from);
        tv.speedUp();
        EXPECT_EQ(tv.tempo(), c.sped);
        EXPECT_DOUBLE_EQ(engine.tempoFactor(), 1 + c.sped / 500.0);
    }
}

TEST_F(TempoVolumeTest, VolumeKeysStepBy500AndEndAtTheLimits)
{
    struct Case {
        int from;
        int lowered; // Shift+F6
        int raised;  // Shift+F7
    };
    // The limits are -4000 and 0. From -501 a raise lands on -1 without being held, while from
    // -400 it would reach 100 and is held at 0.
    const Case cases[] = {
        {-600, -1100, -100},   {-400, -900, 0},       {-501, -1001, -1},     {-500, -1000, 0},
        {-3500, -4000, -3000}, {-3499, -3999, -2999}, {-4000, -4000, -3500}, {0, -500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        tv.setVolume(c.from);
        tv.lowerVolume();
        EXPECT_EQ(tv.volume(), c.lowered);
        EXPECT_EQ(engine.volumeValue(), c.lowered);
        tv.setVolume(c.from);
        tv.raiseVolume();
        EXPECT_EQ(tv.volume(), c.raised);
        EXPECT_EQ(table[0].Volume, c.raised) << "the volume goes into the record at once";
    }
}

TEST_F(TempoVolumeTest, VolumeFollowsTheNowPlayingLineAndLeavesOtherLinesAlone)
{
    // The engine still has Hora loaded, so this shows that the line's text, not the loaded file,
    // picks the record.
    nowPlaying = QStringLiteral("Misirlou"); // queued up next
    tv.setVolume(-2000);
    EXPECT_EQ(table[1].Volume, -2000);
    EXPECT_EQ(table[0].Volume, -1200);

    // None of these is exactly a name in the table. "Hora " with its trailing blank must not match
    // either, or a message line could change a dance.
    for (const char* line : {"STOP", "cd track 3", "Coffee break     .", "", "Hora "}) {
        SCOPED_TRACE(line);
        nowPlaying = QString::fromLatin1(line);
        tv.setVolume(-3000);
        tv.setTempo(50);
        tv.saveTempo();
        EXPECT_EQ(table[0].Volume, -1200);
        EXPECT_EQ(table[1].Volume, -2000);
        EXPECT_DOUBLE_EQ(table[0].Speed, 1.0);
        EXPECT_DOUBLE_EQ(table[1].Speed, 1.0);
        EXPECT_EQ(engine.volumeValue(), -3000) << "the engine follows the slider whatever plays";
    }
}

TEST_F(TempoVolumeTest, StartingADanceShowsItsSpeedSoSaveKeepsItExactly)
{
    tv.showSpeed(1.0731);
    EXPECT_EQ(tv.tempo(), 37) << "nearest slider step";
    EXPECT_EQ(tv.tempoLabel(), QStringLiteral("7.31"));
    // 1.0731 is 36.55 steps above normal, so the engine gets step 37, which is 1.074. The save
    // below still writes 1.0731, because it goes by the label.
    EXPECT_DOUBLE_EQ(engine.tempoFactor(), 1.074);
    tv.saveTempo();
    EXPECT_DOUBLE_EQ(table[0].Speed, 1.0731);
    tv.showSpeed(1.074);
    EXPECT_EQ(tv.tempoLabel(), QStringLiteral("7.4")) << "no binary noise in the label";

    tv.showSpeed(1.0); // a CD track
    EXPECT_EQ(tv.tempo(), 0);
    EXPECT_EQ(tv.tempoLabel(), QStringLiteral("0"));

    // A new dance loads at normal tempo: the slider's value reaches it even
    // when the slider does not move.
    tv.setTempo(10);
    engine.load(QStringLiteral("/m/Hora.mp3"));
    ASSERT_DOUBLE_EQ(engine.tempoFactor(), 1.0);
    // Speed 1.02 is step 10, where the slider already stands. Passing the tempo on only when the
    // slider moves would leave the new dance at 1.0.
    tv.showSpeed(1.02);
    EXPECT_DOUBLE_EQ(engine.tempoFactor(), 1.02);
}

TEST_F(TempoVolumeTest, FocusGoesBackOnlyOncePlayingPastTheFirstSecondExceptForResetAndSave)
{
    int focus = 0;
    QObject::connect(&tv, &TempoVolume::focusSearchBoxRequested, [&focus] { ++focus; });
    tv.setTempo(5);
    tv.setVolume(-1000);
    // The dance is loaded but not playing, so the sliders ask for no focus; reset and save below
    // ask for it regardless.
    EXPECT_EQ(focus, 0);
    tv.resetTempo();
    EXPECT_EQ(focus, 1);
    EXPECT_EQ(tv.tempo(), 0);
    EXPECT_DOUBLE_EQ(engine.tempoFactor(), 1.0);
    tv.saveTempo();
    EXPECT_EQ(focus, 2);

    engine.play();
    engine.advance(2);
    tv.setTempo(6);
    tv.setVolume(-900);
    // Two seconds into the dance each slider change asks once, which adds 2 to the 2 requests from
    // reset and save.
    EXPECT_EQ(focus, 4);
}

TEST(PauseBox, CorrectionsWhileTypingAndOnLeaving)
{
    struct Case {
        const char* typed;
        const char* shown;
        double length;
    };
    // Lengths are in seconds: 75 is cut to the maximum of 50, and an empty text or "0" becomes
    // .001. "3.", "5a", "-5" and the too small "0.0005" fall back to 1. A valid text such as ".1"
    // stays as typed.
    const Case cases[] = {
        {"0", ".001", 0.001}, {"", ".001", 0.001}, {"75", "50", 50},  {"50", "50", 50},
        {"3.", "1", 1},       {"5a", "1", 1},      {"-5", "1", 1},    {"abc", ".001", 0.001},
        {"2.5", "2.5", 2.5},  {"12", "12", 12},    {".1", ".1", 0.1}, {"0.0005", "1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QStringList stored;
        PauseBox box([&stored](const QString& text) { stored << text; });
        box.edit(QString::fromLatin1(c.typed));
        box.leave();
        EXPECT_EQ(box.text(), QString::fromLatin1(c.shown));
        EXPECT_DOUBLE_EQ(box.pauseLength(), c.length);
        // Typing may store more than once on the way; only the last stored text has to match what
        // the box shows.
        ASSERT_FALSE(stored.isEmpty());
        EXPECT_EQ(stored.last(), QString::fromLatin1(c.shown)) << "the open database's pause setting";
    }
}

TEST(PauseBox, TextsSetByTheProgramFollowTheRulesWithoutRewritingTheSetting)
{
    QStringList stored;
    PauseBox box([&stored](const QString& text) { stored << text; });
    box.edit(QStringLiteral("8"));
    EXPECT_EQ(box.intervalMs(), 8000);
    // Forgets what the typed 8 stored, so the final check covers only the set calls. Those apply
    // the same corrections, 75 to 50 and "3." to 1, but must not call back, or a passing message
    // would replace the user's pause setting.
    stored.clear();

    box.set(QStringLiteral(".1")); // a SHOW message on the now-playing line
    EXPECT_EQ(box.text(), QStringLiteral(".1"));
    EXPECT_EQ(box.intervalMs(), 100);
    box.set(QStringLiteral("8"));
    EXPECT_EQ(box.intervalMs(), 8000);
    box.set(QStringLiteral("75")); // a database opened with an odd setting
    EXPECT_EQ(box.text(), QStringLiteral("50"));
    box.set(QStringLiteral("3."));
    EXPECT_EQ(box.text(), QStringLiteral("1"));
    EXPECT_TRUE(stored.isEmpty());
}
