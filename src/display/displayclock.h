#pragma once

#include <QString>
#include <QTime>

#include <optional>

// The two band texts the play timers update between refreshes.
namespace DisplayClock {
// The clock: with a 12-hour time format "1:45pm", with a 24-hour one the
// shorter "1:45p" (the hour modulo 12, 0 shown as 12).
QString clockText(QTime time, bool uses24HourFormat);

// The band progress bar's width (twips): the window width in proportion to
// the progress marker's place on the main window's bar. Nothing when the bar
// has no width or the result would be negative (the bar keeps its width).
std::optional<int> progressWidth(int windowWidth, double markerPosition, double barWidth);
} // namespace DisplayClock
