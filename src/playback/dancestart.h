#pragma once

#include "audio/audioengine.h"
#include "playback/loadtroubles.h"

#include <QString>

#include <functional>

class LoadGate;
class NowPlayingLine;
struct DanceRecord;
struct SequencerContext;

// Starting a dance, in named steps: find the record, ask the engine for the
// load, check the file, deal with a dance that does not load (LoadTroubles),
// then play it with its volume, tone and tempo, and do the bookkeeping of the
// start (temp.txt, the date fields, the started flag, the queue files).
//
// The engine loads off the UI thread: start() asks for the load through the
// gate and returns, and the steps after it run when the engine answers; the
// player's operations wait at the gate meanwhile. While the session replays
// an interrupted evening nothing waits: the replay marks dances without
// playing them, so the checks that need a loaded dance are left out and the
// file is only looked for. UI thread only.
class DanceStart {
public:
    enum class Outcome {
        Done,   // started
        Ended,  // nothing playable on the line, or its file is missing: the start ends quietly
        Exit,   // the programmer chose to end the program
        Failed, // the record's Speed or Duration is not a number
    };
    using Then = std::function<void(Outcome)>;

    DanceStart(SequencerContext& context, LoadGate& gate, NowPlayingLine& line);
    ~DanceStart();
    DanceStart(const DanceStart&) = delete;
    DanceStart& operator=(const DanceStart&) = delete;

    // Play: the dance sounds at once. Held: it is loaded, shown and booked
    // but left silent at its start, for a teaching stop or a shown message
    // that waits before it (starting it and stopping it at once would let
    // its first milliseconds reach the speakers).
    enum class Sound { Play, Held };

    // Starts the dance of table `index`, or (-1) the CD track on the
    // now-playing line. `then` runs once the start has settled, which may be
    // before start() returns: the caller makes this its last step. Never
    // while the gate is busy.
    void start(int index, Sound sound, Then then);

    // A length the engine measured after the start replaces the estimate it
    // had then (the 1 s tick asks).
    void storeSettledLength();

private:
    DanceRecord* record() const;
    void startCdTrack();
    void playCdTrack();
    void reportUnplayable();
    void requestLoad();
    void checkFile(const AudioEngine::LoadResult& result);
    void reportMissingFile();
    void afterDurationCheck();
    void storeLength(DanceRecord& record);
    void playDance();
    void startWithoutSound();
    void showDance(DanceRecord& record);
    void applyTempo(DanceRecord& record);
    void bookStart(const DanceRecord& record);
    void markBadFile();
    void carryOnOrExit(LoadTroubles::Verdict verdict, const std::function<void()>& carryOn);
    void finish(Outcome outcome);

    SequencerContext& m_c;
    LoadGate& m_gate;
    NowPlayingLine& m_line;
    LoadTroubles m_troubles;
    Then m_then;
    int m_index = -1;
    QString m_name; // the record's name at the start: a record renamed or moved meanwhile is not touched
    QString m_path;
    bool m_sameFile = false;
    bool m_resuming = false;
    Sound m_sound = Sound::Play;
    int m_unsettledIndex = -1; // started while its length was only estimated
};
