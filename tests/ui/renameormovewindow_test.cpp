/*
 * Drives the rename-or-move window over a real RenameOrMove object and real files in a temporary
 * directory, with scripted prompts and a scripted audio engine in place of the user and the
 * player. A test opens the window on the fixture's dance record, edits the name box and the
 * directory, clicks a button and then checks the record, the disk and the caller's hide and show
 * counts. The work may still be going on when a call returns, so open() and the Make step are
 * followed by settle(), which runs the event loop until the object is no longer busy. The record
 * is shared between openings, so a second open() starts from what the first change left behind.
 */
#include "database/dancerecord.h"
#include "database/dbproblemlog.h"
#include "maintenance/renameormove.h"
#include "platform/pathmapper.h"
#include "support/qtprinters.h"
#include "support/scriptedaudioengine.h"
#include "support/scriptedprompts.h"
#include "support/settableclock.h"
#include "support/tempprogramdir.h"
#include "ui/maintenance/renameormovewindow.h"
#include "widgettestapp.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Members are built in the order they are declared, whatever the initializer list says. Each one
// is declared after those handed to its constructor: dir before paths, clock before log, and
// renameOrMove before window. Keep that order when adding a member.
class RenameOrMoveWindowTest : public ::testing::Test {
protected:
    RenameOrMoveWindowTest()
        : paths(dir.path())
        , log(dir.filePath(QStringLiteral("db_probs.txt")), clock)
        , renameOrMove(engine, prompts, paths, log)
        , window(renameOrMove)
    {
        // Drive D stands on the temporary directory, which is also what puts that directory first
        // in the window's drive list.
        paths.setDriveRoot(u'D', dir.path());
        dance.Folder = QStringLiteral("music");
        dance.Filename = QStringLiteral("hora.mp3");
        dance.DisplayName = QStringLiteral("Hora");
        // The contents serve as a marker: finding "HORA" under the new name later shows that this
        // very file was moved.
        dir.writeBytes(QStringLiteral("music/hora.mp3"), "HORA");
        // The folder the Make test moves into, created beforehand.
        QDir(dir.path()).mkpath(QStringLiteral("other"));
        caller.directory = dir.filePath(QStringLiteral("music"));
        // The caller's window is replaced by two counters, so a test can tell how often it was
        // hidden and brought back.
        caller.hide = [this] {
            ++hidden;
        };
        caller.show = [this] {
            ++shown;
        };
    }

    void open()
    {
        renameOrMove.open(dance, caller);
        settle();
    }
    // Runs the event loop until the work is done, for at most five seconds. The loop body comes
    // first, so pending events get one round even when nothing is busy. A failed ASSERT leaves
    // only this function, and the calling test carries on.
    void settle()
    {
        const QDeadlineTimer deadline(5000);
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        while (renameOrMove.busy() && !deadline.hasExpired());
        ASSERT_FALSE(renameOrMove.busy());
    }
    QStringList labelTexts() const
    {
        QStringList texts;
        for (const QLabel* label : window.findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }

    // Declared first and so destroyed last, after the objects that were given paths inside it.
    TempProgramDir dir;
    PathMapper paths;
    SettableClock clock;
    DbProblemLog log;
    ScriptedPrompts prompts;
    ScriptedAudioEngine engine;
    RenameOrMove renameOrMove;
    RenameOrMoveWindow window;
    DanceRecord dance;
    RenameOrMove::Caller caller;
    int hidden = 0;
    int shown = 0;
};

TEST_F(RenameOrMoveWindowTest, ShowsTheDanceWithTheCaptions)
{
    EXPECT_FALSE(window.isVisible());
    // The dance opens with its caller hidden once; nothing is shown again until the window closes.
    open();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Rename or move a dance on your computer"));
    const QStringList labels = labelTexts();
    for (const char* text :
         {"OLD file name:", "NEW file name:", "Old Path:", "New Path:", "hora.mp3", "music",
          "Note:  Be careful if you are using both databases in this program and this dance appears in both of them.  "
          "Updating the dance here will NOT update the other database.  You will have to open the second database, "
          "remove the old name and add it back using its new name and path."})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    // The new name starts as a copy of the old one, so the user edits it instead of typing it
    // anew.
    EXPECT_EQ(window.newNameBox()->text(), QStringLiteral("hora.mp3"));
    EXPECT_DOUBLE_EQ(window.newNameBox()->font().pointSizeF(), 13.5);
    EXPECT_EQ(window.makeButton()->text(), QStringLiteral("&Make this change"));
    EXPECT_TRUE(window.makeButton()->styleSheet().contains(QStringLiteral("#80ff80")));
    EXPECT_EQ(window.quitButton()->text(), QStringLiteral("&Quit"));
    EXPECT_TRUE(window.quitButton()->styleSheet().contains(QStringLiteral("#ff8080")));
    // The directory is a full path, while the label checked above shows the folder as the record
    // stores it, "music".
    EXPECT_EQ(window.directory(), dir.filePath(QStringLiteral("music")));
    // The drive list: the mapped drive's root and "/", starting on the caller's drive.
    ASSERT_EQ(window.driveList()->count(), 2);
    // cleanPath gives the expected path the normalised form, so only the location is compared and
    // not its spelling.
    EXPECT_EQ(window.driveList()->currentText(), QDir::cleanPath(dir.path()));
    EXPECT_EQ(window.driveList()->itemText(1), QStringLiteral("/"));
}

TEST_F(RenameOrMoveWindowTest, MakeCarriesOutTheChangeAndQuitChangesNothing)
{
    open();
    window.newNameBox()->setText(QStringLiteral("hora2.mp3"));
    // Name and folder are both changed before the one click, so a single Make has to rename and
    // move together.
    window.setDirectory(dir.filePath(QStringLiteral("other")));
    QTest::mouseClick(window.makeButton(), Qt::LeftButton);
    // Make may finish after the click has returned, so the checks wait for it.
    settle();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(shown, 1);
    // A change that succeeds asks and reports nothing.
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(dance.Filename, QStringLiteral("hora2.mp3"));
    EXPECT_EQ(dance.Folder, QStringLiteral("other"));
    EXPECT_EQ(dir.readBytes(QStringLiteral("other/hora2.mp3")), "HORA");

    // Opened again on the record as Make left it, hence "hora2.mp3" in the name box.
    open();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.newNameBox()->text(), QStringLiteral("hora2.mp3"));
    window.newNameBox()->setText(QStringLiteral("ignored.mp3"));
    QTest::mouseClick(window.quitButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    // One return from Make and one from Quit.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(dance.Filename, QStringLiteral("hora2.mp3"));
    // The whole listing is compared, so a stray "ignored.mp3" or a second copy would fail as well.
    EXPECT_EQ(dir.entries(QStringLiteral("other")), QStringList{QStringLiteral("hora2.mp3")});
}

} // namespace
