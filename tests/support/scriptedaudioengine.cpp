/*
 * Simulates an audio engine without sound: loads, transport and tempo act on a few state fields,
 * and time moves only in advance(). A load goes through request(), which parks it as the one
 * pending load, and answerPending(), which performs it and calls back. While a load is pending,
 * seek, tempo, volume and play are stored with it and applied after loading. A pending load that
 * is replaced or released gets its callback at the next advance(), marked superseded. Public
 * operations add their text to the call list before they act, so refused ones are recorded too.
 */
#include "support/scriptedaudioengine.h"

#include "audio/audiohost.h"
#include "audio/audiounits.h"
#include "platform/fileexistence.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

const char* bandName(AudioEngine::ToneBand band)
{
    switch (band) {
    case AudioEngine::ToneBand::Bass:
        return "Bass";
    case AudioEngine::ToneBand::Mid:
        return "Mid";
    case AudioEngine::ToneBand::Treble:
        return "Treble";
    case AudioEngine::ToneBand::Reverb:
        return "Reverb";
    }
    return "?";
}

} // namespace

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

void ScriptedAudioEngine::setEstimatedDuration(const QString& path, double estimate)
{
    m_estimates.insert(path, estimate);
}

void ScriptedAudioEngine::advance(double seconds)
{
    // Zero or negative seconds move nothing, but the answers below are still given, so advance(0)
    // flushes them.
    if (seconds > 0) {
        m_nowMs += seconds * 1000.0;
        if (m_loaded && m_state == State::Playing) {
            m_position += seconds * AudioUnits::tempoRatio(m_tempo);
            if (m_position >= m_duration) {
                // Position is held at the end: a dance of 180 s at 179 s and normal tempo stops at
                // 180 after advance(5), not at 184.
                m_position = m_duration;
                m_state = State::Ended;
            }
        }
    }
    // The list is emptied before the callbacks run, because a callback may call load() and add to
    // m_replaced while this loop is still walking the old entries.
    for (auto& [done, result] : std::exchange(m_replaced, {})) {
        if (done)
            done(result);
    }
    // Comes after the position update, so a dance loaded here starts at its seek point and gets
    // none of the seconds just passed. With a delay of 200 ms, advance(0.1) leaves it pending and
    // a second advance(0.1) answers it.
    if (m_pending && m_pending->dueMs <= m_nowMs)
        answerPending();
}

void ScriptedAudioEngine::loadNow(const QString& path)
{
    m_path = path;
    m_loaded = !m_deviceLost && m_durations.contains(path);
    m_duration = m_loaded ? m_durations.value(path) : -1.0;
    // Only a loaded dance with a scripted estimate starts out unsettled.
    m_settled = !m_loaded || !m_estimates.contains(path);
    m_position = 0.0;
    m_state = State::Unstarted;
    m_tempo = 1.0; // a new dance starts at normal tempo
    // A lost device outranks the state of the file. Otherwise an existing file without a scripted
    // duration reads as a format error and a missing one as an open error.
    if (m_loaded)
        m_error = Error::None;
    else if (m_deviceLost)
        m_error = Error::Device;
    else
        m_error = QFileInfo(path).isFile() ? Error::Format : Error::FileOpen;
    // Tone and volume come from the host at each successful load; a volume kept with the pending
    // load then replaces the host's.
    if (m_loaded && m_host) {
        for (int band = 0; band < ToneBandCount; ++band)
            setToneFromHost(static_cast<ToneBand>(band));
        m_volume = m_host->volumeSlider();
    }
}

void ScriptedAudioEngine::request(const QString& path, LoadDone done)
{
    if (m_pending) {
        LoadResult replaced;
        // m_path still names the replaced dance here, so this must come before the new path is
        // stored.
        replaced.text = m_path;
        replaced.superseded = true;
        m_replaced.emplace_back(std::move(m_pending->done), replaced);
    }
    m_path = path;
    m_loaded = false; // the dance before is released at once
    m_state = State::Unstarted;
    m_error = Error::None;
    m_pending = Pending{};
    m_pending->done = std::move(done);
    m_pending->dueMs = m_nowMs + m_loadDelayMs;
}

void ScriptedAudioEngine::answerPending()
{
    // Taken out and reset before anything else, so loading() is false inside the callback and the
    // callback may start another load.
    const Pending pending = std::move(*m_pending);
    m_pending.reset();
    loadNow(m_path);
    // Applied after loadNow(), which resets position, tempo and state and would wipe these out. If
    // the load failed they are dropped.
    if (m_loaded) {
        if (pending.volume)
            m_volume = *pending.volume;
        if (pending.tempoFactor)
            m_tempo = *pending.tempoFactor;
        if (pending.seekFraction)
            m_position = m_duration * std::clamp(*pending.seekFraction, 0.0, 1.0);
        if (pending.play)
            m_state = State::Playing;
    }
    LoadResult result;
    result.text = m_path;
    result.error = m_error;
    result.fileFound = FileExistence::exists(m_path);
    // Last step, since the callback may change the engine's state; the result was filled in
    // beforehand.
    if (pending.done)
        pending.done(result);
}

void ScriptedAudioEngine::load(const QString& text, LoadDone done)
{
    m_calls << QStringLiteral("load(%1)").arg(text);
    request(text, std::move(done));
    if (m_loadDelayMs <= 0)
        answerPending();
}

bool ScriptedAudioEngine::needLoaded()
{
    // Sets the last error either way, so a successful operation clears an earlier one.
    m_error = m_loaded ? Error::None : Error::Handle;
    return m_loaded;
}

double ScriptedAudioEngine::duration() const
{
    if (!m_loaded)
        return -1.0;
    // Reads the estimate until settled: with an estimate of 200 and a duration of 180 it gives
    // 200, then 180.
    return m_settled ? m_duration : m_estimates.value(m_path);
}

double ScriptedAudioEngine::position() const
{
    return m_loaded ? m_position : -1.0;
}

AudioEngine::Activity ScriptedAudioEngine::activity() const
{
    // A pending dance counts as playing once play() has been asked for, although nothing moves
    // yet.
    if (m_pending)
        return m_pending->play ? Activity::Playing : Activity::Stopped;
    return m_loaded && m_state == State::Playing ? Activity::Playing : Activity::Stopped;
}

void ScriptedAudioEngine::seekToFraction(double fraction)
{
    m_calls << QStringLiteral("seekToFraction(%1)").arg(fraction);
    if (m_pending) {
        m_pending->seekFraction = fraction;
        return;
    }
    if (!needLoaded())
        return;
    // Uses the scripted duration even while duration() still reads the estimate: 0.5 of 180 s is
    // 90 s.
    m_position = m_duration * std::clamp(fraction, 0.0, 1.0);
    // Leaving Ended is what lets play() start again, as it does nothing at the end of a dance.
    if (m_state == State::Ended)
        m_state = State::Stopped;
}

void ScriptedAudioEngine::setCdDrive(const QString& cdDrive)
{
    m_calls << QStringLiteral("setCdDrive(%1)").arg(cdDrive);
}

void ScriptedAudioEngine::setTempo(double speedFactor)
{
    m_calls << QStringLiteral("setTempo(%1)").arg(speedFactor);
    if (m_pending)
        m_pending->tempoFactor = speedFactor;
    else if (needLoaded())
        m_tempo = speedFactor;
}

void ScriptedAudioEngine::setSpeed(double speed)
{
    m_calls << QStringLiteral("setSpeed(%1)").arg(speed);
    // Kept on its own, with no need for a loaded dance and no effect on the position.
    m_speed = speed;
}

void ScriptedAudioEngine::setVolume(int value)
{
    m_calls << QStringLiteral("setVolume(%1)").arg(value);
    if (m_pending)
        m_pending->volume = value;
    else if (needLoaded())
        m_volume = value;
}

void ScriptedAudioEngine::play()
{
    m_calls << QStringLiteral("play()");
    if (m_pending) {
        m_pending->play = true;
        return;
    }
    if (!needLoaded())
        return;
    if (m_state != State::Ended)
        m_state = State::Playing;
}

void ScriptedAudioEngine::stop()
{
    m_calls << QStringLiteral("stop()");
    // Only withdraws the wish to play; the load itself goes on.
    if (m_pending)
        m_pending->play = false;
    if (m_loaded && m_state == State::Playing)
        m_state = State::Stopped;
}

void ScriptedAudioEngine::stopAndReloadAtMarker()
{
    m_calls << QStringLiteral("stopAndReloadAtMarker()");
    if (m_pending)
        m_pending->play = false;
    if (m_loaded && m_state == State::Playing)
        m_state = State::Stopped;
    reload();
}

void ScriptedAudioEngine::pauseAndRewindToMarker()
{
    m_calls << QStringLiteral("pauseAndRewindToMarker()");
    if (m_pending)
        m_pending->play = false;
    reload();
}

void ScriptedAudioEngine::reload()
{
    if (!m_host)
        return;
    const double marker = m_host->progressFraction();
    request(m_host->lastStartedPath(), {});
    // Set after request(), which starts with a fresh pending load. Play stays false there, so the
    // dance comes back stopped at the marker.
    m_pending->seekFraction = marker;
    m_pending->tempoFactor = m_host->tempoFactor();
    m_pending->volume = m_host->volumeSlider();
    if (m_loadDelayMs <= 0)
        answerPending();
}

void ScriptedAudioEngine::releaseFile()
{
    m_calls << QStringLiteral("releaseFile()");
    if (m_pending) {
        LoadResult dropped;
        dropped.text = m_path;
        dropped.superseded = true;
        // Queued rather than called here, so the owner hears of it at the next advance().
        m_replaced.emplace_back(std::move(m_pending->done), dropped);
        m_pending.reset();
    }
    m_path.clear();
    m_loaded = false;
    m_duration = -1.0;
    m_position = 0.0;
    m_state = State::Unstarted;
}

void ScriptedAudioEngine::shutDown()
{
    m_calls << QStringLiteral("shutDown()");
    // Callbacks still waiting are discarded without being called.
    m_pending.reset();
    m_replaced.clear();
    m_loaded = false;
    m_done = true;
}

void ScriptedAudioEngine::applyTone(ToneBand band)
{
    m_calls << QStringLiteral("applyTone(%1)").arg(QLatin1String(bandName(band)));
    if (m_pending)
        return; // the dance on its way takes every band from the host
    if (needLoaded())
        setToneFromHost(band);
}

void ScriptedAudioEngine::setToneFromHost(ToneBand band)
{
    if (!m_host)
        return;
    const int slider = m_host->toneSlider(static_cast<int>(band));
    if (band == ToneBand::Reverb)
        m_reverbWet = AudioUnits::reverbWet(slider);
    else
        m_toneDb[static_cast<int>(band)] = AudioUnits::bandGainDb(slider);
}

AudioEngine::Error ScriptedAudioEngine::reopenOutput()
{
    m_calls << QStringLiteral("reopenOutput()");
    // Reports on the device only; a dance already loaded keeps its state.
    m_error = m_deviceLost ? Error::Device : Error::None;
    return m_error;
}
