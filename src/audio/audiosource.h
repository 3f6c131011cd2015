#pragma once

#include "audio/lengthmeasurer.h"

#include <QtGlobal>

#include <memory>

// A source of interleaved stereo float frames at 44100 Hz, read by the engine's
// decode thread (one thread at a time; not the device callback). Implementations
// may block on I/O; they never throw.
class AudioSource {
public:
    static constexpr int SampleRate = 44100;
    static constexpr int Channels = 2;

    virtual ~AudioSource() = default;
    // Length in frames: exact when the stream can tell, -1 when unknown.
    virtual qint64 lengthFrames() const = 0;
    // Fills up to `maxFrames` frames; returns the frames read, 0 at the end,
    // negative on an error (the engine treats an error as the end).
    virtual int read(float* out, int maxFrames) = 0;
    // Moves so that the next read starts at `frame` (0 .. lengthFrames()).
    virtual bool seekFrame(qint64 frame) = 0;
    // False when lengthFrames() is only an estimate (a header's bitrate guess).
    virtual bool lengthIsExact() const { return true; }
    // A measurer of the exact length, for a source whose length is an
    // estimate; null when there is nothing to measure.
    virtual std::unique_ptr<LengthMeasurer> lengthMeasurer() const { return nullptr; }
};
