// Region entries of the country hierarchy: built from a name and a country
// list, read back, and kept whole through the settings file, also at sizes no
// hall will reach.

#include "settings/regionentry.h"
#include "settings/settingsfile.h"
#include "settings/settingsstartupread.h"
#include "support/qtprinters.h"
#include "support/scriptedprompts.h"
#include "support/settableclock.h"
#include "support/tempprogramdir.h"

#include <gtest/gtest.h>

namespace {

// Countries as a large database holds them: accented letters of the code
// page, apostrophes, hyphens, blanks and a parenthesis.
QStringList manyCountries(int count)
{
    QStringList countries = {QStringLiteral("Côte d'Ivoire"), QStringLiteral("Congo (Kinshasa)"),
                             QStringLiteral("Guinea-Bissau"), QStringLiteral("São Tomé"),
                             QStringLiteral("\"Old\" Serbia, South")};
    for (qsizetype i = countries.size(); i < count; ++i)
        countries << QStringLiteral("Landia %1").arg(i);
    return countries;
}

TEST(RegionEntry, TheNordicExample)
{
    const QString list = RegionEntry::countryList({QStringLiteral("Sweden"), QStringLiteral("Norway")});
    EXPECT_EQ(list, "Sweden, Norway, ");
    EXPECT_EQ(RegionEntry::build(QStringLiteral("Nordic"), list), " Nordic (Sweden, Norway, )");
    EXPECT_EQ(RegionEntry::parse(QStringLiteral(" Nordic (Sweden, Norway, )")),
              (RegionEntry::Parts{QStringLiteral("Nordic"), QStringLiteral("Sweden, Norway, ")}));
}

TEST(RegionEntry, BuildThenParseGivesTheRowBack)
{
    const RegionEntry::Parts cases[] = {
        {QStringLiteral("Nordic"), QStringLiteral("Sweden, Norway, ")},
        {QStringLiteral("Empty"), QString()},                                   // no countries yet
        {QStringLiteral("\"Old\" World, West"), QStringLiteral("A, ")},         // quotes and commas in the name
        {QStringLiteral("Africa"), RegionEntry::countryList(manyCountries(5))}, // parentheses in the list
        {QStringLiteral("Two  blanks "), QStringLiteral("Sweden")}, // blanks in and after the name; list as typed
        {QStringLiteral("Everywhere"), RegionEntry::countryList(manyCountries(220))},
        {QString(), QStringLiteral("Sweden, ")},
    };
    for (const RegionEntry::Parts& row : cases) {
        const QString entry = RegionEntry::build(row.name, row.countryList);
        EXPECT_TRUE(entry.startsWith(QLatin1Char(' ')));
        EXPECT_TRUE(entry.endsWith(QLatin1Char(')')));
        EXPECT_EQ(RegionEntry::parse(entry), row) << entry.toStdString();
    }
}

TEST(RegionEntry, EntriesNotOfTheFormAreReadWithoutLoss)
{
    // Written by hand or by an older program: no "(" makes it all name.
    EXPECT_EQ(RegionEntry::parse(QStringLiteral(" Balkan: Bulgaria, Serbia")),
              (RegionEntry::Parts{QStringLiteral("Balkan: Bulgaria, Serbia"), QString()}));
    EXPECT_EQ(RegionEntry::parse(QStringLiteral("Nordic (Sweden, )")),
              (RegionEntry::Parts{QStringLiteral("Nordic"), QStringLiteral("Sweden, ")}));
    EXPECT_EQ(RegionEntry::parse(QStringLiteral(" Nordic(Sweden, ")),
              (RegionEntry::Parts{QStringLiteral("Nordic"), QStringLiteral("Sweden, ")}));
    EXPECT_EQ(RegionEntry::parse(QString()), RegionEntry::Parts{});
    EXPECT_EQ(RegionEntry::parse(QStringLiteral(" (")), RegionEntry::Parts{});
}

TEST(RegionEntry, SixteenRegionsOfEveryCountrySurviveTheSettingsFile)
{
    TempProgramDir dir;
    ScriptedPrompts prompts;
    const QStringList countries = manyCountries(230);
    Settings values = Settings::setupInitialValues();
    for (int i = 0; i < Settings::Groups; ++i)
        values.countryGroups[static_cast<size_t>(i)] =
            RegionEntry::build(QStringLiteral("Region %1").arg(i), RegionEntry::countryList(countries));
    const std::array<QString, Settings::Groups> groups = values.countryGroups;
    ASSERT_EQ(SettingsFile(ProgramDirectory(dir.path()), prompts).saveFromSetup(values),
              SettingsFile::SaveResult::Saved);

    SettableClock clock;
    SettingsRecoveryState state;
    const SettingsStartUpRead::Result read =
        SettingsStartUpRead(ProgramDirectory(dir.path()), prompts, clock, state).run();
    ASSERT_EQ(read.outcome, SettingsStartUpRead::Outcome::Read);
    EXPECT_EQ(read.settings.countryGroups, groups);
    EXPECT_EQ(RegionEntry::parse(read.settings.countryGroups[15]).countryList, RegionEntry::countryList(countries));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

} // namespace
