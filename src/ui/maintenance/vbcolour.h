#pragma once

#include <QColor>

namespace VbColour {
// A colour as the settings and the screen models hold it: red in the low byte.
inline QColor toQColor(int rgb)
{
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
} // namespace VbColour
