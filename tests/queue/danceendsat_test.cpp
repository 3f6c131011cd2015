/*
 * Checks the predicted end time of a program row, which is the rest of the loaded dance plus what
 * each row up to the asked one adds. A single run of rows covers the different kinds of entry,
 * first in seconds and then as tooltip text.
 */
#include "queue/danceendsat.h"
#include "queuefixture.h"

namespace {

class DanceEndsAtTest : public QueueFixture {};

TEST_F(DanceEndsAtTest, SumsTheRowsUpToTheOneAsked)
{
    table[table.FindDanceByName(name(1))].Duration = 200;
    // Played at 1 + 1.5 x 0.25 of its pace, as the engine plays it: 200 / 1.375 = 145.45
    table[table.FindDanceByName(name(1))].Speed = 1.25;
    table[table.FindDanceByName(name(2))].Duration = 100;
    table[table.FindDanceByName(name(2))].Speed = 0; // repaired to 1
    table[table.FindDanceByName(name(3))].Duration = 60.4;
    const std::vector<ProgramEntry> rows = {
        ProgramEntry(name(1)),
        ProgramEntry(QStringLiteral("STOP")),
        ProgramEntry(QStringLiteral("TEASER")),
        ProgramEntry(name(2)),
        ProgramEntry(QStringLiteral("SHOW:Hi")),
        ProgramEntry(QStringLiteral("cd track 4")),
        ProgramEntry(QStringLiteral("Gone")),
        ProgramEntry(name(3)),
        ProgramEntry(),
    };
    EndTimeInputs in;
    in.now = QDateTime(QDate(2026, 12, 16), QTime(20, 0, 0));
    in.loadedLength = 150.6;
    in.loadedPosition = 30; // 120.6 -> 121
    in.pauseSeconds = 10;
    in.teaserPlaySeconds = 15;
    in.teaserHoldSeconds = 5;
    // Row 0 is 121 + 145 + 10 for the pause = 276. STOP adds nothing, TEASER adds 15 + 5, and the
    // second dance 100 + 10. The CD track adds 190 without a table entry, while SHOW, the unknown
    // dance and the empty row add nothing.
    const std::vector<qint64> expected = {
        276, 276, 296, 296 + 110, 406, 406 + 190, 596, 596 + 70, 666,
    };
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        EXPECT_EQ(DanceEndsAt::seconds(rows, r, table, in), expected[static_cast<size_t>(r)]) << r;
    // The repair is written into the table itself and not just used for the sum.
    EXPECT_EQ(table[table.FindDanceByName(name(2))].Speed, 1.0);

    // 276 seconds are 4:36 after 20:00:00.
    EXPECT_EQ(DanceEndsAt::tooltip(rows, 0, table, in), QStringLiteral(" Dance ends at: 20:04:36 "));
    in.use24HourFormat = false;
    EXPECT_EQ(DanceEndsAt::tooltip(rows, 3, table, in), QStringLiteral(" Dance ends at: 8:06:46 PM "));
    // An empty row has a sum but no tooltip.
    EXPECT_EQ(DanceEndsAt::tooltip(rows, 8, table, in), QString());
}

} // namespace
