/*
 * Checks the guards for adding a single dance: finding a dance that already uses the chosen file,
 * refusing a typed tag, and refusing the name used last. The guards are plain functions that
 * return a table index or a message, with -1 or an empty string meaning no objection.
 */
#include "maintenance/addguards.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

DanceRecord dance(const QString& folder, const QString& fileName, const QString& name)
{
    DanceRecord r;
    r.Folder = folder;
    r.Filename = fileName;
    r.DisplayName = name;
    return r;
}

TEST(SingleAddGuards, FindsTheDanceOfTheChosenPath)
{
    // Row 0 has the right file in another folder. Rows 1 and 2 both match once letter case and the
    // closing backslash are ignored, and the earlier one is returned.
    const std::vector<DanceRecord> table{
        dance(QStringLiteral("D:\\Copies"), QStringLiteral("Hora.mp3"), QStringLiteral("Hora")),
        dance(QStringLiteral("C:\\Music\\"), QStringLiteral("HORA.MP3"), QStringLiteral("Hora#01")),
        dance(QStringLiteral("C:\\Music"), QStringLiteral("hora.mp3"), QStringLiteral("Hora synonym")),
    };
    const QString music = QStringLiteral("c:\\music");
    EXPECT_EQ(danceWithSamePath(table, music, QStringLiteral("Hora.mp3"), false), 1); // first in table order
    EXPECT_EQ(danceWithSamePath(table, music, QStringLiteral("Hora.mp3"), true), -1); // box ticked
    EXPECT_EQ(danceWithSamePath(table, QStringLiteral("C:\\Music\\Other"), QStringLiteral("Hora.mp3"), false), -1);
    EXPECT_EQ(danceWithSamePath(table, music, QStringLiteral("Alunelul.mp3"), false), -1);
    EXPECT_EQ(danceWithSamePath({}, music, QStringLiteral("Hora.mp3"), false), -1);

    EXPECT_EQ(alreadyInDatabaseNotice(table[1]),
              "Music file:\r\n  HORA.MP3\r\n is already in database.\r\nDisplayed as Hora#01\r\n"
              "You can change the Display Name to add a 'synonym' for this dance,  OR  select a different dance file "
              "to add");
}

TEST(SingleAddGuards, RefusesATypedTag)
{
    const QString refusal = QStringLiteral(
        "You already added this dance.\nIf you want to change its parameters, please use Update Dance screen or to "
        "make a 'synonym', change its Display Name here and press Add Dance");
    struct Case {
        const char* name;
        bool refused;
    };
    // A tag is # with exactly two digits from 01 to 99 at the very end. So "Hora#99#01" is refused
    // for its last part, while #00, #100 and a tag followed by a space pass.
    const Case cases[] = {
        {"Hora#05", true},  {"#05", true},       {"Hora#99#01", true}, {"Hora", false}, {"Hora#5", false},
        {"Hora#00", false}, {"Hora#100", false}, {"#00", false},       {"#", false},    {"Hora#05 ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(taggedNameRefusal(QString::fromUtf8(c.name)), c.refused ? refusal : QString()) << c.name;
}

TEST(SingleAddGuards, RefusesTheLastNameUsed)
{
    const QString refusal =
        QStringLiteral("This dance, with this name, is already in database.  Select another dance or hit quit");
    struct Case {
        const char* name;
        const char* last;
        bool refused;
    };
    // Spaces at the end do not make a name different, but spaces in front and letter case do. Two
    // empty names match without being refused, since nothing has been added yet.
    const Case cases[] = {
        {"Hora", "Hora", true},   {"Hora   ", "Hora", true},  {"hora", "Hora", false},
        {" Hora", "Hora", false}, {"Hora#01", "Hora", false}, {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lastNameRefusal(QString::fromUtf8(c.name), QString::fromUtf8(c.last)),
                  c.refused ? refusal : QString())
            << c.name;
}

} // namespace
