#pragma once

#include "audio/audiooutput.h"

#include <QString>

#include <vector>

// An output without a device: frames are rendered only when asked for, on the
// caller's thread, in callbacks of bufferFrames() frames each, exactly as a
// device would pull them. For tests, benchmarks and the null output.
class VirtualOutput final : public AudioOutput {
public:
    explicit VirtualOutput(int bufferFrames = 1024);

    bool open(AudioRenderer* renderer) override;
    void close() override { m_renderer = nullptr; }
    bool isOpen() const override { return m_renderer != nullptr; }
    int bufferFrames() const override { return m_bufferFrames; }
    QString errorString() const override { return m_failOpen ? QStringLiteral("no device") : QString(); }

    // Renders `frames` frames (rounded up to whole callbacks) and returns them interleaved.
    std::vector<float> render(qint64 frames);
    // Renders into `out` (frames x 2 floats) without keeping anything: a null device.
    void renderInto(float* out, qint64 frames);
    qint64 framesRendered() const { return m_framesRendered; }

    // Makes the next open() fail, as a missing or busy device does.
    void setFailOpen(bool fail) { m_failOpen = fail; }

private:
    AudioRenderer* m_renderer = nullptr;
    int m_bufferFrames;
    qint64 m_framesRendered = 0;
    bool m_failOpen = false;
};
