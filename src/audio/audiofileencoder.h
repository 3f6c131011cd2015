#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// Writes interleaved float PCM to an audio file through the FFmpeg libraries.
// The format follows the file's extension: .wav (16-bit PCM, or 32-bit float),
// .mp3 (LAME, CBR or VBR, with or without the Xing/LAME info frame), .ogg
// (Vorbis), .opus, .flac, .m4a (AAC) and .wma (WMA v2). Samples are resampled
// when the codec cannot take the input rate (Opus runs at 48 kHz).
//
// The file appears atomically: everything is written to a temporary file in the
// same directory, which replaces `path` only when finish() succeeds. A failed
// or abandoned encoder leaves the old file (or no file) as it was.
//
// Runs entirely on the calling thread; not for the audio device callback.
class AudioFileEncoder {
public:
    enum class Mp3Mode { Cbr, Vbr };

    struct Options {
        int channels = 2; // 1 or 2; the input is interleaved with this many channels
        Mp3Mode mp3Mode = Mp3Mode::Cbr;
        int mp3Bitrate = 192000; // bits per second, CBR only
        int mp3VbrQuality = 4;   // LAME's VBR quality, 0 (best) .. 9
        bool mp3InfoTag = true;  // the Xing/LAME frame that records length and encoder delay
        bool wavFloat = false;   // .wav with 32-bit float samples instead of 16-bit integers
    };

    AudioFileEncoder();
    ~AudioFileEncoder(); // discards an unfinished file
    AudioFileEncoder(const AudioFileEncoder&) = delete;
    AudioFileEncoder& operator=(const AudioFileEncoder&) = delete;

    // Starts a file of `sampleRate` Hz input. False (with errorString()) for an
    // unknown extension, a codec this FFmpeg lacks, or a file that cannot be created.
    bool open(const QString& path, int sampleRate, const Options& options);
    bool open(const QString& path, int sampleRate) { return open(path, sampleRate, Options()); }
    // Appends `frames` frames (frames x channels floats, nominally -1..1).
    bool write(const float* interleaved, qint64 frames);
    // Flushes the codec, completes the file and puts it in place of `path`.
    bool finish();

    QString errorString() const { return m_error; }

    // open + write + finish in one call.
    static bool encodeFile(const QString& path, const float* interleaved, qint64 frames, int sampleRate,
                           const Options& options, QString* error = nullptr);

    // The extensions open() accepts, lower case without the dot.
    static QStringList supportedSuffixes();

private:
    struct State;

    bool fail(const QString& what);
    bool fail(const QString& what, int averror);
    bool writeSilence(int samples);
    bool encodeFromFifo(bool flushing);
    bool sendFrame(bool last);
    bool drainPackets();

    std::unique_ptr<State> m_state;
    QString m_path;
    QString m_error;
};
