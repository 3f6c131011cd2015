#pragma once

#include "audio/audioengine.h"
#include "audio/audiosource.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class PlaybackChannel;

// The engine's loader thread: opens and probes what the UI thread asks for,
// builds the PlaybackChannel (stretcher buffers, decode thread) and hands it
// back; and retires the channels the UI thread has let go of (waits until the
// device callback has dropped them, then joins their decode threads). Jobs
// run one at a time in the order asked; an open that a newer open has
// replaced before it began is skipped, and one replaced while it ran is
// released here.
//
// Threads: the members are called on the UI thread; `answerReady` runs on the
// loader thread each time an answer is waiting in takeAnswers(). Measured
// lengths are remembered per file (path, size and modification time) on the
// loader thread, so reloading a dance has its exact length at once.
class EngineLoader {
public:
    using FileOpener = std::function<std::unique_ptr<AudioSource>(const QString& path)>;
    using CdTrackOpener = std::function<std::unique_ptr<AudioSource>(int driveIndex, int track)>;

    // The file whose length a channel measures, remembered when it retires.
    struct Measuring {
        QString path;
        qint64 size = -1;
        QDateTime modified;
    };

    struct Answer {
        quint64 ticket = 0;
        QString text;
        bool skipped = false;                     // replaced by a newer open: nothing below
        std::unique_ptr<PlaybackChannel> channel; // null when nothing could be opened
        AudioEngine::Error error = AudioEngine::Error::None;
        bool fileFound = false;
        Measuring measuring; // path empty when the length is exact
    };

    // `openFile` null: openMusicFile. `openCdTrack` null: track numbers do not load.
    EngineLoader(FileOpener openFile, CdTrackOpener openCdTrack, std::function<void()> answerReady);
    // Runs the retirements still queued, drops the opens, joins the thread.
    ~EngineLoader();
    EngineLoader(const EngineLoader&) = delete;
    EngineLoader& operator=(const EngineLoader&) = delete;

    // Opens `text` under `ticket` (larger than any before); every open asked
    // for earlier is replaced.
    void open(quint64 ticket, const QString& text);
    // Every open asked for so far is skipped; a later open() passes a larger ticket.
    void skipOpens(quint64 ticket) { m_latestTicket.store(ticket, std::memory_order_release); }
    // Every open asked for so far is skipped (at exit).
    void dropOpens() { m_latestTicket.store(~quint64(0), std::memory_order_release); }
    // Releases a channel that was live: when `seen` (the callback count read
    // after the channel was unpublished) is odd, a callback may still hold it,
    // and the loader waits until `callbackCount` moves on.
    void retire(std::unique_ptr<PlaybackChannel> channel, const Measuring& measuring,
                const std::atomic<quint64>* callbackCount, quint64 seen);
    std::vector<Answer> takeAnswers();
    // Blocks until every job asked for so far is done; false on timeout. For
    // tests and tools without an event loop, and for the exit.
    bool waitUntilIdle(int timeoutMs);

    // The default opener: FFmpeg with every audio demuxer, then as a tracker
    // module. A stream without any length gets the packets' sum at once.
    static std::unique_ptr<AudioSource> openMusicFile(const QString& path);
    // The numeric value of a text as the loader reads a CD track number: leading
    // blanks, then digits; 0 when it does not start with a number.
    static int numericValue(const QString& text);

private:
    struct Job {
        bool retire = false; // else an open
        quint64 ticket = 0;
        QString text;
        std::unique_ptr<PlaybackChannel> channel;
        Measuring measuring;
        const std::atomic<quint64>* callbackCount = nullptr;
        quint64 seen = 0;
    };
    void run();
    void runOpen(quint64 ticket, const QString& text);
    void runRetire(Job& job);
    // `located`: the file FileExistence found for `text`, null when missing.
    std::unique_ptr<AudioSource> openSource(const QString& text, const QString& located, Measuring& measuring,
                                            qint64& lengthFrames);

    FileOpener m_openFile;
    CdTrackOpener m_openCdTrack;
    std::function<void()> m_answerReady;
    std::atomic<quint64> m_latestTicket{0};

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    std::vector<Answer> m_answers;
    bool m_busy = false;
    bool m_quit = false;

    // Loader thread only.
    struct MeasuredLength {
        qint64 size = -1;
        QDateTime modified;
        qint64 frames = -1;
    };
    QHash<QString, MeasuredLength> m_measuredLengths;

    std::thread m_thread; // last: starts once everything above exists
};
