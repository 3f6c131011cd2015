#pragma once

// How the Selector rows scroll: `top` is the position in the found list of
// the dance in row 0, `found` the found count. The list scrolls (and its
// scroll bar shows) only while it does not fit in the 23 rows, and then until
// its last dance is in the top row. Every function returns the new top; a
// move that is not made returns `top` unchanged.
namespace PanelScroll {

inline constexpr int Rows = 23;
inline constexpr int PageRows = 22;
inline constexpr int MaxWheelStep = 999;

inline bool barShown(int found)
{
    return found > Rows;
}
inline int maxTop(int found)
{
    return barShown(found) ? found - 1 : 0;
}

// Page Up: 22 rows up; within the first 22 rows of a scrolling list, to the top.
int pageUp(int top, int found);
// Page Down: 22 rows down while 44 rows remain below; near the end the last
// 23 dances fill the rows (unless row 19 is already blank).
int pageDown(int top, int found);
// One wheel notch: `direction` +1 towards the user (down the list), -1 away.
// The step is the setup's amount, 1 near the ends (moving down past found - 7,
// or up below 8). Nothing moves while the scroll bar is hidden, nor when the
// move would leave 0 .. found - 1.
int wheel(int top, int found, int step, int direction);

} // namespace PanelScroll
