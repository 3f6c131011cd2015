#pragma once

#include "audio/audioengine.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class AudioHost;

// An AudioEngine for tests of the sequencer and start-up: no sound, a virtual
// position that moves only when the test calls advance(), durations scripted
// per path, and every call recorded as text ("load(/m/a.mp3)", "play()",
// "setTempo(1.2)", ...). Behaves as the real engine does: a path without a
// scripted duration does not load (negative duration, play() then reports
// Error::Handle); the end of a dance reads Stopped with the position at the
// duration; the reloads at the marker load the host's last started dance at
// its progress marker with the host's tempo and volume.
//
// Loads are answered inside load() unless setLoadDelay() asks for virtual
// time: then the dance is on its way (loading(), operations kept for it)
// until advance() has moved that far, as with the real engine's loader.
class ScriptedAudioEngine final : public AudioEngine {
public:
    // Without a host, the tone, volume and reload steps are only recorded.
    explicit ScriptedAudioEngine(AudioHost* host = nullptr);
    // The host, when it is made after the engine (as the evening makes its own).
    void setHost(AudioHost* host) { m_host = host; }

    // --- script -----------------------------------------------------------
    void setDuration(const QString& path, double seconds);
    void removeDuration(const QString& path);
    // The header of `path` only estimates its length: duration() reads
    // `estimate` and durationSettled() is false until settleDuration().
    void setEstimatedDuration(const QString& path, double estimate);
    void settleDuration() { m_settled = true; }
    // While lost, nothing loads and reopenOutput() fails with Error::Device.
    void setDeviceLost(bool lost) { m_deviceLost = lost; }
    // Loads (and reloads) from now on are answered `ms` of virtual time after
    // they were asked for; 0 answers them at once.
    void setLoadDelay(int ms) { m_loadDelayMs = ms; }
    // Moves virtual time on: a playing dance advances by seconds x the tempo ratio
    // ((factor - 1) x 150 %), stopping at its end; then the loads due are answered.
    void advance(double seconds);

    // --- what happened ----------------------------------------------------
    const QStringList& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    double tempoFactor() const { return m_tempo; } // the last speed factor set on the loaded dance
    int volumeValue() const { return m_volume; }   // the last volume value set
    float toneGainDb(int band) const { return band >= 0 && band < 3 ? m_toneDb[band] : 0.0f; }
    float reverbWet() const { return m_reverbWet; }
    bool isDone() const { return m_done; }
    bool loaded() const { return m_loaded; }

    // --- AudioEngine -------------------------------------------------------
    void load(const QString& text, LoadDone done = {}) override;
    bool loading() const override { return m_pending.has_value(); }
    QString fileName() const override { return m_path; }
    double duration() const override;
    bool durationSettled() const override { return !m_pending && m_settled; }
    double position() const override;
    Activity activity() const override;
    void seekToFraction(double fraction) override;
    void setCdDrive(const QString& cdDrive) override;
    void setTempo(double speedFactor) override;
    void setSpeed(double speed) override;
    double speed() const override { return m_speed; }
    void setVolume(int value) override;
    void applyTone(ToneBand band) override;
    void play() override;
    void stop() override;
    void stopAndReloadAtMarker() override;
    void pauseAndRewindToMarker() override;
    void releaseFile() override;
    void shutDown() override;
    Error lastError() const override { return m_error; }
    Error reopenOutput() override;

private:
    enum class State { Unstarted, Playing, Stopped, Ended };
    struct Pending {
        LoadDone done;
        double dueMs = 0;
        bool play = false;
        std::optional<double> seekFraction;
        std::optional<double> tempoFactor;
        std::optional<int> volume;
    };
    void request(const QString& path, LoadDone done);
    void answerPending();
    void loadNow(const QString& path);
    void reload();
    void setToneFromHost(ToneBand band);
    bool needLoaded();

    AudioHost* m_host;
    QHash<QString, double> m_durations;
    QStringList m_calls;
    QString m_path;
    bool m_loaded = false;
    double m_duration = -1.0;
    QHash<QString, double> m_estimates;
    bool m_settled = true;
    double m_position = 0.0;
    State m_state = State::Unstarted;
    double m_tempo = 1.0;
    int m_volume = 0;
    double m_speed = 1.0;
    float m_toneDb[3] = {0.0f, 0.0f, 0.0f};
    float m_reverbWet = 0.0f;
    Error m_error = Error::None;
    bool m_deviceLost = false;
    bool m_done = false;
    int m_loadDelayMs = 0;
    double m_nowMs = 0;
    std::optional<Pending> m_pending;
    std::vector<std::pair<LoadDone, LoadResult>> m_replaced; // answered at the next advance()
};
