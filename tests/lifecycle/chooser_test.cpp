/*
 * Drives the chooser through programmer and database choices with a recording shell and opener in
 * place of the windows and the loader. A test prepares the chooser, shows it and makes choices;
 * the opener fills the session's dance table, and the shell keeps visibility, titles and the end
 * code. Session and running log are real, so the tests can follow what a choice leaves in them,
 * such as the evening's database, the played marks and the programmer entries.
 */
#include "lifecycle/chooser.h"
#include "playback/runninglog.h"
#include "session/session.h"
#include "settings/windowtitles.h"
#include "support/qtprinters.h"
#include "support/recordingshell.h"
#include "support/scriptedprompts.h"
#include "support/tempprogramdir.h"

#include <gtest/gtest.h>

namespace {

class ChooserTest : public ::testing::Test {
protected:
    ChooserTest()
    {
        // Three names against two lets the number of dances tell which database is loaded.
        opener.namesInternational = {QStringLiteral("Hora"), QStringLiteral("Misirlou"), QStringLiteral("Tzadik")};
        opener.namesIsraeli = {QStringLiteral("Erev Ba"), QStringLiteral("Mayim")};
        inputs.programmerNames = {QStringLiteral("Ann"), QStringLiteral("Bo")};
        inputs.nicknames = {QStringLiteral("Folk"), QStringLiteral("Israeli")};
    }

    void prepare() { chooser.prepare(); }

    // With notYetChosen set beforehand and both nicknames given, this stops at the database
    // question; otherwise it ends with International opened.
    void startAndChooseAnn()
    {
        prepare();
        chooser.showForStartUp();
        chooser.programmerChosen(0);
    }

    // Names come back in table order, so expected lists must follow the order of the opener's
    // names.
    QStringList crossedOut() const
    {
        QStringList names;
        for (int i = 0; i < session.dances().count(); ++i) {
            if (session.dances()[i].CrossedOut)
                names.append(session.dances()[i].DisplayName);
        }
        return names;
    }

    TempProgramDir dir;
    Session session;
    RecordingShell shell;
    ScriptedPrompts prompts;
    RunningLog runningLog{dir.path()};
    RecordingOpener opener{session};
    Chooser::Inputs inputs;
    // Declared last because it is built from the members above. The callback reads inputs at the
    // time of the call, so a test can change them after construction, before prepare().
    Chooser chooser{session, shell, shell, prompts, runningLog, opener, [this] {
                        return inputs;
                    }};
};

TEST_F(ChooserTest, ButtonsShowUsedSlotsWithGuestFirst)
{
    // Sixteen empty names with two filled in: slots 2 and 6 show because they have names, slot 0
    // because an empty first slot stands for Guest.
    inputs.programmerNames = QStringList(16);
    inputs.programmerNames[2] = QStringLiteral("Cleo");
    inputs.programmerNames[6] = QStringLiteral("Tom & Jerry");
    prepare();
    chooser.showForStartUp();

    QList<int> visible;
    for (int slot = 0; slot < Chooser::ProgrammerSlots; ++slot) {
        if (chooser.programmerButtonVisible(slot))
            visible.append(slot);
    }
    EXPECT_EQ(visible, (QList<int>{0, 2, 6}));
    EXPECT_EQ(chooser.programmerCaption(0), QStringLiteral("Guest"));
    EXPECT_EQ(chooser.favoritesCaptions().first(), QStringLiteral("Guest"));
    EXPECT_EQ(chooser.heading(), QStringLiteral("Please select today's programmer"));
    EXPECT_TRUE(chooser.visible());
    EXPECT_FALSE(shell.mainVisible);

    // Qt reads an ampersand in button text as a shortcut mark, so the name must reach session,
    // label and log with the character unchanged.
    chooser.programmerChosen(6);
    EXPECT_EQ(session.programmer(), QStringLiteral("Tom & Jerry"));
    EXPECT_EQ(shell.programmerLabel, QStringLiteral("Programmer: Tom & Jerry"));
    EXPECT_EQ(session.playedEarlier().entries(), QStringList{QStringLiteral("Programmer: Tom & Jerry")});
}

// The question appears only if both databases have a nickname and the choice is still open.
// Otherwise the one with a nickname opens, and International opens when both or neither have one.
TEST_F(ChooserTest, NicknamesDecideWhetherTheDatabaseIsAsked)
{
    struct Case {
        const char* name;
        QString first, second;
        bool notYetChosen;
        QList<DatabaseId> opened;
        bool changeDatabaseEnabled;
    };
    const Case cases[] = {
        {"only Database 1 named", QStringLiteral("Folk"), QString(), false, {DatabaseId::International}, false},
        {"only Database 2 named", QStringLiteral(" "), QStringLiteral("Isr"), false, {DatabaseId::Israeli}, false},
        {"neither named", QString(), QString(), false, {DatabaseId::International}, false},
        {"both named, not chosen yet", QStringLiteral("Folk"), QStringLiteral("Isr"), true, {}, true},
        {"both named, word known",
         QStringLiteral("Folk"),
         QStringLiteral("Isr"),
         false,
         {DatabaseId::International},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Session, shell and opener are new for each case, so a recorded opening or title cannot
        // come from an earlier one.
        Session s;
        RecordingShell sh;
        RecordingOpener op{s};
        Chooser::Inputs in;
        in.programmerNames = {QStringLiteral("Ann")};
        in.nicknames = {c.first, c.second};
        Chooser ch{s, sh, sh, prompts, runningLog, op, [&in] {
                       return in;
                   }};
        ch.prepare();
        // Has to be set before the programmer is chosen, since that choice decides whether to ask
        // or to open.
        ch.setNotYetChosen(c.notYetChosen);
        ch.showForStartUp();
        ch.programmerChosen(0);
        EXPECT_EQ(op.opened, c.opened);
        EXPECT_EQ(sh.changeDatabaseEnabled, c.changeDatabaseEnabled);
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(ch.visible());
            EXPECT_TRUE(ch.askingDatabase());
            EXPECT_EQ(ch.heading(), QStringLiteral("Please choose a database to open:"));
            EXPECT_FALSE(ch.programmerButtonVisible(0));
            // Asking uses up the flag, even though no database has been picked yet.
            EXPECT_FALSE(ch.notYetChosen());
            EXPECT_EQ(sh.title, WindowTitles::programmer(QStringLiteral("Ann")));
        } else {
            EXPECT_FALSE(ch.visible());
            EXPECT_TRUE(sh.mainVisible);
            // The comparison serves as the index: false gives 0 for International, true gives 1
            // for Israeli.
            EXPECT_EQ(sh.title, WindowTitles::programmerAndDatabase(QStringLiteral("Ann"),
                                                                    in.nicknames[c.opened[0] == DatabaseId::Israeli]));
        }
    }
}

TEST_F(ChooserTest, TitlesKeepTheirSpacing)
{
    const QString title = WindowTitles::programmerAndDatabase(QStringLiteral("Ann"), QStringLiteral("Folk"));
    EXPECT_TRUE(title.startsWith(QStringLiteral("Quorva Player version: ")));
    // The programmer text brings its own leading space, so 51 spaces stand before it in all. The
    // version lies between the two checked parts and may change freely.
    EXPECT_TRUE(title.contains(QStringLiteral(") Written by Kestrand") + QString(50, QLatin1Char(' ')) +
                               QStringLiteral(" The programmer is: Ann") + QString(31, QLatin1Char(' ')) +
                               QStringLiteral("Database is: Folk")));
    EXPECT_EQ(WindowTitles::resumedProgrammer(QStringLiteral("Bo")),
              QStringLiteral("Quorva Player Written by Kestrand") + QString(75, QLatin1Char(' ')) +
                  QStringLiteral(" The programmer is: Bo"));
}

// Goes through two database choices, one at start-up and one as a later change, to separate what
// happens on both from what happens once.
TEST_F(ChooserTest, ChoosingADatabaseOpensItOnceAndRemindsOfReverbOnce)
{
    chooser.setNotYetChosen(true);
    startAndChooseAnn();
    chooser.databaseChosen(DatabaseId::Israeli);
    EXPECT_EQ(session.database(), DatabaseId::Israeli);
    EXPECT_EQ(session.eveningDatabase(), DatabaseId::Israeli);
    EXPECT_EQ(session.dances().count(), 2);
    EXPECT_TRUE(shell.mainVisible);
    EXPECT_FALSE(chooser.visible());
    // The first opening has nothing to clear; the later change must clear exactly once.
    EXPECT_TRUE(shell.callsStartingWith(QStringLiteral("superClear")).isEmpty());

    chooser.changeDatabase();
    EXPECT_TRUE(chooser.visible());
    EXPECT_FALSE(shell.mainVisible);
    EXPECT_TRUE(chooser.askingDatabase());
    chooser.databaseChosen(DatabaseId::International);
    EXPECT_EQ(session.eveningDatabase(), DatabaseId::Israeli) << "the evening's database stays the first one";
    EXPECT_EQ(shell.callsStartingWith(QStringLiteral("superClear")).size(), 1);
    // The total covers both choices, so one of the two saved nothing.
    EXPECT_EQ(opener.setupSaves, 1) << "a database-only choice saves the settings";
    EXPECT_EQ(shell.callsStartingWith(QStringLiteral("remindReverb")).size(), 1);
    EXPECT_EQ(chooser.mode(), Chooser::Mode::StartUp);
}

// Each opening refills the dance table, so played marks survive only if they are kept elsewhere
// and put back when the evening's own database returns.
TEST_F(ChooserTest, CrossedOutMarksFollowTheEveningsDatabase)
{
    startAndChooseAnn();
    ASSERT_EQ(opener.opened, QList<DatabaseId>{DatabaseId::International});
    // Row 1 is Misirlou in the International list, and International became the evening's database
    // by being opened first.
    session.dances()[1].CrossedOut = true; // Misirlou was played

    chooser.changeDatabase();
    chooser.databaseChosen(DatabaseId::Israeli);
    EXPECT_TRUE(crossedOut().isEmpty());
    session.dances()[0].CrossedOut = true; // a mark in the other database is not the evening's

    chooser.changeDatabase();
    chooser.databaseChosen(DatabaseId::International);
    // The table was filled twice since the mark was set. Only Misirlou returns; the mark made in
    // the Israeli table is not carried over.
    EXPECT_EQ(crossedOut(), QStringList{QStringLiteral("Misirlou")});

    // Closing the chooser after Ctrl+P opens the same database again: the marks stay.
    session.dances()[2].CrossedOut = true;
    chooser.changeProgrammer();
    EXPECT_TRUE(chooser.close());
    // International, Israeli, International, and International once more on closing. That last
    // reload is why the new mark on row 2, Tzadik, has to be saved first.
    EXPECT_EQ(opener.opened.size(), 4);
    EXPECT_EQ(crossedOut(), (QStringList{QStringLiteral("Misirlou"), QStringLiteral("Tzadik")}));
    EXPECT_TRUE(shell.mainVisible);
}

// A change of programmer enters the session's list each time, but the running log only if that
// file exists already.
TEST_F(ChooserTest, ChangeOfProgrammerIsLoggedOnceTheEveningHasBegun)
{
    startAndChooseAnn();
    chooser.changeProgrammer();
    EXPECT_FALSE(shell.mainVisible);
    EXPECT_EQ(chooser.heading(), QStringLiteral("Please select today's programmer"));
    chooser.programmerChosen(1);
    EXPECT_EQ(session.programmer(), QStringLiteral("Bo"));
    EXPECT_EQ(shell.title, WindowTitles::programmer(QStringLiteral("Bo")));
    EXPECT_FALSE(runningLog.exists()) << "no dance started: no running log to add to";
    EXPECT_EQ(opener.opened.size(), 1) << "a new programmer does not reload the database";

    // A header and one dance stand in for an evening that has begun, so the next change has a log
    // to be added to.
    runningLog.writeHeader(QStringLiteral("Bo"), QStringLiteral("international"), QStringLiteral("8:00"));
    runningLog.append(QStringLiteral("Hora"));
    chooser.changeProgrammer();
    chooser.programmerChosen(0);
    EXPECT_EQ(runningLog.read().entries.last(), QStringLiteral("Programmer: Ann"));
    EXPECT_EQ(session.eveningPlayed().last(), QStringLiteral("Programmer: Ann"));
    // All three choices are listed, including the two made before the log existed.
    EXPECT_EQ(session.playedEarlier().entries(),
              (QStringList{QStringLiteral("Programmer: Ann"), QStringLiteral("Programmer: Bo"),
                           QStringLiteral("Programmer: Ann")}));
    EXPECT_TRUE(shell.mainVisible);
}

TEST_F(ChooserTest, ClosingAtStartUpAsksWhenTraditionalPopupsAreOn)
{
    inputs.doTradPopups = true;
    prepare();
    chooser.showForStartUp();
    prompts.answerNo();
    EXPECT_FALSE(chooser.close());
    EXPECT_TRUE(chooser.visible());
    EXPECT_EQ(prompts.last().text, QStringLiteral("Are you sure you want to exit?"));
    // The shell's end code stays at -1 until an end is requested, so a refused exit must leave it
    // there.
    EXPECT_EQ(shell.endCode, -1);

    prompts.answerYes();
    EXPECT_TRUE(chooser.close());
    EXPECT_EQ(shell.endCode, 0);
    EXPECT_TRUE(opener.opened.isEmpty());

    inputs.doTradPopups = false;
    // The first shell already holds end code 0, so the quiet case needs its own to prove anything.
    Session s;
    RecordingShell sh;
    RecordingOpener op{s};
    Chooser quiet{s, sh, sh, prompts, runningLog, op, [this] {
                      return inputs;
                  }};
    quiet.prepare();
    quiet.showForStartUp();
    // The prompts are shared with the first half, so the test compares counts instead of expecting
    // none.
    const auto asked = prompts.shown().size();
    EXPECT_TRUE(quiet.close());
    EXPECT_EQ(prompts.shown().size(), asked);
    EXPECT_EQ(sh.endCode, 0);
}

// A failed load ends with code 1, apart from the 0 of an ordinary close, and leaves the session
// without an open database.
TEST_F(ChooserTest, FailedLoadEndsTheProgram)
{
    opener.failLoad = true;
    startAndChooseAnn();
    EXPECT_EQ(shell.endCode, 1);
    EXPECT_FALSE(session.databaseOpened());
}

} // namespace
