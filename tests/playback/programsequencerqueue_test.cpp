/*
 * Drives the sequencer's view of the Program and checks that it stays one list with the editor's
 * rows and with queue.txt. The fixture builds the editor, the file writer and the queue over the
 * same program and holder, so a change made through the queue can be read back from the program or
 * from disk. A test fills the lists first, then takes or inserts the top row and compares names by
 * their position.
 */
#include "playback/programsequencerqueue.h"
#include "queue/queueeditor.h"
#include "queue/queuefiles.h"
#include "queue/queuefixture.h"

namespace {

class ProgramSequencerQueueTest : public QueueFixture {
protected:
    QStringList queueFile()
    {
        // Flushed first, so that writes still pending are on disk before the bytes are read.
        files.flush();
        QStringList lines =
            QString::fromLatin1(dir.readBytes(QStringLiteral("queue.txt"))).split(QStringLiteral("\r\n"));
        // The line end after the last row leaves an empty piece in the split; blank rows go with
        // it, so these checks cannot see them.
        lines.removeAll(QString());
        return lines;
    }

    QueueEditor editor{program, holder, notices};
    QueueFiles files{ProgramDirectory(dir.path()), program, holder};
    ProgramSequencerQueue queue{program, editor, files};
};

TEST_F(ProgramSequencerQueueTest, TheSequencerTakesAndPutsBackTheTopRow)
{
    fillProgram(31);
    // 31 entries fill rows 0 to 28 and leave two behind them: name(29) is overflow row 0 and
    // name(30) overflow row 1. Asking for row 29 gives an empty name, not the first overflow
    // entry.
    EXPECT_EQ(queue.visibleRowCount(), 29);
    EXPECT_EQ(queue.row(0), name(0));
    EXPECT_EQ(queue.row(29), QString());
    EXPECT_EQ(queue.overflowCount(), 2);
    EXPECT_EQ(queue.overflowRow(1), name(30));

    queue.move_up_queue(0);
    EXPECT_EQ(queue.row(0), name(1));
    EXPECT_EQ(queue.row(28), name(29));
    EXPECT_EQ(queueFile(), names(1, 30));

    // Prev puts the dance back on top; the last visible row goes behind.
    queue.insertTopRow(name(0));
    EXPECT_EQ(program.texts(), names(0, 31));
    EXPECT_EQ(program.row(0).colour, TypeThree);
    EXPECT_EQ(queueFile(), names(0, 31)) << "the change is saved at once";

    // While the evening is replayed the files keep what they had.
    bool resuming = true;
    // The flag is captured by reference, so clearing it below lifts the hold without another call.
    files.setWritesHeld([&resuming] { return resuming; });
    queue.move_up_queue(0);
    queue.SaveQueueFiles();
    EXPECT_EQ(queueFile(), names(0, 31));
    resuming = false;
    queue.SaveQueueFiles();
    EXPECT_EQ(queueFile(), names(1, 30));
    queue.move_up_queue(0);
    EXPECT_EQ(queueFile(), names(2, 29));
}

TEST_F(ProgramSequencerQueueTest, PrevOnAFullProgramKeepsEveryEntry)
{
    fillProgram(229);
    queue.insertTopRow(name(250));
    // 229 entries and the inserted one make 230; the last entry, name(228), is pushed back by one
    // place and not dropped.
    EXPECT_EQ(program.count(), 230);
    EXPECT_EQ(program.row(0).text, name(250));
    EXPECT_EQ(program.overflow().back().text, name(228));
}

TEST_F(ProgramSequencerQueueTest, StrikeThroughReachesBothLists)
{
    colours.duplicateWarning = true;
    fillProgram(3);
    fillHolder(3);
    table[table.FindDanceByName(name(1))].CrossedOut = true;
    queue.strikeThrough(name(1));
    EXPECT_TRUE(program.row(1).struck);
    EXPECT_TRUE(holder.entries()[1].struck);
}

} // namespace
