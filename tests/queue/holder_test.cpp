/*
 * Tests the Holder, a list of up to 228 entries seen through a scrolling window of 29 rows. When
 * there are entries above or below the window, its first or last row shows a more marker in place
 * of an entry. The calls that insert, move and mark take window rows, while texts() and entries()
 * give the whole list by index, so many checks compare one with the other.
 */
#include "queuefixture.h"

namespace {

class HolderTest : public QueueFixture {
protected:
    // Reads the window row by row, markers included, where texts() would give the entries
    // regardless of scrolling.
    QStringList rowsShown() const
    {
        QStringList out;
        for (int r = 0; r < Holder::RowCount; ++r)
            out.append(holder.rowText(r));
        return out;
    }
};

TEST_F(HolderTest, ScrollWindowShowsMoreMarkers)
{
    fillHolder(35);
    EXPECT_EQ(holder.holderSize(), 35);
    // Entry 28 would fit in the last row, but entries follow it, so the marker takes its place and
    // 28 entries are visible.
    QStringList expected = names(0, 28);
    expected.append(Holder::moreMarker());
    EXPECT_EQ(rowsShown(), expected);
    EXPECT_EQ(holder.maxScroll(), 31);
    // A marker row has text but no entry, so callers must expect a null pointer for it.
    EXPECT_EQ(holder.entryAtRow(28), nullptr);

    holder.setScrollPosition(6);
    EXPECT_EQ(holder.scrollPosition(), 6);
    // At position 6 the marker hides entry 6, and rows 1 to 28 show entries 7 to 34. As 34 is the
    // last one, no bottom marker is needed.
    expected = QStringList{Holder::moreMarker()} + names(7, 28);
    EXPECT_EQ(rowsShown(), expected);

    // Row 0 just became the marker while row 3 is empty: one step back.
    fillHolder(5);
    holder.setScrollPosition(0);
    holder.setScrollPosition(4);
    EXPECT_EQ(holder.scrollPosition(), 3);
    // The limit is still 30 with only five entries, so a short list can be scrolled past its end.
    EXPECT_EQ(holder.maxScroll(), 30);
    holder.setScrollPosition(500);
    EXPECT_EQ(holder.scrollPosition(), 30);
}

TEST_F(HolderTest, InsertFallsUpAndSkipsTheMarkerRow)
{
    struct Case {
        const char* what;
        int size;
        int scroll;
        int row;
        int position;
    };
    // The index is normally scroll plus row: 6 + 4 = 10. Row 20 of a five-entry list falls back to
    // index 5, the end, and row 0 under a marker is taken as row 1, giving 6 + 1 = 7.
    const std::vector<Case> cases = {
        {"top of a short list", 5, 0, 0, 0},
        {"far below the last entry", 5, 0, 20, 5},
        {"scrolled down, row 0 is the marker", 40, 6, 0, 7},
        {"scrolled down, row 4", 40, 6, 4, 10},
        {"onto the bottom marker", 40, 0, 28, 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fillHolder(c.size);
        holder.setScrollPosition(c.scroll);
        // Scrolling can be stepped back, and the expected indexes hold only if the position was
        // accepted as given.
        ASSERT_EQ(holder.scrollPosition(), c.scroll);
        ProgramEntry marked = entry(name(250));
        // Set on the way in to show that an insertion clears the mark.
        marked.marked = true;
        EXPECT_TRUE(holder.InsertIntoHolder(c.row, marked));
        ASSERT_EQ(holder.holderSize(), c.size + 1);
        EXPECT_EQ(holder.texts().indexOf(name(250)), c.position);
        EXPECT_FALSE(holder.entries()[static_cast<size_t>(c.position)].marked);
    }
}

TEST_F(HolderTest, FullHolderRefusesAndClearAsksFirst)
{
    fillHolder(228);
    EXPECT_TRUE(holder.isFull());
    EXPECT_FALSE(holder.InsertIntoHolder(3, entry(name(250))));
    EXPECT_EQ(prompts.last().text, Holder::fullMessage());
    EXPECT_EQ(holder.texts(), names(0, 228));

    holder.setScrollPosition(100);
    prompts.answerNo();
    EXPECT_FALSE(holder.ClearHolder());
    // Answering no must leave the list whole.
    EXPECT_EQ(holder.holderSize(), 228);
    prompts.answerYes();
    EXPECT_TRUE(holder.ClearHolder());
    EXPECT_EQ(holder.holderSize(), 0);
    // The list was scrolled to 100, so clearing has to bring the window back to the top too.
    EXPECT_EQ(holder.scrollPosition(), 0);
    EXPECT_EQ(prompts.last().text, Holder::clearQuestion());
}

TEST_F(HolderTest, MoveKeepsMarksAndMarkersStayPut)
{
    fillHolder(6);
    holder.toggleMark(1, false);
    EXPECT_TRUE(holder.moveWithinHolder(1, 4));
    // The target is where the entry ends up: entry 1 is at index 4 afterwards, and 2, 3 and 4 have
    // each moved up by one.
    EXPECT_EQ(holder.texts(), QStringList({name(0), name(2), name(3), name(4), name(1), name(5)}));
    EXPECT_TRUE(holder.entries()[4].marked);
    EXPECT_TRUE(holder.moveWithinHolder(4, 0));
    EXPECT_EQ(holder.texts(), QStringList({name(1), name(0), name(2), name(3), name(4), name(5)}));

    fillHolder(40);
    // From position 5, 40 entries reach beyond the window at both ends, so rows 0 and 28 are both
    // markers.
    holder.setScrollPosition(5);
    EXPECT_FALSE(holder.moveWithinHolder(0, 3));  // the marker cannot be dragged
    EXPECT_FALSE(holder.moveWithinHolder(28, 3)); // nor the bottom one
    holder.toggleMark(0, false);                  // nor marked
    EXPECT_FALSE(holder.anyMarked());
    EXPECT_EQ(holder.texts(), names(0, 40));
}

TEST_F(HolderTest, ShiftMarksABlockAndRemoveMarkedDeletes)
{
    fillHolder(10);
    holder.toggleMark(7, false);
    // The block also runs upwards, from the row marked last, 7, back to 3, with both ends
    // included.
    holder.toggleMark(3, true);
    std::vector<int> marked;
    for (int i = 0; i < holder.holderSize(); ++i)
        if (holder.entries()[static_cast<size_t>(i)].marked)
            marked.push_back(i);
    EXPECT_EQ(marked, std::vector<int>({3, 4, 5, 6, 7}));
    holder.removeMarked();
    EXPECT_EQ(holder.texts(), names(0, 3) + names(8, 2));
}

TEST_F(HolderTest, RestoredNamesNotInTheDatabaseTakeTypeOneColour)
{
    holder.restoreEntry(name(7));
    // An unknown name is kept as an entry and not dropped, so the restored list stays complete.
    holder.restoreEntry(QStringLiteral("Gone"));
    EXPECT_EQ(holder.entries()[0].colour, TypeThree);
    EXPECT_EQ(holder.entries()[1].colour, TypeOne);
}

TEST_F(HolderTest, RenameEntriesRenamesEveryEntryOfTheDanceOnly)
{
    fillHolder(40);
    // A second entry of the same dance, at index 40 and well outside the window.
    holder.restoreEntry(name(5));
    // Marked while the list is still at the top, where row 5 is index 5; after the scroll below,
    // the same row would be another entry.
    holder.toggleMark(5, false);
    holder.setScrollPosition(10);
    int changes = 0;
    // Connected only now, so the signals from filling, marking and scrolling are not counted.
    QObject::connect(&holder, &Holder::changed, [&] { ++changes; });
    int saves = 0;
    QObject::connect(&holder, &Holder::saveDue, [&] { ++saves; });

    // Entries beyond the rows shown are renamed too.
    holder.renameEntries(name(5), QStringLiteral("Renamed"));

    // Two entries were renamed but the signal comes once, and no save is requested.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(saves, 0);
    QStringList expected = names(0, 40);
    expected[5] = QStringLiteral("Renamed");
    expected.append(QStringLiteral("Renamed"));
    EXPECT_EQ(holder.texts(), expected);
    EXPECT_TRUE(holder.entries()[5].marked);
    EXPECT_EQ(holder.scrollPosition(), 10);

    // No entry has the old name any more, and an empty name matches nothing, so neither call may
    // signal a change.
    holder.renameEntries(name(5), QStringLiteral("Again"));
    holder.renameEntries(QString(), QStringLiteral("Again"));
    EXPECT_EQ(changes, 1);
}

} // namespace
