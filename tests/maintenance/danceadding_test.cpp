/*
 * Exercises the screen that adds dances in its three forms: one chosen file, a whole directory,
 * and files dropped on a list. The fixture joins a real session, selector, program and holder to
 * scripted prompts, clock and music lengths, with the music files written to a test directory. A
 * test fills the table, writes music, opens the screen, queues the answers to the questions it
 * expects, and presses the add button. Measuring runs on other threads, so the event loop has to
 * be pumped until the adding object is no longer busy. After that the prompt texts, the table and
 * the lists are compared.
 */
#include "database/databasewriter.h"
#include "maintenance/danceadding.h"
#include "maintenance/danceeditscreen.h"
#include "platform/cp1252.h"
#include "platform/pathmapper.h"
#include "queue/holder.h"
#include "queue/programqueue.h"
#include "selector/selector.h"
#include "session/session.h"
#include "settings/settings.h"
#include "support/databasefixture.h"
#include "support/noqueuetarget.h"
#include "support/scriptedaudioengine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

#include <algorithm>
#include <future>
#include <map>

namespace {

// The event loop that brings the pool threads' answers back.
class CoreApp : public ::testing::Environment {
public:
    void SetUp() override
    {
        // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so
        // these are static and outlast this call.
        static int argc = 1;
        static char name[] = "danceadding_test";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Destroys the application while main is still running, not during static destruction.
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QCoreApplication> m_app;
};
::testing::Environment* const coreApp = ::testing::AddGlobalTestEnvironment(new CoreApp);

// Asked for as long as nothing has been added; once a dance is in, the same press without a file
// gives DoneNoFile. The tests compare these texts whole, so spacing and line breaks count.
const QString NoFile = QStringLiteral("Please select a file to add in the file selection box");
const QString DoneNoFile = QStringLiteral("Please select ANOTHER file to add in the file selection box, or hit Quit");
const QString BlankName = QStringLiteral("You've left dance name blank");
const QString CountryQuestion = QStringLiteral(
    "Notice: Country is blank - won't be able to search this dance via Country Menu.  Are you OK with that?");
// Follows a No to the blank country question, in the single add and in the group add alike.
const QString CountryRefused = QStringLiteral("OK, fill something in Country box or select dropdown");
const QString BackupQuestion =
    QStringLiteral("About to add dances. If you haven't done a backup of your database, we recommend pressing "
                   "Cntl-B.\r\n\r\nDo you want to continue with the additions?");
// Appears in the screen's notice area, not as a prompt, so it is looked for in notice().text().
const QString AddedNotice = QStringLiteral("Dances have now been added in correct alphabetical order");

// The playlist editor's entries: what the import inserts, in order.
class RecordingPlaylist final : public PlaylistEntries {
public:
    bool editorShown() const override { return true; }
    void renameEntries(const QString&, const QString&) override {}
    void insertDance(int row, const QString& displayName) override
    {
        // Row and name go into one string, such as "5 Alunelul", so that a single list comparison
        // checks position, name and order of the calls.
        inserted.append(QString::number(row) + u' ' + displayName);
    }
    QStringList inserted;
};

// The screen with the real Selector, Program and Holder over a table, and
// doubles at the edges. Music files are real files of the program directory;
// their lengths are scripted (a file not in the script cannot be measured).
class AddingTest : public DatabaseFixture {
protected:
    AddingTest()
        : paths(dir.path())
        , selector(session.dances(), clock, queueTarget)
        , program(QueueContext{session.dances(), prompts, notices, clock, {}})
        , holder(QueueContext{session.dances(), prompts, notices, clock, {}})
    {
        session.setDatabaseOpened(true);
        // A folder relative to the program directory. The screen therefore opens at dir/music, the
        // same path that native() gives without an argument.
        settings.setAddFolder(DatabaseId::International, QStringLiteral("music"));
        // The evening runs the selection again whenever the table is reset.
        QObject::connect(&session, &Session::dancesReset, &selector, [this] { selector.ApplySelection(); });
        // The values are matched by position, so a service added or moved in DanceEditServices has
        // to be added or moved here too.
        DanceEditServices services{session,
                                   selector,
                                   program,
                                   holder,
                                   engine,
                                   prompts,
                                   notices,
                                   timers,
                                   clock,
                                   settings,
                                   paths,
                                   dir.path(),
                                   [] { return false; },
                                   [this](bool questionMode) {
                                       // Counted before the real write, so a test can tell that a
                                       // save was attempted by comparing the count before and
                                       // after a press.
                                       ++writes;
                                       return DatabaseWriter(context).write(session.dances(), questionMode);
                                   },
                                   {},
                                   &playlist};
        screen = std::make_unique<DanceEditScreen>(services);
        // Takes the place of real measuring, so the files can hold arbitrary bytes. It is called
        // while a run is going on and reads the map without a lock, so lengths must be filled
        // before the button is pressed.
        adding().setMeasure([this](const QString& path) {
            // The key is cleaned here and in music(), so differing separators or redundant path
            // parts do not hide a scripted length. Letter case still counts.
            const auto it = lengths.find(QDir::cleanPath(path));
            // A negative length means the file could not be measured; a dance added from such a
            // file gets a duration of 0.
            return it == lengths.end() ? -1.0 : it->second;
        });
    }

    DanceAdding& adding() { return screen->adding(); }

    // Replaces the whole table with one dance for each name, sorts it by name and runs the
    // selection, so that a test starts with table and selector in step.
    void setTable(const QStringList& names)
    {
        DanceTable& table = session.dances();
        table.clear();
        for (const QString& name : names) {
            DanceRecord r = dance(name);
            // A folder other than "music" keeps these dances apart from the files that the tests
            // write. A new music/Hora.mp3 is then a second dance with a taken name, not the one
            // already listed.
            r.Folder = QStringLiteral("old");
            table.append(r);
        }
        table.sortByName();
        selector.ApplySelection();
    }

    // Writes a file below the music directory and scripts its length in seconds. The default bytes
    // are not empty, which avoids the question about 0-length files. A file meant to be
    // unmeasurable is written with dir.writeBytes instead.
    void music(const QString& relative, double seconds, const QByteArray& bytes = "music")
    {
        dir.writeBytes(QStringLiteral("music/") + relative, bytes);
        lengths[QDir::cleanPath(native(relative))] = seconds;
    }
    QString native(const QString& relative = QString()) const
    {
        return relative.isEmpty() ? dir.filePath(QStringLiteral("music"))
                                  : dir.filePath(QStringLiteral("music/") + relative);
    }

    // Runs the event loop until the adding object has finished its work, since results from other
    // threads arrive as events. Blocking here without pumping would leave it busy until the
    // deadline.
    void settle()
    {
        // Ten seconds bound the wait, so a run that hangs fails the test and does not block it
        // forever.
        const QDeadlineTimer deadline(10000);
        while (adding().busy() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // One more pass delivers events that were queued as the work ended.
        QCoreApplication::processEvents();
        // A fatal assertion in a helper leaves just the helper; the calling test is marked as
        // failed but carries on.
        ASSERT_FALSE(adding().busy());
    }
    // Picks a file as a click in the list would and waits for its length, so the boxes are filled
    // when this returns.
    void choose(const QString& fileName)
    {
        screen->chooseFile(fileName);
        settle();
    }
    // Presses the button and waits for the run to end. Answers to questions must be queued
    // beforehand, because the questions come up during this call.
    void add()
    {
        adding().addButton();
        settle();
    }
    // Looks a dance up by its display name; an index equal to the count means not found and gives
    // nullptr. The pointer refers into the table, so look the dance up again after another add.
    const DanceRecord* find(const QString& name) const
    {
        const DanceTable& table = session.dances();
        const int at = table.FindDanceByName(name);
        return at < table.count() ? &table[at] : nullptr;
    }
    QStringList logLines() const
    {
        // A log that ends in a line break yields an empty last entry. One report with three line
        // breaks is thus four entries, and two reports are seven.
        return Cp1252::decode(dir.readBytes(QStringLiteral("db_probs.txt"))).split(QStringLiteral("\r\n"));
    }
    // The heading that a log report starts with, built from the test clock. It matches as long as
    // the clock has not been moved since the report was written.
    QString header() const { return clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + QString(50, u'-'); }

    PathMapper paths;
    Session session;
    // The selector, program and holder below take the session's table in their constructors.
    // Members are built in the order of declaration, so the session has to stay above them.
    Settings settings;
    NoQueueTarget queueTarget;
    Selector selector;
    ProgramQueue program;
    Holder holder;
    ScriptedAudioEngine engine;
    std::unique_ptr<DanceEditScreen> screen;
    // Scripted lengths in seconds, keyed by the cleaned full path.
    std::map<QString, double> lengths;
    RecordingPlaylist playlist;
    int writes = 0;
};

// --- Single add ------------------------------------------------------------------

TEST_F(AddingTest, SingleAddTrimsBeforeTaggingAndInsertsInNameOrder)
{
    setTable({QStringLiteral("Alunelul"), QStringLiteral("Hora"), QStringLiteral("Zemer")});
    // With this on, a successful add is also reported by the "Dance added" prompt. The synonym
    // test does not set it and expects no prompt.
    settings.doTradPopups = true;
    // The blank before the extension ends up in the proposed name, which makes it "Hora ".
    music(QStringLiteral("Hora .mp3"), 125.4);
    ASSERT_TRUE(screen->openSingleAdd());
    EXPECT_EQ(screen->prompt(), QStringLiteral("Select a dance to add from the file selector"));
    EXPECT_EQ(adding().addButtonCaption(), QStringLiteral("&Add Selected Dance"));
    EXPECT_EQ(screen->directory(), native());

    choose(QStringLiteral("Hora .mp3"));
    EXPECT_EQ(screen->prompt(),
              QStringLiteral("Set the database properties for this dance and click the button below"));
    EXPECT_EQ(screen->boxes().name, QStringLiteral("Hora "));
    // 125.4 seconds are two minutes and 5.4 seconds; the box drops the fraction, while the record
    // keeps 125.4.
    EXPECT_EQ(screen->boxes().duration, QStringLiteral("2:05"));
    screen->setCountryText(QStringLiteral("  Romania "));
    // Speed is typed as a percentage of change: 5 becomes the factor 1 + 5/100 = 1.05 in the
    // record.
    screen->setSpeedText(QStringLiteral("5"));
    screen->setVolumeText(QStringLiteral("-800"));
    screen->setType(4);
    // Set after the file was chosen, so the date checked below has to come from the moment of
    // adding.
    clock.set(QDateTime(QDate(2026, 12, 17), QTime(20, 0)));
    add();

    // Trimming has to come before the search for a taken name. "Hora " becomes "Hora", which
    // exists, so the new dance gets the tag #01 and sorts right behind it.
    EXPECT_EQ(names(session.dances()),
              (QStringList{"Alunelul", "Hora", "Hora#01", "Zemer"})); // "Hora " is the name "Hora"
    const DanceRecord* added = find(QStringLiteral("Hora#01"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Filename, QStringLiteral("Hora .mp3"));
    EXPECT_EQ(added->Folder, QStringLiteral("music"));
    EXPECT_EQ(added->Duration, 125.4);
    EXPECT_DOUBLE_EQ(added->Speed, 1.05);
    EXPECT_EQ(added->Volume, -800);
    EXPECT_EQ(added->Type, 4);
    EXPECT_EQ(added->Country, QStringLiteral("Romania"));
    // A new dance counts as last played 10000 days before it was added, here 1 August 1999, while
    // the date it was last taught stays at the "never" value.
    EXPECT_EQ(added->LastPlayed.date(), QDate(2026, 12, 17).addDays(-10000));
    EXPECT_EQ(added->LastTaught, DanceRecord::neverDate());
    EXPECT_EQ(selector.foundCount(), 4); // the selection ran again
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Dance added")});
    EXPECT_EQ(screen->prompt(),
              QStringLiteral("DONE! Select another dance to add from file selector or click 'Quit' if you're done"));
    EXPECT_TRUE(screen->promptDone());
    EXPECT_FALSE(screen->notice().visible());

    // The file is still chosen: another press asks for another file.
    prompts.clear();
    add();
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("To add another dance, select a different file in the file selection box")});
    prompts.clear();
    // An empty choice means that no file is selected. As a dance has already gone in, the text
    // asks for another file.
    screen->chooseFile(QString()); // the file list was read again
    add();
    EXPECT_EQ(prompts.texts(), QStringList{DoneNoFile});
    EXPECT_EQ(session.dances().count(), 4);
}

// Walks through the reasons for which a press adds nothing. Each case opens and closes the screen
// itself, so no choice or typed text carries over, and the table must still hold its one dance.
TEST_F(AddingTest, SingleAddRefusals)
{
    setTable({QStringLiteral("Hora")});
    music(QStringLiteral("Sirba.mp3"), 100);
    struct Case {
        const char* what;
        bool chooseFile;
        const char* name; // typed into the name box; nullptr keeps the proposal
        const char* country;
        // Queues a No for the press; set just for the case that gets as far as the country
        // question.
        bool answerNo;
        QStringList expected;
    };
    const QString tagRefusal = QStringLiteral(
        "You already added this dance.\nIf you want to change its parameters, please use Update Dance screen or to "
        "make a 'synonym', change its Display Name here and press Add Dance");
    const Case cases[] = {
        {"no file chosen", false, nullptr, "Romania", false, {NoFile}},
        {"blank name", true, "   ", "Romania", false, {BlankName}},
        {"a name with a tag", true, "Sirba#05", "Romania", false, {tagRefusal}},
        {"a name that is a tag", true, "#05", "Romania", false, {tagRefusal}},
        {"blank country, No", true, nullptr, "  ", true, {CountryQuestion, CountryRefused}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(screen->openSingleAdd()) << c.what;
        if (c.chooseFile)
            choose(QStringLiteral("Sirba.mp3"));
        // Typed after the file is chosen, because choosing fills the name box and would overwrite
        // the text.
        if (c.name)
            screen->setNameBox(QString::fromUtf8(c.name));
        screen->setCountryText(QString::fromUtf8(c.country));
        // Leaves just the prompts that the press itself brings up for the comparison.
        prompts.clear();
        if (c.answerNo)
            prompts.answerNo();
        add();
        EXPECT_EQ(prompts.texts(), c.expected) << c.what;
        EXPECT_EQ(session.dances().count(), 1) << c.what;
        prompts.clear();
        prompts.answerNo(); // "No Dances Added ... Do you want to add any?"
        // The No queued above lets the screen close; a Yes would keep it open for the next case.
        screen->closeButton();
        EXPECT_FALSE(screen->isOpen()) << c.what;
    }
}

// With the table exactly full, one more dance is refused and the count stays at the limit. File
// and country are valid, so no other refusal can come first.
TEST_F(AddingTest, SingleAddStopsAtTheTablesLimit)
{
    QStringList many;
    // Five digits with leading zeros, D00000, D00001 and so on, make the order by name the same as
    // the order by number.
    for (int i = 0; i < DanceTable::MaxDances; ++i)
        many.append(QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0')));
    setTable(many);
    music(QStringLiteral("Sirba.mp3"), 100);
    ASSERT_TRUE(screen->openSingleAdd());
    choose(QStringLiteral("Sirba.mp3"));
    screen->setCountryText(QStringLiteral("Romania"));
    prompts.clear();
    add();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Error: Adding this dance will put us over the database "
                                                          "limit.  Cannot proceed.  (On the project list to fix) ")});
    EXPECT_EQ(session.dances().count(), DanceTable::MaxDances);
}

// A chosen file that the table already knows brings up that dance's values. Under its own name it
// is refused; under a new name it becomes a second record for the same file.
TEST_F(AddingTest, AFileAlreadyInTheDatabaseIsShownAndMayBecomeASynonym)
{
    setTable({QStringLiteral("Alunelul")});
    DanceRecord hora = dance(QStringLiteral("Hora Mare"), QStringLiteral("hora.mp3"));
    // The dance goes in directly with the folder "music", since setTable would give it "old" and
    // the file would not match it.
    hora.Folder = QStringLiteral("music");
    hora.Type = 5;
    hora.Country = QStringLiteral("Romania");
    session.dances().append(hora);
    // The file differs from the record's "hora.mp3" in letter case, yet it is recognised as the
    // same one.
    music(QStringLiteral("HORA.mp3"), 99);

    ASSERT_TRUE(screen->openSingleAdd());
    choose(QStringLiteral("HORA.mp3"));
    EXPECT_TRUE(screen->notice().visible());
    EXPECT_EQ(screen->notice().text(),
              QStringLiteral("Music file:\r\n  hora.mp3\r\n is already in database.\r\nDisplayed as Hora Mare\r\n"
                             "You can change the Display Name to add a 'synonym' for this dance,  OR  select a "
                             "different dance file to add"));
    // The proposal is the record's display name, not one made from the file name.
    EXPECT_EQ(screen->boxes().name, QStringLiteral("Hora Mare"));
    EXPECT_EQ(screen->working().Type, 5);

    // Unchanged, the name is the dance's own.
    prompts.clear();
    add();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("This dance, with this name, is already in database.  "
                                                          "Select another dance or hit quit")});
    EXPECT_EQ(session.dances().count(), 2);

    screen->setNameBox(QStringLiteral("Hora Mare slow"));
    prompts.clear();
    add();
    EXPECT_TRUE(prompts.texts().isEmpty());
    const DanceRecord* synonym = find(QStringLiteral("Hora Mare slow"));
    ASSERT_TRUE(synonym);
    // The new record takes the spelling of the file on disk, while the type 5 comes from the
    // existing dance; the test never sets it on the screen.
    EXPECT_EQ(synonym->Filename, QStringLiteral("HORA.mp3"));
    EXPECT_EQ(synonym->Type, 5);
    EXPECT_EQ(synonym->Duration, 99); // measured now
}

// A name with a character outside the supported set is treated as a missing file, both when it is
// chosen and when the button is pressed. Each time there is one prompt and one report in the log.
TEST_F(AddingTest, AMissingFileIsLoggedAndNeverAdded)
{
    setTable({QStringLiteral("Hora")});
    dir.writeBytes(QStringLiteral("music/what?.mp3"), "x");
    ASSERT_TRUE(screen->openSingleAdd());
    choose(QStringLiteral("what?.mp3"));
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(prompts.texts()[0], QStringLiteral("The file name in the directory ") +
                                      QDir::toNativeSeparators(native()) +
                                      QStringLiteral(" is either missing or contains unsupported letters or "
                                                     "accents.\r\n  (We were looking for 'what?.mp3')\r\n\r\nUsing "
                                                     "the Add Accents button or Utilities/Available accent entry "
                                                     "form, change the file's spelling in File Explorer to use "
                                                     "supported letters and accents"));
    EXPECT_TRUE(screen->boxes().name.isEmpty());
    // The report is a heading, a blank line and the message, each ended by a line break; the last
    // empty entry comes from the split.
    EXPECT_EQ(logLines(), (QStringList{header(), QString(),
                                       QStringLiteral("File missing or has unsupported letters/accents in "
                                                      "music\\what?.mp3"),
                                       QString()}));

    // The add button finds it missing again, whatever the name box says.
    screen->setNameBox(QStringLiteral("What"));
    screen->setCountryText(QStringLiteral("Romania"));
    prompts.clear();
    add();
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(session.dances().count(), 1);
    // The second report is appended to the first: six line breaks split the text into seven
    // entries.
    EXPECT_EQ(logLines().size(), 7);
}

// A file without bytes raises a question when it is chosen. No drops the choice, Yes keeps it, and
// the dance then goes in without a known length.
TEST_F(AddingTest, AnEmptyFileAsksAndAnUnmeasurableOneIsAddedForTheRecheck)
{
    setTable({QStringLiteral("Hora")});
    dir.writeBytes(QStringLiteral("music/Empty.mp3"), QByteArray());
    ASSERT_TRUE(screen->openSingleAdd());
    prompts.answerNo();
    choose(QStringLiteral("Empty.mp3"));
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Selected file looks like it's 0-length.  Do you want to continue anyway?  "
                                         "Otherwise, select another file to add, or fix the music file")});
    EXPECT_EQ(screen->boxes().duration, QStringLiteral("0:00"));
    prompts.clear();
    screen->setCountryText(QStringLiteral("Romania"));
    add();
    // The No above dropped the choice, so the press finds no file even though the country is
    // filled in.
    EXPECT_EQ(prompts.texts(), QStringList{NoFile});

    prompts.clear();
    prompts.answerYes();
    choose(QStringLiteral("Empty.mp3"));
    screen->setCountryText(QStringLiteral("Romania"));
    add();
    const DanceRecord* added = find(QStringLiteral("Empty"));
    ASSERT_TRUE(added);
    // The failed measurement is stored as 0, not as -1, and the notice points to the later
    // recheck.
    EXPECT_EQ(added->Duration, 0);
    EXPECT_TRUE(screen->notice().visible());
    EXPECT_EQ(screen->notice().text(), QStringLiteral("Dance added. But can't set duration while a dance is "
                                                      "playing.  Do ReCheck db [Cntl-R] later"));
    EXPECT_TRUE(screen->notice().noticeTimerRunning());
}

// Quitting asks one question when nothing was added and another when a chosen file is still
// waiting. In both, Yes means staying on the screen and No means leaving.
TEST_F(AddingTest, QuitQuestionsOfTheSingleAdd)
{
    setTable({QStringLiteral("Hora")});
    music(QStringLiteral("Sirba.mp3"), 100);
    music(QStringLiteral("Zemer.mp3"), 100);
    ASSERT_TRUE(screen->openSingleAdd());
    prompts.answerYes();
    screen->closeButton();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("No Dances Added\nDo you want to add any?")});
    EXPECT_TRUE(screen->isOpen());

    choose(QStringLiteral("Sirba.mp3"));
    screen->setCountryText(QStringLiteral("Romania"));
    add();
    choose(QStringLiteral("Zemer.mp3"));
    prompts.clear();
    prompts.answerYes();
    screen->closeButton();
    // Sirba has been added, so the question is now about Zemer, which is chosen but not in the
    // table.
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Selected dance not yet added.\nDo you want a chance to add it?")});
    EXPECT_TRUE(screen->isOpen());
    prompts.clear();
    prompts.answerNo();
    screen->closeButton();
    EXPECT_FALSE(screen->isOpen());
    EXPECT_EQ(names(session.dances()), (QStringList{"Hora", "Sirba"}));
}

// --- Group add ------------------------------------------------------------------------

TEST_F(AddingTest, GroupAddWithSubfoldersAndTheSecondPress)
{
    setTable({QStringLiteral("Hora"), QStringLiteral("Zemer")});
    music(QStringLiteral("Hora.mp3"), 100);
    // Four files cover the outcomes: Hora has a taken name, Sirba is new, Alunelul is new in a
    // subfolder, and the last one has an unsupported name.
    music(QStringLiteral("Sirba.mp3"), 101);
    music(QStringLiteral("sub/Alunelul.flac"), 102);
    music(QStringLiteral("sub/what?.mp3"), 103);
    ASSERT_TRUE(screen->openGroupAdd());
    EXPECT_EQ(screen->prompt(), QStringLiteral("Select a directory from which you want to add all of the new dances"));
    EXPECT_EQ(adding().addButtonCaption(), QStringLiteral("&Add NEW dances contained in selected directory."));
    EXPECT_EQ(adding().hintBackground(), 0x64C8FF);
    // The option changes the caption and the hint as well as the search, so the texts are checked
    // before and after it.
    adding().setIncludeSubfolders(true);
    EXPECT_EQ(adding().addButtonCaption(), QStringLiteral("&Add all new dances starting in selected directory"));
    EXPECT_EQ(adding().hintBackground(), 0xFFFF00);
    EXPECT_EQ(adding().hintPointSize(), 11);
    EXPECT_TRUE(adding().hintText().startsWith(
        QStringLiteral("Add dances in chosen folder and all subfolders.  Exact dups are skipped.  Dup names get # "
                       "tag. \r\n- Dances will all be assigned")));
    // Country and type are set once and go to the dances of the run.
    screen->setCountryText(QStringLiteral("Moldova"));
    screen->setType(2);

    prompts.answerYes(); // the backup question
    const int writesBefore = writes;
    add();
    EXPECT_GT(writes, writesBefore); // saved before anything was added
    // Two dances plus three of the four files make five. Hora.mp3 is tagged #01, and what?.mp3 is
    // left out and counted as one failed attempt.
    EXPECT_EQ(names(session.dances()), (QStringList{"Alunelul", "Hora", "Hora#01", "Sirba", "Zemer"}));
    const DanceRecord* sirba = find(QStringLiteral("Sirba"));
    ASSERT_TRUE(sirba);
    EXPECT_EQ(sirba->Country, QStringLiteral("Moldova"));
    EXPECT_EQ(sirba->Type, 2);
    // The folder is stored relative to the program directory, with a backslash before the
    // subfolder.
    EXPECT_EQ(find(QStringLiteral("Alunelul"))->Folder, QStringLiteral("music\\sub"));
    // The backup question comes before the run and the summary of unsupported names after it.
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_EQ(prompts.texts()[0], BackupQuestion);
    EXPECT_EQ(prompts.texts()[1],
              QStringLiteral("There were 1 attempts to import dances that contained unsupported characters.\r\n\r\n"
                             "Please check the end of the file ") +
                  dir.path() +
                  QStringLiteral("\\db_probs.txt for the list of problematic files.\r\n\r\nInstructions for "
                                 "corrections are shown there.\r\n\r\nHit OK to continue"));
    EXPECT_TRUE(screen->notice().visible());
    EXPECT_EQ(screen->notice().text(), AddedNotice);
    EXPECT_TRUE(screen->countries().contains(QStringLiteral("Moldova")));
    EXPECT_EQ(selector.foundCount(), 5);

    prompts.clear();
    add();
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral(
                  "You already added this directory\r\n(Using the category settings when you clicked Add New "
                  "Dances).\r\nGo select another directory\r\n\r\nIf you want to add this directory again [eg, for "
                  "new music files you *just* put in], move off this directory, then return to it")});
    EXPECT_EQ(session.dances().count(), 5);

    // Moving off and back: everything is in, with these values.
    screen->setDirectory(native(QStringLiteral("sub")));
    // Changing the directory and returning lifts the "already added" refusal, so the next press
    // searches again. It finds nothing new, because the added files are now known.
    screen->setDirectory(native());
    prompts.clear();
    add();
    // value(0) gives an empty string when there was no prompt, so the check fails cleanly instead
    // of reading past the end. Later prompts are not compared.
    EXPECT_EQ(prompts.texts().value(0),
              QStringLiteral("No dances/new dances were found in directory/subdirectories\r\nDances ALREADY added"));
    EXPECT_EQ(session.dances().count(), 5);

    prompts.clear();
    screen->closeButton(); // dances were added: no question
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_FALSE(screen->isOpen());
}

// The blank country question comes before the backup question, and a No to either adds nothing.
TEST_F(AddingTest, GroupAddChecksBeforeRunning)
{
    setTable({QStringLiteral("Hora")});
    music(QStringLiteral("Sirba.mp3"), 101);
    ASSERT_TRUE(screen->openGroupAdd());
    prompts.answerNo();
    add();
    EXPECT_EQ(prompts.texts(),
              (QStringList{QStringLiteral("Notice: Country is blank - won't be able to search for these dances       "
                                          "                   via the Country Menu.  Are you OK with that?"),
                           CountryRefused}));
    screen->setCountryText(QStringLiteral("Romania"));
    prompts.clear();
    prompts.answerNo();
    add();
    EXPECT_EQ(prompts.texts(), QStringList{BackupQuestion});
    EXPECT_EQ(session.dances().count(), 1);
    // The question is asked once; the directory still counts as changed.
    prompts.clear();
    // No answer is queued, as neither question should come up again. Sirba goes in and makes two
    // dances.
    add();
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(session.dances().count(), 2);
}

// The limit is checked again during the run, not just for the top directory at the start. What
// fits is kept and the rest is refused.
TEST_F(AddingTest, TheLimitHoldsAcrossSubfolders)
{
    QStringList many;
    // Leaves room for three dances: a.mp3 takes one place, s0 and s1 take the other two, and s2 is
    // the first to be refused.
    for (int i = 0; i < DanceTable::MaxDances - 3; ++i)
        many.append(QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0')));
    setTable(many);
    music(QStringLiteral("a.mp3"), 1);
    for (int i = 0; i < 5; ++i)
        music(QStringLiteral("sub/s%1.mp3").arg(i), 10 + i);
    ASSERT_TRUE(screen->openGroupAdd());
    screen->setCountryText(QStringLiteral("Romania"));
    adding().setIncludeSubfolders(true);
    prompts.answerYes();
    add();
    EXPECT_EQ(session.dances().count(), DanceTable::MaxDances);
    EXPECT_TRUE(prompts.texts().contains(QStringLiteral(
        "Error: Adding this number of dances will put us over the database limit.  Cannot proceed.  (On the "
        "project list to fix) ")));
    EXPECT_TRUE(find(QStringLiteral("s1")) && !find(QStringLiteral("s2")));

    // The top directory's own files already pass the limit: nothing starts.
    screen->setDirectory(native(QStringLiteral("sub")));
    prompts.clear();
    add();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Error: Adding this number of dances will put us over the "
                                                          "database limit.  Cannot proceed.  (On the project list to "
                                                          "fix) ")});
}

// Holds a run in the middle by blocking the measuring of b.mp3, closes the screen, then lets the
// run go on to see where it stops.
TEST_F(AddingTest, ClosingDuringARunStopsItAfterTheCurrentFile)
{
    setTable({QStringLiteral("Zemer")});
    music(QStringLiteral("a.mp3"), 1);
    music(QStringLiteral("b.mp3"), 2);
    music(QStringLiteral("c.mp3"), 3);
    std::promise<void> gate;
    // A shared future can be waited on by more than one call, should b.mp3 be measured again.
    std::shared_future<void> opened = gate.get_future().share();
    // Set on the measuring thread and read by the test's own loop, hence atomic.
    std::atomic<bool> waiting{false};
    // The lambda refers to locals of this test, so the run has to be over before they go out of
    // scope; settle() below sees to that.
    adding().setMeasure([&](const QString& path) {
        if (path.endsWith(QLatin1String("b.mp3"))) {
            waiting = true;
            opened.wait();
        }
        return 10.0;
    });
    ASSERT_TRUE(screen->openGroupAdd());
    screen->setCountryText(QStringLiteral("Romania"));
    prompts.answerYes();
    // Pressed directly and not through add(), which would wait for a run that cannot end while the
    // gate is shut.
    adding().addButton();
    const QDeadlineTimer deadline(10000);
    // Goes on once b.mp3 is being measured, so the close is certain to fall inside the run.
    while (!waiting && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(adding().running());
    EXPECT_FALSE(adding().mayClose()); // "&Quit" waits for the run
    // Closing the window is accepted during a run, unlike "&Quit", and asks the run to stop.
    EXPECT_TRUE(screen->closeBox());
    // Opened after the close, so the request to stop is already in place when b.mp3 gets its
    // length.
    gate.set_value();
    settle();
    // The run stopped after the file it was at (the files measured ahead of
    // it decide nothing); what it added is in name order.
    const QStringList after = names(session.dances());
    EXPECT_FALSE(after.contains(QStringLiteral("c")));
    EXPECT_TRUE(after.contains(QStringLiteral("Zemer")));
    // Sorts a copy without regard to letter case, the order expected of the table, and compares it
    // with the real one.
    QStringList sorted = after;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& x, const QString& y) { return x.compare(y, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(after, sorted);
    EXPECT_FALSE(adding().busy());
}

// --- Import ------------------------------------------------------------------------------

TEST_F(AddingTest, ImportPlacesTheNewDancesWhereTheyWereDropped)
{
    setTable({QStringLiteral("Hora"), QStringLiteral("Zemer")});
    program.AppendToProgram(program.entryFor(QStringLiteral("Hora")));
    program.AppendToProgram(program.entryFor(QStringLiteral("Zemer")));
    holder.InsertIntoHolder(0, program.entryFor(QStringLiteral("Zemer")));
    music(QStringLiteral("b/Sirba.mp3"), 50);
    music(QStringLiteral("a/Alunelul.mp3"), 51);
    // Dropped with Sirba first; the import puts the files in name order, and that order also
    // decides where they land in the list.
    const QStringList dropped{native(QStringLiteral("b/Sirba.mp3")), native(QStringLiteral("a/Alunelul.mp3"))};

    ASSERT_TRUE(screen->openImport(dropped, DanceEditScreen::DropTarget::Program, 1));
    EXPECT_EQ(adding().importedNames(), (QStringList{"Alunelul.mp3", "Sirba.mp3"}));
    EXPECT_EQ(adding().addButtonCaption(), QStringLiteral("&Add All Imported Dances"));
    // An import starts with a country already filled in, so the blank country question does not
    // come up and the one Yes below is for the backup question.
    EXPECT_EQ(screen->boxes().country, QStringLiteral("Mars"));
    prompts.answerYes();
    add();
    EXPECT_FALSE(screen->isOpen()); // closed as by "&Quit"
    // Dropped at row 1: Alunelul goes in at 1 and Sirba at 2, which moves Zemer from 1 to 3.
    EXPECT_EQ(program.texts(), (QStringList{"Hora", "Alunelul", "Sirba", "Zemer"}));
    EXPECT_EQ(find(QStringLiteral("Sirba"))->Country, QStringLiteral("Mars"));

    music(QStringLiteral("c/Tropanka.mp3"), 52);
    // Sirba is in the database by now, so of the two files just Tropanka is new and reaches the
    // holder.
    ASSERT_TRUE(screen->openImport({native(QStringLiteral("c/Tropanka.mp3")), native(QStringLiteral("b/Sirba.mp3"))},
                                   DanceEditScreen::DropTarget::Holder, 0));
    add();
    EXPECT_FALSE(screen->isOpen());
    EXPECT_EQ(holder.texts(), (QStringList{"Zemer", "Tropanka"}));
    // The program still has its four entries, as the second drop was on the holder.
    EXPECT_EQ(program.count(), 4);
}

// The rows count up from the drop row in name order, whatever the order of the drop: 5, 6 and 7
// for three new dances. Program and holder stay empty.
TEST_F(AddingTest, AnImportOnThePlaylistGoesInAtTheDropRow)
{
    setTable({QStringLiteral("Hora")});
    music(QStringLiteral("Sirba.mp3"), 50);
    music(QStringLiteral("Alunelul.mp3"), 51);
    music(QStringLiteral("Hora.mp3"), 52); // another Hora: tagged, and the playlist names the new dance
    ASSERT_TRUE(screen->openImport({native(QStringLiteral("Sirba.mp3")), native(QStringLiteral("Hora.mp3")),
                                    native(QStringLiteral("Alunelul.mp3"))},
                                   DanceEditScreen::DropTarget::Playlist, 5));
    prompts.answerYes();
    add();
    EXPECT_EQ(playlist.inserted, (QStringList{"5 Alunelul", "6 Hora#01", "7 Sirba"}));
    EXPECT_TRUE(holder.texts().isEmpty());
    EXPECT_TRUE(program.isEmpty());
}

// When none of the dropped files can be added, the screen explains the possible causes and stays
// open, whereas a successful import closes it.
TEST_F(AddingTest, AnImportThatAddsNothingSaysWhyAndStaysOpen)
{
    setTable({QStringLiteral("Hora")});
    dir.writeBytes(QStringLiteral("music/what?.mp3"), "x");
    ASSERT_TRUE(screen->openImport({native(QStringLiteral("what?.mp3"))}, DanceEditScreen::DropTarget::Selector, 0));
    prompts.answerYes();
    add();
    EXPECT_TRUE(screen->isOpen());
    // The first prompt is the backup question and the second is the explanation; further prompts
    // are allowed and not compared.
    ASSERT_GE(prompts.texts().size(), 2);
    EXPECT_EQ(prompts.texts()[1],
              QStringLiteral("No new dances were added.\r\n\r\nCause might be:\r\n 1) Dragged in dance(s) is already "
                             "in your database  - or - \r\n 2) A file name  [or the directory it's in]  may have "
                             "unsupported characters.\r\n       If so, re-spell file/directory name then try adding "
                             "the dance"));
    EXPECT_EQ(session.dances().count(), 1);
}

} // namespace
