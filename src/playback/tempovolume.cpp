/*
 * Keeps the tempo, its label and the volume, and passes changes to the engine, the dance records
 * and, by signals, the widgets. The tempo setters meet in applyTempo(), which takes the slider
 * value and the label separately, so the label can be finer than a slider step. A volume change
 * goes into the now-playing dance's record at once, whereas a tempo waits for saveTempo(), which
 * reads it back from the label.
 */
#include "playback/tempovolume.h"

#include "audio/audioengine.h"
#include "database/dancetable.h"

#include <algorithm>

TempoVolume::TempoVolume(DanceTable& dances, AudioEngine& engine, std::function<QString()> nowPlayingLine,
                         QObject* parent)
    : QObject(parent)
    , m_dances(dances)
    , m_engine(engine)
    , m_nowPlayingLine(std::move(nowPlayingLine))
{
}

int TempoVolume::slowedDown(int tempo)
{
    return std::max(TempoMin, tempo - TempoLargeStep);
}

int TempoVolume::spedUp(int tempo)
{
    return std::min(TempoMax, tempo + TempoLargeStep);
}

int TempoVolume::lowered(int volume)
{
    // From -3499 a press gives -3999; from -3500 or lower it lands on VolumeMin, never below it.
    return volume >= VolumeMin + KeyVolumeStep + 1 ? volume - KeyVolumeStep : VolumeMin;
}

int TempoVolume::raised(int volume)
{
    // From -780 a press gives -280, and the next one gives 0.
    return volume < VolumeMax - KeyVolumeStep ? volume + KeyVolumeStep : VolumeMax;
}

void TempoVolume::setTempo(int value)
{
    value = std::clamp(value, TempoMin, TempoMax);
    applyTempo(value, TempoScale::labelOf(TempoScale::speedOf(value)));
}

void TempoVolume::applyTempo(int value, const QString& label)
{
    const bool moved = value != m_tempo;
    // Stored before the engine call, because speedFactor() computes from m_tempo.
    m_tempo = value;
    m_engine.setTempo(speedFactor());
    if (moved)
        Q_EMIT tempoChanged(value);
    setTempoLabel(label);
    focusBackWhenPlaying();
}

void TempoVolume::setVolume(int value)
{
    value = std::clamp(value, VolumeMin, VolumeMax);
    const bool moved = value != m_volume;
    m_volume = value;
    m_engine.setVolume(value);
    // An index of count() or more means that no dance has this name; then only the engine and the
    // slider change.
    const int index = m_dances.FindDanceByName(m_nowPlayingLine ? m_nowPlayingLine() : QString());
    if (index < m_dances.count())
        m_dances[index].Volume = static_cast<std::int16_t>(value);
    if (moved)
        Q_EMIT volumeChanged(value);
    focusBackWhenPlaying();
}

void TempoVolume::showSpeed(double speed)
{
    // A Speed of 1.0731 puts the slider on 37, so the engine plays at 1.074 while the label keeps
    // "7.31".
    applyTempo(TempoScale::sliderOf(speed), TempoScale::labelOf(speed));
}

void TempoVolume::reapplyTempo()
{
    applyTempo(m_tempo, m_tempoLabel);
}

void TempoVolume::resetTempo()
{
    setTempo(0);
    m_engine.setTempo(1.0);
    Q_EMIT focusSearchBoxRequested();
}

void TempoVolume::slowDown()
{
    setTempo(slowedDown(m_tempo));
}

void TempoVolume::speedUp()
{
    setTempo(spedUp(m_tempo));
}

void TempoVolume::lowerVolume()
{
    setVolume(lowered(m_volume));
}

void TempoVolume::raiseVolume()
{
    setVolume(raised(m_volume));
}

void TempoVolume::saveTempo()
{
    const int index = m_dances.FindDanceByName(m_nowPlayingLine ? m_nowPlayingLine() : QString());
    if (index < m_dances.count()) {
        // Taken from the label, not the slider: "7.31" is saved as 1.0731, where step 37 would
        // give 1.074.
        if (const std::optional<double> speed = TempoScale::speedOfLabel(m_tempoLabel))
            m_dances[index].Speed = *speed;
    }
    Q_EMIT focusSearchBoxRequested();
}

void TempoVolume::setTempoLabel(const QString& text)
{
    if (text == m_tempoLabel)
        return;
    m_tempoLabel = text;
    Q_EMIT tempoLabelChanged(text);
}

void TempoVolume::focusBackWhenPlaying()
{
    if (m_engine.position() > 1.0)
        Q_EMIT focusSearchBoxRequested();
}
