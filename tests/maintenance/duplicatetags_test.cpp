#include "database/dancetable.h"
#include "maintenance/danceindex.h"
#include "maintenance/duplicatetags.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

std::vector<DanceRecord> dancesNamed(const QStringList& names)
{
    std::vector<DanceRecord> dances;
    for (const QString& name : names) {
        DanceRecord dance;
        dance.DisplayName = name;
        dance.Filename = name + QStringLiteral(".mp3");
        dance.Folder = QStringLiteral("C:\\Music");
        dances.push_back(dance);
    }
    return dances;
}

QString tagged(const QStringList& table, const QString& name)
{
    const TagOutcome outcome = TagDuplicateName(name, dancesNamed(table), -1, TagCaller::SingleAdd);
    EXPECT_FALSE(outcome.refused()) << outcome.refusal.toStdString();
    return outcome.name;
}

TEST(TagDuplicateName, GivesTheNextFreeTag)
{
    struct Case {
        QStringList table;
        QString name;
        QString expected;
    };
    const QString hora = QStringLiteral("Hora");
    const Case cases[] = {
        {{}, hora, hora},
        {{QStringLiteral("Alunelul")}, hora, hora},
        {{hora}, hora, QStringLiteral("Hora#01")},
        {{hora, QStringLiteral("Hora#01")}, hora, QStringLiteral("Hora#02")}, // a third Hora
        {{QStringLiteral("Hora#01")}, QStringLiteral("Hora#01"), QStringLiteral("Hora#02")},
        {{QStringLiteral("hora")}, hora, hora}, // letter case counts
        {{QStringLiteral("HORA"), QStringLiteral("hora")}, hora, hora},
        // Not tags: the whole name is the base.
        {{QStringLiteral("Hora#100")}, QStringLiteral("Hora#100"), QStringLiteral("Hora#100#01")},
        {{QStringLiteral("Hora#7")}, QStringLiteral("Hora#7"), QStringLiteral("Hora#7#01")},
        {{QStringLiteral("Hora#00")}, QStringLiteral("Hora#00"), QStringLiteral("Hora#00#01")},
        // A tag alone has an empty base and number 0.
        {{QStringLiteral("#03")}, QStringLiteral("#03"), QStringLiteral("#01")},
        {{QStringLiteral("#03"), QStringLiteral("#01")}, QStringLiteral("#03"), QStringLiteral("#02")},
        // "#01" splits into number 0 too, yet a duplicate of it moves on.
        {{QStringLiteral("#01")}, QStringLiteral("#01"), QStringLiteral("#02")},
        // The loader's numbers above 99 go on in their own two digits.
        {{QStringLiteral("Hora#99#01")}, QStringLiteral("Hora#99#01"), QStringLiteral("Hora#99#02")},
        // A name that meets Hora and later Hora#01 becomes Hora#02; a gap is used.
        {{hora, QStringLiteral("Hora#01"), QStringLiteral("Hora#03")}, hora, QStringLiteral("Hora#02")},
        {{hora, QStringLiteral("Hora#02")}, hora, QStringLiteral("Hora#01")},
        // Tagging never looks at other bases that merely start alike.
        {{QStringLiteral("Hora Mare"), QStringLiteral("Hora#01x")}, hora, hora},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tagged(c.table, c.name), c.expected)
            << c.name.toStdString() << " in " << c.table.join(u',').toStdString();
}

TEST(TagDuplicateName, RefusesAtTag99WithTheCallersEndingAndKeepsTheName)
{
    const QString ending1 = QStringLiteral(".  This is a tiny bit excessive.  Modify the display name to avoid the "
                                           "duplication.");
    const QString ending2 = QStringLiteral(".  This is a tiny bit excessive.  We will not be adding another.");
    struct Case {
        TagCaller caller;
        QString ending;
    };
    const Case cases[] = {
        {TagCaller::SingleAdd, ending1}, {TagCaller::UpdateDance, ending1}, {TagCaller::Run, ending2}};

    QStringList full{QStringLiteral("Hora")};
    for (int n = 1; n <= 99; ++n)
        full << withTag(QStringLiteral("Hora"), n);
    for (const Case& c : cases) {
        const TagOutcome x =
            TagDuplicateName(QStringLiteral("X#99"), dancesNamed({QStringLiteral("X#99")}), -1, c.caller);
        EXPECT_TRUE(x.refused());
        EXPECT_EQ(x.name, "X#99");
        EXPECT_EQ(x.refusal, QStringLiteral("You have 99 duplicate tags for X") + c.ending);

        // Every tag up to 99 taken: the dance keeps the name it came with.
        const TagOutcome hora = TagDuplicateName(QStringLiteral("Hora"), dancesNamed(full), -1, c.caller);
        EXPECT_EQ(hora.name, "Hora");
        EXPECT_EQ(hora.refusal, QStringLiteral("You have 99 duplicate tags for Hora") + c.ending);
    }
    // One below the limit is still tagged.
    full.removeLast();
    EXPECT_EQ(tagged(full, QStringLiteral("Hora")), "Hora#99");
}

TEST(TagDuplicateName, LeavesTheDanceItselfOut)
{
    // "Update a dance": the dance is in the table it is compared with.
    const std::vector<DanceRecord> table =
        dancesNamed({QStringLiteral("Alunelul"), QStringLiteral("Hora"), QStringLiteral("Zorba")});
    EXPECT_EQ(TagDuplicateName(QStringLiteral("Hora"), table, 1, TagCaller::UpdateDance).name, "Hora");
    // Renamed to another dance's name on the screen, then closed.
    EXPECT_EQ(TagDuplicateName(QStringLiteral("Zorba"), table, 1, TagCaller::UpdateDance).name, "Zorba#01");
    // Its stored name is left out, not every dance of that name.
    EXPECT_EQ(TagDuplicateName(QStringLiteral("Hora"), dancesNamed({QStringLiteral("Hora"), QStringLiteral("Hora")}), 0,
                               TagCaller::UpdateDance)
                  .name,
              "Hora#01");
}

TEST(TagDuplicateName, ARunOverAnUnsortedRangeNeverNamesTwoDancesAlike)
{
    // The run appends its new dances behind the table. "Hora#01" sits in front
    // of the first new "Hora", so a single pass would name the second one
    // "Hora#01" as well.
    const std::vector<DanceRecord> table = dancesNamed({QStringLiteral("Alunelul"), QStringLiteral("Hora#01")});
    DanceIndex index(table);
    std::vector<DanceRecord> front = table;
    QStringList given;
    for (int i = 0; i < 3; ++i) {
        const TagOutcome byIndex = TagDuplicateName(QStringLiteral("Hora"), index, TagCaller::Run);
        const TagOutcome byRange = TagDuplicateName(QStringLiteral("Hora"), front, -1, TagCaller::Run);
        ASSERT_FALSE(byIndex.refused());
        EXPECT_EQ(byIndex.name, byRange.name);
        given << byIndex.name;
        DanceRecord added = dancesNamed({byIndex.name}).front();
        index.add(added);
        front.push_back(added);
    }
    EXPECT_EQ(given, (QStringList{QStringLiteral("Hora"), QStringLiteral("Hora#02"), QStringLiteral("Hora#03")}));
}

// The literal single pass in table order: what the rule gives over a table in
// name order. (Names that are a tag alone are left out: a single pass tags a
// duplicate "#01" as "#01" again.)
QString singlePass(const std::vector<DanceRecord>& range, QString name)
{
    for (const DanceRecord& dance : range) {
        if (dance.DisplayName != name)
            continue;
        const TagSplit split = splitTag(name);
        if (split.number == 99)
            return QString();
        name = withTag(split.base, split.number + 1);
    }
    return name;
}

TEST(TagDuplicateName, OverATableInNameOrderEqualsASinglePass)
{
    const QStringList pool{QStringLiteral("Hora"),    QStringLiteral("hora"),      QStringLiteral("Hora#01"),
                           QStringLiteral("Hora#02"), QStringLiteral("Hora#04"),   QStringLiteral("HORA#03"),
                           QStringLiteral("Hora#7"),  QStringLiteral("Hora#7#01"), QStringLiteral("Ali Pasa"),
                           QStringLiteral("Hora#99"), QStringLiteral("Hora Mare")};
    std::mt19937 random(93);
    std::uniform_int_distribution<qsizetype> pick(0, pool.size() - 1);
    for (int round = 0; round < 300; ++round) {
        DanceTable table;
        const int size = static_cast<int>(random() % 12);
        for (int i = 0; i < size; ++i)
            table.append(dancesNamed({pool[pick(random)]}).front());
        table.sortByName();
        const QString name = pool[pick(random)];
        const TagOutcome outcome = TagDuplicateName(name, table.records(), -1, TagCaller::Run);
        EXPECT_EQ(outcome.refused() ? QString() : outcome.name, singlePass(table.records(), name))
            << name.toStdString();
    }
}

} // namespace
