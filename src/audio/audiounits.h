#pragma once

// The engine's unit mappings, shared by the engine, its test double and the tests.
namespace AudioUnits {

// The stretcher's tempo change in percent for a speed factor: (factor - 1) x 150.
// The 150 is kept: every saved speed was tuned against it.
double tempoPercent(double speedFactor);
// The stretcher's tempo ratio: 1 + percent / 100 (factor 1.2 plays 1.3 times as fast).
double tempoRatio(double speedFactor);
// How long `recordingSeconds` of a recording take to play at `speedFactor`:
// the recording's length over the tempo ratio (a 180 s dance at 1.2 plays 138 s).
// A factor of 0 or less counts as 1.0. Every play-time estimate uses it.
double playSeconds(double recordingSeconds, double speedFactor);
// Linear gain P / 100 for a volume value, P = (value + 4000) / 40 rounded half to even.
float volumeLinear(int volumeValue);
// EQ gain in dB for a tone slider value s (20 .. 0): 10 - s.
float bandGainDb(int slider);
// Reverb wet mix for the reverb slider value s: 3 - s/7, below 0.2 taken as 0 (off).
float reverbWet(int slider);

} // namespace AudioUnits
