#pragma once

#include <QString>

// The player's audio engine: at most one dance loaded at a time, played at a
// speed factor (tempo changed, pitch kept) and a linear volume, through three
// peaking EQ bands and a reverb.
//
// Contract: every member is called on the UI thread and returns at once
// (decoding and output run on the engine's own threads and are only polled).
// Positions and durations are in seconds of the recording, whatever the tempo.
// Operations on nothing loaded fail quietly; errorCode() then reads ErrorHandle.
// The names and units are those the rest of the player uses for the engine.
class AudioEngine {
public:
    enum Activity { Stopped = 0, Playing = 1, Stalled = 2, Paused = 3 };
    // The last failure, as the sequencer tests it after starting a dance.
    enum Error { ErrorNone = 0, ErrorFileOpen = 2, ErrorHandle = 5, ErrorDevice = 23, ErrorFormat = 41 };

    virtual ~AudioEngine() = default;

    // Loads a music file; failing that, the file as a tracker module; failing
    // that, CD track (numeric value of the text - 1) of the first drive. The
    // previous dance is released first. The new dance is not started; its tempo
    // is normal and its volume follows the host's volume slider.
    virtual void dance_name(const QString& passedInData) = 0;
    // Negative when nothing usable is loaded. Where a file's header only
    // estimates its length (MP3, WMA), the estimate is read until the exact
    // length has been measured off the UI thread, shortly after the load and in
    // any case before the end is played; once ended, the position equals it.
    virtual double dance_duration() const = 0;
    // False while dance_duration() still reads the header's estimate; callers
    // that store a length in a record wait for this. Engines that know the
    // exact length at load keep the default.
    virtual bool durationSettled() const { return true; }
    virtual double dance_position() const = 0;
    virtual QString get_file_name() const = 0; // the text last passed to dance_name
    // 0 stopped (also: ended, nothing loaded, loaded and not started), 1 playing,
    // 2 stalled (waiting for data), 3 paused.
    virtual int is_playing() const = 0;
    // Seeks to a fraction 0..1 of the length dance_duration() reads at that
    // moment (the estimate while the length is still being measured); a
    // stopped or paused dance stays so. A position already reached stays at
    // its place in the recording when the length settles.
    virtual void dance_positionfine(double fraction) = 0;
    // Seeks to value/65 of the length.
    void set_dance_position(int value65) { dance_positionfine(value65 / 65.0); }
    // The CD drive setting; tracks are always read from the first drive.
    virtual void disk_drive(const QString& cdDrive) = 0;
    // Speed factor, 1.0 = as recorded; the stretcher's tempo is (factor - 1) x 150 %.
    virtual void dance_tempo(double speedFactor) = 0;
    virtual void dance_speed(double speed) = 0;
    virtual double get_dance_speed() const = 0;
    // Volume value -4000 .. 0, turned into a linear gain (see AudioUnits).
    virtual void dance_volume(int value) = 0;
    // The argument is ignored: each re-applies its band from the host's slider.
    void set_bass(int) { UpdateFX(0); }
    void set_mid(int) { UpdateFX(1); }
    void set_treb(int) { UpdateFX(2); }
    void set_reverb(int) { UpdateFX(3); }
    // Starts the loaded dance, or resumes it where it stands.
    virtual void play() = 0;
    // Stops; with inCountdown 0 the dance is then reloaded, unstarted, at the
    // host's progress marker (tempo and volume from the host's sliders).
    virtual void stopdance(int inCountdown) = 0;
    // -1: pause, then reload at the progress marker as stopdance(0) does; any
    // other value starts the dance.
    virtual void pause(int paused) = 0;
    // At exit: stops all output and releases the dance and the device.
    virtual void done() = 0;
    // Applies tone band 0..2 (EQ gain 10 - s dB) or 3 (reverb) from the host's slider s.
    virtual void UpdateFX(int band) = 0;
    // The last failure; ErrorHandle after play() with nothing loaded.
    virtual int errorCode() const = 0;
    // Closes and reopens the output device (after the speaker was lost); returns errorCode().
    virtual int reinitOutput() = 0;
};
