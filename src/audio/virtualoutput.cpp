/*
 * Pulls audio from the renderer block by block on the caller's thread, writing stereo, so buffer
 * offsets count two floats per frame.
 */
#include "audio/virtualoutput.h"

#include <algorithm>
#include <cstring>

VirtualOutput::VirtualOutput(int bufferFrames)
    : m_bufferFrames(bufferFrames)
{
}

bool VirtualOutput::open(AudioRenderer* renderer)
{
    if (m_failOpen)
        return false;
    m_renderer = renderer;
    return true;
}

std::vector<float> VirtualOutput::render(qint64 frames)
{
    // Rounds up: with 1024-frame blocks, 1500 frames become 2 blocks, so 4096 floats come back.
    const qint64 callbacks = (frames + m_bufferFrames - 1) / m_bufferFrames;
    std::vector<float> out(static_cast<size_t>(callbacks * m_bufferFrames * 2));
    renderInto(out.data(), callbacks * m_bufferFrames);
    return out;
}

void VirtualOutput::renderInto(float* out, qint64 frames)
{
    for (qint64 done = 0; done < frames; done += m_bufferFrames) {
        // The last block is shorter when frames is no multiple of the block size.
        const int n = static_cast<int>(std::min<qint64>(m_bufferFrames, frames - done));
        if (m_renderer)
            m_renderer->render(out + done * 2, n);
        else
            std::memset(out + done * 2, 0, static_cast<size_t>(n) * 2 * sizeof(float));
        m_framesRendered += n;
    }
}
