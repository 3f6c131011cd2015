/*
 * Locates and measures the files of a list of places on several threads, and hands the results
 * over by index. Each worker draws the next index from a shared counter, so results arrive in any
 * order; m_mutex guards them. The owner calls start() once, then take() whenever ready() is
 * emitted.
 */
#include "maintenance/recheckscan.h"

#include "platform/fileexistence.h"

#include <QThread>

#include <algorithm>

RecheckScan::RecheckScan(std::vector<Place> places, PathMapper paths, Measure measure, int threads)
    : m_places(std::move(places))
    , m_paths(std::move(paths))
    , m_measure(std::move(measure))
    , m_threadCount(std::clamp(threads > 0 ? threads : QThread::idealThreadCount(), 1,
                               std::max(1, static_cast<int>(m_places.size()))))
    , m_files(m_places.size())
    , m_arrived(m_places.size(), 0)
{
}

RecheckScan::~RecheckScan()
{
    // The flag is set before joining, so each worker finishes at most its current file.
    stop();
    for (std::thread& thread : m_threads)
        thread.join();
}

void RecheckScan::start()
{
    if (!m_threads.empty())
        return;
    // Set before the first thread exists, as a quick worker would otherwise count down before the
    // total is stored.
    m_running.store(m_threadCount, std::memory_order_release);
    for (int i = 0; i < m_threadCount; ++i)
        m_threads.emplace_back([this] { work(); });
}

void RecheckScan::stop()
{
    m_stop.store(true, std::memory_order_release);
}

void RecheckScan::work()
{
    const int count = static_cast<int>(m_places.size());
    while (!m_stop.load(std::memory_order_acquire)) {
        const int index = m_nextRecord.fetch_add(1, std::memory_order_relaxed);
        if (index >= count)
            break;
        const Place& place = m_places[static_cast<size_t>(index)];
        File file;
        const QString located = FileExistence::locate(m_paths, place.folder, place.fileName);
        file.found = !located.isNull();
        if (file.found && !m_stop.load(std::memory_order_acquire))
            file.seconds = m_measure(located);
        bool notify = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_files[static_cast<size_t>(index)] = file;
            m_arrived[static_cast<size_t>(index)] = 1;
            // Only the first result since the last deliver() posts a call, so a burst of results
            // costs one event.
            notify = !std::exchange(m_notifying, true);
        }
        if (notify)
            QMetaObject::invokeMethod(this, &RecheckScan::deliver, Qt::QueuedConnection);
    }
    m_running.fetch_sub(1, std::memory_order_acq_rel);
}

void RecheckScan::deliver()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Cleared before ready() is emitted: a result arriving while the receiver works then posts
        // a new call and is not left unnoticed.
        m_notifying = false;
    }
    Q_EMIT ready();
}

bool RecheckScan::take(int index, File& file)
{
    if (index < 0 || index >= static_cast<int>(m_places.size()))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_arrived[static_cast<size_t>(index)])
        return false;
    // Copied, not removed, so the same index can be taken again.
    file = m_files[static_cast<size_t>(index)];
    return true;
}
