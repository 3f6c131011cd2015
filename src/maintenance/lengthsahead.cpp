/*
 * Worker threads take file numbers from a shared counter, measure outside the lock and store each
 * length with a ready flag under it; get() sleeps until the flag of its file is set.
 */
#include "maintenance/lengthsahead.h"

#include <QFileInfo>

// `measure` is kept by reference, so the caller's function must outlive this object.
LengthsAhead::LengthsAhead(std::vector<QString> paths, const Measure& measure, int threads,
                           const std::atomic<bool>* cancel)
    : m_paths(std::move(paths))
    , m_measure(measure)
    , m_cancel(cancel)
    , m_lengths(m_paths.size(), -1)
    , m_ready(m_paths.size(), 0)
{
    for (int i = 0; i < threads && !m_paths.empty(); ++i)
        m_threads.emplace_back([this] { work(); });
}

LengthsAhead::~LengthsAhead()
{
    // Set before joining, so that workers run quickly through the remaining numbers instead of
    // measuring them.
    m_stop = true;
    for (std::thread& thread : m_threads)
        thread.join();
}

double LengthsAhead::get(std::size_t i)
{
    if (m_threads.empty())
        return measure(i);
    std::unique_lock lock(m_mutex);
    m_arrived.wait(lock, [&] { return m_ready[i] != 0; });
    return m_lengths[i];
}

double LengthsAhead::measure(std::size_t i) const
{
    // A file the run will report as missing is not opened.
    const QString& path = m_paths[i];
    if (!m_measure || path.isEmpty() || !QFileInfo(path).isFile())
        return -1;
    return m_measure(path);
}

void LengthsAhead::work()
{
    for (;;) {
        const std::size_t i = m_next.fetch_add(1);
        if (i >= m_paths.size())
            return;
        const bool stopping = m_stop || (m_cancel && m_cancel->load());
        // A skipped file is still marked ready, with -1; otherwise a get() waiting for it would
        // never wake.
        const double length = stopping ? -1 : measure(i);
        const std::lock_guard lock(m_mutex);
        m_lengths[i] = length;
        m_ready[i] = 1;
        m_arrived.notify_all();
    }
}
