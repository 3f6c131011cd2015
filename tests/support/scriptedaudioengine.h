#pragma once

#include "audio/audioengine.h"

#include <QHash>
#include <QString>
#include <QStringList>

class AudioHost;

// An AudioEngine for tests of the sequencer and start-up: no sound, a virtual
// position that moves only when the test calls advance(), durations scripted
// per path, and every call recorded as text ("dance_name(/m/a.mp3)", "play()",
// "dance_tempo(1.2)", ...). Behaves as the real engine does: a path without a
// scripted duration does not load (negative duration, play() then reports
// ErrorHandle); the end of a dance reads state 0 with the position at the
// duration; pause(-1) and stopdance(0) reload the host's last started dance at
// its progress marker with the host's tempo and volume.
class ScriptedAudioEngine final : public AudioEngine {
public:
    // Without a host, the tone, volume and reload steps are only recorded.
    explicit ScriptedAudioEngine(AudioHost* host = nullptr);
    // The host, when it is made after the engine (as the evening makes its own).
    void setHost(AudioHost* host) { m_host = host; }

    // --- script -----------------------------------------------------------
    void setDuration(const QString& path, double seconds);
    void removeDuration(const QString& path);
    // The header of `path` only estimates its length: dance_duration() reads
    // `estimate` and durationSettled() is false until settleDuration().
    void setEstimatedDuration(const QString& path, double estimate);
    void settleDuration() { m_settled = true; }
    // While lost, nothing loads and reinitOutput() fails with ErrorDevice.
    void setDeviceLost(bool lost) { m_deviceLost = lost; }
    // Moves virtual time on: a playing dance advances by seconds x the tempo ratio
    // ((factor - 1) x 150 %), stopping at its end.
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
    void dance_name(const QString& passedInData) override;
    double dance_duration() const override;
    bool durationSettled() const override { return m_settled; }
    double dance_position() const override;
    QString get_file_name() const override { return m_path; }
    int is_playing() const override;
    void dance_positionfine(double fraction) override;
    void disk_drive(const QString& cdDrive) override;
    void dance_tempo(double speedFactor) override;
    void dance_speed(double speed) override;
    double get_dance_speed() const override { return m_speed; }
    void dance_volume(int value) override;
    void play() override;
    void stopdance(int inCountdown) override;
    void pause(int paused) override;
    void done() override;
    void UpdateFX(int band) override;
    int errorCode() const override { return m_error; }
    int reinitOutput() override;

private:
    enum class State { Unstarted, Playing, Stopped, Ended };
    void load(const QString& path);
    void reload();
    void applyTone(int band);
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
    int m_error = ErrorNone;
    bool m_deviceLost = false;
    bool m_done = false;
};
