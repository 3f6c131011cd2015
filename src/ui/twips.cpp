/*
 * Converts twips using the widget's horizontal or vertical density; the widget must not be null.
 */
#include "ui/twips.h"

#include <QWidget>

#include <cmath>

namespace {
// Rounds to nearest: 100 twips at 96 dpi gives 6.67, so 7.
int scale(int twips, int dotsPerInch)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) * dotsPerInch / Twips::PerInch));
}
} // namespace

namespace Twips {
int toPixelsX(int twips, const QWidget* widget)
{
    return scale(twips, widget->logicalDpiX());
}
int toPixelsY(int twips, const QWidget* widget)
{
    return scale(twips, widget->logicalDpiY());
}
} // namespace Twips
