#pragma once

#include "audio/audiosource.h"
#include "audio/lengthmeasurer.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Decodes a file (or bytes in memory) with the FFmpeg libraries into stereo
// float frames at 44.1 kHz. All input goes through our own reader: a path is
// never taken as a URL or protocol, and a container cannot make FFmpeg open
// other files. Only audio demuxers are allowed.
//
// Seeking is sample exact: FFmpeg seeks to a packet at or before the target
// and the decoded frames before the target are dropped by their timestamps.
// One thread at a time; not for the device callback (it blocks on I/O).
class FfmpegSource final : public AudioSource {
public:
    enum class Probe {
        Any,    // every audio demuxer, found by probing
        Module, // the tracker-module demuxer, taken without probing
    };

    ~FfmpegSource() override;
    FfmpegSource(const FfmpegSource&) = delete;
    FfmpegSource& operator=(const FfmpegSource&) = delete;

    // Null when the file cannot be opened or holds no decodable audio stream;
    // `error` then says why.
    static std::unique_ptr<FfmpegSource> openFile(const QString& path, Probe probe, QString* error = nullptr);
    static std::unique_ptr<FfmpegSource> openMemory(const QByteArray& bytes, Probe probe, QString* error = nullptr);

    qint64 lengthFrames() const override { return m_lengthFrames; }
    int read(float* out, int maxFrames) override;
    bool seekFrame(qint64 frame) override;

    // True when the length came from the stream itself (header, index or
    // last timestamp) rather than a bitrate estimate.
    bool lengthIsExact() const override { return m_lengthExact; }
    // Makes the length exact on this thread by reading the whole stream's
    // packets (no decoding) or, for WMA, whose packets do not add up, by
    // decoding it; then returns to the start. With `decodeIfNeeded` false it
    // never decodes: WMA then gets the packets' sum, a close estimate
    // (lengthIsExact() stays false). Returns the new length (or -1).
    qint64 measureLength(bool decodeIfNeeded = true);
    // A measurer of the exact length that opens the input again on the thread
    // that runs it, for the engine's decode thread; null when the length is
    // exact already.
    std::unique_ptr<LengthMeasurer> lengthMeasurer() const override;
    // One slice (a few seconds of audio) of the measurement measureLength()
    // makes, from where the source stands: for a source opened only to be
    // measured, at its start.
    LengthMeasurer::Step measureStep();
    // The frames actually delivered when the end was reached, else -1.
    qint64 framesAtEnd() const { return m_framesAtEnd; }

private:
    struct State;
    explicit FfmpegSource(std::unique_ptr<State> state);
    static std::unique_ptr<FfmpegSource> open(std::unique_ptr<State> state, Probe probe, QString* error);

    bool openStreams(Probe probe, QString* error);
    int decodeMore();
    bool configureResampler(const void* frame);
    void resetDecoding();

    std::unique_ptr<State> m_state;
    // How it was opened, for lengthMeasurer(): a path, or the bytes of an input in memory.
    QString m_path;
    QByteArray m_bytes;
    Probe m_probe = Probe::Any;
    qint64 m_lengthFrames = -1;
    bool m_lengthExact = false;
    bool m_measureByDecoding = false;
    qint64 m_nextFrame = 0;  // the output frame index the next read() returns
    qint64 m_dropUntil = -1; // after a seek: output frames before this are dropped
    qint64 m_framesAtEnd = -1;
    // measureStep()'s running sums.
    qint64 m_measureTotal = 0;   // packet durations (stream time base) or decoded frames
    qint64 m_measureSkipped = 0; // samples the decoder is told to skip or discard
};
