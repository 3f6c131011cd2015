/*
 * Weighs the three colour bytes; pure red, at 76.2, just misses.
 */
#include "settings/brightcolor.h"

bool IsBrightColor(int rgb)
{
    const int red = rgb & 0xFF;
    const int green = (rgb >> 8) & 0xFF;
    const int blue = (rgb >> 16) & 0xFF;
    return 0.299 * red + 0.587 * green + 0.114 * blue > 77.0;
}
