#include "selector/selectionrules.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

using SelectionRules::countryMatches;

TEST(CountryRule, MatchesAtTheStartOrAfterANonLetter)
{
    struct Case {
        const char* country; // the record's, lower-cased
        const char* list;    // the list text, lower-cased
        bool matches;
    };
    const Case cases[] = {
        {"serbia", "serbia", true},
        {"serb", "serbia", true}, // a prefix of the entry
        {"serbia and montenegro", "serbia", false},
        {"bia", "serbia", false}, // inside a word
        {"bulgaria", " balkans (bulgaria, serbia, )", true},
        {"serbia", " balkans (bulgaria, serbia, )", true},
        {"romania", " balkans (bulgaria, serbia, )", false},
        // Only the start of an occurrence is checked.
        {"serb", " balkans (bulgaria, serbia, )", true},
        {"balkans", " balkans (bulgaria, serbia, )", true},
        // A later occurrence counts when an earlier one is inside a word.
        {"gary", "bulgary, gary", true},
        {"gary", "bulgary", false},
        // A letter outside a-z before the occurrence is a boundary.
        {"ire", "éire", true},
        {"", "serbia", false},
        {"serbia", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(countryMatches(QString::fromUtf8(c.country), QString::fromUtf8(c.list)), c.matches)
            << c.country << " in " << c.list;
}

TEST(WeekBoxes, TextThatIsNotAFiniteNumberCountsAsZero)
{
    struct Case {
        const char* text;
        double weeks;
    };
    const Case cases[] = {
        {"3", 3}, {" 2 ", 2}, {"1.5", 1.5}, {"-1", -1}, {"abc", 0}, {"3x", 0}, {"", 0}, {"nan", 0}, {"inf", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectionRules::weeks(QString::fromLatin1(c.text)), c.weeks) << c.text;
}

TEST(WeekBoxes, ReferenceDateIsTodayMinusWholeDays)
{
    const QDate today(2024, 3, 15);
    EXPECT_FALSE(SelectionRules::referenceDate(QString(), today).has_value());
    EXPECT_EQ(SelectionRules::referenceDate(QStringLiteral("abc"), today), today);
    EXPECT_EQ(SelectionRules::referenceDate(QStringLiteral("2"), today), QDate(2024, 3, 1));
    // 1.5 weeks are 10.5 days, rounded to 11.
    EXPECT_EQ(SelectionRules::referenceDate(QStringLiteral("1.5"), today), QDate(2024, 3, 4));
    // A negative count lies in the future.
    EXPECT_EQ(SelectionRules::referenceDate(QStringLiteral("-1"), today), QDate(2024, 3, 22));
    // Absurd counts stay valid dates beyond every record date.
    const auto past = SelectionRules::referenceDate(QStringLiteral("1e300"), today);
    ASSERT_TRUE(past && past->isValid());
    EXPECT_LT(*past, QDate(1900, 1, 1));
    const auto future = SelectionRules::referenceDate(QStringLiteral("-99999999999"), today);
    ASSERT_TRUE(future && future->isValid());
    EXPECT_GT(*future, QDate(9999, 1, 1));
}

} // namespace
