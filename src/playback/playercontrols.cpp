/*
 * Forwards each sequencer call straight to the tempo and volume sliders or to the pause box and
 * keeps no copy of their values, so a read returns what those objects report at that moment.
 */
#include "playback/playercontrols.h"

#include "playback/pausebox.h"
#include "playback/tempovolume.h"

PlayerControls::PlayerControls(TempoVolume& tempoVolume, PauseBox& pauseBox)
    : m_tempoVolume(tempoVolume)
    , m_pauseBox(pauseBox)
{
}

void PlayerControls::showSpeed(double speed)
{
    m_tempoVolume.showSpeed(speed);
}

void PlayerControls::reapplyTempo()
{
    m_tempoVolume.reapplyTempo();
}

int PlayerControls::volumeSlider() const
{
    return m_tempoVolume.volume();
}

void PlayerControls::setVolumeSlider(int value)
{
    m_tempoVolume.setVolume(value);
}

QString PlayerControls::pauseBoxText() const
{
    return m_pauseBox.text();
}

void PlayerControls::setPauseBoxText(const QString& text)
{
    m_pauseBox.set(text);
}

double PlayerControls::pauseLength() const
{
    return m_pauseBox.pauseLength();
}
