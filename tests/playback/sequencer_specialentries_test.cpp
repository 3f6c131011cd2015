/*
 * Plays short queues holding STOP, TEASER and SHOW: entries on the fixture's virtual time and
 * checks what the sequencer takes from the queue, what it tells the engine to do and what its
 * state displays. A test fills the queue, starts play, lets the first dance end and waits for the
 * pause timer, whose firing moves play on to the entry under test. The waits are sized around the
 * 5 second pause and the 10 second teaser times. The last test stands apart: it calls the recently
 * taught selection directly on a table of its own.
 */
#include "playback/sequencer.h"
#include "playback/specialentries.h"
#include "sequencerfixture.h"
#include "support/qtprinters.h"

namespace {

const QString Hora = QStringLiteral("Hora");
const QString Mayim = QStringLiteral("Mayim");
const QString Zemer = QStringLiteral("Zemer");
const QString Stop = QStringLiteral("STOP");
const QString Teaser = QStringLiteral("TEASER");
// The text behind the SHOW: prefix is the message; the line shows it with five spaces and a dot
// added.
const QString Announce = QStringLiteral("SHOW:ANNOUNCEMENTS");

} // namespace

class SpecialEntriesTest : public SequencerFixture {
protected:
    // Both teaser times are 10 s, longer than the pause of 5 s, so the waits can tell a teaser
    // phase from an ordinary pause. The dances last longer than the snippet, so it is the
    // snippet's limit that ends it and not the end of the file.
    void SetUp() override
    {
        addDance(Hora, 30);
        addDance(Mayim, 60);
        addDance(Zemer, 25);
        options.teaserPlaySeconds = 10;
        options.teaserHoldOffSeconds = 10;
    }
    // Plays the first dance to its end and waits until the pause timer has acted.
    void endFirstDanceAndWaitForTheAdvance()
    {
        // The count is taken before play starts and compared afterwards, so the wait ends on a new
        // firing of the pause timer. When this returns, the entry behind the first dance has
        // already been acted on.
        const int before = timers.firedCount(QStringLiteral("pause"));
        seq().play();
        playToEnd();
        ASSERT_TRUE(runUntil([&] { return timers.firedCount(QStringLiteral("pause")) > before; }, 8000))
            << st().nowPlaying.toStdString() << " " << timers.armedNames().join(QLatin1Char(',')).toStdString() << " "
            << before;
    }
};

TEST_F(SpecialEntriesTest, TeaserPlaysASnippetCountsTheHoldOffDownThenTheWholeDanceFromItsStart)
{
    // Two TEASER rows in a row must act as one: both leave the queue together with Mayim, and a
    // single snippet is played.
    queue.entries = {Hora, Teaser, Teaser, Mayim, Zemer};
    seq().play();
    playToEnd();
    run(1000);
    EXPECT_EQ(st().nowPlaying, Teaser);
    EXPECT_EQ(st().nowPlayingCaption, QStringLiteral("Queuing up:"));
    ASSERT_TRUE(runUntil([this] { return st().teaserPhase == SequencerState::TeaserPhase::Snippet; }, 6000));

    // Both TEASER rows went; the dance started and counts as played.
    EXPECT_EQ(queue.entries, QStringList{Zemer});
    EXPECT_EQ(st().nowPlaying, Mayim);
    EXPECT_TRUE(st().teaserInProgressShown);
    EXPECT_EQ(session.eveningPlayed(), (QStringList{Hora, Mayim}));
    EXPECT_TRUE(record(Mayim).CrossedOut);

    // 9.9 s and then 0.2 s straddle the 10 s limit: the snippet still sounds at the first check
    // and is over at the second.
    run(9900);
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);
    run(200);
    EXPECT_EQ(st().teaserPhase, SequencerState::TeaserPhase::HoldOff) << "after 10 s of snippet";
    EXPECT_NE(engine.activity(), AudioEngine::Activity::Playing);
    EXPECT_TRUE(st().teaserInProgressShown);
    EXPECT_FALSE(st().stoppedShown);
    EXPECT_EQ(st().pauseCaption, QStringLiteral("Pause"));
    // During the hold-off the time labels change to plain seconds: 5 of 10 are left after 5 s,
    // without the minutes that a dance's labels have.
    run(5000);
    EXPECT_EQ(st().elapsedLabel, QStringLiteral("5")) << "the hold-off counts down";
    EXPECT_EQ(st().totalLabel, QStringLiteral("10"));
    seq().togglePause();
    EXPECT_EQ(st().pauseCaption, QStringLiteral("Pause")) << "Pause does nothing during the hold-off";

    // About 5 s of the hold-off remain, so this bound fails the test if the Pause press above had
    // stopped or restarted the countdown.
    ASSERT_TRUE(runUntil([this] { return st().teaserPhase == SequencerState::TeaserPhase::None; }, 5200));
    EXPECT_FALSE(st().teaserInProgressShown);
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);
    EXPECT_LT(engine.position(), 0.2) << "the whole dance from 0:00";
    EXPECT_EQ(session.eveningPlayed(), (QStringList{Hora, Mayim})) << "one play, not two";
    run(30000);
    EXPECT_EQ(st().elapsedLabel, QStringLiteral("0:30"));
    EXPECT_EQ(st().nowPlaying, Mayim);
}

TEST_F(SpecialEntriesTest, TheDanceRestartedAfterItsTeaserKeepsItsStartedSpeed)
{
    // The label is the speed's distance from 1 in percent: (1.0731 - 1) * 100 = 7.31. The engine
    // gets the coarser 1.074, so the test can tell which of the two values a later save uses.
    record(Mayim).Speed = 1.0731;
    queue.entries = {Hora, Teaser, Mayim};
    endFirstDanceAndWaitForTheAdvance();
    ASSERT_EQ(st().teaserPhase, SequencerState::TeaserPhase::Snippet);
    EXPECT_EQ(tempoVolume.tempoLabel(), QStringLiteral("7.31"));
    ASSERT_TRUE(runUntil([this] { return st().teaserPhase == SequencerState::TeaserPhase::HoldOff; }, 11000));
    ASSERT_TRUE(runUntil([this] { return st().teaserPhase == SequencerState::TeaserPhase::None; }, 11000));

    ASSERT_EQ(engine.activity(), AudioEngine::Activity::Playing);
    EXPECT_LT(engine.position(), 0.2) << "the same file from its start";
    EXPECT_EQ(tempoVolume.tempoLabel(), QStringLiteral("7.31"));
    EXPECT_DOUBLE_EQ(engine.tempoFactor(), 1.074) << "the reloaded file takes the slider's tempo again";
    // Saving after the restart must write back 1.0731. Had the engine's 1.074 been taken over,
    // each teaser could shift the stored speed a little.
    tempoVolume.saveTempo();
    EXPECT_DOUBLE_EQ(record(Mayim).Speed, 1.0731);
}

TEST_F(SpecialEntriesTest, StopBetweenTwoDancesLeavesTheNextOneLoadedAndStopped)
{
    queue.entries = {Hora, Stop, Mayim, Zemer};
    seq().play();
    playToEnd();
    run(1000);
    EXPECT_EQ(st().nowPlaying, Stop);
    EXPECT_EQ(st().nowPlayingCaption, QStringLiteral("Queuing up:"));
    EXPECT_TRUE(st().specialEntry);
    // Hora's own start put a play() in the call list; clearing it here makes the check below speak
    // only of the step past STOP.
    engine.clearCalls();
    ASSERT_TRUE(runUntil([this] { return st().stoppedShown; }, 6000));
    EXPECT_TRUE(engine.calls().contains(QStringLiteral("load(%1)").arg(pathOf(record(Mayim)))));
    EXPECT_FALSE(engine.calls().contains(QStringLiteral("play()"))) << "loaded without a sound: no chirp";

    EXPECT_TRUE(st().stoppedShown);
    EXPECT_FALSE(st().started);
    EXPECT_EQ(st().nowPlaying, Mayim);
    EXPECT_EQ(engine.fileName(), pathOf(record(Mayim)));
    EXPECT_NE(engine.activity(), AudioEngine::Activity::Playing);
    EXPECT_EQ(queue.entries, QStringList{Zemer});
    EXPECT_EQ(session.eveningPlayed(), (QStringList{Hora, Mayim}));
    // 10 s is twice the pause, so a pause timer left armed would have moved play on to Zemer by
    // now.
    run(10000);
    EXPECT_EQ(st().nowPlaying, Mayim) << "nothing moves while stopped";
    EXPECT_EQ(queue.entries, QStringList{Zemer});

    seq().play();
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);
    EXPECT_LT(engine.position(), 0.01) << "Play starts it from its beginning";
    EXPECT_FALSE(st().stoppedShown);
}

// With no dance behind it to load, STOP itself stays on the line and goes into the list of played
// entries like a dance.
TEST_F(SpecialEntriesTest, StopAsTheLastEntryEndsPlayWithStopOnTheLine)
{
    queue.entries = {Hora, Stop};
    endFirstDanceAndWaitForTheAdvance();
    EXPECT_EQ(st().nowPlaying, Stop);
    EXPECT_TRUE(st().stoppedShown);
    EXPECT_FALSE(st().started);
    EXPECT_TRUE(queue.entries.isEmpty());
    EXPECT_EQ(session.playedEarlier().entries(), (QStringList{Hora, Stop}));
    EXPECT_FALSE(notices.visible()) << "a stop entry is no bad file";

    // Play with STOP on the line and nothing behind: play stays stopped.
    seq().play();
    EXPECT_FALSE(st().started);
    EXPECT_TRUE(queue.entries.isEmpty());
}

// A message replaces the pause for a moment: the pause box reads .1 while the message is on the
// line, then gets its 5 back as the next dance is loaded. The line moves on to Mayim, but
// showMessage keeps the text until Play clears it.
TEST_F(SpecialEntriesTest, AnnouncementsBetweenTwoDancesTakeAlmostNoPauseAndStayOnTheDisplayUntilPlay)
{
    queue.entries = {Hora, Announce, Mayim, Zemer};
    seq().play();
    playToEnd();
    engine.clearCalls();
    // The bound of 1.1 s is far below the 5 s pause, so the message has to come up without waiting
    // for it.
    ASSERT_TRUE(runUntil([this] { return st().nowPlaying == QStringLiteral("ANNOUNCEMENTS     ."); }, 1100));
    EXPECT_EQ(st().showMessage, QStringLiteral("ANNOUNCEMENTS"));
    EXPECT_EQ(pauseBox.text(), QStringLiteral(".1"));
    run(200);
    EXPECT_EQ(st().nowPlaying, Mayim) << "a tenth of a second, not the pause";
    EXPECT_FALSE(engine.calls().contains(QStringLiteral("play()"))) << "loaded without a sound: no chirp";
    EXPECT_TRUE(st().stoppedShown);
    EXPECT_FALSE(st().started);
    EXPECT_EQ(pauseBox.text(), QStringLiteral("5")) << "the pause box gets its text back";
    EXPECT_EQ(st().showMessage, QStringLiteral("ANNOUNCEMENTS"));
    EXPECT_EQ(queue.entries, QStringList{Zemer});
    EXPECT_EQ(session.eveningPlayed(), (QStringList{Hora, Mayim})) << "messages never enter the lists";
    EXPECT_EQ(session.playedEarlier().entries(), (QStringList{Hora, Mayim}));

    seq().play();
    EXPECT_TRUE(st().showMessage.isEmpty());
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);
}

// Nothing follows the message, so there is no dance to load and its text keeps the line, with play
// stopped.
TEST_F(SpecialEntriesTest, MessageAsTheLastEntryStaysOnTheLine)
{
    queue.entries = {Hora, QStringLiteral("SHOW:Thank you")};
    endFirstDanceAndWaitForTheAdvance();
    EXPECT_EQ(st().nowPlaying, QStringLiteral("Thank you     ."));
    EXPECT_TRUE(st().stoppedShown);
    EXPECT_TRUE(queue.entries.isEmpty());
    EXPECT_FALSE(notices.visible());
}

// STOP loads a dance that follows it but leaves a message in the queue, so Announce and Zemer are
// both still there after the advance. Play then takes the message, and its tenth of a second
// brings up Zemer, loaded and silent; the 500 ms run covers that.
TEST_F(SpecialEntriesTest, PlayWithStopOnTheLineAndAMessageNextTakesTheMessageInsteadOfCirclingWithNext)
{
    queue.entries = {Hora, Stop, Announce, Zemer};
    endFirstDanceAndWaitForTheAdvance();
    ASSERT_EQ(st().nowPlaying, Stop);
    ASSERT_EQ(queue.entries, (QStringList{Announce, Zemer}));
    ASSERT_TRUE(st().stoppedShown);
    seq().play();
    run(500);
    EXPECT_TRUE(queue.entries.isEmpty());
    EXPECT_EQ(st().nowPlaying, Zemer) << "loaded and stopped after the message";
    EXPECT_TRUE(st().stoppedShown);
    EXPECT_FALSE(st().started);
    EXPECT_EQ(st().showMessage, QStringLiteral("ANNOUNCEMENTS"));
    EXPECT_EQ(pauseBox.text(), QStringLiteral("5"));
}

// The bare word ANNOUNCEMENTS is refused as well, without the SHOW: prefix. A refusal takes
// nothing from the queue, so the user can reorder it and press Play again.
TEST_F(SpecialEntriesTest, StopOrMessageCannotOpenTheEvening)
{
    for (const QString& first : {Stop, Announce, QStringLiteral("ANNOUNCEMENTS")}) {
        SCOPED_TRACE(first.toStdString());
        // Prompts add up over the passes; clearing them lets each pass expect exactly one.
        prompts.clear();
        queue.entries = {first, Hora};
        seq().play();
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.shown().front().text,
                  QStringLiteral("STOPs and SHOW messages can't be first entry in program queue\r\nPlease remove or "
                                 "put lower in the queue"));
        EXPECT_EQ(queue.entries, (QStringList{first, Hora}));
        EXPECT_FALSE(st().started);
    }
}

TEST_F(SpecialEntriesTest, TeaserWithNothingBehindIsRemovedAndPlayEnds)
{
    queue.entries = {Hora, Teaser};
    endFirstDanceAndWaitForTheAdvance();
    EXPECT_TRUE(queue.entries.isEmpty());
    EXPECT_EQ(st().teaserPhase, SequencerState::TeaserPhase::None);
    // Twice the pause goes by and the engine still holds Hora's file, so nothing was loaded after
    // the teaser was dropped.
    run(10000);
    EXPECT_EQ(engine.fileName(), pathOf(record(Hora)));
}

TEST_F(SpecialEntriesTest, PlayAfterDelayDuringATeaserStartsTheDanceAfterOnePause)
{
    queue.entries = {Hora, Teaser, Mayim};
    seq().play();
    playToEnd();
    ASSERT_TRUE(runUntil([this] { return st().teaserPhase == SequencerState::TeaserPhase::Snippet; }, 8000));
    // 3 s into the 10 s snippet, so the teaser is cut off in the middle and its hold-off must not
    // follow.
    run(3000);
    seq().playAfterDelay();
    EXPECT_EQ(st().teaserPhase, SequencerState::TeaserPhase::None);
    EXPECT_FALSE(st().teaserInProgressShown);
    EXPECT_TRUE(st().delayedStartPending);
    EXPECT_FALSE(st().playEnabled);
    EXPECT_NE(engine.activity(), AudioEngine::Activity::Playing);
    // 4.9 s of silence and a start within the next 0.2 s pin the delay to one 5 s pause; the 10 s
    // hold-off would still be silent here.
    run(4900);
    EXPECT_NE(engine.activity(), AudioEngine::Activity::Playing);
    run(200);
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);
    EXPECT_EQ(engine.fileName(), pathOf(record(Mayim)));
    EXPECT_LT(engine.position(), 0.2);
    EXPECT_TRUE(st().playEnabled);
}

TEST_F(SpecialEntriesTest, SecondStartOnOneDateRecordsTheTeachingDateWhenTheSettingIsOn)
{
    // Set before the first call of seq(), as SetUp does with the teaser times. Hora stands in the
    // queue twice, so its second start falls on the same date, while Mayim starts once and serves
    // as the counterexample.
    options.autoTeachOnSecondPlay = true;
    queue.entries = {Hora, Mayim, Hora};
    seq().play();
    EXPECT_EQ(record(Hora).LastTaught, DanceRecord::neverDate()) << "not at the first start";
    playToEnd();
    runUntil(
        [this] {
            // The name on the line is not enough: a queued entry is shown there before it sounds,
            // and playToEnd below needs a dance that is already playing.
            return st().nowPlaying == Mayim && st().started && engine.activity() == AudioEngine::Activity::Playing;
        },
        8000);
    playToEnd();
    runUntil([this] { return queue.entries.isEmpty(); }, 8000);
    EXPECT_EQ(record(Hora).LastTaught.date(), QDate(2026, 12, 16));
    EXPECT_EQ(record(Mayim).LastTaught, DanceRecord::neverDate());
}

// The period of 5 is in weeks: 34 days ago is inside, 35 is out. Bold marks the newest fifth, here
// one week, so 6 days is bold and 7 is not. Entries keep the order of the table.
TEST(RecentlyTaughtTest, PeriodBoldFifthRepertoireAndAFullHolder)
{
    DanceTable table;
    const QDate today(2026, 12, 16);
    const auto add = [&](const QString& name, int daysAgo, int repertoire = 1) {
        DanceRecord r;
        r.DisplayName = name;
        // Midnight marked UTC, so that the number of days to today does not depend on the time
        // zone of the machine.
        r.LastTaught = QDateTime(today.addDays(-daysAgo), QTime(0, 0), Qt::UTC);
        r.Repertoire = static_cast<std::uint8_t>(repertoire);
        r.Type = 3;
        table.append(r);
    };
    add(QStringLiteral("A 34 days"), 34);
    add(QStringLiteral("B 35 days"), 35);
    add(QStringLiteral("C 6 days"), 6);
    add(QStringLiteral("D 7 days"), 7);
    add(QStringLiteral("E other repertoire"), 1, 2);
    add(QStringLiteral("F never"), 0);
    // The helper derives each date from a number of days, so the date that means never is put in
    // afterwards, by the row's index.
    table[5].LastTaught = DanceRecord::neverDate();

    // Repertoire 0 takes in all repertoires, which is why E is listed; with 1 it drops out and A,
    // C and D remain.
    const SpecialEntries::RecentlyTaught all = SpecialEntries::recentlyTaught(table, today, 5, 0, 0);
    QStringList names;
    QStringList bold;
    for (const auto& e : all.entries) {
        names << e.displayName;
        if (e.bold)
            bold << e.displayName;
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("A 34 days"), QStringLiteral("C 6 days"), QStringLiteral("D 7 days"),
                                  QStringLiteral("E other repertoire")}));
    EXPECT_EQ(bold, (QStringList{QStringLiteral("C 6 days"), QStringLiteral("E other repertoire")}));
    EXPECT_FALSE(all.holderFull);

    EXPECT_EQ(SpecialEntries::recentlyTaught(table, today, 5, 1, 0).entries.size(), 3) << "repertoire box 1 only";
    // With 226 entries already in the holder only 2 of the 4 matches fit, so the list is cut short
    // and holderFull reports it.
    const SpecialEntries::RecentlyTaught nearlyFull = SpecialEntries::recentlyTaught(table, today, 5, 0, 226);
    EXPECT_EQ(nearlyFull.entries.size(), 2);
    EXPECT_TRUE(nearlyFull.holderFull);
}
