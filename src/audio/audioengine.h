#pragma once

#include <QString>

#include <functional>

// The player's audio engine: at most one dance loaded at a time, played at a
// speed factor (tempo changed, pitch kept) and a linear volume, through three
// peaking EQ bands and a reverb.
//
// Contract: every member is called on the UI thread and returns at once.
// Opening, probing and releasing files, decoding and output run on the
// engine's own threads. Positions and durations are in seconds of the
// recording, whatever the tempo. Operations on nothing loaded fail quietly;
// lastError() then reads Error::Handle.
//
// Loading is asynchronous: load() asks for a dance and returns; the answer
// comes later on the UI thread. Until then the engine is loading(): the dance
// loaded before is already released (silent), duration() and position() read
// -1, and every operation made meanwhile applies to the dance on its way, as
// if it had loaded at once (play() starts it when it is ready, a seek, tempo
// or volume takes effect on it; activity() reads Playing once play() was
// asked for). A newer load, or a reload at the marker, replaces one still on
// its way: nothing of the older one ever plays.
class AudioEngine {
public:
    enum class Activity {
        Stopped, // also: ended, nothing loaded, loaded and not started
        Playing,
        Stalled, // playing, waiting for decoded data
        Paused,
    };
    enum class Error {
        None,
        FileOpen, // the text names no file (and no CD track)
        Handle,   // an operation that needs a loaded dance found none
        Device,   // the output device is missing or could not be opened
        Format,   // the file exists but holds nothing playable
    };
    // The number a message shows for an error ("DEBUG: Error code ..."): the
    // codes the player has always reported, 0 for none.
    static int errorNumber(Error error);

    enum class ToneBand { Bass, Mid, Treble, Reverb };
    static constexpr int ToneBandCount = 4;

    struct LoadResult {
        QString text; // as given to load()
        // A newer load (or a reload at the marker, or releaseFile()) took this
        // one's place before it was ready: nothing of it is in the engine.
        bool superseded = false;
        Error error = Error::None; // None when the dance is loaded
        // The text names an existing file by FileExistence (a name with "?"
        // does not; one that differs only in letter case does), whether or
        // not it decodes.
        bool fileFound = false;
        bool loaded() const { return !superseded && error == Error::None; }
    };
    // Called exactly once per load(), on the UI thread. The product engine
    // calls it from the event loop after load() has returned; a test engine
    // may call it before load() returns, so a caller makes the request the
    // last thing it does. Not called after shutDown().
    using LoadDone = std::function<void(const LoadResult&)>;

    virtual ~AudioEngine() = default;

    // Loads a music file (the file FileExistence finds for the text: a name
    // with "?" is never opened); failing that, the file as a tracker module;
    // failing that, CD track (numeric value of the text - 1) of the first drive. The
    // previous dance is released first. The new dance is not started; its tempo
    // is normal, its tone follows the host's tone sliders and its volume the
    // host's volume slider, unless set while it was on its way.
    virtual void load(const QString& text, LoadDone done = {}) = 0;
    // True from load() (or a reload at the marker) until that dance is loaded or failed.
    virtual bool loading() const = 0;
    virtual QString fileName() const = 0; // the text last passed to load() or reloaded

    // Negative when nothing usable is loaded. Where a file's header only
    // estimates its length (MP3, WMA), the estimate is read until the exact
    // length has been measured off the UI thread, shortly after the load and in
    // any case before the end is played; once ended, the position equals it.
    virtual double duration() const = 0;
    // False while duration() still reads the header's estimate; callers that
    // store a length in a record wait for this. Engines that know the exact
    // length at load keep the default.
    virtual bool durationSettled() const { return true; }
    virtual double position() const = 0;
    virtual Activity activity() const = 0;
    // Seeks to a fraction 0..1 of the length duration() reads at that moment
    // (the estimate while the length is still being measured); a stopped or
    // paused dance stays so. A position already reached stays at its place in
    // the recording when the length settles.
    virtual void seekToFraction(double fraction) = 0;

    // The CD drive setting; tracks are always read from the first drive.
    virtual void setCdDrive(const QString& cdDrive) = 0;
    // Speed factor, 1.0 = as recorded; the stretcher's tempo is (factor - 1) x 150 %.
    virtual void setTempo(double speedFactor) = 0;
    // The speed the finish estimate divides the rest of the dance by (1.0
    // unless set); it does not change how the dance plays.
    virtual void setSpeed(double speed) = 0;
    virtual double speed() const = 0;
    // Volume value -4000 .. 0, turned into a linear gain (see AudioUnits).
    virtual void setVolume(int value) = 0;
    // Applies one band from the host's tone slider s of the same band: EQ gain
    // 10 - s dB, or the reverb's wet mix.
    virtual void applyTone(ToneBand band) = 0;

    // Starts the loaded dance, or resumes it where it stands.
    virtual void play() = 0;
    // Stops; the dance stays loaded where it stopped.
    virtual void stop() = 0;
    // Stops, then reloads the dance the sequencer started last, unstarted, at
    // the host's progress marker with the tempo and volume of the host's
    // sliders (read now). The reload is a load like any other, off the UI thread.
    virtual void stopAndReloadAtMarker() = 0;
    // Pauses, then reloads at the marker as stopAndReloadAtMarker() does, so
    // that play() continues at the marker rather than where the pause fell.
    virtual void pauseAndRewindToMarker() = 0;
    // Lets go of the loaded dance so that its file is closed (before the file
    // is renamed or moved): output stops at once, a load still on its way is
    // dropped (answered as superseded), and fileName() reads empty, so the
    // next start loads the file anew. Returns at once; the loader thread
    // closes the file shortly after (the UI thread never waits for it).
    virtual void releaseFile() = 0;
    // At exit: stops all output and releases the dance and the device. Loads
    // still on their way are dropped unanswered.
    virtual void shutDown() = 0;

    // The last failure; Error::Handle after play() with nothing loaded.
    virtual Error lastError() const = 0;
    // Closes and reopens the output device (after the speaker was lost).
    virtual Error reopenOutput() = 0;
};
