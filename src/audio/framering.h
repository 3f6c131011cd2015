#pragma once

#include <QtGlobal>

#include <atomic>
#include <memory>

// Lock-free single-producer single-consumer queue of fixed-size blocks of
// decoded stereo frames, each tagged with the source frame it starts at and
// the seek generation it was decoded for. The decode thread writes; the device
// callback reads. All memory is allocated by the constructor: neither side
// allocates, locks or waits.
class FrameRing {
public:
    static constexpr int BlockFrames = 1024;
    static constexpr int Channels = 2;

    struct Block {
        qint64 sourceFrame = 0; // source frame of samples[0]
        int frames = 0;         // valid frames; 0 with `end` set marks the end of the stream
        quint32 generation = 0; // the seek generation it belongs to
        bool end = false;
        float samples[BlockFrames * Channels];
    };

    explicit FrameRing(int blocks); // rounded up to a power of two

    // Producer side: the block to fill, or null when the queue is full.
    Block* writeSlot();
    void commitWrite();

    // Consumer side: the oldest block, or null when empty.
    Block* readSlot();
    void commitRead();

    int capacity() const { return m_size; }
    // Blocks written and not yet read (a snapshot, from any thread).
    int filled() const
    {
        return static_cast<int>(m_head.load(std::memory_order_acquire) - m_tail.load(std::memory_order_acquire));
    }

private:
    const int m_size;
    std::unique_ptr<Block[]> m_blocks;
    alignas(64) std::atomic<quint32> m_head{0}; // next block to write
    alignas(64) std::atomic<quint32> m_tail{0}; // next block to read
};
