#pragma once

#include "playback/resumestep.h"
#include "playback/sequencercontext.h"
#include "playback/sequencerservices.h"
#include "playback/sequencerstate.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class DanceStart;
class LoadGate;
class EndDetection;
class EveningBook;
class NowPlayingLine;
class PauseCountdown;
class PlayProgress;
class PlayerClock;
class PrevWalk;
class ProgramAdvance;
class TeaserRun;
class Timer;

// The play sequencer: plays the Program from the top, one dance after another
// with a counted-down pause between them, acts on the special entries (TEASER,
// STOP, SHOW: and ANNOUNCEMENTS), keeps the player's display state and does
// the bookkeeping of every start (record dates, cross-outs, Played Earlier, the
// evening list, temp.txt, the queue files).
//
// The Sequencer holds the player's operations and hands the rest to its
// parts: DanceStart (starting a dance; LoadTroubles for one that does not
// load), LoadGate (the loads it waits for, and the operations waiting with
// them), ProgramAdvance (taking the next Program entry), PauseCountdown (the
// pause between dances and the delayed start), TeaserRun, EndDetection,
// PlayProgress (the 100 ms display), PlayerClock, PrevWalk, NowPlayingLine
// and EveningBook.
//
// Contract: UI thread only. Everything runs from the timers made through
// `Timers` and from the operations below; the engine is polled, and answers
// loads through the event loop. An operation (or a timer) arriving while a
// dance is loading waits until the dance has started and then runs, in order.
// A prompt shown inside an operation may let timers tick meanwhile: the
// started, device-problem and notice-shown flags keep such re-entry from
// starting a dance twice. No operation throws; a failure while advancing is
// logged to skipped_dance_log.txt and the entry is skipped.
//
// Every operation ends with stateChanged() when the state changed. The
// Sequencer owns its timers; every reference passed in must outlive it.
class Sequencer final : public QObject, public ResumeStep {
    Q_OBJECT
public:
    using Options = SequencerOptions;
    using Services = SequencerServices;

    explicit Sequencer(Services services, QObject* parent = nullptr);
    ~Sequencer() override;

    void setOptions(const Options& options) { m_options = options; }
    const Options& options() const { return m_options; }

    // The display state; the reference stays valid as long as the Sequencer.
    const SequencerState& state() const { return m_state; }

    // Turns the 1 s end detection and clock on, as the main window does at start-up.
    void startUp();

    // --- the player's operations ------------------------------------------
    // F1: starts the dance on the now-playing line from its beginning, or the
    // queued-up dance at once, or (with an empty line) the top of the Program.
    // Refuses to open the evening with a stop or message entry.
    void play();
    // Shift+F1: stops, counts one pause down, then presses Play. During a
    // teaser it ends the teaser first.
    void playAfterDelay();
    // F2: stops; the dance stays loaded at the marker ("Stopped").
    void stop();
    // F8: pauses, or continues at the marker. Does nothing during a teaser hold-off.
    void togglePause();
    // F4: the next entry of the Program now.
    void next();
    // F3: the dance before the current one; with one played, restarts it.
    void prev();
    // A click on the progress bar: `fraction` 0 .. 1 of the dance.
    void seek(double fraction);
    // Right and Left arrows while playing or paused.
    void jumpForward15();
    void jumpBack15();
    // A dance dropped on the now-playing line or the "Stopped" label: plays it
    // now, takes nothing off the Program.
    void dropOnNowPlaying(const QString& displayName);

    // The pause box changed: the pause timer takes the new length.
    void applyPauseLength();
    // Shows the penguin's speech label for 5 s.
    void showPenguinSpeech();

    // ResumeStep: the "Next" step of an interrupted evening's replay, silent
    // (volume -4000, no queue saves, no new temp.txt header). The caller sets
    // the session's resuming flag around the replay.
    void replayPlayed(const QString& displayName) override;

    // The Dance Hall Display's now-playing text, when the display is built;
    // Next presses Play when it differs from the now-playing line.
    void setDisplayNowPlaying(std::function<QString()> text) { m_displayNowPlaying = std::move(text); }

    // The ticks, public for the benchmark; the timers call them.
    void progressTick(); // 100 ms
    void secondTick();   // 1 s: end detection, then the clock

Q_SIGNALS:
    void stateChanged();
    // The Dance Hall Display should rebuild from the Program and the state.
    void displayRefreshRequested();
    // The histograms of the Selector should be recounted.
    void histogramsRefreshRequested();
    // The advance took this dance-table index: count it in the played-dance tallies.
    void danceCounted(int index);
    // Load the tab stops of this dance.
    void tabStopsRequested(int index);
    // The record was crossed out (played this evening): lists that show it
    // strike it through while "Duplicate Warning" is on, and the found-list
    // copy of it takes the mark.
    void danceCrossedOut(int index);
    // The focus goes back to the Selector's search box.
    void searchFocusRequested();
    // The user chose to end the program with the evening kept resumable; the
    // session's keep-recovery-files flag is already set. Close through the
    // normal exit.
    void exitRequested();

private:
    void playFromLine(bool queuedUp);
    void playStarted(bool queuedUp, bool stoppedAtEntry);
    void stopUnpaused();
    void unpause();
    void continuePlaying();
    void nextUnpaused();
    void delayedStartOver();
    void stopTeaserAndDelayedStart();
    void queueUpShowEntry();
    void changed();
    int lookUp(const QString& name) const;

    Services m_s;
    Options m_options;
    SequencerState m_state;
    SequencerContext m_context{m_s, m_options, m_state, *this};
    std::function<QString()> m_displayNowPlaying;
    std::unique_ptr<LoadGate> m_gate;
    std::unique_ptr<PauseCountdown> m_pause;
    std::unique_ptr<NowPlayingLine> m_line;
    std::unique_ptr<DanceStart> m_start;
    std::unique_ptr<EveningBook> m_book;
    std::unique_ptr<TeaserRun> m_teaser;
    std::unique_ptr<PlayProgress> m_progress;
    std::unique_ptr<PlayerClock> m_clock;
    std::unique_ptr<EndDetection> m_endDetection;
    std::unique_ptr<ProgramAdvance> m_advance;
    std::unique_ptr<PrevWalk> m_prev;
    std::unique_ptr<Timer> m_penguinSpeechTimer;
    bool m_inPlay = false; // Play runs: Next must not press it again
};
