#pragma once

#include "audio/playerengine.h"
#include "audio/virtualoutput.h"
#include "support/fixedaudiohost.h"

#include <memory>

// The engine on a virtual output that the test pulls frames from, with a host
// whose slider values the test sets.
struct EngineRig {
    FixedAudioHost host;
    VirtualOutput* output = nullptr;
    std::unique_ptr<PlayerEngine> engine;

    EngineRig()
    {
        auto out = std::make_unique<VirtualOutput>(1024);
        output = out.get();
        engine = std::make_unique<PlayerEngine>(host, std::move(out));
    }

    // Loads and takes the engine's answer here, as the player's event loop would.
    void load(const QString& text)
    {
        engine->load(text);
        engine->waitForLoad();
    }
};
