#pragma once

#include <QString>

#include <memory>

class AudioEngine;
class AudioHost;

// Where the player gets its audio engine and the start-up check of the
// engine's parts.
namespace EngineFactory {
std::unique_ptr<AudioEngine> create(AudioHost& host);
// The message start-up shows when a part of the engine is missing; empty when all work.
QString check(const QString& programDir);
} // namespace EngineFactory
