/*
 * Tests of the loader against real files in the fixture's folder: a test writes a database file,
 * runs one or more loads, then compares the table, the prompts shown, the problem log and the
 * bytes left on disk. Loading is more than reading: it repairs line ends, tidies fields, renumbers
 * duplicate tags, names untitled records and writes the result back when it differs from the file.
 * Table and loader live as long as the test, so a second load sees what the first one left behind.
 * Prompt answers are set before the load that asks for them.
 */
#include "database/databaseloader.h"
#include "support/databasefixture.h"

#include <QDir>
#include <QFile>

#include <filesystem>

namespace {

// GoogleTest builds a new object of this class for each TEST_F, so every test starts with a new
// table and a new loader.
class DatabaseLoaderTest : public DatabaseFixture {
protected:
    // Passes the same table and loader on every call within a test. The tests of reloading and of
    // messages shown only once depend on that.
    DatabaseLoader::Outcome load(DatabaseLoader::Options options = {}) { return loader.load(table, options); }

    DanceTable table;
    // The base class is constructed first, so context and lists exist by the time the loader takes
    // them. Tests read the collected countries and choreographers back through lists.
    DatabaseLoader loader{context, lists};
};

// The tests compare this text as a whole, so punctuation and the missing blanks around the inner
// quote matter too.
const QString QuoteMessage = QStringLiteral(
    "Some dance records had invalid quotes--see db_probs.txt.\"The line has been removed from the database.\"The "
    "corrupt file has been saved as dance_data.txt");
// Expected when a line has the right number of quotes but a field that cannot be read, and when
// the last line has no comma.
const QString CorruptQuestion = QStringLiteral(
    "It looks like your database is corrupt.  Would you like to try loading the database from the backup file?");
// Expected only when the stored names are out of order and no dances are being added.
const QString OrderQuestion = QStringLiteral(
    "Database is not in alphabetic order.  Would you like to fix that now?  If you have a large db, may take a while "
    "to start [you could fix it later via the Cntl-R/Recheck Database]");

// The two records are untidy on purpose, so one load shows several normalising steps at once:
// trimmed texts, a corrected type and lists without repeats.
TEST_F(DatabaseLoaderTest, LoadsAGoodFileWithoutQuestionsAndWritesItBackUnchanged)
{
    DanceRecord a = dance(QStringLiteral("Alunelul"));
    a.Comment = QStringLiteral("hands \"up\", then down");
    a.Country = QStringLiteral("  Romania ");
    a.Choreographer = QStringLiteral(" Unknown");
    DanceRecord b = dance(QStringLiteral("Hora"));
    // Stored as 0 and expected back as 1 after the load.
    b.Type = 0;
    // Differs from the trimmed country of the first record only in case, so the list keeps the
    // first spelling, Romania, and gains no second entry.
    b.Country = QStringLiteral("ROMANIA");
    writeDatabase({a, b});

    EXPECT_EQ(load(), DatabaseLoader::Outcome::Loaded);
    EXPECT_TRUE(prompts.shown().empty());
    // ASSERT instead of EXPECT, because the checks below index both rows and must not run on a
    // shorter table.
    ASSERT_EQ(table.count(), 2);
    EXPECT_EQ(table[0].Comment, "hands \"up\", then down");
    EXPECT_EQ(table[0].Country, "Romania");
    EXPECT_EQ(table[0].Choreographer, "Unknown");
    EXPECT_EQ(table[1].Type, 1);
    // Country and choreographer lists: blanks removed, one entry whatever the case.
    EXPECT_EQ(lists.countries(), QStringList{QStringLiteral("Romania")});
    EXPECT_EQ(lists.choreographers(), QStringList{QStringLiteral("Unknown")});
    // The file holds the normalised records with CR LF; the quote travels as code 15.
    const QByteArray bytes = dir.readBytes(databaseFile());
    // Double quotes delimit the text fields, so a quote inside a text is stored as byte 0x0f. That
    // keeps the number of real quotes per line constant, which the loader checks.
    EXPECT_TRUE(bytes.contains("hands \x0fup\x0f, then down"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.contains("\"  Romania \""));
    EXPECT_FALSE(notices.busy());
}

// Rewriting is detected through a second hard link to the file. Replacing the file puts a new one
// under the old name and leaves the link on the old one, so the link count of the path drops from
// 2 to 1, even if the bytes are equal.
TEST_F(DatabaseLoaderTest, AFileAlreadyInNormalFormIsNotRewritten)
{
    // A quote in the name, a fraction, a time of day and a comma inside a quoted text must all be
    // written exactly as they were read, otherwise this file would be replaced on every load.
    DanceRecord quoted = dance(QStringLiteral("B \"x\""));
    quoted.Speed = 0.95;
    quoted.LastPlayed = QDateTime(QDate(2020, 5, 6), QTime(21, 0, 5), Qt::UTC);
    quoted.Comment = QStringLiteral("a, \"b\"");
    writeDatabase({dance(QStringLiteral("A")), quoted});
    const std::string path = dir.filePath(databaseFile()).toStdString();
    std::filesystem::create_hard_link(path, path + ".link");
    load();
    EXPECT_EQ(std::filesystem::hard_link_count(path), 2u); // same file, not replaced

    // A file whose last line has no line end, or whose lines end in a bare CR, is rewritten.
    for (const char* end : {"", "\r"}) {
        // The two records are separated by a bare CR, and the second ends in nothing or in a bare
        // CR. Both forms must load as two records and come out with CR LF after each.
        dir.writeBytes(databaseFile(), (line(dance(QStringLiteral("A"))) + QStringLiteral("\r") +
                                        line(dance(QStringLiteral("B"))) + QString::fromLatin1(end))
                                           .toLatin1());
        load();
        EXPECT_EQ(dir.readBytes(databaseFile()), (line(dance(QStringLiteral("A"))) + QStringLiteral("\r\n") +
                                                  line(dance(QStringLiteral("B"))) + QStringLiteral("\r\n"))
                                                     .toLatin1())
            << end;
    }
    // The loads above may have replaced the file, so the link is made anew to point at the current
    // one.
    std::filesystem::remove(path + ".link");
    std::filesystem::create_hard_link(path, path + ".link");

    // Lines that read into the same records but are not written that way are rewritten.
    const QString a = line(dance(QStringLiteral("A")));
    // Each variant changes one field to another spelling of the same value: a decimal point, a
    // leading blank, an explicit midnight, a trailing blank in a text and a leading zero.
    const QStringList variants = {
        QString(a).replace(QLatin1String(",1,-1200,"), QLatin1String(",1.0,-1200,")),
        QString(a).replace(QLatin1String(",1,-1200,"), QLatin1String(", 1,-1200,")),
        QString(a).replace(QLatin1String("#1900-01-01#"), QLatin1String("#1900-01-01 00:00:00#")),
        QString(a).replace(QLatin1String("\"Romania\""), QLatin1String("\"Romania \"")),
        QString(a).replace(QLatin1String(",-1200,"), QLatin1String(",-01200,")),
    };
    for (const QString& variant : variants) {
        // Guards the replacements above. If the default record changed and a pattern no longer
        // matched, the variant would equal the normal form and the round would prove nothing.
        ASSERT_NE(variant, a);
        writeDatabaseLines({variant});
        // The link has to be renewed after writing and before loading, so that the count is 2 when
        // the load starts and 1 can only mean a replacement by the loader.
        std::filesystem::remove(path + ".link");
        std::filesystem::create_hard_link(path, path + ".link");
        load();
        ASSERT_EQ(table.count(), 1) << variant.toStdString();
        EXPECT_EQ(std::filesystem::hard_link_count(path), 1u) << variant.toStdString();
        EXPECT_EQ(dir.readBytes(databaseFile()), (a + QStringLiteral("\r\n")).toLatin1()) << variant.toStdString();
    }
    // The last round left the link on the replaced file, so it is renewed once more.
    std::filesystem::remove(path + ".link");
    std::filesystem::create_hard_link(path, path + ".link");

    // A file that loads into something else is replaced.
    writeDatabaseLines({line(dance(QStringLiteral("A"))) + QStringLiteral("   ")}); // normalised on load
    load();
    EXPECT_EQ(std::filesystem::hard_link_count(path), 1u);
}

// Lines that end in LF alone still load as separate records, and the file is written back with CR
// LF.
TEST_F(DatabaseLoaderTest, RepairsBareLineFeeds)
{
    const QByteArray content =
        (line(dance(QStringLiteral("A"))) + QLatin1Char('\n') + line(dance(QStringLiteral("B"))) + QLatin1Char('\n'))
            .toLatin1();
    dir.writeBytes(databaseFile(), content);
    EXPECT_EQ(load(), DatabaseLoader::Outcome::Loaded);
    EXPECT_EQ(names(table), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    const QByteArray after = dir.readBytes(databaseFile());
    // Two CR LF pairs and two line feeds in total mean that no bare LF is left.
    EXPECT_EQ(after.count("\r\n"), 2);
    EXPECT_EQ(after.count('\n'), 2);
}

TEST_F(DatabaseLoaderTest, RemovesLinesWithAWrongQuoteCountAndKeepsTheOriginal)
{
    // The closing quote of the name is missing, so this line has 11 quotes instead of the 12 that
    // six quoted texts need.
    const QString bad = QStringLiteral("\"B.mp3\",\"C:\\Music\",1,-1200,3,\"x\",0,1,0,#1900-01-01#,\"\",0,0,"
                                       "#1900-01-01#,0,0,\"\",\"B");
    writeDatabaseLines({line(dance(QStringLiteral("A"))), bad, line(dance(QStringLiteral("C")))});
    const QByteArray before = dir.readBytes(databaseFile());

    EXPECT_EQ(load(), DatabaseLoader::Outcome::Loaded);
    EXPECT_EQ(names(table), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    ASSERT_EQ(prompts.texts(), QStringList{QuoteMessage});
    // The copy is compared with the bytes from before the load, so it must be taken before the
    // cleaned file is written.
    EXPECT_EQ(dir.readBytes(QStringLiteral("dance_data.txt")), before);
    EXPECT_FALSE(dir.readBytes(databaseFile()).contains("\"B"));

    const QString log = problemLog();
    // The log holds a heading followed by the removed line in full, so the user can repair it by
    // hand and put it back.
    EXPECT_TRUE(log.contains(
        QStringLiteral(
            "--------------------------------------------------\nThe following lines have been removed from the "
            "database\n   as the number of double quotes is not 12.\n\n") +
        bad + QStringLiteral(" should have 12 double quotes.\n")))
        << log.toStdString();
    // The entry starts with the time of the fixture's clock, which makes the expected text
    // predictable.
    EXPECT_TRUE(log.startsWith(clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ')));
}

TEST_F(DatabaseLoaderTest, RenumbersTagsAndLegacyMarkers)
{
    struct Case {
        QStringList stored;
        QStringList loaded;
    };
    // The first of a run of equal names keeps its tag and the followers are numbered from #01,
    // closing gaps: Hora, Hora, Hora#07 becomes Hora, Hora#01, Hora#02. A legacy _% marker counts
    // as a tag, one reading as #02 and two as #03, but after a plain Polka they are numbered as
    // followers, #01 and #02. Trailing blanks are dropped before comparing, while case counts, so
    // Hora and hora are not duplicates.
    const Case cases[] = {
        {{QStringLiteral("Hora"), QStringLiteral("Hora"), QStringLiteral("Hora#07")},
         {QStringLiteral("Hora"), QStringLiteral("Hora#01"), QStringLiteral("Hora#02")}},
        {{QStringLiteral("Polka_%")}, {QStringLiteral("Polka#02")}},
        {{QStringLiteral("Polka_%_%")}, {QStringLiteral("Polka#03")}},
        {{QStringLiteral("Polka"), QStringLiteral("Polka_%"), QStringLiteral("Polka_%_%")},
         {QStringLiteral("Polka"), QStringLiteral("Polka#01"), QStringLiteral("Polka#02")}},
        {{QStringLiteral("Hora   "), QStringLiteral("Hora")}, {QStringLiteral("Hora"), QStringLiteral("Hora#01")}},
        {{QStringLiteral("Hora#99"), QStringLiteral("Hora")},
         {QStringLiteral("Hora#99"), QStringLiteral("Hora#99#01")}},
        {{QStringLiteral("Hora"), QStringLiteral("hora")}, {QStringLiteral("Hora"), QStringLiteral("hora")}},
    };
    for (const Case& c : cases) {
        QList<DanceRecord> records;
        // Every record gets its own file name, so the rows differ in more than their dance name.
        for (const QString& n : c.stored)
            records << dance(n, QStringLiteral("f%1.mp3").arg(records.size()));
        writeDatabase(records);
        prompts.clear();
        load();
        EXPECT_EQ(names(table), c.loaded) << c.stored.join(QLatin1Char('|')).toStdString();
    }
}

// An empty name and a lone # both count as untitled. The new name is the file name without its
// last extension only, so Bela Rada.v2.mp3 gives Bela Rada.v2.
TEST_F(DatabaseLoaderTest, NamesUntitledRecordsAfterTheirFileAndMovesThemIntoPlace)
{
    writeDatabase({dance(QString(), QStringLiteral("Hasapiko.mp3")),
                   dance(QStringLiteral("#"), QStringLiteral("Bela Rada.v2.mp3")), dance(QStringLiteral("Alunelul")),
                   dance(QStringLiteral("Hasapiko")), dance(QStringLiteral("Zorba"))});
    // The untitled names sort first, so the file is in order as stored.
    load();
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(names(table),
              (QStringList{QStringLiteral("Alunelul"), QStringLiteral("Bela Rada.v2"), QStringLiteral("Hasapiko"),
                           QStringLiteral("Hasapiko#01"), QStringLiteral("Zorba")}));
    // The record that already had the name keeps it. The newly named one takes the next free tag
    // and is placed behind it.
    EXPECT_EQ(table[3].Filename, "Hasapiko.mp3");
    EXPECT_TRUE(dir.readBytes(databaseFile()).contains("\"Hasapiko#01\""));
}

// Tags have two digits, so a name has room for the plain form and #01 to #99, which is 100
// records. The untitled record would be the 101st.
TEST_F(DatabaseLoaderTest, AnUntitledRecordWithNoFreeTagIsLeftAsItIs)
{
    QList<DanceRecord> records{dance(QString(), QStringLiteral("Hasapiko.mp3"))};
    for (int i = 0; i < 100; ++i)
        records << dance(QStringLiteral("Hasapiko"), QStringLiteral("h%1.mp3").arg(i)); // renumbered up to #99
    writeDatabase(records);
    load();
    ASSERT_EQ(table.count(), 101);
    EXPECT_EQ(table[100].DisplayName, "Hasapiko#99");
    // The record is neither renamed nor dropped: it stays in front with its empty name, and its
    // file name is intact.
    EXPECT_EQ(table[0].DisplayName, "");
    EXPECT_EQ(table[0].Filename, "Hasapiko.mp3");
    EXPECT_TRUE(notices.visible());
    EXPECT_EQ(notices.text(), "You have 99 duplicate tags for Hasapiko.  This is a tiny bit excessive.  Dance will be "
                              "skipped.");
}

// Only a record with a name is counted and reported when it has no file. An untitled one has
// nothing the user could look for and disappears without a message.
TEST_F(DatabaseLoaderTest, DropsRecordsWithoutAFileAndReportsThem)
{
    DanceRecord zorba = dance(QStringLiteral("Zorba"));
    zorba.Filename.clear();
    zorba.Folder.clear();
    // A bare tag counts as untitled, just like an empty name.
    DanceRecord untitled = dance(QStringLiteral("#07"));
    untitled.Filename.clear();
    untitled.Folder.clear();
    writeDatabase({untitled, dance(QStringLiteral("Hora")), zorba});

    EXPECT_EQ(load(), DatabaseLoader::Outcome::Loaded);
    EXPECT_EQ(names(table), QStringList{QStringLiteral("Hora")});
    // Two records are dropped but only Zorba is counted, and the prompt below gives the same
    // number.
    EXPECT_EQ(loader.droppedWithoutFile(), 1);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("1 dances with no file name were found and not loaded. \n  Check the file: ") +
                  QDir::toNativeSeparators(dir.filePath(QStringLiteral("db_probs.txt"))) +
                  QStringLiteral("\n for a list of the dances to fix in the database"));
    // An exact comparison, which also shows that the untitled record leaves no line in the log.
    EXPECT_EQ(problemLog(), QStringLiteral("\n\"Zorba\",\" no file given\"\n"));
}

TEST_F(DatabaseLoaderTest, AsksToSortAnUnorderedFile)
{
    for (bool yes : {true, false}) {
        // Written again in each round, because answering Yes leaves a sorted file that would raise
        // no question.
        writeDatabase({dance(QStringLiteral("B")), dance(QStringLiteral("A"))});
        prompts.clear();
        yes ? prompts.answerYes() : prompts.answerNo();
        load();
        EXPECT_EQ(prompts.texts(), QStringList{OrderQuestion});
        const QStringList expected = yes ? QStringList{QStringLiteral("A"), QStringLiteral("B")}
                                         : QStringList{QStringLiteral("B"), QStringLiteral("A")};
        EXPECT_EQ(names(table), expected);
        const QByteArray bytes = dir.readBytes(databaseFile());
        // The name is the last field, so a quoted name followed by CR LF marks the end of its
        // line. Comparing both positions gives the row order in the file: A comes before B only
        // after Yes.
        EXPECT_EQ(bytes.indexOf("\"A\"\r\n") < bytes.indexOf("\"B\"\r\n"), yes);
    }
    // While dances are being added, nothing is asked.
    writeDatabase({dance(QStringLiteral("B")), dance(QStringLiteral("A"))});
    prompts.clear();
    // The first option says that dances are being added, which suppresses the question although
    // the file is just as unordered as before.
    load({true, 0});
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(DatabaseLoaderTest, EmptyOrMissingFiles)
{
    // A missing file: one message per run, an empty table, no file created.
    EXPECT_EQ(load(), DatabaseLoader::Outcome::Empty);
    // The second load still reports Empty, but the single text expected below shows that the
    // message is not repeated.
    EXPECT_EQ(load(), DatabaseLoader::Outcome::Empty);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("It appears you have no dances in the database. Use the Add "
                                                          "Dances menu options or add via drag and drop")});
    EXPECT_FALSE(dir.exists(databaseFile()));

    // An existing empty file, answered No: empty table, the file is left alone.
    dir.writeBytes(databaseFile(), QByteArray());
    prompts.clear();
    prompts.answerNo();
    EXPECT_EQ(load(), DatabaseLoader::Outcome::Empty);
    // The message for a missing file was already used up above, yet an existing empty file still
    // raises its own question.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith(QLatin1String("It looks like your database has no dances in it.\n\n")));
    EXPECT_TRUE(prompts.last().text.contains(QDir::toNativeSeparators(dir.filePath(databaseFile()))));
    EXPECT_TRUE(dir.readBytes(databaseFile()).isEmpty());
    EXPECT_EQ(table.count(), 0);

    // Adding dances to an empty database: no message at all.
    prompts.clear();
    // The empty file from the previous step is still there, so it is the option that silences the
    // question.
    load({true, 3});
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(table.count(), 0);
}

TEST_F(DatabaseLoaderTest, FallsBackToTheBackupAndKeepsTheBrokenFile)
{
    // This line has the full 12 quotes and passes the quote check. Only the unreadable date makes
    // it unusable, which leads to the backup question instead of the removal of a line.
    const QString broken = QStringLiteral("\"A.mp3\",\"C:\\M\",1,-1200,3,\"x\",0,1,0,#not-a-date#,\"\",0,0,"
                                          "#1900-01-01#,0,0,\"\",\"A\"");
    writeDatabaseLines({broken});
    // Kept for two comparisons: the file must be untouched after No, and the copy set aside after
    // Yes must match it.
    const QByteArray brokenBytes = dir.readBytes(databaseFile());
    writeDatabase({dance(QStringLiteral("Backed Up"))}, QStringLiteral("dance_data_int_bu.txt"));

    // No: nothing is loaded and the damaged file stays for repair.
    prompts.answerNo();
    EXPECT_EQ(load(), DatabaseLoader::Outcome::Empty);
    EXPECT_EQ(prompts.texts(), QStringList{CorruptQuestion});
    EXPECT_EQ(dir.readBytes(databaseFile()), brokenBytes);

    // Yes: the backup's records are loaded and written; the damaged file is kept aside.
    prompts.clear();
    prompts.answerYes();
    // The first load with No changed nothing on disk, so the same damaged file can be loaded again
    // here.
    EXPECT_EQ(load(), DatabaseLoader::Outcome::Loaded);
    EXPECT_EQ(names(table), QStringList{QStringLiteral("Backed Up")});
    EXPECT_TRUE(dir.readBytes(databaseFile()).contains("\"Backed Up\""));
    EXPECT_EQ(dir.readBytes(QStringLiteral("dance_data.txt")), brokenBytes);
}

TEST_F(DatabaseLoaderTest, AnUnreadableBackupEndsWithAnEmptyTableInsteadOfAskingAgain)
{
    // Has 12 quotes as well, but an x where a number belongs. The same line goes into the backup,
    // so neither file can be read.
    const QString broken = QStringLiteral("\"A.mp3\",\"C:\\M\",x,-1200,3,\"x\",0,1,0,#1900-01-01#,\"\",0,0,"
                                          "#1900-01-01#,0,0,\"\",\"A\"");
    writeDatabaseLines({broken});
    writeDatabaseLines({broken}, QStringLiteral("dance_data_int_bu.txt"));
    const QByteArray before = dir.readBytes(databaseFile());
    // With Yes as the answer, a loader that asked again about the damaged backup would keep trying
    // to load it.
    prompts.answerYes();
    EXPECT_EQ(load(), DatabaseLoader::Outcome::Empty);
    // One question and one error, in this order, and the original file stays as it was.
    EXPECT_EQ(prompts.texts(),
              (QStringList{CorruptQuestion, QStringLiteral("Error loading backup database. File missing?")}));
    EXPECT_EQ(dir.readBytes(databaseFile()), before);
}

// One record over the limit ends the load with EndProcess. The file must stay complete, because
// writing back a shortened table would lose dances.
TEST_F(DatabaseLoaderTest, TooManyDancesEndsTheProgramWithoutWriting)
{
    QStringList lines;
    // Six digits with leading zeros make text order equal number order. Without them D10 would
    // sort before D2 and the order question would appear as well.
    for (int i = 0; i < DanceTable::MaxDances + 1; ++i)
        lines << line(dance(QStringLiteral("D%1").arg(i, 6, 10, QLatin1Char('0'))));
    writeDatabaseLines(lines);
    const QByteArray before = dir.readBytes(databaseFile());
    EXPECT_EQ(load(), DatabaseLoader::Outcome::EndProcess);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith(QLatin1String("Wow, you have a lot of dances.")));
    EXPECT_TRUE(prompts.last().text.endsWith(QLatin1String("\n\nProgram will end now")));
    EXPECT_EQ(dir.readBytes(databaseFile()), before);
}

// Counterpart to the test above: exactly MaxDances records are still accepted, so the limit itself
// is inclusive.
TEST_F(DatabaseLoaderTest, ExactlyTheLargestDatabaseLoads)
{
    QStringList lines;
    for (int i = 0; i < DanceTable::MaxDances; ++i)
        lines << line(dance(QStringLiteral("D%1").arg(i, 6, 10, QLatin1Char('0'))));
    writeDatabaseLines(lines);
    EXPECT_EQ(load(), DatabaseLoader::Outcome::Loaded);
    EXPECT_EQ(table.count(), DanceTable::MaxDances);
    // Big files show a wait notice while loading; it is gone afterwards.
    EXPECT_FALSE(notices.visible());
}

// A crossed-out mark is carried over by name, not by row: B moves from row 1 to row 2 when AA is
// inserted, and its mark moves along.
TEST_F(DatabaseLoaderTest, CrossedOutMarksFollowTheNamesAcrossAReload)
{
    writeDatabase({dance(QStringLiteral("A")), dance(QStringLiteral("B"))});
    load();
    table[1].CrossedOut = true;
    table[0].Matches = true;
    table[0].VideoFile = QStringLiteral("x.mp4");
    // The file is written from new records, so the mark can only come from the table that still
    // holds the previous load.
    writeDatabase({dance(QStringLiteral("A")), dance(QStringLiteral("AA")), dance(QStringLiteral("B"))});
    load();
    ASSERT_EQ(table.count(), 3);
    EXPECT_FALSE(table[0].CrossedOut);
    EXPECT_TRUE(table[2].CrossedOut);
    // Unlike the crossed-out mark, the match flag and the video file are reset by a reload, even
    // though A keeps its row.
    EXPECT_FALSE(table[0].Matches);
    EXPECT_TRUE(table[0].VideoFile.isEmpty());
}

TEST_F(DatabaseLoaderTest, AnUnwritableProblemLogIsReportedOnceAndLoadingGoesOn)
{
    // A folder of that name cannot be opened as a file, so every attempt to write the log fails.
    QDir(dir.path()).mkdir(QStringLiteral("db_probs.txt")); // a folder where the log should be
    // Neither bad line has any quotes, so there are two lines to log, but the failure may be
    // reported only once.
    writeDatabaseLines({QStringLiteral("one bad line"), line(dance(QStringLiteral("A"))), QStringLiteral("another")});
    // The last line has no comma: the file counts as unusable and the user is asked.
    prompts.answerNo();
    load();
    const QString locked =
        QStringLiteral("db_probs.txt cannot be written to. Please check if file is in use or locked");
    EXPECT_EQ(prompts.texts().count(locked), 1);
    EXPECT_TRUE(prompts.texts().contains(QuoteMessage));
}

TEST_F(DatabaseLoaderTest, ReadsFilesWithGarbageWithoutCrashing)
{
    // The second input has the right 12 quotes but no comma, and the last one has 12 quotes in the
    // wrong places, so both get past a plain quote count and reach the parsing of fields.
    const QByteArray inputs[] = {
        QByteArray(1000, '\0'),
        QByteArray("\"\"\"\"\"\"\"\"\"\"\"\"\r\n"),
        QByteArray("\xff\xfe\x00\x01,,,,\"\r\r\r\n\n\n"),
        QByteArray(10, '"') + QByteArray(",,,,,,,,,,,,,,,,,,") + QByteArray(2, '"'),
    };
    for (const QByteArray& bytes : inputs) {
        dir.writeBytes(databaseFile(), bytes);
        prompts.clear();
        const auto outcome = load();
        // Whether anything loads is left open. Damaged content just must not be taken for a
        // database that is too large.
        EXPECT_NE(outcome, DatabaseLoader::Outcome::EndProcess);
        // Whatever does get loaded must keep the rule that a record has a file name or a folder.
        // With an empty table the loop has nothing to check.
        for (const DanceRecord& r : table.records())
            EXPECT_FALSE(r.Filename.isEmpty() && r.Folder.isEmpty());
    }
}

} // namespace
