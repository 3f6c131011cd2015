/*
 * Runs the sequencer over a Program of 35 dances through an adapter and compares the adapter's
 * rows, the Program's count and the text of queue.txt after each move. Writes to the file are held
 * while the session is resuming, so one test flushes in normal play and the other replays names
 * under that hold and flushes after it is lifted.
 */
#include "platform/programdirectory.h"
#include "platform/textfile.h"
#include "playback/programsequencerqueue.h"
#include "playback/sequencer.h"
#include "queue/holder.h"
#include "queue/programqueue.h"
#include "queue/queueeditor.h"
#include "queue/queuefiles.h"
#include "sequencerfixture.h"
#include "support/qtprinters.h"

// The sequencer on the real Program: the overflow refills the rows as dances
// leave the top, Prev puts the current dance back, and nothing is saved while
// an evening is replayed.
class SequencerProgramTest : public SequencerFixture {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 35; ++i)
            names << QStringLiteral("Dance %1").arg(i, 2, 10, QLatin1Char('0'));
        for (const QString& name : names)
            addDance(name, 30);
        for (const QString& name : names)
            program.AppendToProgram(program.entryFor(name));
        // The predicate is asked later, not evaluated here, so a test switches the hold on and off
        // through the session alone.
        files.setWritesHeld([this] { return session.resuming(); });
        programOverride = &adapter;
    }

    QStringList names;
    // Members are built in the order declared: the editor, the files and the adapter take
    // references to the Program, so they must stay below it.
    ProgramQueue program{QueueContext{session.dances(), prompts, notices, clock, {}}};
    Holder holder{QueueContext{session.dances(), prompts, notices, clock, {}}};
    QueueEditor editor{program, holder, notices};
    QueueFiles files{ProgramDirectory(dir.path()), program, holder};
    ProgramSequencerQueue adapter{program, editor, files};
};

TEST_F(SequencerProgramTest, DancesLeaveTheTopAndTheOverflowRefillsTheRows)
{
    // 35 dances fill rows 0 to 28, which leaves 6 in the overflow; one start takes the top dance
    // and moves one up, so 5 remain.
    ASSERT_EQ(adapter.overflowCount(), 6);
    const QString firstOverflow = adapter.overflowRow(0);
    seq().play();
    EXPECT_EQ(st().nowPlaying, names[0]);
    EXPECT_EQ(adapter.row(0), names[1]);
    EXPECT_EQ(adapter.row(28), firstOverflow) << "refilled from the overflow";
    EXPECT_EQ(adapter.overflowCount(), 5);
    files.flush();
    EXPECT_TRUE(dir.readBytes(QStringLiteral("queue.txt")).startsWith(names[1].toLatin1() + "\r\n"))
        << "the queue file follows the Program";

    playToEnd();
    ASSERT_TRUE(runUntil(
        [this] { return st().nowPlaying == names[1] && engine.activity() == AudioEngine::Activity::Playing; }, 8000));
    run(5000);
    // Two starts left 33 entries; Prev returns names[1] to the top and makes it 34, while names[0]
    // plays again without a row.
    seq().prev();
    EXPECT_EQ(st().nowPlaying, names[0]);
    EXPECT_EQ(adapter.row(0), names[1]) << "the current dance is back on top";
    EXPECT_EQ(adapter.row(1), names[2]);
    EXPECT_EQ(program.count(), 34);
}

TEST_F(SequencerProgramTest, ReplayOfAnInterruptedEveningSavesNothing)
{
    program.clearAll();
    files.flush(); // the emptied Program's file is written before the crash's file is put in its place
    dir.writeLines(QStringLiteral("queue.txt"), {names[7], names[8]});
    const QByteArray queueFile = dir.readBytes(QStringLiteral("queue.txt"));
    session.setResuming(true);
    seq().replayPlayed(names[3]);
    seq().replayPlayed(QStringLiteral("Gone from the database"));
    seq().replayPlayed(names[4]);
    // The hold ends before the flush, so a save left waiting by the replay would show up as a
    // changed file.
    session.setResuming(false);
    files.flush();
    EXPECT_EQ(dir.readBytes(QStringLiteral("queue.txt")), queueFile) << "read back only after the replay";
    EXPECT_TRUE(program.isEmpty());
    const QStringList all{names[3], QStringLiteral("Gone from the database"), names[4]};
    EXPECT_EQ(session.eveningPlayed(), all) << "a name the Program refuses is listed all the same";
    EXPECT_EQ(session.playedEarlier().entries(), all);
}
