/*
 * Runs the start-up and shutdown sequences against recording doubles, with real files confined to
 * a temporary program directory. A start-up test prepares the scripted settings, and where needed
 * a running log or a failure, then calls start() and reads the outcome from the chooser, the
 * session and the calls the shell recorded. The shutdown tests build a Shutdown over a session
 * whose flags decide which steps run, and count the hooks it calls. Preparation has to come before
 * the run, since both sequences act on the state they find.
 */
#include "audio/audioengine.h"
#include "lifecycle/chooser.h"
#include "lifecycle/shutdown.h"
#include "lifecycle/startup.h"
#include "platform/notices.h"
#include "platform/singleinstance.h"
#include "playback/resumestep.h"
#include "playback/runninglog.h"
#include "session/session.h"
#include "settings/settings.h"
#include "settings/windowtitles.h"
#include "support/qtprinters.h"
#include "support/recordingshell.h"
#include "support/scriptedprompts.h"
#include "support/tempprogramdir.h"
#include "support/virtualtimers.h"

#include <QFile>

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Only what start-up and shutdown ask of the engine.
class QuietEngine final : public AudioEngine {
public:
    // The completion callback is dropped, so code that waits for a load to finish would wait
    // forever here; just the path is kept, and fileName() returns it.
    void load(const QString& path, LoadDone) override { file = path; }
    bool loading() const override { return false; }
    double duration() const override { return -1; }
    double position() const override { return 0; }
    QString fileName() const override { return file; }
    Activity activity() const override { return Activity::Stopped; }
    void seekToFraction(double) override {}
    void setCdDrive(const QString& drive) override { cdDrive = drive; }
    void setTempo(double) override {}
    void setSpeed(double) override {}
    double speed() const override { return 1.0; }
    void setVolume(int) override {}
    void applyTone(ToneBand) override {}
    void play() override {}
    // Both ways of stopping add to the same counter, so a check on stops says that the engine was
    // stopped, not by which call.
    void stop() override { ++stops; }
    void stopAndReloadAtMarker() override { ++stops; }
    void pauseAndRewindToMarker() override {}
    void releaseFile() override {}
    void shutDown() override { ++dones; }
    Error lastError() const override { return Error::None; }
    Error reopenOutput() override { return Error::None; }

    QString file;
    QString cdDrive;
    int stops = 0;
    int dones = 0;
};

// Records which names the resume hands to the replay step; what the step does
// with them is the sequencer's (the evening's tests run the real one).
class ReplayNames final : public ResumeStep {
public:
    void replayPlayed(const QString& name) override { replayed.append(name); }
    QStringList replayed;
};

// Puts a session, chooser and running log together around the doubles, so that a test can follow a
// start-up on into the chooser's questions and the opening of a database.
class StartUpTest : public ::testing::Test {
protected:
    // The default case is an ordinary settings file: two programmers and two named databases, so
    // the chooser has a real choice in both of its questions. The opener's lists differ in length,
    // two names against three, so a dance count tells which database was opened.
    StartUpTest()
    {
        opener.namesInternational = {QStringLiteral("Hora"), QStringLiteral("Misirlou")};
        opener.namesIsraeli = {QStringLiteral("Erev Ba"), QStringLiteral("Mayim"), QStringLiteral("Zemer Atik")};
        fileSettings.setNickname(DatabaseId::International, QStringLiteral("Folk"));
        fileSettings.setNickname(DatabaseId::Israeli, QStringLiteral("Israeli"));
        fileSettings.programmerNames[0] = QStringLiteral("Ann");
        fileSettings.programmerNames[1] = QStringLiteral("Bo");
        fileSettings.cdDrive = QStringLiteral("d:");
        fileSettings.mouseWheelText = QStringLiteral("10");
    }

    // Builds a fresh StartUp over the fixture's objects on each call and runs it to its result.
    // The shell is passed twice because it fills two of the roles StartUp asks for.
    StartUp::Result start()
    {
        StartUp startUp({session, settings, shell, shell, prompts, notices, instance, chooser, runningLog, replay,
                         engine,
                         [this](Settings& out) {
                             ++settingsReads;
                             // The settings are handed over whatever outcome follows, so a
                             // scripted RestartStartUp still leaves usable names behind.
                             out = fileSettings;
                             // Outcomes are used up from the front, one per read. With two entries
                             // the first two reads get them, and a further read would get Read.
                             return outcomes.isEmpty() ? StartUp::SettingsOutcome::Read : outcomes.takeFirst();
                         },
                         [this] {
                             // An empty text means that the audio check found nothing wrong. The
                             // text is read when start-up asks, so a test may set it at any time
                             // before start().
                             return audioProblem;
                         }});
        return startUp.run();
    }

    // Members are built in the order they are declared, and later ones use earlier ones: the
    // notices need the timers, the instance and the log need the directory's path, the opener
    // needs the session, and the chooser needs nearly all of them. Moving a line up can hand out a
    // reference to an object that does not exist yet.
    TempProgramDir dir;
    Session session;
    Settings settings;
    // Plays the part of the settings file. Tests change this copy before start(); settings itself
    // is overwritten when the read hook runs.
    Settings fileSettings;
    RecordingShell shell;
    ScriptedPrompts prompts;
    VirtualTimers timers;
    Notices notices{timers};
    SingleInstance instance{dir.path()};
    RunningLog runningLog{dir.path()};
    RecordingOpener opener{session};
    // The chooser is built before any settings have been read, so it gets a function instead of
    // values. Called after the read, it returns the names start-up has just filled in.
    Chooser chooser{session, shell, shell, prompts, runningLog, opener, [this] {
                        return Chooser::Inputs{
                            settings.programmers(),
                            {settings.nickname(DatabaseId::International), settings.nickname(DatabaseId::Israeli)},
                            settings.doTradPopups};
                    }};
    ReplayNames replay;
    QuietEngine engine;
    QList<StartUp::SettingsOutcome> outcomes;
    QString audioProblem;
    int settingsReads = 0;
};

// Follows the normal path in two stages: first what stands after start-up alone, with the chooser
// open and no database opened, then what the two answers lead to.
TEST_F(StartUpTest, WithoutAnInterruptedEveningTheChooserAsks)
{
    ASSERT_EQ(start(), StartUp::Result::Running);
    EXPECT_TRUE(chooser.visible());
    EXPECT_FALSE(shell.mainVisible);
    EXPECT_FALSE(shell.startingUpVisible);
    EXPECT_EQ(chooser.programmerCaption(1), QStringLiteral("Bo"));
    EXPECT_TRUE(chooser.notYetChosen()) << "the database is asked for after the programmer";
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_EQ(engine.stops, 1) << "whatever the engine held is stopped";
    EXPECT_EQ(engine.cdDrive, QStringLiteral("d:"));
    EXPECT_TRUE(session.pickLists().countries().contains(QStringLiteral("  ALL")));
    // The fixture sets neither size, so these numbers do not come from the scripted file values.
    EXPECT_EQ(settings.displayHeight, 11000);
    EXPECT_EQ(settings.displayWidth, 15000);
    // Looking at the first and the last recorded call pins the order: the starting-up window comes
    // before everything else the shell is asked, and finishStartUp closes the sequence.
    EXPECT_EQ(shell.calls.first(), QStringLiteral("showStartingUp 1"));
    EXPECT_EQ(shell.calls.last(), QStringLiteral("finishStartUp"));

    chooser.programmerChosen(0);
    EXPECT_TRUE(chooser.askingDatabase());
    chooser.databaseChosen(DatabaseId::Israeli);
    // Three is the length of the opener's Israeli list; the international one would give two.
    EXPECT_EQ(session.dances().count(), 3);
    EXPECT_TRUE(shell.mainVisible);
}

// Covers the two checks that can end the process, a second running copy and an audio problem. Both
// must come before the settings are read, which the read counter proves by staying at zero.
TEST_F(StartUpTest, ChecksThatStopTheProgramTouchNoSettings)
{
    // Stands for a copy that is already running. It takes the lock on the same directory as the
    // fixture's own instance, and it has to do so before start().
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.acquire());
    EXPECT_EQ(start(), StartUp::Result::EndProcess);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Already running ... \r\n- If you forgot, X this window and use that one\r\n\r\n- Or if "
                             "you just started it, wait for that one to finish starting up; or kill old processes "
                             "still lying around.\r\n\r\nTo do the latter:\r\nGo into Task Manager/Details, R click "
                             "on QuorvaPlayer entries, and select End Task"));
    EXPECT_FALSE(shell.startingUpVisible);
    EXPECT_EQ(settingsReads, 0);
    // Neither the refused start nor the lock itself leaves a file in the program directory.
    EXPECT_TRUE(dir.entries().isEmpty());

    // A directory of its own is needed because the first one is still locked: with the fixture's
    // instance this run would end at the running-copy check and never reach the audio check.
    TempProgramDir other;
    SingleInstance otherInstance(other.path());
    StartUp audio({session, settings, shell, shell, prompts, notices, otherInstance, chooser, runningLog, replay,
                   engine,
                   [this](Settings&) {
                       ++settingsReads;
                       return StartUp::SettingsOutcome::Read;
                   },
                   [] {
                       return QStringLiteral("SOUNDTOUCH not found\r\n...");
                   }});
    EXPECT_EQ(audio.run(), StartUp::Result::EndProcess);
    EXPECT_EQ(prompts.last().text, QStringLiteral("SOUNDTOUCH not found\r\n..."));
    EXPECT_EQ(settingsReads, 0);
}

TEST_F(StartUpTest, SettingsRecoveryRestartsOnceOrFallsBackToBuiltInValues)
{
    // Both reads ask for a restart. The first is obeyed, so the settings are read again; the
    // second is not, and start-up carries on to the chooser, which makes two reads in all.
    outcomes = {StartUp::SettingsOutcome::RestartStartUp, StartUp::SettingsOutcome::RestartStartUp};
    EXPECT_EQ(start(), StartUp::Result::Running);
    EXPECT_EQ(settingsReads, 2) << "start-up runs again once, not forever";
    EXPECT_TRUE(chooser.visible());

    // The start above has already used the fixture's session, shell and chooser, so the second
    // half gets new ones. Otherwise the call counts and the opened list would mix both runs.
    Session s;
    RecordingShell sh;
    RecordingOpener op{s};
    TempProgramDir d;
    SingleInstance inst(d.path());
    // These inputs are default-built and not taken from the settings, yet the chooser must still
    // offer a programmer.
    Chooser ch{s, sh, sh, prompts, runningLog, op, [] {
                   return Chooser::Inputs{};
               }};
    // The audio check is left empty in the last argument, and start-up has to accept that and go
    // on.
    StartUp builtIn({s,
                     settings,
                     sh,
                     sh,
                     prompts,
                     notices,
                     inst,
                     ch,
                     runningLog,
                     replay,
                     engine,
                     [](Settings& out) {
                         out = Settings::builtInValues();
                         return StartUp::SettingsOutcome::BuiltInValues;
                     },
                     {}});
    EXPECT_EQ(builtIn.run(), StartUp::Result::Running);
    // The user still reaches an evening: Guest on Database 1.
    ASSERT_TRUE(ch.visible());
    EXPECT_EQ(ch.programmerCaption(0), QStringLiteral("Guest"));
    ch.programmerChosen(0);
    // Choosing the programmer opens the database at once. With no second database named there is
    // nothing to ask.
    EXPECT_EQ(op.opened, QList<DatabaseId>{DatabaseId::International});
    EXPECT_TRUE(sh.mainVisible);
    EXPECT_FALSE(sh.changeDatabaseEnabled) << "no second database is named";
    EXPECT_EQ(sh.callsStartingWith(QStringLiteral("finishStartUp")).size(), 1);
}

// A nickname of a single space counts as no name. That leaves one named database, so start-up
// selects it and the programmer's choice opens it without a second question.
TEST_F(StartUpTest, BlankFirstNicknameMakesTheSecondDatabaseTheChoice)
{
    fileSettings.setNickname(DatabaseId::International, QStringLiteral(" "));
    start();
    EXPECT_EQ(session.database(), DatabaseId::Israeli);
    chooser.programmerChosen(0);
    EXPECT_EQ(opener.opened, QList<DatabaseId>{DatabaseId::Israeli});
}

TEST_F(StartUpTest, InterruptedEveningIsResumedFromTheRunningLog)
{
    // The first three lines are the programmer, the database and the start time; the entries of
    // the evening follow. "Programmer: Bo" among them is a change of programmer and not a dance,
    // and the empty entry ends the list, so "After the gap" is not replayed.
    dir.writeLines(QStringLiteral("temp.txt"),
                   {QStringLiteral("Ann"), QStringLiteral("israeli"), QStringLiteral("7:32:10 PM"),
                    QStringLiteral("Erev Ba"), QStringLiteral("Mayim"), QStringLiteral("Programmer: Bo"),
                    QStringLiteral("Zemer Atik"), QString(), QStringLiteral("After the gap")});

    ASSERT_EQ(start(), StartUp::Result::Running);
    EXPECT_FALSE(chooser.visible());
    EXPECT_TRUE(shell.mainVisible);
    EXPECT_EQ(opener.opened, QList<DatabaseId>{DatabaseId::Israeli});
    EXPECT_EQ(replay.replayed,
              (QStringList{QStringLiteral("Erev Ba"), QStringLiteral("Mayim"), QStringLiteral("Zemer Atik")}))
        << "the replay stops at the first empty entry";
    // Ann is in the log's first line, but the later change wins: the evening goes on with the
    // programmer who was last at work.
    EXPECT_EQ(session.programmer(), QStringLiteral("Bo"));
    EXPECT_EQ(shell.programmerLabel, QStringLiteral("Programmer: Bo"));
    EXPECT_EQ(shell.title, WindowTitles::resumedProgrammer(QStringLiteral("Bo")));
    // The start time is the one from the log, so a resumed evening keeps its original beginning.
    EXPECT_EQ(session.programStartTime(), QStringLiteral("7:32:10 PM"));
    EXPECT_FALSE(session.resuming());
    EXPECT_FALSE(notices.visible());
    EXPECT_EQ(shell.callsStartingWith(QStringLiteral("restoreQueues")).size(), 1);
    EXPECT_EQ(shell.callsStartingWith(QStringLiteral("showDisplayIfOn")).size(), 1);

    // The programmer's change is kept in the rebuilt log and in Played Earlier.
    EXPECT_EQ(session.eveningPlayed(), QStringList{QStringLiteral("Programmer: Bo")});
    EXPECT_EQ(session.playedEarlier().entries(),
              (QStringList{QStringLiteral("Programmer: Ann"), QStringLiteral("Programmer: Bo")}));
    // The log has to be flushed before its file is read, or the bytes on disk might not yet hold
    // the latest entries.
    runningLog.flush();
    // The three dances are absent because the replay double just records their names and logs
    // nothing. Line one still says Ann, followed by the change to Bo, so another resume would end
    // at the same programmer.
    EXPECT_EQ(dir.readBytes(QStringLiteral("temp.txt")),
              QByteArray("Ann\r\nisraeli\r\n7:32:10 PM\r\nProgrammer: Bo\r\n"));
}

// An empty first line means that no programmer had been chosen. There is no evening to go back to,
// even though a database, a time and a dance are present.
TEST_F(StartUpTest, RunningLogWithoutAProgrammerStartsNormally)
{
    dir.writeBytes(QStringLiteral("temp.txt"), "\r\ninternational\r\n8:00 PM\r\nHora\r\n");
    start();
    EXPECT_TRUE(chooser.visible());
    EXPECT_TRUE(opener.opened.isEmpty());
}

// A failed load during a resume ends the process before any dance is replayed. The log must keep
// its exact bytes, because the next start resumes from it.
TEST_F(StartUpTest, ResumeEndsWhenTheDatabaseCannotBeLoaded)
{
    dir.writeLines(QStringLiteral("temp.txt"), {QStringLiteral("Ann"), QStringLiteral("international"),
                                                QStringLiteral("8:00 PM"), QStringLiteral("Hora")});
    opener.failLoad = true;
    EXPECT_EQ(start(), StartUp::Result::EndProcess);
    EXPECT_TRUE(replay.replayed.isEmpty());
    runningLog.flush();
    EXPECT_EQ(dir.readBytes(QStringLiteral("temp.txt")), QByteArray("Ann\r\ninternational\r\n8:00 PM\r\nHora\r\n"))
        << "the evening stays resumable";
}

class ShutdownTest : public ::testing::Test {
protected:
    // The hooks refer to the fixture's fields, so popups and write failures can still be switched
    // after the object is made. They also tie the Shutdown to the fixture's lifetime.
    Shutdown make()
    {
        return Shutdown({session, shell, shell, prompts, engine, dir.path(), [this] { return tradPopups; },
                         [this] {
                             // Counted before the throw, so a failed write still shows as one
                             // attempt.
                             ++databaseWrites;
                             if (failWrite)
                                 throw std::runtime_error("disk full");
                             return true;
                         },
                         [this] {
                             ++settingsUpdates;
                         }});
    }
    void writeRecoveryFiles()
    {
        // The names come from Shutdown itself, so a recovery file added there is covered here
        // without a change.
        for (const QString& name : Shutdown::recoveryFileNames())
            dir.writeLines(name, {QStringLiteral("x")});
    }

    TempProgramDir dir;
    Session session;
    RecordingShell shell;
    ScriptedPrompts prompts;
    QuietEngine engine;
    bool tradPopups = false;
    bool failWrite = false;
    int databaseWrites = 0;
    int settingsUpdates = 0;
};

TEST_F(ShutdownTest, NormalExitRemovesRecoveryFilesAndKeepsEverythingElse)
{
    writeRecoveryFiles();
    // A file that is not on the recovery list, to show that the clean-up removes the listed names
    // and not the whole directory.
    dir.writeLines(QStringLiteral("dance_data_int.txt"), {QStringLiteral("kept")});
    // The next two lines switch on optional steps: the table is written when a database was
    // opened, and the program log when something was played.
    session.setDatabaseOpened(true);
    session.addEveningPlayed(QStringLiteral("Hora"));
    Shutdown shutdown = make();
    EXPECT_TRUE(shutdown.exitRequested());
    EXPECT_TRUE(prompts.shown().empty()) << "no question while traditional popups are off";
    for (const QString& name : Shutdown::recoveryFileNames())
        EXPECT_FALSE(dir.exists(name)) << name.toStdString();
    EXPECT_TRUE(dir.exists(QStringLiteral("dance_data_int.txt")));
    EXPECT_EQ(databaseWrites, 1);
    EXPECT_EQ(settingsUpdates, 1);
    EXPECT_EQ(engine.dones, 1);
    EXPECT_EQ(shell.callsStartingWith(QStringLiteral("writeProgramLog")).size(), 1);
    EXPECT_EQ(shell.title, QStringLiteral("QuorvaPlayer"));
    EXPECT_EQ(shell.endCode, 0);

    EXPECT_TRUE(shutdown.closeRequested()) << "the close that follows does not run it twice";
    EXPECT_EQ(databaseWrites, 1);
}

TEST_F(ShutdownTest, EveryStepRunsAfterAFailureAndFlagsKeepWhatTheySay)
{
    writeRecoveryFiles();
    session.setDatabaseOpened(true);
    session.setKeepRecoveryFiles(true);
    session.setSkipSettingsUpdate(true);
    // The write throws, yet the display must still be closed and the program ended with code 0. A
    // step that let the exception out would skip all that follows it.
    failWrite = true;
    make().run();
    EXPECT_EQ(databaseWrites, 1);
    for (const QString& name : Shutdown::recoveryFileNames())
        EXPECT_TRUE(dir.exists(name)) << name.toStdString();
    EXPECT_EQ(settingsUpdates, 0);
    EXPECT_EQ(shell.callsStartingWith(QStringLiteral("writeProgramLog")).size(), 0) << "nothing was played";
    EXPECT_EQ(shell.callsStartingWith(QStringLiteral("closeDisplay")).size(), 1);
    EXPECT_EQ(shell.endCode, 0);
}

// No database was marked as opened, so writing the table is skipped while the settings are still
// updated. Writing here would put an unloaded table over the user's data.
TEST_F(ShutdownTest, TableThatWasNeverLoadedIsNotWritten)
{
    make().run();
    EXPECT_EQ(databaseWrites, 0);
    EXPECT_EQ(settingsUpdates, 1);
}

TEST_F(ShutdownTest, QuestionsCanKeepTheProgramOpen)
{
    tradPopups = true;
    // One object is asked three times. A refusal must leave it ready for the next request, so that
    // a No now does not block a Yes later.
    Shutdown shutdown = make();
    prompts.answerNo();
    EXPECT_FALSE(shutdown.exitRequested());
    EXPECT_EQ(prompts.last().text, QStringLiteral("Are you sure you want to exit?"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Exit?")) << "Exit asks under its own title";
    prompts.answerNo();
    EXPECT_FALSE(shutdown.closeRequested());
    EXPECT_EQ(prompts.last().title, QString()) << "the close box asks under the program's title";

    prompts.answerYes(); // sure to exit
    EXPECT_TRUE(shutdown.exitRequested());
    EXPECT_EQ(shell.endCode, 0);
}

} // namespace
