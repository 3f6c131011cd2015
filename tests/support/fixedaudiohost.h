#pragma once

#include "audio/audiohost.h"

#include <QString>

// An AudioHost whose slider values and marker a test sets directly.
struct FixedAudioHost final : AudioHost {
    int tone[4] = {10, 10, 10, 20}; // flat EQ, reverb off
    int volume = 0;
    double speed = 1.0;    // the tempo slider's speed factor
    double fraction = 0.0; // the progress marker's place in the dance
    QString lastStarted;

    int toneSlider(int band) const override { return band >= 0 && band < 4 ? tone[band] : 10; }
    int volumeSlider() const override { return volume; }
    double tempoFactor() const override { return speed; }
    double progressFraction() const override { return fraction; }
    QString lastStartedPath() const override { return lastStarted; }
};
