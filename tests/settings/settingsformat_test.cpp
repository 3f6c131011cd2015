/*
 * Exercises the settings text layout from three sides: the reader and writer of SettingsFormat,
 * the accessors of Settings, and the corrections made by SettingsRules, with the number parsing of
 * SettingsLine at the end. Most format tests take the fixture's sample lines, swap one with
 * withLine, parse the list and look at the resulting Settings, or format them and compare the
 * text. Strict parsing stops at the first unreadable line, while tolerant parsing reports it and
 * carries on. Parsing alone corrects no out-of-range values; that happens only when a rule is
 * applied, and SettingsRules::apply reports through the prompts passed to it.
 */
#include "settings/settingsformat.h"
#include "settings/settingsline.h"
#include "settings/settingsrules.h"
#include "support/qtprinters.h"
#include "support/scriptedprompts.h"
#include "support/settingsfixture.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using SettingsFixture::sampleLines;
using SettingsFixture::withLine;
const DatabaseId Db1 = DatabaseId::International;
const DatabaseId Db2 = DatabaseId::Israeli;

// Reads in strict mode into default Settings, so a value seen afterwards comes from the lines or
// from the default constructor. The check is an EXPECT because ASSERT macros cannot be used in a
// function that returns a value; after a failure the caller still receives what was read up to the
// failed line.
Settings parsed(const QStringList& lines)
{
    Settings s;
    const SettingsFormat::ParseResult result = SettingsFormat::parse(lines, s, SettingsFormat::Mode::Strict);
    EXPECT_TRUE(result.ok) << "line " << result.failedLine << ": " << result.error.toStdString();
    return s;
}

TEST(SettingsFormat, AFileInTheWritersFormReadsAndWritesBackUnchanged)
{
    const QStringList lines = sampleLines();
    const Settings s = parsed(lines);
    const QStringList written = SettingsFormat::format(s);
    // Has to be an ASSERT, since the loop indexes 52 entries and would run past the end of a
    // shorter list. The comparison goes line by line so that a mismatch names its file line, which
    // is the index plus one.
    ASSERT_EQ(written.size(), 52);
    for (int n = 0; n < 52; ++n)
        EXPECT_EQ(written[n], lines[n]) << "line " << n + 1;
}

TEST(SettingsFormat, EachValueLandsWhereTheLayoutPutsIt)
{
    const Settings s = parsed(sampleLines());
    EXPECT_EQ(s.line1, "  reserved, \"kept\" as it is  ");
    EXPECT_EQ(s.repertoireCaption(Db1, 2), " Spaced ");
    EXPECT_EQ(s.repertoireCaption(Db2, 7), "Rep, with comma");
    EXPECT_EQ(s.nickname(Db1), "International");
    EXPECT_EQ(s.nickname(Db2), "Israeli");
    EXPECT_EQ(s.styleCaption(Db1, 0), "Line");
    EXPECT_EQ(s.styleCaption(Db2, 7), "Müller");
    EXPECT_TRUE(s.showCountry(Db1));
    EXPECT_FALSE(s.showCountry(Db2));
    EXPECT_EQ(s.versionMark, "INI-version-2");
    EXPECT_EQ(s.addFolder(Db1), "C:\\Music\\International");
    EXPECT_EQ(s.addFolder(Db2), "D:\\Israeli music\\ ");
    // The pause is stored as text and turned into a number only by pauseSeconds, so what the user
    // typed survives a rewrite of the file.
    EXPECT_EQ(s.pauseText(Db1), "5");
    EXPECT_EQ(s.pauseSeconds(Db2), 12);
    EXPECT_EQ(s.logFolder(Db1), "E:\\Logs\\International");
    EXPECT_EQ(s.logFolder(Db2), "E:\\Logs\\Israeli");
    EXPECT_EQ(s.cdDrive, "e:");
    EXPECT_EQ(s.typeCaption(Db2, 0), "Israeli type 1");
    EXPECT_EQ(s.typeCaption(Db1, 1), "Café  ");
    EXPECT_EQ(s.typeCaption(Db1, 5), "Misc, other");
    EXPECT_TRUE(s.duplicateWarning(Db1));
    EXPECT_FALSE(s.duplicateWarning(Db2));
    EXPECT_EQ(s.typeColour(Db2, 0), Settings::rgb(255, 0, 0));
    EXPECT_EQ(s.typeColour(Db2, 4), Settings::rgb(103, 125, 250));
    // A colour may also be the special system button value, which has to pass through the reader
    // as it stands and not be taken for an rgb mix.
    EXPECT_EQ(s.typeColour(Db1, 2), Settings::SystemButtonColour);
    EXPECT_EQ(s.programmerNames[4], "Zoë");
    EXPECT_EQ(s.programmerNames[15], "Last One");
    EXPECT_EQ(s.teaserPlaySeconds, 10);
    EXPECT_EQ(s.teaserHoldOffSeconds, 7);
    EXPECT_EQ(s.rememberedRepertoire, -1);
    EXPECT_TRUE(s.recordTeachingDate);
    EXPECT_EQ(s.yearMin(Db1), 1950);
    EXPECT_EQ(s.yearMax(Db1), 2024);
    EXPECT_EQ(s.yearMin(Db2), 1900);
    EXPECT_EQ(s.yearMax(Db2), 2030);
    EXPECT_EQ(s.recentlyTaughtWeeks, 6);
    EXPECT_EQ(s.dragIcon, 3);
    EXPECT_EQ(s.displayLeft, 1200);
    EXPECT_EQ(s.displayTop, -300);
    EXPECT_TRUE(s.displayOnSecondMonitor());
    EXPECT_FALSE(s.displayShowsComplexity());
    EXPECT_EQ(s.displayHeight, 9000);
    EXPECT_EQ(s.displayWidth, 12000);
    EXPECT_TRUE(s.searchSubstrings);
    EXPECT_TRUE(s.coloursByDifficulty(Db1)); // scheme 2
    EXPECT_FALSE(s.coloursByDifficulty(Db2));
    EXPECT_EQ(s.line35Reserved, "reserved35");
    EXPECT_EQ(s.panelBackground, 12632256);
    EXPECT_FALSE(s.displayScreenSaver);
    EXPECT_TRUE(s.doTradPopups);
    EXPECT_FALSE(s.showDuration);
    EXPECT_TRUE(s.doPathTooltips);
    EXPECT_EQ(s.mouseWheelAmount(), 25);
    EXPECT_DOUBLE_EQ(s.displayCentreFraction, 0.45);
    EXPECT_FALSE(s.showCountriesPlayedEarlier);
    EXPECT_EQ(s.displayDanceCount, 0);
    EXPECT_EQ(s.line36Item2, "800");
    // This field holds an item as a token of the line, so its plain text is obtained through
    // tokenText. The next entry compares equal without that step. Keeping the token lets the
    // writer give back the form that was read.
    EXPECT_EQ(Settings::tokenText(s.line36FutureUse[0]), "Future_use");
    EXPECT_EQ(s.line36FutureUse[1], "Future_use");
    EXPECT_TRUE(s.highContrast);
    // Only the groups in use are returned, in file order: the second one here sits in
    // countryGroups[3], and the empty entries between them are dropped. Blanks around a group's
    // text are kept.
    EXPECT_EQ(s.usedCountryGroups(), QStringList({"Balkan: Bulgaria, Macedonia, Serbia", "  Israel  "}));
}

TEST(SettingsFormat, AcceptedVariantsOfAnItemLine)
{
    // The line number counts from 1, as in the file, and the text replaces that whole line of the
    // sample. The check sees the Settings after a strict read, so a variant that is refused
    // already fails inside parsed.
    struct Case {
        int line;
        const char* text;
        std::function<void(const Settings&)> check;
    };
    const std::vector<Case> cases = {
        {5, " #true# ,  #False#",
         [](const Settings& s) {
             // The words are matched without regard to case, and blanks around an unquoted item do
             // not count.
             EXPECT_EQ(s.showCountryItems, (std::array<bool, 2>{true, false}));
         }},
        {5, "-1,0",
         [](const Settings& s) {
             // Numbers are accepted where the writer puts #TRUE# and #FALSE#; -1 counts as true
             // and 0 as false.
             EXPECT_EQ(s.showCountryItems, (std::array<bool, 2>{true, false}));
         }},
        {29, "-1,0",
         [](const Settings& s) {
             EXPECT_TRUE(s.duplicateWarning(Db1));
         }},
        {3, "Israeli , \"Intl\"",
         [](const Settings& s) {
             // The blank before the comma is not part of an unquoted item, so the nickname is
             // "Israeli" with nothing after it.
             EXPECT_EQ(s.nickname(Db2), "Israeli");
         }},
        {3, "\"\",\" \"",
         [](const Settings& s) {
             // Inside quotes a blank is data. Trimming the item after taking its quotes off would
             // turn this nickname into an empty one.
             EXPECT_EQ(s.nickname(Db1), " ");
         }},
        {3, "\t\"Israeli\" \t,\v\"Intl\"",
         [](const Settings& s) {
             // Tabs and vertical tabs are skipped like blanks, both before the opening quote and
             // after the closing one.
             EXPECT_EQ(s.nickname(Db1), "Intl");
         }},
        {3,
         "Isr\x0f"
         "aeli,x",
         [](const Settings& s) {
             // The character 0x0F in a file stands for a double quote inside an item. The literal
             // is split in two because a hex escape takes as many hex digits as follow, and the
             // "ae" of "aeli" would be swallowed by it.
             EXPECT_EQ(s.nickname(Db2), "Isr\"aeli");
         }},
        {32, "10.5,7.5",
         [](const Settings& s) {
             // Fractions are rounded to the nearest whole number and an exact half goes to the
             // even neighbour: 10.5 gives 10, while 7.5 gives 8. Plain rounding up would give 11
             // for the first.
             EXPECT_EQ(s.teaserPlaySeconds, 10);
             EXPECT_EQ(s.teaserHoldOffSeconds, 8);
         }},
        {32, ",",
         [](const Settings& s) {
             // A lone comma makes two empty items, and an empty item in a number's place reads as
             // 0 and is no error.
             EXPECT_EQ(s.teaserPlaySeconds, 0);
         }},
        {35, "\"\",12632256,ON,#TRUE#,#FALSE#,#TRUE#,7,0.3,#FALSE#",
         [](const Settings& s) {
             // The writer puts the colour, the ON/OFF word, the wheel text and the fraction in
             // quotes, yet they are read without quotes as well.
             EXPECT_EQ(s.panelBackground, 12632256);
             EXPECT_TRUE(s.displayScreenSaver);
             EXPECT_EQ(s.mouseWheelText, "7");
             EXPECT_DOUBLE_EQ(s.displayCentreFraction, 0.3);
         }},
        {31,
         "\"A \x0f"
         "quote\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"",
         [](const Settings& s) {
             EXPECT_EQ(s.programmerNames[0], "A \"quote");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        c.check(parsed(withLine(sampleLines(), c.line, QString::fromLatin1(c.text))));
    }
}

TEST(SettingsFormat, ALineThatCannotBeReadStopsAStrictReadAndIsSkippedByATolerantOne)
{
    struct Case {
        int line;
        const char* text;
    };
    const std::vector<Case> cases = {
        {2, "\"a\",\"b\""},                             // 2 items instead of 16
        {3, "\"Israeli\",\"International\",\"extra\""}, // one too many
        {3, ""},                                        // an empty line is one item
        {3, "\"Israeli\",\"Intl"},                      // open quote
        {3, "\"Israeli\"x,\"Intl\""},                   // text after the closing quote
        {5, "#TRUE#,maybe"},
        {5, "#TRUE#,\"#FALSE#\""},
        {29, "1,yes"},
        {30, "255,33023,65535,65280,16416103,15936951,1858165,8421631,0,16777215,-2147483633,128,32768,8388608,"
             "12632256,\"4210752\""},
        {32, "10,inf"},
        {33, "-1,1,1950,2024,1900,2030,6,0x10"},
        {34, "99999999999,0,0,0,0,0,0,0"},
        {36, "\"0\",800,#FALSE#,#TRUE#,#FALSE#,\"Future_use\",\"Future_use\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QStringList lines = withLine(sampleLines(), c.line, QString::fromLatin1(c.text));
        Settings strict;
        const auto result = SettingsFormat::parse(lines, strict, SettingsFormat::Mode::Strict);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.failedLine, c.line);
        EXPECT_FALSE(result.error.isEmpty());
        // The lines before it were read, the ones after it were not.
        EXPECT_EQ(strict.line1, sampleLines()[0]);
        EXPECT_TRUE(strict.countryGroups[0].isEmpty());

        // Starts from the initial values because a tolerant read leaves unreadable fields as they
        // were. The result is ok even so, and failedLine still tells which line had the trouble.
        Settings tolerant = Settings::setupInitialValues();
        const auto tolerantResult = SettingsFormat::parse(lines, tolerant, SettingsFormat::Mode::Tolerant);
        EXPECT_TRUE(tolerantResult.ok);
        EXPECT_EQ(tolerantResult.failedLine, c.line);
        EXPECT_EQ(tolerant.countryGroups[0], "Balkan: Bulgaria, Macedonia, Serbia");
    }
}

TEST(SettingsFormat, ATolerantReadTakesTheItemsThatCanBeRead)
{
    Settings s = Settings::setupInitialValues();
    // The three items given belong to the remembered repertoire, the teaching date box and Db1's
    // first year; the other five are missing. The bad second item does not keep the third from
    // being read. The result is not looked at, since a tolerant read passes either way.
    SettingsFormat::parse(withLine(sampleLines(), 33, QStringLiteral("5,x,1960")), s, SettingsFormat::Mode::Tolerant);
    EXPECT_EQ(s.rememberedRepertoire, 5);
    EXPECT_FALSE(s.recordTeachingDate);          // unreadable: the initial value stays
    EXPECT_EQ(s.yearMin(Db1), 1960);             // read
    EXPECT_EQ(s.recentlyTaughtWeeks, 6);         // missing: the initial value stays
    EXPECT_EQ(s.nickname(Db1), "International"); // other lines read as usual
}

TEST(SettingsFormat, AFileMayEndAfterLine36ButNotBefore)
{
    // The 36 lines kept are the ones a file must have. The 16 behind them hold the country groups
    // and may be absent, as 36 + 16 = 52.
    const QStringList lines = sampleLines().mid(0, 36);
    Settings s;
    const auto result = SettingsFormat::parse(lines, s, SettingsFormat::Mode::Strict);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.linesRead, 36);
    const QStringList written = SettingsFormat::format(s);
    ASSERT_EQ(written.size(), 52);
    EXPECT_EQ(written.mid(0, 36), lines);
    // The writer puts out the full 52 lines even when fewer were read, with an empty line for a
    // group that has no text.
    EXPECT_EQ(written.mid(36), QStringList(16, QString()));

    // The line reported is the first one missing, not the last one present.
    const auto short35 = SettingsFormat::parse(lines.mid(0, 35), s, SettingsFormat::Mode::Strict);
    EXPECT_FALSE(short35.ok);
    EXPECT_EQ(short35.failedLine, 36);
    // Lines after 52 are not read.
    EXPECT_TRUE(SettingsFormat::parse(sampleLines() << QStringLiteral("junk, \""), s, SettingsFormat::Mode::Strict).ok);
}

TEST(SettingsFormat, YesNoAndCheckBoxItemsAreWrittenInTheirOwnForms)
{
    // Default Settings have these switches off and their numbers at 0, so a 1, #TRUE# or ON in the
    // output can only come from the setters and assignments below. The index into the written list
    // is the file line less one.
    Settings s;
    s.setShowCountry(Db2, true);
    s.setDuplicateWarning(Db2, true);
    s.searchSubstrings = true;
    s.recordTeachingDate = true;
    s.displayScreenSaver = true;
    const QStringList lines = SettingsFormat::format(s);
    EXPECT_EQ(lines[4], "#TRUE#,#FALSE#");
    EXPECT_EQ(lines[28], "0,1");
    EXPECT_EQ(lines[32], "0,1,0,0,0,0,0,0");
    EXPECT_EQ(lines[33], "0,0,0,0,0,1,0,0");
    EXPECT_EQ(lines[34], "\"\",\"0\",\"ON\",#FALSE#,#FALSE#,#FALSE#,\"\",\"0.00\",#FALSE#");
    EXPECT_EQ(lines[35], "\"0\",\"\",#FALSE#,#FALSE#,#FALSE#,\"\",\"\",\"\"");
}

TEST(SettingsFormat, WhatTheWriterWritesAlwaysReadsBackToTheSameValues)
{
    // Values no file would hold: the writer still keeps the line's items apart.
    Settings s = Settings::setupInitialValues();
    s.setNickname(Db1, QStringLiteral("With \"quotes\", comma"));
    s.programmerNames[3] = QStringLiteral("Two\r\nlines");
    s.line1 = QStringLiteral("broken\nline");
    s.line35Reserved = QStringLiteral("a,b"); // set by hand, not a single item
    s.line36Item2 = QStringLiteral("\"open");
    s.line36FutureUse[2] = QStringLiteral("  x");
    s.countryGroups[15] = QStringLiteral("last\r");
    const QStringList lines = SettingsFormat::format(s);
    ASSERT_EQ(lines.size(), 52);
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))) << line.toStdString();
    const Settings again = parsed(lines);
    EXPECT_EQ(again.nickname(Db1), "With \"quotes\", comma");
    // Line breaks are replaced one character at a time, so the pair \r\n leaves two blanks. Left
    // in, they would split the line and shift what follows it.
    EXPECT_EQ(again.programmerNames[3], "Two  lines");
    EXPECT_EQ(again.line1, "broken line");
    EXPECT_EQ(Settings::tokenText(again.line35Reserved), "a,b");
    EXPECT_EQ(Settings::tokenText(again.line36Item2), "\"open");
    EXPECT_EQ(Settings::tokenText(again.line36FutureUse[2]), "  x");
    // Compares the text and not the two Settings, because values with line breaks do change on the
    // first write. From then on writing and reading settle on the same lines.
    EXPECT_EQ(SettingsFormat::format(again), lines);
}

TEST(SettingsValues, InitialAndBuiltInValues)
{
    const Settings s = Settings::setupInitialValues();
    EXPECT_EQ(s.programmers(), QStringList({"Guest", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(s.nickname(Db1), "Database 1");
    EXPECT_EQ(s.nickname(Db2), "Database 2");
    const std::array<int, 8> colours = {Settings::rgb(255, 0, 0),     Settings::rgb(255, 128, 0),
                                        Settings::rgb(255, 255, 0),   Settings::rgb(0, 255, 0),
                                        Settings::rgb(103, 125, 250), Settings::rgb(183, 41, 243),
                                        Settings::rgb(117, 90, 28),   Settings::rgb(255, 128, 128)};
    for (DatabaseId db : {Db1, Db2}) {
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(s.typeCaption(db, i), QStringLiteral("Caption %1").arg(i + 1));
            // The same eight colours serve both databases. The cast is there because std::array
            // takes an unsigned index.
            EXPECT_EQ(s.typeColour(db, i), colours[static_cast<std::size_t>(i)]);
            EXPECT_EQ(s.styleCaption(db, i), QStringLiteral("Style %1").arg(i + 1));
            EXPECT_EQ(s.repertoireCaption(db, i), "Unused");
        }
        EXPECT_EQ(s.yearMin(db), 0);
        EXPECT_TRUE(s.showCountry(db));
    }
    EXPECT_EQ(Settings::rgb(103, 125, 250), 250 * 65536 + 125 * 256 + 103);
    EXPECT_EQ(s.recentlyTaughtWeeks, 6);
    EXPECT_EQ(s.mouseWheelAmount(), 10);
    EXPECT_FALSE(s.displayScreenSaver);
    EXPECT_FALSE(s.displayShowsComplexity());

    // These are the values start-up falls back on when neither the file nor its backup can be
    // used. They are a set of their own, separate from the initial values above.
    const Settings b = Settings::builtInValues();
    EXPECT_EQ(b.teaserPlaySeconds, 10);
    EXPECT_EQ(b.teaserHoldOffSeconds, 10);
    EXPECT_EQ(b.rememberedRepertoire, -1);
    EXPECT_EQ(b.dragIcon, 1);
    EXPECT_EQ(b.pauses, (std::array<QString, 2>{"5", "5"}));
    EXPECT_EQ(b.cdDrive, "e:");
    EXPECT_EQ(b.panelBackground, Settings::SystemButtonColour);
    EXPECT_EQ(b.nickname(Db1), "Database 1");
    // Both write a file that reads back as written.
    EXPECT_EQ(SettingsFormat::format(parsed(SettingsFormat::format(b))), SettingsFormat::format(b));
}

TEST(SettingsValues, PerDatabaseSettersChangeTheirOwnHalfOnly)
{
    Settings s;
    s.setTypeCaption(Db1, 0, QStringLiteral("one"));
    s.setTypeCaption(Db2, 7, QStringLiteral("two"));
    // Each database has eight captions, numbered 0 to 7, in one shared array with Db2's half
    // first. An index of 8 is ignored and does not write past the half.
    s.setTypeCaption(Db1, 8, QStringLiteral("ignored"));
    EXPECT_EQ(s.typeCaptions[8], "one");
    EXPECT_EQ(s.typeCaptions[7], "two");
    // Without a range check, -1 would step back from Db1's first slot, 8, to slot 7 and return
    // Db2's "two".
    EXPECT_EQ(s.typeCaption(Db1, -1), "");
    s.setColoursByDifficulty(Db2, true);
    // The scheme is a pair of bits, 1 for Db2 and 2 for Db1. Turning both on gives 3, and turning
    // Db2 off again leaves 2, so a setter must change its own bit only.
    EXPECT_EQ(s.colourScheme, 1);
    s.setColoursByDifficulty(Db1, true);
    EXPECT_EQ(s.colourScheme, 3);
    s.setColoursByDifficulty(Db2, false);
    EXPECT_EQ(s.colourScheme, 2);
    s.setDisplayOnSecondMonitor(true);
    s.setDisplayShowsComplexity(true);
    // The two display switches share one number in the same way, and 3 means that both are on.
    EXPECT_EQ(s.displayFlags, 3);
    s.setPauseText(Db1, QStringLiteral("-4"));
    // A negative pause counts as no pause at all, while the text itself may hold words after the
    // number.
    EXPECT_EQ(s.pauseSeconds(Db1), 0);
    s.setPauseText(Db1, QStringLiteral(" 7 seconds"));
    EXPECT_EQ(s.pauseSeconds(Db1), 7);
}

TEST(SettingsRules, DisplayPositionAndSize)
{
    struct Case {
        int left, top, height, width;
        int expLeft, expTop, expHeight, expWidth;
    };
    // Positions are kept up to 150000 either side of zero, limits included, and become 0 beyond
    // that. A height from 1 to 7999 or a width from 1 to 9999 resets both sizes to 8000 by 10000,
    // even if the other one was fine. Zero means unset and does not trigger this by itself, and a
    // negative height turns into 0, as in the last case.
    const std::vector<Case> cases = {
        {150000, -150000, 9000, 12000, 150000, -150000, 9000, 12000},
        {150001, -150001, 9000, 12000, 0, 0, 9000, 12000},
        {0, 0, 5000, 12000, 0, 0, 8000, 10000},
        {0, 0, 9000, 9999, 0, 0, 8000, 10000},
        {0, 0, 0, 5000, 0, 0, 8000, 10000},
        {0, 0, 7999, 0, 0, 0, 8000, 10000},
        {0, 0, 8000, 10000, 0, 0, 8000, 10000},
        {0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, -5, 12000, 0, 0, 0, 12000},
    };
    for (const Case& c : cases) {
        Settings s;
        s.displayLeft = c.left;
        s.displayTop = c.top;
        s.displayHeight = c.height;
        s.displayWidth = c.width;
        SettingsRules::applyDisplayRules(s);
        EXPECT_EQ((std::array<int, 4>{s.displayLeft, s.displayTop, s.displayHeight, s.displayWidth}),
                  (std::array<int, 4>{c.expLeft, c.expTop, c.expHeight, c.expWidth}))
            << c.left << " " << c.top << " " << c.height << " " << c.width;
    }
    // The start-up size is a separate step that fills in a display whose size is still 0 by 0.
    Settings unset;
    SettingsRules::applyStartUpDisplaySize(unset);
    EXPECT_EQ(unset.displayHeight, 11000);
    EXPECT_EQ(unset.displayWidth, 15000);
}

TEST(SettingsRules, MouseWheelAmount)
{
    struct Case {
        const char* text;
        const char* stored;
        int amount;
        bool hook;
    };
    // Amounts are rounded and held between 2 and 999, and the corrected number replaces the stored
    // text: "7.6" becomes "8", "1500" becomes "999". Text without a number counts as 0 and so ends
    // at 2. A negative number is exempt: its text stays, the hook is off and the amount is 10. The
    // sign is tested before rounding, or "-0.5" would end up as 2.
    const std::vector<Case> cases = {
        {"25", "25", 25, true},    {"1", "2", 2, true},      {"0", "2", 2, true},         {"1500", "999", 999, true},
        {"999", "999", 999, true}, {" 40 ", "40", 40, true}, {"7.6", "8", 8, true},       {"abc", "2", 2, true},
        {"", "2", 2, true},        {"-3", "-3", 10, false},  {"-0.5", "-0.5", 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Settings s;
        s.mouseWheelText = QString::fromLatin1(c.text);
        ScriptedPrompts prompts;
        SettingsRules::apply(s, SettingsRules::Reader::StartUp, prompts);
        EXPECT_EQ(s.mouseWheelText, c.stored);
        EXPECT_EQ(s.mouseWheelAmount(), c.amount);
        EXPECT_EQ(s.mouseWheelHook(), c.hook);
        EXPECT_EQ(prompts.shown().size(), c.hook ? 0u : 1u);
    }

    // One object can go through three readers because the negative text is never rewritten. The
    // reader decides only the wording, or silence, of the message.
    Settings negative;
    negative.mouseWheelText = QStringLiteral("-3");
    ScriptedPrompts startUp, setup, silent;
    SettingsRules::apply(negative, SettingsRules::Reader::StartUp, startUp);
    SettingsRules::apply(negative, SettingsRules::Reader::SetupScreenByUser, setup);
    SettingsRules::apply(negative, SettingsRules::Reader::Silent, silent);
    EXPECT_EQ(startUp.texts(), QStringList{"Easter egg for developers to skip over mousewheel hook is in effect\r\n"
                                           "Changes take effect only after program re-start"});
    EXPECT_EQ(setup.texts(), QStringList{"Easter egg for developers to skip over mousewheel hook is in effect"});
    EXPECT_TRUE(silent.texts().isEmpty());
}

TEST(SettingsRules, CentreFraction)
{
    // The fraction must lie strictly between 0 and 1; the end points themselves give 0.5 as well.
    for (const auto& [read, kept] : std::vector<std::pair<double, double>>{
             {0.45, 0.45}, {0.01, 0.01}, {0.99, 0.99}, {0, 0.5}, {1, 0.5}, {-0.2, 0.5}, {1.5, 0.5}}) {
        Settings s;
        s.displayCentreFraction = read;
        SettingsRules::applyCentreFractionRule(s);
        EXPECT_DOUBLE_EQ(s.displayCentreFraction, kept) << read;
    }
}

TEST(SettingsRules, ProgrammerNamesWithIllegalCharacters)
{
    Settings s;
    s.programmerNames[0] = QStringLiteral("Ann");
    s.programmerNames[1] = QStringLiteral("A/B\\C|D:E");
    // This name and names[1] together contain the nine characters that Windows does not allow in
    // file names. Each is replaced by one hyphen, so the name keeps its length.
    s.programmerNames[5] = QStringLiteral("<x>*?\"");
    s.programmerNames[6] = QStringLiteral("Zoë-ok");
    ScriptedPrompts startUp;
    // Works on a copy, because the rule overwrites the names and the later readers need the
    // illegal ones again.
    Settings atStart = s;
    SettingsRules::apply(atStart, SettingsRules::Reader::StartUp, startUp);
    EXPECT_EQ(atStart.programmerNames[0], "Ann");
    EXPECT_EQ(atStart.programmerNames[1], "A-B-C-D-E");
    EXPECT_EQ(atStart.programmerNames[5], "-x----");
    EXPECT_EQ(atStart.programmerNames[6], "Zoë-ok");
    EXPECT_EQ(startUp.texts(),
              (QStringList{"Programmer name [A/B\\C|D:E] contained illegal character(s) - replaced with hyphen "
                           "temporarily. Bring up setup screen and save",
                           "Programmer name [<x>*?\"] contained illegal character(s) - replaced with hyphen "
                           "temporarily. Bring up setup screen and save"}));

    ScriptedPrompts setup;
    Settings inSetup = s;
    SettingsRules::apply(inSetup, SettingsRules::Reader::SetupScreenByUser, setup);
    EXPECT_EQ(inSetup.programmerNames, atStart.programmerNames);
    ASSERT_EQ(setup.texts().size(), 2);
    EXPECT_EQ(setup.texts()[0], "Programmer name [A/B\\C|D:E] contained illegal character(s) - replaced with hyphen - "
                                "be sure to save when done");

    ScriptedPrompts silent;
    // Silent suppresses the messages only; the names are corrected just the same.
    SettingsRules::apply(s, SettingsRules::Reader::Silent, silent);
    EXPECT_EQ(s.programmerNames, atStart.programmerNames);
    EXPECT_TRUE(silent.texts().isEmpty());
}

TEST(SettingsLineItems, NumbersTakenFromTexts)
{
    // The number is taken from the start of the text, after any blanks, and ends at the first
    // character that cannot continue it. A second point ends it, as in "1.2.3", and so does an
    // exponent: "1e5" gives 1 and not 100000. Text that does not begin with a number gives 0.
    for (const auto& [text, value] : std::vector<std::pair<const char*, double>>{{"12", 12},
                                                                                 {" 7 seconds", 7},
                                                                                 {"-4", -4},
                                                                                 {"+3", 3},
                                                                                 {".5", 0.5},
                                                                                 {"2.", 2},
                                                                                 {"1.2.3", 1.2},
                                                                                 {"x9", 0},
                                                                                 {"", 0},
                                                                                 {"-", 0},
                                                                                 {"1e5", 1}}) {
        EXPECT_DOUBLE_EQ(SettingsLine::leadingNumber(QString::fromLatin1(text)), value) << text;
    }
    // Seventy digits fit no integer type, so the value has to be built up as a double. The
    // comparison allows for the last few bits of rounding.
    EXPECT_DOUBLE_EQ(SettingsLine::leadingNumber(QString(70, QLatin1Char('9'))), 1e70);
    // Values outside the int range are clamped to its ends here, unlike a number item in a strict
    // read, which is refused.
    EXPECT_EQ(SettingsLine::leadingInteger(QStringLiteral("99999999999")), 2147483647);
    // Written as a subtraction because 2147483648 does not fit in an int before the minus sign is
    // applied.
    EXPECT_EQ(SettingsLine::leadingInteger(QStringLiteral("-99999999999")), -2147483647 - 1);
}

} // namespace
