#pragma once

#include "database/databasefiles.h"
#include "settings/brightcolor.h"

#include <QString>

#include <array>

struct DanceRecord;
struct Settings;

// How one Selector row shows its dance: the name in the dance's colour, bold
// for a preferred dance, struck through once played this evening (only while
// "Duplicate Warning" is on), and "V" in the row box for a dance with a video.
// Colours are RGB integers with red in the low byte, as the settings file
// stores them; a negative value stands for the platform's button colour.
class RowLook {
public:
    static constexpr int White = 0xFFFFFF;
    static constexpr int Green = 0x00FF00;  // complexity 1
    static constexpr int Yellow = 0x00FFFF; // complexity 2 (red and green)
    static constexpr int Red = 0x0000FF;    // complexity 3

    // What the rows' colours depend on: the open database's setup.
    struct Colours {
        std::array<int, 8> typeColours{}; // types 1..8
        bool byDifficulty = false;        // colour by Complexity instead of Type
        bool duplicateWarning = false;    // strike through crossed-out dances
        static Colours fromSettings(const Settings& settings, DatabaseId db);
    };

    bool blank = true; // past the end of the found list: no text, empty box
    QString text;
    int colour = White;
    bool bold = false;
    bool struck = false;
    bool video = false;

    // The look of a row showing `dance`; a blank row for nullptr.
    static RowLook of(const DanceRecord* dance, const Colours& colours);
    // The colour a dance is drawn in, here and in the Program and Holder
    // rows: its type's colour, or by difficulty 1 green, 2 yellow, 3 red;
    // white when its Type (or Complexity) has no colour.
    static int colourOf(const DanceRecord& dance, const Colours& colours);

    bool operator==(const RowLook&) const = default;
};
