#include "selector/panelscroll.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    int top;
    int found;
    int expected;
};

TEST(PanelScroll, ScrollsOnlyWhatDoesNotFit)
{
    EXPECT_FALSE(PanelScroll::barShown(23));
    EXPECT_EQ(PanelScroll::maxTop(23), 0);
    EXPECT_TRUE(PanelScroll::barShown(24));
    // The 24th dance may become the top row, with 22 blank rows under it.
    EXPECT_EQ(PanelScroll::maxTop(24), 23);
    EXPECT_EQ(PanelScroll::maxTop(0), 0);
}

TEST(PanelScroll, PageUp)
{
    const Case cases[] = {
        {100, 200, 78}, {44, 200, 22}, {43, 200, 0}, // lands within the first 22: to the top
        {22, 200, 0},   {21, 200, 0},  {5, 200, 0},  {0, 200, 0},
        {0, 23, 0},     {30, 23, 8}, // cannot happen (a list that fits never scrolls), shows the plain rule
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelScroll::pageUp(c.top, c.found), c.expected) << c.top << " of " << c.found;
}

TEST(PanelScroll, PageDown)
{
    const Case cases[] = {
        // 22 rows down while 44 rows remain below.
        {0, 200, 22},
        {22, 200, 44},
        {111, 200, 133},
        // Near the end the last 23 dances fill the rows.
        {134, 200, 177}, // moves to 156 first
        {155, 200, 177},
        {156, 200, 177}, // no longer 44 rows below
        {177, 200, 177},
        {180, 200, 177}, // row 19 still shows a dance: back up
        {181, 200, 181}, // row 19 is blank: stays
        {199, 200, 199},
        {0, 30, 7},
        {0, 24, 1},
        // Lists that fit never move.
        {0, 23, 0},
        {0, 10, 0},
        {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelScroll::pageDown(c.top, c.found), c.expected) << c.top << " of " << c.found;
}

TEST(PanelScroll, WheelStepsAndEnds)
{
    struct WheelCase {
        int top;
        int found;
        int step;
        int direction;
        int expected;
    };
    const WheelCase cases[] = {
        {0, 200, 10, 1, 10},    {50, 200, 10, -1, 40},   {183, 200, 10, 1, 193}, // 193 is found - 7: still a full step
        {184, 200, 10, 1, 185},                                                  // 194 would pass found - 7: step 1
        {199, 200, 10, 1, 199},                                                  // would leave the list
        {18, 200, 10, -1, 8},   {17, 200, 10, -1, 16},                           // 7 < 8: step 1
        {0, 200, 10, -1, 0},    {5, 23, 10, 1, 5},                               // no scroll bar: nothing moves
        {0, 24, 10, 1, 10},     {10, 24, 10, 1, 11},     {23, 24, 10, 1, 23},
        {0, 2000, 999, 1, 999}, {0, 2000, 5000, 1, 999}, // the step is held at 999
        {0, 2000, 0, 1, 1},     {10, 200, 10, 0, 10},
    };
    for (const WheelCase& c : cases)
        EXPECT_EQ(PanelScroll::wheel(c.top, c.found, c.step, c.direction), c.expected)
            << c.top << " of " << c.found << " step " << c.step << " dir " << c.direction;
}

} // namespace
