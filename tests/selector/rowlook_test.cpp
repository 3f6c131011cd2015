/*
 * Checks how a dance record and a set of colour options become the look of one list row:
 * background colour, bold, strike-through and video mark. Colours are integers with red in the low
 * byte. RowLook::of() takes the record by pointer, with null meaning an empty row, and
 * Colours::fromSettings() fills the options from the settings of one database. The last test
 * covers the brightness rule by which a text colour is chosen for a background.
 */
#include "database/dancerecord.h"
#include "selector/rowlook.h"
#include "settings/settings.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

RowLook::Colours typeColours()
{
    RowLook::Colours colours;
    // Gives the types distinguishable greys: type 1 reads slot 0, 0x101010, and type 8 reads slot
    // 7, 0x808080.
    for (int i = 0; i < 8; ++i)
        colours.typeColours[static_cast<std::size_t>(i)] = 0x101010 * (i + 1);
    // Slot 4 belongs to type 5. It holds a marker instead of a real colour, and the marker has to
    // come through unchanged.
    colours.typeColours[4] = Settings::SystemButtonColour;
    return colours;
}

DanceRecord dance(int type, int complexity)
{
    DanceRecord d;
    d.DisplayName = QStringLiteral("Hora");
    d.Type = static_cast<std::uint8_t>(type);
    d.Complexity = static_cast<std::uint8_t>(complexity);
    return d;
}

TEST(RowLook, ColourFollowsTypeOrDifficulty)
{
    struct Case {
        bool byDifficulty;
        int type;
        int complexity;
        int colour;
    };
    // By difficulty, levels 1 to 3 give green, yellow and red. A level outside that range gives
    // white and does not fall back to the type colour, even though type 1 has one here.
    const Case cases[] = {
        {false, 1, 3, 0x101010},
        {false, 8, 0, 0x808080},
        {false, 5, 1, Settings::SystemButtonColour}, // the platform's button colour stays a marker
        {false, 0, 1, RowLook::White},               // a type without an option
        {false, 9, 1, RowLook::White},
        {true, 1, 1, 0x00FF00},
        {true, 1, 2, 0x00FFFF}, // yellow: red and green, red in the low byte
        {true, 1, 3, 0x0000FF},
        {true, 1, 0, RowLook::White},
        {true, 1, 4, RowLook::White},
    };
    for (const Case& c : cases) {
        RowLook::Colours colours = typeColours();
        colours.byDifficulty = c.byDifficulty;
        const DanceRecord d = dance(c.type, c.complexity);
        EXPECT_EQ(RowLook::of(&d, colours).colour, c.colour)
            << "by difficulty " << c.byDifficulty << ", type " << c.type << ", complexity " << c.complexity;
    }
}

TEST(RowLook, BoldStrikeAndVideo)
{
    struct Case {
        int preferred;
        bool crossedOut;
        bool duplicateWarning;
        bool hasVideo;
        bool bold;
        bool struck;
    };
    // Strike-through needs both flags: a dance crossed out while the warning is off stays plain,
    // and so does one not crossed out while it is on. Bold depends on Preferred alone, so the last
    // row is bold and struck at once.
    const Case cases[] = {
        {1, false, true, false, true, false}, {2, false, true, false, false, false}, // only 1 means preferred
        {0, true, true, true, false, true},   {0, true, false, false, false, false}, // played, but the warning is off
        {1, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        DanceRecord d = dance(1, 1);
        d.Preferred = static_cast<std::uint8_t>(c.preferred);
        d.CrossedOut = c.crossedOut;
        if (c.hasVideo)
            d.VideoFile = QStringLiteral("hora.mp4");
        RowLook::Colours colours = typeColours();
        colours.duplicateWarning = c.duplicateWarning;
        const RowLook look = RowLook::of(&d, colours);
        EXPECT_FALSE(look.blank);
        EXPECT_EQ(look.text, QStringLiteral("Hora"));
        EXPECT_EQ(look.bold, c.bold);
        EXPECT_EQ(look.struck, c.struck);
        EXPECT_EQ(look.video, c.hasVideo);
    }
    // A null record must equal a default-constructed RowLook in every compared field, so blank
    // rows carry nothing over from the colours passed in.
    EXPECT_EQ(RowLook::of(nullptr, typeColours()), RowLook());
    EXPECT_TRUE(RowLook::of(nullptr, typeColours()).blank);
}

TEST(RowLook, ColoursComeFromTheOpenDatabase)
{
    Settings s;
    // Both databases get a different colour in the same slot, so reading the wrong one shows at
    // once. Each switch is turned on for one database only, and the other must still read false.
    s.setTypeColour(DatabaseId::International, 0, Settings::rgb(1, 2, 3));
    s.setTypeColour(DatabaseId::Israeli, 0, Settings::rgb(9, 9, 9));
    s.setColoursByDifficulty(DatabaseId::Israeli, true);
    s.setDuplicateWarning(DatabaseId::International, true);

    const RowLook::Colours international = RowLook::Colours::fromSettings(s, DatabaseId::International);
    EXPECT_EQ(international.typeColours[0], Settings::rgb(1, 2, 3));
    EXPECT_FALSE(international.byDifficulty);
    EXPECT_TRUE(international.duplicateWarning);
    const RowLook::Colours israeli = RowLook::Colours::fromSettings(s, DatabaseId::Israeli);
    EXPECT_EQ(israeli.typeColours[0], Settings::rgb(9, 9, 9));
    EXPECT_TRUE(israeli.byDifficulty);
    EXPECT_FALSE(israeli.duplicateWarning);
}

TEST(IsBrightColor, WeightedSumAbove77)
{
    struct Case {
        int rgb;
        bool bright;
    };
    // The sums in the remarks fit the usual luma weights 0.299, 0.587 and 0.114. For green, 132 *
    // 0.587 is about 77.5 and passes the limit of 77, while 131 * 0.587 is about 76.9 and does
    // not. The pair fixes the limit to a single step of green.
    const Case cases[] = {
        {Settings::rgb(255, 255, 255), true}, {Settings::rgb(0, 0, 0), false},
        {Settings::rgb(255, 0, 0), false}, // 76.2: pure red takes white text
        {Settings::rgb(0, 0, 255), false}, // 29.1
        {Settings::rgb(0, 132, 0), true},  // 77.5
        {Settings::rgb(0, 131, 0), false}, // 76.9
        {Settings::rgb(103, 125, 250), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBrightColor(c.rgb), c.bright) << std::hex << c.rgb;
}

} // namespace
