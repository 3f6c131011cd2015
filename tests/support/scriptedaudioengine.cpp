#include "support/scriptedaudioengine.h"

#include "audio/audiohost.h"
#include "audio/audiounits.h"

#include <algorithm>
#include <cmath>

ScriptedAudioEngine::ScriptedAudioEngine(AudioHost* host)
    : m_host(host)
{
}

void ScriptedAudioEngine::setDuration(const QString& path, double seconds)
{
    m_durations.insert(path, seconds);
}

void ScriptedAudioEngine::removeDuration(const QString& path)
{
    m_durations.remove(path);
}

void ScriptedAudioEngine::advance(double seconds)
{
    if (!m_loaded || m_state != State::Playing || seconds <= 0)
        return;
    m_position += seconds * AudioUnits::tempoRatio(m_tempo);
    if (m_position >= m_duration) {
        m_position = m_duration;
        m_state = State::Ended;
    }
}

void ScriptedAudioEngine::load(const QString& path)
{
    m_path = path;
    m_loaded = !m_deviceLost && m_durations.contains(path);
    m_duration = m_loaded ? m_durations.value(path) : -1.0;
    m_settled = !m_loaded || !m_estimates.contains(path);
    m_position = 0.0;
    m_state = State::Unstarted;
    m_tempo = 1.0; // a new dance starts at normal tempo
    m_error = m_loaded ? ErrorNone : ErrorFileOpen;
    if (m_loaded && m_host) {
        for (int band = 0; band < 4; ++band)
            applyTone(band);
        m_volume = m_host->volumeSlider();
    }
}

void ScriptedAudioEngine::dance_name(const QString& passedInData)
{
    m_calls << QStringLiteral("dance_name(%1)").arg(passedInData);
    load(passedInData);
}

bool ScriptedAudioEngine::needLoaded()
{
    m_error = m_loaded ? ErrorNone : ErrorHandle;
    return m_loaded;
}

double ScriptedAudioEngine::dance_duration() const
{
    if (!m_loaded)
        return -1.0;
    return m_settled ? m_duration : m_estimates.value(m_path);
}

void ScriptedAudioEngine::setEstimatedDuration(const QString& path, double estimate)
{
    m_estimates.insert(path, estimate);
}

double ScriptedAudioEngine::dance_position() const
{
    return m_loaded ? m_position : -1.0;
}

int ScriptedAudioEngine::is_playing() const
{
    return m_loaded && m_state == State::Playing ? Playing : Stopped;
}

void ScriptedAudioEngine::dance_positionfine(double fraction)
{
    m_calls << QStringLiteral("dance_positionfine(%1)").arg(fraction);
    if (!needLoaded())
        return;
    m_position = m_duration * std::clamp(fraction, 0.0, 1.0);
    if (m_state == State::Ended)
        m_state = State::Stopped;
}

void ScriptedAudioEngine::disk_drive(const QString& cdDrive)
{
    m_calls << QStringLiteral("disk_drive(%1)").arg(cdDrive);
}

void ScriptedAudioEngine::dance_tempo(double speedFactor)
{
    m_calls << QStringLiteral("dance_tempo(%1)").arg(speedFactor);
    if (needLoaded())
        m_tempo = speedFactor;
}

void ScriptedAudioEngine::dance_speed(double speed)
{
    m_calls << QStringLiteral("dance_speed(%1)").arg(speed);
    m_speed = speed;
}

void ScriptedAudioEngine::dance_volume(int value)
{
    m_calls << QStringLiteral("dance_volume(%1)").arg(value);
    if (needLoaded())
        m_volume = value;
}

void ScriptedAudioEngine::play()
{
    m_calls << QStringLiteral("play()");
    if (!needLoaded())
        return;
    if (m_state != State::Ended)
        m_state = State::Playing;
}

void ScriptedAudioEngine::stopdance(int inCountdown)
{
    m_calls << QStringLiteral("stopdance(%1)").arg(inCountdown);
    if (m_loaded && m_state == State::Playing)
        m_state = State::Stopped;
    if (inCountdown == 0)
        reload();
}

void ScriptedAudioEngine::pause(int paused)
{
    m_calls << QStringLiteral("pause(%1)").arg(paused);
    if (paused == -1)
        reload();
    else if (needLoaded() && m_state != State::Ended)
        m_state = State::Playing;
}

void ScriptedAudioEngine::reload()
{
    if (!m_host)
        return;
    const double marker = m_host->progressFraction();
    load(m_host->lastStartedPath());
    if (m_loaded) {
        m_position = m_duration * marker;
        m_tempo = m_host->tempoFactor();
        m_volume = m_host->volumeSlider();
    }
}

void ScriptedAudioEngine::done()
{
    m_calls << QStringLiteral("done()");
    m_loaded = false;
    m_done = true;
}

void ScriptedAudioEngine::UpdateFX(int band)
{
    m_calls << QStringLiteral("UpdateFX(%1)").arg(band);
    if (needLoaded())
        applyTone(band);
}

void ScriptedAudioEngine::applyTone(int band)
{
    if (!m_host)
        return;
    if (band == 3)
        m_reverbWet = AudioUnits::reverbWet(m_host->toneSlider(3));
    else if (band >= 0 && band < 3)
        m_toneDb[band] = AudioUnits::bandGainDb(m_host->toneSlider(band));
}

int ScriptedAudioEngine::reinitOutput()
{
    m_calls << QStringLiteral("reinitOutput()");
    m_error = m_deviceLost ? ErrorDevice : ErrorNone;
    return m_error;
}
