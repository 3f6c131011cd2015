/*
 * Checks how the settings file is written by the Setup screen's save and by the run-time update,
 * and how the Setup screen reads it back. Most cases put known lines on disk, run one operation
 * and compare the resulting bytes, the returned result and the prompts shown. The fixture gives
 * each test its own directory and prompt recorder; messages pile up in the recorder, so a test
 * that provokes several clears it in between. The last test needs a real process to kill and
 * therefore works without the fixture.
 */
#include "platform/cp1252.h"
#include "settings/settingsfile.h"
#include "settings/settingsformat.h"
#include "settings/settingsstartupread.h"
#include "support/qtprinters.h"
#include "support/scriptedprompts.h"
#include "support/settableclock.h"
#include "support/settingsfixture.h"
#include "support/tempprogramdir.h"

#include <QDir>

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using SettingsFixture::sampleLines;
using SettingsFixture::withLine;
const DatabaseId Db1 = DatabaseId::International;

const QString Ini = QStringLiteral("quorva_player.ini");
const QString TestFile = QStringLiteral("test_file.txt");

// Expected when the content about to be saved fails its check and the settings file is left alone.
// The number tells the caller: "1" for the Setup screen's save, "3" for the run-time update.
QString wouldBeGarbage(const char* number)
{
    return QStringLiteral("Ini file contents would be garbage!  Do you remember doing anything unusual in the "
                          "Player??  Tell QuorvaPlayer developers Debug number ") +
           QLatin1String(number);
}

// Expected when the settings file already on disk is damaged: "6" from the run-time update, "4"
// and "5" before and after the Setup screen's read.
QString garbage(const char* number)
{
    return QStringLiteral("Contents of Ini file are garbage!  Do you remember doing anything unusual in the Player?? "
                          "Tell QuorvaPlayer developers Debug number ") +
           QLatin1String(number);
}

const QString CouldNotSave =
    "Could not save .ini file. File locked, read only or another program is accessing the file. \r\n\r\nPlease fix "
    "the problem. If you hit OK and then exit the setup screen, all changes will be discarded";

// Builds the exact bytes expected on disk: code page 1252, with CR LF after each line including
// the last. An empty string therefore still adds two bytes.
QByteArray fileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += Cp1252::encode(line) + "\r\n";
    return bytes;
}

// Gets settings from lines without touching the disk. A failed parse marks the test as failed but
// still returns what was filled in.
Settings parsed(const QStringList& lines)
{
    Settings s;
    EXPECT_TRUE(SettingsFormat::parse(lines, s, SettingsFormat::Mode::Strict).ok);
    return s;
}

// The member order matters: file is constructed from dir and prompts, so both must be declared
// before it.
class SettingsFileTest : public ::testing::Test {
protected:
    // Reads the directory's file as start-up does.
    Settings startUp()
    {
        SettingsRecoveryState state;
        const auto result = SettingsStartUpRead(ProgramDirectory(dir.path()), prompts, clock, state).run();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // cannot be used in a function that returns Settings.
        EXPECT_EQ(result.outcome, SettingsStartUpRead::Outcome::Read);
        return result.settings;
    }

    TempProgramDir dir;
    ScriptedPrompts prompts;
    SettableClock clock;
    SettingsFile file{ProgramDirectory(dir.path()), prompts};
};

TEST_F(SettingsFileTest, SetupSaveThenRunTimeUpdateGivesBackTheFileByteForByte)
{
    dir.writeLines(Ini, sampleLines());
    const Settings running = startUp();

    EXPECT_EQ(file.saveFromSetup(running), SettingsFile::SaveResult::Saved);
    // The Setup screen's save leaves the display size and the substring flag to the exit.
    EXPECT_EQ(dir.readBytes(Ini), fileBytes(withLine(sampleLines(), 34, QStringLiteral("1200,-300,2,0,0,0,2,0"))));
    EXPECT_FALSE(dir.exists(TestFile));

    EXPECT_EQ(file.updateAtRunTime(running, true), SettingsFile::UpdateResult::Written);
    EXPECT_EQ(dir.readBytes(Ini), fileBytes(sampleLines()));
    EXPECT_FALSE(dir.exists(TestFile));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(SettingsFileTest, AFileEndingAfterLine36GainsSixteenEmptyLinesWhenWritten)
{
    const QStringList first36 = sampleLines().mid(0, 36);
    QStringList expected = first36;
    for (int i = 0; i < 16; ++i)
        expected << QString();

    dir.writeLines(Ini, first36);
    const Settings running = startUp();
    EXPECT_EQ(file.updateAtRunTime(running, true), SettingsFile::UpdateResult::Written);
    EXPECT_EQ(dir.readBytes(Ini), fileBytes(expected));

    // The update above has already lengthened the file, so the short form is put back before the
    // other writer is tried.
    dir.writeLines(Ini, first36);
    EXPECT_EQ(file.saveFromSetup(running), SettingsFile::SaveResult::Saved);
    EXPECT_EQ(dir.readBytes(Ini), fileBytes(withLine(expected, 34, QStringLiteral("1200,-300,2,0,0,0,2,0"))));
}

TEST_F(SettingsFileTest, TheRunTimeUpdateTakesTheRunningValuesOnlyWhereTheyBelong)
{
    // What the file holds now differs from what start-up read: the Setup
    // screen may have saved in between.
    QStringList onDisk = withLine(sampleLines(), 3, QStringLiteral("\"Saved\",\"By setup\""));
    // The second item, 255, must survive although the running panel background is 77.
    onDisk =
        withLine(onDisk, 35, QStringLiteral("\"disk\",\"255\",\"OFF\",#FALSE#,#FALSE#,#FALSE#,\"5\",\"0.40\",#FALSE#"));
    onDisk = withLine(onDisk, 36, QStringLiteral("\"3\",\"4\",#FALSE#,#FALSE#,#FALSE#,\"F1\",\"F2\",F3"));

    // These values play the part of a program that started before the file was changed. Some must
    // reach the file, some must be corrected on the way and some must be ignored.
    Settings running = Settings::setupInitialValues();
    running.rememberedRepertoire = 33;
    running.displayLeft = 200000;
    running.displayTop = 100;
    running.displayFlags = 1;
    running.displayHeight = 5000;
    running.displayWidth = 12000;
    running.searchSubstrings = false;
    running.colourScheme = 3;
    running.displayWindowState = 1;
    running.line35Reserved = QStringLiteral("\"from start\"");
    running.panelBackground = 77;
    running.displayScreenSaver = true;
    running.doTradPopups = false;
    running.showDuration = true;
    running.doPathTooltips = false;
    running.mouseWheelText = QStringLiteral("-3");
    running.displayCentreFraction = 0.6;
    running.showCountriesPlayedEarlier = true;
    running.displayDanceCount = 12;
    running.line36Item2 = QStringLiteral("\"800\"");
    running.hideLegend = true;
    running.highContrast = false;
    running.hideClock = true;
    running.countryGroups[1] = QStringLiteral("Nordic");

    QStringList expected = onDisk;
    // Values out of range are corrected as they are written: the left position 200000 becomes 0,
    // and 8000 and 10000 appear in place of 5000 and 12000. The top position 100 is kept.
    expected[33] = QStringLiteral("0,100,1,8000,10000,0,2,1"); // the colour scheme stays as read
    expected[34] = QStringLiteral("\"from start\",\"255\",\"ON\",#FALSE#,#TRUE#,#FALSE#,\"-3\",\"0.60\",#TRUE#");
    // The first five items come from the running values; the last three, F1 to F3, stay as the
    // disk has them.
    expected[35] = QStringLiteral("\"12\",\"800\",#TRUE#,#FALSE#,#TRUE#,\"F1\",\"F2\",F3");
    for (int n = 36; n < 52; ++n)
        expected[n] = n == 37 ? QStringLiteral("Nordic") : QString();

    // The file does not remember the repertoire choice (-1): it stays so.
    dir.writeLines(Ini, onDisk);
    EXPECT_EQ(file.updateAtRunTime(running, true), SettingsFile::UpdateResult::Written);
    EXPECT_EQ(dir.readBytes(Ini), fileBytes(expected));

    // It does: the running choice is written.
    onDisk = withLine(onDisk, 33, QStringLiteral("5,1,1950,2024,1900,2030,6,3"));
    // Only the first item changes, from 5 to 33. The rest of the line stays as on disk.
    expected[32] = QStringLiteral("33,1,1950,2024,1900,2030,6,3");
    dir.writeLines(Ini, onDisk);
    EXPECT_EQ(file.updateAtRunTime(running, true), SettingsFile::UpdateResult::Written);
    EXPECT_EQ(dir.readBytes(Ini), fileBytes(expected));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(SettingsFileTest, TheRunTimeUpdateWritesNothingWhenTheFileCannotBeRead)
{
    const Settings running = Settings::setupInitialValues();
    // With no file to merge into, the update must not create one from the running values.
    EXPECT_EQ(file.updateAtRunTime(running, false), SettingsFile::UpdateResult::NotRead);
    EXPECT_FALSE(dir.exists(Ini));

    // Thirty lines are too few, whereas 36 are enough. The short file must stay as it is, without
    // a prompt.
    const QByteArray cut = fileBytes(sampleLines().mid(0, 30));
    dir.writeBytes(Ini, cut);
    EXPECT_EQ(file.updateAtRunTime(running, true), SettingsFile::UpdateResult::NotRead);
    EXPECT_EQ(dir.readBytes(Ini), cut);
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_FALSE(dir.exists(TestFile));
}

TEST_F(SettingsFileTest, DamageChecksAroundTheWrites)
{
    // Line 1 of ten zero bytes: the file reads, but its first bytes are garbage.
    const QStringList zeroed = withLine(sampleLines(), 1, QString(10, QChar(0)));
    const Settings running = parsed(sampleLines());

    dir.writeLines(Ini, zeroed);
    EXPECT_EQ(file.updateAtRunTime(running, true), SettingsFile::UpdateResult::TestFileDamaged);
    // The order matters: the damaged file on disk is reported first, then the refused new content.
    EXPECT_EQ(prompts.texts(), (QStringList{garbage("6"), wouldBeGarbage("3")}));
    EXPECT_EQ(dir.readBytes(Ini), fileBytes(zeroed));
    EXPECT_FALSE(dir.exists(TestFile));

    // Without a settings file at start-up, the first message is not shown.
    prompts.clear();
    EXPECT_EQ(file.updateAtRunTime(running, false), SettingsFile::UpdateResult::TestFileDamaged);
    EXPECT_EQ(prompts.texts(), QStringList{wouldBeGarbage("3")});

    // The Setup screen's save checks its own first lines.
    prompts.clear();
    dir.writeLines(Ini, sampleLines());
    Settings values = running;
    // Here the file on disk is good and the damage sits in the values to be saved, so only the
    // message about the new content appears.
    values.line1 = QString(10, QChar(0));
    EXPECT_EQ(file.saveFromSetup(values), SettingsFile::SaveResult::TestFileDamaged);
    EXPECT_EQ(prompts.texts(), QStringList{wouldBeGarbage("1")});
    EXPECT_EQ(dir.readBytes(Ini), fileBytes(sampleLines()));
    EXPECT_FALSE(dir.exists(TestFile));
}

TEST_F(SettingsFileTest, ASetupSaveThatCannotWriteSaysSoAndFails)
{
    // A folder where the file should be: nothing can replace it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(Ini));
    // The content itself passes its check, so the failure is reported as NotWritten, and the test
    // file must be gone here too.
    EXPECT_EQ(file.saveFromSetup(Settings::setupInitialValues()), SettingsFile::SaveResult::NotWritten);
    EXPECT_EQ(prompts.texts(), QStringList{CouldNotSave});
    EXPECT_FALSE(dir.exists(TestFile));
}

TEST_F(SettingsFileTest, TheSetupScreensRead)
{
    // No file: the screen's initial values.
    auto read = file.readForSetupScreen(false, SettingsRules::Reader::SetupScreenByUser);
    EXPECT_FALSE(read.fileExists);
    EXPECT_EQ(read.settings, Settings::setupInitialValues());

    // What cannot be read keeps the initial value; the rest is read.
    QStringList lines = withLine(sampleLines(), 30, QStringLiteral("1,2,x"));
    lines = withLine(lines, 31, QStringLiteral("\"Guest\",\"A:B\""));
    // Forty lines reach just as far as countryGroups[3], which is checked below with its
    // surrounding blanks intact.
    dir.writeLines(Ini, lines.mid(0, 40));
    read = file.readForSetupScreen(true, SettingsRules::Reader::SetupScreenByUser);
    EXPECT_TRUE(read.fileExists);
    EXPECT_EQ(read.settings.typeColours[0], 1);
    EXPECT_EQ(read.settings.typeColours[2], Settings::rgb(255, 255, 0)); // "x": the initial colour of caption 3
    // The colon is replaced in the value returned, and the user is told, since the file keeps the
    // old name until the next save.
    EXPECT_EQ(read.settings.programmerNames[1], "A-B");
    EXPECT_TRUE(read.settings.programmerNames[2].isEmpty());
    EXPECT_EQ(read.settings.nickname(Db1), "International");
    EXPECT_EQ(read.settings.countryGroups[3], "  Israel  ");
    EXPECT_EQ(prompts.texts(), QStringList{"Programmer name [A:B] contained illegal character(s) - replaced with "
                                           "hyphen - be sure to save when done"});

    // A damaged file: one message before the read and one after it, when a
    // settings file existed at start-up.
    prompts.clear();
    dir.writeBytes(Ini, QByteArray(10, '\0') + fileBytes(sampleLines()));
    read = file.readForSetupScreen(true, SettingsRules::Reader::Silent);
    EXPECT_EQ(prompts.texts(), (QStringList{garbage("4"), garbage("5")}));
    EXPECT_EQ(read.settings.nickname(Db1), "International");
    prompts.clear();
    file.readForSetupScreen(false, SettingsRules::Reader::Silent);
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// A writer killed at any moment leaves the old file or the new one: the
// writes go to a temporary file that is renamed over the settings file.
TEST(SettingsFileAtomic, AKilledWriterLeavesTheOldFileOrTheNewOne)
{
    TempProgramDir dir;
    Settings a = Settings::setupInitialValues();
    Settings b = a;
    for (QString& group : b.countryGroups)
        group = QString(20000, QLatin1Char('b')); // a long write widens the window to be killed in
    ScriptedPrompts prompts;
    SettingsFile file(ProgramDirectory(dir.path()), prompts);
    ASSERT_EQ(file.saveFromSetup(a), SettingsFile::SaveResult::Saved);
    // The complete bytes of both versions are kept as the only two contents allowed after a kill.
    const QByteArray bytesA = dir.readBytes(Ini);
    ASSERT_EQ(file.saveFromSetup(b), SettingsFile::SaveResult::Saved);
    const QByteArray bytesB = dir.readBytes(Ini);

    // The kills are spread over about three rounds of writing, however long one takes here.
    const auto start = std::chrono::steady_clock::now();
    // Times one pair of saves in this process, to scale the delays before the kills to the speed
    // of the machine.
    file.saveFromSetup(a);
    file.saveFromSetup(b);
    const auto cycle =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();

    int sawA = 0;
    int sawB = 0;
    for (int round = 0; round < 24; ++round) {
        // The child sends one byte through the pipe when it is ready to write, so the delay is not
        // used up by the fork and the set-up.
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ScriptedPrompts quiet;
            SettingsFile writer(ProgramDirectory(dir.path()), quiet);
            const char go = 1;
            if (write(started[1], &go, 1) != 1)
                _exit(1);
            // The child never leaves this loop by itself; the parent's kill ends it.
            for (;;) {
                writer.saveFromSetup(a);
                writer.saveFromSetup(b);
            }
        }
        char go = 0;
        ASSERT_EQ(read(started[0], &go, 1), 1);
        close(started[0]);
        close(started[1]);
        // Each round waits an eighth of a cycle longer. With a cycle of 8000 microseconds, round 0
        // waits 100, round 1 waits 1100 and round 23 waits 23100.
        usleep(static_cast<useconds_t>(100 + cycle * round / 8));
        // SIGKILL cannot be caught, so the writer gets no chance to finish or tidy up.
        kill(child, SIGKILL);
        int status = 0;
        // Waiting until the child is gone ensures that nothing writes while the file is read, and
        // that the next round has a single writer.
        waitpid(child, &status, 0);
        const QByteArray now = dir.readBytes(Ini);
        EXPECT_TRUE(now == bytesA || now == bytesB) << "round " << round << ": " << now.size() << " bytes";
        (now == bytesA ? sawA : sawB)++;
    }
    // The file started as B: an A proves that the writer was at work when killed.
    EXPECT_GT(sawA, 0);
}

} // namespace
