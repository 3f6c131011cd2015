#pragma once

#include <QString>

// What the player panel shows of the sequencer: one plain value, copied out by
// Sequencer::state() and announced by Sequencer::stateChanged(). The panel
// renders it and never changes it; every change goes through the Sequencer's
// operations.
struct SequencerState {
    enum class Lamp { Red, Green };
    enum class TeaserPhase { None, Snippet, HoldOff };

    // The now-playing captions; the hall display's heading shows them too.
    inline static const QString NowPlayingCaption = QStringLiteral("Now Playing:");
    inline static const QString QueuingUpCaption = QStringLiteral("Queuing up:");

    // The dance that plays or is queued up: a display name, "cd track " and a
    // number, a SHOW message as its text followed by "     .", "STOP",
    // "TEASER", or empty. A name may carry "  ----Bad File".
    QString nowPlaying;
    // "Now Playing:" while a dance plays, "Queuing up:" while the next one waits.
    QString nowPlayingCaption;
    // Country (or Choreographer), "Compact Disk", or "Queuing Dance" during a start.
    QString fromLine;

    // Set from a start until Stop or a stop entry; only then is the end of a dance detected.
    bool started = false;
    // The dance just started could not be loaded although other dances can.
    bool deviceProblem = false;
    // The invalid-duration notice was shown: no further "unknown problem" box.
    bool noticeShown = false;
    // TEASER, STOP or a SHOW message reached the now-playing line since the last Play.
    bool specialEntry = false;

    // The pause between dances in seconds (0.001 .. 50), as the pause box gives it.
    double pauseLength = 1.0;

    // "3:07" while a dance plays; whole seconds left and the full pause while counting down.
    QString elapsedLabel;
    QString totalLabel;
    // 0 .. ProgressMarker::Units across the progress bar.
    int progressMarker = 0;

    bool stoppedShown = false;          // the "Stopped" label
    bool teaserInProgressShown = false; // the "Teaser in Progress" label
    TeaserPhase teaserPhase = TeaserPhase::None;
    Lamp lamp = Lamp::Red;
    // The "Pause" button: "Pause", or "Un- Pause" on a cyan background while paused.
    QString pauseCaption = QStringLiteral("Pause");
    bool pauseCyan = false;
    bool playEnabled = true;
    bool pauseEnabled = true;
    bool delayedStartPending = false;
    bool penguinSpeechShown = false;

    // "Current Time:" as "7:45" and "PM"; "Program Finish:" the same way.
    QString clockText;
    QString clockAmPm;
    QString finishText;
    QString finishAmPm;

    // "Last Played:" and "Last Taught:" of the dance last started ("cd playing" for a CD).
    QString lastPlayedText;
    QString lastTaughtText;

    // The SHOW message the Dance Hall Display shows until Play or Stop clears it.
    QString showMessage;

    // Path of the dance last loaded by the sequencer (also what a reload at the
    // marker uses); the marker remembered at Pause.
    QString prevDanceName;
    int prevFract = 0;
    // Dance-table index of the dance last started by the advance; -1 for none.
    int lastStartedIndex = -1;
    // The time of day the evening's first dance started, as temp.txt holds it.
    QString programStartTime;

    bool paused() const { return pauseCyan; }
    bool queuedUp() const { return isQueuingUp(nowPlayingCaption); }
    // The caption says the next entry waits for the pause to end.
    static bool isQueuingUp(const QString& caption) { return caption == QueuingUpCaption; }
};
