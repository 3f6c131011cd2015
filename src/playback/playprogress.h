#pragma once

#include <memory>

class PauseCountdown;
class TeaserRun;
class Timer;
struct SequencerContext;

// The 100 ms progress display: the elapsed and total labels and the progress
// marker follow the dance while it plays, and the countdown of the pause, a
// delayed start or a teaser's hold-off in between. While a dance is on its
// way the display holds still. On from the first Play, delayed start or
// teaser, never off again. UI thread only.
class PlayProgress {
public:
    PlayProgress(SequencerContext& context, PauseCountdown& pause, TeaserRun& teaser);
    ~PlayProgress();

    void start();
    // The 100 ms tick.
    void tick();

private:
    SequencerContext& m_c;
    PauseCountdown& m_pause;
    TeaserRun& m_teaser;
    std::unique_ptr<Timer> m_progressTimer;
};
