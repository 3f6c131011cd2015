/*
 * Computes the new top row for page keys and wheel notches from the numbers passed in, keeping
 * nothing between calls.
 */
#include "selector/panelscroll.h"

#include <algorithm>

namespace PanelScroll {

int pageUp(int top, int found)
{
    if (top > PageRows - 1)
        top -= PageRows;
    // With found 100, top 30 becomes 8 above and then 0 here, while top 50 stops at 28.
    if (top < PageRows && barShown(found))
        top = 0;
    return top;
}

int pageDown(int top, int found)
{
    if (top < found - 2 * PageRows)
        top += PageRows;
    const bool row19Shows = top + 19 < found;
    // With found 100, top 60 goes to 77 and the rows show 77 to 99; top 85 stays, since row 19
    // would be 104.
    if (top >= found - 2 * PageRows - 2 && row19Shows && barShown(found))
        top = found - Rows;
    return top;
}

int wheel(int top, int found, int step, int direction)
{
    if (!barShown(found) || direction == 0)
        return top;
    step = std::clamp(step, 1, MaxWheelStep);
    const int d = direction > 0 ? 1 : -1;
    if ((d > 0 && top + step > found - 7) || (d < 0 && top - step < 8))
        step = 1;
    const int next = top + d * step;
    if (next < 0 || next > found - 1)
        return top;
    return next;
}

} // namespace PanelScroll
