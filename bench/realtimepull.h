#pragma once

#include <QtGlobal>

#include <atomic>
#include <thread>

class VirtualOutput;

// Plays a virtual output as a sound card would: a thread of its own pulls one
// buffer of frames each time the previous one would have been heard, at
// 44.1 kHz, and throws the sound away. The engine's callback thus runs on
// another thread at the device's pace, with the decoder racing it as on a
// real evening.
//
// start() and stop() on the thread that owns the output; the output must
// stay open until stop() has returned (stop() before the engine goes).
class RealTimePull {
public:
    explicit RealTimePull(VirtualOutput& output);
    ~RealTimePull();
    RealTimePull(const RealTimePull&) = delete;
    RealTimePull& operator=(const RealTimePull&) = delete;

    void start();
    void stop();
    // Buffers pulled later than the moment their sound was due (the thread
    // itself was held up: a busy machine).
    qint64 lateBuffers() const { return m_late.load(std::memory_order_relaxed); }

private:
    void run();

    VirtualOutput& m_output;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<qint64> m_late{0};
};
