#pragma once

#include <QString>

// What an output device pulls frames from. render() runs on the device's
// thread (or the caller's, for a virtual output) and must not allocate, lock,
// log or wait.
class AudioRenderer {
public:
    virtual ~AudioRenderer() = default;
    // Writes `frames` interleaved stereo float frames at 44.1 kHz into `out`.
    virtual void render(float* out, int frames) noexcept = 0;
};

// An output device: 44.1 kHz stereo float, pulling from one renderer while open.
// open() and close() are called on the UI thread; close() returns only when
// no callback runs any more.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts pulling from `renderer`. False (with errorString()) when the device cannot be opened.
    virtual bool open(AudioRenderer* renderer) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Frames per callback: the longest a change waits before it is heard.
    virtual int bufferFrames() const = 0;
    virtual QString errorString() const = 0;
};
