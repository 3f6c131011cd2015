/*
 * Answers the engine's reads straight from the live tone, volume and sequencer objects on each
 * call. Nothing is cached, so a change in those objects shows at the next read.
 */
#include "evening/eveningaudiohost.h"

#include "playback/progressmarker.h"
#include "playback/sequencer.h"
#include "playback/tempovolume.h"
#include "playback/tonecontrol.h"

EveningAudioHost::EveningAudioHost(const ToneControl& tone)
    : m_tone(tone)
{
}

void EveningAudioHost::attachPlayer(const TempoVolume& tempoVolume, const Sequencer& sequencer)
{
    // Only the addresses are kept, so a second call simply redirects later reads to the new
    // objects.
    m_tempoVolume = &tempoVolume;
    m_sequencer = &sequencer;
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
    // The fallback is 1.0 and not 0 because this is a multiplier.
    return m_tempoVolume ? m_tempoVolume->speedFactor() : 1.0;
}

double EveningAudioHost::progressFraction() const
{
    return m_sequencer ? ProgressMarker::fraction(m_sequencer->state().progressMarker) : 0.0;
}

QString EveningAudioHost::lastStartedPath() const
{
    // The sequencer keeps the path it loaded (or the CD track's text), not the dance's name.
    return m_sequencer ? m_sequencer->state().prevDanceName : QString();
}
