#pragma once

#include "audio/audioengine.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class NowPlayingLine;
class Timer;
struct DanceRecord;
struct SequencerContext;

// Starting a dance, in named steps: find the record, ask the engine for the
// load, check the file, deal with a dance that does not load (the device
// check, the notices and questions), then play it with its volume, tone and
// tempo, and do the bookkeeping of the start (temp.txt, the date fields, the
// started flag, the queue files).
//
// The engine loads off the UI thread: start() asks for the load and returns,
// and the steps after it run when the engine answers. Meanwhile the start is
// busy(): the sequencer's operations and timers wait here and run in order
// once it has settled, so each acts as it would had the load been instant
// (Stop or Next pressed during a load cannot start a second dance beside
// it). While the session replays an interrupted evening nothing waits: the
// replay marks dances without playing them, so the checks that need a loaded
// dance are left out and the file is only looked for. UI thread only.
class DanceStart {
public:
    enum class Outcome {
        Done,   // started
        Ended,  // nothing playable on the line, or its file is missing: the start ends quietly
        Exit,   // the programmer chose to end the program
        Failed, // the record's Speed or Duration is not a number
    };
    using Then = std::function<void(Outcome)>;

    DanceStart(SequencerContext& context, NowPlayingLine& line);
    ~DanceStart();
    DanceStart(const DanceStart&) = delete;
    DanceStart& operator=(const DanceStart&) = delete;

    // Starts the dance of table `index`, or (-1) the CD track on the
    // now-playing line. `then` runs once the start has settled, which may be
    // before start() returns: the caller makes this its last step. Never
    // while busy().
    void start(int index, Then then);

    // --- while a dance is on its way ----------------------------------------
    bool busy() const { return m_awaiting; }
    // While busy, keeps `operation` for when the start has settled and
    // returns true; otherwise returns false and keeps nothing.
    bool deferWhileBusy(std::function<void()> operation);
    // Runs `step` now, or once the start has settled.
    void whenSettled(std::function<void()> step);
    // A timer fired: `handler` runs now, or once the start has settled if the
    // timer is still on then (one firing is kept per timer).
    void whenIdle(Timer& timer, std::function<void()> handler);

    // A length the engine measured after the start replaces the estimate it
    // had then (the 1 s tick asks).
    void storeSettledLength();

private:
    using Answer = std::function<void(const AudioEngine::LoadResult&)>;

    DanceRecord* record() const;
    void startCdTrack();
    void playCdTrack();
    void reportUnplayable();
    void requestLoad();
    void checkFile(const AudioEngine::LoadResult& result);
    void reportMissingFile();
    void checkInvalidDuration();
    void afterDurationCheck();
    void storeLength(DanceRecord& record);
    void handleLoadFailure();
    void checkDevice(std::function<void(bool loads)> done);
    void tryForDevice(int index, std::function<void(bool loads)> done);
    void playDance();
    void startWithoutSound();
    void showDance(DanceRecord& record);
    void applyTempo(DanceRecord& record);
    void bookStart(const DanceRecord& record);
    void markBadFile();
    void exitProgram();
    void finish(Outcome outcome);
    void loadThen(const QString& text, Answer next);
    void runDeferred();

    SequencerContext& m_c;
    NowPlayingLine& m_line;
    Then m_then;
    int m_index = -1;
    QString m_name; // the record's name at the start: a record renamed or moved meanwhile is not touched
    QString m_path;
    bool m_sameFile = false;
    bool m_resuming = false;
    int m_unsettledIndex = -1; // started while its length was only estimated

    bool m_awaiting = false;
    quint64 m_ticket = 0;
    std::deque<std::function<void()>> m_deferred;
    std::vector<const Timer*> m_timersWaiting;
    // Answers that arrive after the start is gone are dropped.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
