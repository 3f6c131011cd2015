#pragma once

#include "audio/audioengine.h"
#include "audio/audiohost.h"
#include "audio/audiooutput.h"
#include "audio/audiosource.h"
#include "audio/ffmpegsource.h"
#include "audio/lengthmeasurer.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class PlaybackChannel;

// The player's engine on real parts: FFmpeg decodes (files and tracker
// modules), SoundTouch changes the tempo, the tone stage and the volume follow,
// and an AudioOutput plays. CD tracks come from the opener given to the
// constructor (none: loading a track number fails). Music files are opened
// by the file opener given to the constructor (none: FfmpegSource::openFile);
// it runs on the thread that loads, so a slow one (a network share) is felt
// there.
//
// All AudioEngine members run on the UI thread. The output's callback reaches
// the loaded dance through an atomic pointer; a dance is released only after
// the callback has let go of it.
//
// Loading never decodes on the UI thread: where the header's length is only an
// estimate (MP3, WMA), the dance's decode thread measures it and the length
// settles shortly after the load. Measured lengths are remembered per file
// (path, size and modification time), so reloading a dance at the marker has
// its exact length at once.
class PlayerEngine final : public AudioEngine, private AudioRenderer {
public:
    using CdTrackOpener = std::function<std::unique_ptr<AudioSource>(int driveIndex, int track)>;
    // Null when the file cannot be opened as `probe` asks, as FfmpegSource::openFile.
    using FileOpener = std::function<std::unique_ptr<FfmpegSource>(const QString& path, FfmpegSource::Probe probe)>;

    // Opens the output at once; outputOpen() tells whether that worked.
    PlayerEngine(AudioHost& host, std::unique_ptr<AudioOutput> output, CdTrackOpener openCdTrack = {},
                 FileOpener openFile = {});
    ~PlayerEngine() override;
    PlayerEngine(const PlayerEngine&) = delete;
    PlayerEngine& operator=(const PlayerEngine&) = delete;

    bool outputOpen() const { return m_output && m_output->isOpen(); }
    AudioOutput& output() { return *m_output; }
    // For a virtual output rendered on this thread faster than real time: waits
    // until the loaded dance's decoder is well ahead (or at the end), so that
    // no callback starves. Never with a device output. True at once with nothing loaded.
    bool waitForDecoder(int timeoutMs = 5000);
    // False while the loaded dance's length is still an estimate being measured.
    bool durationSettled() const override;

    void dance_name(const QString& passedInData) override;
    double dance_duration() const override;
    double dance_position() const override;
    QString get_file_name() const override { return m_path; }
    int is_playing() const override;
    void dance_positionfine(double fraction) override;
    void disk_drive(const QString& cdDrive) override { m_cdDriveSetting = cdDrive; }
    void dance_tempo(double speedFactor) override;
    void dance_speed(double speed) override { m_speed = speed; }
    double get_dance_speed() const override { return m_speed; }
    void dance_volume(int value) override;
    void play() override;
    void stopdance(int inCountdown) override;
    void pause(int paused) override;
    void done() override;
    void UpdateFX(int band) override;
    int errorCode() const override { return m_error; }
    int reinitOutput() override;

    // The numeric value of a text as the loader reads a CD track number: leading
    // blanks, then digits; 0 when it does not start with a number.
    static int numericValue(const QString& text);

private:
    void render(float* out, int frames) noexcept override;
    void reload_dance();
    void releaseChannel();
    struct Opened {
        std::unique_ptr<AudioSource> source;
        qint64 lengthFrames = -1;
        std::unique_ptr<LengthMeasurer> measurer; // set when lengthFrames is an estimate
    };
    Opened openSource(const QString& text);
    // A measured length remembered for a file as it was when measured.
    struct FileStamp {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const FileStamp&) const = default;
    };
    struct MeasuredLength {
        FileStamp stamp;
        qint64 frames = -1;
    };
    static FileStamp stampOf(const QString& path);
    bool needChannel();

    AudioHost& m_host;
    std::unique_ptr<AudioOutput> m_output;
    CdTrackOpener m_openCdTrack;
    FileOpener m_openFile;
    std::unique_ptr<PlaybackChannel> m_channel;
    std::atomic<PlaybackChannel*> m_live{nullptr};
    std::atomic<quint64> m_callbackCount{0}; // odd while a callback runs
    QString m_path;
    // The loaded dance's file when its length is being measured, to remember it.
    QString m_measuringPath;
    FileStamp m_measuringStamp;
    QHash<QString, MeasuredLength> m_measuredLengths;
    QString m_cdDriveSetting;
    int m_cdDrive = 0;
    double m_speed = 1.0;
    int m_error = ErrorNone;
};
