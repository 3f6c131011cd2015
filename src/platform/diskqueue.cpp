/*
 * One worker thread takes jobs from the front of a mutex-guarded deque and signals m_idle once the
 * deque runs empty.
 */
#include "platform/diskqueue.h"

// m_thread is declared last, so the mutex, conditions and deque exist before run() uses them.
DiskQueue::DiskQueue()
    : m_thread([this] { run(); })
{
}

DiskQueue::~DiskQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void DiskQueue::post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void DiskQueue::flush()
{
    std::unique_lock lock(m_mutex);
    // m_running covers the job already taken off the deque but not finished. Jobs posted meanwhile
    // prolong the wait.
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_running; });
}

void DiskQueue::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) // stopping, and every job has run
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        lock.unlock();
        job();
        lock.lock();
        m_running = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}
