#pragma once

#include <memory>

class DanceStart;
class LoadGate;
class NowPlayingLine;
class PauseCountdown;
class PlayerClock;
class Timer;
struct SequencerContext;

// The end of a dance, found by polling the engine once a second while the
// started flag is set: a dance that stopped (or stalls for longer than a
// whole tick) has ended, and the top Program entry is queued up for the
// pause timer. The same tick stores a length measured since the start and
// runs the clock. A dance still loading has not ended. UI thread only.
class EndDetection {
public:
    EndDetection(SequencerContext& context, LoadGate& gate, DanceStart& start, PauseCountdown& pause,
                 NowPlayingLine& line, PlayerClock& clock);
    ~EndDetection();

    // On from start-up; off while paused.
    void setEnabled(bool enabled);
    // The 1 s tick.
    void tick();

private:
    void queueUpNext();

    SequencerContext& m_c;
    LoadGate& m_gate;
    DanceStart& m_start;
    PauseCountdown& m_pause;
    NowPlayingLine& m_line;
    PlayerClock& m_clock;
    std::unique_ptr<Timer> m_endCheckTimer;
    bool m_stalledLastTick = false;
};
