/*
 * Runs the Selector over a small table of dances and compares the names it finds with the expected
 * ones. Most setters run the filter at once, and the search text then narrows the result; edits to
 * the table, ticking the year range and typing into the country list wait for the next run.
 * Choices add up on the one selector of a test, so tests that go through several cases call
 * superClear() in between. The later tests cover how often the views are refreshed, the copies
 * held by the found list, and the favorites that can replace the filter. The last one asks a
 * SelectionFilter directly, without a selector.
 */
#include "selector/selectorlists.h"
#include "selectorfixture.h"

#include <functional>

namespace {

// Decodes UTF-8, so that a name such as "Moravac Šetnja" compares equal to the one in the table.
QStringList names(std::initializer_list<const char*> items)
{
    QStringList l;
    for (const char* item : items)
        l << QString::fromUtf8(item);
    return l;
}

// Seven dances whose fields each criterion tells apart (today is 2024-03-15).
class FilterTest : public SelectorFixture {
protected:
    // Each record starts from a new dance(), so a field not set here has its default and nothing
    // carries over from the record before. Many expected lists below rest on these values, so
    // changing one can alter several cases.
    void SetUp() override
    {
        std::vector<DanceRecord> records;
        DanceRecord r = dance(QStringLiteral("Alunelul"));
        r.Complexity = 1;
        r.Type = 1;
        r.Energy = 3;
        r.Style = 1;
        r.Country = QStringLiteral("Romania");
        r.Choreographer = QStringLiteral("Unknown");
        r.Year = 1950;
        // One bit per repertoire box: box 0 is 0b001, box 1 is 0b010, box 2 is 0b100.
        r.Repertoire = 0b001;
        r.Preferred = 1;
        r.LastPlayed = day(2024, 3, 10);
        records.push_back(r);

        r = dance(QStringLiteral("Ersko Kolo"));
        r.Complexity = 2;
        r.Type = 2;
        r.Energy = 2;
        r.Style = 2;
        // Shorter than "Serbia" on purpose, for the rule that a country which is a prefix of the
        // chosen entry matches too.
        r.Country = QStringLiteral("Serb");
        r.Choreographer = QStringLiteral("Atanas Kolarovski");
        r.Year = 1965;
        r.Repertoire = 0b010;
        // Between the two "over" cases: 8 weeks before 2024-03-15 is 2024-01-19, 12 weeks before
        // is 2023-12-22. The dance is therefore over 8 weeks but not over 12.
        r.LastPlayed = day(2024, 1, 1);
        r.LastTaught = day(2024, 2, 20);
        records.push_back(r);

        r = dance(QStringLiteral("Hora Pe Gheata"));
        r.Complexity = 3;
        r.Energy = 4;
        r.Country = QStringLiteral("Romania");
        r.Choreographer = QStringLiteral("Theodor Vasilescu");
        r.Year = 1988;
        r.Repertoire = 0b011;
        records.push_back(r);

        r = dance(QStringLiteral("Kopanica"));
        r.Complexity = 2;
        r.Type = 3;
        r.Energy = 5;
        r.Style = 3;
        r.Country = QStringLiteral("Bulgaria");
        r.Choreographer = QStringLiteral("Yves Moreau");
        r.Year = 1994;
        r.LastPlayed = day(2023, 12, 1, 21);
        records.push_back(r);

        r = dance(QStringLiteral("Moravac"));
        r.Complexity = 1;
        r.Type = 2;
        r.Energy = 3;
        // Longer than "Serbia", so choosing Serbia must not find this dance.
        r.Country = QStringLiteral("Serbia and Montenegro");
        r.Choreographer = QStringLiteral("atanas kolarovski");
        r.Year = 2001;
        r.Repertoire = 0b100;
        records.push_back(r);

        r = dance(QStringLiteral("Savila Se Bela Loza"));
        r.Complexity = 1;
        r.Energy = 1;
        r.Country = QStringLiteral("Serbia");
        records.push_back(r);

        r = dance(QStringLiteral("Zorba"));
        records.push_back(r); // no country, no choreographer
        load(std::move(records));
    }
};

TEST_F(FilterTest, EachCriterionKeepsItsDances)
{
    using S = Selector;
    // The choice is a function on the selector, so one case can make several choices in a row.
    struct Case {
        const char* what;
        std::function<void(Selector&)> choose;
        QStringList expected;
    };
    const Case cases[] = {
        {"complexity", [](S& s) { s.setComplexity(2); }, names({"Ersko Kolo", "Kopanica"})},
        {"type", [](S& s) { s.setType(2); }, names({"Ersko Kolo", "Moravac"})},
        {"energy Med-Slow", [](S& s) { s.setEnergy(4); }, names({"Hora Pe Gheata"})},
        {"style", [](S& s) { s.setStyle(1); }, names({"Alunelul"})},
        // A plain entry takes its own country and any country that is a
        // prefix of it, never a longer one.
        {"country", [](S& s) { s.selectCountry(QStringLiteral("Serbia")); },
         names({"Ersko Kolo", "Savila Se Bela Loza"})},
        {"country, other case", [](S& s) { s.selectCountry(QStringLiteral("ROMANIA")); },
         names({"Alunelul", "Hora Pe Gheata"})},
        {"region", [](S& s) { s.selectCountry(QStringLiteral(" Balkans (Bulgaria, Serbia, )")); },
         names({"Ersko Kolo", "Kopanica", "Savila Se Bela Loza"})},
        {"choreographer, any case", [](S& s) { s.selectChoreographer(QStringLiteral("ATANAS Kolarovski")); },
         names({"Ersko Kolo", "Moravac"})},
        {"choreographer nobody has", [](S& s) { s.selectChoreographer(QStringLiteral("Nobody")); }, QStringList()},
        {"year range",
         [](S& s) {
             // Ticking comes first and does not run the filter; moving the sliders does. Both ends
             // belong to the range, as Kopanica from 1994 is found.
             s.setUseYearRange(true);
             s.setYearFrom(1960);
             s.setYearTo(1994);
         },
         names({"Ersko Kolo", "Hora Pe Gheata", "Kopanica"})},
        {"played < 1 week", [](S& s) { s.setWeekBox(S::WeekBox::PlayedWithin, QStringLiteral("1")); },
         names({"Alunelul"})},
        {"played > 8 weeks", [](S& s) { s.setWeekBox(S::WeekBox::PlayedOver, QStringLiteral("8")); },
         names({"Ersko Kolo", "Hora Pe Gheata", "Kopanica", "Moravac", "Savila Se Bela Loza", "Zorba"})},
        {"played > 12 weeks", [](S& s) { s.setWeekBox(S::WeekBox::PlayedOver, QStringLiteral("12")); },
         names({"Hora Pe Gheata", "Kopanica", "Moravac", "Savila Se Bela Loza", "Zorba"})},
        {"taught < 4 weeks", [](S& s) { s.setWeekBox(S::WeekBox::TaughtWithin, QStringLiteral("4")); },
         names({"Ersko Kolo"})},
        {"taught > 4 weeks", [](S& s) { s.setWeekBox(S::WeekBox::TaughtOver, QStringLiteral("4")); },
         names({"Alunelul", "Hora Pe Gheata", "Kopanica", "Moravac", "Savila Se Bela Loza", "Zorba"})},
        {"repertoire shares a bit", [](S& s) { s.setRepertoireBox(1, true); }, names({"Ersko Kolo", "Hora Pe Gheata"})},
        {"two repertoire boxes",
         [](S& s) {
             // The boxes widen each other: the mask becomes 0b101, and a dance with at least one
             // of these bits is kept, such as Hora Pe Gheata with 0b011.
             s.setRepertoireBox(0, true);
             s.setRepertoireBox(2, true);
         },
         names({"Alunelul", "Hora Pe Gheata", "Moravac"})},
        {"preferred", [](S& s) { s.setPreferredOnly(true); }, names({"Alunelul"})},
        {"criteria combine",
         [](S& s) {
             // Different criteria narrow each other. Complexity 1 leaves Alunelul, Moravac and
             // Savila; of these the country keeps just Savila.
             s.setComplexity(1);
             s.selectCountry(QStringLiteral("serbia"));
         },
         names({"Savila Se Bela Loza"})},
    };
    for (const Case& c : cases) {
        selector.superClear();
        // All seven dances have to be back, or a choice left from the previous case would distort
        // this one.
        ASSERT_EQ(selector.foundCount(), 7);
        c.choose(selector);
        EXPECT_EQ(found(), c.expected) << c.what;
        // Matches marks exactly the found dances.
        for (const DanceRecord& r : table.records())
            EXPECT_EQ(r.Matches, c.expected.contains(r.DisplayName)) << c.what << ": " << r.DisplayName.toStdString();
    }
}

TEST_F(FilterTest, NeverPlayedPassesEveryOverAndFailsWithinUnlessItReachesBack)
{
    // Hora Pe Gheata, Moravac, Savila and Zorba were never played.
    for (const char* weeks : {"0", "1", "520", "abc", "-3"}) {
        // Cleared before each box, since an "over" and a "within" text would otherwise both apply.
        selector.superClear();
        selector.setWeekBox(Selector::WeekBox::PlayedOver, QString::fromLatin1(weeks));
        EXPECT_TRUE(found().contains(QStringLiteral("Zorba"))) << "over " << weeks;
        selector.superClear();
        selector.setWeekBox(Selector::WeekBox::PlayedWithin, QString::fromLatin1(weeks));
        EXPECT_FALSE(found().contains(QStringLiteral("Zorba"))) << "within " << weeks;
    }
    // 10,000 weeks reach back to 1832.
    selector.superClear();
    // Within 520 weeks, back to March 2014, the same dances failed. A dance never played thus
    // compares like one played on a date between 1832 and 2014.
    selector.setWeekBox(Selector::WeekBox::PlayedWithin, QStringLiteral("10000"));
    EXPECT_EQ(selector.foundCount(), 7);
}

TEST_F(FilterTest, WeekBoxesCompareWithMidnightOfTheReferenceDay)
{
    // One week before Friday 2024-03-15 is 2024-03-08: a dance played that
    // day was played within one week; one played that day after midnight was
    // not played "over" one week ago; one played the day before was.
    std::vector<DanceRecord> records;
    for (const auto& [name, when] :
         {std::pair{"A at midnight", day(2024, 3, 8)}, std::pair{"B in the evening", day(2024, 3, 8, 20)},
          std::pair{"C the day before", day(2024, 3, 7, 23)}}) {
        DanceRecord r = dance(QString::fromLatin1(name));
        r.LastPlayed = when;
        records.push_back(r);
    }
    load(std::move(records));
    // The limit is 2024-03-08 00:00 and belongs to both sides: "within" takes that moment and
    // later, "over" takes that moment and earlier. The dance at midnight is therefore in both
    // results.
    selector.setWeekBox(Selector::WeekBox::PlayedWithin, QStringLiteral("1"));
    EXPECT_EQ(found(), names({"A at midnight", "B in the evening"}));
    // An empty text switches the box off. Left at 1 week, it would combine with the next box and
    // leave just the dance at midnight.
    selector.setWeekBox(Selector::WeekBox::PlayedWithin, QString());
    selector.setWeekBox(Selector::WeekBox::PlayedOver, QStringLiteral("1"));
    EXPECT_EQ(found(), names({"A at midnight", "C the day before"}));
    // A text that is not a number is 0 weeks: the reference day is today.
    selector.setWeekBox(Selector::WeekBox::PlayedOver, QStringLiteral("x"));
    EXPECT_EQ(selector.foundCount(), 3);
    // Moving the clock does not run the filter by itself. The run takes the new day: 0 weeks back
    // is now 2024-03-08 00:00, so the dance at 20:00 drops out.
    clock.set(QDateTime(QDate(2024, 3, 8), QTime(12, 0)));
    selector.ApplySelection();
    EXPECT_EQ(found(), names({"A at midnight", "C the day before"}));
}

TEST_F(FilterTest, TickingTheYearRangeTakesEffectAtTheNextRun)
{
    // Zorba and Savila have no year (0), outside the sliders' bounds.
    selector.setUseYearRange(true);
    EXPECT_EQ(selector.foundCount(), 7);
    // This run is the first to apply the range. Complexity 1 alone would also give Savila, whose
    // year 0 lies below 1900.
    selector.setComplexity(1);
    EXPECT_EQ(found(), names({"Alunelul", "Moravac"}));

    selector.setYearFrom(1990);
    EXPECT_EQ(found(), names({"Moravac"}));
    // Sliders stay within their bounds.
    selector.setYearTo(5000);
    // The slider stops at the upper bound instead of taking 5000 or keeping its old value
    // unchecked.
    EXPECT_EQ(selector.criteria().yearTo, 2030);

    // Unticking moves both sliders back to the bounds and runs the filter.
    selector.setUseYearRange(false);
    EXPECT_EQ(selector.criteria().yearFrom, 1900);
    EXPECT_EQ(selector.criteria().yearTo, 2030);
    EXPECT_EQ(found(), names({"Alunelul", "Moravac", "Savila Se Bela Loza"}));
}

TEST_F(FilterTest, ClearSelectionsKeepsRepertoireRangeAndSubstringsSuperClearDoesNot)
{
    // Ersko Kolo meets every choice made here except "preferred", which is why nothing is found.
    // Used twice, so that both ways of clearing start from the same choices.
    auto chooseEverything = [this] {
        selector.setComplexity(2);
        selector.setType(2);
        selector.setEnergy(2);
        selector.setStyle(2);
        selector.selectCountry(QStringLiteral("Serbia"));
        selector.selectChoreographer(QStringLiteral("atanas kolarovski"));
        selector.setWeekBox(Selector::WeekBox::TaughtWithin, QStringLiteral("4"));
        selector.setPreferredOnly(true);
        selector.setRepertoireBox(1, true);
        selector.setUseYearRange(true);
        selector.setYearFrom(1960);
        selector.setSearchSubstrings(true);
        selector.setSearchText(QStringLiteral("KOLO"));
    };
    chooseEverything();
    EXPECT_EQ(selector.foundCount(), 0);
    // Created after the choices, so the log counts just what clearing sends out.
    SignalLog log(selector);
    selector.clearSelections();
    // The range stays ticked, but its sliders return to 1900 and 2030; yearFrom was 1960 before.
    SelectionCriteria expected = SelectionCriteria::withYearBounds(1900, 2030);
    expected.repertoireMask = 0b010;
    expected.useYearRange = true;
    EXPECT_EQ(selector.criteria(), expected);
    EXPECT_TRUE(selector.searchSubstrings());
    EXPECT_TRUE(selector.searchText().isEmpty());
    // The kept mask 0b010 still filters: these two have the bit, and their years 1965 and 1988 lie
    // in the range.
    EXPECT_EQ(found(), names({"Ersko Kolo", "Hora Pe Gheata"}));
    EXPECT_EQ(log.focus, 1);

    chooseEverything();
    // Drops what the setters may have logged, so that the single "false" checked below comes from
    // superClear().
    log.substrings.clear();
    selector.superClear();
    EXPECT_EQ(selector.criteria(), SelectionCriteria::withYearBounds(1900, 2030));
    EXPECT_FALSE(selector.searchSubstrings());
    EXPECT_EQ(log.substrings, QList<bool>{false}); // so that the settings keep it
    EXPECT_EQ(selector.foundCount(), 7);
}

TEST_F(FilterTest, TypeAheadRunsTheFilterTypingIntoTheListDoesNot)
{
    // The type-ahead moves through these entries, so the list has to be set before a key is sent.
    selector.setLists(SelectorLists::countryEntries({QStringLiteral("Romania"), QStringLiteral("Serb"),
                                                     QStringLiteral("Serbia"), QStringLiteral("Bulgaria")},
                                                    {}),
                      {});
    selector.countryKey(QChar(u's'));
    EXPECT_EQ(selector.criteria().country, "Serb");
    EXPECT_EQ(found(), names({"Ersko Kolo"}));
    // The same key again goes on to the next entry with that letter, from Serb to Serbia, which
    // takes in both countries.
    selector.countryKey(QChar(u's'));
    EXPECT_EQ(found(), names({"Ersko Kolo", "Savila Se Bela Loza"}));

    // The typed text is stored but the found list stays as it was. The next choice runs the filter
    // with both: Romania and complexity 3.
    selector.editCountryText(QStringLiteral("Romania"));
    EXPECT_EQ(found(), names({"Ersko Kolo", "Savila Se Bela Loza"}));
    selector.setComplexity(3);
    EXPECT_EQ(found(), names({"Hora Pe Gheata"}));
    // A blank text means all countries.
    selector.editCountryText(QStringLiteral("   "));
    EXPECT_TRUE(selector.criteria().allCountries());
}

TEST_F(FilterTest, OneChangeRefreshesTheViewsOnce)
{
    // A search text is in place beforehand, so that one choice causes two steps, filtering and
    // narrowing. The views must still hear of it once, after the second.
    selector.setSearchSubstrings(true);
    selector.setSearchText(QStringLiteral("O"));
    SignalLog log(selector);
    // The filter runs, then the search text narrows its result again.
    selector.setComplexity(1);
    EXPECT_EQ(log.criteria, 1);
    EXPECT_EQ(log.foundList, 1);
    EXPECT_EQ(log.focus, 1);
    EXPECT_EQ(found(), names({"Moravac", "Savila Se Bela Loza"}));
    // Choosing the same value again changes nothing.
    selector.setComplexity(1);
    EXPECT_EQ(log.criteria, 1);
    EXPECT_EQ(log.foundList, 1);
}

TEST_F(FilterTest, EditedRecordsAreSeenByTheNextRun)
{
    selector.setSearchSubstrings(true);
    table[table.FindDanceByName(QStringLiteral("Zorba"))].Country = QStringLiteral("Serbia");
    // The index is taken before the renaming, since a search for the old name would no longer lead
    // to this record.
    const int moravac = table.FindDanceByName(QStringLiteral("Moravac"));
    table[moravac].DisplayName = QStringLiteral("Moravac Šetnja");
    table[moravac].Comment = QStringLiteral("slow start");
    selector.selectCountry(QStringLiteral("serbia"));
    EXPECT_EQ(found(), names({"Ersko Kolo", "Savila Se Bela Loza", "Zorba"}));
    selector.selectCountry(QString());
    // The new name is found by its folded form, Š as S. A folded name kept from before the edit
    // would not hold this text.
    selector.setSearchText(QStringLiteral("SETNJA"));
    EXPECT_EQ(found(), names({"Moravac Šetnja"}));
    selector.setSearchText(QStringLiteral("*?SLOW"));
    EXPECT_EQ(found(), names({"Moravac Šetnja"}));

    // A reload with fewer dances.
    loadNames({QStringLiteral("Tino Mori")});
    // Substring search is still on, so the text may stand in the middle of the name. Anything kept
    // for the seven earlier dances must not affect the one row there is now.
    selector.setSearchText(QStringLiteral("MORI"));
    EXPECT_EQ(found(), names({"Tino Mori"}));
}

TEST_F(FilterTest, TheFoundListShowsTheTableAsOfTheLastRun)
{
    const int kolo = table.FindDanceByName(QStringLiteral("Ersko Kolo"));
    // Looks the dance up anew at each call, because a run replaces the found records and a
    // reference kept from before could dangle. The static record gives the function something
    // valid to refer to when the dance is not in the list.
    auto foundKolo = [this]() -> const DanceRecord& {
        for (const DanceRecord& r : selector.dancesSelected()) {
            if (r.DisplayName == QLatin1String("Ersko Kolo"))
                return r;
        }
        static const DanceRecord none;
        return none;
    };
    table[kolo].Speed = 1.05;
    table[kolo].Comment = QStringLiteral("new comment");
    table[kolo].LastPlayed = day(2024, 3, 15, 21);
    // The list holds copies of the records: the table already has 1.05 here, while the found dance
    // still shows the speed of the last run.
    EXPECT_EQ(foundKolo().Speed, 1.0);
    EXPECT_TRUE(foundKolo().Comment.isEmpty());
    selector.ApplySelection();
    EXPECT_EQ(foundKolo().Speed, 1.05);
    EXPECT_EQ(foundKolo().Comment, "new comment");
    EXPECT_EQ(foundKolo().LastPlayed, day(2024, 3, 15, 21));

    // A dance that starts playing is crossed out in the table and in the list.
    int rowsChanged = 0;
    QObject::connect(&selector, &Selector::rowsChanged, [&] { ++rowsChanged; });
    table[kolo].CrossedOut = true;
    // Marks the list's copy by name. The table has its own mark, set one line earlier, and both
    // are needed: without the table's, the next run would lose the mark.
    selector.markCrossedOut(QStringLiteral("Ersko Kolo"));
    EXPECT_TRUE(foundKolo().CrossedOut);
    EXPECT_EQ(rowsChanged, 1);
    selector.markCrossedOut(QStringLiteral("Ersko Kolo"));
    // A dance that is already crossed out causes no further signal.
    EXPECT_EQ(rowsChanged, 1);
    selector.ApplySelection();
    EXPECT_TRUE(foundKolo().CrossedOut);
    // The list's own mark does not outlive a run when the table lacks it.
    table[kolo].CrossedOut = false;
    selector.ApplySelection();
    EXPECT_FALSE(foundKolo().CrossedOut);
}

TEST_F(FilterTest, FavoritesModeShowsTheFavoritesInsteadUntilCleared)
{
    selector.setSearchSubstrings(true);
    int calls = 0;
    // Stands in for a favorites file: it looks up each name, keeps those the current choices allow
    // and hands their indexes to showList().
    selector.setFavoritesHook([&] {
        ++calls;
        std::vector<int> favorites;
        const SelectionFilter filter = selector.currentFilter();
        for (const char* name : {"Zorba", "Alunelul", "Missing", "Moravac"}) {
            const int index = table.FindDanceByName(QString::fromLatin1(name));
            // The bound is checked first, because "Missing" is not in the table and its index must
            // not reach table[index].
            if (index < table.count() && filter.matchesFavorite(table[index]))
                favorites.push_back(index);
        }
        selector.showList(favorites);
        return true;
    });
    // With the mode off, a run uses the normal filter and leaves the hook alone.
    selector.ApplySelection();
    EXPECT_EQ(calls, 0);
    selector.setFavoritesMode(true);
    selector.setComplexity(1);
    // One call in all: switching the mode on did not call the hook, the choice of complexity did.
    EXPECT_EQ(calls, 1);
    // In the file's order, narrowed by the choices.
    EXPECT_EQ(found(), names({"Alunelul", "Moravac"}));

    selector.clearSelections();
    EXPECT_FALSE(selector.favoritesMode());
    // The mode is switched off before the filter runs again, so the hook is not called and the
    // whole table returns.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(selector.foundCount(), 7);
}

TEST(FavoriteFilter, CountryAndChoreographerAreLiteralAndPreferredIsIgnored)
{
    SelectionCriteria c;
    c.country = QStringLiteral(" Balkans (Bulgaria, Serbia, )");
    c.choreographer = QStringLiteral("Yves Moreau");
    c.preferredOnly = true;
    // The day is passed in, so no clock is involved; no week box is set either.
    const SelectionFilter filter(c, QDate(2024, 3, 15));
    DanceRecord r;
    r.Country = QStringLiteral("Bulgaria");
    r.Choreographer = QStringLiteral("Yves Moreau");
    EXPECT_TRUE(filter.matchesFavorite(r));
    EXPECT_FALSE(filter.matches(r));     // not preferred
    r.Country = QStringLiteral("garia"); // no word-boundary rule
    // The dance's country just has to occur somewhere in the chosen text, and "garia" is part of
    // "Bulgaria".
    EXPECT_TRUE(filter.matchesFavorite(r));
    r.Country = QStringLiteral("bulgaria"); // case-sensitive
    EXPECT_FALSE(filter.matchesFavorite(r));
    r.Country = QString();
    // The empty text occurs in every text, so a plain search would accept this dance; a dance
    // without a country is refused all the same.
    EXPECT_FALSE(filter.matchesFavorite(r));
    r.Country = QStringLiteral("Serbia");
    // The country fits again, so the refusal comes from the choreographer alone: here upper and
    // lower case count, unlike in the normal filter.
    r.Choreographer = QStringLiteral("yves moreau");
    EXPECT_FALSE(filter.matchesFavorite(r));
}

} // namespace
