#pragma once

#include "audio/audioengine.h"
#include "audio/audiohost.h"
#include "audio/audiooutput.h"
#include "audio/audiosource.h"
#include "audio/engineloader.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class PlaybackChannel;

// The player's engine on real parts: FFmpeg decodes (files and tracker
// modules), SoundTouch changes the tempo, the tone stage and the volume follow,
// and an AudioOutput plays. CD tracks come from the opener given to the
// constructor (none: loading a track number fails).
//
// Threads: the AudioEngine members run on the thread that made the engine
// (the UI thread), whose event loop receives the answers to loads. Files are
// opened, probed and released on the engine's loader thread (EngineLoader);
// each dance decodes on its own thread; the output's callback reaches the
// loaded dance through an atomic pointer, and a dance is freed only after the
// callback has let go of it.
//
// Where the header's length is only an estimate (MP3, WMA), the dance's decode
// thread measures it and the length settles shortly after the load. Measured
// lengths are remembered per file, so reloading a dance at the marker has its
// exact length at once.
class PlayerEngine final : public AudioEngine, private AudioRenderer {
public:
    using CdTrackOpener = EngineLoader::CdTrackOpener;
    // Opens a music file as a source, on the loader thread; null when it
    // cannot. Without one the engine uses EngineLoader::openMusicFile.
    using FileOpener = EngineLoader::FileOpener;

    // Opens the output at once; outputOpen() tells whether that worked.
    PlayerEngine(AudioHost& host, std::unique_ptr<AudioOutput> output, CdTrackOpener openCdTrack = {},
                 FileOpener openFile = {});
    ~PlayerEngine() override;
    PlayerEngine(const PlayerEngine&) = delete;
    PlayerEngine& operator=(const PlayerEngine&) = delete;

    bool outputOpen() const { return m_output && m_output->isOpen(); }
    AudioOutput& output() { return *m_output; }
    // For tests and tools that run no event loop: waits until the loader has
    // done everything asked of it so far, then delivers the answers on this
    // thread as the event loop would. False on timeout. Never on the player's
    // UI thread.
    bool waitForLoad(int timeoutMs = 5000);
    // For a virtual output rendered on this thread faster than real time: waits
    // until the loaded dance's decoder is well ahead (or at the end), so that
    // no callback starves. Never with a device output. True at once with nothing loaded.
    bool waitForDecoder(int timeoutMs = 5000);

    void load(const QString& text, LoadDone done = {}) override;
    bool loading() const override { return m_pending.has_value(); }
    QString fileName() const override { return m_path; }
    double duration() const override;
    // False while the loaded dance's length is still an estimate being measured.
    bool durationSettled() const override;
    double position() const override;
    Activity activity() const override;
    void seekToFraction(double fraction) override;
    void setCdDrive(const QString& cdDrive) override { m_cdDriveSetting = cdDrive; }
    void setTempo(double speedFactor) override;
    void setSpeed(double speed) override { m_speed = speed; }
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
    // What was asked of a dance still on its way, applied when it arrives.
    struct Pending {
        quint64 ticket = 0;
        LoadDone done;
        bool play = false;
        std::optional<double> seekFraction;
        std::optional<double> tempoFactor;
        std::optional<int> volume;
    };

    void render(float* out, int frames) noexcept override;
    void request(const QString& text, LoadDone done);
    void reloadAtMarker();
    void releaseChannel();
    void deliverAnswers();
    void install(EngineLoader::Answer& answer, const Pending& pending);
    void answer(const LoadDone& done, const LoadResult& result);
    bool needChannel();

    AudioHost& m_host;
    std::unique_ptr<AudioOutput> m_output;
    std::unique_ptr<PlaybackChannel> m_channel;
    EngineLoader::Measuring m_measuring; // of m_channel
    std::atomic<PlaybackChannel*> m_live{nullptr};
    std::atomic<quint64> m_callbackCount{0}; // odd while a callback runs
    QString m_path;
    std::optional<Pending> m_pending;
    quint64 m_lastTicket = 0;
    std::vector<std::pair<LoadDone, LoadResult>> m_replaced; // answered at the next delivery
    QString m_cdDriveSetting;
    double m_speed = 1.0;
    Error m_error = Error::None;
    bool m_shutDown = false;
    // Lives on the UI thread: answers are posted to it from the loader thread.
    std::unique_ptr<QObject> m_answerContext;
    // Last: its thread starts once the members above exist, and ends before they go.
    std::unique_ptr<EngineLoader> m_loader;
};
