/*
 * Builds the player's engine in two gates: the library parts are checked first, then the engine is
 * made and asked whether its output device opened. A failure at either gate returns only the
 * problem text. The engine is handed over only after both have passed.
 */
#include "audio/enginefactory.h"

#include "audio/audiohost.h"
#include "audio/cdtracksource.h"
#include "audio/enginecheck.h"
#include "audio/playerengine.h"
#include "audio/sdloutput.h"

namespace EngineFactory {

namespace {

// Tracks of the first CD drive; the engine counts them from 0, the drive from 1.
std::unique_ptr<AudioSource> openCdTrack(int /*driveIndex*/, int track)
{
    auto source = std::make_unique<CdTrackSource>();
    if (!source->open(QString(), track + 1))
        return nullptr;
    return source;
}

} // namespace

Created create(AudioHost& host)
{
    Created created;
    const EngineCheck::Result parts = EngineCheck::checkParts();
    if (!parts.ok()) {
        created.problem = parts.text;
        return created;
    }
    // The engine stays in a local variable until its device is known to be open, so the early
    // return below destroys it.
    auto engine = std::make_unique<PlayerEngine>(host, std::make_unique<SdlOutput>(), openCdTrack);
    const EngineCheck::Result device = EngineCheck::deviceMessage(engine->outputOpen());
    if (!device.ok()) {
        created.problem = device.text;
        return created;
    }
    created.engine = std::move(engine);
    return created;
}

} // namespace EngineFactory
