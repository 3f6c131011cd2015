#pragma once

#include <QString>

#include <functional>
#include <memory>

class LoadGate;
class Timer;
struct SequencerContext;

// The pause between dances and the countdowns the progress labels show: the
// pause timer that takes the next Program entry when the pause is over, the
// delayed start ("Play after delay") that presses Play after one pause, and
// the countdown of both and of a teaser's hold-off in the elapsed and total
// labels and the progress marker. UI thread only.
class PauseCountdown {
public:
    // `pauseOver` and `delayOver` run when their timer fires, once any dance
    // on its way has loaded and only if the timer is still on then.
    PauseCountdown(SequencerContext& context, LoadGate& gate, std::function<void()> pauseOver,
                   std::function<void()> delayOver);
    ~PauseCountdown();

    // --- the pause timer ----------------------------------------------------
    bool running() const;
    // Enabling a running pause timer does not restart its count.
    void start();
    void cancel();
    // The pause timer's interval becomes the pause length (and its count restarts).
    void resetInterval();
    // The pause box changed: the state and the pause timer take the new length.
    void applyPauseLength();
    // The pause box's length as the labels show it.
    QString pauseText() const;

    // --- the delayed start --------------------------------------------------
    void startDelayedStart();
    void cancelDelayedStart();

    // --- the labels (100 ms ticks) ------------------------------------------
    // The pause, or the delayed start, counting down.
    void tickPause();
    // A teaser's hold-off counting down from the total label.
    void tickHoldOff();
    // A dance shows its progress: the next countdown starts afresh.
    void stopCounting() { m_countingDown = false; }

private:
    int pauseMs() const;

    SequencerContext& m_c;
    std::unique_ptr<Timer> m_pauseTimer;
    std::unique_ptr<Timer> m_delayedStartTimer;
    double m_countdown = 0;
    bool m_countingDown = false;
};
