/*
 * Checks the renaming and moving of a dance's music file, using real files in a temporary folder
 * with a scripted engine and scripted prompts. open() examines the dance and, if it accepts it,
 * hides the calling window; makeChange() then acts on the file, updates the same dance record and
 * normally closes again, while quit() closes without a change. The caller's callbacks write into
 * one list of events, from which the tests read the order of the steps. Both operations may still
 * be busy after they return, so the fixture waits after each. The last two tests call the bare
 * file operation directly, without a window.
 */
#include "database/dancerecord.h"
#include "database/dbproblemlog.h"
#include "maintenance/renameormove.h"
#include "maintenance/renameormovefile.h"
#include "platform/pathmapper.h"
#include "support/coretestapp.h"
#include "support/qtprinters.h"
#include "support/scriptedaudioengine.h"
#include "support/scriptedprompts.h"
#include "support/settableclock.h"
#include "support/tempprogramdir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

// Precedes the entries in the log, and is followed there by a blank line. The fixture's clock
// makes the stamp predictable.
const QString Header = QStringLiteral("2024-03-15 20:00:00 ") + QString(50, u'-');
// The same message is expected for each refused name, whatever is wrong with it.
const QString PermissionText = QStringLiteral(
    "Cannot rename this dance. File permission problem, being played by another program, or illegal character?");

// Starts each test with one dance whose file really exists, music/hora.mp3, and an empty folder
// "other" to move it to. Tests change the dance or the disk first to bring about the failures.
class RenameOrMoveTest : public ::testing::Test {
protected:
    RenameOrMoveTest()
        : paths(dir.path())
        , log(dir.filePath(QStringLiteral("db_probs.txt")), clock)
        , renameOrMove(engine, prompts, paths, log)
    {
        dance.Folder = QStringLiteral("music");
        dance.Filename = QStringLiteral("hora.mp3");
        dance.DisplayName = QStringLiteral("Hora");
        dir.writeBytes(QStringLiteral("music/hora.mp3"), "HORA");
        QDir(dir.path()).mkpath(QStringLiteral("other"));
        caller.directory = dir.filePath(QStringLiteral("music"));
        caller.opening = [this] {
            events << QStringLiteral("opening");
        };
        caller.hide = [this] {
            events << QStringLiteral("hide");
        };
        caller.show = [this] {
            events << QStringLiteral("show");
        };
        // Records the directory it is handed too, so a test can see where the caller is told the
        // file has gone.
        caller.renamed = [this](const QString& directory) {
            events << QStringLiteral("renamed ") + directory;
        };
    }

    // Pumps events in slices of at most 10 ms until the operation is no longer busy, for 5 seconds
    // at the longest. Results must not be examined before this returns.
    void settle()
    {
        const QDeadlineTimer deadline(5000);
        while (renameOrMove.busy() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_FALSE(renameOrMove.busy());
    }
    // The dance passed here is the record that a later makeChange() updates, which is why the
    // tests read the outcome from the fixture's own member.
    void open()
    {
        renameOrMove.open(dance, caller);
        settle();
    }
    // The target folder is given relative to the temporary folder; the name is passed on
    // unchecked, so that bad names reach the code under test.
    void change(const QString& subdir, const QString& name)
    {
        renameOrMove.makeChange(dir.filePath(subdir), name);
        settle();
    }
    QString native(const QString& name) const { return dir.filePath(name); }
    QByteArray logBytes() const { return dir.readBytes(QStringLiteral("db_probs.txt")); }
    // Builds the exact bytes of a log file: Latin-1, with CR LF after the last line as well.
    // crlf({"a", "b"}) gives "a\r\nb\r\n".
    static QByteArray crlf(const QStringList& lines)
    {
        return (lines.join(QStringLiteral("\r\n")) + "\r\n").toLatin1();
    }

    // The order of these members matters, since they are constructed from top to bottom: paths and
    // log need dir, log needs clock, and renameOrMove needs engine, prompts, paths and log.
    TempProgramDir dir;
    PathMapper paths;
    SettableClock clock;
    DbProblemLog log;
    ScriptedPrompts prompts;
    ScriptedAudioEngine engine;
    RenameOrMove renameOrMove;
    DanceRecord dance;
    RenameOrMove::Caller caller;
    QStringList events;
};

TEST_F(RenameOrMoveTest, OpensOnTheDanceAndHidesTheCaller)
{
    open();
    ASSERT_TRUE(renameOrMove.isOpen());
    // "opening" must come before "hide", so the caller can still act while its window is visible.
    EXPECT_EQ(events, (QStringList{QStringLiteral("opening"), QStringLiteral("hide")}));
    EXPECT_EQ(renameOrMove.oldFileName(), QStringLiteral("hora.mp3"));
    EXPECT_EQ(renameOrMove.oldFolder(), QStringLiteral("music"));
    EXPECT_EQ(renameOrMove.oldDirectory(), native(QStringLiteral("music")));
    EXPECT_TRUE(prompts.shown().empty());

    renameOrMove.quit();
    EXPECT_FALSE(renameOrMove.isOpen());
    EXPECT_EQ(events.last(), QStringLiteral("show"));
    EXPECT_EQ(dir.readBytes(QStringLiteral("music/hora.mp3")), "HORA");
}

TEST_F(RenameOrMoveTest, MakeWithoutAnyChangeClosesAndChangesNothing)
{
    open();
    change(QStringLiteral("music"), QStringLiteral("hora.mp3"));
    EXPECT_FALSE(renameOrMove.isOpen());
    EXPECT_EQ(events.last(), QStringLiteral("show"));
    // The target exists here, being the file itself, yet no "already exists" message may appear.
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(dance.Folder, QStringLiteral("music"));
    EXPECT_EQ(dir.entries(QStringLiteral("music")), QStringList{QStringLiteral("hora.mp3")});
}

TEST_F(RenameOrMoveTest, RenamesMovesOrBothAndTheDanceFollows)
{
    struct Case {
        const char* subdir;
        const char* name;
    };
    // A move alone, a new name alone, and both at once into a nested folder.
    for (const Case c : {Case{"other", "hora.mp3"}, Case{"music", "Hora Medley.mp3"}, Case{"other/deeper", "h.mp3"}}) {
        SCOPED_TRACE(std::string(c.subdir) + "/" + c.name);
        // The previous round changed the record and took the file away, so both are restored
        // before the next one.
        dance.Folder = QStringLiteral("music");
        dance.Filename = QStringLiteral("hora.mp3");
        dir.writeBytes(QStringLiteral("music/hora.mp3"), "HORA");
        QDir(dir.path()).mkpath(QString::fromUtf8(c.subdir));
        events.clear();
        open();
        change(QString::fromUtf8(c.subdir), QString::fromUtf8(c.name));

        const QString target = QString::fromUtf8(c.subdir) + u'/' + QString::fromUtf8(c.name);
        EXPECT_TRUE(prompts.shown().empty());
        EXPECT_FALSE(dir.exists(QStringLiteral("music/hora.mp3")));
        EXPECT_EQ(dir.readBytes(target), "HORA");
        EXPECT_EQ(dance.Filename, QString::fromUtf8(c.name));
        // Folders are stored with backslashes: "other/deeper" becomes "other\deeper". The check
        // with toNative() below makes sure that this stored form still leads back to the file on
        // disk.
        EXPECT_EQ(dance.Folder, QString::fromUtf8(c.subdir).replace(u'/', u'\\')); // stored form
        EXPECT_EQ(dance.DisplayName, QStringLiteral("Hora"));
        EXPECT_EQ(paths.toNative(dance.Folder, dance.Filename), native(target));
        // The first two events are the "opening" and "hide" from open(). After them the caller
        // must hear of the new directory before it is shown again.
        EXPECT_EQ(events.mid(2), (QStringList{QStringLiteral("renamed ") + native(QString::fromUtf8(c.subdir)),
                                              QStringLiteral("show")}));
        EXPECT_FALSE(renameOrMove.isOpen());
        QFile::remove(native(target));
    }
}

TEST_F(RenameOrMoveTest, AnExistingTargetIsNeverReplaced)
{
    // The second name differs only in letter case: the music folders come from a
    // system that ignores case, so it counts as the same file.
    for (const char* existing : {"other/hora.mp3", "other/HORA.MP3"}) {
        SCOPED_TRACE(existing);
        dir.writeBytes(QString::fromUtf8(existing), "OTHER");
        events.clear();
        prompts.clear();
        open();
        change(QStringLiteral("other"), QStringLiteral("hora.mp3"));

        // The message gives the path as it was asked for, in lower case, even in the round where
        // the disk has HORA.MP3.
        EXPECT_EQ(prompts.texts(),
                  QStringList{native(QStringLiteral("other/hora.mp3")) + QStringLiteral("\nalready exists")});
        EXPECT_EQ(dir.readBytes(QString::fromUtf8(existing)), "OTHER");
        EXPECT_EQ(dir.readBytes(QStringLiteral("music/hora.mp3")), "HORA");
        EXPECT_EQ(dance.Folder, QStringLiteral("music"));
        EXPECT_FALSE(renameOrMove.isOpen());
        EXPECT_EQ(events.last(), QStringLiteral("show"));
        // Without this the lower-case file would still be there in the second round, and the
        // comparison that ignores case would not be tested.
        QFile::remove(native(QString::fromUtf8(existing)));
    }
}

TEST_F(RenameOrMoveTest, OldFileGoneAfterOpeningIsLoggedAndTheWindowStays)
{
    open();
    // The file vanishes between open() and makeChange(), so the check made on opening is not
    // enough and must be repeated.
    QFile::remove(native(QStringLiteral("music/hora.mp3")));
    change(QStringLiteral("other"), QStringLiteral("hora.mp3"));

    EXPECT_EQ(prompts.texts(),
              QStringList{
                  QStringLiteral("The file name in the directory music contains unsupported letters or accents.\n"
                                 "  (We were looking for 'music\\hora.mp3')\n\n"
                                 "Using the Add Accents button or Utilities/Available accent entry form, "
                                 "change the file's spelling in File Explorer to use supported letters and accents")});
    EXPECT_EQ(logBytes(), crlf({Header, QString(),
                                QStringLiteral("File missing or has unsupported letters/accents in music\\hora.mp3")}));
    // Unlike the refusals in the other tests, this one leaves the window open and the caller
    // hidden until quit().
    EXPECT_TRUE(renameOrMove.isOpen());
    EXPECT_EQ(events.last(), QStringLiteral("hide"));

    renameOrMove.quit();
    EXPECT_EQ(events.last(), QStringLiteral("show"));
}

TEST_F(RenameOrMoveTest, AMissingFileOrANameWithQuestionMarkDoesNotOpen)
{
    // "hor?.mp3" is on disk under exactly that name, yet counts as missing.
    dir.writeBytes(QStringLiteral("music/hor?.mp3"), "HORA");
    for (const char* name : {"hor?.mp3", "gone.mp3"}) {
        SCOPED_TRACE(name);
        // The whole log is compared below, so entries from the previous round have to go first.
        QFile::remove(native(QStringLiteral("db_probs.txt")));
        prompts.clear();
        dance.Filename = QString::fromUtf8(name);
        open();

        EXPECT_FALSE(renameOrMove.isOpen());
        // The caller hears nothing at all: it is not hidden, so it needs no "show" either.
        EXPECT_TRUE(events.isEmpty());
        EXPECT_EQ(
            prompts.texts(),
            QStringList{QStringLiteral("The file name in the directory music is either missing or contains "
                                       "unsupported letters or accents.\n  (We were looking for '") +
                        QString::fromUtf8(name) +
                        QStringLiteral("')\n\nIf missing: delete database entry and re-insert dance.\n\n"
                                       "If an accent problem: Using the Add Accents button or Utilities/Available "
                                       "accent entry form, change the file's spelling in File Explorer to use "
                                       "supported letters and accents.\n\n"
                                       "Another possibility is directories in the path are not found")});
        EXPECT_EQ(logBytes(), crlf({Header, QString(),
                                    QStringLiteral("File missing or has unsupported letters/accents in music\\") +
                                        QString::fromUtf8(name),
                                    QStringLiteral("Please respell the file or directory name with supported "
                                                   "letters/accent.")}));
    }
    EXPECT_EQ(dir.readBytes(QStringLiteral("music/hor?.mp3")), "HORA");
}

TEST_F(RenameOrMoveTest, AnUnwritableLogIsReportedAfterTheMessage)
{
    QDir(dir.path()).mkdir(QStringLiteral("db_probs.txt")); // a folder cannot be appended to
    dance.Filename = QStringLiteral("gone.mp3");
    open();
    // The first message is the one about the missing file; the complaint about the log follows it.
    // ASSERT guards the access to the second entry.
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_EQ(prompts.texts().at(1),
              QStringLiteral("db_probs.txt cannot be written to. Please check if file is in use or locked"));
    EXPECT_FALSE(renameOrMove.isOpen());
}

TEST_F(RenameOrMoveTest, NamesThatWouldLeaveTheDirectoryOrGetLostAreRefused)
{
    // The folder exists so that "sub/hora.mp3" would be a workable target. Its refusal must then
    // come from the separator in the name, not from a missing folder.
    QDir(dir.path()).mkpath(QStringLiteral("music/sub"));
    // Covers an empty name, the two dot names, both kinds of separator, a quote, control
    // characters and a question mark. A NUL is special: a C file call would take it as the end and
    // create "ho" instead.
    const QStringList names{QString(),
                            QStringLiteral("."),
                            QStringLiteral(".."),
                            QStringLiteral("sub/hora.mp3"),
                            QStringLiteral("..\\hora.mp3"),
                            QStringLiteral("ho\"ra.mp3"),
                            QStringLiteral("ho") + QChar(u'\0') + QStringLiteral("ra.mp3"),
                            QStringLiteral("ho\tra.mp3"),
                            QStringLiteral("hor?.mp3")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        prompts.clear();
        open();
        change(QStringLiteral("music"), name);
        EXPECT_EQ(prompts.texts(), QStringList{PermissionText});
        EXPECT_FALSE(renameOrMove.isOpen());
        EXPECT_EQ(dance.Filename, QStringLiteral("hora.mp3"));
        // Nothing may have been renamed, added or cut short in the folder, whatever the name was.
        EXPECT_EQ(dir.entries(QStringLiteral("music")),
                  (QStringList{QStringLiteral("hora.mp3"), QStringLiteral("sub")}));
        EXPECT_TRUE(dir.entries(QStringLiteral("music/sub")).isEmpty());
    }
}

TEST_F(RenameOrMoveTest, APlayingDanceIsRefused)
{
    const QString path = native(QStringLiteral("music/hora.mp3"));
    engine.setDuration(path, 180);
    engine.load(path);
    engine.play();
    open();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Cannot rename or move: File currently is playing")});
    EXPECT_FALSE(renameOrMove.isOpen());
    EXPECT_TRUE(events.isEmpty());
    // A playing file must not be released either, as that would cut off the music.
    EXPECT_FALSE(engine.calls().contains(QStringLiteral("releaseFile()")));
}

TEST_F(RenameOrMoveTest, AStoppedDanceIsReleasedThenRenamed)
{
    const QString path = native(QStringLiteral("music/hora.mp3"));
    engine.setDuration(path, 180);
    engine.load(path);
    engine.play();
    engine.advance(2);
    engine.stop();
    // Forgets the calls made by the preparation, so that the list below holds just what open()
    // does.
    engine.clearCalls();

    open();
    // The engine lets go of the file on opening, before a new name is known, so that it no longer
    // holds the file when the change is made.
    EXPECT_EQ(engine.calls(), QStringList{QStringLiteral("releaseFile()")});
    EXPECT_TRUE(engine.fileName().isEmpty());
    ASSERT_TRUE(renameOrMove.isOpen());
    change(QStringLiteral("music"), QStringLiteral("hora2.mp3"));
    EXPECT_EQ(dance.Filename, QStringLiteral("hora2.mp3"));
    EXPECT_TRUE(dir.exists(QStringLiteral("music/hora2.mp3")));

    // Another dance in the engine is left alone.
    engine.setDuration(native(QStringLiteral("other/x.mp3")), 60);
    engine.load(native(QStringLiteral("other/x.mp3")));
    engine.clearCalls();
    // The engine now has other/x.mp3 loaded while the dance is music/hora2.mp3, so there is
    // nothing to release.
    open();
    EXPECT_TRUE(engine.calls().isEmpty());
}

TEST(RenameOrMoveFile, NeverReplacesAFileThatAppearedAfterTheCheck)
{
    TempProgramDir dir;
    dir.writeBytes(QStringLiteral("a.mp3"), "A");
    dir.writeBytes(QStringLiteral("b.mp3"), "B");
    // A plain POSIX rename() silently replaces an existing target. This function must report it
    // instead and leave both files with their contents, even though no check was made beforehand.
    EXPECT_EQ(RenameOrMoveFile::rename(dir.filePath(QStringLiteral("a.mp3")), dir.filePath(QStringLiteral("b.mp3"))),
              RenameOrMoveFile::Outcome::TargetExists);
    EXPECT_EQ(dir.readBytes(QStringLiteral("a.mp3")), "A");
    EXPECT_EQ(dir.readBytes(QStringLiteral("b.mp3")), "B");
    // A source that does not exist gives Refused, so TargetExists can be relied on to mean a name
    // already in use.
    EXPECT_EQ(RenameOrMoveFile::rename(dir.filePath(QStringLiteral("gone.mp3")), dir.filePath(QStringLiteral("c.mp3"))),
              RenameOrMoveFile::Outcome::Refused);
}

TEST(RenameOrMoveFile, AMoveToAnotherFileSystemIsRefusedAndLeavesTheFile)
{
    TempProgramDir dir;
    // On Linux /dev/shm is usually a file system in memory, apart from the one that holds
    // temporary files. The folder gets a unique name and is removed when the object is destroyed.
    QTemporaryDir shm(QStringLiteral("/dev/shm/quorva-rename-XXXXXX"));
    struct stat here {};
    struct stat there {};
    // Equal device numbers mean that both folders lie on one file system, where the rename would
    // succeed and prove nothing. The test is skipped then, and also when either folder cannot be
    // examined.
    if (!shm.isValid() || ::stat(QFile::encodeName(dir.path()).constData(), &here) != 0 ||
        ::stat(QFile::encodeName(shm.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system";
    dir.writeBytes(QStringLiteral("a.mp3"), "A");
    // A rename cannot cross file systems. The refusal has to be clean: the source keeps its
    // contents and no partial copy appears at the target.
    EXPECT_EQ(RenameOrMoveFile::rename(dir.filePath(QStringLiteral("a.mp3")), shm.filePath(QStringLiteral("a.mp3"))),
              RenameOrMoveFile::Outcome::Refused);
    EXPECT_EQ(dir.readBytes(QStringLiteral("a.mp3")), "A");
    EXPECT_FALSE(QFile::exists(shm.filePath(QStringLiteral("a.mp3"))));
}

} // namespace
