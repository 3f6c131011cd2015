#include "audio/reverb.h"

#include <algorithm>
#include <cmath>
#include <cstring>

static_assert(std::atomic<float>::is_always_lock_free, "the device callback reads the mix without locks");

namespace {

// Delay lengths in samples at 44.1 kHz. The right side is offset by a few
// samples so the two sides decorrelate.
constexpr int CombTunings[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int AllpassTunings[] = {556, 441, 341, 225};
constexpr int StereoSpread = 23;
constexpr double TuningRate = 44100.0;

// Input attenuation so that 8 summed combs with feedback near 1 stay in range.
constexpr float InputGain = 0.015f;
constexpr float AllpassFeedback = 0.5f;
// Room size 0..1 maps onto comb feedback 0.7 .. 0.98; damping 0..1 onto 0 .. 0.4.
constexpr float Feedback = Reverb::RoomSize * 0.28f + 0.7f;
constexpr float Damp1 = Reverb::Damping * 0.4f;
constexpr float Damp2 = 1.0f - Damp1;
// Width 0 feeds each side the same mixture of both reverb outputs.
constexpr float Wet1Share = Reverb::Width / 2.0f + 0.5f;
constexpr float Wet2Share = (1.0f - Reverb::Width) / 2.0f;

// A decaying tail would otherwise sink into denormal numbers, which cost the
// CPU many times a normal sample; far below hearing, so it is cut to zero.
inline float flushTiny(float v) noexcept
{
    return std::abs(v) < 1e-20f ? 0.0f : v;
}

} // namespace

// The two hot loops work on 4 samples at once with the compiler's portable
// vector types (SSE on x86-64, NEON on ARM); a delay line, the chunk's input
// and its sum never overlap.
using Float4 = float __attribute__((vector_size(16)));

namespace {

inline Float4 load4(const float* p) noexcept
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store4(float* p, Float4 v) noexcept
{
    std::memcpy(p, &v, sizeof v);
}

inline Float4 flushTiny4(Float4 v) noexcept
{
    const Float4 zero = {};
    const Float4 tiny = zero + 1e-20f;
    const Float4 magnitude = v < zero ? -v : v;
    return magnitude < tiny ? zero : v;
}

void combUndamped(float* line, const float* in, float* acc, int n) noexcept
{
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const Float4 out = load4(line + i);
        store4(line + i, flushTiny4(load4(in + i) + out * Feedback));
        store4(acc + i, load4(acc + i) + out);
    }
    for (; i < n; ++i) {
        const float out = line[i];
        line[i] = flushTiny(in[i] + out * Feedback);
        acc[i] += out;
    }
}

void allpassRun(float* line, float* s, int n) noexcept
{
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const Float4 delayed = load4(line + i);
        const Float4 x = load4(s + i);
        store4(line + i, flushTiny4(x + delayed * AllpassFeedback));
        store4(s + i, delayed - x);
    }
    for (; i < n; ++i) {
        const float delayed = line[i];
        line[i] = flushTiny(s[i] + delayed * AllpassFeedback);
        s[i] = delayed - s[i];
    }
}

} // namespace

void Reverb::Comb::run(const float* input, float* sum, int count) noexcept
{
    int done = 0;
    while (done < count) {
        const int n = std::min(count - done, size - index);
        float* line = buffer + index;
        if constexpr (Damp1 == 0.0f) {
            // Undamped: the lowpass passes the delayed sample straight back.
            combUndamped(line, input + done, sum + done, n);
        } else {
            const float* in = input + done;
            float* acc = sum + done;
            float s = store;
            for (int i = 0; i < n; ++i) {
                const float out = line[i];
                s = flushTiny(out * Damp2 + s * Damp1);
                line[i] = in[i] + s * Feedback;
                acc[i] += out;
            }
            store = s;
        }
        index += n;
        if (index == size)
            index = 0;
        done += n;
    }
}

void Reverb::Allpass::run(float* samples, int count) noexcept
{
    int done = 0;
    while (done < count) {
        const int n = std::min(count - done, size - index);
        allpassRun(buffer + index, samples + done, n);
        index += n;
        if (index == size)
            index = 0;
        done += n;
    }
}

void Reverb::Side::run(const float* input, float* output, int count) noexcept
{
    std::fill(output, output + count, 0.0f);
    for (Comb& comb : combs)
        comb.run(input, output, count);
    for (Allpass& allpass : allpasses)
        allpass.run(output, count);
}

void Reverb::prepare(double sampleRate, int channels)
{
    m_channels = std::max(channels, 0);
    const double scale = sampleRate > 0.0 ? sampleRate / TuningRate : 1.0;
    auto length = [scale](int tuning) {
        return std::max(1, int(std::lround(tuning * scale)));
    };

    size_t total = 0;
    for (int side = 0; side < 2; ++side) {
        for (int t : CombTunings)
            total += size_t(length(t + side * StereoSpread));
        for (int t : AllpassTunings)
            total += size_t(length(t + side * StereoSpread));
    }
    m_memory.assign(total, 0.0f);

    float* next = m_memory.data();
    auto place = [&next](DelayLine& line, int size) {
        line.buffer = next;
        line.size = size;
        line.index = 0;
        next += size;
    };
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < CombCount; ++i)
            place(m_sides[size_t(side)].combs[size_t(i)], length(CombTunings[i] + side * StereoSpread));
        for (int i = 0; i < AllpassCount; ++i)
            place(m_sides[size_t(side)].allpasses[size_t(i)], length(AllpassTunings[i] + side * StereoSpread));
    }
    reset();
    m_wet = 0.0f;
}

void Reverb::setWetMix(float wet) noexcept
{
    m_wetTarget.store(std::isnan(wet) ? 0.0f : std::clamp(wet, 0.0f, MaxWetMix), std::memory_order_relaxed);
}

void Reverb::reset() noexcept
{
    std::fill(m_memory.begin(), m_memory.end(), 0.0f);
    for (Side& side : m_sides) {
        for (Comb& comb : side.combs) {
            comb.index = 0;
            comb.store = 0.0f;
        }
        for (Allpass& allpass : side.allpasses)
            allpass.index = 0;
    }
}

void Reverb::process(float* interleaved, int frames) noexcept
{
    if (frames <= 0 || m_channels == 0 || m_memory.empty())
        return;
    const float target = wetMix();
    if (target == 0.0f && m_wet == 0.0f)
        return; // off: untouched
    if (m_wet == 0.0f)
        reset(); // switched on: start from an empty room, not from an old dance's tail

    // The mix glides to its new value across the block, so a slider move does not click.
    const float step = (target - m_wet) / float(frames);
    float wet = m_wet;
    for (int done = 0; done < frames; done += ChunkFrames)
        processChunk(interleaved + done * m_channels, std::min(ChunkFrames, frames - done), wet, step);
    m_wet = target; // exact, whatever the rounding of the glide
}

void Reverb::processChunk(float* interleaved, int frames, float& wet, float step) noexcept
{
    const int channels = m_channels;
    if (channels == 1) {
        for (int i = 0; i < frames; ++i)
            m_input[size_t(i)] = 2.0f * interleaved[i] * InputGain;
        m_sides[0].run(m_input.data(), m_left.data(), frames);
        for (int i = 0; i < frames; ++i) {
            wet += step;
            interleaved[i] = m_left[size_t(i)] * wet * (Wet1Share + Wet2Share) + interleaved[i] * DryMix;
        }
        return;
    }
    for (int i = 0; i < frames; ++i)
        m_input[size_t(i)] = (interleaved[i * channels] + interleaved[i * channels + 1]) * InputGain;
    m_sides[0].run(m_input.data(), m_left.data(), frames);
    m_sides[1].run(m_input.data(), m_right.data(), frames);
    for (int i = 0; i < frames; ++i) {
        wet += step;
        const float wet1 = wet * Wet1Share;
        const float wet2 = wet * Wet2Share;
        const float outLeft = m_left[size_t(i)];
        const float outRight = m_right[size_t(i)];
        float* frame = interleaved + i * channels;
        frame[0] = outLeft * wet1 + outRight * wet2 + frame[0] * DryMix;
        frame[1] = outRight * wet1 + outLeft * wet2 + frame[1] * DryMix;
    }
}
