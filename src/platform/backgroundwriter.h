#pragma once

#include "platform/diskqueue.h"

#include <QString>
#include <QStringList>

#include <map>
#include <mutex>
#include <set>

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
    // Queues `lines` (each written followed by CR LF, Windows-1252) for `path`.
    void write(const QString& path, QStringList lines);
    // Returns once every write queued before the call is on disk (or failed).
    void flush() { m_disk.flush(); }
    // True when the last finished write of `path` failed (its previous content
    // stayed); cleared by the next successful write of it.
    bool failed(const QString& path) const;

private:
    void writeWaiting(const QString& path);

    mutable std::mutex m_mutex;
    std::map<QString, QStringList> m_waiting; // the newest lines of each path not yet written
    std::set<QString> m_failed;
    DiskQueue m_disk; // last: its destructor runs the waiting writes while the rest still exists
};
