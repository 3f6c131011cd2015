#include "evening/eveningaudiohost.h"

#include "database/dancetable.h"
#include "platform/pathmapper.h"
#include "playback/progressmarker.h"
#include "playback/sequencer.h"
#include "playback/tempovolume.h"
#include "playback/tonecontrol.h"

EveningAudioHost::EveningAudioHost(const ToneControl& tone, const PathMapper& paths)
    : m_tone(tone)
    , m_paths(paths)
{
}

void EveningAudioHost::attachPlayer(const TempoVolume& tempoVolume, const Sequencer& sequencer,
                                    const DanceTable& dances)
{
    m_tempoVolume = &tempoVolume;
    m_sequencer = &sequencer;
    m_dances = &dances;
}

int EveningAudioHost::toneSlider(int band) const
{
    return m_tone.value(band);
}

int EveningAudioHost::volumeSlider() const
{
    return m_tempoVolume ? m_tempoVolume->volume() : 0;
}

double EveningAudioHost::tempoFactor() const
{
    return m_tempoVolume ? m_tempoVolume->speedFactor() : 1.0;
}

double EveningAudioHost::progressFraction() const
{
    return m_sequencer ? ProgressMarker::fraction(m_sequencer->state().progressMarker) : 0.0;
}

QString EveningAudioHost::lastStartedPath() const
{
    if (!m_sequencer || !m_dances)
        return {};
    const QString& name = m_sequencer->state().prevDanceName;
    const int index = m_dances->FindDanceByName(name);
    if (name.isEmpty() || index >= m_dances->count())
        return {};
    const DanceRecord& dance = (*m_dances)[index];
    return PathMapper::resolveCaseInsensitive(m_paths.toNative(dance.Folder, dance.Filename));
}
