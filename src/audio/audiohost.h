#pragma once

#include <QString>

// The values the engine reads from its host (the main window's model) at the
// moments it needs them: the tone sliders when a band is applied, the volume
// slider at the end of every load, and the tempo, the progress marker and the
// last started dance when a stopped or paused dance is reloaded at the marker.
// Called on the UI thread only.
class AudioHost {
public:
    virtual ~AudioHost() = default;
    virtual int toneSlider(int band) const = 0;  // 0 bass, 1 mid, 2 treble, 3 reverb; 20 (left) .. 0
    virtual int volumeSlider() const = 0;        // -4000 .. 0
    virtual double tempoFactor() const = 0;      // the tempo slider's speed factor, 1.0 = as recorded
    virtual double progressFraction() const = 0; // the progress marker's place, 0 .. 1 of the dance
    virtual QString lastStartedPath() const = 0; // the dance the sequencer started last
};
