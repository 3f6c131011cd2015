/*
 * Tests how a table is saved: the bytes written, the result returned and the prompt shown when the
 * file cannot be replaced. Failures are provoked with a folder in place of the file and with a
 * folder that is read-only. In each failure case the old data has to survive, in the table or on
 * disk.
 */
#include "database/databasewriter.h"
#include "support/databasefixture.h"

#include <QDir>
#include <QFile>

namespace {

class DatabaseWriterTest : public DatabaseFixture {
protected:
    DanceTable table;
    DatabaseWriter writer{context};
};

const QString Locked =
    QStringLiteral("Cannot save. Dance db file locked, read-only, or another program is accessing this file");

// Without this rule, saving an empty table would wipe an existing database.
TEST_F(DatabaseWriterTest, AnEmptyTableLeavesTheFileAlone)
{
    dir.writeBytes(databaseFile(), "old content\r\n");
    EXPECT_EQ(writer.write(table), DatabaseWriter::Result::NothingToWrite);
    EXPECT_EQ(dir.readBytes(databaseFile()), "old content\r\n");
}

TEST_F(DatabaseWriterTest, WritesOneLinePerRecordInWindows1252)
{
    // Ç, the dash and € have codes in Windows-1252 (0xc7, 0x96 and 0x80), while ı has none and
    // becomes a question mark.
    DanceRecord r = dance(QStringLiteral("Çoban \"Çalgısı\""));
    r.Comment = QStringLiteral("fast, then faster – €");
    table.append(r);
    table.append(dance(QStringLiteral("Hora")));
    EXPECT_EQ(writer.write(table), DatabaseWriter::Result::Written);
    const QByteArray bytes = dir.readBytes(databaseFile());
    EXPECT_EQ(bytes.count("\r\n"), 2);
    // The literal is split because a hex escape takes in all hex digits that follow: \xc7 directly
    // before alg would swallow the a.
    EXPECT_TRUE(bytes.contains("\"\xc7"
                               "oban \x0f\xc7"
                               "alg?s?\x0f\"")); // ı is not in the code page
    EXPECT_TRUE(bytes.contains("fast, then faster \x96 \x80"));
    // The replacements happen in the output only, and the table keeps the original letters and
    // quotes.
    EXPECT_EQ(table[0].DisplayName, "Çoban \"Çalgısı\"");
}

TEST_F(DatabaseWriterTest, AFailedWriteIsReportedAndLeavesTheTable)
{
    QDir(dir.path()).mkdir(databaseFile()); // something that cannot be replaced by a file
    table.append(dance(QStringLiteral("Hora")));
    EXPECT_EQ(writer.write(table), DatabaseWriter::Result::Failed);
    EXPECT_EQ(prompts.texts(), QStringList{Locked});

    prompts.answerCancel();
    // With true as second argument the prompt offers a choice: Cancel gives FailedCancel, OK gives
    // FailedDiscard.
    EXPECT_EQ(writer.write(table, true), DatabaseWriter::Result::FailedCancel);
    prompts.answerOk();
    EXPECT_EQ(writer.write(table, true), DatabaseWriter::Result::FailedDiscard);
    EXPECT_EQ(prompts.last().text, Locked + QStringLiteral(". \n\n Pressing OK will discard all changes. Cancel "
                                                           "remains on this screen"));
    // The second database never asks.
    context.database = DatabaseId::Israeli;
    QDir(dir.path()).mkdir(databaseFile());
    EXPECT_EQ(writer.write(table, true), DatabaseWriter::Result::Failed);
    EXPECT_EQ(prompts.last().text, Locked);
    EXPECT_EQ(prompts.defaultsUsed(), 0);
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(table[0].DisplayName, "Hora");
}

TEST_F(DatabaseWriterTest, AReadOnlyFolderKeepsTheOldFile)
{
    dir.writeBytes(databaseFile(), "old content\r\n");
    table.append(dance(QStringLiteral("Hora")));
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Some accounts, such as root, can write despite the permission bits. The probe file finds
    // that out, and the test is then skipped.
    QFile probe(dir.filePath(QStringLiteral("probe")));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.close();
        probe.remove();
        // Restored before the skip, which leaves the test at once, so that the folder can be
        // deleted afterwards.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "this user can write into read-only folders";
    }
    // EXPECT lets the test go on after a failure, so the permissions are restored in any case.
    EXPECT_EQ(writer.write(table), DatabaseWriter::Result::Failed);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(dir.readBytes(databaseFile()), "old content\r\n");
}

} // namespace
