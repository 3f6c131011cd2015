/*
 * Runs the adding of many dances over small trees of files in a temporary directory and checks
 * which records come out, in which order, and what is logged. A test lays out files with music(),
 * fills in the input and calls run(); the measuring hook then answers from a table of scripted
 * lengths, and the delivery hook gathers the batches into the fixture's fields. Those fields add
 * up over several runs, so a test that runs twice clears the ones it checks. One test uses the
 * real measuring code in place of the table.
 */
#include "audio/filelength.h"
#include "maintenance/addrun.h"
#include "platform/cp1252.h"
#include "support/audiofixtures.h"
#include "support/qtprinters.h"
#include "support/tempprogramdir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <map>

namespace {

const QString Header = QStringLiteral("2026-12-17 20:00:00 --------------------------------------------------");

class AddRunTest : public ::testing::Test {
protected:
    // Gives most attributes a value of their own, so that a field lost on the way into a record
    // shows up in the checks.
    AddRunTest()
    {
        // Folders are stored relative to this directory, which is why the tests expect "top" and
        // not a full path.
        input.paths = PathMapper(dir.path());
        input.attributes.Country = QStringLiteral("Romania");
        input.attributes.Choreographer = QStringLiteral("Ana");
        input.attributes.Type = 3;
        input.attributes.Complexity = 2;
        input.attributes.Energy = 5;
        input.attributes.Style = 4;
        input.attributes.Repertoire = 0x21;
        input.attributes.Preferred = 1;
        input.attributes.Year = 1975;
        input.attributes.Comment = QStringLiteral("new");
        input.attributes.LastTaught = QDateTime(QDate(2026, 2, 3), QTime(0, 0), Qt::UTC);
        input.attributes.Speed = 1.1; // the screen's speed box does not reach a run's dances
        // Deliberately not the volume the records end up with: like the speed, it is not passed on
        // to a run's dances.
        input.attributes.Volume = -300;
        input.lastPlayed = QDateTime(QDate(1999, 8, 1), QTime(0, 0), Qt::UTC);
        // How many more dances the table can take. One hundred is out of reach for these trees, so
        // only the test of the limit lowers it.
        input.room = 100;
        input.logPath = dir.filePath(QStringLiteral("db_probs.txt"));
        input.logHeader = Header;
    }

    QString native(const QString& relative) const { return QDir(dir.path()).filePath(relative); }

    // A music file of a scripted length (the run's measurer reads the table below).
    void music(const QString& relative, double seconds)
    {
        dir.writeBytes(relative, "music");
        // The key has to be spelled exactly as the run passes the path to the measurer; another
        // spelling would not be found and would count as unmeasurable.
        lengths[native(relative)] = seconds;
    }

    // With the defaults no extra threads measure ahead, and 64 files to a batch is more than any
    // tree here holds.
    AddRun::Summary run(int batchFiles = 64, int measureThreads = 0)
    {
        AddRun::Hooks hooks;
        hooks.cancel = &cancel;
        hooks.batchFiles = batchFiles;
        hooks.measureThreads = measureThreads;
        hooks.measure = [this](const QString& path) {
            // The counter is atomic because several threads may measure at once. The table of
            // lengths needs no lock, as it is filled before the run and just read during it.
            ++measured;
            const auto it = lengths.find(path);
            return it == lengths.end() ? -1.0 : it->second;
        };
        // Gathers plain fields without a lock, so it depends on batches being delivered one at a
        // time. Records and counts are added up.
        hooks.deliver = [this](AddRun::Batch&& batch) {
            for (DanceRecord& r : batch.added)
                added.push_back(std::move(r));
            messages += batch.messages;
            alreadyAdded += batch.alreadyAdded;
            missing += batch.missing;
            unmeasured += batch.unmeasured;
            logFailed = logFailed || batch.logFailed;
            // Progress is overwritten and not added, because each batch states the position within
            // the whole run.
            done = batch.filesDone;
            total = batch.filesTotal;
            ++batches;
            // Called last, so the hook sees the records of the batch that has just arrived; the
            // cancelling test decides by their number.
            if (afterBatch)
                afterBatch();
        };
        return AddRun::run(input, hooks);
    }

    QStringList names() const
    {
        QStringList out;
        for (const DanceRecord& r : added)
            out.append(r.DisplayName);
        return out;
    }

    QStringList logLines() const
    {
        // A file that ends in a line break gives an empty last element, which the expected lists
        // have to include.
        return Cp1252::decode(dir.readBytes(QStringLiteral("db_probs.txt"))).split(QStringLiteral("\r\n"));
    }

    static DanceRecord dance(const QString& name, const QString& folder, const QString& file, double seconds)
    {
        DanceRecord r;
        r.DisplayName = name;
        r.Folder = folder;
        r.Filename = file;
        r.Duration = seconds;
        return r;
    }

    TempProgramDir dir;
    AddRun::Input input;
    std::map<QString, double> lengths;
    std::atomic<bool> cancel{false};
    std::function<void()> afterBatch;
    std::vector<DanceRecord> added;
    QStringList messages;
    int alreadyAdded = 0;
    int missing = 0;
    int unmeasured = 0;
    std::atomic<int> measured{0};
    int done = 0;
    int total = 0;
    int batches = 0;
    bool logFailed = false;
};

TEST_F(AddRunTest, WalksTheTreeDepthFirstAndFillsTheRecords)
{
    music(QStringLiteral("top/b.mp3"), 61);
    music(QStringLiteral("top/A.MP3"), 62);
    // Not a music file: it must neither become a dance nor count towards the total.
    dir.writeBytes(QStringLiteral("top/notes.txt"), "not music");
    music(QStringLiteral("top/sub1/c.wav"), 63);
    music(QStringLiteral("top/sub1/deep/d.flac"), 64);
    music(QStringLiteral("top/sub2/e.opus"), 65);
    // The capital S tests the order: ignoring case, Sub1b falls between sub1 and sub2, whereas by
    // character code it would come first. This dance is displayed as "f.", with the dot, while
    // d.flac and e.opus lose theirs.
    music(QStringLiteral("top/Sub1b/f.aiff"), 66);
    input.topDirectory = native(QStringLiteral("top"));

    input.subfolders = false;
    AddRun::Summary summary = run();
    EXPECT_FALSE(summary.limitReached || summary.cancelled);
    EXPECT_EQ(names(), (QStringList{"A", "b"}));

    added.clear();
    input.subfolders = true;
    summary = run();
    EXPECT_FALSE(summary.limitReached || summary.cancelled);
    // Each directory's files in name order, then its subdirectories in name order, each before the next.
    EXPECT_EQ(names(), (QStringList{"A", "b", "c", "d", "f.", "e"}));
    // Six is the second run alone, since the progress fields are overwritten.
    EXPECT_EQ(total, 6);
    EXPECT_EQ(done, 6);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(dir.exists(QStringLiteral("db_probs.txt")));

    // Index 3 is the file two levels down, which shows that the folder is built from the whole
    // path below the program directory, with backslashes.
    const DanceRecord& d = added[3];
    EXPECT_EQ(d.Filename, QStringLiteral("d.flac"));
    EXPECT_EQ(d.Folder, QStringLiteral("top\\sub1\\deep"));
    EXPECT_EQ(d.Duration, 64);
    EXPECT_EQ(d.LastPlayed, input.lastPlayed);
    EXPECT_EQ(d.LastTaught, input.attributes.LastTaught);
    EXPECT_EQ(d.Speed, 1.0);
    // The screen's volume was -300 and its speed 1.1; the records carry fixed values instead.
    EXPECT_EQ(d.Volume, -1200);
    EXPECT_EQ(d.Country, QStringLiteral("Romania"));
    EXPECT_EQ(d.Choreographer, QStringLiteral("Ana"));
    EXPECT_EQ(d.Comment, QStringLiteral("new"));
    EXPECT_EQ(d.Year, 1975);
    EXPECT_EQ(d.Type, 3);
    EXPECT_EQ(d.Complexity, 2);
    EXPECT_EQ(d.Energy, 5);
    EXPECT_EQ(d.Style, 4);
    EXPECT_EQ(d.Repertoire, 0x21);
    EXPECT_EQ(d.Preferred, 1);
    EXPECT_TRUE(d.VideoFile.isEmpty());
    EXPECT_EQ(added[0].Folder, QStringLiteral("top"));
}

// A name that cannot be written in the 8-bit code page is left out and logged. The same goes for a
// folder, whose content is then not visited: Syrtos never appears among the names.
TEST_F(AddRunTest, MissingNamesAndAnUnenterableSubdirectoryAreLoggedWordForWord)
{
    music(QStringLiteral("top/Hora.mp3"), 70);
    music(QStringLiteral("top/what?.mp3"), 71);
    music(QStringLiteral("top/\u0395\u03bb\u03bb\u03ac\u03b4\u03b1.mp3"), 72);  // Greek: no 8-bit form
    music(QStringLiteral("top/\u039a\u03c1\u03ae\u03c4\u03b7/Syrtos.mp3"), 73); // a folder with no 8-bit form
    music(QStringLiteral("top/zz/Sirba.mp3"), 74);
    music(QStringLiteral("top/zz/Br\u00e2ul.mp3"), 75); // "â" is in the code page
    input.topDirectory = native(QStringLiteral("top"));
    input.subfolders = true;

    run();
    EXPECT_EQ(names(), (QStringList{"Hora", "Br\u00e2ul", "Sirba"}));
    // The two files are counted; the folder is reported by a message instead.
    EXPECT_EQ(missing, 2);
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("A subdirectory with invalid characters was found and ignored.\n\nSee the end "
                                         "of db_probs.txt.\n\nPlease re-spell the filename or directory name with "
                                         "supported letters/accents")});
    // The explanation stands once above both files, and the folder gets a block of its own after
    // them. Each letter without an 8-bit form becomes one question mark, six for the file and five
    // for the folder.
    EXPECT_EQ(logLines(),
              (QStringList{
                  Header,
                  "The following name(s) are missing or have unsupported accents or letters.",
                  "They are shown in their 8-bit versions: foreign language letters are replaced",
                  "with ?-marks, and unsupported accents replaced with ordinary letters.",
                  "Re-spell the filename or directory name with supported letter/accents in File Explorer, then "
                  "redo the Add Dances function.",
                  "",
                  "File missing or has unsupported letters/accents in top\\what?.mp3",
                  "",
                  "File missing or has unsupported letters/accents in top\\??????.mp3",
                  Header,
                  "Invalid characters in the directory name: top\\?????",
                  "Please re-spell the filename or directory name with supported letters/accents.",
                  "",
              }));
    EXPECT_FALSE(logFailed);
}

TEST_F(AddRunTest, DuplicatesAreSkippedAndNamesTagged)
{
    music(QStringLiteral("top/Alunelul.mp3"), 80);
    music(QStringLiteral("top/Hora.mp3"), 81);
    music(QStringLiteral("top/Sirba.mp3"), 82);
    music(QStringLiteral("top/a/Zemer.mp3"), 83);
    music(QStringLiteral("top/b/Zemer.mp3"), 84); // another length: another dance
    input.topDirectory = native(QStringLiteral("top"));
    input.subfolders = true;

    // Added before with the screen's values: already added.
    DanceRecord same = input.attributes;
    same.DisplayName = QStringLiteral("Alunelul");
    same.Folder = QStringLiteral("top");
    same.Filename = QStringLiteral("Alunelul.mp3");
    same.Duration = 80;
    // The run compares with the record it would make, so this row needs the run's speed and
    // volume, not the screen's.
    same.Speed = 1.0;
    same.Volume = -1200;
    input.table.push_back(same);
    // The same file name and length elsewhere: an exact duplicate.
    input.table.push_back(dance(QStringLiteral("Old Hora"), QStringLiteral("C:\\Old"), QStringLiteral("hora.MP3"), 81));
    // Only the name is taken.
    input.table.push_back(dance(QStringLiteral("Sirba"), QStringLiteral("C:\\Old"), QStringLiteral("sirba2.mp3"), 1));

    run();
    // One, not two: Hora is dropped as an exact duplicate, which is not counted as already added.
    // Sirba shares just its name with a row and gets a tag, and so does the second Zemer, whose
    // name was taken earlier in the same run.
    EXPECT_EQ(alreadyAdded, 1);
    EXPECT_EQ(names(), (QStringList{"Sirba#01", "Zemer", "Zemer#01"}));

    // The box lets the exact duplicate and the other-attribute path through.
    added.clear();
    alreadyAdded = 0;
    input.retainExactDuplicates = true;
    // The path still matches, but the attributes no longer do, so Alunelul is not counted as
    // already added. With the box ticked it goes in under a tag.
    input.table[0].Comment = QStringLiteral("changed since");
    run();
    EXPECT_EQ(alreadyAdded, 0);
    EXPECT_EQ(names(), (QStringList{"Alunelul#01", "Hora", "Sirba#01", "Zemer", "Zemer#01"}));
}

// Runs the same tree twice, first on one thread and then with four measuring ahead in batches of
// three. Names, order and missing files have to agree, although the lengths may be ready in any
// order.
TEST_F(AddRunTest, MeasuringAheadOnSeveralThreadsDecidesAsOneThreadDoes)
{
    for (int i = 0; i < 40; ++i)
        music(QStringLiteral("top/d%1/%2.mp3").arg(i % 4).arg(i, 2, 10, QLatin1Char('0')), 100 + i % 7);
    music(QStringLiteral("top/gone?.mp3"), 5);
    input.topDirectory = native(QStringLiteral("top"));
    input.subfolders = true;
    // File 05 has the length 100 + 5 % 7 = 105, so it matches this row in name and length and is
    // dropped. That leaves 39 of the 40.
    input.table.push_back(dance(QStringLiteral("Old"), QStringLiteral("C:\\Old"), QStringLiteral("05.mp3"), 105));

    run(64, 0);
    const QStringList oneThread = names();
    const int missingOnOne = missing;
    ASSERT_EQ(oneThread.size(), 39); // "05" is an exact duplicate
    added.clear();
    missing = 0;
    run(3, 4);
    EXPECT_EQ(names(), oneThread);
    EXPECT_EQ(missing, missingOnOne);
    // The 40 files and the one with the unusable name: files that are skipped count as done too.
    EXPECT_EQ(done, 41);
}

TEST_F(AddRunTest, TheRunStopsAtTheTablesLimitAcrossSubfolders)
{
    music(QStringLiteral("top/a.mp3"), 1);
    music(QStringLiteral("top/sub/b.mp3"), 2);
    music(QStringLiteral("top/sub/c.mp3"), 3);
    music(QStringLiteral("top/sub/d.mp3"), 4);
    input.topDirectory = native(QStringLiteral("top"));
    input.subfolders = true;
    // Room for two is used up by one dance in the top folder and one in the subfolder, so the
    // count has to carry over from folder to folder.
    input.room = 2;

    const AddRun::Summary summary = run();
    EXPECT_TRUE(summary.limitReached);
    EXPECT_EQ(names(), (QStringList{"a", "b"}));
}

TEST_F(AddRunTest, ACancelledRunHandsOverWhatItFound)
{
    for (int i = 0; i < 5; ++i)
        music(QStringLiteral("top/%1.mp3").arg(i), 10 + i);
    input.topDirectory = native(QStringLiteral("top"));
    // Batches of one file let the run be cancelled at an exact point. After the second delivery no
    // third file may be measured, and the two records already found are kept.
    afterBatch = [this] {
        if (added.size() == 2)
            cancel = true;
    };
    const AddRun::Summary summary = run(1);
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(names(), (QStringList{"0", "1"}));
    EXPECT_EQ(measured, 2);
}

TEST_F(AddRunTest, ImportTakesTheFilesInTheGivenOrder)
{
    music(QStringLiteral("a/Zemer.mp3"), 5);
    music(QStringLiteral("b/Alunelul.mp3"), 6);
    // A list of files takes the place of a folder to walk. Zemer stays ahead of Alunelul, so the
    // list is not sorted, and the missing file between them does not end the run.
    input.files = {native(QStringLiteral("a/Zemer.mp3")), native(QStringLiteral("b/gone.mp3")),
                   native(QStringLiteral("b/Alunelul.mp3"))};
    run();
    EXPECT_EQ(names(), (QStringList{"Zemer", "Alunelul"}));
    EXPECT_EQ(added[1].Folder, QStringLiteral("b"));
    EXPECT_EQ(missing, 1);
    // The log opens with the header, four lines of explanation and a blank one, which puts the
    // first file at index 6.
    EXPECT_EQ(logLines().at(6), QStringLiteral("File missing or has unsupported letters/accents in b\\gone.mp3"));
}

TEST_F(AddRunTest, RealFilesAreMeasuredWithTheEnginesLengthCode)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("top")));
    ASSERT_TRUE(AudioFixtures::writeSine(native(QStringLiteral("top/Tone.wav")), 1.5));
    // An empty file and a text file under music names cannot be measured, but they are still
    // added.
    dir.writeBytes(QStringLiteral("top/Empty.mp3"), QByteArray());
    dir.writeBytes(QStringLiteral("top/Text.ogg"), "this is no music");
    input.topDirectory = native(QStringLiteral("top"));

    AddRun::Hooks hooks;
    hooks.measure = &FileLength::measureSeconds;
    hooks.deliver = [this](AddRun::Batch&& batch) {
        for (DanceRecord& r : batch.added)
            added.push_back(std::move(r));
        unmeasured += batch.unmeasured;
    };
    AddRun::run(input, hooks);
    ASSERT_EQ(names(), (QStringList{"Empty", "Text", "Tone"}));
    // What cannot be measured stays 0, the length that is measured again later.
    EXPECT_EQ(added[0].Duration, 0);
    EXPECT_EQ(added[1].Duration, 0);
    EXPECT_NEAR(added[2].Duration, 1.5, 0.01);
    EXPECT_EQ(unmeasured, 2);
}

TEST_F(AddRunTest, ALinkBackUpTheTreeIsWalkedOnce)
{
    music(QStringLiteral("top/a.mp3"), 1);
    music(QStringLiteral("top/sub/b.mp3"), 2);
    // The link leads back to the folder the walk started from. Followed blindly it would bring up
    // a.mp3 again and again; the run must visit the folder once and report nothing.
    ASSERT_TRUE(QFile::link(native(QStringLiteral("top")), native(QStringLiteral("top/sub/loop"))));
    input.topDirectory = native(QStringLiteral("top"));
    input.subfolders = true;
    run();
    EXPECT_EQ(names(), (QStringList{"a", "b"}));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(AddRunTest, AnUnwritableLogIsReportedAndTheRunGoesOn)
{
    music(QStringLiteral("top/a.mp3"), 1);
    // The unusable name is what makes the run write to its log at all; without it the bad log path
    // would go unnoticed.
    music(QStringLiteral("top/b?.mp3"), 2);
    input.topDirectory = native(QStringLiteral("top"));
    // None of these folders exist, so the log cannot be opened. The failure is passed on with the
    // batch, and the good file is still added.
    input.logPath = dir.filePath(QStringLiteral("no/such/dir/db_probs.txt"));
    run();
    EXPECT_TRUE(logFailed);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(names(), QStringList{"a"});
}

} // namespace
