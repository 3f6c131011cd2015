/*
 * Checks the naming and ordering rules of the dance table. Names may end in a two-digit tag, which
 * splitTag() takes off and withTag() puts on. Lookup by name has to give the same answer as a scan
 * of the records, even after they were changed through references the table doesn't watch. Sorting
 * and insertionIndex() share one collation, so a name inserted at the index it returns keeps a
 * sorted table in order.
 */
#include "database/dancetable.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

TEST(TagSplit, SplitsOnlyRealTags)
{
    struct Case {
        const char* name;
        const char* base;
        int number;
    };
    // A tag is a # and exactly two digits at the very end, other than 00. Only the last one is
    // taken off, so Hora#99#01 gives Hora#99 and 1, while Hora#5 and Hora#123 stay whole.
    const Case cases[] = {
        {"Hora#05", "Hora", 5},
        {"Hora#5", "Hora#5", 0},
        {"Hora#00", "Hora#00", 0},
        {"Hora#x1", "Hora#x1", 0},
        {"#07", "", 0},
        {"Hora#99#01", "Hora#99", 1},
        {"Hora", "Hora", 0},
        {"Ho#ra#12", "Ho#ra", 12},
        {"Hora#123", "Hora#123", 0},
        {"", "", 0},
        {"#", "#", 0},
    };
    for (const Case& c : cases) {
        const TagSplit s = splitTag(QString::fromUtf8(c.name));
        EXPECT_EQ(s.base, QString::fromUtf8(c.base)) << c.name;
        EXPECT_EQ(s.number, c.number) << c.name;
    }
}

// A tag has room for two digits, so number 100 starts a second tag after #99. Splitting it again
// gives 1 and not 100: the count goes on in the base name, which is then Hora#99.
TEST(TagSplit, TagsAbove99ContinueAfter99)
{
    EXPECT_EQ(withTag(QStringLiteral("Hora"), 1), "Hora#01");
    EXPECT_EQ(withTag(QStringLiteral("Hora"), 99), "Hora#99");
    EXPECT_EQ(withTag(QStringLiteral("Hora"), 100), "Hora#99#01");
    EXPECT_EQ(withTag(QStringLiteral("Hora"), 101), "Hora#99#02");
    EXPECT_EQ(splitTag(withTag(QStringLiteral("Hora"), 100)).number, 1);
}

// Builds a table in the order given, without sorting, so the position in the list is the index
// that the tests expect. Fields other than the name keep their defaults.
DanceTable tableOf(const QStringList& names)
{
    DanceTable t;
    for (const QString& n : names) {
        DanceRecord r;
        r.DisplayName = n;
        t.append(r);
    }
    return t;
}

TEST(DanceTable, FindDanceByNameIsExactUnlessAskedForAPrefix)
{
    const DanceTable t = tableOf({QStringLiteral("Ali Pasa"), QStringLiteral("Alunelul"), QStringLiteral("Hora")});
    // A name that isn't found gives count() + 1, which is 4 for these three records and 1 for an
    // empty table. It is neither -1 nor count(), so callers must compare with the count before
    // they use the result as an index.
    EXPECT_EQ(t.FindDanceByName(QStringLiteral("Hora")), 2);
    EXPECT_EQ(t.FindDanceByName(QStringLiteral("hora")), t.count() + 1); // case-sensitive
    EXPECT_EQ(t.FindDanceByName(QStringLiteral("Zorba")), t.count() + 1);
    // A prefix search ignores case, unlike the exact one. AL fits both Ali Pasa and Alunelul and
    // the first is returned; a prefix longer than the name doesn't match.
    EXPECT_EQ(t.FindDanceByName(QStringLiteral("ALU"), true), 1);
    EXPECT_EQ(t.FindDanceByName(QStringLiteral("AL"), true), 0);
    EXPECT_EQ(t.FindDanceByName(QStringLiteral("ALUNELULX"), true), t.count() + 1);
    EXPECT_EQ(DanceTable().FindDanceByName(QStringLiteral("x")), 1);
}

// The lookup keeps an index of names; records change behind its back (a
// rename through a reference, a move, a sort, a new table) and it must still
// answer as a scan of the records would.
TEST(DanceTable, FindDanceByNameFollowsEveryChangeOfTheRecords)
{
    DanceTable t = tableOf(
        {QStringLiteral("Ali Pasa"), QStringLiteral("Alunelul"), QStringLiteral("Hora"), QStringLiteral("Mayim")});
    const QString hora = QStringLiteral("Hora");
    ASSERT_EQ(t.FindDanceByName(hora), 2);

    // The table isn't told about this write, so an index entry for Hora still points at row 2. The
    // lookup has to compare with the record itself before it trusts such an entry.
    t[2].DisplayName = QStringLiteral("Hora Mare"); // renamed in place
    EXPECT_EQ(t.FindDanceByName(hora), t.count() + 1);
    EXPECT_EQ(t.FindDanceByName(QStringLiteral("Hora Mare")), 2);
    t[0].DisplayName = hora; // another record takes the old name
    EXPECT_EQ(t.FindDanceByName(hora), 0);

    t.move(0, 3); // Alunelul, Hora Mare, Mayim, Hora
    EXPECT_EQ(t.FindDanceByName(hora), 3);
    EXPECT_EQ(t.FindDanceByName(QStringLiteral("Mayim")), 2);
    t.sortByName();
    // Compares the record found and not a fixed row, so it holds wherever the sort put the name.
    EXPECT_EQ(t[t.FindDanceByName(hora)].DisplayName, hora);
    EXPECT_EQ(t[t.FindDanceByName(QStringLiteral("Mayim"))].DisplayName, QStringLiteral("Mayim"));

    DanceRecord added;
    added.DisplayName = QStringLiteral("Zorba");
    t.append(added);
    EXPECT_EQ(t.FindDanceByName(QStringLiteral("Zorba")), t.count() - 1);
    // Removing the first record directly in the list moves the rest up by one: Zorba goes from row
    // 4 to row 3, which is again the last row.
    t.records().erase(t.records().begin());
    EXPECT_EQ(t.FindDanceByName(QStringLiteral("Zorba")), t.count() - 1);

    // The copy must go on answering from its own records after the original gets a new table.
    const DanceTable copy = t;
    t = tableOf({QStringLiteral("Zorba")});
    EXPECT_EQ(t.FindDanceByName(QStringLiteral("Zorba")), 0);
    EXPECT_EQ(t.FindDanceByName(hora), t.count() + 1);
    EXPECT_EQ(copy.FindDanceByName(QStringLiteral("Zorba")), copy.count() - 1);
    t.clear();
    EXPECT_EQ(t.FindDanceByName(QStringLiteral("Zorba")), 1);

    // Two records of one name (a table not yet renumbered): the first one.
    DanceTable twice = tableOf({QStringLiteral("A"), hora, QStringLiteral("B"), hora});
    EXPECT_EQ(twice.FindDanceByName(hora), 1);
}

TEST(DanceTable, SortAndInsertionFollowTheNameCollation)
{
    // The list mixes case, an apostrophe, a hyphen and a non-English letter. Plain code order
    // would put ali pasa and Çoban Çalgısı after Zorba.
    DanceTable t = tableOf({QStringLiteral("Zorba"), QStringLiteral("ali pasa"), QStringLiteral("Mayim-Mayim"),
                            QStringLiteral("Alunelul"), QStringLiteral("D'Hammerschmidts"),
                            QStringLiteral("Çoban Çalgısı"), QStringLiteral("Hora")});
    t[0].Comment = QStringLiteral("first");
    t.sortByName();
    const QStringList expected = {QStringLiteral("ali pasa"),      QStringLiteral("Alunelul"),
                                  QStringLiteral("Çoban Çalgısı"), QStringLiteral("D'Hammerschmidts"),
                                  QStringLiteral("Hora"),          QStringLiteral("Mayim-Mayim"),
                                  QStringLiteral("Zorba")};
    QStringList got;
    for (const DanceRecord& r : t.records())
        got << r.DisplayName;
    EXPECT_EQ(got, expected);
    EXPECT_EQ(t[6].Comment, "first"); // whole records move

    // insertionIndex() is asked about the table as sorted above. Bela Rada goes between Alunelul
    // at 1 and Çoban Çalgısı at 2, so the answer is 2; a name after the last gives the count, 7.
    EXPECT_EQ(t.insertionIndex(QStringLiteral("Bela Rada")), 2);
    EXPECT_EQ(t.insertionIndex(QStringLiteral("HORA")), 5); // after an equal name
    EXPECT_EQ(t.insertionIndex(QStringLiteral("Zz")), 7);
    EXPECT_EQ(t.insertionIndex(QStringLiteral("Mayim Mayim")), 5); // hyphen ignored, the space is not
}

TEST(DanceTable, EqualNamesKeepTheirOrderWhenSorted)
{
    // The three spellings of Hora are equal in the collation, so the sort must be stable: they
    // come out in the order they went in.
    DanceTable t = tableOf({QStringLiteral("b"), QStringLiteral("Hora"), QStringLiteral("HORA"), QStringLiteral("hora"),
                            QStringLiteral("a")});
    t.sortByName();
    QStringList got;
    for (const DanceRecord& r : t.records())
        got << r.DisplayName;
    EXPECT_EQ(got, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Hora"),
                                QStringLiteral("HORA"), QStringLiteral("hora")}));
}

TEST(DanceTable, MoveShiftsTheRecordsBetween)
{
    DanceTable t = tableOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    // The second argument is the row where the record ends up. The list a b c d becomes b c a d.
    t.move(0, 2);
    EXPECT_EQ(t[0].DisplayName, "b");
    EXPECT_EQ(t[2].DisplayName, "a");
    // Moving towards the front pushes the records between down by one, so b c a d becomes d b c a.
    t.move(3, 0);
    EXPECT_EQ(t[0].DisplayName, "d");
    EXPECT_EQ(t[3].DisplayName, "a");
}

} // namespace
