#pragma once

#include "audio/audioengine.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class Timer;

// The loads the sequencer waits for, and the operations that wait with it.
// The engine loads off the UI thread; while a load the sequencer asked for is
// on its way the gate is busy(), and the player's operations and timers that
// arrive meanwhile are kept and run in the order they came once the answer
// has been dealt with, so each acts as it would had the load been instant.
// UI thread only.
class LoadGate {
public:
    using Answer = std::function<void(const AudioEngine::LoadResult&)>;

    explicit LoadGate(AudioEngine& engine);
    ~LoadGate();
    LoadGate(const LoadGate&) = delete;
    LoadGate& operator=(const LoadGate&) = delete;

    // Asks the engine for `text`; `next` runs with its answer (possibly before
    // load() returns), then whatever waited, unless `next` asked for another load.
    void load(const QString& text, Answer next);
    bool busy() const { return m_awaiting; }

    // While busy, keeps `operation` for later and returns true; otherwise
    // returns false and keeps nothing.
    bool deferWhileBusy(std::function<void()> operation);
    // Runs `step` now, or once the load has been dealt with.
    void whenSettled(std::function<void()> step);
    // A timer fired: `handler` runs now, or later if the timer is still on
    // then (one firing is kept per timer): a timer the answer turned off never
    // fires, as it would not have had the load been instant.
    void whenIdle(Timer& timer, std::function<void()> handler);

private:
    void runDeferred();

    AudioEngine& m_engine;
    bool m_awaiting = false;
    quint64 m_ticket = 0;
    std::deque<std::function<void()>> m_deferred;
    std::vector<const Timer*> m_timersWaiting;
    // Answers that arrive after the gate is gone are dropped.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
