/*
 * Checks the two records of what has been played: the log in temp.txt, from which an evening can
 * be read back, and the in-memory list of dances played earlier. The log has three header lines
 * (programmer, database word, start time) followed by one line for each entry, and its writes run
 * on a thread of their own, so a test flushes before it looks at the raw bytes. The damaged-file
 * cases pin down how much of a broken log still counts. The list has its own rules for what it
 * takes, and its return value and its signal must agree on them.
 */
#include "playback/runninglog.h"
#include "session/playedearlier.h"
#include "support/qtprinters.h"
#include "support/tempprogramdir.h"

#include <gtest/gtest.h>

TEST(RunningLog, HeaderThenEntriesReadBack)
{
    TempProgramDir dir;
    RunningLog log(dir.path());
    EXPECT_FALSE(log.exists());
    // Reading before the first write is allowed and gives empty contents.
    EXPECT_TRUE(log.read().programmer.isEmpty());

    log.writeHeader(QStringLiteral("Ann"), QStringLiteral("israeli"), QStringLiteral("7:32:10 PM"));
    log.append(QStringLiteral("Hora Medura"));
    log.appendProgrammer(QStringLiteral("Tom & Jerry"));
    // The é is two bytes in the UTF-8 literal but the single byte E9 in the file, which is
    // Latin-1; reading has to turn it back into the same character.
    log.append(QString::fromUtf8("Zemer Atik \u00e9"));

    log.flush(); // the writes run on the log's own thread, in order
    EXPECT_EQ(
        dir.readBytes(QStringLiteral("temp.txt")),
        QByteArray("Ann\r\nisraeli\r\n7:32:10 PM\r\nHora Medura\r\nProgrammer: Tom & Jerry\r\nZemer Atik \xe9\r\n"));
    const RunningLog::Contents c = log.read();
    EXPECT_EQ(c.programmer, QStringLiteral("Ann"));
    EXPECT_EQ(c.databaseWord, QStringLiteral("israeli"));
    EXPECT_EQ(c.startTime, QStringLiteral("7:32:10 PM"));
    EXPECT_EQ(c.entries, (QStringList{QStringLiteral("Hora Medura"), QStringLiteral("Programmer: Tom & Jerry"),
                                      QString::fromUtf8("Zemer Atik \u00e9")}));
    // A change of programmer is an ordinary entry line told apart by its prefix, so it keeps its
    // place among the dances.
    EXPECT_TRUE(RunningLog::isProgrammerEntry(c.entries[1]));
    EXPECT_EQ(RunningLog::programmerOf(c.entries[1]), QStringLiteral("Tom & Jerry"));

    log.writeHeader(QStringLiteral("Ann"), QStringLiteral("israeli"), QStringLiteral("7:32:10 PM"));
    EXPECT_TRUE(log.read().entries.isEmpty()) << "rewriting the header drops the entries";
    EXPECT_TRUE(log.remove());
    EXPECT_FALSE(log.exists());
    EXPECT_TRUE(log.remove()) << "removing a missing file is fine";
}

TEST(RunningLog, DamagedFilesGiveWhatWasReadBeforeTheDamage)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString programmer;
        qsizetype entries;
    };
    // With the three header lines gone, A and B are left as two entries, whether lines end in CR
    // LF or a bare LF. In the torn file the 40 zero bytes follow B directly: B still counts and
    // the zeros add nothing. A file that stops inside the header gives what it has and no entries.
    const Case cases[] = {
        {"bare line feeds", "Ann\nisraeli\n8:00 PM\nA\nB\n", QStringLiteral("Ann"), 2},
        {"torn by zero bytes", QByteArray("Ann\r\ninternational\r\n8:00 PM\r\nA\r\nB") + QByteArray(40, 0),
         QStringLiteral("Ann"), 2},
        {"all zero bytes", QByteArray(64, '\0'), QString(), 0},
        {"empty first line", "\r\ninternational\r\n", QString(), 0},
        {"only a programmer", "Ann", QStringLiteral("Ann"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramDir dir;
        dir.writeBytes(QStringLiteral("temp.txt"), c.bytes);
        const RunningLog::Contents read = RunningLog(dir.path()).read();
        EXPECT_EQ(read.programmer, c.programmer);
        EXPECT_EQ(read.entries.size(), c.entries);
    }
}

TEST(PlayedEarlier, SkipsRepeatsShowMessagesAndBlanksButListsProgrammerChanges)
{
    PlayedEarlier list;
    int changes = 0;
    QObject::connect(&list, &PlayedEarlier::changed, [&changes] { ++changes; });
    const QString programmer = QStringLiteral("Programmer: Ann");
    EXPECT_TRUE(list.add(programmer));
    EXPECT_TRUE(list.add(QStringLiteral("Hora")));
    // Compared with the entry just before it, so the same name is taken again further down, once
    // Misirlou stands between.
    EXPECT_FALSE(list.add(QStringLiteral("Hora")));
    EXPECT_FALSE(list.add(QStringLiteral("SHOW:ANNOUNCEMENTS")));
    EXPECT_FALSE(list.add(QStringLiteral("Coffee break     .")));
    EXPECT_FALSE(list.add(QStringLiteral("   ")));
    EXPECT_TRUE(list.add(QStringLiteral("Misirlou")));
    EXPECT_TRUE(list.add(QStringLiteral("Hora"))) << "a repeat with another dance between is listed";
    // Two equal programmer changes in a row are both listed; the repeat rule of add() does not
    // hold for this method.
    EXPECT_TRUE(list.addProgrammerChange(QStringLiteral("Programmer: Bo")));
    EXPECT_TRUE(list.addProgrammerChange(QStringLiteral("Programmer: Bo")));
    EXPECT_EQ(list.entries(),
              (QStringList{programmer, QStringLiteral("Hora"), QStringLiteral("Misirlou"), QStringLiteral("Hora"),
                           QStringLiteral("Programmer: Bo"), QStringLiteral("Programmer: Bo")}));
    // Four adds and two programmer changes were taken, which makes 6; the four refused names
    // raised no signal.
    EXPECT_EQ(changes, 6);

    // Starts at the 6 entries already there. The number in the name keeps neighbours different, so
    // the repeat rule refuses none of them and the list really fills up.
    for (int i = list.count(); i < PlayedEarlier::MaxEntries; ++i)
        ASSERT_TRUE(list.add(QStringLiteral("Dance %1").arg(i)));
    EXPECT_FALSE(list.add(QStringLiteral("One too many")));
    EXPECT_EQ(list.count(), PlayedEarlier::MaxEntries);
}

TEST(RunningLog, AppendAfterALineCutOffByACrashStartsOnItsOwnLine)
{
    TempProgramDir dir;
    // The log object is made before the damaged file is written, so the cut line has to be noticed
    // when appending, not on construction.
    RunningLog log(dir.path());
    // A crash while "Zemer Atik" was being written left half of it.
    dir.writeBytes(QStringLiteral("temp.txt"), QByteArray("Ann\r\nisraeli\r\n7:32:10 PM\r\nHora\r\nZem"));

    // Zem has no line end. The append has to write the missing CR LF before Mayim, or the file
    // would hold one entry named ZemMayim.
    log.append(QStringLiteral("Mayim"));
    log.flush();
    EXPECT_EQ(dir.readBytes(QStringLiteral("temp.txt")),
              QByteArray("Ann\r\nisraeli\r\n7:32:10 PM\r\nHora\r\nZem\r\nMayim\r\n"));
    EXPECT_EQ(log.read().entries, (QStringList{QStringLiteral("Hora"), QStringLiteral("Zem"), QStringLiteral("Mayim")}))
        << "the cut line is ended, not joined to the next name";
}
