#pragma once

#include "audio/audiohost.h"

class Sequencer;
class TempoVolume;
class ToneControl;

// The values the engine reads from the player: the tone sliders, the volume
// slider, the tempo slider's speed factor, the progress marker as a fraction
// and the file (or CD track) the sequencer loaded last, which a reload at the
// marker loads again. The player's parts are made after the engine's host;
// until they are attached the sliders rest. UI thread only; every reference
// must outlive the host.
class EveningAudioHost final : public AudioHost {
public:
    explicit EveningAudioHost(const ToneControl& tone);
    void attachPlayer(const TempoVolume& tempoVolume, const Sequencer& sequencer);

    int toneSlider(int band) const override;
    int volumeSlider() const override;
    double tempoFactor() const override;
    double progressFraction() const override;
    QString lastStartedPath() const override;

private:
    const ToneControl& m_tone;
    const TempoVolume* m_tempoVolume = nullptr;
    const Sequencer* m_sequencer = nullptr;
};
