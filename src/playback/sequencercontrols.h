#pragma once

#include <QString>

// The tempo and volume sliders and the pause box, which their own panel owns.
// The sequencer sets them when a dance starts and reads them back; each setter
// behaves as the control's change handler does (the tempo control sets the
// engine tempo and the tempo label, the volume slider the engine volume and the
// record's Volume, the pause box the pause length). UI thread only.
class SequencerControls {
public:
    virtual ~SequencerControls() = default;

    // A dance starts at `speed` (its record's Speed, already corrected; 1.0
    // for a CD track): the slider takes the nearest step, the engine its
    // factor, and the label shows the Speed itself.
    virtual void showSpeed(double speed) = 0;
    // The same file starts again: the engine gets the tempo the controls hold.
    virtual void reapplyTempo() = 0;
    virtual int volumeSlider() const = 0; // -4000 .. 0
    virtual void setVolumeSlider(int value) = 0;

    // The pause box as typed; pauseLength() is the value in use (0.001 .. 50 s).
    virtual QString pauseBoxText() const = 0;
    virtual void setPauseBoxText(const QString& text) = 0;
    virtual double pauseLength() const = 0;
};
