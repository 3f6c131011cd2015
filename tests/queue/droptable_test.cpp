/*
 * Tests drag and drop between the lists in two stages. decideDrop() and insertionLine() are
 * checked first as plain functions of their arguments, with no lists involved. The later tests
 * pass drags to a QueueEditor, which changes the real Program and Holder, or calls a hook when the
 * drop belongs to another part. They also cover what the editor does to both lists at once:
 * deleting and unmarking rows, and striking a dance that has started.
 */
#include "queue/queueeditor.h"
#include "queuefixture.h"

namespace {

// --- The decision alone ---------------------------------------------------------

TEST(DropTableTest, EverySourceAndTargetMapsToItsOperation)
{
    using A = DropAction;
    using S = DragSource;
    using T = DropTarget;
    // The expected decision is an operation and one row number. Depending on the operation that is
    // the target row, the source row or 0; an empty decision means the drop does nothing.
    struct Case {
        S source;
        QString text;
        T target;
        int targetRow;
        DropDecision expected;
    };
    const QString dance = QStringLiteral("Hora");
    const QString stop = QStringLiteral("STOP");
    // Each drag starts from row 7, so an expected 7 is the row to take away. Insertions carry the
    // target row instead. The header and the two buttons put the entry at row 0, and their target
    // row of 9 is there to show that it is ignored. Entries such as STOP, TEASER and SHOW can be
    // moved and removed like dances, but not taught, played or made favorites.
    const std::vector<Case> cases = {
        {S::Selector, dance, T::ProgramRow, 4, {A::InsertIntoProgram, 4}},
        {S::Tabular, dance, T::ProgramRow, 4, {A::InsertIntoProgram, 4}},
        {S::Program, dance, T::ProgramRow, 4, {A::MoveWithinProgram, 4}},
        {S::Holder, dance, T::ProgramRow, 4, {A::HolderToProgram, 4}},
        {S::Playlist, dance, T::ProgramRow, 4, {}},
        {S::Selector, dance, T::ProgramHeader, 9, {A::InsertIntoProgram, 0}},
        {S::Program, stop, T::TeaserButton, 9, {A::MoveWithinProgram, 0}},
        {S::Holder, dance, T::TeachingStopButton, 9, {A::HolderToProgram, 0}},
        {S::Selector, dance, T::HolderRow, 2, {A::InsertIntoHolder, 2}},
        {S::Program, dance, T::HolderRow, 2, {A::ProgramToHolder, 2}},
        {S::Holder, dance, T::HolderRow, 2, {A::MoveWithinHolder, 2}},
        {S::Program, dance, T::SelectorRow, 0, {A::Unprogram, 7}},
        {S::Program, stop, T::TrashCan, 0, {A::Unprogram, 7}},
        {S::Holder, dance, T::HoverLine, 0, {A::RemoveFromHolder, 7}},
        {S::Playlist, dance, T::TrashCan, 0, {A::RemoveFromPlaylist, 7}},
        {S::Selector, dance, T::TrashCan, 0, {}},
        {S::Tabular, dance, T::SelectorRow, 0, {}},
        {S::Selector, dance, T::TeachingTarget, 0, {A::QueueForTeaching, 0}},
        {S::Program, stop, T::TeachingTarget, 0, {}},
        {S::Holder, QStringLiteral("SHOW:Hi"), T::TeachingTarget, 0, {}},
        {S::Holder, dance, T::Favorites, 0, {A::AddToFavorites, 0}},
        {S::Playlist, dance, T::Favorites, 0, {}},
        {S::Program, stop, T::Favorites, 0, {}},
        {S::Program, dance, T::NowPlaying, 0, {A::PlayNow, 0}},
        {S::Program, QStringLiteral("TEASER"), T::NowPlaying, 0, {}},
        {S::Selector, dance, T::VideoTarget, 0, {A::PlayVideo, 0}},
        {S::Holder, dance, T::PlaylistRows, 3, {A::DropOnPlaylist, 3}},
        {S::Program, dance, T::HolderHeader, 0, {}},
        {S::Selector, dance, T::Background, 0, {}},
        {S::Selector, QString(), T::ProgramRow, 0, {}},
        {S::Program, QStringLiteral(" "), T::TrashCan, 0, {}},
    };
    for (const auto& c : cases) {
        // The table has many similar rows, so the trace names source, target and text to identify
        // the one that failed.
        SCOPED_TRACE(QStringLiteral("source %1, target %2, %3")
                         .arg(static_cast<int>(c.source))
                         .arg(static_cast<int>(c.target))
                         .arg(c.text)
                         .toStdString());
        const Drag drag{c.source, 7, c.text, 0};
        EXPECT_EQ(decideDrop(drag, c.target, c.targetRow), c.expected);
    }
    // The more marker drops nothing anywhere.
    EXPECT_EQ(decideDrop(Drag{S::Holder, 0, dance, 0}, T::TrashCan, 0, true), DropDecision{});
}

// The line has to show where the entry will really land. On a downward move within one list the
// entries between close up, so it ends below the row pointed at; otherwise it goes above that row.
TEST(DropTableTest, InsertionLineMarksWhereTheEntryLands)
{
    struct Case {
        int hover;
        int occupied;
        std::optional<int> sameListSource;
        bool hidden;
        InsertionLine expected;
    };
    // Hovering at 20 over six entries puts the line at row 6, the first free one. The last number
    // of the result is 3 when the line is at row 0 and 2 elsewhere. A hidden line gives the
    // default result whatever the other arguments are.
    const std::vector<Case> cases = {
        {2, 6, std::nullopt, false, {true, 2, false, 2}},
        {5, 6, 2, false, {true, 5, true, 2}},  // a downward move: under the row
        {2, 6, 5, false, {true, 2, false, 2}}, // an upward move: above it
        {20, 6, std::nullopt, false, {true, 6, false, 2}},
        {0, 6, std::nullopt, false, {true, 0, false, 3}},
        {0, 0, std::nullopt, false, {true, 0, false, 3}},
        {0, 6, std::nullopt, true, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(insertionLine(c.hover, c.occupied, c.sameListSource, c.hidden), c.expected) << c.hover;
}

// --- Drops performed on the lists --------------------------------------------------

class QueueDropTest : public QueueFixture {
protected:
    // Takes a copy of the row's text and colour when it is called, so the drag has to be built
    // after any earlier drop has changed the list.
    Drag fromProgram(int row) const
    {
        return {DragSource::Program, row, program.row(row).text, program.row(row).colour};
    }
    // The row is one on the screen and not an index into the list, so in a scrolled Holder row 0
    // yields the more marker.
    Drag fromHolder(int row) const { return {DragSource::Holder, row, holder.rowText(row), 0}; }
    Drag fromSelector(const QString& text) const { return {DragSource::Selector, 0, text, TypeOne}; }

    // Works on the fixture's own lists, so the effect of a drop can be read directly from program
    // and holder.
    QueueEditor editor{program, holder, notices};
};

// The steps build on each other, and the rows in each one depend on the drops before it.
TEST_F(QueueDropTest, DropsMoveEntriesBetweenTheLists)
{
    fillProgram(40);
    fillHolder(10, 100);
    // Program row 3 onto Holder row 1.
    editor.drop(fromProgram(3), DropTarget::HolderRow, 1);
    EXPECT_EQ(holder.texts().at(1), name(3));
    // Entry 3 has left and the later ones have moved up: 3 + 36 = 39 remain.
    EXPECT_EQ(program.texts(), names(0, 3) + names(4, 36));
    // Holder row 0 onto Program row 0.
    editor.drop(fromHolder(0), DropTarget::ProgramRow, 0);
    EXPECT_EQ(program.row(0).text, name(100));
    EXPECT_EQ(holder.texts().at(0), name(3));
    // The Holder grew to 11 with the first drop and is back at 10, so the entry was moved and not
    // copied.
    EXPECT_EQ(holder.holderSize(), 10);
    // Program entry onto a Selector row: unprogrammed, row 28 refilled.
    editor.drop(fromProgram(5), DropTarget::SelectorRow, 0);
    EXPECT_EQ(program.count(), 39);
    // Row 28 is the last one of the Program on screen. It must be filled from the entries waiting
    // beyond it when a row above is taken out.
    EXPECT_TRUE(program.isOccupied(28));
    // Holder entry onto the trash can.
    editor.drop(fromHolder(2), DropTarget::TrashCan, 0);
    EXPECT_EQ(holder.holderSize(), 9);
    EXPECT_EQ(holder.texts().mid(0, 2), QStringList({name(3), name(101)}));
    // After the earlier drops the Holder began 3, 101, 102, so row 2 was entry 102.
    EXPECT_FALSE(holder.texts().contains(name(102)));
    // A Selector dance onto the teaching target.
    editor.drop(fromSelector(name(250)), DropTarget::TeachingTarget, 0);
    // A dance queued for teaching gets a STOP in front of it, and the pair takes rows 27 and 28.
    EXPECT_EQ(program.row(27).text, QStringLiteral("STOP"));
    EXPECT_EQ(program.row(28).text, name(250));
    // "STOP" onto the teaching target does nothing.
    const QStringList before = program.texts();
    editor.drop(fromProgram(27), DropTarget::TeachingTarget, 0);
    EXPECT_EQ(program.texts(), before);
}

TEST_F(QueueDropTest, FullHolderRefusesAProgramDropAndTheProgramKeepsTheEntry)
{
    fillProgram(40);
    // 228 entries are the most the Holder takes.
    fillHolder(228, 50);
    const QStringList before = program.texts();
    editor.drop(fromProgram(3), DropTarget::HolderRow, 5);
    EXPECT_EQ(prompts.last().text, Holder::fullMessage());
    // A move must insert first and remove only if that worked, or the refused entry would be lost
    // from both lists.
    EXPECT_EQ(program.texts(), before);
    EXPECT_EQ(holder.holderSize(), 228);

    // A refused Program insert leaves the Holder entry where it was.
    fillProgram(229);
    editor.drop(fromHolder(1), DropTarget::ProgramRow, 0);
    EXPECT_EQ(prompts.last().text, ProgramQueue::fullMessage());
    EXPECT_EQ(holder.holderSize(), 228);
    EXPECT_EQ(program.count(), 229);
}

// With the list scrolled, row 0 shows the more marker and no entry can land there. The drop goes
// to the row below, at index 10 + 1 = 11.
TEST_F(QueueDropTest, ScrolledHolderDropOnRowZeroLandsInRowOne)
{
    fillHolder(40);
    holder.setScrollPosition(10);
    editor.drop(fromSelector(name(250)), DropTarget::HolderRow, 0);
    EXPECT_EQ(holder.texts().indexOf(name(250)), 11);
    EXPECT_EQ(holder.rowText(1), name(250));
    // The marker row cannot be dragged anywhere.
    editor.drop(fromHolder(0), DropTarget::TrashCan, 0);
    // 41 is the 40 entries plus the one inserted above, so dragging the marker to the trash can
    // removed nothing.
    EXPECT_EQ(holder.holderSize(), 41);
}

TEST_F(QueueDropTest, HooksReceiveDropsForOtherParts)
{
    QStringList calls;
    // The hooks are given by position: favorites, play, video, removal from the playlist, and a
    // drop on the playlist. They hold calls by reference, so it has to live as long as drops are
    // made.
    editor.setDropHooks({[&](const QString& n) { calls << QStringLiteral("fav ") + n; },
                         [&](const QString& n) { calls << QStringLiteral("play ") + n; },
                         [&](const QString& n) { calls << QStringLiteral("video ") + n; },
                         [&](int row) { calls << QStringLiteral("unlist %1").arg(row); },
                         [&](const Drag& d, int row) {
                             calls << QStringLiteral("list %1 %2").arg(d.text).arg(row);
                         }});
    fillProgram(3);
    editor.drop(fromProgram(1), DropTarget::Favorites, 0);
    editor.drop(fromProgram(2), DropTarget::NowPlaying, 0);
    editor.drop(fromSelector(name(9)), DropTarget::VideoTarget, 0);
    // The hook receives the source row 4 and not the target row 0, because this is the playlist
    // row to remove. The next drop is the reverse: the hook is given the target row 6.
    editor.drop({DragSource::Playlist, 4, name(9), 0}, DropTarget::TrashCan, 0);
    editor.drop(fromSelector(name(8)), DropTarget::PlaylistRows, 6);
    EXPECT_EQ(calls, QStringList({QStringLiteral("fav D001"), QStringLiteral("play D002"), QStringLiteral("video D009"),
                                  QStringLiteral("unlist 4"), QStringLiteral("list D008 6")}));
    // Dragging to favorites or to the player leaves the dance in the Program.
    EXPECT_EQ(program.texts(), names(0, 3));
}

TEST_F(QueueDropTest, DeleteRemovesMarkedRowsOfBothListsThenRefills)
{
    fillProgram(40);
    fillHolder(10, 100);
    program.toggleMark(2, false);
    // The second argument extends the marking from the last marked row, so rows 2 to 5 are marked.
    // With row 28 that makes five.
    program.toggleMark(5, true);
    program.toggleMark(28, false);
    holder.toggleMark(0, false);
    editor.deleteMarked();
    // Of 40 entries 35 remain: 2 before the block, 22 between it and row 28, and 11 after. The 29
    // rows on screen are full again, which leaves 6 in the overflow.
    EXPECT_EQ(program.texts(), names(0, 2) + names(6, 22) + names(29, 11));
    EXPECT_TRUE(program.isOccupied(28));
    EXPECT_EQ(program.overflow().size(), 6u);
    EXPECT_EQ(holder.texts(), names(101, 9));
    EXPECT_FALSE(notices.visible());

    // Marks both lists afresh, as the rows marked earlier were deleted.
    program.toggleMark(1, false);
    holder.toggleMark(1, false);
    editor.unmarkAll();
    EXPECT_FALSE(program.anyMarked());
    EXPECT_FALSE(holder.anyMarked());
}

TEST_F(QueueDropTest, StartedDanceIsStruckInBothLists)
{
    colours.duplicateWarning = true;
    fillProgram(5);
    fillHolder(5);
    // Sets the crossed-out state in the table before the editor is told, so that the call below
    // finds it when it updates the rows.
    table[table.FindDanceByName(name(3))].CrossedOut = true;
    editor.danceStartedPlaying(name(3));
    EXPECT_TRUE(program.row(3).struck);
    EXPECT_TRUE(holder.entries()[3].struck);
    // Only the rows of the dance that started are struck.
    EXPECT_FALSE(program.row(2).struck);
}

} // namespace
