#pragma once

#include "playback/sequencercontrols.h"

class PauseBox;
class TempoVolume;

// The sliders and the pause box as the sequencer reaches them: the tempo and
// volume sliders of TempoVolume and the PauseBox. A text the sequencer puts
// into the pause box (".1" for a SHOW message, the kept text afterwards) runs
// the box's rules without rewriting the pause setting. UI thread only; both
// references must outlive this object.
class PlayerControls final : public SequencerControls {
public:
    PlayerControls(TempoVolume& tempoVolume, PauseBox& pauseBox);

    void showSpeed(double speed) override;
    void reapplyTempo() override;
    int volumeSlider() const override;
    void setVolumeSlider(int value) override;
    QString pauseBoxText() const override;
    void setPauseBoxText(const QString& text) override;
    double pauseLength() const override;

private:
    TempoVolume& m_tempoVolume;
    PauseBox& m_pauseBox;
};
