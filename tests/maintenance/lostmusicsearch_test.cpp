// "Search for Lost Music" on temporary trees: what the table, the Selector's
// rows, db_probs.txt and the messages show once the worker has reported back.
#include "database/dancetable.h"
#include "maintenance/lostmusicrun.h"
#include "maintenance/lostmusicsearch.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "selector/queuetarget.h"
#include "selector/selector.h"
#include "support/noqueuetarget.h"
#include "support/qtprinters.h"
#include "support/scriptedprompts.h"
#include "support/settableclock.h"
#include "support/tempprogramdir.h"
#include "support/virtualtimers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A temporary world: the program directory is <dir>/prog and drive C: is
// <dir>/C, so C:\Music is <dir>/C/Music.
class LostMusicTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "maintenance_lostmusicsearch_test";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }

    LostMusicTest()
    {
        QDir().mkpath(programDir);
        paths.setDriveRoot(u'C', dir.filePath(QStringLiteral("C")));
    }

    // Dances in name order, as the table keeps them; the Selector shows them all.
    void setDances(const std::vector<std::array<const char*, 3>>& dances)
    {
        DanceTable fresh;
        for (const auto& [name, folder, file] : dances) {
            DanceRecord record;
            record.DisplayName = QString::fromUtf8(name);
            record.Folder = QString::fromUtf8(folder);
            record.Filename = QString::fromUtf8(file);
            fresh.append(record);
        }
        table = fresh;
        selector.ApplySelection();
    }
    QString folderOf(const char* name) const { return table[table.FindDanceByName(QString::fromUtf8(name))].Folder; }
    QString shownFolderOf(const char* name) const
    {
        for (const DanceRecord& dance : selector.dancesSelected()) {
            if (dance.DisplayName == QString::fromUtf8(name))
                return dance.Folder;
        }
        return {};
    }
    QString native(const char* underC) const { return dir.filePath(QStringLiteral("C/") + QString::fromUtf8(underC)); }

    // "&Do it", Yes, and the event loop until the worker's results are in.
    void runSearch(const QString& startingDir)
    {
        prompts.answerYes();
        ASSERT_TRUE(search.start(startingDir));
        ASSERT_TRUE(waitUntil([this] { return !search.running(); }));
    }
    static bool waitUntil(const std::function<bool()>& done, int maxMs = 20000)
    {
        QDeadlineTimer deadline(maxMs);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    QByteArray problemLog() const { return dir.readBytes(QStringLiteral("prog/db_probs.txt")); }

    TempProgramDir dir;
    QString programDir = dir.filePath(QStringLiteral("prog"));
    PathMapper paths{programDir};
    DanceTable table;
    SettableClock clock;
    NoQueueTarget queue;
    Selector selector{table, clock, queue};
    ScriptedPrompts prompts;
    VirtualTimers timers;
    Notices notices{timers};
    LostMusicSearch search{{table, selector, paths, programDir, prompts, notices, clock}};
};

TEST_F(LostMusicTest, MovedFilesGetTheirNewFolderAndTheRestIsLoggedAfresh)
{
    dir.writeBytes(QStringLiteral("C/Music/B/C/Hora.mp3"), "x"); // moved from A
    dir.writeBytes(QStringLiteral("C/Music/A/POLKA.MP3"), "x");  // in place, other letter case
    dir.writeBytes(QStringLiteral("C/Music/B/Polka.mp3"), "x");  // a copy that must not win
    dir.writeBytes(QStringLiteral("C/Music/b2/sirba.mp3"), "x"); // two finds: the walk's last wins
    dir.writeBytes(QStringLiteral("C/Music/d/SIRBA.mp3"), "x");
    dir.writeBytes(QStringLiteral("C/Music/d/deeper/Sirba.mp3"), "x"); // below a find: not looked at
    dir.writeBytes(QStringLiteral("prog/db_probs.txt"), "an old report\r\n");
    dir.writeBytes(QStringLiteral("C/Music/A/Kolo.mp3"), "x"); // in place, folder in another case
    setDances({{"Hora", "C:\\Music\\A", "Hora.mp3"},
               {"Kolo", "C:\\MUSIC\\a", "kolo.mp3"},
               {"Polka", "C:\\Music\\A", "polka.mp3"},
               {"Sirba", "C:\\Music\\A", "Sirba.mp3"},
               {"Zorba", "C:\\Music\\A", "Zorba.mp3"}});
    std::vector<double> shownProgress;
    QObject::connect(&search, &LostMusicSearch::progressChanged, [&] { shownProgress.push_back(search.progress()); });

    prompts.answerYes();
    ASSERT_TRUE(search.start(native("Music")));
    EXPECT_EQ(search.status(), QStringLiteral("Progress"));
    EXPECT_TRUE(notices.visible());
    EXPECT_EQ(notices.text(), QString::fromLatin1(Notices::ThinkingText));
    ASSERT_TRUE(waitUntil([this] { return !search.running(); }));

    EXPECT_EQ(folderOf("Hora"), QStringLiteral("C:\\Music\\B\\C"));
    EXPECT_EQ(folderOf("Kolo"), QStringLiteral("C:\\MUSIC\\a"));
    EXPECT_EQ(folderOf("Polka"), QStringLiteral("C:\\Music\\A"));
    EXPECT_EQ(folderOf("Sirba"), QStringLiteral("C:\\Music\\d"));
    EXPECT_EQ(folderOf("Zorba"), QStringLiteral("C:\\Music\\A"));
    EXPECT_EQ(search.changedCount(), 2);
    // The Selector's rows (and their path tooltips) show the new folders at once.
    EXPECT_EQ(shownFolderOf("Hora"), QStringLiteral("C:\\Music\\B\\C"));
    EXPECT_EQ(shownFolderOf("Sirba"), QStringLiteral("C:\\Music\\d"));

    const QString start = native("Music");
    EXPECT_EQ(problemLog(),
              (QStringLiteral("\"Zorba.mp3\"\r\n\"wasn't found here: C:\\Music\\A or anywhere else under: ") + start +
               QStringLiteral("\"\r\n\r\n"))
                  .toUtf8());

    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, ScriptedPrompts::Kind::YesNo);
    EXPECT_EQ(prompts.shown()[0].text,
              QStringLiteral("Are you sure you would like to run this utility?\nIt may adversly affect your database "
                             "if you're missing multiple files with the same name in different directories.  This "
                             "utility can not distinguish between them.\nThis utility may take a long time to run if "
                             "you have lots of lost files"));
    EXPECT_EQ(search.status(), QStringLiteral("Done.  See db_probs.txt for a list of files not found."));
    EXPECT_TRUE(search.ended());
    EXPECT_FALSE(notices.visible());
    ASSERT_FALSE(shownProgress.empty());
    EXPECT_EQ(shownProgress.back(), 0.0); // emptied at the end
    for (const double value : shownProgress)
        EXPECT_LE(value, 0.98);
}

TEST_F(LostMusicTest, NoChangesNothing)
{
    dir.writeBytes(QStringLiteral("prog/db_probs.txt"), "an old report\r\n");
    dir.writeBytes(QStringLiteral("C/Music/B/Hora.mp3"), "x");
    setDances({{"Hora", "C:\\Music\\A", "Hora.mp3"}});
    prompts.answerNo();
    EXPECT_FALSE(search.start(native("Music")));
    EXPECT_FALSE(search.running());
    EXPECT_EQ(folderOf("Hora"), QStringLiteral("C:\\Music\\A"));
    EXPECT_EQ(problemLog(), QByteArray("an old report\r\n"));
    EXPECT_TRUE(search.status().isEmpty());
}

// A found folder is stored as the mapper writes it: under a drive letter,
// relative to the program directory, or as a plain absolute path.
TEST_F(LostMusicTest, FoundFoldersAreStoredInTheDatabaseForm)
{
    dir.writeBytes(QStringLiteral("C/Hora.mp3"), "x");
    dir.writeBytes(QStringLiteral("prog/Music/Polka.mp3"), "x");
    dir.writeBytes(QStringLiteral("Other/Sirba.mp3"), "x");
    setDances({{"Hora", "C:\\Music", "Hora.mp3"}, {"Polka", "C:\\Music", "Polka.mp3"}, {"Sirba", "", "Sirba.mp3"}});
    runSearch(dir.path());
    EXPECT_EQ(folderOf("Hora"), QStringLiteral("C:")); // the drive's root, no trailing backslash
    EXPECT_EQ(folderOf("Polka"), QStringLiteral("Music"));
    EXPECT_EQ(folderOf("Sirba"), QDir::cleanPath(dir.filePath(QStringLiteral("Other"))).replace(u'/', u'\\'));
    for (const char* name : {"Hora", "Polka", "Sirba"}) {
        const DanceRecord& dance = table[table.FindDanceByName(QString::fromLatin1(name))];
        EXPECT_TRUE(QFile::exists(paths.toNative(dance.Folder, dance.Filename))) << name;
    }
}

// A name with "?" stands for letters the database could not hold: it counts
// as missing, and no file of the tree is taken for it.
TEST_F(LostMusicTest, NamesWithQuestionMarksAreNeverFound)
{
    dir.writeBytes(QStringLiteral("C/Music/A/T?rk.mp3"), "x");
    dir.writeBytes(QStringLiteral("C/Music/B/T?rk.mp3"), "x");
    setDances({{"Turk", "C:\\Music\\A", "T?rk.mp3"}});
    runSearch(native("Music"));
    EXPECT_EQ(folderOf("Turk"), QStringLiteral("C:\\Music\\A"));
    EXPECT_TRUE(problemLog().startsWith("\"T?rk.mp3\"\r\n"));
}

TEST_F(LostMusicTest, AnUnwritableLogIsReportedOnceAndTheSearchStillApplies)
{
    // A directory where the log should be: it can be neither deleted nor appended to.
    ASSERT_TRUE(QDir(programDir).mkpath(QStringLiteral("db_probs.txt/inside")));
    dir.writeBytes(QStringLiteral("C/Music/B/Hora.mp3"), "x");
    setDances({{"Hora", "C:\\Music\\A", "Hora.mp3"},
               {"Polka", "C:\\Music\\A", "Polka.mp3"},
               {"Zorba", "C:\\Music\\A", "Zorba.mp3"}});
    runSearch(native("Music"));
    EXPECT_EQ(folderOf("Hora"), QStringLiteral("C:\\Music\\B"));
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[1].text,
              QStringLiteral("db_probs.txt cannot be written to. Please check if file is in use or locked"));
    EXPECT_EQ(search.status(), QStringLiteral("Done."));
}

TEST_F(LostMusicTest, AnUnreadableDirectoryShowsUnexpectedErrorAndTheSearchGoesOn)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every directory";
    dir.writeBytes(QStringLiteral("C/Music/A/x.mp3"), "x");
    dir.writeBytes(QStringLiteral("C/Music/B/Hora.mp3"), "x");
    const QString locked = native("Music/A");
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
    setDances({{"Hora", "C:\\Music\\Old", "Hora.mp3"}});
    runSearch(native("Music"));
    ::chmod(QFile::encodeName(locked).constData(), 0700);

    EXPECT_EQ(folderOf("Hora"), QStringLiteral("C:\\Music\\B"));
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[1].title, QStringLiteral("Unexpected Error"));
    EXPECT_EQ(prompts.shown()[1].text,
              QStringLiteral("Error: 13 - ") + qt_error_string(EACCES) + QStringLiteral("\n Seeking ") + locked);
}

TEST_F(LostMusicTest, CancelLeavesTheTableAsItWas)
{
    dir.writeBytes(QStringLiteral("C/Music/B/Hora.mp3"), "x");
    setDances({{"Hora", "C:\\Music\\A", "Hora.mp3"}});
    int finished = 0;
    QObject::connect(&search, &LostMusicSearch::finished, [&finished] { ++finished; });
    prompts.answerYes();
    ASSERT_TRUE(search.start(native("Music")));
    search.cancel();
    EXPECT_FALSE(search.running());
    EXPECT_FALSE(search.ended());
    EXPECT_FALSE(notices.visible());
    EXPECT_EQ(finished, 1);
    // Whatever the worker still reports is dropped.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(folderOf("Hora"), QStringLiteral("C:\\Music\\A"));
    EXPECT_EQ(finished, 1);

    // A new search runs normally afterwards.
    runSearch(native("Music"));
    EXPECT_EQ(folderOf("Hora"), QStringLiteral("C:\\Music\\B"));
}

// The table may change while the worker walks (an edit, another database):
// a record that is no longer the one searched is left alone, and one that
// only moved in the table is still found by its name.
TEST_F(LostMusicTest, RecordsChangedDuringTheSearchAreLeftAlone)
{
    dir.writeBytes(QStringLiteral("C/Music/B/Hora.mp3"), "x");
    dir.writeBytes(QStringLiteral("C/Music/B/Polka.mp3"), "x");
    setDances({{"Hora", "C:\\Music\\A", "Hora.mp3"}, {"Polka", "C:\\Music\\A", "Polka.mp3"}});
    prompts.answerYes();
    ASSERT_TRUE(search.start(native("Music")));
    table[0].Folder = QStringLiteral("C:\\Music\\Elsewhere"); // Hora edited meanwhile
    DanceRecord first;
    first.DisplayName = QStringLiteral("Alunelul");
    table.records().insert(table.records().begin(), first); // Polka is now at index 2
    ASSERT_TRUE(waitUntil([this] { return !search.running(); }));
    EXPECT_EQ(folderOf("Hora"), QStringLiteral("C:\\Music\\Elsewhere"));
    EXPECT_EQ(folderOf("Polka"), QStringLiteral("C:\\Music\\B"));
    EXPECT_EQ(search.changedCount(), 1);
}

// Many folders: the folders are read by two threads. Every dance whose file
// left its folder is found, in table order, and no other.
TEST(LostMusicRun, ManyFoldersEachDanceJudgedByItsOwnFolder)
{
    TempProgramDir dir;
    LostMusicRun::Input input;
    input.paths = PathMapper(dir.path());
    input.startingDir = dir.path();
    input.startingDirShown = dir.path();
    std::vector<int> moved;
    for (int i = 0; i < 600; ++i) {
        const QString folder = QStringLiteral("f%1").arg(i % 150);
        const QString file = QStringLiteral("Dance%1.MP3").arg(i);
        if (i % 7 == 3) {
            dir.writeBytes(QStringLiteral("elsewhere/") + file, "x");
            moved.push_back(i);
        } else {
            dir.writeBytes(folder + u'/' + file.toLower(), "x"); // in place, other letter case
        }
        input.records.push_back({QStringLiteral("Dance %1").arg(i), file, folder});
    }
    const LostMusicOutcome outcome = LostMusicRun::run(input, {});
    EXPECT_EQ(outcome.missing, static_cast<int>(moved.size()));
    ASSERT_EQ(outcome.finds.size(), moved.size());
    for (std::size_t k = 0; k < moved.size(); ++k) {
        EXPECT_EQ(outcome.finds[k].index, moved[k]);
        EXPECT_EQ(outcome.finds[k].storedFolder, QStringLiteral("elsewhere"));
    }
    EXPECT_TRUE(outcome.notFoundLines.isEmpty());
}

} // namespace
