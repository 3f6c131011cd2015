/*
 * Checks how the selector reacts to the text in its search box. Depending on its marks and on the
 * substring option, a text either narrows the list of found dances or only scrolls to a name.
 * Tests load a list through the fixture, set a text, and compare found() in name order, or the top
 * row after a jump. Narrowing works on the result of the filters, so several tests follow one
 * search with another to show that nothing of the earlier one remains. The last tests cover
 * renames made after loading and extreme input.
 */
#include "selector/foldaccents.h"
#include "selectorfixture.h"

#include <cstdint>

namespace {

QStringList names(std::initializer_list<const char*> items)
{
    QStringList l;
    // Read as UTF-8 so the accented names in the literals arrive intact. The order of items
    // matters, because the lists are compared element by element.
    for (const char* item : items)
        l << QString::fromUtf8(item);
    return l;
}

// n names "Dance 01" ... in order.
QStringList numbered(int n, const char* stem = "Dance")
{
    QStringList l;
    // Numbers are padded to three digits, so 7 gives "Dance 007" and the name order agrees with
    // the numeric order up to 999.
    for (int i = 1; i <= n; ++i)
        l << QStringLiteral("%1 %2").arg(QString::fromLatin1(stem)).arg(i, 3, 10, QLatin1Char('0'));
    return l;
}

using SearchTest = SelectorFixture;

TEST_F(SearchTest, SubstringsOnNarrowsByFoldedNameOffOnlyScrolls)
{
    QStringList all = numbered(30);
    all << names({"Horà", "Hóra", "Orašče", "Zora", "Mórava"});
    loadNames(all);

    selector.setSearchSubstrings(true);
    selector.setSearchText(QStringLiteral("ora"));
    // Horà and Orašče fold to HORA and ORASČE; ó is not folded, so Hóra and
    // Mórava keep their accent and do not contain ORA.
    EXPECT_EQ(found(), names({"Horà", "Orašče", "Zora"}));

    // Switching the option off brings back all 35 dances. The same text then moves the top row to
    // the first name beginning with it, which rules out Horà and Zora.
    selector.setSearchSubstrings(false);
    EXPECT_EQ(selector.foundCount(), 35);
    selector.setSearchText(QStringLiteral("ora"));
    EXPECT_EQ(selector.foundCount(), 35);
    EXPECT_EQ(topName(), "Orašče");
}

TEST_F(SearchTest, HeadAndPartKeepsNamesStartingWithTheHeadAndHoldingThePartAfterIt)
{
    loadNames(names({"Tango Argentino", "Tan Go", "Tanec", "Gotan Tango", "Tángo", "Tan'go", "Tantara", "Hora"}));
    selector.setSearchText(QStringLiteral("TAN*GO"));
    // The part is looked for after the head. "Gotan Tango" holds both but does not start with TAN,
    // while Tanec and Tantara have no GO. Tángo qualifies through folding.
    EXPECT_EQ(found(), names({"Tan Go", "Tan'go", "Tángo", "Tango Argentino"}));
    EXPECT_TRUE(selector.splitSearch());

    // Still head-and-part: narrows the filter result again, not the last list.
    selector.setSearchText(QStringLiteral("TAN*"));
    // With nothing after the star, each name starting with TAN qualifies. That is 6, more than the
    // 4 listed before, so the search cannot have started from the previous list.
    EXPECT_EQ(selector.foundCount(), 6);

    // The next search without an inner star starts from the full filter result.
    selector.setSearchText(QStringLiteral("HORA"));
    EXPECT_FALSE(selector.splitSearch());
    EXPECT_EQ(selector.foundCount(), 8);
}

TEST_F(SearchTest, NamesAreFoldedTheSearchTextIsNot)
{
    loadNames(names({"Élan", "Éva", "Hora"}));
    selector.setSearchText(QStringLiteral("*É"));
    // The names fold to ELAN and EVA, so a typed É matches neither. A plain e matches both, as
    // case is ignored.
    EXPECT_TRUE(found().isEmpty());
    selector.setSearchText(QStringLiteral("*e"));
    EXPECT_EQ(found(), names({"Élan", "Éva"}));
}

TEST_F(SearchTest, CommentSearches)
{
    std::vector<DanceRecord> records;
    for (const auto& [name, comment] : {std::pair{"Hóra", "after the waltz"}, std::pair{"Hora", ""},
                                        std::pair{"Kolo", "like a HORA"}, std::pair{"Waltz", "slow"}}) {
        DanceRecord r = dance(QString::fromUtf8(name));
        r.Comment = QString::fromUtf8(comment);
        records.push_back(r);
    }
    load(std::move(records));
    selector.setSearchText(QStringLiteral("?Waltz"));
    // A single "?" searches comments only: the dance named Waltz is missing because its own
    // comment is "slow".
    EXPECT_EQ(found(), names({"Hóra"}));
    // Comment or name, neither folded.
    selector.setSearchText(QStringLiteral("*?hora"));
    EXPECT_EQ(found(), names({"Hora", "Kolo"}));
    selector.setSearchText(QStringLiteral("?*waltz"));
    EXPECT_EQ(found(), names({"Hóra", "Waltz"}));
}

TEST_F(SearchTest, LoneMarksAndMarkedTextsWithSubstringsOnChangeNothing)
{
    loadNames(numbered(5));
    selector.setSearchSubstrings(true);
    selector.setSearchText(QStringLiteral("002"));
    ASSERT_EQ(found(), names({"Dance 002"}));
    // The list is already down to one row. Treating "*00" as a search would bring back all five
    // dances, so an unchanged list shows that the text was ignored.
    for (const char* text : {"*", "?", "*00", "?00", "=Break"}) {
        selector.setSearchText(QString::fromLatin1(text));
        EXPECT_EQ(found(), names({"Dance 002"})) << text;
    }
}

TEST_F(SearchTest, AListThatFitsTheRowsNeverScrolls)
{
    // 23 dances fill the rows exactly and 24 is the first count that scrolls. Dance 012 has index
    // 11, which becomes the top row only for 24; for 23 the jump text is recorded but the top
    // stays 0.
    for (const int count : {23, 24}) {
        loadNames(numbered(count));
        selector.setSearchText(QStringLiteral("Dance 012"));
        EXPECT_EQ(selector.lastJumpText(), "Dance 012");
        EXPECT_EQ(selector.scrollBarShown(), count == 24);
        EXPECT_EQ(selector.top(), count == 24 ? 11 : 0) << count;
        // The last dance can become the top row, with blank rows under it.
        selector.setSearchText(QStringLiteral("Dance 9"));
        EXPECT_EQ(selector.top(), count == 24 ? 23 : 0) << count;
        // Rows count from 0, so row 1 lies directly under the top row. It is empty once the last
        // dance has become the top.
        EXPECT_EQ(selector.rowDance(1) == nullptr, count == 24);
        selector.setSearchText(QString());
    }
}

TEST_F(SearchTest, JumpToNameFindsTheFirstNameBeginningWithTheText)
{
    // Names of syllables with accents the name order treats as their letters,
    // apostrophes, hyphens and blanks, in mixed case.
    const char* syllables[] = {"ko", "lo", "Ha", "ra", "Šo", "pé", "Tin", "ça", "ü", "ñe", "d'", "ba-", "A", " "};
    const int syllableCount = static_cast<int>(std::size(syllables));
    // A fixed seed gives the same names on each run, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition, and the shift drops the low bits, which vary least in this
    // kind of generator.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    QSet<QString> seen;
    QStringList all;
    while (all.size() < 3000) {
        QString name;
        const int parts = 2 + static_cast<int>(next() % 4);
        for (int p = 0; p < parts; ++p)
            name += QString::fromUtf8(syllables[next() % syllableCount]);
        name = name.trimmed();
        // Trimming can leave nothing, and names differing only in case count as duplicates, so the
        // loop runs until 3000 distinct names exist.
        if (name.isEmpty() || seen.contains(name.toCaseFolded()))
            continue;
        seen.insert(name.toCaseFolded());
        all << name;
    }
    loadNames(all);
    ASSERT_EQ(selector.foundCount(), 3000);

    // Models the name order independently of the selector: apostrophes and hyphens do not count,
    // and accents and case are folded.
    auto key = [](QString text) {
        text.remove(QLatin1Char('\''));
        text.remove(QLatin1Char('-'));
        return FoldAccents(text);
    };
    std::vector<QString> keys;
    for (const DanceRecord& r : selector.dancesSelected())
        keys.push_back(key(r.DisplayName));
    int checked = 0;
    // Every seventh name keeps the run short, and since 7 is odd, the index alternates between
    // even and odd, so upper-case and lower-case texts take turns.
    for (size_t i = 0; i < keys.size(); i += 7) {
        const QString stripped = [&] {
            QString s = selector.dancesSelected()[static_cast<int>(i)].DisplayName;
            s.remove(QLatin1Char('\''));
            s.remove(QLatin1Char('-'));
            return s;
        }();
        for (int length = 1; length <= std::min<int>(6, static_cast<int>(stripped.size())); ++length) {
            const QString text = (i % 2 ? stripped.toLower() : stripped.toUpper()).left(length);
            if (text.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0)
                continue; // "A" scrolls to the top
            const QString wanted = key(text);
            size_t first = 0;
            // Ends at index i at the latest, because the text is the beginning of that name; an
            // earlier name with the same beginning is the right answer.
            while (!keys[first].startsWith(wanted))
                ++first;
            selector.JumpToName(text);
            ASSERT_EQ(selector.top(), static_cast<int>(first)) << text.toStdString();
            ++checked;
        }
    }
    // At most 429 names with 6 lengths each, 2574 jumps, are possible. The lower bound guards
    // against a loop that skips nearly everything and passes without testing.
    EXPECT_GT(checked, 1500);

    // Past every name: the last dance in the top row.
    selector.JumpToName(QStringLiteral("ZZZ"));
    EXPECT_EQ(selector.top(), 2999);
    selector.JumpToName(QStringLiteral("a"));
    EXPECT_EQ(selector.top(), 0);
}

TEST_F(SearchTest, JumpWithApostropheOrHyphenLooksForTheTypedTextFirst)
{
    // The 30 filler names sort first and bring the list to 35 entries, more than the rows hold, so
    // that jumps can move the top.
    QStringList all = numbered(30, "Bar");
    all << names({"D'Hammerschmiedsg'selln", "Dhol", "Mayim-Mayim", "Mayim Mayim", "Dha"});
    loadNames(all);
    selector.setSearchText(QStringLiteral("d'h"));
    // With the apostrophe dropped first, "dh" would land on Dha, which sorts earlier. The typed
    // form has to be tried before the stripped one.
    EXPECT_EQ(topName(), "D'Hammerschmiedsg'selln");
    // "Dh'o" is not typed anywhere: the marks are left out and the name order decides.
    selector.setSearchText(QStringLiteral("Dh'o"));
    EXPECT_EQ(topName(), "Dhol");
    EXPECT_EQ(selector.lastJumpText(), "Dho");
    selector.setSearchText(QStringLiteral("mayim-"));
    EXPECT_EQ(topName(), "Mayim-Mayim");
    selector.setSearchText(QStringLiteral("mayim "));
    EXPECT_EQ(topName(), "Mayim Mayim");
}

TEST_F(SearchTest, AFilterRunReappliesTheSearchText)
{
    std::vector<DanceRecord> records;
    for (const QString& name : numbered(40)) {
        DanceRecord r = dance(name);
        r.Complexity = name.endsWith(QLatin1Char('1')) ? 1 : 2; // Dance 001, 011, 021, 031
        records.push_back(r);
    }
    load(std::move(records));
    SignalLog log(selector);

    // A jump text scrolls the new list.
    selector.setSearchText(QStringLiteral("Dance 030"));
    EXPECT_EQ(selector.top(), 29);
    selector.setComplexity(2);
    EXPECT_EQ(selector.foundCount(), 36);
    // Dance 001, 011 and 021 have gone from above it, so its index is no longer 29; the jump has
    // to be made again in the new list.
    EXPECT_EQ(topName(), "Dance 030");
    EXPECT_EQ(log.focus, 1);

    // A narrowing text narrows it.
    selector.setSearchText(QStringLiteral("*3"));
    selector.setComplexity(1);
    // A text beginning with "*" is dropped rather than narrowing the new result.
    EXPECT_EQ(found(), names({"Dance 001", "Dance 011", "Dance 021", "Dance 031"}));
    EXPECT_TRUE(selector.searchText().isEmpty());
    EXPECT_EQ(log.texts, QStringList{QString()});

    selector.setSearchSubstrings(true);
    selector.setComplexity(0);
    selector.setSearchText(QStringLiteral("3"));
    EXPECT_EQ(selector.foundCount(), 13); // 003, 013, 023, 030..039 but 033 counted once
    selector.setComplexity(1);
    // The narrowing text is applied to the new filter result: of the four dances with complexity
    // 1, only 031 contains a 3.
    EXPECT_EQ(found(), names({"Dance 031"}));

    // With a week box in use the search box is left alone.
    log.focus = 0;
    selector.setWeekBox(Selector::WeekBox::PlayedOver, QStringLiteral("1"));
    // All four dances of complexity 1 are back, so the "3" that stays in the box no longer narrows
    // the list.
    EXPECT_EQ(selector.foundCount(), 4);
    EXPECT_EQ(selector.searchText(), "3");
    EXPECT_EQ(log.focus, 0);
}

TEST_F(SearchTest, TypingOverTheSelectedTextStartsFromTheFullResult)
{
    loadNames(names({"Tango", "Tanec", "Hora", "Kolo"}));
    selector.setSearchText(QStringLiteral("TAN*GO"));
    ASSERT_EQ(found(), names({"Tango"}));
    selector.typeOverSelection(QString(), QStringLiteral("*"));
    // The list of one must not survive the overtyping. The search after it finds Hora and Kolo,
    // which TAN*GO had dropped.
    EXPECT_EQ(selector.foundCount(), 4);
    EXPECT_EQ(selector.searchText(), "*");
    selector.setSearchText(QStringLiteral("*o"));
    EXPECT_EQ(found(), names({"Hora", "Kolo", "Tango"}));
}

TEST_F(SearchTest, NameSearchesFollowRenames)
{
    // Enough renames that the folded names are laid out again several times.
    loadNames(numbered(400));
    selector.setSearchSubstrings(true);
    for (int round = 1; round <= 4; ++round) {
        for (int i = 0; i < table.count(); i += 2)
            table[i].DisplayName = QStringLiteral("Dance %1 Šo%2").arg(i, 3, 10, QLatin1Char('0')).arg(round);
        selector.setSearchText(QStringLiteral("SO%1").arg(round));
        EXPECT_EQ(selector.foundCount(), 200) << round;
        // The names of the round before must be gone from the folded text. In round 1 this looks
        // for SO0, which no name ever held.
        selector.setSearchText(QStringLiteral("SO%1").arg(round - 1));
        EXPECT_EQ(selector.foundCount(), 0) << round;
    }
    selector.setSearchText(QStringLiteral("DANCE 400"));
    // Dance 400 sits at the odd index 399 and was never renamed, so it must still be found after
    // its neighbours have changed.
    EXPECT_EQ(found(), names({"Dance 400"}));
}

TEST_F(SearchTest, AnySearchTextIsSafe)
{
    QStringList all = numbered(500);
    all << names({"Tango", "D'Ham", "Mayim-Mayim"});
    loadNames(all);
    const QString longText(200'000, QLatin1Char('A'));
    QString controls;
    // Starts at 0, so the text has a null character in front and would look empty to code that
    // treats it as a C string.
    for (char16_t c = 0; c < 32; ++c)
        controls += QChar(c);
    const QString texts[] = {
        longText,
        QLatin1Char('*') + longText,
        QLatin1Char('?') + longText,
        QStringLiteral("*?") + longText,
        QStringLiteral("TAN*") + longText,
        longText + QStringLiteral("*GO"),
        QLatin1Char('\'') + longText,
        QString(100'000, QLatin1Char('\'')),
        QString(100'000, QLatin1Char('*')),
        controls,
        QLatin1Char('*') + controls,
        QString(QChar(0xD800)), // a lone surrogate
        QStringLiteral("*\u00DF"),
        QStringLiteral("*"),
        QStringLiteral("?"),
        QStringLiteral("'"),
        QStringLiteral("-'-"),
        QStringLiteral("="),
        QStringLiteral("=") + longText,
    };
    // Both modes are run because the same text takes a different path in each: with substrings on,
    // a plain text narrows the list instead of scrolling.
    for (const bool substrings : {false, true}) {
        selector.setSearchSubstrings(substrings);
        for (const QString& text : texts) {
            selector.setSearchText(text);
            EXPECT_LE(selector.foundCount(), 503);
            // Whatever the text, the top row must stay between 0 and maxTop(), even when the list
            // has just become empty.
            EXPECT_GE(selector.top(), 0);
            EXPECT_LE(selector.top(), selector.maxTop());
            selector.pressEnter(false);
            // Passes the raw text straight to the jump, including marks that setSearchText() would
            // handle as a search.
            selector.JumpToName(text);
            // Clearing the text lets each entry start from the full list rather than from what the
            // previous one left.
            selector.setSearchText(QString());
        }
    }
    // Only the "=" texts and the texts whose rows contain them queued anything.
    for (const QString& call : queue.calls)
        EXPECT_TRUE(call.startsWith(QLatin1String("message SHOW:")) || call.startsWith(QLatin1String("append ")))
            << call.left(40).toStdString();
}

} // namespace
