#pragma once

#include "playback/sequencerservices.h"
#include "playback/sequencerstate.h"

class Sequencer;

// What the sequencer's parts share: its services and options, the display
// state they change, and the Sequencer itself for its operations and signals.
// UI thread only; owned by the Sequencer, which outlives its parts.
struct SequencerContext {
    SequencerServices& services;
    const SequencerOptions& options;
    SequencerState& state;
    Sequencer& sequencer;

    // Announces a change of the state (Sequencer::stateChanged).
    void changed() const;
};
