/*
 * Checks that dances and messages handed to the Program through its queue target land at the end
 * or on top, with the right colour and, in a full window, with a notice.
 */
#include "queue/programqueuetarget.h"
#include "queuefixture.h"

namespace {

class ProgramQueueTargetTest : public QueueFixture {
protected:
    ProgramQueueTarget target{program};
};

TEST_F(ProgramQueueTargetTest, EnterQueuesDancesAndMessages)
{
    fillProgram(3);
    target.appendDance(table[table.FindDanceByName(name(7))]);
    EXPECT_EQ(program.row(3).text, name(7));
    // D007 is of type 3, as its number is a multiple of 7.
    EXPECT_EQ(program.row(3).colour, TypeThree);
    EXPECT_FALSE(notices.visible()); // row 28 stays empty: no notice

    target.insertDanceAtTop(table[table.FindDanceByName(name(9))]);
    EXPECT_EQ(program.row(0).text, name(9));

    target.appendMessage(QStringLiteral("SHOW:Tea at nine"));
    // Three filled entries, one appended and one on top take rows 0 to 4, so the message lands in
    // row 5.
    EXPECT_EQ(program.row(5).text, QStringLiteral("SHOW:Tea at nine"));
    EXPECT_EQ(program.row(5).colour, TypeTwo);
    target.insertMessageAtTop(QStringLiteral("SHOW:Welcome"));
    EXPECT_EQ(program.row(0).text, QStringLiteral("SHOW:Welcome"));
    EXPECT_EQ(program.row(0).colour, TypeTwo);

    // Into a full window: the dance takes row 28 and the notice says so.
    fillProgram(30);
    target.appendDance(table[table.FindDanceByName(name(250))]);
    EXPECT_EQ(program.row(28).text, name(250));
    EXPECT_EQ(program.overflow().front().text, name(28));
    EXPECT_EQ(notices.text(), ProgramQueue::placedAtBottomNotice());
    EXPECT_TRUE(notices.noticeTimerRunning());
}

} // namespace
