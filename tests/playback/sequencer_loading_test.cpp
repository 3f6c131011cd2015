// The sequencer while the engine is still loading a dance: the engine answers
// loads only after virtual time, as the real engine's loader thread does.
#include "playback/sequencer.h"
#include "sequencerfixture.h"
#include "support/qtprinters.h"

namespace {

const QString Hora = QStringLiteral("Hora");
const QString Mayim = QStringLiteral("Mayim");
const QString Zemer = QStringLiteral("Zemer");

// Starts each test with three dances on the Program, Hora on top. The load delay is left to the
// tests, because some need the first dance to be playing before loads become slow.
class LoadingTest : public SequencerFixture {
protected:
    void SetUp() override
    {
        addDance(Hora, 100);
        addDance(Mayim, 60);
        addDance(Zemer, 90);
        queue.entries = {Hora, Mayim, Zemer};
    }
    qsizetype loadsOf(const QString& name)
    {
        // Counts whole call texts, so a load of another path is not mistaken for this one.
        return engine.calls().count(QStringLiteral("load(%1)").arg(pathOf(record(name))));
    }
    qsizetype plays() const { return engine.calls().count(QStringLiteral("play()")); }
    bool playing() const { return engine.activity() == AudioEngine::Activity::Playing; }

    // Play opens the evening; `press` comes while Hora is still on its way.
    void pressWhileHoraLoads(void (Sequencer::*press)())
    {
        // Half a second of virtual time, which passes only in run(); the press below therefore
        // surely comes before the dance has arrived.
        engine.setLoadDelay(500);
        seq().play();
        ASSERT_TRUE(engine.loading());
        (seq().*press)();
        EXPECT_EQ(queue.entries, (QStringList{Hora, Mayim, Zemer})) << "nothing moves before Hora has started";
        EXPECT_TRUE(session.eveningPlayed().isEmpty());
        // Long enough for Hora's 500 ms and for a second load of 500 ms, which a press such as
        // Next sets off.
        run(3000);
        EXPECT_FALSE(engine.loading());
    }
};

} // namespace

TEST_F(LoadingTest, AStartLoadsTheFileOnceAndPlaysWhenItHasArrived)
{
    engine.setLoadDelay(500);
    seq().play();
    EXPECT_TRUE(engine.loading());
    EXPECT_FALSE(playing()) << "nothing to hear before the dance has arrived";
    EXPECT_EQ(st().fromLine, QStringLiteral("Queuing Dance"));
    EXPECT_TRUE(session.eveningPlayed().isEmpty()) << "booked once it has started";

    // 100 ms past the load delay: the dance has arrived and just begun.
    run(600);
    EXPECT_TRUE(playing());
    EXPECT_EQ(engine.volumeValue(), -1000) << "the record's volume";
    const QStringList calls = engine.calls();
    // indexOf gives -1 for a call that was never made, and -1 would pass the order check below, so
    // presence is checked first.
    EXPECT_GE(calls.indexOf(QStringLiteral("setVolume(-1000)")), 0);
    EXPECT_LT(calls.indexOf(QStringLiteral("setVolume(-1000)")), calls.indexOf(QStringLiteral("play()")))
        << "the dance's own volume is set before it sounds";
    EXPECT_EQ(st().nowPlayingCaption, QStringLiteral("Now Playing:"));
    EXPECT_EQ(st().fromLine, QStringLiteral("Romania"));
    EXPECT_EQ(queue.entries, (QStringList{Mayim, Zemer}));
    EXPECT_EQ(session.eveningPlayed(), QStringList{Hora});
    EXPECT_EQ(tempLines(), QStringList{Hora});
    EXPECT_EQ(loadsOf(Hora), 1);

    // The start after the pause: one load again. A dance on its way for
    // longer than the end detection's ticks and the pause is neither taken
    // for an ended one nor advanced past.
    engine.setLoadDelay(6000);
    playToEnd();
    ASSERT_TRUE(runUntil([this] { return engine.loading(); }, 8000));
    // Still inside the 6000 ms load. The name shown is already Mayim, while the Program keeps the
    // entry until the dance starts; the next 1000 ms go past the delay and take it off.
    run(5500);
    EXPECT_EQ(st().nowPlaying, Mayim);
    EXPECT_EQ(queue.entries, (QStringList{Mayim, Zemer})) << "no second advance while Mayim loads";
    run(1000);
    EXPECT_TRUE(playing());
    EXPECT_EQ(engine.fileName(), pathOf(record(Mayim)));
    EXPECT_EQ(queue.entries, QStringList{Zemer});
    EXPECT_EQ(loadsOf(Mayim), 1);
    EXPECT_EQ(session.eveningPlayed(), (QStringList{Hora, Mayim}));
}

TEST_F(LoadingTest, NextPressedWhileADanceLoadsTakesTheFollowingDanceOnce)
{
    pressWhileHoraLoads(&Sequencer::next);
    EXPECT_TRUE(playing());
    EXPECT_EQ(st().nowPlaying, Mayim);
    EXPECT_EQ(engine.fileName(), pathOf(record(Mayim)));
    EXPECT_EQ(queue.entries, QStringList{Zemer});
    EXPECT_EQ(session.eveningPlayed(), (QStringList{Hora, Mayim})) << "each dance started once";
    EXPECT_EQ(tempLines(), (QStringList{Hora, Mayim}));
    // Hora is started before the held Next is carried out, hence two plays and Hora in the
    // evening's list.
    EXPECT_EQ(plays(), 2);
    EXPECT_EQ(loadsOf(Mayim), 1);

    playToEnd();
    ASSERT_TRUE(runUntil([this] { return st().nowPlaying == Zemer && playing(); }, 10000));
    EXPECT_EQ(session.eveningPlayed(), (QStringList{Hora, Mayim, Zemer}));
}

TEST_F(LoadingTest, StopPressedWhileADanceLoadsLeavesItStoppedAndLoaded)
{
    pressWhileHoraLoads(&Sequencer::stop);
    EXPECT_FALSE(playing());
    EXPECT_TRUE(st().stoppedShown);
    EXPECT_FALSE(st().started);
    EXPECT_EQ(engine.fileName(), pathOf(record(Hora))) << "loaded at the marker";
    // Hora did start before the held Stop took effect, so it is off the Program and listed as
    // played, with one play() in the calls.
    EXPECT_EQ(queue.entries, (QStringList{Mayim, Zemer}));
    EXPECT_EQ(session.eveningPlayed(), QStringList{Hora});
    EXPECT_EQ(plays(), 1);

    // A minute is far longer than the pause between dances, so a timer left running would have
    // started Mayim by now.
    run(60000);
    EXPECT_FALSE(playing()) << "nothing starts by itself";
    EXPECT_EQ(queue.entries, (QStringList{Mayim, Zemer}));
    seq().togglePause(); // continues at the marker
    run(1000);
    EXPECT_TRUE(playing());
    EXPECT_EQ(engine.fileName(), pathOf(record(Hora)));
}

TEST_F(LoadingTest, PressesWhileLoadingActInTheOrderTheyCame)
{
    engine.setLoadDelay(500);
    seq().play();
    seq().next(); // Mayim, once Hora has started
    seq().next(); // then Zemer
    seq().stop(); // and Zemer stays loaded, stopped
    // Three loads of 500 ms one after another need 1.5 s; the rest is margin in which a wrong
    // extra start would show.
    run(5000);
    EXPECT_FALSE(engine.loading());
    EXPECT_FALSE(playing());
    EXPECT_TRUE(st().stoppedShown);
    EXPECT_EQ(st().nowPlaying, Zemer);
    EXPECT_EQ(engine.fileName(), pathOf(record(Zemer)));
    // Each of the three dances was started in its turn, even the ones passed over at once, so each
    // has left the Program.
    EXPECT_TRUE(queue.entries.isEmpty());
    EXPECT_EQ(session.eveningPlayed(), (QStringList{Hora, Mayim, Zemer}));
}

TEST_F(LoadingTest, ALostSpeakerIsFoundThroughLoadsThatTakeTheirTime)
{
    // The device check tries the other dances one load after another.
    int exits = 0;
    // Connected before Play, so that an exit requested during the device check is counted.
    QObject::connect(&seq(), &Sequencer::exitRequested, [&exits] { ++exits; });
    engine.setLoadDelay(300);
    engine.setDeviceLost(true);
    // The answer is set up in advance, because the prompt comes up inside runUntil, where the test
    // cannot step in.
    prompts.answerNo();
    seq().play();
    ASSERT_TRUE(runUntil([this] { return !prompts.shown().empty(); }, 10000));
    EXPECT_TRUE(prompts.shown().front().text.startsWith(
        QLatin1String("Can't play.  Make sure your speaker is still connected.  \r\n\r\n")));
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(session.keepRecoveryFiles());
    EXPECT_EQ(queue.entries, (QStringList{Hora, Mayim, Zemer})) << "the evening resumes with Hora on top";
    EXPECT_TRUE(session.eveningPlayed().isEmpty());
}

TEST_F(LoadingTest, PlayPressedWhileADancePlaysRestartsItWithoutQueuingUpTheNext)
{
    // No delay is set yet, so this first start needs no waiting and Hora is well under way when
    // the slow reload begins.
    seq().play();
    run(5000);
    ASSERT_TRUE(playing());
    engine.setLoadDelay(2500);
    seq().play(); // from the beginning: Hora loads again
    // 2000 of the 2500 ms load. The engine is not playing in this time, which the end detection
    // must not take for the end of Hora.
    run(2000);
    EXPECT_TRUE(engine.loading());
    EXPECT_EQ(st().nowPlaying, Hora) << "a dance on its way has not ended";
    EXPECT_FALSE(st().queuedUp());
    run(1000);
    EXPECT_TRUE(playing());
    EXPECT_EQ(st().nowPlaying, Hora);
    EXPECT_EQ(st().nowPlayingCaption, QStringLiteral("Now Playing:"));
    // 3000 ms have passed since the press and 2500 of them went into loading, so about half a
    // second has been played.
    EXPECT_LT(engine.position(), 1.0);
    EXPECT_EQ(queue.entries, (QStringList{Mayim, Zemer}));
}

TEST_F(LoadingTest, AnOperationThatWaitsInsideAnotherKeepsItsPlaceInTheOrder)
{
    // Next on a STOP entry starts the dance behind it, then stops it: the
    // stop, waiting for that start, still comes before the second Next.
    queue.entries = {Hora, QStringLiteral("STOP"), Mayim, Zemer};
    engine.setLoadDelay(500);
    seq().play();
    seq().next();
    seq().next();
    run(5000);
    EXPECT_FALSE(engine.loading());
    // Zemer plays because the STOP applied to Mayim. Had the second Next gone ahead of that stop,
    // Zemer would have been the one stopped.
    EXPECT_TRUE(playing());
    EXPECT_EQ(st().nowPlaying, Zemer);
    EXPECT_TRUE(queue.entries.isEmpty());
    EXPECT_EQ(session.eveningPlayed(), (QStringList{Hora, Mayim, Zemer}));
}

TEST_F(LoadingTest, PausePressedWhileADanceLoadsPausesItOnceStarted)
{
    pressWhileHoraLoads(&Sequencer::togglePause);
    EXPECT_TRUE(st().paused());
    EXPECT_EQ(st().pauseCaption, QStringLiteral("Un- Pause"));
    EXPECT_FALSE(playing());
    EXPECT_EQ(engine.fileName(), pathOf(record(Hora)));
    EXPECT_EQ(session.eveningPlayed(), QStringList{Hora});
    seq().togglePause();
    run(1000);
    EXPECT_TRUE(playing());
    // The pause came as soon as Hora had started, so after one more second the marker is near 1 s;
    // a dance that had played on during the pause would be past the limit.
    EXPECT_LT(engine.position(), 1.5) << "continues at the marker, the dance's start";
}
