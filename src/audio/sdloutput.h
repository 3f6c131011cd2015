#pragma once

#include "audio/audiooutput.h"

#include <QString>

// The system's sound device through SDL2 (PulseAudio, PipeWire or ALSA, as SDL
// chooses; SDL_AUDIODRIVER=dummy plays silently in real time). SDL converts
// our 44.1 kHz float stereo to whatever the device takes.
class SdlOutput final : public AudioOutput {
public:
    explicit SdlOutput(int bufferFrames = 1024);
    ~SdlOutput() override;
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    bool open(AudioRenderer* renderer) override;
    void close() override;
    bool isOpen() const override { return m_device != 0; }
    int bufferFrames() const override { return m_bufferFrames; }
    QString errorString() const override { return m_error; }

private:
    static void callback(void* userdata, unsigned char* stream, int length);

    AudioRenderer* m_renderer = nullptr;
    unsigned m_device = 0;
    int m_bufferFrames;
    bool m_subsystemUp = false;
    QString m_error;
};
