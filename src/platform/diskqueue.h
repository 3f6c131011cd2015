#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// One thread that runs disk jobs (appends to a log, small file writes, syncs)
// one after the other in the order they were posted, so that the UI thread
// never waits for a disk while the evening runs. flush() waits until every job
// posted before it has run; the destructor runs what is still waiting.
// post() and flush() may be called from any thread but a job's own.
class DiskQueue {
public:
    DiskQueue();
    ~DiskQueue();
    DiskQueue(const DiskQueue&) = delete;
    DiskQueue& operator=(const DiskQueue&) = delete;

    void post(std::function<void()> job);
    void flush();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_thread;
};
