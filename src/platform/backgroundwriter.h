#pragma once

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Writes the program's recovery files on a thread of its own, so that the UI
// thread never waits for a disk while the programmer works in front of the
// room. Each write is atomic (TextFile::writeLinesAtomic: a temporary file
// renamed over the old one, synced), so a crash leaves the previous complete
// file or the new one.
//
// A write of a path replaces any write of the same path still waiting: a burst
// of changes costs one write of the newest lines, and the newest lines always
// reach the disk. Paths are written in the order they were first asked for.
//
// write(), flush() and failed() may be called from any thread; the destructor
// writes what is still waiting before it returns.
class BackgroundFileWriter {
public:
    BackgroundFileWriter();
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // Queues `lines` (each written followed by CR LF, Windows-1252) for `path`.
    void write(const QString& path, QStringList lines);
    // Returns once every write queued before the call is on disk (or failed).
    void flush();
    // True when the last finished write of `path` failed (its previous content
    // stayed); cleared by the next successful write of it.
    bool failed(const QString& path) const;

private:
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::vector<std::pair<QString, QStringList>> m_waiting;
    std::vector<QString> m_failed;
    bool m_writing = false;
    bool m_stopping = false;
    std::thread m_thread;
};
