/*
 * Passes blocks between two threads through a pair of free-running counters. Each side works on
 * its slot in place, then commits to hand it over; asking again before the commit gives the same
 * slot.
 */
#include "audio/framering.h"

namespace {
// A power of two, so that the free-running indexes wrap without a jump.
int roundUpToPowerOfTwo(int n)
{
    // 5 gives 8; zero or less gives 1.
    int size = 1;
    while (size < n)
        size *= 2;
    return size;
}
} // namespace

FrameRing::FrameRing(int blocks)
    : m_size(roundUpToPowerOfTwo(blocks))
{
    m_blocks.reset(new Block[static_cast<size_t>(m_size)]);
}

FrameRing::Block* FrameRing::writeSlot()
{
    const quint32 head = m_head.load(std::memory_order_relaxed);
    const quint32 tail = m_tail.load(std::memory_order_acquire);
    // Unsigned subtraction stays right across the wrap: head 1 and tail 4294967295 give 2 filled
    // blocks.
    if (head - tail >= static_cast<quint32>(m_size))
        return nullptr;
    return &m_blocks[head % static_cast<quint32>(m_size)];
}

void FrameRing::commitWrite()
{
    // The release pairs with readSlot()'s acquire, so the consumer sees the block's contents once
    // it sees the new head.
    m_head.store(m_head.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

FrameRing::Block* FrameRing::readSlot()
{
    const quint32 tail = m_tail.load(std::memory_order_relaxed);
    const quint32 head = m_head.load(std::memory_order_acquire);
    if (head == tail)
        return nullptr;
    return &m_blocks[tail % static_cast<quint32>(m_size)];
}

void FrameRing::commitRead()
{
    // From here the producer may overwrite the block, so the consumer must be done with its
    // pointer.
    m_tail.store(m_tail.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}
