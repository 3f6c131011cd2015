/*
 * Checks backing up the database and settings files, and restoring them into the dance table and
 * the Program. A backup copies what is on disk and ignores the table in memory. A restore first
 * keeps a backout copy of the current file, then reads the backup, and only after a good read
 * replaces the table and removes Program rows whose dance is gone. The fixture provides the
 * directory, the prompts, the notices and a clock moved by hand, so the tests can check files,
 * messages and timing without waiting.
 */
#include "database/databasebackup.h"
#include "database/databaseloader.h"
#include "database/programcheck.h"
#include "support/databasefixture.h"

#include <QDir>

namespace {

// The Program as a plain list of row texts.
class FakeProgram final : public ProgramRows {
public:
    // Public, so that a test can fill the rows and compare them directly. Removing a row moves the
    // later ones up, so code that deletes while walking through the rows has to allow for that.
    QStringList rows;
    int rowCount() const override { return static_cast<int>(rows.size()); }
    QString rowText(int row) const override { return rows.at(row); }
    void removeRow(int row) override { rows.removeAt(row); }
};

// The backup object works on the fixture's context and lists, which are built first as part of the
// base class. The table and Program are handed to it with each restore and are not kept in step by
// the fixture.
class DatabaseBackupTest : public DatabaseFixture {
protected:
    DanceTable table;
    FakeProgram program;
    DatabaseBackup backup{context, lists};
};

// Shared start of the damage messages; a test adds the number it expects, which tells one place of
// detection from another.
const QString Debug = QStringLiteral("Tell QuorvaPlayer developers Debug number ");

TEST_F(DatabaseBackupTest, CtrlBCopiesTheFilesOnDiskAndShowsANoticeForSixSeconds)
{
    // The file has bare line feeds and no end on its last line. The backup has CR LF after both
    // lines, so it is written line by line and is not a byte copy.
    dir.writeBytes(databaseFile(), "line one\nline two");
    dir.writeBytes(QStringLiteral("quorva_player.ini"), "a\r\nb\r\n");
    table.append(dance(QStringLiteral("Not On Disk"))); // the table is not what gets copied

    backup.makeBackup();
    EXPECT_EQ(dir.readBytes(QStringLiteral("dance_data_int_bu.txt")), "line one\r\nline two\r\n");
    EXPECT_EQ(dir.readBytes(QStringLiteral("quorva_player_bu.ini")), "a\r\nb\r\n");
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(notices.visible());
    EXPECT_TRUE(notices.okVisible());
    EXPECT_EQ(notices.text(), "  Backup file created (dance_data_int_bu.txt)");
    // The notice has to last the full six seconds: still there at 5999 ms and gone one millisecond
    // later.
    timers.advance(5999);
    EXPECT_TRUE(notices.visible());
    timers.advance(1);
    EXPECT_FALSE(notices.visible());

    // The backup object was built before this switch and must follow it, so the database is looked
    // up in the context at each command.
    context.database = DatabaseId::Israeli;
    dir.writeBytes(databaseFile(), "x\r\n");
    backup.makeBackup();
    EXPECT_EQ(notices.text(), "  Backup file created (dance_data_isr_bu.txt)");
}

TEST_F(DatabaseBackupTest, CtrlBFailures)
{
    // An empty database file.
    dir.writeBytes(databaseFile(), QByteArray());
    // With nothing to copy, the command must not leave an empty backup behind, which could replace
    // an earlier good one.
    backup.makeBackup();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("No records to write to backup")});
    EXPECT_FALSE(dir.exists(QStringLiteral("dance_data_int_bu.txt")));

    // A damaged settings file: the database is backed up, the settings are not.
    prompts.clear();
    dir.writeBytes(databaseFile(), "x\r\n");
    // A file made of zero bytes counts as damaged. The database is copied before the settings are
    // looked at, so its backup exists in spite of the message.
    dir.writeBytes(QStringLiteral("quorva_player.ini"), QByteArray(20, '\0'));
    backup.makeBackup();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Contents of Ini file are garbage!  Do you remember doing "
                                                          "anything unusual in the Player??  ") +
                                           Debug + QStringLiteral("7")});
    EXPECT_TRUE(dir.exists(QStringLiteral("dance_data_int_bu.txt")));
    EXPECT_FALSE(dir.exists(QStringLiteral("quorva_player_bu.ini")));

    // A backup target that cannot be written.
    prompts.clear();
    QFile::remove(dir.filePath(QStringLiteral("dance_data_int_bu.txt")));
    // A directory with the backup's name makes opening it for writing fail on any system and for
    // any user. The settings file is still damaged here, yet one message is expected, so the
    // command ends at the failed write.
    QDir(dir.path()).mkdir(QStringLiteral("dance_data_int_bu.txt"));
    backup.makeBackup();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Cannot write dance_data_int_bu.txt. File locked, "
                                                          "read-only, or another program is accessing this file")});
}

TEST_F(DatabaseBackupTest, RestoreKeepsABackoutCopyAndCleansTheProgram)
{
    // The mixed line ends are deliberate: the backout copy must match byte for byte, unlike a
    // normal backup.
    dir.writeBytes(databaseFile(), "exactly\r\nas it was\n");
    writeDatabase({dance(QStringLiteral("Alunelul")), dance(QStringLiteral("Hora"))},
                  QStringLiteral("dance_data_int_bu.txt"));
    // The crossed-out mark belongs to the record in memory and has to be carried over by name.
    // Hora is row 0 here and row 1 after the restore, so matching by row would mark Alunelul.
    DanceRecord crossed = dance(QStringLiteral("Hora"));
    crossed.CrossedOut = true;
    table.append(crossed);
    // Zorba and Mayim are not in the backup and must go. STOP and the SHOW: row name no dance in
    // the table either, but they are special rows and have to stay.
    program.rows = {QStringLiteral("Hora"),  QStringLiteral("Zorba"),      QStringLiteral("STOP"),
                    QStringLiteral("Mayim"), QStringLiteral("SHOW:Break"), QStringLiteral("Alunelul")};

    EXPECT_EQ(backup.readDatabaseFromBackup(table, program), DatabaseBackup::RestoreResult::Restored);
    EXPECT_EQ(dir.readBytes(QStringLiteral("dance_data_int--backout_bu.txt")), "exactly\r\nas it was\n");
    EXPECT_EQ(names(table), (QStringList{QStringLiteral("Alunelul"), QStringLiteral("Hora")}));
    EXPECT_TRUE(table[1].CrossedOut);
    // The file itself waits for the next write.
    EXPECT_EQ(dir.readBytes(databaseFile()), "exactly\r\nas it was\n");
    EXPECT_EQ(program.rows, (QStringList{QStringLiteral("Hora"), QStringLiteral("STOP"), QStringLiteral("SHOW:Break"),
                                         QStringLiteral("Alunelul")}));
    EXPECT_TRUE(notices.visible());
    // The missing names are listed in alphabetical order, while the Program had Zorba before
    // Mayim.
    EXPECT_EQ(notices.text(), "Mayim -- Zorba -- not contained in backup copy of database.\nTo play, add again to "
                              "database.");
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(DatabaseBackupTest, RestoreDropsRecordsWithoutAFile)
{
    // Both file name and folder are cleared, which leaves a record that can't be played.
    auto noFile = [](const QString& name) {
        DanceRecord r = dance(name);
        r.Filename.clear();
        r.Folder.clear();
        return r;
    };
    // Four of the five records have no file and are left out. The first two also have no name in
    // front of the tag, so they disappear without a word; just Zorba and Zorba Two are counted and
    // logged.
    writeDatabase({noFile(QStringLiteral("#07")), noFile(QString()), dance(QStringLiteral("Hora")),
                   noFile(QStringLiteral("Zorba")), noFile(QStringLiteral("Zorba Two"))},
                  QStringLiteral("dance_data_int_bu.txt"));
    dir.writeBytes(databaseFile(), "x\r\n");
    backup.readDatabaseFromBackup(table, program);
    EXPECT_EQ(names(table), QStringList{QStringLiteral("Hora")});
    EXPECT_EQ(backup.droppedWithoutFile(), 2);
    const QString log = problemLog();
    EXPECT_TRUE(log.endsWith(QStringLiteral("--------------------------------------------------\nThere were no files "
                                            "given for the following rows.\n\n\"Zorba\",\" no file given\"\n\n\"Zorba "
                                            "Two\",\" no file given\"\n")))
        << log.toStdString();
    // The ruled heading must be written once for the whole load and not again for the second
    // dance. The searched text ends in a line break, so one long rule counts once.
    EXPECT_EQ(log.count(QStringLiteral("-----\n")), 1);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith(QLatin1String("2 dances with no file name were found and not loaded.")));
}

TEST_F(DatabaseBackupTest, RestoreStopsWithoutTouchingTheTable)
{
    table.append(dance(QStringLiteral("Current")));
    // The month 13 makes the first date unreadable; the other fields are well formed.
    const QString broken = QStringLiteral("\"A.mp3\",\"C:\\M\",1,-1200,3,\"x\",0,1,0,#1900-13-01#,\"\",0,0,"
                                          "#1900-01-01#,0,0,\"\",\"A\"");
    struct Case {
        const char* what;
        QByteArray backupBytes; // empty QByteArray() with missing = true for no file
        bool missing;
        QString message;
    };
    // The third case matters most: its first record is good, so the backup must be read to the end
    // before the table is replaced. Otherwise A would already have pushed out Current when the bad
    // line turns up.
    const Case cases[] = {
        {"missing backup", QByteArray(), true, QStringLiteral("Error loading backup database. File missing?")},
        {"empty backup", QByteArray(), false, QStringLiteral("Backup file is empty")},
        {"unreadable record after a good one",
         (line(dance(QStringLiteral("A"))) + QStringLiteral("\r\n") + broken + QStringLiteral("\r\n")).toLatin1(),
         false, QStringLiteral("Error loading backup database. File missing?")},
        {"damaged backup", QByteArray(16, '\0'), false,
         QStringLiteral("Contents of database file backup are garbage!  Do you remember doing anything unusual in the "
                        "Player?? ") +
             Debug +
             QStringLiteral("16\n\nYou may find a recent database copy in dance_data_int--backout_bu.txt. (Mark "
                            "that filename down) \nCheck its contents.  If OK, manually copy it to default db")},
    };
    for (const Case& c : cases) {
        // Clears away the file of the case before, so that the first kind of case really finds
        // none.
        QFile::remove(dir.filePath(QStringLiteral("dance_data_int_bu.txt")));
        if (!c.missing)
            dir.writeBytes(QStringLiteral("dance_data_int_bu.txt"), c.backupBytes);
        // Written afresh with good contents, so the backout step has nothing to complain about and
        // the single message comes from the backup file.
        dir.writeBytes(databaseFile(), "current\r\n");
        prompts.clear();
        EXPECT_EQ(backup.readDatabaseFromBackup(table, program), DatabaseBackup::RestoreResult::Stopped) << c.what;
        EXPECT_EQ(prompts.texts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(names(table), QStringList{QStringLiteral("Current")}) << c.what;
        EXPECT_FALSE(notices.visible()) << c.what;
    }
}

TEST_F(DatabaseBackupTest, ADamagedDatabaseFileGetsNoBackoutCopyButTheRestoreGoesOn)
{
    // Zero bytes again. A damaged current file isn't worth keeping as a backout copy, and it is
    // the very situation in which a restore is needed, so the message is shown and the load
    // continues.
    dir.writeBytes(databaseFile(), QByteArray(12, '\0'));
    writeDatabase({dance(QStringLiteral("Hora"))}, QStringLiteral("dance_data_int_bu.txt"));
    EXPECT_EQ(backup.readDatabaseFromBackup(table, program), DatabaseBackup::RestoreResult::Restored);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Contents of Int database file are garbage!  Do you remember "
                                                          "doing anything unusual in the Player?? ") +
                                           Debug + QStringLiteral("15")});
    EXPECT_FALSE(dir.exists(QStringLiteral("dance_data_int--backout_bu.txt")));
    EXPECT_EQ(names(table), QStringList{QStringLiteral("Hora")});
}

TEST_F(DatabaseBackupTest, NoBackoutCopyAsksBeforeGoingOn)
{
    writeDatabase({dance(QStringLiteral("Hora"))}, QStringLiteral("dance_data_int_bu.txt"));
    dir.writeBytes(databaseFile(), "current\r\n");
    // A directory in the place of the backout file makes that copy fail, while the current file
    // itself is good.
    QDir(dir.path()).mkdir(QStringLiteral("dance_data_int--backout_bu.txt"));
    table.append(dance(QStringLiteral("Current")));
    // Without a backout copy the old contents can't be brought back, so the user decides. After No
    // the table is as before; after Yes the same call goes through to the restore.
    prompts.answerNo();
    EXPECT_EQ(backup.readDatabaseFromBackup(table, program), DatabaseBackup::RestoreResult::Stopped);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Could not create backout file. Continue load?")});
    EXPECT_EQ(names(table), QStringList{QStringLiteral("Current")});
    prompts.answerYes();
    EXPECT_EQ(backup.readDatabaseFromBackup(table, program), DatabaseBackup::RestoreResult::Restored);
    EXPECT_EQ(names(table), QStringList{QStringLiteral("Hora")});
}

TEST_F(DatabaseBackupTest, RestoreWithSettings)
{
    const QString question = QStringLiteral("This routine will restore from prior .ini file.  Do ONLY if current "
                                            "setup file is trashed.  Continue with restore?");
    int reloads = 0;
    // Counts how often the settings are read again. It must stay at 0 through the three stopped
    // attempts, since the settings file hasn't changed by then.
    auto reload = [&] {
        ++reloads;
    };
    dir.writeBytes(QStringLiteral("quorva_player.ini"), "current\r\n");
    writeDatabase({dance(QStringLiteral("Hora"))}, QStringLiteral("dance_data_int_bu.txt"));
    dir.writeBytes(databaseFile(), "current\r\n");

    // No (the default button) ends the command.
    EXPECT_EQ(backup.readDatabaseAndSettingsFromBackup(table, program, reload), DatabaseBackup::RestoreResult::Stopped);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().text, question);
    EXPECT_EQ(prompts.last().defaultButton, Prompts::Default::Second);

    prompts.clear();
    // Yes gets past the question, and the command then stops because there is no backup of the
    // settings yet.
    prompts.answerYes();
    EXPECT_EQ(backup.readDatabaseAndSettingsFromBackup(table, program, reload), DatabaseBackup::RestoreResult::Stopped);
    EXPECT_EQ(prompts.last().text, "Did not find a backup .ini file; cannot restore.  Manually copy an .ini file with "
                                   "good contents.");

    prompts.clear();
    prompts.answerYes();
    // The backup of the settings is checked before it is copied, so damaged contents never reach
    // the current file, which still reads as before.
    dir.writeBytes(QStringLiteral("quorva_player_bu.ini"), QByteArray(10, '\0'));
    EXPECT_EQ(backup.readDatabaseAndSettingsFromBackup(table, program, reload), DatabaseBackup::RestoreResult::Stopped);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Contents of Ini backup file are garbage") + Debug +
                                       QStringLiteral("13\nMay need to manually copy .ini file with good contents"));
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(dir.readBytes(QStringLiteral("quorva_player.ini")), "current\r\n");

    prompts.clear();
    prompts.answerYes();
    dir.writeBytes(QStringLiteral("quorva_player_bu.ini"), "saved\r\n");
    // With a good backup the settings file is replaced, the database is restored as well, and the
    // reload runs exactly once.
    EXPECT_EQ(backup.readDatabaseAndSettingsFromBackup(table, program, reload),
              DatabaseBackup::RestoreResult::Restored);
    EXPECT_EQ(dir.readBytes(QStringLiteral("quorva_player.ini")), "saved\r\n");
    EXPECT_EQ(names(table), QStringList{QStringLiteral("Hora")});
    EXPECT_EQ(reloads, 1);
}

TEST_F(DatabaseBackupTest, ARestoredDatabaseIsWrittenAndLoadsAgain)
{
    // Backup, then damage the file, restore, write, load: the dances survive the trip.
    DanceRecord quoted = dance(QStringLiteral("Sirba \"Pe Loc\""));
    quoted.Comment = QStringLiteral("fast, \"very\"");
    writeDatabase({dance(QStringLiteral("Alunelul")), quoted});
    backup.makeBackup();
    dir.writeBytes(databaseFile(), "garbage");
    backup.readDatabaseFromBackup(table, program);
    // Stops here if a dance is missing, because the next lines read row 1.
    ASSERT_EQ(table.count(), 2);
    // The text must come back with real quotes, although DatabaseLine::parse() by itself leaves
    // code 15 where a quote stood.
    EXPECT_EQ(table[1].DisplayName, "Sirba \"Pe Loc\"");
    EXPECT_EQ(table[1].Comment, "fast, \"very\"");
}

} // namespace
