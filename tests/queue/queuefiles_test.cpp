/*
 * Checks how the Program and the Holder are kept in queue.txt and holder.txt and read back. A
 * change of a list hands its lines to a writer thread, so a test has to flush before it looks at a
 * file; fileLines does that itself. Loading goes the other way and rebuilds rows, overflow,
 * colours and strikes from the names and the database. Further tests feed in damaged files, kill a
 * process while it writes, and block the path of a file to see that its lines are written later.
 */
#include "platform/textfile.h"
#include "queue/queuefiles.h"
#include "queuefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class QueueFilesTest : public QueueFixture {
protected:
    // What the files hold once the writer thread has caught up.
    QStringList fileLines(const char* name)
    {
        files.flush();
        const QString text = QString::fromLatin1(dir.readBytes(QString::fromLatin1(name)));
        // Lines end in CR LF, so the split leaves an empty string behind the last one: a file with
        // D000 and D001 gives three parts. That one is dropped, and an empty file gives an empty
        // list.
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // Refers to the lists of the base fixture, which outlive it, because members of a derived
    // class are destroyed first.
    QueueFiles files{ProgramDirectory(dir.path()), program, holder};
};

TEST_F(QueueFilesTest, WritesTheProgramInPlayOrderAndTheHolder)
{
    // The sizes stand for an empty list, a partly filled window, exactly 29 rows, 11 entries in
    // the overflow, and the limit.
    for (int n : {0, 5, 29, 40, 229}) {
        SCOPED_TRACE(n);
        fillProgram(n);
        fillHolder(35, 100);
        ASSERT_TRUE(files.SaveQueueFiles());
        EXPECT_EQ(fileLines("queue.txt"), names(0, n));
        EXPECT_EQ(fileLines("holder.txt"), names(100, 35));
    }
    // The last pass left 229 entries in the file, and the last line has its line end too.
    const QByteArray bytes = dir.readBytes(QStringLiteral("queue.txt"));
    EXPECT_TRUE(bytes.endsWith("D228\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 229);
}

TEST_F(QueueFilesTest, EveryChangeOfTheListsReachesTheFilesAtOnce)
{
    // A crash at any moment must bring back the lists as the programmer left
    // them: appends (Teaser, Teaching stop, "=" messages) and deletes included.
    int displayWrites = 0;
    files.setDisplayPositionWriter([&displayWrites] { ++displayWrites; });
    // Filling the list is enough to get it written: this test does not call SaveQueueFiles.
    fillProgram(3);
    EXPECT_EQ(fileLines("queue.txt"), names(0, 3));
    program.InsertIntoProgram(0, entry(name(250)));
    EXPECT_EQ(fileLines("queue.txt"), QStringList({name(250), name(0), name(1), name(2)}));
    program.AppendToProgram(entry(QStringLiteral("STOP")));
    EXPECT_EQ(fileLines("queue.txt"), QStringList({name(250), name(0), name(1), name(2), QStringLiteral("STOP")}));
    program.toggleMark(0, false);
    // Read after the first mark, so that just the second one lies between the two counts.
    const int writesBeforeMark = displayWrites;
    program.toggleMark(1, false);
    EXPECT_EQ(displayWrites, writesBeforeMark) << "a mark is not in the file: nothing to write";
    // The marked rows 0 and 1 hold D250 and D000.
    program.removeMarkedRows();
    EXPECT_EQ(fileLines("queue.txt"), QStringList({name(1), name(2), QStringLiteral("STOP")}));
    program.move_up_queue(0);
    EXPECT_EQ(fileLines("queue.txt"), QStringList({name(2), QStringLiteral("STOP")}));
    holder.InsertIntoHolder(0, entry(name(9)));
    EXPECT_EQ(fileLines("holder.txt"), QStringList({name(9)}));
    holder.toggleMark(0, false);
    holder.removeMarked();
    EXPECT_TRUE(fileLines("holder.txt").isEmpty());
}

TEST_F(QueueFilesTest, RoundTripRestoresListsColoursAndRules)
{
    colours.duplicateWarning = true;
    table[table.FindDanceByName(name(14))].CrossedOut = true;
    for (int n : {29, 40}) {
        SCOPED_TRACE(n);
        fillProgram(n);
        fillHolder(35, 100);
        files.SaveQueueFiles();
        files.flush();
        // Empty lists as at the next start (emptying them writes empty files: put the saved ones back).
        const QByteArray queueFile = dir.readBytes(QStringLiteral("queue.txt"));
        const QByteArray holderFile = dir.readBytes(QStringLiteral("holder.txt"));
        program.clearAll();
        holder.clearAll();
        // Clearing the lists has queued a write of empty files. Without waiting for it here, the
        // writer could replace the bytes put back below, and the load would find nothing.
        files.flush();
        dir.writeBytes(QStringLiteral("queue.txt"), queueFile);
        dir.writeBytes(QStringLiteral("holder.txt"), holderFile);
        files.LoadQueueFiles();
        EXPECT_EQ(program.texts(), names(0, n));
        EXPECT_EQ(program.occupiedRows(), 29);
        EXPECT_EQ(program.row(7).colour, TypeThree);
        EXPECT_TRUE(program.row(14).struck);
        // 0 or 11 entries; they carry no colour while they wait and get one when they come up into
        // a row.
        EXPECT_EQ(program.overflow().size(), static_cast<size_t>(n - 29));
        for (const auto& e : program.overflow())
            EXPECT_EQ(e.colour, ProgramEntry::NoColour);
        EXPECT_EQ(holder.texts(), names(100, 35));
        // 35 entries are more than the window shows, so row 28 carries the marker and row 27 is
        // the last one read as a dance, D127.
        EXPECT_TRUE(holder.rowShowsMarker(28));
        EXPECT_EQ(holder.rowText(27), name(127));
        EXPECT_EQ(holder.entries()[5].colour, TypeThree); // D105
    }
}

TEST_F(QueueFilesTest, RestoringMovesAShowAboveAStopWithTheNotice)
{
    dir.writeLines(QStringLiteral("queue.txt"), {name(0), name(1), name(2), name(3), QStringLiteral("STOP"),
                                                 QStringLiteral("SHOW:Tea break"), name(4)});
    // The load swaps two entries, yet it must not ask for a save through saveDue.
    int saves = 0;
    QObject::connect(&program, &ProgramQueue::saveDue, [&saves] { ++saves; });
    files.LoadQueueFiles();
    EXPECT_EQ(program.texts(), QStringList({name(0), name(1), name(2), name(3), QStringLiteral("SHOW:Tea break"),
                                            QStringLiteral("STOP"), name(4)}));
    EXPECT_EQ(program.row(4).colour, TypeTwo);
    EXPECT_EQ(notices.text(), ProgramQueue::showAfterStopNotice());
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(dir.exists(QStringLiteral("holder.txt")));
}

TEST_F(QueueFilesTest, BadFilesReadWhatIsValid)
{
    struct Case {
        const char* what;
        QByteArray queue;
        QStringList program;
        QByteArray holder;
        QStringList held;
    };
    // 260 lines are more than either list takes; the first 229 and 228 are kept.
    QByteArray tooMany;
    for (int i = 0; i < 260; ++i)
        tooMany += name(i % 300).toLatin1() + "\r\n";
    // Lines may end in CR LF or a bare LF, and the last needs no line end. The sizes 18 and 7 are
    // given because a plain C string would end at the NUL; in the literal, \000 is one byte and
    // the 2 after it a digit. The line with the NUL is lost together with all that follows. Bytes
    // are read as Windows-1252: 0x80 becomes the euro sign, while 0x81, which has no character
    // there, stays U+0081.
    const std::vector<Case> cases = {
        {"blank lines", "D001\r\n\r\n \r\nD002\n\nD003", {name(1), name(2), name(3)}, "\r\n\r\nD004\r\n", {name(4)}},
        {"unknown names stay",
         "Gone\r\nD001\r\n",
         {QStringLiteral("Gone"), name(1)},
         "Gone\r\n",
         {QStringLiteral("Gone")}},
        {"too many lines", tooMany, names(0, 229), tooMany, names(0, 228)},
        {"a NUL byte ends the reading",
         QByteArray("D001\r\nD0\0002\r\nD003\r\n", 18),
         {name(1)},
         QByteArray("D004\r\n\0", 7),
         {name(4)}},
        {"garbage", QByteArray(64, '\0'), {}, QByteArray(12, '\0') + "D001\r\n", {}},
        {"binary noise",
         QByteArray("\xff\xfe\x01\x02\r\n\x80\x81", 8),
         {QString::fromUtf8("\u00ff\u00fe\u0001\u0002"), QString::fromUtf8("\u20ac\u0081")},
         "",
         {}},
        {"shown message is dropped", "SHOW:Hi     .\r\nD001\r\n", {name(1)}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.writeBytes(QStringLiteral("queue.txt"), c.queue);
        dir.writeBytes(QStringLiteral("holder.txt"), c.holder);
        files.LoadQueueFiles();
        EXPECT_EQ(program.texts(), c.program);
        EXPECT_EQ(holder.texts(), c.held);
        EXPECT_LE(program.occupiedRows(), 29);
        EXPECT_TRUE(program.overflow().empty() || program.isOccupied(28));
    }
}

// A kill in the middle of a write leaves the last complete file. The child
// process writes the two lists' lines the way the writer thread does (a forked
// child has no writer thread), alternating between two states.
TEST_F(QueueFilesTest, KillDuringWriteLeavesACompleteFile)
{
    const QString queuePath = dir.filePath(QStringLiteral("queue.txt"));
    const QString holderPath = dir.filePath(QStringLiteral("holder.txt"));
    fillProgram(229);
    fillHolder(228);
    // The lines are made before the first fork, so the child just writes files and does not touch
    // the lists.
    const QStringList queueLinesA = QueueFiles::queueLines(program);
    const QStringList holderLinesA = QueueFiles::holderLines(holder);
    files.SaveQueueFiles();
    files.flush();
    // The bytes as the real writer thread left them; what the killed child leaves is compared with
    // these.
    const QByteArray queueA = dir.readBytes(QStringLiteral("queue.txt"));
    const QByteArray holderA = dir.readBytes(QStringLiteral("holder.txt"));
    fillProgram(40);
    fillHolder(3);
    const QStringList queueLinesB = QueueFiles::queueLines(program);
    const QStringList holderLinesB = QueueFiles::holderLines(holder);
    files.SaveQueueFiles();
    files.flush();
    const QByteArray queueB = dir.readBytes(QStringLiteral("queue.txt"));
    const QByteArray holderB = dir.readBytes(QStringLiteral("holder.txt"));
    ASSERT_EQ(QueueFiles::queueLines(program).size(), 40);

    // Both files go to state A, then both to B, so a full round ends in B.
    auto writeBoth = [&] {
        TextFile::writeLinesAtomic(queuePath, queueLinesA);
        TextFile::writeLinesAtomic(holderPath, holderLinesA);
        TextFile::writeLinesAtomic(queuePath, queueLinesB);
        TextFile::writeLinesAtomic(holderPath, holderLinesB);
    };
    int sawA = 0;
    // The kills are spread over about four rounds of writing, however long one takes here.
    const auto start = std::chrono::steady_clock::now();
    writeBoth();
    const auto cycle =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    for (int round = 0; round < 24; ++round) {
        // Over this pipe the child reports that it is running. The parent blocks in read until
        // then, so the time fork takes does not eat into the delay below.
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const char go = 1;
            // _exit leaves at once, without running the exit handlers of the test program in the
            // child.
            if (write(started[1], &go, 1) != 1)
                _exit(1);
            for (;;)
                writeBoth();
        }
        char go = 0;
        ASSERT_EQ(read(started[0], &go, 1), 1);
        close(started[0]);
        close(started[1]);
        // With a cycle of 1200 microseconds, round 0 waits 200, round 6 waits 1400 and round 23
        // waits 4800, so the kills fall on different points of the writing.
        usleep(static_cast<useconds_t>(200 + cycle * round / 6));
        kill(child, SIGKILL);
        int status = 0;
        // After waitpid the child is gone, so the files cannot change while they are read.
        waitpid(child, &status, 0);
        const QByteArray queue = dir.readBytes(QStringLiteral("queue.txt"));
        const QByteArray held = dir.readBytes(QStringLiteral("holder.txt"));
        // Each file is judged on its own: a kill between two writes may leave queue.txt in state A
        // and holder.txt in B.
        EXPECT_TRUE(queue == queueA || queue == queueB) << "round " << round << ": " << queue.size() << " bytes";
        EXPECT_TRUE(held == holderA || held == holderB) << "round " << round << ": " << held.size() << " bytes";
        sawA += queue == queueA ? 1 : 0;
    }
    // The files started as B: an A proves that the writer was at work when killed.
    EXPECT_GT(sawA, 0);
}

// A burst of changes while the disk is slow costs the UI thread nothing and
// still leaves the newest lines on disk; a write that failed is tried again.
TEST_F(QueueFilesTest, WritesRunOffTheCallingThreadAndCatchUp)
{
    fillProgram(5);
    // Each insert goes on top, so the last one, D149, must come first. 5 + 50 entries make 55,
    // which is 29 rows and 26 behind them.
    for (int i = 0; i < 50; ++i)
        program.InsertIntoProgram(0, entry(name(100 + i)));
    EXPECT_EQ(fileLines("queue.txt").first(), name(149));
    EXPECT_EQ(fileLines("queue.txt").size(), 29 + 26);

    // Something in the way (a folder where the file goes, which even root
    // cannot write over): the write fails.
    const QString queuePath = dir.filePath(QStringLiteral("queue.txt"));
    ASSERT_TRUE(QFile::remove(queuePath));
    ASSERT_TRUE(QDir().mkdir(queuePath));
    program.InsertIntoProgram(0, entry(name(200)));
    // Waits until the write has been tried, so that the folder is not taken away too early.
    files.flush();
    EXPECT_TRUE(QFileInfo(queuePath).isDir());
    ASSERT_TRUE(QDir().rmdir(queuePath));
    // A mark changes no line, but the failed file is written now.
    program.toggleMark(3, false);
    // D200 comes from the insert whose write failed.
    EXPECT_EQ(fileLines("queue.txt").first(), name(200));
}

} // namespace
