/*
 * Builds the player's engine on an SDL output and checks at once that the output opened. The
 * result carries either the engine or a message to show, and the caller has to act on that
 * message.
 */
#include "app/enginefactory.h"

#include "audio/audiohost.h"
#include "audio/playerengine.h"
#include "audio/sdloutput.h"

#include <QDir>

namespace EngineFactory {

namespace {

QString deviceProblem()
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Wasn't able to initialize playback device.  QuorvaPlayer will now shut down.") + crlf +
           crlf +
           QStringLiteral("If QuorvaPlayer had previously crashed, Bass player routines weren't stopped normally; "
                          "just restarting Player will fix it.");
}

} // namespace

Created create(AudioHost& host, const QString& programDir)
{
    static_cast<void>(programDir);
    Created created;
    auto engine = std::make_unique<PlayerEngine>(host, std::make_unique<SdlOutput>());
    // On failure the engine is destroyed on return, and only problem is filled in.
    if (!engine->outputOpen()) {
        created.problem = deviceProblem();
        return created;
    }
    created.engine = std::move(engine);
    return created;
}

} // namespace EngineFactory
