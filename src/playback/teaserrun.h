#pragma once

#include <functional>
#include <memory>

class LoadGate;
class Timer;
struct SequencerContext;

// A TEASER entry's run: a snippet of the dance behind it plays for the teaser
// play time, then the player holds off in silence (counting down) for the
// hold-off time, then the whole dance starts from its beginning. UI thread only.
class TeaserRun {
public:
    // `showProgress` turns the 100 ms progress display on for the hold-off's countdown.
    TeaserRun(SequencerContext& context, LoadGate& gate, std::function<void()> showProgress);
    ~TeaserRun();

    // The snippet starts with the dance the advance starts next.
    void beginSnippet();
    // Both phases end here; the labels are left to the caller.
    void cancel();
    bool running() const;
    bool inHoldOff() const;

private:
    void snippetOver();
    void holdOff();
    void holdOffOver();

    SequencerContext& m_c;
    LoadGate& m_gate;
    std::function<void()> m_showProgress;
    std::unique_ptr<Timer> m_teaserSnippetTimer;
    std::unique_ptr<Timer> m_teaserHoldOffTimer;
};
