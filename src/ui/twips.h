#pragma once

class QWidget;

// Sizes stated in twips (1/1440 inch) become pixels through the logical dots
// per inch of the screen the widget is on, so they keep their physical size on
// any display.
namespace Twips {
inline constexpr int PerInch = 1440;
int toPixelsX(int twips, const QWidget* widget);
int toPixelsY(int twips, const QWidget* widget);
} // namespace Twips
