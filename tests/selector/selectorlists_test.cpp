#include "selector/selectorlists.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

QStringList list(std::initializer_list<const char*> items)
{
    QStringList l;
    for (const char* item : items)
        l << QString::fromUtf8(item);
    return l;
}

TEST(SelectorLists, AllThenRegionsThenCountriesInNameOrder)
{
    const QStringList entries =
        SelectorLists::countryEntries(list({"serbia", "Bulgaria", "Österreich", "Oman", "Pakistan", "Serbia", ""}),
                                      list({" Nordic (Sweden, Norway, )", " Balkans (Bulgaria, Serbia, )"}));
    EXPECT_EQ(entries, list({"  ALL", " Balkans (Bulgaria, Serbia, )", " Nordic (Sweden, Norway, )", "Bulgaria", "Oman",
                             "Österreich", "Pakistan", "serbia"}));
    EXPECT_EQ(SelectorLists::choreographerEntries(list({"Yves Moreau", "Atanas Kolarovski", "Bora Ozkok"})),
              list({"all", "Atanas Kolarovski", "Bora Ozkok", "Yves Moreau"}));
}

TEST(SelectorLists, TypeAheadByFirstLetter)
{
    const QStringList entries = list({"  ALL", " Balkans (Bulgaria, )", "Bulgaria", "Greece", "Oman", "Österreich",
                                      "Pakistan", "Romania", "Russia", "Serbia"});
    struct Case {
        int current;
        char16_t key;
        int expected;
    };
    const Case cases[] = {
        {-1, u'r', 7}, // a new letter: its first entry, lower-case key
        {7, u'R', 8},  // the same letter again: the next entry with it
        {8, u'R', 7},  // past its last entry: back to the first
        {0, u'H', 4},  // no entry with H: the first one after it
        {0, u'C', 3},  // the first after C
        {3, u'Z', 9},  // nothing at or after Z: the last entry
        {4, u'O', 5},  // Österreich counts as an O
        {5, u'O', 4},  // and wraps back to Oman
        {4, u'P', 6},  // P goes past Österreich, which sorts among the O's
        {-1, u' ', 0}, // a blank picks "  ALL"
        {2, u'b', 2},  // Bulgaria is the only B entry: it stays
        {99, u'S', 9}, // a current index outside the list is ignored
        {-1, u'é', 3}, // an accented key counts as its letter: E, so the first entry after it
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectorLists::typeAhead(entries, c.current, QChar(c.key)), c.expected)
            << "current " << c.current << " key " << QString(QChar(c.key)).toStdString();
    EXPECT_EQ(SelectorLists::typeAhead(QStringList(), -1, QChar(u'A')), -1);
}

} // namespace
