/*
 * Each firing of a one-shot timer closes one wait and arms the next, so the record grows by one
 * sample per firing. start() drops the earlier run, fired() notes lateness, CPU time and marks,
 * and figures() and longestStalls() sort copies, leaving the samples in firing order. The samples
 * outlast stop() until the next start().
 */
#include "loopprobe.h"

#include "threadcpu.h"

#include <algorithm>

namespace {

constexpr qint64 NsPerMs = 1'000'000;
constexpr qint64 FrameNs = 16 * NsPerMs;

double toMs(qint64 ns)
{
    return static_cast<double>(ns) / static_cast<double>(NsPerMs);
}

} // namespace

LoopProbe::LoopProbe(QObject* parent)
    : QObject(parent)
{
    // Armed afresh at every firing: a late firing does not make the next one
    // early, as a repeating timer catching up with its schedule would.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(IntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &LoopProbe::fired);
}

void LoopProbe::start()
{
    m_latenessNs.clear();
    m_firedAtNs.clear();
    m_marks.clear();
    m_stalls.clear();
    m_longestCpuMs = 0;
    m_clock.start();
    m_armedNs = m_clock.nsecsElapsed();
    m_armedCpuMs = threadCpuMs();
    m_timer.start();
}

void LoopProbe::stop()
{
    m_timer.stop();
}

void LoopProbe::mark(const QString& what)
{
    if (!m_marks.contains(what))
        m_marks << what;
}

void LoopProbe::fired()
{
    const qint64 now = m_clock.nsecsElapsed();
    // A firing 30 ms after its arming is 20 ms late; one slightly early counts as 0, not as a
    // negative lateness.
    const qint64 lateness = std::max<qint64>(0, now - m_armedNs - IntervalMs * NsPerMs);
    m_latenessNs.push_back(lateness);
    m_firedAtNs.push_back(now);
    const double cpu = threadCpuMs();
    m_longestCpuMs = std::max(m_longestCpuMs, cpu - m_armedCpuMs);
    if (lateness > FrameNs)
        m_stalls.push_back({toMs(lateness), cpu - m_armedCpuMs, toMs(now) / 1000.0, m_marks});
    // Cleared after short waits too, so a later stall cannot carry marks from before this firing.
    m_marks.clear();
    // Read again instead of reusing now, so the recording above does not count as lateness of the
    // next firing.
    m_armedNs = m_clock.nsecsElapsed();
    m_armedCpuMs = cpu;
    m_timer.start();
}

std::vector<LoopProbe::Stall> LoopProbe::longestStalls(int count) const
{
    std::vector<Stall> stalls = m_stalls;
    std::stable_sort(stalls.begin(), stalls.end(), [](const Stall& a, const Stall& b) { return a.ms > b.ms; });
    if (stalls.size() > static_cast<size_t>(count))
        stalls.resize(static_cast<size_t>(count));
    return stalls;
}

LoopProbe::Figures LoopProbe::figures() const
{
    Figures f;
    f.firings = static_cast<int>(m_latenessNs.size());
    f.longestCpuMs = m_longestCpuMs;
    if (m_latenessNs.empty())
        return f;
    const auto longest = std::max_element(m_latenessNs.begin(), m_latenessNs.end());
    f.longestMs = toMs(*longest);
    f.atSeconds = toMs(m_firedAtNs[static_cast<size_t>(longest - m_latenessNs.begin())]) / 1000.0;
    f.overFrame = static_cast<int>(
        std::count_if(m_latenessNs.begin(), m_latenessNs.end(), [](qint64 ns) { return ns > FrameNs; }));
    std::vector<qint64> sorted = m_latenessNs;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest value with at least 99 % of the firings at or below it.
    const size_t n = sorted.size();
    // Integer division rounds the rank up: 150 firings give (14850 + 99) / 100 = 149, so index
    // 148; a single firing gives index 0.
    f.p99Ms = toMs(sorted[(n * 99 + 99) / 100 - 1]);
    f.medianMs = toMs(sorted[(n - 1) / 2]);
    return f;
}
