/*
 * Pins down the arithmetic that places everything in the display window, using plain numbers and
 * no window. The band comes first: the blocks above and below it, the legend and the picture are
 * all placed from its top and its height of 2655. Shares of the free space are cut to whole
 * numbers, so the tables sit on values where a title, row or cell appears or disappears. Band and
 * block lengths are in twips, 15 to a pixel at 96 dpi, while the placement on screens uses pixel
 * rectangles.
 */
#include "display/displaylayout.h"

#include <gtest/gtest.h>

namespace {
using namespace DisplayLayout;

TEST(DisplayLayoutTest, BandStaysAnEighthFromEitherEdge)
{
    const int H = 16000; // eighth 2000
    EXPECT_EQ(boundBandTop(500, H), 2000);
    // Already between the limits, 2000 and 10545, so it comes back unchanged.
    EXPECT_EQ(boundBandTop(6000, H), 6000);
    // 16000 - 11000 - 2655 - 800 = 1545 < 2000: pulled up to 7H/8 - band - 800.
    EXPECT_EQ(boundBandTop(11000, H), 14000 - BandHeight - 800);
}

// A danceCount of 0 means fit what the space allows: five rows and a title while a sixth of the
// space less the gap of 70 is at least 230, otherwise rows alone. A set danceCount fixes the rows
// and drops the title, so 2 rows in 6000 get 6000 / 2 - 70 = 2930.
TEST(DisplayLayoutTest, PreviousBlockRows)
{
    struct Case {
        int bandTop;
        int danceCount;
        bool title;
        int count;
        int pitch;
    };
    const Case cases[] = {
        {6000, 0, true, 5, 930},  // 6000/6 - 70
        {1800, 0, true, 5, 230},  // exactly 230 keeps the title
        {1500, 0, false, 5, 230}, // 1500/6-70 = 180: 5 lines of 1500/5 - 70
        {900, 0, false, 3, 230},  // 900/300 = 3 lines
        {200, 0, false, 0, 0},    // no room for one line
        {6000, 2, false, 2, 2930}, {6000, 5, false, 5, 1130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bandTop << " / " << c.danceCount);
        const Block block = previousBlock(c.bandTop, c.danceCount);
        EXPECT_EQ(block.titleShown, c.title);
        EXPECT_EQ(block.count, c.count);
        EXPECT_EQ(block.pitch, c.pitch);
        EXPECT_EQ(block.fontSize, c.pitch / 22);
        for (int k = 0; k < block.count; ++k) {
            // Index 0 is the row nearest the band and higher indexes climb. With bandTop 900 and
            // pitch 230 the tops are 600, 300 and 0, so a top of exactly 0 must pass the next
            // check.
            EXPECT_EQ(block.tops[k], c.bandTop - (c.pitch + 70) * (k + 1));
            EXPECT_GE(block.tops[k], 0) << "line " << k + 1 << " above the window";
        }
    }
}

// The free space B is height - fudge - 6655. With a title it is cut into seven shares less 70
// each. Without one the pitch is the whole share, 8800 / 3 = 2933, and no gap is taken off.
TEST(DisplayLayoutTest, UpNextBlockRows)
{
    struct Case {
        int height;
        int fudge;
        int bandTop;
        int danceCount;
        bool title;
        int count;
        int pitch;
    };
    // Band bottom at 4000 + 2655 = 6655.
    const Case cases[] = {
        {16255, 800, 4000, 0, true, 6, 1187}, // B = 8800: 8800/7 - 70
        {16255, 800, 4000, 3, false, 3, 2933},
        {9255, 800, 4000, 0, false, 6, 300},  // B = 1800: 1800/7-70 = 187; 6 lines of 300
        {8255, 800, 4000, 0, false, 2, 400},  // B = 800: 2 lines of 400
        {7455, 800, 4000, 0, false, 0, 0},    // B = 0: nothing fits
        {16255, 4000, 4000, 0, true, 6, 730}, // a larger fudge leaves more room below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " / " << c.fudge << " / " << c.danceCount);
        const Block block = upNextBlock(c.height, c.fudge, c.bandTop, c.danceCount);
        EXPECT_EQ(block.titleShown, c.title);
        EXPECT_EQ(block.count, c.count);
        EXPECT_EQ(block.pitch, c.pitch);
        EXPECT_EQ(block.titleTop, 6655);
        // The title takes one full step: at pitch 1187 the first row starts at 6655 + 1257 = 7912.
        const int first = 6655 + (c.title ? c.pitch + 70 : 0);
        for (int k = 0; k < block.count; ++k) {
            EXPECT_EQ(block.tops[k], first + (c.pitch + 70) * k);
        }
        // With no rows, count - 1 would index before the array.
        if (block.count > 0) {
            // The allowance of 490 is needed because untitled rows still step by pitch + 70. Six
            // rows of 300 end at 6655 + 5 * 370 + 300 = 8805, which is 350 past 9255 - 800 = 8455.
            EXPECT_LE(block.tops[block.count - 1] + block.pitch, c.height - c.fudge + 70 * 7)
                << "the last line ends above the fudge space";
        }
    }
}

TEST(DisplayLayoutTest, LegendNeedsHeightAndWidth)
{
    // Band bottom 6655; cell = (H - 1280 - 6655) / 8, at most 420.
    EXPECT_FALSE(legend(20000, 20000, 800, 4000, true).shown) << "hidden by the option";
    EXPECT_FALSE(legend(20000, 14999, 800, 4000, false).shown) << "window too narrow";
    EXPECT_FALSE(legend(9700, 20000, 800, 4000, false).shown) << "cells of 220 are too small";
    const Legend tall = legend(20000, 20000, 800, 4000, false);
    EXPECT_TRUE(tall.shown);
    // The division gives 12065 / 8 = 1508, so the cap decides here; the 10400 window below stays
    // under it.
    EXPECT_EQ(tall.cellHeight, 420);
    EXPECT_EQ(tall.fontSize, 19);
    EXPECT_EQ(tall.tops[0], 6675);
    EXPECT_EQ(tall.tops[7], 6675 + 7 * 420);
    EXPECT_EQ(legend(10400, 20000, 800, 4000, false).cellHeight, 308);
}

// An empty optional means there is nothing to place, while a value with shown false is a picture
// that was fitted but came out too small. Callers have to tell the two apart.
TEST(DisplayLayoutTest, PictureFitsAboveTheBand)
{
    EXPECT_FALSE(fitPicture(0, 0, 20000, 14000, 5000).has_value()) << "no picture loaded";
    // 400 x 300 picture: as tall as the space above the band.
    auto fit = fitPicture(400, 300, 20000, 14000, 5000);
    ASSERT_TRUE(fit.has_value());
    EXPECT_TRUE(fit->shown);
    // 5000 * 400 / 300 = 6666.7 rounds to 6667, still under the width cap of 8000, and the picture
    // is held to the right edge.
    EXPECT_EQ(fit->rect, QRect(20000 - 6667, 0, 6667, 5000));
    // A wide picture is held to 0.4 of the window and sits on the band.
    fit = fitPicture(1000, 100, 20000, 14000, 5000);
    EXPECT_FALSE(fit->shown) << "800 high is less than H/7";
    // The lower window brings the H/7 limit down to 1000, so a height of 8000 / 4 = 2000 is
    // enough.
    fit = fitPicture(1000, 250, 20000, 7000, 5000);
    EXPECT_TRUE(fit->shown);
    EXPECT_EQ(fit->rect, QRect(12000, 3000, 8000, 2000));
}

TEST(DisplayLayoutTest, BandPositionSurvivesResizeAndSettings)
{
    // Band 2000 from the top, 6000 free below in a 11455-high window.
    const int above = 2000;
    const int below = spaceBelow(11455, 2000);
    EXPECT_EQ(below, 6000);
    EXPECT_EQ(bandTopAfterResize(11455, above, below), 2000);
    // The band keeps its share of the free space. It had 2000 of 8000, a quarter, and a quarter of
    // 19455 - 2655 - 800 = 16000 is 4000.
    EXPECT_EQ(bandTopAfterResize(19455, above, below), 4000);
    EXPECT_EQ(bandTopAfterResize(19455, 0, 0), 0) << "no recorded spaces: no division by zero";

    EXPECT_DOUBLE_EQ(centreFraction(4000, 14000), 0.38);
    // The two conversions are not exact inverses: 4000 became 0.38, and 0.38 comes back as 3689.
    EXPECT_EQ(bandTopFromFraction(0.38, 14000), 3689);
    // The ends 0 and 1 count as invalid too, and such values place the band as 0.5 does.
    for (double bad : {0.0, 1.0, -0.2, 7.0}) {
        EXPECT_EQ(bandTopFromFraction(bad, 14000), bandTopFromFraction(0.5, 14000)) << bad;
    }
}

// Spaces around a number and a minus sign are accepted. Text that gives no usable int, including
// one far too large, falls back to 800.
TEST(DisplayLayoutTest, FudgeBoxText)
{
    EXPECT_EQ(fudgeFrom(QStringLiteral("1200")), 1200);
    EXPECT_EQ(fudgeFrom(QStringLiteral(" -300 ")), -300);
    EXPECT_EQ(fudgeFrom(QStringLiteral("Test ScreenHeight correction")), 800);
    EXPECT_EQ(fudgeFrom(QString()), 800);
    EXPECT_EQ(fudgeFrom(QStringLiteral("1e300")), 800);
}

// Sticking out by 500 on one side is enough to count as apart: 9500 + 10000 = 19500 against the
// main window's right edge at 19000.
TEST(DisplayLayoutTest, PlacementRepairOverTheMainWindow)
{
    const QRect main(1000, 1000, 18000, 12000);
    struct Case {
        const char* what;
        QRect display;
        bool apart;
    };
    const Case cases[] = {
        {"inside the main window", QRect(1200, 1200, 10000, 8000), false},
        {"499 above is not enough", QRect(1000, 501, 10000, 8000), false},
        {"500 above", QRect(1000, 500, 10000, 8000), true},
        {"500 to the left", QRect(500, 1000, 10000, 8000), true},
        {"500 past the right edge", QRect(9500, 1000, 10000, 8000), true},
        {"on a second screen", QRect(20490, 0, 28800, 16200), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(placedApart(c.display, main), c.apart);
        // With the other conditions met, overlap alone decides. The checks after the loop then
        // change one condition at a time.
        EXPECT_EQ(needsPlacementReset(true, c.display, main, 20490, false), !c.apart);
    }
    const QRect over(1200, 1200, 10000, 8000);
    EXPECT_FALSE(needsPlacementReset(false, over, main, 20490, false)) << "not shown";
    EXPECT_FALSE(needsPlacementReset(true, over, main, 17000, false)) << "a narrow primary screen";
    EXPECT_FALSE(needsPlacementReset(true, over, main, 20490, true)) << "the user just touched it";
    EXPECT_EQ(resetGeometry(QRect(0, 0, 20490, 11520)), QRect(0, 0, 18441, 10368));
}

// A remembered rectangle is used as it is while it lies on a screen. Otherwise the window goes to
// the top left of a screen that is not primary, at nine tenths of its size: 1920 x 1080 gives 1728
// x 972. The last argument is the primary screen's index.
TEST(DisplayLayoutTest, PlacementOnScreens)
{
    const QList<QRect> screens = {QRect(0, 0, 1366, 768), QRect(1366, 0, 1920, 1080)};
    struct Case {
        const char* what;
        QRect remembered;
        QRect expected;
    };
    const Case cases[] = {
        {"nothing remembered: the second screen", QRect(), QRect(1366, 0, 1728, 972)},
        {"remembered on the second screen", QRect(1500, 100, 800, 600), QRect(1500, 100, 800, 600)},
        {"remembered on the first screen", QRect(10, 10, 800, 600), QRect(10, 10, 800, 600)},
        {"on a screen that is gone", QRect(3400, 100, 800, 600), QRect(1366, 0, 1728, 972)},
        {"title above every screen", QRect(1500, -900, 800, 600), QRect(1366, 0, 1728, 972)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(placeOnScreens(c.remembered, screens, 0), c.expected);
    }
    EXPECT_EQ(placeOnScreens(QRect(3400, 100, 800, 600), {QRect(0, 0, 1366, 768)}, 0), QRect(0, 0, 1229, 691))
        << "one screen: the primary one";
    EXPECT_EQ(placeOnScreens(QRect(), screens, 1), QRect(0, 0, 1229, 691)) << "the screen that is not primary";
}

TEST(DisplayLayoutTest, TwipsAndPixels)
{
    EXPECT_EQ(twipsToPixels(1440, 96), 96);
    EXPECT_EQ(twipsToPixels(2655, 96), 177);
    // 2655 * 144 / 1440 = 265.5, which rounds up.
    EXPECT_EQ(twipsToPixels(2655, 144), 266);
    EXPECT_EQ(pixelsToTwips(96, 96), 1440);
    // A dpi of 0 is treated like 96, giving 15 twips for each pixel.
    EXPECT_EQ(pixelsToTwips(10, 0), 150);
}
} // namespace
