#pragma once

#include <QList>
#include <QRect>

#include <array>
#include <optional>

// The Dance Hall Display's layout rules as pure functions. Every length is in
// twips (1/1440 inch) measured in the window's client area; the window turns
// them into pixels through its screen's real dots per inch.
namespace DisplayLayout {
inline constexpr int BandHeight = 2655;
inline constexpr int DefaultFudge = 800; // twips kept free below the Up Next lines
inline constexpr int LinePitchGap = 70;

// A block of lines above or below the band.
struct Block {
    bool titleShown = false;
    int count = 0;    // lines shown, from line 1 (nearest the band)
    int pitch = 0;    // height of a line
    int fontSize = 0; // points
    std::array<int, 6> tops{};
    int titleTop = 0;
};

struct Legend {
    bool shown = false;
    int cellHeight = 0;
    int fontSize = 0;
    std::array<int, 8> tops{};
};

struct Picture {
    bool shown = false;
    QRect rect; // twips
};

// The band keeps an eighth of the window above it and an eighth plus 800 below.
int boundBandTop(int bandTop, int windowHeight, int bandHeight = BandHeight);

// The Previously lines above a band whose top is `bandTop`; `danceCount` 0
// lays out as many lines as fit (at most 5, with the title when they are tall
// enough), 1 to 5 that many lines filling the space.
Block previousBlock(int bandTop, int danceCount);

// The Up Next lines below the band, leaving `fudge` free at the bottom.
Block upNextBlock(int windowHeight, int fudge, int bandTop, int danceCount, int bandHeight = BandHeight);

// The legend cells at the right below the band; hidden when too small or the
// window is narrower than 15000.
Legend legend(int windowHeight, int windowWidth, int fudge, int bandTop, bool hideLegend, int bandHeight = BandHeight);

// The country picture: as tall as the space above the band, at most 0.4 of the
// window wide, right-aligned on the band; hidden when shorter than H/7.
// Nothing when no picture size is known.
std::optional<Picture> fitPicture(int naturalWidth, int naturalHeight, int windowWidth, int windowHeight, int bandTop);

// The band's top after a resize, keeping its share of the free space.
int bandTopAfterResize(int windowHeight, int spaceAbove, int spaceBelow, int bandHeight = BandHeight);
int spaceBelow(int windowHeight, int bandTop, int bandHeight = BandHeight);

// The centre band position stored in the settings, two decimals.
double centreFraction(int bandTop, int windowHeight, int bandHeight = BandHeight);
// The band's top from a stored fraction (not strictly between 0 and 1: 0.5).
int bandTopFromFraction(double fraction, int windowHeight, int bandHeight = BandHeight);

// The fudge factor the rules read from the fudge box's text: its number, or
// 800 when it holds none.
int fudgeFrom(const QString& boxText);

// The display lies apart from the main window when it sticks out at least 500
// above, left of or right of it (rectangles in twips).
bool placedApart(const QRect& display, const QRect& mainWindow);
// Whether the automatic reset runs: the display is shown but not apart from
// the main window, the primary screen is wider than 17000 and the user has not
// touched the display within the last keep-focus period.
bool needsPlacementReset(bool shown, const QRect& display, const QRect& mainWindow, int primaryScreenWidth,
                         bool interaction);

// The reset's window (twips): at the top left of the screen, 0.9 of its size.
QRect resetGeometry(const QRect& screen);

// Where the window goes when it is switched on (pixels). A remembered
// geometry whose top strip lies on one of `screens` is kept; otherwise (none
// remembered, or its screen is gone) the window goes to the first screen that
// is not the primary one, or the primary one when alone, at its top left and
// 0.9 of its size.
QRect placeOnScreens(const QRect& remembered, const QList<QRect>& screens, int primaryIndex);

int twipsToPixels(int twips, double dotsPerInch);
int pixelsToTwips(int pixels, double dotsPerInch);
} // namespace DisplayLayout
