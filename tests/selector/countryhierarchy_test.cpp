// The country hierarchy: what "&Save Hierarchy" makes of the rows and of the
// Country list, and the regions at work in the real Selector's filter.

#include "database/databasecontext.h"
#include "selector/countryhierarchy.h"
#include "selector/countryhierarchyeditor.h"
#include "selector/selectorlists.h"
#include "selectorfixture.h"
#include "settings/regionentry.h"
#include "support/scriptedprompts.h"

#include <gtest/gtest.h>

namespace {

using CountryHierarchy::Rows;

// The number of leading blanks tells the kinds of entry apart: two for ALL, one for a region, none
// for a country. In plain string order the three kinds also sort in that sequence.
const QString All = QStringLiteral("  ALL");
// An entry is a blank, the region's name and its countries in parentheses. Each country is
// followed by ", ", the last one too.
const QString Nordic = QStringLiteral(" Nordic (Sweden, Norway, )");
const QString OldBalkans = QStringLiteral(" Balkans (Bulgaria, )");

QStringList countries()
{
    return {QStringLiteral("Bulgaria"), QStringLiteral("Denmark"), QStringLiteral("Norway"), QStringLiteral("Sweden")};
}

// Rows that are not mentioned stay default-constructed. The index is not checked here, so it has
// to be 0 to 15.
Rows rows(std::initializer_list<std::pair<int, CountryHierarchy::Row>> filled)
{
    Rows r;
    for (const auto& [i, row] : filled)
        r[static_cast<size_t>(i)] = row;
    return r;
}

TEST(CountryHierarchy, SaveReplacesTheRegionsOfTheCountryList)
{
    // The list starts out with an old region, so each case, even the one without rows, also shows
    // that save() drops what was there before.
    const QStringList before = SelectorLists::countryEntries(countries(), {OldBalkans});
    ASSERT_EQ(before.first(), All);

    struct Case {
        const char* what;
        Rows rows;
        QStringList regions; // expected between "  ALL" and the countries
        std::array<QString, 16> stored;
    };
    // A region keeps the index of its row: row 3 goes to slot 3 and the slots before it stay
    // empty.
    std::array<QString, 16> nordicIn3;
    nordicIn3[3] = Nordic;
    const Case cases[] = {
        {"no regions: only ALL and the countries", Rows{}, {}, {}},
        {"a named row adds its entry and stores it",
         rows({{3, {QStringLiteral("Nordic"), QStringLiteral("Sweden, Norway, ")}}}),
         {Nordic},
         nordicIn3},
        {"a row without a name adds nothing, even with countries",
         rows({{0, {QString(), QStringLiteral("Bulgaria, ")}},
               {3, {QStringLiteral("Nordic"), QStringLiteral("Sweden, Norway, ")}}}),
         {Nordic},
         nordicIn3},
        {"a region without countries is still a region",
         rows({{15, {QStringLiteral("Later"), QString()}}}),
         {QStringLiteral(" Later ()")},
         [] {
             std::array<QString, 16> s;
             // Index 15 is the last slot, so this case also covers the upper end of the array.
             s[15] = QStringLiteral(" Later ()");
             return s;
         }()},
    };
    for (const Case& c : cases) {
        const CountryHierarchy::Saved saved = CountryHierarchy::save(before, c.rows);
        EXPECT_EQ(saved.countryEntries, QStringList{All} + c.regions + countries()) << c.what;
        EXPECT_EQ(saved.stored, c.stored) << c.what;
    }
}

TEST(CountryHierarchy, SaveRemovesAtMostEighteenLeadingEntries)
{
    // More blank-led entries than "  ALL" and 16 regions can make: the ones
    // after the 18th stay (and keep their places in the list's order).
    QStringList regions;
    // Two-digit numbers make string order follow number order (R02 before R10), which fixes the
    // entries that come first.
    for (int i = 0; i < 19; ++i)
        regions << QStringLiteral(" R%1 ()").arg(i, 2, 10, QLatin1Char('0'));
    const QStringList before = SelectorLists::countryEntries(countries(), regions);
    ASSERT_EQ(before.size(), 1 + 19 + 4);
    // The 18 entries removed are ALL and R00 to R16. ALL is put back, so R17 and R18 are left
    // between it and the countries.
    const CountryHierarchy::Saved saved = CountryHierarchy::save(before, Rows{});
    EXPECT_EQ(saved.countryEntries,
              QStringList({All, QStringLiteral(" R17 ()"), QStringLiteral(" R18 ()")}) + countries());
}

TEST(CountryHierarchy, TheWindowIsFilledFromTheStoredEntriesAndTheCountries)
{
    std::array<QString, 16> stored;
    stored[2] = Nordic;
    // The leading blank and the parentheses are taken off, while the ", " after the last country
    // stays in the row's list.
    const Rows filled = CountryHierarchy::rowsFrom(stored);
    EXPECT_EQ(filled, rows({{2, {QStringLiteral("Nordic"), QStringLiteral("Sweden, Norway, ")}}}));
    // What is filled in is what is saved back.
    EXPECT_EQ(CountryHierarchy::save({All}, filled).stored, stored);

    EXPECT_EQ(CountryHierarchy::dropDownCountries(SelectorLists::countryEntries(countries(), {Nordic, OldBalkans})),
              countries());
}

// The editor on the real Selector, with the pick list the evening rebuilds
// the Country list from at each database opening.
class CountryHierarchyEditorTest : public SelectorFixture {
protected:
    CountryHierarchyEditorTest()
    {
        std::vector<DanceRecord> records;
        for (const auto& [name, country] :
             {std::pair{"Hambo", "Sweden"}, std::pair{"Springar", "Norway"}, std::pair{"Polska", "Sweden"},
              std::pair{"Sekstur", "Denmark"}, std::pair{"Pravo", "Bulgaria"}, std::pair{"Untitled", ""}}) {
            DanceRecord r = dance(QString::fromLatin1(name));
            r.Country = QString::fromLatin1(country);
            records.push_back(r);
            // Sweden comes twice and the last dance has no country, yet the list expected after a
            // save holds Sweden once and no empty entry.
            lists.addCountry(r.Country);
        }
        load(std::move(records));
        settings.countryGroups[0] = OldBalkans;
        lists.addCountry(OldBalkans); // as start-up adds the stored regions
        lists.addCountry(All);
        // Has to come last, because it reads both the pick list and the stored groups filled
        // above.
        rebuildLists();
    }

    // What the evening does when a database opens.
    void rebuildLists()
    {
        selector.setLists(SelectorLists::countryEntries(lists.countries(), settings.usedCountryGroups()), {});
    }

    Settings settings;
    PickLists lists;
    ScriptedPrompts prompts;
    // Declared after the settings, lists and prompts because members are built in order of
    // declaration and the editor is given all three.
    CountryHierarchyEditor editor{settings, lists, selector, prompts};
};

TEST_F(CountryHierarchyEditorTest, TheNordicRegionSelectsSwedenAndNorway)
{
    Rows r = editor.storedRows();
    EXPECT_EQ(r[0], (CountryHierarchy::Row{QStringLiteral("Balkans"), QStringLiteral("Bulgaria, ")}));
    r[0] = {}; // the old region is given up
    r[1].name = QStringLiteral("Nordic");
    // addCountry() returns the longer list and the test puts it into the row, so the second call
    // builds on the first: "Sweden, " and then "Sweden, Norway, ". An empty optional must not be
    // dereferenced, hence the ASSERT.
    for (const char* country : {"Sweden", "Norway"}) {
        const std::optional<QString> list = editor.addCountry(r[1], QString::fromLatin1(country));
        ASSERT_TRUE(list);
        r[1].countryList = *list;
    }
    // A single country is chosen first so that the return to all countries after the save can be
    // seen.
    selector.selectCountry(QStringLiteral("Denmark"));
    ASSERT_TRUE(editor.save(r));

    EXPECT_EQ(settings.countryGroups[1], Nordic);
    EXPECT_TRUE(settings.countryGroups[0].isEmpty());
    const QStringList expected = {All,
                                  Nordic,
                                  QStringLiteral("Bulgaria"),
                                  QStringLiteral("Denmark"),
                                  QStringLiteral("Norway"),
                                  QStringLiteral("Sweden")};
    EXPECT_EQ(selector.countryEntries(), expected);
    // "All Countries" again, and the filter has run.
    EXPECT_TRUE(selector.criteria().allCountries());
    EXPECT_EQ(selector.foundCount(), 6);

    selector.selectCountry(Nordic);
    EXPECT_EQ(found(), QStringList({"Hambo", "Polska", "Springar"}));

    // The next database opening rebuilds the same list: the old region does not come back.
    rebuildLists();
    // rebuildLists() reads the pick list and the settings, not the selector's entries. The old
    // region was added to both at the start, so it stays away just because the save cleared it
    // from both.
    EXPECT_EQ(selector.countryEntries(), expected);
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(CountryHierarchyEditorTest, AParenthesisLeftInARegionNameSavesNothing)
{
    // With the old region chosen, a reset of the choice or a new filter run over other entries
    // would show in the checks at the end.
    selector.selectCountry(OldBalkans);
    const QStringList entriesBefore = selector.countryEntries();
    const Settings settingsBefore = settings;
    const QStringList listsBefore = lists.countries();

    Rows r = editor.storedRows();
    // This row is valid and comes before the bad one, so saving row by row would leave Nordic
    // behind. All rows have to be checked before the first is stored.
    r[1] = {QStringLiteral("Nordic"), QStringLiteral("Sweden, ")};
    // Parentheses enclose the countries in an entry, so a name with its own pair would make the
    // entry ambiguous: " West (old) (Norway, )".
    r[5] = {QStringLiteral("West (old)"), QStringLiteral("Norway, ")};
    EXPECT_FALSE(editor.save(r));

    EXPECT_EQ(prompts.texts(), QStringList{CountryHierarchy::ParenthesisMessage});
    EXPECT_EQ(settings, settingsBefore);
    EXPECT_EQ(selector.countryEntries(), entriesBefore);
    EXPECT_EQ(lists.countries(), listsBefore);
    EXPECT_EQ(selector.criteria().country, OldBalkans);
    EXPECT_EQ(found(), QStringList{"Pravo"});
}

} // namespace
