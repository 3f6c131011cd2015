/*
 * Checks the order in which dance names are sorted. A table of pairs pins the sign of compare(),
 * and less() and the byte order of key() have to agree with it, so sorting by names and sorting by
 * keys give the same list. The last test proves this on a whole evening of dances, shuffled and
 * sorted both ways. The tests share the single object that instance() returns.
 */
#include "platform/namecollation.h"

#include <QStringList>

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

// Reduces a comparison result to -1, 0 or 1, because compare() is held only to its sign: 7 gives 1
// - 0 = 1, and -3 gives 0 - 1 = -1.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

// Orders two names by their sort keys alone, without compare(), and returns -1, 0 or 1 so that the
// result can be set directly against Pair::order.
int keySign(const QString& a, const QString& b)
{
    const NameCollation& c = NameCollation::instance();
    // QByteArray compares bytes as unsigned, as memcmp does.
    const QByteArray ka = c.key(a);
    const QByteArray kb = c.key(b);
    return ka < kb ? -1 : (ka == kb ? 0 : 1);
}

struct Pair {
    QString a;
    QString b;
    int order; // sign of compare(a, b)
};

TEST(NameCollation, OrdersPairsOfNames)
{
    const Pair pairs[] = {
        // Letter case does not count.
        {"hora", "Hora", 0},
        {"HORA MARE", "hora mare", 0},
        {"Pravo horo", "Pravo Horo", 0},
        // Apostrophes and hyphens are skipped, in their typographic forms too.
        {"Mayim-Mayim", "MayimMayim", 0},
        {"D'Hammerschmidts", "DHammerschmidts", 0},
        {"D'Hammerschmidts", "dhammerschmidts", 0},
        {QStringLiteral("Ma Na\u2019avu"), "Ma Naavu", 0},
        {QStringLiteral("\u2018Ali\u2019"), "Ali", 0},
        {"`Ali", "Ali", 0},
        {QStringLiteral("Zemer\u2013Atik"), "ZemerAtik", 0},
        {QStringLiteral("Zemer\u2014Atik"), "Zemer-Atik", 0},
        {QStringLiteral("Erev\u2010Ba"), QStringLiteral("Erev\u2011Ba"), 0},
        {"'-'", "", 0},
        // Spaces are not skipped: a space sorts before any letter.
        {"Mayim Mayim", "Mayim-Mayim", -1},
        {"Hora Mare", "HoraMare", -1},
        {"Ma Na'avu", "Mayim Mayim", -1},
        {"Pravo", "Pravo Horo", -1},
        // Accents count, but only after the letters: Ç sorts with C.
        {QStringLiteral("\u00C7oban"), "Coban", 1},
        {QStringLiteral("\u00C7oban"), "Cobankat", -1},
        {QStringLiteral("\u00C7oban"), "Zorba", -1},
        {QStringLiteral("\u010Cerkeska"), "Ciuleandra", -1},
        {QStringLiteral("S\u00E2rba"), "Sirba", -1},
        {"Zillertaler Landler", QStringLiteral("Zillertaler L\u00E4ndler"), -1},
        {QStringLiteral("Has\u00E1piko"), "Hasapiko", 1},
        {QStringLiteral("\u00C7oban"), QStringLiteral("\u00E7OBAN"), 0},
        // Digits before letters, digit by digit.
        {"12th Street Rag", "Ajde Jano", -1},
        {"10 Hora", "2 Hora", -1},
        {"Alunelul", "Ana Hora", -1},
        {"Kol Dodi", "Kolo", -1},
    };
    const NameCollation& collation = NameCollation::instance();
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.a.toStdString() + " vs " + p.b.toStdString());
        EXPECT_EQ(sign(collation.compare(p.a, p.b)), p.order);
        // Swapping the names must flip the sign; for equal names -0 is still 0, so they must be
        // equal both ways round.
        EXPECT_EQ(sign(collation.compare(p.b, p.a)), -p.order);
        // less() is strict: "hora" and "Hora" compare equal, so it must be false for them.
        // std::sort relies on that.
        EXPECT_EQ(collation.less(p.a, p.b), p.order < 0);
        EXPECT_EQ(keySign(p.a, p.b), p.order) << "the keys order as compare() does";
    }
}

TEST(NameCollation, KeysCarryNoTerminatorAndLongNamesWork)
{
    const NameCollation& collation = NameCollation::instance();
    const QByteArray key = collation.key(u"Alunelul");
    ASSERT_FALSE(key.isEmpty());
    // A QByteArray carries its own length, so a terminator counted into the key would show up here
    // as a last zero byte.
    EXPECT_NE(key.back(), '\0');

    // Longer than the stack buffer the marks are stripped into.
    QString hyphenated;
    QString plain;
    // A hundred rounds give 500 characters with hyphens and 400 without. With hyphens skipped and
    // letter case ignored, both come down to the same name.
    for (int i = 0; i < 100; ++i) {
        hyphenated += QStringLiteral("Hora-");
        plain += QStringLiteral("hora");
    }
    EXPECT_EQ(collation.compare(hyphenated, plain), 0);
    EXPECT_EQ(collation.key(hyphenated), collation.key(plain));
    // The one extra letter after 400 equal ones must still decide, so a long name may not be cut
    // short before it is compared.
    EXPECT_LT(collation.compare(plain, plain + "a"), 0);
}

TEST(NameCollation, IsOneSharedInstance)
{
    EXPECT_EQ(&NameCollation::instance(), &NameCollation::instance());
}

TEST(NameCollation, SortsAnEveningOfDances)
{
    // No two names here may compare equal: std::sort does not keep the order of equal elements, so
    // such a pair could come out either way round.
    const QStringList expected = {
        "12th Street Rag",
        "Ajde Jano",
        QStringLiteral("Ali Pa\u015Fa"),
        "Alunelul",
        QStringLiteral("Bu\u010Dimi\u0161"),
        QStringLiteral("\u010Cerkeska"),
        "Ciuleandra",
        QStringLiteral("\u00C7oban Havas\u0131"),
        "Cobankat",
        "D'Hammerschmidts",
        "Dospatsko",
        "Eleno Mome",
        "Erev Ba",
        "Ersko Kolo",
        QStringLiteral("Has\u00E1piko"),
        "Hava Nagila",
        QStringLiteral("Hora de la Boto\u015Fani"),
        "Hora Mare",
        "Jove Male Mome",
        "Kol Dodi",
        "Kulsko Horo",
        "Lesnoto",
        "Ma Na'avu",
        "Mayim-Mayim",
        "Niguno Shel Yossi",
        "Pravo Horo",
        "Rustemul",
        QStringLiteral("S\u00E2rba pe loc"),
        QStringLiteral("\u0160etnja"),
        "Syrtos",
        "Tropanka",
        "Tsamiko",
        "Zemer Atik",
        QStringLiteral("Zillertaler L\u00E4ndler"),
        "Zorba",
    };
    const NameCollation& collation = NameCollation::instance();
    // Fixed seeds make a failure repeatable; the seed is printed with it.
    for (unsigned seed = 1; seed <= 5; ++seed) {
        QStringList names = expected;
        std::shuffle(names.begin(), names.end(), std::mt19937(seed));
        std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return collation.less(a, b); });
        EXPECT_EQ(names, expected) << "seed " << seed;

        // The offset gives the sort by keys its own shuffles, seeds 101 to 105, instead of the
        // already sorted list.
        std::shuffle(names.begin(), names.end(), std::mt19937(seed + 100));
        std::sort(names.begin(), names.end(),
                  [&](const QString& a, const QString& b) { return collation.key(a) < collation.key(b); });
        EXPECT_EQ(names, expected) << "by keys, seed " << seed;
    }
}

} // namespace
