#pragma once

// The progress marker: the player's place across the progress bar in whole
// units, 0 at the left end and Units at the right. The sequencer moves it (the
// dance's position while playing, the countdown while pausing); the bar, the
// hall display's bar and the engine's reload at the marker read it. The
// engine only ever sees it as a fraction.
namespace ProgressMarker {

inline constexpr int Units = 3900;

// The marker as a fraction 0 .. 1 of the bar.
inline constexpr double fraction(double marker)
{
    return marker / Units;
}

} // namespace ProgressMarker
