#pragma once

#include <QString>

#include <memory>

class AudioEngine;
class AudioHost;

// Where the player gets its audio engine: FFmpeg, SoundTouch and the tone
// stage playing through SDL2.
namespace EngineFactory {

struct Created {
    std::unique_ptr<AudioEngine> engine; // null when a part is missing
    QString problem;                     // the start-up message; empty when all parts work
};

// Checks the engine's parts (decoder, time-stretcher, output) and, when they
// work, builds the engine with its output device open.
Created create(AudioHost& host);

} // namespace EngineFactory
