#pragma once

#include <functional>

class DanceStart;
class EveningBook;
class NowPlayingLine;
class PauseCountdown;
class TeaserRun;
struct SequencerContext;

// The advance to the next Program entry, when the pause is over or Play
// finds the now-playing line empty: a stop entry stops play there, a TEASER
// starts its run with the dance behind it, and the top entry comes to the
// now-playing line, is started and booked as played (evening list, Played
// Earlier, record dates), and leaves the Program. A failure is logged to
// skipped_dance_log.txt and the entry skipped. UI thread only.
class ProgramAdvance {
public:
    ProgramAdvance(SequencerContext& context, DanceStart& start, PauseCountdown& pause, TeaserRun& teaser,
                   NowPlayingLine& line, EveningBook& book);

    // `then` runs once the advance is over, whatever its outcome (possibly
    // before run() returns).
    void run(std::function<void()> then);
    // The advance met a stop entry: play stops with the dance behind it loaded.
    bool stopAfter() const { return m_stopAfter; }

private:
    void started(int index);
    void book(int index);
    void failed(int index);
    void finish();

    SequencerContext& m_c;
    DanceStart& m_start;
    PauseCountdown& m_pause;
    TeaserRun& m_teaser;
    NowPlayingLine& m_line;
    EveningBook& m_book;
    bool m_stopAfter = false;
};
