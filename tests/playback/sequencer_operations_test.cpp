/*
 * Runs the sequencer's operations on a scripted engine and virtual time: going back, jumping,
 * pausing, stopping, dropping a dance, replaying an evening and dealing with failures. Each
 * operation is judged by the places that must agree afterwards, among them the Program's entries,
 * the evening's list, the log file, the engine's calls and the shown state. A test fills the
 * Program, starts play and lets time run, since ticks and timers work only while it does. Two
 * smaller parts are tested beside it: the clock with its finish estimate, and the name lookup.
 */
#include "platform/textfile.h"
#include "playback/sequencer.h"
#include "playback/sequencerclock.h"
#include "playback/sequencerlookup.h"
#include "sequencerfixture.h"
#include "support/qtprinters.h"

#include <QFile>

#include <limits>

namespace {

const QString Hora = QStringLiteral("Hora");
const QString Mayim = QStringLiteral("Mayim");
const QString Zemer = QStringLiteral("Zemer");

} // namespace

// Adds three dances of 100, 60 and 90 seconds but leaves the Program empty, so a test has to fill
// it before Play.
class OperationsTest : public SequencerFixture {
protected:
    void SetUp() override
    {
        addDance(Hora, 100);
        addDance(Mayim, 60);
        addDance(Zemer, 90);
    }
    // Plays the current dance out and waits until the evening's list grows. A file that fails is
    // listed too, so a return from here does not mean that a dance is playing.
    void startNext()
    {
        // The size is taken before the end is reached, or the new entry could be counted in
        // already.
        const int played = static_cast<int>(session.eveningPlayed().size());
        playToEnd();
        ASSERT_TRUE(runUntil([&] { return session.eveningPlayed().size() > played; }, 8000));
    }
};

TEST_F(OperationsTest, PrevRestartsTheOnlyDanceOrGoesBackOneAndPutsTheCurrentOneOnTop)
{
    queue.entries = {Hora, Mayim, Zemer};
    seq().play();
    run(20000);
    seq().prev();
    EXPECT_EQ(st().nowPlaying, Hora) << "one played: it restarts";
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);
    // No time has run since the press, so the marker must still be at the very start.
    EXPECT_LT(engine.position(), 0.01);
    EXPECT_EQ(queue.entries, (QStringList{Mayim, Zemer})) << "and is not queued a second time";

    startNext();
    ASSERT_EQ(st().nowPlaying, Mayim);
    run(10000);
    seq().prev();
    EXPECT_EQ(st().nowPlaying, Hora) << "two played: the one before";
    EXPECT_EQ(engine.fileName(), pathOf(record(Hora)));
    EXPECT_EQ(queue.entries.first(), Mayim) << "the current dance goes back on top";
    // Going back takes Mayim out of the evening's list as well as putting it on the Program;
    // otherwise it would be listed twice once it plays again.
    EXPECT_EQ(session.eveningPlayed(), QStringList{Hora});
}

TEST_F(OperationsTest, PrevSkipsFailedFilesAndEndsOnALoneOne)
{
    // Removed after SetUp has added the dance, so the record is still found and the failure comes
    // from the file.
    QFile::remove(dir.filePath(QStringLiteral("music/mayim.mp3")));
    queue.entries = {Hora, Mayim, Zemer};
    seq().play();
    startNext(); // Mayim fails
    ASSERT_EQ(session.eveningPlayed().last(), Mayim + QStringLiteral("  ----Bad File"));
    // The wait in startNext() ended with the failed entry; Zemer starts later, and Prev is to be
    // tried from a dance that plays.
    ASSERT_TRUE(runUntil([this] { return engine.activity() == AudioEngine::Activity::Playing; }, 8000));
    ASSERT_EQ(st().nowPlaying, Zemer);
    run(5000);
    seq().prev();
    EXPECT_EQ(st().nowPlaying, Hora) << "the failed entry is passed over";
    EXPECT_EQ(engine.fileName(), pathOf(record(Hora)));

    // A lone failed entry: Prev ends instead of walking on for ever.
    session.setEveningPlayed({Mayim + QStringLiteral("  ----Bad File")});
    // The Program must come out unchanged: with no playable dance behind it, Prev has nothing to
    // put back.
    const QStringList before = queue.entries;
    seq().prev();
    EXPECT_EQ(queue.entries, before);
    EXPECT_EQ(session.eveningPlayed().size(), 1);
}

TEST_F(OperationsTest, JumpsOf15SecondsKeepWithinTheDance)
{
    // An expected value equal to the starting point marks a jump that must do nothing.
    struct Case {
        double at;
        bool forward;
        double expected;
    };
    // Hora lasts 100 s; the marker is read from the last 100 ms tick.
    const Case cases[] = {{50, true, 65}, {90, true, 90}, {50, false, 35}, {10, false, 0}, {86, true, 86}};
    queue.entries = {Hora};
    seq().play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // seek() takes a fraction of the dance, so 50 s of 100 is passed as 0.5.
        seq().seek(c.at / 100.0);
        // Lets one tick pass, so that the jump starts from the new marker and not from the one
        // before the seek.
        run(100);
        // Read after the tick: the dance has moved on a little, so a refused jump is compared with
        // this value and not with the round number in the table.
        const double before = engine.position();
        if (c.forward)
            seq().jumpForward15();
        else
            seq().jumpBack15();
        if (c.expected == c.at)
            EXPECT_NEAR(engine.position(), before, 0.001) << "nothing within the last 15 s";
        else
            EXPECT_NEAR(engine.position(), c.expected, 1.5);
    }
}

TEST_F(OperationsTest, PauseContinuesAtTheMarkerAndStopLeavesTheDanceLoaded)
{
    queue.entries = {Hora, Mayim};
    seq().play();
    run(30000);
    seq().togglePause();
    EXPECT_TRUE(st().paused());
    EXPECT_EQ(st().pauseCaption, QStringLiteral("Un- Pause"));
    EXPECT_NE(engine.activity(), AudioEngine::Activity::Playing);
    // A paused engine is not playing, so the end check has to be off or the pause could pass for
    // the end of the dance. The paused clock is armed in its place.
    EXPECT_EQ(timers.armedNames().contains(QStringLiteral("endCheck")), false);
    EXPECT_TRUE(timers.armedNames().contains(QStringLiteral("pausedClock")));
    run(60000);
    EXPECT_EQ(st().nowPlaying, Hora) << "no end detection while paused";
    seq().togglePause();
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);
    // 30 s were played before the pause, and the 60 s spent paused must not count.
    EXPECT_NEAR(engine.position(), 30, 1.0);

    seq().stop();
    EXPECT_TRUE(st().stoppedShown);
    EXPECT_FALSE(st().started);
    EXPECT_EQ(engine.fileName(), pathOf(record(Hora)));
    // Longer than the whole of Hora, so neither its end nor a pause timer may bring up Mayim.
    run(120000);
    EXPECT_EQ(queue.entries, QStringList{Mayim}) << "nothing advances while stopped";
    // Unlike the pause button, which goes on at the marker, Play after Stop begins the dance
    // again.
    seq().play();
    EXPECT_LT(engine.position(), 0.01) << "Play starts from the beginning";
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);
}

TEST_F(OperationsTest, ClockAndFinishEstimate)
{
    EXPECT_EQ(SequencerClock::format(QTime(12, 30)).time, QStringLiteral("12:30"));
    EXPECT_EQ(SequencerClock::format(QTime(12, 30)).amPm, QStringLiteral("PM"));
    // The hour after midnight is shown as 12 and not as 0; at 19:45 twelve is taken off, which
    // gives 7:45.
    EXPECT_EQ(SequencerClock::format(QTime(0, 5)).time, QStringLiteral("12:05"));
    EXPECT_EQ(SequencerClock::format(QTime(0, 5)).amPm, QStringLiteral("AM"));
    EXPECT_EQ(SequencerClock::format(QTime(19, 45)).time, QStringLiteral("7:45"));

    record(Mayim).Speed = 1.1;
    record(Mayim).Duration = 115;
    // STOP and TEASER are no dances and add neither playing time nor a pause.
    queue.entries = {QStringLiteral("STOP"), Mayim, QStringLiteral("TEASER"), Zemer};
    // Pushes the last Zemer behind the visible rows, to show that the estimate counts the overflow
    // too.
    for (int i = 0; i < 40; ++i)
        queue.entries << QString(); // empty rows count nothing
    queue.entries << Zemer;         // in the overflow
    // Played as the engine plays it, 1 + 1.5 x 0.1 of its pace: 115 / 1.15 + 5, then 90 + 5 twice.
    SequencerLookup lookup;
    // Mayim takes 100 + 5 s and Zemer 90 + 5 s, once in the visible rows and once in the overflow:
    // 105 + 95 + 95 = 295.
    EXPECT_NEAR(SequencerClock::queuedSeconds(queue, session.dances(), 5, lookup), 100 + 5 + 95 + 95, 1e-9);

    clock.set(QDateTime(QDate(2026, 12, 16), QTime(12, 30), Qt::LocalTime));
    queue.entries = {Mayim};
    // Nothing else in this test touches the sequencer, and it has to be there before time runs for
    // its tick to fill in the clock.
    seq();
    run(1000);
    EXPECT_EQ(st().clockText, QStringLiteral("12:30"));
    EXPECT_EQ(st().clockAmPm, QStringLiteral("PM"));
    // 12:30:01 and 105 s make 12:31:46. The seconds are cut off, not rounded, or this would read
    // 12:32.
    EXPECT_EQ(st().finishText, QStringLiteral("12:31")) << "12:30:01 + 105 s";
    // Changed behind the sequencer's back: the estimate is worked out anew on a tick, so no notice
    // is needed. 12:30:02 and 210 s make 12:33:32, shown as 12:33.
    queue.entries = {Mayim, Mayim};
    run(1000);
    EXPECT_EQ(st().finishText, QStringLiteral("12:33")) << "12:30:02 + 210 s";
}

TEST_F(OperationsTest, FailedAdvanceIsLoggedAndTheEntrySkipped)
{
    // Makes the start of Mayim fail through its record while its file is in place, so the failure
    // goes through the error handler and not the bad-file path.
    record(Mayim).Speed = std::numeric_limits<double>::quiet_NaN();
    queue.entries = {Hora, Mayim, Zemer};
    seq().play();
    playToEnd();
    ASSERT_TRUE(runUntil([this] { return !prompts.shown().empty(); }, 8000));
    EXPECT_TRUE(prompts.shown().front().text.startsWith(QLatin1String("Problem:  MP3 file may not exist.\r\n")));
    EXPECT_TRUE(prompts.shown().front().text.endsWith(QLatin1String("\r\nSkip to next dance")));
    // One skip writes three lines: the date, the dance and the place where it failed.
    EXPECT_EQ(TextFile::readLines(dir.filePath(QStringLiteral("skipped_dance_log.txt"))).lines,
              (QStringList{QStringLiteral("12/16/2026"), Mayim,
                           QStringLiteral("this printed in error handler part of stuff_for_timer4 function")}));
    // Mayim is off the Program although it never played; left on top, it would fail again at every
    // advance.
    EXPECT_EQ(queue.entries, QStringList{Zemer});
    EXPECT_EQ(session.eveningPlayed(), QStringList{Hora}) << "the dance that played stays listed";
    // After the prompt the sequence goes on by itself; no press is needed to reach Zemer.
    ASSERT_TRUE(runUntil([this] { return engine.activity() == AudioEngine::Activity::Playing; }, 8000));
    EXPECT_EQ(st().nowPlaying, Zemer);
}

TEST_F(OperationsTest, LostSpeakerLetsTheProgrammerEndTheProgramWithTheEveningKept)
{
    queue.entries = {Hora, Mayim};
    int exits = 0;
    QObject::connect(&seq(), &Sequencer::exitRequested, [&exits] { ++exits; });
    seq().play();
    playToEnd();
    // Lost after Hora has ended and before the pause is over, so it is the start of Mayim that
    // meets the missing device.
    engine.setDeviceLost(true);
    prompts.answerNo();
    ASSERT_TRUE(runUntil([this] { return !prompts.shown().empty(); }, 8000));
    EXPECT_TRUE(prompts.shown().front().text.startsWith(
        QLatin1String("Can't play.  Make sure your speaker is still connected.  \r\n\r\n")));
    EXPECT_EQ(exits, 1);
    // Ending the program here must leave the files from which the evening can be resumed.
    EXPECT_TRUE(session.keepRecoveryFiles());

    // Answered Yes: the output is opened again and play goes on.
    engine.setDeviceLost(false);
    // The old prompt and the flag are cleared, so that the checks below see what the second
    // failure does and not what is left of the first.
    prompts.clear();
    session.setKeepRecoveryFiles(false);
    // Zemer alone becomes unplayable. As the other dances still load, the check can tell a bad
    // dance from a lost device.
    engine.removeDuration(pathOf(record(Zemer)));
    queue.entries = {Zemer, Hora};
    seq().next();
    ASSERT_EQ(prompts.shown().size(), 1u) << "the other dances load: an unknown problem of this one";
    EXPECT_EQ(prompts.shown().front().text,
              QStringLiteral("There is an unknown problem with ") + pathOf(record(Zemer)));
    EXPECT_TRUE(st().deviceProblem);
    run(10000);
    // Zemer has been taken off, but Hora stays on the Program for the whole 10 s because no
    // advance is timed.
    EXPECT_EQ(queue.entries, QStringList{Hora}) << "no pause timer while the device problem is set";
    EXPECT_FALSE(session.keepRecoveryFiles());
}

TEST_F(OperationsTest, ResumeReplaysSilentlyWithoutSavingTheQueueOrANewHeader)
{
    // A start time the test can recognise: a second header during the replay or the later Play
    // would replace it and drop the entries.
    runningLog.writeHeader(QStringLiteral("Ann"), QStringLiteral("international"), QStringLiteral("19:00:00"));
    // A volume of its own for Hora, so that a replay at the dance's normal volume would leave
    // setVolume(-300) in the calls.
    record(Hora).Volume = -300;
    // Has to be set before the first replay and cleared after the last; the queue's count of saves
    // made in between must stay 0.
    session.setResuming(true);
    seq().replayPlayed(Hora);
    seq().replayPlayed(Mayim);
    seq().replayPlayed(Mayim); // a restart of the same dance
    session.setResuming(false);

    EXPECT_EQ(queue.savesWhileResuming, 0);
    EXPECT_EQ(tempoVolume.volume(), -780) << "the volume slider is not moved";
    EXPECT_NE(engine.activity(), AudioEngine::Activity::Playing) << "nothing plays on after the replay";
    // The replay goes through the engine, so it is turned down to this value instead of Hora's
    // own.
    EXPECT_TRUE(engine.calls().contains(QStringLiteral("setVolume(-4000)")));
    EXPECT_FALSE(engine.calls().contains(QStringLiteral("setVolume(-300)")));
    EXPECT_TRUE(queue.entries.isEmpty());
    // The restart of Mayim adds no second entry here or in the list of dances played earlier,
    // while the log file gets a line for each replay.
    EXPECT_EQ(session.eveningPlayed(), (QStringList{Hora, Mayim}));
    EXPECT_EQ(session.playedEarlier().entries(), (QStringList{Hora, Mayim}));
    EXPECT_TRUE(record(Hora).CrossedOut);
    // The replay crosses the dances out again but must not enter a date of teaching.
    EXPECT_EQ(record(Mayim).LastTaught, DanceRecord::neverDate());
    const RunningLog::Contents log = runningLog.read();
    EXPECT_EQ(log.startTime, QStringLiteral("19:00:00"));
    EXPECT_EQ(log.entries, (QStringList{Hora, Mayim, Mayim})) << "the file keeps every line";

    // The evening goes on: Play starts the Program without a new header.
    queue.entries = {Zemer};
    seq().next();
    EXPECT_EQ(st().nowPlaying, Zemer);
    EXPECT_EQ(runningLog.read().startTime, QStringLiteral("19:00:00"));
    // The low replay volume must not stay on: the next real start sets the dance's volume again.
    EXPECT_EQ(engine.volumeValue(), -1000) << "heard again";
}

TEST(SequencerLookupTest, FindsLikeTheTableAndFollowsChangesOfTheTable)
{
    DanceTable table;
    for (const char* name : {"Alunelul", "Hora", "Mayim"}) {
        DanceRecord r;
        r.DisplayName = QString::fromLatin1(name);
        table.append(r);
    }
    SequencerLookup lookup;
    EXPECT_EQ(lookup.find(table, QStringLiteral("Hora")), 1);
    // With three records the answer for a missing name is 4, which is no valid index; a caller has
    // to compare the result with the table's count before using it.
    EXPECT_EQ(lookup.find(table, QStringLiteral("hora")), 4) << "exact and case-sensitive; count + 1 when absent";
    // The lookup is not told of the change. It has to notice by itself that what it found before
    // no longer fits, for the old name as well as for the new one.
    table[1].DisplayName = QStringLiteral("Hora Medura");
    EXPECT_EQ(lookup.find(table, QStringLiteral("Hora")), 4) << "a renamed record is not found by its old name";
    EXPECT_EQ(lookup.find(table, QStringLiteral("Hora Medura")), 1);
    DanceRecord r;
    r.DisplayName = QStringLiteral("Zemer");
    // Added after earlier searches, so an answer remembered from a table of three records must not
    // hide the fourth.
    table.append(r);
    EXPECT_EQ(lookup.find(table, QStringLiteral("Zemer")), 3);
}

TEST_F(OperationsTest, StopDuringTheCountdownThenPlayStartsTheQueuedDanceOnce)
{
    queue.entries = {Hora, Mayim, Zemer};
    seq().play();
    playToEnd();
    // The queued-up state begins shortly after the end of Hora and lasts for the pause; Stop has
    // to fall inside it.
    ASSERT_TRUE(runUntil([this] { return st().queuedUp(); }, 1100));
    seq().stop();
    EXPECT_TRUE(st().stoppedShown);
    // Outlasts the pause, so a timer that Stop had left armed would have started Mayim.
    run(10000);
    EXPECT_EQ(queue.entries, (QStringList{Mayim, Zemer})) << "the pause timer is off";
    seq().play();
    // Play takes the dance that was queued up and not Hora, which was the last one heard.
    EXPECT_EQ(engine.fileName(), pathOf(record(Mayim)));
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);
    EXPECT_EQ(queue.entries, QStringList{Zemer}) << "taken off the Program, so it plays once";
    EXPECT_EQ(session.eveningPlayed(), (QStringList{Hora, Mayim}));
}

TEST_F(OperationsTest, DanceDroppedOnTheNowPlayingLinePlaysAtOnceAndLeavesTheProgramAlone)
{
    queue.entries = {Hora, Mayim};
    seq().play();
    run(10000);
    seq().dropOnNowPlaying(Zemer);
    EXPECT_EQ(st().nowPlaying, Zemer);
    EXPECT_EQ(engine.fileName(), pathOf(record(Zemer)));
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);
    // Zemer never was on the Program, so starting it must not take the top row; Mayim still waits
    // there.
    EXPECT_EQ(queue.entries, QStringList{Mayim});
    EXPECT_EQ(session.eveningPlayed(), (QStringList{Hora, Zemer}));
    EXPECT_EQ(session.playedEarlier().entries(), (QStringList{Hora, Zemer}));
    EXPECT_TRUE(record(Zemer).CrossedOut);
    EXPECT_FALSE(st().stoppedShown);
    EXPECT_EQ(tempLines(), (QStringList{Hora, Zemer})) << "started once";
    EXPECT_EQ(engine.calls().filter(QStringLiteral("play()")).size(), 2) << "Hora, then Zemer";
    // The dropped dance ends like one from the Program, and the sequence goes on with the row that
    // was left on top.
    playToEnd();
    ASSERT_TRUE(runUntil(
        [this] { return st().nowPlaying == Mayim && engine.activity() == AudioEngine::Activity::Playing; }, 8000));
}

namespace {

// The scripted engine with a stall that the test switches on and off.
class StallingEngine final : public AudioEngine {
public:
    // Keeps a reference, so the inner engine has to outlive this one; here it belongs to the
    // fixture.
    explicit StallingEngine(ScriptedAudioEngine& inner)
        : m_inner(inner)
    {
    }
    bool stalled = false;
    // The callback is moved on to the inner engine, which alone answers the load.
    void load(const QString& path, LoadDone done) override { m_inner.load(path, std::move(done)); }
    bool loading() const override { return m_inner.loading(); }
    double duration() const override { return m_inner.duration(); }
    bool durationSettled() const override { return m_inner.durationSettled(); }
    double position() const override { return m_inner.position(); }
    QString fileName() const override { return m_inner.fileName(); }
    Activity activity() const override
    {
        // Only a playing engine is reported as stalled. One that is stopped, paused or ended keeps
        // its own state, so the switch cannot hide a real end.
        const Activity activity = m_inner.activity();
        return stalled && activity == Activity::Playing ? Activity::Stalled : activity;
    }
    void seekToFraction(double fraction) override { m_inner.seekToFraction(fraction); }
    void setCdDrive(const QString& drive) override { m_inner.setCdDrive(drive); }
    void setTempo(double factor) override { m_inner.setTempo(factor); }
    void setSpeed(double speed) override { m_inner.setSpeed(speed); }
    double speed() const override { return m_inner.speed(); }
    void setVolume(int value) override { m_inner.setVolume(value); }
    void applyTone(ToneBand band) override { m_inner.applyTone(band); }
    void play() override { m_inner.play(); }
    void stop() override { m_inner.stop(); }
    void stopAndReloadAtMarker() override { m_inner.stopAndReloadAtMarker(); }
    void pauseAndRewindToMarker() override { m_inner.pauseAndRewindToMarker(); }
    void releaseFile() override { m_inner.releaseFile(); }
    void shutDown() override { m_inner.shutDown(); }
    Error lastError() const override { return m_inner.lastError(); }
    Error reopenOutput() override { return m_inner.reopenOutput(); }

private:
    ScriptedAudioEngine& m_inner;
};

} // namespace

TEST_F(OperationsTest, MomentaryStallIsNoEndButALastingOneIs)
{
    // Declared before the sequencer that refers to it, so it is destroyed after it.
    StallingEngine stalling(engine);
    // A sequencer of its own, because this one has to be given the stalling engine in place of the
    // scripted one; it shares the other services with the fixture.
    Sequencer sequencer(Sequencer::Services{session, queue, controls, stalling, timers, clock, prompts, notices,
                                            runningLog, paths, dir.path()});
    sequencer.startUp();
    queue.entries = {Hora, Mayim};
    sequencer.play();
    run(10000);
    // The inner engine plays on underneath. Hora is about 10 s into its 100, so an end seen here
    // can come only from the reported stall.
    stalling.stalled = true;
    run(1000); // one tick sees the stall
    stalling.stalled = false;
    run(3000);
    EXPECT_EQ(sequencer.state().nowPlaying, Hora);
    EXPECT_EQ(sequencer.state().nowPlayingCaption, QStringLiteral("Now Playing:"));
    stalling.stalled = true;
    // Time for two ticks in a row to see the stall. The second one makes it an end, and the next
    // dance is queued up but not yet playing.
    run(2000);
    EXPECT_EQ(sequencer.state().nowPlaying, Mayim) << "queued up after a stall of two ticks";
    EXPECT_EQ(sequencer.state().nowPlayingCaption, QStringLiteral("Queuing up:"));
}
