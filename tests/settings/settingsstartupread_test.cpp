/*
 * Runs the start-up read against a temporary program folder and checks the outcome, the messages
 * shown, the files left behind and the settings returned. A usable file gives Read; an unusable or
 * missing one is replaced by the backup and the caller is told to run start-up again. If there is
 * no backup, or the backup has failed too, the built-in values are used. The recovery state and
 * the clock outlive a single run, so the next pass knows what has already been tried and shown.
 */
#include "platform/cp1252.h"
#include "settings/settingsformat.h"
#include "settings/settingsstartupread.h"
#include "support/qtprinters.h"
#include "support/scriptedprompts.h"
#include "support/settableclock.h"
#include "support/settingsfixture.h"
#include "support/tempprogramdir.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using Outcome = SettingsStartUpRead::Outcome;
using SettingsFixture::sampleLines;
using SettingsFixture::withLine;

const QString Ini = QStringLiteral("quorva_player.ini");
const QString Backup = QStringLiteral("quorva_player_bu.ini");
const QString Bad = QStringLiteral("quorva_player_bad.ini");

const QString ZeroLength =
    "Ini file is not usable: 0-length.  Find a backup of the ini file (quorva_player_bu.ini) and copy it to "
    "quorva_player.ini or get a fresh ini file from the distribution package.  \r\n\r\nDo you remember doing anything "
    "unusual in the Player before shutting down last time??  Tell QuorvaPlayer developers Debug number 1b";
const QString Garbage =
    "Contents of Ini file are garbage!  Do you remember doing anything unusual in the Player before "
    "shutting down last time??  Tell QuorvaPlayer developers Debug number 2";
const QString NoIni = "Ini file does not exist.  Will try looking for backup (quorva_player_bu.ini)";
const QString Unusable = "Ini file was unusable.  Starting over with backup copy";
const QString BadBackup = "Problem with backup quorva_player.ini file.   Program will start anyway.  Select 'Setup "
                          "Screen' from the 'Options' menu to create one";
const QString CannotFind = "Cannot find quorva_player.ini file.   Program will start anyway.  Select 'Setup Screen' "
                           "from the 'Options' menu to create one";

// Builds the bytes a file on disk has: one Cp1252 byte for a character such as é, and CR LF after
// the last line too. The tests compare whole files, so a difference in encoding or line ends
// counts as a failure.
QByteArray fileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += Cp1252::encode(line) + "\r\n";
    return bytes;
}

const QByteArray GoodFile = fileBytes(sampleLines());
// The backup differs from the file in Database 1's nickname, so a test can tell which was read.
const QByteArray GoodBackup = fileBytes(withLine(sampleLines(), 3, QStringLiteral("\"Israeli\",\"From backup\"")));
// Not empty, and even containing a readable line, yet the zero bytes in front make it count as
// garbage. It therefore leads to another message than a file that is merely cut short.
const QByteArray ZeroedFile = QByteArray(10, '\0') + "INI-version-2\r\n";
const QByteArray CutShort = fileBytes(sampleLines().mid(0, 20)); // ends in the type captions

class SettingsStartUpReadTest : public ::testing::Test {
protected:
    // Makes a new reader for each call, so calling run twice stands for two passes of start-up.
    // What carries over from one to the next is the folder, the clock and the recovery state of
    // the fixture.
    SettingsStartUpRead::Result run()
    {
        return SettingsStartUpRead(ProgramDirectory(dir.path()), prompts, clock, state).run();
    }
    std::optional<QByteArray> file(const QString& name) const
    {
        if (!dir.exists(name))
            return std::nullopt;
        return dir.readBytes(name);
    }

    TempProgramDir dir;
    ScriptedPrompts prompts;
    SettableClock clock;
    SettingsRecoveryState state;
};

TEST_F(SettingsStartUpReadTest, EveryWayIntoTheRecovery)
{
    struct Case {
        const char* name;
        // An empty optional means the file does not exist, whereas an empty QByteArray is a file
        // of zero length. The two take different paths, so they must not be mixed up.
        std::optional<QByteArray> ini, backup;
        // Time that passes before each further pass, but not before the first. It decides the
        // result only after the "Starting over" message, as the last two cases show with 39 and 40
        // seconds.
        int secondsBeforeRestart;
        std::vector<Outcome> outcomes; // one per pass of start-up
        QStringList messages;
        // What the ini file and the set-aside bad file hold at the end. A recovery moves the
        // unusable file to the bad name and copies the backup into its place. With a bad backup
        // this happens twice, so the bad file ends up with the backup's bytes and the first one is
        // overwritten.
        std::optional<QByteArray> iniAfter, badAfter;
        QString nicknameRead; // Database 1's nickname in the settings of the last pass
    };
    const std::vector<Case> cases = {
        {"no file at all",
         std::nullopt,
         std::nullopt,
         1,
         {Outcome::NoSettingsFile},
         {},
         std::nullopt,
         std::nullopt,
         ""},
        {"a good file", GoodFile, GoodBackup, 1, {Outcome::Read}, {}, GoodFile, std::nullopt, "International"},
        {"an empty file and a good backup",
         QByteArray(),
         GoodBackup,
         1,
         {Outcome::RestartStartUp, Outcome::Read},
         {ZeroLength},
         GoodBackup,
         QByteArray(),
         "From backup"},
        {"an empty file alone",
         QByteArray(),
         std::nullopt,
         1,
         {Outcome::BuiltInValues},
         {ZeroLength, CannotFind},
         std::nullopt,
         QByteArray(),
         "Database 1"},
        {"a garbage file and a good backup",
         ZeroedFile,
         GoodBackup,
         1,
         {Outcome::RestartStartUp, Outcome::Read},
         {Garbage},
         GoodBackup,
         ZeroedFile,
         "From backup"},
        {"a garbage file alone",
         ZeroedFile,
         std::nullopt,
         1,
         {Outcome::BuiltInValues},
         {Garbage, CannotFind},
         std::nullopt,
         ZeroedFile,
         "Database 1"},
        {"a file cut short and a good backup",
         CutShort,
         GoodBackup,
         1,
         {Outcome::RestartStartUp, Outcome::Read},
         {Unusable},
         GoodBackup,
         CutShort,
         "From backup"},
        {"only the backup",
         std::nullopt,
         GoodBackup,
         1,
         {Outcome::RestartStartUp, Outcome::Read},
         {NoIni},
         GoodBackup,
         std::nullopt,
         "From backup"},
        {"a garbage file and a bad backup",
         ZeroedFile,
         CutShort,
         1,
         {Outcome::RestartStartUp, Outcome::BuiltInValues},
         {Garbage, BadBackup},
         std::nullopt,
         CutShort,
         "Database 1"},
        {"only a bad backup",
         std::nullopt,
         CutShort,
         1,
         {Outcome::RestartStartUp, Outcome::BuiltInValues},
         {NoIni, BadBackup},
         std::nullopt,
         CutShort,
         "Database 1"},
        // The message "Starting over" was shown: a second recovery within 40
        // seconds is skipped and start-up goes on with what was read.
        {"both cut short, restart within 40 s",
         CutShort,
         CutShort,
         39,
         {Outcome::RestartStartUp, Outcome::RecoverySkipped},
         {Unusable},
         CutShort,
         CutShort,
         "International"},
        {"both cut short, restart after 40 s",
         CutShort,
         CutShort,
         40,
         {Outcome::RestartStartUp, Outcome::BuiltInValues},
         {Unusable, BadBackup},
         std::nullopt,
         CutShort,
         "Database 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramDir caseDir;
        ScriptedPrompts casePrompts;
        SettableClock caseClock;
        // A fresh state, folder, clock and set of prompts for each case; the fixture's own are
        // shared by the whole test, and a recovery remembered from one case would change the next.
        SettingsRecoveryState caseState;
        if (c.ini)
            caseDir.writeBytes(Ini, *c.ini);
        if (c.backup)
            caseDir.writeBytes(Backup, *c.backup);

        std::vector<Outcome> outcomes;
        SettingsStartUpRead::Result result;
        // Plays the part of the program, which starts over as long as it is told to. The limit of
        // three passes turns an endless restart into a wrong list of outcomes, where the test
        // would otherwise hang.
        do {
            if (!outcomes.empty())
                caseClock.advanceSeconds(c.secondsBeforeRestart);
            result = SettingsStartUpRead(ProgramDirectory(caseDir.path()), casePrompts, caseClock, caseState).run();
            outcomes.push_back(result.outcome);
        } while (result.outcome == Outcome::RestartStartUp && outcomes.size() < 3);

        EXPECT_EQ(outcomes, c.outcomes);
        EXPECT_EQ(casePrompts.texts(), c.messages);
        // A missing file becomes nullopt, so the comparison tells it from an empty one and does
        // not read a file that is not there.
        EXPECT_EQ(caseDir.exists(Ini) ? std::optional(caseDir.readBytes(Ini)) : std::nullopt, c.iniAfter);
        EXPECT_EQ(caseDir.exists(Bad) ? std::optional(caseDir.readBytes(Bad)) : std::nullopt, c.badAfter);
        // The backup is copied and never moved, so it must be unchanged whatever the outcome.
        EXPECT_EQ(caseDir.exists(Backup) ? std::optional(caseDir.readBytes(Backup)) : std::nullopt, c.backup);
        EXPECT_FALSE(caseDir.exists(QStringLiteral("test_file.txt")));
        EXPECT_EQ(result.settings.nickname(DatabaseId::International), c.nicknameRead);
        // The flag tells whether the settings returned came from a file. A skipped recovery
        // counts, since the part read before the failure is in use.
        const bool fileInUse = result.outcome == Outcome::Read || result.outcome == Outcome::RecoverySkipped;
        EXPECT_EQ(result.settingsFileExisted, fileInUse);
        // Start-up gives an unset display its size in every outcome.
        EXPECT_EQ(result.settings.displayHeight, result.outcome == Outcome::Read ? 9000 : 11000);
        // Compares the complete Settings, so nothing read from the broken file may leak into the
        // built-in values. The display size is the one difference, because it is filled in
        // afterwards.
        if (result.outcome == Outcome::BuiltInValues) {
            Settings expected = Settings::builtInValues();
            expected.displayHeight = 11000;
            expected.displayWidth = 15000;
            EXPECT_EQ(result.settings, expected);
        }
    }
}

TEST_F(SettingsStartUpReadTest, AReadFileGivesItsValuesWithTheStartUpRules)
{
    QStringList lines = sampleLines();
    lines = withLine(lines, 31,
                     QStringLiteral("\"Guest\",\"A/B\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                                    "\"\",\"\",\"\",\"\""));
    // The left position is over the 150000 limit and becomes 0, while the top of 5 is kept. Height
    // and width are 0, meaning unset, so they get the start-up size of 11000 by 15000.
    lines = withLine(lines, 34, QStringLiteral("200000,5,0,0,0,0,0,2"));
    // The negative wheel text turns the hook off and is reported, and a fraction of 1.00 is
    // outside the allowed range and becomes 0.5.
    lines = withLine(lines, 35, QStringLiteral("\"\",\"0\",\"OFF\",#TRUE#,#FALSE#,#TRUE#,\"-3\",\"1.00\",#FALSE#"));
    dir.writeLines(Ini, lines);

    const auto result = run();
    EXPECT_EQ(result.outcome, Outcome::Read);
    // The order matters in this comparison: the wheel rule reports before the names are checked.
    EXPECT_EQ(prompts.texts(),
              (QStringList{"Easter egg for developers to skip over mousewheel hook is in effect\r\nChanges take effect "
                           "only after program re-start",
                           "Programmer name [A/B] contained illegal character(s) - replaced with hyphen temporarily. "
                           "Bring up setup screen and save"}));
    const Settings& s = result.settings;
    EXPECT_EQ(s.programmerNames[1], "A-B");
    EXPECT_FALSE(s.mouseWheelHook());
    EXPECT_EQ(s.mouseWheelAmount(), 10);
    EXPECT_EQ(s.displayLeft, 0);
    EXPECT_EQ(s.displayTop, 5);
    EXPECT_EQ(s.displayHeight, 11000);
    EXPECT_EQ(s.displayWidth, 15000);
    EXPECT_DOUBLE_EQ(s.displayCentreFraction, 0.5);
    EXPECT_EQ(result.countryGroups, QStringList({"Balkan: Bulgaria, Macedonia, Serbia", "  Israel  "}));
    // The file itself is not changed by the rules.
    EXPECT_EQ(dir.readBytes(Ini), fileBytes(lines));
}

TEST_F(SettingsStartUpReadTest, AFileWithBareLineFeedsIsReadAndRewrittenWithCrLf)
{
    QByteArray bare = GoodFile;
    bare.replace("\r\n", "\n");
    dir.writeBytes(Ini, bare);
    const auto result = run();
    EXPECT_EQ(result.outcome, Outcome::Read);
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(result.settings.nickname(DatabaseId::International), "International");
    EXPECT_EQ(result.settings.countryGroups[3], "  Israel  ");
    // Reading alone repairs the line ends on disk. The result must match the good file byte for
    // byte, so no text may change on the way.
    EXPECT_EQ(dir.readBytes(Ini), GoodFile);
}

TEST_F(SettingsStartUpReadTest, AFileEndingAfterLine36IsReadWithoutComplaint)
{
    // Ends right after the last required line, so this is a complete file without country groups
    // and not one cut short.
    dir.writeLines(Ini, sampleLines().mid(0, 36));
    const auto result = run();
    EXPECT_EQ(result.outcome, Outcome::Read);
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_TRUE(result.countryGroups.isEmpty());
}

TEST_F(SettingsStartUpReadTest, ASkippedRecoveryGoesOnWithTheLinesReadBeforeTheFailure)
{
    dir.writeBytes(Ini, CutShort);
    dir.writeBytes(Backup, CutShort);
    EXPECT_EQ(run().outcome, Outcome::RestartStartUp);
    // Five seconds are well inside the 40 during which a second recovery is refused. The restored
    // backup is just as short, so without the refusal this pass would end in the built-in values.
    clock.advanceSeconds(5);
    const auto result = run();
    EXPECT_EQ(result.outcome, Outcome::RecoverySkipped);
    EXPECT_EQ(result.settings.typeCaption(DatabaseId::Israeli, 7), "Israeli type 8"); // line 20, the last one there
    EXPECT_TRUE(result.settings.typeCaption(DatabaseId::International, 0).isEmpty());
    // A problem already shown keeps the "Starting over" message away.
    TempProgramDir other;
    other.writeBytes(Ini, QByteArray());
    other.writeBytes(Backup, CutShort);
    ScriptedPrompts otherPrompts;
    // Needs a state of its own, since the fixture's already remembers a recovery. The clock may be
    // shared: no time passes between the two runs below, and the second recovery still goes ahead,
    // because the 40 seconds apply only after the "Starting over" message.
    SettingsRecoveryState otherState;
    EXPECT_EQ(SettingsStartUpRead(ProgramDirectory(other.path()), otherPrompts, clock, otherState).run().outcome,
              Outcome::RestartStartUp);
    EXPECT_EQ(SettingsStartUpRead(ProgramDirectory(other.path()), otherPrompts, clock, otherState).run().outcome,
              Outcome::BuiltInValues);
    EXPECT_EQ(otherPrompts.texts(), (QStringList{ZeroLength, BadBackup}));
}

} // namespace
