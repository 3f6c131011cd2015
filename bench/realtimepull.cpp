/*
 * A worker thread renders one buffer at a time into scratch memory, sleeping until each is due on
 * a steady clock. The frames pulled so far set the next due time, and an atomic flag ends the
 * loop.
 */
#include "realtimepull.h"

#include "audio/audiosource.h"
#include "audio/virtualoutput.h"

#include <chrono>
#include <vector>

RealTimePull::RealTimePull(VirtualOutput& output)
    : m_output(output)
{
}

RealTimePull::~RealTimePull()
{
    stop();
}

void RealTimePull::start()
{
    // A second start() while running changes nothing; assigning over a joinable thread would
    // terminate the program.
    if (m_running.exchange(true))
        return;
    m_thread = std::thread([this] { run(); });
}

void RealTimePull::stop()
{
    m_running.store(false);
    if (m_thread.joinable())
        m_thread.join();
}

void RealTimePull::run()
{
    using Clock = std::chrono::steady_clock;
    const int frames = m_output.bufferFrames();
    std::vector<float> buffer(static_cast<size_t>(frames) * AudioSource::Channels);
    // Whole buffers are counted from the start, so the pace does not drift
    // with the time each pull takes.
    const auto start = Clock::now();
    qint64 pulled = 0;
    while (m_running.load(std::memory_order_relaxed)) {
        // 44,100 frames pulled put the next buffer 1 s after the start.
        const auto due = start + std::chrono::nanoseconds(pulled * 1'000'000'000 / AudioSource::SampleRate);
        if (Clock::now() > due + std::chrono::milliseconds(5))
            m_late.fetch_add(1, std::memory_order_relaxed);
        std::this_thread::sleep_until(due);
        m_output.renderInto(buffer.data(), frames);
        pulled += frames;
    }
}
