#pragma once

#include "playback/resumestep.h"
#include "playback/sequencerlookup.h"
#include "playback/sequencerstate.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class AudioEngine;
class Clock;
class Notices;
class PathMapper;
class Prompts;
class RunningLog;
class SequencerControls;
class SequencerQueue;
class Session;
class Timer;
class Timers;

// The play sequencer: plays the Program from the top, one dance after another
// with a counted-down pause between them, acts on the special entries (TEASER,
// STOP, SHOW: and ANNOUNCEMENTS), keeps the player's display state and does
// the bookkeeping of every start (record dates, cross-outs, Played Earlier, the
// evening list, temp.txt, the queue files).
//
// Contract: UI thread only. Everything runs from the timers made through
// `Timers` (100 ms progress, 1 s end detection and clock, the pause, the clock
// while paused, the delayed start, the teaser snippet and hold-off, the
// penguin's speech) and from the operations below; the engine is only polled.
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
    // Values of the settings the sequencer reads; the lead refreshes them
    // after the Setup screen and a change of database.
    struct Options {
        int teaserPlaySeconds = 10;
        int teaserHoldOffSeconds = 10;
        bool autoTeachOnSecondPlay = false; // "played 2x in a 24 hour period"
        bool fromLineChoreographer = false; // the from line shows the Choreographer
        bool duplicateWarning = false;      // strike played dances through
        bool developerMode = false;         // adds the "DEBUG: " messages
    };

    struct Services {
        Session& session;
        SequencerQueue& queue;
        SequencerControls& controls;
        AudioEngine& engine;
        Timers& timers;
        const Clock& clock;
        Prompts& prompts;
        Notices& notices;
        const RunningLog& runningLog;
        const PathMapper& paths;
        QString programDir; // db_probs.txt and skipped_dance_log.txt go here
    };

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
    enum class StartResult { Done, Ended, Exit, Failed };
    StartResult startDance(int index);
    bool deviceCheck();
    void advance();
    void advanceFailed(int index);
    void setNowPlaying(const QString& text);
    void recordEvening(const QString& text);
    void addPlayedEarlier(const QString& text);
    void markPlayed(int index);
    void stopTeaserAndDelayTimers();
    void teaserSnippetEnded();
    void teaserHoldOffEnded();
    void delayedStartEnded();
    void clockTick();
    void storeSettledDuration();
    void queueUpShowEntry();
    void changed();
    int lookUp(const QString& name) const;
    int timer4Interval() const;
    QString pauseText() const;

    Services m_s;
    Options m_options;
    SequencerState m_state;
    std::function<QString()> m_displayNowPlaying;
    std::unique_ptr<Timer> m_timer1;          // 100 ms progress and countdown
    std::unique_ptr<Timer> m_timer2;          // 1 s end detection and clock
    std::unique_ptr<Timer> m_timer4;          // the pause between dances
    std::unique_ptr<Timer> m_pauseClockTimer; // 1 s clock while paused
    std::unique_ptr<Timer> m_delayStartTimer;
    std::unique_ptr<Timer> m_teaserTimer1; // the snippet
    std::unique_ptr<Timer> m_teaserTimer2; // the hold-off
    std::unique_ptr<Timer> m_timer3;       // the penguin's speech
    SequencerLookup m_lookup;              // for the finish estimate
    int m_unsettledIndex = -1;             // started while its length was only estimated
    double m_countdown = 0;
    bool m_countingDown = false;
    bool m_stopAfter = false;
    bool m_stalledLastTick = false;
    bool m_pauseBoxKept = false;
    QString m_keptPauseBoxText;
    bool m_addedToPlayedEarlier = false; // through the adding rule, since start-up
    bool m_inPlay = false;               // Play runs: Next must not press it again
};
