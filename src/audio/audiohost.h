#pragma once

#include <QString>

// The values the engine reads from its host (the main window's model) at the
// moments it needs them: the tone sliders when a band is applied, the volume
// slider at the end of every load, and the tempo slider, progress marker and
// last started dance when a stopped or paused dance is reloaded at the marker.
// Called on the UI thread only.
class AudioHost {
public:
    virtual ~AudioHost() = default;
    virtual int toneSlider(int band) const = 0;  // 0 bass, 1 mid, 2 treble, 3 reverb; 20 (left) .. 0
    virtual int volumeSlider() const = 0;        // -4000 .. 0
    virtual int tempoSlider() const = 0;         // -99 .. 100
    virtual int progressMarker() const = 0;      // 0 .. 3900
    virtual QString lastStartedPath() const = 0; // the dance the sequencer started last
};
