/*
 * Keeps at most one waiting job per path: write() replaces the waiting lines and posts a job only
 * when none waits, and the job takes whatever lines are newest when it runs.
 */
#include "platform/backgroundwriter.h"

#include "platform/textfile.h"

void BackgroundFileWriter::write(const QString& path, QStringList lines)
{
    std::lock_guard lock(m_mutex);
    const bool jobWaiting = m_waiting.count(path) != 0;
    m_waiting[path] = std::move(lines);
    if (!jobWaiting)
        m_disk.post([this, path] { writeWaiting(path); });
}

bool BackgroundFileWriter::failed(const QString& path) const
{
    std::lock_guard lock(m_mutex);
    return m_failed.count(path) != 0;
}

void BackgroundFileWriter::writeWaiting(const QString& path)
{
    QStringList lines;
    {
        std::lock_guard lock(m_mutex);
        auto waiting = m_waiting.find(path);
        if (waiting == m_waiting.end())
            return;
        lines = std::move(waiting->second);
        m_waiting.erase(waiting);
    }
    // Written without the lock, so write() and failed() do not wait for the disk.
    const bool ok = TextFile::writeLinesAtomic(path, lines);
    std::lock_guard lock(m_mutex);
    if (ok)
        m_failed.erase(path);
    else
        m_failed.insert(path);
}
