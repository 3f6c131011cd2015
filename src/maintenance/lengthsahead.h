#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The lengths of a run's files, measured ahead of the run's own order by a
// few threads, so that every core measures while the run decides file by
// file. With no threads each length is measured on the asking thread when it
// is asked for. A path that is empty or names no file is not opened (-1).
//
// Threads: get() from one thread, in any order; the measurer runs on the
// threads at once. The destructor lets the files being measured finish and
// measures no more.
class LengthsAhead {
public:
    // Seconds of the file at a native path, or -1 when it cannot be measured.
    using Measure = std::function<double(const QString& nativePath)>;

    LengthsAhead(std::vector<QString> paths, const Measure& measure, int threads,
                 const std::atomic<bool>* cancel = nullptr);
    ~LengthsAhead();
    LengthsAhead(const LengthsAhead&) = delete;
    LengthsAhead& operator=(const LengthsAhead&) = delete;

    // The length of file `i` (in the order given); waits until it is measured.
    double get(std::size_t i);

private:
    double measure(std::size_t i) const;
    void work();

    const std::vector<QString> m_paths;
    const Measure& m_measure;
    const std::atomic<bool>* m_cancel;
    std::vector<double> m_lengths;
    std::vector<char> m_ready;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::atomic<std::size_t> m_next{0};
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};
