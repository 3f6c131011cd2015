#pragma once

#include <QString>

class AudioEngine;
class Clock;
class Notices;
class PathMapper;
class Prompts;
class RunningLog;
class SequencerControls;
class SequencerQueue;
class Session;
class Timers;

// What the play sequencer is given: every reference must outlive it.
struct SequencerServices {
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

// Values of the settings the sequencer reads; the lead refreshes them after
// the Setup screen and a change of database.
struct SequencerOptions {
    int teaserPlaySeconds = 10;
    int teaserHoldOffSeconds = 10;
    bool autoTeachOnSecondPlay = false; // "played 2x in a 24 hour period"
    bool fromLineChoreographer = false; // the from line shows the Choreographer
    bool duplicateWarning = false;      // strike played dances through
    bool developerMode = false;         // adds the "DEBUG: " messages
};
