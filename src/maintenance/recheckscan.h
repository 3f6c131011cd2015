#pragma once

#include "platform/pathmapper.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The disk work of a recheck: for every dance's stored place (its Folder and
// Filename, in table order), looks for the music file (FileExistence) and
// measures the file found, on
// worker threads, one file at a time each, so both cores work. The records
// are taken in table order; results come back to the owner's thread, which
// takes them in table order too (take()).
//
// Threads: constructed, started, asked and stopped on the UI thread; the
// measuring function runs on the workers (several at once). ready() is
// emitted on the owner's thread whenever results arrived since the last
// emission. The destructor waits for the files being measured, so a scan that
// was stopped is best destroyed when the program ends.
class RecheckScan final : public QObject {
    Q_OBJECT
public:
    // Seconds of the file at a native path, or -1 when it cannot be measured.
    using Measure = std::function<double(const QString& nativePath)>;

    // Where a dance's record says its file is.
    struct Place {
        QString folder;
        QString fileName;
    };

    struct File {
        bool found = false;
        double seconds = -1; // when found
    };

    // `threads` 0: one per core.
    RecheckScan(std::vector<Place> places, PathMapper paths, Measure measure, int threads = 0);
    ~RecheckScan() override;
    RecheckScan(const RecheckScan&) = delete;
    RecheckScan& operator=(const RecheckScan&) = delete;

    void start();
    // No file is started after this; the ones being measured finish.
    void stop();
    // True once every worker has ended (after the last record or a stop).
    bool ended() const { return m_running.load(std::memory_order_acquire) == 0; }
    // The result of record `index` when it has arrived.
    bool take(int index, File& file);

Q_SIGNALS:
    void ready();

private:
    void work();
    void deliver();

    const std::vector<Place> m_places;
    const PathMapper m_paths;
    const Measure m_measure;
    const int m_threadCount;
    std::atomic<int> m_nextRecord{0};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_running{0};

    std::mutex m_mutex;
    std::vector<File> m_files;
    std::vector<char> m_arrived;
    bool m_notifying = false; // a ready() is on its way

    std::vector<std::thread> m_threads;
};
