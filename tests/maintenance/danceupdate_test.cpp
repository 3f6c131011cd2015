// "Update a dance" over a real evening: opening and showing, the live rename
// of the dance's entries, the moves and their tags, Undo, Remove, listening,
// the carry-over into favorites and tabs files, and closing.

#include "database/dbproblemlog.h"
#include "maintenance/danceeditfixture.h"
#include "maintenance/favoritesrename.h"
#include "maintenance/renameormove.h"
#include "maintenance/tabsrename.h"
#include "support/audiofixtures.h"

#include <QRegularExpression>

namespace {

::testing::Environment* const coreApp = ::testing::AddGlobalTestEnvironment(new CoreApp);

// The name a dance ends up with when it is left under the name "Sirba" while another dance already
// has it.
const QString Sirba01 = QStringLiteral("Sirba#01");

class DanceUpdateTest : public DanceEditFixture {
protected:
    // The full path of a file in the evening's music folder, in the form in which the engine's
    // recorded calls name it.
    QString native(const QString& file) const { return QDir(dir.path()).filePath(QStringLiteral("music/") + file); }
};

TEST_F(DanceUpdateTest, OpeningShowsTheChosenDanceAndItsFile)
{
    // The speed is stored as a factor but shown as a percentage away from normal: 1.05 appears as
    // "5". The volume is shown as stored.
    record(Sirba).Speed = 1.05;
    record(Sirba).Volume = -300;
    ASSERT_TRUE(openOn(Sirba));

    EXPECT_EQ(screen->mode(), DanceEditScreen::Mode::Update);
    EXPECT_EQ(screen->caption(), QStringLiteral("Update a dance"));
    EXPECT_EQ(shownName(), Sirba);
    // The same address, not just equal values: the screen edits the record in the table itself.
    EXPECT_EQ(screen->editedDance(), &record(Sirba));
    const DanceEditScreen::Boxes& boxes = screen->boxes();
    EXPECT_EQ(boxes.name, Sirba);
    EXPECT_EQ(boxes.nameTooltip, QStringLiteral("sirba.mp3"));
    EXPECT_EQ(boxes.speed, QStringLiteral("5"));
    EXPECT_EQ(boxes.volume, QStringLiteral("-300"));
    EXPECT_EQ(boxes.duration, QStringLiteral("0:25"));
    EXPECT_EQ(screen->directory(), QDir(dir.path()).filePath(QStringLiteral("music")));
    EXPECT_EQ(screen->chosenFile(), QStringLiteral("sirba.mp3"));
    EXPECT_EQ(update().foundList(), (QStringList{Hora, Mayim, Sirba, Zemer}));
    // Positions count from 0, so Sirba, third in the found list, is at 2.
    EXPECT_EQ(update().foundPosition(), 2);
    EXPECT_FALSE(update().busy()) << "a known length is not measured again";
    EXPECT_TRUE(prompts.texts().isEmpty());

    // A blank row opens nothing.
    screen->closeButton();
    // Four dances fill rows 0 to 3, so row 4 is the first one without a dance.
    EXPECT_FALSE(screen->openUpdate(4));
    EXPECT_FALSE(screen->isOpen());
}

TEST_F(DanceUpdateTest, APlaceholderLengthIsMeasuredOffTheUiThreadWhenThePlayerIsIdle)
{
    // A real sound file of two seconds is needed, since the length is read from the file and not
    // asked of the engine double.
    ASSERT_TRUE(AudioFixtures::writeSine(native(QStringLiteral("sirba.wav")), 2.0));
    // Both 180 and 0 stand for a length not yet known. The record is set up anew in each round,
    // because the round before stored the measured length in it.
    for (const double placeholder : {180.0, 0.0}) {
        SCOPED_TRACE(placeholder);
        record(Sirba).Filename = QStringLiteral("sirba.wav");
        record(Sirba).Duration = placeholder;
        ASSERT_TRUE(openOn(Sirba));
        // Until the worker answers, the box goes on showing the placeholder.
        EXPECT_EQ(screen->boxes().duration, DanceEditScreen::durationText(placeholder));
        EXPECT_TRUE(update().busy());
        settle();
        EXPECT_NEAR(record(Sirba).Duration, 2.0, 0.01);
        EXPECT_EQ(screen->boxes().duration, QStringLiteral("0:02"));
        EXPECT_TRUE(engine.calls().filter(QStringLiteral("load")).isEmpty()) << "never measured by the player";
        screen->closeButton();
    }

    // While a dance plays, the placeholder stays; a length that comes back
    // after the screen moved on is not stored in another dance.
    record(Sirba).Duration = 180;
    // The engine is put to work before the screen opens, because whether to measure is decided
    // when a dance is shown.
    engine.load(native(QStringLiteral("mayim.mp3")));
    engine.play();
    ASSERT_TRUE(openOn(Sirba));
    EXPECT_FALSE(update().busy());
    engine.stop();
    update().undo(); // shown again, now with the player idle
    EXPECT_TRUE(update().busy());
    // Leaves Sirba while its length is still being measured. settle() then waits for the late
    // answer, without which the checks below would prove nothing.
    update().nextFound();
    settle();
    EXPECT_EQ(shownName(), Zemer);
    // The answer is dropped altogether: Sirba keeps its placeholder, and Zemer, now on the screen,
    // keeps its own 40 seconds.
    EXPECT_EQ(record(Sirba).Duration, 180);
    EXPECT_EQ(record(Zemer).Duration, 40);
}

TEST_F(DanceUpdateTest, TheLiveRenameFollowsIntoEveryListAndUndoBringsItBack)
{
    // Program rows and overflow: Hora Mare in rows 0 and 27 and in the overflow.
    for (int i = 0; i < 32; ++i)
        appendToProgram(i == 0 || i == 27 || i == 28 ? Hora : (i % 2 ? Mayim : Zemer));
    // Of the three Hora Mare entries exactly one must have gone into the overflow. Checked up
    // front, so that a program with another number of rows fails here and not in the rename
    // checks.
    ASSERT_EQ(overflowTexts().count(Hora), 1);
    appendToHolder(Mayim);
    appendToHolder(Hora);
    // The fourth entry is blank and another Hora Mare follows it, to show where the renaming of
    // the playlist stops.
    playlist.entries = {Hora, Sirba, Hora, QString(), Hora};
    const QStringList programBefore = programTexts();

    ASSERT_TRUE(openOn(Hora));
    // Two states of the box: the second rename has to start from "Hora Mar", the name the entries
    // carry by then, and not from the name at opening.
    type({QStringLiteral("Hora Mar"), QStringLiteral("Hora Mare Noua")});

    const QString renamed = QStringLiteral("Hora Mare Noua");
    EXPECT_EQ(record(renamed).Filename, QStringLiteral("horamare.mp3"));
    EXPECT_EQ(screen->working().DisplayName, renamed);
    QStringList expected = programBefore;
    // The pattern is anchored at both ends, so only entries that are exactly the old name are
    // replaced.
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^Hora Mare$")), renamed);
    EXPECT_EQ(programTexts(), expected);
    EXPECT_EQ(overflowTexts().count(renamed), 1);
    EXPECT_EQ(evening->holder().texts(), (QStringList{Mayim, renamed}));
    EXPECT_EQ(playlist.entries, (QStringList{renamed, Sirba, renamed, QString(), Hora}))
        << "the playlist is renamed down to its first blank entry";

    // The name box filled by the screen is no typing.
    update().nameEdited(QStringLiteral("Something"), false);
    EXPECT_EQ(shownName(), renamed);

    // Undo takes the old name back through the same lists. The playlist entry after the blank was
    // never renamed and so needs no change.
    update().undo();
    EXPECT_EQ(shownName(), Hora);
    EXPECT_EQ(screen->boxes().name, Hora);
    EXPECT_EQ(programTexts(), programBefore);
    EXPECT_EQ(evening->holder().texts(), (QStringList{Mayim, Hora}));
    EXPECT_EQ(playlist.entries, (QStringList{Hora, Sirba, Hora, QString(), Hora}));

    // With the playlist editor hidden, its entries stay.
    playlist.shown = false;
    // The program rows still follow while the playlist does not, so the hidden editor holds back
    // its own entries alone.
    type(QStringLiteral("Hora Veche"));
    EXPECT_EQ(playlist.entries.first(), Hora);
    EXPECT_EQ(programTexts().first(), QStringLiteral("Hora Veche"));
}

TEST_F(DanceUpdateTest, TypingThroughAnotherDancesNameNeverTouchesItsEntries)
{
    appendToProgram(Hora);
    appendToProgram(Sirba);
    appendToHolder(Sirba);
    playlist.entries = {Sirba, Hora};

    ASSERT_TRUE(openOn(Hora));
    // At the last state both dances are called Sirba and their entries could no longer be told
    // apart, so that step is not carried into the lists: the row stays at "Sirb".
    type({QStringLiteral("S"), QStringLiteral("Sirb"), Sirba});
    EXPECT_EQ(programTexts(), (QStringList{QStringLiteral("Sirb"), Sirba}))
        << "the dance's own row keeps the last name that was its alone";
    EXPECT_EQ(evening->holder().texts(), QStringList{Sirba});

    // Typing on out of the other dance's name, and Undo, leave Sirba's entries too.
    type(QStringLiteral("Sirbaa"));
    EXPECT_EQ(programTexts(), (QStringList{QStringLiteral("Sirbaa"), Sirba}));
    // The box says Sirba while the row still says "Sirbaa". Undo must rename from "Sirbaa";
    // starting from the name in the box would turn Sirba's own row into Hora Mare.
    type(Sirba);
    update().undo();
    EXPECT_EQ(programTexts(), (QStringList{Hora, Sirba}));
    EXPECT_EQ(playlist.entries, (QStringList{Sirba, Hora}));

    // Special entries are no names for the dance's rows either.
    type(QStringLiteral("STOP"));
    type(QString());
    EXPECT_EQ(programTexts(), (QStringList{Hora, Sirba}));

    // Closing tags the name and carries the tag into the dance's own entries.
    type(Sirba);
    screen->closeButton();
    ASSERT_FALSE(screen->isOpen());
    EXPECT_EQ(programTexts(), (QStringList{Sirba01, Sirba}));
    EXPECT_EQ(evening->holder().texts(), QStringList{Sirba});
    EXPECT_EQ(playlist.entries, (QStringList{Sirba, Sirba01}));
    // Closing has sorted the table as well: the renamed dance moves from first place to just
    // behind Sirba, and the file has the same order.
    EXPECT_EQ(names(table()), (QStringList{Mayim, Sirba, Sirba01, Zemer}));
    EXPECT_EQ(namesOnDisk(), names(table()));
    EXPECT_EQ(record(Sirba01).Filename, QStringLiteral("horamare.mp3"));
}

// Each move: the dance it starts on, and the dance it shows.
struct MoveCase {
    const char* label;
    // A pointer to the member function, so that one loop can run all four moves.
    void (DanceUpdate::*move)();
    QString from;
    QString to;
};

TEST_F(DanceUpdateTest, TheFourMovesStepAndWrapAtBothEnds)
{
    // No filter is set yet, so the found list and the table hold the same four dances in the same
    // order, and both kinds of move wrap at the same ends.
    const std::vector<MoveCase> cases{
        {"next of the table", &DanceUpdate::nextInTable, Mayim, Sirba},
        {"next of the table from the last", &DanceUpdate::nextInTable, Zemer, Hora},
        {"previous of the table", &DanceUpdate::previousInTable, Sirba, Mayim},
        {"previous of the table from the first", &DanceUpdate::previousInTable, Hora, Zemer},
        {"next found", &DanceUpdate::nextFound, Hora, Mayim},
        {"next found from the last", &DanceUpdate::nextFound, Zemer, Hora},
        {"previous found", &DanceUpdate::previousFound, Zemer, Sirba},
        {"previous found from the first", &DanceUpdate::previousFound, Hora, Zemer},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(openOn(c.from));
        (update().*c.move)();
        EXPECT_EQ(shownName(), c.to);
        EXPECT_EQ(screen->boxes().name, c.to);
        EXPECT_EQ(screen->editedDance(), &record(c.to));
        // Closed after each case, so the next one opens afresh on its own starting dance.
        screen->closeButton();
    }
    EXPECT_TRUE(prompts.texts().isEmpty());

    // The found moves walk the found list, not the table.
    record(Mayim).Type = 2;
    // The filter leaves out Mayim, whose type was just changed to 2, so from here on the found
    // list and the table differ.
    evening->selector().setType(1);
    ASSERT_EQ(evening->selector().foundCount(), 3); // Hora Mare, Sirba, Zemer Atik
    ASSERT_TRUE(openOn(Hora));
    update().nextFound();
    EXPECT_EQ(shownName(), Sirba);
    // From Sirba the table's previous dance is Mayim, which the found list does not contain; a
    // move in the table is not bound by the filter.
    update().previousInTable();
    EXPECT_EQ(shownName(), Mayim);
}

TEST_F(DanceUpdateTest, EveryLeaveTagsTheNameFirstAndRefusesAtTheLargestTag)
{
    using Move = void (DanceUpdate::*)();
    for (const Move move : {&DanceUpdate::nextInTable, &DanceUpdate::previousInTable, &DanceUpdate::nextFound,
                            &DanceUpdate::previousFound}) {
        ASSERT_TRUE(openOn(Hora));
        // Hora Mare takes on a name that is already in use. The tag may only be added on leaving,
        // and to the dance being left, so Sirba's own record must come out unchanged.
        type(Sirba);
        (update().*move)();
        EXPECT_TRUE(hasDance(Sirba01));
        EXPECT_EQ(record(Sirba01).Filename, QStringLiteral("horamare.mp3"));
        EXPECT_EQ(record(Sirba).Filename, QStringLiteral("sirba.mp3"));
        screen->closeButton();
        // Puts the table back for the next move: the old name, the order by name, and the notice
        // that lets the other parts of the evening catch up with a change made behind their backs.
        record(Sirba01).DisplayName = Hora;
        table().sortByName();
        evening->session().notifyDancesReset();
    }

    // A file chosen in the file list leaves the dance too.
    ASSERT_TRUE(openOn(Hora));
    type(Sirba);
    // The screen goes to the dance that owns the chosen file, and the dance it leaves gets its tag
    // first, as with the moves.
    screen->chooseFile(QStringLiteral("zemeratik.mp3"));
    EXPECT_EQ(shownName(), Zemer);
    EXPECT_TRUE(hasDance(Sirba01));
    screen->closeButton();

    // Sirba#99 meeting another Sirba#99: the message, and the dance stays.
    record(Sirba).DisplayName = QStringLiteral("Sirba#99");
    // The name typed next already carries the tag 99 and belongs to another dance. There is no
    // higher tag to give, so the move is refused.
    ASSERT_TRUE(openOn(Zemer));
    type(QStringLiteral("Sirba#99"));
    prompts.clear();
    update().nextInTable();
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("You have 99 duplicate tags for Sirba.  This is a tiny bit excessive.  Modify "
                                         "the display name to avoid the duplication.")});
    EXPECT_EQ(shownName(), QStringLiteral("Sirba#99"));
    // Two records now share this name, and the lookup finds the first; its file shows that the
    // other dance was not altered.
    EXPECT_EQ(record(QStringLiteral("Sirba#99")).Filename, QStringLiteral("sirba.mp3"));
    prompts.clear();
    screen->closeButton();
    EXPECT_TRUE(screen->isOpen()) << "closing is refused as well";
    EXPECT_EQ(prompts.texts().size(), 1);
}

TEST_F(DanceUpdateTest, ABlankNameIsUndoneOnAMoveAndOnTheFirstClose)
{
    ASSERT_TRUE(openOn(Mayim));
    // Written straight into the record, so that the check below can tell a full Undo from one that
    // only restores the name.
    record(Mayim).Comment = QStringLiteral("changed");
    type(QStringLiteral("   "));
    update().nextInTable();
    EXPECT_EQ(prompts.texts(), QStringList{DanceUpdate::leftBlankMessage()});
    EXPECT_EQ(shownName(), Mayim);
    EXPECT_EQ(record(Mayim).Comment, QString()) << "Undo ran instead of the move";

    prompts.clear();
    type(QString());
    // The first close with a blank name undoes the changes, says so and stays open. The message
    // given for the move above does not count as this warning.
    screen->closeButton();
    EXPECT_EQ(prompts.texts(), QStringList{DanceUpdate::closeBlankMessage()});
    EXPECT_TRUE(screen->isOpen());
    EXPECT_EQ(screen->boxes().name, Mayim);

    prompts.clear();
    type(QString());
    // The second close with a blank name goes through without a message. The dance is still saved
    // as Mayim, so the blank never reaches the file.
    screen->closeButton();
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_FALSE(screen->isOpen());
    EXPECT_TRUE(hasDance(Mayim));
    EXPECT_TRUE(namesOnDisk().contains(Mayim));
}

TEST_F(DanceUpdateTest, ACancelledWriteKeepsTheScreenOnTheSameDance)
{
    // Renamed to sort first: the closing's sort moves it to the top of the table.
    ASSERT_TRUE(openOn(Zemer));
    // The new name takes the dance from index 3 to index 0 when the closing sorts the table, so
    // the screen has to find it again before it goes on.
    type(QStringLiteral("Alunelul"));
    // The fixture's write now answers FailedCancel without touching the file, which calls off the
    // closing after the sort has been done.
    cancelWrites = true;
    screen->closeButton();
    ASSERT_TRUE(screen->isOpen());
    EXPECT_EQ(shownName(), QStringLiteral("Alunelul"));
    EXPECT_EQ(screen->editedDance(), &record(QStringLiteral("Alunelul")));

    // An edit after the refused close must land in the record that moved. With the old index 3 it
    // would go into Sirba, now last in the table.
    screen->setComment(QStringLiteral("kept"));
    EXPECT_EQ(record(QStringLiteral("Alunelul")).Comment, QStringLiteral("kept"));
    EXPECT_EQ(record(Hora).Comment, QString());

    cancelWrites = false;
    screen->closeButton();
    EXPECT_FALSE(screen->isOpen());
    const QList<DanceRecord> onDisk = recordsOnDisk();
    ASSERT_EQ(onDisk.size(), 4);
    // Read back from the file itself: the sorted order, the comment made between the two closes
    // and the dance's own music file are all there.
    EXPECT_EQ(onDisk.first().DisplayName, QStringLiteral("Alunelul"));
    EXPECT_EQ(onDisk.first().Comment, QStringLiteral("kept"));
    EXPECT_EQ(onDisk.first().Filename, QStringLiteral("zemeratik.mp3"));
}

TEST_F(DanceUpdateTest, ARenamedMusicFileBecomesPartOfTheDanceAtOnce)
{
    DbProblemLog log(dir.filePath(QStringLiteral("db_probs.txt")), clock);
    RenameOrMove renameOrMove(engine, prompts, evening->paths(), log);
    // The screen is handed this object by pointer only, so the test owns it and its problem log.
    update().setRenameOrMove(&renameOrMove);
    QStringList events;
    // Both signals go into one list, so the check below covers their order too: hidden while the
    // other window is in use, shown again afterwards.
    QObject::connect(&update(), &DanceUpdate::hideRequested, [&] { events << QStringLiteral("hide"); });
    QObject::connect(&update(), &DanceUpdate::showRequested, [&] { events << QStringLiteral("show"); });
    // settle() watches only the update screen's own workers; the work of this object is waited for
    // through its own busy().
    const auto waitFor = [&] {
        const QDeadlineTimer deadline(5000);
        while (renameOrMove.busy() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };

    ASSERT_TRUE(openOn(Sirba));
    update().renameOrMove();
    // The window opens only after some work off the UI thread, so isOpen() means nothing before
    // this wait.
    waitFor();
    ASSERT_TRUE(renameOrMove.isOpen());
    // The folder stays the same and only the file name changes, so this is a rename and not a
    // move.
    renameOrMove.makeChange(QDir(dir.path()).filePath(QStringLiteral("music")), QStringLiteral("sirba-2.mp3"));
    waitFor();

    EXPECT_EQ(events, (QStringList{QStringLiteral("hide"), QStringLiteral("show")}));
    EXPECT_EQ(record(Sirba).Filename, QStringLiteral("sirba-2.mp3"));
    EXPECT_EQ(screen->chosenFile(), QStringLiteral("sirba-2.mp3"));
    EXPECT_EQ(screen->boxes().nameTooltip, QStringLiteral("sirba-2.mp3"));
    EXPECT_EQ(databaseWrites, 1) << "the database names the new file at once";
    // Undo no longer points the dance at the old file.
    update().undo();
    // The file name kept for Undo was replaced along with the record. Otherwise Undo would bring
    // back "sirba.mp3", a file that no longer exists under that name.
    EXPECT_EQ(record(Sirba).Filename, QStringLiteral("sirba-2.mp3"));
}

TEST_F(DanceUpdateTest, UndoPutsBackEveryFieldButTheLength)
{
    ASSERT_TRUE(openOn(Mayim));
    // A copy, not a reference: the setters below change the record in the table, and the old
    // values are needed for the comparison.
    const DanceRecord before = record(Mayim);
    screen->setComplexity(3);
    screen->setType(5);
    screen->setComment(QStringLiteral("new"));
    screen->setSpeedText(QStringLiteral("10"));
    screen->setVolumeText(QStringLiteral("-100"));
    screen->today();
    type(QStringLiteral("Mayim Mayim"));
    // The length is changed like the other fields, but it is the one value that must outlive the
    // Undo.
    screen->setDuration(31);

    update().undo();
    const DanceRecord& after = record(Mayim);
    // Expected is the old record with only the new length put in. Comparing the two line() results
    // covers the fields in one go and shows the difference if it fails.
    EXPECT_EQ(line(after), line([&] {
                  DanceRecord expected = before;
                  expected.Duration = 31;
                  return expected;
              }()));
    EXPECT_EQ(screen->boxes().comment, QString());
    EXPECT_EQ(screen->boxes().speed, QStringLiteral("0"));
}

TEST_F(DanceUpdateTest, RemoveTakesTheDanceShownWithItsEntries)
{
    // Sirba stands in two rows, so removing must take out all of its entries and not just the
    // first.
    for (const QString& name : {Sirba, Hora, Sirba, Mayim})
        appendToProgram(name);
    appendToHolder(Sirba);
    appendToHolder(Zemer);

    ASSERT_TRUE(openOn(Sirba));
    // The box names another dance: still the dance shown goes.
    type(Zemer);
    // Answering No leads to a second message and leaves the table as it was.
    prompts.answerNo();
    update().remove();
    EXPECT_EQ(prompts.texts(), (QStringList{DanceUpdate::removeQuestion(), DanceUpdate::canceledMessage()}));
    EXPECT_EQ(table().count(), 4);

    prompts.clear();
    prompts.answerYes();
    update().remove();
    EXPECT_EQ(prompts.texts(), QStringList{DanceUpdate::removeQuestion()});
    EXPECT_EQ(names(table()), (QStringList{Hora, Mayim, Zemer}));
    // Zemer's record is still there with its own file, although the box carried its name when
    // Remove was pressed.
    EXPECT_EQ(record(Zemer).Filename, QStringLiteral("zemeratik.mp3"));
    EXPECT_EQ(programTexts(), (QStringList{Hora, Mayim})) << "both rows of the dance went";
    EXPECT_EQ(evening->holder().texts(), QStringList{Zemer});
    EXPECT_FALSE(screen->notice().visible());
    // The dance that took its place in the found list is shown.
    ASSERT_TRUE(screen->isOpen());
    // Sirba was at position 2 of the found list; once it is gone, Zemer moves up to 2 and is
    // shown.
    EXPECT_EQ(shownName(), Zemer);
    EXPECT_EQ(update().foundList(), (QStringList{Hora, Mayim, Zemer}));

    // A blank name removes nothing.
    prompts.clear();
    type(QString());
    // The blank name is refused before the question is asked, and the dance shown has its name
    // back afterwards.
    update().remove();
    EXPECT_EQ(prompts.texts(), QStringList{DanceUpdate::removeBlankMessage()});
    EXPECT_EQ(shownName(), Zemer);
    EXPECT_EQ(table().count(), 3);
}

TEST_F(DanceUpdateTest, RemovingTheOnlyFoundDanceClosesTheScreenAndSavesTheDatabase)
{
    evening->settings().doTradPopups = true;
    // The search text is in small letters and still finds "Mayim", leaving exactly one dance in
    // the found list.
    evening->selector().setSearchSubstrings(true);
    evening->selector().setSearchText(QStringLiteral("mayim"));
    ASSERT_EQ(evening->selector().foundCount(), 1);
    ASSERT_TRUE(openOn(Mayim));
    prompts.answerYes();
    // With its only dance gone the found list has nothing left to show, so the screen closes
    // itself. That closing writes the file, as the names on disk below confirm.
    update().remove();

    EXPECT_EQ(prompts.texts(), (QStringList{DanceUpdate::removeQuestion(), DanceUpdate::removedMessage()}));
    EXPECT_FALSE(screen->isOpen());
    EXPECT_EQ(namesOnDisk(), (QStringList{Hora, Sirba, Zemer}));
}

TEST_F(DanceUpdateTest, LeavingCarriesTheFinalNameIntoFavoritesAndTabs)
{
    // Ann lists the dance to be renamed, while Bob lists the real Sirba. Only Ann's file may
    // change, although "Sirba" is what gets typed.
    dir.writeLines(QStringLiteral("favorites/Ann.txt"), {Mayim, Hora});
    dir.writeLines(QStringLiteral("favorites/Bob.txt"), {Sirba});
    dir.writeBytes(QStringLiteral("tabs/Hora Mare.txt"), "10,\"A\"\r\n");
    dir.writeBytes(QStringLiteral("tabs/Sirba.txt"), "20,\"S\"\r\n");

    ASSERT_TRUE(openOn(Hora));
    type(Sirba);
    // The files are not touched while typing. The move settles the final name first and then
    // starts the workers, so settle() has to come before reading them.
    update().nextFound();
    settle();

    EXPECT_TRUE(prompts.texts().isEmpty());
    // The entry becomes "Sirba#01", the tagged name, and not the "Sirba" that was typed; otherwise
    // it would point at the other dance.
    EXPECT_EQ(dir.readBytes(QStringLiteral("favorites/Ann.txt")), QByteArray("Mayim\r\nSirba#01\r\n"));
    EXPECT_EQ(dir.readBytes(QStringLiteral("favorites/Bob.txt")), QByteArray("Sirba\r\n"));
    EXPECT_EQ(dir.readBytes(QStringLiteral("tabs/Sirba#01.txt")), QByteArray("10,\"A\"\r\n"));
    EXPECT_EQ(dir.readBytes(QStringLiteral("tabs/Sirba.txt")), QByteArray("20,\"S\"\r\n"));
    EXPECT_FALSE(dir.exists(QStringLiteral("tabs/Hora Mare.txt")));

    // Renamed again later: the files follow from the name they carry now.
    update().previousFound();
    ASSERT_EQ(shownName(), Sirba01);
    // This second rename has to look for "Sirba#01" in the files. Starting from "Hora Mare" it
    // would find nothing to change.
    type(QStringLiteral("Hora Veche"));
    screen->closeButton();
    settle();
    EXPECT_EQ(dir.readBytes(QStringLiteral("favorites/Ann.txt")), QByteArray("Mayim\r\nHora Veche\r\n"));
    EXPECT_TRUE(dir.exists(QStringLiteral("tabs/Hora Veche.txt")));
}

TEST_F(DanceUpdateTest, ATabsFileOfTheNewNameIsKeptAndReported)
{
    dir.writeBytes(QStringLiteral("tabs/Hora Mare.txt"), "10,\"A\"\r\n");
    dir.writeBytes(QStringLiteral("tabs/Hora.txt"), "30,\"H\"\r\n");

    ASSERT_TRUE(openOn(Hora));
    // No dance is called "Hora", so no tag is added and the final name meets the tabs file that is
    // already there.
    type(QStringLiteral("Hora"));
    screen->closeButton();
    settle();

    EXPECT_EQ(prompts.texts(), QStringList{TabsRename::failureMessage(QStringLiteral("Hora"))});
    // Neither file is overwritten or removed: the tabs of the old name stay where they were, and
    // the user is told.
    EXPECT_EQ(dir.readBytes(QStringLiteral("tabs/Hora.txt")), QByteArray("30,\"H\"\r\n"));
    EXPECT_EQ(dir.readBytes(QStringLiteral("tabs/Hora Mare.txt")), QByteArray("10,\"A\"\r\n"));
}

TEST_F(DanceUpdateTest, ListeningPlaysTheDanceAtItsSpeedAndVolumeUntilItEnds)
{
    record(Sirba).Speed = 1.1;
    record(Sirba).Volume = -500;
    ASSERT_TRUE(openOn(Sirba));
    // Clears the record of calls, so that a load found below can only come from listen().
    engine.clearCalls();
    update().listen();
    EXPECT_TRUE(update().listening());
    EXPECT_EQ(update().listenName(), Sirba);
    EXPECT_TRUE(engine.calls().contains(QStringLiteral("load(%1)").arg(native(QStringLiteral("sirba.mp3")))));
    EXPECT_DOUBLE_EQ(engine.tempoFactor(), 1.1);
    EXPECT_EQ(engine.volumeValue(), -500);
    EXPECT_EQ(engine.activity(), AudioEngine::Activity::Playing);

    // The speed box follows into the engine at once while listening.
    screen->setSpeedText(QStringLiteral("-5"));
    // The text "-5" means 5 percent slower than normal and arrives at the engine as the factor
    // 0.95.
    EXPECT_DOUBLE_EQ(engine.tempoFactor(), 0.95);

    // The end check notices the end (25 s at 95 %) within a second.
    run(30000);
    EXPECT_FALSE(update().listening());
    settle();

    // Another dance playing: no listening.
    engine.load(native(QStringLiteral("mayim.mp3")));
    engine.play();
    prompts.clear();
    update().listen();
    EXPECT_EQ(prompts.texts(), QStringList{DanceUpdate::cannotListenMessage()});
    EXPECT_FALSE(update().listening());

    // A file the engine cannot play.
    engine.stop();
    // Without a known duration the engine double treats the file as one it cannot play.
    engine.removeDuration(native(QStringLiteral("sirba.mp3")));
    prompts.clear();
    update().listen();
    EXPECT_EQ(prompts.texts(), QStringList{DanceUpdate::cannotPlayMessage()});
    EXPECT_FALSE(update().listening());
    // The failure is also kept in the record: its length becomes -1.
    EXPECT_EQ(record(Sirba).Duration, -1);
}

TEST_F(DanceUpdateTest, StopEndsTheListeningAndTheAddingModesListenQuietlyAtTheirOwnSpeed)
{
    record(Sirba).Speed = 1.1;
    ASSERT_TRUE(openOn(Sirba));
    update().listen();
    // Stopped by hand while the dance is still playing, unlike the test above, where it runs to
    // its end.
    update().stop();
    EXPECT_FALSE(update().listening());
    EXPECT_NE(engine.activity(), AudioEngine::Activity::Playing);
    screen->closeButton();

    ASSERT_TRUE(screen->openSingleAdd());
    // Forgets the calls made while listening to Sirba at 1.1, so that a setTempo found below could
    // only come from the file being added.
    engine.clearCalls();
    update().listenToFile(native(QStringLiteral("zemeratik.mp3")));
    EXPECT_TRUE(update().listening());
    EXPECT_EQ(engine.volumeValue(), -120);
    EXPECT_TRUE(engine.calls().filter(QStringLiteral("setTempo")).isEmpty());
    // The file belongs to a dance already in the table, yet listening to it while adding leaves
    // that record's length alone.
    EXPECT_EQ(record(Zemer).Duration, 40);
    EXPECT_FALSE(update().busy()) << "no length is measured for a file being added";
}

} // namespace
