/*
 * Pins down the input filters and the colour, nickname and caption checks of the setup screen by
 * comparing sample input with the exact text, value and message expected. The first tests pass one
 * string at a time to a filter function; the later ones take a Settings, edit it and compare the
 * complete message. withDistinctColours supplies the starting Settings for those message tests, so
 * a case shows only what it edits itself. Messages are compared character for character, line
 * breaks and leading spaces included, so a change of wording in the product has to be repeated
 * here.
 */
#include "settings/setupchecks.h"
#include "support/qtprinters.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using namespace SetupChecks;
// The messages speak of database 1 and 2: International is the one they call 1, Israeli the one
// they call 2.
const DatabaseId Db1 = DatabaseId::International;
const DatabaseId Db2 = DatabaseId::Israeli;

// Builds the expected message for one refused character. The character is read as Latin-1, which
// covers the forbidden ones used here.
QString refused(const char* c)
{
    return QStringLiteral("'%1' is an illegal character for Programmer name - ignored").arg(QLatin1String(c));
}

TEST(SetupChecks, ProgrammerNameCharactersAreRefusedWhetherTypedOrPasted)
{
    // Each forbidden character typed alone is refused with its message.
    for (const char* c : {"\\", "/", "|", ":", "<", ">", "*", "?", "\""}) {
        const NameInput input = programmerNameInput(QString::fromLatin1(c));
        EXPECT_EQ(input.accepted, "") << c;
        EXPECT_EQ(input.messages, QStringList{refused(c)}) << c;
    }
    // Ordinary characters, accents and hyphens pass.
    const NameInput fine = programmerNameInput(QStringLiteral("Zoë-Ann O'Neil.2"));
    EXPECT_EQ(fine.accepted, QStringLiteral("Zoë-Ann O'Neil.2"));
    EXPECT_TRUE(fine.messages.isEmpty());

    // Pasted text keeps its good characters and names every refused one.
    const NameInput pasted = programmerNameInput(QStringLiteral("Ann/Bob?"));
    EXPECT_EQ(pasted.accepted, "AnnBob");
    // One message per refused character, in the order they stand in the text: the slash first,
    // then the question mark.
    EXPECT_EQ(pasted.messages, (QStringList{refused("/"), refused("?")}));
}

TEST(SetupChecks, TeaserTimesStayWithinOneToFifty)
{
    // One row: the text typed, the text the box should then show, and the seconds to hand on. An
    // empty optional means there is no number to hand on.
    struct Case {
        const char* typed;
        const char* shown;
        std::optional<int> seconds;
    };
    // Values outside 1 to 50 move to the nearer limit in both the text and the seconds, so 75 and
    // 999 give 50 and 0 gives 1.
    const std::vector<Case> cases{
        {"75", "50", 50},
        {"50", "50", 50},
        {"10", "10", 10},
        {"1", "1", 1},
        // A 0 s timer would never fire and leave the evening in its teaser.
        {"0", "1", 1},
        {"", "", std::nullopt}, // cleared while typing: the timers keep their value
        {"999", "50", 50},
    };
    for (const Case& c : cases) {
        const TeaserInput input = teaserInput(QString::fromLatin1(c.typed));
        EXPECT_EQ(input.text, QString::fromLatin1(c.shown)) << c.typed;
        // An empty optional equals only another empty one, so a result of 0 seconds would fail the
        // cleared row.
        EXPECT_EQ(input.seconds, c.seconds) << c.typed;
    }
}

TEST(SetupChecks, WeeksAndPauseBoxes)
{
    // Up to two digits pass, a leading zero included, and so does an empty box.
    for (const char* ok : {"", "0", "6", "99", "06"})
        EXPECT_TRUE(weeksTextAcceptable(QString::fromLatin1(ok))) << ok;
    // One sample for each kind of refusal: a third digit, a sign, a letter, a decimal point and a
    // leading space.
    for (const char* bad : {"100", "-1", "a", "1.", " 5"})
        EXPECT_FALSE(weeksTextAcceptable(QString::fromLatin1(bad))) << bad;

    // Pause texts are held to 0 to 50: 51 and 75.5 become 50, -2 becomes 0. A fraction within the
    // range stays as typed, and an empty box stays empty instead of turning into 0.
    const std::vector<std::pair<const char*, const char*>> pauses{
        {"51", "50"}, {"50", "50"}, {"5", "5"}, {"0", "0"}, {"-2", "0"}, {"", ""}, {"2.5", "2.5"}, {"75.5", "50"},
    };
    for (const auto& [typed, shown] : pauses)
        EXPECT_EQ(pauseText(QString::fromLatin1(typed)), QString::fromLatin1(shown)) << typed;
}

TEST(SetupChecks, MouseWheelAmount)
{
    const QString notANumber = QStringLiteral("Value not a number - please fix");
    const QString developers = QStringLiteral("Easter egg for developers to skip over mousewheel hook is in effect");
    // The shown text and the amount are separate expectations because they can differ: -3 stays in
    // the box while the amount is 10. A message alone does not mean invalid either, as the same
    // row shows.
    struct Case {
        const char* typed;
        const char* shown;
        QString message;
        int amount;
        bool valid;
    };
    // Plain numbers are held to 2 to 999. Text that is not a number stays as typed, is marked
    // invalid and gives the amount 10. An empty {} message is a null QString, which compares equal
    // to an empty one.
    const std::vector<Case> cases{
        {"250", "250", {}, 250, true},
        {"1500", "999", {}, 999, true},
        {"0", "2", {}, 2, true},
        {"1", "2", {}, 2, true},
        {"2", "2", {}, 2, true},
        // The developers' switch: kept as typed so that it is saved.
        {"-3", "-3", developers, 10, true},
        {"abc", "abc", notANumber, 10, false},
        {"", "", notANumber, 10, false},
        {"12x", "12x", notANumber, 10, false},
    };
    for (const Case& c : cases) {
        const MouseWheelInput input = mouseWheelInput(QString::fromLatin1(c.typed));
        EXPECT_EQ(input.text, QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(input.message, c.message) << c.typed;
        EXPECT_EQ(input.valid, c.valid) << c.typed;
        EXPECT_EQ(input.amount, c.amount) << c.typed;
    }
}

TEST(SetupChecks, ColourClosenessEdges)
{
    // A middle grey leaves room to move 120 either way within a channel: 128 + 120 = 248 and 128 -
    // 120 = 8.
    const int background = Settings::rgb(128, 128, 128);
    struct Case {
        int red, green, blue;
        bool close;
    };
    // A colour counts as close only while all three channels are near: red and blue less than 120
    // away, green less than 90. One channel at its limit is enough to make it distinct, as in
    // {248, 128, 128}, where green and blue do not differ at all.
    const std::vector<Case> cases{
        {128, 128, 128, true},  {247, 217, 247, true}, {9, 39, 9, true}, // 119 / 89 / 119 away
        {248, 128, 128, false}, {8, 128, 128, false},                    // red 120 away
        {128, 218, 128, false}, {128, 38, 128, false},                   // green 90 away
        {128, 128, 248, false}, {128, 128, 8, false},                    // blue 120 away
    };
    for (const Case& c : cases)
        EXPECT_EQ(tooCloseToBackground(Settings::rgb(c.red, c.green, c.blue), background), c.close)
            << c.red << "," << c.green << "," << c.blue;
}

// Gives settings that pass the colour check. On the callers' background of 208 per channel, black
// is 208 away, well past the limits, so a colour message can come only from a caption the test
// recolours.
Settings withDistinctColours()
{
    // Black captions stand out from a light grey background.
    Settings s = Settings::setupInitialValues();
    for (DatabaseId db : {Db1, Db2}) {
        for (int i = 0; i < Settings::PerDatabase; ++i)
            s.setTypeColour(db, i, Settings::rgb(0, 0, 0));
    }
    return s;
}

TEST(SetupChecks, ColourMessageNamesEveryCloseCaptionDatabaseOneFirst)
{
    const int background = Settings::rgb(208, 208, 208);
    Settings s = withDistinctColours();
    EXPECT_EQ(colourCheckMessage(s, background), "");

    // Database 2 is edited before Database 1, yet the message has to list Database 1 first, so the
    // order cannot come from the order of the edits. The greys 192 and 255 are 16 and 47 away from
    // 208, both close.
    s.setTypeCaption(Db2, 0, QStringLiteral("Line"));
    s.setTypeColour(Db2, 0, Settings::rgb(192, 192, 192));
    s.setTypeCaption(Db1, 6, QStringLiteral("Couple"));
    s.setTypeColour(Db1, 6, Settings::rgb(255, 255, 255));
    EXPECT_EQ(colourCheckMessage(s, background), "These color(s) are too close to background color: \r\n"
                                                 "\"Couple\" for database: 1\r\n"
                                                 "\"Line\" for database: 2\r\n"
                                                 "   These settings will not be saved");
}

TEST(SetupChecks, TextColoursOnCaptionsAndTheSampleBox)
{
    struct Case {
        int red, green, blue;
        int caption;
        int sample;
    };
    // The figures in the rows fit a brightness with red weighted 0.299 and green 0.587: 0.299 x
    // 255 = 76.2 and 0.587 x 132 = 77.5. Caption text changes from white to black between 76.9 and
    // 77.5, the sample box's only between grey 128 and 129, so a colour such as {0, 132, 0} gets
    // different text in the two places.
    const std::vector<Case> cases{
        {255, 255, 0, Black, Black},   // yellow
        {255, 0, 0, White, White},     // pure red is dark: 76.2
        {0, 132, 0, Black, White},     // 77.5: bright, yet the sample box stays white
        {0, 131, 0, White, White},     // 76.9
        {128, 128, 128, Black, White}, // the sample box is white up to 128
        {129, 129, 129, Black, Black},
    };
    for (const Case& c : cases) {
        const int colour = Settings::rgb(c.red, c.green, c.blue);
        EXPECT_EQ(captionTextColour(colour), c.caption) << c.red << "," << c.green << "," << c.blue;
        EXPECT_EQ(sampleBoxTextColour(colour), c.sample) << c.red << "," << c.green << "," << c.blue;
    }
}

const QString BothBlank = QStringLiteral("Please enter a Nickname for at least one of the databases");
// Expected when a database's file is in use but its nickname is blank; Need2 is the counterpart
// for the second database.
const QString Need1 = QStringLiteral(
    "Must have a nickname for Database 1\r\n\r\nIf you do not intend to use 'dance_data_int.txt' for your first "
    "database, then remove it now.  (Otherwise, give it a reference name)");
const QString Need2 = QStringLiteral(
    "Must have a nickname for Database 2\r\n\r\nIf you do not intend to use 'dance_data_isr.txt' for a second "
    "database, then remove it now.  (Otherwise, give it a reference name)");
// Expected on saving when a database in use has a nickname but no named type caption.
const QString Types1 = QStringLiteral("For Database 1, put a name in at least one of the Type Captions");
const QString Types2 = QStringLiteral("For Database 2, put a name in at least one of the Type Captions");

TEST(SetupChecks, SaveAndQuitChecksGiveTheFirstFailingMessage)
{
    const int background = Settings::rgb(208, 208, 208);
    // Index 0 of Database 2 still has its initial caption, "Caption 1", which is the name the
    // message quotes.
    const QString tooClose = QStringLiteral("These color(s) are too close to background color: \r\n"
                                            "\"Caption 1\" for database: 2\r\n"
                                            "   These settings will not be saved");
    // Blanks the type captions of one database but leaves two spaces in the fourth, so the check
    // must treat white space as no name.
    auto blankTypes = [](Settings& s, DatabaseId db) {
        for (int i = 0; i < Settings::PerDatabase; ++i)
            s.setTypeCaption(db, i, i == 3 ? QStringLiteral("  ") : QString());
    };
    // The edit runs on fresh settings; the two flags in files stand for Database 1 and Database 2
    // in that order. An empty save or quit text means that the check passes.
    struct Case {
        const char* what;
        std::function<void(Settings&)> edit;
        DatabaseFilesInUse files;
        QString save;
        QString quit;
    };
    // Several rows break more than one rule to fix the order: both nicknames blank, then a missing
    // nickname for a file in use, then missing type captions, then close colours. Quitting reports
    // only the nickname problems, so the later rows expect an empty quit text.
    const std::vector<Case> cases{
        {"all fine", [](Settings&) {}, {true, true}, {}, {}},
        {"both nicknames blank, no files",
         [](Settings& s) {
             s.setNickname(Db1, {});
             // A single space counts as a blank nickname.
             s.setNickname(Db2, QStringLiteral(" "));
         },
         {false, false},
         BothBlank,
         BothBlank},
        {"both nicknames blank wins over everything",
         [&](Settings& s) {
             s.setNickname(Db1, {});
             s.setNickname(Db2, {});
             blankTypes(s, Db1);
             s.setTypeColour(Db2, 0, background);
         },
         {true, true},
         BothBlank,
         BothBlank},
        {"Database 1 unnamed with its file",
         [&](Settings& s) {
             s.setNickname(Db1, {});
             // Blank type captions as well: the nickname message has to win over Types1.
             blankTypes(s, Db1);
         },
         {true, true},
         Need1,
         Need1},
        {"Database 1 unnamed without its file", [](Settings& s) { s.setNickname(Db1, {}); }, {false, true}, {}, {}},
        {"Database 2 unnamed with its file", [](Settings& s) { s.setNickname(Db2, {}); }, {true, true}, Need2, Need2},
        {"Database 1 named but no type captions",
         [&](Settings& s) {
             blankTypes(s, Db1);
             // This caption has exactly the background colour, yet the missing type captions of
             // Database 1 are reported first.
             s.setTypeColour(Db2, 0, background);
         },
         {true, false},
         Types1,
         {}},
        {"no type captions, file not in use", [&](Settings& s) { blankTypes(s, Db1); }, {false, true}, {}, {}},
        {"Database 2 without type captions", [&](Settings& s) { blankTypes(s, Db2); }, {true, true}, Types2, {}},
        {"a caption close to the background",
         [&](Settings& s) { s.setTypeColour(Db2, 0, Settings::rgb(192, 192, 192)); },
         {true, true},
         tooClose,
         {}},
    };
    for (const Case& c : cases) {
        Settings s = withDistinctColours();
        c.edit(s);
        EXPECT_EQ(saveCheck(s, background, c.files), c.save) << c.what;
        EXPECT_EQ(quitCheck(s, c.files), c.quit) << c.what;
    }
}

} // namespace
