#pragma once

#include <QString>

#include <optional>

// The tempo scale shared by the record's Speed, the tempo slider, its label
// and the engine. A Speed is a speed factor (1.0 = as recorded); the slider
// moves in steps of 1/500 of it; the label shows the change in percent. The
// engine is handed the factor and turns it into its own stretch itself.
// Pure functions; any thread.
namespace TempoScale {

inline constexpr int SliderMin = -99;
inline constexpr int SliderMax = 100;

// The speed factor of a slider position: 1 + slider/500 (0.802 .. 1.2).
double speedOf(int slider);
// The slider position nearest to a Speed: 500 x (Speed - 1) rounded to a
// whole step (halves to the even step), held to SliderMin .. SliderMax.
int sliderOf(double speed);
// The label for a Speed: 100 x (Speed - 1) as a plain number ("7.31", "-19.8",
// "20", "0"). Twelve significant digits keep any saved Speed and hide binary
// noise such as 7.400000000000007.
QString labelOf(double speed);
// The Speed a label stands for: 1 + label/100; nothing for a text that is no number.
std::optional<double> speedOfLabel(const QString& label);

} // namespace TempoScale
