#pragma once

#include <QString>

// The player's audio engine: one dance at a time, played at a speed factor
// (tempo changed, pitch kept) and a linear volume, with three peaking EQ bands
// and a reverb. Position and duration are in source seconds. All calls come
// from the UI thread; implementations do their decoding and output on their
// own threads and are only polled.
class AudioEngine {
public:
    enum class Activity { Stopped = 0, Playing = 1, Stalled = 2, Paused = 3 };

    virtual ~AudioEngine() = default;
    // Frees the current dance and loads a file (or a CD track "cd track N").
    virtual bool load(const QString& path) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seekFraction(double fraction) = 0;
    virtual double duration() const = 0; // seconds; negative when unknown
    virtual double position() const = 0; // seconds
    virtual Activity activity() const = 0;
    virtual void setSpeedFactor(double factor) = 0; // 1.0 = as recorded
    virtual void setVolume(double linear) = 0;      // 0..1
};
