#include "playback/tempovolume.h"

#include "audio/audioengine.h"
#include "database/dancetable.h"

#include <algorithm>
#include <cmath>

TempoVolume::TempoVolume(DanceTable& dances, AudioEngine& engine, std::function<QString()> nowPlayingLine,
                         QObject* parent)
    : QObject(parent)
    , m_dances(dances)
    , m_engine(engine)
    , m_nowPlayingLine(std::move(nowPlayingLine))
{
}

QString TempoVolume::plainNumber(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    return QString::number(value, 'g', 12);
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
    return volume >= VolumeMin + KeyVolumeStep + 1 ? volume - KeyVolumeStep : VolumeMin;
}

int TempoVolume::raised(int volume)
{
    return volume < VolumeMax - KeyVolumeStep ? volume + KeyVolumeStep : VolumeMax;
}

void TempoVolume::setTempo(int value)
{
    value = std::clamp(value, TempoMin, TempoMax);
    const bool moved = value != m_tempo;
    m_tempo = value;
    m_engine.setTempo(speedFactor(value));
    if (moved)
        Q_EMIT tempoChanged(value);
    setTempoLabel(plainNumber(value / 5.0));
    focusBackWhenPlaying();
}

void TempoVolume::setVolume(int value)
{
    value = std::clamp(value, VolumeMin, VolumeMax);
    const bool moved = value != m_volume;
    m_volume = value;
    m_engine.setVolume(value);
    const int index = m_dances.FindDanceByName(m_nowPlayingLine ? m_nowPlayingLine() : QString());
    if (index < m_dances.count())
        m_dances[index].Volume = static_cast<std::int16_t>(value);
    if (moved)
        Q_EMIT volumeChanged(value);
    focusBackWhenPlaying();
}

void TempoVolume::showSpeed(double speed)
{
    setTempo(static_cast<int>(std::nearbyint(500.0 * (speed - 1.0))));
    setTempoLabel(plainNumber(100.0 * (speed - 1.0)));
}

void TempoVolume::showNormalTempo()
{
    setTempo(0);
    setTempoLabel(QStringLiteral("0"));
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
        bool ok = false;
        const double percent = m_tempoLabel.toDouble(&ok);
        if (ok)
            m_dances[index].Speed = 1.0 + percent / 100.0;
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
