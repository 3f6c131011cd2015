#pragma once

#include "audio/audiohost.h"

#include <QString>

// An AudioHost whose slider values and marker a test sets directly.
struct FixedAudioHost final : AudioHost {
    int tone[4] = {10, 10, 10, 20}; // flat EQ, reverb off
    int volume = 0;
    int tempo = 0;
    int marker = 0;
    QString lastStarted;

    int toneSlider(int band) const override { return band >= 0 && band < 4 ? tone[band] : 10; }
    int volumeSlider() const override { return volume; }
    int tempoSlider() const override { return tempo; }
    int progressMarker() const override { return marker; }
    QString lastStartedPath() const override { return lastStarted; }
};
