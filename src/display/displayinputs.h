#pragma once

#include <QString>

#include <array>
#include <functional>

class DanceTable;

// Colours on the display are RGB integers with red in the low byte, as the
// settings file and the Selector rows hold them.
namespace DisplayColour {
inline constexpr int Black = 0x000000;
inline constexpr int White = 0xFFFFFF;
inline constexpr int Cyan = 0xFFFF00;         // RGB(0,255,255)
inline constexpr int Yellow = 0x00FFFF;       // RGB(255,255,0)
inline constexpr int Band = 0xFFA0A0;         // RGB(160,160,255)
inline constexpr int ContrastBand = 0x640000; // RGB(0,0,100)
inline constexpr int ContrastRule = 0xFF6464; // RGB(100,100,255)
} // namespace DisplayColour

// A text in its colour: a Program entry, a Played Earlier row, a display line.
struct DisplayLine {
    QString text;
    int colour = DisplayColour::White;
    bool operator==(const DisplayLine&) const = default;
};

// The display options of the settings file, as the display reads them.
struct DisplayOptions {
    bool showComplexity = false;       // "Complexity" instead of "Countries" in the detail cells
    bool hideClock = false;            // "Hide clock"
    bool showDuration = false;         // "Show dance duration"
    bool highContrast = false;         // "High contrast"
    bool hideLegend = false;           // "Hide legend"
    bool countriesForPrevious = false; // "Countries for previous dances"
    int danceCount = 0;                // the Customize box's number of dances, 0 to 5; 0 = default layout
};

// Everything the refresh reads, filled by the main window from its run state.
// The display keeps no copy of that state: each refresh gets a fresh one.
struct DisplayInputs {
    QString nowPlayingLine; // a DisplayName, "TEASER", "STOP", "ANNOUNCEMENTS", a show message, or empty
    QString heading;        // "Now Playing:" or "Queuing up:"
    QString originCaption;  // the main window's "From:" (or "By:") caption
    QString originText;     // the Country (or choreographer) it shows for the playing dance
    QString showMessage;    // the active show message with its marker ("text     ."), or empty
    // The first six Program entries in order; fewer entries leave empty texts.
    std::array<DisplayLine, 6> program;
    // The ten visible rows of the "Played Earlier" list as scrolled, top first.
    std::array<DisplayLine, 10> playedEarlier;
    // The open database's type captions and colours, types 1 to 8.
    std::array<QString, 8> typeCaptions;
    std::array<int, 8> typeColours{};
    QString programmer;
    // The dance table, looked up by exact DisplayName; nullptr reads as empty.
    const DanceTable* dances = nullptr;
    DisplayOptions options;
    // Whether a file of that name exists in the pictures folder (exact,
    // case-sensitive name). Null: no pictures at all.
    std::function<bool(const QString& fileName)> pictureExists;

    // A pictureExists that looks into `folder` on disk.
    static std::function<bool(const QString&)> picturesIn(const QString& folder);
};
