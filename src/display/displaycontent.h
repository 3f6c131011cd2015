#pragma once

#include "display/displayinputs.h"

#include <QString>

#include <array>

// What the Dance Hall Display shows: every text, colour and the picture
// choice. Sizes and positions are the window's (see DisplayLayout).
struct DisplayContent {
    static constexpr const char* DesignedCaption = "QuorvaPlayer Dance Hall Display - by Kestrand";

    struct Banner {
        bool visible = false;
        QString text;
        int colour = DisplayColour::White;
        bool toWindowEdge = false; // reaches the window's right edge instead of the legend's left
        bool operator==(const Banner&) const = default;
    };
    struct LegendCell {
        bool visible = false;
        QString caption;
        int background = DisplayColour::Black;
        int textColour = DisplayColour::White;
        bool operator==(const LegendCell&) const = default;
    };
    struct BandColours {
        int text = DisplayColour::Black; // heading, origin heading, band name line, origin text
        int duration = DisplayColour::Black;
        int progressCaption = DisplayColour::Black;
        int clockBackground = DisplayColour::Black;
        int background = DisplayColour::Band;
        int rules = DisplayColour::Black; // the band's top rule and both divider lines
        bool operator==(const BandColours&) const = default;
    };

    QString caption = QString::fromLatin1(DesignedCaption);

    // The centre band.
    QString bandName = QStringLiteral("Vuvazidev Eduzor");
    QString heading = QStringLiteral("Now Playing:");
    QString originHeading = QStringLiteral("By:  ");
    QString originText = QStringLiteral("Kestrand");
    QString duration;           // "m:ss"; empty when not shown
    bool durationShown = false; // "Show dance duration"
    bool clockShown = true;     // false: the clock has width 0
    BandColours band;

    // Line 1 is nearest the band in both blocks.
    std::array<DisplayLine, 5> previous;
    std::array<DisplayLine, 5> previousCountry;
    std::array<bool, 5> previousCountryShown{};
    bool pictureWanted = true; // false while previous countries take its place

    std::array<DisplayLine, 6> upNext;
    std::array<DisplayLine, 6> detail;
    std::array<Banner, 6> banners;

    std::array<LegendCell, 8> legend;

    // The picture's file name in the pictures folder; empty: none chosen yet.
    QString picture;

    bool operator==(const DisplayContent&) const = default;
};
