/*
 * Checks ProgramLog, which appends a block about the evening to a text file named after the date,
 * and the editing rules of PlayedEarlier, the list that supplies its rows. playEvening fills a
 * session, then writeAtExit puts the rows that qualify between the start lines and the finish
 * time. The file is compared byte for byte, so spacing, blank lines and the Windows-1252 output
 * are fixed here. The last tests use PlayedEarlier alone, for its lock outside editing and its
 * limit on entries.
 */
#include "playback/programlog.h"
#include "session/playedearlier.h"
#include "session/session.h"
#include "support/qtprinters.h"
#include "support/tempprogramdir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// One small evening: Ann programs, a SHOW message and a repeat come and go,
// Bo takes over, and a dance is played again later.
void playEvening(Session& session)
{
    session.setDatabase(DatabaseId::Israeli);
    session.setProgramStartTime(QStringLiteral("7:32:10 PM"));
    PlayedEarlier& list = session.playedEarlier();
    list.add(QStringLiteral("Programmer: Ann"));
    // Only three of these seven reach the file in the format test: the first "Hora Medura", the
    // Misirlou row with its mark, and "STOP". The immediate repeat, the SHOW row, the coffee break
    // and the blank row do not.
    for (const char* name : {"Hora Medura", "Hora Medura", "SHOW:ANNOUNCEMENTS", "Coffee break     .", "  ",
                             "Misirlou  ----Bad File", "STOP"}) {
        list.add(QString::fromLatin1(name));
        session.addEveningPlayed(QString::fromLatin1(name));
    }
    list.addProgrammerChange(QStringLiteral("Programmer: Bo"));
    list.add(QString::fromUtf8("Zemer Atik \u00e9"));
    // Played before, but not directly before, so this one does appear in the log a second time.
    list.add(QStringLiteral("Hora Medura"));
}

} // namespace

TEST(ProgramLog, FileNameIsTheEnglishWeekdayAndTheDate)
{
    // Month and day are padded to two digits and the year comes first, so files of the same
    // weekday sort by date.
    EXPECT_EQ(ProgramLog::fileName(QDate(2009, 3, 4)), QStringLiteral("Wednesday_2009_03_04.txt"));
    EXPECT_EQ(ProgramLog::fileName(QDate(2026, 12, 20)), QStringLiteral("Sunday_2026_12_20.txt"));
    EXPECT_EQ(ProgramLog::fileName(QDate(2027, 1, 2)), QStringLiteral("Saturday_2027_01_02.txt"));
}

TEST(ProgramLog, TwoRunsOnOneDateAppendTwoBlocksInTheExactFormat)
{
    TempProgramDir dir;
    // The folder has to exist beforehand: writeAtExit refuses a missing one, as a later test
    // shows.
    QDir(dir.path()).mkpath(QStringLiteral("logs"));
    const QString folder = dir.filePath(QStringLiteral("logs"));

    Session first;
    playEvening(first);
    ASSERT_TRUE(ProgramLog::writeAtExit(first, folder, QDate(2009, 3, 4), QStringLiteral("10:45")));

    // No database is set here, and the second block is expected to name "international", which is
    // what a new Session starts with.
    Session second;
    second.setProgramStartTime(QStringLiteral("11:02:00 PM"));
    second.playedEarlier().add(QStringLiteral("Programmer: Cy"));
    second.playedEarlier().add(QStringLiteral("Ersko Kolo"));
    // Needed besides the list row above: without a dance in the evening list writeAtExit writes
    // nothing.
    second.addEveningPlayed(QStringLiteral("Ersko Kolo"));
    ASSERT_TRUE(ProgramLog::writeAtExit(second, folder, QDate(2009, 3, 4), QStringLiteral("11:10")));

    EXPECT_EQ(dir.entries(QStringLiteral("logs")), QStringList{QStringLiteral("Wednesday_2009_03_04.txt")})
        << "no temporary file is left behind";
    // A blank line stands before the finish time and another after it, so the next run can be
    // appended directly. The accented letter from playEvening comes out as the single byte 0xe9.
    EXPECT_EQ(dir.readBytes(QStringLiteral("logs/Wednesday_2009_03_04.txt")),
              QByteArray("Program start time: 7:32:10 PM\r\n"
                         "Program database: israeli\r\n"
                         "Programmer: Ann\r\n"
                         "Hora Medura\r\n"
                         "Misirlou  ----Bad File\r\n"
                         "STOP\r\n"
                         "Programmer: Bo\r\n"
                         "Zemer Atik \xe9\r\n"
                         "Hora Medura\r\n"
                         "\r\n"
                         "Program finish time: 10:45\r\n"
                         "\r\n"
                         "Program start time: 11:02:00 PM\r\n"
                         "Program database: international\r\n"
                         "Programmer: Cy\r\n"
                         "Ersko Kolo\r\n"
                         "\r\n"
                         "Program finish time: 11:10\r\n"
                         "\r\n"));
}

TEST(ProgramLog, NothingIsWrittenWithoutAStartedDanceOrAUsableFolder)
{
    TempProgramDir dir;
    Session idle;
    // A programmer row is not a started dance, and neither is the empty name added to the evening
    // below, so both calls return false and no file appears.
    idle.playedEarlier().add(QStringLiteral("Programmer: Ann"));
    EXPECT_FALSE(ProgramLog::writeAtExit(idle, dir.path(), QDate(2009, 3, 4), QStringLiteral("10:45")));
    idle.addEveningPlayed(QString());
    EXPECT_FALSE(ProgramLog::writeAtExit(idle, dir.path(), QDate(2009, 3, 4), QStringLiteral("10:45")));
    EXPECT_TRUE(dir.entries().isEmpty());

    Session played;
    // This session has dances to log, so only the folder can be the reason for the two refusals
    // that follow.
    playEvening(played);
    EXPECT_FALSE(ProgramLog::writeAtExit(played, dir.filePath(QStringLiteral("missing")), QDate(2009, 3, 4),
                                         QStringLiteral("10:45")));
    EXPECT_FALSE(ProgramLog::writeAtExit(played, QString(), QDate(2009, 3, 4), QStringLiteral("10:45")));
}

TEST(ProgramLog, ClockLabelUsesTheTwelveHourDialWithoutAmPm)
{
    // Seconds are dropped, midnight and noon both show as 12, and only the minutes are padded:
    // 0:05 gives "12:05" and 7:09 gives "7:09".
    EXPECT_EQ(ProgramLog::clockLabel(QTime(22, 45, 12)), QStringLiteral("10:45"));
    EXPECT_EQ(ProgramLog::clockLabel(QTime(12, 30)), QStringLiteral("12:30"));
    EXPECT_EQ(ProgramLog::clockLabel(QTime(0, 5)), QStringLiteral("12:05"));
    EXPECT_EQ(ProgramLog::clockLabel(QTime(7, 9)), QStringLiteral("7:09"));
}

TEST(PlayedEarlierEditing, RowsChangeOnlyWhileEditIsTicked)
{
    PlayedEarlier list;
    list.add(QStringLiteral("A"));
    list.add(QStringLiteral("B"));
    list.add(QStringLiteral("C"));

    list.setEntry(1, QStringLiteral("X"));
    list.insertEmptyAfter(0);
    EXPECT_EQ(list.entries(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}))
        << "locked while Edit is not ticked";

    list.setEditing(true);
    list.setEntry(1, QStringLiteral("Bb"));
    list.insertEmptyAfter(0); // Enter on row 0
    EXPECT_EQ(list.entries(), (QStringList{QStringLiteral("A"), QString(), QStringLiteral("Bb"), QStringLiteral("C")}));
    // Row 1 is the empty row just inserted. "Bb" has moved down to row 2, which is the one cleared
    // next.
    list.setEntry(1, QStringLiteral("Hora"));
    EXPECT_FALSE(list.removeIfCleared(1)) << "a row with text stays";
    list.setEntry(2, QString()); // cleared, then a key let go
    // Clearing a row leaves it in the list as an empty entry; this separate call takes it out and
    // lets "C" move up.
    EXPECT_TRUE(list.removeIfCleared(2));
    EXPECT_EQ(list.entries(), (QStringList{QStringLiteral("A"), QStringLiteral("Hora"), QStringLiteral("C")}));

    list.setEditing(false);
    // The lock covers changes to rows already there. Adding a dance works with editing off.
    EXPECT_TRUE(list.add(QStringLiteral("D")));
}

TEST(PlayedEarlierEditing, EnterInAFullListKeepsTheLastIndexAndTickingCountsAsAStart)
{
    PlayedEarlier list;
    EXPECT_FALSE(list.everAddedOrEdited());
    list.addProgrammerChange(QStringLiteral("Programmer: Ann"));
    EXPECT_FALSE(list.everAddedOrEdited()) << "a programmer change is not the adding rule";
    // The programmer change already took index 0, so counting from 1 fills the list exactly and
    // makes each row's text equal to its index.
    for (int i = 1; i < PlayedEarlier::MaxEntries; ++i)
        list.add(QString::number(i));
    EXPECT_TRUE(list.everAddedOrEdited());
    list.setEditing(true);
    // A full list cannot grow, so some row has to give way to the empty one at index 11. The
    // checks make sure that it is not the last, "399".
    list.insertEmptyAfter(10);
    EXPECT_EQ(list.count(), PlayedEarlier::MaxEntries);
    EXPECT_EQ(list.entries()[11], QString());
    EXPECT_EQ(list.entries().last(), QStringLiteral("399"));

    PlayedEarlier ticked;
    // Nothing was added here: switching editing on is enough to count.
    ticked.setEditing(true);
    EXPECT_TRUE(ticked.everAddedOrEdited());
}
