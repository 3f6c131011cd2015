#pragma once

class LoadGate;
class NowPlayingLine;
class PauseCountdown;
class TeaserRun;
struct SequencerContext;

// Prev: with one dance played it starts again; with more, the dance before
// the current one plays and the current one goes back on top of the Program.
// Failed files and programmer changes in the evening played list are passed
// over, one pass per entry, so the walk ends. UI thread only.
class PrevWalk {
public:
    PrevWalk(SequencerContext& context, LoadGate& gate, NowPlayingLine& line, TeaserRun& teaser, PauseCountdown& pause);

    void run();

private:
    void pass();

    SequencerContext& m_c;
    LoadGate& m_gate;
    NowPlayingLine& m_line;
    TeaserRun& m_teaser;
    PauseCountdown& m_pause;
};
