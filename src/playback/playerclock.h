#pragma once

#include "playback/sequencerlookup.h"

#include <memory>

class Timer;
struct SequencerContext;

// The player's "Current Time:" and "Program Finish:" labels, brought up to
// date by the end detection's second tick and, while paused, by a clock timer
// of their own. UI thread only.
class PlayerClock {
public:
    explicit PlayerClock(SequencerContext& context);
    ~PlayerClock();

    void update();
    // The pause runs the clock (the end detection does not).
    void setPaused(bool paused);
    // The dance table was replaced or renamed in place.
    void tableChanged() { m_lookup.invalidate(); }

private:
    SequencerContext& m_c;
    std::unique_ptr<Timer> m_pausedClockTimer;
    SequencerLookup m_lookup; // for the finish estimate
};
