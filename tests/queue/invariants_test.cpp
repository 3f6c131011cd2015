/*
 * Drives the Program, the Holder and the editor that works on both with thousands of random
 * gestures and checks the rules of the lists after each one. A generator with a fixed seed picks
 * row, text and gesture, so a failing step comes back on the next run. The entries of both lists
 * are counted together before and after a gesture, and the shared checks then look at gaps,
 * limits, the order of SHOW and STOP, and scrolling. State carries over from step to step, so
 * marks and overflow can build up.
 */
#include "queue/queueeditor.h"
#include "queuefixture.h"

#include <random>

namespace {

class QueueInvariantsTest : public QueueFixture {
protected:
    // What must hold after any operation, whatever the programmer did.
    void checkInvariants(int step)
    {
        SCOPED_TRACE(step);
        const int occupied = program.occupiedRows();
        // Rows fill from the top: with 3 occupied, rows 0 to 2 must be taken and the others empty.
        for (int r = 0; r < ProgramQueue::RowCount; ++r)
            ASSERT_EQ(program.isOccupied(r), r < occupied) << "gap at row " << r;
        ASSERT_LE(program.overflow().size(), static_cast<size_t>(ProgramQueue::MaxOverflow));
        // Entries may wait in the overflow only while the last row is taken; together with the
        // check for gaps above, that means all rows are full.
        ASSERT_TRUE(program.overflow().empty() || program.isOccupied(ProgramQueue::LastRow));
        ASSERT_LE(program.count(), ProgramQueue::Capacity);
        for (const auto& entry : program.overflow())
            ASSERT_FALSE(entry.isBlank());
        // Starts at 1 because each row is compared with the one above it. Only the rows are looked
        // at: a SHOW behind a STOP in the overflow passes here.
        for (int r = 1; r < occupied; ++r)
            ASSERT_FALSE(program.row(r).kind() == Entry::Kind::Show && program.row(r - 1).kind() == Entry::Kind::Stop)
                << "SHOW after STOP at " << r;
        ASSERT_LE(holder.holderSize(), Holder::Capacity);
        ASSERT_LE(holder.scrollPosition(), holder.maxScroll());
        ASSERT_GE(holder.scrollPosition(), 0);
    }
};

// Random gestures on nearly full lists over a database of 300 dances.
TEST_F(QueueInvariantsTest, RandomGesturesKeepBothListsWellFormed)
{
    QueueEditor editor(program, holder, notices);
    std::mt19937 random(20261216);
    // Takes the remainder of the raw output, since mt19937 gives the same numbers with every
    // library while the standard distributions may differ. n must be above 0.
    const auto below = [&random](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
    };
    const QStringList specials = {QStringLiteral("STOP"), QStringLiteral("TEASER"), QStringLiteral("SHOW:Tea"),
                                  QStringLiteral("ANNOUNCEMENTS"), QStringLiteral("cd track 2")};
    const auto randomText = [&]() {
        return below(5) == 0 ? specials.at(below(static_cast<int>(specials.size()))) : name(below(300));
    };
    // Four entries below the Program's limit of 229 and two below the Holder's 228, so that a few
    // inserts reach both.
    fillProgram(225);
    fillHolder(226);
    int fullPrograms = 0;
    int fullHolders = 0;
    for (int step = 0; step < 6000; ++step) {
        const int before = program.count() + holder.holderSize();
        const int row = below(ProgramQueue::RowCount);
        const QString text = randomText();
        const int gesture = below(14);
        // Moves within and between the lists neither lose nor make up entries.
        const bool moves = gesture == 3 || gesture == 7 || gesture == 8 || gesture == 9 || gesture == 10;
        switch (gesture) {
        case 0:
        case 1:
            program.InsertIntoProgram(row, entry(text));
            break;
        case 2:
            program.AppendToProgram(entry(text));
            break;
        case 3:
            program.MoveWithinProgram(row, below(ProgramQueue::RowCount));
            break;
        case 4:
            program.move_up_queue(row);
            break;
        case 5:
            program.QueueForTeaching(entry(text), below(2) ? std::optional<int>(row) : std::nullopt);
            break;
        case 6:
            holder.InsertIntoHolder(row, entry(text));
            break;
        case 7:
            editor.drop({DragSource::Program, row, program.row(row).text, 0}, DropTarget::HolderRow, below(29));
            break;
        case 8:
            editor.drop({DragSource::Holder, row, holder.rowText(row), 0}, DropTarget::ProgramRow, below(29));
            break;
        case 9:
            holder.moveWithinHolder(row, below(29));
            break;
        case 10:
            holder.setScrollPosition(below(260));
            break;
        case 11:
            program.toggleMark(row, below(2) == 0);
            holder.toggleMark(below(29), below(2) == 0);
            if (below(4) == 0)
                editor.deleteMarked();
            break;
        case 12:
            // below(0) would divide by zero, so an empty overflow is left alone.
            if (!program.overflow().empty())
                program.up_em_overflow(below(static_cast<int>(program.overflow().size())));
            break;
        case 13:
            if (below(40) == 0) { // start again from nearly full lists
                fillProgram(220 + below(10));
                fillHolder(220 + below(9));
            }
            break;
        }
        const int after = program.count() + holder.holderSize();
        if (moves) {
            ASSERT_EQ(after, before) << "step " << step << ", gesture " << gesture;
        }
        if (gesture != 13) {
            ASSERT_LE(after, before + 2) << "step " << step; // teaching adds a STOP and the dance
        }
        checkInvariants(step);
        // Counted after each step, so the test cannot pass on lists that stayed short of their
        // limits.
        fullPrograms += program.count() == ProgramQueue::Capacity ? 1 : 0;
        fullHolders += holder.isFull() ? 1 : 0;
    }
    // The gestures reached the full lists, where the limits are tested.
    EXPECT_GT(fullPrograms, 0);
    EXPECT_GT(fullHolders, 0);
}

} // namespace
