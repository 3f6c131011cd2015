/*
 * Drives a real Sequencer through dance evenings in virtual time and checks what it leaves in the
 * player state, the Program, the session's lists, the running log and the notices. A test fills
 * the queue, calls play or next, and then moves the engine, clock and timers on together with run,
 * runUntil or playToEnd. The fixture's pause is 5 s, so waits shorter than that look into the
 * countdown and longer ones look past it. Changes to records or files have to come before the step
 * that starts the dance, because the start is where they are read.
 */
#include "platform/textfile.h"
#include "playback/sequencer.h"
#include "sequencerfixture.h"
#include "support/qtprinters.h"

#include <QFile>

namespace {

const QString Hora = QStringLiteral("Hora");
const QString Mayim = QStringLiteral("Mayim");
const QString Zemer = QStringLiteral("Zemer");

} // namespace

// The three lengths differ, so a total or a stored duration shows which dance it came from. The
// names are added in table order, as addDance requires, and every record starts with speed 1.0,
// volume -1000 and dates that mean never.
class EveningTest : public SequencerFixture {
protected:
    void SetUp() override
    {
        addDance(Hora, 30);
        addDance(Mayim, 20);
        addDance(Zemer, 25);
    }
};

TEST_F(EveningTest, ThreeDancesPlayOneAfterAnotherWithAPauseAndTheBookkeepingOfEachStart)
{
    queue.entries = {Hora, Mayim, Zemer};
    // The first seq() call builds the sequencer and runs its startUp; later calls return the same
    // object. Options or another Program must therefore be set before this point.
    seq().play();

    EXPECT_EQ(st().nowPlaying, Hora);
    EXPECT_EQ(st().nowPlayingCaption, QStringLiteral("Now Playing:"));
    EXPECT_EQ(st().fromLine, QStringLiteral("Romania"));
    EXPECT_TRUE(st().started);
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);
    EXPECT_EQ(engine.volumeValue(), -1000) << "the record's volume";
    EXPECT_EQ(queue.entries, (QStringList{Mayim, Zemer}));
    EXPECT_EQ(session.eveningPlayed(), QStringList{Hora});
    EXPECT_EQ(session.playedEarlier().entries(), QStringList{Hora});
    EXPECT_TRUE(record(Hora).CrossedOut);
    EXPECT_EQ(record(Hora).LastPlayed.date(), QDate(2026, 12, 16));
    // The start has already written today's date into the record, so the old date must be picked
    // up for the line before it is overwritten.
    EXPECT_EQ(st().lastPlayedText, QStringLiteral("1/1/1900")) << "the date before this start";
    EXPECT_EQ(st().lastTaughtText, QString()) << "never taught";
    const RunningLog::Contents log = runningLog.read();
    EXPECT_EQ(log.programmer, QStringLiteral("Ann"));
    EXPECT_EQ(log.databaseWord, QStringLiteral("international"));
    EXPECT_EQ(log.startTime, QStringLiteral("19:30:00"));
    EXPECT_EQ(log.entries, QStringList{Hora});
    EXPECT_GE(queue.saves, 1);

    run(10000);
    EXPECT_EQ(st().elapsedLabel, QStringLiteral("0:10"));
    EXPECT_EQ(st().totalLabel, QStringLiteral("0:30"));
    // With 10 of 30 seconds played the expected marker is 3900 * 11 / 31, which is 1383 in whole
    // numbers; the tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(st().progressMarker, (3900 * 10 + 3900) / 31, 1);

    playToEnd();
    // playToEnd returns as soon as the engine stops playing, before the sequencer's timers have
    // had time to react. This second lets them notice the end and queue up Mayim.
    run(1000);
    EXPECT_EQ(st().nowPlaying, Mayim) << "queued up";
    EXPECT_EQ(st().nowPlayingCaption, QStringLiteral("Queuing up:"));
    EXPECT_EQ(queue.entries.first(), Mayim) << "still in the Program while it waits";
    EXPECT_EQ(st().totalLabel, QStringLiteral("5"));
    EXPECT_EQ(session.eveningPlayed(), QStringList{Hora});

    // Together with the second above, 5.5 s have passed since the end, just over one pause of 5 s.
    run(4500);
    EXPECT_EQ(st().nowPlayingCaption, QStringLiteral("Now Playing:")) << "after one pause";
    EXPECT_EQ(engine.fileName(), pathOf(record(Mayim)));
    EXPECT_EQ(queue.entries, QStringList{Zemer});
    EXPECT_EQ(session.eveningPlayed(), (QStringList{Hora, Mayim}));
    EXPECT_EQ(tempLines(), (QStringList{Hora, Mayim}));

    playToEnd();
    // Seven seconds cover the end detection and the whole pause, yet stay well inside Zemer's 25
    // s.
    run(7000);
    EXPECT_EQ(st().nowPlaying, Zemer);
    EXPECT_TRUE(queue.entries.isEmpty());

    // The last dance ends: nothing is queued up and the line keeps it.
    playToEnd();
    run(20000);
    EXPECT_EQ(st().nowPlaying, Zemer);
    EXPECT_EQ(st().nowPlayingCaption, QStringLiteral("Now Playing:"));
    EXPECT_EQ(session.eveningPlayed(), (QStringList{Hora, Mayim, Zemer}));
    EXPECT_EQ(session.playedEarlier().entries(), (QStringList{Hora, Mayim, Zemer}));
    EXPECT_EQ(tempLines(), (QStringList{Hora, Mayim, Zemer}));
}

TEST_F(EveningTest, DanceAddedDuringTheLastCountdownWaitsOnlyForTheRestOfIt)
{
    queue.entries = {Hora};
    seq().play();
    playToEnd();
    run(3000); // two seconds of the five counted down after the end
    EXPECT_EQ(st().nowPlaying, Hora);
    queue.entries = {Mayim};
    run(1000);
    EXPECT_EQ(st().nowPlaying, Mayim);
    EXPECT_EQ(st().nowPlayingCaption, QStringLiteral("Queuing up:"));
    // This brings the time since Hora's end to 6.5 s. Mayim was added at 3 s, so a full pause
    // counted from there would last until 8 s at least; playing already shows that only the
    // remainder was waited for.
    run(2500);
    EXPECT_EQ(st().nowPlayingCaption, QStringLiteral("Now Playing:")) << "well before a full pause";
    EXPECT_EQ(engine.fileName(), pathOf(record(Mayim)));
}

TEST_F(EveningTest, PlayDuringTheCountdownStartsTheQueuedDanceAtOnceAndTakesItOffTheProgram)
{
    queue.entries = {Hora, Mayim, Zemer};
    seq().play();
    playToEnd();
    run(1500);
    ASSERT_EQ(st().nowPlayingCaption, QStringLiteral("Queuing up:"));
    seq().play();
    EXPECT_EQ(st().nowPlaying, Mayim);
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);
    EXPECT_EQ(queue.entries, QStringList{Zemer});
    EXPECT_EQ(session.eveningPlayed(), (QStringList{Hora, Mayim}));
    EXPECT_TRUE(record(Mayim).CrossedOut);
    // About 3.5 s of the pause were left when play was pressed. Six seconds go past that point but
    // not past Mayim's 20 s, so a pause timer still running would show up as a second Mayim line
    // in the log.
    run(6000);
    EXPECT_EQ(st().nowPlaying, Mayim) << "no second start from the pause timer";
    EXPECT_EQ(tempLines(), (QStringList{Hora, Mayim}));
}

TEST_F(EveningTest, RecordSpeedIsCorrectedWhenTheDanceStarts)
{
    struct Case {
        double speed;
        double stored;
        int slider;
        bool notice;
    };
    // A slider step is 1/500 of normal speed: 0.81 gives (0.81 - 1) * 500 = -95. Speeds of 0.8 and
    // below go back to 1.0 with a notice, except 0.0, which becomes 1.0 silently, and 1.35 is cut
    // to 1.2, the slider's end at 100.
    const Case cases[] = {{0.75, 1.0, 0, true},    {0.8, 1.0, 0, true},   {0.0, 1.0, 0, false},
                          {1.35, 1.2, 100, false}, {1.1, 1.1, 50, false}, {0.81, 0.81, -95, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        seq().dropOnNowPlaying(Mayim); // another file first: a restart keeps the slider
        // Clears what an earlier case left on show, so a notice seen below comes from Hora's
        // start.
        notices.noticeOff();
        record(Hora).Speed = c.speed;
        seq().dropOnNowPlaying(Hora);
        EXPECT_EQ(st().nowPlaying, Hora);
        EXPECT_DOUBLE_EQ(record(Hora).Speed, c.stored);
        EXPECT_EQ(tempoVolume.tempo(), c.slider);
        EXPECT_NEAR(engine.tempoFactor(), 1 + c.slider / 500.0, 1e-9);
        EXPECT_EQ(notices.visible() && notices.text().startsWith(QLatin1String("Possible db error: speed too slow.")),
                  c.notice);
    }
}

TEST_F(EveningTest, StartedSpeedShowsOnTheLabelAndSaveThisTempoKeepsItUntilTheSliderMoves)
{
    struct Case {
        double speed;
        const char* label; // 100 x (Speed - 1)
        double factor;     // the engine plays at the slider's nearest step
    };
    // The second row separates label and engine: 1.0731 lies at 36.55 steps, so the engine plays
    // step 37, which is 1.074, while the label keeps 7.31.
    const Case cases[] = {{1.0, "0", 1.0}, {1.0731, "7.31", 1.074}, {0.85, "-15", 0.85}, {1.2, "20", 1.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        queue.entries = {Mayim, Hora};
        record(Hora).Speed = c.speed;
        seq().next(); // Mayim first: a restart of the same file would keep the tempo
        seq().next();
        ASSERT_EQ(st().nowPlaying, Hora);
        EXPECT_EQ(tempoVolume.tempoLabel(), QString::fromLatin1(c.label));
        EXPECT_DOUBLE_EQ(engine.tempoFactor(), c.factor);
        // Overwrites the record after the start, so the check below passes only if saveTempo
        // really writes the started speed back.
        record(Hora).Speed = 0.9;
        tempoVolume.saveTempo();
        EXPECT_DOUBLE_EQ(record(Hora).Speed, c.speed);
    }

    // Once the slider moves, the label and the saved Speed are the slider's.
    tempoVolume.setTempo(42);
    // Step 42 is 42 / 5 = 8.4 percent, which saves as 1 + 42 / 500 = 1.084. The exact speed kept
    // from the start no longer counts.
    EXPECT_EQ(tempoVolume.tempoLabel(), QStringLiteral("8.4"));
    tempoVolume.saveTempo();
    EXPECT_DOUBLE_EQ(record(Hora).Speed, 1.084);
    EXPECT_DOUBLE_EQ(engine.tempoFactor(), 1.084);
}

TEST_F(EveningTest, MissingFileIsReportedMarkedAndTheNextDanceFollowsAfterOnePause)
{
    // Only the file goes; the record stays in the table. The name is still found, and the failure
    // appears when the dance is due to start after the pause.
    QFile::remove(dir.filePath(QStringLiteral("music/mayim.mp3")));
    queue.entries = {Hora, Mayim, Zemer};
    seq().play();
    playToEnd();
    ASSERT_TRUE(runUntil([this] { return !prompts.shown().empty(); }, 7000));
    ASSERT_EQ(prompts.shown().size(), 1u);
    const QString text = prompts.shown().front().text;
    EXPECT_TRUE(text.startsWith(pathOf(record(Mayim)) + QStringLiteral("\r\n\r\nis missing: Fix database.")));
    EXPECT_EQ(session.eveningPlayed().last(), Mayim + QStringLiteral("  ----Bad File"));
    EXPECT_EQ(session.playedEarlier().entries().last(), Mayim + QStringLiteral("  ----Bad File"));
    EXPECT_EQ(tempLines(), QStringList{Hora}) << "no line for a dance that did not start";
    EXPECT_EQ(queue.entries, QStringList{Zemer});

    run(1000);
    EXPECT_EQ(st().nowPlaying, Zemer) << "queued up by the next end detection";
    EXPECT_EQ(st().nowPlayingCaption, QStringLiteral("Queuing up:"));
    const qint64 queuedAt = timers.nowMs();
    ASSERT_TRUE(runUntil([this] { return engine.activity() == AudioEngine::Activity::Playing; }, 7000));
    // The bound is 4 s and not 5 because Zemer may have been queued up at any moment of the second
    // run just before queuedAt was read.
    EXPECT_GE(timers.nowMs() - queuedAt, 4000) << "after one pause";
    EXPECT_EQ(engine.fileName(), pathOf(record(Zemer)));
}

TEST_F(EveningTest, RecordTakesTheMeasuredLengthNotTheHeadersEstimate)
{
    record(Mayim).Duration = 0;
    // Estimate and measured length differ on purpose, 23 against 20, so the stored value tells
    // which of them was used. The record has to stay at 0 until settleDuration.
    engine.setEstimatedDuration(pathOf(record(Mayim)), 23);
    engine.setDuration(pathOf(record(Mayim)), 20);
    queue.entries = {Mayim};
    seq().play();
    run(3000);
    EXPECT_DOUBLE_EQ(record(Mayim).Duration, 0) << "nothing stored from the estimate";
    engine.settleDuration();
    run(1000);
    EXPECT_DOUBLE_EQ(record(Mayim).Duration, 20);
}

TEST_F(EveningTest, NamesThatCannotBePlayedAreNoticedAndPlayMovesOn)
{
    const QString lost = QStringLiteral("Lost Dance");
    const QString other = QStringLiteral("Other Lost");
    // Neither lost name has a record. Each costs one pause before play moves on, hence the waits
    // of 8 s, and neither gets a line in the running log.
    queue.entries = {Hora, lost, other, Mayim};
    seq().play();
    playToEnd();
    ASSERT_TRUE(runUntil([&] { return notices.visible(); }, 8000));
    EXPECT_EQ(notices.text(), lost + QStringLiteral(" is bad format or file moved or renamed.\r\r**Next dance will "
                                                    "start after Pause time (no countdown on progress bar)**"));
    EXPECT_EQ(session.eveningPlayed().last(), lost) << "listed as it was queued";
    ASSERT_TRUE(runUntil([&] { return notices.text().startsWith(other); }, 8000));
    // The newest name goes in front, giving "Other Lost, Lost Dance is bad format".
    EXPECT_TRUE(notices.text().startsWith(other + QStringLiteral(", ") + lost + QStringLiteral(" is bad format")))
        << "a second name joins the notice";
    ASSERT_TRUE(runUntil([&] { return engine.activity() == AudioEngine::Activity::Playing; }, 8000));
    EXPECT_EQ(engine.fileName(), pathOf(record(Mayim)));
    EXPECT_EQ(tempLines(), (QStringList{Hora, Mayim}));

    // After a change of database the notice says so.
    session.setEveningDatabase(DatabaseId::Israeli);
    queue.entries = {lost};
    notices.noticeOff();
    seq().next();
    EXPECT_TRUE(notices.text().startsWith(
        lost + QStringLiteral(" cannot be played. If you switched databases, dance is not listed in this database")));
}

TEST_F(EveningTest, InvalidDurationIsNoticedAndReportedToTheProblemLog)
{
    record(Mayim).Duration = -1;
    queue.entries = {Mayim};
    seq().play();
    // No virtual time has run yet, so the notice, the log entry and the corrected duration all
    // have to come from play() itself.
    EXPECT_TRUE(notices.visible());
    EXPECT_TRUE(notices.text().startsWith(pathOf(record(Mayim)) + QStringLiteral("\r has an invalid duration.")));
    EXPECT_TRUE(st().noticeShown);
    const QStringList log = TextFile::readLines(dir.filePath(QStringLiteral("db_probs.txt"))).lines;
    ASSERT_EQ(log.size(), 5);
    EXPECT_TRUE(log[0].endsWith(QString(50, QLatin1Char('-'))));
    EXPECT_EQ(log[1], QStringLiteral("File may have bad format (invalid duration reported)."));
    EXPECT_EQ(log[2], QStringLiteral("file name: ") + pathOf(record(Mayim)));
    EXPECT_EQ(log[3], QStringLiteral("dance name:") + Mayim);
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing) << "it plays all the same";
    EXPECT_DOUBLE_EQ(record(Mayim).Duration, 20) << "the engine's length replaces the invalid one";
}
