/*
 * Checks the Program list on its own: 29 visible rows, numbered 0 to 28, and an overflow behind
 * them for what no longer fits, 229 entries in all. Play order is the rows from the top, then the
 * overflow from its front. The tests fill the list through the fixture, run an operation and
 * compare texts, marks, colours, prompts or notices with what is expected; the table-driven ones
 * refill the list for each case. Where signals are counted, the counter is connected after the
 * filling, so that the set-up does not count.
 */
#include "queuefixture.h"

#include <functional>

namespace {

class ProgramQueueTest : public QueueFixture {};

// Joins the parts in the order given, so an expected list can be put together from runs of names
// around the entry that was placed.
QStringList concat(std::initializer_list<QStringList> parts)
{
    QStringList out;
    for (const auto& part : parts)
        out += part;
    return out;
}

TEST_F(ProgramQueueTest, AppendAndInsertPlaceEntriesOnFullAndNearlyFullPrograms)
{
    const QString stop = QStringLiteral("STOP");
    const QString x = name(250);
    struct Case {
        const char* what;
        int before;
        std::function<bool(ProgramQueue&, const ProgramEntry&)> op;
        QString text;
        QStringList rows;
        QStringList overflow;
    };
    // An append takes the first free row, or row 28 when the rows are full, and not the end of the
    // overflow. With 34 entries STOP takes row 28, D028 moves to the front of the overflow and
    // D029 to D033 stay behind it.
    const auto append = [](ProgramQueue& q, const ProgramEntry& e) {
        return q.AppendToProgram(e);
    };
    // Binds the row, so that an insert can be called with the same arguments as the append above.
    const auto insertAt = [](int row) {
        return [row](ProgramQueue& q, const ProgramEntry& e) {
            return q.InsertIntoProgram(row, e);
        };
    };
    // D250 lies outside the filled names, so it cannot be mistaken for one of them. A row below
    // the last entry falls up: row 20 with 4 entries becomes row 4. With 228 entries the insert at
    // row 5 moves D005 to D027 down to rows 6 to 28 and D028 to the overflow, which then holds
    // 200.
    const std::vector<Case> cases = {
        {"append to empty", 0, append, stop, {stop}, {}},
        {"append after 10", 10, append, stop, concat({names(0, 10), {stop}}), {}},
        {"append to 29 + 5", 34, append, stop, concat({names(0, 28), {stop}}), concat({{name(28)}, names(29, 5)})},
        {"append to exactly 29", 29, append, x, concat({names(0, 28), {x}}), {name(28)}},
        {"insert at row 28 of 29 + 5", 34, insertAt(28), x, concat({names(0, 28), {x}}),
         concat({{name(28)}, names(29, 5)})},
        {"insert at row 0 of 29", 29, insertAt(0), x, concat({{x}, names(0, 28)}), {name(28)}},
        {"insert at row 3 of 5", 5, insertAt(3), x, concat({names(0, 3), {x}, names(3, 2)}), {}},
        {"insert far below falls up", 4, insertAt(20), x, concat({names(0, 4), {x}}), {}},
        {"insert into empty at 28", 0, insertAt(28), x, {x}, {}},
        {"insert at 228 entries", 228, insertAt(5), x, concat({names(0, 5), {x}, names(5, 23)}),
         concat({{name(28)}, names(29, 199)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fillProgram(c.before);
        EXPECT_TRUE(c.op(program, entry(c.text)));
        EXPECT_EQ(rowTexts(), c.rows);
        EXPECT_EQ(overflowTexts(), c.overflow);
        EXPECT_EQ(program.count(), c.before + 1);
    }
    // The last case ends exactly at the limit of 229, which still brings no prompt.
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(ProgramQueueTest, FullProgramAndUnknownNamesAreRefusedUnchanged)
{
    // The list is at its limit, so both ways in must refuse, each with a prompt of its own.
    fillProgram(229);
    const QStringList before = program.texts();
    EXPECT_FALSE(program.InsertIntoProgram(3, entry(name(250))));
    EXPECT_FALSE(program.AppendToProgram(entry(QStringLiteral("STOP"))));
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_EQ(prompts.texts().at(0), ProgramQueue::fullMessage());
    EXPECT_EQ(prompts.texts().at(1), ProgramQueue::fullMessage());
    EXPECT_EQ(program.texts(), before);

    fillProgram(5);
    int saves = 0;
    QObject::connect(&program, &ProgramQueue::saveDue, [&saves] { ++saves; });
    // D001 is in the database but d001 is refused: upper and lower case count in names.
    for (const QString& text : {QStringLiteral("Not a dance"), QStringLiteral("cd track 3"), QStringLiteral("d001")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(program.InsertIntoProgram(1, ProgramEntry(text)));
        EXPECT_EQ(notices.text(), ProgramQueue::notInDatabaseNotice(text));
        EXPECT_TRUE(notices.visible());
        EXPECT_EQ(rowTexts(), names(0, 5));
    }
    EXPECT_EQ(saves, 0);
    // Special entries pass the check; a cd track may still be appended.
    for (const char* text : {"STOP", "TEASER", "ANNOUNCEMENTS", "SHOW:Hello", "SHOW:ANNOUNCEMENTS"})
        EXPECT_TRUE(program.passesNameCheck(QString::fromLatin1(text))) << text;
    EXPECT_TRUE(program.AppendToProgram(ProgramEntry(QStringLiteral("cd track 3"))));
    EXPECT_EQ(program.row(5).text, QStringLiteral("cd track 3"));
}

TEST_F(ProgramQueueTest, RemovingARowRefillsFromTheOverflow)
{
    // 40 entries are 29 rows and 11 in the overflow. Taking out row 3 moves D004 to D028 up by
    // one, D029 goes into row 28 and 10 stay behind.
    fillProgram(40);
    int saves = 0;
    QObject::connect(&program, &ProgramQueue::saveDue, [&saves] { ++saves; });
    program.move_up_queue(3);
    EXPECT_EQ(rowTexts(), concat({names(0, 3), names(4, 26)}));
    EXPECT_EQ(overflowTexts(), names(30, 10));
    EXPECT_EQ(saves, 1);
    // The entry refilled into row 28 got its dance's colour.
    EXPECT_EQ(program.row(28).colour, TypeOne);
    // D028 is of type 3, as 28 is a multiple of 7, and keeps that colour in its new row.
    EXPECT_EQ(program.row(27).text, name(28));
    EXPECT_EQ(program.row(27).colour, TypeThree);

    // The sequencer's take of row 0 on a Program without overflow.
    fillProgram(3);
    program.move_up_queue(0);
    EXPECT_EQ(rowTexts(), names(1, 2));
    program.move_up_queue(27); // an empty row: nothing moves
    EXPECT_EQ(rowTexts(), names(1, 2));

    // Special entries come back from the overflow as freshly appended ones.
    fillProgram(29);
    program.restoreOverflow(QStringLiteral("STOP"));
    program.restoreOverflow(QStringLiteral("TEASER"));
    program.move_up_queue(0);
    EXPECT_EQ(program.row(28).text, QStringLiteral("STOP"));
    EXPECT_EQ(program.row(28).colour, TypeTwo);
    // STOP has gone up into row 28, so index 0 is now TEASER, the last entry waiting.
    program.up_em_overflow(0);
    EXPECT_TRUE(program.overflow().empty());
}

TEST_F(ProgramQueueTest, MoveWithinProgramClosesUpAndKeepsTheMark)
{
    struct Case {
        int from;
        int to;
        QStringList rows;
    };
    const QStringList six = names(0, 6);
    // The target row is counted with the entry already taken out. From 2 to 5, D003 to D005 close
    // up to rows 2 to 4 and D002 lands in row 5. A target below the last entry falls up, so 20
    // also ends in row 5.
    const std::vector<Case> cases = {
        {5, 2, {name(0), name(1), name(5), name(2), name(3), name(4)}},
        {2, 5, {name(0), name(1), name(3), name(4), name(5), name(2)}},
        {1, 20, {name(0), name(2), name(3), name(4), name(5), name(1)}},
        {4, 0, {name(4), name(0), name(1), name(2), name(3), name(5)}},
        {3, 3, six},
    };
    for (const auto& c : cases) {
        // The trace shows both rows in one number: 502 is from 5 to 2.
        SCOPED_TRACE(c.from * 100 + c.to);
        fillProgram(6);
        program.toggleMark(c.from, false);
        EXPECT_TRUE(program.MoveWithinProgram(c.from, c.to));
        EXPECT_EQ(rowTexts(), c.rows);
        const int at = static_cast<int>(c.rows.indexOf(name(c.from)));
        EXPECT_TRUE(program.isMarked(at));
    }
    // A name the database lost is refused when moved.
    fillProgram(6);
    // restoreRow puts a name in without the database check, so the lost name can stand in a row;
    // the move does check it.
    program.restoreRow(6, QStringLiteral("Gone"));
    EXPECT_FALSE(program.MoveWithinProgram(6, 0));
    EXPECT_EQ(program.row(6).text, QStringLiteral("Gone"));
    EXPECT_EQ(notices.text(), ProgramQueue::notInDatabaseNotice(QStringLiteral("Gone")));
}

TEST_F(ProgramQueueTest, InsertIntoAMarkedRowLeavesTheNewEntryUnmarked)
{
    fillProgram(5);
    program.toggleMark(2, false);
    ProgramEntry marked = entry(name(250));
    // A mark set on the incoming entry must not come in with it.
    marked.marked = true;
    program.InsertIntoProgram(2, marked);
    EXPECT_EQ(program.row(2).text, name(250));
    EXPECT_FALSE(program.isMarked(2));
    EXPECT_TRUE(program.isMarked(3)); // the marked entry moved down with its mark
}

// Each case starts from D000, D001, STOP, D002, D003 and brings a SHOW directly below a STOP in
// another way. The Program swaps the two, so that the message stands above the STOP, and puts up a
// notice.
TEST_F(ProgramQueueTest, ShowMessageNeverFollowsStop)
{
    const QString stop = QStringLiteral("STOP");
    const QString show = QStringLiteral("SHOW:Tea break");
    struct Case {
        const char* what;
        std::function<void()> op;
        QStringList rows;
    };
    const std::vector<Case> cases = {
        {"SHOW dropped under STOP", [&] { program.InsertIntoProgram(3, entry(show)); },
         concat({names(0, 2), {show, stop}, names(2, 2)})},
        {"STOP dropped above SHOW",
         [&] {
             // The SHOW goes to row 5, behind D003. The STOP inserted there pushes it down to row
             // 6, and the swap brings it back to row 5.
             program.AppendToProgram(entry(show));
             program.InsertIntoProgram(5, entry(stop));
         },
         concat({names(0, 2), {stop}, names(2, 2), {show, stop}})},
        {"SHOW appended after trailing STOP",
         [&] {
             // Row 3 is taken out twice: D003 moves up into it once D002 has gone, which leaves
             // STOP as the last entry.
             program.move_up_queue(3);
             program.move_up_queue(3);
             program.AppendToProgram(entry(show));
         },
         concat({names(0, 2), {show, stop}})},
        {"a removal brings them together",
         [&] {
             // D250 keeps STOP and SHOW apart, so the inserts cause no swap. Taking out row 3 lets
             // the SHOW close up under the STOP.
             program.InsertIntoProgram(3, entry(name(250)));
             program.InsertIntoProgram(4, entry(show));
             notices.noticeOff();
             program.move_up_queue(3);
         },
         concat({names(0, 2), {show, stop}, names(2, 2)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fillProgram(4);
        program.InsertIntoProgram(2, entry(stop));
        // The notice must come from the operation of the case, so one left by the set-up is taken
        // down first.
        notices.noticeOff();
        c.op();
        EXPECT_EQ(rowTexts(), c.rows);
        EXPECT_EQ(notices.text(), ProgramQueue::showAfterStopNotice());
        EXPECT_TRUE(notices.visible());
        const int at = static_cast<int>(c.rows.indexOf(show));
        EXPECT_EQ(program.row(at).colour, TypeTwo);
    }
}

TEST_F(ProgramQueueTest, ShownMessageRowIsRemovedAtOnce)
{
    fillProgram(30);
    // The blanks and the full stop at the end make this a message already shown. It is gone when
    // the call returns, and the 30 entries stand as before: D028 in row 28, D029 in the overflow.
    program.InsertIntoProgram(1, ProgramEntry(QStringLiteral("SHOW:Hello     .")));
    EXPECT_EQ(rowTexts(), concat({names(0, 28), {name(28)}}));
    EXPECT_EQ(overflowTexts(), names(29, 1));
}

TEST_F(ProgramQueueTest, ClearProgramAsksFirst)
{
    fillProgram(40);
    program.toggleMark(1, false);
    // The answer is set before the call, because ClearProgram asks and acts in one go. A No keeps
    // the entries and their marks.
    prompts.answerNo();
    EXPECT_FALSE(program.ClearProgram());
    EXPECT_EQ(program.texts(), names(0, 40));
    EXPECT_TRUE(program.isMarked(1));
    prompts.answerYes();
    EXPECT_TRUE(program.ClearProgram());
    EXPECT_EQ(program.count(), 0);
    EXPECT_FALSE(program.anyMarked());
    EXPECT_EQ(prompts.texts(), QStringList({ProgramQueue::clearQuestion(), ProgramQueue::clearQuestion()}));
}

TEST_F(ProgramQueueTest, QueueForTeachingPutsStopAndTheDanceAtTheEnd)
{
    const QString stop = QStringLiteral("STOP");
    const QString x = name(250);
    // 31 entries are 29 rows and 2 behind them. STOP and the dance take rows 27 and 28 together,
    // and D027 and D028 go to the overflow in front of D029 and D030.
    fillProgram(31);
    EXPECT_TRUE(program.QueueForTeaching(entry(x)));
    EXPECT_EQ(rowTexts(), concat({names(0, 27), {stop, x}}));
    EXPECT_EQ(overflowTexts(), names(27, 4));
    EXPECT_EQ(table[table.FindDanceByName(x)].LastTaught.date(), clock.today());

    fillProgram(5);
    // With its own row given, the dance is moved and not copied: D001 leaves row 1, and the count
    // grows from 5 to 6 by the STOP alone.
    EXPECT_TRUE(program.QueueForTeaching(entry(name(1)), 1));
    EXPECT_EQ(rowTexts(), QStringList({name(0), name(2), name(3), name(4), stop, name(1)}));

    // Ignored and refused cases change nothing.
    fillProgram(228);
    // 228 entries leave one place, but STOP and a new dance need two.
    const QStringList full = program.texts();
    EXPECT_FALSE(program.QueueForTeaching(entry(stop)));
    EXPECT_FALSE(program.QueueForTeaching(entry(x)));
    EXPECT_EQ(prompts.last().text, ProgramQueue::fullMessage());
    EXPECT_FALSE(program.QueueForTeaching(ProgramEntry(QStringLiteral("Gone"))));
    EXPECT_EQ(program.texts(), full);
    // Moving one of its own entries needs room for the STOP only.
    EXPECT_TRUE(program.QueueForTeaching(entry(name(3)), 3));
    // One entry out and two in: 228 - 1 + 2 = 229, exactly the limit.
    EXPECT_EQ(program.count(), 229);
}

// A click is a row and whether Shift is held. With one row marked, a Shift click marks everything
// from there to its own row; with two marked, as in the third case, it marks its own row only.
TEST_F(ProgramQueueTest, ShiftRightClickMarksABlockEitherWay)
{
    struct Case {
        std::vector<std::pair<int, bool>> clicks;
        std::vector<int> marked;
    };
    const std::vector<Case> cases = {
        {{{7, false}, {3, true}}, {3, 4, 5, 6, 7}},
        {{{3, false}, {7, true}}, {3, 4, 5, 6, 7}},
        {{{3, false}, {5, false}, {9, true}}, {3, 5, 9}}, // two marked: no block
        {{{3, false}, {3, false}}, {}},
        {{{2, false}, {20, true}}, {2}}, // an empty row cannot be marked
    };
    for (const auto& c : cases) {
        fillProgram(10);
        for (const auto& [row, shift] : c.clicks)
            program.toggleMark(row, shift);
        std::vector<int> marked;
        // Collected from row 0 down, so the order of the clicks does not matter.
        for (int r = 0; r < ProgramQueue::RowCount; ++r)
            if (program.isMarked(r))
                marked.push_back(r);
        EXPECT_EQ(marked, c.marked);
    }
    // The last case leaves row 2 marked, so there is something to unmark.
    program.unmarkAll();
    EXPECT_FALSE(program.anyMarked());
}

TEST_F(ProgramQueueTest, DuplicateWarningStrikesCrossedOutDances)
{
    // The setting and the crossed-out dance come before the fill, since the rows take their strike
    // while they are filled.
    colours.duplicateWarning = true;
    table[table.FindDanceByName(name(2))].CrossedOut = true;
    fillProgram(4);
    EXPECT_TRUE(program.row(2).struck);
    EXPECT_FALSE(program.row(1).struck);
    program.InsertIntoProgram(0, entry(QStringLiteral("STOP")));
    EXPECT_TRUE(program.row(3).struck);
    EXPECT_FALSE(program.row(0).struck);
    // The same dance dropped onto its own row: the row's text does not change.
    program.InsertIntoProgram(3, entry(name(2)));
    EXPECT_TRUE(program.row(3).struck);
    EXPECT_TRUE(program.row(4).struck);

    // A dance starts playing: the sequencer crosses it out, the rows follow at once.
    table[table.FindDanceByName(name(1))].CrossedOut = true;
    // strikeName carries the new state of the table to the rows. D001 stands in row 2 because of
    // the STOP on top.
    program.strikeName(name(1));
    EXPECT_TRUE(program.row(2).struck);

    // D002 is still crossed out in the table; with the setting off, a fill leaves it unstruck.
    colours.duplicateWarning = false;
    fillProgram(4);
    EXPECT_FALSE(program.row(2).struck);
}

TEST_F(ProgramQueueTest, RenameEntriesFollowsADanceThroughRowsAndOverflowInOneChange)
{
    // D003 stands in two rows and twice in the overflow; D004 must not move.
    program.clearAll();
    // r % 5 == 3 puts D003 into rows 3, 8, 13, 18, 23 and 28, so the rename must go on after its
    // first hit, down to the last row.
    for (int r = 0; r < ProgramQueue::RowCount; ++r)
        program.restoreRow(r, name(r % 5 == 3 ? 3 : r));
    for (const int i : {40, 3, 41, 3})
        program.restoreOverflow(name(i));
    program.toggleMark(3, false);
    const int colourBefore = program.row(3).colour;
    int changes = 0;
    QObject::connect(&program, &ProgramQueue::changed, [&] { ++changes; });
    int saves = 0;
    QObject::connect(&program, &ProgramQueue::saveDue, [&] { ++saves; });

    table[table.FindDanceByName(name(3))].DisplayName = QStringLiteral("Renamed");
    program.renameEntries(name(3), QStringLiteral("Renamed"));

    // Eight entries change, six in the rows and two in the overflow, yet listeners hear of it
    // once, and no save is asked for through saveDue.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(saves, 0);
    QStringList expectedRows;
    for (int r = 0; r < ProgramQueue::RowCount; ++r)
        expectedRows.append(r % 5 == 3 ? QStringLiteral("Renamed") : name(r));
    EXPECT_EQ(rowTexts(), expectedRows);
    EXPECT_EQ(overflowTexts(), (QStringList{name(40), QStringLiteral("Renamed"), name(41), QStringLiteral("Renamed")}));
    EXPECT_TRUE(program.row(3).marked);
    EXPECT_EQ(program.row(3).colour, colourBefore);
    EXPECT_EQ(program.row(4).text, name(4));

    // Nothing reads the old name any more, and a rename onto itself is no change.
    program.renameEntries(name(3), QStringLiteral("Other"));
    program.renameEntries(QStringLiteral("Renamed"), QStringLiteral("Renamed"));
    EXPECT_EQ(changes, 1);
}

} // namespace
