#include "platform/backgroundwriter.h"

#include "platform/textfile.h"

#include <algorithm>

BackgroundFileWriter::BackgroundFileWriter()
    : m_thread([this] { run(); })
{
}

BackgroundFileWriter::~BackgroundFileWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void BackgroundFileWriter::write(const QString& path, QStringList lines)
{
    {
        std::lock_guard lock(m_mutex);
        auto same = std::find_if(m_waiting.begin(), m_waiting.end(),
                                 [&path](const auto& waiting) { return waiting.first == path; });
        if (same != m_waiting.end())
            same->second = std::move(lines);
        else
            m_waiting.emplace_back(path, std::move(lines));
    }
    m_wake.notify_one();
}

void BackgroundFileWriter::flush()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_waiting.empty() && !m_writing; });
}

bool BackgroundFileWriter::failed(const QString& path) const
{
    std::lock_guard lock(m_mutex);
    return std::find(m_failed.begin(), m_failed.end(), path) != m_failed.end();
}

void BackgroundFileWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
        if (m_waiting.empty()) // stopping, and everything is written
            return;
        std::vector<std::pair<QString, QStringList>> batch;
        batch.swap(m_waiting);
        m_writing = true;
        lock.unlock();
        std::vector<std::pair<QString, bool>> results;
        results.reserve(batch.size());
        for (const auto& [path, lines] : batch)
            results.emplace_back(path, TextFile::writeLinesAtomic(path, lines));
        lock.lock();
        for (const auto& [path, ok] : results) {
            m_failed.erase(std::remove(m_failed.begin(), m_failed.end(), path), m_failed.end());
            if (!ok)
                m_failed.push_back(path);
        }
        m_writing = false;
        if (m_waiting.empty())
            m_idle.notify_all();
    }
}
